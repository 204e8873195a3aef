/*
 * Paints a cover tile for one track and handles its hover, clicks, drags, tooltips and menu.
 * capasEnBaldosa() computes where the button, handles and heart lie; paintEvent() draws from it,
 * and zona() tests the pointer against the same rectangles shifted by the margin. A press only
 * stores its point and zone; a move may turn it into a drag, and a release acts if no drag began
 * and the zone is unchanged. Play and download state is read afresh at each repaint, which the
 * player's and downloads' signals request. filaBaldosas() lines such tiles up in a row.
 */
#include "home/vistas/baldosa.h"

#include "app/idioma.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "home/vistas/encima.h"
#include "home/vistas/estante.h"
#include "player/reproductor.h"
#include "tracks/agarradera.h"
#include "tracks/asa.h"
#include "tracks/marcabajada.h"
#include "tracks/origen.h"
#include "tracks/portada.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/avisosinred.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/sombra.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <utility>

namespace {

constexpr qreal kBoton = 40;
// Gap above each text line; sizeHint() and paintEvent() must both use it, or the space reserved no
// longer fits the text.
constexpr qreal kEspacio = 7;
constexpr qreal kAgarradera = 34;
// Two handles share the plate's width: a little smaller, with their captions under them.
constexpr qreal kAgarraderaPar = 28;
constexpr qreal kEntrePar = 6;
constexpr qreal kBordePlaca = 4;
// How far the button sits lower while the pointer is away.
constexpr qreal kBajada = 6;
// Room around the tile for its growth and its shadow.
constexpr qreal kMargen = 8;

} // namespace

Baldosa::Baldosa(const Tema& tema, const QList<Tema>& lista, Reproductor& rep, Descargas& dl, QWidget* parent)
    : QWidget(parent), m_tema(tema), m_lista(lista), m_rep(rep), m_dl(dl),
      m_m{.rep = &rep, .dl = &dl, .sel = Programa::buscar<Seleccion>(), .red = Programa::buscar<Red>(),
          .vecinos = Programa::buscar<VecinosFila>()},
      m_encima(new Encima(this))
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The tile caches no play or download state, so asking for a repaint is enough when one
    // changes.
    const auto repintar = [this] { update(); };
    connect(&rep, &Reproductor::actualChanged, this, repintar);
    connect(&rep, &Reproductor::sonandoChanged, this, repintar);
    connect(&dl, &Descargas::hechasChanged, this, repintar);
    connect(&dl, &Descargas::enCursoChanged, this, repintar);
    connect(&dl, &Descargas::progreso, this, [this](const QString& clave) {
        if (clave == m_tema.clave())
            update();
    });
    if (m_m.vecinos)
        connect(m_m.vecinos, &VecinosFila::cambiaron, this, repintar);
    grisSinRed(this, tema);
}

bool Baldosa::esActual() const
{
    return m_rep.actual() && *m_rep.actual() == m_tema;
}

BotonFila* Baldosa::corazon() const
{
    return m_m.de(&VecinosFila::meGusta);
}

bool Baldosa::conBoton() const
{
    return m_encima->activo() || esActual();
}

// Visible under the pointer, and away from it while the file is on disk or coming. With two
// handles the MP3 copy counts as well, as either file is enough.
bool Baldosa::conAgarradera() const
{
    if (m_encima->activo() || m_dl.ruta(m_tema) || m_dl.enCurso().contains(m_tema.clave()))
        return true;
    return Agarradera::doble(m_tema)
           && (m_dl.rutaMP3(m_tema) || m_dl.enCurso().contains(Descargas::claveMP3(m_tema)));
}

// True only when the button exists and has a size for this track, the same condition under which
// capasEnBaldosa() sets `disco` and `corazon`; zona() dereferences `disco` relying on it.
bool Baldosa::conCorazon() const
{
    BotonFila* c = corazon();
    return c && c->tamano(m_tema) && (m_encima->activo() || c->conEstado(m_tema));
}

