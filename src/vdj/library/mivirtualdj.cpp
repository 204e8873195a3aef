/*
 * Keeps the index of the DJ's VirtualDJ library up to date and answers searches on it. A refresh
 * runs correr() on one idle-priority thread: it reads the changed sources, checks which files are
 * still in place and posts its progress and counts back, so they reach the properties on the
 * object's own thread. Requests that arrive during a run are merged into one more run after it.
 * Searches go to the general worker pool instead, so they do not queue behind a refresh. Both
 * share a single index, opened at first use under a mutex.
 */
#include "mivirtualdj.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/producto.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/enfondo.h"
#include "base/prioridadociosa.h"
#include "platform/volumenes.h"
#include "base/programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QCoroFuture>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// One refresh at a time, on a thread of its own at idle priority so that the program and searches
// stay quick.
QThreadPool& poolRefresco()
{
    // Held by pointer and never deleted, so no pool destructor runs when the process exits.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

QMutex& cerrojoIndice()
{
    static QMutex m;
    return m;
}

// `abierto` means that opening was tried, not that it worked: true with a null `indice` is a
// failed opening.
struct EstadoIndice
{
    bool abierto = false;
    std::shared_ptr<BibliotecaVDJ> indice;
};

// Use it only with cerrojoIndice() held, since the refresh thread and the search workers all come
// here.
EstadoIndice& estadoIndice()
{
    static EstadoIndice e;
    return e;
}

QString entornoNoVacio(const char* nombre)
{
    return qEnvironmentVariable(nombre);
}

} // namespace

MiVirtualDJ& MiVirtualDJ::shared()
{
    return Programa::de<MiVirtualDJ>();
}

MiVirtualDJ::MiVirtualDJ(QObject* parent)
    : QObject(parent), m_carpetaExtra(Preferencias::shared().valor(claves::vdjCarpeta))
{
}

MiVirtualDJ::~MiVirtualDJ()
{
    // The run posts back to this object: it must be over before the object goes.
    m_corrida.waitForFinished();
}

// The choice is saved before the refresh is asked for. If a run is already under way it keeps the
// folder it started with, and the new one is used by the run that follows.
void MiVirtualDJ::setCarpetaExtra(const QString& carpeta)
{
    Preferencias::shared().fijar(claves::vdjCarpeta, carpeta);
    if (carpeta != m_carpetaExtra) {
        m_carpetaExtra = carpeta;
        Q_EMIT carpetaExtraChanged();
    }
    refrescar(false);
}

QString MiVirtualDJ::archivoCache()
{
    return appSupport() + QStringLiteral("/mi-virtualdj.sqlite");
}

// Can be called from any thread. The lock is held during the opening, so callers that arrive
// together wait and get the same index. The returned pointer keeps that index alive for its holder
// even if usarBiblioteca() puts another in its place.
std::shared_ptr<BibliotecaVDJ> MiVirtualDJ::biblioteca()
{
    QMutexLocker l(&cerrojoIndice());
    EstadoIndice& e = estadoIndice();
    if (!e.abierto) {
        // Set before the attempt, so a failure is remembered: later calls return null at once
        // instead of trying, and logging, again.
        e.abierto = true;
        e.indice = BibliotecaVDJ::abrir(archivoCache());
        if (e.indice && e.indice->apartado()) {
            const QString texto = QStringLiteral("índice dañado: apartado como ") + *e.indice->apartado()
                + QStringLiteral("; se crea uno nuevo");
            bitacora(texto);
            anotar(QStringLiteral("Mi VirtualDJ: ") + texto);
        } else if (!e.indice) {
            bitacora(QStringLiteral("no se pudo abrir el índice ") + archivoCache());
            anotar(QStringLiteral("Mi VirtualDJ: no se pudo abrir el índice"));
        }
        if (e.indice && Producto::esOstrial())
            e.indice->activarEnergia();
    }
    return e.indice;
}

// Puts in the given index and marks it as opened, so biblioteca() will not open the file on disk.
// A null pointer is accepted and means that there is no index.
void MiVirtualDJ::usarBiblioteca(std::shared_ptr<BibliotecaVDJ> indice)
{
    QMutexLocker l(&cerrojoIndice());
    estadoIndice() = EstadoIndice{true, std::move(indice)};
}

