/*
 * Exercises the set builder from end to end and writes what it finds to the log. correr awaits the
 * stages one after another: library, energy measuring, building a test set, editing and exporting
 * it, a simulated live deck, and the closing pictures. armarSet leaves the energy-ordered list and
 * the chosen tracks in members that later stages read, so the order of the stages matters. Waits
 * go through esperar, whose false result means the run must stop without touching the object
 * again. The choosing and formatting helpers work only on their arguments.
 */
#include "walkthroughs/secuenciasigmix.h"

#include "app/claves.h"
#include "app/navegacion.h"
#include "app/preferencias.h"
#include "app/producto.h"
#include "app/servicio.h"
#include "base/archivos.h"
#include "base/enfondo.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "catalogue/descargas.h"
#include "companion/ancho/sideview.h"
#include "companion/modo.h"
#include "companion/navegador/arbolcompa.h"
#include "companion/navegador/listacompa.h"
#include "energy/analisisenergia.h"
#include "sets/escritorvdj.h"
#include "sets/missets.h"
#include "sets/setsigmix.h"
#include "sets/vistas/medidorsigmix.h"
#include "ui/colores.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"
#include "vdj/library/pistavdj.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionsigmix.h"
#include "walkthroughs/textoswift.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>
#include <QWidget>
#include <QXmlStreamReader>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString kSeparador = QStringLiteral(" \u00B7 ");
const QString kTres = QStringLiteral("   ");
// Stands in for the text of a file that could not be read. It holds neither a song tag nor a path,
// so the counts in aVirtualDJ come out as 0.
const QString kNoSeEscribio = QStringLiteral("(no se escribió)");

// The path is a track's identity here, compared exactly; two files with the same title and artist
// are different tracks.
bool contiene(const QList<PistaVDJ>& pistas, const QString& ruta)
{
    return std::any_of(pistas.cbegin(), pistas.cend(), [&ruta](const PistaVDJ& p) { return p.ruta == ruta; });
}

QString numero(qint64 n)
{
    return QString::number(n);
}

// The file as UTF-8 text; nothing when it cannot be read.
std::optional<QString> leerTexto(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

// An energy of 0 or less counts as not measured. The order of the list is kept, which masEnergia
// and menosEnergia depend on.
QList<PistaVDJ> medidas(const QList<PistaVDJ>& lista)
{
    QList<PistaVDJ> r;
    for (const PistaVDJ& p : lista) {
        if (p.energia > 0)
            r << p;
    }
    return r;
}

} // namespace

SecuenciaSigmix::SecuenciaSigmix(Guion& guion, MiVirtualDJ& vdj, AnalisisEnergia& energia, MisSets& sets,
                                 Navegacion& navegacion, QObject* parent)
    : QObject(parent), m_guion(guion), m_vdj(vdj), m_energia(energia), m_sets(sets), m_navegacion(navegacion)
{
}

SecuenciaSigmix::~SecuenciaSigmix() = default;

void SecuenciaSigmix::log(const QString& linea)
{
    m_guion.log(linea);
}

// The object may be destroyed while the wait is pending. The guard lives in the coroutine's own
// frame, so it can still be read afterwards, and a dead object gives false just like a wait that
// was called off. Callers must return at once on false, before using any member.
QCoro::Task<bool> SecuenciaSigmix::esperar(double segundos)
{
    QPointer<SecuenciaSigmix> yo(this);
    const bool sigue = co_await m_guion.esperar(segundos);
    co_return sigue && yo;
}

// The phase is taken by value because the coroutine goes on after the caller's string may be gone.
// Both lists are emptied so that nothing from an earlier run reaches the later stages.
QCoro::Task<bool> SecuenciaSigmix::correr(QString fase)
{
    m_listaEnergia.clear();
    m_elegidas.clear();
    log(QStringLiteral("== fase ") + fase + QStringLiteral(" \u00B7 producto ") + Producto::actual() + QStringLiteral(" (")
        + Producto::nombre() + QStringLiteral(") \u00B7 abre en ") + textoSwift::seccion(m_navegacion.seccion()));
    const std::optional<QString> ffmpeg = Descargas::ffmpeg();
    log(QStringLiteral("ffmpeg del motor: ") + ffmpeg.value_or(QStringLiteral("NO ESTÁ")));

    // Has to come before energia(): it starts the measuring and notes the time from which
    // energia() counts.
    if (!co_await biblioteca())
        co_return false;
    if (!co_await energia())
        co_return false;

    // Tells apart two kinds of empty result. With seguir still true there was simply no set to
    // work with, and the run closes normally; with false the object is gone and nothing more may
    // be logged.
    bool seguir = true;
    const std::optional<SetSigmix> set = co_await armarSet(&seguir);
    if (!seguir)
        co_return false;
    if (!set) {
        // Whatever ended the set's stage, the run's last line is "fin".
        log(QStringLiteral("fin"));
        co_return true;
    }
    // Tasks held in locals: GCC 12 destroys temporaries of a co_await expression too early.
    QCoro::Task<> despues = despuesDelSet(*set);
    co_await std::move(despues);
    co_await enVivo();
    QCoro::Task<bool> cierre = cierreFotos(set->id);
    co_return co_await std::move(cierre);
}

