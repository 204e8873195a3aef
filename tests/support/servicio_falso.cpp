/*
 * Turns each HTTP request into a PeticionRecibida, finds its reply in a table and sends it or
 * keeps it for later. No route is registered with QHttpServer itself, so its missing handler
 * receives every request, and the table can change while the server listens. A held reply keeps
 * its responder in m_retenidas until the test releases it.
 */
#include "servicio_falso.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonObject>
#include <QJsonDocument>
#include <QTcpSocket>

namespace {

QString nombreMetodo(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    default:
        return QStringLiteral("OTHER");
    }
}

// Lookup compares this whole string, such as "POST /app/djs/yo", so a method must be registered in
// the upper-case form nombreMetodo() returns.
QString clave(const QString& metodo, const QString& ruta)
{
    return metodo + u' ' + ruta;
}

// Standard form decoding: "+" is a space, then percent-decoding as UTF-8.
QString decodificar(QByteArray parte)
{
    // This has to come before percent-decoding, or an encoded plus would become a space too:
    // "a+b%2Bc" must give "a b+c".
    parte.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(parte));
}

} // namespace

QString PeticionRecibida::campo(const QString& nombre) const
{
    // With a repeated field the first one sent wins; an absent field gives an empty string.
    for (const auto& [n, v] : formulario) {
        if (n == nombre)
            return v;
    }
    return {};
}

RespuestaFalsa RespuestaFalsa::json(const QJsonObject& objeto, int estado)
{
    RespuestaFalsa r;
    r.estado = estado;
    r.cuerpo = QJsonDocument(objeto).toJson(QJsonDocument::Compact);
    return r;
}

RespuestaFalsa RespuestaFalsa::crudo(const QByteArray& cuerpo, int estado)
{
    RespuestaFalsa r;
    r.estado = estado;
    r.cuerpo = cuerpo;
    return r;
}

ServicioFalso::ServicioFalso(QObject* parent) : QObject(parent)
{
    m_servidor.setMissingHandler([this](const QHttpServerRequest& req, QHttpServerResponder&& responder) {
        PeticionRecibida p;
        p.metodo = nombreMetodo(req.method());
        p.ruta = req.url().path();
        p.consulta = req.query();
        p.cuerpo = req.body();
        // Lower-casing lets lookups such as "content-type" work however the client wrote the name.
        // A header sent twice keeps its last value.
        for (const auto& [nombre, valor] : req.headers())
            p.cabeceras.insert(nombre.toLower(), valor);
        if (p.cabeceras.value("content-type").startsWith("application/x-www-form-urlencoded")) {
            // The split runs on the raw bytes, before decoding, so an encoded "&" inside a value
            // does not end the pair.
            for (const QByteArray& par : p.cuerpo.split('&')) {
                // An empty body splits into one empty piece, and "a=1&&b=2" has one in the middle;
                // neither is a field.
                if (par.isEmpty())
                    continue;
                // Only the first "=" separates name and value, so "a=b=c" gives "a" the value
                // "b=c".
                const qsizetype igual = par.indexOf('=');
                p.formulario.append({decodificar(par.left(igual)),
                                     igual < 0 ? QString() : decodificar(par.mid(igual + 1))});
            }
        }
        atender(p, std::move(responder));
    });
}

ServicioFalso::~ServicioFalso() = default;

bool ServicioFalso::escuchar(const QHostAddress& direccion)
{
    // Port 0 asks the system for a free one; listen() returns the port it got, or 0 on failure.
    m_puerto = m_servidor.listen(direccion, 0);
    return m_puerto != 0;
}

QUrl ServicioFalso::url(const QString& ruta, const QString& host) const
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(host);
    u.setPort(m_puerto);
    u.setPath(ruta);
    return u;
}

void ServicioFalso::ruta(const QString& metodo, const QString& ruta, Manejador manejador)
{
    // insert() overwrites, so the last registration for a method and path is the one that answers.
    m_rutas.insert(clave(metodo, ruta), std::move(manejador));
}

void ServicioFalso::ruta(const QString& metodo, const QString& ruta, const RespuestaFalsa& respuesta)
{
    this->ruta(metodo, ruta, [respuesta](const PeticionRecibida&) { return respuesta; });
}

