/*
 * Holds the sets in memory and sends every change to disk through a background writer. Loading
 * starts once the event loop runs, and its result is merged behind the sets made meanwhile; until
 * then saves are only noted, so the file is not overwritten by a partial list. Edits of one set go
 * through cambiar, which stamps, saves and publishes. Refreshes collect the paths on the main
 * thread, query the library on a worker and apply the answer back on the main thread. m_lista is
 * touched only there; workers get copies of what they need.
 */
#include "sets/missets.h"

#include "app/idioma.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/enfondo.h"
#include "base/escritorenfondo.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "catalogue/cancionesmusica.h"
#include "vdj/library/mivirtualdj.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

double ahora()
{
    return static_cast<double>(Reloj::actual().ahora().toMSecsSinceEpoch()) / 1000.0;
}

// Runs on the writer's thread with its own copies. A null text means success; otherwise it is the
// save error's message, which ends in the log.
QString escribir(const QString& archivo, const QList<SetSigmix>& lista)
{
    return guardarArchivo(archivo, MisSets::codificar(lista)) ? QString() : errorAlGuardar();
}

} // namespace

struct MisSets::Leido
{
    QList<SetSigmix> lista;
};

MisSets& MisSets::shared()
{
    return Programa::de<MisSets>();
}

MisSets::MisSets(QObject* parent)
    : QObject(parent), m_archivo(appSupport() + QStringLiteral("/mis-sets.json")),
      m_guardado(new EscritorEnFondo(
          // The list is shared, not copied, on the main thread; it is encoded on the writer.
          [this]() -> EscritorEnFondo::Escritura {
              // Both captures are by value. QList shares its data until one side changes, so a
              // later edit detaches the main thread's list and the writer keeps a steady snapshot.
              return [archivo = m_archivo, lista = m_lista] { return escribir(archivo, lista); };
          },
          this))
{
    connect(m_guardado, &EscritorEnFondo::fallo, this,
            [](const QString& motivo) { anotar(QStringLiteral("Mis sets: no se pudo guardar: ") + motivo); });
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &MisSets::terminarGuardado);
    // Queued with this object as context, so the load starts after construction and the call is
    // dropped if the object is destroyed first.
    QMetaObject::invokeMethod(this, [this] { cargar(); }, Qt::QueuedConnection);
}

MisSets::~MisSets() = default;

// --- The file -------------------------------------------------------------------------------------

QByteArray MisSets::codificar(const QList<SetSigmix>& lista)
{
    QJsonArray a;
    for (const SetSigmix& s : lista)
        a.append(s.toJson());
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

QList<SetSigmix> MisSets::leer(const QByteArray& archivo, bool* entero)
{
    bool todo = true;
    QList<SetSigmix> r;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(archivo, &error);
    // A file that does not parse, or whose root is not an array, yields an empty list and is
    // reported as not whole.
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        todo = false;
    } else {
        for (const QJsonValue& v : doc.array()) {
            // The flag is handed on so that fromJson can also report a loss inside a set that is
            // itself still usable.
            const auto s = v.isObject() ? SetSigmix::fromJson(v.toObject(), &todo) : std::nullopt;
            if (s)
                r.append(*s);
            else
                todo = false;
        }
    }
    if (entero)
        *entero = todo;
    return r;
}

QCoro::Task<> MisSets::cargar()
{
    // The coroutine can outlive the object, so the guard is checked after the wait and before any
    // member is touched. The worker gets the path by value for the same reason.
    QPointer<MisSets> yo(this);
    QFuture<Leido> lectura = QtConcurrent::run(&enFondo(), [archivo = m_archivo] {
        Leido r;
        bool entero = true;
        // When nothing can be read, only a file that exists counts as damaged; a missing one is
        // the normal first start.
        if (const auto bytes = leerArchivo(archivo, kMaximoLista))
            r.lista = leer(*bytes, &entero);
        else
            entero = !QFileInfo::exists(archivo);
        // Done before m_cargado is set. Saves are held back until then, so this object has not yet
        // written over the damaged file.
        if (!entero)
            apartarDanado(archivo, L("tus sets"));
        return r;
    });
    Leido leido = co_await lectura;
    if (!yo)
        co_return;
    aplicarCarga(std::move(leido));
}

