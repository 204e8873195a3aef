// The VirtualDJ library index on synthetic databases of 10 000 and 100 000 songs, in the same run:
// - indexing (parse + write) against merely stream-reading the same XML with QXmlStreamReader;
// - search latency (p50, p99) of one-word, two-word and prefix queries through the index, against
//   the same FTS5 statements run by the sqlite3 shell on the same file;
// - peak memory of each phase (VmHWM, reset before it).
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_bibliotecavdj && build-bench/bench/bench_bibliotecavdj

#include "generar_vdj.h"
#include "memoria.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/lectorvdj.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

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
        d.xml = d.dir->filePath(QStringLiteral("VirtualDJ/database.xml"));
        QDir().mkpath(d.dir->filePath(QStringLiteral("VirtualDJ")));
        d.vocabulario = generarBaseVDJ(d.xml, d.dir->path(), n);
        d.indice = d.dir->filePath(QStringLiteral("mi-virtualdj.sqlite"));
    }
    return d;
}

void ponerMemoria(benchmark::State& estado, qint64 antes)
{
    estado.counters["pico_MB"] = double(memoriaDeStatus("VmHWM:")) / 1048576.0;
    estado.counters["crece_MB"] = double(memoriaDeStatus("VmHWM:") - antes) / 1048576.0;
}

// Baseline: every token of the file and the attributes of each song, nothing kept.
void BM_soloLeerXML(benchmark::State& estado)
{
    Datos& d = preparar(int(estado.range(0)));
    reiniciarPico();
    const qint64 antes = memoriaDeStatus("VmRSS:");
    qint64 canciones = 0;
    for (auto _ : estado) {
        QFile f(d.xml);
        f.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&f);
        canciones = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Song") {
                benchmark::DoNotOptimize(xml.attributes().value(QStringLiteral("FilePath")));
                ++canciones;
            }
        }
    }
    estado.counters["canciones"] = double(canciones);
    estado.counters["MB_xml"] = double(QFileInfo(d.xml).size()) / 1048576.0;
    ponerMemoria(estado, antes);
}

void BM_lector(benchmark::State& estado)
{
    Datos& d = preparar(int(estado.range(0)));
    reiniciarPico();
    const qint64 antes = memoriaDeStatus("VmRSS:");
    qint64 pistas = 0;
    for (auto _ : estado) {
        QFile f(d.xml);
        f.open(QIODevice::ReadOnly);
        LectorVDJ l(d.dir->path());
        l.leer(f);
        pistas = l.pistas().size();
    }
    estado.counters["pistas"] = double(pistas);
    ponerMemoria(estado, antes);
}

// Parse and write into a new index, as a first refresh does.
void BM_indexar(benchmark::State& estado)
{
    Datos& d = preparar(int(estado.range(0)));
    reiniciarPico();
    const qint64 antes = memoriaDeStatus("VmRSS:");
    BibliotecaVDJ::Lectura ultima;
    for (auto _ : estado) {
        estado.PauseTiming();
        for (const QString& s : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(d.indice + s);
        estado.ResumeTiming();
        auto b = BibliotecaVDJ::abrir(d.indice);
        ultima = b->leer(FuenteVDJ{d.xml, d.dir->path()}).value_or(BibliotecaVDJ::Lectura{});
    }
    estado.counters["pistas"] = double(ultima.pistas);
    estado.counters["ms_leer"] = double(ultima.msLeer);
    estado.counters["ms_guardar"] = double(ultima.msGuardar);
    estado.counters["MB_indice"] = double(QFileInfo(d.indice).size()) / 1048576.0;
    ponerMemoria(estado, antes);
}

// Opening an existing index: the integrity check runs here.
void BM_abrir(benchmark::State& estado)
{
    Datos& d = preparar(int(estado.range(0)));
    if (!QFile::exists(d.indice))
        BibliotecaVDJ::abrir(d.indice)->leer(FuenteVDJ{d.xml, d.dir->path()});
    for (auto _ : estado)
        benchmark::DoNotOptimize(BibliotecaVDJ::abrir(d.indice));
}

enum Tipo { unaPalabra, dosPalabras, prefijo };

QStringList consultas(const Datos& d, Tipo tipo, int cuantas)
{
    QRandomGenerator azar(11 + tipo);
    QStringList r;
    const auto palabra = [&] { return d.vocabulario.at(azar.bounded(int(d.vocabulario.size()))); };
    for (int i = 0; i < cuantas; ++i) {
        switch (tipo) {
        case unaPalabra:
            r << palabra();
            break;
        case dosPalabras:
            r << palabra() + u' ' + palabra().left(4);
            break;
        case prefijo:
            r << palabra().left(3);
            break;
        }
    }
    return r;
}

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.at(std::min(v.size() - 1, size_t(p * double(v.size()))));
}

constexpr int kConsultas = 400;
constexpr int kLimite = 300;

