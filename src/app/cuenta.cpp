/*
 * Holds the member's session, whose tokens come from the secret store, a browser sign-in or a test
 * variable, and makes the authenticated calls. get() and post() ask token() for a current access
 * token, renewed if needed, and read a 401 for signs that the session was ended elsewhere.
 * entrar() opens the browser and a local listener, and canjear() trades the code that comes back
 * for tokens. Sign-out clears this side at once and tells the service afterwards. The object or
 * its session may change during a wait, so resumed code checks a QPointer and, where it matters,
 * the refresh token.
 */
#include "cuenta.h"

#include "base/anotar.h"
#include "base/archivos.h"
#include "base/esperas.h"
#include "base/json.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "idioma.h"
#include "llavero.h"
#include "platform/escritorio.h"
#include "records/tema.h"
#include "base/programa.h"

#include <QCoroSignal>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QUuid>

using namespace std::chrono_literals;

namespace {

// Seconds before the expiry at which token() already renews, so a token does not run out on its
// way to the service.
constexpr qint64 kMargenRenovacion = 120;
// Seconds a token is taken to last when the reply gives no whole "expires_in".
constexpr qint64 kVidaPorDefecto = 3600;
constexpr qint64 kVidaPrueba = 1800;
constexpr auto kLatido = 60s;
constexpr qsizetype kMaxPeticion = 8192;

const QString kDeviceRemoved = QStringLiteral("device_removed");

QString archivoCompartido()
{
    return rutas::soporteVDJ() + QStringLiteral("/Vireluna.tokens");
}

using json::texto;

// The first non-empty text among the shared file's "refresh" and "access".
QString tokenDelArchivo(const QJsonObject& archivo)
{
    // The refresh token comes first, and the access token only stands in for a missing or empty
    // one.
    for (const char* clave : {"refresh", "access"}) {
        const QString t = archivo.value(QLatin1String(clave)).toString();
        if (!t.isEmpty())
            return t;
    }
    return {};
}

std::optional<qint64> uidDe(const QJsonObject& claims)
{
    // Only a JSON number counts; a uid written as text, "42", gives none.
    const QJsonValue v = claims.value(QStringLiteral("uid"));
    return v.isDouble() ? entero(v) : std::nullopt;
}

QUrl conConsulta(const QString& ruta, const Campos& consulta)
{
    QUrl url(API() + ruta);
    url.setQuery(QString::fromLatin1(codificarFormulario(consulta)), QUrl::StrictMode);
    return url;
}

Campos camposRenovacion(const QString& rt)
{
    return {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
            {QStringLiteral("refresh_token"), rt},
            {QStringLiteral("device"), hardwareUUID()}};
}

QString mensajeO(const QJsonObject& respuesta, const QString& porDefecto)
{
    return texto(respuesta, QStringLiteral("message")).value_or(porDefecto);
}

} // namespace

Cuenta& Cuenta::shared()
{
    return Programa::de<Cuenta>();
}

Cuenta::Cuenta(QObject* parent) : QObject(parent), m_prueba(credencialesDePrueba())
{
    if (!m_prueba) {
        // With no session in the store when it last answered, the sign-in screen is right without
        // waiting for its answer; a session it holds after all still signs in when it comes.
        m_leida = Llavero::haySesion() == false;
        // Asked at once; the store answers while the rest of the program is being built.
        leerSesion();
    } else {
        m_tokens = QJsonObject{{QStringLiteral("access_token"), qEnvironmentVariable("VRLN_TOKEN_PRUEBA")},
                               {QStringLiteral("obtained_at"), ahora()},
                               {QStringLiteral("expires_in"), kVidaPrueba}};
        // Set without signals: nothing can be connected while the object is still being built.
        m_dentro = true;
        m_leida = true;
    }
    latido();
}

QCoro::Task<> Cuenta::leerSesion()
{
    QPointer<Cuenta> yo(this);
    const QJsonObject tokens = co_await Llavero::leer();
    if (!yo)
        co_return;
    // A browser sign-in finished meanwhile wins over what the store held.
    if (!m_dentro) {
        m_tokens = tokens;
        setDentro(m_tokens.contains(QStringLiteral("access_token")));
        if (m_dentro)
            compartirConZenobra(false);
    }
    // Skipped when the constructor already set the flag, so sesionLeida() is emitted at most once.
    if (!m_leida) {
        m_leida = true;
        Q_EMIT sesionLeida();
    }
}

