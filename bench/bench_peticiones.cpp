// The song requests model applying one state of 1,000 requests (songs and karaoke, new, queued and
// played, some without a fair turn so that the lists fall back to their own order) and 300 tips, then
// reading each of the lists the screens read once, against QJsonDocument::fromJson of the same body,
// in the same run. Two states alternate (the requests' states move), so that every application
// replaces the lists. Reports the median time of each and their ratio.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_peticiones && build-bench/bench/bench_peticiones
#include "app/cuenta.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "medidas.h"
#include "player/medios_falsos.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vecinos_falsos.h"
#include "requests/peticiones.h"
#include "support/nucleo_prueba.h"
#include "support/secretos_memoria.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Also the modulus for orden and turno in cuerpo, so those values stay within range of the number
// of requests.
const int kPeticiones = segunHumo(1000, 20);
const int kPropinas = segunHumo(300, 10);

// The same two states in both forms: bytes for the parsing baseline, parsed objects for aplicar,
// whose time therefore leaves parsing out.
QByteArray cuerpos[2];
QJsonObject estados[2];
// One sample per iteration, in milliseconds; main reads both vectors after the run.
std::vector<double> tiemposLeer;
std::vector<double> tiemposAplicar;

struct Entorno
{
    // The requests fetch their tracks ahead through this catalogue.
    Entorno() { dl.usarCatalogo(&cat); }

    // Declaration order matters: members are built from top to bottom and later ones take
    // references to earlier ones, so pet, which needs nearly all of them, comes last and is
    // destroyed first.
    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    Cuenta cuenta;
    FabricaFalsa fabrica;
    Tiempo tiempo;
    VecinosFalsos vecinos;
    Reproductor rep{fabrica, vecinos, nullptr, tiempo};
    // The catalogue takes dl in its constructor, so dl has to come first; the link back from dl to
    // the catalogue is made in the constructor body, once both exist.
    Descargas dl{nucleo.avisos};
    Catalogo cat{cuenta, nucleo.nav, dl};
    Peticiones pet{cuenta, nucleo.nav, nucleo.estado, rep, nucleo.avisos, cat, dl};
};
// A pointer, so that main decides when it is built and destroyed, rather than static
// initialisation and program exit.
std::unique_ptr<Entorno> entorno;

// Only the state of the requests depends on vuelta. Request 1 is en_cola in round 0 and tocada in
// round 1; request 3 goes from descartada round to nueva. Every request therefore changes state
// between the two bodies, while ids, text and tips stay the same.
QByteArray cuerpo(int vuelta)
{
    static const char* const kEstados[] = {"nueva", "en_cola", "tocada", "descartada"};
    QJsonArray peticiones;
    for (int i = 0; i < kPeticiones; ++i) {
        // One request in three is karaoke, starting with request 0; video follows the same flag.
        const bool karaoke = i % 3 == 0;
        // The multipliers shuffle the order without randomness. Neither 37 nor 13 shares a factor
        // with 1,000, so at that size no two requests have the same orden, nor the same turno
        // among those above zero. Request 30 has orden 1110 % 1000 = 110; request 3 has turno 1 +
        // 39 = 40.
        QJsonObject p{{QStringLiteral("id"), QString::number(i)},
                      {QStringLiteral("fecha"), 1'700'000'000 + i * 7},
                      {QStringLiteral("cancion"), QStringLiteral("la canción número %1").arg(i)},
                      {QStringLiteral("nombre"), QStringLiteral("Persona %1").arg(i % 97)},
                      {QStringLiteral("nota"), i % 5 == 0 ? QStringLiteral("¡para mi novia!") : QString()},
                      {QStringLiteral("estado"), QString::fromLatin1(kEstados[(i + vuelta) % 4])},
                      {QStringLiteral("votos"), 1 + i % 4},
                      {QStringLiteral("otros"), QJsonArray{QStringLiteral("Ana"), QStringLiteral("Luis")}},
                      {QStringLiteral("tipo"), karaoke ? QStringLiteral("karaoke") : QStringLiteral("musica")},
                      {QStringLiteral("titulo"), QStringLiteral("Título %1").arg(i)},
                      {QStringLiteral("artista"), QStringLiteral("Artista %1 & Otro").arg(i % 50)},
                      {QStringLiteral("portada"), QStringLiteral("https://vireluna.example/portadas/%1.jpg").arg(i)},
                      {QStringLiteral("tema_id"), 100'000 + i},
                      {QStringLiteral("ext"), QStringLiteral("mp3")},
                      {QStringLiteral("video"), karaoke ? 1 : 0},
                      {QStringLiteral("orden"), (i * 37) % kPeticiones},
                      {QStringLiteral("ronda"), karaoke ? 1 + i % 3 : 0},
                      {QStringLiteral("persona"), QStringLiteral("p-%1").arg(i % 97)},
                      {QStringLiteral("propina"), i % 4 == 0 ? 5.5 : 0.0},
                      // One in ten without a fair turn: the new lists sort by their own rules.
                      {QStringLiteral("turno"), i % 10 == 0 ? 0 : 1 + (i * 13) % kPeticiones},
                      {QStringLiteral("buscar_clean"), 0}};
        // With 1,000 requests this gives 20 of them an ath entry, the figure ath_pendientes
        // carries below.
        if (i % 50 == 0)
            p.insert(QStringLiteral("ath"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("a%1").arg(i)},
                                                                   {QStringLiteral("monto"), 10},
                                                                   {QStringLiteral("nombre"), QStringLiteral("Eva")},
                                                                   {QStringLiteral("ult4"), QStringLiteral("1234")}}});
        peticiones.append(p);
    }
    // Tip i names request i in pet, which exists as long as there are no more tips than requests.
    // Every third tip is ath, starting with tip 0, and the odd ones are marked verified.
    QJsonArray propinas;
    for (int i = 0; i < kPropinas; ++i)
        propinas.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("t%1").arg(i)},
                                    {QStringLiteral("monto"), 1 + i % 20},
                                    {QStringLiteral("nombre"), QStringLiteral("Persona %1").arg(i)},
                                    {QStringLiteral("mensaje"), QStringLiteral("¡Gracias!")},
                                    {QStringLiteral("fecha"), 1'700'000'000 + i},
                                    {QStringLiteral("via"), QString::fromLatin1(i % 3 == 0 ? "ath" : "paypal")},
                                    {QStringLiteral("verificada"), i % 2},
                                    {QStringLiteral("pet"), QString::number(i)},
                                    {QStringLiteral("moneda"), QStringLiteral("USD")}});
    // The totals here are fixed figures, not sums of the tips above.
    const QJsonObject estado{
        {QStringLiteral("abierto"), true},
        {QStringLiteral("codigo"), QStringLiteral("ABC")},
        {QStringLiteral("url"), QStringLiteral("https://vireluna.example/pide/abc")},
        {QStringLiteral("corta"), QStringLiteral("vrl.example/abc")},
        {QStringLiteral("peticiones"), peticiones},
        {QStringLiteral("config"), QJsonObject{{QStringLiteral("propina_modo"), QStringLiteral("primero")}}},
        {QStringLiteral("horario"), QJsonObject{{QStringLiteral("fila_seg"), 5400}, {QStringLiteral("llena"), false}}},
        {QStringLiteral("propinas_noche"), 612.5},
        {QStringLiteral("ath_pendientes"), 20},
        {QStringLiteral("moneda"), QStringLiteral("USD")},
        {QStringLiteral("propinas"), propinas}};
    // Compact output has no indentation, so the baseline does not spend its time skipping white
    // space.
    return QJsonDocument(estado).toJson(QJsonDocument::Compact);
}

