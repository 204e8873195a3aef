// The program's one image upload: a venue's logo, a special's photo, the DJ card's and the DJ
// profile's pictures. The file goes unchanged, on a multipart request of its own (no turn of the
// service's, no brake), and the service answers with the address it keeps it at.
#include "venues.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/multiparte.h"
#include "app/perfil.h"
#include "app/red.h"
#include "app/servicio.h"
#include "base/gestorred.h"
#include "base/json.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUuid>

#include <memory>

namespace {

constexpr int kLimiteSubidaMs = 60'000;

QString noSeSubioImagen()
{
    return L("No se pudo subir la imagen.");
}

QString muyGrande()
{
    return L("La imagen es muy grande (máximo 4 MB).");
}

// Read whole, measured first: a huge file chosen by mistake is never loaded into memory.
enum class Lectura { ok, ilegible, grande };
Lectura leerImagen(const QString& ruta, QByteArray& datos)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return Lectura::ilegible;
    if (archivo.size() > Perfil::kMaximoFoto)
        return Lectura::grande;
    datos = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        return Lectura::ilegible;
    // A file that grew after it was measured.
    if (datos.size() > Perfil::kMaximoFoto)
        return Lectura::grande;
    return Lectura::ok;
}

Campos consultaSubida(const QString& token)
{
    return {{QStringLiteral("access_token"), token}};
}

} // namespace

QByteArray Venues::nombreEnCabecera(const QString& nombreArchivo)
{
    QString limpio;
    limpio.reserve(nombreArchivo.size());
    for (const QChar c : nombreArchivo) {
        // A quote would end the header's value and a line break start another header.
        if (c == u'"' || c.category() == QChar::Other_Control)
            continue;
        limpio.append(c);
    }
    return limpio.toUtf8();
}

QByteArray Venues::cuerpoImagen(const QByteArray& frontera, const QString& nombreArchivo, const QByteArray& datos)
{
    return cuerpoMultiparte(frontera, {ParteFormulario{"v", "1", std::nullopt, {}},
                                       ParteFormulario{"file", datos, nombreEnCabecera(nombreArchivo),
                                                       Perfil::tipoDeImagen(nombreArchivo)}});
}

QCoro::Task<std::optional<QString>> Venues::subirImagen(QString ruta)
{
    QByteArray datos;
    switch (leerImagen(ruta, datos)) {
    case Lectura::ilegible:
        co_return std::nullopt;
    case Lectura::grande:
        m_avisos.setAviso(muyGrande());
        co_return std::nullopt;
    case Lectura::ok:
        break;
    }

    QPointer<Venues> yo(this);
    const std::optional<QString> token = co_await m_cuenta.token();
    if (!yo || !token)
        co_return std::nullopt;
    // While no network is simulated nothing leaves the computer: it fails as it would offline.
    if (sinRedSimulada()) {
        m_avisos.setAviso(noSeSubioImagen());
        co_return std::nullopt;
    }

    QUrl direccion(API() + QStringLiteral("/app/peticiones/perfil/imagen"));
    direccion.setQuery(QString::fromLatin1(codificarFormulario(consultaSubida(*token))), QUrl::StrictMode);
    const QByteArray frontera = "VRLN-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    QNetworkRequest peticion(direccion);
    peticion.setTransferTimeout(kLimiteSubidaMs);
    peticion.setHeader(QNetworkRequest::UserAgentHeader, UA());
    peticion.setRawHeader("Content-Type", "multipart/form-data; boundary=" + frontera);

    std::unique_ptr<QNetworkReply, BorrarLuego> respuesta(
        gestorRed().post(peticion, cuerpoImagen(frontera, QFileInfo(ruta).fileName(), datos)));
    datos.clear();
    co_await respuesta.get();
    if (!yo)
        co_return std::nullopt;

    const QVariant estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!estado.isValid()) {
        m_avisos.setAviso(noSeSubioImagen());
        co_return std::nullopt;
    }
    const QJsonObject d = dic(respuesta->readAll());
    if (estado.toInt() == 200) {
        if (const QJsonValue url = d.value(QLatin1String("url")); url.isString())
            co_return url.toString();
    }
    m_avisos.setAviso(json::texto(d.value(QLatin1String("message"))).value_or(noSeSubioImagen()));
    co_return std::nullopt;
}
