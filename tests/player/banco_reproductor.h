#pragma once

#include "catalogue/descargas.h"
#include "support/interfaz_prueba.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "vecinos_falsos.h"

#include <QDir>
#include <QFile>

#include <optional>

#ifndef Q_MOC_RUN
// The main player (and, unless told otherwise, pre-listening) over fake media, with the downloads
// store, as the views around the player use them. Every track plays from a local file until the test
// changes `v`. Build it inside the test's temporary home, after its fake clock if it has one; the
// members go down in the reverse order: pre-listening, player, neighbours, downloads, the core.
struct BancoReproductor
{
    explicit BancoReproductor(bool conPreEscucha = true)
    {
        v.todoEnDisco = true;
        if (conPreEscucha)
            pre.emplace(fabrica, rep, v, nucleo.avisos);
    }
    BancoReproductor(const BancoReproductor&) = delete;
    BancoReproductor& operator=(const BancoReproductor&) = delete;

    // A small file in the music folder recorded as the track's download: its path, or empty when the
    // file could not be written (then nothing is recorded).
    QString enDisco(const Tema& t)
    {
        const QString carpeta = QDir::homePath() + QStringLiteral("/Music/Vireluna");
        QDir().mkpath(carpeta);
        const QString ruta = carpeta + u'/' + t.id + QStringLiteral(".mp3");
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write("ID3");
        f.close();
        dl.apuntar(t, t.clave(), ruta);
        return ruta;
    }

    InterfazPrueba nucleo;
    FabricaFalsa fabrica;
    Tiempo tiempo;
    Descargas dl{nucleo.avisos};
    VecinosFalsos v;
    Reproductor rep{fabrica, v, nullptr, tiempo};
    std::optional<PreEscucha> pre;
};
#endif
