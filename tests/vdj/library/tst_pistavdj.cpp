/*
 * Checks the small value types of the library without a refresh or a database: the conversion of a
 * track to a Tema, file extensions, source names, the stored text of filters and orders, the disk
 * of a path and the section colour. Most cases are tables: a function ending in _data fills the
 * rows, and QtTest runs the function of the same name once per row. The tests share no state.
 */
#include "support/entorno.h"
#include "support/montajes_falsos.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/pistavdj.h"

#include <QTest>

class TstPistaVDJ : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Tempo is rounded to a whole number, with halves going up: 127.5 gives 128 and 99.4 gives 99.
    // An empty key or an energy of 0 means unknown and must arrive as an unset optional, not as a
    // value.
    void tema_data()
    {
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QString>("tono");
        QTest::addColumn<qint64>("energia");
        QTest::addColumn<qint64>("bpmTema");
        QTest::addColumn<bool>("conTono");
        QTest::addColumn<bool>("conEnergia");
        QTest::newRow("media hacia arriba") << 127.5 << "8A" << qint64(7) << qint64(128) << true << true;
        QTest::newRow("sin tempo") << 0.0 << "" << qint64(0) << qint64(0) << false << false;
        QTest::newRow("redondeo abajo") << 99.4 << "Am" << qint64(0) << qint64(99) << true << false;
    }
    void tema()
    {
        QFETCH(double, bpm);
        QFETCH(QString, tono);
        QFETCH(qint64, energia);
        PistaVDJ p;
        // The capital extension is deliberate: id and clave() keep the path exactly as written,
        // while ext is lower case.
        p.ruta = QStringLiteral("/Volumes/Disco/Musica/Track.MP3");
        p.titulo = QStringLiteral("Tema");
        p.artista = QStringLiteral("Artista");
        p.remix = QStringLiteral("Extended");
        p.genero = QStringLiteral("House");
        p.tono = tono;
        p.bpm = bpm;
        p.duracion = 201.5;
        p.video = true;
        p.karaoke = true;
        p.energia = energia;
        const Tema t = p.tema();
        QCOMPARE(t.id, p.ruta);
        QCOMPARE(t.origen, Origen::vdj);
        QCOMPARE(t.clave(), QStringLiteral("vdj:/Volumes/Disco/Musica/Track.MP3"));
        QCOMPARE(t.titulo, p.titulo);
        QCOMPARE(t.artista, p.artista);
        QCOMPARE(t.version, p.remix);
        QCOMPARE(t.genero, p.genero);
        QTEST(t.bpm, "bpmTema");
        QVERIFY(!t.portada);
        QVERIFY(t.esVideo);
        QCOMPARE(t.ext, QStringLiteral("mp3"));
        QCOMPARE(t.duracion, 201.5);
        QVERIFY(!t.plays30 && !t.descargas30);
        QTEST(t.tono.has_value(), "conTono");
        QTEST(t.energia.has_value(), "conEnergia");
        // The optionals are read only when set; whether they should be set was compared with the
        // row just above.
        if (t.tono)
            QCOMPARE(*t.tono, tono);
        if (t.energia)
            QCOMPARE(*t.energia, energia);
        // dato() keeps the raw values, unlike tema(): the first row gives 127.5 here and 128
        // there, and an empty key stays an empty text.
        QCOMPARE(p.dato(), (DatoMezcla{bpm, tono, energia}));
    }

    // The extension is what follows the last dot of the file name, in lower case. A dot in a
    // folder does not count, so "/a.b/Track" has none, and "Mix.v2.flac" gives just "flac".
    void ext_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("ext");
        QTest::newRow("mayúsculas") << "/a/Track.MP3" << "mp3";
        QTest::newRow("sin punto") << "/a/Track" << "";
        QTest::newRow("punto en la carpeta") << "/a.b/Track" << "";
        QTest::newRow("dos puntos") << "/a/Mix.v2.flac" << "flac";
    }
    void ext()
    {
        QFETCH(QString, ruta);
        PistaVDJ p;
        p.ruta = ruta;
        QTEST(p.ext(), "ext");
    }

    void nombreFuente_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("raiz");
        QTest::addColumn<QString>("nombre");
        // Stands for a source without a root, since a QString column cannot hold an unset
        // optional; nombreFuente() turns it back into one.
        const QString sin = QStringLiteral("-");
        QTest::newRow("carpeta en un disco") << "/Volumes/Disco/Musica/DJ/VirtualDJ/database.xml"
                                             << "/Volumes/Disco/Musica/DJ" << "Disco › Musica › DJ";
        // The root ends in a slash here, which must not add an empty part to the name.
        QTest::newRow("raíz del disco") << "/Volumes/Disco/VirtualDJ/database.xml" << "/Volumes/Disco/" << "Disco";
        QTest::newRow("disco del sistema") << "/srv/musica/VirtualDJ/database.xml" << "/srv/musica"
                                           << "Tu computadora › srv › musica";
        // Without a root the name is chosen from the place of the database file itself.
        QTest::newRow("Application Support") << "/home/dj/Library/Application Support/VirtualDJ/database.xml" << sin
                                             << "Tu computadora (Application Support)";
        QTest::newRow("Documentos") << "/home/dj/Documents/VirtualDJ/database.xml" << sin << "Tu computadora (Documentos)";
    }
    void nombreFuente()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, raiz);
        const FuenteVDJ f{archivo, raiz == QStringLiteral("-") ? std::nullopt : std::optional<QString>(raiz)};
        QTEST(f.nombre(), "nombre");
    }

    void nombreDiscoLinux()
    {
        // A removable disk's mount point stands where a Mac has "/Volumes/<name>".
        const MontajesFalsos montajes({QStringLiteral("/"), QStringLiteral("/media/dj/DISCO")});
        // The mount point counts as one unit named by its last part, so "/media/dj" does not
        // appear: DISCO comes first, then the folder Sets below it.
        const FuenteVDJ f{QStringLiteral("/media/dj/DISCO/Sets/VirtualDJ/database.xml"), QStringLiteral("/media/dj/DISCO/Sets")};
        QCOMPARE(f.nombre(), QStringLiteral("DISCO › Sets"));
    }

    void valoresCrudos()
    {
        QCOMPARE(todosLosFiltros().size(), 4);
        for (FiltroVDJ f : todosLosFiltros())
            QCOMPARE(filtroDesdeTexto(textoFiltro(f)), f);
        for (OrdenVDJ o : todosLosOrdenes())
            QCOMPARE(ordenDesdeTexto(textoOrden(o)), o);
        // The round trip would still pass if a text changed in both directions at once, so one
        // word of each kind is fixed literally.
        QCOMPARE(textoFiltro(FiltroVDJ::karaoke), QStringLiteral("karaoke"));
        QCOMPARE(textoOrden(OrdenVDJ::recientes), QStringLiteral("recientes"));
        // Matching is case-sensitive, and unknown or empty text gives no value rather than a
        // default.
        QVERIFY(!filtroDesdeTexto(QStringLiteral("Todo")));
        QVERIFY(!ordenDesdeTexto(QStringLiteral("Artista")));
        QVERIFY(!ordenDesdeTexto(QString()));
    }

    // The depth of a disk depends on its parent: one name below /Volumes and /mnt, but user and
    // disk below /media and /run/media. Other paths belong to "/", and "/Volumes/" with no disk
    // name comes back unchanged.
    void volumen_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("volumen");
        QTest::newRow("disco de VirtualDJ") << "/Volumes/Disco/Musica/a.mp3" << "/Volumes/Disco";
        QTest::newRow("solo /Volumes/") << "/Volumes/" << "/Volumes/";
        QTest::newRow("fuera de /Volumes") << "/home/dj/Music/a.mp3" << "/";
        QTest::newRow("usb en /media") << "/media/dj/DISCO/a.mp3" << "/media/dj/DISCO";
        QTest::newRow("usb en /mnt") << "/mnt/usb/a.mp3" << "/mnt/usb";
        QTest::newRow("usb en /run/media") << "/run/media/dj/USB/a.mp3" << "/run/media/dj/USB";
    }
    void volumen()
    {
        QFETCH(QString, ruta);
        // The second argument is empty, so the answers rest on the form of the path.
        QTEST(BibliotecaVDJ::volumen(ruta, {}), "volumen");
    }

    void color()
    {
        const QColor c = colorMiVDJ();
        // Compared in rounded hundredths because QColor stores channels as integers, so a fraction
        // such as 0.30 need not come back exactly.
        QCOMPARE(qRound(c.redF() * 100), 30);
        QCOMPARE(qRound(c.greenF() * 100), 82);
        QCOMPARE(qRound(c.blueF() * 100), 62);
        QCOMPARE(c.alphaF(), 1.0f);
    }
};

VRLN_TEST_MAIN(TstPistaVDJ)
#include "tst_pistavdj.moc"
