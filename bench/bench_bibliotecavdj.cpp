// The VirtualDJ library index on synthetic databases of 10 000, 100 000 and 1 000 000 songs, each
// figure against a baseline measured in the same run:
// - reading a source into a new index (parse + write + full text) against merely stream-reading the
//   same XML, the two alternating in every repetition; the peak memory the reading adds, and the
//   process's peak;
// - search latency (p50, p99) of the lists the program asks for, through the index, against the
//   statements a list search ran when the full-text table filtered the kinds too, straight through
//   the SQLite C API on the same file, query by query; the memory the searches add;
// - the longest gap of a zero-interval timer on the main thread's event loop while a source is read
//   and while searches run, both on other threads as the program runs them.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   ninja -C build-bench bench_bibliotecavdj && build-bench/bench/bench_bibliotecavdj
//
// The million songs take 700 MB of XML, about as much index and several minutes: on a small machine
// `--sin_millon` (or VRLN_BENCH_SIN_MILLON=1) leaves that size out. VRLN_BENCH_VDJ_XML=<folder> keeps
// the generated XML files there and reuses them in later runs (same seed, same file).

#include "generar_vdj.h"
#include "medidas.h"
#include "memoria.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/lectorvdj.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QRandomGenerator>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

struct Datos
{
    std::unique_ptr<QTemporaryDir> dir;
    QString xml;
    QString indice;
    QStringList vocabulario;
    // The folder the XML's relative paths start from, when it is not the temporary one.
    QString raiz;
};

std::map<int, Datos>& datos()
{
    static std::map<int, Datos> d;
    return d;
}

Datos& preparar(int n)
{
    Datos& d = datos()[n];
    if (!d.dir) {
        d.dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(d.dir->filePath(QStringLiteral("VirtualDJ")));
        d.xml = d.dir->filePath(QStringLiteral("VirtualDJ/database.xml"));
        d.indice = d.dir->filePath(QStringLiteral("mi-virtualdj.sqlite"));
        const QString guardados = qEnvironmentVariable("VRLN_BENCH_VDJ_XML");
        if (guardados.isEmpty()) {
            d.vocabulario = generarBaseVDJ(d.xml, d.dir->path(), n);
            return d;
        }
        // The paths inside the XML name the folder it was made for: the same folder every run.
        const QString carpeta = guardados + QStringLiteral("/vdj-") + QString::number(n);
        const QString xml = carpeta + QStringLiteral("/VirtualDJ/database.xml");
        QDir().mkpath(carpeta + QStringLiteral("/VirtualDJ"));
        d.vocabulario = vocabularioVDJ();
        if (!QFileInfo::exists(xml + QStringLiteral(".completo"))) {
            generarBaseVDJ(xml, carpeta, n);
            QFile(xml + QStringLiteral(".completo")).open(QIODevice::WriteOnly);
        }
        d.xml = xml;
        d.raiz = carpeta;
    }
    return d;
}

FuenteVDJ fuente(const Datos& d)
{
    return FuenteVDJ{d.xml, d.raiz.isEmpty() ? d.dir->path() : d.raiz};
}

void borrarIndice(const Datos& d)
{
    for (const QString& s : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(d.indice + s);
}

// The index of the source, read once.
std::unique_ptr<BibliotecaVDJ> abrirLleno(const Datos& d)
{
    auto b = BibliotecaVDJ::abrir(d.indice);
    if (b->estadoFuentes().isEmpty())
        b->leer(fuente(d));
    return b;
}

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.at(std::min(v.size() - 1, size_t(p * double(v.size()))));
}

// Baseline: every token of the file and the path of each song, nothing kept.
qint64 soloLeer(const QString& xml)
{
    QFile f(xml);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader lector(&f);
    qint64 canciones = 0;
    while (!lector.atEnd()) {
        if (lector.readNext() == QXmlStreamReader::StartElement && lector.name() == u"Song") {
            benchmark::DoNotOptimize(lector.attributes().value(QStringLiteral("FilePath")));
            ++canciones;
        }
    }
    return canciones;
}

