#include "app/cuenta.h"
#include "app/estadovecinos.h"
#include "base/programa.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/plazos.h"
#include "support/programa_lanzado.h"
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
    std::unique_ptr<ProgramaLanzado> m_lanzado;

    // The launch as the program makes it, up to the full window of the signed-in member.
    VentanaPrincipal* lanzar()
    {
        m_lanzado->lanzar();
        return m_lanzado->esperarCompleta();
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
        m_playlists->listasPedidas = 0;
        m_lanzado = std::make_unique<ProgramaLanzado>(ProgramaLanzado::Opciones{.nombre = QStringLiteral("vireluna-guiones-")});
        m_lanzado->sesionDePrueba("prueba", m_servicio.url(ServicioPlaylistsFalso::kBase));
    }
    void cleanup()
    {
        m_lanzado.reset();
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
        m_lanzado->reloj().avanzar(1s);
        QTRY_VERIFY(GuionApp::shared().termino());
        QCOMPARE(guion.lineas(), (QStringList{QStringLiteral("== fase 5 \u00B7 red true \u00B7 dentro true"),
                                              QStringLiteral("playlists: Boda(0, crate 0, pend false)"),
                                              QStringLiteral("== fin fase 5")}));
        QCOMPARE(m_playlists->listasPedidas, 1);
    }
};

VRLN_TEST_MAIN(TstGuionesPrograma)
#include "tst_guiones_programa.moc"
