#include "base/prioridadociosa.h"
#include "support/entorno.h"
#include "support/hilos_ociosos.h"
#include "support/plazos.h"

#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <pthread.h>
#include <sched.h>

#include <memory>

namespace {

struct Planificacion
{
    int politica = -1;
    int prioridad = -1;
    friend bool operator==(const Planificacion&, const Planificacion&) = default;
};

Planificacion actual()
{
    Planificacion r;
    sched_param p{};
    if (pthread_getschedparam(pthread_self(), &r.politica, &p) == 0)
        r.prioridad = p.sched_priority;
    return r;
}

} // namespace

// The library's refreshes and the download manager's scans run through this helper on pool
// threads: inside it the thread must really be idle (SCHED_IDLE), and afterwards exactly as before.
class TstPrioridadOciosa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What is checked here is the scheduler's own class.
    void initTestCase() { m_delSistema = std::make_unique<prueba::PrioridadDelSistema>(); }
    void cleanupTestCase() { m_delSistema.reset(); }

    void enUnHiloDelPool()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        struct Visto
        {
            Planificacion antes;
            bool dentro = false;
            int respuesta = 0;
            Planificacion despues;
        };
        const Visto v = QtConcurrent::run(&pool, [] {
                            Visto r;
                            r.antes = actual();
                            r.respuesta = conPrioridadOciosa([&r] {
                                r.dentro = PrioridadOciosa::activa();
                                return 42;
                            });
                            r.despues = actual();
                            return r;
                        }).result();
        QCOMPARE(v.antes.politica, SCHED_OTHER);
        QVERIFY(v.dentro);
        QCOMPARE(v.respuesta, 42);
        QCOMPARE(v.despues, v.antes);
        // The same thread, handed out again by its pool, runs normally.
        QVERIFY(!QtConcurrent::run(&pool, [] { return PrioridadOciosa::activa(); }).result());
    }

    void anidada()
    {
        std::unique_ptr<QThread> hilo(QThread::create([this] {
            conPrioridadOciosa([this] {
                conPrioridadOciosa([] {});
                // Still idle: the inner one put back what it found.
                m_sigueOciosa = PrioridadOciosa::activa();
            });
            m_alFinal = PrioridadOciosa::activa();
        }));
        hilo->start();
        QVERIFY(hilo->wait(prueba::kPlazoCuelgue));
        QVERIFY(m_sigueOciosa);
        QVERIFY(!m_alFinal);
    }

    // Threads started meanwhile (a reading's parser) yield too.
    void hilosQueArranca()
    {
        std::unique_ptr<QThread> hilo(QThread::create([this] {
            conPrioridadOciosa([this] {
                std::unique_ptr<QThread> hijo(QThread::create([this] { m_hijoOcioso = PrioridadOciosa::activa(); }));
                hijo->start();
                hijo->wait();
            });
        }));
        hilo->start();
        QVERIFY(hilo->wait(prueba::kPlazoCuelgue));
        QVERIFY(m_hijoOcioso);
    }

    // With only the mark (as the suite runs), the work is still known to be idle work while the
    // thread's class stays as it was.
    void soloLaMarca()
    {
        PrioridadOciosa::usarLaDelSistema(false);
        struct Visto
        {
            Planificacion dentro;
            bool marcada = false;
            bool despues = true;
        };
        const Visto v = QtConcurrent::run([] {
                            Visto r;
                            conPrioridadOciosa([&r] {
                                r.dentro = actual();
                                r.marcada = PrioridadOciosa::activa();
                            });
                            r.despues = PrioridadOciosa::activa();
                            return r;
                        }).result();
        PrioridadOciosa::usarLaDelSistema(true);
        QCOMPARE(v.dentro.politica, SCHED_OTHER);
        QVERIFY(v.marcada);
        QVERIFY(!v.despues);
    }

private:
    std::unique_ptr<prueba::PrioridadDelSistema> m_delSistema;
    bool m_sigueOciosa = false;
    bool m_alFinal = true;
    bool m_hijoOcioso = false;
};

VRLN_TEST_MAIN(TstPrioridadOciosa)
#include "tst_prioridadociosa.moc"
