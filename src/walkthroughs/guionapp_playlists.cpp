/*
 * Plays four phases over the member's playlists as coroutines that drive the models, wait, and log
 * or photograph the outcome. Phases share no state in this object: each finds the test playlist
 * again by its name prefix, and so depends on what the earlier phases left in the list. Within a
 * phase the playlist is looked up again by id after changes, because the values handed out are
 * copies that go stale. A phase returns false only when a wait was called off; a missing playlist
 * is logged or passed over and still ends in true.
 */
#include "walkthroughs/guionapp_playlists.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/red.h"
#include "app/servicio.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "catalogue/vistas/vistamisdescargas.h"
#include "player/preescucha.h"
#include "playlists/copiasplaylists.h"
#include "playlists/misplaylists.h"
#include "playlists/vistas/vistamiplaylist.h"
#include "tracks/barrapreescucha.h"
#include "ui/avisosinred.h"
#include "walkthroughs/describir.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"
#include "walkthroughs/textoswift.h"

#include <QElapsedTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kPunto = QStringLiteral(" \u00B7 ");

QString si(bool v)
{
    return textoSwift::si(v);
}

QString segundos(const QElapsedTimer& reloj)
{
    // Nanoseconds to seconds as a fraction: 2500000000 ns is handed over as 2.5.
    return textoSwift::dosDecimales(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
}

QString tituloDe(const std::optional<Tema>& tema)
{
    return tema ? tema->titulo : QStringLiteral("nil");
}

} // namespace

// Modelos is a bundle of references, so copying it copies no model; the models have to outlive
// this object.
FasesPlaylists::FasesPlaylists(const Modelos& modelos, QObject* parent) : QObject(parent), m(modelos) {}

void FasesPlaylists::poner()
{
    m.app.ponerFase(QStringLiteral("1"), [this] { return uno(); });
    m.app.ponerFase(QStringLiteral("2"), [this] { return dos(); });
    m.app.ponerFase(QStringLiteral("3"), [this] { return tres(); });
    m.app.ponerFase(QStringLiteral("4"), [this] { return cuatro(); });
}

// The extension is compared with its case, so "MP3" does not match, and a video is passed over
// whatever its extension. With no match, phase "1" leaves out the pre-listening steps.
std::optional<Tema> FasesPlaylists::primeroMp3(const QList<Tema>& temas)
{
    for (const Tema& t : temas) {
        if (!t.esVideo && t.ext == QStringLiteral("mp3"))
            return t;
    }
    return std::nullopt;
}

// Matching by prefix is what lets the later phases find the playlist after phase "1" has renamed
// it: "qa- Guion 1 renombrada" still begins with "qa- Guion 1". A name such as "qa- Guion 10"
// would match as well, and the earliest in the list wins.
std::optional<MiPlaylist> FasesPlaylists::primeraCon(const QList<MiPlaylist>& lista, const QString& prefijo)
{
    for (const MiPlaylist& p : lista) {
        if (p.nombre.startsWith(prefijo))
            return p;
    }
    return std::nullopt;
}

void FasesPlaylists::log(const QString& linea)
{
    m.guion.log(linea);
}

QString FasesPlaylists::nota() const
{
    return m.avisos.nota().value_or(QStringLiteral("-"));
}

// Builds a list widget just for the picture and gives it away to the guion, either directly or
// inside a container that stacks the offline banner on top.
void FasesPlaylists::fotoFilas(const QString& nombre, const MiPlaylist& p, bool conAviso)
{
    auto lista = std::make_unique<ListaMiPlaylist>(p.id, ModelosPlaylists::delPrograma());
    lista->setPlaylist(p);
    // Has to come before the picture, which would otherwise show only the rows the list displays
    // by itself.
    Guion::todasLasFilas(*lista);
    if (!conAviso) {
        m.guion.foto(nombre, std::move(lista));
        return;
    }
    auto pila = std::make_unique<QWidget>();
    auto* capa = new QVBoxLayout(pila.get());
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new AvisoSinRed(m.red));
    // The layout already belongs to the container, so adding the list makes the container its
    // parent and owner; release() keeps the unique_ptr from deleting it a second time.
    capa->addWidget(lista.release());
    m.guion.foto(nombre, std::move(pila));
}

