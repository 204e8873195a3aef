#include "cableado/primercuadro.h"
#include "support/entorno.h"

#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <optional>

using namespace std::chrono_literals;

namespace {

// A window that remembers how many frames it had drawn when the waiting work ran.
class Ventana : public QWidget
{
public:
    int cuadros = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++cuadros; }
};

} // namespace

class TstPrimerCuadro : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void esperaAlPrimerCuadro_data()
    {
        QTest::addColumn<bool>("mostrada");
        QTest::addColumn<int>("limiteMs");
        QTest::addColumn<int>("cuadrosAntes");
        // Shown: the work runs behind the first frame, long before the bound.
        QTest::newRow("mostrada") << true << 60000 << 1;
        // Never drawn: the bound lets the launch go on without a frame.
        QTest::newRow("oculta") << false << 50 << 0;
    }
    void esperaAlPrimerCuadro()
    {
        QFETCH(bool, mostrada);
        QFETCH(int, limiteMs);
        QFETCH(int, cuadrosAntes);
        Ventana ventana;
        ventana.resize(200, 100);
        int veces = 0;
        std::optional<int> cuadrosAlCorrer;
        new cableado::PrimerCuadro(
            ventana,
            [&] {
                ++veces;
                cuadrosAlCorrer = ventana.cuadros;
            },
            std::chrono::milliseconds(limiteMs));
        if (mostrada)
            ventana.show();
        QCOMPARE(veces, 0);
        QTRY_COMPARE(veces, 1);
        QCOMPARE(cuadrosAlCorrer, std::optional<int>(cuadrosAntes));
        // Once only: later frames and the bound passing change nothing.
        ventana.update();
        QTest::qWait(limiteMs < 1000 ? limiteMs * 2 : 100);
        QCOMPARE(veces, 1);
    }
};

VRLN_TEST_MAIN(TstPrimerCuadro)
#include "tst_primercuadro.moc"
