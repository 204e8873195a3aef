#include "instancia.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace plataforma {

namespace {
constexpr int kEsperaMs = 1000;
const QByteArray kReabrir = QByteArrayLiteral("reabrir\n");
// How long a restarted copy waits for the run it replaces to finish quitting.
constexpr std::chrono::seconds kEsperaRelevo{60};
}

namespace {
// The user's session runtime folder when there is one, so that each login session (and each test
// environment) has its own instance; the temporary folder with the user id otherwise.
QString rutaSocket(const QString& nombre)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + u'/' + nombre;
    return QDir::tempPath() + u'/' + nombre + u'-' + QString::number(::getuid());
}
}

InstanciaUnica::InstanciaUnica(const QString& nombre, QObject* parent)
    : QObject(parent), m_nombre(rutaSocket(nombre))
{
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::esperarFin(qint64 pid, std::chrono::milliseconds tope)
{
    if (pid <= 0)
        return true;
    // A pidfd says when the process ends, without polling and without it being our child.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        int r;
        do {
            r = ::poll(&p, 1, static_cast<int>(tope.count()));
        } while (r < 0 && errno == EINTR);
        ::close(fd);
        return r > 0;
    }
    if (errno == ESRCH)
        return true;
    // A kernel without pidfds: asked every 50 ms.
    const auto hasta = std::chrono::steady_clock::now() + tope;
    while (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) {
        if (std::chrono::steady_clock::now() >= hasta)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool InstanciaUnica::tomar()
{
    const QByteArray relevo = qgetenv(kEsperarA);
    if (!relevo.isEmpty()) {
        // Not passed on to what this run starts.
        qunsetenv(kEsperarA);
        bool ok = false;
        const qint64 pid = relevo.toLongLong(&ok);
        if (ok)
            esperarFin(pid, kEsperaRelevo);
    }
    {
        QLocalSocket otra;
        otra.connectToServer(m_nombre);
        if (otra.waitForConnected(kEsperaMs)) {
            otra.write(kReabrir);
            otra.waitForBytesWritten(kEsperaMs);
            otra.disconnectFromServer();
            return false;
        }
    }
    m_servidor = new QLocalServer(this);
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_servidor->listen(m_nombre)) {
        // Nobody answered, so the socket was left by a run that died: take it over.
        QLocalServer::removeServer(m_nombre);
        m_servidor->listen(m_nombre);
    }
    connect(m_servidor, &QLocalServer::newConnection, this, [this] {
        while (auto* conexion = m_servidor->nextPendingConnection()) {
            connect(conexion, &QLocalSocket::readyRead, this, [this, conexion] {
                if (conexion->readAll().contains(kReabrir.trimmed()))
                    Q_EMIT reabrir();
            });
            connect(conexion, &QLocalSocket::disconnected, conexion, &QObject::deleteLater);
        }
    });
    return true;
}

} // namespace plataforma
