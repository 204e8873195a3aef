/*
 * Draws a bar chart out of ordinary widgets: an entry becomes a column with a figure label, a
 * painted block and a caption label, and the columns stand in one bottom-aligned row. poner drops
 * the old columns and builds new ones, and the list it fills is what the reading methods walk.
 * Those find the parts again by object name and by the order in which the labels were created.
 */
#include "admin/vistas/graficoadm.h"

#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

class BloqueGraficoAdm final : public QWidget
{
public:
    BloqueGraficoAdm(int alto, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("barraGraficoAdm"));
        setFixedSize(GraficoAdm::kAncho, alto);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), GraficoAdm::kRadio, GraficoAdm::kRadio);
        p.fillPath(forma, colores::pool());
    }
};

QLabel* textoGraficoAdm(const QString& texto, bool negrita, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(letras::conPuntos(padre->font(), 10, negrita ? QFont::Bold : QFont::Normal));
    l->setAlignment(Qt::AlignHCenter);
    textoPlano::etiqueta(l);
    if (!negrita)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

} // namespace

GraficoAdm::GraficoAdm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("graficoAdm"));
    // The frame keeps its height with no bars, so the page does not jump when they arrive.
    setFixedHeight(kAlto);
    m_fila = new QHBoxLayout(this);
    m_fila->setContentsMargins(0, 0, 0, 0);
    m_fila->setSpacing(kEspacio);
    m_fila->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

// NaN is tested before the clamp because clamp would let it through, and rounding NaN to an
// integer gives no usable height.
int GraficoAdm::altoPara(qreal proporcion)
{
    // NaN and negative shares (a month of refunds) draw the smallest bar.
    const qreal p = std::isnan(proporcion) ? 0.0 : std::clamp(proporcion, 0.0, 1.0);
    // A share of 0 gives 4 pixels, 0.5 gives 4 + 70 = 74 and 1 gives 144, which leaves 56 of the
    // fixed 200 for the two labels and their gaps.
    return kMinimo + static_cast<int>(std::lround(kRecorrido * p));
}

void GraficoAdm::poner(const QList<Barra>& barras)
{
    // Deleting a column takes its labels and block with it and removes its item from the row's
    // layout.
    qDeleteAll(m_columnas);
    m_columnas.clear();
    for (const Barra& b : barras) {
        auto* columna = new QWidget(this);
        columna->setObjectName(QStringLiteral("columnaGraficoAdm"));
        auto* pila = new QVBoxLayout(columna);
        pila->setContentsMargins(0, 0, 0, 0);
        pila->setSpacing(4);
        pila->addWidget(textoGraficoAdm(b.valor, true, columna), 0, Qt::AlignHCenter);
        pila->addWidget(new BloqueGraficoAdm(altoPara(b.proporcion), columna), 0, Qt::AlignHCenter);
        pila->addWidget(textoGraficoAdm(b.etiqueta, false, columna), 0, Qt::AlignHCenter);
        columna->setToolTip(textoPlano::ayuda(b.ayuda));
        m_fila->addWidget(columna, 0, Qt::AlignBottom);
        m_columnas << columna;
    }
}

QList<int> GraficoAdm::altos() const
{
    QList<int> r;
    for (const QWidget* c : m_columnas)
        r << c->findChild<QWidget*>(QStringLiteral("barraGraficoAdm"))->height();
    return r;
}

QStringList GraficoAdm::valores() const
{
    QStringList r;
    // poner creates the figure before the caption, so the figure is the first label child and the
    // caption the second.
    for (const QWidget* c : m_columnas)
        r << c->findChildren<QLabel*>().value(0)->text();
    return r;
}

QStringList GraficoAdm::etiquetas() const
{
    QStringList r;
    for (const QWidget* c : m_columnas)
        r << c->findChildren<QLabel*>().value(1)->text();
    return r;
}
