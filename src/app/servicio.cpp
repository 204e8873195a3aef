#include "servicio.h"

#include "base/configcompartida.h"
#include "base/enfondo.h"
#include "base/esperas.h"
#include "base/gestorred.h"
#include "base/json.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "idioma.h"
#include "informacion.h"
#include "platform/maquina.h"
#include "producto.h"
#include "red.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QDir>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr int kTiempoLimiteMsServicio = 40'000;
// Bodies from this size on are read off the window's thread (a list of thousands of tracks).
constexpr qsizetype kLeerAparte = 256 * 1024;
constexpr double kFrenoMaximo = 900;
constexpr double kEsperaMaxima = 600;
constexpr double kEsperaBase = 30;
constexpr int kPasoMaximo = 6;

QString entorno(const char* nombre)
{
    return qEnvironmentVariable(nombre);
}

} // namespace

bool credencialesDePrueba()
{
    return !entorno("VRLN_TOKEN_PRUEBA").isEmpty();
}

QString API()
{
    const QString propia = entorno("VRLN_API");
    if (credencialesDePrueba() && !propia.isEmpty())
        return propia;
    QString web = informacion::datos().value(QStringLiteral("VRLNServicio")).toString();
    while (web.endsWith(u'/'))
        web.chop(1);
    return web + QStringLiteral("/wp-json/vrln/v1");
}

QUrl raizWeb()
{
    QUrl raiz(API());
    raiz.setPath(QStringLiteral("/"));
    raiz.setQuery(QString());
    raiz.setFragment(QString());
    return raiz;
}

QString dominioServicio()
{
    return QUrl(API()).host();
}

bool esDelServicio(const QUrl& direccion)
{
    // The host itself or a name under it: "evilvireluna.com" is not "vireluna.com".
    const QString host = direccion.host();
    const QString dominio = dominioServicio();
    return !host.isEmpty() && !dominio.isEmpty() && (host == dominio || host.endsWith(u'.' + dominio));
}

QString UA()
{
    return QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/125.0 Safari/537.36 VRLN-App/0.1");
}

QString appSupport()
{
    const QString propia = entorno("VRLN_APPSUPPORT");
    if (credencialesDePrueba() && !propia.isEmpty())
        return QDir::cleanPath(propia);
    return rutas::soporte() + u'/' + Producto::nombre();
}

std::optional<QString> idGuardado(const QJsonObject& config)
{
    const QString guardado = json::texto(config, QStringLiteral("device_id")).value_or(QString());
    // Identifiers that begin with the hex of "device_id" were written by a broken build; they are
    // replaced. Any other stored value is kept exactly as it is.
    if (guardado.isEmpty() || guardado.toLower().startsWith(QStringLiteral("6465766963655f6964")))
        return std::nullopt;
    return guardado;
}

QString hardwareUUID()
{
    QString id;
    // The file is shared with the plugins: their keys are kept, and a file that cannot be read is
    // left alone (the identifier is then the machine's, as it would be written).
    modificarConfigCompartida([&id](QJsonObject& config) {
        if (const std::optional<QString> guardado = idGuardado(config)) {
            id = *guardado;
            return;
        }
        id = plataforma::uuidMaquina();
        if (id.isEmpty())
            id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        id = id.toLower();
        config.insert(QStringLiteral("device_id"), id);
    });
    return id;
}

std::optional<QJsonObject> objetoJson(const std::optional<QByteArray>& cuerpo)
{
    if (!cuerpo)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*cuerpo);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

QJsonObject dic(const std::optional<QByteArray>& cuerpo)
{
    return objetoJson(cuerpo).value_or(QJsonObject());
}

QCoro::Task<std::optional<QJsonObject>> objetoAparte(std::optional<QByteArray> cuerpo)
{
    if (!cuerpo || cuerpo->size() < kLeerAparte)
        co_return objetoJson(cuerpo);
    QFuture<std::optional<QJsonObject>> trabajo =
        QtConcurrent::run(&enFondo(), [bytes = *cuerpo] { return objetoJson(bytes); });
    std::optional<QJsonObject> objeto = co_await trabajo;
    co_return objeto;
}

