/*
 * Runs three phases of the app walkthrough over the playlist, offline copy and download models and
 * logs what each one saw, some of it as CHEQUEO lines that end in OK or FALLA. The free functions
 * judge values handed to them and reach the disk through a predicate; the class gathers those
 * values between waits. Poner() gives the phases to GuionApp, which starts them later. Each phase
 * is a coroutine that keeps a QPointer to its own object and looks at it after an await before
 * touching a member again, ending with false if the object has gone.
 */
#include "walkthroughs/guionapp_comprobaciones.h"

#include "app/avisos.h"
#include "app/claves.h"
#include "app/cuenta.h"
#include "app/preferencias.h"
#include "base/enfondo.h"
#include "catalogue/ajustes.h"
#include "catalogue/descargas.h"
#include "catalogue/zenobra.h"
#include "playlists/copiasplaylists.h"
#include "playlists/misplaylists.h"
#include "walkthroughs/describir.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"
#include "walkthroughs/textoswift.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonValue>
#include <QPointer>
#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// A missing file is written as "nil", so the line still shows that a path was asked for.
QString ruta(const std::optional<QString>& archivo)
{
    return archivo.value_or(QStringLiteral("nil"));
}

} // namespace

namespace comprobaciones {

// The first track with the key decides; a second one with the same key is not looked at.
bool fueraDeDisco(const QString& clave, const QList<Tema>& temas, const EnDisco& enDisco)
{
    for (const Tema& t : temas) {
        if (t.clave() == clave)
            return !enDisco(t);
    }
    return true;
}

// Ends at the first key whose track has a file. With no transfer running there is nothing to
// disprove, and the answer is true.
bool aMediasNoTerminan(const QStringList& enCurso, const QList<Tema>& temas, const EnDisco& enDisco)
{
    for (const QString& clave : enCurso) {
        if (!fueraDeDisco(clave, temas, enDisco))
            return false;
    }
    return true;
}

// With 1, 2, 3 and 4 in `bajadas`, 1 and 2 in `apartadas`, and 1, 2 and 22 in `quedan`, the files
// of 1, 2 and 22 must exist and those of 3 and 4 must not.
bool papeleraSoloLoDecidido(const QStringList& bajadas, const QStringList& apartadas, const QList<Tema>& quedan,
                            const QList<Tema>& temas, const EnDisco& enDisco)
{
    for (const Tema& t : quedan) {
        if (!enDisco(t))
            return false;
    }
    for (const QString& clave : bajadas) {
        if (!apartadas.contains(clave) && !fueraDeDisco(clave, temas, enDisco))
            return false;
    }
    return true;
}

std::optional<qint64> entero(const QJsonValue& valor)
{
    // Qt's isDouble() holds for every JSON number, whole ones included, so this turns away just
    // the other types.
    if (!valor.isDouble())
        return std::nullopt;
    const double d = valor.toDouble();
    // Beyond 2^63 a double no longer names one whole number.
    constexpr double kTope = 9223372036854775808.0;
    // The two ends differ because -2^63 fits in a qint64 and 2^63 does not. So 3.0 gives 3, while
    // 3.5 gives nothing.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= kTope || d < -kTope)
        return std::nullopt;
    // Read from the value again rather than cast from `d`: an integer that Qt holds in 64 bits
    // keeps digits a double loses, such as the last one of 9007199254740993.
    return valor.toInteger();
}

// Compares two optionals, so any change fails, a fall as well as a rise. A counter absent from
// both readings counts as equal; absent from one of them, it does not.
bool servidorNoSube(const QJsonObject& antes, const QJsonObject& despues)
{
    const QString clave = QStringLiteral("resolve_bajar");
    return entero(antes.value(clave)) == entero(despues.value(clave));
}

QString marcasEnDisco(const QList<Tema>& temas, const EnDisco& enDisco)
{
    QString r;
    for (const Tema& t : temas)
        r += enDisco(t) ? u'\u2713' : u'\u00B7';
    return r;
}

QStringList archivosEn(const QString& carpeta)
{
    const QDir base(carpeta);
    QStringList r;
    // AllEntries brings folders as well as files, and Hidden brings the names that begin with a
    // dot.
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relativa = base.relativeFilePath(it.next());
        // The dot is looked for in the whole relative path: "a.b/c" is listed although "c" has
        // none, and "a/c" is not.
        if (!relativa.endsWith(u'/') && relativa.contains(u'.'))
            r << relativa;
    }
    // The iterator promises no order; sorting lets the lines of two runs be compared.
    r.sort();
    return r;
}

