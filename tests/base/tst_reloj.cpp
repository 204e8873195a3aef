#include "base/programa.h"
#include "base/reloj.h"
#include "support/entorno.h"
#include "support/reloj_falso.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Counts itself out when the frame holding it is destroyed.
struct Testigo
{
    int* fuera;
    ~Testigo() { ++*fuera; }
};

// A detached wait, as the program's own work starts them: nobody holds its task.
QCoro::Task<> dormir(std::chrono::milliseconds espera, std::vector<std::optional<bool>>* respuestas, size_t i,
                     int* fuera)
{
    Testigo testigo{fuera};
    const bool cumplida = co_await Reloj::actual().esperar(espera);
    (*respuestas)[i] = cumplida;
}

} // namespace

// Clock waits end, with the answer that tells time passing from the program ending, and their
// frames end with them.
class TstReloj : public QObject
{
    Q_OBJECT

    std::unique_ptr<RelojFalso> m_falso;

    Reloj& reloj(bool falso)
    {
        if (falso)
            m_falso = std::make_unique<RelojFalso>();
        return Reloj::actual();
    }

private Q_SLOTS:
    void cleanup()
    {
        m_falso.reset();
        QCOMPARE(Reloj::esperasPendientes(), 0);
    }

    void alCerrarElProgramaLasEsperasTerminan_data()
    {
        QTest::addColumn<bool>("falso");
        QTest::newRow("reloj del sistema") << false;
        QTest::newRow("reloj de prueba") << true;
    }

    // Pending waits resume at once, with false, before the context's objects go; the one that ran
    // out before said true; every frame ends.
    void alCerrarElProgramaLasEsperasTerminan()
    {
        QFETCH(bool, falso);
        reloj(falso);
        std::vector<std::optional<bool>> respuestas(3);
        int fuera = 0;
        {
            Programa programa;
            dormir(10ms, &respuestas, 0, &fuera);
            dormir(1h, &respuestas, 1, &fuera);
            dormir(24h, &respuestas, 2, &fuera);
            QCOMPARE(Reloj::esperasPendientes(), 3);
            if (falso)
                m_falso->avanzar(10ms);
            else
                QTRY_VERIFY(respuestas[0].has_value());
            QCOMPARE(respuestas[0], std::optional<bool>(true));
            QCOMPARE(fuera, 1);
            QVERIFY(!respuestas[1] && !respuestas[2]);
        }
        QCOMPARE(respuestas[1], std::optional<bool>(false));
        QCOMPARE(respuestas[2], std::optional<bool>(false));
        QCOMPARE(fuera, 3);
        QCOMPARE(Reloj::esperasPendientes(), 0);
        if (falso)
            QCOMPARE(m_falso->esperando(), 0);
    }

    // A wait begun after the program context went (the next test's) waits as usual.
    void despuesDeAnularSeEsperaDeNuevo()
    {
        reloj(true);
        std::vector<std::optional<bool>> respuestas(2);
        int fuera = 0;
        dormir(5s, &respuestas, 0, &fuera);
        Reloj::anularEsperas();
        QCOMPARE(respuestas[0], std::optional<bool>(false));
        dormir(5s, &respuestas, 1, &fuera);
        QCOMPARE(m_falso->esperando(), 1);
        m_falso->avanzar(4s);
        QVERIFY(!respuestas[1]);
        m_falso->avanzar(1s);
        QCOMPARE(respuestas[1], std::optional<bool>(true));
        QCOMPARE(fuera, 2);
    }

    // A test clock that goes first calls its waits off too, instead of leaving them parked.
    void elRelojDePruebaAnulaLasSuyasAlIrse()
    {
        reloj(true);
        std::vector<std::optional<bool>> respuestas(1);
        int fuera = 0;
        dormir(1min, &respuestas, 0, &fuera);
        m_falso.reset();
        QCOMPARE(respuestas[0], std::optional<bool>(false));
        QCOMPARE(fuera, 1);
    }

    // A real timer that fires after its wait was called off resumes nothing a second time.
    void elTemporizadorDeUnaEsperaAnuladaNoReanuda()
    {
        std::vector<std::optional<bool>> respuestas(1);
        int fuera = 0;
        dormir(20ms, &respuestas, 0, &fuera);
        Reloj::anularEsperas();
        QCOMPARE(respuestas[0], std::optional<bool>(false));
        QTest::qWait(60);
        QCOMPARE(respuestas[0], std::optional<bool>(false));
        QCOMPARE(fuera, 1);
    }

    void nuncaAntesDeTiempo_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("0,12 s") << 120;
        QTest::newRow("0,3 s") << 300;
        QTest::newRow("0,35 s") << 350;
    }

    // The pauses the screens wait out are minimums ("0.3 s after the last key"): the system's clock
    // never resumes a wait early, whatever moment within the millisecond it was begun at.
    void nuncaAntesDeTiempo()
    {
        QFETCH(int, ms);
        for (int i = 0; i < 6; ++i) {
            QElapsedTimer desfase;
            desfase.start();
            while (desfase.nsecsElapsed() < i * 7'300'000)
                ;
            std::vector<std::optional<bool>> respuestas(1);
            int fuera = 0;
            QElapsedTimer t;
            t.start();
            dormir(std::chrono::milliseconds(ms), &respuestas, 0, &fuera);
            while (!respuestas[0])
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const qint64 pasado = t.nsecsElapsed();
            QVERIFY2(pasado >= qint64(ms) * 1'000'000, qPrintable(QStringLiteral("%1 ms").arg(pasado / 1e6)));
            QCOMPARE(respuestas[0], std::optional<bool>(true));
        }
    }
};

VRLN_TEST_MAIN(TstReloj)
#include "tst_reloj.moc"
