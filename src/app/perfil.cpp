#include "perfil.h"

#include "app/avisos.h"
#include "app/multiparte.h"
#include "base/gestorred.h"
#include "base/json.h"
#include "idioma.h"
#include "red.h"
#include "servicio.h"
#include "base/programa.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUuid>

#include <memory>

namespace {

constexpr int kTiempoLimiteMs = 60'000;

QString noSeSubio()
{
    return L("No se pudo subir la foto.");
}

} // namespace

Perfil& Perfil::shared()
{
    return Programa::de<Perfil>();
}

Perfil::Perfil(Cuenta& cuenta, Avisos& avisos, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_avisos(avisos)
{
}

Perfil::~Perfil() = default;

void Perfil::setNombre(const QString& v)
{
    if (v == m_nombre)
        return;
    m_nombre = v;
    Q_EMIT nombreChanged();
}

Perfil::Subida Perfil::leerSubida(int estado, const QByteArray& cuerpo)
{
    const QJsonObject d = dic(cuerpo);
    const auto url = json::texto(d, QStringLiteral("url"));
    if (estado == 200 && url)
        return {url, std::nullopt};
    return {std::nullopt, json::texto(d, QStringLiteral("message"))};
}

void Perfil::setFoto(const std::optional<QString>& v)
{
    if (v == m_foto)
        return;
    m_foto = v;
    Q_EMIT fotoChanged();
}

void Perfil::setSubiendo(bool v)
{
    if (v == m_subiendo)
        return;
    m_subiendo = v;
    Q_EMIT subiendoChanged();
}

QCoro::Task<> Perfil::cargar()
{
    QPointer<Perfil> yo(this);
    // The status is not looked at: a refused or failed request has an empty reply and clears both.
    const Cuenta::Resultado r = co_await m_cuenta.get(QStringLiteral("/dj/me"));
    // Ended unanswered as the program quits: the name and picture stay.
    if (!yo || r.anulada)
        co_return;
    setNombre(json::texto(r.respuesta, QStringLiteral("name")).value_or(QString()));
    const auto avatar = json::texto(r.respuesta, QStringLiteral("avatar"));
    setFoto(avatar && !avatar->isEmpty() ? avatar : std::nullopt);
}

void Perfil::subirArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return;
    // Measured before reading, so a huge file chosen by mistake is never loaded into memory.
    if (archivo.size() > kMaximoFoto) {
        m_avisos.setAviso(L("La foto es muy grande (máximo 4 MB)."));
        return;
    }
    QByteArray datos = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        return;
    // A file that grew after it was measured.
    if (datos.size() > kMaximoFoto) {
        m_avisos.setAviso(L("La foto es muy grande (máximo 4 MB)."));
        return;
    }
    setSubiendo(true);
    subir(QFileInfo(ruta).fileName(), std::move(datos));
}

QByteArray Perfil::tipoDeImagen(const QString& nombreArchivo)
{
    const QString ext = QFileInfo(nombreArchivo).suffix().toLower();
    if (ext == QStringLiteral("png"))
        return QByteArrayLiteral("image/png");
    if (ext == QStringLiteral("webp"))
        return QByteArrayLiteral("image/webp");
    return QByteArrayLiteral("image/jpeg");
}

QByteArray Perfil::nombreEnCabecera(const QString& nombreArchivo)
{
    QByteArray nombre = nombreArchivo.toUtf8();
    nombre.replace('"', "%22");
    nombre.replace('\r', "%0D");
    nombre.replace('\n', "%0A");
    return nombre;
}

QByteArray Perfil::cuerpoMultiparte(const QByteArray& frontera, const QString& nombreArchivo, const QByteArray& datos)
{
    return ::cuerpoMultiparte(
        frontera, {ParteFormulario{"file", datos, nombreEnCabecera(nombreArchivo), tipoDeImagen(nombreArchivo)}});
}

QCoro::Task<> Perfil::subir(QString nombreArchivo, QByteArray datos)
{
    QPointer<Perfil> yo(this);
    const std::optional<QString> token = co_await m_cuenta.token();
    if (!yo)
        co_return;
    if (!token) {
        setSubiendo(false);
        co_return;
    }
    // While no network is simulated nothing leaves the computer: the upload fails as it would offline.
    if (sinRedSimulada()) {
        m_avisos.setAviso(noSeSubio());
        setSubiendo(false);
        co_return;
    }

    // The one query item, encoded as the service's other requests encode theirs.
    const Campos consulta{{QStringLiteral("access_token"), *token}};
    QUrl direccion(API() + QStringLiteral("/user/avatar"));
    direccion.setQuery(QString::fromLatin1(codificarFormulario(consulta)), QUrl::StrictMode);

    const QByteArray frontera = "VRLN-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    QNetworkRequest peticion(direccion);
    peticion.setTransferTimeout(kTiempoLimiteMs);
    peticion.setHeader(QNetworkRequest::UserAgentHeader, UA());
    peticion.setRawHeader("Content-Type", "multipart/form-data; boundary=" + frontera);

    // Sent on its own, not through the service's turns or brake: an upload of a few megabytes must
    // not hold one of the turns that the screens' requests share.
    std::unique_ptr<QNetworkReply, BorrarLuego> respuesta(
        gestorRed().post(peticion, cuerpoMultiparte(frontera, nombreArchivo, datos)));
    datos.clear();
    co_await respuesta.get();
    if (!yo)
        co_return;

    const QVariant estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!estado.isValid()) {
        m_avisos.setAviso(noSeSubio());
        setSubiendo(false);
        co_return;
    }
    const Subida subida = leerSubida(estado.toInt(), respuesta->readAll());
    if (subida.foto) {
        setFoto(*subida.foto);
        m_avisos.setNota(L("Foto de perfil actualizada."));
    } else {
        m_avisos.setAviso(subida.mensaje.value_or(noSeSubio()));
    }
    setSubiendo(false);
}
