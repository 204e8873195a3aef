/*
 * Posts to the service's DJ community routes and publishes the answers as the signed-in member's
 * state. A method that publishes notes the session number, and for a reloadable list also a
 * request number, before it waits on api(). After the wait it checks that the object still exists
 * and that the numbers still match, then writes the members and emits their signal. Signing out
 * raises the session number and empties the state, so answers still on their way fail that check.
 * Calls that look up one profile, one playlist or the unfiltered directory touch no member after
 * the wait and hand their result straight back.
 */
#include "community/areadjs.h"

#include "app/avisos.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "base/json.h"
#include "base/programa.h"
#include "playlists/misplaylists.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const QLatin1String kPlaylists("playlists");

QString unoCero(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// JSON has no text for an infinite or undefined number (the writer would put null in its place).
bool escribible(const QJsonValue& v)
{
    if (v.isDouble())
        return std::isfinite(v.toDouble());
    // Containers are searched to the bottom, so one bad number refuses the whole value: {"a": [1,
    // NaN]} gives false. An empty array or object passes, since all_of over nothing is true.
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        return std::all_of(a.begin(), a.end(), [](const QJsonValue& e) { return escribible(e); });
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        return std::all_of(o.begin(), o.end(), [](const QJsonValue& e) { return escribible(e); });
    }
    return true;
}

// R needs a static desde() that takes a QJsonObject; the records keep the order in which
// json::objetos() yields the objects.
template <typename R>
QList<R> registros(const QJsonValue& v)
{
    QList<R> r;
    for (const QJsonObject& o : json::objetos(v))
        r.append(R::desde(o));
    return r;
}

} // namespace

AreaDJs& AreaDJs::shared()
{
    return Programa::de<AreaDJs>();
}

