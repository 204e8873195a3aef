/*
 * Drives the requests model through the DJ's actions and checks it on two sides: the model's own
 * state and the form fields the fake service received. Before each test function, init applies one
 * night to the model and gives the service a different one to answer with, so the arrival of the
 * lone request "z" proves that an answer was applied. Checks made straight after a call see the
 * local change, because nothing is sent or received until the event loop runs; the waiting checks
 * then follow the request and its answer. The data tables pick the action by a number that indexes
 * a list of lambdas in the matching test. The server's turns are shared by the whole process, so
 * cleanup waits for them to be free before the next function starts.
 */
#include "app/servicio.h"
#include "banco_peticiones.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/plazos.h"
#include "support/servicio_peticiones.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using SP = ServicioPeticionesFalso;

// Decodes the literal as UTF-8, which the accents and emoji in the expected notes depend on.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// "k=v" for each field, in the order sent.
QStringList enTexto(const QList<QPair<QString, QString>>& campos)
{
    // Order and repeated keys are kept, so comparing two of these lists also checks the order in
    // which the fields were sent.
    QStringList r;
    for (const auto& [k, v] : campos)
        r << k + QLatin1Char('=') + v;
    return r;
}

// Extra fields for a request with its place in the queue: conOrden(4) gives {"orden":4}. The place
// is inserted last, so it replaces any "orden" already in mas.
QJsonObject conOrden(qint64 orden, const QJsonObject& mas = {})
{
    QJsonObject o = mas;
    o.insert(QStringLiteral("orden"), orden);
    return o;
}

} // namespace

// What the DJ does to the night against the fake service: the fields of each action, the change the
// screens see before the request leaves, the answers applied and the refusals shown.
class TstAccionesPeticiones : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // These three are rebuilt for every function and every data row. Left to the destructors,
    // m_web would go before m_b because it is declared after it; cleanup resets them by hand so
    // that the bench goes first.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoPeticiones> m_b;
    std::unique_ptr<SP> m_web;

    Peticiones& pet() { return m_b->pet; }
    // The night the tests start from: new a and b, queued q1 (4) and q2 (2), played t (0), an ATH
    // tip "t1" waiting on b.
    static QJsonObject nocheBase()
    {
        // The entry on b and the first tip share the id "t1", and verificarATH finds both by that
        // id. The second tip, t2, sets no state of its own; the tests expect it to read
        // "pendiente".
        const QJsonObject ath{{QStringLiteral("id"), QStringLiteral("t1")}, {QStringLiteral("monto"), 20}};
        return SP::noche({SP::peticion(QStringLiteral("a")),
                          SP::peticion(QStringLiteral("b"), QStringLiteral("nueva"), QStringLiteral("musica"),
                                       {{QStringLiteral("ath"), QJsonArray{ath}}}),
                          SP::peticion(QStringLiteral("q1"), QStringLiteral("en_cola"), QStringLiteral("musica"),
                                       conOrden(4)),
                          SP::peticion(QStringLiteral("q2"), QStringLiteral("en_cola"), QStringLiteral("karaoke"),
                                       conOrden(2)),
                          SP::peticion(QStringLiteral("t"), QStringLiteral("tocada"))},
                         {SP::propina(QStringLiteral("t1"), 20, QStringLiteral("ath"),
                                      {{QStringLiteral("estado"), QStringLiteral("pendiente")}}),
                          SP::propina(QStringLiteral("t2"), 5)});
    }
    // What the service holds after any action in these tests: one request left.
    static QJsonObject nocheDespues() { return SP::noche({SP::peticion(QStringLiteral("z"))}); }
    // Returns a copy taken from the list as it is now, so call it again after an action to see the
    // change. An unknown id gives a blank request carrying that id, which is how a test marks one
    // that is no longer in the night.
    Peticion de(const QString& id) { return prueba::peticionDe(pet().lista(), id); }
    bool asentado()
    {
        // Four free turns is what these tests take as idle: no request is still in flight, so
        // counts read after this include the ones already under way.
        return QTest::qWaitFor([] { return TurnosServidor::shared().libres() == 4; }, prueba::kPlazoCuelgue);
    }
    int enviadas() const
    {
        // Adds up what arrived on every route in kAcciones, so a test can show that an action sent
        // nothing, or nothing besides its own request.
        int n = 0;
        for (const QString& a : SP::kAcciones)
            n += static_cast<int>(m_web->acciones(a).size());
        return n;
    }