Cuenta::~Cuenta() = default;

qint64 Cuenta::ahora() const
{
    // Whole seconds since 1970, the unit "obtained_at" is stored in.
    return Reloj::actual().ahora().toSecsSinceEpoch();
}

std::optional<QString> Cuenta::textoDe(const char* clave) const
{
    return texto(m_tokens, QLatin1String(clave));
}

void Cuenta::setDentro(bool v)
{
    if (v == m_dentro)
        return;
    m_dentro = v;
    Q_EMIT dentroChanged();
}

void Cuenta::setEntrando(bool v)
{
    if (v == m_entrando)
        return;
    m_entrando = v;
    Q_EMIT entrandoChanged();
}

void Cuenta::setError(const std::optional<QString>& e)
{
    if (e == m_error)
        return;
    m_error = e;
    Q_EMIT errorChanged();
}

void Cuenta::guardarSesion()
{
    // A test session is never stored.
    if (!m_prueba)
        Llavero::guardar(m_tokens);
}

// --- Token and authenticated calls ---------------------------------------------------------------

QCoro::Task<std::optional<QString>> Cuenta::token()
{
    const auto at = textoDe("access_token");
    if (!at)
        co_return std::nullopt;
    const qint64 obtenido = entero(m_tokens.value(QStringLiteral("obtained_at"))).value_or(0);
    const qint64 vida = entero(m_tokens.value(QStringLiteral("expires_in"))).value_or(kVidaPorDefecto);
    // With a life of 3600 s the token is handed out as it is up to second 3479 and renewed from
    // 3480 on. A missing "obtained_at" reads as 0, so such a token is renewed at once.
    if (ahora() - obtenido < vida - kMargenRenovacion)
        co_return at;
    // With nothing to renew it, the token goes out even if expired, and the service decides.
    const auto rt = textoDe("refresh_token");
    if (!rt)
        co_return at;

    QPointer<Cuenta> yo(this);
    const Respuesta r = co_await pedir(QUrl(API() + QStringLiteral("/oauth/token")), camposRenovacion(*rt));
    if (!yo || r.anulada)
        co_return std::nullopt;
    // A parallel refresh, a sign-out or a new sign-in came first: this answer is stale.
    if (textoDe("refresh_token") != rt)
        co_return textoDe("access_token");
    QJsonObject respuesta = dic(r.cuerpo);
    if (texto(respuesta, QStringLiteral("error")) == kDeviceRemoved) {
        desalojado(mensajeO(respuesta, L("Tu cuenta se abrió en otra computadora.")));
        co_return std::nullopt;
    }
    if (respuesta.contains(QStringLiteral("access_token"))) {
        respuesta.insert(QStringLiteral("obtained_at"), ahora());
        m_tokens = respuesta;
        guardarSesion();
        co_return textoDe("access_token");
    }
    // A refusal without device_removed, or no usable reply, does not end the session here; the old
    // token is tried once more.
    co_return at;
}

namespace {
// A call the end of the program context ended unanswered (or never sent): see Respuesta.
Cuenta::Resultado resultadoAnulado()
{
    Cuenta::Resultado r;
    r.anulada = true;
    return r;
}
} // namespace

