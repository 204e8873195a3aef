#pragma once

#include "banco_sets.h"
#include "console/estilovdj.h"
#include "support/archivos_prueba.h"
#include "support/plazos.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#ifndef Q_MOC_RUN
// The set builder's screens over a library read the program's way: the test's tracks go into a
// VirtualDJ database under the home's "Disco" folder, which a library model of the test's own
// reads as the DJ's chosen folder. Build it after BancoSets.
struct BancoBiblioteca
{
    // The console's key rules, as the program lends them to the library.
    struct Formas final : FormasTono
    {
        QStringList formas(const QString& camelot) const override { return EstiloVDJ::formas(camelot); }
    };

    BancoSets& b;
    Formas formas;
    MiVirtualDJ vdj;

    explicit BancoBiblioteca(BancoSets& banco) : b(banco)
    {
        vdj.formas.conectar(&formas);
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache()));
    }

    ModelosSets modelos()
    {
        ModelosSets m = b.modelos();
        m.vdj = &vdj;
        return m;
    }

    // A track with its file, as BancoSets makes them, with a genre and the time VirtualDJ first saw it.
    PistaVDJ pista(const QString& titulo, double bpm = 0, const QString& tono = {}, const QString& genero = {},
                   double duracion = 240, double agregada = 1'600'000'000) const
    {
        PistaVDJ p = b.pista(titulo, bpm, tono, 0, duracion);
        p.genero = genero;
        p.agregada = agregada;
        return p;
    }

    // Writes the database of these tracks and waits until the model has read it.
    bool leer(const QList<PistaVDJ>& pistas)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
        for (const PistaVDJ& p : pistas) {
            xml += "<Song FilePath=\"" + p.ruta.toHtmlEscaped().toUtf8() + "\"><Tags Title=\""
                + p.titulo.toHtmlEscaped().toUtf8() + "\" Author=\"" + p.artista.toHtmlEscaped().toUtf8()
                + "\" Genre=\"" + p.genero.toHtmlEscaped().toUtf8() + "\" Key=\"" + p.tono.toUtf8() + "\" Bpm=\""
                + QByteArray::number(p.bpm) + "\" /><Infos SongLength=\"" + QByteArray::number(p.duracion)
                + "\" FirstSeen=\"" + QByteArray::number(static_cast<qint64>(p.agregada)) + "\" /></Song>\n";
        }
        xml += "</VirtualDJ_Database>\n";
        prueba::escribir(b.hogar.en(QStringLiteral("Disco/VirtualDJ/database.xml")), xml);
        QSignalSpy fin(&vdj, &MiVirtualDJ::refrescoTerminado);
        vdj.setCarpetaExtra(b.hogar.en(QStringLiteral("Disco")));
        // A refresh already under way ends first; the one asked here follows it.
        QDeadlineTimer limite(prueba::kPlazoCuelgue);
        while ((vdj.refrescando() || fin.isEmpty() || vdj.total() != pistas.size()) && !limite.hasExpired())
            QTest::qWait(10);
        return !vdj.refrescando() && !vdj.fuentes().isEmpty() && vdj.total() == pistas.size();
    }

    // Gives the tracks measured levels, spread from low to high in list order.
    bool medir(const QList<PistaVDJ>& pistas)
    {
        const auto indice = MiVirtualDJ::biblioteca();
        if (!indice)
            return false;
        indice->activarEnergia();
        for (qsizetype i = 0; i < pistas.size(); ++i) {
            const double t = pistas.size() > 1 ? double(i) / double(pistas.size() - 1) : 0.5;
            // The model's means, with flux and bass from three deviations under to three over.
            const double d = -3 + 6 * t;
            indice->guardarEnergia(pistas[i].ruta, MedidaEnergia{-9.296, 0.04895 + d * 0.00616, 3306.8, 4.012,
                                                                 0.2028 + d * 0.07748});
        }
        return true;
    }
};
#endif
