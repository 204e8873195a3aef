/*
 * Runs the VirtualDJ library model end to end: it refreshes from a sample database in a temporary
 * home, then checks searches, request lookups, forgotten sources, missing disks and the log. Each
 * test starts from the home, fake mount table, library and settings that init() builds. A test
 * calls refrescar(), waits for refrescoTerminado, and then compares counters, signals and log
 * lines. The library and the cache of request answers are static, so they outlive a single
 * MiVirtualDJ and must be reset between tests. The request tests create their model inside the
 * program core, because the static lookups ask that one.
 */
#include "app/servicio.h"
#include "base/prioridadociosa.h"
#include "fixture.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/montajes_falsos.h"
#include "support/pool_retenido.h"
#include "vdj/library/mivirtualdj.h"
#include "base/programa.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

class TstMiVirtualDJ : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarConNucleo> m_hogar;
    // The mount table the tests control. It starts with "/" alone, so a path on any external disk
    // counts as not connected until a test adds its mount point.
    std::unique_ptr<MontajesFalsos> m_montajes;
    // Folder stored in the vdj.carpeta setting. m_base is the database file that the helper wrote
    // for it, and the tests reread, damage or forget it by that path.
    QString m_raiz;
    QString m_base;

    // Returns the log as separate lines, read afresh on each call. A log that cannot be opened
    // gives an empty list, so a size check fails cleanly where last() or at() would not. Empty
    // parts are skipped, so the final line break does not count as a line.
    QStringList lineasBitacora() const
    {
        QFile f(appSupport() + QStringLiteral("/mi-virtualdj.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The spy is created here and sees just the signals emitted from now on. Call it right after
    // refrescar(), with no event loop run in between, or the end of the refresh may already have
    // passed and the wait runs to its limit.
    static bool esperarRefresco(MiVirtualDJ& m, int veces = 1)
    {
        QSignalSpy fin(&m, &MiVirtualDJ::refrescoTerminado);
        return QTest::qWaitFor([&] { return fin.size() >= veces; }, prueba::kPlazoCuelgue);
    }

private Q_SLOTS:
    void init()
    {
        // The home comes first because the folder path below is taken from it, and the settings
        // must be written before a test constructs its MiVirtualDJ.
        m_hogar = std::make_unique<HogarConNucleo>();
        m_montajes = std::make_unique<MontajesFalsos>(QStringList{QStringLiteral("/")});
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache()));
        // Several tests reuse request id "1" for the same song. Without this, an answer kept from
        // the previous test would make the first local() succeed at once.
        MiVirtualDJ::olvidarPeticiones();
        m_raiz = m_hogar->en(QStringLiteral("Disco"));
        m_base = prueba::bibliotecaDePrueba(m_raiz);
        QSettings().setValue(QStringLiteral("vdj.carpeta"), m_raiz);
    }
    void cleanup()
    {
        // Reverse order of init(): the library is let go while the home that it was opened in
        // still exists.
        MiVirtualDJ::usarBiblioteca(nullptr);
        m_montajes.reset();
        m_hogar.reset();
    }

    void refrescoPublica()
    {
        MiVirtualDJ m;
        QCOMPARE(m.carpetaExtra(), m_raiz);
        QSignalSpy trabajo(&m, &MiVirtualDJ::trabajoChanged);
        QSignalSpy sincronizar(&m, &MiVirtualDJ::sincronizarDisco);
        QStringList textos;
        // Keeps the progress text as it stood at each signal, with "-" for no work. A final "-"
        // therefore proves that the text was cleared with a signal of its own.
        connect(&m, &MiVirtualDJ::trabajoChanged, this, [&] { textos << m.trabajo().value_or(QStringLiteral("-")); });
        m.refrescar(false);
        // True before the event loop has run: the model is marked busy inside refrescar(), not
        // when the worker starts.
        QVERIFY(m.refrescando());
        QVERIFY(esperarRefresco(m));
        QVERIFY(!m.refrescando());
        // The library total is 17 while its one source reports 18 tracks below. The two figures
        // count different things and must not be swapped.
        QCOMPARE(m.total(), 17);
        QCOMPARE(m.desconectadas(), 0);
        QCOMPARE(m.fuentes().size(), 1);
        QCOMPARE(m.fuentes().first().pistas, 18);
        // The change counter rises by three in a refresh that read a source and by two in one that
        // found nothing new, hence 3 here and 5 after the second run.
        QCOMPARE(m.cambio(), 3);
        QCOMPARE(sincronizar.size(), 1);
        QCOMPARE(sincronizar.first().first().toBool(), true);
        QVERIFY(!m.trabajo());
        // Just the start is compared, since the rest of the name depends on where the temporary
        // home lies.
        QVERIFY2(textos.first().startsWith(QStringLiteral("Leyendo tu VirtualDJ (Tu computadora › ")), qPrintable(textos.join(u'|')));
        QVERIFY(textos.contains(QStringLiteral("Revisando qué archivos siguen en su sitio… 100%")));
        QCOMPARE(textos.last(), QStringLiteral("-"));
        const QStringList log = lineasBitacora();
        // One line for the reading, one for the songs left out and one for the file check. Times
        // differ between runs, so the checks look at the text around them.
        QCOMPARE(log.size(), 3);
        QVERIFY2(log.at(0).contains(m_base + QStringLiteral(" · 0 MB · 18 pistas · leer ")), qPrintable(log.at(0)));
        QVERIFY(log.at(0).contains(QStringLiteral(" ms + guardar ")) && log.at(0).endsWith(QStringLiteral(" ms")));
        // The picture, the web address, the streaming id and the song without a path.
        QVERIFY2(log.at(1).endsWith(m_base + QStringLiteral(" · 4 canciones sin ruta utilizable o que no son audio, vídeo ni karaoke")),
                 qPrintable(log.at(1)));
        QVERIFY(log.at(2).contains(QStringLiteral(" revisión de archivos: ")));

        // Nothing changed: no progress, two counts, no upload.
        trabajo.clear();
        m.refrescar(false);
        QVERIFY(esperarRefresco(m));
        QCOMPARE(trabajo.size(), 0);
        QCOMPARE(m.cambio(), 5);
        // This spy was not cleared, so 1 means that the second refresh asked for no disk sync. The
        // log is compared the same way: still the three lines of the first run.
        QCOMPARE(sincronizar.size(), 1);
        QCOMPARE(lineasBitacora().size(), 3);
    }

    // Requests made during a refresh are merged into one further run. Of the four calls, the first
    // starts at once and the other three share the second run, which is forced because one of them
    // was, even though the last was not.
    void pedidosSeJuntan()
    {
        MiVirtualDJ m;
        QSignalSpy fin(&m, &MiVirtualDJ::refrescoTerminado);
        m.refrescar(false);
        m.refrescar(false);
        m.refrescar(true);
        m.refrescar(false);
        QVERIFY(QTest::qWaitFor([&] { return fin.size() >= 2; }, prueba::kPlazoCuelgue));
        // A third run can be ruled out only by giving it time to finish.
        QTest::qWait(300);
        QCOMPARE(fin.size(), 2);
        // The second run was forced: it read the unchanged source again.
        QCOMPARE(lineasBitacora().filter(QStringLiteral(" pistas · leer ")).size(), 2);
    }

    void inactivo()
    {
        // Set before the model is built. While the library is switched off even a forced refresh
        // does not start, and a search still completes, with an empty list and a total of zero.
        QSettings().setValue(QStringLiteral("vdj.activo"), false);
        MiVirtualDJ m;
        m.refrescar(true);
        QVERIFY(!m.refrescando());
        const auto r = prueba::terminar(m.buscar(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 10, false));
        QVERIFY(r && r->first.isEmpty() && r->second == 0);
        // Opening the section switches the setting back on and starts a refresh by itself; the
        // test makes no further call to refrescar().
        m.alAbrir();
        QVERIFY(MiVirtualDJ::activo());
        QVERIFY(esperarRefresco(m));
        QCOMPARE(m.total(), 17);
    }

    // A database caught half-written: a log line, the last good tracks, an index that answers.
    void baseCortada()
    {
        MiVirtualDJ m;
        m.refrescar(false);
        QVERIFY(esperarRefresco(m));
        QFile f(m_base);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray todo = f.readAll();
        f.close();
        // A third of the file leaves its XML elements unclosed. The refresh below need not be
        // forced, because the file has changed since it was read.
        prueba::escribir(m_base, todo.left(todo.size() / 3));
        m.refrescar(false);
        QVERIFY(esperarRefresco(m));
        QVERIFY2(lineasBitacora().last().contains(QStringLiteral("XML incompleto o dañado")),
                 qPrintable(lineasBitacora().join(u'\n')));
        QCOMPARE(m.total(), 17);
        const auto r = prueba::terminar(m.buscar(QStringLiteral("selena"), FiltroVDJ::todo, OrdenVDJ::artista, 10, false));
        QVERIFY(r);
        QCOMPARE(r->second, 1);
        QCOMPARE(r->first.first().origen, Origen::vdj);
    }

    void consultas()
    {
        MiVirtualDJ m;
        m.refrescar(false);
        QVERIFY(esperarRefresco(m));
        const auto b = prueba::terminar(m.buscar(QStringLiteral("dua"), FiltroVDJ::video, OrdenVDJ::titulo, 10, false));
        QVERIFY(b);
        QCOMPARE(b->second, 1);
        QVERIFY(b->first.first().esVideo);
        QCOMPARE(b->first.first().ext, QStringLiteral("mp4"));
        const auto c = prueba::terminar(m.compatibles(125, 0.06));
        QVERIFY(c && c->size() == 5);
        // Gives the same two spellings whatever key it is asked for, so the key query below
        // depends on this fake and not on real key conversion.
        struct Formas final : FormasTono
        {
            QStringList formas(const QString&) const override { return {QStringLiteral("8A"), QStringLiteral("Am")}; }
        } formas;
        m.formas.conectar(&formas);
        const auto p = prueba::terminar(m.pistas(QString(), FiltroVDJ::todo, OrdenVDJ::artista, 300, std::nullopt,
                                                 std::nullopt, QStringLiteral("8A")));
        QVERIFY(p);
        QCOMPARE(p->total, 1);
        QCOMPARE(p->pistas.first().titulo, QStringLiteral("Provenza"));
        // The window is 12 % to either side: 103 × 0.88 = 90.64 and 103 × 1.12 = 115.36. A tempo
        // of 192 lies outside it, but its half, 96, lies inside.
        const auto x = prueba::terminar(m.mezclables(103));
        // 90.6…115.4 and its double and half: both Levitating, Provenza (111), Vivir Mi Vida (192).
        QVERIFY(x && x->size() == 4);
    }

    void olvidar()
    {
        MiVirtualDJ m;
        m.refrescar(false);
        QVERIFY(esperarRefresco(m));
        QSignalSpy fuentes(&m, &MiVirtualDJ::fuentesChanged);
        m.olvidar(m_base);
        // wait() counts just the signals that arrive while it waits, so this also holds olvidar()
        // to publishing its change later, from the event loop.
        QVERIFY(fuentes.wait(prueba::kPlazoCuelgue));
        QVERIFY(m.fuentes().isEmpty());
        QCOMPARE(m.total(), 0);
    }

    void peticiones()
    {
        // The lookups of requests are asked of the program's library.
        MiVirtualDJ& m = m_hogar->nucleo.programa.crear<MiVirtualDJ>();
        m.refrescar(false);
        QVERIFY(esperarRefresco(m));
        // Listens on shared(), because local() is static and reports through that object.
        QSignalSpy hallada(&MiVirtualDJ::shared(), &MiVirtualDJ::peticionHallada);
        MiVirtualDJ::Pedido p{QStringLiteral("1"), QStringLiteral("provenza karol"), QStringLiteral("Provenza"),
                              QStringLiteral("Karol G"), QStringLiteral("musica"), false, QStringLiteral("nueva")};
        // The first call finds nothing cached: it answers empty and starts a lookup in the
        // background. The signal tells when to ask again, and the second call is answered from the
        // cache.
        QVERIFY(!MiVirtualDJ::local(p));
        // Asked again while the lookup may still run: no second lookup (one signal below), whatever
        // this call answers.
        MiVirtualDJ::local(p);
        // The size is checked first because wait() ignores a signal that the spy has already
        // recorded.
        QVERIFY(hallada.size() == 1 || hallada.wait(prueba::kPlazoCuelgue));
        const auto t = MiVirtualDJ::local(p);
        QVERIFY(t);
        QCOMPARE(t->titulo, QStringLiteral("Provenza"));
        QCOMPARE(t->origen, Origen::vdj);
        // QTRY_COMPARE passes as soon as it sees 1, so a repeated lookup needs this time to show
        // itself before the comparison.
        QTest::qWait(100);
        QTRY_COMPARE(hallada.size(), 1);
        // Played or dropped requests get nothing, even from the cache.
        p.estado = QStringLiteral("tocada");
        QVERIFY(!MiVirtualDJ::local(p));
        p.estado = QStringLiteral("en_cola");
        QVERIFY(MiVirtualDJ::local(p));
        // Music requests only while the setting allows them; karaoke always.
        QSettings().setValue(QStringLiteral("vdj.peticiones"), false);
        // The answer for this request is already cached, so the setting must be tested before the
        // cache is read.
        QVERIFY(!MiVirtualDJ::local(p));
        MiVirtualDJ::Pedido k{QStringLiteral("2"), QString(), QStringLiteral("La Camisa Negra"), QStringLiteral("Juanes"),
                              QStringLiteral("karaoke"), false, QStringLiteral("nueva")};
        QVERIFY(!MiVirtualDJ::local(k));
        QVERIFY(hallada.wait(prueba::kPlazoCuelgue));
        QVERIFY(MiVirtualDJ::local(k));
        // Back on, or the music requests below would be turned away by the setting and prove
        // nothing about their own cases.
        QSettings().setValue(QStringLiteral("vdj.peticiones"), true);
        // A title of spaces alone looks nothing up.
        MiVirtualDJ::Pedido vacia{QStringLiteral("3"), QStringLiteral(" \t "), QString(), QString(),
                                  QStringLiteral("musica"), false, QStringLiteral("nueva")};
        QVERIFY(!MiVirtualDJ::local(vacia));
        // After the cache is emptied the same request is searched again.
        MiVirtualDJ::olvidarPeticiones();
        // The request is still "en_cola" here, so a queued request starts a lookup just as a new
        // one does.
        QVERIFY(!MiVirtualDJ::local(p));
        QVERIFY(hallada.wait(prueba::kPlazoCuelgue));
        QVERIFY(MiVirtualDJ::local(p));
        // Nothing found: no signal, and nothing from then on.
        MiVirtualDJ::Pedido nada{QStringLiteral("4"), QString(), QStringLiteral("Canción inexistente"), QString(),
                                 QStringLiteral("musica"), false, QStringLiteral("nueva")};
        // The spy keeps the signals of the earlier lookups, so silence is measured against this
        // count and not against zero.
        const qsizetype antes = hallada.size();
        QVERIFY(!MiVirtualDJ::local(nada));
        QTest::qWait(300);
        QCOMPARE(hallada.size(), antes);
        QVERIFY(!MiVirtualDJ::local(nada));
    }

    // The refresh reads at idle priority; a request lookup gives its pool thread back as it came.
    void trabajoEnFondo()
    {
        bool ociosa = false;
        // The hook is called during the refresh and notes whether that work is marked idle. It
        // must be set before refrescar(), and it is removed below because it refers to a local
        // variable.
        MiVirtualDJ::biblioteca()->alConstruir = [&ociosa] { ociosa = PrioridadOciosa::activa(); };
        // Request lookups are asked of the program's library.
        MiVirtualDJ& m = m_hogar->nucleo.programa.crear<MiVirtualDJ>();
        m.refrescar(false);
        QVERIFY(esperarRefresco(m));
        MiVirtualDJ::biblioteca()->alConstruir = nullptr;
        QVERIFY(ociosa);
        QThreadPool* pool = &enFondo();
        // With a single worker allowed, the probe that follows the lookup runs on the thread the
        // lookup used. A priority left behind would show there.
        const int hilos = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSignalSpy hallada(&MiVirtualDJ::shared(), &MiVirtualDJ::peticionHallada);
        MiVirtualDJ::Pedido p{QStringLiteral("1"), QString(), QStringLiteral("Provenza"), QStringLiteral("Karol G"),
                              QStringLiteral("musica"), false, QStringLiteral("nueva")};
        QVERIFY(!MiVirtualDJ::local(p));
        // Both results are kept in variables and verified after the thread limit is restored. A
        // QVERIFY here would return early and leave the shared pool with one thread for later
        // tests.
        const bool encontrada = hallada.wait(prueba::kPlazoCuelgue);
        const bool despues = QtConcurrent::run(pool, [] { return PrioridadOciosa::activa(); }).result();
        pool->setMaxThreadCount(hilos);
        QVERIFY(encontrada);
        QVERIFY(!despues);
    }

    // A lookup that finishes after the cache was emptied stores nothing: the request is looked up
    // anew, not answered from the old result.
    void unaBusquedaViejaNoSeGuarda()
    {
        MiVirtualDJ& m = m_hogar->nucleo.programa.crear<MiVirtualDJ>();
        m.refrescar(false);
        QVERIFY(esperarRefresco(m));
        QSignalSpy hallada(&MiVirtualDJ::shared(), &MiVirtualDJ::peticionHallada);
        // Every worker busy, so the lookup waits in the queue until the test lets them go.
        prueba::PoolRetenido retenido;
        QVERIFY(retenido.listo());
        MiVirtualDJ::Pedido p{QStringLiteral("1"), QStringLiteral("provenza karol"), QStringLiteral("Provenza"),
                              QStringLiteral("Karol G"), QStringLiteral("musica"), false, QStringLiteral("nueva")};
        // The lookup is now queued behind the held workers. Emptying the cache before they are
        // released makes it finish late, which is the case under test.
        QVERIFY(!MiVirtualDJ::local(p));
        MiVirtualDJ::olvidarPeticiones();
        retenido.soltar();
        enFondo().waitForDone();
        // waitForDone() covers the worker's part; this runs the event loop so that a result handed
        // to the main thread would be delivered before the count is read.
        QTest::qWait(50);
        QCOMPARE(hallada.count(), 0);
        // The empty answer shows that nothing was stored, and the same call starts the new lookup
        // that the next line waits for.
        QVERIFY(!MiVirtualDJ::local(p));
        QVERIFY(hallada.wait(prueba::kPlazoCuelgue));
        QVERIFY(MiVirtualDJ::local(p));
    }

    // A track on a disk that is not connected: counted apart, logged, the rest still answers.
    void discoAusente()
    {
        prueba::escribir(m_hogar->en(QStringLiteral("Extra2/database.xml")),
                         "<X><Song FilePath=\"/Volumes/Ausente/Musica/a.mp3\"><Tags Title=\"Lejos\"/></Song></X>");
        // Here the setting names the database file itself, whereas init() gives a folder. Both are
        // accepted, and the sample library is no longer read, so the total is 1.
        QSettings().setValue(QStringLiteral("vdj.carpeta"), m_hogar->en(QStringLiteral("Extra2/database.xml")));
        MiVirtualDJ m;
        m.refrescar(false);
        QVERIFY(esperarRefresco(m));
        QCOMPARE(m.total(), 1);
        QCOMPARE(m.desconectadas(), 1);
        QVERIFY(lineasBitacora().last().endsWith(QStringLiteral(" 1 pistas en discos no conectados")));
        const auto r = prueba::terminar(m.buscar(QStringLiteral("lejos"), FiltroVDJ::todo, OrdenVDJ::artista, 10, false));
        QVERIFY(r && r->second == 1);
        // The id of a VirtualDJ track is its file path, so it can be passed straight to montado().
        QVERIFY(!MiVirtualDJ::montado(r->first.first().id));
    }

    void montado()
    {
        // A path outside the folders for external disks belongs to "/", which is in the table. The
        // other two need their own mount point, which is missing.
        QVERIFY(MiVirtualDJ::montado(QStringLiteral("/home/dj/a.mp3")));
        QVERIFY(!MiVirtualDJ::montado(QStringLiteral("/Volumes/NoEsta/a.mp3")));
        QVERIFY(!MiVirtualDJ::montado(QStringLiteral("/media/dj/NOESTA/a.mp3")));
        m_montajes->poner({QStringLiteral("/"), QStringLiteral("/media/dj/DISCO")});
        QVERIFY(MiVirtualDJ::montado(QStringLiteral("/media/dj/DISCO/a.mp3")));
    }

    void carpetaExtra()
    {
        MiVirtualDJ m;
        QSignalSpy cambio(&m, &MiVirtualDJ::carpetaExtraChanged);
        m.setCarpetaExtra(m_raiz);
        QCOMPARE(cambio.size(), 0);
        // The same folder still asks for a refresh.
        QVERIFY(m.refrescando());
        QVERIFY(esperarRefresco(m));
        // An empty folder clears the setting, emits the one change signal and starts another
        // refresh, which is waited for before m goes out of scope.
        m.setCarpetaExtra(QString());
        QCOMPARE(cambio.size(), 1);
        QCOMPARE(QSettings().value(QStringLiteral("vdj.carpeta")).toString(), QString());
        QVERIFY(esperarRefresco(m));
    }

    // Entries from several threads at once stay whole lines.
    void bitacoraDesdeHilos()
    {
        QList<QFuture<void>> hilos;
        for (int h = 0; h < 8; ++h) {
            hilos << QtConcurrent::run([h] {
                // The long tail makes torn writes visible: a broken line would lack its 200 final
                // characters or hold "hilo" twice. Eight tasks of 200 entries must give exactly
                // 1600 lines.
                for (int i = 0; i < 200; ++i)
                    MiVirtualDJ::bitacora(QStringLiteral("hilo %1 línea %2 ").arg(h).arg(i) + QString(200, u'x'));
            });
        }
        for (auto& h : hilos)
            h.waitForFinished();
        const QStringList log = lineasBitacora();
        QCOMPARE(log.size(), 1600);
        for (const QString& l : log)
            QVERIFY2(l.endsWith(QString(200, u'x')) && l.count(QStringLiteral("hilo")) == 1, qPrintable(l));
    }
};

VRLN_TEST_MAIN(TstMiVirtualDJ)
#include "tst_mivirtualdj.moc"