// Reading the source into a new index, as a first refresh does, against stream-reading its XML.
void BM_indexar(benchmark::State& estado)
{
    Datos& d = preparar(int(estado.range(0)));
    std::vector<double> lectura;
    std::vector<double> indexado;
    double creceMB = 0;
    double picoMB = 0;
    BibliotecaVDJ::Lectura ultima;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        benchmark::DoNotOptimize(soloLeer(d.xml));
        lectura.push_back(double(reloj.nsecsElapsed()) / 1e6);

        borrarIndice(d);
        reiniciarPico();
        const qint64 antes = memoriaDeStatus("VmRSS:");
        reloj.restart();
        auto b = BibliotecaVDJ::abrir(d.indice);
        ultima = b->leer(fuente(d)).value_or(BibliotecaVDJ::Lectura{});
        indexado.push_back(double(reloj.nsecsElapsed()) / 1e6);
        creceMB = std::max(creceMB, double(memoriaDeStatus("VmHWM:") - antes) / 1048576.0);
        picoMB = std::max(picoMB, double(memoriaDeStatus("VmHWM:")) / 1048576.0);
    }
    estado.counters["pistas"] = double(ultima.pistas);
    estado.counters["lectura_ms"] = mediana(lectura);
    estado.counters["indice_ms"] = mediana(indexado);
    estado.counters["ratio"] = mediana(indexado) / mediana(lectura);
    estado.counters["ms_leer"] = double(ultima.msLeer);
    estado.counters["ms_guardar"] = double(ultima.msGuardar);
    estado.counters["crece_MB"] = creceMB;
    estado.counters["pico_MB"] = picoMB;
    estado.counters["MB_indice"] = double(QFileInfo(d.indice).size()) / 1048576.0;
}

// The reader alone, each record finished as the index does and let go.
void BM_lector(benchmark::State& estado)
{
    Datos& d = preparar(int(estado.range(0)));
    std::vector<double> lectura;
    std::vector<double> lector;
    qint64 pistas = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        benchmark::DoNotOptimize(soloLeer(d.xml));
        lectura.push_back(double(reloj.nsecsElapsed()) / 1e6);
        reloj.restart();
        QFile f(d.xml);
        f.open(QIODevice::ReadOnly);
        LectorVDJ l(fuente(d).raiz);
        pistas = 0;
        l.entregar = [&pistas](PistaVDJ&& p) {
            pistas += LectorVDJ::terminar(p);
            return true;
        };
        l.leer(f);
        lector.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    estado.counters["pistas"] = double(pistas);
    estado.counters["lectura_ms"] = mediana(lectura);
    estado.counters["lector_ms"] = mediana(lector);
    estado.counters["ratio"] = mediana(lector) / mediana(lectura);
}

// Opening an existing index: the integrity check runs here.
void BM_abrir(benchmark::State& estado)
{
    Datos& d = preparar(int(estado.range(0)));
    abrirLleno(d);
    for (auto _ : estado)
        benchmark::DoNotOptimize(BibliotecaVDJ::abrir(d.indice));
}

enum Tipo { sinTexto, unaPalabra, dosPalabras, prefijo, unaLetra };

QStringList consultas(const Datos& d, Tipo tipo, int cuantas)
{
    QRandomGenerator azar(11 + tipo);
    QStringList r;
    const auto palabra = [&] { return d.vocabulario.at(azar.bounded(int(d.vocabulario.size()))); };
    for (int i = 0; i < cuantas; ++i) {
        switch (tipo) {
        case sinTexto:
            r << QString();
            break;
        case unaPalabra:
            r << palabra();
            break;
        case dosPalabras:
            r << palabra() + u' ' + palabra().left(4);
            break;
        case prefijo:
            r << palabra().left(3);
            break;
        case unaLetra:
            r << palabra().left(1);
            break;
        }
    }
    return r;
}

constexpr int kConsultas = 400;

// The statements a list search ran before it kept the kinds and the first letters in memory, straight
// through the C API, for the same tracks: the ids of the full-text match of words and kinds (without
// words: the summary's count, and the ids of the list's kinds unless the list holds most of the
// library), then the tracks the index showed, by their ids, every column read. The index must beat it.
class Directo
{
public:
    explicit Directo(const QString& archivo)
    {
        sqlite3_open_v2(archivo.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        // The connection set up as the index set up its own then.
        sqlite3_exec(m_db, "PRAGMA temp_store=MEMORY; PRAGMA mmap_size=268435456;", nullptr, nullptr, nullptr);
        m_todas = valor("SELECT coalesce(sum(n), 0) FROM resumen", {});
    }
    ~Directo() { sqlite3_close(m_db); }

    qint64 buscar(const BibliotecaVDJ& b, const QString& texto, FiltroVDJ filtro, bool sinKaraoke,
                  const std::vector<qint64>& mostradas)
    {
        std::vector<qint64> ids;
        const bool conPalabras = BibliotecaVDJ::consulta(texto).has_value();
        const QStringList clases = BibliotecaVDJ::clases(filtro, sinKaraoke);
        const qint64 total = conPalabras ? 0
                                         : valor("SELECT coalesce(sum(n), 0) FROM resumen WHERE clase IN (?, ?, ?)",
                                                 {clases.value(0), clases.value(1), clases.value(2)});
        const auto m = BibliotecaVDJ::coincidencia(texto, filtro, sinKaraoke);
        if (m && (conPalabras || total * 3 < m_todas)) {
            const QByteArray sql = BibliotecaVDJ::sqlCoincidencias();
            const QByteArray valor = m->toUtf8();
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &s, nullptr);
            sqlite3_bind_text(s, 1, valor.constData(), int(valor.size()), SQLITE_STATIC);
            while (sqlite3_step(s) == SQLITE_ROW)
                ids.push_back(sqlite3_column_int64(s, 0));
            sqlite3_finalize(s);
        }
        benchmark::DoNotOptimize(ids);
        const QByteArray sql = b.sqlPistas();
        const QByteArray lista = BibliotecaVDJ::listaJson(mostradas, 0, mostradas.size());
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &s, nullptr);
        sqlite3_bind_text(s, 1, lista.constData(), int(lista.size()), SQLITE_STATIC);
        qint64 filas = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++filas;
        }
        sqlite3_finalize(s);
        return filas;
    }

