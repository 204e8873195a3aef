/*
 * Drives a switch widget for tempo coupling through clicks, preference writes and rehearsals, then
 * checks its pad, status line, tooltip and menu. The tests build a Marco over the coupling made in
 * init(), and as a local it is destroyed before cleanup() drops that coupling. conectar() gives
 * the bridge two stopped decks, which estados() needs before it rehearses. Two kinds of time are
 * at work: the fake clock ends the coupling's own messages, while QTest::qWait and QTRY_VERIFY let
 * the real event loop redraw, show and hide the widget.
 */
#include "app/claves.h"
#include "console/vistas/botonvdj.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/interfaz_prueba.h"
#include "support/menus.h"
#include "support/plugin_vdj_falso.h"
#include "support/reloj_falso.h"
#include "ui/apariencia.h"
#include "ui/colores.h"
#include "vdj/acople/acopletempo.h"
#include "vdj/acople/vistas/interruptoracople.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace std::chrono_literals;

// The coupling's switch, drawn offscreen over a real model: its pad, its menu and its status line.
class TstInterruptorAcople : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<InterfazPrueba> m_nucleo;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoVDJ> m_vdj;
    // Built from references into m_vdj, so it has to be reset before that bench.
    std::unique_ptr<AcopleTempo> m_acople;

    // The switch as the mixer will hold it: in a dark strip a little wider than the pad.
    struct Marco
    {
        QWidget fondo;
        // Borrowed: the switch is a child of fondo, which deletes it along with the layout.
        InterruptorAcople* interruptor;
        explicit Marco(AcopleTempo& a)
        {
            auto* capa = new QVBoxLayout(&fondo);
            capa->setContentsMargins(12, 10, 12, 10);
            interruptor = new InterruptorAcople(a, &fondo);
            capa->addWidget(interruptor);
            // The side margins leave 220 - 24 = 196 pixels for the switch, more than the 150 the
            // pad asks for.
            fondo.resize(220, 80);
            fondo.show();
        }
    };

    // Both decks of plugin 1.3.1 stopped, so that a rehearsal can run.
    void conectar()
    {
        QJsonObject a = PluginVDJFalso::conTempo(PluginVDJFalso::conMezclador(PluginVDJFalso::deck(1)), 128, 0.08);
        QJsonObject b = PluginVDJFalso::conTempo(PluginVDJFalso::conMezclador(PluginVDJFalso::deck(2)), 124, 0.08);
        // Set before the bridge starts and the process is simulated, so that no poll can find the
        // plugin without its two decks.
        m_vdj->plugin.fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.1"), {a, b}));
        m_vdj->puente->arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        QCOMPARE(m_vdj->asentar(), 0);
        QVERIFY(m_vdj->puente->conectado());
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
        m_reloj = std::make_unique<RelojFalso>();
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_acople = std::make_unique<AcopleTempo>(*m_vdj->puente, m_vdj->vivo);
    }
    void cleanup()
    {
        // The program is closed and the clock moved while the objects still exist, so work due
        // within those 10 s runs before they go, in the reverse order of init().
        m_vdj->cerrarVDJ(true);
        m_reloj->avanzar(10s);
        m_acople.reset();
        m_vdj.reset();
        m_reloj.reset();
        m_nucleo.reset();
        m_hogar.reset();
    }

    // The steps build on each other: click on, preference off, click on again. The rehearsal then
    // runs with the pad lit.
    void estados()
    {
        Marco m(*m_acople);
        InterruptorAcople& i = *m.interruptor;
        BotonVDJ& boton = *i.boton();
        QCOMPARE(boton.text(), QStringLiteral("Acople de tempo"));
        QCOMPARE(boton.sizeHint(), QSize(150, 20));
        QCOMPARE(boton.letra(), 10.5);
        QCOMPARE(boton.color(), colores::pool());
        QVERIFY(!boton.activo());
        QVERIFY(!i.linea()->isVisible());
        prueba::captura(m.fondo, QStringLiteral("acople_apagado.png"));

        // Pressing the pad flips the setting; the pad follows the setting, whoever writes it.
        QTest::mouseClick(&boton, Qt::LeftButton);
        QVERIFY(m_acople->prendido());
        QVERIFY(boton.activo());
        m_nucleo->preferencias.fijar(claves::acopleTempo, false);
        QVERIFY(!boton.activo());
        QTest::mouseClick(&boton, Qt::LeftButton);
        QVERIFY(boton.activo());
        QTest::qWait(200);
        prueba::captura(m.fondo, QStringLiteral("acople_prendido.png"));

        conectar();
        // The deck that goes out comes first: deck 2 at 124 BPM gives way to deck 1 at 128, hence
        // 124.0 → 128.0 below.
        m_acople->ensayar(QStringLiteral("2>1"));
        QCOMPARE(m_acople->estado(), QStringLiteral("Acoplando 124.0 → 128.0 BPM"));
        QTRY_VERIFY(i.linea()->isVisible());
        // Cut at two lines in the strip's width, never lost in between.
        QTest::qWait(100);
        // The label's text may carry a line break, so only its start is compared; estado() above
        // holds the whole sentence.
        const QString mostrado = i.linea()->text();
        QVERIFY(mostrado.count(u'\n') <= 1);
        QVERIFY(mostrado.startsWith(QStringLiteral("Acoplando 124.0 →")));
        QTest::qWait(200);
        // At most two lines, within the strip.
        QVERIFY(i.linea()->height() <= std::ceil(2 * QFontMetricsF(i.linea()->font()).lineSpacing()));
        prueba::captura(m.fondo, QStringLiteral("acople_acoplando.png"));

        m_acople->ensayar(QStringLiteral("fin"));
        // Where the line breaks depends on the width, so a break is turned back into a space
        // before comparing.
        QCOMPARE(i.linea()->text().replace(u'\n', u' '), QStringLiteral("Acople suelto: fin del ensayo."));
        QTest::qWait(200);
        prueba::captura(m.fondo, QStringLiteral("acople_suelto.png"));
        // 4 s later the line fades out.
        m_reloj->avanzar(4s);
        // The text goes as soon as the fake clock moves, but the label hides in real time, so the
        // next check has to wait.
        QCOMPARE(m_acople->estado(), QString());
        QTRY_VERIFY(!i.linea()->isVisible());
    }

    void menuYAyuda_data()
    {
        QTest::addColumn<double>("maxDif");
        QTest::addColumn<QString>("marcada");
        QTest::addColumn<QString>("ayuda");
        QTest::newRow("8") << 8.0 << "✓ Hasta 8 %" << "Hasta 8 % de diferencia.";
        QTest::newRow("12") << 12.0 << "✓ Hasta 12 %" << "Hasta 12 % de diferencia.";
        // A value the menu does not offer checks no entry; the help shows its whole part.
        QTest::newRow("7.5") << 7.5 << "" << "Hasta 7 % de diferencia.";
    }
    void menuYAyuda()
    {
        QFETCH(double, maxDif);
        QFETCH(QString, marcada);
        QFETCH(QString, ayuda);
        Marco m(*m_acople);
        // Set after the switch exists, so the tooltip must follow a change and not only the value
        // at construction.
        m_acople->setMaxDif(maxDif);
        QVERIFY(m.interruptor->boton()->toolTip().startsWith(
            QStringLiteral("Al mezclar, el tempo pasa poco a poco del BPM del que sale al BPM original del que entra, "
                           "siguiendo el crossfader. ")));
        QVERIFY(m.interruptor->boton()->toolTip().endsWith(ayuda));

        // Made without a parent, so the test owns the menu.
        std::unique_ptr<QMenu> menu(m.interruptor->menu(nullptr));
        QStringList esperados;
        for (int n : InterruptorAcople::kOpciones) {
            const QString texto = QStringLiteral("Hasta %1 %").arg(n);
            // The word before the number keeps endings apart: "✓ Hasta 12 %" does not end with
            // "Hasta 2 %".
            esperados << (marcada.endsWith(texto) && !marcada.isEmpty() ? marcada : texto);
        }
        QCOMPARE(prueba::textos(*menu), esperados);
        QCOMPARE(esperados.filter(QStringLiteral("✓ ")).size(), marcada.isEmpty() ? 0 : 1);

        // Choosing an entry sets the largest difference.
        QAction* cuatro = prueba::accion(*menu, QStringLiteral("Hasta 4 %"));
        QVERIFY(cuatro);
        cuatro->trigger();
        QCOMPARE(m_acople->maxDif(), 4.0);
        QVERIFY(m.interruptor->boton()->toolTip().endsWith(QStringLiteral("Hasta 4 % de diferencia.")));
        // A new menu is built to see the mark on the value just chosen; first() also expects 4 to
        // head kOpciones.
        std::unique_ptr<QMenu> otra(m.interruptor->menu(nullptr));
        QCOMPARE(prueba::textos(*otra).first(), QStringLiteral("✓ Hasta 4 %"));
    }
};

VRLN_TEST_MAIN(TstInterruptorAcople)
#include "tst_interruptoracople.moc"
