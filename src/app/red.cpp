#include "red.h"

#include "base/anotar.h"
#include "idioma.h"
#include "ui/iconos.h"
#include "base/programa.h"

#include <QByteArray>
#include <QNetworkInformation>
#include <QPointer>
#include <QThread>

bool sinRedSimulada()
{
    static const bool simulada = qgetenv("VRLN_SIN_RED") == QByteArrayLiteral("1");
    return simulada;
}

Red& Red::shared()
{
    return Programa::de<Red>();
}

Red::Red(bool vigilarSistema, QObject* parent) : QObject(parent), m_conectada(!sinRedSimulada())
{
    // While the absence of network is simulated the monitor is never started. Its back end (a
    // plugin and a question to the system's network service) loads once the event loop runs, while
    // the program waits for the stored session; until it answers the network counts as there.
    if (vigilarSistema && !sinRedSimulada())
        QMetaObject::invokeMethod(this, &Red::vigilar, Qt::QueuedConnection);
}

Red::~Red()
{
    if (m_hilo) {
        m_hilo->quit();
        m_hilo->wait();
    }
}

void Red::vigilar()
{
    // Loading the back end (a plugin and a first question to the system's network service) costs the
    // window thread milliseconds before the first frame: the monitor loads and lives on a thread of its
    // own and its answers come back here, in order.
    m_hilo = new QThread(this);
    m_hilo->setObjectName(QStringLiteral("Red"));
    connect(m_hilo, &QThread::started, m_hilo, [this] {
        // The default backend does not load on every system; glib's is the one a Linux desktop has.
        if (!QNetworkInformation::loadDefaultBackend() && !QNetworkInformation::loadBackendByName(u"glib")) {
            QMetaObject::invokeMethod(this, [] { anotar(QStringLiteral("Red: no hay cómo vigilar la red; se supone conectada")); },
                                      Qt::QueuedConnection);
            return;
        }
        auto* info = QNetworkInformation::instance();
        const auto usable = [](QNetworkInformation::Reachability r) {
            return r != QNetworkInformation::Reachability::Disconnected;
        };
        // Queued to this object's thread, the window's.
        connect(info, &QNetworkInformation::reachabilityChanged, this,
                [this, usable](QNetworkInformation::Reachability r) { alCambiarRuta(usable(r)); });
        const bool ahora = usable(info->reachability());
        QMetaObject::invokeMethod(this, [this, ahora] { alCambiarRuta(ahora); }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    m_hilo->start();
}

void Red::alCambiarRuta(bool usable)
{
    if (sinRedSimulada() || usable == m_conectada)
        return;
    m_conectada = usable;
    Q_EMIT conectadaChanged();
    if (usable)
        Q_EMIT volvioLaRed();
}

QString Red::sinRed()
{
    return L("Sin internet: este tema no está bajado.");
}

double opacidadSinRed(const std::optional<Tema>& tema, const Red& red)
{
    if (red.conectada())
        return 1.0;
    if (!tema)
        return 0.4;
    // The DJ program's own files are always local, even when one has gone missing.
    if (tema->origen == Origen::vdj)
        return 1.0;
    if (red.locales && red.locales->esLocal(*tema))
        return 1.0;
    return 0.4;
}
