// The one way the download manager brings a remote file to disk: streamed into a partial file as
// the bytes arrive, renamed into place only when the whole body is there.
#include "descargas.h"

#include "app/red.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/enfondo.h"
#include "base/gestorred.h"
#include "base/programa.h"
#include "catalogue/ajustes.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kTiempoLimiteMsTransferencia = 60'000;
// The socket stops reading while this much waits for the disk, so memory stays bounded whatever
// the file's size.
constexpr qint64 kBufferRed = 1 << 20;
constexpr qsizetype kTrozo = 256 * 1024;

// Shared with the reply's handlers, which may run after the transfer's frame has moved on.
struct Estado
{
    QFile archivo;
    std::vector<char> trozo;
    qint64 escritos = 0;
    double ultima = 0;
    Descargas::Fallo fallo = Descargas::Fallo::ninguno;
    int estadoHttp = 0;
    QString detalle;
};

// Aborting from inside a handler would finish the reply under the handler's feet; it waits a turn.
void abortarLuego(QNetworkReply* reply)
{
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void volcar(QNetworkReply* reply, Estado& e)
{
    // Called once more after the end; a reply that failed before any body has nothing to give.
    if (!reply->isOpen() || reply->bytesAvailable() <= 0)
        return;
    if (e.fallo != Descargas::Fallo::ninguno) {
        reply->skip(reply->bytesAvailable());
        return;
    }
    const int estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (estado != 200) {
        // An error page, or part of the file (206), is never written as if it were the file.
        e.fallo = Descargas::Fallo::estado;
        e.estadoHttp = estado;
        abortarLuego(reply);
        return;
    }
    for (;;) {
        const qint64 n = reply->read(e.trozo.data(), static_cast<qint64>(e.trozo.size()));
        if (n <= 0)
            return;
        if (e.archivo.write(e.trozo.data(), n) != n) {
            // Disk full, or the folder went away: the partial file is removed when the reply ends.
            e.fallo = Descargas::Fallo::disco;
            e.detalle = e.archivo.errorString();
            abortarLuego(reply);
            return;
        }
        e.escritos += n;
    }
}

} // namespace

QString Descargas::parteDe(const QString& destino)
{
    const QString parte = destino + QStringLiteral(".parte");
    const qsizetype barra = parte.lastIndexOf(u'/');
    if (parte.mid(barra + 1).toUtf8().size() <= 255)
        return parte;
    // A name already at the file system's limit has no room for the suffix: a hidden name of its
    // own in the same folder, still one per destination.
    const QByteArray huella = QCryptographicHash::hash(destino.toUtf8(), QCryptographicHash::Sha1).toHex();
    return parte.left(barra + 1) + QStringLiteral(".vrln-") + QString::fromLatin1(huella) + QStringLiteral(".parte");
}

bool Descargas::publicarProgreso(double fraccion, double& ultimaPublicada)
{
    if (fraccion < 1.0 && fraccion - ultimaPublicada < 0.02)
        return false;
    ultimaPublicada = fraccion;
    return true;
}

QCoro::Task<bool> Descargas::bajarURL(QUrl url, QString destino, std::optional<QString> clave)
{
    const Transferencia t = co_await transferir(std::move(url), std::move(destino), std::move(clave));
    co_return t.ok();
}