// --- Start, library and energy -------------------------------------------------------------------

QCoro::Task<bool> SecuenciaSigmix::biblioteca()
{
    // The edition refuses the sections it does not offer: the line shows which one it kept.
    m_navegacion.setSeccion(Seccion::de(Seccion::Caso::karaoke));
    if (!co_await esperar(0.3))
        co_return false;
    log(QStringLiteral("Karaoke \u2192 ") + textoSwift::seccion(m_navegacion.seccion())
        + QStringLiteral(" (debe ser miVirtualDJ)"));
    m_navegacion.setSeccion(Seccion::de(Seccion::Caso::peticiones));
    if (!co_await esperar(0.3))
        co_return false;
    log(QStringLiteral("Peticiones \u2192 ") + textoSwift::seccion(m_navegacion.seccion())
        + QStringLiteral(" (debe ser miVirtualDJ)"));

    // Polls until the index is idle and holds at least one track. Running out of turns is no
    // failure: the run goes on and the log shows whatever total there is.
    m_vdj.alAbrir();
    for (int esperas = 0; esperas < kEsperasIndice && (m_vdj.trabajo() || m_vdj.total() < 1); ++esperas) {
        if (!co_await esperar(kEsperaIndice))
            co_return false;
    }
    // The pause gives follow-up work time to begin. The next loop waits only while work is under
    // way, so without the pause it could find the library idle and pass straight through.
    if (!co_await esperar(1.5))
        co_return false;
    for (int esperas = 0; esperas < kEsperasRefresco && m_vdj.trabajo(); ++esperas) {
        if (!co_await esperar(kEsperaIndice))
            co_return false;
    }
    QStringList fuentes;
    for (const EstadoFuenteVDJ& f : m_vdj.fuentes())
        fuentes << f.nombre + u' ' + numero(f.pistas);
    log(QStringLiteral("biblioteca: ") + numero(m_vdj.total()) + QStringLiteral(" pistas \u00B7 fuentes ")
        + fuentes.join(QStringLiteral(", ")) + QStringLiteral(" \u00B7 desconectadas ") + numero(m_vdj.desconectadas()));

    m_energia.revisar();
    // Taken right after the review is asked for; energia() measures both its calm period and the
    // logged seconds from this point.
    m_inicioEnergia = Reloj::actual().monotono();
    co_return co_await esperar(1.0);
}

// Polls once a second until measuring is over or the turns run out. Both ways return true, so a
// half-measured library still gets a set, and the log tells how many tracks were left. Only a
// broken wait gives false.
QCoro::Task<bool> SecuenciaSigmix::energia()
{
    const auto pasado = [this] { return Reloj::actual().monotono() - m_inicioEnergia; };
    for (int sondeo = 0;; ++sondeo) {
        const bool ocupado = m_energia.midiendo() || m_energia.porMedir() > 0;
        // Being idle is not enough early on, as the review may not have queued its work yet;
        // kCalmaEnergia must also have passed since it was asked for. The bound allows
        // kSondeosEnergia checks with one wait fewer, since the last check leaves before waiting.
        if (sondeo == kSondeosEnergia - 1 || (!ocupado && pasado() > kCalmaEnergia))
            break;
        if (!co_await esperar(1.0))
            co_return false;
    }
    // The cast drops the fraction: 12.9 seconds are logged as 12.
    const qint64 segundos = std::chrono::duration_cast<std::chrono::seconds>(pasado()).count();
    log(QStringLiteral("energía: ") + numero(m_energia.conEnergia()) + QStringLiteral(" con medida \u00B7 ")
        + numero(m_energia.porMedir()) + QStringLiteral(" por medir \u00B7 ") + numero(m_energia.sinMedida())
        + QStringLiteral(" sin poder medir") + kSeparador + numero(segundos) + QStringLiteral(" s"));
    co_return true;
}

