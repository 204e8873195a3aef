#include "app/cuenta.h"
#include "app/estadovecinos.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"
#include "cableado/cableado.h"
#include "platform/instancia.h"
#include "platform/procesos.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/plazos.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_playlists.h"
#include "vdj/bridge/puentevdj.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"
#include "window/ventanaprincipal.h"

#include <QFile>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// The walkthroughs in the program's own wiring and launch, with a test session against the fake
// service: without a phase the playlists' start syncs as usual and nothing is logged; with one,
// only the walkthrough runs, once, however often the window is rebuilt.
class TstGuionesPrograma : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<Programa> m_programa;
    std::unique_ptr<plataforma::InstanciaUnica> m_instancia;

    // The launch as the program makes it, up to the full window of the signed-in member.
    VentanaPrincipal* lanzar()
    {
        cableado::instalarPrograma(*m_programa);
        Programa::de<plataforma::Procesos>().simular(PuenteVDJ::bundle, false);
        m_instancia = std::make_unique<plataforma::InstanciaUnica>(
            QStringLiteral("vireluna-guiones-") + QString::number(QCoreApplication::applicationPid()));
        cableado::lanzar(*m_programa, *m_instancia);
        Vireluna& vireluna = Programa::de<Vireluna>();
        if (!QTest::qWaitFor([&vireluna] { return vireluna.ventanaPrincipal() != nullptr; }, prueba::kPlazoCuelgue))
            return nullptr;
        auto* ventana = vireluna.ventanaPrincipal()->findChild<VentanaPrincipal*>();
        if (!ventana || !QTest::qWaitFor([ventana] { return ventana->modo() == VentanaPrincipal::Modo::completa; }, prueba::kPlazoCuelgue))
            return nullptr;
        return ventana;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::cerrarAfuera());
        QVERIFY(prueba::arrancarServicio(m_servicio));
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
        m_playlists->playlists = {ServicioPlaylistsFalso::playlist(QStringLiteral("P1"), QStringLiteral("Boda"), 1000)};
    }

    void init()
    {
        qputenv("VRLN_TOKEN_PRUEBA", "prueba");
        qputenv("VRLN_API", m_servicio.url(ServicioPlaylistsFalso::kBase).toString().toUtf8());
        m_playlists->listasPedidas = 0;
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_secretos = std::make_unique<SecretosMemoria>();
        m_programa = std::make_unique<Programa>();
    }
    void cleanup()
    {
        m_programa.reset();
        m_instancia.reset();
        m_secretos.reset();
        m_reloj.reset();
        m_hogar.reset();
        qunsetenv("VRLN_TOKEN_PRUEBA");
        qunsetenv("VRLN_API");
        qunsetenv("VRLN_GUION");
    }

    void sinFaseElArranqueDeSiempre()
    {
        qunsetenv("VRLN_GUION");
        QVERIFY(lanzar());
        QTRY_COMPARE(m_playlists->listasPedidas, 1);
        QVERIFY(!GuionApp::shared().corrio());
        QVERIFY(Guion::shared().lineas().isEmpty());
        QVERIFY(!QFile::exists(Guion::archivoLog()));
        QVERIFY(!PuenteVDJ::shared().guion->enGuion());
    }

    // Companion mode comes and goes during the run: the rebuilt window starts the playlists again,
    // and the walkthrough does not run a second time (nor the first sync).
    void conFaseSoloElRecorrido()
    {
        qputenv("VRLN_GUION", "5");
        VentanaPrincipal* ventana = lanzar();
        QVERIFY(ventana);
        QVERIFY(PuenteVDJ::shared().guion->enGuion());
        Guion& guion = Guion::shared();
        QTRY_COMPARE(guion.lineas().size(), 1);
        QTRY_COMPARE(m_playlists->listasPedidas, 1);
        QPointer<QWidget> completa = ventana->completa();
        QVERIFY(completa);
        EstadoVecinos& estado = Programa::de<EstadoVecinos>();
        estado.setCompa(true);
        estado.setCompa(false);
        QTRY_VERIFY(ventana->completa() && ventana->completa() != completa.data());
        RelojFalso::procesarHastaCalma();
        m_reloj->avanzar(1s);
        QTRY_VERIFY(GuionApp::shared().termino());
        QCOMPARE(guion.lineas(), (QStringList{QStringLiteral("== fase 5 \u00B7 red true \u00B7 dentro true"),
                                              QStringLiteral("playlists: Boda(0, crate 0, pend false)"),
                                              QStringLiteral("== fin fase 5")}));
        QCOMPARE(m_playlists->listasPedidas, 1);
    }
};

VRLN_TEST_MAIN(TstGuionesPrograma)
#include "tst_guiones_programa.moc"
