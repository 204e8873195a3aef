#include "instancia.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace plataforma {

namespace {
constexpr int kEsperaMs = 1000;
const QByteArray kReabrir = QByteArrayLiteral("reabrir\n");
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

bool InstanciaUnica::tomar()
{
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