Baldosa::Capas Baldosa::capas() const
{
    // In the widget: the tile stands inside a margin that leaves room to grow and for its shadow.
    Capas c = capasEnBaldosa();
    for (QRectF* r : {&c.boton, &c.placa, &c.agarradera})
        r->translate(kMargen, kMargen);
    for (std::optional<QRectF>* r : {&c.agarraderaMP3, &c.disco, &c.corazon})
        if (*r)
            (*r)->translate(kMargen, kMargen);
    return c;
}

Baldosa::Capas Baldosa::capasEnBaldosa() const
{
    Capas c;
    // Nine from the right and bottom edges when fully hovered. At an avance of 0 it sits 6 lower,
    // so 3 from the bottom, and it rises as the value grows to 1.
    c.boton = QRectF(kLado - 9 - kBoton, kLado - 9 - kBoton + kBajada * (1 - m_encima->avance()), kBoton, kBoton);
    if (Agarradera::doble(m_tema)) {
        const qreal leyenda = QFontMetricsF(leyendasAgarradera::letra(font())).height();
        // Width 2×4 + 2×28 + 6 = 70. Height 4 + 28 + 1 + 2 = 35 plus the caption, so a larger font
        // makes the plate taller, and it grows upwards from the same bottom edge.
        const QSizeF placa(2 * kBordePlaca + 2 * kAgarraderaPar + kEntrePar, kBordePlaca + kAgarraderaPar + 1 + leyenda + 2);
        c.placa = QRectF(QPointF(9, kLado - 9 - placa.height()), placa);
        c.agarradera = QRectF(c.placa.left() + kBordePlaca, c.placa.top() + kBordePlaca, kAgarraderaPar, kAgarraderaPar);
        c.agarraderaMP3 = c.agarradera.translated(kAgarraderaPar + kEntrePar, 0);
    } else {
        c.placa = QRectF(9, kLado - 9 - kAgarradera, kAgarradera, kAgarradera);
        c.agarradera = c.placa;
    }
    if (BotonFila* b = corazon()) {
        if (const std::optional<QSizeF> t = b->tamano(m_tema)) {
            // The disc leaves 6 around the longer side: a 22 by 20 button gets a disc of 34, with
            // the button centred in it.
            const qreal d = std::max(t->width(), t->height()) + 12;
            c.disco = QRectF(kLado - 8 - d, 8, d, d);
            c.corazon = QRectF(c.disco->center() - QPointF(t->width() / 2, t->height() / 2), *t);
        }
    }
    return c;
}

// Controls are tested before the tile, since they lie on it, and only while they show. The margin
// and the text count as tile, because the first test takes the whole widget.
Baldosa::Zona Baldosa::zona(const QPoint& punto) const
{
    if (!rect().contains(punto))
        return Zona::nada;
    const Capas c = capas();
    const QPointF pf(punto);
    if (conCorazon() && c.disco->contains(pf))
        return Zona::corazon;
    if (conAgarradera()) {
        if (c.agarraderaMP3 && c.agarraderaMP3->contains(pf))
            return Zona::agarraderaMP3;
        // Captions and gaps belong to the nearer handle. From the plate's left edge the MP3 handle
        // starts at 4 + 28 + 6 = 38; minus half the gap, the border is at 35, the middle of the
        // 70-wide plate.
        if (c.placa.contains(pf))
            return c.agarraderaMP3 && pf.x() > c.agarraderaMP3->left() - kEntrePar / 2 ? Zona::agarraderaMP3
                                                                                    : Zona::agarradera;
    }
    return Zona::baldosa;
}

QString Baldosa::segunda(const Tema& tema)
{
    QStringList partes{tema.artista, tema.version};
    partes.removeAll(QString());
    return partes.join(QStringLiteral(" · "));
}