private Q_SLOTS:
    // One service serves the whole class; nuevaNoche makes it forget the received requests between
    // functions. If it fails to start, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNoche(m_servicio, m_hogar, m_web, m_b));
        // Applied directly, without a request, so the counts still start at zero. The service's
        // state is then set to another night, which keeps local changes and applied answers easy
        // to tell apart.
        pet().aplicar(nocheBase());
        m_web->estado = nocheDespues();
    }
    void cleanup()
    {
        // Held answers have to be let go first, since a request waiting for one keeps its turn and
        // the wait for four free turns would time out. Only then is the bench destroyed, followed
        // by the fake routes and the home it was built on.
        m_web->retener = false;
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void acciones_data()
    {
        // Index into the list of lambdas in acciones(); a new row needs its lambda at the same
        // position.
        QTest::addColumn<int>("accion");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QStringList>("campos");
        // The requests as the screens see them before the answer, "id:estado:orden".
        QTest::addColumn<QStringList>("antes");
        // The list keeps the order of the night, not that of the queue: q1 is listed before q2
        // although q2, with place 2, comes first in the queue.
        const QStringList base{s("a:nueva:0"), s("b:nueva:0"), s("q1:en_cola:4"), s("q2:en_cola:2"),
                               s("t:tocada:0")};
        QTest::newRow("abrir") << 0 << s("abrir") << QStringList{s("abierto=1")} << base;
        QTest::newRow("cerrar") << 1 << s("abrir") << QStringList{s("abierto=0")} << base;
        // New places continue from the largest, 4, in the order marked: b gets 5 and a gets 6. The
        // ids are sent in that same order, "b,a".
        QTest::newRow("a la cola, dos nuevas") << 2 << s("marcar") << QStringList{s("ids=b,a"), s("estado=en_cola")}
                                               << QStringList{s("a:en_cola:6"), s("b:en_cola:5"), s("q1:en_cola:4"),
                                                              s("q2:en_cola:2"), s("t:tocada:0")};
        QTest::newRow("una que ya no está") << 3 << s("marcar") << QStringList{s("ids=zz"), s("estado=descartada")}
                                            << base;
        // Leaving the queue does not clear the place: q1 is now "tocada" and still has 4.
        QTest::newRow("tocada guarda su lugar")
            << 4 << s("marcar") << QStringList{s("ids=q1"), s("estado=tocada")}
            << QStringList{s("a:nueva:0"), s("b:nueva:0"), s("q1:tocada:4"), s("q2:en_cola:2"), s("t:tocada:0")};
        // The queue is q2 (2), q1 (4). Moving q2 one down gives q1, q2, renumbered from 1, and the
        // whole queue is sent in its new order.
        QTest::newRow("mover abajo") << 5 << s("ordenar") << QStringList{s("ids=q1,q2")}
                                     << QStringList{s("a:nueva:0"), s("b:nueva:0"), s("q1:en_cola:1"),
                                                    s("q2:en_cola:2"), s("t:tocada:0")};
        QTest::newRow("limpiar todo") << 6 << s("limpiar") << QStringList{s("todo=1")} << base;
        QTest::newRow("quitar atendidas") << 7 << s("limpiar") << QStringList{s("v=1")} << base;
        QTest::newRow("forzar") << 8 << s("forzar") << QStringList{s("modo=cerrar")} << base;
        QTest::newRow("guardar ajustes") << 9 << s("config")
                                         << QStringList{s("config=") + ConfigPeticiones().json()} << base;
        // Sends two settings instead of the full configuration: turning karaoke off also turns
        // music on.
        QTest::newRow("karaoke apagado") << 10 << s("config")
                                         << QStringList{s("config={\"karaoke\":0,\"musica\":1}")} << base;
    }
    void acciones()
    {
        QFETCH(int, accion);
        QFETCH(QString, ruta);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, antes);
        // Keeps the answer back so that it cannot replace the night while the local change and the
        // sent fields are being checked.
        m_web->retener = true;
        // Must stay in step with the numbers in acciones_data, as nothing checks the index. The
        // calls to de() run inside the lambdas, so they read the night already applied by init.
        const std::function<void()> hacer[] = {
            [&] { pet().abrir(true); },
            [&] { pet().abrir(false); },
            [&] { pet().marcar(QList<Peticion>{de(s("b")), de(s("a"))}, s("en_cola")); },
            [&] { pet().marcar(de(s("zz")), s("descartada")); },
            [&] { pet().marcar(de(s("q1")), s("tocada")); },
            [&] { pet().mover(de(s("q2")), 1); },
            [&] { pet().limpiar(true); },
            [&] { pet().limpiar(false); },
            [&] { pet().forzar(s("cerrar")); },
            [&] { pet().guardarConfig(ConfigPeticiones()); },
            [&] { pet().sincronizarKaraoke(false); },
        };
        hacer[accion]();
        // Seen before the request has even left.
        QStringList visto;
        for (const Peticion& p : pet().lista())
            visto << p.id + QLatin1Char(':') + p.estado + QLatin1Char(':') + QString::number(p.orden);
        QCOMPARE(visto, antes);
        // Only opening and closing, actions 0 and 1, raise the "changing" flag; the other actions
        // leave it down.
        QCOMPARE(pet().cambiando(), accion <= 1);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        const QList<PeticionRecibida> r = m_web->acciones(ruta);
        // One request on the expected route and one in total, so the action neither repeated
        // itself nor used a second route.
        QCOMPARE(r.size(), 1);
        QCOMPARE(enTexto(r.first().formulario), campos);
        QCOMPARE(enviadas(), 1);
        // The answer is the night's state, applied whole.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(prueba::idsDe(pet().lista()), QStringList{s("z")});
        QVERIFY(!pet().cambiando());
        // Waits until nothing is in flight before looking for polls: a successful action already
        // brings the state back and must not ask for it again.
        QVERIFY(asentado());
        QVERIFY(m_web->revisiones().isEmpty());
    }

    void nadaQueEnviar_data()
    {
        // The edges where an action has no effect: an empty selection, q2 already first in the
        // queue, q1 already last, a request that is not queued, and karaoke already on in the base
        // night.
        QTest::addColumn<int>("accion");
        QTest::newRow("marcar nada") << 0;
        QTest::newRow("subir la primera") << 1;
        QTest::newRow("bajar la última") << 2;
        QTest::newRow("mover una nueva") << 3;
        QTest::newRow("karaoke ya abierto") << 4;
    }
    void nadaQueEnviar()
    {
        QFETCH(int, accion);
        const QList<Peticion> antes = pet().lista();
        const std::function<void()> hacer[] = {
            [&] { pet().marcar(QList<Peticion>(), s("en_cola")); },
            [&] { pet().mover(de(s("q2")), -1); },
            [&] { pet().mover(de(s("q1")), 1); },
            [&] { pet().mover(de(s("a")), 1); },
            [&] { pet().sincronizarKaraoke(true); },
        };
        hacer[accion]();
        QCOMPARE(pet().lista(), antes);
        // A request that should not exist cannot be waited for, so this gives one sent by mistake
        // time to arrive before counting.
        QTest::qWait(100);
        QCOMPARE(enviadas(), 0);
    }

    void ordenDeLaCola_data()
    {
        // How places are given on entering the queue. With no places yet, the first is 1. A
        // request that already has 3 keeps it instead of moving to 4. With a largest of 4, marking
        // b and then a gives them 5 and 6, which reads 6, 5, 4 in list order.
        QTest::addColumn<QJsonArray>("noche");
        QTest::addColumn<QStringList>("marcadas");
        QTest::addColumn<QList<qint64>>("orden");
        QTest::newRow("la única") << QJsonArray{SP::peticion(s("a"))} << QStringList{s("a")} << QList<qint64>{1};
        QTest::newRow("ya tenía lugar") << QJsonArray{SP::peticion(s("a"), s("nueva"), s("musica"), conOrden(3))}
                                        << QStringList{s("a")} << QList<qint64>{3};
        // The largest place counts whatever its state.
        QTest::newRow("tras la mayor, en orden")
            << QJsonArray{SP::peticion(s("a")), SP::peticion(s("b")),
                          SP::peticion(s("t"), s("tocada"), s("musica"), conOrden(4))}
            << QStringList{s("b"), s("a")} << QList<qint64>{6, 5, 4};
    }
    void ordenDeLaCola()
    {
        QFETCH(QJsonArray, noche);
        QFETCH(QStringList, marcadas);
        QFETCH(QList<qint64>, orden);
        pet().aplicar(SP::noche(noche));
        QList<Peticion> lista;
        for (const QString& id : marcadas)
            lista << de(id);
        pet().marcar(lista, s("en_cola"));
        QList<qint64> visto;
        for (const Peticion& p : pet().lista())
            visto << p.orden;
        QCOMPARE(visto, orden);
        QTRY_COMPARE(m_web->acciones(s("marcar")).size(), 1);
        // The ids go out in the order they were marked, which is also the order of the new places,
        // not in the order of the list.
        QCOMPARE(m_web->acciones(s("marcar")).first().campo(s("ids")), marcadas.join(QLatin1Char(',')));
    }

    // The night is listed out of queue order on purpose: by place the queue is a (5), b (7), c
    // (9). Moving c one up gives a, c, b, and the gaps close to 1, 2, 3. The request n is not
    // queued, so it keeps 0 and its id is not sent.
    void moverRenumeraLaCola()
    {
        pet().aplicar(SP::noche({SP::peticion(s("a"), s("en_cola"), s("musica"), conOrden(5)),
                                 SP::peticion(s("n")),
                                 SP::peticion(s("c"), s("en_cola"), s("karaoke"), conOrden(9)),
                                 SP::peticion(s("b"), s("en_cola"), s("musica"), conOrden(7))}));
        pet().mover(de(s("c")), -1);
        QCOMPARE(prueba::idsDe(pet().cola()), (QStringList{s("a"), s("c"), s("b")}));
        QCOMPARE(de(s("a")).orden, 1);
        QCOMPARE(de(s("c")).orden, 2);
        QCOMPARE(de(s("b")).orden, 3);
        QCOMPARE(de(s("n")).orden, 0);
        QTRY_COMPARE(m_web->acciones(s("ordenar")).size(), 1);
        QCOMPARE(m_web->acciones(s("ordenar")).first().campo(s("ids")), s("a,c,b"));
    }

    void verificarATHCambiaEnSeguida_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("estadoT1");
        QTest::addColumn<QString>("nota");
        QTest::newRow("llegó") << s("t1") << true << s("verificada") << s("💸 Propina de ATH verificada: ya cuenta.");
        QTest::newRow("no llegó") << s("t1") << false << s("rechazada")
                                  << s("Propina de ATH descartada: la petición sigue normal.");
        // The request's waiting entry goes even when no tip has the id.
        QTest::newRow("id sin propina") << s("t9") << true << s("pendiente")
                                        << s("💸 Propina de ATH verificada: ya cuenta.");
    }
    // The tip and the waiting entry are matched separately. With "t1" the tip changes state and
    // the entry leaves b; with "t9" no tip matches, so t1 stays "pendiente", yet the entry still
    // goes. The second tip must never change.
    void verificarATHCambiaEnSeguida()
    {
        QFETCH(QString, id);
        QFETCH(bool, ok);
        QFETCH(QString, estadoT1);
        QFETCH(QString, nota);
        // The waiting entry on b carries the id asked for.
        QJsonObject noche = nocheBase();
        // Qt's JSON values are copies, so the edited request has to be put back in the array, and
        // the array back in the night. Index 1 is b's position in nocheBase().
        QJsonArray ps = noche.value(s("peticiones")).toArray();
        QJsonObject b = ps.at(1).toObject();
        b.insert(s("ath"), QJsonArray{QJsonObject{{s("id"), id}, {s("monto"), 20}}});
        ps.replace(1, b);
        noche.insert(s("peticiones"), ps);
        pet().aplicar(noche);
        QCOMPARE(de(s("b")).ath.size(), 1);
        pet().verificarATH(id, ok);
        // Read before the event loop has run, so these values come from the local change and not
        // from the answer.
        QCOMPARE(pet().propinas().first().estado, estadoT1);
        QCOMPARE(pet().propinas().at(1).estado, s("pendiente"));
        QVERIFY(de(s("b")).ath.isEmpty());
        QTRY_COMPARE(m_web->acciones(s("propina/verificar")).size(), 1);
        QCOMPARE(enTexto(m_web->acciones(s("propina/verificar")).first().formulario),
                 (QStringList{s("id=") + id, s("ok=") + (ok ? s("1") : s("0"))}));
        QTRY_COMPARE(prueba::idsDe(pet().lista()), QStringList{s("z")});
        QCOMPARE(m_b->notas.notas.last(), nota);
    }

    // A refusal says why, keeps the local change, and polls once so the service's state comes back.
    void rechazos_data()
    {
        QTest::addColumn<int>("accion");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("aviso");
        // Polls expected after the refusal: one for the list actions and opening hours, none for a
        // tip.
        QTest::addColumn<int>("revisiones");
        const QByteArray vacio("{}");
        const QByteArray mensaje("{\"message\":\"Esa petición ya no existe.\"}");
        QTest::newRow("marcar 500") << 0 << s("marcar") << 500 << vacio << s("No se pudo (código 500).") << 1;
        QTest::newRow("marcar con mensaje") << 0 << s("marcar") << 409 << mensaje << s("Esa petición ya no existe.")
                                            << 1;
        QTest::newRow("mover sin red") << 1 << s("ordenar") << 0 << vacio << s("No se pudo (código 0).") << 1;
        QTest::newRow("limpiar 502") << 2 << s("limpiar") << 502 << vacio << s("No se pudo (código 502).") << 1;
        QTest::newRow("forzar con mensaje") << 3 << s("forzar") << 400 << mensaje << s("Esa petición ya no existe.")
                                            << 1;
        // The tip's own refusal: no poll, but an error's body never empties the night.
        QTest::newRow("ATH con mensaje") << 4 << s("propina/verificar") << 403 << mensaje
                                         << s("Esa petición ya no existe.") << 0;
        QTest::newRow("ATH 500") << 4 << s("propina/verificar") << 500 << vacio << s("No se pudo (código 500).") << 0;
    }
    void rechazos()
    {
        QFETCH(int, accion);
        QFETCH(QString, ruta);
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, aviso);
        QFETCH(int, revisiones);
        // Sets the code and body for this route alone, so the poll that may follow still gets the
        // service's normal answer. Code 0 plays the part of a request that got no reply.
        m_web->codigoDe.insert(ruta, codigo);
        m_web->cuerpoDe.insert(ruta, cuerpo);
        const std::function<void()> hacer[] = {
            [&] { pet().marcar(de(s("a")), s("en_cola")); },
            [&] { pet().mover(de(s("q2")), 1); },
            [&] { pet().limpiar(false); },
            [&] { pet().forzar(s("seguir")); },
            [&] { pet().verificarATH(s("t1"), true); },
        };
        hacer[accion]();
        // Taken right after the action, so it already holds the local change; the rows without a
        // poll must end with exactly this list.
        const QList<Peticion> local = pet().lista();
        QTRY_COMPARE(m_b->notas.avisos, QStringList{aviso});
        QVERIFY(asentado());
        // Leaves time for a poll that starts late. The exact count is compared again once
        // everything has settled, which also catches a second poll.
        QTest::qWait(50);
        // The poll a refusal sends may still be on its way.
        if (revisiones)
            QTRY_COMPARE(m_web->revisiones().size(), revisiones);
        QVERIFY(asentado());
        QCOMPARE(m_web->revisiones().size(), revisiones);
        if (revisiones) {
            QTRY_COMPARE(prueba::idsDe(pet().lista()), QStringList{s("z")});
        } else {
            // These error bodies carry no night. Had one been applied as if it did, the list, the
            // open flag or the two tips would have been lost.
            QCOMPARE(pet().lista(), local);
            QVERIFY(pet().abierto());
            QCOMPARE(pet().propinas().size(), 2);
        }
    }

    // A refused tip whose answer is still the night's state is applied all the same.
    void athRechazadaConEstado()
    {
        // Only the code is set here, not the body, so the fake still answers with its night. That
        // answer has no message, and the notice falls back to the one with the code.
        m_web->codigoDe.insert(s("propina/verificar"), 409);
        pet().verificarATH(s("t1"), false);
        QTRY_COMPARE(prueba::idsDe(pet().lista()), QStringList{s("z")});
        QCOMPARE(m_b->notas.avisos, QStringList{s("No se pudo (código 409).")});
    }

    void abrirFallido_data()
    {
        QTest::addColumn<bool>("abrir");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("error");
        QTest::newRow("abrir 500") << true << 500 << QByteArray("{}") << s("No se pudo abrir (código 500).");
        QTest::newRow("cerrar 403 con mensaje") << false << 403 << QByteArray("{\"message\":\"Tu plan no incluye esto.\"}")
                                                << s("Tu plan no incluye esto.");
        QTest::newRow("cerrar sin red") << false << 0 << QByteArray("{}") << s("No se pudo cerrar (código 0).");
    }
    // A failed open or close goes to error() and leaves the night as it was: still open, with its
    // five requests. The service's message is used when there is one; otherwise the text names the
    // action and the code.
    void abrirFallido()
    {
        QFETCH(bool, abrir);
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, error);
        m_web->codigoDe.insert(s("abrir"), codigo);
        m_web->cuerpoDe.insert(s("abrir"), cuerpo);
        pet().abrir(abrir);
        QVERIFY(pet().cambiando());
        QVERIFY(!pet().error());
        QTRY_VERIFY(!pet().cambiando());
        QCOMPARE(pet().error(), std::optional<QString>(error));
        QVERIFY(pet().abierto());
        QCOMPARE(pet().lista().size(), 5);
        // The next open or close starts clean.
        m_web->codigoDe.clear();
        m_web->cuerpoDe.clear();
        // The same call again, now accepted. The old error must be gone as soon as the attempt
        // starts, without waiting for the answer.
        pet().abrir(abrir);
        QVERIFY(!pet().error());
        QTRY_VERIFY(!pet().cambiando());
        QVERIFY(!pet().error());
        QCOMPARE(m_b->notas.notas.last(), abrir ? s("Peticiones abiertas: el público ya puede pedir.")
                                                : s("Peticiones cerradas."));
    }

    void guardarConfig_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QStringList>("devuelto");
        QTest::addColumn<bool>("aplicado");
        // A 200 can still carry complaints: the night is applied, and the errors are both returned
        // and kept in erroresConfig(). On a refusal the reason is returned, but erroresConfig()
        // stays empty.
        QTest::newRow("con errores") << 200
                                     << QByteArray("{\"peticiones\":[],\"errores\":[\"Falta el título\",\"Monto bajo\"]}")
                                     << QStringList{s("Falta el título"), s("Monto bajo")} << true;
        QTest::newRow("sin errores") << 200 << QByteArray("{\"peticiones\":[]}") << QStringList() << true;
        QTest::newRow("sin red") << 0 << QByteArray("{}") << QStringList{s("No se pudo guardar (código 0).")}
                                 << false;
        QTest::newRow("rechazo con mensaje") << 422 << QByteArray("{\"message\":\"Revisa los montos.\"}")
                                             << QStringList{s("Revisa los montos.")} << false;
    }
    void guardarConfig()
    {
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QStringList, devuelto);
        QFETCH(bool, aplicado);
        m_web->codigoDe.insert(s("config"), codigo);
        m_web->cuerpoDe.insert(s("config"), cuerpo);
        const std::optional<QStringList> r = prueba::terminar(pet().guardarConfig(ConfigPeticiones()));
        // Guards the dereference below, as an empty optional holds no list to compare.
        QVERIFY(r);
        QCOMPARE(*r, devuelto);
        QCOMPARE(pet().erroresConfig(), aplicado ? devuelto : QStringList());
        // The accepted answers bring an empty "peticiones", so an empty list shows that the night
        // was applied; after a refusal the five base requests remain.
        QCOMPARE(pet().lista().isEmpty(), aplicado);
    }

    void guardarConfigQueNoSeEscribe()
    {
        ConfigPeticiones c;
        // JSON has no way to write infinity, so the configuration cannot be turned into text. The
        // save must end with its own message, before anything is sent.
        c.montos = {5, std::numeric_limits<double>::infinity()};
        const std::optional<QStringList> r = prueba::terminar(pet().guardarConfig(c));
        QVERIFY(r);
        QCOMPARE(*r, QStringList{s("No se pudo preparar.")});
        QTest::qWait(100);
        QCOMPARE(enviadas(), 0);
    }

    void copiarDireccion_data()
    {
        QTest::addColumn<QString>("corta");
        QTest::newRow("con enlace corto") << s("vrl.example/abc");
        QTest::newRow("sin enlace corto") << QString();
    }
    void copiarDireccion()
    {
        QFETCH(QString, corta);
        QJsonObject noche = nocheBase();
        noche.insert(s("corta"), corta);
        pet().aplicar(noche);
        // Puts other text in the clipboard first, so an address left there by the previous row
        // cannot make the check pass.
        QGuiApplication::clipboard()->setText(s("otra cosa"));
        pet().copiarDireccion();
        // The full address is what gets copied, while the note shows the short link.
        QCOMPARE(QGuiApplication::clipboard()->text(), s("https://vireluna.example/pide/abc"));
        QCOMPARE(m_b->notas.notas.last(), s("Dirección copiada: ") + corta);
        QTest::qWait(50);
        QCOMPARE(enviadas(), 0);
    }

    void sincronizarKaraoke_data()
    {
        QTest::addColumn<bool>("antes");
        QTest::addColumn<bool>("activo");
        QTest::addColumn<bool>("sesion");
        // The JSON text expected in the "config" field; empty when nothing should be sent. Turning
        // karaoke on sends that setting alone, and turning it off adds music.
        QTest::addColumn<QString>("enviado");
        QTest::addColumn<QString>("nota");
        QTest::newRow("encender") << false << true << true << s("{\"karaoke\":1}")
                                  << s("🎤 Karaoke abierto en la página del público.");
        QTest::newRow("apagar") << true << false << true << s("{\"karaoke\":0,\"musica\":1}")
                                << s("Karaoke apagado: la página del público ahora solo pide música.");
        QTest::newRow("ya encendido") << true << true << true << QString() << QString();
        QTest::newRow("sin sesión") << false << true << false << QString() << QString();
    }
    void sincronizarKaraoke()
    {
        QFETCH(bool, antes);
        QFETCH(bool, activo);
        QFETCH(bool, sesion);
        QFETCH(QString, enviado);
        QFETCH(QString, nota);
        QJsonObject noche = nocheBase();
        noche.insert(s("config"), QJsonObject{{s("karaoke"), antes}});
        pet().aplicar(noche);
        QCOMPARE(pet().config().karaoke, antes);
        // The night is applied again after signing out, so the karaoke setting starts from antes
        // whatever leaving the account did to it. What then stops the request is the missing
        // session.
        if (!sesion) {
            m_b->cuenta.salir();
            QTRY_VERIFY(!m_b->cuenta.dentro());
            pet().aplicar(noche);
        }
        // Drops notes written while preparing the case, since the whole list is compared at the
        // end.
        m_b->notas.notas.clear();
        // The service answers with the earlier karaoke value, so the new one has to be checked
        // right after the call, before an answer can be applied.
        m_web->estado = noche;
        pet().sincronizarKaraoke(activo);
        // The settings and the upload see it before the service answers.
        QCOMPARE(pet().config().karaoke, sesion ? activo : antes);
        QTest::qWait(100);
        if (!enviado.isEmpty())
            QTRY_COMPARE(m_web->acciones(s("config")).size(), 1);
        QVERIFY(asentado());
        const QList<PeticionRecibida> r = m_web->acciones(s("config"));
        // With nothing sent there must be no note either. Returning here also keeps first() below
        // from running on an empty list.
        if (enviado.isEmpty()) {
            QCOMPARE(r.size(), 0);
            QVERIFY(m_b->notas.notas.isEmpty());
            return;
        }
        QCOMPARE(r.size(), 1);
        QCOMPARE(enTexto(r.first().formulario), QStringList{s("config=") + enviado});
        QTRY_COMPARE(m_b->notas.notas, QStringList{nota});
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
VRLN_TEST_MAIN(TstAccionesPeticiones)
#include "tst_accionespeticiones.moc"
