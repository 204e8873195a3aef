/*
 * Draws one row of a chart and reports clicks on it through a callback. The item is fixed at
 * construction; what changes later is whether its track is being looked for, which the owner sets,
 * and what the queue, the downloads and the neighbours' buttons report, whose signals only ask for
 * a repaint. The found track is therefore looked up afresh in painting and in hit testing rather
 * than stored. The heart's place comes from one method that both use, so the drawn heart and the
 * clickable one coincide.
 */
#include "home/vistas/filatop.h"

#include "base/programa.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "home/cola.h"
#include "tracks/marcabajada.h"
#include "tracks/portada.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/tarjetateclado.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr qreal kNumero = 32;
constexpr qreal kPortadaTop = 48;
constexpr qreal kIcono = 22;
constexpr qreal kEspacioTop = 12;

} // namespace

FilaTop::FilaTop(const TopItem& item, std::function<void(const TopItem&)> alTocar, bool buscando,
                 const std::optional<PlaylistVireluna>& pl, Cola* cola, const ModelosFila& fila, QWidget* parent)
    : QWidget(parent), m_item(item), m_alTocar(std::move(alTocar)), m_buscando(buscando), m_pl(pl), m_cola(cola),
      m_m(fila), m_girar(new QTimer(this))
{
    // The fallbacks must be filled in before the connections below, or a row built without models
    // would not repaint when they change. Either may still be null afterwards, hence the tests.
    if (!m_m.dl)
        m_m.dl = Programa::buscar<Descargas>();
    if (!m_m.vecinos)
        m_m.vecinos = Programa::buscar<VecinosFila>();
    const auto repintar = [this] { update(); };
    if (m_cola)
        connect(m_cola, &Cola::resueltosChanged, this, repintar);
    if (m_m.dl) {
        connect(m_m.dl, &Descargas::hechasChanged, this, repintar);
        connect(m_m.dl, &Descargas::enCursoChanged, this, repintar);
    }
    if (m_m.vecinos)
        connect(m_m.vecinos, &VecinosFila::cambiaron, this, repintar);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Runs the same callback as a click. Calling an empty `std::function` throws, so it is tested
    // first here and in the mouse handler.
    abrirConTeclado(this, [this] {
        if (m_alTocar)
            m_alTocar(m_item);
    });
    m_girar->setInterval(80);
    // Thirty degrees every 80 ms makes a full turn in 12 steps, just under a second. The remainder
    // keeps the angle between 0 and 330.
    connect(m_girar, &QTimer::timeout, this, [this] {
        m_giro = (m_giro + 30) % 360;
        update();
    });
    // The timer runs only while searching, so idle rows cause no repaints; `setBuscando` keeps to
    // the same rule.
    if (m_buscando)
        m_girar->start();
}

void FilaTop::setBuscando(bool buscando)
{
    // Leaving early on an unchanged value keeps a repeated call from restarting the timer's
    // current interval.
    if (buscando == m_buscando)
        return;
    m_buscando = buscando;
    if (buscando)
        m_girar->start();
    else
        m_girar->stop();
    update();
}

QSize FilaTop::sizeHint() const
{
    // The cover plus the 6 px margins that painting leaves above and below it.
    return {320, static_cast<int>(kPortadaTop + 12)};
}

void FilaTop::enterEvent(QEnterEvent* evento)
{
    m_encima = true;
    update();
    QWidget::enterEvent(evento);
}

void FilaTop::leaveEvent(QEvent* evento)
{
    m_encima = false;
    update();
    QWidget::leaveEvent(evento);
}

std::optional<Tema> FilaTop::resuelto() const
{
    if (!m_pl || !m_cola)
        return std::nullopt;
    // Chart numbers start at 1 and the queue's positions at 0, so number 7 asks for position 6.
    // Numbers below 1 are held at position 0.
    return m_cola->resuelto(*m_pl, static_cast<int>(std::max<qint64>(0, m_item.id - 1)));
}

std::optional<QRectF> FilaTop::rectCorazon() const
{
    const std::optional<Tema> t = resuelto();
    BotonFila* corazon = m_m.de(&VecinosFila::meGusta);
    const std::optional<QSizeF> lado = t && corazon ? corazon->tamano(*t) : std::nullopt;
    if (!lado)
        return std::nullopt;
    const QRectF dentro = QRectF(rect()).adjusted(10, 6, -10, -6);
    // The heart ends one gap before the play symbol. In a row 320 wide the symbol spans 288 to
    // 310, so a heart 24 wide spans 252 to 276.
    const qreal derecha = dentro.right() - kIcono - kEspacioTop;
    return QRectF(derecha - lado->width(), dentro.center().y() - lado->height() / 2, lado->width(), lado->height());
}

