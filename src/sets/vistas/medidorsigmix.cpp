/*
 * Shows how far the energy measuring has got, as a counter, a spinner, a bar and a line of text. A
 * change in the analyser leads to actualizar, which reads its three values afresh and passes them
 * to mostrar; that one stores the counts and refreshes the labels. The bar keeps no numbers of its
 * own: when it paints, it asks the panel for the green width, which is worked out from the stored
 * counts and the bar's current size. The static functions turn counts into text and widths without
 * needing a widget.
 */
#include "sets/vistas/medidorsigmix.h"

#include "app/idioma.h"
#include "energy/analisisenergia.h"
#include "tracks/botonpre.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kLadosMedidor = 14;
constexpr qreal kAltoBarra = 4;
constexpr qreal kMinimo = 3;

// The bar: a faint capsule with the measured part in green over it.
class BarraMedida : public QWidget
{
public:
    // Keeps a reference to the panel, which must outlive the bar; the panel makes itself the bar's
    // parent, so both go together.
    BarraMedida(MedidorSigmix& medidor, QWidget* padre) : QWidget(padre), m_medidor(medidor)
    {
        setFixedHeight(static_cast<int>(kAltoBarra));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Half the height, so the 4 pixel bar has a radius of 2 and fully round ends.
        const qreal radio = height() / 2.0;
        p.setBrush(QColor(255, 255, 255, 26));
        p.drawRoundedRect(QRectF(rect()), radio, radio);
        p.setBrush(Sigmix::verde());
        p.drawRoundedRect(QRectF(0, 0, m_medidor.verde(), height()), radio, radio);
    }

private:
    MedidorSigmix& m_medidor;
};

QLabel* etiqueta(QWidget* padre, qreal puntos, const QColor& color, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setFont(letras::conPuntos(padre->font(), puntos));
    // An invalid colour means the label keeps the palette's own text colour, as the counter does.
    if (color.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
    }
    return l;
}

} // namespace

QWidget* divisorSigmix(QWidget* padre)
{
    auto* d = new QWidget(padre);
    d->setObjectName(QStringLiteral("divisorSigmix"));
    d->setFixedHeight(1);
    // A plain QWidget paints its Window colour only with this on; without it the line would not
    // show.
    d->setAutoFillBackground(true);
    QPalette borde = d->palette();
    borde.setColor(QPalette::Window, Sigmix::borde());
    d->setPalette(borde);
    return d;
}

MedidorSigmix::MedidorSigmix(AnalisisEnergia* an, QWidget* parent) : QWidget(parent), m_an(an)
{
    setObjectName(QStringLiteral("medidorSigmix"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 10);
    columna->setSpacing(7);
    columna->addWidget(divisorSigmix(this));

    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(kLadosMedidor, 4, kLadosMedidor, 0);
    cabecera->setSpacing(6);
    QLabel* titulo = etiqueta(this, 11.5, Sigmix::gris(), "tituloMedidor");
    titulo->setText(L("Energía medida"));
    cabecera->addWidget(titulo);
    m_girando = new Girando(12, this);
    m_girando->setObjectName(QStringLiteral("girando"));
    cabecera->addWidget(m_girando);
    cabecera->addStretch(1);
    // The interface font's digits are of equal width already; a monospaced face would not fit the sidebar.
    m_cuenta = etiqueta(this, 11.5, QColor(), "cuenta");
    cabecera->addWidget(m_cuenta);
    columna->addLayout(cabecera);

    auto* filaBarra = new QHBoxLayout;
    filaBarra->setContentsMargins(kLadosMedidor, 0, kLadosMedidor, 0);
    m_barra = new BarraMedida(*this, this);
    filaBarra->addWidget(m_barra);
    columna->addLayout(filaBarra);

    m_estado = etiqueta(this, 10.5, Sigmix::gris(), "estado");
    m_estado->setContentsMargins(kLadosMedidor, 0, kLadosMedidor, 0);
    m_estado->setWordWrap(true);
    columna->addWidget(m_estado);

    // Without an analyser nothing is connected and the panel stays at zero counts.
    if (m_an) {
        connect(m_an, &AnalisisEnergia::conEnergiaChanged, this, &MedidorSigmix::actualizar);
        connect(m_an, &AnalisisEnergia::porMedirChanged, this, &MedidorSigmix::actualizar);
        connect(m_an, &AnalisisEnergia::midiendoChanged, this, &MedidorSigmix::actualizar);
    }
    // The signals only tell of later changes, so the present state is read once here.
    actualizar();
}

QString MedidorSigmix::textoCuenta(qint64 con, qint64 por)
{
    const QLocale locale = Idioma::localeActual();
    return locale.toString(con) + QStringLiteral(" / ") + locale.toString(std::max<qint64>(1, con + por));
}

double MedidorSigmix::fraccion(qint64 con, qint64 por)
{
    // At least 1, so an empty library gives 0 / 1 = 0 and not a division by zero. With 30 measured
    // and 90 waiting the part is 30 / 120 = 0.25.
    const qint64 total = std::max<qint64>(1, con + por);
    return std::clamp(static_cast<double>(con) / static_cast<double>(total), 0.0, 1.0);
}

double MedidorSigmix::anchoVerde(qint64 con, qint64 por, double ancho)
{
    // In a bar 200 wide, 30 measured and 90 waiting give 50 pixels; none measured still gives the
    // minimum of 3.
    return std::max(kMinimo, ancho * fraccion(con, por));
}

std::optional<QString> MedidorSigmix::textoEstado(qint64 por, bool midiendo)
{
    // With nothing waiting there is no line, even if a batch is still marked as running.
    if (por < 1)
        return std::nullopt;
    const QString n = Idioma::localeActual().toString(por);
    return midiendo ? L("Midiendo tu biblioteca: faltan %@.", n) : L("Faltan %@ por medir.", n);
}

QString MedidorSigmix::cuenta() const
{
    return m_cuenta->text();
}

std::optional<QString> MedidorSigmix::estado() const
{
    // isHidden tells whether the label itself was hidden, so the answer is right even while the
    // window is not on screen; isVisible would be false then.
    return m_estado->isHidden() ? std::nullopt : std::optional<QString>(m_estado->text());
}

bool MedidorSigmix::girando() const
{
    return !m_girando->isHidden();
}

QRectF MedidorSigmix::barra() const
{
    return QRectF(m_barra->geometry());
}

double MedidorSigmix::verde() const
{
    // Taken from the bar's width at the time of the call, so a resize needs no new counts.
    return anchoVerde(m_con, m_por, m_barra->width());
}

void MedidorSigmix::actualizar()
{
    mostrar(m_an ? m_an->conEnergia() : 0, m_an ? m_an->porMedir() : 0, m_an && m_an->midiendo());
}

void MedidorSigmix::mostrar(qint64 con, qint64 por, bool midiendo)
{
    // The counts are stored before the bar is asked to repaint, because its paint reads them back
    // through verde().
    m_con = con;
    m_por = por;
    m_cuenta->setText(textoCuenta(con, por));
    m_girando->setVisible(midiendo);
    const auto estado = textoEstado(por, midiendo);
    m_estado->setText(estado.value_or(QString()));
    m_estado->setVisible(estado.has_value());
    m_barra->update();
}

void MedidorSigmix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Sigmix::panel());
}
