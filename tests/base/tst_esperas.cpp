#include "base/esperas.h"
#include "support/entorno.h"
#include "support/esperar.h"

#include <QCoroTask>
#include <QTest>

#include <vector>

// The one awaiter that parks a coroutine, and the list of waiters woken in order.
class TstEsperas : public QObject
{
    Q_OBJECT

    static QCoro::Task<> esperar(Esperas& esperas, int n, std::vector<int>& orden)
    {
        co_await esperas;
        orden.push_back(n);
    }

private Q_SLOTS:
    void esperasEnOrdenUnaVezCadaUna()
    {
        Esperas esperas;
        std::vector<int> orden;
        for (int i = 1; i <= 3; ++i)
            esperar(esperas, i, orden);
        QCOMPARE(esperas.cuantas(), 3);
        QVERIFY(orden.empty());
        esperas.despertar();
        QCOMPARE(orden, (std::vector<int>{1, 2, 3}));
        QCOMPARE(esperas.cuantas(), 0);
        esperas.despertar();
        QCOMPARE(orden.size(), size_t(3));
    }

    void aparcadoListoNoSuspende()
    {
        bool listo = true;
        std::coroutine_handle<> guardado;
        int pasos = 0;
        const auto correr = [&]() -> QCoro::Task<> {
            bool* l = &listo;
            std::coroutine_handle<>* g = &guardado;
            co_await aparcarSalvo([l] { return *l; }, [g](std::coroutine_handle<> mango) { *g = mango; });
            ++pasos;
        };
        auto a = correr();
        QCOMPARE(pasos, 1);
        QVERIFY(!guardado);

        listo = false;
        auto b = correr();
        QCOMPARE(pasos, 1);
        QVERIFY(guardado);
        // Woken from the event loop, not from inside the call.
        reanudarLuego(guardado);
        QCOMPARE(pasos, 1);
        QTRY_COMPARE(pasos, 2);
        QVERIFY(prueba::terminar(std::move(b)));
    }
};

VRLN_TEST_MAIN(TstEsperas)
#include "tst_esperas.moc"