private:
    qint64 valor(const char* sql, const QStringList& textos)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr);
        std::vector<QByteArray> enlazados;
        for (const QString& t : textos)
            enlazados.push_back(t.toUtf8());
        for (size_t i = 0; i < enlazados.size(); ++i)
            sqlite3_bind_text(s, int(i) + 1, enlazados[i].constData(), int(enlazados[i].size()), SQLITE_STATIC);
        const qint64 r = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_finalize(s);
        return r;
    }

public:
    // The ids of tracks shown, found outside any timing.
    std::vector<qint64> ids(const QList<PistaVDJ>& pistas)
    {
        std::vector<qint64> r;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT id FROM pistas WHERE ruta=?", -1, &s, nullptr);
        for (const PistaVDJ& p : pistas) {
            const QByteArray ruta = p.ruta.toUtf8();
            sqlite3_reset(s);
            sqlite3_bind_text(s, 1, ruta.constData(), int(ruta.size()), SQLITE_STATIC);
            if (sqlite3_step(s) == SQLITE_ROW)
                r.push_back(sqlite3_column_int64(s, 0));
        }
        sqlite3_finalize(s);
        return r;
    }

private:
    sqlite3* m_db = nullptr;
    qint64 m_todas = 0;
};

struct Forma
{
    FiltroVDJ filtro = FiltroVDJ::todo;
    OrdenVDJ orden = OrdenVDJ::artista;
    int limite = 300;
    bool sinKaraoke = false;
};

// Each query through the index and straight through the C API, one after the other in turns.
void medirBusquedas(benchmark::State& estado, const Datos& d, Tipo tipo, const Forma& forma)
{
    auto b = abrirLleno(d);
    b->prepararOrden(forma.orden);
    Directo directo(d.indice);
    const QStringList textos = consultas(d, tipo, kConsultas);
    reiniciarPico();
    const qint64 antes = memoriaDeStatus("VmRSS:");
    std::vector<double> nuestro;
    std::vector<double> base;
    qint64 filas = 0;
    for (auto _ : estado) {
        nuestro.clear();
        base.clear();
        filas = 0;
        for (qsizetype i = 0; i < textos.size(); ++i) {
            // Once untimed, to know which tracks the list shows; both timed runs then find the caches
            // alike.
            const std::vector<qint64> mostradas = directo.ids(
                b->buscar(textos.at(i), forma.filtro, forma.orden, forma.limite, forma.sinKaraoke).pistas);
            for (int vuelta = 0; vuelta < 2; ++vuelta) {
                const bool elNuestro = (vuelta == 0) == (i % 2 == 0);
                QElapsedTimer reloj;
                reloj.start();
                if (elNuestro) {
                    const auto r = b->buscar(textos.at(i), forma.filtro, forma.orden, forma.limite, forma.sinKaraoke);
                    nuestro.push_back(double(reloj.nsecsElapsed()) / 1e6);
                    filas += r.pistas.size();
                } else {
                    benchmark::DoNotOptimize(directo.buscar(*b, textos.at(i), forma.filtro, forma.sinKaraoke, mostradas));
                    base.push_back(double(reloj.nsecsElapsed()) / 1e6);
                }
            }
        }
    }
    estado.counters["p50_ms"] = percentil(nuestro, 0.50);
    estado.counters["p99_ms"] = percentil(nuestro, 0.99);
    estado.counters["base_p50_ms"] = percentil(base, 0.50);
    estado.counters["base_p99_ms"] = percentil(base, 0.99);
    estado.counters["ratio_p50"] = percentil(nuestro, 0.50) / percentil(base, 0.50);
    estado.counters["ratio_p99"] = percentil(nuestro, 0.99) / percentil(base, 0.99);
    estado.counters["filas_media"] = double(filas) / double(kConsultas);
    estado.counters["crece_MB"] = double(memoriaDeStatus("VmHWM:") - antes) / 1048576.0;
    estado.counters["pico_MB"] = double(memoriaDeStatus("VmHWM:")) / 1048576.0;
}