void MisSets::aplicarCarga(Leido leido)
{
    // Sets made before the file was read are the newest: they stay in front.
    QSet<QString> hechas;
    for (const SetSigmix& s : std::as_const(m_lista))
        hechas.insert(s.id);
    for (const SetSigmix& s : std::as_const(leido.lista)) {
        // On an equal id the set already in memory wins. The file's sets keep their own order
        // behind it.
        if (!hechas.contains(s.id))
            m_lista.append(s);
    }
    // Set before the signals and the save: guardar only takes note while this is false, so the
    // postponed save would otherwise never reach the writer.
    m_cargado = true;
    Q_EMIT cargadoChanged();
    Q_EMIT listaChanged();
    if (m_guardarAlCargar)
        guardar();
    // Last, so that whoever waits resumes with the merged list already published.
    m_esperaCarga.despertar();
}

void MisSets::guardar()
{
    // Before the file is read, a write would drop what it holds; the load saves when it ends.
    if (!m_cargado) {
        m_guardarAlCargar = true;
        return;
    }
    m_guardado->guardar();
}

QCoro::Task<> MisSets::esperarCarga()
{
    // The condition is tested again after each wake-up, and a call made after the load does not
    // wait at all.
    while (!m_cargado)
        co_await m_esperaCarga;
}

QCoro::Task<> MisSets::esperarGuardado()
{
    return m_guardado->esperar();
}

void MisSets::terminarGuardado()
{
    // Until the load ends the list lacks what the file holds, and writing it would replace those
    // sets.
    if (m_cargado)
        m_guardado->terminar();
}

// --- Edits ----------------------------------------------------------------------------------------

qsizetype MisSets::indice(const QString& id) const
{
    const auto it =
        std::find_if(m_lista.cbegin(), m_lista.cend(), [&id](const SetSigmix& s) { return s.id == id; });
    return it == m_lista.cend() ? -1 : it - m_lista.cbegin();
}

std::optional<SetSigmix> MisSets::set(const QString& id) const
{
    const qsizetype i = indice(id);
    // Hands out a copy, so later edits of the list do not reach the caller's set.
    return i < 0 ? std::nullopt : std::optional<SetSigmix>(m_lista.at(i));
}

template <typename Cambio>
bool MisSets::cambiar(const QString& id, Cambio cambio)
{
    // An unknown id returns false with nothing stamped, saved or published. The change runs on the
    // entry in place, so it must not keep the reference or alter m_lista itself.
    const qsizetype i = indice(id);
    if (i < 0)
        return false;
    SetSigmix& s = m_lista[i];
    cambio(s);
    // Even a change that changed nothing counts: the DJ acted on the set.
    s.actualizado = ahora();
    guardar();
    Q_EMIT listaChanged();
    return true;
}

void MisSets::revisarEnergia()
{
    // The measuring is lent by another part and may be absent; tracks then go in without asking
    // for it.
    if (energia)
        energia->revisar();
}

SetSigmix MisSets::crear(const QString& nombre, const QList<PistaVDJ>& pistas)
{
    // Spaces, tabs and the other space characters go from both ends, line breaks stay.
    QString base = CancionesMusica::recortar(nombre);
    if (base.isEmpty())
        base = L("Set nuevo");
    // Always the base and a number, never a number added to the previous candidate.
    QString candidato = base;
    // Takes the first free number: with "Boda" and "boda 2" in the list, a new "Boda" becomes
    // "Boda 3".
    for (int n = 2; std::any_of(m_lista.cbegin(), m_lista.cend(), [&candidato](const SetSigmix& s) {
             return s.nombre.compare(candidato, Qt::CaseInsensitive) == 0;
         });
         ++n)
        candidato = base + u' ' + QString::number(n);
    SetSigmix s;
    s.id = nuevoIdSet();
    s.nombre = candidato;
    for (const PistaVDJ& p : pistas)
        s.pistas.append(PistaSet::desde(p));
    s.creado = ahora();
    s.actualizado = ahora();
    m_lista.prepend(s);
    guardar();
    Q_EMIT listaChanged();
    // Asked only after the tracks are in the list and published, and not for an empty set, which
    // has nothing to measure.
    if (!s.pistas.isEmpty())
        revisarEnergia();
    return s;
}