std::optional<QString> MiVirtualDJ::soloPrueba()
{
    // Worked out once per process, so later changes to the environment have no effect. Both
    // variables must be non-empty; the folder then replaces the usual search for sources in
    // correr().
    static const std::optional<QString> solo = []() -> std::optional<QString> {
        const QString token = entornoNoVacio("VRLN_TOKEN_PRUEBA");
        const QString carpeta = entornoNoVacio("VRLN_VDJ_SOLO");
        if (token.isEmpty() || carpeta.isEmpty())
            return std::nullopt;
        return carpeta;
    }();
    return solo;
}

bool MiVirtualDJ::activo()
{
    return Preferencias::shared().valor(claves::vdjActivo);
}

bool MiVirtualDJ::peticionesActivas()
{
    return Preferencias::shared().valor(claves::vdjPeticiones);
}

void MiVirtualDJ::arrancar()
{
    // The connections are made once however often this is called, and also while the library is
    // turned off. The handler asks activo() at each event, so turning it on later needs no new
    // connection.
    if (!m_arrancado) {
        m_arrancado = true;
        const auto alCambiarDiscos = [this] {
            if (!activo())
                return;
            olvidarPeticiones();
            refrescar(false);
        };
        auto& vigia = plataforma::VigiaMontajes::shared();
        connect(&vigia, &plataforma::VigiaMontajes::montado, this, alCambiarDiscos);
        connect(&vigia, &plataforma::VigiaMontajes::desmontado, this, alCambiarDiscos);
    }
    if (activo())
        refrescar(false);
}

void MiVirtualDJ::alAbrir()
{
    // The preference has to be set first, because refrescar() does nothing while the library is
    // off.
    if (!activo())
        Preferencias::shared().fijar(claves::vdjActivo, true);
    refrescar(false);
}

// Must run on the object's thread: the flags here have no lock, and terminar() changes them
// through a call posted to that thread.
void MiVirtualDJ::refrescar(bool forzar)
{
    if (!activo())
        return;
    if (m_refrescando) {
        // However many requests arrive during a run, they become a single run after it, forced if
        // at least one of them was.
        m_otraVez = true;
        m_otraForzada = m_otraForzada || forzar;
        return;
    }
    m_refrescando = true;
    // Copied here so that the worker never reads a member that setCarpetaExtra() may be changing.
    // The future is kept because the destructor waits on it.
    const QString carpeta = m_carpetaExtra;
    m_corrida = QtConcurrent::run(&poolRefresco(),
                                  [this, carpeta, forzar] { conPrioridadOciosa([&] { correr(carpeta, forzar); }); });
}

void MiVirtualDJ::ponerTrabajo(const std::optional<QString>& texto)
{
    // Repeated texts are dropped here, so the signal means a real change.
    if (m_trabajo != texto) {
        m_trabajo = texto;
        Q_EMIT trabajoChanged();
    }
}

void MiVirtualDJ::publicarTrabajo(std::optional<QString> texto)
{
    // Events to one object arrive in the order they were posted, so progress never goes backwards.
    QMetaObject::invokeMethod(this, [this, texto] { ponerTrabajo(texto); }, Qt::QueuedConnection);
}

// The figures are copied into the posted call, so the worker can go on at once. Each signal goes
// out only if its own figures differ.
void MiVirtualDJ::publicarCuentas(const Cuentas& c)
{
    QMetaObject::invokeMethod(
        this,
        [this, c] {
            if (m_total != c.conteos.visibles || m_faltan != c.conteos.faltan) {
                m_total = c.conteos.visibles;
                m_faltan = c.conteos.faltan;
                Q_EMIT totalChanged();
            }
            if (m_desconectadas != c.conteos.desconectadas) {
                m_desconectadas = c.conteos.desconectadas;
                Q_EMIT desconectadasChanged();
            }
            if (m_fuentes != c.fuentes) {
                m_fuentes = c.fuentes;
                Q_EMIT fuentesChanged();
            }
            // Raised even when no figure moved: songs can change while their number stays the
            // same.
            ++m_cambio;
            Q_EMIT cambioChanged();
        },
        Qt::QueuedConnection);
}

