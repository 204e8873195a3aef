/*
 * Shows whether tracks are downloaded: a check mark for a file on disk, an arrow with a percentage
 * for a running download, or a line of text counting a group of tracks. Each widget connects to
 * signals of the download manager, asks a helper for its state again when one arrives, stores or
 * applies the answer, and hides when there is nothing to show. Size hints and painting share the
 * same measuring code or constants, so the room reserved matches what is drawn. The static size
 * and paint functions need no widget, so a list row can draw the same mark with its own painter.
 */
#include "marcabajada.h"

#include "catalogue/descargas.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// The two symbol sizes are in points and go through pixeles(); the gap is added as it is, in
// pixels.
constexpr qreal kFlechaMarca = 9;
constexpr qreal kCheck = 10.5;
constexpr qreal kEntreMarca = 2;

// The family is replaced by a fixed-pitch one, so the percentage's width depends on how many
// digits it has, not on which.
QFont digitos(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(letras::tamano(9.5));
    f.setStyleHint(QFont::Monospace);
    f.setFamilies({QStringLiteral("monospace")});
    return f;
}

// A symbol is drawn as big as its point size in pixels of the widget's own scale.
qreal pixeles(qreal puntos)
{
    // 9 points give 12 pixels and 10.5 give 14. The result is whole, so the later casts to int
    // lose nothing.
    return std::round(puntos * 4.0 / 3.0);
}

// Rounds up, since a size hint cut down to whole pixels could clip text: 30.2 wide becomes 31.
QSize redondo(const QSizeF& t)
{
    return {static_cast<int>(std::ceil(t.width())), static_cast<int>(std::ceil(t.height()))};
}

void pintarCheck(QPainter& p, const QPointF& origen, qreal escala)
{
    const qreal lado = pixeles(kCheck);
    const QPixmap check = iconos::pixmap("checkmark.circle.fill", static_cast<int>(lado), colores::verde(), escala);
    // The source rectangle is in the pixmap's own pixels and the target in the painter's units, so
    // the check comes out `lado` wide whatever resolution the pixmap has.
    p.drawPixmap(QRectF(origen.x(), origen.y() - lado / 2, lado, lado), check, QRectF(check.rect()));
}

} // namespace

// --- MarcaBajada ---------------------------------------------------------------------------------

MarcaBajada::MarcaBajada(const Tema& tema, QWidget* parent) : MarcaBajada(tema, Descargas::shared(), parent) {}

MarcaBajada::MarcaBajada(const Tema& tema, Descargas& dl, QWidget* parent) : QWidget(parent), m_tema(tema), m_dl(&dl)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    const auto actualizar = [this] { this->actualizar(); };
    connect(&dl, &Descargas::hechasChanged, this, actualizar);
    connect(&dl, &Descargas::fechasChanged, this, actualizar);
    connect(&dl, &Descargas::enCursoChanged, this, actualizar);
    // Progress arrives for any track, so other keys are dropped before the state is worked out.
    connect(&dl, &Descargas::progreso, this, [this](const QString& clave) {
        if (clave == m_tema.clave())
            this->actualizar();
    });
    // Hidden until there is something to show, also once the parent is shown.
    hide();
    this->actualizar();
}

void MarcaBajada::actualizar()
{
    const EstadoBajada nuevo = m_dl ? estadoBajada(m_tema, *m_dl) : EstadoBajada{};
    // Equal states are not enough to stop: the widget must also be hidden or shown as the state
    // asks. isHidden() is used because isVisible() is also false while the parent is not shown
    // yet.
    if (nuevo == m_estado && isHidden() == (nuevo.tipo == EstadoBajada::Tipo::nada))
        return;
    // Compared before m_estado is overwritten. Going from 5% to 80% keeps the type and thus the
    // size, so it repaints without a new layout.
    const bool otroTamano = nuevo.tipo != m_estado.tipo;
    m_estado = nuevo;
    setToolTip(m_estado.ayuda);
    setVisible(m_estado.tipo != EstadoBajada::Tipo::nada);
    if (otroTamano)
        updateGeometry();
    update();
}