// Sends a GET with the token in the query. A missing token or a destroyed account gives a 401 made
// here, without a request; an answer that arrives after the account is gone is still returned, but
// no member is touched.
QCoro::Task<Cuenta::Resultado> Cuenta::get(QString ruta, Consulta consulta)
{
    QPointer<Cuenta> yo(this);
    const auto tok = co_await token();
    // Checked first, so a call cut off by the program's end comes back as anulada, not as a 401.
    if (citasCerradas())
        co_return resultadoAnulado();
    if (!yo || !tok)
        co_return Resultado{401, {}};
    // A caller's own "app" value wins; "app=1" is added only when there is none.
    const bool conApp = std::any_of(consulta.begin(), consulta.end(),
                                    [](const auto& par) { return par.first == QStringLiteral("app"); });
    Campos items = consulta;
    if (!conApp)
        items.append({QStringLiteral("app"), QStringLiteral("1")});
    items.append({QStringLiteral("access_token"), *tok});

    const Respuesta r = co_await pedir(conConsulta(ruta, items));
    if (r.anulada)
        co_return resultadoAnulado();
    const std::optional<QJsonObject> leido = co_await objetoAparte(r.cuerpo);
    const QJsonObject respuesta = leido.value_or(QJsonObject());
    if (!yo)
        co_return Resultado{r.estado, respuesta, r.delFreno, leido.has_value()};
    revisarDesalojo(r.estado, respuesta);
    // This refusal does not say whether the session still stands, so verificarSesion() finds out.
    // It is not awaited: the caller gets the 401 without waiting for the verdict.
    if (r.estado == 401 && texto(respuesta, QStringLiteral("code")) == QStringLiteral("rest_forbidden"))
        verificarSesion();
    // A resolve that asked for a download (bajar=1) has the meter refreshed, whatever status came
    // back.
    if (ruta == QStringLiteral("/vdj/resolve")
        && std::any_of(consulta.begin(), consulta.end(), [](const auto& par) {
               return par.first == QStringLiteral("bajar") && par.second == QStringLiteral("1");
           }))
        Q_EMIT refrescarMedidor();
    co_return Resultado{r.estado, respuesta, r.delFreno, leido.has_value()};
}

// Works like get(), but the fields go in the body and only the token in the query, no "app" is
// added, and a "rest_forbidden" does not start verificarSesion().
QCoro::Task<Cuenta::Resultado> Cuenta::post(QString ruta, Campos campos)
{
    QPointer<Cuenta> yo(this);
    const auto tok = co_await token();
    if (citasCerradas())
        co_return resultadoAnulado();
    if (!yo || !tok)
        co_return Resultado{401, {}};
    // Built before the await: GCC 12 mishandles string literals in braced lists inside co_await.
    const QUrl url = conConsulta(ruta, {{QStringLiteral("access_token"), *tok}});
    const Respuesta r = co_await pedir(url, std::move(campos));
    if (r.anulada)
        co_return resultadoAnulado();
    const std::optional<QJsonObject> leido = co_await objetoAparte(r.cuerpo);
    const QJsonObject respuesta = leido.value_or(QJsonObject());
    if (!yo)
        co_return Resultado{r.estado, respuesta, r.delFreno, leido.has_value()};
    revisarDesalojo(r.estado, respuesta);
    co_return Resultado{r.estado, respuesta, r.delFreno, leido.has_value()};
}

// --- Eviction and verification -------------------------------------------------------------------

void Cuenta::revisarDesalojo(int estado, const QJsonObject& respuesta)
{
    if (estado != 401)
        return;
    // The mark may stand under either key. A 401 without it does not sign out from here.
    if (texto(respuesta, QStringLiteral("code")) == kDeviceRemoved
        || texto(respuesta, QStringLiteral("error")) == kDeviceRemoved)
        desalojado(mensajeO(respuesta, L("Tu cuenta se abrió en otra computadora, así que aquí se cerró la sesión.")));
}

void Cuenta::desalojado(const QString& mensaje)
{
    // Several calls in flight can each come back with the same eviction; only the first one acts,
    // as salir() clears m_dentro.
    if (!m_dentro)
        return;
    Q_EMIT detenerReproductor();
    salir();
    setError(mensaje);
    Q_EMIT atencion();
}

