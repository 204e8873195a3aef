/*
 * Paints the energies of a set's tracks in two widgets, a curve running left to right and a column
 * running downwards. Each keeps its own copy of the set, which setSet() replaces, and works out
 * every position again when it paints. Static functions turn an energy or a track's index into
 * pixels, and a transition takes its colour from the verdict stored at the index of its second
 * track. The column takes its width and row step from VistaSetSigmix, so its dots match the rows
 * only while those constants describe them.
 */
#include "sets/vistas/curvasetsigmix.h"

#include "app/idioma.h"
#include "sets/vistas/vistasetsigmix.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The panel's margins and its title row above the drawing.
constexpr qreal kLadosCurva = 14;
constexpr qreal kArribaAbajoCurva = 10;
constexpr qreal kEntre = 6;

// Keeps positions inside the scale: 0, a track not measured, is drawn at level 1, and 12 would be
// drawn at 10. The painting code therefore tests the raw energy, not this value, to tell whether a
// track is measured.
qreal nivelVisible(qint64 e)
{
    return static_cast<qreal>(std::clamp<qint64>(e, 1, 10));
}

// A transition's level: the entry's verdict, green when there is none.
int nivelDe(const QList<std::optional<Mezcla::Juicio>>& juicios, qsizetype k)
{
    // value() gives an empty optional for an index outside the list, so a list of verdicts shorter
    // than the tracks is fine here.
    const auto& j = juicios.value(k);
    return j ? j->nivel : 0;
}