// Adds up the same fonts and gaps paintEvent() uses. The line of counts is included even when the
// track has none, which keeps tiles with the same font equally tall.
QSize Baldosa::sizeHint() const
{
    const qreal alto = kLado + kEspacio + QFontMetricsF(letras::conPuntos(font(), 13, QFont::DemiBold)).height()
                       + kEspacio + QFontMetricsF(letras::conPuntos(font(), 11.5)).height()
                       + kEspacio + QFontMetricsF(letras::conPuntos(font(), 11, QFont::Medium)).height();
    return {static_cast<int>(kLado + 2 * kMargen), static_cast<int>(std::ceil(alto + 2 * kMargen))};
}

bool Baldosa::encima() const
{
    return m_encima->activo();
}

void Baldosa::ponerEncima(bool encima)
{
    m_encima->poner(encima);
}

void Baldosa::enterEvent(QEnterEvent* evento)
{
    ponerEncima(true);
    QWidget::enterEvent(evento);
}

void Baldosa::leaveEvent(QEvent* evento)
{
    ponerEncima(false);
    QWidget::leaveEvent(evento);
}

bool Baldosa::event(QEvent* evento)
{
    // The controls are painted, not widgets, so each tooltip is chosen by the zone under the
    // pointer.
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        QString texto;
        switch (zona(ayuda->pos())) {
        case Zona::corazon:
            texto = corazon()->ayuda(m_tema);
            break;
        case Zona::agarradera:
            texto = fila().ayuda(FilaTema::Zona::agarradera);
            break;
        case Zona::agarraderaMP3:
            texto = fila().ayuda(FilaTema::Zona::agarraderaMP3);
            break;
        case Zona::baldosa:
            texto = m_tema.titulo;
            break;
        case Zona::nada:
            break;
        }
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ayuda->globalPos(), texto, this);
        return true;
    }
    return QWidget::event(evento);
}

void Baldosa::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton) {
        m_inicio = evento->position().toPoint();
        // The zone is fixed at the press, so a drag that leaves the handle is still the handle's
        // drag.
        m_pulsada = zona(m_inicio);
        m_arrastrando = false;
    }
    QWidget::mousePressEvent(evento);
}

void Baldosa::mouseMoveEvent(QMouseEvent* evento)
{
    const QPoint donde = evento->position().toPoint();
    if (!(evento->buttons() & Qt::LeftButton) || m_arrastrando)
        return;
    const QPoint d = donde - m_inicio;
    if (m_pulsada == Zona::agarradera || m_pulsada == Zona::agarraderaMP3) {
        if (std::hypot(d.x(), d.y()) <= Asa::kUmbral)
            return;
        // Asked now: the file may have arrived since the press; without one a later move tries again.
        if (const std::optional<QString> ruta = fila().archivoAgarradera(m_pulsada == Zona::agarraderaMP3)) {
            // Set before the drag starts, so later moves stop at the top and the release is not
            // taken for a click.
            m_arrastrando = true;
            Asa::arrastrar(this, *ruta);
        }
        return;
    }
    // Manhattan length adds both axes: with a start distance of 10, 6 across and 5 down is enough.
    if (m_pulsada != Zona::baldosa || d.manhattanLength() < QApplication::startDragDistance())
        return;
    m_arrastrando = true;
    if (QMimeData* datos = m_dl.arrastrar(m_tema)) {
        const QPixmap imagen = VistaPreviaArrastre::imagen(m_tema, 1, devicePixelRatioF());
        // The pixmap's height is in device pixels: 80 at a ratio of 2 is 40 on screen, which puts
        // the hot spot at 20, half way down.
        Gestos::actual().arrastrar(
            this, datos, imagen,
            QPoint(20, static_cast<int>(imagen.height() / std::max<qreal>(1, imagen.devicePixelRatio()) / 2)));
    }
}

