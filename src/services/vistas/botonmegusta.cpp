/*
 * The like mark of a track in three forms: a heart painted inside a row, a heart that is a widget,
 * and a menu entry. Both hearts take their symbol, colour and tooltip from the functions in
 * `corazon`. None of the classes stores whether a track is liked; they ask MeGusta when they
 * paint, act or build the menu. CorazonMeGusta follows the store's signal, while BotonMeGusta
 * listens to nothing and depends on its view being repainted.
 */
#include "services/vistas/botonmegusta.h"

#include "app/idioma.h"
#include "services/megusta.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>

namespace corazon {

bool muestra(const Tema& tema)
{
    return !tema.esKaraoke();
}

const char* simbolo(bool gusta)
{
    return gusta ? "heart.fill" : "heart";
}

QColor color(bool gusta, const QPalette& paleta)
{
    if (gusta)
        return colores::zenobra();
    QColor c = paleta.color(QPalette::PlaceholderText);
    c.setAlphaF(0.55f);
    return c;
}

QString ayuda(bool gusta)
{
    return gusta ? L("Quitar de Me gusta (L)") : L("Me gusta (L) · no se baja");
}

void pintar(QPainter& p, const QRectF& donde, bool gusta, qreal lado, const QPalette& paleta)
{
    // The pixmap is made for the device's pixel ratio but drawn into a square of `px` logical
    // units, centred in `donde`. With px at 16 in a 22-wide rectangle, it starts at 11 - 8 = 3.
    const qreal escala = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const int px = letras::pixeles(lado);
    const QPixmap imagen = iconos::pixmap(simbolo(gusta), px, color(gusta, paleta), escala);
    const QRectF cuadro(donde.center().x() - px / 2.0, donde.center().y() - px / 2.0, px, px);
    p.drawPixmap(cuadro, imagen, QRectF(imagen.rect()));
}

} // namespace corazon

std::optional<QSizeF> BotonMeGusta::tamano(const Tema& tema) const
{
    if (!corazon::muestra(tema))
        return std::nullopt;
    // The square is the same whatever m_lado is; that only sizes the symbol inside it.
    return QSizeF(corazon::kCuadro, corazon::kCuadro);
}

void BotonMeGusta::pintar(QPainter& p, const QRectF& donde, const Tema& tema, const QPalette& paleta) const
{
    if (corazon::muestra(tema))
        corazon::pintar(p, donde, m_mg.tiene(tema), m_lado, paleta);
}

void BotonMeGusta::pulsar(const Tema& tema, QWidget*, const QRect&)
{
    if (corazon::muestra(tema))
        m_mg.alternar(tema);
}

QString BotonMeGusta::ayuda(const Tema& tema) const
{
    return corazon::ayuda(m_mg.tiene(tema));
}

bool BotonMeGusta::conEstado(const Tema& tema) const
{
    return corazon::muestra(tema) && m_mg.tiene(tema);
}

// The track is fixed for the widget's life: another track needs another widget.
CorazonMeGusta::CorazonMeGusta(MeGusta& mg, const Tema& tema, qreal lado, QWidget* parent)
    : QWidget(parent), m_mg(mg), m_tema(tema), m_lado(lado)
{
    setObjectName(QStringLiteral("corazonMeGusta"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setVisible(corazon::muestra(tema));
    connect(&m_mg, &MeGusta::itemsChanged, this, &CorazonMeGusta::actualizar);
    actualizar();
}

bool CorazonMeGusta::lleno() const
{
    return m_mg.tiene(m_tema);
}

QSize CorazonMeGusta::sizeHint() const
{
    return {int(corazon::kCuadro), int(corazon::kCuadro)};
}

void CorazonMeGusta::actualizar()
{
    setToolTip(corazon::ayuda(lleno()));
    update();
}

void CorazonMeGusta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    corazon::pintar(p, QRectF(rect()), lleno(), m_lado, palette());
}

void CorazonMeGusta::mouseReleaseEvent(QMouseEvent* evento)
{
    // Acts on release, and only inside, so dragging off the heart before letting go cancels the
    // click.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        m_mg.alternar(m_tema);
}

void OpcionMeGusta::anadir(QMenu& menu, const QList<Tema>& temas)
{
    QList<Tema> validas;
    for (const Tema& t : temas)
        if (!t.esKaraoke())
            validas.append(t);
    // all_of() is true for an empty list, so without this return a selection of karaoke tracks
    // alone would be offered the removal.
    if (validas.isEmpty())
        return;
    // One track not yet liked is enough to offer the like: of a liked, an unliked and a karaoke
    // track, the first two go to poner().
    const bool todas = std::all_of(validas.cbegin(), validas.cend(), [this](const Tema& t) { return m_mg.tiene(t); });
    // The entry fires after this call has ended, so it captures the store's pointer and a copy of
    // the list, not `this`. With the menu as context, the connection ends with the menu.
    MeGusta* mg = &m_mg;
    if (todas) {
        QObject::connect(menu.addAction(L("Quitar de Me gusta")), &QAction::triggered, &menu,
                         [mg, validas] { mg->quitar(validas, true); });
    } else {
        QObject::connect(menu.addAction(L("♥ Me gusta")), &QAction::triggered, &menu,
                         [mg, validas] { mg->poner(validas, true); });
    }
}