// Called last in a run, so its posted call arrives after all the run's progress and counts, and
// the empty work text is the final one.
void MiVirtualDJ::terminar(bool huboCambio, bool primeraLectura)
{
    QMetaObject::invokeMethod(
        this,
        [this, huboCambio, primeraLectura] {
            ponerTrabajo(std::nullopt);
            // Must be cleared before the pending request is served below; otherwise refrescar()
            // would only note it again and no run would start.
            m_refrescando = false;
            if (huboCambio) {
                ++m_cambio;
                Q_EMIT cambioChanged();
            }
            if (huboCambio || primeraLectura)
                Q_EMIT sincronizarDisco(true);
            Q_EMIT refrescoTerminado();
            if (m_otraVez) {
                // Copied and cleared before the new run starts, so one pending request gives one
                // extra run and not an endless chain.
                const bool forzada = m_otraForzada;
                m_otraVez = false;
                m_otraForzada = false;
                refrescar(forzada);
            }
        },
        Qt::QueuedConnection);
}

// Runs on the refresh thread. It touches the object only through posted calls, apart from what was
// copied for it when the run started.
void MiVirtualDJ::correr(const QString& carpeta, bool forzar)
{
    const std::shared_ptr<BibliotecaVDJ> indice = biblioteca();
    if (!indice) {
        // Pending requests are dropped as well, because a failed opening is remembered and another
        // run would find the same null index.
        QMetaObject::invokeMethod(
            this,
            [this] {
                ponerTrabajo(std::nullopt);
                m_refrescando = false;
                m_otraVez = false;
                m_otraForzada = false;
                Q_EMIT refrescoTerminado();
            },
            Qt::QueuedConnection);
        return;
    }

    QList<FuenteVDJ> fuentes;
    if (const auto solo = soloPrueba()) {
        const QString archivo = *solo + QStringLiteral("/database.xml");
        fuentes.append(FuenteVDJ{archivo, BibliotecaVDJ::raiz(archivo)});
    } else {
        fuentes = BibliotecaVDJ::fuentes(QStringList{carpeta});
    }

    // Taken before marcarLeida() can change it, to tell the first complete reading from later
    // ones.
    const bool leidaAntes = indice->leida();
    int leidas = 0;
    bool fallidas = false;
    for (const FuenteVDJ& f : std::as_const(fuentes)) {
        // A source that has not changed is skipped unless the run is forced, which makes an
        // ordinary refresh cheap.
        if (!forzar && !indice->cambio(f))
            continue;
        const QString nombre = f.nombre();
        publicarTrabajo(L("Leyendo tu VirtualDJ (%@)…", nombre));
        QElapsedTimer reloj;
        reloj.start();
        QString motivo;
        const auto avance = [this, nombre](int n) {
            publicarTrabajo(idioma::insertar(idioma::traducir(QT_TRID_NOOP("Leyendo tu VirtualDJ (%@)… %lld pistas"), n),
                                             {nombre, QLocale().toString(n)}));
        };
        const auto r = indice->leer(f, avance, &motivo);
        if (!r) {
            // Nothing was replaced; the source is read again at the next refresh.
            bitacora(f.archivo + QStringLiteral(" · sin cambios en el índice: ") + motivo);
            // One failure does not stop the other sources, but it keeps this run from marking the
            // library as read.
            fallidas = true;
            continue;
        }
        ++leidas;
        // Whole megabytes, rounded down: 3,500,000 bytes are logged as 3. The size is read after
        // the parse, for the log alone.
        const qint64 mb = std::max<qint64>(QFileInfo(f.archivo).size(), 0) / 1048576;
        bitacora(f.archivo + QStringLiteral(" · ") + QString::number(mb) + QStringLiteral(" MB · ")
                 + QString::number(r->pistas) + QStringLiteral(" pistas · leer ") + QString::number(r->msLeer)
                 + QStringLiteral(" ms + guardar ") + QString::number(r->msGuardar) + QStringLiteral(" ms · total ")
                 + QString::number(reloj.elapsed()) + QStringLiteral(" ms"));
        if (r->omitidas > 0)
            bitacora(f.archivo + QStringLiteral(" · ") + QString::number(r->omitidas)
                     + QStringLiteral(" canciones sin ruta utilizable o que no son audio, vídeo ni karaoke"));
    }
    if (leidas > 0 || forzar)
        olvidarPeticiones();
    // Every source is in the index now, even when there was none: it stands for the library.
    if (!fallidas)
        indice->marcarLeida();
    // The first time it does, the karaoke list it holds may go, even an empty one.
    const bool primeraLectura = !leidaAntes && indice->leida();

    const auto contar = [&] { publicarCuentas(Cuentas{indice->conteos(), indice->estadoFuentes()}); };
    // Published once before the file check, so new songs show up without waiting for it, and again
    // afterwards, when the check may have changed how many are missing.
    contar();
    if (forzar)
        indice->olvidarRevision();
    QElapsedTimer reloj;
    reloj.start();
    // Turns true only if verificar() reports progress. It then also counts as a change, both for
    // the log and for terminar().
    bool progreso = false;
    indice->verificar([this, &progreso](qint64 hechos, qint64 total) {
        progreso = true;
        // The lower bound of 1 avoids a division by zero when there is nothing to check. With 3 of
        // 8 done, 300 / 8 shows 37%.
        publicarTrabajo(L("Revisando qué archivos siguen en su sitio… %lld%", hechos * 100 / std::max<qint64>(total, 1)));
    });
    if (progreso)
        bitacora(QStringLiteral("revisión de archivos: ") + QString::number(reloj.elapsed()) + QStringLiteral(" ms"));
    const BibliotecaVDJ::Conteos cifras = indice->conteos();
    publicarCuentas(Cuentas{cifras, indice->estadoFuentes()});
    // The search screen lists by artist: that order is ready before anyone searches the new tracks.
    indice->prepararOrden(OrdenVDJ::artista);
    if (cifras.desconectadas > 0 && (leidas > 0 || progreso || forzar))
        bitacora(QString::number(cifras.desconectadas) + QStringLiteral(" pistas en discos no conectados"));
    terminar(leidas > 0 || progreso || forzar, primeraLectura);
}