// --- "1": a test playlist built, downloaded, pre-listened, edited, synced ----------------------------

QCoro::Task<bool> FasesPlaylists::uno()
{
    const QList<Tema> pool = co_await m.catalogo.temasDePool(std::nullopt, kPool, 6);
    const QList<Tema> delMotor = co_await m.catalogo.temasDeZenobra(kMotor, true);
    std::optional<Tema> motor;
    // Takes the first result that is not a video; with none, motor stays empty and the playlist is
    // made from pool tracks alone.
    for (const Tema& t : delMotor) {
        if (!t.esVideo) {
            motor = t;
            break;
        }
    }
    log(QStringLiteral("pool ") + QString::number(pool.size()) + QStringLiteral(" \u00B7 fonarium ")
        + QString::number(motor ? 1 : 0));

    // Only the id is kept: the name changes further down, and each later step reads the playlist's
    // current contents through it.
    const QString id = m.mis.crear(kPrefijo, {}).id;
    // mid() copes with a short result, so two pool tracks give two here. With four and the
    // engine's track, five are sent.
    QList<Tema> primeros = pool.mid(0, 4);
    if (motor)
        primeros << *motor;
    const int anadidas = m.mis.anadir(primeros, id);
    // The first two tracks are sent again although they are already in, to record what a repeated
    // addition returns.
    const int repetidas = m.mis.anadir(pool.mid(0, 2), id);
    log(QStringLiteral("añadidas ") + QString::number(anadidas) + QStringLiteral(" \u00B7 repetidas ")
        + QString::number(repetidas));

    if (const auto p = m.mis.playlist(id)) {
        log(QStringLiteral("estado: ") + m.app.estado(*p) + QStringLiteral(" \u00B7 faltan ")
            + QString::number(m.mis.faltan(*p).size()) + QStringLiteral(" \u00B7 enCurso ")
            + QString::number(m.dl.enCurso().size()));
    }
    m.copias.bajarLoQueFalta(id, false);
    // A fixed pause, not a wait for the downloads to end: the count logged next is whatever has
    // finished by then.
    if (!co_await m.guion.esperar(2))
        co_return false;
    log(QStringLiteral("tras bajar lo que falta: hechas ") + QString::number(m.dl.hechas().size())
        + QStringLiteral(" \u00B7 nota ") + nota());

    // The downloads are counted again after listening, so the log shows whether pre-listening
    // altered their number.
    if (const auto pre = primeroMp3(pool)) {
        m.pre.escuchar(*pre);
        if (!co_await m.guion.esperar(6))
            co_return false;
        log(QStringLiteral("pre-escucha pool: tema ") + tituloDe(m.pre.tema()) + QStringLiteral(" sonando ")
            + si(m.pre.sonando()) + QStringLiteral(" cargando ") + si(m.pre.cargando()) + QStringLiteral(" \u00B7 bajadas ")
            + QString::number(m.dl.hechas().size()));
        m.guion.foto(QStringLiteral("barra-preescucha"), std::make_unique<BarraPreEscuchaGlobal>(m.pre));
        // Asking again for the track that sounds stops it.
        m.pre.escuchar(*pre);
        log(QStringLiteral("otra vez = parar: tema ") + tituloDe(m.pre.tema()));
    }

    // A playlist that is no longer there counts as empty too. The answer is kept because it
    // decides both the move here and the removal after the copy is made.
    const bool vacia = m.mis.playlist(id).value_or(MiPlaylist{}).temas.isEmpty();
    if (vacia)
        log(QStringLiteral("la playlist quedó vacía: no se mueve ni se quita ningún tema"));
    else
        m.mis.mover(id, {0}, 3);
    m.mis.renombrar(id, kPrefijo + QStringLiteral(" renombrada"));
    // Copied after the rename and before the removal, so the copy starts out with the new name's
    // playlist complete.
    const std::optional<MiPlaylist> copia = m.mis.duplicar(id);
    if (!vacia) {
        // Read again so that the track removed is the one that is first after the move, not the
        // one that was first before it.
        if (const auto p = m.mis.playlist(id); p && !p->temas.isEmpty())
            m.mis.quitar(p->temas.constFirst(), id);
    }
    if (!co_await m.guion.esperar(3))
        co_return false;

    // Sends the edits before the copy is deleted, so the deletion goes through a synchronisation
    // of its own below.
    co_await m.mis.sincronizar();
    log(QStringLiteral("tras sinc: ") + describir::resumen(m.mis.lista()).join(kPunto));

    if (copia)
        m.mis.borrar(copia->id);
    if (!co_await m.guion.esperar(3))
        co_return false;
    co_await m.mis.sincronizar();
    // Gone from the list and no longer waiting for the service to confirm it.
    bool borrada = true;
    // Without a copy there is nothing to check and the line says "ok". With one, it must be
    // missing from the list and from the pending deletions; failing either gives "FALLA".
    if (copia) {
        const QString copiaId = copia->id;
        borrada = !m.mis.playlist(copiaId) && !m.mis.borradas().contains(copiaId);
    }
    log(QStringLiteral("tras borrar la copia: ") + describir::nombres(m.mis.lista()).join(kPunto)
        + QStringLiteral(" \u00B7 borradas pendientes ") + (borrada ? QStringLiteral("ok") : QStringLiteral("FALLA")));

    fotoFilas(QStringLiteral("filas-playlist"), m.mis.playlist(id).value_or(MiPlaylist{}), false);
    co_return true;
}

