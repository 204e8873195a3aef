/*
 * Loads the pool's folders and tracks, merges engine searches with the music site's songs, and
 * finds the address from which a track can be opened. The coroutines wait for the service or the
 * engine and pass the reply to static functions, which turn it into records or a Direccion without
 * touching the object. The shared state is the folder list and the flag of a failed load, both
 * written by cargarCarpetas() and used by alVolverLaRed() for a retry. Because the object may be
 * gone after a wait, coroutines that use members afterwards check a QPointer first.
 */
#include "catalogo.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "base/anotar.h"
#include "base/enfondo.h"
#include "base/json.h"
#include "catalogue/cancionesmusica.h"
#include "catalogue/descargas.h"
#include "catalogue/limpiarnombrecarpeta.h"
#include "catalogue/zenobra.h"
#include "platform/volumenes.h"
#include "base/programa.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QSet>

namespace {

const QString kPrefijoCrate = QStringLiteral("@crate:");
// The limit itself still counts as small: 2000 tracks are converted in place, 2001 go to a worker
// thread.
constexpr qsizetype kTemasAparte = 2000;

using json::objetos;
using json::texto;

// A track's id as the service sends it, whatever its JSON type.
QString comoTexto(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        // Whole numbers are written as plain digits, so 1234567 becomes "1234567" and not
        // "1.234567e+06". Other numbers get 17 significant digits, enough to tell any two doubles
        // apart.
        if (const auto n = json::enteroEstricto(v))
            return QString::number(*n);
        return QString::number(v.toDouble(), 'g', 17);
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        // Null, a missing value, an array or an object gives an empty id, which temasDe() takes as
        // a reason to skip the track.
        return {};
    }
}

bool exito(int estado)
{
    return estado >= 200 && estado <= 299;
}

// Cuts two characters without looking at them, enough for the "a_" that CancionesMusica puts
// before a video id: "a_abcdefghijk" gives "abcdefghijk". An id of two characters or fewer gives
// an empty string.
QString sinPrefijo(const QString& id)
{
    return id.mid(2);
}

} // namespace

Catalogo& Catalogo::shared()
{
    return Programa::de<Catalogo>();
}

