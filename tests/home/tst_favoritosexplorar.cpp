/*
 * Checks the member's favourite filters from the reply's JSON to the notes shown after a change.
 * init() gives each test a new Banco with a stored session, and the fake service answers by route.
 * Most network tests load a starting list, script the next reply, call cargar() or alternar(), and
 * then compare the list, the notes and the requests that arrived. The rule behind them is that a
 * 200 reply replaces the list, a 401 empties it, and other failures leave it as it was.
 */
#include "app/cuenta.h"
#include "app/llavero.h"
#include "app/servicio.h"
#include "base/turnos.h"
#include "home/favoritosexplorar.h"
#include "home/pestanaexplorar.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/notas.h"
#include "support/nucleo_prueba.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/textos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// The load posts to this path itself; saving and removing have their own paths below it.
const QString kBase = QStringLiteral("/wp-json/vrln/v1/app/favoritos");
const QString kGuardar = kBase + QStringLiteral("/guardar");
const QString kQuitar = kBase + QStringLiteral("/quitar");

using Pares = QMap<QString, QString>;

// A signed-in member and the favourites over the core.
struct Banco
{
    // Members are built in the order written, and that order matters: favs and notas take the
    // avisos of this one, and favs takes cuenta too.
    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    // The flag is only a place to run code between two members: the token is stored after secretos
    // exists and before cuenta is built. Moved below cuenta, it would store the session too late
    // for that constructor.
    bool conSesion = [this] {
        secretos.poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        return true;
    }();
    Cuenta cuenta;
    FavoritosExplorar favs{cuenta, nucleo.avisos};
    NotasVistas notas{nucleo.avisos};
};

// Joins raw text instead of building JSON objects, so a test can also pass something that is not a
// list, such as an object.
QByteArray lista(const char* favoritos)
{
    return QByteArray("{\"favoritos\":") + favoritos + '}';
}

// The usual starting list. Its keys are "genero=Salsa" for f1 and "tienda=X" for f2, which is how
// later checks spell it.
const char* const kDos = R"([{"id":"f1","nombre":"Salsa","filtro":{"genero":"Salsa"}},)"
                         R"({"id":"f2","nombre":"Tienda X","filtro":{"tienda":"X"}}])";

// "id|nombre|clave" of each favourite; the filter's name is the favourite's.
QStringList resumen(const QList<FavoritosExplorar::Fav>& favs)
{
    QStringList r;
    for (const FavoritosExplorar::Fav& f : favs) {
        r << f.id + u'|' + f.nombre + u'|' + f.filtro.clave();
        // Adds a line only when the two names differ, so every comparison against an expected
        // summary also checks the filter's name.
        if (f.filtro.nombre != f.nombre)
            r << QStringLiteral("(el filtro se llama ") + f.filtro.nombre + u')';
    }
    return r;
}

} // namespace