// Settles an unclear 401 by trying a renewal and, if that gives neither tokens nor an eviction, a
// ping with the present token. One check runs at a time.
QCoro::Task<> Cuenta::verificarSesion()
{
    if (!m_dentro || m_verificando)
        co_return;
    m_verificando = true;
    QPointer<Cuenta> yo(this);
    // Clears m_verificando on whichever co_return is taken. It is declared after yo, so yo still
    // exists when this destructor looks through it.
    struct Fin
    {
        QPointer<Cuenta>& cuenta;
        ~Fin()
        {
            if (cuenta)
                cuenta->m_verificando = false;
        }
    } fin{yo};

    const auto rt0 = textoDe("refresh_token");
    if (rt0 && !m_prueba) {
        const Respuesta r = co_await pedir(QUrl(API() + QStringLiteral("/oauth/token")), camposRenovacion(*rt0));
        if (!yo || textoDe("refresh_token") != rt0)
            co_return;
        QJsonObject respuesta = dic(r.cuerpo);
        if (texto(respuesta, QStringLiteral("error")) == kDeviceRemoved) {
            desalojado(mensajeO(respuesta, L("Tu cuenta se abrió en otra computadora.")));
            co_return;
        }
        if (respuesta.contains(QStringLiteral("access_token"))) {
            respuesta.insert(QStringLiteral("obtained_at"), ahora());
            m_tokens = respuesta;
            guardarSesion();
            co_return;
        }
        // No verdict on the session: a 503 leaves it open, while a 400 goes on to the ping.
        if (r.estado == 0 || r.estado > 499)
            co_return;
    }

    const auto at = textoDe("access_token");
    if (!at) {
        salir();
        co_return;
    }
    const QUrl urlPing = conConsulta(QStringLiteral("/vdj/ping"), {{QStringLiteral("access_token"), *at}});
    // Sent with pedir() and not get(), so it brings no renewal and no second check.
    const Respuesta ping = co_await pedir(urlPing);
    // Only a 401 for the session that was asked about ends it; another status keeps the member
    // signed in.
    if (yo && m_dentro && textoDe("refresh_token") == rt0 && ping.estado == 401) {
        salir();
        setError(L("Tu sesión se cerró. Entra otra vez con tu cuenta."));
    }
}

QCoro::Task<> Cuenta::latido()
{
    QPointer<Cuenta> yo(this);
    for (;;) {
        const bool cumplida = co_await Reloj::actual().esperar(kLatido);
        if (!cumplida)
            co_return;
        if (!yo)
            co_return;
        // Each beat goes out on its own; a slow answer never delays the next one.
        if (yo->m_dentro)
            yo->get(QStringLiteral("/vdj/ping"));
    }
}

// --- Sign-out ------------------------------------------------------------------------------------

void Cuenta::salir()
{
    // A test session never came from the store, so a real one kept there stays.
    if (!m_prueba)
        Llavero::borrar();
    m_tokens = QJsonObject();
    setDentro(false);
    Q_EMIT olvidarSesionWeb();
}

// The refresh token, the device and the shared file are dealt with before salir(), which empties
// m_tokens; soltarZenobra() needs them to know whose file it is. The count goes up before the
// request starts, so an entrar() from now on waits.
void Cuenta::cerrarSesion()
{
    const auto rt = m_prueba ? std::nullopt : textoDe("refresh_token");
    const QString miDev =
        datosToken(rt.value_or(textoDe("access_token").value_or(QString()))).value(QStringLiteral("dev")).toString().toLower();
    const auto devCompartido = m_prueba ? std::nullopt : soltarZenobra();
    salir();
    ++m_salidasPendientes;
    salirEnServicio(rt, miDev, devCompartido);
}

// Tells the service about the sign-out and then says what remains to be done in VirtualDJ. Without
// a refresh token there is no request, and the sessions count as not cut.
QCoro::Task<> Cuenta::salirEnServicio(std::optional<QString> rt, QString miDev, std::optional<QString> devCompartido)
{
    QPointer<Cuenta> yo(this);
    bool cortadas = false;
    if (rt) {
        const Campos campos{{QStringLiteral("refresh_token"), *rt}};
        const Respuesta r = co_await pedir(QUrl(API() + QStringLiteral("/vdj/salir")), campos);
        if (!yo)
            co_return;
        const QJsonObject respuesta = dic(r.cuerpo);
        const QJsonValue fuera = respuesta.value(QStringLiteral("fuera"));
        // {"ok": true} with status 200 counts as cut; adding "fuera": false makes it not cut, and
        // a "fuera" that is no boolean is ignored.
        cortadas = r.estado == 200 && respuesta.value(QStringLiteral("ok")) == QJsonValue(true)
            && (!fuera.isBool() || fuera.toBool());
        anotar(QStringLiteral("sesión: ")
               + (cortadas ? QStringLiteral("el servidor cortó las sesiones de esta computadora")
                           : QStringLiteral("el servidor no las cortó (") + QString::number(r.estado) + u')'));
    }

    std::optional<QString> aviso;
    if (!devCompartido) {
    } else if (cortadas && *devCompartido == miDev) {
        aviso = L("También se cerró en VirtualDJ. Cuando vuelvas a entrar, cierra VirtualDJ y ábrelo otra vez para que "
                  "tome tu sesión.");
    } else if (!m_dentro && !m_entrando) {
        // Not said when the member is back in or coming back: m_entrando is also true while a new
        // sign-in waits for this sign-out.
        aviso = L("Cierra VirtualDJ ahora. Si lo dejas abierto, VirtualDJ y Zenobra vuelven a entrar solos con tu cuenta.");
    }
    if (aviso && puente && puente->abierto())
        Q_EMIT avisoSalida(*aviso);

    // Lowered before the signal, because esperarSalidaYEntrar() wakes on it and looks at the count
    // again.
    --m_salidasPendientes;
    Q_EMIT salidaTerminada();
}

