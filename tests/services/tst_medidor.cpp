/*
 * Checks when a Medidor asks the fake service for today's counters and what it makes of each
 * reply. A test sets the reply, triggers a refresh and waits for the request to be counted; tests
 * about overlap and sign-out hold the reply back and release it by hand. Timed refreshes come from
 * moving the stopped clock, while the short real waits give an unwanted request the time to show
 * up. Each test gets a new environment and meter, and cleanup drops the meter first, as it works
 * on the environment's account.
 */
#include "base/turnos.h"
#include "services/medidor.h"
#include "support/calma.h"
#include "support/direcciones.h"
#include "support/esperar.h"
#include "support/textos.h"

#include "banco_miembro.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using prueba::J;

namespace {
const QString kHoy = ServicioMiembroFalso::kBase + QStringLiteral("/vdj/hoy");
} // namespace

// Today's download counters against the fake service, on a stopped fake clock.
class TstMedidor : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<MiembroEnServicio> m_e;
    std::unique_ptr<Medidor> m_m;

    int pedidas() const { return static_cast<int>(m_servicio.recibidasEn(kHoy).size()); }
    void responder(const QByteArray& json) { m_e->miembro.hoy = QJsonDocument::fromJson(json).object(); }
    // One refresh, answered.
    void refrescar(Medidor& m)
    {
        // Taken first so the helper works at any point in a test. Call it with no request under
        // way: a refresh made during another waits its turn.
        const int antes = pedidas();
        m.refrescar();
        QTRY_COMPARE(pedidas(), antes + 1);
        // Let the reply land (whether or not it changes anything).
        QVERIFY(prueba::calma());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    void init()
    {
        m_e = std::make_unique<MiembroEnServicio>(m_servicio);
        QVERIFY(m_e->b.leida && m_e->b.cuenta.dentro());
        // The false means this is not the Ostrial edition, which would never ask.
        m_m = std::make_unique<Medidor>(m_e->b.cuenta, false);
    }
    void cleanup()
    {
        // A test that stopped midway may leave a reply held, and its turn would stay taken: the
        // wait below could not reach four.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_m.reset();
        m_e.reset();
    }

    // The authenticated GET: the member's token and "app" = 1.
    void pideConSesion()
    {
        responder(J("{'sin_limite':12,'con_limite':8,'tope':10,'reinicia_en':7500}"));
        refrescar(*m_m);
        const PeticionRecibida p = m_servicio.ultima(kHoy);
        QCOMPARE(p.metodo, QStringLiteral("GET"));
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("access_token")), QStringLiteral("a"));
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("app")), QStringLiteral("1"));
        QVERIFY(m_m->listo());
        QCOMPARE(m_m->sinLimite(), 12);
        QCOMPARE(m_m->conLimite(), 8);
        QCOMPARE(m_m->tope(), 10);
        // The reply gives seconds from now and the meter keeps a point in time. The exact match
        // works because the clock stands still.
        QCOMPARE(m_m->reinicia(), std::optional<QDateTime>(m_e->reloj.ahora().addSecs(7500)));
    }

    void lectura_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QList<qint64>>("esperado");
        // The five values are sin_limite, con_limite, tope, pase_usadas and pase_tope; those
        // missing from the reply read as 0.
        QTest::newRow("números") << J("{'sin_limite':3,'con_limite':2,'tope':1}") << QList<qint64>{3, 2, 1, 0, 0};
        QTest::newRow("textos numéricos") << J("{'sin_limite':'3','con_limite':'8','tope':'+10'}") << QList<qint64>{3, 8, 10, 0, 0};
        QTest::newRow("texto no numérico") << J("{'sin_limite':'tres','con_limite':'ocho','tope':null}") << QList<qint64>{0, 0, 0, 0, 0};
        // An empty object still counts as a reply: the zeros are accepted and the meter is ready.
        QTest::newRow("nada") << J("{}") << QList<qint64>{0, 0, 0, 0, 0};
        QTest::newRow("con pase") << J("{'sin_limite':1,'pase_usadas':4,'pase_tope':'50'}") << QList<qint64>{1, 0, 0, 4, 50};
    }
    void lectura()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QList<qint64>, esperado);
        responder(respuesta);
        refrescar(*m_m);
        QVERIFY(m_m->listo());
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<qint64>{m_m->sinLimite(), m_m->conLimite(), m_m->tope(), m_m->paseUsadas(), m_m->paseTope()}),
                 esperado);
        QVERIFY(!m_m->reinicia());
    }

    // Minutes truncated toward zero, from the reply's seconds and the same stopped clock.
    void faltaParaReinicio_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("esperado");
        // 7500 / 60 = 125 minutes, which is 2 hours and 5 minutes.
        QTest::newRow("125 min") << J("{'reinicia_en':7500}") << QStringLiteral("2 h 5 min");
        QTest::newRow("60 min") << J("{'reinicia_en':3600}") << QStringLiteral("1 h 0 min");
        // 3599 / 60 is just under 60 and is cut to 59, so the hours part is left out.
        QTest::newRow("59 min y pico") << J("{'reinicia_en':3599}") << QStringLiteral("59 min");
        QTest::newRow("medio minuto") << J("{'reinicia_en':30}") << QStringLiteral("0 min");
        QTest::newRow("ya pasó") << J("{'reinicia_en':-300}") << QStringLiteral("0 min");
        QTest::newRow("texto") << J("{'reinicia_en':'120'}") << QStringLiteral("2 min");
        // No reset time gives an empty text, not 0 min; the same holds before the first reply.
        QTest::newRow("sin hora") << J("{'tope':10}") << QString();
    }
    void faltaParaReinicio()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, esperado);
        QCOMPARE(m_m->faltaParaReinicio(m_e->reloj.ahora()), QString());
        responder(respuesta);
        refrescar(*m_m);
        QCOMPARE(m_m->faltaParaReinicio(m_e->reloj.ahora()), esperado);
    }

    // Three calls during a request lead to exactly one more.
    void unaALaVez()
    {
        m_e->miembro.retenerHoy = true;
        m_m->refrescar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_m->refrescar();
        m_m->refrescar();
        m_m->refrescar();
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(), 1);
        m_servicio.soltarRetenidas();
        // Releasing the first reply lets the remembered refresh go out, and it is held in turn
        // because retenerHoy is still set.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(pedidas(), 2);
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(), 2);
    }

    // Another status keeps the last counters.
    void errorGuardaLoAnterior()
    {
        responder(J("{'sin_limite':12,'con_limite':8,'tope':10,'reinicia_en':7500}"));
        refrescar(*m_m);
        m_e->miembro.estadoHoy = 503;
        // The error carries a readable body with other numbers, so 8 and 10 below show that it was
        // ignored.
        responder(J("{'sin_limite':1,'con_limite':1,'tope':1}"));
        QSignalSpy cambios(m_m.get(), &Medidor::cambiado);
        refrescar(*m_m);
        QCOMPARE(cambios.size(), 0);
        QVERIFY(m_m->listo());
        QCOMPARE(m_m->conLimite(), 8);
        QCOMPARE(m_m->tope(), 10);
    }

    // A refresh now and every 300 s; a second start adds no second timer.
    void arrancarCadaCincoMinutos()
    {
        m_m->arrancar();
        QTRY_COMPARE(pedidas(), 1);
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_m->arrancar();
        QTRY_COMPARE(pedidas(), 2);
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_e->reloj.avanzar(299s);
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(), 2);
        m_e->reloj.avanzar(1s);
        QTRY_COMPARE(pedidas(), 3);
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_e->reloj.avanzar(300s);
        QTRY_COMPARE(pedidas(), 4);
        // A second timer would call refresh twice at each tick and the extra call would send one
        // more request, taking the count past 4.
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(), 4);
    }

    // The Ostrial edition never asks, though its timer runs.
    void ostrialNuncaPide()
    {
        Medidor ostrial(m_e->b.cuenta, true);
        ostrial.arrancar();
        ostrial.refrescar();
        m_e->reloj.avanzar(300s);
        QTest::qWait(50);
        QCOMPARE(pedidas(), 0);
        QVERIFY(!ostrial.listo());
    }

    // A sign-out clears the counters; a reply for the member who left is dropped; signed out
    // nothing is asked.
    void salirBorra()
    {
        responder(J("{'sin_limite':12,'con_limite':8,'tope':10,'reinicia_en':7500}"));
        refrescar(*m_m);
        m_e->miembro.retenerHoy = true;
        m_m->refrescar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QSignalSpy cambios(m_m.get(), &Medidor::cambiado);
        m_e->b.cuenta.salir();
        // Checked without waiting: the counters are cleared and the signal sent within salir
        // itself.
        QCOMPARE(cambios.size(), 1);
        QVERIFY(!m_m->listo());
        QCOMPARE((QList<qint64>{m_m->sinLimite(), m_m->conLimite(), m_m->tope()}), (QList<qint64>{0, 0, 0}));
        QVERIFY(!m_m->reinicia());
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTest::qWait(50);
        QVERIFY(!m_m->listo());
        m_m->refrescar();
        m_e->reloj.avanzar(300s);
        QTest::qWait(50);
        // Still the two from before the sign-out: the one answered and the one held.
        QTRY_COMPARE(pedidas(), 2);
    }
};

VRLN_TEST_MAIN(TstMedidor)
#include "tst_medidor.moc"
