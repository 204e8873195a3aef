#include "archivos.h"

#include "anotar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QDateTime>
#include <QSaveFile>
#include <QMetaObject>
#include <QMutex>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {
thread_local QString ultimoError;

bool fallar(const QString& motivo)
{
    ultimoError = motivo;
    return false;
}

QString textoErrno(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

// rename(2): replaces `destino` in one step. The errno of a failure, 0 on success.
int renombrar(const QString& origen, const QString& destino)
{
    return std::rename(QFile::encodeName(origen).constData(), QFile::encodeName(destino).constData()) == 0 ? 0
                                                                                                          : errno;
}
} // namespace

QString errorAlGuardar()
{
    return ultimoError;
}

bool guardarArchivo(const QString& ruta, const QByteArray& contenido, bool crearCarpeta, bool soloDueno)
{
    ultimoError.clear();
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (crearCarpeta && !QDir().mkpath(carpeta))
        return fallar(QStringLiteral("no se pudo crear la carpeta ") + carpeta);
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return fallar(archivo.errorString());
    // Set on the temporary file before it takes the final name, so the content is never readable
    // by others, not even for a moment.
    if (soloDueno && !archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        archivo.cancelWriting();
        return fallar(archivo.errorString());
    }
    if (archivo.write(contenido) != contenido.size()) {
        const QString motivo = archivo.errorString();
        archivo.cancelWriting();
        return fallar(motivo);
    }
    if (!archivo.commit())
        return fallar(archivo.errorString());
    return true;
}

std::optional<QByteArray> leerArchivo(const QString& ruta, qint64 maximo)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (archivo.size() > maximo)
        return std::nullopt;
    // Read up to one byte past the bound, so a device or a file that grows never fills the memory.
    // The buffer starts at what the file says it holds and grows only if more comes: read() with the
    // bound would reserve the whole bound for every file, and keep it while the bytes live.
    constexpr qint64 kPrimerTrozo = 4096;
    QByteArray bytes(std::min(std::max(archivo.size() + 1, kPrimerTrozo), maximo + 1), Qt::Uninitialized);
    qint64 leidos = 0;
    for (;;) {
        const qint64 n = archivo.read(bytes.data() + leidos, bytes.size() - leidos);
        if (n < 0)
            return std::nullopt;
        leidos += n;
        if (leidos > maximo)
            return std::nullopt;
        if (n == 0)
            break;
        if (leidos == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, maximo + 1));
    }
    if (archivo.error() != QFileDevice::NoError)
        return std::nullopt;
    bytes.resize(leidos);
    bytes.squeeze();
    return bytes;
}

namespace {

struct Danados
{
    QMutex cerrojo;
    // Files already said this run.
    QSet<QString> dichos;
    // Said before anyone listened.
    QList<QPair<QString, QString>> pendientes;
    std::function<void(const QString&, const QString&)> destino;
};

Danados& danados()
{
    static Danados d;
    return d;
}

// On the main thread.
void decirDanado(const QString& que, const QString& copia)
{
    Danados& d = danados();
    QMutexLocker cerrojo(&d.cerrojo);
    if (!d.destino) {
        d.pendientes.append({que, copia});
        return;
    }
    const auto destino = d.destino;
    cerrojo.unlock();
    destino(que, copia);
}

} // namespace

void avisarDanado(const QString& archivo, const QString& que, const QString& copia)
{
    {
        Danados& d = danados();
        QMutexLocker cerrojo(&d.cerrojo);
        if (d.dichos.contains(archivo))
            return;
        d.dichos.insert(archivo);
    }
    anotar(QStringLiteral("Archivo dañado: ") + archivo + QStringLiteral(" (") + que + QStringLiteral("); copia en ")
           + copia);
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, [que, copia] { decirDanado(que, copia); }, Qt::QueuedConnection);
    else
        decirDanado(que, copia);
}