void BM_buscar(benchmark::State& estado)
{
    Datos& d = preparar(int(estado.range(0)));
    auto b = BibliotecaVDJ::abrir(d.indice);
    if (QFileInfo(d.indice).size() < 100000 || b->estadoFuentes().isEmpty())
        b->leer(FuenteVDJ{d.xml, d.dir->path()});
    const QStringList textos = consultas(d, Tipo(estado.range(1)), kConsultas);
    std::vector<double> ms;
    qint64 filas = 0;
    for (auto _ : estado) {
        ms.clear();
        filas = 0;
        for (const QString& t : textos) {
            QElapsedTimer r;
            r.start();
            const auto res = b->buscar(t, FiltroVDJ::todo, OrdenVDJ::artista, kLimite, false);
            ms.push_back(double(r.nsecsElapsed()) / 1e6);
            filas += res.pistas.size();
        }
    }
    estado.counters["p50_ms"] = percentil(ms, 0.50);
    estado.counters["p99_ms"] = percentil(ms, 0.99);
    estado.counters["filas_media"] = double(filas) / kConsultas;
}

// The same two statements (list and count) per query, with the match text bound as a parameter,
// run by the sqlite3 shell on the same file.
void BM_shell(benchmark::State& estado)
{
    Datos& d = preparar(int(estado.range(0)));
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        estado.SkipWithError("no sqlite3 shell");
        return;
    }
    {
        auto b = BibliotecaVDJ::abrir(d.indice);
        if (b->estadoFuentes().isEmpty())
            b->leer(FuenteVDJ{d.xml, d.dir->path()});
    }
    const QStringList textos = consultas(d, Tipo(estado.range(1)), kConsultas);
    const QString columnas = QStringLiteral(
        "p.ruta, p.titulo, p.artista, p.remix, p.genero, p.tono, p.bpm, p.duracion, p.video, p.karaoke, p.agregada");
    const QString donde = QStringLiteral(" WHERE buscar MATCH @q AND (p.existe IS NULL OR p.existe=1)");
    QByteArray guion = ".output /dev/null\n.timer on\n";
    QByteArray vacio = ".output /dev/null\n";
    for (const QString& t : textos) {
        QString m = BibliotecaVDJ::consulta(t).value_or(QString());
        m.replace(u'\'', QStringLiteral("''"));
        guion += ".parameter set @q '" + m.toUtf8() + "'\n";
        guion += "SELECT " + columnas.toUtf8() + " FROM buscar JOIN pistas p ON p.id=buscar.rowid" + donde.toUtf8()
            + " ORDER BY p.artista='' , p.artista COLLATE NOCASE, p.titulo COLLATE NOCASE LIMIT " + QByteArray::number(kLimite)
            + ";\nSELECT count(*) FROM buscar JOIN pistas p ON p.id=buscar.rowid" + donde.toUtf8() + ";\n";
        vacio += ".parameter set @q '" + m.toUtf8() + "'\n";
    }
    const auto correr = [&](const QByteArray& entrada, QByteArray* salida) {
        QProcess p;
        p.start(shell, {QStringLiteral("-batch"), d.indice});
        p.waitForStarted();
        p.write(entrada);
        p.closeWriteChannel();
        p.waitForFinished(-1);
        if (salida)
            *salida = p.readAllStandardOutput();
    };
    std::vector<double> ms;
    double mediaMs = 0;
    for (auto _ : estado) {
        QElapsedTimer base;
        base.start();
        correr(vacio, nullptr);
        const double sinConsultas = double(base.nsecsElapsed()) / 1e6;
        QElapsedTimer todo;
        todo.start();
        QByteArray salida;
        correr(guion, &salida);
        mediaMs = (double(todo.nsecsElapsed()) / 1e6 - sinConsultas) / kConsultas;
        static const QRegularExpression real(QStringLiteral("Run Time: real ([0-9.]+)"));
        ms.clear();
        auto it = real.globalMatch(QString::fromUtf8(salida));
        std::vector<double> una;
        while (it.hasNext())
            una.push_back(it.next().captured(1).toDouble() * 1000);
        // The shell times each statement; a query is its list plus its count.
        for (size_t i = 0; i + 1 < una.size(); i += 2)
            ms.push_back(una[i] + una[i + 1]);
    }
    estado.counters["p50_ms"] = percentil(ms, 0.50);
    estado.counters["p99_ms"] = percentil(ms, 0.99);
    estado.counters["media_ms"] = mediaMs;
}

} // namespace

BENCHMARK(BM_soloLeerXML)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_lector)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_indexar)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_abrir)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_buscar)
    ->ArgsProduct({{10000, 100000}, {unaPalabra, dosPalabras, prefijo}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_shell)
    ->ArgsProduct({{10000, 100000}, {unaPalabra, dosPalabras, prefijo}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