QCoro::Task<QJsonObject> dicAparte(std::optional<QByteArray> cuerpo)
{
    std::optional<QJsonObject> objeto = co_await objetoAparte(std::move(cuerpo));
    co_return objeto.value_or(QJsonObject());
}

QByteArray codificarFormulario(const Campos& campos)
{
    QByteArray cuerpo;
    for (const auto& [nombre, valor] : campos) {
        if (!cuerpo.isEmpty())
            cuerpo += '&';
        cuerpo += QUrl::toPercentEncoding(nombre) + '=' + QUrl::toPercentEncoding(valor);
    }
    return cuerpo;
}

// --- Brake ---------------------------------------------------------------------------------------

FrenoServidor& FrenoServidor::shared()
{
    static FrenoServidor freno;
    return freno;
}

std::optional<double> FrenoServidor::activo()
{
    QMutexLocker cerrojo(&m_lock);
    if (!m_hasta.isValid())
        return std::nullopt;
    const double quedan = Reloj::actual().ahora().msecsTo(m_hasta) / 1000.0;
    if (quedan <= 0)
        return std::nullopt;
    return quedan;
}

namespace {
// The header as a plain decimal number of seconds; the date form, spaces or anything else give 0.
double segundosRetryAfter(const std::optional<QByteArray>& cabecera)
{
    if (!cabecera || cabecera->isEmpty())
        return 0;
    const QByteArray& t = *cabecera;
    if (t.front() == ' ' || t.back() == ' ' || t.front() == '\t' || t.back() == '\t')
        return 0;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok && std::isfinite(n) ? n : 0;
}
} // namespace

void FrenoServidor::anotar(int estado, const std::optional<QByteArray>& retryAfter)
{
    QMutexLocker cerrojo(&m_lock);
    const QDateTime ahora = Reloj::actual().ahora();
    if (estado == 429 || estado == 503 || estado == 508) {
        if (m_hasta.isValid() && m_hasta > ahora)
            return;
        m_paso = std::min(m_paso + 1, kPasoMaximo);
        const double ra = segundosRetryAfter(retryAfter);
        const double espera = ra > 0 ? std::min(ra, kFrenoMaximo)
                                     : std::min(kEsperaBase * std::pow(2.0, m_paso - 1), kEsperaMaxima);
        m_hasta = ahora.addMSecs(static_cast<qint64>(std::llround(espera * 1000)));
    } else if (estado >= 1 && estado <= 499) {
        m_paso = 0;
    }
}

void FrenoServidor::reiniciar()
{
    QMutexLocker cerrojo(&m_lock);
    m_hasta = QDateTime();
    m_paso = 0;
}

Turnos& TurnosServidor::shared()
{
    static Turnos turnos(4);
    return turnos;
}

// --- Requests ------------------------------------------------------------------------------------

