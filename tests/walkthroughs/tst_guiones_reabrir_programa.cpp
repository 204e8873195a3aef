#include "app/comandos.h"
#include "app/servicio.h"
#include "base/programa.h"
#include "platform/instancia.h"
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

#include <QDeadlineTimer>
#include <QFile>
#include <QMainWindow>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// The reopen phase in the program's own wiring, in this process, on the fake clock: the settings
// window is opened before the phase looks, each Dock click is a second instance asking the first
// one to reopen, and the marker follows once the reopening is seen.
class TstGuionesReabrirPrograma : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;
    std::unique_ptr<ProgramaLanzado> m_lanzado;

    // As the program's entry does: this run is the one instance the second launches find.
    VentanaPrincipal* lanzar() { return m_lanzado->lanzar(true) ? m_lanzado->esperarCompleta() : nullptr; }

    // Moves the clock on, a quarter of a second at a time while something waits on it, until the
    // log has a line that starts with `inicio`; that line.
    QString avanzarHasta(const QString& inicio)
    {
        const Guion& guion = Guion::shared();
        auto hallada = [&guion, &inicio]() -> QString {
            for (const QString& l : guion.lineas()) {
                if (l.startsWith(inicio))
                    return l;
            }
            return {};
        };
        QDeadlineTimer limite(60'000);
        while (hallada().isEmpty() && !limite.hasExpired()) {
            if (m_lanzado->reloj().esperando() > 0)
                m_lanzado->reloj().avanzar(250ms);
            QTest::qWait(5);
        }
        return hallada();
    }

    // A second launch: it finds this one, asks it to reopen and leaves; then the marker.
    bool clicEnDock(int n)
    {
        plataforma::InstanciaUnica otra(m_lanzado->nombreInstancia());
        if (otra.tomar())
            return false;
        QWindow* principal = m_lanzado->principal()->windowHandle();
        if (!QTest::qWaitFor([principal] { return principal->isVisible() && !(principal->windowStates() & Qt::WindowMinimized); }, prueba::kPlazoCuelgue))
            return false;
        QFile marca(appSupport() + QStringLiteral("/dock") + QString::number(n));
        return marca.open(QIODevice::WriteOnly);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::cerrarAfuera());
        QVERIFY(prueba::arrancarServicio(m_servicio));
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
    }
    void init()
    {
        qputenv("VRLN_GUION", "reabrir");
        m_lanzado = std::make_unique<ProgramaLanzado>(ProgramaLanzado::Opciones{.nombre = QStringLiteral("vireluna-reabrir-")});
        m_lanzado->sesionDePrueba("prueba", m_servicio.url(ServicioPlaylistsFalso::kBase));
    }
    void cleanup()
    {
        m_lanzado.reset();
        qunsetenv("VRLN_GUION");
    }

    void reabrir()
    {
        QVERIFY(lanzar());
        AbreAjustes* ajustes = Comandos::shared().ajustes.get();
        QVERIFY(ajustes);
        ajustes->abrirAjustes();

        const QString alAbrir = avanzarHasta(QStringLiteral("al abrir: "));
        QVERIFY2(alAbrir.startsWith(QStringLiteral("al abrir: 2 a la vista [")), qPrintable(alAbrir));
        QVERIFY2(alAbrir.contains(QStringLiteral(" vis \u2190")), qPrintable(alAbrir));

        const QString escondida = avanzarHasta(QStringLiteral("escondida por el compañero: "));
        QVERIFY2(escondida.contains(QStringLiteral(" no \u2190")), qPrintable(escondida));
        QVERIFY(!avanzarHasta(QStringLiteral("esperando dock1")).isEmpty());
        QVERIFY(clicEnDock(1));
        const QString primera = avanzarHasta(QStringLiteral("Dock con la ventana escondida \u2192 "));
        QVERIFY2(primera.contains(QStringLiteral(" vis \u2190")), qPrintable(primera));

        // The settings window closed on the way stays closed; the main one minimised.
        const QString minimizada = avanzarHasta(QStringLiteral("minimizada: "));
        QVERIFY2(minimizada.startsWith(QStringLiteral("minimizada: 0 a la vista [")), qPrintable(minimizada));
        QVERIFY2(minimizada.contains(QStringLiteral("Vireluna no min \u2190")), qPrintable(minimizada));
        QVERIFY(!avanzarHasta(QStringLiteral("esperando dock2")).isEmpty());
        QVERIFY(clicEnDock(2));
        const QString segunda = avanzarHasta(QStringLiteral("Dock con la ventana minimizada \u2192 "));
        QVERIFY2(segunda.startsWith(QStringLiteral("Dock con la ventana minimizada \u2192 1 a la vista [")), qPrintable(segunda));
        QVERIFY2(segunda.contains(QStringLiteral("Vireluna vis \u2190")), qPrintable(segunda));

        QVERIFY(!avanzarHasta(QStringLiteral("esperando dock3")).isEmpty());
        QVERIFY(clicEnDock(3));
        const QString tercera = avanzarHasta(QStringLiteral("Dock con la ventana a la vista \u2192 "));
        QVERIFY2(tercera.startsWith(QStringLiteral("Dock con la ventana a la vista \u2192 1 a la vista [")), qPrintable(tercera));
        QVERIFY2(tercera.contains(QStringLiteral("Vireluna vis \u2190")), qPrintable(tercera));
        QVERIFY(!avanzarHasta(QStringLiteral("== fin fase reabrir")).isEmpty());
    }
};

VRLN_TEST_MAIN(TstGuionesReabrirPrograma)
#include "tst_guiones_reabrir_programa.moc"
