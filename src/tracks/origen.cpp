/*
 * Names and colours a track's source and paints it as one or two badges in a row. insignias() is
 * the single list behind both tamano() and pintar(), so both go through the same badges in the
 * same order; they need the same font to agree. The widget keeps its own track for its size hint
 * and painting, while rows can call the static methods without a widget.
 */
#include "origen.h"

#include "app/idioma.h"
#include "etiqueta.h"
#include "ui/colores.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {
constexpr qreal kEntreOrigen = 4;
} // namespace

// The zenobra case leaves the switch, and the track is then told apart as video or not; for the
// other two sources esVideo has no effect.
std::pair<QString, QColor> origenDe(const Tema& tema)
{
    switch (tema.origen) {
    case Origen::vdj:
        return {L("Mi VirtualDJ"), colores::miVDJ()};
    case Origen::pool:
        return {L("Pool"), colores::pool()};
    case Origen::zenobra:
        break;
    }
    return tema.esVideo ? std::pair{L("Cinarium"), colores::cinarium()} : std::pair{L("Fonarium"), colores::zenobra()};
}

EtiquetaOrigen::EtiquetaOrigen(const Tema& tema, QWidget* parent) : QWidget(parent), m_tema(tema)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void EtiquetaOrigen::setTema(const Tema& tema)
{
    if (m_tema == tema)
        return;
    m_tema = tema;
    // Both calls are needed: a new track can have badges of the same size, and then no resize
    // would bring a repaint.
    updateGeometry();
    update();
}

QList<std::pair<QString, QColor>> EtiquetaOrigen::insignias(const Tema& tema)
{
    QList<std::pair<QString, QColor>> r{origenDe(tema)};
    if (tema.esKaraoke())
        r.append({L("Karaoke"), colores::karaoke()});
    return r;
}

QSizeF EtiquetaOrigen::tamano(const Tema& tema, const QFont& base)
{
    QSizeF total;
    for (const auto& [texto, color] : insignias(tema)) {
        const QSizeF t = Etiqueta::tamano(texto, base);
        total.setWidth(total.width() + (total.width() > 0 ? kEntreOrigen : 0) + t.width());
        total.setHeight(std::max(total.height(), t.height()));
    }
    return total;
}

QSizeF EtiquetaOrigen::pintar(QPainter& p, const QPointF& origen, const Tema& tema, const QColor& secundario,
                              const QFont& base)
{
    const QSizeF total = tamano(tema, base);
    qreal x = origen.x();
    for (const auto& [texto, color] : insignias(tema)) {
        // With badges 16 and 20 high, the first starts 2 lower than the second.
        const QSizeF t = Etiqueta::tamano(texto, base);
        // Centred on one line with each other.
        Etiqueta::pintar(p, QPointF(x, origen.y() + (total.height() - t.height()) / 2), texto, color, true, secundario, base);
        x += t.width() + kEntreOrigen;
    }
    return total;
}

QSize EtiquetaOrigen::sizeHint() const
{
    const QSizeF t = tamano(m_tema, font());
    return {static_cast<int>(std::ceil(t.width())), static_cast<int>(std::ceil(t.height()))};
}

void EtiquetaOrigen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p, QPointF(0, 0), m_tema, palette().color(QPalette::PlaceholderText), font());
}

void EtiquetaOrigen::changeEvent(QEvent* evento)
{
    // The texts are asked for anew at each measure and paint, so a language change needs only
    // these two calls.
    if (evento->type() == QEvent::LanguageChange || evento->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(evento);
}