class TstFavoritosExplorar : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<Banco> m_b;

    // A later call for the same route takes over, which lets a test load its list with a 200 and
    // then script a failure on the same path.
    void responder(const QString& ruta, int estado, const QByteArray& cuerpo)
    {
        m_servicio.ruta(QStringLiteral("POST"), ruta, RespuestaFalsa::crudo(cuerpo, estado));
    }
    // Loads the two favourites the other checks start from.
    void cargarDos()
    {
        responder(kBase, 200, lista(kDos));
        QVERIFY(prueba::terminar(m_b->favs.cargar()));
        QCOMPARE(m_b->favs.lista().size(), 2);
        // Forgets the load itself, so request counts in the tests begin after it.
        m_servicio.olvidarRecibidas();
    }
    // A transport failure: the service's address points at a port nobody listens on.
    void sinServidor() { prueba::apuntar(QUrl(QStringLiteral("http://127.0.0.1:1"))); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    // The address is set again for each test because sinServidor() leaves it on a dead port, and
    // the shared brake is reset because elFrenoNoVaciaLaLista() leaves it on.
    void init()
    {
        prueba::apuntar(m_servicio.url());
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<Banco>();
        m_servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
    }

    void cleanup()
    {
        // Waits until the 4 turns are free, so no request is still running when the objects behind
        // it are destroyed.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_hogar.reset();
    }

    // The id and the filter field are different strings, as in "meses" and "mes". The order of the
    // tabs is checked too.
    void pestanas()
    {
        QStringList r;
        for (const PestanaExplorar& p : pestanasExplorar())
            r << p.id + u'|' + p.nombre + u'|' + p.campo;
        QCOMPARE(r,
            prueba::textos(
                {"generos|Géneros|genero", "tiendas|Tiendas|tienda", "meses|Por fecha|mes", "idiomas|Idioma|idioma"}));
    }

    void favoritosDe_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QStringList>("favoritos");
        // The list keeps the reply's order, but the key sorts its pairs: genero comes first in the
        // JSON and clean comes first in the key. An empty filter is still a favourite, with an
        // empty key.
        QTest::newRow("en el orden de la respuesta")
            << lista(R"([{"id":"b","nombre":"Salsa · Clean","filtro":{"genero":"Salsa","clean":"1"}},{"id":"a","nombre":"X","filtro":{}}])")
            << prueba::textos({"b|Salsa · Clean|clean=1&genero=Salsa", "a|X|"});
        // Values end up as text: true becomes 1, false becomes 0, and 7.0 loses its decimals while
        // 2.5 keeps them.
        QTest::newRow("números y booleanos a texto")
            << lista(R"([{"id":"n","nombre":"N","filtro":{"a":5,"b":true,"c":false,"d":2.5,"e":7.0}}])")
            << prueba::textos({"n|N|a=5&b=1&c=0&d=2.5&e=7"});
        // A name that is missing, or is not text like the 3 here, is replaced by the id.
        QTest::newRow("sin nombre: el id")
            << lista(R"([{"id":"f9","filtro":{"mes":"2024-05"}},{"id":"f8","nombre":3,"filtro":{}}])")
            << prueba::textos({"f9|f9|mes=2024-05", "f8|f8|"});
        // These faults cost only the entry that has them; "ok" at the end survives.
        QTest::newRow("id que no es texto, filtro que no es objeto: fuera")
            << lista(R"([{"id":4,"filtro":{}},{"id":"x","filtro":"genero=Salsa"},{"filtro":{}},{"id":"ok","filtro":{}}])")
            << prueba::textos({"ok|ok|"});
        // The whole favourite goes, not just the bad pair. Keeping the rest of x would leave
        // "genero=Salsa", a wider filter than the one saved.
        QTest::newRow("un valor que no se puede leer deja fuera el favorito")
            << lista(R"([{"id":"x","filtro":{"genero":"Salsa","tienda":["X"]}},{"id":"y","filtro":{"genero":null}}])")
            << QStringList{};
        // Unlike a bad field, an element that is not an object discards the full list, including
        // the valid "a" before it.
        QTest::newRow("favoritos con algo que no es objeto") << lista(R"([{"id":"a","filtro":{}},7])") << QStringList{};
        QTest::newRow("favoritos no es lista") << lista(R"({"id":"a","filtro":{}})") << QStringList{};
        QTest::newRow("sin favoritos") << QByteArray("{}") << QStringList{};
    }
    void favoritosDe()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QStringList, favoritos);
        QCOMPARE(resumen(FavoritosExplorar::favoritosDe(QJsonDocument::fromJson(respuesta).object())), favoritos);
    }

    // A reply replaces the list only when the service answered it; a signed-out member has none.
    void cargarAplicaSoloRespuestasDelServicio_data()
    {
        // An estado of 0 is not an HTTP status here: it tells the test to cut the network instead
        // of scripting a reply.
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QStringList>("queda");
        const QStringList dos = prueba::textos({"f1|Salsa|genero=Salsa", "f2|Tienda X|tienda=X"});
        QTest::newRow("200")
            << 200
            << lista(R"([{"id":"f3","nombre":"Y","filtro":{"idioma":"es"}}])")
            << prueba::textos({"f3|Y|idioma=es"});
        // An answered 200 counts even with no favourites in it, so the old two are cleared and not
        // kept.
        QTest::newRow("200 sin favoritos: lista vacía") << 200 << QByteArray("{}") << QStringList{};
        QTest::newRow("401: sin sesión") << 401 << QByteArray("{}") << QStringList{};
        QTest::newRow("error del servidor") << 500 << QByteArray("<html>error</html>") << dos;
        QTest::newRow("429 del servidor") << 429 << QByteArray(R"({"message":"Espera"})") << dos;
        // The body is a well-formed empty list, so keeping the two shows that the status decides
        // and not the content.
        QTest::newRow("403 con otra lista") << 403 << lista("[]") << dos;
        QTest::newRow("sin red") << 0 << QByteArray() << dos;
    }
    void cargarAplicaSoloRespuestasDelServicio()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QStringList, queda);
        cargarDos();
        QSignalSpy cambios(&m_b->favs, &FavoritosExplorar::listaChanged);
        if (estado == 0)
            sinServidor();
        else
            responder(kBase, estado, cuerpo);
        QVERIFY(prueba::terminar(m_b->favs.cargar()));
        QCOMPARE(resumen(m_b->favs.lista()), queda);
        // The rows that keep the starting list are the ones ending with two entries, so size 2
        // stands for "no signal". A new row whose reply brings two other favourites would need a
        // different test here.
        QCOMPARE(cambios.count(), queda.size() == 2 ? 0 : 1);
        // The load sends no form fields. Without a network there is no received request to look
        // at.
        if (estado != 0)
            QVERIFY(m_servicio.ultima(kBase).formulario.isEmpty());
    }

    // While the service's brake holds, the request is answered here with 429 and the list stays.
    void elFrenoNoVaciaLaLista()
    {
        cargarDos();
        // A 503 with Retry-After turns the shared brake on; the load that receives it must leave
        // the list alone.
        RespuestaFalsa frenada = RespuestaFalsa::crudo("{}", 503);
        frenada.cabeceras.append({QByteArrayLiteral("Retry-After"), QByteArrayLiteral("120")});
        m_servicio.ruta(QStringLiteral("POST"), kBase, frenada);
        QVERIFY(prueba::terminar(m_b->favs.cargar()));
        QVERIFY(FrenoServidor::shared().activo());
        m_servicio.olvidarRecibidas();
        // This filter matches f1 by its pairs, so the call is a removal. With the brake on it
        // fails without reaching the service, and the single note shows that the failed load added
        // none of its own.
        QVERIFY(prueba::terminar(
            m_b->favs.alternar(Filtro(QStringLiteral("genero"), QStringLiteral("Salsa"), QStringLiteral("S")))));
        QVERIFY(m_servicio.recibidas().isEmpty());
        QCOMPARE(m_b->favs.lista().size(), 2);
        QCOMPARE(m_b->notas.notas, prueba::textos({"No se pudo quitar de tus favoritos."}));
    }

    void esComparaSoloLosPares()
    {
        cargarDos();
        // Reached by another way, under another name.
        const auto fav
            = m_b->favs.es(Filtro(QStringLiteral("genero"), QStringLiteral("Salsa"), QStringLiteral("Otro nombre")));
        QVERIFY(fav);
        QCOMPARE(fav->id, QStringLiteral("f1"));
        // The pairs must match as a whole: a genre and a store together are neither f1, which has
        // only the genre, nor f2, which has only the store.
        QVERIFY(!m_b->favs.es(Filtro(
            Pares{{QStringLiteral("genero"), QStringLiteral("Salsa")}, {QStringLiteral("tienda"), QStringLiteral("X")}},
            {})));
        // An empty filter matches neither of the two.
        QVERIFY(!m_b->favs.es(Filtro()));
    }

    // "Salsa&tienda=X" as one genre is not the saved pair of a genre and a store.
    void unValorConAmpersandNoEsOtroFiltro()
    {
        responder(kBase, 200, lista(R"([{"id":"f1","nombre":"Salsa · X","filtro":{"genero":"Salsa","tienda":"X"}}])"));
        QVERIFY(prueba::terminar(m_b->favs.cargar()));
        // Joined without escaping, this single pair and the saved two would both read
        // "genero=Salsa&tienda=X".
        const Filtro raro(QStringLiteral("genero"), QStringLiteral("Salsa&tienda=X"), QStringLiteral("Raro"));
        QVERIFY(!m_b->favs.es(raro));
        responder(kGuardar, 200,
            lista(R"([{"id":"f1","nombre":"Salsa · X","filtro":{"genero":"Salsa","tienda":"X"}},)"
                  R"({"id":"f2","nombre":"Raro","filtro":{"genero":"Salsa&tienda=X"}}])"));
        // If the two filters were confused, this call would remove f1; the checks below confirm
        // that it saves instead.
        QVERIFY(prueba::terminar(m_b->favs.alternar(raro)));
        QVERIFY(m_servicio.recibidasEn(kQuitar).isEmpty());
        QCOMPARE(m_servicio.ultima(kGuardar).campo(QStringLiteral("filtro")),
            QStringLiteral(R"({"genero":"Salsa&tienda=X"})"));
        // The fallback to an empty Fav turns a missing match into a failed comparison instead of a
        // read of an empty optional.
        QCOMPARE(m_b->favs.es(raro).value_or(FavoritosExplorar::Fav{}).id, QStringLiteral("f2"));
    }

    void alternarGuardaElFiltro()
    {
        cargarDos();
        // The reply's name differs from the one sent, so the list check below shows that the list
        // comes from the service's answer.
        responder(kGuardar, 200,
            lista(R"([{"id":"f3","nombre":"Salsa · Clean","filtro":{"genero":"Salsa","clean":"1","mes":"2024-05"}}])"));
        // The name joins its parts in the order they were added, giving "Salsa · Mayo · Clean",
        // while the JSON sent has its keys sorted: clean, genero, mes.
        const Filtro f = Filtro(QStringLiteral("genero"), QStringLiteral("Salsa"), QStringLiteral("Salsa"))
                             .mas(QStringLiteral("mes"), QStringLiteral("2024-05"), QStringLiteral("Mayo"))
                             .mas(QStringLiteral("clean"), QStringLiteral("1"), QStringLiteral("Clean"));
        QVERIFY(prueba::terminar(m_b->favs.alternar(f)));
        const PeticionRecibida p = m_servicio.ultima(kGuardar);
        QCOMPARE(p.campo(QStringLiteral("nombre")), QStringLiteral("Salsa · Mayo · Clean"));
        // Compact JSON of text values.
        QCOMPARE(
            p.campo(QStringLiteral("filtro")), QStringLiteral(R"({"clean":"1","genero":"Salsa","mes":"2024-05"})"));
        QCOMPARE(resumen(m_b->favs.lista()), prueba::textos({"f3|Salsa · Clean|clean=1&genero=Salsa&mes=2024-05"}));
        // The note uses the name of the filter that was pressed, not the shorter one in the reply.
        QCOMPARE(m_b->notas.notas,
            prueba::textos({"★ «Salsa · Mayo · Clean» está en tus favoritos: sale al principio de Inicio."}));
    }

    // Two entries with one key: the first goes.
    void alternarQuitaElPrimeroConLaMismaClave()
    {
        responder(kBase, 200,
            lista(R"([{"id":"f1","nombre":"A","filtro":{"genero":"Salsa"}},)"
                  R"({"id":"f2","nombre":"B","filtro":{"genero":"Salsa"}}])"));
        QVERIFY(prueba::terminar(m_b->favs.cargar()));
        responder(kQuitar, 200, lista(R"([{"id":"f2","nombre":"B","filtro":{"genero":"Salsa"}}])"));
        // The name "C" is in neither entry, so the match rests on the pairs alone.
        QVERIFY(prueba::terminar(
            m_b->favs.alternar(Filtro(QStringLiteral("genero"), QStringLiteral("Salsa"), QStringLiteral("C")))));
        const PeticionRecibida p = m_servicio.ultima(kQuitar);
        // A removal sends only the id of the favourite, not its filter.
        QCOMPARE(p.formulario, (QList<QPair<QString, QString>>{{QStringLiteral("id"), QStringLiteral("f1")}}));
        QCOMPARE(resumen(m_b->favs.lista()), prueba::textos({"f2|B|genero=Salsa"}));
        QCOMPARE(m_b->notas.notas, prueba::textos({"Quitado de tus favoritos."}));
    }

    // A failed save or removal keeps the list, so the star still tells the truth and a second
    // press does not save the same filter twice; the note says it did not work.
    void alternarQueFallaNoTocaLaLista_data()
    {
        // Tells whether the filter is already a favourite, which decides if alternar() removes or
        // saves.
        QTest::addColumn<bool>("guardado");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("queda");
        QTest::addColumn<QString>("nota");
        const QStringList dos = prueba::textos({"f1|Salsa|genero=Salsa", "f2|Tienda X|tienda=X"});
        const QString noGuardo = QStringLiteral("No se pudo guardar en tus favoritos.");
        const QString noQuito = QStringLiteral("No se pudo quitar de tus favoritos.");
        QTest::newRow("guardar: error del servidor") << false << 500 << dos << noGuardo;
        QTest::newRow("guardar: sin red") << false << 0 << dos << noGuardo;
        QTest::newRow("guardar: 429") << false << 429 << dos << noGuardo;
        // Without a session the list is emptied, as in a load, yet the note is the same as for
        // other failures.
        QTest::newRow("guardar: sin sesión") << false << 401 << QStringList{} << noGuardo;
        QTest::newRow("quitar: error del servidor") << true << 502 << dos << noQuito;
        QTest::newRow("quitar: sin red") << true << 0 << dos << noQuito;
        QTest::newRow("quitar: sin sesión") << true << 401 << QStringList{} << noQuito;
    }
    void alternarQueFallaNoTocaLaLista()
    {
        QFETCH(bool, guardado);
        QFETCH(int, estado);
        QFETCH(QStringList, queda);
        QFETCH(QString, nota);
        cargarDos();
        if (estado == 0) {
            sinServidor();
        } else {
            // The failed replies carry an empty list on purpose: applying one by mistake would
            // wipe the two favourites and the row would fail.
            responder(kGuardar, estado, lista("[]"));
            responder(kQuitar, estado, lista("[]"));
        }
        // Store X is f2, so pressing it removes; Bachata is not in the list, so pressing it saves.
        const Filtro f = guardado
            ? Filtro(QStringLiteral("tienda"), QStringLiteral("X"), QStringLiteral("X"))
            : Filtro(QStringLiteral("genero"), QStringLiteral("Bachata"), QStringLiteral("Bachata"));
        QVERIFY(prueba::terminar(m_b->favs.alternar(f)));
        QCOMPARE(resumen(m_b->favs.lista()), queda);
        QCOMPARE(m_b->notas.notas, QStringList{nota});
        // Counts every route together, so neither a retry nor a reload after the failure goes
        // unnoticed.
        if (estado != 0)
            QCOMPARE(m_servicio.recibidas().size(), 1);
    }

    // A connection that drops once the save went out: the service may have stored it, so it is
    // never sent again behind the member's back; the note says it did not work.
    void unGuardadoCortadoSeEnviaUnaVez()
    {
        cargarDos();
        // The fake records the request but gives no proper answer, which is what lets the count
        // below tell one send from two.
        RespuestaFalsa colgada;
        colgada.colgar = true;
        m_servicio.ruta(QStringLiteral("POST"), kGuardar, colgada);
        QVERIFY(prueba::terminar(
            m_b->favs.alternar(Filtro(QStringLiteral("genero"), QStringLiteral("Bachata"), QStringLiteral("Bachata")))));
        QCOMPARE(m_b->notas.notas, prueba::textos({"No se pudo guardar en tus favoritos."}));
        QCOMPARE(m_servicio.recibidasEn(kGuardar).size(), 1);
    }

    // Both calls still finish when signed out. The load says nothing, while alternar() leaves its
    // failure note, and neither reaches the service.
    void sinSesionNadaSeEnvia()
    {
        m_b->cuenta.salir();
        QVERIFY(prueba::terminar(m_b->favs.cargar()));
        QVERIFY(m_b->favs.lista().isEmpty());
        QVERIFY(prueba::terminar(
            m_b->favs.alternar(Filtro(QStringLiteral("genero"), QStringLiteral("Salsa"), QStringLiteral("Salsa")))));
        QCOMPARE(m_b->notas.notas, prueba::textos({"No se pudo guardar en tus favoritos."}));
        QVERIFY(m_servicio.recibidas().isEmpty());
    }
};

VRLN_TEST_MAIN(TstFavoritosExplorar)
#include "tst_favoritosexplorar.moc"
