// Writes the download index nonstop until it is killed: the other half of tst_indice_corte.
// HOME comes from the test; "listo" on standard output once the writes are under way.
#include "catalogue/descargas.h"
#include "support/nucleo_prueba.h"
#include "support/temas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <utility>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vireluna"));
    QCoreApplication::setApplicationName(QStringLiteral("Vireluna"));
    const QString prefijo = QString::number(QCoreApplication::applicationPid()) + u'-';

    // One real file that every entry points at, so each run keeps what the last one recorded.
    const QString archivo = QDir::homePath() + QStringLiteral("/Music/uno.mp3");
    QDir().mkpath(QDir::homePath() + QStringLiteral("/Music"));
    QFile f(archivo);
    f.open(QIODevice::WriteOnly);
    f.close();

    NucleoPrueba nucleo;
    Descargas dl(nucleo.avisos);
    int n = 0;
    const auto apuntarUna = [&] {
        Tema t = prueba::tema(Origen::pool, prefijo + QString::number(n), QStringLiteral("Un título bastante largo"),
                              QStringLiteral("Un artista"), QStringLiteral("Extended Mix"));
        t.portada = QStringLiteral("https://vireluna.example/portadas/") + QString::number(n) + QStringLiteral(".jpg");
        dl.apuntar(t, t.clave(), archivo);
        ++n;
    };
    QTimer goteo;
    goteo.setInterval(1);
    QObject::connect(&goteo, &QTimer::timeout, &dl, apuntarUna);
    const auto empezar = [&] {
        for (int i = 0; i < 500; ++i)
            apuntarUna();
        goteo.start();
        // Writes are under way from here on: each change asks for one.
        std::fputs("listo\n", stdout);
        std::fflush(stdout);
    };
    bool esperandoIndice = false;
    QObject::connect(&dl, &Descargas::cargadoChanged, &dl, [&] {
        if (dl.hechas().size() >= 20'000) {
            empezar();
            return;
        }
        // A big index, so that a write takes long enough to be caught in the middle. It is on disk
        // before the kills begin, however slow the machine: a kill is meant for the writes after it.
        for (int i = 0; i < 20'000; ++i)
            apuntarUna();
        esperandoIndice = true;
    });
    QObject::connect(&dl, &Descargas::indiceGuardado, &dl, [&] {
        if (std::exchange(esperandoIndice, false))
            empezar();
    });
    return app.exec();
}