// --- Energy file, filters and the test set --------------------------------------------------------

QByteArray SecuenciaSigmix::jsonEnergia(const QList<PistaVDJ>& lista)
{
    // Keeps the order of the list and writes unmeasured tracks too, with the energy they carry. An
    // empty list gives an empty array, so the file is still valid JSON.
    QJsonArray arreglo;
    for (const PistaVDJ& p : lista) {
        arreglo.append(QJsonObject{{QStringLiteral("ruta"), p.ruta},
                                   {QStringLiteral("titulo"), p.titulo},
                                   {QStringLiteral("bpm"), p.bpm},
                                   {QStringLiteral("key"), p.tono},
                                   {QStringLiteral("energia"), p.energia}});
    }
    return QJsonDocument(arreglo).toJson(QJsonDocument::Compact);
}

// Takes the first eight measured tracks, so it relies on the list arriving with the highest energy
// first, the order armarSet asks for.
QStringList SecuenciaSigmix::masEnergia(const QList<PistaVDJ>& lista)
{
    QStringList r;
    for (const PistaVDJ& p : medidas(lista).mid(0, 8))
        r << kTres + GuionSigmix::linea(p);
    return r;
}

// Walks back from the end, so the lowest energy is printed first. With fewer than sixteen measured
// tracks this overlaps masEnergia: of ten, that one shows places 1 to 8 and this one 10 down to 3.
QStringList SecuenciaSigmix::menosEnergia(const QList<PistaVDJ>& lista)
{
    const QList<PistaVDJ> con = medidas(lista);
    QStringList r;
    for (qsizetype i = con.size() - 1; i >= 0 && r.size() < 8; --i)
        r << kTres + GuionSigmix::linea(con.at(i));
    return r;
}

// Keeps the tracks that have all a mix is judged by, namely energy, tempo and key, and that last
// at least kMinimoSegundos. The order is unchanged, which arranque needs.
QList<PistaVDJ> SecuenciaSigmix::candidatosSet(const QList<PistaVDJ>& lista)
{
    QList<PistaVDJ> r;
    for (const PistaVDJ& p : lista) {
        if (p.energia > 0 && p.bpm > 0 && !p.tono.isEmpty() && p.duracion >= kMinimoSegundos)
            r << p;
    }
    return r;
}

// Starts the chain at the first track of energy 5. Without one it takes the last candidate, the
// lowest in an energy-ordered list. An empty list gives a blank track, so armarSet checks for that
// beforehand.
PistaVDJ SecuenciaSigmix::arranque(const QList<PistaVDJ>& candidatos)
{
    for (const PistaVDJ& p : candidatos) {
        if (p.energia == 5)
            return p;
    }
    return candidatos.isEmpty() ? PistaVDJ{} : candidatos.constLast();
}

// Picks the best-fitting track to follow the last one. Unmeasured, keyless and already chosen
// tracks are passed over, and energy may fall by one step at most: after a 6, a 5 is allowed and a
// 4 is not. Tempo is not tested here, because the list was requested for the last track's tempo.
// Nothing is returned when no track qualifies, which ends the chain.
std::optional<PistaVDJ> SecuenciaSigmix::siguiente(const PistaVDJ& ultima, const QList<PistaVDJ>& mezclables,
                                                   const QList<PistaVDJ>& elegidas)
{
    std::optional<PistaVDJ> mejor;
    int puntos = 0;
    const DatoMezcla antes = ultima.dato();
    for (const PistaVDJ& p : mezclables) {
        if (p.energia <= 0 || p.tono.isEmpty() || contiene(elegidas, p.ruta) || p.energia < ultima.energia - 1)
            continue;
        const int e = Mezcla::encaje(antes, p.dato(), Movimiento::mantener);
        // The first track to qualify is taken whatever its score; later ones must beat it
        // outright, so ties keep the earlier. Scores of 70, 85 and 85 choose the second track.
        if (!mejor || e > puntos) {
            mejor = p;
            puntos = e;
        }
    }
    return mejor;
}

