#include "app/informacion.h"
#include "app/producto.h"
#include "app/servicio.h"
#include "console/ondas.h"
#include "energy/analisisenergia.h"
#include "energy/energiaenondas.h"
#include "sets/instalar.h"
#include "sets/missets.h"
#include "support/archivos_prueba.h"
#include "support/banco_vdj.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/hilos_ociosos.h"
#include "support/hogar_con_nucleo.h"
#include "support/montajes_falsos.h"
#include "support/reloj_falso.h"
#include "support/wav_prueba.h"
#include "vdj/library/mivirtualdj.h"


#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Runs in the Ostrial edition (tst_analisisenergia) and in the full one (tst_analisisenergia_completa),
// on a real library index over files made at test time.
class TstAnalisisEnergia : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarConNucleo> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<MontajesFalsos> m_montajes;
    std::unique_ptr<BancoVDJ> m_vdj;
    // Every end of a look of the analysis analisis() made, counted from its start: a look with nothing
    // left to wait for can end before revisar() returns, before a spy made afterwards would see it.
    std::unique_ptr<QSignalSpy> m_fin;
    qsizetype m_finesVistos = 0;
    QStringList m_rutas;

    // A library of `n` tracks of `segundos` of sound each (the first `sinSonido` of them text files
    // named as audio), read and checked by the index.
    void biblioteca(int n, int segundos, int sinSonido = 0)
    {
        const QString raiz = m_hogar->en(QStringLiteral("Disco"));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
        for (int i = 0; i < n; ++i) {
            const QString ruta = raiz + QStringLiteral("/M/t%1.wav").arg(i);
            if (i < sinSonido) {
                prueba::escribir(ruta, "no es audio");
            } else {
                prueba::wavTono(ruta, segundos, 60 + i * 20, 0.4, 0.1);
            }
            m_rutas << ruta;
            xml += "<Song FilePath=\"" + ruta.toUtf8() + "\"><Tags Title=\"T" + QByteArray::number(i)
                   + "\" Bpm=\"128\" /><Infos SongLength=\"" + QByteArray::number(segundos) + "\" /></Song>\n";
        }
        xml += "</VirtualDJ_Database>\n";
        const QString base = raiz + QStringLiteral("/VirtualDJ/database.xml");
        prueba::escribir(base, xml);
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache()));
        const auto indice = MiVirtualDJ::biblioteca();
        QVERIFY(indice);
        QVERIFY(indice->leer(FuenteVDJ{base, BibliotecaVDJ::raiz(base)}));
        indice->activarEnergia();
        indice->verificar();
    }

    AnalisisEnergia& analisis()
    {
        if (!Programa::buscar<MisSets>())
            partes::sets::instalar(m_hogar->nucleo.programa);
        if (auto* a = Programa::buscar<AnalisisEnergia>())
            return *a;
        auto& a = m_hogar->nucleo.programa.crear<AnalisisEnergia>(*m_vdj->puente, MisSets::shared());
        m_fin = std::make_unique<QSignalSpy>(&a, &AnalisisEnergia::terminado);
        m_finesVistos = 0;
        return a;
    }

    // Waits for the next `veces` ends of a look since the last wait.
    bool esperarFin(AnalisisEnergia& a, int veces = 1)
    {
        const qsizetype meta = m_finesVistos + veces;
        QDeadlineTimer limite(prueba::kPlazoCuelgue);
        while (m_fin->size() < meta && !limite.hasExpired())
            QTest::qWait(5);
        m_finesVistos = m_fin->size();
        return m_fin->size() == meta && !a.corriendo();
    }

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarConNucleo>();
        m_reloj = std::make_unique<RelojFalso>();
        m_montajes = std::make_unique<MontajesFalsos>(QStringList{QStringLiteral("/")});
        m_vdj = std::make_unique<BancoVDJ>();
        m_rutas.clear();
    }
    void cleanup()
    {
        if (auto* s = Programa::buscar<MisSets>())
            QVERIFY(prueba::terminar(s->esperarGuardado()));
        m_fin.reset();
        m_hogar.reset();
        MiVirtualDJ::usarBiblioteca(nullptr);
        m_vdj.reset();
        m_montajes.reset();
        m_reloj.reset();
    }

    void soloEnOstrial()
    {
        biblioteca(2, 3);
        AnalisisEnergia& a = analisis();
        a.revisar();
        if (Producto::esOstrial()) {
            QVERIFY(a.corriendo());
            QVERIFY(esperarFin(a));
            QCOMPARE(a.conEnergia(), 2);
        } else {
            // The full edition measures nothing and publishes nothing.
            QVERIFY(!a.corriendo());
            QTest::qWait(200);
            QCOMPARE(a.conEnergia(), 0);
            QCOMPARE(a.porMedir(), 0);
            QCOMPARE(MiVirtualDJ::biblioteca()->conteoEnergia().pendientes, 2);
        }
    }

    // A track the console decodes for its waveform is measured from that same decode when the index
    // still needs it (Ostrial edition only); a file that holds no sound is left to the runner.
    void conLaOnda_data()
    {
        QTest::addColumn<int>("pista");
        QTest::addColumn<int>("medidas");
        QTest::newRow("con sonido") << 1 << (Producto::esOstrial() ? 1 : 0);
        QTest::newRow("sin sonido") << 0 << 0;
    }
    void conLaOnda()
    {
        QFETCH(int, pista);
        QFETCH(int, medidas);
        biblioteca(2, 3, 1);
        Ondas ondas(m_hogar->en(QStringLiteral("ondas")));
        EnergiaEnOndas energia;
        ondas.acompanante.conectar(&energia);
        QSignalSpy llego(&ondas, &Ondas::datosChanged);
        QVERIFY(!ondas.de(m_rutas.at(pista)));
        QVERIFY(llego.wait(prueba::kPlazoCuelgue));
        QCOMPARE(ondas.fallo(m_rutas.at(pista)), pista == 0);
        const auto indice = MiVirtualDJ::biblioteca();
        QCOMPARE(indice->conteoEnergia().medidas, medidas);
        QCOMPARE(indice->conteoEnergia().pendientes, 2 - medidas);
        QCOMPARE(indice->pendientesEnergia(10).size(), 2 - medidas);
    }

    void midePorParesYCuenta()
    {
        if (!Producto::esOstrial())
            QSKIP("the full edition measures nothing");
        // Two files without sound: read whole and stored as tried.
        biblioteca(6, 3, 2);
        AnalisisEnergia& a = analisis();
        QList<int> cifras;
        connect(&a, &AnalisisEnergia::porMedirChanged, this, [&] { cifras << a.porMedir(); });
        QSignalSpy tanda(&a, &AnalisisEnergia::tandaChanged);
        a.revisar();
        QVERIFY(esperarFin(a));
        QCOMPARE(a.conEnergia(), 4);
        QCOMPARE(a.sinMedida(), 2);
        QCOMPARE(a.porMedir(), 0);
        // The counts are read after every pair and published only when they changed.
        QCOMPARE(cifras, (QList<int>{6, 4, 2, 0}));
        // The notices after the batch and at the end come within 2 s of each other: one.
        QCOMPARE(tanda.size(), 1);
        QVERIFY(!a.midiendo());
        QCOMPARE(MiVirtualDJ::biblioteca()->conteoEnergia().pendientes, 0);
        const auto log = prueba::leer(appSupport() + QStringLiteral("/mi-virtualdj.log"));
        QVERIFY(log.contains("energ\xc3\xad""a: 6 temas medidos"));
    }

    void pasajeroParaLaProxima()
    {
        if (!Producto::esOstrial())
            QSKIP("the full edition measures nothing");
        // A file gone since the listing (a disk unplugged): not stored, left for the next run, and
        // the run does not pick it again.
        biblioteca(3, 3);
        QVERIFY(QFile::remove(m_rutas.at(1)));
        AnalisisEnergia& a = analisis();
        a.revisar();
        QVERIFY(esperarFin(a));
        QCOMPARE(a.conEnergia(), 2);
        QCOMPARE(a.sinMedida(), 0);
        QCOMPARE(a.porMedir(), 1);
        QCOMPARE(a.tanda(), 1);

        // The next run tries it again, and gives notice again once 2 s have passed.
        m_reloj->avanzar(3s);
        a.revisar();
        QVERIFY(esperarFin(a));
        QCOMPARE(a.porMedir(), 1);
        QCOMPARE(a.sinMedida(), 0);
        QCOMPARE(a.tanda(), 2);
    }

    void esperaMientrasSuena()
    {
        if (!Producto::esOstrial())
            QSKIP("the full edition measures nothing");
        QVERIFY(m_vdj->escucha);
        const auto estado = [](bool suena) {
            return PluginVDJFalso::estado(QStringLiteral("1.3.2"),
                                          {PluginVDJFalso::deck(1, QStringLiteral("Uno"), QStringLiteral("A"),
                                                                QStringLiteral("/m/uno.mp3"), suena, 40, 200),
                                           PluginVDJFalso::deck(2)});
        };
        m_vdj->plugin.fijarEstado(estado(true));
        m_vdj->puente->arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        m_vdj->asentar();
        QVERIFY(m_vdj->puente->conectado());

        biblioteca(2, 3);
        AnalisisEnergia& a = analisis();
        a.revisar();
        QTest::qWait(500);
        // No pair starts while a deck plays.
        QVERIFY(a.corriendo());
        QVERIFY(!a.midiendo());
        QCOMPARE(MiVirtualDJ::biblioteca()->conteoEnergia().medidas, 0);

        // The deck stops: measuring goes on at the next look, within 5 s.
        m_vdj->plugin.fijarEstado(estado(false));
        m_reloj->avanzar(1s);
        m_vdj->asentar();
        QVERIFY(m_vdj->puente->conectado());
        m_reloj->avanzar(AnalisisEnergia::esperaSonando);
        QVERIFY(esperarFin(a));
        QCOMPARE(a.conEnergia(), 2);
    }

    void avisosCadaDiez()
    {
        if (!Producto::esOstrial())
            QSKIP("the full edition measures nothing");
        // 2 s pass between pairs: the pair that brings the count to 10 gives notice, the one that
        // brings it to 12 does not, then the batch's end does and the run's end (no time later) not.
        biblioteca(12, 1);
        AnalisisEnergia& a = analisis();
        connect(&a, &AnalisisEnergia::porMedirChanged, this, [this] { m_reloj->avanzar(2100ms); });
        QList<int> enAviso;
        connect(&a, &AnalisisEnergia::tandaChanged, this, [&] { enAviso << a.conEnergia(); });
        a.revisar();
        QVERIFY(esperarFin(a));
        QCOMPARE(a.conEnergia(), 12);
        QCOMPARE(enAviso, (QList<int>{10, 12}));
        QCOMPARE(a.tanda(), 2);
    }

    void otraVezUnaSola()
    {
        if (!Producto::esOstrial())
            QSKIP("the full edition measures nothing");
        biblioteca(4, 3);
        AnalisisEnergia& a = analisis();
        QSignalSpy fin(&a, &AnalisisEnergia::terminado);
        a.revisar();
        a.revisar();
        a.revisar();
        a.revisar();
        QDeadlineTimer limite(prueba::kPlazoCuelgue);
        while (fin.size() < 2 && !limite.hasExpired())
            QTest::qWait(5);
        QTest::qWait(300);
        QCOMPARE(fin.size(), 2);
        QVERIFY(!a.corriendo());
        QCOMPARE(a.conEnergia(), 4);
    }

    void medirTodoOtraVez()
    {
        if (!Producto::esOstrial())
            QSKIP("the full edition measures nothing");
        biblioteca(3, 3);
        AnalisisEnergia& a = analisis();
        a.revisar();
        QVERIFY(esperarFin(a));
        QCOMPARE(a.conEnergia(), 3);
        QSignalSpy fin(&a, &AnalisisEnergia::terminado);
        a.medirTodoOtraVez();
        QTRY_COMPARE(fin.size(), 1);
        QCOMPARE(a.conEnergia(), 3);
        QCOMPARE(a.porMedir(), 0);
    }

    void salirAlMedir()
    {
        if (!Producto::esOstrial())
            QSKIP("the full edition measures nothing");
        // Long tracks (past the minute, so each is measured over the whole window): quitting while a
        // pair is measured stops the run before every track is measured, nothing half-stored; the bound
        // catches a quit that hangs.
        biblioteca(4, 62);
        partes::sets::instalar(m_hogar->nucleo.programa);
        // The workers' class is what is checked; nothing here waits for their work to end.
        const prueba::PrioridadDelSistema delSistema;
        auto a = std::make_unique<AnalisisEnergia>(*m_vdj->puente, MisSets::shared());
        QCOMPARE(prueba::hilosOciosos(), 0);
        a->revisar();
        // The pair is measured on two workers of its own at idle priority, never on this thread.
        QTRY_COMPARE(prueba::hilosOciosos(), 2);
        QVERIFY(a->corriendo());
        // The class is checked. At it the workers get no processor while the machine is busy, and the
        // quit waits for them to see the stop: back in the normal class, it waits for the stop itself.
        QCOMPARE(prueba::despertarOciosos().size(), 2);
        QElapsedTimer t;
        t.start();
        a.reset();
        QVERIFY2(t.elapsed() < prueba::kPlazoCuelgue, qPrintable(QString::number(t.elapsed())));
        QVERIFY(MiVirtualDJ::biblioteca()->conteoEnergia().medidas < 4);
    }
};

int main(int argc, char* argv[])
{
    prueba::prepararProceso();
#ifdef VRLN_EDICION_PRUEBA
    informacion::sustituir({{QStringLiteral("VRLNProducto"), QStringLiteral(VRLN_EDICION_PRUEBA)}});
#endif
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vireluna"));
    QApplication::setApplicationName(QStringLiteral("Vireluna"));
    TstAnalisisEnergia t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_analisisenergia.moc"