// Returns at once and works on the general pool, so it does not wait for a refresh under way. The
// counts are taken after the source is removed, so the published figures no longer include it.
void MiVirtualDJ::olvidar(const QString& archivo)
{
    auto trabajo = QtConcurrent::run(&enFondo(), [this, archivo] {
        if (const auto indice = biblioteca()) {
            indice->olvidar(archivo);
            olvidarPeticiones();
            publicarCuentas(Cuentas{indice->conteos(), indice->estadoFuentes()});
        } else {
            olvidarPeticiones();
        }
    });
    Q_UNUSED(trabajo);
}

// The arguments are taken by value because the coroutine can outlive the caller's own. The worker
// does not capture the object and reaches the index through the shared pointer, so the search
// itself does not depend on this object.
QCoro::Task<QPair<QList<Tema>, qint64>> MiVirtualDJ::buscar(QString texto, FiltroVDJ filtro, OrdenVDJ orden,
                                                            int limite, bool sinKaraoke)
{
    if (!activo())
        co_return QPair<QList<Tema>, qint64>{};
    // Started in a statement of its own and awaited apart: GCC 12 destroyed the capture of a
    // `co_return co_await QtConcurrent::run(...)` twice, freeing the search text still in use.
    QFuture<QPair<QList<Tema>, qint64>> futuro = QtConcurrent::run(&enFondo(), [texto, filtro, orden, limite, sinKaraoke] {
        QPair<QList<Tema>, qint64> r;
        const auto indice = biblioteca();
        // Without an index the answer is an empty list and a total of 0, the same as when the
        // library is off.
        if (!indice)
            return r;
        const auto res = indice->buscar(texto, filtro, orden, limite, sinKaraoke);
        for (const PistaVDJ& p : res.pistas)
            r.first.append(p.tema());
        r.second = res.total;
        return r;
    });
    QPair<QList<Tema>, qint64> resultado = co_await futuro;
    co_return resultado;
}