// --- The tokens file shared with the DJ program's plugins -----------------------------------------

void Cuenta::compartirConZenobra(bool nueva)
{
    // With nueva false (a session from the store) an unexpired file of this same device is kept;
    // with nueva true (a new sign-in) the file is replaced whatever it holds. motivo only words
    // the log line.
    const auto at = textoDe("access_token");
    if (!at)
        return;
    const auto rt = textoDe("refresh_token");
    const QJsonObject mios = datosToken(rt.value_or(*at));
    QString miDev = mios.value(QStringLiteral("dev")).toString();
    // A token that names no device is taken as this computer's.
    if (miDev.isEmpty())
        miDev = hardwareUUID();
    miDev = miDev.toLower();

    std::optional<QString> motivo;
    const QString ruta = archivoCompartido();
    if (QFile::exists(ruta)) {
        const QJsonObject suyo = leerObjetoJson(ruta).value_or(QJsonObject());
        const QJsonObject suyos = datosToken(tokenDelArchivo(suyo));
        // A missing or non-numeric "exp" becomes 0, which counts as expired.
        const double vence = suyos.value(QStringLiteral("exp")).toDouble(0);
        const double momento = Reloj::actual().ahora().toMSecsSinceEpoch() / 1000.0;
        const QString suDev = suyos.value(QStringLiteral("dev")).toString().toLower();
        if (!nueva) {
            if (vence > momento && suDev == miDev)
                return;
            if (vence > momento)
                motivo = suDev.isEmpty() ? QStringLiteral("no decía de qué computadora era")
                                         : QStringLiteral("era de otra computadora");
            else
                motivo = QStringLiteral("estaba vencida o dañada");
        } else {
            const auto suUid = uidDe(suyos);
            const auto miUid = uidDe(mios);
            // Replacing a file of the same account is routine; only an unexpired one of another
            // account is logged.
            if (vence > momento && suUid && miUid && *suUid != *miUid)
                motivo = QStringLiteral("era de otra cuenta (") + QString::number(*suUid) + u')';
        }
    }

    QJsonObject objeto{{QStringLiteral("access"), *at}};
    if (m_tokens.contains(QStringLiteral("refresh_token")))
        objeto.insert(QStringLiteral("refresh"), m_tokens.value(QStringLiteral("refresh_token")));
    // The file holds live tokens: readable by this user alone (the plugins run as the same user).
    if (!guardarArchivo(ruta, QJsonDocument(objeto).toJson(QJsonDocument::Compact), true, true)) {
        anotar(QStringLiteral("motor: no se pudo poner la sesión de la app (") + errorAlGuardar() + u')');
        return;
    }
    if (motivo)
        anotar(QStringLiteral("motor: la sesión de VirtualDJ ") + *motivo + QStringLiteral("; se puso la de la app"));
}

std::optional<qint64> Cuenta::uid() const
{
    return uidDe(datosToken(textoDe("refresh_token").value_or(textoDe("access_token").value_or(QString()))));
}

// Removes the shared file if its token names the same uid as this session, and returns the device
// it was for, in lower case. None means that nothing was let go: no uid, no readable file, another
// account's, or a file that could not be removed.
std::optional<QString> Cuenta::soltarZenobra()
{
    const auto miUid = uid();
    if (!miUid)
        return std::nullopt;
    const QString ruta = archivoCompartido();
    const auto suyo = leerObjetoJson(ruta);
    if (!suyo)
        return std::nullopt;
    const QJsonObject suyos = datosToken(tokenDelArchivo(*suyo));
    const auto suUid = uidDe(suyos);
    if (!suUid || *suUid != *miUid)
        return std::nullopt;

    QFile::remove(rutas::motor() + QStringLiteral("/gate.json"));
    QFile archivo(ruta);
    if (!archivo.remove())
        anotar(QStringLiteral("sesión: no se pudo cerrar en VirtualDJ y Zenobra (") + archivo.errorString() + u')');
    // The file's absence decides, not the result of remove(): if something else deleted it first,
    // it still counts as closed.
    if (QFile::exists(ruta))
        return std::nullopt;
    anotar(QStringLiteral("sesión: cerrada también en VirtualDJ y Zenobra"));
    return suyos.value(QStringLiteral("dev")).toString().toLower();
}