// The reverse of siguiente: the worst fit among the candidates that are not yet in the chain. It
// draws on all candidates instead of those near in tempo, and sets no limit on energy, so the last
// join can be a poor one. Ties keep the earlier track, and nothing is returned when every
// candidate is already used.
std::optional<PistaVDJ> SecuenciaSigmix::cierre(const PistaVDJ& ultima, const QList<PistaVDJ>& candidatos,
                                                const QList<PistaVDJ>& elegidas)
{
    std::optional<PistaVDJ> peor;
    int puntos = 0;
    const DatoMezcla antes = ultima.dato();
    for (const PistaVDJ& p : candidatos) {
        if (contiene(elegidas, p.ruta))
            continue;
        const int e = Mezcla::encaje(antes, p.dato(), Movimiento::mantener);
        if (!peor || e < puntos) {
            peor = p;
            puntos = e;
        }
    }
    return peor;
}

// Any level other than 0 or 1, a negative one included, reads as red.
QString SecuenciaSigmix::color(int nivel)
{
    switch (nivel) {
    case 0:
        return QStringLiteral("VERDE");
    case 1:
        return QStringLiteral("ÁMBAR");
    default:
        return QStringLiteral("ROJO");
    }
}

QString SecuenciaSigmix::palabra(Movimiento movimiento)
{
    switch (movimiento) {
    case Movimiento::bajar:
        return QStringLiteral("BAJAR");
    case Movimiento::mantener:
        return QStringLiteral("MANTENER");
    case Movimiento::subir:
        return QStringLiteral("SUBIR");
    }
    // Reached only by a value outside the three cases. Leaving out a default lets the compiler
    // warn when a movement is added to the enum and not here.
    return {};
}

QStringList SecuenciaSigmix::lineasSet(const SetSigmix& set)
{
    // The judgement at index i belongs to the join from track i - 1 into track i, which is why the
    // first line never shows one. The list may be shorter than the tracks, or hold an empty entry;
    // such a line then ends at the title.
    const QList<std::optional<Mezcla::Juicio>> juicios = set.juicios();
    QStringList r;
    for (qsizetype i = 0; i < set.pistas.size(); ++i) {
        const PistaSet& p = set.pistas.at(i);
        // The place is padded to two digits, so track 1 prints as 01 and track 12 as 12.
        QString linea = kTres + QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')) + QStringLiteral(" E")
                        + numero(p.energia) + kSeparador + numero(textoSwift::redondear(p.bpm)) + QStringLiteral(" BPM")
                        + kSeparador + Mezcla::camelot(p.key) + kSeparador + textoSwift::prefijo(p.titulo, 40);
        if (i > 0 && i < juicios.size() && juicios.at(i)) {
            const Mezcla::Juicio& j = *juicios.at(i);
            linea += QStringLiteral(" \u2190 ") + color(j.nivel) + QStringLiteral(" (") + j.texto() + u')';
        }
        r << linea;
    }
    return r;
}