QSizeF MarcaBajada::tamano(const EstadoBajada& estado, const QFont& base)
{
    switch (estado.tipo) {
    case EstadoBajada::Tipo::nada:
        return {};
    case EstadoBajada::Tipo::enDisco:
        return {pixeles(kCheck), pixeles(kCheck)};
    case EstadoBajada::Tipo::bajando: {
        // Room for "100%" so the mark does not grow as the download advances.
        const QFontMetricsF m(digitos(base));
        return {pixeles(kFlechaMarca) + kEntreMarca + m.horizontalAdvance(QStringLiteral("100%")), std::max(pixeles(kFlechaMarca), m.height())};
    }
    }
    return {};
}

QSizeF MarcaBajada::pintar(QPainter& p, const QPointF& origen, const EstadoBajada& estado, const QFont& base, qreal escala)
{
    const QSizeF tam = tamano(estado, base);
    switch (estado.tipo) {
    case EstadoBajada::Tipo::nada:
        break;
    case EstadoBajada::Tipo::enDisco:
        pintarCheck(p, origen, escala);
        break;
    case EstadoBajada::Tipo::bajando: {
        const qreal lado = pixeles(kFlechaMarca);
        const QPixmap flecha = iconos::pixmap("arrow.down", static_cast<int>(lado), colores::pool(), escala);
        p.drawPixmap(QRectF(origen.x(), origen.y() - lado / 2, lado, lado), flecha, QRectF(flecha.rect()));
        p.save();
        p.setPen(colores::pool());
        p.setFont(digitos(base));
        // What remains after arrow and gap is the width of "100%"; a shorter text such as "7%"
        // stays at the left of it.
        const QRectF texto(origen.x() + lado + kEntreMarca, origen.y() - tam.height() / 2, tam.width() - lado - kEntreMarca, tam.height());
        p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, QString::number(estado.porcentaje) + u'%');
        p.restore();
        break;
    }
    }
    return tam;
}

QSize MarcaBajada::sizeHint() const
{
    return redondo(tamano(m_estado, font()));
}

void MarcaBajada::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    pintar(p, QPointF(0, height() / 2.0), m_estado, font(), devicePixelRatioF());
}

// --- MarcaBajadaNombre ---------------------------------------------------------------------------

MarcaBajadaNombre::MarcaBajadaNombre(const QString& artista, const QString& titulo, Descargas& dl, QWidget* parent)
    : QWidget(parent), m_artista(artista), m_titulo(titulo), m_dl(&dl)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&dl, &Descargas::hechasChanged, this, &MarcaBajadaNombre::actualizar);
    connect(&dl, &Descargas::fichasChanged, this, &MarcaBajadaNombre::actualizar);
    actualizar();
}

void MarcaBajadaNombre::actualizar()
{
    // No value, also when the manager is gone, means no mark; an empty text still shows one.
    const std::optional<QString> ayuda = m_dl ? ayudaBajadaPorNombre(m_artista, m_titulo, *m_dl) : std::nullopt;
    setToolTip(ayuda.value_or(QString()));
    setVisible(ayuda.has_value());
}

QSize MarcaBajadaNombre::sizeHint() const
{
    return redondo(QSizeF(pixeles(kCheck), pixeles(kCheck)));
}

void MarcaBajadaNombre::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintarCheck(p, QPointF(0, height() / 2.0), devicePixelRatioF());
}

// --- ConteoBajadas -------------------------------------------------------------------------------

ConteoBajadas::ConteoBajadas(const QList<Tema>& temas, Descargas& dl, QWidget* parent)
    : QWidget(parent), m_temas(temas), m_dl(&dl)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&dl, &Descargas::hechasChanged, this, &ConteoBajadas::actualizar);
    actualizar();
}

// Used for both measuring and painting; a change made in only one of them would clip the text.
QFont ConteoBajadas::letra() const
{
    QFont f = font();
    f.setPixelSize(letras::tamano(10.5));
    f.setWeight(QFont::DemiBold);
    return f;
}

void ConteoBajadas::actualizar()
{
    m_conteo = m_dl ? conteoEnDisco(m_temas, *m_dl) : std::nullopt;
    setToolTip(m_conteo ? m_conteo->ayuda : QString());
    setVisible(m_conteo.has_value());
    // The text's length can change with the count, so the layout is asked for a new size at every
    // update.
    updateGeometry();
    update();
}

QSize ConteoBajadas::sizeHint() const
{
    const QFontMetricsF m(letra());
    return redondo(QSizeF(m.horizontalAdvance(texto()), m.height()));
}

void ConteoBajadas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(letra());
    p.setPen(colores::verde());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, texto());
}