// --- Browser sign-in -----------------------------------------------------------------------------

void Cuenta::entrar()
{
    // With a sign-out still on its way, m_entrando goes up at once, so further presses do not
    // queue a second wait.
    if (m_salidasPendientes > 0) {
        if (!m_entrando) {
            setEntrando(true);
            esperarSalidaYEntrar();
        }
        return;
    }
    if (m_entrando)
        return;

    auto* escucha = new QTcpServer(this);
    // Only this computer can connect, and port 0 lets the system pick a free one, which goes into
    // redirect_uri below.
    if (!escucha->listen(QHostAddress::LocalHost, 0)) {
        delete escucha;
        return;
    }
    setEntrando(true);
    setError(std::nullopt);
    m_escucha = escucha;
    m_codigoTomado = false;
    // Random and unguessable, so no other local program can finish the sign-in.
    m_estado = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Callbacks of this attempt carry its number, so a late one from an earlier attempt is
    // recognised and ignored.
    const quint64 intento = ++m_intento;
    connect(escucha, &QTcpServer::newConnection, this, [this, escucha, intento] {
        while (QTcpSocket* s = escucha->nextPendingConnection()) {
            // The connection outlives the listener, which closes as soon as a code is taken.
            s->setParent(this);
            atenderConexion(s, intento);
        }
    });
    connect(escucha, &QTcpServer::acceptError, this, [this, intento] {
        if (intento == m_intento && !m_codigoTomado) {
            terminarIntento();
            setEntrando(false);
        }
    });

    QUrl pagina = raizWeb();
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("vrln_vdj_oauth"), QStringLiteral("1"));
    q.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    q.addQueryItem(QStringLiteral("redirect_uri"),
                   QStringLiteral("http://127.0.0.1:") + QString::number(escucha->serverPort()) + u'/');
    q.addQueryItem(QStringLiteral("state"), m_estado);
    pagina.setQuery(q);
    // Without a browser to take the page the member is told at once, with the address to open by
    // hand: the attempt waits for it as for the browser.
    if (!plataforma::abrirDireccion(pagina))
        setError(L("No se pudo abrir tu navegador. Abre esta dirección en él para entrar: %@",
                   pagina.toString(QUrl::FullyEncoded)));
    vencerIntento(intento);
}

QCoro::Task<> Cuenta::esperarSalidaYEntrar()
{
    // The service must see the old session's sign-out before the new sign-in.
    while (m_salidasPendientes > 0)
        co_await qCoro(this, &Cuenta::salidaTerminada);
    // Lowered first, or entrar() would take this wait for an attempt under way and return.
    setEntrando(false);
    entrar();
}

QCoro::Task<> Cuenta::vencerIntento(quint64 intento)
{
    QPointer<Cuenta> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(kEsperaNavegador);
    if (!cumplida)
        co_return;
    // A newer attempt, or a code already taken, leaves this deadline with nothing to do; once the
    // code is taken, canjear() ends the attempt.
    if (!yo || intento != yo->m_intento || yo->m_codigoTomado || !yo->m_escucha)
        co_return;
    // The browser never came back (the page was closed): let the member start again.
    yo->terminarIntento();
    yo->setEntrando(false);
    yo->setError(L("No llegó la respuesta del navegador. Intenta otra vez."));
}

void Cuenta::terminarIntento()
{
    if (m_escucha) {
        m_escucha->close();
        m_escucha->deleteLater();
    }
}

