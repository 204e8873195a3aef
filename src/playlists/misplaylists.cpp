// The store of the member's playlists: the edits every screen makes and what of a playlist is on
// disk. Reading and writing the file are in misplaylists_archivo.cpp, the sync in
// misplaylists_sinc.cpp.
#include "misplaylists.h"

#include "app/avisos.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "app/servicio.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "vdj/library/mivirtualdj.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace {

// Strips only spaces and tabs at both ends, so a line break stays. A name made of blanks alone
// comes back empty, which is what the callers test for.
QString trimEspaciosYTabs(const QString& s)
{
    qsizetype inicio = 0;
    qsizetype fin = s.size();
    const auto blanco = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (inicio < fin && blanco(s.at(inicio)))
        ++inicio;
    while (fin > inicio && blanco(s.at(fin - 1)))
        --fin;
    return s.mid(inicio, fin - inicio);
}

// The keys by which two tracks count as the same song. Repeated songs share one entry, so the set
// may be smaller than the list.
QSet<QString> claves(const QList<Tema>& temas)
{
    QSet<QString> r;
    r.reserve(temas.size());
    for (const Tema& t : temas)
        r.insert(t.clave());
    return r;
}

} // namespace

MisPlaylists& MisPlaylists::shared()
{
    return Programa::de<MisPlaylists>();
}

MisPlaylists::MisPlaylists(Cuenta& cuenta, Descargas& dl, Navegacion& nav, EstadoVecinos& estado, Red& red,
                           QObject* parent)
    : QObject(parent), m_sesion(cuenta), m_dl(dl), m_nav(nav), m_estado(estado), m_red(red),
      m_archivo(appSupport() + QStringLiteral("/mis-playlists.json"))
{
    // With a single thread the pool's tasks run one at a time and two of them never overlap.
    m_escritor.setMaxThreadCount(1);
    // The sidebar's rows show the runs and the offline mark.
    connect(this, &MisPlaylists::progresoChanged, this, &MisPlaylists::publicarBarra);
    connect(this, &MisPlaylists::sinInternetChanged, this, &MisPlaylists::publicarBarra);
    // `copias` is looked at when the network returns, not when connecting, since it may be unset.
    connect(&m_red, &Red::volvioLaRed, this, [this] {
        if (copias)
            copias->alVolverLaRed(false);
    });
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &MisPlaylists::terminarGuardado);
    // Read once the event loop runs: whatever is made before then is kept beside what the file holds.
    QMetaObject::invokeMethod(this, [this] { cargar(); }, Qt::QueuedConnection);
    sincronizarCada();
}

MisPlaylists::~MisPlaylists()
{
    // Blocks until the pool is idle, while the members its tasks may use are still alive.
    m_escritor.waitForDone();
}

// --- Published state ------------------------------------------------------------------------------

void MisPlaylists::publicarLista()
{
    // The sidebar's rows go first, so whoever answers listaChanged finds them already up to date.
    publicarBarra();
    Q_EMIT listaChanged();
}

void MisPlaylists::publicarBarra()
{
    // The rows are rebuilt whole from the list and in its order, so a change to any field shown
    // here needs a new call to reach the sidebar.
    QList<PlaylistBarra> filas;
    filas.reserve(m_disco.lista.size());
    for (const MiPlaylist& p : m_disco.lista) {
        PlaylistBarra f;
        f.id = p.id;
        f.nombre = p.nombre;
        f.crate = p.crate;
        // An empty source means the playlist was made here. A duplicate carries its original's
        // source along and so shows the import symbol too.
        f.simbolo = p.fuente.isEmpty() ? QStringLiteral("music.note.list")
                                       : QStringLiteral("square.and.arrow.down.on.square");
        f.cuantas = p.temas.size();
        f.bajando = m_progreso.contains(p.id);
        f.sinInternet = m_disco.sinInternet.contains(p.id);
        filas.append(f);
    }
    m_estado.setMisPlaylists(filas);
}

void MisPlaylists::setSincronizando(bool v)
{
    // Setting the same value again tells nobody.
    if (m_sincronizando == v)
        return;
    m_sincronizando = v;
    m_estado.setSincronizando(v);
    Q_EMIT sincronizandoChanged();
}

