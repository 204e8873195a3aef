// The scrolling waveform of a deck playing, frame by frame, against two baselines drawn in the same
// run at the same size (600 × 120 points):
// - a plain fill of the widget: what any repaint of that area costs;
// - the same 12 seconds of waveform painted straight from the data every frame: what the tiles save.
// Reports the median frame time of each, the ratios, and the tiles painted over the run (one about
// every 20 seconds of track at this width).
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_ondacapas && build-bench/bench/bench_ondacapas
#include "console/ondas.h"
#include "console/pintoronda.h"
#include "console/vistas/latido.h"
#include "console/vistas/ondacapas.h"
#include "medidas.h"
#include "ui/apariencia.h"
#include "vdj/bridge/vivovdj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr QSize kTam(600, 120);
constexpr double kCuadro = 1.0 / 60;

// A waveform with a beat and moving mids, ten minutes long.
OndaBandas ondaLarga()
{
    OndaBandas o;
    const int n = static_cast<int>(600 * Ondas::porSegundo);
    for (int i = 0; i < n; ++i) {
        const double t = i / Ondas::porSegundo;
        o.bajos.append(std::fmod(t, 0.5) < 0.1 ? 1.0f : 0.35f);
        o.medios.append(static_cast<float>(0.45 + 0.35 * std::sin(t * 1.3)));
        o.agudos.append(std::fmod(t, 0.25) < 0.05 ? 0.8f : 0.3f);
    }
    return o;
}

// The baseline: a widget that only fills itself.
class Relleno : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.92f));
    }
};

// The waveform without tiles: the 12 seconds around the position painted from the data each frame.
class SinMosaicos : public QWidget
{
public:
    const OndaBandas* datos = nullptr;
    double pos = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.92f));
        PintorOnda::pintar(p, QRectF(rect()), *datos, pos - 6, pos + 6, std::nullopt, 3);
    }
};

struct Entorno
{
    std::unique_ptr<VivoVDJ> vivo;
    std::unique_ptr<Latido> latido;
    OndaBandas datos;
    std::unique_ptr<QWidget> ventanaOnda;
    OndaCapas* onda = nullptr;
    std::unique_ptr<Relleno> relleno;
    std::unique_ptr<SinMosaicos> sinMosaicos;
    std::vector<double> tOnda;
    std::vector<double> tRelleno;
    std::vector<double> tSinMosaicos;
    std::vector<double> tMosaico;
    int mosaicos = 0;
    double segundos = 0;
};
Entorno* entorno = nullptr;

void BM_ondaConMosaicos(benchmark::State& estado)
{
    Entorno& e = *entorno;
    double pos = 30;
    const int antes = e.onda->mosaicosPintados();
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        pos += kCuadro;
        // The deck's position as the live state gives it: one frame of play further.
        e.vivo->previsualizar(1, pos);
        e.latido->tic();
        e.onda->repaint();
        e.tOnda.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
    }
    e.mosaicos = e.onda->mosaicosPintados() - antes;
    e.segundos = pos - 30;
}

void BM_relleno(benchmark::State& estado)
{
    Entorno& e = *entorno;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        e.relleno->repaint();
        e.tRelleno.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
    }
}

void BM_ondaSinMosaicos(benchmark::State& estado)
{
    Entorno& e = *entorno;
    double pos = 30;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        pos += kCuadro;
        e.sinMosaicos->pos = pos;
        e.sinMosaicos->repaint();
        e.tSinMosaicos.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
    }
}

// One tile as the scrolling waveform makes it at a pixel ratio of 2: the work of the frame on which
// a new tile comes into view.
void BM_unMosaico(benchmark::State& estado)
{
    Entorno& e = *entorno;
    const double pps = kTam.width() / OndaCapas::ventana;
    int i = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        QImage imagen(OndaCapas::anchoMosaico * 2, kTam.height() * 2, QImage::Format_ARGB32_Premultiplied);
        imagen.setDevicePixelRatio(2);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        const double t0 = i * OndaCapas::anchoMosaico / pps;
        PintorOnda::pintar(p, QRectF(0, 0, OndaCapas::anchoMosaico, kTam.height()), e.datos, t0,
                           t0 + OndaCapas::anchoMosaico / pps, std::nullopt, 3);
        p.end();
        benchmark::DoNotOptimize(imagen.constBits());
        e.tMosaico.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e6);
        i = (i + 1) % 20;
    }
}

} // namespace

// 3600 frames: a minute of play at 60 frames a second.
BENCHMARK(BM_relleno)->Iterations(vueltas(3600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ondaConMosaicos)->Iterations(vueltas(3600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ondaSinMosaicos)->Iterations(vueltas(3600))->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_unMosaico)->Iterations(vueltas(200))->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    aplicarAparienciaOscura(app);
    benchmark::Initialize(&argc, argv);

    Entorno e;
    entorno = &e;
    e.vivo = std::make_unique<VivoVDJ>();
    e.latido = std::make_unique<Latido>(*e.vivo);
    e.latido->fijarManual(true);
    e.datos = ondaLarga();
    EstadoVDJ estado;
    estado.version = QStringLiteral("1.3.0");
    DeckVDJ d;
    d.deck = 1;
    d.ruta = QStringLiteral("/m/uno.mp3");
    d.largo = 600;
    d.posicion = 30;
    d.falta = 570;
    d.sonando = true;
    estado.decks = {d};
    e.vivo->recibir(estado, e.vivo->ahoraPared());

    e.ventanaOnda = std::make_unique<QWidget>();
    e.onda = new OndaCapas(*e.vivo, *e.latido, e.ventanaOnda.get());
    e.onda->setGeometry(QRect(QPoint(0, 0), kTam));
    e.onda->setColor(QColor::fromRgbF(0.3f, 0.7f, 1));
    e.onda->setDatos(e.datos);
    e.ventanaOnda->resize(kTam);
    e.ventanaOnda->show();
    e.relleno = std::make_unique<Relleno>();
    e.relleno->resize(kTam);
    e.relleno->show();
    e.sinMosaicos = std::make_unique<SinMosaicos>();
    e.sinMosaicos->datos = &e.datos;
    e.sinMosaicos->resize(kTam);
    e.sinMosaicos->show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double relleno = mediana(e.tRelleno);
    const double onda = mediana(e.tOnda);
    const double sin = mediana(e.tSinMosaicos);
    std::printf("\nScrolling waveform %d x %d points, median frame time:\n", kTam.width(), kTam.height());
    std::printf("  plain fill (baseline)          %8.3f ms\n", relleno);
    std::printf("  waveform from tiles            %8.3f ms\n", onda);
    std::printf("  waveform painted every frame   %8.3f ms\n", sin);
    if (relleno > 0 && onda > 0) {
        std::printf("  ratio tiles / plain fill       %8.2f\n", onda / relleno);
        std::printf("  ratio every frame / tiles      %8.2f\n", sin / onda);
    }
    std::printf("  tiles painted over %.0f s of play: %d\n", e.segundos, e.mosaicos);
    const double mosaico = mediana(e.tMosaico);
    const double peor = e.tOnda.empty() ? 0 : *std::max_element(e.tOnda.begin(), e.tOnda.end());
    std::printf("  one tile painted at ratio 2        %8.3f ms\n", mosaico);
    std::printf("  longest frame from tiles           %8.3f ms\n", peor);
    if (relleno > 0)
        std::printf("  ratio one tile / plain fill    %8.2f\n", mosaico / relleno);
    return 0;
}