void Baldosa::mouseReleaseEvent(QMouseEvent* evento)
{
    const QPoint donde = evento->position().toPoint();
    // Taken and cleared in one step, so no stale zone is left for the next event. Releasing in
    // another zone, or outside the widget, cancels the click.
    const Zona pulsada = std::exchange(m_pulsada, Zona::nada);
    const bool clic = evento->button() == Qt::LeftButton && !m_arrastrando && zona(donde) == pulsada;
    m_arrastrando = false;
    if (clic) {
        switch (pulsada) {
        case Zona::corazon: {
            // This zone is returned only when the heart has a rectangle, so it can be read here;
            // it is turned into screen coordinates for the call.
            const QRect r = capas().corazon->toAlignedRect();
            fila().pulsarBoton(FilaTema::Zona::meGusta, this, QRect(mapToGlobal(r.topLeft()), r.size()));
            break;
        }
        case Zona::agarradera:
        case Zona::agarraderaMP3:
            // Without a file the handle downloads it; with one it only drags.
            fila().bajarDesdeAgarradera(pulsada == Zona::agarraderaMP3);
            break;
        case Zona::baldosa:
            // The current track is toggled, not started over; another one is played along with the
            // whole list the tile was given.
            if (esActual())
                m_rep.alternar();
            else
                m_rep.tocar(m_tema, m_lista, false, false, std::nullopt);
            break;
        case Zona::nada:
            break;
        }
    }
    QWidget::mouseReleaseEvent(evento);
}