// Gives -1 for an unknown id. The position holds only until the list gains or loses a playlist, so
// look it up again after such a change.
qsizetype MisPlaylists::indice(const QString& id) const
{
    const auto it = std::find_if(m_disco.lista.cbegin(), m_disco.lista.cend(),
                                 [&id](const MiPlaylist& p) { return p.id == id; });
    return it == m_disco.lista.cend() ? -1 : it - m_disco.lista.cbegin();
}

// Hands out a copy, which stays good after the list changes; borrar() relies on that to name the
// playlist once it is gone.
std::optional<MiPlaylist> MisPlaylists::playlist(const QString& id) const
{
    const qsizetype i = indice(id);
    if (i < 0)
        return std::nullopt;
    return m_disco.lista.at(i);
}

// --- Start ----------------------------------------------------------------------------------------

void MisPlaylists::arrancar()
{
    // A script phase takes the place of the normal start: the first sync below is then not run
    // from here.
    if (guiones) {
        if (const auto fase = guiones->fase()) {
            if (fase->startsWith(QLatin1String("sigmix")))
                guiones->correrSigmix(*fase);
            else
                guiones->correr();
            return;
        }
    }
    arrancarSinc();
}

QCoro::Task<> MisPlaylists::arrancarSinc()
{
    // The store may be destroyed while the sync is awaited, so it is reached through a guarded
    // pointer afterwards.
    QPointer<MisPlaylists> yo(this);
    co_await sincronizar();
    if (yo && yo->copias)
        yo->copias->alVolverLaRed(true);
}

// --- Edits ----------------------------------------------------------------------------------------

template <typename Cambio>
void MisPlaylists::cambiar(const QString& id, Cambio cambio)
{
    // The shared path for edits to an existing playlist; an unknown id changes and saves nothing.
    // If the clock reads 1000 and the stored time is also 1000, the new time is 1001; if the
    // stored time is 5000, it is 5001.
    const qsizetype i = indice(id);
    if (i < 0)
        return;
    MiPlaylist& p = m_disco.lista[i];
    // `p` points into the list, so the change may alter this playlist but must not add or remove
    // playlists, which could leave the reference dangling.
    cambio(p);
    // Even a change that changed nothing counts: the member acted on the playlist. Every edit moves
    // the time on, also within the same millisecond, so an upload never takes it for the one sent.
    p.actualizada = std::max(MiPlaylist::ahora(), p.actualizada + 1);
    // Marked before guardar() and programarSinc(), so both find the edit already pending.
    p.pendiente = true;
    guardar();
    programarSinc();
    publicarLista();
}

MiPlaylist MisPlaylists::crear(const QString& nombre, const QList<Tema>& temas, const QString& fuente,
                               const QString& enlace)
{
    MiPlaylist p;
    p.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Only a blank name is replaced; any other stays exactly as given.
    p.nombre = trimEspaciosYTabs(nombre).isEmpty() ? L("Mi playlist") : nombre;
    // A song given twice keeps its first place only: A, B, A becomes A, B.
    QSet<QString> vistas;
    for (const Tema& t : temas) {
        if (!vistas.contains(t.clave())) {
            vistas.insert(t.clave());
            p.temas.append(t);
        }
    }
    p.fuente = fuente;
    p.enlace = enlace;
    p.actualizada = MiPlaylist::ahora();
    p.pendiente = true;
    p.subida = false;
    m_disco.lista.append(p);
    guardar();
    programarSinc();
    publicarLista();
    return p;
}

int MisPlaylists::anadir(const QList<Tema>& temas, const QString& id)
{
    return insertar(temas, id);
}

