/*
 * Turns a process signal into a Qt signal: the handler writes one byte into a socket pair, and a
 * notifier on the other end reads it in the event loop and emits terminar().
 */
#include "senales.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace plataforma {

namespace {
int tubo[2] = {-1, -1};

void alRecibir(int)
{
    const char c = 1;
    // write() is async-signal-safe; emitting a Qt signal from here would not be.
    [[maybe_unused]] const auto n = ::write(tubo[0], &c, 1);
}
}

SenalesFin::SenalesFin(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, tubo) != 0)
        return;
    m_aviso = new QSocketNotifier(tubo[1], QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, [this] {
        char c;
        [[maybe_unused]] const auto n = ::read(tubo[1], &c, 1);
        Q_EMIT terminar();
    });
    // The handlers go in last, so the pair and its reader exist before a signal can use them.
    struct sigaction accion = {};
    accion.sa_handler = alRecibir;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (int senal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(senal, &accion, nullptr);
}

SenalesFin::~SenalesFin()
{
    struct sigaction porDefecto = {};
    porDefecto.sa_handler = SIG_DFL;
    for (int senal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(senal, &porDefecto, nullptr);
}

} // namespace plataforma
