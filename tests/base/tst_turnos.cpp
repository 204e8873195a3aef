#include "base/esperas.h"
#include "base/programa.h"
#include "base/turnos.h"
#include "support/entorno.h"
#include "support/esperar.h"

#include <QCoroTask>
#include <QTest>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace {

// A bare coroutine whose frame the test can destroy while it is suspended, as a cancellation would.
struct Corrutina
{
    struct promise_type
    {
        Corrutina get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> mango;
};

Corrutina tomarYEsperar(Turnos& turnos, Esperas& seguir, int& pasos)
{
    const Turnos::Turno turno = co_await turnos.tomar();
    ++pasos;
    co_await seguir;
    ++pasos;
}

} // namespace

class TstTurnos : public QObject
{
    Q_OBJECT

    // Takes a turn, records that it holds it, and keeps it in `tomados` until the test drops it.
    static QCoro::Task<> usuario(Turnos& turnos, int n, std::vector<int>& orden,
                                 std::vector<Turnos::Turno>& tomados)
    {
        Turnos::Turno turno = co_await turnos.tomar();
        orden.push_back(n);
        tomados.push_back(std::move(turno));
    }

    // Gives back the oldest turn held.
    static void soltarPrimero(std::vector<Turnos::Turno>& tomados)
    {
        tomados.erase(tomados.begin());
    }