// The heart is tested first, so a click on it does not also call `alTocar`. A release outside the
// row, after dragging away, does nothing.
void FilaTop::mouseReleaseEvent(QMouseEvent* evento)
{
    const QPoint donde = evento->position().toPoint();
    if (const std::optional<QRectF> corazon = rectCorazon();
        evento->button() == Qt::LeftButton && corazon && corazon->contains(donde)) {
        const QRect r = corazon->toAlignedRect();
        // The heart exists only for a found track, so `resuelto` has a value here. The button
        // receives its rectangle in screen coordinates.
        FilaTema(*resuelto(), {*resuelto()}, m_m)
            .pulsarBoton(FilaTema::Zona::meGusta, this, QRect(mapToGlobal(r.topLeft()), r.size()));
    } else if (evento->button() == Qt::LeftButton && rect().contains(donde) && m_alTocar) {
        m_alTocar(m_item);
    }
    QWidget::mouseReleaseEvent(evento);
}

void FilaTop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect());
    if (m_encima) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(1, 1, 1, 0.06f));
        p.drawRoundedRect(caja, 10, 10);
    }
    const QColor secundario = palette().color(QPalette::PlaceholderText);
    const QRectF dentro = caja.adjusted(10, 6, -10, -6);
    qreal x = dentro.left();

    p.setFont(letras::conPuntos(font(), 20, QFont::Black));
    p.setPen(destacado(m_item.id) ? colores::pool() : secundario);
    p.drawText(QRectF(x, dentro.top(), kNumero, dentro.height()), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(m_item.id));
    x += kNumero + kEspacioTop;

    // Only the cover field is filled in, because the painter of covers takes a track and the chart
    // item is not one.
    Tema cubierta;
    cubierta.portada = m_item.portada;
    Portada::pintar(p, QRectF(x, dentro.center().y() - kPortadaTop / 2, kPortadaTop, kPortadaTop), cubierta, Portada::cargador());
    x += kPortadaTop + kEspacioTop;

    const std::optional<QRectF> corazon = rectCorazon();
    // The texts stop one gap before the heart, or before the play symbol when there is no heart.
    // At 320 px they start at 114 and get 126 px beside a heart 24 wide, 162 without one.
    const qreal derecha = corazon ? corazon->left() - kEspacioTop : dentro.right() - kIcono - kEspacioTop;
    const QFont letraTitulo = letras::conPuntos(font(), 13, QFont::DemiBold);
    const QFont letraArtista = letras::conPuntos(font(), 11.5);
    const QFontMetricsF mt(letraTitulo);
    const QFontMetricsF ma(letraArtista);
    const qreal alto = mt.height() + 2 + ma.height();
    const qreal y = dentro.center().y() - alto / 2;
    const qreal ancho = std::max<qreal>(0, derecha - x);
    // The on-disk mark: the found track's, else a download on record under the item's name.
    const std::optional<Tema> t = resuelto();
    EstadoBajada marca;
    if (m_m.dl) {
        if (t)
            marca = estadoBajada(*t, *m_m.dl);
        else if (ayudaBajadaPorNombre(m_item.artista, m_item.titulo, *m_m.dl))
            marca.tipo = EstadoBajada::Tipo::enDisco;
    }
    // Taken off the title's width before it is cut, so the mark still fits right after a shortened
    // title.
    const qreal anchoMarca = marca.tipo == EstadoBajada::Tipo::nada ? 0 : MarcaBajada::tamano(marca, font()).width() + 5;
    const QString titulo = mt.elidedText(m_item.titulo, Qt::ElideRight, std::max<qreal>(0, ancho - anchoMarca));
    p.setFont(letraTitulo);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(x, y, ancho, mt.height()), Qt::AlignLeft | Qt::AlignVCenter, titulo);
    if (marca.tipo != EstadoBajada::Tipo::nada)
        MarcaBajada::pintar(p, QPointF(x + mt.horizontalAdvance(titulo) + 5, y + mt.height() / 2), marca, font(),
                            devicePixelRatioF());
    // A heart's rectangle implies a found track and a button, so neither is tested again.
    if (corazon)
        m_m.de(&VecinosFila::meGusta)->pintar(p, *corazon, *t, palette());
    p.setFont(letraArtista);
    p.setPen(secundario);
    p.drawText(QRectF(x, y + mt.height() + 2, ancho, ma.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ma.elidedText(m_item.artista, Qt::ElideRight, ancho));

    const QRectF icono(dentro.right() - kIcono, dentro.center().y() - kIcono / 2, kIcono, kIcono);
    if (m_buscando) {
        QPen pluma(secundario, 2);
        pluma.setCapStyle(Qt::RoundCap);
        p.setPen(pluma);
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree and grow counterclockwise; the minus sign turns the
        // three-quarter arc clockwise.
        p.drawArc(icono.adjusted(4, 4, -4, -4), -m_giro * 16, 270 * 16);
    } else {
        // The symbol stays faint until the pointer is over the row.
        p.setOpacity(m_encima ? 1.0 : 0.35);
        p.drawPixmap(icono.toRect(), iconos::pixmap("play.circle.fill", letras::pixeles(kIcono), colores::pool(),
                                                    devicePixelRatioF()));
        p.setOpacity(1);
    }
}
