/*
 * Checks the list of finished downloads at two levels: the plain functions that group, filter,
 * search and sort items, and the model that keeps such a list in step with the download manager.
 * The first group works mostly on items built by hand. The second records downloads through the
 * manager and lets the event loop run, because the model gathers changes and applies them later.
 * Counters and signal spies then show whether it rebuilt, reset or touched single rows. init()
 * gives each test a new home, fake clock and manager, and cleanup() waits for pending saves before
 * taking them down.
 */
#include "app/idioma.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "catalogue/misdescargas.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/nucleo_prueba.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/reloj_falso.h"
#include "support/temas.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using prueba::tema;

namespace {

// The group is worked out by the real rule from the track and the path. With the default path in
// Audio, a track without a genre lands in "Otros". A `fecha` of 0 stands for a download without a
// known time.
ItemDescarga item(const QString& id, const Tema& t, const QString& ruta = QStringLiteral("/m/Audio/x.mp3"), double fecha = 0)
{
    ItemDescarga x;
    x.id = id;
    x.tema = t;
    x.ruta = ruta;
    x.fecha = fecha;
    x.genero = misDescargas::grupo(t, ruta);
    return x;
}

// Keeps the order of the items, so one comparison checks both which items pass and how they are
// sorted.
QStringList ids(const QList<ItemDescarga>& items)
{
    QStringList r;
    for (const ItemDescarga& x : items)
        r << x.id;
    return r;
}

Tema conGenero(Tema t, const QString& genero)
{
    t.genero = genero;
    return t;
}

// Sets the flag and the extension together, so that the track is consistently a video before
// comoMP3() derives the audio version from it.
Tema video(Tema t)
{
    t.esVideo = true;
    t.ext = QStringLiteral("mp4");
    return t;
}

} // namespace

// Fixture for both levels. The manager is built with the notifier inside m_entorno, so m_entorno
// is created first and destroyed last.
class TstMisDescargas : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;
    // Download times come from this clock. Tests that care about the date order must advance it
    // between downloads, or the times are equal.
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<Descargas> m_dl;
    QString m_musica;

    // A file on disk recorded as a download under `clave`, at the fake clock's time.
    void enDisco(const Tema& t, const QString& clave, const QString& carpeta = QStringLiteral("Audio"))
    {
        QDir().mkpath(m_musica + u'/' + carpeta);
        // ":" and "#" occur in keys and are replaced to get a plain file name: "pool:1" becomes
        // "pool_1" plus the track's extension.
        const QString ruta = m_musica + u'/' + carpeta + u'/' + QString(clave).replace(u':', u'_').replace(u'#', u'_')
                             + u'.' + t.ext;
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The size is fixed so that a test can compare the model's byte count with 1000.
        f.write(QByteArray(1000, 'x'));
        // Closing flushes the contents, so the file has its full size on disk before the manager
        // is told about it.
        f.close();
        m_dl->apuntar(t, clave, ruta);
    }