// Queries the library, clears old test sets, then chains tracks into a new one. seguir points into
// the waiting caller's frame, which stays alive until this returns. It turns false only when this
// object died during a wait.
QCoro::Task<std::optional<SetSigmix>> SecuenciaSigmix::armarSet(bool* seguir)
{
    QPointer<SecuenciaSigmix> yo(this);
    *seguir = true;
    QCoro::Task<BibliotecaVDJ::Resultado> pedido =
        m_vdj.pistas(QString(), FiltroVDJ::audio, OrdenVDJ::energia, kLimiteEnergia, std::nullopt, std::nullopt, QString());
    const BibliotecaVDJ::Resultado lista = co_await std::move(pedido);
    if (!yo) {
        *seguir = false;
        co_return std::nullopt;
    }
    // Kept in a member because enVivo picks its test track from the same list later on.
    m_listaEnergia = lista.pistas;
    // A file that cannot be written costs only itself.
    guardarArchivo(appSupport() + QStringLiteral("/sigmix-energia.json"), jsonEnergia(m_listaEnergia));
    log(QStringLiteral("las de más energía:"));
    for (const QString& l : masEnergia(m_listaEnergia))
        log(l);
    log(QStringLiteral("las de menos energía:"));
    for (const QString& l : menosEnergia(m_listaEnergia))
        log(l);

    QCoro::Task<BibliotecaVDJ::Resultado> pedidoAltas =
        m_vdj.pistas(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 50, std::pair{8, 10});
    const BibliotecaVDJ::Resultado altas = co_await std::move(pedidoAltas);
    QCoro::Task<BibliotecaVDJ::Resultado> pedidoBajas =
        m_vdj.pistas(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 50, std::pair{1, 3});
    const BibliotecaVDJ::Resultado bajas = co_await std::move(pedidoBajas);
    // The log says 135; the bound is just below it.
    QCoro::Task<BibliotecaVDJ::Resultado> pedidoTempo =
        m_vdj.pistas(QString(), FiltroVDJ::todo, OrdenVDJ::bpm, 50, std::nullopt, std::pair{120.0, 134.99});
    const BibliotecaVDJ::Resultado tempo = co_await std::move(pedidoTempo);
    if (!yo) {
        *seguir = false;
        co_return std::nullopt;
    }
    log(QStringLiteral("filtros: energía 8\u201310 \u2192 ") + numero(altas.total)
        + QStringLiteral(" \u00B7 energía 1\u20133 \u2192 ") + numero(bajas.total)
        + QStringLiteral(" \u00B7 BPM 120\u2013135 \u2192 ") + numero(tempo.total));

    // The saved sets must be loaded first; otherwise the search below could miss old test sets.
    co_await m_sets.esperarCarga();
    if (!yo) {
        *seguir = false;
        co_return std::nullopt;
    }
    // Earlier runs' sets, and any the member named alike.
    QStringList viejos;
    for (const SetSigmix& s : m_sets.lista()) {
        if (s.nombre.startsWith(kPrefijoPrueba))
            viejos << s.id;
    }
    // The ids were gathered beforehand because deleting changes the very list that the loop above
    // walks through.
    for (const QString& id : std::as_const(viejos))
        m_sets.borrar(id);

    const QList<PistaVDJ> candidatos = candidatosSet(m_listaEnergia);
    if (candidatos.isEmpty()) {
        log(QStringLiteral("no hay pistas con energía, BPM y key para armar un set"));
        co_return std::nullopt;
    }
    PistaVDJ ultima = arranque(candidatos);
    m_elegidas = {ultima};
    // Each turn asks for tracks that mix with the tempo of the latest one, so the chain may drift
    // far from its starting tempo in small steps. It stops early when siguiente finds nothing, and
    // a chain of one track is accepted.
    while (m_elegidas.size() < kLargoCadena) {
        const QList<PistaVDJ> mezclables = co_await m_vdj.mezclables(ultima.bpm);
        if (!yo) {
            *seguir = false;
            co_return std::nullopt;
        }
        const std::optional<PistaVDJ> otra = siguiente(ultima, mezclables, m_elegidas);
        if (!otra)
            break;
        m_elegidas << *otra;
        ultima = *otra;
    }
    // The closing track comes on top of the chain, so a full set has kLargoCadena + 1 tracks. It
    // is missing only when the chain used up every candidate.
    if (const std::optional<PistaVDJ> fin = cierre(ultima, candidatos, m_elegidas))
        m_elegidas << *fin;

    const SetSigmix creado = m_sets.crear(kNombreSet, m_elegidas);
    // Read back by id, so the lines below describe what the store holds and not what was handed to
    // it.
    const std::optional<SetSigmix> set = m_sets.set(creado.id);
    if (!set) {
        log(QStringLiteral("el set no se guardó"));
        co_return std::nullopt;
    }
    log(QStringLiteral("set «") + set->nombre + QStringLiteral("»: ") + numero(set->pistas.size())
        + QStringLiteral(" temas \u00B7 ") + numero(set->minutos()) + QStringLiteral(" min"));
    for (const QString& l : lineasSet(*set))
        log(l);
    co_return set;
}

// --- After the set: what could follow, editing, VirtualDJ ---------------------------------------