// Returns how many songs really went in: 0 for an unknown id or when all were there already.
// Without `pos` they go at the end.
int MisPlaylists::insertar(const QList<Tema>& temas, const QString& id, std::optional<qsizetype> pos)
{
    const qsizetype i = indice(id);
    if (i < 0)
        return 0;
    // Starts with the songs already there and grows with each one accepted, so repeats within
    // `temas` fall out too. With A in the playlist, adding A, B, B inserts one B and returns 1.
    QSet<QString> vistas = claves(m_disco.lista.at(i).temas);
    QList<Tema> nuevas;
    for (const Tema& t : temas) {
        if (!vistas.contains(t.clave())) {
            vistas.insert(t.clave());
            nuevas.append(t);
        }
    }
    // Leaves before cambiar(), which would mark the playlist as changed and due for upload even
    // with nothing added.
    if (nuevas.isEmpty())
        return 0;
    cambiar(id, [&nuevas, pos](MiPlaylist& p) {
        // In a list of 5, position 9 becomes 5 and -2 becomes 0. The gap is then opened once for
        // all the new songs and filled in their order.
        const qsizetype donde = pos ? std::clamp<qsizetype>(*pos, 0, p.temas.size()) : p.temas.size();
        p.temas.insert(donde, nuevas.size(), Tema());
        std::copy(nuevas.cbegin(), nuevas.cend(), p.temas.begin() + donde);
    });
    // Comes after the change, so the download looks at a list that already holds the new songs.
    if (m_disco.sinInternet.contains(id))
        bajarLoQueFalta(id);
    return static_cast<int>(nuevas.size());
}

void MisPlaylists::anadirConNota(const QList<Tema>& temas, const QString& id)
{
    // Taken for its name; with an unknown id there is no note at all.
    const auto p = playlist(id);
    if (!p)
        return;
    const int n = insertar(temas, id);
    QString nota;
    if (n == 0)
        nota = L("Ya estaba en «%@».", p->nombre);
    else if (n == 1)
        nota = L("Añadida a «%@»", p->nombre);
    else
        nota = L("%lld canciones añadidas a «%@»", n, p->nombre);
    // The same condition under which insertar() asks for the download, so the note speaks of it
    // only when songs were added.
    if (n > 0 && m_disco.sinInternet.contains(id))
        nota += L(" · se baja porque esta playlist tiene prendido «Disponible sin internet»");
    m_dl.avisos().setNota(nota);
}

void MisPlaylists::quitar(const QSet<qsizetype>& posiciones, const QString& id)
{
    // The positions are those of the list before the change. Building a new list keeps them valid,
    // where removing in place would shift the later ones: {0, 2} from A, B, C, D leaves B, D.
    // Positions outside the list are ignored.
    cambiar(id, [&posiciones](MiPlaylist& p) {
        QList<Tema> quedan;
        quedan.reserve(p.temas.size());
        for (qsizetype i = 0; i < p.temas.size(); ++i) {
            if (!posiciones.contains(i))
                quedan.append(p.temas.at(i));
        }
        p.temas = std::move(quedan);
    });
}

void MisPlaylists::quitar(const Tema& tema, const QString& id)
{
    // The key is taken first, so it stays good even if `tema` refers to a track inside the list
    // being changed.
    const QString clave = tema.clave();
    cambiar(id, [&clave](MiPlaylist& p) { p.temas.removeIf([&clave](const Tema& t) { return t.clave() == clave; }); });
}

// `destino` is a gap in the list as it stands before the move, from 0 (the start) to its size (the
// end). The moved songs keep their order among themselves.
void MisPlaylists::mover(const QString& id, const QSet<qsizetype>& posiciones, qsizetype destino)
{
    cambiar(id, [&posiciones, destino](MiPlaylist& p) {
        // The songs stay as they are, though cambiar() still counts it as an edit.
        if (destino < 0 || destino > p.temas.size())
            return;
        QList<Tema> movidas;
        QList<Tema> quedan;
        qsizetype antes = 0;
        for (qsizetype i = 0; i < p.temas.size(); ++i) {
            if (posiciones.contains(i)) {
                movidas.append(p.temas.at(i));
                if (i < destino)
                    ++antes;
            } else {
                quedan.append(p.temas.at(i));
            }
        }
        // The moved songs that stood before the target no longer take up room there. Moving {0, 1}
        // to 3 in A, B, C, D leaves C, D with `antes` at 2, so they go in at 1 and give C, A, B,
        // D. The result always lies within `quedan`.
        const qsizetype donde = destino - antes;
        quedan.insert(donde, movidas.size(), Tema());
        std::copy(movidas.cbegin(), movidas.cend(), quedan.begin() + donde);
        p.temas = std::move(quedan);
    });
}

void MisPlaylists::renombrar(const QString& id, const QString& nombre)
{
    // A blank name leaves the old one in place, and the stored name is the trimmed one, unlike in
    // crear().
    const QString limpio = trimEspaciosYTabs(nombre);
    if (limpio.isEmpty())
        return;
    cambiar(id, [&limpio](MiPlaylist& p) { p.nombre = limpio; });
}

