/*
 * Runs the app walkthrough in-process against a fake service, with a home, store, script and app
 * built by init for each test and taken down by cleanup. The two phases registered here just note
 * their name and log one line, so a test can tell which one was dispatched. A full run goes
 * through correrHastaElFin, which puts the phase in the environment, waits for the sync and then
 * moves the fake clock past the walkthrough's wait. Results are read from the script's lines, its
 * log file and the fake's count of list requests.
 */
#include "app/red.h"
#include "playlists/banco_playlists.h"
#include "support/archivos_prueba.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "walkthroughs/describir.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {
// Joins the parts of the header and the playlist summaries; despacho also splits on it, so a test
// playlist whose name held it would come apart.
const QString kPunto = QStringLiteral(" \u00B7 ");
}

// The app walkthrough's run over the member's real playlists store and the playlists' fake
// service: the header, the sync, the playlists line, the dispatch by exact name and the end line,
// once per program.
class TstGuionApp : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared in the order they build on one another, home first and app last, so destruction in
    // reverse drops the app before what it was given, as cleanup does.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoPlaylists> m_b;
    std::unique_ptr<Guion> m_guion;
    std::unique_ptr<GuionApp> m_app;
    // The phases the dispatch ran, in order.
    QStringList m_corridas;

    // Valid from init to cleanup; outside them m_b is null.
    MisPlaylists& mis() { return *m_b->mis; }
    QStringList lineas() const { return m_guion->lineas(); }
    // Runs the walkthrough for `fase` up to its end line: the sync against the fake, then the wait.
    void correrHastaElFin(const QString& fase)
    {
        qputenv("VRLN_GUION", fase.toUtf8());
        // The spy is connected before the run starts so that an early end signal is counted too.
        QSignalSpy fin(m_app.get(), &GuionApp::terminado);
        m_app->correr();
        // The request is awaited first: before the sync begins, sincronizando can still be false
        // and the next wait would pass at once.
        QTRY_COMPARE(m_b->web.listasPedidas, 1);
        QTRY_VERIFY(!mis().sincronizando());
        RelojFalso::procesarHastaCalma();
        // Pending work is drained before the clock moves, so the walkthrough's wait is already
        // counting when this second passes; otherwise the wait could start late and stay open.
        m_b->reloj.avanzar(1s);
        QTRY_COMPARE(fin.count(), 1);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoPlaylists>(m_servicio);
        QVERIFY(m_b->c.cargada);
        QVERIFY(m_b->abrir());
        // The run needs this session variable as well as a phase name; sinFaseNoCorre takes away
        // one and then the other.
        qputenv("VRLN_TOKEN_PRUEBA", "t");
        m_guion = std::make_unique<Guion>();
        m_app = std::make_unique<GuionApp>(*m_guion, mis(), m_b->c.cuenta, m_b->c.nucleo.red);
        m_corridas.clear();
        for (const QString& nombre : {QStringLiteral("1"), QStringLiteral("compat")}) {
            // The name is captured by value because the loop variable is gone by the time the
            // phase runs.
            QVERIFY(m_app->ponerFase(nombre, [this, nombre]() -> QCoro::Task<bool> {
                m_corridas << nombre;
                m_guion->log(QStringLiteral("paso ") + nombre);
                co_return true;
            }));
        }
    }
    void cleanup()
    {
        qunsetenv("VRLN_TOKEN_PRUEBA");
        qunsetenv("VRLN_GUION");
        // The sync and the save must be over before the store and its home go away, since both
        // still work on them.
        QTRY_VERIFY(!mis().sincronizando());
        QVERIFY(prueba::terminar(mis().esperarGuardado()));
        m_app.reset();
        m_guion.reset();
        m_b.reset();
        m_hogar.reset();
    }

    void despacho_data()
    {
        QTest::addColumn<QString>("fase");
        QTest::addColumn<QStringList>("corridas");
        // The second column lists the phases expected to run; with an empty list the run still
        // writes its header, playlists line and end line.
        QTest::newRow("1") << "1" << QStringList{QStringLiteral("1")};
        QTest::newRow("compat") << "compat" << QStringList{QStringLiteral("compat")};
        // Exact names only: these run no phase.
        QTest::newRow("con espacio") << " 1" << QStringList();
        QTest::newRow("5") << "5" << QStringList();
        QTest::newRow("mayúscula") << "Compat" << QStringList();
        // Known, with no steps given yet.
        QTest::newRow("djs") << "djs" << QStringList();
    }
    void despacho()
    {
        QFETCH(QString, fase);
        QFETCH(QStringList, corridas);
        const QJsonArray dos{prueba::pool(QStringLiteral("1")).toJson(), prueba::pool(QStringLiteral("2")).toJson()};
        m_b->web.playlists = {ServicioPlaylistsFalso::playlist(QStringLiteral("P1"), QStringLiteral("Boda"), 1000, dos),
                              ServicioPlaylistsFalso::playlist(QStringLiteral("P2"), QStringLiteral("Salsa"), 1000)};
        correrHastaElFin(fase);
        // For phase "1" the four lines are the header, the playlists line, "paso 1" and "== fin
        // fase 1"; for "5" there are three, with no step between. The playlists line holds just
        // its prefix here because its order varies.
        QStringList esperadas{QStringLiteral("== fase ") + fase + kPunto + QStringLiteral("red true") + kPunto
                                  + QStringLiteral("dentro true"),
                              QStringLiteral("playlists: ")};
        for (const QString& c : corridas)
            esperadas << QStringLiteral("paso ") + c;
        esperadas << QStringLiteral("== fin fase ") + fase;
        QStringList obtenidas = lineas();
        QCOMPARE(obtenidas.size(), esperadas.size());
        // Both playlists in the store's order (two new ones from the service keep no fixed order).
        QVERIFY(obtenidas.at(1).startsWith(esperadas.at(1)));
        // Cuts the 11 characters of "playlists: " and sorts the summaries, so either order of the
        // two playlists passes.
        QStringList resumenes = obtenidas.at(1).mid(esperadas.at(1).size()).split(kPunto);
        resumenes.sort();
        QCOMPARE(resumenes, (QStringList{QStringLiteral("Boda(2, crate 0, pend false)"),
                                         QStringLiteral("Salsa(0, crate 0, pend false)")}));
        QCOMPARE(obtenidas.at(1), QStringLiteral("playlists: ") + describir::resumen(mis().lista()).join(kPunto));
        // The playlists line has been checked by now, so it is swapped for the bare prefix to let
        // the whole list be compared at once.
        obtenidas[1] = esperadas.at(1);
        QCOMPARE(obtenidas, esperadas);
        QCOMPARE(m_corridas, corridas);
        // The log file holds the same lines joined by line breaks, with none after the last.
        QCOMPARE(prueba::leer(Guion::archivoLog()), lineas().join(u'\n').toUtf8());
    }

    void sinPlaylists()
    {
        correrHastaElFin(QStringLiteral("nada"));
        // With no playlists the prefix is still written. value gives an empty string if the line
        // is missing, so the test fails instead of stopping on a bad index.
        QCOMPARE(lineas().value(1), QStringLiteral("playlists: "));
    }

    // The playlists' start comes again with each member load: the walkthrough runs once.
    void unaVezPorPrograma()
    {
        correrHastaElFin(QStringLiteral("5"));
        const QStringList antes = lineas();
        m_app->correr();
        RelojFalso::procesarHastaCalma();
        // Twice the time the first run needed, so a second run would have written its lines by
        // now.
        m_b->reloj.avanzar(2s);
        QCOMPARE(lineas(), antes);
        QCOMPARE(m_b->web.listasPedidas, 1);
        // The end line reads "== fin fase", which this filter does not match, so one hit means one
        // header.
        QCOMPARE(lineas().filter(QStringLiteral("== fase ")).size(), 1);
    }

    void sinFaseNoCorre()
    {
        qunsetenv("VRLN_GUION");
        m_app->correr();
        QVERIFY(!m_app->corrio());
        RelojFalso::procesarHastaCalma();
        QVERIFY(lineas().isEmpty());
        // A run that does not start leaves no log file behind either.
        QVERIFY(!QFile::exists(Guion::archivoLog()));
        // Nor without the test session, even with a phase.
        qunsetenv("VRLN_TOKEN_PRUEBA");
        qputenv("VRLN_GUION", "1");
        m_app->correr();
        QVERIFY(!m_app->corrio());
    }

    // Quitting during the wait: the run ends there, with no end line.
    void cortadoAlSalir()
    {
        qputenv("VRLN_GUION", "1");
        m_app->correr();
        QTRY_VERIFY(m_b->web.listasPedidas == 1 && !mis().sincronizando());
        RelojFalso::procesarHastaCalma();
        // The clock has not moved, so the run is still in its wait when the waits are cancelled.
        // The header is the one line written, which also shows that the playlists line comes after
        // the wait.
        Reloj::anularEsperas();
        QCOMPARE(lineas().size(), 1);
        QVERIFY(!m_app->termino());
        QVERIFY(m_corridas.isEmpty());
    }

    void soloNombresConocidos()
    {
        QVERIFY(!m_app->ponerFase(QStringLiteral("Compat"), [] () -> QCoro::Task<bool> { co_return true; }));
        QVERIFY(!m_app->ponerFase(QStringLiteral("sigmix-pin"), [] () -> QCoro::Task<bool> { co_return true; }));
        // Fixes the number of known names, so adding or removing a phase means changing this
        // count.
        QCOMPARE(GuionApp::fases().size(), 13);
    }

    // One mark per track: on disk, not downloaded, downloading.
    void lineaDeEstado()
    {
        const QString bajado = m_hogar->en(QStringLiteral("Music/Vireluna/uno.mp3"));
        prueba::escribir(bajado, "x");
        const Tema enDisco = prueba::pool(QStringLiteral("1"));
        const Tema nube = prueba::pool(QStringLiteral("2"));
        const Tema bajando = prueba::pool(QStringLiteral("3"));
        m_b->c.dl.apuntar(enDisco, enDisco.clave(), bajado);
        m_b->c.dl.ponerEnCurso(bajando.clave(), 0.3);
        MiPlaylist p = prueba::miPlaylist(QStringLiteral("P"), QStringLiteral("Boda"), {enDisco, nube, bajando});
        // The marks follow the order of the tracks with one space between them. U+FE0E after the
        // cloud and the arrow asks for their text form instead of the emoji.
        QCOMPARE(m_app->estado(p), QStringLiteral("\u2713 \u2601\uFE0E \u2B07\uFE0E"));
        p.temas.clear();
        QCOMPARE(m_app->estado(p), QString());
        m_b->c.dl.quitarEnCurso(bajando.clave());
    }
};

VRLN_TEST_MAIN(TstGuionApp)
#include "tst_guionapp.moc"
