#include "red.h"

#include "base/anotar.h"
#include "idioma.h"
#include "ui/iconos.h"
#include "base/programa.h"

#include <QByteArray>
#include <QNetworkInformation>
#include <QPointer>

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

void Red::vigilar()
{
    // The default backend does not load on every system; glib's is the one a Linux desktop has.
    if (!QNetworkInformation::loadDefaultBackend() && !QNetworkInformation::loadBackendByName(u"glib")) {
        anotar(QStringLiteral("Red: no hay cómo vigilar la red; se supone conectada"));
        return;
    }
    auto* info = QNetworkInformation::instance();
    const auto usable = [](QNetworkInformation::Reachability r) {
        return r != QNetworkInformation::Reachability::Disconnected;
    };
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this, usable](QNetworkInformation::Reachability r) { alCambiarRuta(usable(r)); });
    alCambiarRuta(usable(info->reachability()));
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