// Transitions are drawn as separate lines, and the round caps close the notch that flat ends would
// leave where two of them meet at an angle.
QPen trazo(const QColor& color, qreal ancho)
{
    QPen pen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

QFont redondeada(const QFont& base, qreal puntos, QFont::Weight peso)
{
    QFont f = letras::conPuntos(base, puntos, peso);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// The fill hides the line ends underneath, so dots have to be drawn after the lines. It leaves its
// own pen and brush set on the painter, and whoever draws next must set theirs.
void punto(QPainter& p, const QPointF& c, qreal diametro, bool medido)
{
    p.setBrush(Sigmix::panel());
    p.setPen(QPen(medido ? QColor(Qt::white) : Sigmix::gris(), 2));
    p.drawEllipse(c, diametro / 2, diametro / 2);
}

} // namespace

// --- The curve ------------------------------------------------------------------------------------

CurvaSetSigmix::CurvaSetSigmix(const SetSigmix& s, QWidget* parent) : QWidget(parent), m_s(s)
{
    setObjectName(QStringLiteral("curvaSet"));
    setToolTip(L("La energía de cada tema, en orden. El color de cada tramo dice cómo pega esa mezcla."));
}

void CurvaSetSigmix::setSet(const SetSigmix& s)
{
    if (s == m_s)
        return;
    m_s = s;
    update();
}

qreal CurvaSetSigmix::y(qint64 energia, qreal h)
{
    // Leaves 10 pixels free above and below, and subtracts because y grows downwards. With h =
    // 110, level 1 lands at 100, level 5 at 60 and level 10 at 10.
    return (h - 10) - (nivelVisible(energia) - 1) * (h - 20) / 9;
}

QPointF CurvaSetSigmix::punto(qsizetype k, qsizetype n, qint64 energia, qreal w, qreal h)
{
    // A single track is centred to the right of the guide numbers, which also avoids dividing by n
    // - 1 = 0. Otherwise the points run from 34 to w - 10: with w = 344 and four tracks they fall
    // at 34, 134, 234 and 334.
    const qreal x = n <= 1 ? 24 + (w - 24) / 2 : 34 + k * (w - 44) / (n - 1);
    return {x, y(energia, h)};
}

QRectF CurvaSetSigmix::lienzo() const
{
    // The row's height comes from the legend's font, size 10.5, as in paintEvent(). The two must
    // agree or the drawing would run into the title row.
    const qreal titulo = QFontMetricsF(letras::conPuntos(font(), 10.5)).height();
    const qreal arriba = kArribaAbajoCurva + titulo + kEntre;
    return QRectF(kLadosCurva, arriba, width() - 2 * kLadosCurva, height() - arriba - kArribaAbajoCurva);
}

void CurvaSetSigmix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Sigmix::panel());
    p.drawRoundedRect(QRectF(rect()), 12, 12);

    // Title row: the title on the left, the legend on the right.
    const QFont titulo = [this] {
        QFont f = letras::conPuntos(font(), 10, QFont::DemiBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
        return f;
    }();
    const QFont leyenda = letras::conPuntos(font(), 10.5);
    const qreal altoTitulo = QFontMetricsF(leyenda).height();
    const QRectF filaTitulo(kLadosCurva, kArribaAbajoCurva, width() - 2 * kLadosCurva, altoTitulo);
    p.setFont(titulo);
    p.setPen(Sigmix::gris());
    p.drawText(filaTitulo, Qt::AlignLeft | Qt::AlignVCenter, L("Curva de energía").toUpper());
    const QStringList textos{L("pega"), L("con cuidado"), L("choca")};
    const QFontMetricsF fm(leyenda);
    qreal derecha = filaTitulo.right();
    p.setFont(leyenda);
    // Laid out from the right edge inwards, hence the last level first. `derecha` moves left past
    // the text, a gap of 4 and the dot of 6, then 12 more before the next entry.
    for (int nivel = 2; nivel >= 0; --nivel) {
        const qreal ancho = fm.horizontalAdvance(textos.at(nivel));
        p.setPen(Sigmix::gris());
        p.drawText(QRectF(derecha - ancho, filaTitulo.top(), ancho, altoTitulo), Qt::AlignLeft | Qt::AlignVCenter,
                   textos.at(nivel));
        derecha -= ancho + 4 + 6;
        p.setPen(Qt::NoPen);
        p.setBrush(Sigmix::semaforo(nivel));
        p.drawEllipse(QRectF(derecha + 0, filaTitulo.center().y() - 3, 6, 6));
        derecha -= 12;
    }

    // An empty set still shows its panel, title and legend. Leaving here also protects the first()
    // and last() calls below, which need at least one point.
    const qsizetype n = m_s.pistas.size();
    if (n == 0)
        return;
    const QRectF area = lienzo();
    // From here on coordinates are relative to lienzo(), as punto() and y() expect.
    p.translate(area.topLeft());
    const qreal w = area.width();
    const qreal h = area.height();

    // Guides at 1, 5 and 10.
    QColor guia(Qt::white);
    guia.setAlphaF(0.07f);
    p.setFont(redondeada(font(), 9.5, QFont::DemiBold));
    for (const int nivel : {1, 5, 10}) {
        QPen pen(guia, 1, Qt::SolidLine, Qt::FlatCap);
        if (nivel == 5)
            pen.setDashPattern({3, 4});
        p.setPen(pen);
        p.drawLine(QPointF(24, y(nivel, h)), QPointF(w, y(nivel, h)));
        p.setPen(Sigmix::gris());
        p.drawText(QRectF(0, y(nivel, h) - 8, 18, 16), Qt::AlignCenter, QString::number(nivel));
    }

    QList<QPointF> puntos;
    puntos.reserve(n);
    for (qsizetype k = 0; k < n; ++k)
        puntos << punto(k, n, m_s.pistas.at(k).energia, w, h);

    // The area under the curve.
    QPainterPath bajo;
    // The outline goes down to the bottom edge at both ends. With one track it has no width, so
    // only the dot is seen.
    bajo.moveTo(puntos.first().x(), h);
    for (const QPointF& c : puntos)
        bajo.lineTo(c);
    bajo.lineTo(puntos.last().x(), h);
    bajo.closeSubpath();
    // Starts at y = 10, where level 10 lies, so the tint at a given height is the same whatever
    // the set's highest energy.
    QLinearGradient degradado(0, 10, 0, h);
    QColor arriba = Sigmix::verde();
    arriba.setAlphaF(0.22f);
    QColor abajo = Sigmix::verde();
    abajo.setAlphaF(0.02f);
    degradado.setColorAt(0, arriba);
    degradado.setColorAt(1, abajo);
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    p.drawPath(bajo);

    // Each transition in its verdict's colour.
    const auto juicios = m_s.juicios();
    p.setBrush(Qt::NoBrush);
    // Segment k joins track k - 1 to track k and uses verdict k, so the verdict at 0 is not read.
    for (qsizetype k = 1; k < n; ++k) {
        p.setPen(trazo(Sigmix::semaforo(nivelDe(juicios, k)), 3));
        p.drawLine(puntos.at(k - 1), puntos.at(k));
    }
    // The leading :: picks the file's drawing function, since the member punto(), which computes a
    // position, would hide it.
    for (qsizetype k = 0; k < n; ++k)
        ::punto(p, puntos.at(k), 9, m_s.pistas.at(k).energia > 0);
}