// The search screen's list: every kind but karaoke, by artist, the first 500.
void BM_buscar(benchmark::State& estado)
{
    medirBusquedas(estado, preparar(int(estado.range(0))), Tipo(estado.range(1)),
                   Forma{FiltroVDJ::todo, OrdenVDJ::artista, 500, true});
}

// Every list filter and order, with the first letters of a word typed.
void BM_formas(benchmark::State& estado)
{
    medirBusquedas(estado, preparar(int(estado.range(0))), Tipo(estado.range(1)),
                   Forma{FiltroVDJ(estado.range(2)), OrdenVDJ(estado.range(3)), 300, false});
}

// The longest gap between two turns of the main thread's event loop, ticking with a zero-interval
// timer, while `trabajo` runs on another thread.
double mayorPausaMs(const std::function<void()>& trabajo)
{
    QElapsedTimer reloj;
    qint64 ultimo = 0;
    qint64 mayor = 0;
    QTimer tic;
    tic.setInterval(0);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.nsecsElapsed();
        mayor = std::max(mayor, ahora - ultimo);
        ultimo = ahora;
    });
    QEventLoop bucle;
    QFutureWatcher<void> vigia;
    QObject::connect(&vigia, &QFutureWatcher<void>::finished, &bucle, &QEventLoop::quit);
    reloj.start();
    tic.start();
    vigia.setFuture(QtConcurrent::run(trabajo));
    bucle.exec();
    return double(mayor) / 1e6;
}

void BM_hiloPrincipal(benchmark::State& estado)
{
    Datos& d = preparar(int(estado.range(0)));
    double indexando = 0;
    double buscando = 0;
    for (auto _ : estado) {
        borrarIndice(d);
        indexando = std::max(indexando, mayorPausaMs([&d] { BibliotecaVDJ::abrir(d.indice)->leer(fuente(d)); }));
        auto b = abrirLleno(d);
        const QStringList textos = consultas(d, prefijo, kConsultas);
        buscando = std::max(buscando, mayorPausaMs([&] {
                                for (const QString& t : textos)
                                    benchmark::DoNotOptimize(b->buscar(t, FiltroVDJ::todo, OrdenVDJ::artista, 500, true));
                            }));
    }
    estado.counters["pausa_indexando_ms"] = indexando;
    estado.counters["pausa_buscando_ms"] = buscando;
}

void formas(benchmark::internal::Benchmark* b)
{
    for (const Tipo t : {prefijo, sinTexto})
        for (const FiltroVDJ f : todosLosFiltros())
            for (const OrdenVDJ o : todosLosOrdenes())
                b->Args({100000, t, int(f), int(o)});
}

// At a million songs, every order of the whole list with the first letter, or the first three, typed.
void formasMillon(benchmark::internal::Benchmark* b)
{
    for (const Tipo t : {unaLetra, prefijo})
        for (const OrdenVDJ o : todosLosOrdenes())
            b->Args({1000000, t, int(FiltroVDJ::todo), int(o)});
}

// Every size for each measure; the million songs, whose every repetition of a reading takes a
// minute, with fewer repetitions.
void registrar(bool sinMillon)
{
    const auto registrarCon = [](const char* nombre, auto funcion) {
        return benchmark::RegisterBenchmark(nombre, funcion)->Unit(benchmark::kMillisecond);
    };
    registrarCon("BM_indexar", BM_indexar)->Arg(10000)->Arg(100000)->Iterations(5);
    if (!sinMillon)
        registrarCon("BM_indexar", BM_indexar)->Arg(1000000)->Iterations(3);
    registrarCon("BM_lector", BM_lector)->Arg(10000)->Arg(100000)->Iterations(3);
    if (!sinMillon)
        registrarCon("BM_lector", BM_lector)->Arg(1000000)->Iterations(1);
    registrarCon("BM_abrir", BM_abrir)->Arg(10000)->Arg(100000)->Iterations(3);
    std::vector<int64_t> tamanos{10000, 100000};
    if (!sinMillon)
        tamanos.push_back(1000000);
    registrarCon("BM_buscar", BM_buscar)
        ->ArgsProduct({tamanos, {unaPalabra, dosPalabras, prefijo, unaLetra, sinTexto}})
        ->Iterations(1);
    registrarCon("BM_formas", BM_formas)->Apply(formas)->Iterations(1);
    if (!sinMillon)
        registrarCon("BM_formas", BM_formas)->Apply(formasMillon)->Iterations(1);
    registrarCon("BM_hiloPrincipal", BM_hiloPrincipal)->Arg(100000)->Iterations(2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool sinMillon = qEnvironmentVariableIntValue("VRLN_BENCH_SIN_MILLON") != 0;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--sin_millon") == 0) {
            sinMillon = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    registrar(sinMillon);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