void MisSets::renombrar(const QString& id, const QString& nombre)
{
    const QString limpio = CancionesMusica::recortar(nombre);
    if (limpio.isEmpty())
        return;
    // Unlike crear, this does not make the name unique, so two sets may share one; nombreExport
    // tells them apart by number when they go into VirtualDJ.
    cambiar(id, [&limpio](SetSigmix& s) { s.nombre = limpio; });
}

std::optional<SetSigmix> MisSets::duplicar(const QString& id)
{
    const auto s = set(id);
    if (!s)
        return std::nullopt;
    SetSigmix copia = *s;
    copia.id = nuevoIdSet();
    // The name is a value inside the text, never a text of its own to translate.
    copia.nombre = L("%@ (copia)", s->nombre);
    // quitar and mover find entries by id, so the copy's entries need ids of their own.
    for (PistaSet& p : copia.pistas)
        p.id = nuevoIdSet();
    copia.creado = ahora();
    copia.actualizado = ahora();
    // A kept name would pass for an earlier export of the copy, though that list belongs to the
    // original.
    copia.enVDJ.reset();
    m_lista.prepend(copia);
    guardar();
    Q_EMIT listaChanged();
    return copia;
}

void MisSets::borrar(const QString& id)
{
    // An unknown id removes nothing, yet the list is still saved and published.
    m_lista.removeIf([&id](const SetSigmix& s) { return s.id == id; });
    guardar();
    Q_EMIT listaChanged();
}

int MisSets::anadir(const QList<PistaVDJ>& pistas, const QString& id, std::optional<qsizetype> tras)
{
    const qsizetype i = indice(id);
    if (i < 0)
        return 0;
    QSet<QString> ya;
    for (const PistaSet& p : m_lista.at(i).pistas)
        ya.insert(p.ruta);
    // Only against what the set held: a path given twice goes in twice.
    QList<PistaSet> nuevas;
    for (const PistaVDJ& p : pistas) {
        if (!ya.contains(p.ruta))
            nuevas.append(PistaSet::desde(p));
    }
    cambiar(id, [&nuevas, tras](SetSigmix& s) {
        const qsizetype total = s.pistas.size();
        // The clamp comes before the addition, so a huge position cannot overflow. With 5 entries,
        // 1 gives place 2, -1 gives 0, and 9 gives 6, which the min below brings back to 5.
        const qsizetype donde = tras ? std::clamp<qsizetype>(*tras, -1, total) + 1 : total;
        // Opens the gap with blank entries in one shift, then fills it, which keeps the new tracks
        // in their given order.
        s.pistas.insert(std::min(donde, total), nuevas.size(), PistaSet());
        std::copy(nuevas.cbegin(), nuevas.cend(), s.pistas.begin() + std::min(donde, total));
    });
    if (!nuevas.isEmpty())
        revisarEnergia();
    return static_cast<int>(nuevas.size());
}

void MisSets::quitar(const QString& entrada, const QString& id)
{
    // Matched by entry id, not by path, so a track that is in the set twice loses only the chosen
    // entry.
    cambiar(id, [&entrada](SetSigmix& s) { s.pistas.removeIf([&entrada](const PistaSet& p) { return p.id == entrada; }); });
}

void MisSets::mover(const QString& entrada, const std::optional<QString>& antesDe, const QString& id)
{
    cambiar(id, [&entrada, &antesDe](SetSigmix& s) {
        const auto es = [](const QString& buscada) { return [&buscada](const PistaSet& p) { return p.id == buscada; }; };
        const auto it = std::find_if(s.pistas.cbegin(), s.pistas.cend(), es(entrada));
        if (it == s.pistas.cend() || antesDe == entrada)
            return;
        // Copied first, because removeAt invalidates the iterator it was read through.
        const PistaSet movida = *it;
        s.pistas.removeAt(it - s.pistas.cbegin());
        // Looked up after the removal, so the place already allows for the gap: in A B C D, moving
        // A before D finds D at 2 and gives B C A D. An id not found leaves the end.
        const auto otra = antesDe ? std::find_if(s.pistas.cbegin(), s.pistas.cend(), es(*antesDe)) : s.pistas.cend();
        s.pistas.insert(otra - s.pistas.cbegin(), movida);
    });
}