// --- "2": the test playlist available offline ------------------------------------------------------

QCoro::Task<bool> FasesPlaylists::dos()
{
    // This is a copy from before the download: good for the id and the "before" line, but read
    // again once the batch is over.
    const std::optional<MiPlaylist> hallada = primeraCon(m.mis.lista(), kPrefijo);
    if (!hallada) {
        log(QStringLiteral("no está la playlist del guion 1"));
        co_return true;
    }
    const QString id = hallada->id;
    log(QStringLiteral("estado antes: ") + m.app.estado(*hallada) + QStringLiteral(" \u00B7 faltan ")
        + QString::number(m.mis.faltan(*hallada).size()));

    m.copias.activarSinInternet(id);
    // The batch's entry is there from the request on: a complete copy goes on at once.
    for (int i = 0; i < 240 && m.mis.progreso().contains(id); ++i) {
        // At most 240 waits of one second, about four minutes. Running out of them is not a
        // failure: the phase goes on and logs the state reached so far.
        if (!co_await m.guion.esperar(1))
            co_return false;
    }

    const auto ya = m.mis.playlist(id);
    if (!ya) {
        log(QStringLiteral("la playlist del guion 1 ya no está"));
        co_return true;
    }
    const auto offline = m.mis.sinInternet().constFind(id);
    const bool conEntrada = offline != m.mis.sinInternet().cend();
    // Milliseconds are divided by 1000.0 to keep the fraction of the second; "-" stands for no
    // entry or for an entry without a date.
    const QString ultima = conEntrada && offline->ultima
                               ? fechaCortaHora(static_cast<double>(offline->ultima->toMSecsSinceEpoch()) / 1000.0)
                               : QStringLiteral("-");
    log(QStringLiteral("sin internet: ") + m.app.estado(*ya) + QStringLiteral(" \u00B7 hechas ")
        + QString::number(m.dl.hechas().size()) + QStringLiteral(" \u00B7 bytes ") + formatoBytes(m.mis.bytes(*ya))
        + QStringLiteral(" \u00B7 bajadas ") + QString::number(conEntrada ? offline->bajadas.size() : 0)
        + QStringLiteral(" \u00B7 última ") + ultima + QStringLiteral(" \u00B7 nota ") + nota());

    // Adds one audio track to a playlist that is already kept offline, without asking for a
    // download, so the lines below show what the offline setting does with it by itself.
    const QList<Tema> otros = co_await m.catalogo.temasDePool(std::nullopt, kPoolOtro, 3);
    for (const Tema& t : otros) {
        if (!t.esVideo) {
            m.mis.anadir({t}, id);
            break;
        }
    }
    // Gives the new download time to begin; otherwise the loop below could find nothing in
    // progress and end at once.
    if (!co_await m.guion.esperar(1))
        co_return false;
    // Waits for both the playlist's batch and any single download, since the added track may show
    // up in either; 120 waits of one second at most.
    for (int i = 0; i < 120 && (m.mis.progreso().contains(id) || !m.dl.enCurso().isEmpty()); ++i) {
        if (!co_await m.guion.esperar(1))
            co_return false;
    }

    const auto actual = m.mis.playlist(id);
    if (!actual) {
        log(QStringLiteral("la playlist del guion 1 ya no está"));
        co_return true;
    }
    log(QStringLiteral("añadida con sin internet: ") + m.app.estado(*actual) + QStringLiteral(" \u00B7 hechas ")
        + QString::number(m.dl.hechas().size()));
    fotoFilas(QStringLiteral("filas-playlist-bajada"), *actual, false);
    auto descargas = std::make_unique<VistaMisDescargas>(nullptr, m.dl);
    descargas->setFixedHeight(500);
    m.guion.foto(QStringLiteral("mis-descargas"), std::move(descargas), 1300);

    // Only the first track with a local file is played: the loop skips those without a path and
    // breaks after one.
    for (const Tema& t : actual->temas) {
        if (!m.dl.ruta(t))
            continue;
        m.pre.escuchar(t);
        if (!co_await m.guion.esperar(2))
            co_return false;
        log(QStringLiteral("pre-escucha de lo bajado: sonando ") + si(m.pre.sonando()) + QStringLiteral(" cargando ")
            + si(m.pre.cargando()));
        m.pre.parar();
        break;
    }

    co_await m.mis.sincronizar();
    const auto tras = m.mis.playlist(id);
    // A playlist gone after the synchronisation is written as pending with crate 0; crate 0 also
    // stands for a playlist that has no crate value.
    log(QStringLiteral("sinc: pend ") + si(tras ? tras->pendiente : true) + QStringLiteral(" crate ")
        + QString::number(tras ? tras->crate.value_or(0) : 0));
    co_return true;
}

