#include "archivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
thread_local QString ultimoError;

bool fallar(const QString& motivo)
{
    ultimoError = motivo;
    return false;
}
}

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

std::optional<QByteArray> leerArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    return archivo.readAll();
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
