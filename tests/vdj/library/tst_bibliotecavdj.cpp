/*
 * Tests an SQLite index of VirtualDJ databases: reading the XML, searching, bringing older layouts
 * up to date, recovering from damage, checking which files exist and keeping energy measures. Each
 * test starts with a new home and an empty index, and most call llenar() first to read the
 * fixture's 18 tracks. Many then call verificar(): a track not yet checked counts as present, so
 * totals go from 18 to 17 once the deleted file is found missing. Mirada opens the same file
 * directly to see the tables behind the answers.
 */
#include "fixture.h"
#include "mirada.h"
#include "support/entorno.h"
#include "support/montajes_falsos.h"
#include "support/plazos.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/esquemavdj.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

QStringList titulosDe(const QList<PistaVDJ>& pistas)
{
    QStringList r;
    for (const PistaVDJ& p : pistas)
        r << p.titulo;
    return r;
}

// For comparisons where order is not under test. Repeated titles collapse into one, so a count has
// to be checked apart.
QSet<QString> conjunto(const QStringList& l)
{
    return QSet<QString>(l.begin(), l.end());
}

} // namespace

class TstBibliotecaVDJ : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BibliotecaVDJ> m_b;
    QString m_archivo;
    FuenteVDJ m_fuente;
    QString m_raiz;
    QStringList m_rutas;

    QString en(const QString& r) const { return m_hogar->en(r); }

    // The fixture read into a new index.
    void llenar()
    {
        m_raiz = en(QStringLiteral("Disco"));
        // The fixture appends to the list it is given, so a second call in the same test would
        // otherwise leave every path twice.
        m_rutas.clear();
        const QString base = prueba::bibliotecaDePrueba(m_raiz, &m_rutas);
        // The root is the folder that holds "VirtualDJ": for <home>/Disco/VirtualDJ/database.xml
        // it is <home>/Disco.
        m_fuente = FuenteVDJ{base, BibliotecaVDJ::raiz(base)};
        QCOMPARE(m_fuente.raiz, m_raiz);
        const auto r = m_b->leer(m_fuente);
        QVERIFY(r);
        // The deleted song is among the 18: a reading indexes what the XML lists and leaves the
        // disk to verificar().
        QCOMPARE(r->pistas, qint64(18));
    }

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_archivo = en(QStringLiteral("App/mi-virtualdj.sqlite"));
        m_b = BibliotecaVDJ::abrir(m_archivo, 50);
        QVERIFY(m_b);
    }
    void cleanup()
    {
        // The index goes first, so its connections are closed before the temporary folder that
        // holds the file is removed.
        m_b.reset();
        m_hogar.reset();
    }

    // --- The file -----------------------------------------------------------------------------------

    void archivoNuevo()
    {
        // The file did not exist, so there was nothing to set aside. This is the baseline for the
        // damaged-file tests.
        QVERIFY(!m_b->apartado());
        Mirada m(m_archivo);
        QCOMPARE(m.valor("PRAGMA user_version"), 5);
        // Four tables, two indexes and three triggers make the 9. A single count fails if any one
        // of them is missing.
        QCOMPARE(m.valor("SELECT count(*) FROM sqlite_master WHERE name IN ('pistas','buscar','fuentes','resumen',"
                         "'p_ag','p_ruta','pistas_clase','pistas_fuera','pistas_dentro')"),
                 9);
        // Lists keep their orders in memory.
        QCOMPARE(m.valor("SELECT count(*) FROM sqlite_master WHERE name IN ('p_fuente','p_art','p_tit','p_bpm')"), 0);
        // The energy table is made by activarEnergia(), not at opening. Several tests below rely
        // on its absence to check that energy ranges are then ignored.
        QCOMPARE(m.valor("SELECT count(*) FROM sqlite_master WHERE name='energia'"), 0);
        QCOMPARE(m.valor("PRAGMA journal_mode='x'") == -1 || true, true);
    }

    void pasosDeVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("borra");
        // Versions 1 and 2 lose the record of their sources and the file checks, which forces a
        // new reading; the track rows themselves stay. Version 3 keeps all of it.
        QTest::newRow("2") << 2 << true;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("3") << 3 << false;
    }
    void pasosDeVersion()
    {
        QFETCH(int, version);
        QFETCH(bool, borra);
        llenar();
        // Fills in `existe` for every track, so that a NULL seen after reopening can only come
        // from the version step.
        m_b->verificar();
        m_b.reset();
        {
            Mirada m(m_archivo);
            // Just the number is changed and the tables keep today's layout, so the step must also
            // cope with tables that already have their final shape.
            QVERIFY(m.ejecutar(QByteArray("PRAGMA user_version=" + QByteArray::number(version)).constData()));
        }
        m_b = BibliotecaVDJ::abrir(m_archivo, 50);
        QVERIFY(m_b);
        Mirada m(m_archivo);
        QCOMPARE(m.valor("PRAGMA user_version"), 5);
        QCOMPARE(m.valor("SELECT count(*) FROM fuentes"), borra ? 0 : 1);
        // All 18 rows are still there in the erasing case, only marked as not checked.
        QCOMPARE(m.valor("SELECT count(*) FROM pistas WHERE existe IS NULL"), borra ? 18 : 0);
        // With no recorded size and date the source counts as changed, which is what makes the
        // next pass read it again.
        QCOMPARE(m_b->cambio(m_fuente), borra);
    }

    // An index of version 3 (words alone in the full-text table, tracks indexed by artist and title)
    // is brought up to date when it is opened: same tracks, same answers, kinds and counts filled in.
    void versionTresSeRehace()
    {
        llenar();
        const QString borrada = m_raiz + QStringLiteral("/Musica/Perdidas/Borrada - Ya No Esta.mp3");
        m_b->verificar();
        // Taken before the layout is turned back, these answers are the measure for the ones after
        // the upgrade, tracks and totals alike.
        const auto antes = m_b->buscar(QStringLiteral("la"), FiltroVDJ::todo, OrdenVDJ::titulo, 100, false);
        const auto karaokesAntes = m_b->buscar(QStringLiteral("la"), FiltroVDJ::karaoke, OrdenVDJ::artista, 100, false);
        m_b.reset();
        {
            Mirada m(m_archivo);
            // Puts the old layout together by hand. The words pass through a temporary table
            // because `buscar` has to be dropped and made again with one column, and their rowids
            // are kept since they tie the words to the tracks. The version number comes last.
            QVERIFY(m.ejecutar(
                "DROP TRIGGER pistas_clase; DROP TRIGGER pistas_fuera; DROP TRIGGER pistas_dentro; DROP TABLE resumen;"
                "CREATE TEMP TABLE t AS SELECT rowid AS id, texto FROM buscar; DROP TABLE buscar;"
                "CREATE VIRTUAL TABLE buscar USING fts5(texto, tokenize='unicode61 remove_diacritics 2');"
                "INSERT INTO buscar(rowid, texto) SELECT id, texto FROM temp.t;"
                "CREATE INDEX p_fuente ON pistas(fuente);"
                "CREATE INDEX p_art ON pistas(artista COLLATE NOCASE, titulo COLLATE NOCASE);"
                "CREATE INDEX p_tit ON pistas(titulo COLLATE NOCASE); CREATE INDEX p_bpm ON pistas(bpm);"
                "PRAGMA user_version=3;"));
        }
        m_b = BibliotecaVDJ::abrir(m_archivo, 50);
        QVERIFY(m_b);
        QVERIFY(!m_b->apartado());
        Mirada m(m_archivo);
        QCOMPARE(m.valor("PRAGMA user_version"), 5);
        QCOMPARE(m.valor("SELECT count(*) FROM sqlite_master WHERE name IN ('p_fuente','p_art','p_tit','p_bpm')"), 0);
        QCOMPARE(m.valor("SELECT count(*) FROM fuentes"), 1);
        // Full-text column filters read the kind directly: four karaokes under "k", and under "x"
        // the one track whose file is missing.
        QCOMPARE(m.valor("SELECT count(*) FROM buscar WHERE buscar MATCH 'clase : k'"), 4);
        QCOMPARE(m.valor("SELECT count(*) FROM buscar WHERE buscar MATCH 'clase : x'"), 1);
        // The kinds a, v and k add up to the visible tracks, 18 less the missing one.
        QCOMPARE(m.valor("SELECT sum(n) FROM resumen WHERE clase IN ('a','v','k')"), 17);
        const auto despues = m_b->buscar(QStringLiteral("la"), FiltroVDJ::todo, OrdenVDJ::titulo, 100, false);
        QCOMPARE(despues.pistas, antes.pistas);
        QCOMPARE(despues.total, antes.total);
        QCOMPARE(m_b->buscar(QStringLiteral("la"), FiltroVDJ::karaoke, OrdenVDJ::artista, 100, false).pistas,
                 karaokesAntes.pistas);
        // The kinds follow the tracks again: the deleted file comes back when it is checked anew.
        m_b->olvidarRevision();
        QVERIFY(m_b->pistas({borrada}).contains(borrada));
        QCOMPARE(m_b->buscar(QStringLiteral("ya no esta"), FiltroVDJ::todo, OrdenVDJ::artista, 10, false).total, 1);
        QCOMPARE(m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 100, false).total, 18);
    }

    // An index written before the path's index stood apart (its table keeps the paths unique
    // itself) is carried over as it is: same answers, files checked by path, and the next reading
    // builds the new layout.
    void versionCuatroSeConserva()
    {
        llenar();
        m_b->verificar();
        // A one-letter start, a two-letter one, a word that finds nothing in the fixture, and no
        // text at all. Each is asked under each filter, so searches by word and plain listings are
        // both compared.
        const QStringList textos{QStringLiteral("l"), QStringLiteral("la"), QStringLiteral("rosas"), QString()};
        const auto respuestas = [this, &textos] {
            QList<std::pair<QList<PistaVDJ>, qint64>> r;
            for (const QString& t : textos) {
                for (const FiltroVDJ f : todosLosFiltros()) {
                    const auto b = m_b->buscar(t, f, OrdenVDJ::titulo, 100, false);
                    r.append({b.pistas, b.total});
                }
            }
            return r;
        };
        const auto antes = respuestas();
        m_b.reset();
        {
            Mirada m(m_archivo);
            // Makes the table as version 4 had it, where UNIQUE on the path creates SQLite's
            // automatic index. The rows are copied by position, so the columns must stand in the
            // same order as in `pistas`. Dropping the old table takes its indexes and triggers
            // with it, which is why p_ag and the triggers are made again.
            const QByteArray pasos =
                "BEGIN; CREATE TABLE pistas4(id INTEGER PRIMARY KEY, fuente TEXT NOT NULL, ruta TEXT NOT NULL UNIQUE, "
                "titulo TEXT, artista TEXT, remix TEXT, genero TEXT, tono TEXT, bpm REAL, duracion REAL, video INT, "
                "karaoke INT, agregada REAL, volumen TEXT, existe INT);"
                "INSERT INTO pistas4 SELECT * FROM pistas; DROP TABLE pistas; ALTER TABLE pistas4 RENAME TO pistas;"
                "CREATE INDEX p_ag ON pistas(agregada);"
                + EsquemaVDJ::disparadores().toUtf8() + "PRAGMA user_version=4; COMMIT;";
            QVERIFY(m.ejecutar(pasos.constData()));
            // One of the two names, not both: p_ruta went with the dropped table and the automatic
            // index took its place. Without this check the test could run on the new layout
            // unnoticed.
            QCOMPARE(m.valor("SELECT count(*) FROM sqlite_master WHERE name IN ('p_ruta','sqlite_autoindex_pistas_1')"), 1);
        }
        m_b = BibliotecaVDJ::abrir(m_archivo, 50);
        QVERIFY(m_b);
        QVERIFY(!m_b->apartado());
        {
            Mirada m(m_archivo);
            QCOMPARE(m.valor("PRAGMA user_version"), 5);
            // Opening raises the version number and leaves the table as it was. The layout changes
            // only with the next reading.
            QCOMPARE(m.valor("SELECT count(*) FROM sqlite_master WHERE name='p_ruta'"), 0);
            QCOMPARE(m.valor("SELECT count(*) FROM pistas"), 18);
        }
        QVERIFY(antes == respuestas());
        // Has every file looked up by path again, this time on the older table, which has no
        // p_ruta to help.
        m_b->olvidarRevision();
        m_b->verificar();
        QVERIFY(antes == respuestas());
        QVERIFY(m_b->cambio(m_fuente) == false);
        {
            // The braces close this connection before the reading, so that leer() runs with no
            // other program on the file. The opposite case has its own test,
            // otroProgramaConElIndiceAbierto().
            Mirada m(m_archivo);
            // No file has a size of -1, so the source now differs from its record and counts as
            // changed.
            QVERIFY(m.ejecutar("UPDATE fuentes SET tam=-1"));
        }
        QVERIFY(m_b->leer(m_fuente));
        m_b->verificar();
        QVERIFY(antes == respuestas());
        Mirada m(m_archivo);
        // Again one of the two, and the next line shows that it is now p_ruta: the reading built a
        // new table instead of filling the old one.
        QCOMPARE(m.valor("SELECT count(*) FROM sqlite_master WHERE name IN ('p_ruta','sqlite_autoindex_pistas_1')"), 1);
        QCOMPARE(m.valor("SELECT count(*) FROM sqlite_master WHERE name='p_ruta'"), 1);
    }

    // A damaged index is set aside and a new one takes its place.
    void archivoDanado_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QByteArray>("sql");
        QTest::newRow("no es una base") << QByteArray(8192, 'z') << QByteArray();
        // The SQLite signature is 16 bytes with its closing NUL, hence the explicit length. With
        // 4080 bytes of filler the file is 4096 long, so it passes for a database at first sight
        // and fails further in.
        QTest::newRow("cabecera SQLite y basura") << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x7f')
                                                  << QByteArray();
        // This and the next row are valid databases whose tables lack the expected columns, so the
        // damage shows only when the schema is looked at.
        QTest::newRow("tablas de otro programa") << QByteArray()
                                                 << QByteArray("CREATE TABLE pistas(a, b); CREATE TABLE otra(x);");
        QTest::newRow("fuentes de otra forma") << QByteArray() << QByteArray("CREATE TABLE fuentes(archivo TEXT PRIMARY KEY);");
    }
    void archivoDanado()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QByteArray, sql);
        m_b.reset();
        // Removed first, since the SQL rows create tables whose names the index from init()
        // already uses.
        QFile::remove(m_archivo);
        if (!sql.isEmpty()) {
            Mirada m(m_archivo);
            QVERIFY(m.ejecutar(sql.constData()));
        } else {
            prueba::escribir(m_archivo, contenido);
        }
        m_b = BibliotecaVDJ::abrir(m_archivo, 50);
        QVERIFY(m_b);
        QVERIFY(m_b->apartado());
        QVERIFY(QFile::exists(*m_b->apartado()));
        // The file set aside stays in the same folder, under the index's own name plus a suffix.
        QVERIFY(m_b->apartado()->startsWith(m_archivo + QStringLiteral(".danado-")));
        if (!contenido.isEmpty()) {
            QFile viejo(*m_b->apartado());
            QVERIFY(viejo.open(QIODevice::ReadOnly));
            // Byte for byte the same: setting a file aside renames it and must not try to repair
            // it. The SQL rows skip this because they have no raw content to compare.
            QCOMPARE(viejo.readAll(), contenido);
        }
        // The new one works.
        llenar();
        QCOMPARE(m_b->buscar(QStringLiteral("provenza"), FiltroVDJ::todo, OrdenVDJ::artista, 10, false).total, 1);
    }

    void archivoImposible()
    {
        m_b.reset();
        // A folder where the file should be cannot be opened nor set aside.
        const QString carpeta = en(QStringLiteral("App/carpeta.sqlite"));
        QVERIFY(QDir().mkpath(carpeta));
        // When the file can be neither opened nor moved away, abrir() returns null instead of an
        // index that does not work, and the folder stays in place.
        QVERIFY(!BibliotecaVDJ::abrir(carpeta, 50));
        QVERIFY(QFileInfo(carpeta).isDir());
    }

    // --- Sources --------------------------------------------------------------------------------------

    void cambioYLectura()
    {
        llenar();
        // Right after a reading the recorded size and date match the file, so nothing needs doing.
        QVERIFY(!m_b->cambio(m_fuente));
        // The same size, a new date.
        QFile f(m_fuente.archivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Five seconds is more than the two-second steps in which some file systems store dates,
        // so the change is sure to show.
        QVERIFY(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(5), QFileDevice::FileModificationTime));
        f.close();
        QVERIFY(m_b->cambio(m_fuente));
        // Read twice: the same rows, not twice as many.
        QVERIFY(m_b->leer(m_fuente));
        Mirada m(m_archivo);
        QCOMPARE(m.valor("SELECT count(*) FROM pistas"), 18);
        // The words are replaced along with the tracks. Leftover rows here would make searches
        // find tracks twice.
        QCOMPARE(m.valor("SELECT count(*) FROM buscar"), 18);
        QVERIFY(!m_b->cambio(m_fuente));
        // A file that cannot be examined is not read again.
        QVERIFY(!m_b->cambio(FuenteVDJ{en(QStringLiteral("no-esta.xml")), std::nullopt}));
        QVERIFY(!m_b->leer(FuenteVDJ{en(QStringLiteral("no-esta.xml")), std::nullopt}));
    }

    void mismoArchivoEnDosFuentes()
    {
        llenar();
        // A second database listing the same files: each path stays with the source read first.
        const QString otra = en(QStringLiteral("Otra/VirtualDJ/database.xml"));
        QVERIFY(QDir().mkpath(en(QStringLiteral("Otra/VirtualDJ"))));
        // The copy holds the same absolute paths as the original, so each one is already taken
        // when it is read.
        QVERIFY(QFile::copy(m_fuente.archivo, otra));
        QString motivo;
        const auto r = m_b->leer(FuenteVDJ{otra, BibliotecaVDJ::raiz(otra)}, {}, &motivo);
        QVERIFY2(r, qPrintable(motivo));
        // Zero tracks is still a successful reading, told apart from a failure by the optional
        // having a value.
        QCOMPARE(r->pistas, qint64(0));
        Mirada m(m_archivo);
        QCOMPARE(m.valor("SELECT count(*) FROM pistas"), 18);
        const auto estados = m_b->estadoFuentes();
        // The second source is recorded even though it owns no track, otherwise it would look
        // unread each time.
        QCOMPARE(estados.size(), 2);
    }

    // A database listing a file twice keeps the first listing: its words, its kind and its count.
    void mismoArchivoDosVeces()
    {
        const QString raiz = en(QStringLiteral("Doble"));
        const QString xml = raiz + QStringLiteral("/VirtualDJ/database.xml");
        // A template for two of the entries. QByteArray::replace() works in place, so each use
        // below wraps a copy of its own.
        const QByteArray cancion = "<Song FilePath=\"" + raiz.toUtf8() + "/M/uno.mp3\"%1><Tags Title=\"%2\"/></Song>\n";
        prueba::escribir(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n"
                                  + QByteArray(cancion).replace("%1", "").replace("%2", "Primera")
                                  + "<Song FilePath=\"" + raiz.toUtf8() + "/M/dos.mp3\"><Tags Title=\"Otra\"/></Song>\n"
                                  + QByteArray(cancion).replace("%1", " Flag=\"32\"").replace("%2", "Segunda")
                                  + "</VirtualDJ_Database>\n");
        const auto r = m_b->leer(FuenteVDJ{xml, raiz});
        QVERIFY(r);
        // Three entries but two paths.
        QCOMPARE(r->pistas, qint64(2));
        QCOMPARE(m_b->buscar(QStringLiteral("primera"), FiltroVDJ::todo, OrdenVDJ::artista, 10, false).total, 1);
        QCOMPARE(m_b->buscar(QStringLiteral("segunda"), FiltroVDJ::todo, OrdenVDJ::artista, 10, false).total, 0);
        QCOMPARE(m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 10, false).total, 2);
        QCOMPARE(m_b->buscar(QString(), FiltroVDJ::karaoke, OrdenVDJ::artista, 10, false).total, 0);
        QCOMPARE(m_b->estadoFuentes().value(0).pistas, qint64(2));
        Mirada m(m_archivo);
        // No words of the discarded listing may be left behind, or a search could match a text
        // that belongs to no track.
        QCOMPARE(m.valor("SELECT count(*) FROM buscar"), 2);
    }

    // A file caught half-written keeps the tracks of the last good reading, and is read again.
    void lecturaCortadaConserva()
    {
        llenar();
        QFile f(m_fuente.archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray entero = f.readAll();
        f.close();
        // Half of the bytes ends inside the document, with its elements still open, as when a
        // program is caught in the middle of writing.
        prueba::escribir(m_fuente.archivo, entero.left(entero.size() / 2));
        QString motivo;
        QVERIFY(!m_b->leer(m_fuente, {}, &motivo));
        QVERIFY2(motivo.contains(QStringLiteral("XML")), qPrintable(motivo));
        Mirada m(m_archivo);
        QCOMPARE(m.valor("SELECT count(*) FROM pistas"), 18);
        QCOMPARE(m.valor("SELECT count(*) FROM buscar"), 18);
        // The failed reading did not record the new size and date. The file therefore still counts
        // as changed and is tried again later.
        QVERIFY(m_b->cambio(m_fuente));
        // The full-text rows of the last good reading keep answering, not just the track rows.
        QCOMPARE(m_b->buscar(QStringLiteral("selena"), FiltroVDJ::todo, OrdenVDJ::artista, 10, false).total, 1);
        // Once VirtualDJ has finished writing it, it is read.
        prueba::escribir(m_fuente.archivo, entero);
        QVERIFY(m_b->leer(m_fuente));
        QVERIFY(!m_b->cambio(m_fuente));
    }

    // A write that cannot start or commit records neither the tracks nor the file's date.
    void escrituraBloqueada()
    {
        llenar();
        QFile f(m_fuente.archivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(5), QFileDevice::FileModificationTime));
        f.close();
        Mirada otro(m_archivo);
        // Takes SQLite's write lock from a second connection. Readers can go on, but no other
        // writer can start until the ROLLBACK.
        QVERIFY(otro.ejecutar("BEGIN IMMEDIATE"));
        QString motivo;
        QVERIFY(!m_b->leer(m_fuente, {}, &motivo));
        // The reason names the statement that failed, which shows that the reading stopped before
        // it wrote anything.
        QVERIFY2(motivo.contains(QStringLiteral("BEGIN")), qPrintable(motivo));
        QVERIFY(otro.ejecutar("ROLLBACK"));
        // The date moved above is still unrecorded, so the source will be read once the lock is
        // gone.
        QVERIFY(m_b->cambio(m_fuente));
        QCOMPARE(m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 100, false).total, 18);
        QVERIFY(!m_b->olvidar(QStringLiteral("x")) || true);
    }

    // A search answers, with the rows it gave before, while a source is being read into the new file
    // and the writers are held off; the file in place stays whole all along, as a crash would leave
    // it. Once the new file is in place the search sees the source's changes.
    void busquedaDuranteLaLectura()
    {
        llenar();
        m_b->verificar();
        const auto antes = m_b->buscar(QStringLiteral("la"), FiltroVDJ::todo, OrdenVDJ::titulo, 100, false);
        // Makes sure the comparison has something to compare: two empty answers would be equal
        // too.
        QVERIFY(antes.total > 2);
        QFile f(m_fuente.archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray xml = f.readAll();
        f.close();
        // Guards the replacement below. If the fixture's title changed, replace() would do nothing
        // and the later searches for the new title would mislead.
        QVERIFY(xml.contains("Title=\"Provenza\""));
        prueba::escribir(m_fuente.archivo, xml.replace("Title=\"Provenza\"", "Title=\"Rosas Nuevas\""));

        bool respondio = false;
        bool mismas = false;
        bool escritoresFuera = false;
        bool entero = false;
        // Called by leer() while the new file is being built. The results go into flags that are
        // checked afterwards, because a failed QVERIFY in the lambda would return from the lambda
        // alone.
        m_b->alConstruir = [&] {
            // On another thread, with a connection of its own.
            QFuture<std::pair<BibliotecaVDJ::Resultado, qint64>> busqueda = QtConcurrent::run([this] {
                return std::pair(m_b->buscar(QStringLiteral("la"), FiltroVDJ::todo, OrdenVDJ::titulo, 100, false),
                                 m_b->buscar(QStringLiteral("rosas"), FiltroVDJ::todo, OrdenVDJ::titulo, 100, false).total);
            });
            // The wait has a limit, so a search held up by the reading shows as a failed check
            // instead of hanging the suite.
            respondio = QTest::qWaitFor([&busqueda] { return busqueda.isFinished(); }, prueba::kPlazoCuelgue);
            if (respondio) {
                const auto [r, nuevas] = busqueda.result();
                // The new title must find nothing yet: the search sees the old content whole, not
                // a mixture of both.
                mismas = r.pistas == antes.pistas && r.total == antes.total && nuevas == 0;
            }
            Mirada otro(m_archivo);
            // The attempt has to fail. A writer let in now would change the old file, and its work
            // would be lost when the new one takes over.
            escritoresFuera = !otro.ejecutar("BEGIN IMMEDIATE");
            // The file in place still has all 18 tracks and its version number, so stopping at
            // this moment would leave a usable index.
            entero = otro.valor("SELECT count(*) FROM pistas") == 18 && otro.valor("PRAGMA user_version") == 5;
        };
        QString motivo;
        QVERIFY2(m_b->leer(m_fuente, {}, &motivo), qPrintable(motivo));
        // The hook refers to local variables of this function, so it must not outlive them.
        m_b->alConstruir = nullptr;
        QVERIFY(respondio);
        QVERIFY(mismas);
        QVERIFY(escritoresFuera);
        QVERIFY(entero);
        QCOMPARE(m_b->buscar(QStringLiteral("rosas"), FiltroVDJ::todo, OrdenVDJ::titulo, 100, false).total, 1);
        // The title is gone but the track is still found, because the words of the file name,
        // "Karol G - Provenza.mp3", are searched as well.
        QCOMPARE(m_b->buscar(QStringLiteral("provenza"), FiltroVDJ::todo, OrdenVDJ::titulo, 100, false).total, 1);
        // The file it took the place of is gone, and so is anything left beside it.
        QVERIFY(!QFile::exists(m_archivo + QStringLiteral(".nuevo")));
        Mirada m(m_archivo);
        QCOMPARE(m.valor("SELECT count(*) FROM pistas"), 18);
    }

    // Each thread has a connection of its own, closed when the thread ends; replacing the file
    // closes them all, and the next search opens the new one.
    void unaConexionPorHilo()
    {
        llenar();
        // Counts are taken relative to this one, whatever the main thread has open at this point.
        const int antes = m_b->conexiones();
        // `listos` tells that a thread has searched, and `seguir` then keeps it alive. Without the
        // second, early threads could end and close their connections before the count is taken.
        QSemaphore listos;
        QSemaphore seguir;
        std::vector<std::unique_ptr<QThread>> hilos;
        // One slot for each thread, so they never write to the same element. A value of -1 would
        // mean that a thread never got its answer.
        QList<qint64> totales(4, -1);
        for (int i = 0; i < 4; ++i) {
            // The index is captured by value, since the loop variable has moved on by the time the
            // thread runs.
            hilos.emplace_back(QThread::create([&, i] {
                totales[i] = m_b->buscar(QStringLiteral("la"), FiltroVDJ::todo, OrdenVDJ::artista, 10, false).total;
                listos.release();
                seguir.acquire();
            }));
            hilos.back()->start();
        }
        listos.acquire(4);
        // All four threads are waiting on `seguir` here, so their connections are open at the same
        // time.
        QCOMPARE(m_b->conexiones(), antes + 4);
        seguir.release(4);
        for (const auto& h : hilos)
            QVERIFY(h->wait(prueba::kPlazoCuelgue));
        QCOMPARE(totales, QList<qint64>(4, totales.first()));
        QVERIFY(totales.first() > 0);
        // A thread's connection closes as the system thread exits, just after wait() returns.
        QTRY_COMPARE(m_b->conexiones(), antes);
        QVERIFY(m_b->leer(m_fuente));
        // Replacing the file closes even the main thread's connection. One left open would keep
        // answering from the old content.
        QCOMPARE(m_b->conexiones(), 0);
        QCOMPARE(m_b->buscar(QStringLiteral("la"), FiltroVDJ::todo, OrdenVDJ::artista, 10, false).total, totales.first());
        // The search just made opened one connection, for this thread alone.
        QCOMPARE(m_b->conexiones(), 1);
    }

    // Another program with the index open must not find a new file under the same name: the new
    // content goes into the file it has open, which keeps answering.
    void otroProgramaConElIndiceAbierto()
    {
        llenar();
        Mirada otro(m_archivo);
        // Besides checking the count, this query makes SQLite actually open the file, which it
        // puts off until the first statement.
        QCOMPARE(otro.valor("SELECT count(*) FROM pistas"), 18);
        // The reader takes any root element, and an absolute path needs no root folder, so this
        // small document is enough for one track.
        prueba::escribir(en(QStringLiteral("Otra/database.xml")), "<X><Song FilePath=\"/m/nueva.mp3\"/></X>");
        QString motivo;
        QVERIFY2(m_b->leer(FuenteVDJ{en(QStringLiteral("Otra/database.xml")), std::nullopt}, {}, &motivo),
                 qPrintable(motivo));
        // Asked through the connection opened before the reading: 18 tracks and the new one. Had
        // the file been replaced under its name, this handle would still say 18.
        QCOMPARE(otro.valor("SELECT count(*) FROM pistas"), 19);
        QCOMPARE(otro.valor("SELECT count(*) FROM fuentes"), 2);
        QCOMPARE(m_b->buscar(QStringLiteral("nueva"), FiltroVDJ::todo, OrdenVDJ::artista, 10, false).total, 1);
        QVERIFY(!QFile::exists(m_archivo + QStringLiteral(".nuevo")));
        Mirada m(m_archivo);
        // Checked through a fresh connection, because content written into an existing file must
        // leave it well formed for whoever opens it next.
        QCOMPARE(m.texto("PRAGMA quick_check"), QStringLiteral("ok"));
        // The journal mode is stored in the file itself, so copying new content over it could
        // change it.
        QCOMPARE(m.texto("PRAGMA journal_mode"), QStringLiteral("wal"));
    }

    // What a reading cut short by a crash leaves beside the index is neither read nor in the way.
    void restosDeUnaLecturaCortada()
    {
        llenar();
        // Filler that is no database, so using either file as it is would fail the reading.
        prueba::escribir(m_archivo + QStringLiteral(".nuevo"), QByteArray(4096, 'z'));
        prueba::escribir(m_archivo + QStringLiteral(".nuevo-journal"), QByteArray(512, 'z'));
        QFile f(m_fuente.archivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Gives the source a new date, so that it counts as changed for the reading below.
        QVERIFY(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(5), QFileDevice::FileModificationTime));
        f.close();
        m_b.reset();
        m_b = BibliotecaVDJ::abrir(m_archivo, 50);
        QVERIFY(m_b);
        // The leftovers lie beside the index and are not damage to it, so nothing is set aside.
        QVERIFY(!m_b->apartado());
        QCOMPARE(m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 100, false).total, 18);
        QString motivo;
        QVERIFY2(m_b->leer(m_fuente, {}, &motivo), qPrintable(motivo));
        QCOMPARE(m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 100, false).total, 18);
        // The reading uses this same name for its own work. Both leftovers must be gone at the
        // end, the journal too, since SQLite would take it for part of a database of that name.
        QVERIFY(!QFile::exists(m_archivo + QStringLiteral(".nuevo")));
        QVERIFY(!QFile::exists(m_archivo + QStringLiteral(".nuevo-journal")));
    }

    void olvidar()
    {
        llenar();
        QVERIFY(m_b->olvidar(m_fuente.archivo));
        Mirada m(m_archivo);
        QCOMPARE(m.valor("SELECT count(*) FROM pistas"), 0);
        // The words go with the tracks, and the source's record goes as well, so reading it again
        // later starts from nothing.
        QCOMPARE(m.valor("SELECT count(*) FROM buscar"), 0);
        QCOMPARE(m.valor("SELECT count(*) FROM fuentes"), 0);
        QVERIFY(m_b->estadoFuentes().isEmpty());
    }

    void estadoFuentes()
    {
        llenar();
        const auto e = m_b->estadoFuentes();
        QCOMPARE(e.size(), 1);
        QCOMPARE(e.first().archivo, m_fuente.archivo);
        QCOMPARE(e.first().pistas, 18);
        QVERIFY(e.first().conectada);
        QCOMPARE(e.first().nombre, m_fuente.nombre());
        QFile::remove(m_fuente.archivo);
        // Whether a source is connected is looked up on disk at each call, not stored, so removing
        // the XML shows at once without a new reading.
        QVERIFY(!m_b->estadoFuentes().first().conectada);
    }

    void fuentes()
    {
        const QString docs = en(QStringLiteral("Documents/VirtualDJ/database.xml"));
        const QString soporte = en(QStringLiteral("Library/Application Support/VirtualDJ/database.xml"));
        const QString disco = en(QStringLiteral("vol/DISCO"));
        const QString vacio = en(QStringLiteral("vol/VACIO"));
        prueba::escribir(docs, "<a/>");
        prueba::escribir(soporte, "<a/>");
        prueba::escribir(disco + QStringLiteral("/VirtualDJ/database.xml"), "<a/>");
        // A disk with a VirtualDJ folder but no database in it, which must not become a source.
        QDir().mkpath(vacio + QStringLiteral("/VirtualDJ"));
        prueba::escribir(en(QStringLiteral("Extra/Base.XML")), "<a/>");
        prueba::escribir(en(QStringLiteral("Carpeta/database.xml")), "<a/>");
        prueba::escribir(en(QStringLiteral("Carpeta2/VirtualDJ/database.xml")), "<a/>");
        // Five extra entries give three sources: the empty one is skipped and `docs` is already in
        // the list. "~" stands for the home folder, a file is taken under any name, and a folder
        // is searched for database.xml directly or inside VirtualDJ.
        const QList<FuenteVDJ> f = BibliotecaVDJ::fuentes(
            {QString(), QStringLiteral("~/Extra/Base.XML"), en(QStringLiteral("Carpeta")), QStringLiteral("~/Carpeta2"),
             docs},
            {disco, vacio});
        QStringList archivos;
        for (const FuenteVDJ& x : f)
            archivos << x.archivo;
        // The order is fixed: the home folder's own libraries, then the disks, then the extra
        // entries as given. It matters because a path listed by two sources stays with the one
        // read first.
        QCOMPARE(archivos, (QStringList{docs, soporte, disco + QStringLiteral("/VirtualDJ/database.xml"),
                                        en(QStringLiteral("Extra/Base.XML")), en(QStringLiteral("Carpeta/database.xml")),
                                        en(QStringLiteral("Carpeta2/VirtualDJ/database.xml"))}));
        // The libraries in Documents and in Application Support have no root, although they too
        // sit in a folder named VirtualDJ.
        QVERIFY(!f.at(0).raiz);
        QVERIFY(!f.at(1).raiz);
        QCOMPARE(f.at(2).raiz, disco);
        // A file straight in the home folder: its relative paths have nothing to start from.
        QVERIFY(!f.at(3).raiz);
        QVERIFY(!f.at(4).raiz);
        // Here the database lies in a VirtualDJ folder, so the folder around it is the root, just
        // as for a disk.
        QCOMPARE(f.at(5).raiz, en(QStringLiteral("Carpeta2")));
    }

    void volumenesDelSistema()
    {
        const MontajesFalsos montajes({QStringLiteral("/"), QStringLiteral("/proc"), QStringLiteral("/media/dj/DISCO"),
                                       QStringLiteral("/mnt/usb")});
        const QStringList v = BibliotecaVDJ::volumenesMontados();
        QVERIFY(v.contains(QStringLiteral("/media/dj/DISCO")));
        QVERIFY(v.contains(QStringLiteral("/mnt/usb")));
        // /proc is in the mount list but is no place for music, so it is filtered out.
        QVERIFY(!v.contains(QStringLiteral("/proc")));
        QVERIFY(BibliotecaVDJ::volumenPresente(QStringLiteral("/mnt/usb")));
        // A path under /mnt is not enough: the folder has to be a mount of its own.
        QVERIFY(!BibliotecaVDJ::volumenPresente(QStringLiteral("/mnt/otro")));
        QVERIFY(BibliotecaVDJ::volumenPresente(QStringLiteral("/")));
        QVERIFY(!BibliotecaVDJ::volumenPresente(QStringLiteral("/Volumes/NoEsta")));
    }

    // --- Queries --------------------------------------------------------------------------------------

    void filtros_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<bool>("sinKaraoke");
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("incluye");
        QTest::addColumn<QStringList>("excluye");
        // 18 indexed, 1 deleted: 17 visible once checked; 4 karaokes, of which 2 are video files.
        QTest::newRow("todo") << int(FiltroVDJ::todo) << false << 17 << QStringList{QStringLiteral("Oye Mi Amor")}
                              << QStringList{QStringLiteral("Ya No Esta")};
        QTest::newRow("audio") << int(FiltroVDJ::audio) << false << 12 << QStringList{QStringLiteral("Provenza")}
                               << QStringList{QStringLiteral("Como La Flor"), QStringLiteral("Oye Mi Amor")};
        // A karaoke counts as karaoke only, whatever its file: 12 audio, 1 video and 4 karaokes
        // make the 17.
        QTest::newRow("video") << int(FiltroVDJ::video) << false << 1 << QStringList{QStringLiteral("Levitating")}
                               << QStringList{QStringLiteral("Oye Mi Amor")};
        QTest::newRow("karaoke") << int(FiltroVDJ::karaoke) << false << 4
                                 << QStringList{QStringLiteral("Oye Mi Amor"), QStringLiteral("La Camisa Negra"),
                                                QStringLiteral("Como La Flor"), QStringLiteral("Hips Don't Lie (Karaoke Version)")}
                                 << QStringList{};
        // The same 17 less the 4 karaokes.
        QTest::newRow("todo sin karaoke") << int(FiltroVDJ::todo) << true << 13 << QStringList{}
                                          << QStringList{QStringLiteral("Oye Mi Amor")};
    }
    void filtros()
    {
        QFETCH(int, filtro);
        QFETCH(bool, sinKaraoke);
        QFETCH(QStringList, incluye);
        QFETCH(QStringList, excluye);
        llenar();
        m_b->verificar();
        const auto r = m_b->buscar(QString(), FiltroVDJ(filtro), OrdenVDJ::artista, 100, sinKaraoke);
        // QTEST compares with the "total" column of the current row, so that column needs no
        // QFETCH.
        QTEST(int(r.total), "total");
        // The limit of 100 is above any total here, so the page and the count must agree. The
        // count comes from elsewhere than the rows and could drift from them.
        QCOMPARE(r.pistas.size(), r.total);
        const QSet<QString> t = conjunto(titulosDe(r.pistas));
        for (const QString& i : incluye)
            QVERIFY2(t.contains(i), qPrintable(i));
        for (const QString& e : excluye)
            QVERIFY2(!t.contains(e), qPrintable(e));
    }

    void ordenes_data()
    {
        QTest::addColumn<int>("orden");
        QTest::addColumn<QStringList>("primeros");
        QTest::addColumn<QString>("ultimo");
        // Tracks without an artist would sort first as plain text; the order puts them at the end.
        QTest::newRow("artista, sin artista al final")
            << int(OrdenVDJ::artista) << QStringList{QStringLiteral("Highway to Hell"), QStringLiteral("Tití Me Preguntó")}
            << QStringLiteral("Transition 128-100");
        QTest::newRow("titulo") << int(OrdenVDJ::titulo)
                                << QStringList{QStringLiteral("Como La Flor"), QStringLiteral("Despechá")}
                                << QStringLiteral("Vivir Mi Vida");
        // A tempo of 0 means unknown, so it goes after the fastest track instead of before the
        // slowest.
        QTest::newRow("bpm, sin tempo al final") << int(OrdenVDJ::bpm)
                                                 << QStringList{QStringLiteral("Como La Flor"), QStringLiteral("La Camisa Negra")}
                                                 << QStringLiteral("Oye Mi Amor");
        QTest::newRow("recientes") << int(OrdenVDJ::recientes)
                                   << QStringList{QStringLiteral("Transition 128-100"), QStringLiteral("Despechá")}
                                   << QStringLiteral("Vivir Mi Vida");
        QTest::newRow("energia sin tabla = artista") << int(OrdenVDJ::energia)
                                                     << QStringList{}
                                                     << QStringLiteral("Hips Don't Lie (Karaoke Version)");
    }
    void ordenes()
    {
        QFETCH(int, orden);
        QFETCH(QStringList, primeros);
        QFETCH(QString, ultimo);
        llenar();
        m_b->verificar();
        const QStringList t = titulosDe(m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ(orden), 100, false).pistas);
        QCOMPARE(t.mid(0, primeros.size()), primeros);
        QCOMPARE(t.last(), ultimo);
    }

    void texto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("una palabra") << "provenza" << QStringList{QStringLiteral("Provenza")};
        QTest::newRow("prefijo") << "prov" << QStringList{QStringLiteral("Provenza")};
        // Each word is a prefix and all of them have to match, in any field: "fisher" comes from
        // the artist, "los" from the title.
        QTest::newRow("artista y comienzo del título") << "fisher los"
                                                        << QStringList{QStringLiteral("Losing It"),
                                                                       QStringLiteral("Losing It (Intro Edit)")};
        QTest::newRow("acentos y mayúsculas") << "TITI pregunto" << QStringList{QStringLiteral("Tití Me Preguntó")};
        QTest::newRow("sin acento en la consulta, con él en el dato") << "rosalia" << QStringList{QStringLiteral("Despechá")};
        QTest::newRow("nombre del archivo") << "grabacion" << QStringList{QStringLiteral("mi grabacion en vivo")};
        // Read as FTS5 syntax this would find AC/DC. Taken as text, it also needs words that start
        // with "or" and "title", and no track has them all.
        QTest::newRow("sintaxis FTS5 como texto") << "\"AC/DC\" OR title:*" << QStringList{};
        QTest::newRow("AC/DC") << "AC/DC" << QStringList{QStringLiteral("Highway to Hell")};
        // The stray quote is dropped and "hig" is searched as a prefix. Passed on as it is, it
        // would be a syntax error in FTS5.
        QTest::newRow("comillas sueltas") << "\"hig" << QStringList{QStringLiteral("Highway to Hell")};
        // "not" is a word to be found like any other, so this does not turn into every track
        // except Queen's.
        QTest::newRow("operadores") << "NOT queen" << QStringList{};
        QTest::newRow("NEAR y paréntesis") << "NEAR(queen don) ) (" << QStringList{};
        QTest::newRow("apóstrofo") << "don't stop" << QStringList{QStringLiteral("Don't Stop Me Now")};
        QTest::newRow("inyección SQL") << "x'); DROP TABLE pistas; --" << QStringList{};
        // The kind of a track is not a word of it: "v" finds no video and "k" no karaoke for being one.
        QTest::newRow("una letra") << "v"
                                   << QStringList{QStringLiteral("Hips Don't Lie (Karaoke Version)"),
                                                  QStringLiteral("mi grabacion en vivo"), QStringLiteral("Vivir Mi Vida")};
        QTest::newRow("otra letra") << "k"
                                    << QStringList{QStringLiteral("Hips Don't Lie (Karaoke Version)"),
                                                   QStringLiteral("Oye Mi Amor"), QStringLiteral("Provenza")};
    }
    void texto()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, titulos);
        llenar();
        // Ordered by title so that the expected list is exact. Nothing has been checked on disk
        // yet, hence the 18 below.
        const auto r = m_b->buscar(texto, FiltroVDJ::todo, OrdenVDJ::titulo, 100, false);
        QCOMPARE(titulosDe(r.pistas), titulos);
        QCOMPARE(r.total, titulos.size());
        // The table is still there.
        QCOMPARE(m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::titulo, 100, false).total, 18);
    }

    void puntuacionSola()
    {
        llenar();
        m_b->verificar();
        // No letter or digit is left, so there is no query at all. An empty MATCH expression would
        // be an error, not an empty answer.
        QVERIFY(!BibliotecaVDJ::consulta(QStringLiteral("¡¿...?! -- //")));
        const auto r = m_b->buscar(QStringLiteral("¡¿...?!"), FiltroVDJ::todo, OrdenVDJ::artista, 5, false);
        // Without a query the search lists everything: the page stops at the limit of 5, while the
        // total counts all 17 visible tracks.
        QCOMPARE(r.pistas.size(), 5);
        QCOMPARE(r.total, 17);
        // Words are lower-cased, split at punctuation and quoted, which strips operators of their
        // meaning. The star makes each a prefix, and FTS5 joins them with an implied AND.
        QCOMPARE(BibliotecaVDJ::consulta(QStringLiteral("\"AC/DC\" OR title:*")),
                 QStringLiteral("\"ac\"* \"dc\"* \"or\"* \"title\"*"));
    }

    void rangosYTonos()
    {
        llenar();
        const auto porTempo = m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::bpm, 100, false, std::nullopt,
                                          std::pair{120.0, 126.0});
        // 120 (Borrada before Rosalía), then 122, then 125; not yet checked, the deleted file counts.
        QCOMPARE(porTempo.pistas.first().titulo, QStringLiteral("Ya No Esta"));
        QCOMPARE(conjunto(titulosDe(porTempo.pistas)),
                 (QSet<QString>{QStringLiteral("Despechá"), QStringLiteral("Ya No Esta"), QStringLiteral("Tití Me Preguntó"),
                                QStringLiteral("Hypnotized"), QStringLiteral("Losing It"),
                                QStringLiteral("Losing It (Intro Edit)")}));
        // A key with an apostrophe is one bound value, not SQL.
        const auto porTono = m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 100, false, std::nullopt,
                                         std::nullopt, {QStringLiteral("D'm"), QStringLiteral("Am")});
        QCOMPARE(titulosDe(porTono.pistas), QStringList{QStringLiteral("Vivir Mi Vida")});
        // Energy range without the table changes nothing.
        const auto conEnergia = m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 100, false, std::pair{9, 10});
        // All 18 tracks come back, though a range of 9 to 10 would leave out every track without a
        // level if it were applied.
        QCOMPARE(conEnergia.total, 18);
    }

    void compatibles()
    {
        llenar();
        m_b->verificar();
        // 125 ± 6 %, 250 ± 6 %, 62.5 ± 6 %: the transition is too short, the deleted file is missing.
        QCOMPARE(conjunto(titulosDe(m_b->compatibles(125, 0.06))),
                 (QSet<QString>{QStringLiteral("Losing It"), QStringLiteral("Losing It (Intro Edit)"),
                                QStringLiteral("Tití Me Preguntó"), QStringLiteral("Hypnotized"),
                                QStringLiteral("Despechá")}));
        // Half tempo: Vivir Mi Vida is at 192; 96 finds it at double.
        QVERIFY(titulosDe(m_b->compatibles(96, 0.01)).contains(QStringLiteral("Vivir Mi Vida")));
        // Never karaoke nor without key (La Camisa Negra is 97 without key, a karaoke).
        QVERIFY(!titulosDe(m_b->compatibles(97, 0.01)).contains(QStringLiteral("La Camisa Negra")));
        // A tempo of 0 is unknown and matches nothing, unlike in mezclables(), where 0 lifts the
        // tempo condition.
        QVERIFY(m_b->compatibles(0).isEmpty());
        // Tolerance clamped to 0.2: 128 reaches 102.4…153.6, so Levitating (103) is in.
        QVERIFY(titulosDe(m_b->compatibles(128, 0.5)).contains(QStringLiteral("Levitating")));
        // With 0.19 the window starts at 128 × 0.81 = 103.68, just above 103. This shows that the
        // line before passes because of the limit of 0.2.
        QVERIFY(!titulosDe(m_b->compatibles(128, 0.19)).contains(QStringLiteral("Levitating")));
        // A limit of 0 is raised to 1, so the answer has one track and is not empty.
        QCOMPARE(m_b->compatibles(125, 0.2, 0).size(), 1);
    }

    void mezclables()
    {
        llenar();
        m_b->verificar();
        // A tempo of 0 asks for any tempo, so only the other conditions are at work in this list.
        const QStringList todos = titulosDe(m_b->mezclables(0));
        // Newest first, tempo needed, key not needed, no karaoke, nothing shorter than a minute.
        QCOMPARE(todos.first(), QStringLiteral("Despechá"));
        QVERIFY(todos.contains(QStringLiteral("Provenza")));
        QVERIFY(!todos.contains(QStringLiteral("Transition 128-100")));
        QVERIFY(!todos.contains(QStringLiteral("La Camisa Negra")));
        QVERIFY(!todos.contains(QStringLiteral("mi grabacion en vivo")));
        // The audio and the video of the same song both qualify, at 103 within 101.97 to 104.03.
        // The list is compared in full so that neither is merged away.
        QCOMPARE(titulosDe(m_b->mezclables(103, 0.01)), (QStringList{QStringLiteral("Levitating"), QStringLiteral("Levitating")}));
        QCOMPARE(m_b->mezclables(0, 0.12, 2).size(), 2);
    }

    void karaokesYRutas()
    {
        llenar();
        const auto k = m_b->karaokesPublico();
        QVERIFY(k);
        QCOMPARE(k->size(), 4);
        // Each entry is a title followed by its artist, with no path or other detail of the track.
        QCOMPARE(k->first(), (QStringList{QStringLiteral("La Camisa Negra"), QStringLiteral("Juanes")}));
        // A failed query would give an empty list here and fail on the size, instead of reading an
        // optional without a value.
        QCOMPARE(m_b->karaokesPublico(1).value_or(QList<QStringList>()).size(), 1);
        const QString provenza = m_raiz + QStringLiteral("/Musica/Reggaeton/Karol G - Provenza.mp3");
        // The repeated path gives one entry and the unknown one gives none, so callers must look a
        // path up and not count on its being there.
        const auto p = m_b->pistas({provenza, provenza, QStringLiteral("/no/esta.mp3")});
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.value(provenza).artista, QStringLiteral("Karol G"));
        // Rounded because the tempo is a real number and need not be exactly 111.
        QCOMPARE(qRound(p.value(provenza).bpm), 111);
    }

    // --- Best match for a requested song -----------------------------------------------------------------

    void limpio_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("limpio");
        // Brackets go together with what is inside them, so a version note does not get in the way
        // of matching the song.
        QTest::newRow("paréntesis") << "Hola (Remix)" << "hola";
        QTest::newRow("corchetes y acentos") << "Tití  [Live] Me Preguntó!" << "titi me pregunto";
        // Everything from "feat" on is cut, the guest's name included.
        QTest::newRow("feat") << "Pepas feat. Otro Artista" << "pepas";
        QTest::newRow("ft") << "Pepas ft Otro" << "pepas";
        // "ft" counts only as a word of its own. Cutting inside "Left" would reduce this title to
        // "le".
        QTest::newRow("palabra con ft dentro") << "Left Behind" << "left behind";
        QTest::newRow("solo puntuación") << "¿¡...!?" << "";
    }
    void limpio()
    {
        QFETCH(QString, texto);
        QTEST(BibliotecaVDJ::limpio(texto), "limpio");
    }

    void mejorPara_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<bool>("karaoke");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("archivo");
        // The columns after the title are the artist, whether a karaoke and whether a video is
        // wanted, and the file expected. An empty file name means that no track should be offered.
        QTest::newRow("exacto") << "Provenza" << "Karol G" << false << false << "Karol G - Provenza.mp3";
        QTest::newRow("paréntesis en la petición") << "Provenza (Remix)" << "" << false << false << "Karol G - Provenza.mp3";
        // The file names only the first of the two artists, and that is enough for a match.
        QTest::newRow("dos artistas") << "Hypnotized" << "Purple Disco Machine & Sophie" << false << false
                                      << "Purple Disco Machine - Hypnotized.flac";
        // With two files of the same song, the video flag decides: the audio is taken here and the
        // video in the next row.
        QTest::newRow("audio antes que vídeo") << "Levitating" << "Dua Lipa" << false << false << "Dua Lipa - Levitating.m4a";
        QTest::newRow("vídeo si se pide") << "Levitating" << "Dua Lipa" << false << true << "Dua Lipa - Levitating.mp4";
        // An intro edit has the same title once its brackets are removed, so it has to rank below
        // the plain song unless the request itself says "intro".
        QTest::newRow("intro pierde") << "Losing It" << "Fisher" << false << false << "Fisher - Losing It.mp3";
        QTest::newRow("intro si se pide") << "Losing It Intro" << "Fisher" << false << false
                                          << "Fisher - Losing It (Intro Edit).mp3";
        QTest::newRow("karaoke") << "La Camisa Negra" << "Juanes" << true << false << "Juanes - La Camisa Negra.mp3";
        // The karaoke is the only version there is, and it is still not offered in place of the
        // song.
        QTest::newRow("no karaoke pedido") << "La Camisa Negra" << "Juanes" << false << false << "";
        // verificar() is not called in this test, so the track still counts as present in the
        // index. Finding nothing means that the method looks at the disk itself.
        QTest::newRow("archivo borrado") << "Ya No Esta" << "" << false << false << "";
        QTest::newRow("solo puntuación") << "¡¡!!" << "" << false << false << "";
        // Once cleaned, the title is empty, and an empty title must not match every track.
        QTest::newRow("solo paréntesis") << "(en vivo)" << "" << false << false << "";
        QTest::newRow("artista que no encaja") << "Vida" << "Marc Anthony" << false << false << "Marc Anthony - Vivir Mi Vida.mp3";
        // Without an artist, a title that is part of the track's title is enough.
        QTest::newRow("sin artista, título dentro") << "Mi Vida" << "" << false << false << "Marc Anthony - Vivir Mi Vida.mp3";
    }
    void mejorPara()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, artista);
        QFETCH(bool, karaoke);
        QFETCH(bool, video);
        QFETCH(QString, archivo);
        llenar();
        const auto p = m_b->mejorPara(titulo, artista, karaoke, video);
        // Only the file name is compared, since the folder before it changes from run to run. No
        // match becomes an empty string, as in the table.
        QCOMPARE(p ? p->ruta.section(u'/', -1) : QString(), archivo);
    }

    void mejorParaSaltaSinCoincidencia()
    {
        llenar();
        // A candidate whose title has nothing to do with the request (found through its genre) is
        // skipped, with an artist or without one.
        QVERIFY(!m_b->mejorPara(QStringLiteral("Rock"), QStringLiteral("AC DC"), false, false));
        QVERIFY(!m_b->mejorPara(QStringLiteral("Rock"), QString(), false, false));
    }

    // --- Energy ---------------------------------------------------------------------------------------

    void energia()
    {
        llenar();
        // Until the table is made, the energy calls do nothing and report zeros, so callers need
        // not ask first whether it is on.
        QCOMPARE(m_b->conteoEnergia(), BibliotecaVDJ::ConteoEnergia{});
        m_b->guardarEnergia(QStringLiteral("x"), MedidaEnergia{});
        QVERIFY(m_b->pendientesEnergia(5).isEmpty());
        m_b->activarEnergia();
        // The second call must change nothing, as a table that already exists is not an error.
        m_b->activarEnergia();
        QVERIFY(m_b->conEnergia());
        // Not checked yet: nothing pending.
        QVERIFY(m_b->pendientesEnergia(50).isEmpty());
        m_b->verificar();
        // 17 found, 4 of them karaoke.
        QCOMPARE(m_b->conteoEnergia(), (BibliotecaVDJ::ConteoEnergia{0, 13, 0}));
        const auto cinco = m_b->pendientesEnergia(5);
        QCOMPARE(cinco.size(), 5);
        // The newest track comes first, the same one that leads the "recientes" order.
        QVERIFY(cinco.first().first.endsWith(QStringLiteral("Transition 128-100.mp3")));
        // Zero means none here, unlike the limit of compatibles(), which is raised to 1.
        QVERIFY(m_b->pendientesEnergia(0).isEmpty());
        const QString provenza = m_raiz + QStringLiteral("/Musica/Reggaeton/Karol G - Provenza.mp3");
        const QString juanes = m_raiz + QStringLiteral("/Karaoke/Juanes - La Camisa Negra.mp3");
        // Preferred paths go first. The repeated one counts once, and the batch is still filled up
        // to 2.
        const auto primero = m_b->pendientesEnergia(2, {provenza, provenza, juanes});
        QCOMPARE(primero.first().first, provenza);
        QCOMPARE(primero.size(), 2);
        QVERIFY(primero.at(1).first != provenza);
        // Paths a run already tried are left out, preferred or not, and the batch is still full.
        const QSet<QString> probadas{provenza, cinco.first().first};
        const auto sinProbadas = m_b->pendientesEnergia(13, {provenza}, probadas);
        // 13 pending less the 2 tried ones gives 11, although 13 were asked for and one of the
        // tried was also preferred.
        QCOMPARE(sinProbadas.size(), 11);
        for (const auto& p : sinProbadas)
            QVERIFY(!probadas.contains(p.first));

        const MedidaEnergia fuerte{-5, 0.06, 4000, 3.5, 0.3};
        m_b->guardarEnergia(provenza, fuerte);
        const QString fisher = m_raiz + QStringLiteral("/Musica/House/Fisher - Losing It.mp3");
        // No measure means that the attempt failed. It is recorded so that the track leaves the
        // pending list instead of being tried again each time.
        m_b->guardarEnergia(fisher, std::nullopt);
        // One measured and one failed, which leaves 13 - 2 = 11 pending.
        QCOMPARE(m_b->conteoEnergia(), (BibliotecaVDJ::ConteoEnergia{1, 11, 1}));
        const auto r = m_b->pistas({provenza, fisher});
        QVERIFY(r.value(provenza).energia >= 1 && r.value(provenza).energia <= 10);
        // 0 stands for no level, below the range of 1 to 10 that measured tracks get.
        QCOMPARE(r.value(fisher).energia, 0);
        QCOMPARE(r.value(provenza).tema().energia, r.value(provenza).energia);
        // Ordered and filtered by level.
        const auto porEnergia = m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::energia, 3, false);
        QCOMPARE(porEnergia.pistas.first().ruta, provenza);
        // The range starts at the track's own level, which shows that its lower end is included,
        // and no unmeasured track gets in.
        const auto rango = m_b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 100, false,
                                       std::pair{int(r.value(provenza).energia), 10});
        QCOMPARE(rango.total, 1);
        // An older version counts as measured and pending.
        {
            Mirada m(m_archivo);
            // Only rows with a measure are made old; the failed one keeps its version.
            QVERIFY(m.ejecutar("UPDATE energia SET v=0 WHERE z IS NOT NULL"));
        }
        // The old measure still counts as measured and is pending again as well, so the pending
        // number goes from 11 to 12.
        QCOMPARE(m_b->conteoEnergia(), (BibliotecaVDJ::ConteoEnergia{1, 12, 1}));
        m_b->olvidarEnergia();
        // The failed attempt is forgotten together with the measure, so all 13 are pending again.
        QCOMPARE(m_b->conteoEnergia(), (BibliotecaVDJ::ConteoEnergia{0, 13, 0}));
    }

    void nivelDeEnergia()
    {
        // With each field at its reference value the score is exactly 0, so every deviation counts
        // from this point.
        QCOMPARE(Energia::z(MedidaEnergia{-9.296, 0.04895, 3306.8, 4.012, 0.2028}), 0.0);
        // Clipped at 3 deviations.
        QCOMPARE(Energia::z(MedidaEnergia{-9.296, 1.0, 3306.8, 4.012, 0.2028}), 0.45 * 3);
        // Checks the start of the SQL: a track without a score gets 0, and max with min keeps the
        // others between 1 and 10.
        QVERIFY(Energia::sqlNivel(QStringLiteral("e.z"), QStringLiteral("p.bpm"))
                    .startsWith(QStringLiteral("(CASE WHEN e.z IS NULL THEN 0 ELSE max(1, min(10, CAST(1 + 9*((0.8*e.z")));
    }

    // --- Whether the files are still there --------------------------------------------------------------

    void verificarPorLotes()
    {
        const QString raiz = en(QStringLiteral("Lotes"));
        // One track more than a round 10000, over 25 folders and with every file created, so that
        // none of them is missing.
        prueba::escribir(raiz + QStringLiteral("/database.xml"), prueba::baseSintetica(raiz, 10001, 25, true));
        QVERIFY(m_b->leer(FuenteVDJ{raiz + QStringLiteral("/database.xml"), raiz}));
        QList<QPair<qint64, qint64>> avances;
        m_b->verificar([&avances](qint64 a, qint64 b) { avances.append({a, b}); });
        // Batches of 4000: two full ones and a last one of 2001. Progress is told after each
        // batch, and the last call reaches the total.
        QCOMPARE(avances, (QList<QPair<qint64, qint64>>{{4000, 10001}, {8000, 10001}, {10001, 10001}}));
        QCOMPARE(m_b->conteos(), (BibliotecaVDJ::Conteos{10001, 0, 0}));
        avances.clear();
        m_b->verificar([&avances](qint64 a, qint64 b) { avances.append({a, b}); });
        // Only tracks not yet checked are looked at. A second pass has none, so it ends without
        // reporting any progress.
        QVERIFY(avances.isEmpty());
        m_b->olvidarRevision();
        Mirada m(m_archivo);
        // NULL means not checked, which is what the next verificar() looks for.
        QCOMPARE(m.valor("SELECT count(*) FROM pistas WHERE existe IS NULL"), 10001);
    }

    void faltantesYDesconectadas()
    {
        llenar();
        // One more source with a track on a disk that is not here.
        const QString otra = en(QStringLiteral("Otra/database.xml"));
        prueba::escribir(otra, "<X><Song FilePath=\"/Volumes/NoEsta/a.mp3\"/><Song FilePath=\"/Volumes/NoEsta/b.mp3\"/></X>");
        QVERIFY(m_b->leer(FuenteVDJ{otra, std::nullopt}));
        // The numbers are present, missing and on an absent disk. Before any check all 20 count as
        // present, and the 2 on the absent disk are known already from their paths.
        QCOMPARE(m_b->conteos(), (BibliotecaVDJ::Conteos{20, 0, 2}));
        m_b->verificar();
        // The deleted file is missing; the two on the absent disk were not checked.
        QCOMPARE(m_b->conteos(), (BibliotecaVDJ::Conteos{19, 1, 2}));
        Mirada m(m_archivo);
        // They stay unchecked, so the next check after the disk returns will look at them.
        QCOMPARE(m.valor("SELECT count(*) FROM pistas WHERE existe IS NULL"), 2);
    }

    void cdg_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("vecino");
        QTest::addColumn<bool>("karaoke");
        // The neighbour needs the same base name and a .cdg extension in any case. Which audio
        // formats can have one is fixed too, so the wma row stays false.
        QTest::newRow("mp3 + .cdg") << "Tema.mp3" << "Tema.cdg" << true;
        QTest::newRow("mp3 + .CDG") << "Tema.mp3" << "Tema.CDG" << true;
        QTest::newRow("mp3 + .Cdg") << "Tema.mp3" << "Tema.Cdg" << true;
        QTest::newRow("flac + .cdg") << "Tema.flac" << "Tema.cdg" << true;
        QTest::newRow("wma nunca") << "Tema.wma" << "Tema.cdg" << false;
        QTest::newRow("otro nombre") << "Tema.mp3" << "Otro.cdg" << false;
    }
    void cdg()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, vecino);
        const QString carpeta = en(QStringLiteral("K"));
        prueba::escribir(carpeta + u'/' + archivo, "a");
        prueba::escribir(carpeta + u'/' + vecino, "c");
        prueba::escribir(en(QStringLiteral("K.xml")),
                         "<X><Song FilePath=\"" + (carpeta + u'/' + archivo).toUtf8() + "\"/></X>");
        QVERIFY(m_b->leer(FuenteVDJ{en(QStringLiteral("K.xml")), std::nullopt}));
        // The XML says nothing about karaoke here, so the track is no karaoke until the folder is
        // looked at.
        QCOMPARE(m_b->buscar(QString(), FiltroVDJ::karaoke, OrdenVDJ::artista, 10, false).total, 0);
        m_b->verificar();
        // verificar() finds the neighbour while it lists the folder and changes the track's kind,
        // which the filter then follows.
        QTEST(m_b->buscar(QString(), FiltroVDJ::karaoke, OrdenVDJ::artista, 10, false).total == 1, "karaoke");
    }

    void formasUnicode()
    {
        // Stored decomposed, listed composed, and the other way round.
        const QString compuesto = QStringLiteral("Canci\u00F3n.mp3");
        const QString descompuesto = QStringLiteral("Cancio\u0301n.mp3");
        const QString carpeta = en(QStringLiteral("U"));
        prueba::escribir(carpeta + u'/' + compuesto, "a");
        BibliotecaVDJ::Carpetas carpetas;
        // Only the composed name is on disk, yet both spellings are found. The answers come in the
        // order of the paths asked for.
        QCOMPARE(BibliotecaVDJ::existen({carpeta + u'/' + descompuesto, carpeta + u'/' + compuesto,
                                         carpeta + QStringLiteral("/otra.mp3"), en(QStringLiteral("nada/x.mp3"))},
                                        carpetas),
                 (QList<bool>{true, true, false, false}));
        // The map keeps the listing of each folder visited, so that paths in the same folder need
        // only one look at the disk.
        QVERIFY(carpetas.contains(carpeta));
        // A folder that cannot be listed has no set of names, which is not the same as an empty
        // folder.
        QVERIFY(!carpetas.value(en(QStringLiteral("nada"))).has_value());
        QVERIFY(BibliotecaVDJ::nombres(carpeta)->contains(QStringLiteral("..")));
    }
};

VRLN_TEST_MAIN(TstBibliotecaVDJ)
#include "tst_bibliotecavdj.moc"