// --- The column -----------------------------------------------------------------------------------

ColumnaEnergiaSigmix::ColumnaEnergiaSigmix(const SetSigmix& s, QWidget* parent) : QWidget(parent), m_s(s)
{
    setObjectName(QStringLiteral("columnaEnergia"));
    setToolTip(L("La energía de cada tema, del 1 (izquierda) al 10 (derecha)"));
    setFixedWidth(VistaSetSigmix::anchoColumna);
    setFixedHeight(static_cast<int>(m_s.pistas.size() * VistaSetSigmix::saltoFila));
}

void ColumnaEnergiaSigmix::setSet(const SetSigmix& s)
{
    if (s == m_s)
        return;
    m_s = s;
    // The rhythm of the rows, never their measured height.
    setFixedHeight(static_cast<int>(m_s.pistas.size() * VistaSetSigmix::saltoFila));
    update();
}

QSize ColumnaEnergiaSigmix::sizeHint() const
{
    return {VistaSetSigmix::anchoColumna, static_cast<int>(m_s.pistas.size() * VistaSetSigmix::saltoFila)};
}

qreal ColumnaEnergiaSigmix::x(qint64 energia, qreal w)
{
    // Ten pixels stay free on each side: with w = 110, level 1 falls at 10, level 5 at 50 and
    // level 10 at 100.
    return 10 + (nivelVisible(energia) - 1) * (w - 20) / 9;
}

qreal ColumnaEnergiaSigmix::y(qsizetype k)
{
    return k * VistaSetSigmix::saltoFila + VistaSetSigmix::altoFila / 2.0;
}

QPointF ColumnaEnergiaSigmix::numero(const QPointF& punto, qint64 energia)
{
    // At level 10 the dot is 10 pixels from the right edge, so a number centred 13 further right
    // would be cut off.
    return {energia >= 9 ? punto.x() - 13 : punto.x() + 13, punto.y()};
}

QList<QPointF> ColumnaEnergiaSigmix::puntos() const
{
    QList<QPointF> r;
    r.reserve(m_s.pistas.size());
    for (qsizetype k = 0; k < m_s.pistas.size(); ++k)
        r << QPointF(x(m_s.pistas.at(k).energia, width()), y(k));
    return r;
}

void ColumnaEnergiaSigmix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    for (int nivel = 1; nivel <= 10; ++nivel) {
        QColor linea(Qt::white);
        linea.setAlphaF(nivel == 1 || nivel == 10 ? 0.08f : 0.04f);
        p.setPen(QPen(linea, 1));
        p.drawLine(QPointF(x(nivel, w), 0), QPointF(x(nivel, w), height()));
    }
    const QList<QPointF> c = puntos();
    const auto juicios = m_s.juicios();
    p.setBrush(Qt::NoBrush);
    for (qsizetype k = 1; k < c.size(); ++k) {
        const int nivel = nivelDe(juicios, k);
        // With a pen 3 wide the pattern below means 6 pixels on and 5 off. The round caps add 1.5
        // to each end of a dash, so about 2 pixels of gap remain visible.
        QPen pen = trazo(Sigmix::semaforo(nivel), 3);
        if (nivel != 0)
            pen.setDashPattern({6.0 / 3, 5.0 / 3}); // in pen widths
        p.setPen(pen);
        p.drawLine(c.at(k - 1), c.at(k));
    }
    QColor cifra(Qt::white);
    cifra.setAlphaF(0.75f);
    p.setFont(redondeada(font(), 10, QFont::Bold));
    for (qsizetype k = 0; k < c.size(); ++k) {
        const qint64 e = m_s.pistas.at(k).energia;
        ::punto(p, c.at(k), 10, e > 0);
        if (e > 0) {
            // Needed for each number, because punto() has just left the dot's outline pen on the
            // painter.
            p.setPen(cifra);
            const QPointF centro = numero(c.at(k), e);
            p.drawText(QRectF(centro.x() - 10, centro.y() - 8, 20, 16), Qt::AlignCenter, QString::number(e));
        }
    }
}
