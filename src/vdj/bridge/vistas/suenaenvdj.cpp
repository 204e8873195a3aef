/*
 * Paints the caption of what VirtualDJ is playing over its parent. Signals from the bridge, the
 * player and the setting only ask for a repaint; paintEvent then asks muestra() whether there is a
 * deck to show and lineas() for the texts, fonts and box. Nothing about the caption is stored
 * between paints, and caja() goes through the same two methods, so it reports the box that a paint
 * would draw.
 */
#include "vdj/bridge/vistas/suenaenvdj.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "player/reproductor.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr qreal kEntreLineas = 2;

} // namespace

// The caption's lines, their fonts and the box they make.
struct SuenaEnVDJ::Lineas
{
    QFont fSuena;
    QFont fTitulo;
    QFont fArtista;
    QString suena;
    QString titulo;
    QString artista;
    QRectF caja;
    qreal margen = 0;
};

SuenaEnVDJ::SuenaEnVDJ(PuenteVDJ& p, Reproductor& rep, Preferencias& preferencias, QWidget* parent)
    : QWidget(parent), m_p(p), m_rep(rep), m_preferencias(preferencias)
{
    setObjectName(QStringLiteral("suenaEnVDJ"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    const auto repintar = [this] { update(); };
    connect(&m_p, &PuenteVDJ::conectadoChanged, this, repintar);
    connect(&m_p, &PuenteVDJ::cambiado, this, repintar);
    connect(&m_rep, &Reproductor::sonandoChanged, this, repintar);
    connect(&m_rep, &Reproductor::actualChanged, this, repintar);
    connect(&m_preferencias.cambios(claves::pantallaSuenaVDJ), &CambioPreferencia::cambio, this, repintar);
    // The filter reports only later resizes, so the current size is taken here.
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

SuenaEnVDJ::SuenaEnVDJ(QWidget* parent)
    : SuenaEnVDJ(PuenteVDJ::shared(), Reproductor::shared(), Preferencias::shared(), parent)
{
}

// Sizes follow the shorter side, with a floor of 14 for the base. For 1920 x 1080 the base is
// 0.032 * 1080 = 34.56, which gives about 24.2, 41.5 and 31.1 for the three lines; the floor takes
// over when the shorter side is under 437.5.
SuenaEnVDJ::Medidas SuenaEnVDJ::medidas(const QSizeF& area)
{
    Medidas m;
    m.s = std::max(0.032 * std::min(area.width(), area.height()), 14.0);
    m.suena = m.s * 0.7;
    m.titulo = m.s * 1.2;
    m.artista = m.s * 0.9;
    return m;
}

std::optional<DeckVDJ> SuenaEnVDJ::muestra() const
{
    if (!m_preferencias.valor(claves::pantallaSuenaVDJ) || !m_p.conectado())
        return std::nullopt;
    const std::optional<DeckVDJ> deck = m_p.deckMaster();
    if (!deck || deck->titulo.isEmpty())
        return std::nullopt;
    // The program's own video has the screen.
    if (m_rep.sonando() && m_rep.actual() && m_rep.actual()->esVideo)
        return std::nullopt;
    return deck;
}

// Measures the caption for the current widget size, from fonts to texts to box, since each step
// needs the one before. At a width of 1920 and a base of 34.56 the margin is 27.6, so a line may
// take 1152 - 55.3 = 1096.7 before it is cut with an ellipsis.
SuenaEnVDJ::Lineas SuenaEnVDJ::lineas(const DeckVDJ& deck) const
{
    const Medidas m = medidas(size());
    Lineas l;
    l.margen = m.s * 0.8;
    l.fSuena = letras::conPuntos(font(), m.suena, QFont::Bold);
    l.fTitulo = letras::conPuntos(font(), m.titulo, QFont::ExtraBold);
    l.fArtista = letras::conPuntos(font(), m.artista, QFont::DemiBold);
    // At most 0.6 of the width, the box's inner margin included.
    const qreal maximo = std::max<qreal>(0, 0.6 * width() - 2 * l.margen);
    const QFontMetricsF ms(l.fSuena), mt(l.fTitulo), ma(l.fArtista);
    l.suena = ms.elidedText(L("Suena ahora"), Qt::ElideRight, maximo);
    l.titulo = mt.elidedText(deck.titulo, Qt::ElideRight, maximo);
    // Without an artist the line stays empty, and both the height below and paintEvent leave it
    // out.
    if (!deck.artista.isEmpty())
        l.artista = ma.elidedText(deck.artista, Qt::ElideRight, maximo);
    qreal ancho = std::max(ms.horizontalAdvance(l.suena), mt.horizontalAdvance(l.titulo));
    qreal alto = ms.height() + kEntreLineas + mt.height();
    if (!l.artista.isEmpty()) {
        ancho = std::max(ancho, ma.horizontalAdvance(l.artista));
        alto += kEntreLineas + ma.height();
    }
    // The box hugs the widest line, but the text area stays within the limit even where an elided
    // line measures wider.
    ancho = std::min(ancho, maximo);
    const QSizeF caja(ancho + 2 * l.margen, alto + 2 * l.margen);
    // One base size away from the left and bottom edges; y grows downwards, so the box's own
    // height is subtracted too.
    l.caja = QRectF(QPointF(m.s, height() - m.s - caja.height()), caja);
    return l;
}

QRectF SuenaEnVDJ::caja() const
{
    const auto deck = muestra();
    return deck ? lineas(*deck).caja : QRectF();
}

bool SuenaEnVDJ::eventFilter(QObject* objeto, QEvent* evento)
{
    // Raised as well as resized, so that the caption stays above its siblings.
    if (objeto == parentWidget() && evento->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    // The base class does not consume the event, so the parent still handles its own resize.
    return QWidget::eventFilter(objeto, evento);
}

void SuenaEnVDJ::paintEvent(QPaintEvent*)
{
    const auto deck = muestra();
    if (!deck)
        return;
    const Lineas l = lineas(*deck);
    const Medidas m = medidas(size());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath fondo;
    fondo.addRoundedRect(l.caja, m.s * 0.5, m.s * 0.5);
    p.fillPath(fondo, QColor(0, 0, 0, qRound(0.55 * 255)));

    const qreal x = l.caja.left() + l.margen;
    const qreal ancho = l.caja.width() - 2 * l.margen;
    qreal y = l.caja.top() + l.margen;
    // Draws one line and moves y to the next. The advance must match the heights and gaps summed
    // in lineas(), or the text would leave the box.
    const auto linea = [&](const QFont& f, const QString& texto, const QColor& color) {
        const qreal alto = QFontMetricsF(f).height();
        p.setFont(f);
        p.setPen(color);
        p.drawText(QRectF(x, y, ancho, alto), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texto);
        y += alto + kEntreLineas;
    };
    QColor blanco(Qt::white);
    blanco.setAlphaF(0.7f);
    linea(l.fSuena, l.suena, blanco);
    linea(l.fTitulo, l.titulo, Qt::white);
    if (!l.artista.isEmpty()) {
        // The same colour object is reused, so its opacity has to change before the artist's line
        // and after the first.
        blanco.setAlphaF(0.85f);
        linea(l.fArtista, l.artista, blanco);
    }
}