QCoro::Task<QList<Tema>> MiVirtualDJ::compatibles(double bpm, double tol)
{
    if (!activo())
        co_return QList<Tema>{};
    // The worker also turns the records into Tema values, so that cost stays off the caller's
    // thread. At most 3000 are asked for.
    co_return co_await QtConcurrent::run(&enFondo(), [bpm, tol] {
        QList<Tema> r;
        if (const auto indice = biblioteca()) {
            for (const PistaVDJ& p : indice->compatibles(bpm, tol, 3000))
                r.append(p.tema());
        }
        return r;
    });
}

// A blank key gives an empty list, not a list with an empty text in it. Without a conversion, " 8A
// " gives just "8A".
QStringList MiVirtualDJ::formasDe(const QString& key, const FormasTono* conversion)
{
    // The key alone until the console's key helpers are there.
    if (key.trimmed().isEmpty())
        return {};
    return conversion ? conversion->formas(key) : QStringList{key.trimmed()};
}

// Unlike buscar(), it returns the index's own records and always leaves karaokes out. The
// conversion travels to the worker as a plain pointer, so whatever `formas` holds must stay alive
// until the search ends.
QCoro::Task<BibliotecaVDJ::Resultado> MiVirtualDJ::pistas(QString texto, FiltroVDJ filtro, OrdenVDJ orden, int limite,
                                                          std::optional<std::pair<int, int>> energia,
                                                          std::optional<std::pair<double, double>> bpm, QString key)
{
    if (!activo())
        co_return BibliotecaVDJ::Resultado{};
    // The key helpers are pure functions: they may answer on the worker.
    const FormasTono* conversion = formas.get();
    // Awaited apart, as in buscar(): the captured texts must not be destroyed twice.
    QFuture<BibliotecaVDJ::Resultado> futuro =
        QtConcurrent::run(&enFondo(), [texto, filtro, orden, limite, energia, bpm, key, conversion] {
            const auto indice = biblioteca();
            if (!indice)
                return BibliotecaVDJ::Resultado{};
            return indice->buscar(texto, filtro, orden, limite, true, energia, bpm, formasDe(key, conversion));
        });
    BibliotecaVDJ::Resultado resultado = co_await futuro;
    co_return resultado;
}

QCoro::Task<QList<PistaVDJ>> MiVirtualDJ::mezclables(double bpm)
{
    if (!activo())
        co_return QList<PistaVDJ>{};
    co_return co_await QtConcurrent::run(&enFondo(), [bpm] {
        // The index is held for the whole query. At most 4000 records are asked for, and without
        // an index the list is empty.
        const auto indice = biblioteca();
        return indice ? indice->mezclables(bpm, Mezcla::bpmCero, 4000) : QList<PistaVDJ>{};
    });
}

void MiVirtualDJ::bitacora(const QString& texto)
{
    // The refresh, the energy analysis and the requests write from their own threads.
    static QMutex cerrojo;
    // The line is put together before the lock is taken, so threads wait for each other only while
    // writing to the file.
    const QLocale locale;
    const QDateTime ahora = QDateTime::currentDateTime();
    QString linea = locale.toString(ahora.date(), QLocale::ShortFormat) + u' '
        + locale.toString(ahora.time(), QStringLiteral("HH:mm:ss")) + u' ' + texto;
    // Line breaks become spaces, so each entry stays on one line of the log.
    linea.replace(u'\n', u' ');
    linea += u'\n';
    const QString ruta = appSupport() + QStringLiteral("/mi-virtualdj.log");
    QMutexLocker l(&cerrojo);
    QFile f(ruta);
    // The folder is created only when the first opening fails, which spares that work on ordinary
    // calls. If the second also fails the entry is dropped in silence, since there is nowhere to
    // report it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    f.write(linea.toUtf8());
}

// A path on the system's disk counts as mounted without asking; for any other, its volume must be
// present. It says nothing about whether the file itself exists.
bool MiVirtualDJ::montado(const QString& ruta)
{
    const QString v = BibliotecaVDJ::volumen(ruta);
    return v == QStringLiteral("/") || BibliotecaVDJ::volumenPresente(v);
}