namespace {

// A request body that can be read only once. When the connection drops after a request went out and
// before its answer, Qt sends it again by itself; for a POST the service may already have acted on
// the first (a favourite saved twice). Over this body that second send fails instead, and the
// caller sees the failure.
class CuerpoUnaVez final : public QIODevice
{
public:
    CuerpoUnaVez(QByteArray datos, QObject* padre) : QIODevice(padre), m_datos(std::move(datos))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_datos.size() - m_leidos + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_leidos == m_datos.size() && QIODevice::bytesAvailable() == 0; }

protected:
    qint64 readData(char* destino, qint64 maximo) override
    {
        const qint64 n = std::min(maximo, m_datos.size() - m_leidos);
        if (n <= 0)
            return -1;
        std::memcpy(destino, m_datos.constData() + m_leidos, static_cast<size_t>(n));
        m_leidos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_datos;
    qint64 m_leidos = 0;
};

// Failures of the connection (or a proxy) and a transfer that broke mid-way, as opposed to an HTTP
// error status, whose body is worth reading.
bool errorDeTransporte(QNetworkReply::NetworkError error)
{
    const int e = static_cast<int>(error);
    return (e >= 1 && e <= 199) || error == QNetworkReply::ProtocolFailure;
}

// The answer of a request the program ended unanswered as it quits, or never sent for that.
Respuesta anuladaAlCerrar()
{
    Respuesta r;
    r.anulada = true;
    return r;
}

QCoro::Task<Respuesta> unaPeticion(QUrl direccion, std::optional<Campos> campos, bool delServicio,
                                   int tiempoLimiteMs = kTiempoLimiteMsServicio)
{
    if (citasCerradas())
        co_return anuladaAlCerrar();
    if (sinRedSimulada())
        co_return Respuesta{};

    if (delServicio) {
        if (const auto quedan = FrenoServidor::shared().activo()) {
            const auto segundos = static_cast<qint64>(std::ceil(*quedan));
            const QJsonObject cuerpo{{QStringLiteral("message"),
                                      L("El servidor de Vireluna está ocupado. Vuelvo a intentar en %lld s.",
                                        segundos)}};
            co_return Respuesta{429, QJsonDocument(cuerpo).toJson(QJsonDocument::Compact), true};
        }
    }

    QNetworkRequest peticion(direccion);
    peticion.setTransferTimeout(tiempoLimiteMs);
    peticion.setHeader(QNetworkRequest::UserAgentHeader, UA());

    std::unique_ptr<QNetworkReply, BorrarLuego> respuesta;
    if (campos) {
        peticion.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        QByteArray cuerpo = codificarFormulario(*campos);
        peticion.setHeader(QNetworkRequest::ContentLengthHeader, cuerpo.size());
        peticion.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* unaVez = new CuerpoUnaVez(std::move(cuerpo), nullptr);
        respuesta.reset(gestorRed().post(peticion, unaVez));
        unaVez->setParent(respuesta.get());
    } else {
        respuesta.reset(gestorRed().get(peticion));
    }
    // A body past the cap is never read: announced or arriving, the transfer ends there.
    auto grande = std::make_shared<bool>(false);
    QNetworkReply* reply = respuesta.get();
    const auto vigilarTamano = [reply, grande](qint64 llegados) {
        if (*grande || llegados <= kTopeRespuesta)
            return;
        *grande = true;
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, vigilarTamano] {
        if (const QVariant largo = reply->header(QNetworkRequest::ContentLengthHeader); largo.isValid())
            vigilarTamano(largo.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [vigilarTamano](qint64 llegados, qint64) { vigilarTamano(llegados); });
    co_await reply;
    // Ended by the end of the program context (see Programa): the caller leaves, nothing is read.
    if (citasCerradas())
        co_return anuladaAlCerrar();

    if (*grande) {
        const QJsonObject cuerpo{
            {QStringLiteral("message"),
             L("La respuesta del servidor pasa de %lld MB; no se leyó.", qint64(kTopeRespuesta / (1024 * 1024)))}};
        co_return Respuesta{0, QJsonDocument(cuerpo).toJson(QJsonDocument::Compact)};
    }
    const QVariant estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A transfer that broke (connection lost, time-out, a body shorter than announced) delivered
    // nothing usable, whatever status came before the break; the brake is not told either.
    if (!estado.isValid() || errorDeTransporte(respuesta->error()))
        co_return Respuesta{};
    QByteArray leido = respuesta->readAll();
    if (const QVariant largo = respuesta->header(QNetworkRequest::ContentLengthHeader);
        largo.isValid() && !respuesta->hasRawHeader("Content-Encoding") && largo.toLongLong() != leido.size())
        co_return Respuesta{};

    Respuesta r{estado.toInt(), std::move(leido)};
    if (delServicio) {
        std::optional<QByteArray> retryAfter;
        if (respuesta->hasRawHeader("Retry-After"))
            retryAfter = respuesta->rawHeader("Retry-After");
        FrenoServidor::shared().anotar(r.estado, retryAfter);
    }
    co_return r;
}

} // namespace

QCoro::Task<Respuesta> pedir(QUrl direccion, std::optional<Campos> campos)
{
    if (!esDelServicio(direccion))
        co_return co_await unaPeticion(std::move(direccion), std::move(campos), false);

    const Turnos::Turno turno = co_await TurnosServidor::shared().tomar();
    // No turn: the program context is ending and this request leaves unsent.
    if (!turno)
        co_return anuladaAlCerrar();
    co_return co_await unaPeticion(std::move(direccion), std::move(campos), true);
}

QCoro::Task<Respuesta> pedirSinTurno(QUrl direccion, int tiempoLimiteMs)
{
    co_return co_await unaPeticion(std::move(direccion), std::nullopt, false, tiempoLimiteMs);
}