// The match needs exactly one space after the colon, as in "id": "abc". The closing quote is what
// keeps "abc" from matching "abcd".
bool enCache(const QString& salida, const QString& id)
{
    return salida.contains(QStringLiteral("\"id\": \"") + id + u'"');
}

Tema video(const QString& id, const QString& etiqueta)
{
    Tema t;
    t.id = id;
    t.origen = Origen::zenobra;
    t.titulo = QStringLiteral("QA calidad ") + etiqueta;
    t.artista = QStringLiteral("QA");
    t.esVideo = true;
    t.ext = QStringLiteral("mp4");
    return t;
}

} // namespace comprobaciones

// The models are held by reference and not owned, so they have to outlive this object.
ComprobacionesApp::ComprobacionesApp(Guion& guion, GuionApp& app, MisPlaylists& mis, CopiasPlaylists& copias,
                                     Descargas& dl, Ajustes& ajustes, Preferencias& preferencias, Cuenta& cuenta,
                                     QObject* parent)
    : QObject(parent), m_guion(guion), m_app(app), m_mis(mis), m_copias(copias), m_dl(dl), m_ajustes(ajustes),
      m_preferencias(preferencias), m_cuenta(cuenta)
{
}

ComprobacionesApp::~ComprobacionesApp() = default;

// The callbacks hold a bare `this`, and a phase makes its QPointer only once it has begun. So the
// object must still exist when a phase is started; the pointer covers its end during the run.
void ComprobacionesApp::poner()
{
    m_app.ponerFase(QStringLiteral("cancelar"), [this] { return cancelar(); });
    m_app.ponerFase(QStringLiteral("borrar"), [this] { return borrar(); });
    m_app.ponerFase(QStringLiteral("calidad"), [this] { return calidad(); });
}

QCoro::Task<QJsonObject> ComprobacionesApp::contador()
{
    // The status does not matter: a failed request is the empty object, and the lines show it.
    const QString camino = QStringLiteral("/qa/contador");
    const Cuenta::Resultado r = co_await m_cuenta.get(camino);
    co_return r.respuesta;
}

// `id` is taken by value because it is read after the await, when a reference to the caller's
// string might no longer hold.
QCoro::Task<bool> ComprobacionesApp::enCacheDelMotor(QString id)
{
    QStringList argumentos{QStringLiteral("cached")};
    const QString salida = co_await Zenobra::correr(std::move(argumentos));
    co_return comprobaciones::enCache(salida, id);
}

// A batch without a progress entry counts as not there yet, the same as one with two tracks done.
bool ComprobacionesApp::tresHechos(const QString& id) const
{
    const auto it = m_mis.progreso().constFind(id);
    return it != m_mis.progreso().cend() && it->hechos > 2;
}

// Both halves are needed: the progress entry speaks for this batch alone, the transfers for
// downloads of any origin.
bool ComprobacionesApp::quieta(const QString& id) const
{
    return !m_mis.progreso().contains(id) && m_dl.enCurso().isEmpty();
}

QStringList ComprobacionesApp::enCursoOrdenado() const
{
    QStringList claves = m_dl.enCurso().keys();
    claves.sort();
    return claves;
}