// The three neighbours are kept as references, so they must outlive the catalogue.
Catalogo::Catalogo(Cuenta& cuenta, Navegacion& navegacion, Descargas& descargas, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_navegacion(navegacion), m_descargas(descargas)
{
}

// An entry needs both an id and a name and is otherwise left out; the remaining fields are
// optional, and a missing count becomes 0.
QList<Catalogo::Carpeta> Catalogo::carpetasDe(const QJsonObject& respuesta)
{
    QList<Carpeta> carpetas;
    for (const QJsonObject& o : objetos(respuesta.value(QStringLiteral("folders")))) {
        const auto id = texto(o, QStringLiteral("id"));
        const auto nombre = texto(o, QStringLiteral("name"));
        // "@sep" entries are the separator lines of the service's own menu.
        if (!id || !nombre || id->startsWith(QStringLiteral("@sep")))
            continue;
        Carpeta c;
        c.id = *id;
        c.nombre = limpiarNombreCarpeta(*nombre);
        c.cuantos = json::enteroEstricto(o.value(QStringLiteral("count"))).value_or(0);
        c.dj = texto(o, QStringLiteral("dj"));
        c.djId = json::enteroEstricto(o.value(QStringLiteral("dj_id")));
        // An empty avatar is stored as none, so readers have one case to test instead of two.
        if (const auto foto = texto(o, QStringLiteral("dj_avatar")); foto && !foto->isEmpty())
            c.djFoto = foto;
        carpetas.append(c);
    }
    return carpetas;
}

// Uses no member, which is what lets cargarTemasDePool() run it on a worker thread; keep it that
// way. Only a missing id drops a track, other absent fields take a default.
QList<Tema> Catalogo::temasDe(const QJsonObject& respuesta)
{
    QList<Tema> temas;
    for (const QJsonObject& o : objetos(respuesta.value(QStringLiteral("tracks")))) {
        Tema t;
        t.id = comoTexto(o.value(QStringLiteral("id")));
        if (t.id.isEmpty())
            continue;
        t.origen = Origen::pool;
        t.titulo = texto(o, QStringLiteral("title")).value_or(QString());
        t.artista = texto(o, QStringLiteral("artist")).value_or(QString());
        t.version = texto(o, QStringLiteral("remix")).value_or(QString());
        t.genero = texto(o, QStringLiteral("genre")).value_or(QString());
        t.bpm = json::enteroEstricto(o.value(QStringLiteral("bpm"))).value_or(0);
        t.portada = texto(o, QStringLiteral("cover"));
        // An absent field compares unequal to 1, so a track counts as audio unless the service
        // says otherwise.
        t.esVideo = json::numero(o, QStringLiteral("video")) == 1;
        t.ext = texto(o, QStringLiteral("ext")).value_or(QStringLiteral("mp3"));
        t.duracion = json::numero(o, QStringLiteral("length")).value_or(0);
        t.plays30 = entero(o.value(QStringLiteral("plays30")));
        t.descargas30 = entero(o.value(QStringLiteral("descargas30")));
        temas.append(t);
    }
    return temas;
}

// The optional carries three cases. Nothing: songs were not asked for, so all audio is followed by
// all videos. A filled list: the songs replace the engine's audio. An empty list: the engine's
// audio stands in, filtered by title. In the last two, videos follow unless their song is already
// listed.
QList<Tema> Catalogo::mezclar(const QList<Tema>& delMotor, const std::optional<QList<Tema>>& canciones)
{
    QList<Tema> audio;
    QList<Tema> videos;
    for (const Tema& t : delMotor)
        (t.esVideo ? videos : audio).append(t);

    QList<Tema> r;
    if (!canciones) {
        r = audio;
        r.append(videos);
        return r;
    }
    if (!canciones->isEmpty()) {
        r = *canciones;
    } else {
        // Without the music site, only the engine's official audio uploads stand in for songs.
        static const QStringList kSi{QStringLiteral("official audio"), QStringLiteral("audio oficial")};
        static const QStringList kNo{QStringLiteral("video"), QStringLiteral("visualizer"),
                                     QStringLiteral("visualiser"), QStringLiteral("lyric"), QStringLiteral("letra")};
        for (const Tema& t : audio) {
            const QString titulo = t.titulo.toLower();
            const auto en = [&titulo](const QString& s) { return titulo.contains(s); };
            // A title needs one phrase of kSi and no word of kNo: "Tema (Official Audio)" stays,
            // "Tema (Official Audio) - Lyric Video" is dropped because of "lyric" and "video".
            // Titles are lower-cased first since the phrases are.
            if (std::any_of(kSi.begin(), kSi.end(), en) && std::none_of(kNo.begin(), kNo.end(), en))
                r.append(t);
        }
    }
    // The video of a song already listed would be the same recording twice.
    QSet<QString> yaEstan;
    // Song ids are compared without their prefix against the bare ids of the videos: a song
    // "a_abcdefghijk" removes the video "abcdefghijk".
    for (const Tema& t : std::as_const(r))
        yaEstan.insert(sinPrefijo(t.id));
    for (const Tema& v : std::as_const(videos)) {
        if (!yaEstan.contains(v.id))
            r.append(v);
    }
    return r;
}

// The address is examined before the status, so an answer that carries a "url" text is settled by
// that text alone. Without one, status 0 means no network, then the service's own message is
// preferred to the texts written here.
Direccion Catalogo::direccionDePool(int estado, const QJsonObject& respuesta)
{
    if (const auto url = texto(respuesta, QStringLiteral("url"))) {
        // Strict mode makes a malformed address invalid, where the tolerant mode would try to
        // repair it.
        const QUrl u(*url, QUrl::StrictMode);
        // A "file:" or other local address would make a download copy a file of this computer.
        const QString esquema = u.scheme().toLower();
        // The host is tested apart because a URL can be valid without one, as "http:/tema" is.
        if (u.isValid() && !u.host().isEmpty() && (esquema == u"http" || esquema == u"https"))
            return Direccion::ok(u);
        // The service did answer, with an address the program does not open: say so.
        return Direccion::fallo(
            texto(respuesta, QStringLiteral("message")).value_or(L("El servidor dio una dirección que no se puede abrir.")));
    }
    if (estado == 0)
        return Direccion::fallo(Red::sinRed());
    if (const auto mensaje = texto(respuesta, QStringLiteral("message")))
        return Direccion::fallo(*mensaje);
    if (estado == 503)
        return Direccion::fallo(L("Este tema no está disponible por ahora."));
    return Direccion::fallo(L("No se pudo abrir el tema (error %lld).", qint64(estado)));
}

// Tells two failures apart: the volume is there but the file is not, or the volume itself is
// absent. The order matters, since the second message asks for a disk to be connected.
Direccion Catalogo::direccionDeBiblioteca(const QString& ruta)
{
    if (QFileInfo(ruta).isFile())
        return Direccion::ok(QUrl::fromLocalFile(ruta));
    if (plataforma::volumenPresente(ruta))
        return Direccion::fallo(L("Ese archivo ya no está en tu disco."));
    // The name shown is what follows the last slash, so "/Volumes/USB" gives "USB". Without a
    // slash lastIndexOf() returns -1, the cut starts at 0 and the whole text is used.
    const QString volumen = plataforma::volumen(ruta).value_or(QString());
    return Direccion::fallo(L("Ese tema está en el disco «%@», que no está conectado.",
                              volumen.mid(volumen.lastIndexOf(u'/') + 1)));
}

QCoro::Task<bool> Catalogo::cargarCarpetas()
{
    // Taken before the wait, since the catalogue may be destroyed during it; members may be
    // touched only after this pointer has been tested.
    QPointer<Catalogo> yo(this);
    const QList<QPair<QString, QString>> consulta{{QStringLiteral("app"), QStringLiteral("1")}};
    const Cuenta::Resultado r = co_await m_cuenta.get(QStringLiteral("/vdj/folders"), consulta);
    // Ended unanswered as the program quits: not a failure to note nor to retry.
    if (!yo || r.anulada)
        co_return false;
    // One failed call must not empty the sidebar until the next start.
    if (!exito(r.estado) || !r.respuesta.value(QStringLiteral("folders")).isArray()) {
        // A success status without a "folders" array lands here too. The old list stays in place
        // and the flag lets alVolverLaRed() ask again.
        m_carpetasFallidas = true;
        anotar(QStringLiteral("No se cargaron las carpetas del pool (") + QString::number(r.estado) + u')');
        co_return false;
    }
    m_carpetasFallidas = false;
    // The list is replaced before the signal, so whoever reads carpetas() in response sees the new
    // one.
    m_carpetas = carpetasDe(r.respuesta);
    Q_EMIT carpetasChanged();
    co_return true;
}

// The returned task is dropped: a QCoro task starts when called and goes on without its handle.
// The outcome shows in the flag and in carpetasChanged().
void Catalogo::alVolverLaRed()
{
    if (m_carpetasFallidas)
        cargarCarpetas();
}

QCoro::Task<Catalogo::Carga> Catalogo::cargarTemasDePool(std::optional<QString> carpeta, std::optional<QString> q,
                                                         qint64 limite)
{
    Cuenta::Consulta consulta{{QStringLiteral("limit"), QString::number(limite)}};
    if (carpeta)
        consulta.append({QStringLiteral("genero"), *carpeta});
    if (q && !q->isEmpty())
        consulta.append({QStringLiteral("q"), *q});
    // What follows the wait uses only locals and static functions, so no QPointer is needed here;
    // using a member below would call for one.
    const Cuenta::Resultado r = co_await m_cuenta.get(QStringLiteral("/vdj/tracks"), consulta);
    Carga carga;
    carga.estado = r.estado;
    if (!exito(r.estado) || !r.respuesta.value(QStringLiteral("tracks")).isArray()) {
        // With status 0 the fallback is the no-network text, since there is no code worth showing;
        // otherwise the fallback names the code. In both cases a message in the reply goes first.
        carga.error = r.estado == 0 ? texto(r.respuesta, QStringLiteral("message")).value_or(Red::sinRed())
                                    : texto(r.respuesta, QStringLiteral("message"))
                                          .value_or(L("No se pudo cargar la lista (error %lld).", qint64(r.estado)));
        co_return carga;
    }
    // Thousands of tracks are turned into records off the window's thread.
    if (r.respuesta.value(QStringLiteral("tracks")).toArray().size() > kTemasAparte) {
        // The lambda keeps its own copy of the reply, so the worker depends neither on this
        // coroutine's locals nor on the object.
        QFuture<QList<Tema>> trabajo = QtConcurrent::run(&enFondo(), [o = r.respuesta] { return temasDe(o); });
        carga.temas = co_await trabajo;
    } else {
        carga.temas = temasDe(r.respuesta);
    }
    co_return carga;
}

QCoro::Task<QList<Tema>> Catalogo::temasDePool(std::optional<QString> carpeta, std::optional<QString> q, qint64 limite)
{
    const Carga carga = co_await cargarTemasDePool(std::move(carpeta), std::move(q), limite);
    co_return carga.temas;
}

QCoro::Task<QList<Tema>> Catalogo::temasDeZenobra(QString q, bool canciones, Corte corte)
{
    if (!Red::shared().conectada())
        co_return QList<Tema>{};
    // Both searches run at once; the merge waits for the two.
    std::optional<QCoro::Task<std::optional<QList<Tema>>>> musica;
    // Calling buscar() starts the request at once, before the engine runs; the wait for its result
    // comes later. The optional stays empty when songs are not wanted, so no request is made.
    if (canciones)
        musica.emplace(CancionesMusica::buscar(q));
    const QStringList argumentos{QStringLiteral("search"), q};
    // The cut-off goes to the engine alone; the music search keeps its own time limit.
    const QString salida = co_await Zenobra::correr(argumentos, std::move(corte));
    const QList<Tema> delMotor = Zenobra::temasDeBusqueda(salida);
    std::optional<QList<Tema>> deMusica;
    // mezclar() thus receives nothing only when songs were not asked for; a failed music search
    // reaches it as an empty list.
    if (musica) {
        deMusica = co_await std::move(*musica);
        // An absent answer counts as an empty one: the engine's official audio stands in.
        if (!deMusica)
            deMusica = QList<Tema>{};
    }
    co_return mezclar(delMotor, deMusica);
}

// The meaning of tema.id depends on the origin: the pool's file id, the id the engine resolves, or
// a path on disk. `bajar` changes only the pool's request.
QCoro::Task<Direccion> Catalogo::direccion(Tema tema, bool bajar)
{
    switch (tema.origen) {
    case Origen::pool: {
        Cuenta::Consulta consulta{{QStringLiteral("file"), tema.id}};
        if (bajar)
            consulta.append({QStringLiteral("bajar"), QStringLiteral("1")});
        const Cuenta::Resultado r = co_await m_cuenta.get(QStringLiteral("/vdj/resolve"), consulta);
        co_return direccionDePool(r.estado, r.respuesta);
    }
    case Origen::zenobra: {
        if (Red::simulada())
            co_return Direccion::fallo(Red::sinRed());
        const QStringList argumentos{QStringLiteral("resolve"), tema.id};
        const QString salida = co_await Zenobra::correr(argumentos);
        co_return Zenobra::direccionDeResolve(salida);
    }
    case Origen::vdj:
        co_return direccionDeBiblioteca(tema.id);
    }
    // Reached only if origen holds a value outside the three cases, each of which returns.
    co_return Direccion::fallo(Red::sinRed());
}

// The folder is taken by value: its name and id are needed after the waits, when cargarCarpetas()
// may already have replaced the list it came from.
QCoro::Task<> Catalogo::borrarCrate(Carpeta carpeta)
{
    if (!carpeta.id.startsWith(kPrefijoCrate) || carpeta.dj)
        co_return;
    QPointer<Catalogo> yo(this);
    // The service gets the part after the prefix: "@crate:12" is sent as "12".
    const QList<QPair<QString, QString>> consulta{{QStringLiteral("crate"), carpeta.id.mid(kPrefijoCrate.size())}};
    const Cuenta::Resultado r = co_await m_cuenta.get(QStringLiteral("/vdj/crate-del"), consulta);
    if (!yo)
        co_return;
    // The section is read after the wait because the user may have moved on meanwhile; only a
    // screen showing this very crate is sent back to the start, before the list is reloaded.
    if (const auto& s = m_navegacion.seccion(); s && s->caso == Seccion::Caso::carpeta) {
        if (const CarpetaPool* mostrada = s->como<CarpetaPool>(); mostrada && mostrada->id == carpeta.id)
            m_navegacion.setSeccion(Seccion::de(Seccion::Caso::inicio));
    }
    co_await cargarCarpetas();
    // Tested a second time because the reload is another wait during which the object can go.
    if (!yo)
        co_return;
    // The note reports the deletion's own status, not the reload's, and only an exact 200 counts
    // as deleted.
    m_descargas.avisos().setNota(r.estado == 200 ? L("Crate «%@» borrada.", carpeta.nombre)
                                        : L("No se pudo borrar «%@» (código %lld).", carpeta.nombre, qint64(r.estado)));
}
