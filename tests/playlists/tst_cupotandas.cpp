#include "base/anotar.h"
#include "base/esperas.h"
#include "playlists/cupotandas.h"
#include "support/entorno.h"

#include <QCoroTask>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Takes a turn, writes down when it got it, and keeps it until woken.
QCoro::Task<> tomador(CupoTandas& cupo, int n, QList<int>& orden, std::shared_ptr<Esperas> soltar)
{
    const Turnos::Turno turno = co_await cupo.tomar();
    orden << n;
    co_await *soltar;
}

} // namespace

// The two turns the offline copies' downloads share: first come, first served, and never more than
// two free whatever is given back.
class TstCupoTandas : public QObject
{
    Q_OBJECT
    QStringList m_log;

private Q_SLOTS:
    void init()
    {
        m_log.clear();
        fijarDestinoAnotar([this](const QString& t) { m_log << t; });
    }
    void cleanup() { fijarDestinoAnotar(nullptr); }

    void dosALaVezYLosDemasEnOrden()
    {
        CupoTandas cupo;
        QList<int> orden;
        std::vector<std::shared_ptr<Esperas>> soltar;
        for (int i = 0; i < 5; ++i) {
            soltar.push_back(std::make_shared<Esperas>());
            tomador(cupo, i, orden, soltar.back());
        }
        // The first two at once; the rest wait without touching the free turns.
        QCOMPARE(orden, (QList<int>{0, 1}));
        QCOMPARE(cupo.libres(), 0);
        QCOMPARE(cupo.esperando(), 3);
        // Each turn given back goes to the oldest waiter; the free turns stay at 0 meanwhile.
        soltar[1]->despertar();
        QTRY_COMPARE(orden, (QList<int>{0, 1, 2}));
        QCOMPARE(cupo.libres(), 0);
        soltar[0]->despertar();
        QTRY_COMPARE(orden, (QList<int>{0, 1, 2, 3}));
        soltar[3]->despertar();
        QTRY_COMPARE(orden, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(cupo.esperando(), 0);
        // The last two given back with nobody waiting: both turns free again.
        soltar[2]->despertar();
        soltar[4]->despertar();
        QTRY_COMPARE(cupo.libres(), CupoTandas::kTurnos);
        QVERIFY(m_log.isEmpty());
    }

    // Giving back a turn nobody holds is the program's mistake: logged and ignored, so three downloads
    // can never run at once.
    void soltarSinTurnoNoCreaOtro()
    {
        CupoTandas cupo;
        cupo.soltar();
        QCOMPARE(cupo.libres(), CupoTandas::kTurnos);
        QCOMPARE(m_log.size(), 1);
        QVERIFY2(m_log.first().startsWith(QStringLiteral("Error del programa")), qPrintable(m_log.first()));

        // By hand, a turn taken and given back twice: the second is the same mistake.
        QList<int> orden;
        auto soltar = std::make_shared<Esperas>();
        tomador(cupo, 0, orden, soltar);
        QCOMPARE(cupo.libres(), 1);
        cupo.soltar();
        QCOMPARE(cupo.libres(), 2);
        cupo.soltar();
        QCOMPARE(cupo.libres(), 2);
        QCOMPARE(m_log.size(), 2);
        // The holder's own Turno, given back later, finds both free and changes nothing.
        soltar->despertar();
        QCOMPARE(cupo.libres(), 2);
    }
};

VRLN_TEST_MAIN(TstCupoTandas)
#include "tst_cupotandas.moc"