QStringList SecuenciaSigmix::mejores(const QList<PistaVDJ>& posibles, const PistaSet& tras, Movimiento movimiento)
{
    QList<std::pair<PistaVDJ, int>> puntuadas = GuionSigmix::puntuar(posibles, tras, movimiento);
    // A stable sort keeps equal scores in the library's order, so the same input gives the same
    // line. Scores of 80, 90 and 80 come out as 90, then the first 80, then the second.
    std::stable_sort(puntuadas.begin(), puntuadas.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return GuionSigmix::lineasPuntuadas(puntuadas.mid(0, 3));
}

// Works on its own copy of the set, which stays as it was when read. The edits below change the
// stored set, so each result has to be fetched again by id.
QCoro::Task<> SecuenciaSigmix::despuesDelSet(SetSigmix set)
{
    QPointer<SecuenciaSigmix> yo(this);
    // The set was read back with at least one track.
    const PistaSet penultima = set.pistas.at(std::max<qsizetype>(0, set.pistas.size() - 2));
    // Asks for what could follow the last track but one, since the final track was chosen as the
    // worst fit. In a set of seven that is index 5; a set of one falls back to index 0.
    const QList<PistaVDJ> mezclables = co_await m_vdj.mezclables(penultima.bpm);
    if (!yo)
        co_return;
    const QList<PistaVDJ> posibles = GuionSigmix::candidatos(mezclables, set);
    for (Movimiento m : todosLosMovimientos()) {
        log(QStringLiteral("después de «") + textoSwift::prefijo(penultima.titulo, 30) + QStringLiteral("» (E")
            + numero(penultima.energia) + QStringLiteral("), ") + palabra(m) + QStringLiteral(": ")
            + mejores(posibles, penultima, m).join(QStringLiteral(" | ")));
    }

    // Moves the first track down one place, and the second move below undoes it. A, B, C becomes
    // B, A, C; the track now at index 1 is A, and moving it up restores the order. The size check
    // keeps at(1) within the list.
    m_sets.mover(set.pistas.constFirst().id, qsizetype(1), set.id);
    std::optional<SetSigmix> ahora = m_sets.set(set.id);
    const QString primera = ahora && !ahora->pistas.isEmpty() ? ahora->pistas.constFirst().titulo : QString();
    log(QStringLiteral("mover el 1 un puesto abajo: ahora empieza con «") + textoSwift::prefijo(primera, 30)
        + QStringLiteral("»"));
    ahora = m_sets.set(set.id);
    if (ahora && ahora->pistas.size() >= 2)
        m_sets.mover(ahora->pistas.at(1).id, qsizetype(-1), set.id);
    else
        log(QStringLiteral("el set tiene menos de dos temas: no hay vuelta que dar"));

    // The first chosen track is already in the set, so this shows whether the store turns
    // duplicates away.
    const int entraron = m_sets.anadir({m_elegidas.constFirst()}, set.id);
    log(QStringLiteral("añadir una que ya está: entraron ") + numero(entraron) + QStringLiteral(" (debe ser 0)"));

    const std::optional<SetSigmix> guardado = m_sets.set(set.id);
    if (!guardado) {
        log(QStringLiteral("el set ya no está: no se escribe en VirtualDJ"));
        co_return;
    }
    // The file work runs on a background thread. The lambda carries copies of the folder and the
    // set and does not capture this object, so the job can finish even if the object is destroyed
    // meanwhile; aVirtualDJ must therefore stay free of members.
    QFuture<QStringList> escritura =
        QtConcurrent::run(&enFondo(), [base = appSupport(), s = *guardado] { return aVirtualDJ(base, s); });
    const QStringList lineas = co_await escritura;
    if (!yo)
        co_return;
    for (const QString& l : lineas)
        log(l);
}

// Exports the set into two scratch folders, one laid out with MyLists and one without, then reads
// the files back and describes them. The lines are returned instead of logged because this runs
// off the main thread.
QStringList SecuenciaSigmix::aVirtualDJ(const QString& base, const SetSigmix& set)
{
    const QString nueva = base + u'/' + kCarpetaNueva;
    const QString vieja = base + u'/' + kCarpetaVieja;
    // Rebuilt from nothing on every run, so two runs write the same lines.
    QDir(nueva).removeRecursively();
    QDir(vieja).removeRecursively();
    QDir().mkpath(nueva + QStringLiteral("/MyLists"));
    // Gives the order file an entry in advance, so the line logged further down shows what the
    // export did with existing content.
    guardarArchivo(nueva + QStringLiteral("/MyLists/order"), QByteArrayLiteral("youtube\n"));
    QDir().mkpath(vieja);

    const EscritorVDJ::Resultado r = EscritorVDJ::escribir(set, {}, QStringList{nueva, vieja});
    QStringList lineas;
    lineas << QStringLiteral("a VirtualDJ (prueba): ") + numero(r.listas) + QStringLiteral(" listas \u00B7 ")
                  + numero(r.pistas) + QStringLiteral(" temas \u00B7 faltan ") + numero(r.faltan);

    // The path is spelled out here and not built from set.nombre. If the set's name or the
    // writer's naming changes, this path and the .m3u one below must follow, or the log will
    // report files that were not written.
    const QString lista = nueva + QStringLiteral("/MyLists/Sigmix - qa- Set de prueba.vdjfolder");
    const QString texto = leerTexto(lista).value_or(kNoSeEscribio);
    // Splitting gives one piece more than there are tags: three songs make four pieces, and a text
    // without songs makes one, hence 0.
    lineas << QStringLiteral("MyLists/Sigmix - qa- Set de prueba.vdjfolder (")
                  + numero(texto.split(QStringLiteral("<song ")).size() - 1) + QStringLiteral(" temas):");
    for (const QString& pieza : texto.split(u'\n').mid(0, 4))
        lineas << kTres + textoSwift::prefijo(pieza, 230);

    QString orden = leerTexto(nueva + QStringLiteral("/MyLists/order")).value_or(QString());
    lineas << QStringLiteral("MyLists/order: ") + orden.replace(u'\n', QStringLiteral(" | "));

    const QString m3u =
        leerTexto(vieja + QStringLiteral("/Playlists/Sigmix - qa- Set de prueba.m3u")).value_or(kNoSeEscribio);
    // Only absolute paths are counted, so comment lines and blank ones in the playlist do not add
    // to the number.
    lineas << QStringLiteral("Playlists/\u2026.m3u (VirtualDJ viejo): ") + numero(GuionSigmix::rutas(m3u.split(u'\n')).size())
                  + QStringLiteral(" rutas");

    // Stays false when the file cannot be opened. The reader also reports its end after an error,
    // so the loop finishes on broken XML, and hasError tells the two endings apart.
    bool valido = false;
    QFile xml(lista);
    if (xml.open(QIODevice::ReadOnly)) {
        QXmlStreamReader lector(&xml);
        while (!lector.atEnd())
            lector.readNext();
        valido = !lector.hasError();
    }
    lineas << QStringLiteral("la lista es XML válido: ") + textoSwift::si(valido);
    return lineas;
}

// --- Live ---------------------------------------------------------------------------------------

std::optional<PistaVDJ> SecuenciaSigmix::pistaDePrueba(const QList<PistaVDJ>& lista)
{
    std::optional<PistaVDJ> elegida;
    // Starts below zero so that a track with no neighbours at all can still be chosen.
    qsizetype vecinos = -1;
    for (const PistaVDJ& p : lista) {
        if ((p.energia != 5 && p.energia != 6) || p.bpm <= 0 || p.tono.isEmpty())
            continue;
        // Counts the other tracks within 6% of this one's tempo: for 125 BPM, from 117.5 to 132.5.
        // The filter above has ruled out a tempo of zero, so the division holds. The track with
        // the most neighbours wins, and the earlier one on a tie.
        const qsizetype n = std::count_if(lista.cbegin(), lista.cend(), [&p](const PistaVDJ& q) {
            return q.ruta != p.ruta && q.bpm > 0 && std::abs(q.bpm - p.bpm) / p.bpm <= 0.06;
        });
        if (n > vecinos) {
            elegida = p;
            vecinos = n;
        }
    }
    return elegida;
}

// Hands the bridge an invented state, with the test track playing on deck 1 and deck 2 empty, and
// logs what the companion's compatible list offers for each movement. It needs the list that
// armarSet stored.
QCoro::Task<> SecuenciaSigmix::enVivo()
{
    QPointer<SecuenciaSigmix> yo(this);
    const std::optional<PistaVDJ> prueba = pistaDePrueba(m_listaEnergia);
    if (!prueba) {
        log(QStringLiteral("En vivo: no hay un tema con energía 5 o 6 para la prueba"));
        co_return;
    }
    EstadoVDJ estado;
    DeckVDJ uno;
    uno.deck = 1;
    uno.titulo = prueba->titulo;
    uno.ruta = prueba->ruta;
    uno.cargado = true;
    uno.sonando = true;
    uno.bpm = prueba->bpm;
    uno.key = prueba->tono;
    DeckVDJ dos;
    dos.deck = 2;
    estado.decks = {uno, dos};
    // Must match the number given to the playing deck above.
    estado.master = 1;

    Preferencias& pref = Preferencias::shared();
    ListaCompa& lista = ListaCompa::shared();
    // Read before the loop overwrites it, so the user's own choice can be put back afterwards.
    const qint64 antes = pref.valor(claves::sigmixMovimiento);
    for (Movimiento m : todosLosMovimientos()) {
        // The movement and the deck state are both set before the list is loaded, so that each
        // load works from the pair its log line names.
        pref.fijar(claves::sigmixMovimiento, qint64(static_cast<int>(m)));
        PuenteVDJ::shared().ponerPrueba(estado);
        QCoro::Task<> carga = lista.cargar(NodoCompa::de(NodoCompa::Caso::compatibles), QString());
        co_await std::move(carga);
        if (!yo)
            co_return;
        // The energy is taken from the list and not from the test track. It is printed and also
        // used as the reference for the rows: against 5, a row of 7 reads as up 2.
        const qint64 r = lista.compatEnergia();
        log(QStringLiteral("En vivo, suena «") + textoSwift::prefijo(prueba->titulo, 26) + QStringLiteral("» (E") + numero(r)
            + kSeparador + numero(textoSwift::redondear(prueba->bpm)) + QStringLiteral(" BPM") + kSeparador
            + Mezcla::camelot(prueba->tono) + QStringLiteral("), ") + palabra(m) + QStringLiteral(": ")
            + numero(lista.filas().size()) + QStringLiteral(" compatibles \u2192 ")
            + GuionSigmix::movimientos(lista.filas().mid(0, 4), r).join(QStringLiteral(" | ")));
    }
    // An absent setting ends stored as 0, which reads the same.
    pref.fijar(claves::sigmixMovimiento, antes);

    const bool ostrial = Producto::esOstrial();
    QStringList raices;
    for (const ItemCarpeta& i : ArbolCompa::raices(ostrial))
        raices << i.nombre;
    QStringList pestanas;
    for (PestanaSide p : pestanaSide::visibles(ostrial))
        pestanas << pestanaSide::nombre(p);
    log(QStringLiteral("árbol del compañero en Sigmix: ") + raices.join(kSeparador) + QStringLiteral(" \u00B7 pestañas: ")
        + pestanas.join(kSeparador));
}

// --- Closing pictures ---------------------------------------------------------------------------

QCoro::Task<bool> SecuenciaSigmix::cierreFotos(std::optional<QString> idSet)
{
    Modo& modo = Modo::shared();
    // The pictures are of the main window, so companion mode is left first, with time for the
    // change to finish.
    if (modo.compa()) {
        modo.salir();
        if (!co_await esperar(1.5))
            co_return false;
    }
    // Without a main window only the resizing is skipped; the rest of the stage still runs.
    if (QWidget* ventana = Guion::ventanaPrincipal()) {
        // The outer frame goes to (60, 60) at 1440 × 900: the window system's frame is measured.
        if (ventana->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            ventana->setWindowState(Qt::WindowNoState);
        const QRect marco = ventana->frameGeometry();
        const QRect dentro = ventana->geometry();
        const QMargins borde(dentro.left() - marco.left(), dentro.top() - marco.top(), marco.right() - dentro.right(),
                             marco.bottom() - dentro.bottom());
        // setGeometry places the inside of the window, so the measured border is taken off first.
        // With 8 at the sides and bottom and 31 on top, the inside becomes 1424 × 861 at (68, 91),
        // and the outer frame fills the wanted rectangle.
        ventana->setGeometry(QRect(60, 60, 1440, 900).marginsRemoved(borde));
        ventana->repaint();
    }
    if (!co_await esperar(1.0))
        co_return false;
    m_navegacion.setSeccion(Seccion::de(Seccion::Caso::miVirtualDJ));
    if (!co_await esperar(2.5))
        co_return false;
    m_guion.fotoVentana(QStringLiteral("sigmix-biblioteca"));
    // Without an id the section stays on the library, and the second picture shows that again.
    if (idSet)
        m_navegacion.setSeccion(Seccion::set(*idSet));
    if (!co_await esperar(3.0))
        co_return false;
    m_guion.fotoVentana(QStringLiteral("sigmix-set"));

    // Photographs the meter alone on a panel-coloured backdrop. Adding it to the layout makes it a
    // child of the backdrop, which then owns it.
    auto fondo = std::make_unique<QWidget>();
    fondo->setAutoFillBackground(true);
    QPalette paleta = fondo->palette();
    paleta.setColor(QPalette::Window, Sigmix::panel());
    fondo->setPalette(paleta);
    auto* capa = new QVBoxLayout(fondo.get());
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new MedidorSigmix(&m_energia), 0, Qt::AlignCenter);
    // Ownership of the backdrop passes to the call, so neither it nor its layout may be used after
    // this.
    m_guion.foto(QStringLiteral("sigmix-medidor"), std::move(fondo), 236);
    log(QStringLiteral("fin"));
    co_return true;
}