QList<PeticionRecibida> ServicioFalso::recibidasEn(const QString& ruta) const
{
    QList<PeticionRecibida> r;
    for (const auto& p : m_recibidas) {
        if (p.ruta == ruta)
            r << p;
    }
    return r;
}

PeticionRecibida ServicioFalso::ultima(const QString& ruta) const
{
    const QList<PeticionRecibida> lista = ruta.isEmpty() ? m_recibidas : recibidasEn(ruta);
    return lista.isEmpty() ? PeticionRecibida() : lista.last();
}

void ServicioFalso::atender(const PeticionRecibida& peticion, QHttpServerResponder&& responder)
{
    // Recording comes before the lookup, so unrouted and held requests are listed too. A slot
    // connected directly to the signal runs before the route is looked up.
    m_recibidas << peticion;
    Q_EMIT recibida(peticion);
    const auto it = m_rutas.constFind(clave(peticion.metodo, peticion.ruta));
    RespuestaFalsa respuesta;
    if (it == m_rutas.constEnd()) {
        const QString pedida = peticion.metodo + u' ' + peticion.ruta;
        if (!m_sinRuta.contains(pedida))
            m_sinRuta << pedida;
        respuesta = RespuestaFalsa::json(QJsonObject{{QStringLiteral("code"), QStringLiteral("rest_no_route")}}, 404);
    } else {
        respuesta = (*it)(peticion);
    }
    // The handler has already run here, so a held reply is fixed when its request arrives, not
    // when it is released.
    if (respuesta.retener || m_retenerTodas) {
        auto retenida = std::make_unique<QHttpServerResponder>(std::move(responder));
        // The socket is read before the move into the list, since `retenida` is null afterwards.
        QTcpSocket* conexion = retenida->socket();
        m_retenidas.push_back({std::move(retenida), respuesta, conexion});
        return;
    }
    this->responder(responder, respuesta);
}

void ServicioFalso::soltarRetenidas(int cuantas)
{
    // A negative count never reaches 0, so the loop runs until the list is empty.
    while (!m_retenidas.empty() && cuantas != 0) {
        // The entry leaves the list whether or not its connection is still open, and counts either
        // way: releasing 2 when one caller has gone sends a single reply.
        Retenida r = std::move(m_retenidas.front());
        m_retenidas.erase(m_retenidas.begin());
        if (r.conexion && r.conexion->state() == QAbstractSocket::ConnectedState)
            responder(*r.responder, r.respuesta);
        if (cuantas > 0)
            --cuantas;
    }
}

void ServicioFalso::soltarRetenida(int indice)
{
    // Positions shift after each release: once 0 is sent, the reply that was at 1 is at 0. An
    // index out of range does nothing.
    if (indice < 0 || indice >= static_cast<int>(m_retenidas.size()))
        return;
    Retenida r = std::move(m_retenidas[static_cast<size_t>(indice)]);
    m_retenidas.erase(m_retenidas.begin() + indice);
    if (r.conexion && r.conexion->state() == QAbstractSocket::ConnectedState)
        responder(*r.responder, r.respuesta);
}

void ServicioFalso::responder(QHttpServerResponder& responder, const RespuestaFalsa& respuesta)
{
    // `colgar` is tested before `noHttp`, and with either one the status, headers and body of the
    // reply are ignored.
    if (respuesta.colgar) {
        if (QTcpSocket* conexion = responder.socket())
            conexion->abort();
        return;
    }
    if (respuesta.noHttp) {
        // No status line goes out first, so the client's parser meets this text where it expects
        // one.
        responder.writeBody(QByteArrayLiteral("esto no es HTTP\r\n\r\n"));
        return;
    }
    // The order is that of an HTTP message: status line, headers, body.
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(respuesta.estado));
    responder.writeHeader("Content-Type", respuesta.tipo);
    // The length is taken from the body actually sent, so the client knows where the reply ends
    // without waiting for the connection to close.
    responder.writeHeader("Content-Length", QByteArray::number(respuesta.cuerpo.size()));
    for (const auto& [nombre, valor] : respuesta.cabeceras)
        responder.writeHeader(nombre, valor);
    responder.writeBody(respuesta.cuerpo);
}
