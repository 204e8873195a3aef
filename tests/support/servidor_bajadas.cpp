/*
 * A small HTTP server on the local machine that sends files or generated bytes, and can pause a
 * body or cut it short at a chosen byte. atender() gathers a request, empezar() records it, writes
 * the header and creates an Envio, and seguir() feeds the socket, called again each time bytes
 * have gone out. `m_envios` owns the transfers, while `m_pausados` only points at them until
 * soltar() resumes them. The mutex covers the registered bodies and the received requests.
 */
#include "servidor_bajadas.h"

#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {
constexpr qint64 kPieza = 256 * 1024;
// Refill the socket when less than this waits to go out: bounded memory, a steady stream.
constexpr qint64 kEnCola = 1 << 20;
}

// One reply in progress. `enviados` counts body bytes only, not the header, so `pausarEn` and
// `cortarEn` are offsets in the body.
struct ServidorBajadas::Envio
{
    QPointer<QTcpSocket> socket;
    Cuerpo cuerpo;
    std::unique_ptr<QFile> archivo;
    qint64 total = 0;
    qint64 enviados = 0;
    bool pausado = false;
    bool terminado = false;
};

ServidorBajadas::ServidorBajadas(QObject* parent) : QObject(parent), m_servidor(new QTcpServer(this))
{
    connect(m_servidor, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* s = m_servidor->nextPendingConnection())
            atender(s);
    });
}

ServidorBajadas::~ServidorBajadas() = default;

bool ServidorBajadas::escuchar()
{
    // Port 0 lets the system choose a free one; url() is of use only after this has succeeded.
    if (!m_servidor->listen(QHostAddress::LocalHost, 0))
        return false;
    m_puerto = m_servidor->serverPort();
    return true;
}

QUrl ServidorBajadas::url(const QString& ruta) const
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(QStringLiteral("127.0.0.1"));
    u.setPort(m_puerto);
    u.setPath(ruta);
    return u;
}

void ServidorBajadas::servir(const QString& ruta, const Cuerpo& cuerpo)
{
    QMutexLocker l(&m_cerrojo);
    m_cuerpos.insert(ruta, cuerpo);
}

QList<ServidorBajadas::Pedido> ServidorBajadas::recibidos() const
{
    QMutexLocker l(&m_cerrojo);
    return m_recibidos;
}

int ServidorBajadas::enPausa() const
{
    return static_cast<int>(m_pausados.size());
}

char ServidorBajadas::byteEn(qint64 i)
{
    // Not periodic over short spans, so a misplaced piece shows.
    return static_cast<char>(((i * 2654435761u) >> 13) ^ (i >> 8));
}

QByteArray ServidorBajadas::contenido(qint64 desde, qint64 n)
{
    QByteArray r(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        r[i] = byteEn(desde + i);
    return r;
}

void ServidorBajadas::soltar()
{
    // The list is emptied before any transfer resumes, so the loop walks a copy that seguir()
    // cannot alter.
    const QList<Envio*> pausados = std::exchange(m_pausados, {});
    for (Envio* e : pausados) {
        e->pausado = false;
        // Without this, seguir() would stop again at once, as `enviados` has already reached the
        // pause point.
        e->cuerpo.pausarEn = -1;
        seguir(e);
    }
}

void ServidorBajadas::atender(QTcpSocket* socket)
{
    // Shared by the calls of the callback below, because a request can arrive in several reads.
    // Once the blank line has been seen, further input is ignored: one request per connection.
    auto recibido = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, recibido] {
        if (recibido->contains("\r\n\r\n"))
            return;
        *recibido += socket->readAll();
        if (recibido->contains("\r\n\r\n"))
            empezar(socket, *recibido);
    });
}