// --- "3": without network ---------------------------------------------------------------------------

QCoro::Task<bool> FasesPlaylists::tres()
{
    // Kept for the whole phase: its tracks are walked here and its id receives the tracks added
    // further down.
    const std::optional<MiPlaylist> prueba = primeraCon(m.mis.lista(), kPrefijo);
    if (!prueba) {
        log(QStringLiteral("no está la playlist"));
        co_return true;
    }
    log(QStringLiteral("offline: ") + m.app.estado(*prueba) + QStringLiteral(" \u00B7 sin internet ")
        + si(m.copias.esSinInternet(prueba->id)) + QStringLiteral(" \u00B7 hechas ")
        + QString::number(m.dl.hechas().size()));

    // Times how long the call takes to give up or finish without network. The timer is restarted
    // before each later request so that every figure covers one call.
    QElapsedTimer reloj;
    reloj.start();
    co_await m.mis.sincronizar();
    log(QStringLiteral("sincronizar sin red tardó ") + segundos(reloj) + QStringLiteral(" s"));

    for (const Tema& t : prueba->temas) {
        if (!m.dl.ruta(t))
            continue;
        // A track with a file on disk, so playing it should not depend on the network.
        m.pre.escuchar(t);
        if (!co_await m.guion.esperar(2))
            co_return false;
        log(QStringLiteral("pre-escucha bajada offline: sonando ") + si(m.pre.sonando()) + QStringLiteral(" item ")
            + tituloDe(m.pre.tema()));
        m.pre.parar();
        break;
    }

    // A second playlist is needed here, with tracks that were not downloaded; the first one was
    // completed by phase "2".
    const std::optional<MiPlaylist> segunda = primeraCon(m.mis.lista(), kPrueba);
    if (!segunda) {
        log(QStringLiteral("no está la playlist ") + kPrueba + QStringLiteral(": no sigue la fase"));
        co_return true;
    }
    fotoFilas(QStringLiteral("gris-sin-red"), *segunda, true);
    for (const Tema& t : segunda->temas) {
        // Skips tracks with a local file and those whose origin is vdj, leaving one whose
        // pre-listening has to be asked of the network. The log then shows the track held and the
        // notice given.
        if (m.dl.ruta(t) || t.origen == Origen::vdj)
            continue;
        m.pre.escuchar(t);
        if (!co_await m.guion.esperar(1))
            co_return false;
        log(QStringLiteral("pre-escucha NO bajada offline: tema ") + tituloDe(m.pre.tema()) + QStringLiteral(" nota ")
            + nota());
        break;
    }

    Campos campos;
    campos.append({QStringLiteral("v"), QStringLiteral("1")});
    reloj.restart();
    const Cuenta::Resultado post = co_await m.cuenta.post(QStringLiteral("/app/mis-playlists"), campos);
    log(QStringLiteral("post offline: ") + QString::number(post.estado) + QStringLiteral(" en ") + segundos(reloj)
        + QStringLiteral(" s"));

    reloj.restart();
    // The loading form is used because it returns a status beside the tracks, which tells a failed
    // search from one that found nothing.
    const Catalogo::Carga carga = co_await m.catalogo.cargarTemasDePool(std::nullopt, kPool);
    log(QStringLiteral("buscar pool offline: ") + QString::number(carga.estado) + u' '
        + QString::number(carga.temas.size()) + QStringLiteral(" en ") + segundos(reloj) + QStringLiteral(" s"));

    const QList<Tema> delMotor = co_await m.catalogo.temasDeZenobra(QStringLiteral("x"), true);
    m.mis.anadir(delMotor, prueba->id);

    // The name begins with neither kPrefijo nor kPrueba, so the prefix searches of these phases do
    // not pick this playlist up.
    const QString nueva = m.mis.crear(QStringLiteral("qa- Hecha sin red"), {}).id;
    m.mis.renombrar(nueva, QStringLiteral("qa- Hecha sin red 2"));
    const auto creada = m.mis.playlist(nueva);
    // A playlist that cannot be found is written like one that is not pending.
    log(QStringLiteral("creada sin red: pend ") + si(creada && creada->pendiente));

    fotoFilas(QStringLiteral("aviso-sin-red"), *prueba, true);
    if (!co_await m.guion.esperar(3))
        co_return false;
    log(QStringLiteral("tras 65 s sin red: dentro ") + si(m.cuenta.dentro()));
    co_return true;
}

// --- "4": back online, the offline copy let go -----------------------------------------------------

QCoro::Task<bool> FasesPlaylists::cuatro()
{
    if (!co_await m.guion.esperar(3))
        co_return false;
    log(QStringLiteral("con red: ") + describir::resumenCorto(m.mis.lista()).join(kPunto));
    const std::optional<MiPlaylist> prueba = primeraCon(m.mis.lista(), kPrefijo);
    if (!prueba)
        co_return true;
    // Counted before the switch, which changes the number: with five files of which three go, the
    // line reads "5 → 2".
    const qsizetype antes = m.dl.hechas().size();
    m.copias.desactivarSinInternet(prueba->id, true);
    log(QStringLiteral("apagado con Papelera: hechas ") + QString::number(antes) + QStringLiteral(" \u2192 ")
        + QString::number(m.dl.hechas().size()) + QStringLiteral(" \u00B7 nota ") + nota());
    co_return true;
}
