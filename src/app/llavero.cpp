#include "llavero.h"

#include "claves.h"
#include "platform/secretos.h"
#include "producto.h"

#include <QJsonDocument>
#include <QSettings>

namespace Llavero {

namespace {

// Read and written straight in the settings file: the account may exist before the program's
// settings object (the sign-in screen's tests build one alone).
void recordar(bool hay)
{
    // Written only when it changes: a start writes no settings file.
    if (haySesion() != hay)
        QSettings().setValue(QLatin1String(claves::sesionEnLlavero.nombre), hay);
}

} // namespace

QString servicio()
{
    return Producto::esOstrial() ? QStringLiteral("com.vireluna.ostrial") : QStringLiteral("com.vireluna.app");
}

QCoro::Task<QJsonObject> leer()
{
    using Estado = plataforma::Secretos::Lectura::Estado;
    const plataforma::Secretos::Lectura lectura = co_await plataforma::Secretos::actual().leer(servicio(), cuenta());
    // A store that did not answer tells nothing of what it holds.
    if (lectura.estado != Estado::sinRespuesta)
        recordar(lectura.estado == Estado::hallada);
    if (lectura.estado != Estado::hallada)
        co_return QJsonObject();
    const QJsonDocument doc = QJsonDocument::fromJson(lectura.datos);
    co_return doc.isObject() ? doc.object() : QJsonObject();
}

std::optional<bool> haySesion()
{
    return leerAjuste::booleano(QSettings().value(QLatin1String(claves::sesionEnLlavero.nombre)));
}

QCoro::Task<bool> guardar(QJsonObject sesion)
{
    const bool hecho = co_await plataforma::Secretos::actual().guardar(
        servicio(), cuenta(), QJsonDocument(sesion).toJson(QJsonDocument::Compact));
    if (hecho)
        recordar(true);
    co_return hecho;
}

QCoro::Task<bool> borrar()
{
    const bool hecho = co_await plataforma::Secretos::actual().borrar(servicio(), cuenta());
    if (hecho)
        recordar(false);
    co_return hecho;
}

} // namespace Llavero

QJsonObject datosToken(const QString& token)
{
    const QStringList partes = token.split(u'.');
    if (partes.size() != 3)
        return {};
    QByteArray medio = partes.at(1).toLatin1();
    if (partes.at(1).toLatin1() != partes.at(1).toUtf8())
        return {};
    medio.replace('-', '+').replace('_', '/');
    while (medio.size() % 4 != 0)
        medio.append('=');
    const auto decodificado = QByteArray::fromBase64Encoding(medio, QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(*decodificado);
    return doc.isObject() ? doc.object() : QJsonObject();
}
