/*
 * Draws the web sections' spinner and runs the flyers section, which shows that spinner until the
 * editor's address is known. buscar() takes the address from a setting or builds it from a token
 * it waits for, then creates the editor and puts it on top. Hiding the spinner also stops its
 * timer.
 */
#include "services/webs/vistaflyers.h"

#include "app/claves.h"
#include "app/cuenta.h"
#include "services/webs/crm.h"
#include "services/webs/webflyers.h"

#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>

// --- GiradorWeb ----------------------------------------------------------------------------------

GiradorWeb::GiradorWeb(QWidget* parent) : QWidget(parent), m_paso(new QTimer(this))
{
    setObjectName(QStringLiteral("girador"));
    m_paso->setInterval(50);
    connect(m_paso, &QTimer::timeout, this, [this] {
        // Twenty steps of 0.05 at 50 ms make about one turn a second; fmod brings the value back
        // under 1.
        m_giro = std::fmod(m_giro + 0.05, 1.0);
        update();
    });
}

void GiradorWeb::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::PlaceholderText), 3);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF cuadro(width() / 2.0 - 14, height() / 2.0 - 14, 28, 28);
    const int angulo = static_cast<int>(m_giro * 360) % 360;
    // drawArc() counts sixteenths of a degree, anticlockwise when positive, so the minus makes the
    // arc turn clockwise. With m_giro at 0.25 the start is -1440, and the span of 270 degrees is
    // 4320.
    p.drawArc(cuadro, -angulo * 16, 270 * 16);
}

void GiradorWeb::showEvent(QShowEvent*)
{
    m_paso->start();
}

void GiradorWeb::hideEvent(QHideEvent*)
{
    m_paso->stop();
}

// --- VistaFlyers ---------------------------------------------------------------------------------

VistaFlyers::VistaFlyers(Cuenta& cuenta, Preferencias& preferencias, PerfilesWeb& perfiles, Avisos& avisos,
                         QWidget* parent)
    : QWidget(parent), m_cuenta(cuenta), m_preferencias(preferencias), m_perfiles(perfiles), m_avisos(avisos)
{
    setObjectName(QStringLiteral("vistaFlyers"));
    m_capas = new QStackedLayout(this);
    m_capas->setContentsMargins(0, 0, 0, 0);
    // The first widget added to a stacked layout becomes the current one by itself.
    m_capas->addWidget(new GiradorWeb(this));
    buscar();
}

void VistaFlyers::buscar()
{
    // Runs once, from the constructor, so searches need no number; the view can still go during
    // the wait, hence the check after it.
    [](QPointer<VistaFlyers> yo) -> QCoro::Task<> {
        std::optional<QUrl> url = CRM::leerDireccion(yo->m_preferencias.valor(claves::flyersUrl));
        if (!url) {
            // The token of this moment: the page gets fresh ones later through the hand-over.
            const std::optional<QString> token = co_await yo->m_cuenta.token();
            if (!yo)
                co_return;
            url = WebFlyers::direccionEditor(token);
        }
        yo->m_url = url;
        yo->m_web = new WebFlyers(*url, yo->m_perfiles, yo->m_cuenta, yo->m_avisos, yo);
        yo->m_capas->addWidget(yo->m_web);
        yo->m_capas->setCurrentWidget(yo->m_web);
        Q_EMIT yo->urlChanged();
    }(QPointer<VistaFlyers>(this));
}
