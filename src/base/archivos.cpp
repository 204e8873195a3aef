#include "archivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

bool guardarArchivo(const QString& ruta, const QByteArray& contenido, bool crearCarpeta)
{
    if (crearCarpeta)
        QDir().mkpath(QFileInfo(ruta).absolutePath());
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return false;
    if (archivo.write(contenido) != contenido.size()) {
        archivo.cancelWriting();
        return false;
    }
    return archivo.commit();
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