namespace {

// The raw value of a query item of the request line, exactly as the browser sent it.
std::optional<QByteArray> itemDeConsulta(const QByteArray& peticion, const QByteArray& nombre)
{
    // For "GET /?code=ab12&state=X HTTP/1.1" and the name "code" this gives "ab12". "code=" gives
    // an empty value, "code" without the sign gives none, and the first match wins.
    const qsizetype finLinea = peticion.indexOf('\n');
    const QByteArray linea = (finLinea < 0 ? peticion : peticion.left(finLinea)).trimmed();
    const QList<QByteArray> partes = linea.split(' ');
    if (partes.size() < 2)
        return std::nullopt;
    const QByteArray& destino = partes.at(1);
    const qsizetype interrogacion = destino.indexOf('?');
    if (interrogacion < 0)
        return std::nullopt;
    QByteArray consulta = destino.mid(interrogacion + 1);
    consulta = consulta.left(consulta.indexOf('#') < 0 ? consulta.size() : consulta.indexOf('#'));
    for (const QByteArray& item : consulta.split('&')) {
        const qsizetype igual = item.indexOf('=');
        if (igual > 0 && item.left(igual) == nombre)
            return item.mid(igual + 1);
    }
    return std::nullopt;
}

QByteArray pagina(const QString& cuerpo)
{
    // There is no Content-Length: the page ends where the connection closes, so atenderConexion()
    // has to disconnect once it is written.
    return QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n\r\n"
                             "<html><body style='font-family:-apple-system;text-align:center;margin-top:80px;"
                             "background:#111318;color:#eee'>")
        + cuerpo.toUtf8() + QByteArrayLiteral("</body></html>");
}

} // namespace

// Answers one browser request. Anything without the right code and state, such as the browser
// asking for an icon, gets the failure page and leaves the attempt open for the next connection.
void Cuenta::atenderConexion(QTcpSocket* socket, quint64 intento)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, intento] {
        // Only the first read of a connection is looked at.
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        const QByteArray peticion = socket->read(kMaxPeticion);
        const auto codigo = itemDeConsulta(peticion, QByteArrayLiteral("code"));
        const auto estado = itemDeConsulta(peticion, QByteArrayLiteral("state"));
        const bool cuenta = codigo && !codigo->isEmpty() && estado
            && QString::fromLatin1(*estado) == m_estado && intento == m_intento;

        const QString cuerpo = cuenta ? QString(QStringLiteral("<h2>Vireluna</h2><p>") + L("Listo. Vuelve a la app.")
                                                + QStringLiteral("</p>"))
                                      : QString(QStringLiteral("<h2>") + L("No llegó el código")
                                                + QStringLiteral("</h2><p>") + L("Intenta otra vez desde la app.")
                                                + QStringLiteral("</p>"));
        socket->write(pagina(cuerpo));
        // bytesWritten can come several times for one page; closing waits until nothing is left to
        // send.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
            if (socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        });

        // A repeat of the right address on a connection already accepted gets the success page
        // too, but the code is exchanged only once.
        if (cuenta && !m_codigoTomado) {
            m_codigoTomado = true;
            terminarIntento();
            canjear(QString::fromUtf8(*codigo));
        }
    });
}

// Exchanges the code for tokens. m_codigoTomado is already set, so the deadline no longer touches
// m_entrando and it is lowered here, on success and failure alike.
QCoro::Task<> Cuenta::canjear(QString codigo)
{
    QString equipo = plataforma::nombreEquipo();
    if (equipo.isEmpty())
        equipo = QStringLiteral("Mac");
    const Campos campos{{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                        {QStringLiteral("code"), codigo},
                        {QStringLiteral("device"), hardwareUUID()},
                        {QStringLiteral("device_name"), equipo}};
    QPointer<Cuenta> yo(this);
    const Respuesta r = co_await pedir(QUrl(API() + QStringLiteral("/oauth/token")), campos);
    if (!yo)
        co_return;
    QJsonObject respuesta = dic(r.cuerpo);
    setEntrando(false);
    if (respuesta.contains(QStringLiteral("access_token"))) {
        respuesta.insert(QStringLiteral("obtained_at"), ahora());
        m_tokens = respuesta;
        guardarSesion();
        // Passed as a new sign-in: the member has just chosen this account, so it replaces
        // whatever the shared file held.
        if (!m_prueba)
            compartirConZenobra(true);
        // A notice of this attempt (no browser took the page) is over.
        setError(std::nullopt);
        // Comes after the tokens and the error are settled, so that slots of dentroChanged() find
        // both up to date.
        setDentro(true);
        Q_EMIT alFrente();
    } else {
        setError(mensajeO(respuesta, L("No se pudo entrar. Intenta otra vez.")));
    }
}