void ServidorBajadas::empezar(QTcpSocket* socket, const QByteArray& peticion)
{
    const QList<QByteArray> lineas = peticion.left(peticion.indexOf("\r\n\r\n")).split('\n');
    Pedido p;
    // "GET /a?x=1 HTTP/1.1" gives the path "/a". value() answers an empty array when a part is
    // absent, so a short line does not read out of range.
    const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
    p.ruta = QUrl(QString::fromUtf8(primera.value(1))).path();
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const qsizetype dos = lineas.at(i).indexOf(':');
        if (dos > 0)
            p.cabeceras.insert(lineas.at(i).left(dos).trimmed().toLower(), lineas.at(i).mid(dos + 1).trimmed());
    }

    m_envios.push_back(std::make_unique<Envio>());
    // The plain pointer stays good while the vector grows, because the Envio itself lives on the
    // heap.
    Envio* envio = m_envios.back().get();
    envio->socket = socket;
    {
        QMutexLocker l(&m_cerrojo);
        m_recibidos << p;
        const auto it = m_cuerpos.constFind(p.ruta);
        if (it != m_cuerpos.cend()) {
            // A copy, so a later servir() for this path affects only new requests.
            envio->cuerpo = *it;
        } else {
            envio->cuerpo.estado = 404;
            envio->cuerpo.tamano = 9;
        }
    }
    if (!envio->cuerpo.archivo.isEmpty()) {
        envio->archivo = std::make_unique<QFile>(envio->cuerpo.archivo);
        envio->archivo->open(QIODevice::ReadOnly);
        envio->total = envio->archivo->size();
    } else {
        envio->total = envio->cuerpo.tamano;
    }
    // Drops the borrowed pointer from the paused list before the Envio is freed.
    connect(socket, &QObject::destroyed, this, [this, envio] {
        m_pausados.removeAll(envio);
        std::erase_if(m_envios, [envio](const auto& e) { return e.get() == envio; });
    });

    QByteArray cabecera = "HTTP/1.1 " + QByteArray::number(envio->cuerpo.estado) + " X\r\n"
                          + "Content-Type: application/octet-stream\r\nConnection: close\r\n";
    // Announces the full size even when the body will be cut: a total of 1000 with `cortarEn` 400
    // promises 1000 bytes and sends 400. Without the length, the client knows the end only by the
    // closing.
    if (envio->cuerpo.conLargo)
        cabecera += "Content-Length: " + QByteArray::number(envio->total) + "\r\n";
    if (!envio->cuerpo.ubicacion.isEmpty())
        cabecera += "Location: " + envio->cuerpo.ubicacion + "\r\n";
    cabecera += "\r\n";
    socket->write(cabecera);
    connect(socket, &QTcpSocket::bytesWritten, this, [this, envio] { seguir(envio); });
    seguir(envio);
}

void ServidorBajadas::seguir(Envio* e)
{
    if (!e->socket || e->pausado || e->terminado)
        return;
    while (e->socket->bytesToWrite() < kEnCola) {
        qint64 limite = e->total;
        if (e->cuerpo.cortarEn >= 0)
            limite = std::min(limite, e->cuerpo.cortarEn);
        // With `pausarEn` 100, the limit below lets exactly 100 bytes out, and the next turn stops
        // here and tells the test.
        if (e->cuerpo.pausarEn >= 0 && e->enviados >= e->cuerpo.pausarEn) {
            e->pausado = true;
            m_pausados << e;
            Q_EMIT pausado();
            return;
        }
        if (e->cuerpo.pausarEn >= 0)
            limite = std::min(limite, e->cuerpo.pausarEn);
        // A body of 300000 bytes goes as 262144, then 37856; after that nothing is left and the
        // connection closes.
        const qint64 n = std::min(kPieza, limite - e->enviados);
        if (n <= 0) {
            if (e->cuerpo.pausarEn >= 0 && e->enviados >= e->cuerpo.pausarEn)
                continue;
            e->terminado = true;
            // Closes only after the bytes still queued in the socket have been written.
            e->socket->disconnectFromHost();
            return;
        }
        const QByteArray pieza = e->archivo ? e->archivo->read(n) : contenido(e->enviados, n);
        e->socket->write(pieza);
        e->enviados += pieza.size();
        // A file that yields nothing before its expected end finishes the reply here, as the loop
        // would otherwise make no progress.
        if (pieza.isEmpty()) {
            e->terminado = true;
            e->socket->disconnectFromHost();
            return;
        }
    }
}