void fijarDestinoDanado(std::function<void(const QString& que, const QString& copia)> destino)
{
    Danados& d = danados();
    QMutexLocker cerrojo(&d.cerrojo);
    d.destino = std::move(destino);
    if (!d.destino)
        return;
    const auto pendientes = std::exchange(d.pendientes, {});
    const auto dest = d.destino;
    cerrojo.unlock();
    for (const auto& [que, copia] : pendientes)
        dest(que, copia);
}

bool apartarDanado(const QString& archivo, const QString& que)
{
    const QString copia = archivo + QStringLiteral(".roto");
    // A link may lead to another file of the member's: the link itself goes aside, so the next save
    // puts a file of ours in its place instead of writing through it over that file.
    const bool enlace = QFileInfo(archivo).isSymLink();
    if (enlace ? !colocarArchivo(archivo, copia) : !copiarArchivo(archivo, copia) && !colocarArchivo(archivo, copia)) {
        anotar(QStringLiteral("No se pudo apartar el archivo dañado ") + archivo + QStringLiteral(": ")
               + errorAlGuardar());
        return false;
    }
    avisarDanado(archivo, que, copia);
    return true;
}

std::optional<QJsonObject> leerObjetoJson(const QString& ruta)
{
    const auto bytes = leerArchivo(ruta);
    if (!bytes)
        return std::nullopt;
    const auto doc = QJsonDocument::fromJson(*bytes);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

bool copiarArchivo(const QString& origen, const QString& destino)
{
    ultimoError.clear();
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        return fallar(entrada.errorString());
    // Hidden and in the same folder, so the final rename never crosses a file system and no scan of
    // the folder takes it for a track.
    QTemporaryFile salida(QFileInfo(destino).absolutePath() + QStringLiteral("/.vrln-XXXXXX.parte"));
    salida.setAutoRemove(false);
    if (!salida.open())
        return fallar(salida.errorString());
    const QString temporal = salida.fileName();
    const auto abandonar = [&](const QString& motivo) {
        salida.close();
        QFile::remove(temporal);
        return fallar(motivo);
    };
    QByteArray trozo(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 leidos = entrada.read(trozo.data(), trozo.size());
        if (leidos < 0)
            return abandonar(entrada.errorString());
        if (leidos == 0)
            break;
        if (salida.write(trozo.constData(), leidos) != leidos)
            return abandonar(salida.errorString());
    }
    if (!salida.flush() || ::fsync(salida.handle()) != 0)
        return abandonar(salida.errorString());
    salida.setPermissions(entrada.permissions());
    salida.close();
    if (const int e = renombrar(temporal, destino); e != 0) {
        QFile::remove(temporal);
        return fallar(textoErrno(e));
    }
    return true;
}

bool colocarArchivo(const QString& origen, const QString& destino)
{
    ultimoError.clear();
    const int e = renombrar(origen, destino);
    if (e == 0)
        return true;
    if (e != EXDEV)
        return fallar(textoErrno(e));
    if (!copiarArchivo(origen, destino))
        return false;
    QFile::remove(origen);
    return true;
}

bool modificarObjetoJson(const QString& ruta, const std::function<void(QJsonObject&)>& cambiar, bool compacto)
{
    ultimoError.clear();
    QJsonObject objeto;
    if (QFileInfo::exists(ruta)) {
        const auto bytes = leerArchivo(ruta);
        if (!bytes)
            return fallar(QStringLiteral("no se pudo leer ") + ruta);
        const QJsonDocument doc = QJsonDocument::fromJson(*bytes);
        if (doc.isObject()) {
            objeto = doc.object();
        } else {
            // Not ours to understand, but maybe someone's: kept aside rather than written over.
            const QString aparte = ruta + QStringLiteral(".danado-")
                                   + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
            if (const int e = renombrar(ruta, aparte); e != 0)
                return fallar(QStringLiteral("no se pudo apartar ") + ruta + QStringLiteral(": ") + textoErrno(e));
            avisarDanado(ruta, QFileInfo(ruta).fileName(), aparte);
        }
    }
    const QJsonObject antes = objeto;
    cambiar(objeto);
    if (objeto == antes)
        return true;
    return guardarArchivo(ruta, QJsonDocument(objeto).toJson(compacto ? QJsonDocument::Compact : QJsonDocument::Indented));
}