// Fetches track 22 by hand, switches the offline copy on and stops it at about three tracks. It
// then reads the state at once, 1.5 s later and 8 s after that, runs four checks, and switches the
// copy on again to see whether all 22 files arrive.
QCoro::Task<bool> ComprobacionesApp::cancelar()
{
    using namespace comprobaciones;
    QPointer<ComprobacionesApp> yo(this);
    const QList<Tema> temas = describir::temasSinteticos(1, 22);
    const QString id = m_mis.crear(QStringLiteral("qa- Cancelar"), temas).id;
    // Tracks 1 and 2 belong to another playlist too: switching the copy off must keep their files.
    m_mis.crear(QStringLiteral("qa- Otra con 1 y 2"), {temas.at(0), temas.at(1)});
    // Asks the download model at each call, so the same predicate gives fresh answers before and
    // after the copy is resumed.
    const EnDisco enDisco = [this](const Tema& t) { return m_dl.ruta(t).has_value(); };
    auto log = [this](const QString& linea) { m_guion.log(linea); };
    auto cheque = [this](const QString& que, bool ok) {
        m_guion.log(QStringLiteral("CHEQUEO ") + que + QStringLiteral(": ")
                    + (ok ? QStringLiteral("OK") : QStringLiteral("FALLA")));
    };

    // Track 22 has to be fetched before the copy is switched on: the later check counts on it
    // being a file that the copy did not bring.
    const Tema aMano = temas.at(21);
    const auto archivo = co_await m_dl.bajarAhora(aMano, std::nullopt, false);
    if (!yo)
        co_return false;
    log(QStringLiteral("a mano: 22 \u2192 ") + (archivo ? QFileInfo(*archivo).fileName() : QStringLiteral("nil")));

    m_copias.activarSinInternet(id);
    // A look at once and then one every 0.1 s, 600 in all; when three never get done the phase goes
    // on all the same, and the lines show how far it got.
    for (int i = 1; !tresHechos(id) && i < 600; ++i) {
        if (!co_await m_guion.esperar(0.1) || !yo)
            co_return false;
    }

    // Both lists are taken before the await, so they describe one moment, and before the stop,
    // after which they could no longer tell what was under way.
    const QStringList bajadas = m_mis.sinInternet().value(id).bajadas;
    const QStringList enCurso = enCursoOrdenado();
    const QJsonObject primero = co_await contador();
    if (!yo)
        co_return false;
    // Looked up only after the await: changes made while the phase was suspended could leave an
    // earlier iterator dangling.
    const auto progreso = m_mis.progreso().constFind(id);
    QStringList bajadasOrdenadas = bajadas;
    bajadasOrdenadas.sort();
    // -1 tells a batch without an entry from one with 0 tracks done.
    const int hechos = progreso != m_mis.progreso().cend() ? progreso->hechos : -1;
    log(QStringLiteral("a los 3: hechos ") + QString::number(hechos) + QStringLiteral(" \u00B7 bajadas ")
        + textoSwift::lista(bajadasOrdenadas) + QStringLiteral(" \u00B7 en curso ") + textoSwift::lista(enCurso)
        + QStringLiteral(" \u00B7 servidor ") + textoSwift::json(primero));

    m_copias.desactivarSinInternet(id, true);
    // Nothing is awaited between the stop and this line, so it shows what the call itself changed,
    // before the event loop ran again.
    log(QStringLiteral("al apagar: progreso ")
        + (m_mis.progreso().contains(id) ? QStringLiteral("SIGUE") : QStringLiteral("nil"))
        + QStringLiteral(" \u00B7 sin internet ") + textoSwift::si(m_copias.esSinInternet(id))
        + QStringLiteral(" \u00B7 nota ") + m_dl.avisos().nota().value_or(QStringLiteral("-")));

    if (!co_await m_guion.esperar(1.5) || !yo)
        co_return false;
    log(QStringLiteral("1.5 s despu\u00E9s: en curso ") + textoSwift::lista(enCursoOrdenado()));

    if (!co_await m_guion.esperar(8.0) || !yo)
        co_return false;
    // Closes the interval for "servidor no sube": it runs from the reading just before the stop,
    // through both waits, to this one.
    const QJsonObject segundo = co_await contador();
    if (!yo)
        co_return false;
    log(QStringLiteral("8 s despu\u00E9s: servidor ") + textoSwift::json(segundo) + QStringLiteral(" \u00B7 en curso ")
        + textoSwift::lista(enCursoOrdenado()));

    log(QStringLiteral("en disco (1\u202622): ") + marcasEnDisco(temas, enDisco));

    // A big music folder takes a while to walk: not on the window's thread.
    const QString carpeta = Ajustes::expandir(m_ajustes.carpetaBase());
    QFuture<QStringList> listado = QtConcurrent::run(&enFondo(), &archivosEn, carpeta);
    const QStringList archivos = co_await listado;
    if (!yo)
        co_return false;
    log(QStringLiteral("archivos en la carpeta: ") + textoSwift::lista(archivos));

    cheque(QStringLiteral("parar"), !m_mis.progreso().contains(id) && m_dl.enCurso().isEmpty());
    cheque(QStringLiteral("a medias no terminan"), aMediasNoTerminan(enCurso, temas, enDisco));
    // Tracks 1 and 2 are set apart because the second playlist holds them. Track 22 is not: if the
    // copy had listed it as its own, the check would want it both present and gone, and would give
    // FALLA.
    cheque(QStringLiteral("Papelera solo lo decidido"),
           papeleraSoloLoDecidido(bajadas, {temas.at(0).clave(), temas.at(1).clave()},
                                  {temas.at(0), temas.at(1), temas.at(21)}, temas, enDisco));
    cheque(QStringLiteral("servidor no sube"), servidorNoSube(primero, segundo));

    m_copias.activarSinInternet(id);
    // The first look follows the call directly, so the wait relies on activarSinInternet() having
    // left a progress entry or a transfer by the time it returns. After that come up to 899 waits
    // of 0.2 s, about three minutes.
    for (int i = 1; !quieta(id) && i < 900; ++i) {
        if (!co_await m_guion.esperar(0.2) || !yo)
            co_return false;
    }

    const QJsonObject tercero = co_await contador();
    if (!yo)
        co_return false;
    const auto playlist = m_mis.playlist(id);
    // Deleted elsewhere meanwhile: there is no state to show, the rest still is.
    log(QStringLiteral("reanudar: ")
        + (playlist ? m_app.estado(*playlist) : QStringLiteral("no est\u00E1 la playlist"))
        + QStringLiteral(" \u00B7 servidor ") + textoSwift::json(tercero) + QStringLiteral(" \u00B7 bajadas ")
        + QString::number(m_mis.sinInternet().value(id).bajadas.size()));
    // Judged by the files and not by the progress, so a wait that ran out with a track still
    // lacking gives FALLA.
    bool todas = true;
    for (const Tema& t : temas)
        todas = todas && enDisco(t);
    cheque(QStringLiteral("reanuda limpio"), todas);
    co_return true;
}

