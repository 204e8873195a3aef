// The program's background pool stands apart from Qt's global one, which painting needs: Qt splits
// large translucent fills over the global pool and waits for them.
#include "base/enfondo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QWidget>
#include <QtConcurrent>

#include <atomic>

namespace {

// A window-sized translucent fill and a gradient: work Qt hands its pool.
class Lienzo : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(40, 30, 20, 128));
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, Qt::red);
        g.setColorAt(1, Qt::blue);
        p.fillRect(rect(), g);
        ++pintadas;
    }

public:
    int pintadas = 0;
};

} // namespace

class TstEnFondo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every worker of the background pool busy, work of the program waiting behind them: the window
    // still paints. Should painting need those workers, they let go after 10 s and say so.
    void pintaConElFondoOcupado()
    {
        QVERIFY(&enFondo() != QThreadPool::globalInstance());
        Lienzo lienzo;
        lienzo.resize(1240, 800);
        lienzo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lienzo));

        const int hilos = enFondo().maxThreadCount();
        QSemaphore ocupados;
        QSemaphore soltar;
        std::atomic_int porTiempo{0};
        for (int i = 0; i < hilos; ++i) {
            enFondo().start([&] {
                ocupados.release();
                if (!soltar.tryAcquire(1, 10000))
                    ++porTiempo;
            });
        }
        QVERIFY(ocupados.tryAcquire(hilos, 5000));
        QFuture<int> despues = QtConcurrent::run(&enFondo(), [] { return 7; });

        const int antes = lienzo.pintadas;
        lienzo.repaint();
        QCOMPARE(lienzo.pintadas, antes + 1);
        QVERIFY(!despues.isFinished());
        soltar.release(hilos);
        QCOMPARE(despues.result(), 7);
        enFondo().waitForDone();
        QCOMPARE(porTiempo.load(), 0);
    }
};

QTEST_MAIN(TstEnFondo)
#include "tst_enfondo.moc"
