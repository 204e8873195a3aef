#include "base/esperas.h"
#include "support/entorno.h"
#include "support/esperar.h"

#include <QCoreApplication>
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

    static QCoro::Task<> esperarCitaEn(std::shared_ptr<Cita> cita, std::vector<bool>& respuestas)
    {
        co_await esperarCita(cita.get());
        respuestas.push_back(citaCumplida(*cita));
    }

private Q_SLOTS:
    void unaCitaSeReanudaUnaVez_data()
    {
        QTest::addColumn<bool>("cumplir");
        QTest::addColumn<bool>("luego");
        QTest::addColumn<bool>("anular");
        QTest::addColumn<bool>("esperada");
        QTest::newRow("cumplida") << true << false << false << true;
        QTest::newRow("cumplida desde el bucle") << true << true << false << true;
        QTest::newRow("anulada") << false << false << true << false;
        QTest::newRow("cumplida y anulada luego") << true << false << true << true;
        // The program ends before the event loop gets to it: called off, and only once.
        QTest::newRow("anulada antes del bucle") << true << true << true << false;
    }

    void unaCitaSeReanudaUnaVez()
    {
        QFETCH(bool, cumplir);
        QFETCH(bool, luego);
        QFETCH(bool, anular);
        QFETCH(bool, esperada);
        std::vector<bool> respuestas;
        auto cita = nuevaCita();
        esperarCitaEn(cita, respuestas);
        QCOMPARE(citasPendientes(), 1);
        if (cumplir)
            cumplirCita(cita, luego);
        QCOMPARE(respuestas.size(), size_t(cumplir && !luego ? 1 : 0));
        if (anular)
            anularCitas();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(respuestas, std::vector<bool>{esperada});
        QCOMPARE(citasPendientes(), 0);
        cumplirCita(cita, false);
        anularCita(cita);
        QCOMPARE(respuestas.size(), size_t(1));
    }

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

    // Called off, as its owner goes: each waiter resumes once with false, and a later wait does not
    // park at all.
    void anularReanudaConFalso()
    {
        Esperas esperas;
        std::vector<bool> respuestas;
        const auto esperar = [](Esperas& e, std::vector<bool>& r) -> QCoro::Task<> { r.push_back(co_await e); };
        esperar(esperas, respuestas);
        esperas.despertar();
        esperar(esperas, respuestas);
        esperar(esperas, respuestas);
        QCOMPARE(respuestas, std::vector<bool>{true});
        esperas.anular();
        QCOMPARE(respuestas, (std::vector<bool>{true, false, false}));
        QCOMPARE(esperas.cuantas(), 0);
        esperar(esperas, respuestas);
        QCOMPARE(respuestas.size(), size_t(4));
        QVERIFY(!respuestas.back());
        QCOMPARE(esperas.cuantas(), 0);
    }

    // The first waiter woken ends the owner of the waits: the next one still resumes, with its own
    // answer, and touches nothing of them (the sanitizer build sees any read of the freed waits).
    void lasEsperasSeVanAlDespertar()
    {
        auto esperas = std::make_unique<Esperas>();
        std::vector<bool> respuestas;
        const auto primera = [](std::unique_ptr<Esperas>& e, std::vector<bool>& r) -> QCoro::Task<> {
            const bool cumplida = co_await *e;
            r.push_back(cumplida);
            e.reset();
        };
        const auto segunda = [](Esperas& e, std::vector<bool>& r) -> QCoro::Task<> {
            const bool cumplida = co_await e;
            r.push_back(cumplida);
        };
        primera(esperas, respuestas);
        segunda(*esperas, respuestas);
        esperas->despertar();
        QVERIFY(!esperas);
        QCOMPARE(respuestas, (std::vector<bool>{true, true}));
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