std::optional<MiPlaylist> MisPlaylists::duplicar(const QString& id)
{
    const auto p = playlist(id);
    if (!p)
        return std::nullopt;
    // Goes through crear(), so the copy has its own id and starts as pending and not uploaded. The
    // curator, crate number and offline mark stay with the original.
    const MiPlaylist copia = crear(L("%@ (copia)", p->nombre), p->temas, p->fuente, p->enlace);
    m_dl.avisos().setNota(L("Duplicada: «%@».", copia.nombre));
    return copia;
}

void MisPlaylists::borrar(const QString& id)
{
    const auto p = playlist(id);
    if (!p)
        return;
    // The download run is stopped while the playlist is still in the list.
    cancelarTanda(id);
    m_disco.lista.removeIf([&id](const MiPlaylist& x) { return x.id == id; });
    // Only a playlist that had the offline mark sends the signal, which also redraws the sidebar.
    if (m_disco.sinInternet.remove(id))
        Q_EMIT sinInternetChanged();
    // Once out of the list, the playlist leaves its id here, set before the save and the sync are
    // asked for.
    m_disco.borradas.insert(id);
    // Leaves the deleted playlist's screen if it is the one open.
    if (m_nav.seccion() == Seccion::miPlaylist(id))
        m_nav.setSeccion(Seccion::de(Seccion::Caso::inicio));
    guardar();
    programarSinc();
    publicarLista();
    m_dl.avisos().setNota(L("Playlist «%@» borrada. Lo que ya bajaste se queda en tu disco.", p->nombre));
}

// --- What is on disk ------------------------------------------------------------------------------

MisPlaylists::Estado MisPlaylists::estado(const Tema& tema) const
{
    using C = Estado::Caso;
    // For these songs the id is a file path, so the file itself decides and the downloads are not
    // asked.
    if (tema.origen == Origen::vdj) {
        if (QFileInfo::exists(tema.id))
            return {C::local};
        // Tells a file that is gone from a mounted place from one whose place is not mounted now.
        return {MiVirtualDJ::montado(tema.id) ? C::noEsta : C::desconectada};
    }
    // Asked before the finished file, so a song with a download under way shows its progress even
    // if a file is already found for it.
    if (const auto it = m_dl.enCurso().constFind(tema.clave()); it != m_dl.enCurso().cend())
        return {C::bajando, *it};
    if (m_dl.ruta(tema))
        return {C::enDisco};
    return {C::sinBajar};
}

QList<Tema> MisPlaylists::faltan(const MiPlaylist& p) const
{
    QList<Tema> r;
    for (const Tema& t : p.temas) {
        // Songs of origin vdj never count as missing here, even when their file is gone.
        if (t.origen != Origen::vdj && !m_dl.ruta(t))
            r.append(t);
    }
    return r;
}

int MisPlaylists::enDisco(const MiPlaylist& p) const
{
    // A vdj song without a path from the downloads counts neither here nor in faltan(), so the two
    // need not add up to the playlist's size.
    return static_cast<int>(std::count_if(p.temas.cbegin(), p.temas.cend(),
                                          [this](const Tema& t) { return m_dl.ruta(t).has_value(); }));
}

qint64 MisPlaylists::bytes(const MiPlaylist& p) const
{
    qint64 total = 0;
    for (const Tema& t : p.temas) {
        if (t.origen == Origen::vdj) {
            // Measured on disk at each call; a missing file or a folder adds 0.
            const QFileInfo info(t.id);
            total += info.isFile() ? info.size() : 0;
        } else if (m_dl.ruta(t)) {
            // Taken from the downloads' size table; a song without an entry adds 0, so the total
            // may fall short.
            total += m_dl.tamanos().value(t.clave(), 0);
        }
    }
    return total;
}

QString MisPlaylists::limpio(const QString& nombre)
{
    return Descargas::nombreLimpio(nombre);
}

// --- The offline copies' piece ---------------------------------------------------------------------

void MisPlaylists::bajarLoQueFalta(const QString& id)
{
    // Without the offline piece the request is dropped, and the edit that led here stands.
    if (copias)
        copias->bajarLoQueFalta(id, true);
}

void MisPlaylists::cancelarTanda(const QString& id)
{
    if (copias)
        copias->cancelarTanda(id);
}