AreaDJs::AreaDJs(Cuenta& cuenta, Avisos& avisos, Navegacion& nav, MisPlaylists& mis, EstadoVecinos& estado,
                 QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_avisos(avisos), m_nav(nav), m_mis(mis), m_estado(estado)
{
    connect(&cuenta, &Cuenta::dentroChanged, this, &AreaDJs::alCambiarSesion);
}

bool AreaDJs::perfilActivo() const
{
    // Only a JSON true counts: a missing key, the number 1 or the text "1" reads as switched off.
    return m_perfil.value(QLatin1String("activo")).isBool() && m_perfil.value(QLatin1String("activo")).toBool();
}

// --- Requests ------------------------------------------------------------------------------------

QCoro::Task<Cuenta::Resultado> AreaDJs::api(QString ruta, Campos campos)
{
    // Dropping the caller's "v" first leaves exactly one in the request: id=7, v=2 goes out as
    // id=7, v=1.
    campos.removeIf([](const QPair<QString, QString>& c) { return c.first == u"v"; });
    campos.append({QStringLiteral("v"), QStringLiteral("1")});
    co_return co_await m_cuenta.post(QStringLiteral("/app/djs/") + ruta, std::move(campos));
}

QString AreaDJs::mensaje(int estado, const QJsonObject& respuesta, const QString& base)
{
    // The service's own text wins at any status, 0 included, so the fallbacks below serve replies
    // without one.
    if (const auto m = json::texto(respuesta, QLatin1String("message")))
        return *m;
    if (estado == 0)
        return Red::sinRed();
    // For example, the base "No se pudo guardar" with status 500 reads "No se pudo guardar (código
    // 500)."
    return L("%@ (código %lld).", base, estado);
}

// --- Sign-out --------------------------------------------------------------------------------------

void AreaDJs::alCambiarSesion()
{
    // Signing in needs no work here: the state was emptied at sign-out, and the screens ask for
    // what they show.
    if (m_cuenta.dentro())
        return;
    // Raised before any signal below, so a request that a listener starts in response carries the
    // new number, while those asked earlier no longer pass vigente().
    ++m_sesion;
    // The next member must not see this one's lists, nor save this one's profile into their account.
    m_perfil = {};
    m_mias.clear();
    m_compartidas = 0;
    m_tope = kTope;
    Q_EMIT yoChanged();
    // Goes through the setter so that the copy held by m_estado is emptied as well.
    setSeguidas({});
    m_feedPls.clear();
    m_feedNoches.clear();
    m_sigo = 0;
    Q_EMIT feedChanged();
    m_djs.clear();
    m_destacados.clear();
    m_curadores.clear();
    m_plsSemana.clear();
    m_plsTipo = QStringLiteral("semana");
    m_generos.clear();
    m_paises.clear();
    m_directorioFallo = false;
    Q_EMIT directorioChanged();
    // A descubrir() still waiting will return at its session check without lowering the flag, so
    // it has to be lowered here or the directory would seem to load for ever.
    setCargando(false);
}

void AreaDJs::setCargando(bool v)
{
    if (m_cargando == v)
        return;
    m_cargando = v;
    Q_EMIT cargandoChanged();
}

void AreaDJs::setSeguidas(QList<PlaylistDJ> seguidas)
{
    m_seguidas = std::move(seguidas);
    QList<PlaylistSeguida> barra;
    barra.reserve(m_seguidas.size());
    // as_const keeps the loop from detaching the shared list, which would copy it for nothing.
    for (const PlaylistDJ& p : std::as_const(m_seguidas))
        barra.append({p.id, p.nombre, p.djNombre, p.djFoto, p.ordenImporta});
    // m_estado gets its reduced copy before the signal, so listeners of seguidasChanged find both
    // lists in agreement.
    m_estado.setSeguidas(barra);
    Q_EMIT seguidasChanged();
}

// --- The member's profile and sharing --------------------------------------------------------------

void AreaDJs::aplicarYo(const QJsonObject& r)
{
    // The answer replaces the state whole. A missing "perfil" gives an empty object, which
    // perfilActivo() reads as switched off.
    m_perfil = r.value(QLatin1String("perfil")).toObject();
    m_mias.clear();
    for (const QJsonObject& o : json::objetos(r.value(kPlaylists))) {
        const MiCompartida m = MiCompartida::desde(o);
        // Keyed by id: if the same id came twice, the later entry would stay.
        m_mias.insert(m.id, m);
    }
    m_compartidas = djs::entero(r, QLatin1String("compartidas"));
    // A reply that gives no usable limit falls back to kTope, 50, rather than to the limit of an
    // earlier reply.
    m_tope = ::entero(r.value(QLatin1String("tope"))).value_or(kTope);
    Q_EMIT yoChanged();
}

QCoro::Task<bool> AreaDJs::cargarYo()
{
    const quint64 sesion = m_sesion;
    // The pointer lives in the coroutine's frame and turns null if this object is destroyed during
    // the wait. It must be tested before vigente(), which reads a member. The other methods here
    // that use members after a wait follow the same order.
    QPointer<AreaDJs> yo(this);
    const Cuenta::Resultado r = co_await api(QStringLiteral("yo"));
    // A reply that does not read is a failed load, never an empty profile.
    if (!yo || !vigente(sesion) || r.estado != 200 || !r.legible)
        co_return false;
    aplicarYo(r.respuesta);
    co_return true;
}

QCoro::Task<QStringList> AreaDJs::guardarPerfil(QJsonObject datos)
{
    const quint64 sesion = m_sesion;
    QPointer<AreaDJs> yo(this);
    // Checked before anything is sent: a profile with such a number would otherwise reach the
    // service with null in its place.
    if (!escribible(datos))
        co_return QStringList{L("No se pudo preparar.")};
    const QByteArray json = QJsonDocument(datos).toJson(QJsonDocument::Compact);
    Campos campos{{QStringLiteral("datos"), QString::fromUtf8(json)}};
    const Cuenta::Resultado r = co_await api(QStringLiteral("yo/guardar"), std::move(campos));
    if (!yo)
        co_return QStringList();
    if (r.estado != 200)
        co_return QStringList{mensaje(r.estado, r.respuesta, L("No se pudo guardar"))};
    // The profile is applied only in the session that saved it, but the problems are returned
    // either way. A reply with status 200 can still list some in "errores".
    if (vigente(sesion))
        aplicarYo(r.respuesta);
    co_return djs::textos(r.respuesta, QLatin1String("errores"));
}

QCoro::Task<> AreaDJs::compartir(QString id, std::optional<bool> compartida, std::optional<bool> ordenImporta)
{
    const quint64 sesion = m_sesion;
    QPointer<AreaDJs> yo(this);
    // The service shares what it holds: a playlist it has not received yet goes up first.
    const std::optional<MiPlaylist> mia = m_mis.playlist(id);
    if (mia && mia->pendiente) {
        co_await m_mis.sincronizar();
        // The sync is a wait of its own, so the member may have left meanwhile; going on would
        // send this request under whoever is signed in now.
        if (!yo || !vigente(sesion))
            co_return;
    }
    Campos campos{{QStringLiteral("id"), id}};
    // An unset option is left out, which keeps "not asked" apart from "0". With compartida false
    // and ordenImporta unset, the request carries the id and compartida=0 alone.
    if (compartida)
        campos.append({QStringLiteral("compartida"), unoCero(*compartida)});
    if (ordenImporta)
        campos.append({QStringLiteral("orden_importa"), unoCero(*ordenImporta)});
    const Cuenta::Resultado r = co_await api(QStringLiteral("compartir"), std::move(campos));
    if (!yo || !vigente(sesion))
        co_return;
    if (r.estado != 200) {
        m_avisos.setAviso(mensaje(r.estado, r.respuesta, L("No se pudo compartir")));
        co_return;
    }
    const QJsonValue playlist = r.respuesta.value(QLatin1String("playlist"));
    // Just this playlist's entry is replaced; the others stay as cargarYo() or earlier calls left
    // them.
    if (playlist.isObject()) {
        const MiCompartida m = MiCompartida::desde(playlist.toObject());
        m_mias.insert(m.id, m);
    }
    // Without a count in the reply the previous one stands.
    if (const auto n = ::entero(r.respuesta.value(QLatin1String("compartidas"))))
        m_compartidas = *n;
    Q_EMIT yoChanged();
    // The service's note goes before the built-in ones. When only ordenImporta was given and the
    // service sends no note, nothing is shown.
    const QString aviso = djs::texto(r.respuesta, QLatin1String("aviso"));
    if (!aviso.isEmpty())
        m_avisos.setNota(aviso);
    else if (compartida)
        m_avisos.setNota(*compartida ? L("Compartida en tu perfil de DJ, en tu orden.") : L("Ya no se comparte."));
}

// --- Following, the feed, the directory ------------------------------------------------------------

QCoro::Task<bool> AreaDJs::cargarSeguidas()
{
    const quint64 sesion = m_sesion;
    // Numbered before the wait. If calls 1 and 2 overlap, the answer to 1 finds m_vezSeguidas at 2
    // and is dropped, whichever arrives first.
    const quint64 vez = ++m_vezSeguidas;
    QPointer<AreaDJs> yo(this);
    const Cuenta::Resultado r = co_await api(QStringLiteral("playlists-seguidas"));
    if (!yo || r.estado != 200 || !r.legible)
        co_return false;
    // The result says that the service answered, so it is true even though this list is out of
    // date and is not applied.
    if (!vigente(sesion) || vez != m_vezSeguidas)
        co_return true;
    QList<PlaylistDJ> seguidas = registros<PlaylistDJ>(r.respuesta.value(kPlaylists));
    QSet<qint64> yaNo;
    const QJsonValue lista = r.respuesta.value(QLatin1String("ya_no"));
    for (const QJsonValue& v : lista.toArray()) {
        if (const auto n = ::entero(v))
            yaNo.insert(*n);
    }
    // The ids in "ya_no" are taken out of the list that came with them: playlists 4, 7 and 9 with
    // "ya_no" [7] leave 4 and 9, in the same order.
    if (!yaNo.isEmpty())
        seguidas.removeIf([&yaNo](const PlaylistDJ& p) { return yaNo.contains(p.id); });
    setSeguidas(std::move(seguidas));
    co_return true;
}

QCoro::Task<> AreaDJs::cargarFeed()
{
    const quint64 sesion = m_sesion;
    const quint64 vez = ++m_vezFeed;
    QPointer<AreaDJs> yo(this);
    // Build before the await: GCC 12 mishandles string literals in braced lists inside co_await.
    Campos campos{{QStringLiteral("dias"), QStringLiteral("30")}};
    const Cuenta::Resultado r = co_await api(QStringLiteral("feed"), std::move(campos));
    // A failed or outdated load changes nothing and emits nothing, so the feed on screen stays.
    if (!yo || !vigente(sesion) || vez != m_vezFeed || r.estado != 200 || !r.legible)
        co_return;
    m_feedPls = registros<PlaylistDJ>(r.respuesta.value(kPlaylists));
    m_feedNoches = registros<NocheDJ>(r.respuesta.value(QLatin1String("noches")));
    m_sigo = djs::entero(r.respuesta, QLatin1String("sigo"));
    Q_EMIT feedChanged();
}

QCoro::Task<> AreaDJs::descubrir(QString genero, QString pais, QString region, QString q)
{
    const quint64 sesion = m_sesion;
    const quint64 vez = ++m_vezDescubrir;
    QPointer<AreaDJs> yo(this);
    setCargando(true);
    Campos campos;
    // The pointers refer to the parameters, which live in the coroutine's frame, so no text is
    // copied until a filter is used.
    const std::pair<const char*, const QString*> filtros[] = {
        {"genero", &genero}, {"pais", &pais}, {"region", &region}, {"q", &q}};
    for (const auto& [clave, valor] : filtros) {
        // With pais "CL" and the other three empty, the request carries pais=CL and no empty
        // fields.
        if (!valor->isEmpty())
            campos.append({QString::fromLatin1(clave), *valor});
    }
    const Cuenta::Resultado r = co_await api(QStringLiteral("descubrir"), std::move(campos));
    // A newer query is running: the list it brings is the one to show, and it is still loading.
    if (!yo || !vigente(sesion) || vez != m_vezDescubrir)
        co_return;
    // On failure the old lists stay and only the failure mark changes.
    const bool leida = r.estado == 200 && r.legible;
    if (leida) {
        const QJsonObject& o = r.respuesta;
        m_djs = registros<DJMini>(o.value(QLatin1String("djs")));
        m_destacados = registros<DJMini>(o.value(QLatin1String("destacados")));
        m_curadores = registros<DJMini>(o.value(QLatin1String("curadores")));
        m_plsSemana = registros<PlaylistDJ>(o.value(kPlaylists));
        m_plsTipo = json::texto(o, QLatin1String("playlists_tipo")).value_or(QStringLiteral("semana"));
        const QJsonObject filtrosServicio = o.value(QLatin1String("filtros")).toObject();
        m_generos = djs::generosDe(filtrosServicio);
        m_paises = djs::paisesDe(filtrosServicio);
    }
    // Written on success too, so a good answer clears the mark of an earlier failure.
    m_directorioFallo = !leida;
    Q_EMIT directorioChanged();
    // Lowered after the directory signal, so that whoever waits for the end of loading finds the
    // new lists already in place.
    setCargando(false);
}

QCoro::Task<std::optional<QList<DJMini>>> AreaDJs::todosLosDJs()
{
    // Asks without raising m_vezDescubrir, so a directory query that a screen has under way is not
    // superseded. No member is used after the wait, hence no check of the object or the session.
    const Cuenta::Resultado r = co_await api(QStringLiteral("descubrir"));
    if (r.estado != 200 || !r.legible)
        co_return std::nullopt;
    co_return registros<DJMini>(r.respuesta.value(QLatin1String("djs")));
}

QCoro::Task<std::optional<bool>> AreaDJs::seguirDJ(QString dj, bool seguir)
{
    const quint64 sesion = m_sesion;
    QPointer<AreaDJs> yo(this);
    Campos campos{{QStringLiteral("dj"), dj}, {QStringLiteral("seguir"), unoCero(seguir)}};
    const Cuenta::Resultado r = co_await api(QStringLiteral("seguir"), std::move(campos));
    // A member who has left gets no warning about a request made before signing out.
    if (!yo || !vigente(sesion))
        co_return std::nullopt;
    if (r.estado != 200) {
        m_avisos.setAviso(mensaje(r.estado, r.respuesta, L("No se pudo seguir")));
        co_return std::nullopt;
    }
    // Not awaited: the call answers before the feed is fresh.
    cargarFeed();
    co_return djs::booleano(r.respuesta.value(QLatin1String("siguiendo")));
}

QCoro::Task<std::optional<bool>> AreaDJs::seguirPlaylist(qint64 id, bool seguir)
{
    const quint64 sesion = m_sesion;
    QPointer<AreaDJs> yo(this);
    Campos campos{{QStringLiteral("id"), QString::number(id)}, {QStringLiteral("seguir"), unoCero(seguir)}};
    const Cuenta::Resultado r = co_await api(QStringLiteral("playlist/seguir"), std::move(campos));
    if (!yo || !vigente(sesion))
        co_return std::nullopt;
    if (r.estado != 200) {
        m_avisos.setAviso(mensaje(r.estado, r.respuesta, L("No se pudo seguir la playlist")));
        co_return std::nullopt;
    }
    // Awaited so that seguidas() is refreshed before the caller goes on. Its result is ignored:
    // the follow itself has already succeeded. Only the local reply is read afterwards, so no
    // second check of the object is needed.
    co_await cargarSeguidas();
    co_return djs::booleano(r.respuesta.value(QLatin1String("siguiendo")));
}

// --- One DJ, one playlist --------------------------------------------------------------------------

QCoro::Task<AreaDJs::Perfil> AreaDJs::perfilDe(QString dj)
{
    Campos campos{{QStringLiteral("dj"), dj}};
    const Cuenta::Resultado r = co_await api(QStringLiteral("perfil"), std::move(campos));
    // Tested first, so a 404 gets this text even when the reply brings a message of its own.
    if (r.estado == 404)
        co_return Perfil{std::nullopt, L("Ese DJ no tiene su perfil activo.")};
    const QJsonValue perfil = r.respuesta.value(QLatin1String("dj"));
    // A status of 200 without a "dj" object is not a profile; it falls through to the error text,
    // so one of the two fields is set on each path.
    if (r.estado == 200 && perfil.isObject())
        co_return Perfil{perfil.toObject(), std::nullopt};
    co_return Perfil{std::nullopt, mensaje(r.estado, r.respuesta, L("No se pudo abrir el perfil"))};
}

QCoro::Task<AreaDJs::Abierta> AreaDJs::playlist(qint64 id)
{
    Campos campos{{QStringLiteral("id"), QString::number(id)}};
    const Cuenta::Resultado r = co_await api(QStringLiteral("playlist"), std::move(campos));
    if (r.estado == 404)
        co_return Abierta{std::nullopt, L("Esa playlist ya no se comparte.")};
    const QJsonValue playlist = r.respuesta.value(QLatin1String("playlist"));
    // As with profiles, a 200 without a playlist object ends in the error below.
    if (r.estado == 200 && playlist.isObject())
        co_return Abierta{PlaylistDJ::desde(playlist.toObject()), std::nullopt};
    co_return Abierta{std::nullopt, mensaje(r.estado, r.respuesta, L("No se pudo abrir la playlist"))};
}

QCoro::Task<std::optional<bool>> AreaDJs::gustaPlaylist(qint64 id, bool megusta)
{
    const quint64 sesion = m_sesion;
    QPointer<AreaDJs> yo(this);
    Campos campos{{QStringLiteral("id"), QString::number(id)}, {QStringLiteral("megusta"), unoCero(megusta)}};
    const Cuenta::Resultado r = co_await api(QStringLiteral("playlist/megusta"), std::move(campos));
    if (!yo || !vigente(sesion))
        co_return std::nullopt;
    if (r.estado != 200) {
        m_avisos.setAviso(mensaje(r.estado, r.respuesta, L("No se pudo")));
        co_return std::nullopt;
    }
    // The new like goes back to the caller alone; no published list is changed or reloaded.
    co_return djs::booleano(r.respuesta.value(QLatin1String("me_gusta")));
}

QCoro::Task<bool> AreaDJs::copiar(PlaylistDJ p)
{
    const quint64 sesion = m_sesion;
    QPointer<AreaDJs> yo(this);
    Campos campos{{QStringLiteral("id"), QString::number(p.id)}};
    const Cuenta::Resultado r = co_await api(QStringLiteral("playlist/copiar"), std::move(campos));
    // Worked out before the checks, so the caller learns whether the service took the copy even if
    // this object or the session is gone.
    const bool tomada = r.estado == 200;
    if (!yo || !vigente(sesion))
        co_return tomada;
    if (!tomada) {
        m_avisos.setAviso(mensaje(r.estado, r.respuesta, L("No se pudo guardar la copia")));
        co_return false;
    }
    // The copy is made on the service; the sync brings it here.
    co_await m_mis.sincronizar();
    // The copy already exists on the service by now, so the result is true although there is no
    // longer anyone to show it to.
    if (!yo || !vigente(sesion))
        co_return true;
    const QJsonObject copia = r.respuesta.value(QLatin1String("playlist")).toObject();
    // The section opens only if the sync really brought the playlist; if not, the member stays
    // where they are and still gets the note.
    if (const auto id = json::texto(copia, QLatin1String("id")); id && m_mis.playlist(*id))
        m_nav.setSeccion(Seccion::miPlaylist(*id));
    // The service may have named the copy differently; the original's name serves when the reply
    // gives none.
    const QString nombre = json::texto(copia, QLatin1String("nombre")).value_or(p.nombre);
    m_avisos.setNota(L("«%@» guardada en Mis playlists, en el orden de %@. No se bajó nada.", nombre, p.djNombre));
    co_return true;
}

QCoro::Task<> AreaDJs::reportar(QString tipo, QString id, QString motivo, QString texto)
{
    const quint64 sesion = m_sesion;
    QPointer<AreaDJs> yo(this);
    Campos campos{{QStringLiteral("tipo"), tipo},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("motivo"), motivo},
                  {QStringLiteral("texto"), texto}};
    const Cuenta::Resultado r = co_await api(QStringLiteral("reportar"), std::move(campos));
    if (!yo || !vigente(sesion))
        co_return;
    // Success is confirmed with the service's own words when it sends some, and a failure is shown
    // as a warning instead of a note.
    if (r.estado == 200)
        m_avisos.setNota(json::texto(r.respuesta, QLatin1String("message")).value_or(L("Gracias: lo revisamos.")));
    else
        m_avisos.setAviso(mensaje(r.estado, r.respuesta, L("No se pudo mandar el aviso")));
}
