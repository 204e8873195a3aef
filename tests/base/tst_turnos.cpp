#include "base/turnos.h"
#include "support/entorno.h"
#include "support/esperar.h"

#include <QCoroTask>
#include <QTest>

#include <vector>

class TstTurnos : public QObject
{
    Q_OBJECT

    // Takes a turn, records that it holds it, and keeps it until `soltar` is set.
    static QCoro::Task<> usuario(Turnos& turnos, int n, std::vector<int>& orden)
    {
        co_await turnos.tomar();
        orden.push_back(n);
    }

private Q_SLOTS:
    void sirveHastaElCupoYLuegoEnOrden()
    {
        Turnos turnos(2);
        std::vector<int> orden;
        for (int i = 1; i <= 5; ++i)
            usuario(turnos, i, orden);
        QCOMPARE(orden, (std::vector<int>{1, 2}));
        QCOMPARE(turnos.libres(), 0);
        QCOMPARE(turnos.esperando(), 3);

        // A turn given back goes to the oldest waiter, never to a newcomer.
        turnos.soltar();
        usuario(turnos, 6, orden);
        QTRY_COMPARE(orden, (std::vector<int>{1, 2, 3}));
        turnos.soltar();
        turnos.soltar();
        QTRY_COMPARE(orden, (std::vector<int>{1, 2, 3, 4, 5}));
        turnos.soltar();
        QTRY_COMPARE(orden, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(turnos.esperando(), 0);

        for (int i = 0; i < 2; ++i)
            turnos.soltar();
        QCOMPARE(turnos.libres(), 2);
    }

    void soltarSinEsperaDevuelveElTurno()
    {
        Turnos turnos(1);
        std::vector<int> orden;
        usuario(turnos, 1, orden);
        QCOMPARE(turnos.libres(), 0);
        turnos.soltar();
        QCOMPARE(turnos.libres(), 1);
        usuario(turnos, 2, orden);
        QCOMPARE(orden, (std::vector<int>{1, 2}));
    }
};

VRLN_TEST_MAIN(TstTurnos)
#include "tst_turnos.moc"
