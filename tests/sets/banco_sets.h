#pragma once

#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vecinos_falsos.h"
#include "sets/instalar.h"
#include "sets/missets.h"
#include "sets/vistas/modelossets.h"
#include "support/archivos_prueba.h"
#include "support/banco_catalogo.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/montajes_falsos.h"
#include "ui/instalar.h"
#include "vdj/library/mivirtualdj.h"

#include <QStringList>

#include <memory>

#ifndef Q_MOC_RUN
// The set builder's screens in a test: a temporary home with the core, the downloads store and the
// catalogue, the player over fake media, the palette and icons, the sets' store loaded from an empty file, and a library index
// of the tracks the test writes. Build it in init() and drop it in cleanup().
struct BancoSets
{
    // Counts the energy measuring's calls.
    struct EnergiaFalsa final : RevisaEnergia
    {
        int veces = 0;
        void revisar() override { ++veces; }
    };

    HogarTemporal hogar;
    // Outlive the store that holds them.
    EnergiaFalsa energia;
    MontajesFalsos montajes{QStringList{QStringLiteral("/")}};
    BancoCatalogo c;
    // The program's player over fake media; every track has a file.
    FabricaFalsa fabrica;
    Tiempo tiempo;
    VecinosFalsos v;
    bool todoEnDisco = (v.todoEnDisco = true);
    Reproductor rep{fabrica, v, nullptr, tiempo};
    bool listo = abrir();

    ~BancoSets()
    {
        prueba::terminar(MisSets::shared().esperarGuardado());
        MiVirtualDJ::usarBiblioteca(nullptr);
    }

    MisSets& sets() { return MisSets::shared(); }
    ModelosSets modelos()
    {
        ModelosSets m;
        m.sets = &sets();
        m.nav = &c.nav;
        m.avisos = &c.nucleo.avisos;
        m.dl = &c.dl;
        m.rep = &rep;
        return m;
    }

    // A library track with its file under the home's "Musica" folder (written unless `sinArchivo`).
    PistaVDJ pista(const QString& titulo, double bpm = 0, const QString& tono = {}, qint64 energia = 0,
                   double duracion = 240, bool sinArchivo = false) const
    {
        PistaVDJ p;
        p.ruta = hogar.en(QStringLiteral("Musica/") + titulo + QStringLiteral(".mp3"));
        p.titulo = titulo;
        p.artista = QStringLiteral("Artista ") + titulo;
        p.tono = tono;
        p.bpm = bpm;
        p.energia = energia;
        p.duracion = duracion;
        if (!sinArchivo)
            prueba::escribir(p.ruta, "audio");
        return p;
    }

    // An index holding these tracks (their files must exist for it to list them).
    bool indexar(const QList<PistaVDJ>& pistas)
    {
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache()));
        const auto indice = MiVirtualDJ::biblioteca();
        if (!indice)
            return false;
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
        for (const PistaVDJ& p : pistas) {
            xml += "<Song FilePath=\"" + p.ruta.toHtmlEscaped().toUtf8() + "\"><Tags Title=\""
                + p.titulo.toHtmlEscaped().toUtf8() + "\" Author=\"" + p.artista.toHtmlEscaped().toUtf8() + "\" Key=\""
                + p.tono.toUtf8() + "\" Bpm=\"" + QByteArray::number(p.bpm) + "\" /><Infos SongLength=\""
                + QByteArray::number(p.duracion) + "\" /></Song>\n";
        }
        xml += "</VirtualDJ_Database>\n";
        const QString base = hogar.en(QStringLiteral("Disco/VirtualDJ/database.xml"));
        prueba::escribir(base, xml);
        return indice->leer(FuenteVDJ{base, BibliotecaVDJ::raiz(base)}).has_value();
    }

private:
    bool abrir()
    {
        if (!c.cargada)
            return false;
        partes::interfaz::instalar(c.nucleo.programa);
        partes::sets::instalar(c.nucleo.programa);
        MisSets::shared().energia.conectar(&energia);
        return prueba::terminar(MisSets::shared().esperarCarga());
    }
};
#endif