void BM_fromJson(benchmark::State& estado)
{
    int vuelta = 0;
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        // The two bodies alternate as in BM_aplicar, so both benchmarks work through the same
        // sequence of states.
        const QJsonDocument doc = QJsonDocument::fromJson(cuerpos[vuelta++ % 2]);
        benchmark::DoNotOptimize(doc.isObject());
        tiemposLeer.push_back(t.nsecsElapsed() / 1e6);
    }
    // The median of the samples, shown beside the mean that Google Benchmark prints.
    estado.counters["ms"] = mediana(tiemposLeer);
}

void BM_aplicar(benchmark::State& estado)
{
    Peticiones& pet = entorno->pet;
    int vuelta = 0;
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        // The first iteration fills an empty model; from the second on, each one replaces the
        // other state's lists.
        pet.aplicar(estados[vuelta++ % 2]);
        // The reads are inside the timing, so any work the getters do is counted. Summing the
        // sizes into one value handed to DoNotOptimize keeps the compiler from dropping them.
        qint64 leidas = pet.nuevas();
        leidas += pet.nuevasMusica().size();
        leidas += pet.nuevasKaraoke().size();
        leidas += pet.cola().size();
        leidas += pet.colaKaraoke().size();
        leidas += pet.atendidas().size();
        benchmark::DoNotOptimize(leidas);
        tiemposAplicar.push_back(t.nsecsElapsed() / 1e6);
    }
    estado.counters["ms"] = mediana(tiemposAplicar);
}

} // namespace

BENCHMARK(BM_fromJson)->Iterations(vueltas(40))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_aplicar)->Iterations(vueltas(40))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    const auto casa = casaAparte();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Bodies and objects are made before any benchmark starts, so generating them is not timed.
    for (int i = 0; i < 2; ++i) {
        cuerpos[i] = cuerpo(i);
        estados[i] = QJsonDocument::fromJson(cuerpos[i]).object();
    }
    // Built only now, with the application object and the separate home already in place.
    entorno = std::make_unique<Entorno>();
    std::printf("state: %d requests, %d tips, %.2f MB\n", kPeticiones, kPropinas, cuerpos[0].size() / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroyed here while app and casa are still alive; left to itself, this global would go
    // after main had returned and both were gone.
    entorno.reset();
    const double base = mediana(tiemposLeer);
    const double propio = mediana(tiemposAplicar);
    // Skipped when the baseline is zero, which would leave nothing to divide by.
    if (base > 0)
        std::printf("\nmedian of 40: QJsonDocument::fromJson %.2f ms, aplicar and one read of each list %.2f ms; "
                    "ratio aplicar / fromJson = %.2f\n",
                    base, propio, propio / base);
    return 0;
}