QCoro::Task<Descargas::Transferencia> Descargas::transferir(QUrl url, QString destino, std::optional<QString> clave)
{
    if (sinRedSimulada())
        co_return Transferencia{Fallo::sinRed, 0, {}};

    const QString parte = parteDe(destino);
    auto e = std::make_shared<Estado>();
    e->archivo.setFileName(parte);
    // Unbuffered, so a full disk shows at the write that hits it, not later at a flush.
    if (!e->archivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        co_return Transferencia{Fallo::disco, 0, e->archivo.errorString()};
    e->trozo.resize(kTrozo);

    QNetworkRequest pedido(url);
    pedido.setTransferTimeout(kTiempoLimiteMsTransferencia);
    pedido.setHeader(QNetworkRequest::UserAgentHeader, UA());
    // The body as sent, so its length can be checked against the announced one.
    pedido.setRawHeader("Accept-Encoding", "identity");
    std::unique_ptr<QNetworkReply, BorrarLuego> respuesta(gestorRed().get(pedido));
    QNetworkReply* reply = respuesta.get();
    reply->setReadBufferSize(kBufferRed);
    if (clave)
        m_tareas.insert(*clave, reply);
    m_partes.insert(parte, reply);

    connect(reply, &QNetworkReply::readyRead, reply, [reply, e] { volcar(reply, *e); });
    if (clave) {
        connect(reply, &QNetworkReply::downloadProgress, this, [this, e, c = *clave](qint64 llegados, qint64 total) {
            if (total <= 0)
                return;
            const double x = std::min(1.0, static_cast<double>(llegados) / static_cast<double>(total));
            if (!publicarProgreso(x, e->ultima))
                return;
            // The download that owns the key may have ended or withdrawn it meanwhile.
            const auto it = m_enCurso.find(c);
            if (it == m_enCurso.end())
                return;
            *it = x;
            Q_EMIT enCursoChanged();
            Q_EMIT progreso(c, x);
        });
    }

    QPointer<Descargas> yo(this);
    co_await reply;
    volcar(reply, *e);

    Transferencia t;
    t.estadoHttp = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (e->fallo != Fallo::ninguno) {
        t.fallo = e->fallo;
        t.detalle = e->detalle;
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        t.fallo = Fallo::cancelada;
    } else if (reply->error() != QNetworkReply::NoError) {
        t.fallo = t.estadoHttp != 0 && t.estadoHttp != 200 ? Fallo::estado : Fallo::red;
        t.detalle = reply->errorString();
    } else if (t.estadoHttp != 200) {
        t.fallo = Fallo::estado;
    } else if (const QVariant largo = reply->header(QNetworkRequest::ContentLengthHeader);
               largo.isValid() && largo.toLongLong() != e->escritos) {
        t.fallo = Fallo::red;
        t.detalle = QStringLiteral("llegaron %1 de %2 bytes").arg(e->escritos).arg(largo.toLongLong());
    }

    e->archivo.close();
    if (t.ok()) {
        // One atomic step: the destination holds either its old file or the whole new one.
        if (!colocarArchivo(parte, destino)) {
            t.fallo = Fallo::disco;
            t.detalle = QStringLiteral("no se pudo poner en su lugar");
        }
    }
    // Whatever went wrong, no half file stays behind.
    if (!t.ok())
        QFile::remove(parte);

    if (yo && clave && m_tareas.value(*clave) == reply)
        m_tareas.remove(*clave);
    if (yo && m_partes.value(parte) == reply)
        m_partes.remove(parte);
    co_return t;
}

bool Descargas::cancelarTarea(const QString& clave)
{
    const QPointer<QNetworkReply> reply = m_tareas.value(clave);
    if (!reply)
        return false;
    // The transfer ends on the next turn of the event loop, so a caller walking its keys is not
    // interrupted by it.
    abortarLuego(reply);
    return true;
}

bool Descargas::tieneTarea(const QString& clave) const
{
    return !m_tareas.value(clave).isNull();
}

void Descargas::alSalir()
{
    // Ended as cancelled, so no warning is raised on the way out.
    for (auto it = m_enCurso.cbegin(); it != m_enCurso.cend(); ++it)
        m_cancelados.insert(it.key());
    const QHash<QString, QPointer<QNetworkReply>> partes = std::exchange(m_partes, {});
    for (auto it = partes.cbegin(); it != partes.cend(); ++it) {
        if (it.value())
            it.value()->abort();
        QFile::remove(it.key());
    }
    terminarGuardado();
}

namespace {

// What a transfer, a copy or an extraction writes before a file takes its real name.
bool esParte(const QString& nombre)
{
    return nombre.endsWith(QStringLiteral(".parte"))
           || (nombre.startsWith(QStringLiteral(".vrln-")) && nombre.endsWith(QStringLiteral(".mp3")));
}

int barrer(const QStringList& carpetas, const QDateTime& antesDe)
{
    int quitadas = 0;
    for (const QString& carpeta : carpetas) {
        if (carpeta.isEmpty())
            continue;
        // Links are not followed: only what lies in the download folders themselves.
        QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo f = it.fileInfo();
            // A file written since this run began may be one of its own transfers.
            if (esParte(f.fileName()) && !f.isSymLink() && f.lastModified().toUTC() < antesDe
                && QFile::remove(f.filePath()))
                ++quitadas;
        }
    }
    return quitadas;
}

} // namespace

QCoro::Task<int> Descargas::barrerPartes()
{
    const Ajustes* a = m_ajustes ? m_ajustes : Programa::buscar<Ajustes>();
    if (!a)
        co_return 0;
    const QStringList carpetas{Ajustes::expandir(a->carpetaBase()), a->carpetaKaraokeReal()};
    // File times lag the clock (a tick on Linux file systems, two seconds on FAT drives): a part this run
    // wrote at once could look older than the run.
    const QDateTime antesDe = m_inicio.addSecs(-2);
    QFuture<int> trabajo = QtConcurrent::run(&enFondo(), [carpetas, antesDe] { return barrer(carpetas, antesDe); });
    const int quitadas = co_await trabajo;
    if (quitadas > 0)
        anotar(QStringLiteral("Partes sueltas de otras sesiones quitadas: ") + QString::number(quitadas));
    co_return quitadas;
}
