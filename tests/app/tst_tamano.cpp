/*
 * Checks the app size setting: how it is stepped, stored, worded and offered in a menu, and that
 * nothing is scaled while it is switched off. The setting lives in QSettings under
 * "pantalla.tamano", which the tests read back after acting on TamanoUI. Expected values count
 * from a size of 1.0, so each test depends on starting with a new environment.
 */
#include "app/tamanoui.h"
#include "app/vistas/escalado.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"

#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTest>

class TstTamano : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;

private Q_SLOTS:
    void init()
    {
        // Qt Test calls this before each data row too, so a row's step starts from 1.0 and not
        // from the size the previous row left.
        m_entorno = std::make_unique<HogarConNucleo>();
    }
    void cleanup()
    {
        m_entorno.reset();
    }

    void apagadoOlvidaYNoEscala()
    {
        QVERIFY(!TamanoUI::activo);
        QSettings().setValue(QStringLiteral("pantalla.tamano"), 1.25);
        // The stored 1.25 is removed, not just ignored, and the size in force is 1.0.
        TamanoUI::olvidarSiApagado();
        QVERIFY(!QSettings().contains(QStringLiteral("pantalla.tamano")));
        QCOMPARE(TamanoUI::actual(), 1.0);

        auto* contenido = new QLabel(QStringLiteral("contenido"));
        contenido->setFixedSize(300, 200);
        Escalado e(contenido);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QCOMPARE(contenido->size(), QSize(300, 200));
        QCOMPARE(e.contenido(), contenido);
    }

    void paso_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("nota");
        // One step up from 1.0 gives 1.1 and one down gives 0.9. Longer jumps stop at the ends, 5
        // at 1.25 and -9 at 0.8, and a step of 0 still stores 1.0 and announces it.
        QTest::newRow("mas uno") << 1 << 1.1 << "Tamaño de la app: 110 %";
        QTest::newRow("mas cinco") << 5 << 1.25 << "Tamaño de la app: 125 %";
        QTest::newRow("menos uno") << -1 << 0.9 << "Tamaño de la app: 90 %";
        QTest::newRow("menos nueve") << -9 << 0.8 << "Tamaño de la app: 80 %";
        QTest::newRow("cero") << 0 << 1.0 << "Tamaño de la app: 100 %";
    }
    void paso()
    {
        QFETCH(int, n);
        QFETCH(double, factor);
        QFETCH(QString, nota);
        TamanoUI::paso(n);
        const QString recibida = m_entorno->nucleo.avisos.nota().value_or(QString());
        // A setting that was never written reads as 0.0, so even the "cero" row fails unless the
        // step stored something.
        QCOMPARE(QSettings().value(QStringLiteral("pantalla.tamano")).toDouble(), factor);
        QCOMPARE(recibida, nota);
    }

    void texto_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("0.8") << 0.8 << "80 % (lo más chico)";
        QTest::newRow("0.85") << 0.85 << "85 %";
        QTest::newRow("1.0") << 1.0 << "100 % (normal)";
        // The percentage is rounded, but "(normal)" is kept for 1.0 itself: 1.0000001 shows as 100
        // % without it.
        QTest::newRow("casi 1") << 1.0000001 << "100 %";
        QTest::newRow("1.1") << 1.1 << "110 %";
        QTest::newRow("1.25") << 1.25 << "125 % (lo más grande)";
    }
    void texto()
    {
        QFETCH(double, factor);
        QFETCH(QString, esperado);
        QCOMPARE(TamanoUI::texto(factor), esperado);
    }

    void menu()
    {
        QMenu m;
        TamanoUI::agregarMenu(m);
        const auto acciones = m.actions();
        QCOMPARE(acciones.size(), 4);
        QCOMPARE(acciones[0]->text(), QStringLiteral("Agrandar la app"));
        QCOMPARE(acciones[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        QVERIFY(acciones[3]->isSeparator());
        // The second action makes the app smaller, one step from 1.0 to 0.9; the order of the
        // actions is part of what is checked.
        acciones[1]->trigger();
        QCOMPARE(QSettings().value(QStringLiteral("pantalla.tamano")).toDouble(), 0.9);
    }
};

VRLN_TEST_MAIN(TstTamano)
#include "tst_tamano.moc"
