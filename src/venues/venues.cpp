// The venue model's state: what each requests state brings (profiles, the active one, the people
// connected, arrivals), the active venue's logo for the external screen, and its filler and karaoke
// switch handed to karaoke mode when the venue changes.
#include "venues.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/servicio.h"
#include "base/enfondo.h"
#include "base/json.h"
#include "base/programa.h"
#include "home/playlistsvireluna.h"
#include "karaoke/modokaraoke.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

Venues& Venues::shared()
{
    return Programa::de<Venues>();
}

Venues::Venues(Cuenta& cuenta, Peticiones& peticiones, ModoKaraoke& karaoke, Avisos& avisos, Catalogo& catalogo,
               Descargas& descargas, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_peticiones(peticiones), m_karaoke(karaoke), m_avisos(avisos),
      m_catalogo(catalogo), m_descargas(descargas)
{
    // The next member must not see this one's venues, and their first state is a first state.
    connect(&m_cuenta, &Cuenta::dentroChanged, this, [this] {
        if (!m_cuenta.dentro())
            reiniciar();
    });
}

Venues::~Venues() = default;

std::optional<PerfilVenue> Venues::actual() const
{
    for (const PerfilVenue& p : m_perfiles) {
        if (p.id == m_activo)
            return p;
    }
    return std::nullopt;
}

void Venues::reiniciar()
{
    ++m_sesion;
    poner(m_perfiles, QList<PerfilVenue>(), &Venues::perfilesChanged);
    poner(m_activo, QStringLiteral("yo"), &Venues::activoChanged);
    poner(m_conectados, qint64(0), &Venues::conectadosChanged);
    poner(m_llegadas, QList<Llegada>(), &Venues::llegadasChanged);
    poner(m_cambiando, false, &Venues::cambiandoChanged);
    setLogoPantalla(QImage());
    m_logoURL.clear();
    m_llegadasVistas.reset();
    m_perfilConocido.reset();
}

void Venues::setLogoPantalla(const QImage& imagen)
{
    if (imagen.isNull() && m_logoPantalla.isNull())
        return;
    m_logoPantalla = imagen;
    Q_EMIT logoPantallaChanged();
}

// --- Applying a state ---------------------------------------------------------------------------

void Venues::aplicar(const QJsonObject& estado)
{
    if (const QJsonValue v = estado.value(QLatin1String("perfiles")); v.isArray()) {
        const QJsonArray a = v.toArray();
        // Only a list of objects is the list of profiles.
        if (std::all_of(a.begin(), a.end(), [](const QJsonValue& e) { return e.isObject(); })) {
            QList<PerfilVenue> perfiles;
            perfiles.reserve(a.size());
            for (const QJsonValue& e : a)
                perfiles.append(PerfilVenue::fromJson(e.toObject()));
            poner(m_perfiles, perfiles, &Venues::perfilesChanged);
        }
    }

    const QString antes = m_activo;
    if (const QJsonValue v = estado.value(QLatin1String("perfil")); v.isString())
        poner(m_activo, v.toString(), &Venues::activoChanged);

    if (const auto n = entero(estado.value(QLatin1String("conectados"))))
        poner(m_conectados, *n, &Venues::conectadosChanged);

    if (const QJsonValue v = estado.value(QLatin1String("llegadas")); v.isArray()) {
        const QJsonArray a = v.toArray();
        if (std::all_of(a.begin(), a.end(), [](const QJsonValue& e) { return e.isObject(); })) {
            QList<Llegada> llegadas;
            QSet<QString> ids;
            for (const QJsonValue& e : a) {
                llegadas.append(Llegada::fromJson(e.toObject()));
                ids.insert(llegadas.constLast().id());
            }
            // Only the list itself is compared: arrivals are equal by id alone.
            const bool otra = llegadas.size() != m_llegadas.size()
                              || !std::equal(llegadas.cbegin(), llegadas.cend(), m_llegadas.cbegin(),
                                             [](const Llegada& a, const Llegada& b) {
                                                 return a.id() == b.id() && a.apodo == b.apodo
                                                        && a.visitas == b.visitas && a.proxima == b.proxima;
                                             });
            m_llegadas = llegadas;
            if (otra)
                Q_EMIT llegadasChanged();
            // One arrival a state, the first new one; the first list after start is only seen.
            if (m_llegadasVistas) {
                for (const Llegada& l : std::as_const(m_llegadas)) {
                    if (!m_llegadasVistas->contains(l.id())) {
                        m_avisos.setNota(QStringLiteral("👋 ") + l.texto());
                        break;
                    }
                }
            }
            m_llegadasVistas = ids;
        }
    }

    const std::optional<PerfilVenue> p = actual();
    const QString logo = p && p->usarLogo ? p->logo : QString();
    if (logo != m_logoURL) {
        m_logoURL = logo;
        // Another venue's logo never stays on the projector while this one's loads, or fails to.
        if (m_activo != antes)
            setLogoPantalla(QImage());
        pedirLogo(logo);
    }

    if (m_perfilConocido && *m_perfilConocido == m_activo)
        return;
    const bool primera = !m_perfilConocido;
    m_perfilConocido = m_activo;
    aplicarLocal(primera);
}

void Venues::aplicarLocal(bool primera)
{
    const std::optional<PerfilVenue> p = actual();
    if (!p)
        return;
    const QMap<QString, QString>& relleno = p->config.relleno;
    if (relleno.contains(QStringLiteral("tipo")) && relleno.contains(QStringLiteral("id"))) {
        // At start the filler the DJ already has wins, and nothing else changes.
        if (primera && m_karaoke.relleno())
            return;
        const QString tipo = relleno.value(QStringLiteral("tipo"));
        const QString id = relleno.value(QStringLiteral("id"));
        if (tipo == QLatin1String("vireluna")) {
            for (const PlaylistVireluna& pl : playlistsVireluna()) {
                if (pl.id == id) {
                    m_karaoke.rellenoVireluna(pl);
                    break;
                }
            }
        } else if (tipo == QLatin1String("carpeta")) {
            CarpetaPool carpeta;
            carpeta.id = id;
            carpeta.nombre = relleno.contains(QStringLiteral("nombre")) ? relleno.value(QStringLiteral("nombre"))
                                                                         : L("Relleno");
            m_karaoke.rellenoCarpeta(carpeta);
        }
    }
    if (primera)
        return;
    // The service already holds this venue's switch: nothing goes back to it.
    if (m_karaoke.activo() != p->config.karaoke)
        m_karaoke.setActivoDesdeVenue(p->config.karaoke);
    m_avisos.setNota(L("📍 Ahora estás en «%@»: su configuración de peticiones y su QR ya mandan.", p->etiqueta()));
}

// --- The logo -----------------------------------------------------------------------------------

namespace {

QImage decodificarLogo(const QByteArray& bytes)
{
    return QImage::fromData(bytes);
}

} // namespace

void Venues::pedirLogo(const QString& direccion)
{
    if (direccion.isEmpty()) {
        setLogoPantalla(QImage());
        return;
    }
    // Only the web: through Qt a "file:" address would read a file of this computer.
    const QUrl url(direccion, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return;
    bajarLogo(direccion, m_sesion);
}

QCoro::Task<> Venues::bajarLogo(QString direccion, quint64 sesion)
{
    QPointer<Venues> yo(this);
    // A plain GET: the logo is a public picture, the member's token has no business there.
    const Respuesta r = co_await pedir(QUrl(direccion, QUrl::StrictMode));
    if (!yo || !r.cuerpo || r.estado == 0)
        co_return;
    // At its full size: the projector shows it large (the shared loader stops at 1024 pixels).
    // Held in a variable: GCC 12 mishandles a temporary future awaited in the same expression.
    QFuture<QImage> decodificada = QtConcurrent::run(&enFondo(), decodificarLogo, *r.cuerpo);
    const QImage imagen = co_await decodificada;
    if (!yo || imagen.isNull() || yo->m_sesion != sesion || yo->m_logoURL != direccion)
        co_return;
    yo->setLogoPantalla(imagen);
}

// --- Actions ------------------------------------------------------------------------------------

namespace {

QString rutaPerfil(QLatin1String accion)
{
    return QStringLiteral("/app/peticiones/perfil/") + accion;
}

// Built outside the coroutines: GCC 12 mishandles string literals in braced lists inside one.
Campos camposPerfil(const QString& id)
{
    return {{QStringLiteral("perfil"), id}};
}

Campos camposPausa(const QString& id, bool pausado)
{
    return {{QStringLiteral("perfil"), id}, {QStringLiteral("pausado"), pausado ? QStringLiteral("1") : QStringLiteral("0")}};
}

Campos camposGuardar(const QString& id, const QString& datos)
{
    return {{QStringLiteral("perfil"), id}, {QStringLiteral("datos"), datos}};
}

std::optional<QString> mensajeServicio(const QJsonObject& r)
{
    return json::texto(r.value(QLatin1String("message")));
}

Venues::Guardado guardadoFallido(const QString& mensaje)
{
    Venues::Guardado g;
    g.mensajes.append(mensaje);
    return g;
}

Venues::Guardado guardadoDe(const QJsonObject& r)
{
    Venues::Guardado g;
    if (const QJsonValue v = r.value(QLatin1String("guardado")); v.isString())
        g.id = v.toString();
    g.mensajes = json::textos(r.value(QLatin1String("errores")));
    return g;
}

// QJsonDocument writes an infinite or NaN number as null: such data cannot be sent as it is.
bool todoFinito(const QJsonValue& v)
{
    if (v.isDouble())
        return std::isfinite(v.toDouble());
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        return std::all_of(a.begin(), a.end(), [](const QJsonValue& e) { return todoFinito(e); });
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        return std::all_of(o.begin(), o.end(), [](const QJsonValue& e) { return todoFinito(e); });
    }
    return true;
}

} // namespace

QCoro::Task<bool> Venues::activar(QString id)
{
    if (id == m_activo)
        co_return false;
    poner(m_cambiando, true, &Venues::cambiandoChanged);
    const quint64 numero = m_peticiones.numerar();
    const quint64 sesion = m_sesion;
    QPointer<Venues> yo(this);
    const Cuenta::Resultado r = co_await m_cuenta.post(rutaPerfil(QLatin1String("activar")), camposPerfil(id));
    if (!yo || yo->m_sesion != sesion)
        co_return false;
    yo->poner(yo->m_cambiando, false, &Venues::cambiandoChanged);
    if (r.estado != 200) {
        yo->m_avisos.setAviso(mensajeServicio(r.respuesta).value_or(L("No se pudo cambiar de venue.")));
        co_return false;
    }
    // The new venue becomes active through the state, as any other change does.
    yo->m_peticiones.aplicar(r.respuesta, numero);
    co_return true;
}

QCoro::Task<bool> Venues::pausar(QString id, bool pausado)
{
    const QString hecho = pausado ? L("⏸ Venue en pausa: su QR dice «Este lugar está en pausa».")
                                  : L("▶︎ Venue reactivado: su QR vuelve a recibir cuando lo actives.");
    co_return co_await accion(rutaPerfil(QLatin1String("pausar")), camposPausa(id, pausado), QString(), hecho);
}

QCoro::Task<bool> Venues::borrar(QString id)
{
    co_return co_await accion(rutaPerfil(QLatin1String("borrar")), camposPerfil(id), L("No se pudo borrar."),
                              L("Venue borrado: su QR ya no existe."));
}

// `fallo` empty: the status is said ("No se pudo (código 500).").
QCoro::Task<bool> Venues::accion(QString ruta, QList<QPair<QString, QString>> campos, QString fallo, QString hecho)
{
    const quint64 numero = m_peticiones.numerar();
    const quint64 sesion = m_sesion;
    QPointer<Venues> yo(this);
    const Cuenta::Resultado r = co_await m_cuenta.post(ruta, std::move(campos));
    // An answer for the member who left says nothing to the next one.
    if (!yo || yo->m_sesion != sesion)
        co_return false;
    if (r.estado != 200) {
        const QString porDefecto = fallo.isEmpty() ? L("No se pudo (código %lld).", qint64(r.estado)) : fallo;
        yo->m_avisos.setAviso(mensajeServicio(r.respuesta).value_or(porDefecto));
        co_return false;
    }
    yo->m_peticiones.aplicar(r.respuesta, numero);
    yo->m_avisos.setNota(hecho);
    co_return true;
}

QCoro::Task<Venues::Guardado> Venues::guardar(QString id, QJsonObject datos, std::optional<ConfigPeticiones> config,
                                              QJsonObject extra)
{
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        datos.insert(it.key(), it.value());
    if (config) {
        const QJsonDocument d = QJsonDocument::fromJson(config->json().toUtf8());
        if (d.isObject())
            datos.insert(QStringLiteral("config"), d.object());
    }
    if (!todoFinito(datos))
        co_return guardadoFallido(L("No se pudo preparar."));
    const QString texto = QString::fromUtf8(QJsonDocument(datos).toJson(QJsonDocument::Compact));

    const quint64 numero = m_peticiones.numerar();
    QPointer<Venues> yo(this);
    const Cuenta::Resultado r = co_await m_cuenta.post(rutaPerfil(QLatin1String("guardar")), camposGuardar(id, texto));
    if (r.estado != 200) {
        const QString porDefecto = L("No se pudo guardar (código %lld).", qint64(r.estado));
        co_return guardadoFallido(mensajeServicio(r.respuesta).value_or(porDefecto));
    }
    // The caller finds the model already up to date when it resumes.
    if (yo)
        yo->m_peticiones.aplicar(r.respuesta, numero);
    co_return guardadoDe(r.respuesta);
}
