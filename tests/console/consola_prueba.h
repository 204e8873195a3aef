#pragma once

#include "console/ondas.h"
#include "console/vistas/latido.h"
#include "support/entorno.h"
#include "support/interfaz_prueba.h"
#include "support/reloj_falso.h"
#include "vdj/bridge/vivovdj.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <memory>

namespace prueba {

// A deck as the plugin reports it.
inline DeckVDJ deckVDJ(int numero, double largo, double posicion, bool sonando,
                       const QString& ruta = QStringLiteral("/m/uno.mp3"))
{
    DeckVDJ d;
    d.deck = numero;
    d.ruta = largo > 0 ? ruta : QString();
    d.titulo = largo > 0 ? QStringLiteral("Uno") : QString();
    d.cargado = largo > 0;
    d.sonando = sonando;
    d.largo = largo;
    d.posicion = posicion;
    d.falta = std::max(largo - posicion, 0.0);
    return d;
}

// A waveform that looks like music: a kick every half second, a moving mid and hi-hats, louder in
// the second half, `segundos` long.
inline OndaBandas ondaDePrueba(double segundos, int semilla = 0)
{
    OndaBandas o;
    const int n = static_cast<int>(segundos * Ondas::porSegundo);
    for (int i = 0; i < n; ++i) {
        const double t = i / Ondas::porSegundo + semilla * 0.13;
        const double sube = i < n / 2 ? 0.7 : 1.0;
        const double golpe = std::fmod(t, 0.5) < 0.1 ? 1.0 : 0.35;
        o.bajos.append(static_cast<float>(sube * golpe));
        o.medios.append(static_cast<float>(sube * (0.45 + 0.35 * std::sin(t * 1.3 + semilla))));
        o.agudos.append(static_cast<float>(sube * (std::fmod(t, 0.25) < 0.05 ? 0.8 : 0.3)));
    }
    return o;
}

// A file at `ruta` whose waveform the cache `ondas` finds already computed, so nothing is decoded.
inline bool conOnda(const Ondas& ondas, const QString& ruta, const OndaBandas& onda)
{
    QFile audio(ruta);
    if (!audio.open(QIODevice::WriteOnly) || audio.write("no es sonido") < 0)
        return false;
    audio.close();
    QDir().mkpath(ondas.carpeta());
    // Written after the audio: the cache takes a file no older than the sound it stands for.
    QFile archivo(ondas.carpeta() + u'/' + Ondas::nombreArchivo(ruta));
    return archivo.open(QIODevice::WriteOnly) && archivo.write(Ondas::aBytes(onda)) >= 0;
}

// The console's live state and frame ticker on a fake clock, inside a temporary home with the core
// and the screens' pieces: a test sets the decks, moves time and steps frames by hand.
struct ConsolaPrueba
{
    HogarTemporal hogar;
    InterfazPrueba nucleo;
    RelojFalso reloj;
    VivoVDJ vivo;
    Latido latido{vivo};

    ConsolaPrueba() { latido.fijarManual(true); }

    // One state poll with these decks, arriving now.
    void poner(const QList<DeckVDJ>& decks)
    {
        EstadoVDJ e;
        e.version = QStringLiteral("1.3.0");
        e.decks = decks;
        vivo.recibir(e, vivo.ahoraPared());
    }
    void pasan(std::chrono::milliseconds t) { reloj.avanzar(t); }
    // Time moves by one frame and the ticker draws it; what it asked to repaint is painted.
    void cuadro(std::chrono::milliseconds t = std::chrono::milliseconds(16))
    {
        pasan(t);
        latido.tic();
        repintar();
    }
    static void repintar()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

// A window holding `w` at its size, shown and exposed.
inline std::unique_ptr<QWidget> ventanaCon(QWidget* w, QSize tam)
{
    auto v = std::make_unique<QWidget>();
    w->setParent(v.get());
    w->setGeometry(QRect(QPoint(0, 0), tam));
    v->resize(tam);
    v->show();
    if (!QTest::qWaitForWindowExposed(v.get()))
        qWarning("the window was not exposed");
    return v;
}

} // namespace prueba