// Deletes A while no pass of its own is under way and B 0.3 s into one, then syncs once more to
// see whether either comes back from the service.
QCoro::Task<bool> ComprobacionesApp::borrar()
{
    QPointer<ComprobacionesApp> yo(this);
    const QString a = m_mis.crear(QStringLiteral("qa- Borrar seguida"), {}).id;
    const QString b = m_mis.crear(QStringLiteral("qa- Borrar en curso"), {}).id;
    // A playlist not found is still waiting to go up, as a new one is.
    auto pendiente = [this](const QString& id) {
        const auto p = m_mis.playlist(id);
        return textoSwift::si(p ? p->pendiente : true);
    };
    auto presencia = [this](const QString& id) {
        return m_mis.playlist(id) ? QStringLiteral("REVIVI\u00D3") : QStringLiteral("no est\u00E1");
    };

    // Both are synced first, so that the deletions concern playlists the service has had the
    // chance to receive.
    co_await m_mis.sincronizar();
    if (!yo)
        co_return false;
    m_guion.log(QStringLiteral("subidas: A pend ") + pendiente(a) + QStringLiteral(" \u00B7 B pend ") + pendiente(b));

    m_mis.borrar(a);
    co_await m_mis.sincronizar();
    if (!yo)
        co_return false;
    m_guion.log(QStringLiteral("A tras la pasada: ") + presencia(a));

    // Started now, it runs on its own while the phase sleeps; B goes while it waits for the service.
    QCoro::Task<> pasada = m_mis.sincronizar();
    if (!co_await m_guion.esperar(0.3) || !yo)
        co_return false;
    // Tells whether the pass was still running at the moment of the deletion. If it had already
    // ended, B was deleted between passes, just as A was.
    m_guion.log(QStringLiteral("B: sincronizando ") + textoSwift::si(m_mis.sincronizando())
                + QStringLiteral(" al borrar"));
    m_mis.borrar(b);
    // The pass has to end before B is judged, since until then it could still put the playlist
    // back.
    co_await std::move(pasada);
    if (!yo)
        co_return false;
    m_guion.log(QStringLiteral("B tras la pasada: ") + presencia(b));

    if (!co_await m_guion.esperar(2.0) || !yo)
        co_return false;
    co_await m_mis.sincronizar();
    if (!yo)
        co_return false;
    m_guion.log(QStringLiteral("al final: A ") + presencia(a) + QStringLiteral(" \u00B7 B ") + presencia(b)
                + QStringLiteral(" \u00B7 lista [") + describir::nombres(m_mis.lista()).join(QStringLiteral(", "))
                + u']');
    co_return true;
}

