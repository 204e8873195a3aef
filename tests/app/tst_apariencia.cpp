#include "support/captura.h"
#include "support/entorno.h"
#include "ui/apariencia.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

// The dark look as the member sees it on widgets the style draws itself.
class TstApariencia : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    // A disabled menu item is dimmed text alone: no light copy drawn under it, which smears on the
    // dark menu.
    void menuConOpcionApagada()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Activa"));
        menu.addAction(QStringLiteral("Apagada · no se puede ahora"))->setEnabled(false);
        menu.popup(QPoint(40, 40));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage imagen = menu.grab().toImage();
        prueba::guardarCaptura(QPixmap::fromImage(imagen), QStringLiteral("menu-opcion-apagada.png"));
        const QRect apagada = menu.actionGeometry(menu.actions().at(1));
        const int tope = qApp->palette().color(QPalette::Disabled, QPalette::Text).lightness() + 24;
        int claros = 0;
        for (int y = apagada.top(); y <= apagada.bottom(); ++y)
            for (int x = apagada.left(); x <= apagada.right(); ++x)
                claros += imagen.pixelColor(x, y).lightness() > tope ? 1 : 0;
        QCOMPARE(claros, 0);
        menu.close();
    }
};

VRLN_TEST_MAIN(TstApariencia)
#include "tst_apariencia.moc"