void Baldosa::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal escala = devicePixelRatioF();
    // The whole tile grows a little about its centre under the pointer; the cover's shadow widens.
    const qreal avance = m_encima->avance();
    const QPointF centro(width() / 2.0, height() / 2.0);
    // Move to the centre, scale, move back, then step over the margin: from here on coordinates
    // start at the cover's corner, as capasEnBaldosa() gives them. At full hover the scale is
    // 1.03.
    p.translate(centro);
    p.scale(1 + 0.03 * avance, 1 + 0.03 * avance);
    p.translate(-centro + QPointF(kMargen, kMargen));
    const QRectF cubierta(0, 0, kLado, kLado);
    sombraSuave(p, cubierta.translated(0, 6), Portada::radio(kLado), 6 + 8 * avance, 0.45);
    Portada::pintar(p, cubierta, m_tema, Portada::cargador());
    const Capas c = capasEnBaldosa();
    const QColor secundario = palette().color(QPalette::PlaceholderText);
    // Each control fades with the hover, or stays while it carries a state.
    const auto opacidad = [this](bool fijo) { return fijo ? 1.0 : m_encima->avance(); };
    // At opacity 0 nothing is drawn; after each control it returns to 1, or what follows would
    // fade as well.
    if (const qreal o = opacidad(esActual()); o > 0) {
        p.setOpacity(o);
        p.setPen(Qt::NoPen);
        p.setBrush(colores::pool());
        p.drawEllipse(c.boton);
        const bool pausa = esActual() && m_rep.sonando();
        const int lado = letras::pixeles(15);
        p.drawPixmap(QRectF(c.boton.center().x() - lado / 2.0, c.boton.center().y() - lado / 2.0, lado, lado).toRect(),
                     iconos::pixmap(pausa ? "pause.fill" : "play.fill", lado, Qt::black, escala));
        p.setOpacity(1);
    }
    EtiquetaOrigen::pintar(p, QPointF(8, 8), m_tema, secundario, font());
    const bool agarraderaFija = conAgarradera() && !m_encima->activo();
    if (const qreal o = opacidad(agarraderaFija); o > 0) {
        p.setOpacity(o);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.55f));
        p.drawRoundedRect(c.placa, 8, 8);
        AgarraderaSimple::pintar(p, c.agarradera, estadoAgarradera(m_tema, m_dl, false), false, escala);
        if (c.agarraderaMP3) {
            AgarraderaSimple::pintar(p, *c.agarraderaMP3, estadoAgarradera(m_tema, m_dl, true), true, escala);
            leyendasAgarradera::pintar(p, c.agarradera, *c.agarraderaMP3, font(), QColor::fromRgbF(1, 1, 1, 0.8f));
        }
        p.setOpacity(1);
    }
    if (c.disco) {
        const bool corazonFijo = corazon()->conEstado(m_tema);
        if (const qreal o = opacidad(corazonFijo); o > 0) {
            p.setOpacity(o);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgbF(0, 0, 0, 0.6f));
            p.drawEllipse(*c.disco);
            corazon()->pintar(p, *c.corazon, m_tema, palette());
            p.setOpacity(1);
        }
    }
    qreal y = kLado + kEspacio;
    const QFont letraTitulo = letras::conPuntos(font(), 13, QFont::DemiBold);
    const QFontMetricsF mt(letraTitulo);
    p.setFont(letraTitulo);
    p.setPen(palette().color(QPalette::WindowText));
    const EstadoBajada marca = estadoBajada(m_tema, m_dl);
    // The mark's width and a gap of 5 are taken off first: a mark 16 wide leaves the title kLado -
    // 21, so a long title is shortened and the mark still fits beside it.
    const qreal anchoMarca = marca.tipo == EstadoBajada::Tipo::nada ? 0 : MarcaBajada::tamano(marca, font()).width() + 5;
    const QString titulo = mt.elidedText(m_tema.titulo, Qt::ElideRight, kLado - anchoMarca);
    p.drawText(QRectF(0, y, kLado, mt.height()), Qt::AlignLeft | Qt::AlignVCenter, titulo);
    if (marca.tipo != EstadoBajada::Tipo::nada)
        MarcaBajada::pintar(p, QPointF(mt.horizontalAdvance(titulo) + 5, y + mt.height() / 2), marca, font(), escala);
    y += mt.height() + kEspacio;
    const QFont letraSegunda = letras::conPuntos(font(), 11.5);
    const QFontMetricsF ms(letraSegunda);
    p.setFont(letraSegunda);
    p.setPen(secundario);
    p.drawText(QRectF(0, y, kLado, ms.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ms.elidedText(segunda(m_tema), Qt::ElideRight, kLado));
    y += ms.height() + kEspacio;
    // One known figure is enough for the line; the missing one is then shown as 0.
    if (m_tema.plays30 || m_tema.descargas30) {
        const QFont letraCuentas = letras::conPuntos(font(), 11, QFont::Medium);
        const QFontMetricsF mc(letraCuentas);
        QColor color = colores::pool();
        color.setAlphaF(0.9f);
        p.setFont(letraCuentas);
        p.setPen(color);
        const int lado = letras::pixeles(11);
        qreal x = 0;
        for (const auto& [simbolo, n] : {std::pair{"play.fill", m_tema.plays30.value_or(0)},
                                         std::pair{"arrow.down.circle", m_tema.descargas30.value_or(0)}}) {
            p.drawPixmap(QPointF(x, y + (mc.height() - lado) / 2), iconos::pixmap(simbolo, lado, color, escala));
            // Each pair advances x by the icon, 3, the number's own width and 10, so a longer
            // first number pushes the second pair right.
            x += lado + 3;
            const QString texto = Idioma::localeActual().toString(n);
            p.drawText(QRectF(x, y, kLado - x, mc.height()), Qt::AlignLeft | Qt::AlignVCenter, texto);
            x += mc.horizontalAdvance(texto) + 10;
        }
    }
}

void Baldosa::contextMenuEvent(QContextMenuEvent* evento)
{
    // The track menu, built from the disk's state now: likes, playlists, "Bajar" or "Mostrar en la carpeta".
    QMenu menu(this);
    fila().llenarMenu(menu);
    Gestos::actual().mostrarMenu(menu, evento->globalPos());
    evento->accept();
}

QWidget* filaBaldosas(const QList<Tema>& temas, Reproductor& rep, Descargas& dl)
{
    // The tiles' own margins count towards the 18 points between them and the row's insets.
    const int m = static_cast<int>(kMargen);
    // With a margin of 8 the row's gap is 18 - 16 = 2 and its side insets are 28 - 8 = 20. The
    // function makes the tile for an index; it copies the list but refers to the player and the
    // downloads, which must outlive the row.
    return filaDesplazable(new FilaPerezosa(temas.size(), 18 - 2 * m, QMargins(28 - m, 0, 28 - m, 0), [temas, &rep, &dl](qsizetype i) {
        return new Baldosa(temas.at(i), temas, rep, dl);
    }));
}
