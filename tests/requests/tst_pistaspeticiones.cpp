#include "app/red.h"
#include "app/servicio.h"
#include "banco_peticiones.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/plazos.h"
#include "support/servicio_peticiones.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

using SP = ServicioPeticionesFalso;

const QString kResolverPool = QStringLiteral("/wp-json/vrln/v1/vdj/resolve");

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

QJsonObject delMotor(const char* id, const char* titulo, bool video, double segundos)
{
    return QJsonObject{{s("id"), s(id)}, {s("title"), s(titulo)}, {s("isVideo"), video}, {s("length"), segundos}};
}

QJsonObject salidaBusqueda(const QJsonArray& pistas)
{
    return QJsonObject{
        {s("salida"), QString::fromUtf8(QJsonDocument(QJsonObject{{s("tracks"), pistas}}).toJson(QJsonDocument::Compact))}};
}

// A karaoke request typed by the public: a title, no track of the page.
QJsonObject karaoke(const QString& id, const QString& titulo, const QString& artista = {},
                    const QString& estado = s("nueva"), const QJsonObject& mas = {})
{
    QJsonObject o = mas;
    o.insert(s("titulo"), titulo);
    if (!artista.isEmpty())
        o.insert(s("artista"), artista);
    return SP::peticion(id, estado, s("karaoke"), o);
}

} // namespace