private Q_SLOTS:
    void init()
    {
        m_entorno = std::make_unique<HogarConNucleo>();
        m_reloj = std::make_unique<RelojFalso>();
        m_dl = std::make_unique<Descargas>(m_entorno->nucleo.avisos);
        // The initial load has to be over before a test records anything, so that the two do not
        // overlap.
        QVERIFY(prueba::terminar(m_dl->esperarCarga()));
        m_musica = QDir::homePath() + QStringLiteral("/Music/Vireluna");
    }

    void cleanup()
    {
        // Saving may still be under way when a test ends. Waiting here lets it finish while the
        // manager and its home still exist.
        QVERIFY(prueba::terminar(m_dl->esperarGuardado()));
        m_dl.reset();
        m_reloj.reset();
        m_entorno.reset();
    }

    // --- Rules ------------------------------------------------------------------------------------

    void grupo_data()
    {
        QTest::addColumn<Tema>("t");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("grupo");
        const Tema pool = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno"));
        // The track's own genre wins over the folder. Without one the folder's name becomes the
        // group, as with House two rows below, except for the general folders Audio, Fonarium and
        // Cinarium, which give "Otros".
        QTest::newRow("pool con género, en cualquier carpeta") << conGenero(pool, QStringLiteral("Salsa")) << "/m/Audio/a.mp3" << "Salsa";
        QTest::newRow("pool sin género en Audio") << pool << "/m/Audio/a.mp3" << "Otros";
        QTest::newRow("pool sin género en una carpeta de género") << pool << "/m/House/a.mp3" << "House";
        QTest::newRow("motor en Fonarium") << tema(Origen::zenobra, QStringLiteral("z"), QStringLiteral("Z")) << "/m/Fonarium/z.mp3" << "Otros";
        QTest::newRow("en Cinarium") << tema(Origen::zenobra, QStringLiteral("z"), QStringLiteral("Z")) << "/m/Cinarium/z.mp4" << "Otros";
        // Folder names are compared exactly: "audio" is not the general folder "Audio", so it is
        // taken as a group name.
        QTest::newRow("mayúsculas cuentan") << tema(Origen::zenobra, QStringLiteral("z"), QStringLiteral("Z")) << "/m/audio/z.mp3" << "audio";
        // The title decides here, ahead of both the genre "Salsa" and the folder "Salsa".
        QTest::newRow("karaoke siempre") << conGenero(tema(Origen::pool, QStringLiteral("k"), QStringLiteral("Karaoke - Uno")), QStringLiteral("Salsa"))
                                         << "/m/Salsa/k.mp4" << "Karaoke";
    }

    void grupo()
    {
        QFETCH(Tema, t);
        QFETCH(QString, ruta);
        QFETCH(QString, grupo);
        QCOMPARE(misDescargas::grupo(t, ruta), grupo);
    }

    void filtroDeTipo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("pasan");
        QTest::newRow("todo") << "todo" << QStringList{QStringLiteral("audio"), QStringLiteral("video"), QStringLiteral("video#mp3"), QStringLiteral("karaoke"), QStringLiteral("karaoke#mp3")};
        // An MP3 made from a video counts as audio, but one made from a karaoke track does not:
        // karaoke stays in its own type whatever the format.
        QTest::newRow("audio") << "audio" << QStringList{QStringLiteral("audio"), QStringLiteral("video#mp3")};
        QTest::newRow("video") << "video" << QStringList{QStringLiteral("video")};
        QTest::newRow("karaoke") << "karaoke" << QStringList{QStringLiteral("karaoke"), QStringLiteral("karaoke#mp3")};
        // Anything else filters as audio.
        QTest::newRow("desconocido") << "vinilo" << QStringList{QStringLiteral("audio"), QStringLiteral("video#mp3")};
    }

    void filtroDeTipo()
    {
        QFETCH(QString, tipo);
        QFETCH(QStringList, pasan);
        const Tema v = video(tema(Origen::zenobra, QStringLiteral("v"), QStringLiteral("Un video")));
        // The microphone symbol at the start of the title is what marks this track as karaoke; no
        // field says so.
        const Tema k = video(tema(Origen::zenobra, QStringLiteral("k"), QStringLiteral("\U0001F3A4 Canta")));
        const QList<ItemDescarga> todos{item(QStringLiteral("audio"), tema(Origen::pool, QStringLiteral("a"), QStringLiteral("Audio"))),
                                        item(QStringLiteral("video"), v), item(QStringLiteral("video#mp3"), v.comoMP3()),
                                        item(QStringLiteral("karaoke"), k), item(QStringLiteral("karaoke#mp3"), k.comoMP3())};
        QCOMPARE(ids(misDescargas::visibles(todos, tipo, {}, {}, QStringLiteral("titulo_no"))), pasan);
    }

    void busqueda_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QStringList>("pasan");
        QTest::newRow("vacía") << "" << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        // A query with nothing left after removing punctuation filters nothing, just like an empty
        // one.
        QTest::newRow("solo puntuación") << " ¡¿!?.-" << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        QTest::newRow("sin acentos ni mayúsculas") << "cancion" << QStringList{QStringLiteral("1")};
        // The words may match in different fields: "nova" is in the artist "Dj Nova" and
        // "extended" in the version.
        QTest::newRow("artista y versión") << "nova extended" << QStringList{QStringLiteral("2")};
        // The group is searched too. Track 1 has no genre in Audio and track 3 has none in
        // Fonarium, so both are "Otros"; track 2 is House.
        QTest::newRow("el grupo") << "otros" << QStringList{QStringLiteral("1"), QStringLiteral("3")};
        QTest::newRow("nada") << "zzz" << QStringList{};
    }

    void busqueda()
    {
        QFETCH(QString, q);
        QFETCH(QStringList, pasan);
        ModeloDescargas m(*m_dl);
        enDisco(tema(Origen::pool, QStringLiteral("1"), QStringLiteral("La Canción"), QStringLiteral("Ana")), QStringLiteral("pool:1"));
        enDisco(conGenero(tema(Origen::pool, QStringLiteral("2"), QStringLiteral("Dos"), QStringLiteral("Dj Nova"), QStringLiteral("Extended")),
                          QStringLiteral("House")),
                QStringLiteral("pool:2"));
        enDisco(tema(Origen::zenobra, QStringLiteral("3"), QStringLiteral("Tres")), QStringLiteral("zenobra:3"), QStringLiteral("Fonarium"));
        // Builds the list at once instead of waiting for the event loop to deliver the changes
        // made by the three downloads.
        m.reconstruir();
        m.setOrden(QStringLiteral("titulo"));
        m.setQ(q);
        QStringList vis;
        for (const ItemDescarga& x : m.visibles())
            vis << x.tema.id;
        // Sorted by id because this test is about which tracks pass, not about their order.
        vis.sort();
        QCOMPARE(vis, pasan);
    }

    void orden_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QStringList>("esperado");
        // Case is ignored: "ana", then the two by "Beto", then "zoe". The title settles the tie,
        // with "alfa" before "Zz".
        QTest::newRow("artista, luego título") << "artista" << QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("c")};
        // By code point "alfa" would come last, after the titles that start with a capital;
        // ignoring case puts it first.
        QTest::newRow("título") << "titulo" << QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("d")};
        // Newest first: 300, then 200, then the two items with 0.
        QTest::newRow("fecha, sin fecha al final") << "fecha" << QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")};
        QTest::newRow("desconocido como fecha") << "popularidad" << QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")};
    }

    void orden()
    {
        QFETCH(QString, orden);
        QFETCH(QStringList, esperado);
        // "b" and "d" have no time and compare equal by date: they keep their order (stable).
        const QList<ItemDescarga> todos{
            item(QStringLiteral("a"), tema(Origen::pool, QStringLiteral("a"), QStringLiteral("alfa"), QStringLiteral("Beto")), {}, 200),
            item(QStringLiteral("b"), tema(Origen::pool, QStringLiteral("b"), QStringLiteral("Zeta"), QStringLiteral("ana")), {}, 0),
            item(QStringLiteral("c"), tema(Origen::pool, QStringLiteral("c"), QStringLiteral("Beta"), QStringLiteral("zoe")), {}, 300),
            item(QStringLiteral("d"), tema(Origen::pool, QStringLiteral("d"), QStringLiteral("Zz"), QStringLiteral("Beto")), {}, 0),
        };
        QCOMPARE(ids(misDescargas::visibles(todos, QStringLiteral("todo"), {}, {}, orden)), esperado);
    }

    void generos()
    {
        // Item 3 has no genre and the default Audio path, which yields "Otros". The two "Salsa"
        // items give a single entry, and "salsa" stays apart.
        const QList<ItemDescarga> todos{
            item(QStringLiteral("1"), conGenero(tema(Origen::pool, QStringLiteral("1")), QStringLiteral("salsa"))),
            item(QStringLiteral("2"), conGenero(tema(Origen::pool, QStringLiteral("2")), QStringLiteral("Salsa"))),
            item(QStringLiteral("3"), tema(Origen::pool, QStringLiteral("3"))),
            item(QStringLiteral("4"), conGenero(tema(Origen::pool, QStringLiteral("4")), QStringLiteral("Salsa"))),
        };
        // Distinct, by code point, case-sensitive.
        QCOMPARE(misDescargas::generos(todos), (QStringList{QStringLiteral("Otros"), QStringLiteral("Salsa"), QStringLiteral("salsa")}));
    }

    void tamanosEnUnidadesDecimales_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("entero");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("unidad");
        QTest::newRow("bytes") << qint64(999) << "999" << "" << "bytes";
        // The value tells the units apart: 4,200,000 / 1,000,000 is 4.2, whereas dividing by
        // 1,048,576 would give about 4.0.
        QTest::newRow("megas, no mebis") << qint64(4'200'000) << "4" << "2" << "MB";
        QTest::newRow("gigas") << qint64(1'500'000'000) << "1" << "5" << "GB";
    }

    void tamanosEnUnidadesDecimales()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, entero);
        QFETCH(QString, decimal);
        QFETCH(QString, unidad);
        // The separator is the chosen language's.
        const QString punto = Idioma::localeDe(Idioma::codigoActual()).decimalPoint();
        // Each branch is turned into a QString because, with Qt's string builder enabled, the two
        // sums would have different types and the conditional would not compile.
        const QString esperado = decimal.isEmpty() ? QString(entero + u' ' + unidad) : QString(entero + punto + decimal + u' ' + unidad);
        QCOMPARE(formatoBytes(bytes), esperado);
    }

    // --- The model over the manager -----------------------------------------------------------------

    void elModeloSigueAlGestor()
    {
        // Created while the manager is empty, so the rows that appear later can only come from
        // following its changes.
        ModeloDescargas m(*m_dl);
        QCOMPARE(m.rowCount(), 0);
        const Tema v = video(tema(Origen::zenobra, QStringLiteral("v"), QStringLiteral("Video"), QStringLiteral("Ana")));
        enDisco(v, v.clave(), QStringLiteral("Cinarium"));
        // Separates the two times, so that the MP3 is the newer one and has to come first.
        m_reloj->avanzar(std::chrono::seconds(60));
        enDisco(v.comoMP3(), Descargas::claveMP3(v), QStringLiteral("Fonarium"));
        // One rebuild for the burst of changes of both downloads.
        const int antes = m.reconstrucciones();
        QTRY_COMPARE(m.rowCount(), 2);
        QCOMPARE(m.reconstrucciones(), antes + 1);
        // The MP3 is a row of its own, newest first, with its own record.
        QCOMPARE(m.visibles().at(0).id, Descargas::claveMP3(v));
        QCOMPARE(m.visibles().at(0).tema.ext, QStringLiteral("mp3"));
        QVERIFY(!m.visibles().at(0).tema.esVideo);
        QCOMPARE(m.visibles().at(0).bytes, 1000);
        QVERIFY(m.visibles().at(0).fecha > m.visibles().at(1).fecha);
        QCOMPARE(m.lista().size(), 2);
        // The older video sits below the MP3, so its key must lead to row 1.
        QCOMPARE(m.filaDe(v.clave()), 1);

        // Deleting one removes its row; the record stays with the manager.
        EscritorioFalso escritorio;
        QCOMPARE(m_dl->aLaPapelera({Descargas::claveMP3(v)}), 1);
        QTRY_COMPARE(m.rowCount(), 1);
        QCOMPARE(m.visibles().at(0).id, v.clave());
    }

    void elProgresoNoReconstruye()
    {
        // Thousands of downloads, and one running download that ticks many times.
        const int n = 3000;
        // The downloads are recorded without creating files, which is enough for the model to list
        // them as soon as it is built.
        for (int i = 0; i < n; ++i) {
            const Tema t = tema(Origen::pool, QString::number(i), QStringLiteral("Tema %1").arg(i), QStringLiteral("Artista %1").arg(i % 50));
            m_dl->apuntar(t, t.clave(), m_musica + QStringLiteral("/Audio/") + QString::number(i) + QStringLiteral(".mp3"));
        }
        ModeloDescargas m(*m_dl);
        QCOMPARE(m.rowCount(), n);
        QSignalSpy reinicios(&m, &QAbstractItemModel::modelReset);
        QSignalSpy cambios(&m, &ModeloDescargas::cambiaron);
        const int antes = m.reconstrucciones();
        const QString bajando = tema(Origen::pool, QStringLiteral("nueva")).clave();
        // The progress runs from 0.002 to 1.0 under a key that is not recorded as a download, so
        // even reaching the end must not add a row.
        for (int paso = 1; paso <= 500; ++paso)
            m_dl->ponerEnCurso(bajando, paso / 500.0);
        // A rebuild would be carried out by the event loop. Without this pause the counters would
        // stay unchanged even if one had been requested.
        QTest::qWait(20);
        QCOMPARE(m.reconstrucciones(), antes);
        QCOMPARE(reinicios.count(), 0);
        QCOMPARE(cambios.count(), 0);
        m_dl->quitarEnCurso(bajando);
    }

    // A finished download or a deletion touches its own row only: no reset of the list, and the
    // rows end up as a fresh list would have them, in every order and filter.
    void unaBajadaSoloTocaSuFila_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("tipo");
        // Says whether the new track passes the filter. It is audio, so the video filter hides it
        // while the manager still records it.
        QTest::addColumn<bool>("seVe");
        QTest::newRow("recientes") << "fecha" << "todo" << true;
        QTest::newRow("por artista") << "artista" << "todo" << true;
        QTest::newRow("por título") << "titulo" << "audio" << true;
        QTest::newRow("otro tipo") << "fecha" << "video" << false;
    }
    void unaBajadaSoloTocaSuFila()
    {
        QFETCH(QString, orden);
        QFETCH(QString, tipo);
        QFETCH(bool, seVe);
        // The data is full of ties: 20 titles and 7 artists are shared among 200 tracks. That
        // makes the position of an inserted row depend on the same tie rules a full sort applies.
        for (int i = 0; i < 200; ++i) {
            Tema t = tema(Origen::pool, QString::number(i), QStringLiteral("Tema %1").arg(i % 20), QStringLiteral("Artista %1").arg(i % 7));
            t.genero = i % 2 ? QStringLiteral("Salsa") : QStringLiteral("House");
            t.esVideo = i % 3 == 0;
            t.ext = t.esVideo ? QStringLiteral("mp4") : QStringLiteral("mp3");
            // Every fourth track does not move the clock, so tracks 3 and 4, for example, get the
            // same time and the date order has ties too.
            m_reloj->avanzar(std::chrono::seconds(i % 4 ? 1 : 0));
            enDisco(t, t.clave());
        }
        ModeloDescargas m(*m_dl);
        m.setOrden(orden);
        m.setTipo(tipo);
        QTRY_VERIFY(!m.generos().isEmpty());
        const int filas = m.rowCount();
        // The spies start after the order and type are set, so signals from that setup do not
        // count.
        QSignalSpy reinicios(&m, &QAbstractItemModel::modelReset);
        QSignalSpy entran(&m, &QAbstractItemModel::rowsInserted);
        QSignalSpy salen(&m, &QAbstractItemModel::rowsRemoved);
        QSignalSpy cambios(&m, &ModeloDescargas::cambiaron);

        // A new download of a genre no file had yet.
        Tema nueva = tema(Origen::pool, QStringLiteral("nueva"), QStringLiteral("Tema 5"), QStringLiteral("Artista 3"));
        // The tracks above are all Salsa or House, so this genre must join the list with the
        // download and leave it with the deletion.
        nueva.genero = QStringLiteral("Cumbia");
        enDisco(nueva, nueva.clave());
        // The change is announced once even when the new track is filtered out, because the list
        // of genres changes anyway.
        QTRY_COMPARE(cambios.count(), 1);
        QCOMPARE(reinicios.count(), 0);
        QCOMPARE(entran.count(), seVe ? 1 : 0);
        QCOMPARE(m.rowCount(), filas + (seVe ? 1 : 0));
        QVERIFY(m.generos().contains(QStringLiteral("Cumbia")));
        QCOMPARE(m.filaDe(nueva.clave()) >= 0, seVe);

        // Two files go to the trash, the new one among them.
        EscritorioFalso escritorio;
        // The key depends on the origin and the id, so the bare track is enough to name the
        // recorded one with its title and artist.
        const QString otra = tema(Origen::pool, QStringLiteral("4")).clave();
        QCOMPARE(m_dl->aLaPapelera({nueva.clave(), otra}), 2);
        QTRY_COMPARE(cambios.count(), 2);
        QCOMPARE(reinicios.count(), 0);
        // Track 4 is audio, since 4 % 3 is 1, so both deleted tracks were visible in the first
        // three rows of the table. Under the video filter neither was, and no removal is demanded.
        QVERIFY(salen.count() >= (seVe ? 2 : 0));
        QVERIFY(!m.generos().contains(QStringLiteral("Cumbia")));
        QCOMPARE(m.filaDe(nueva.clave()), -1);

        // The rows as a list made afresh has them, each found where it is.
        ModeloDescargas fresco(*m_dl);
        fresco.setOrden(orden);
        fresco.setTipo(tipo);
        QCOMPARE(ids(m.visibles()), ids(fresco.visibles()));
        QCOMPARE(m.bytesVisibles(), fresco.bytesVisibles());
        QCOMPARE(m.generos(), fresco.generos());
        QCOMPARE(m.lista().size(), m.rowCount());
        for (int i = 0; i < m.rowCount(); ++i)
            QCOMPARE(m.filaDe(m.visible(i).id), i);
    }

    void tipoYOrdenSeGuardan()
    {
        {
            // The inner scope destroys this model before the settings are read. Its first checks
            // expect the defaults, so values saved by an earlier test must not be visible here.
            ModeloDescargas m(*m_dl);
            QCOMPARE(m.tipo(), QStringLiteral("todo"));
            QCOMPARE(m.orden(), QStringLiteral("fecha"));
            m.setTipo(QStringLiteral("karaoke"));
            m.setOrden(QStringLiteral("artista"));
            m.setQ(QStringLiteral("algo"));
            m.setGenero(QStringLiteral("Salsa"));
        }
        QCOMPARE(QSettings().value(QStringLiteral("misDescargas.tipo")).toString(), QStringLiteral("karaoke"));
        QCOMPARE(QSettings().value(QStringLiteral("misDescargas.orden")).toString(), QStringLiteral("artista"));
        // The search and the genre start empty each time.
        ModeloDescargas otro(*m_dl);
        // The new model takes the type and order from the settings when it is built, with no call
        // to set them.
        QCOMPARE(otro.tipo(), QStringLiteral("karaoke"));
        QCOMPARE(otro.orden(), QStringLiteral("artista"));
        QVERIFY(otro.q().isEmpty());
        QVERIFY(otro.genero().isEmpty());
    }
};

VRLN_TEST_MAIN(TstMisDescargas)
#include "tst_misdescargas.moc"