QCoro::Task<bool> ComprobacionesApp::calidad()
{
    using namespace comprobaciones;
    QPointer<ComprobacionesApp> yo(this);
    // The passes change the member's own setting; it goes back once they are done, as it was stored
    // (the model reads any height but 1080 as 720, so its value would not give it back).
    const std::optional<int> calidadAntes = m_preferencias.guardado(claves::calidadVideo);
    // Plain values, not bindings into a list: the loop's locals live across the awaits.
    const QStringList videos{kVideo720, kVideo1080};
    const QList<int> alturas{720, 1080};
    for (qsizetype i = 0; i < videos.size(); ++i) {
        const QString id = videos.at(i);
        const int altura = alturas.at(i);
        // The height reaches the download through the setting and not as an argument, so it has to
        // be written before bajarAhora().
        m_ajustes.setCalidadVideo(altura);
        const QString alto = QString::number(altura);
        const Tema pista = video(id, alto);
        const auto archivo = co_await m_dl.bajarAhora(pista, std::nullopt, true);
        if (!yo)
            co_return false;
        m_guion.log(QStringLiteral("ARCHIVO ") + alto + u' ' + ruta(archivo));
        const bool sigue = co_await enCacheDelMotor(id);
        if (!yo)
            co_return false;
        m_guion.log(QStringLiteral("sigue en la cach\u00E9 del motor ") + alto + QStringLiteral(": ")
                    + textoSwift::si(sigue));
    }
    // With nothing stored before, the key is taken out again; writing a value would turn an unset
    // preference into a chosen one.
    if (calidadAntes)
        m_preferencias.fijar(claves::calidadVideo, *calidadAntes);
    else
        m_preferencias.quitar(claves::calidadVideo);

    const Tema mp3 = video(kVideoMP3, QStringLiteral("mp3"));
    m_dl.bajarMP3(mp3);
    // bajarMP3() is not awaited, so its result is polled: one look at once, then up to 239 waits
    // of 0.5 s, about two minutes. If none has come by then, the line says "nil".
    for (int i = 1; !m_dl.rutaMP3(mp3) && i < 240; ++i) {
        if (!co_await m_guion.esperar(0.5) || !yo)
            co_return false;
    }
    m_guion.log(QStringLiteral("MP3 ") + ruta(m_dl.rutaMP3(mp3)));
    if (!co_await m_guion.esperar(2.0) || !yo)
        co_return false;
    const bool sigueMP3 = co_await enCacheDelMotor(kVideoMP3);
    if (!yo)
        co_return false;
    m_guion.log(QStringLiteral("sigue en la cach\u00E9 del motor mp3: ") + textoSwift::si(sigueMP3));

    const Tema inexistente = video(kVideoQueNoExiste, QStringLiteral("malo"));
    const auto malo = co_await m_dl.bajarAhora(inexistente, std::nullopt, true);
    if (!yo)
        co_return false;
    // No await stands between the result and ultimoFallo(), so the event loop cannot run another
    // download's steps in between.
    m_guion.log(QStringLiteral("video que no existe: ") + ruta(malo) + QStringLiteral(" \u00B7 motivo: ")
                + m_dl.ultimoFallo().value_or(QStringLiteral("-")));
    co_return true;
}