void MisSets::mover(const QString& entrada, qsizetype pasos, const QString& id)
{
    cambiar(id, [&entrada, pasos](SetSigmix& s) {
        const auto it = std::find_if(s.pistas.cbegin(), s.pistas.cend(),
                                     [&entrada](const PistaSet& p) { return p.id == entrada; });
        if (it == s.pistas.cend())
            return;
        const qsizetype j = it - s.pistas.cbegin();
        // With 5 entries and j at 3, 4 places forward exceeds the 1 left and gives 4, and -9 gives
        // 0.
        const qsizetype ultima = s.pistas.size() - 1;
        // Held within the set without ever adding past the type's range.
        const qsizetype destino = pasos > ultima - j ? ultima : pasos < -j ? 0 : j + pasos;
        // A swap, not a shift: the entries between stay put, so in A B C D moving A by 2 gives C B
        // A D.
        if (destino != j)
            s.pistas.swapItemsAt(j, destino);
    });
}

void MisSets::anotarEnVDJ(const QString& id, const QString& nombre)
{
    cambiar(id, [&nombre](SetSigmix& s) { s.enVDJ = nombre; });
}

// --- From the library -----------------------------------------------------------------------------

void MisSets::ponerAlDia()
{
    // Counted before the coroutine starts, so a wait begun right after this call already sees the
    // refresh as pending.
    ++m_refrescos;
    refrescar();
}

QStringList MisSets::rutas() const
{
    QStringList r;
    QSet<QString> vistas;
    for (const SetSigmix& s : m_lista) {
        for (const PistaSet& p : s.pistas) {
            // The set gives a quick test for repeats, while the list keeps the order of first
            // appearance.
            if (!vistas.contains(p.ruta)) {
                vistas.insert(p.ruta);
                r.append(p.ruta);
            }
        }
    }
    return r;
}

QCoro::Task<> MisSets::refrescar()
{
    QPointer<MisSets> yo(this);
    // Before the load the paths of the file's sets would be missing from the query.
    co_await esperarCarga();
    if (!yo)
        co_return;
    // rutas() is evaluated here, on the main thread, and only the resulting list travels to the
    // worker, which never reads m_lista.
    QFuture<QHash<QString, PistaVDJ>> consulta = QtConcurrent::run(&enFondo(), [rutas = rutas()] {
        // With no paths the library is not asked for. No index gives an empty result, which
        // aplicar treats as nothing to do.
        const auto indice = rutas.isEmpty() ? nullptr : MiVirtualDJ::biblioteca();
        return indice ? indice->pistas(rutas) : QHash<QString, PistaVDJ>();
    });
    const QHash<QString, PistaVDJ> pistas = co_await consulta;
    if (!yo)
        co_return;
    aplicar(pistas);
    // Refreshes can overlap; those waiting are woken only when the last one has applied.
    if (--m_refrescos == 0)
        m_esperaRefrescos.despertar();
}

void MisSets::aplicar(const QHash<QString, PistaVDJ>& pistas)
{
    // An empty answer leaves the stored values as they are instead of blanking them.
    if (pistas.isEmpty())
        return;
    bool cambio = false;
    // The sets as they are now: edits made during the query are kept.
    for (SetSigmix& s : m_lista) {
        for (PistaSet& p : s.pistas) {
            const auto it = pistas.constFind(p.ruta);
            if (it == pistas.cend())
                continue;
            PistaSet nueva = p;
            nueva.key = it->tono;
            nueva.bpm = it->bpm;
            nueva.energia = it->energia;
            // A length of 0 or less in the index does not replace the known one; key, tempo and
            // energy are taken over as they come.
            if (it->duracion > 0)
                nueva.duracion = it->duracion;
            // Compared before storing, so a refresh that brings nothing new causes no save and no
            // signal.
            if (nueva != p) {
                p = nueva;
                cambio = true;
            }
        }
    }
    if (!cambio)
        return;
    // The sets' change time is left alone here, unlike in cambiar, since a refresh is not an edit
    // by the DJ.
    guardar();
    Q_EMIT listaChanged();
}

QCoro::Task<> MisSets::esperarPuestaAlDia()
{
    while (m_refrescos > 0)
        co_await m_esperaRefrescos;
}