    // Holds a turn while it waits for `seguir`, and leaves early when `temprano` says so.
    static QCoro::Task<> conSalidaTemprana(Turnos& turnos, Esperas& seguir, bool temprano)
    {
        const Turnos::Turno turno = co_await turnos.tomar();
        if (temprano)
            co_return;
        co_await seguir;
    }

private Q_SLOTS:
    void sirveHastaElCupoYLuegoEnOrden()
    {
        Turnos turnos(2);
        std::vector<int> orden;
        std::vector<Turnos::Turno> tomados;
        for (int i = 1; i <= 5; ++i)
            usuario(turnos, i, orden, tomados);
        QCOMPARE(orden, (std::vector<int>{1, 2}));
        QCOMPARE(turnos.libres(), 0);
        QCOMPARE(turnos.esperando(), 3);

        // A turn given back goes to the oldest waiter, never to a newcomer.
        soltarPrimero(tomados);
        usuario(turnos, 6, orden, tomados);
        QTRY_COMPARE(orden, (std::vector<int>{1, 2, 3}));
        soltarPrimero(tomados);
        soltarPrimero(tomados);
        QTRY_COMPARE(orden, (std::vector<int>{1, 2, 3, 4, 5}));
        soltarPrimero(tomados);
        QTRY_COMPARE(orden, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(turnos.esperando(), 0);

        tomados.clear();
        QCOMPARE(turnos.libres(), 2);
    }

    void soltarSinEsperaDevuelveElTurno()
    {
        Turnos turnos(1);
        std::vector<int> orden;
        std::vector<Turnos::Turno> tomados;
        usuario(turnos, 1, orden, tomados);
        QCOMPARE(turnos.libres(), 0);
        tomados.clear();
        QCOMPARE(turnos.libres(), 1);
        usuario(turnos, 2, orden, tomados);
        QCOMPARE(orden, (std::vector<int>{1, 2}));
    }

    void unTurnoSeDevuelveUnaSolaVez()
    {
        Turnos turnos(2);
        std::vector<int> orden;
        std::vector<Turnos::Turno> tomados;
        usuario(turnos, 1, orden, tomados);
        usuario(turnos, 2, orden, tomados);
        QCOMPARE(turnos.libres(), 0);

        // Moved: only the new holder gives it back.
        Turnos::Turno movido = std::move(tomados.front());
        QVERIFY(!tomados.front());
        tomados.erase(tomados.begin());
        QCOMPARE(turnos.libres(), 0);
        QVERIFY(movido);
        movido.soltar();
        QCOMPARE(turnos.libres(), 1);
        movido.soltar();
        QCOMPARE(turnos.libres(), 1);
        movido = std::move(tomados.front());
        tomados.clear();
        QCOMPARE(turnos.libres(), 1);
        // Assigned over: the turn it held goes back.
        movido = Turnos::Turno();
        QCOMPARE(turnos.libres(), 2);
    }

    void soltarDeMasNoCreaTurnos()
    {
        Turnos turnos(2);
        turnos.soltar();
        turnos.soltar();
        turnos.soltar();
        QCOMPARE(turnos.libres(), 2);
        std::vector<int> orden;
        std::vector<Turnos::Turno> tomados;
        for (int i = 1; i <= 3; ++i)
            usuario(turnos, i, orden, tomados);
        QCOMPARE(orden, (std::vector<int>{1, 2}));
        QCOMPARE(turnos.esperando(), 1);
        // The waiter gets its turn before the test's locals go away.
        tomados.clear();
        QTRY_COMPARE(orden, (std::vector<int>{1, 2, 3}));
        tomados.clear();
        QCOMPARE(turnos.libres(), 2);
    }

    void seDevuelveEnCadaSalida_data()
    {
        QTest::addColumn<bool>("temprano");
        QTest::newRow("al final") << false;
        QTest::newRow("salida temprana") << true;
    }
    void seDevuelveEnCadaSalida()
    {
        QFETCH(bool, temprano);
        Turnos turnos(1);
        Esperas seguir;
        auto tarea = conSalidaTemprana(turnos, seguir, temprano);
        QCOMPARE(turnos.libres(), temprano ? 1 : 0);
        seguir.despertar();
        QVERIFY(prueba::terminar(std::move(tarea)));
        QCOMPARE(turnos.libres(), 1);
    }

    void seDevuelveAlCancelar()
    {
        Turnos turnos(1);
        Esperas seguir;
        int pasos = 0;
        Corrutina c = tomarYEsperar(turnos, seguir, pasos);
        QCOMPARE(pasos, 1);
        QCOMPARE(turnos.libres(), 0);
        // The frame destroyed while it waits: its turn comes back with it.
        c.mango.destroy();
        QCOMPARE(turnos.libres(), 1);
        QCOMPARE(pasos, 1);
    }

    // An owner that goes lets its waiters leave: each gets an empty turn at once, the one a turn
    // was already passed to as well (no event loop may come to resume it), as does whoever asks
    // afterwards, while the turn already held stays held.
    void anularDejaIrALosQueEsperan()
    {
        Turnos turnos(1);
        std::vector<int> orden;
        std::vector<Turnos::Turno> tomados;
        for (int n = 0; n <= 3; ++n)
            usuario(turnos, n, orden, tomados);
        // The first turn passes to 1, whose resumption waits for the event loop.
        soltarPrimero(tomados);
        QCOMPARE(turnos.esperando(), 2);
        turnos.anular();
        QCOMPARE(turnos.esperando(), 0);
        QCOMPARE(orden, (std::vector<int>{0, 1, 2, 3}));
        QCOMPARE(tomados.size(), size_t(3));
        QVERIFY(!tomados[0]);
        QVERIFY(!tomados[1]);
        QVERIFY(!tomados[2]);
        // The hand-over still on its way resumes nobody a second time.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(orden.size(), size_t(4));
        usuario(turnos, 4, orden, tomados);
        QCOMPARE(orden.back(), 4);
        QVERIFY(!tomados.back());
        tomados.clear();
        QCOMPARE(turnos.libres(), 1);
    }

    // The end of the program context lets every waiter go while what they belong to still stands,
    // with no event loop to hand turns over: the one a turn was already passed to resumes with it,
    // those queued with none, each once; nobody queues meanwhile, and every turn comes back.
    void elFinDelProgramaDejaIrATodos()
    {
        auto programa = std::make_unique<Programa>();
        Turnos turnos(1);
        std::vector<int> orden;
        std::vector<Turnos::Turno> tomados;
        for (int n = 1; n <= 3; ++n)
            usuario(turnos, n, orden, tomados);
        // Passed to the second, whose resumption waits for the event loop.
        soltarPrimero(tomados);
        QCOMPARE(turnos.esperando(), 1);
        programa.reset();
        QCOMPARE(orden, (std::vector<int>{1, 2, 3}));
        QCOMPARE(tomados.size(), size_t(2));
        QVERIFY(tomados[0]);
        QVERIFY(!tomados[1]);
        QCOMPARE(turnos.esperando(), 0);
        // The hand-over still on its way resumes nobody a second time.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(orden.size(), size_t(3));
        tomados.clear();
        QCOMPARE(turnos.libres(), 1);
        // Once the context has gone, turns are served as before.
        usuario(turnos, 4, orden, tomados);
        usuario(turnos, 5, orden, tomados);
        QCOMPARE(orden, (std::vector<int>{1, 2, 3, 4}));
        QCOMPARE(turnos.esperando(), 1);
        tomados.clear();
        QTRY_COMPARE(orden, (std::vector<int>{1, 2, 3, 4, 5}));
        QVERIFY(tomados.back());
    }

    // While the program context ends, a turn asked for is answered at once, and empty.
    void alCerrarNadieHaceFila()
    {
        Turnos turnos(1);
        std::vector<int> orden;
        std::vector<Turnos::Turno> tomados;
        usuario(turnos, 1, orden, tomados);
        cerrarCitas(true);
        usuario(turnos, 2, orden, tomados);
        cerrarCitas(false);
        QCOMPARE(orden, (std::vector<int>{1, 2}));
        QVERIFY(tomados[0]);
        QVERIFY(!tomados[1]);
        QCOMPARE(turnos.esperando(), 0);
        tomados.clear();
        QCOMPARE(turnos.libres(), 1);
    }

    void unTurnoPuedeSobrevivirASusTurnos()
    {
        auto turnos = std::make_unique<Turnos>(1);
        std::vector<int> orden;
        std::vector<Turnos::Turno> tomados;
        usuario(*turnos, 1, orden, tomados);
        usuario(*turnos, 2, orden, tomados);
        QCOMPARE(turnos->esperando(), 1);
        // Handed to the waiter, whose resumption is still on its way when the owner goes away.
        soltarPrimero(tomados);
        turnos.reset();
        QTRY_COMPARE(orden, (std::vector<int>{1, 2}));
        QCOMPARE(tomados.size(), size_t(1));
        QVERIFY(tomados.front());
        // Giving it back now touches nothing that is gone.
        tomados.clear();
    }
};

VRLN_TEST_MAIN(TstTurnos)
#include "tst_turnos.moc"
