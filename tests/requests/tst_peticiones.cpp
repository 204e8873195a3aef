#include "app/servicio.h"
#include "banco_peticiones.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/http_crudo.h"
#include "support/plazos.h"
#include "support/servicio_peticiones.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWindow>

#include <limits>
#include <memory>

using namespace std::chrono_literals;

namespace {

using SP = ServicioPeticionesFalso;

QList<QPair<QString, QString>> campos(const char* resta)
{
    return {{QStringLiteral("v"), QStringLiteral("1")}, {QStringLiteral("resta"), QString::fromUtf8(resta)}};
}

} // namespace

// The requests model keeping itself in step with the fake service: when it polls and with what, which
// answers it takes, in what order, and what a sign-out leaves.
class TstPeticiones : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoPeticiones> m_b;
    std::unique_ptr<SP> m_web;

    Peticiones& pet() { return m_b->pet; }
    int revisiones() const { return static_cast<int>(m_web->revisiones().size()); }
    // Waits until the service has received `n` polls and the model has no answer on its way.
    bool recibidas(int n)
    {
        return QTest::qWaitFor([&] { return revisiones() >= n && TurnosServidor::shared().libres() == 4; }, prueba::kPlazoCuelgue)
            && revisiones() == n;
    }
    // Waits until more polls than `antes` have arrived and no answer is on its way (a transport
    // failure may be sent again by the network layer before it gives up).
    bool otraMas(int antes)
    {
        return QTest::qWaitFor([&] { return revisiones() > antes && TurnosServidor::shared().libres() == 4; }, prueba::kPlazoCuelgue);
    }
    // Advances the clock tick by tick until a poll starts; the seconds it took, or -1 by `hasta`.
    int segundosHastaRevisar(int hasta)
    {
        const auto antes = pet().ultimaRevision();
        for (int s = 10; s <= hasta; s += 10) {
            m_b->reloj.avanzar(10s);
            if (pet().ultimaRevision() != antes)
                return s;
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNoche(m_servicio, m_hogar, m_web, m_b));
    }
    void cleanup()
    {
        m_web->retener = false;
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void arrancarRevisaEnSeguida()
    {
        m_web->estado = SP::noche({SP::peticion(QStringLiteral("1"))});
        pet().arrancar();
        QVERIFY(pet().ultimaRevision());
        QVERIFY(recibidas(1));
        const PeticionRecibida r = m_web->revisiones().first();
        QCOMPARE(r.metodo, QStringLiteral("POST"));
        QCOMPARE(r.formulario, campos("0"));
        QCOMPARE(r.consulta.queryItemValue(QStringLiteral("access_token")), QStringLiteral("a"));
        QTRY_COMPARE(pet().lista().size(), 1);
        QVERIFY(pet().abierto());
        QCOMPARE(pet().url(), QStringLiteral("https://vireluna.example/pide/abc"));
        // A second start starts nothing more.
        pet().arrancar();
        QTest::qWait(50);
        QTRY_COMPARE(revisiones(), 1);
    }

    void cadencia_data()
    {
        QTest::addColumn<bool>("seccion");
        QTest::addColumn<bool>("compa");
        // 0: no window shown, 1: a window shown, 2: the window minimised.
        QTest::addColumn<int>("ventana");
        QTest::addColumn<int>("segundos");
        QTest::newRow("en la sección") << true << false << 1 << 30;
        QTest::newRow("compañero") << false << true << 1 << 30;
        QTest::newRow("otra sección") << false << false << 1 << 300;
        QTest::newRow("sección, programa oculto") << true << false << 0 << 300;
        QTest::newRow("compañero, minimizado") << false << true << 2 << 300;
    }
    void cadencia()
    {
        QFETCH(bool, seccion);
        QFETCH(bool, compa);
        QFETCH(int, ventana);
        QFETCH(int, segundos);
        QWindow w;
        if (ventana == 1)
            w.show();
        else if (ventana == 2)
            w.showMinimized();
        m_b->nucleo.nav.setSeccion(Seccion::de(seccion ? Seccion::Caso::peticiones : Seccion::Caso::descargas));
        m_b->nucleo.estado.setCompa(compa);
        m_web->estado = SP::noche({});
        pet().arrancar();
        QVERIFY(recibidas(1));
        QTRY_VERIFY(pet().conocidas());
        QCOMPARE(pet().aLaVista(), segundos == 30);
        QCOMPARE(segundosHastaRevisar(400), segundos);
        QVERIFY(recibidas(2));
        // Counted again from that poll.
        QCOMPARE(segundosHastaRevisar(400), segundos);
        QVERIFY(recibidas(3));
    }

    void paginaCerradaNoSeRevisa()
    {
        QWindow w;
        w.show();
        m_b->nucleo.nav.setSeccion(Seccion::de(Seccion::Caso::peticiones));
        m_web->estado = SP::noche({SP::peticion(QStringLiteral("1"))}, {}, false);
        pet().arrancar();
        QVERIFY(recibidas(1));
        QTRY_VERIFY(pet().conocidas());
        QCOMPARE(segundosHastaRevisar(400), -1);
        pet().revisarSiVieja();
        QTest::qWait(50);
        QTRY_COMPARE(revisiones(), 1);
        // The screen's own poll still goes, and an open page brings the tick back.
        m_web->estado = SP::noche({});
        pet().revisar();
        QVERIFY(recibidas(2));
        QTRY_VERIFY(pet().abierto());
        QCOMPARE(segundosHastaRevisar(400), 30);
    }

    void antesDelPrimerEstadoSigue()
    {
        // Until a state is applied the tick polls whatever the page says, at the same cadence.
        m_web->codigo = 500;
        pet().arrancar();
        QVERIFY(recibidas(1));
        QVERIFY(!pet().conocidas());
        QCOMPARE(segundosHastaRevisar(400), 300);
        QVERIFY(recibidas(2));
    }

    void sinSesionNoEnviaHastaEntrar()
    {
        m_b.reset();
        m_b = std::make_unique<BancoPeticiones>(false);
        QTest::qWait(50);
        QVERIFY(!m_b->cuenta.dentro());
        pet().arrancar();
        m_b->reloj.avanzar(10s);
        pet().revisarSiVieja();
        QTest::qWait(100);
        QCOMPARE(revisiones(), 0);
        QVERIFY(!pet().ultimaRevision());

        // Signing in: the next tick sends the first poll.
        EscritorioFalso escritorio;
        m_servicio.ruta(QStringLiteral("POST"), QStringLiteral("/wp-json/vrln/v1/oauth/token"),
                        RespuestaFalsa::json({{QStringLiteral("access_token"), QStringLiteral("a")}}));
        m_web->estado = SP::noche({SP::peticion(QStringLiteral("1"))});
        m_b->cuenta.entrar();
        QVERIFY(!escritorio.abiertas.isEmpty());
        const auto items = QUrlQuery(escritorio.abiertas.last()).queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 4);
        prueba::pedirCrudo(static_cast<quint16>(QUrl(items[2].second).port()),
                           prueba::redireccion("code=c&state=" + items[3].second.toLatin1()));
        QTRY_VERIFY(m_b->cuenta.dentro());
        QCOMPARE(revisiones(), 0);
        QCOMPARE(segundosHastaRevisar(10), 10);
        QVERIFY(recibidas(1));
        QCOMPARE(m_web->revisiones().first().formulario, campos("0"));
        QTRY_COMPARE(pet().lista().size(), 1);
        // The first state announces nothing.
        QVERIFY(m_b->notas.notas.isEmpty());
    }

    void revisarSiVieja_data()
    {
        QTest::addColumn<bool>("abierta");
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("revisa");
        QTest::newRow("a los 30 s") << true << 30'000 << false;
        QTest::newRow("pasados 30 s") << true << 30'001 << true;
        QTest::newRow("cerrada, pasados 30 s") << false << 30'001 << false;
    }
    void revisarSiVieja()
    {
        QFETCH(bool, abierta);
        QFETCH(int, ms);
        QFETCH(bool, revisa);
        // Off screen: the tick waits 300 s and stays out of the way.
        m_web->estado = SP::noche({}, {}, abierta);
        pet().arrancar();
        QVERIFY(recibidas(1));
        QTRY_VERIFY(pet().conocidas());
        m_b->reloj.avanzar(std::chrono::milliseconds(ms));
        QCOMPARE(revisiones(), 1);
        pet().revisarSiVieja();
        QVERIFY(recibidas(revisa ? 2 : 1));
    }

    void resta_data()
    {
        QTest::addColumn<bool>("sonando");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<double>("posicion");
        QTest::addColumn<qint64>("resta");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("187") << true << 200.4 << 12.9 << qint64(187);
        QTest::newRow("menos de un segundo") << true << 200.4 << 199.6 << qint64(0);
        QTest::newRow("pasado del final") << true << 200.0 << 230.0 << qint64(0);
        QTest::newRow("en pausa") << false << 200.4 << 12.9 << qint64(0);
        QTest::newRow("duración NaN") << true << nan << 3.0 << qint64(0);
        QTest::newRow("posición NaN") << true << 200.0 << nan << qint64(0);
        QTest::newRow("duración infinita") << true << inf << 0.0 << qint64(0);
        QTest::newRow("enorme") << true << 1e300 << 0.0 << std::numeric_limits<qint64>::max();
    }
    void resta()
    {
        QFETCH(bool, sonando);
        QFETCH(double, duracion);
        QFETCH(double, posicion);
        QFETCH(qint64, resta);
        QCOMPARE(Peticiones::resta(sonando, duracion, posicion), resta);
    }

    void restaDelReproductor()
    {
        // Only the program's own player counts: what is left of the track it plays.
        m_b->sonar(200.4, 12.9);
        QVERIFY(m_b->rep.sonando());
        m_web->estado = SP::noche({});
        pet().revisar();
        QVERIFY(recibidas(1));
        QCOMPARE(m_web->revisiones().last().formulario, campos("187"));
        m_b->rep.alternar();
        QVERIFY(!m_b->rep.sonando());
        pet().revisar();
        QVERIFY(recibidas(2));
        QCOMPARE(m_web->revisiones().last().formulario, campos("0"));
    }

    void respuestasQueNoCambianNada_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("500") << 500 << QByteArray("{\"message\":\"error\"}");
        QTest::newRow("429") << 429 << QByteArray("{\"message\":\"espera\"}");
        QTest::newRow("sin red") << 0 << QByteArray();
        // Status 200 without a state: empty, not JSON, or the service's error.
        QTest::newRow("vacío") << 200 << QByteArray("{}");
        QTest::newRow("no es JSON") << 200 << QByteArray("<html>Bad gateway</html>");
        QTest::newRow("mensaje") << 200 << QByteArray("{\"message\":\"Algo falló\",\"code\":\"x\"}");
    }
    void respuestasQueNoCambianNada()
    {
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        m_web->estado = SP::noche({SP::peticion(QStringLiteral("1")), SP::peticion(QStringLiteral("2"))},
                                  {SP::propina(QStringLiteral("t"), 5)});
        pet().arrancar();
        QVERIFY(recibidas(1));
        QTRY_VERIFY(pet().conocidas());
        const QList<Peticion> lista = pet().lista();
        const QList<Propina> propinas = pet().propinas();
        QSignalSpy cambios(&pet(), &Peticiones::listaChanged);
        m_web->codigo = codigo;
        m_web->cuerpo = cuerpo;
        pet().revisar();
        QVERIFY(otraMas(1));
        QCOMPARE(pet().lista(), lista);
        QCOMPARE(pet().propinas(), propinas);
        QVERIFY(pet().abierto());
        QCOMPARE(*pet().conocidas(), (QSet<QString>{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(cambios.size(), 0);
        QVERIFY(m_b->notas.notas.isEmpty());
        QCOMPARE(m_b->nucleo.estado.peticionesNuevas(), qint64(2));
        // The page is still open: the tick goes on polling.
        FrenoServidor::shared().reiniciar();
        m_web->codigo = 200;
        m_web->cuerpo.reset();
        const int antes = revisiones();
        QCOMPARE(segundosHastaRevisar(400), 300);
        QVERIFY(otraMas(antes));
        // The same requests again: nothing announced twice.
        QVERIFY(m_b->notas.notas.isEmpty());
        QCOMPARE(pet().lista(), lista);
    }

    // --- Which answer wins -------------------------------------------------------------------------

    void respuestaViejaNoPisaLaNueva()
    {
        const QJsonObject nueva = SP::noche({SP::peticion(QStringLiteral("1"))});
        const QJsonObject enCola = SP::noche({SP::peticion(QStringLiteral("1"), QStringLiteral("en_cola"))});
        m_web->estado = nueva;
        m_web->retener = true;
        pet().revisar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // A later poll answers first; the older answer, arriving after it, is dropped.
        m_web->estado = enCola;
        m_web->retener = false;
        pet().revisar();
        QTRY_COMPARE(pet().lista().size(), 1);
        QCOMPARE(pet().lista().first().estado, QStringLiteral("en_cola"));
        m_servicio.soltarRetenidas();
        QVERIFY(recibidas(2));
        QCOMPARE(pet().lista().first().estado, QStringLiteral("en_cola"));
    }

    void revisionTrasOtroEnvioSeDescarta()
    {
        // A poll whose answer arrives after another request for the state left is dropped, even
        // when that request has not been answered yet.
        m_web->estado = SP::noche({SP::peticion(QStringLiteral("1"))});
        m_web->retener = true;
        pet().revisar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        const quint64 accion = pet().numerar();
        m_servicio.soltarRetenidas();
        QVERIFY(recibidas(1));
        QVERIFY(pet().lista().isEmpty());
        QVERIFY(!pet().conocidas());
        // The request that left later is applied when it comes.
        pet().aplicar(SP::noche({SP::peticion(QStringLiteral("2"))}), accion);
        QCOMPARE(prueba::idsDe(pet().lista()), QStringList{QStringLiteral("2")});
    }

    void estadoDeUnEnvioAnteriorNoPisa()
    {
        // An action sent before a poll is answered after it: the poll's state stands.
        const quint64 accion = pet().numerar();
        m_web->estado = SP::noche({SP::peticion(QStringLiteral("1"), QStringLiteral("tocada"))});
        pet().revisar();
        QVERIFY(recibidas(1));
        QTRY_COMPARE(pet().lista().size(), 1);
        pet().aplicar(SP::noche({SP::peticion(QStringLiteral("1"))}), accion);
        QCOMPARE(pet().lista().first().estado, QStringLiteral("tocada"));
        // A state from a venue operation numbered now is applied.
        const quint64 venue = pet().numerar();
        pet().aplicar(SP::noche({SP::peticion(QStringLiteral("1"), QStringLiteral("en_cola"))}), venue);
        QCOMPARE(pet().lista().first().estado, QStringLiteral("en_cola"));
    }

    // --- Sign-out -----------------------------------------------------------------------------------

    void salirVuelveAlPrincipio()
    {
        QJsonObject noche = SP::noche({SP::peticion(QStringLiteral("1")), SP::peticion(QStringLiteral("2"))},
                                      {SP::propina(QStringLiteral("t"), 5, QStringLiteral("ath"),
                                                   QJsonObject{{QStringLiteral("nombre"), QStringLiteral("Ana")},
                                                               {QStringLiteral("ult4"), QStringLiteral("1234")}})});
        noche.insert(QStringLiteral("disco_firma"), QStringLiteral("f1"));
        noche.insert(QStringLiteral("disco_n"), 40);
        noche.insert(QStringLiteral("config"), QJsonObject{{QStringLiteral("propinas"), true}});
        noche.insert(QStringLiteral("horario"), QJsonObject{{QStringLiteral("llena"), true}});
        m_web->estado = noche;
        pet().arrancar();
        QVERIFY(recibidas(1));
        QTRY_VERIFY(pet().conocidas());
        pet().asignarPista(QStringLiteral("1"), Tema{});
        pet().setBuscandoPara(pet().lista().first());
        QCOMPARE(m_b->nucleo.estado.peticionesNuevas(), qint64(2));
        QVERIFY(m_b->nucleo.estado.peticionesAbierto());
        // A poll on its way when the member leaves.
        m_web->retener = true;
        pet().revisar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);

        m_b->cuenta.salir();
        QVERIFY(!pet().abierto());
        QVERIFY(pet().lista().isEmpty());
        QVERIFY(pet().propinas().isEmpty());
        QCOMPARE(pet().url(), QString());
        QCOMPARE(pet().corta(), QString());
        QCOMPARE(pet().config(), ConfigPeticiones());
        QCOMPARE(pet().horario(), HorarioNoche());
        QVERIFY(pet().pistas().isEmpty());
        QVERIFY(pet().sinPista().isEmpty());
        QVERIFY(!pet().discoServidor());
        QCOMPARE(pet().discoN(), qint64(0));
        QVERIFY(!pet().buscandoPara());
        QVERIFY(!pet().conocidas());
        QVERIFY(!pet().propinasConocidas());
        QCOMPARE(m_b->nucleo.estado.peticionesNuevas(), qint64(0));
        QVERIFY(!m_b->nucleo.estado.peticionesAbierto());

        // The answer to the poll sent before is the last member's.
        m_servicio.soltarRetenidas();
        QVERIFY(recibidas(2));
        QTest::qWait(20);
        QVERIFY(pet().lista().isEmpty());
        QVERIFY(!pet().conocidas());
        // Nothing is sent while no one is signed in.
        m_b->reloj.avanzar(400s);
        QTest::qWait(50);
        QTRY_COMPARE(revisiones(), 2);
        // The next member's first state announces nothing.
        pet().aplicar(SP::noche({SP::peticion(QStringLiteral("9"))}));
        QCOMPARE(prueba::idsDe(pet().lista()), QStringList{QStringLiteral("9")});
        QVERIFY(m_b->notas.notas.isEmpty());
    }
};

VRLN_TEST_MAIN(TstPeticiones)
#include "tst_peticiones.moc"
