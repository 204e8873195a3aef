#include "base/turnos.h"
#include "services/mensajes.h"
#include "support/direcciones.h"
#include "support/esperar.h"
#include "support/textos.h"

#include "banco_miembro.h"

#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using prueba::J;

namespace {
const QString kMensajes = ServicioMiembroFalso::kBase + QStringLiteral("/app/mensajes");
} // namespace

// The staff's messages against the fake service, on a fake clock: the polls, the queue and its
// order, the read marks, the answers, and what a sign-out forgets.
class TstMensajes : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<MiembroEnServicio> m_e;
    std::unique_ptr<Mensajes> m_m;

    int polls() const { return static_cast<int>(m_servicio.recibidasEn(kMensajes).size()); }
    QString actual() const { return m_m->actual() ? m_m->actual()->id : QStringLiteral("-"); }
    void revisar() { QVERIFY(prueba::terminar(m_m->revisar())); }
    void esperarLeidos(int n) { QTRY_COMPARE(m_e->miembro.leidos.size(), n); }
    void mensajes(std::initializer_list<const char*> lista)
    {
        m_e->miembro.mensajes.clear();
        for (const char* id : lista)
            m_e->miembro.mensajes << ServicioMiembroFalso::mensaje(QString::fromLatin1(id), QStringLiteral("Hola"));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    void init()
    {
        m_e = std::make_unique<MiembroEnServicio>(m_servicio);
        QVERIFY(m_e->b.leida && m_e->b.cuenta.dentro());
        m_m = std::make_unique<Mensajes>(m_e->b.cuenta, m_e->b.nucleo.avisos);
    }
    void cleanup()
    {
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_m.reset();
        m_e.reset();
    }

    // A poll at once and every 60 s; a second start adds no second timer.
    void arrancarSondeaCadaMinuto()
    {
        m_m->arrancar();
        m_m->arrancar();
        QTRY_COMPARE(polls(), 1);
        const PeticionRecibida p = m_servicio.ultima(kMensajes);
        QCOMPARE(p.metodo, QStringLiteral("POST"));
        QCOMPARE(p.formulario, (QList<QPair<QString, QString>>{{QStringLiteral("v"), QStringLiteral("1")}}));
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("access_token")), QStringLiteral("a"));
        m_e->reloj.avanzar(59s);
        QTest::qWait(50);
        QTRY_COMPARE(polls(), 1);
        m_e->reloj.avanzar(1s);
        QTRY_COMPARE(polls(), 2);
        m_e->reloj.avanzar(60s);
        QTRY_COMPARE(polls(), 3);
        QTest::qWait(50);
        QTRY_COMPARE(polls(), 3);
    }

    // Signed out the timer goes on and nothing is asked.
    void sinSesionNoPide()
    {
        m_m->arrancar();
        QTRY_COMPARE(polls(), 1);
        m_e->b.cuenta.salir();
        m_e->reloj.avanzar(60s);
        m_e->reloj.avanzar(60s);
        QTest::qWait(50);
        QTRY_COMPARE(polls(), 1);
    }

    // A reply A, B, C shows C, then B 0.4 s after C is closed, then A; each close marks its message read.
    void unoALaVezDelUltimoAlPrimero()
    {
        mensajes({"A", "B", "C"});
        QSignalSpy atencion(m_m.get(), &Mensajes::atencion);
        revisar();
        QCOMPARE(actual(), QStringLiteral("C"));
        QCOMPARE(atencion.size(), 1);
        m_m->cerrar();
        QCOMPARE(actual(), QStringLiteral("-"));
        esperarLeidos(1);
        m_e->reloj.avanzar(399ms);
        QCOMPARE(actual(), QStringLiteral("-"));
        m_e->reloj.avanzar(1ms);
        QCOMPARE(actual(), QStringLiteral("B"));
        QCOMPARE(atencion.size(), 2);
        m_m->cerrar();
        // Each mark goes on its own request: waited for here, so they reach the service in order.
        esperarLeidos(2);
        m_e->reloj.avanzar(400ms);
        QCOMPARE(actual(), QStringLiteral("A"));
        m_m->cerrar();
        m_e->reloj.avanzar(400ms);
        QCOMPARE(actual(), QStringLiteral("-"));
        esperarLeidos(3);
        QCOMPARE(m_e->miembro.leidos, prueba::textos({"C", "B", "A"}));
        QCOMPARE(atencion.size(), 3);
    }

    void entradas_data()
    {
        QTest::addColumn<QByteArray>("lista");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("leído se salta") << J("[{'id':'1','leido':true,'texto':'x'}]") << QStringLiteral("-");
        QTest::newRow("leído falso se muestra") << J("[{'id':'1','leido':false,'texto':'x','de':'Ana','fecha':'hoy'}]")
                                               << QStringLiteral("1|hoy|Ana|x");
        QTest::newRow("sin leído se muestra") << J("[{'id':'1','texto':'x'}]") << QStringLiteral("1||Vireluna|x");
        QTest::newRow("leído no booleano se muestra") << J("[{'id':'1','leido':1,'texto':'x'}]") << QStringLiteral("1||Vireluna|x");
        QTest::newRow("id numérico nunca") << J("[{'id':1,'texto':'x'}]") << QStringLiteral("-");
        QTest::newRow("id vacío nunca") << J("[{'id':'','texto':'x'}]") << QStringLiteral("-");
        QTest::newRow("de no es texto") << J("[{'id':'1','de':5}]") << QStringLiteral("1||Vireluna|");
        QTest::newRow("una entrada no es objeto") << J("[{'id':'1'},7]") << QStringLiteral("-");
    }
    void entradas()
    {
        QFETCH(QByteArray, lista);
        QFETCH(QString, esperado);
        m_servicio.ruta(QStringLiteral("POST"), kMensajes, RespuestaFalsa::crudo("{\"mensajes\":" + lista + "}"));
        revisar();
        const QString visto = m_m->actual() ? QStringList{m_m->actual()->id, m_m->actual()->fecha, m_m->actual()->de,
                                                          m_m->actual()->texto}.join(u'|')
                                            : QStringLiteral("-");
        QCOMPARE(visto, esperado);
    }

    // A failed poll changes nothing and says nothing.
    void pollFallido_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("500") << 500 << J("{'mensajes':[{'id':'1'}]}");
        QTest::newRow("no es objeto") << 200 << QByteArray("[1,2]");
    }
    void pollFallido()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        m_servicio.ruta(QStringLiteral("POST"), kMensajes, RespuestaFalsa::crudo(cuerpo, estado));
        QSignalSpy cambios(m_m.get(), &Mensajes::actualChanged);
        revisar();
        QCOMPARE(cambios.size(), 0);
        QVERIFY(m_e->b.nucleo.avisos.nota() == std::nullopt);
    }

    // A message listed unread on every poll is shown once per run; later polls queue behind.
    void unaVezPorEjecucion()
    {
        mensajes({"A"});
        revisar();
        revisar();
        QCOMPARE(actual(), QStringLiteral("A"));
        mensajes({"N", "A"});
        revisar();
        m_m->cerrar();
        esperarLeidos(1);
        // The service lost the mark: A is unread still, but not shown again in this run.
        m_e->miembro.mensajes = {ServicioMiembroFalso::mensaje(QStringLiteral("A"), QStringLiteral("Hola"))};
        m_e->reloj.avanzar(400ms);
        QCOMPARE(actual(), QStringLiteral("N"));
        m_m->cerrar();
        revisar();
        m_e->reloj.avanzar(400ms);
        QCOMPARE(actual(), QStringLiteral("-"));
    }

    // Blanks and one character only close (and mark read); two characters or more are sent.
    void contestarCorto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacía") << QString();
        QTest::newRow("blancos") << QStringLiteral(" \t\n ");
        QTest::newRow("una letra entre blancos") << QStringLiteral("\n a \t");
        QTest::newRow("un emoji") << QStringLiteral("👍");
        QTest::newRow("letra y acento combinado") << QStringLiteral("e\u0301");
    }
    void contestarCorto()
    {
        QFETCH(QString, texto);
        mensajes({"A", "B"});
        revisar();
        QCOMPARE(actual(), QStringLiteral("B"));
        QCOMPARE(prueba::terminar(m_m->contestar(texto)), std::optional<bool>(true));
        QCOMPARE(actual(), QStringLiteral("-"));
        esperarLeidos(1);
        QVERIFY(m_e->miembro.comentarios.isEmpty());
        m_e->reloj.avanzar(400ms);
        QCOMPARE(actual(), QStringLiteral("A"));
    }

    void contestarEnvia()
    {
        mensajes({"A"});
        revisar();
        QCOMPARE(prueba::terminar(m_m->contestar(QStringLiteral("  ¡Gracias, equipo!\n"))), std::optional<bool>(true));
        QCOMPARE(m_e->miembro.comentarios.size(), 1);
        const QList<QPair<QString, QString>> esperados{
            {QStringLiteral("tipo"), QStringLiteral("otro")},
            {QStringLiteral("mensaje"), QStringLiteral("¡Gracias, equipo!")},
            {QStringLiteral("version"), informacion::datos().value(QLatin1String("CFBundleShortVersionString")).toString()},
            {QStringLiteral("sistema"), QStringLiteral("Linux · ") + QSysInfo::prettyProductName()},
            {QStringLiteral("seccion"), QStringLiteral("Respuesta al mensaje A")}};
        QCOMPARE(m_e->miembro.comentarios.constFirst().formulario, esperados);
        QCOMPARE(m_e->b.nucleo.avisos.nota(), std::optional<QString>(QStringLiteral("Respuesta enviada. ¡Gracias!")));
        QCOMPARE(actual(), QStringLiteral("-"));
        esperarLeidos(1);
    }

    // The version sent is the embedded one, or nothing (never the "?" shown elsewhere).
    void versionVaciaSinInformacion()
    {
        const QJsonObject antes = informacion::datos();
        QJsonObject sin = antes;
        sin.remove(QStringLiteral("CFBundleShortVersionString"));
        informacion::sustituir(sin);
        const auto campos = Mensajes::camposRespuesta(QStringLiteral("9"), QStringLiteral("hola"));
        informacion::sustituir(antes);
        QCOMPARE(campos.at(2), (QPair<QString, QString>{QStringLiteral("version"), QString()}));
    }

    // A failed answer keeps the message; closing it then marks it read without sending again.
    void contestarFalla()
    {
        mensajes({"A"});
        m_e->miembro.estadoComentario = 500;
        revisar();
        QCOMPARE(prueba::terminar(m_m->contestar(QStringLiteral("Hola"))), std::optional<bool>(false));
        QCOMPARE(actual(), QStringLiteral("A"));
        QCOMPARE(m_e->miembro.comentarios.size(), 1);
        QTest::qWait(50);
        QVERIFY(m_e->miembro.leidos.isEmpty());
        m_m->cerrar();
        esperarLeidos(1);
        QCOMPARE(m_e->miembro.comentarios.size(), 1);
    }

    // Signing out drops the message shown (no read mark), the queue and what was seen; a poll
    // answered after the sign-out is dropped too.
    void salirOlvida()
    {
        mensajes({"A", "B"});
        revisar();
        QCOMPARE(actual(), QStringLiteral("B"));
        m_e->miembro.retenerMensajes = true;
        auto tarde = m_m->revisar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_e->b.cuenta.salir();
        QCOMPARE(actual(), QStringLiteral("-"));
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(tarde)));
        m_e->reloj.avanzar(400ms);
        QTest::qWait(50);
        QCOMPARE(actual(), QStringLiteral("-"));
        QVERIFY(m_e->miembro.leidos.isEmpty());
    }
};

VRLN_TEST_MAIN(TstMensajes)
#include "tst_mensajes.moc"
