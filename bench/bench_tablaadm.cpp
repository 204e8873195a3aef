// A staff table of 5,000 rows by 7 columns, as the staff screens show it (inside the screen's
// scrolling column): building it, its first paint and a scroll to its end, against a bare QTableView
// of the same texts doing the same, in the same run; and the longest main-thread stall of the whole
// sequence for each.
//
//   cmake -S . -B build-bench -G Ninja -DVRLN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   ninja -C build-bench bench_tablaadm && build-bench/bench/bench_tablaadm
#include "admin/vistas/tablaadm.h"
#include "medidas.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int kFilas = segunHumo(5'000, 50);

struct Tiempos
{
    std::vector<double> construir, pintar, bajar, pausa;
};

struct Entorno
{
    QStringList columnas;
    TablaAdm::Filas filas;
    Tiempos tabla, desnuda;
};
Entorno* entorno = nullptr;

TablaAdm::Filas generar()
{
    static const char* const kEstados[] = {"pago", "pase", "gratis", "sin nivel"};
    TablaAdm::Filas filas;
    filas.reserve(kFilas);
    for (int i = 0; i < kFilas; ++i) {
        filas << QStringList{QStringLiteral("DJ Número %1").arg(i),
                             QStringLiteral("dj%1@correo.example").arg(i),
                             QString::fromLatin1(kEstados[i % 4]),
                             QStringLiteral("2025-%1-%2 10:%3").arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')),
                             QStringLiteral("$%1.00").arg(i % 97),
                             QString::number(i * 7),
                             i % 50 ? QStringLiteral("Bogotá") : QStringLiteral("Ciudad de México, con una nota larga")};
    }
    return filas;
}

// Time of `hacer` in ms, with the event loop run until it is quiet.
double medir(const std::function<void()>& hacer)
{
    QElapsedTimer reloj;
    reloj.start();
    hacer();
    QApplication::processEvents();
    return reloj.nsecsElapsed() / 1e6;
}

// Builds `crear`'s widget in a window, paints it, scrolls `barra` to its end; records the times. The
// loop turns between the steps, as it does between a screen's opening and a member's scroll.
void ronda(Tiempos& t, const std::function<QWidget*(QWidget*)>& crear, const std::function<QScrollBar*(QWidget*)>& barra)
{
    PausaMaxima pausa;
    pausa.empezar();
    QWidget ventana;
    ventana.resize(1000, 800);
    auto* columna = new QVBoxLayout(&ventana);
    QWidget* w = nullptr;
    t.construir.push_back(medir([&] {
        w = crear(&ventana);
        columna->addWidget(w);
    }));
    pausa.dejarGirar();
    t.pintar.push_back(medir([&] {
        ventana.show();
        ventana.repaint();
    }));
    pausa.dejarGirar();
    t.bajar.push_back(medir([&] {
        QScrollBar* b = barra(w);
        b->setValue(b->maximum());
        ventana.repaint();
    }));
    pausa.dejarGirar();
    t.pausa.push_back(pausa.terminar());
}

// Each iteration builds the bare view and then the staff table, so a machine that slows down during
// the run slows both alike.
void BM_tablas(benchmark::State& estado)
{
    for (auto _ : estado) {
        ronda(entorno->desnuda,
              [](QWidget* padre) {
                  auto* vista = new QTableView(padre);
                  auto* modelo = new ModeloTablaAdm(vista);
                  modelo->poner(entorno->columnas, entorno->filas);
                  vista->setModel(modelo);
                  return vista;
              },
              [](QWidget* w) { return static_cast<QTableView*>(w)->verticalScrollBar(); });
        ronda(entorno->tabla,
              [](QWidget* padre) {
                  // As a screen holds it: the screen's column scrolls, not the table.
                  auto* desplazar = new QScrollArea(padre);
                  desplazar->setWidgetResizable(true);
                  desplazar->setWidget(new TablaAdm(entorno->columnas, entorno->filas, [](int) {}));
                  return desplazar;
              },
              [](QWidget* w) { return static_cast<QScrollArea*>(w)->verticalScrollBar(); });
    }
}

void informar(const char* que, const std::vector<double>& tabla, const std::vector<double>& base)
{
    const double t = mediana(tabla);
    const double b = mediana(base);
    std::printf("  %-28s %9.3f ms   bare %9.3f ms", que, t, b);
    if (b > 0)
        std::printf("   (ratio %.1f)", t / b);
    std::printf("\n");
}

} // namespace

BENCHMARK(BM_tablas)->Iterations(vueltas(15))->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    auto carpeta = casaAparteSinPantalla();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Entorno e;
    entorno = &e;
    e.columnas = QStringList{QStringLiteral("DJ"),    QStringLiteral("Correo"), QStringLiteral("Nivel"),
                             QStringLiteral("Último cobro"), QStringLiteral("Monto"), QStringLiteral("Descargas"),
                             QStringLiteral("Ciudad")};
    e.filas = generar();
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%d rows x 7 columns, median times (staff table in a scrolling column vs a bare QTableView):\n", kFilas);
    informar("build", e.tabla.construir, e.desnuda.construir);
    informar("first paint", e.tabla.pintar, e.desnuda.pintar);
    informar("scroll to the end", e.tabla.bajar, e.desnuda.bajar);
    informar("longest main-thread stall", e.tabla.pausa, e.desnuda.pausa);
    return 0;
}