// Tracks kept ready: karaoke videos looked for through the fake engine, one request at a time, and
// the queue's tracks fetched ahead into the listening cache, one at a time, a failing one waiting.
class TstPistasPeticiones : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoPeticiones> m_b;
    std::unique_ptr<SP> m_web;

    Peticiones& pet() { return m_b->pet; }
    Peticion de(const QString& id) { return prueba::peticionDe(pet().lista(), id); }
    bool quieta()
    {
        return QTest::qWaitFor([&] { return !pet().buscandoPista(); }, prueba::kPlazoCuelgue);
    }
    // The pool tracks the cache was asked for, in order.
    QStringList resueltas() const
    {
        QStringList r;
        for (const PeticionRecibida& p : m_servicio.recibidasEn(kResolverPool))
            r << p.consulta.queryItemValue(s("file"));
        return r;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNoche(m_servicio, m_hogar, m_web, m_b));
        m_servicio.ruta(s("GET"), kResolverPool, RespuestaFalsa::json({}, 500));
    }
    void cleanup()
    {
        Red::shared().alCambiarRuta(true);
        QVERIFY(quieta());
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // --- Matching --------------------------------------------------------------------------------

    void consulta_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("consulta");
        QTest::newRow("título y artista") << s("Luna") << s("Ana") << s("karaoke Luna Ana");
        // The first artist as it stands, the space before "&" included.
        QTest::newRow("dos con &") << s("Luna") << s("Ana & Bea") << s("karaoke Luna Ana ");
        QTest::newRow("dos con coma") << s("Luna") << s("Ana, Bea & Cía") << s("karaoke Luna Ana");
        QTest::newRow("sin artista") << s("Luna") << QString() << s("karaoke Luna");
        QTest::newRow("empieza con guion") << s("-Luna") << s("Ana") << s("karaoke -Luna Ana");
    }
    void consulta()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, artista);
        QFETCH(QString, consulta);
        MotorFalso motor;
        motor.responder(s("search"), salidaBusqueda({}));
        pet().aplicar(SP::noche({karaoke(s("k"), titulo, artista)}));
        QCOMPARE(pet().buscandoPista(), std::optional<QString>(s("k")));
        QVERIFY(quieta());
        // One argument: the whole query, as the engine's search takes it.
        QCOMPARE(motor.llamadas(), (QList<QStringList>{{s("search"), consulta}}));
        QVERIFY(pet().sinPista().contains(s("k")));
    }

    void filtro_data()
    {
        QTest::addColumn<QJsonArray>("resultado");
        QTest::addColumn<QString>("elegida");
        const QJsonObject corto = delMotor("corto", "Luna (KARAOKE)", true, 45);
        const QJsonObject audio = delMotor("audio", "Luna karaoke version", false, 200);
        const QJsonObject bueno = delMotor("bueno", "Luna - KaraoKé con letra", true, 180);
        const QJsonObject otro = delMotor("otro", "Luna karaoke", true, 61);
        const QJsonObject clip = delMotor("clip", "Luna (video oficial)", true, 200);
        QTest::newRow("corto, audio, y uno bueno") << QJsonArray{corto, audio, clip, bueno} << s("bueno");
        QTest::newRow("el primero bueno gana") << QJsonArray{otro, bueno} << s("otro");
        QTest::newRow("ninguno") << QJsonArray{corto, audio, clip} << QString();
        QTest::newRow("nada") << QJsonArray{} << QString();
    }
    void filtro()
    {
        QFETCH(QJsonArray, resultado);
        QFETCH(QString, elegida);
        MotorFalso motor;
        motor.responder(s("search"), salidaBusqueda(resultado));
        KaraokeFalso vecino;
        pet().karaoke.conectar(&vecino);
        pet().aplicar(SP::noche({karaoke(s("k"), s("Luna"), s("Ana"))}));
        QVERIFY(quieta());
        pet().karaoke.conectar(nullptr);
        if (elegida.isEmpty()) {
            QVERIFY(pet().sinPista().contains(s("k")));
            QVERIFY(!de(s("k")).pista);
            QVERIFY(!pet().pistas().contains(s("k")));
            return;
        }
        QVERIFY(!pet().sinPista().contains(s("k")));
        QVERIFY(de(s("k")).pista);
        QCOMPARE(de(s("k")).pista->id, elegida);
        QCOMPARE(de(s("k")).pista->genero, s("Karaoke"));
        QCOMPARE(pet().pistas().value(s("k")), *de(s("k")).pista);
    }

    // One search at a time, in the list's order; a request without a result is not searched again,
    // and those that chose a track, have no title, are attended or are songs never are.
    void unaBusquedaALaVez()
    {
        MotorFalso motor;
        motor.responder(s("search"), salidaBusqueda({}));
        const QJsonObject noche =
            SP::noche({SP::peticion(s("m"), s("nueva"), s("musica"), {{s("titulo"), s("Canción")}}),
                       karaoke(s("conTema"), s("Sol"), {}, s("nueva"), {{s("tema_id"), s("123")}}),
                       karaoke(s("sinTitulo"), QString()),
                       karaoke(s("hecha"), s("Mar"), {}, s("tocada")),
                       karaoke(s("a"), s("Luna")),
                       karaoke(s("b"), s("Estrella"), {}, s("en_cola"))});
        pet().aplicar(noche);
        QCOMPARE(pet().buscandoPista(), std::optional<QString>(s("a")));
        // A state while it runs starts nothing more.
        pet().aplicar(noche);
        pet().resolverPistas();
        QCOMPARE(pet().buscandoPista(), std::optional<QString>(s("a")));
        QVERIFY(quieta());
        QCOMPARE(motor.llamadas(),
                 (QList<QStringList>{{s("search"), s("karaoke Luna")}, {s("search"), s("karaoke Estrella")}}));
        QCOMPARE(pet().sinPista(), (QSet<QString>{s("a"), s("b")}));
        pet().aplicar(noche);
        QVERIFY(quieta());
        QCOMPARE(motor.llamadas().size(), 2);
    }

    // A track attached by hand takes the request off the ones without a track.
    void asignarPistaSacaDeSinPista()
    {
        MotorFalso motor;
        motor.responder(s("search"), salidaBusqueda({}));
        pet().aplicar(SP::noche({karaoke(s("k"), s("Luna"))}));
        QVERIFY(quieta());
        QVERIFY(pet().sinPista().contains(s("k")));
        Tema t;
        t.id = s("x");
        t.titulo = s("Luna");
        pet().asignarPista(s("k"), t);
        QVERIFY(!pet().sinPista().contains(s("k")));
        QCOMPARE(de(s("k")).pista, std::optional<Tema>(t));
    }

    // --- Fetching ahead --------------------------------------------------------------------------

    // The queue first, then the new karaoke turns; a request without a track is passed over; a
    // failed fetch waits a growing pause while the next ones go: a handful of tries an hour.
    void predescargaEnOrdenYConPausa()
    {
        const QJsonObject noche = SP::noche({
            SP::peticion(s("nk"), s("nueva"), s("karaoke"), {{s("titulo"), s("K")}, {s("tema_id"), s("p3")}}),
            SP::peticion(s("q2"), s("en_cola"), s("musica"), {{s("tema_id"), s("p2")}, {s("orden"), 2}}),
            SP::peticion(s("sin"), s("en_cola"), s("musica"), {{s("orden"), 3}}),
            SP::peticion(s("q1"), s("en_cola"), s("musica"), {{s("tema_id"), s("p1")}, {s("orden"), 1}}),
            SP::peticion(s("nm"), s("nueva"), s("musica"), {{s("tema_id"), s("p4")}}),
        });
        m_web->estado = noche;
        pet().aplicar(noche);
        QVERIFY(pet().predescargando());
        QTRY_COMPARE(resueltas(), (QStringList{s("p1"), s("p2"), s("p3")}));
        QTRY_VERIFY(!pet().predescargando());
        // An hour of the clock, minute by minute, with a state now and then.
        for (int minuto = 1; minuto <= 60; ++minuto) {
            m_b->reloj.avanzar(1min);
            if (minuto % 10 == 0)
                pet().aplicar(noche);
            QTRY_VERIFY(!pet().predescargando());
        }
        const QStringList r = resueltas();
        for (const QString& id : {s("p1"), s("p2"), s("p3")}) {
            QVERIFY2(r.count(id) >= 4 && r.count(id) <= 8, qPrintable(QString::number(r.count(id))));
        }
        QVERIFY(!r.contains(s("p4")));
    }

    void sinRedNoSeBaja()
    {
        Red::shared().alCambiarRuta(false);
        pet().aplicar(SP::noche({SP::peticion(s("q1"), s("en_cola"), s("musica"), {{s("tema_id"), s("p1")}})}));
        QVERIFY(!pet().predescargando());
        QTest::qWait(100);
        QVERIFY(resueltas().isEmpty());
    }
};

VRLN_TEST_MAIN(TstPistasPeticiones)
#include "tst_pistaspeticiones.moc"
