/*
 * Tests how the choice of folders to show in VirtualDJ is parsed, kept in the shared config file
 * and settled with the member's account on a fake local service. A test sets up the file and the
 * service's answer, builds a bench with a member number, runs a load or a save to its end, and
 * then compares the choice in memory, the file on disk and the POSTs received. Choices carry a
 * time, cuando, which decides between the two copies. Each test starts in a fresh temporary home,
 * while the fake service and the process-wide shared objects live on and are reset or waited for
 * between tests.
 */
#include "app/claves.h"
#include "app/cuenta.h"
#include "app/llavero.h"
#include "base/configcompartida.h"
#include "base/rutas.h"
#include "base/turnos.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "support/archivos_prueba.h"
#include "support/banco_carpetasvdj.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "vdj/library/arbolvdj.h"
#include "vdj/library/carpetasvdj.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Decodes as UTF-8, so accented literals such as "Ábaco" reach the comparisons as real letters and
// not as separate bytes.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// The path is both the route the fake service answers and the key its recorded requests are looked
// up by, so the two uses have to stay the same text.
const QString kCarpetas = "/wp-json/vrln/v1/app/vdj-carpetas"_q;
const QString kExplorar = "/wp-json/vrln/v1/app/explorar"_q;

// Text that is no JSON, or whose top level is not an object, gives an empty object instead of an
// error; a comparison with a full record then fails.
QJsonObject objeto(const QByteArray& texto)
{
    return QJsonDocument::fromJson(texto).object();
}

SeleccionVDJ eleccion(double cuando, bool hot = false)
{
    SeleccionVDJ s;
    s.ver.insert("hot"_q, hot);
    s.generos = ListaOTodos::solo({"Salsa"_q});
    s.tiendas << TiendaVDJ{"latino"_q, "4"_q, "Tienda"_q};
    s.cuando = cuando;
    return s;
}

// Creates the folder first, since a fresh home has none. The bytes go in as they are, so a test
// can also leave a file that is not JSON.
void escribirConfig(const QByteArray& contenido)
{
    QDir().mkpath(QFileInfo(rutaConfigCompartida()).absolutePath());
    prueba::escribir(rutaConfigCompartida(), contenido);
}

void escribirConfig(const QJsonObject& o)
{
    escribirConfig(QJsonDocument(o).toJson());
}

// Gives nullopt only when the file can't be opened. A file that opens but holds no JSON object
// comes back as an empty object, so the two cases stay apart.
std::optional<QJsonObject> config()
{
    QFile f(rutaConfigCompartida());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

// Lets asentar_data() have columns of this type. The macro specialises a Qt template, so it has to
// stand at global scope and not inside the unnamed namespace above.
Q_DECLARE_METATYPE(std::optional<double>)

class TstCarpetasVDJ : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Replaced for each test by init(), so a config file written by one test is not there for the
    // next. It is a pointer so that cleanup() can choose when the home ends.
    std::unique_ptr<HogarTemporal> m_hogar;
    // The GET handler reads this member at each request, so a test can change it after init() and
    // the next load gets the new answer. A RespuestaFalsa built from it, as in
    // segundaCargaEspera(), keeps the content it had at that moment.
    QJsonObject m_respuesta;

    QList<PeticionRecibida> posts() const { return postsCarpetas(m_servicio); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    // Puts back what outlives a test: the requests the service recorded, the shared FrenoServidor
    // and both routes. Registering the routes again matters because tests such as fallaLaCarga()
    // put their own answer on the same path.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
        // Without a "carpetas" key the account has no choice. A test that wants one on the service
        // inserts it before loading.
        m_respuesta = QJsonObject{{"arbol"_q, arbolServicio()}};
        m_servicio.ruta("GET"_q, kCarpetas, [this](const PeticionRecibida&) { return RespuestaFalsa::json(m_respuesta); });
        m_servicio.ruta("POST"_q, kCarpetas, RespuestaFalsa::json(QJsonObject{{"ok"_q, true}}));
    }

    void cleanup()
    {
        // A request still under way holds one of the shared turns. Waiting until 4 are free again
        // keeps it from running on into a home that is gone, or into the next test.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_hogar.reset();
    }

    // --- Records ------------------------------------------------------------------------------------

    void listaOTodos_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("todos");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("todos") << QByteArray("\"todos\"") << true << QStringList();
        QTest::newRow("otro texto") << QByteArray("\"algunos\"") << true << QStringList();
        QTest::newRow("numero") << QByteArray("3") << true << QStringList();
        QTest::newRow("null") << QByteArray("null") << true << QStringList();
        QTest::newRow("objeto") << QByteArray("{}") << true << QStringList();
        QTest::newRow("lista con numero") << QByteArray("[\"a\",1]") << true << QStringList();
        QTest::newRow("lista vacia") << QByteArray("[]") << false << QStringList();
        QTest::newRow("lista") << QByteArray("[\"b\",\"a\",\"b\"]") << false << QStringList{"b"_q, "a"_q, "b"_q};
    }
    void listaOTodos()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, todos);
        QFETCH(QStringList, ids);
        // A JSON document is an array or an object, so a bare value such as 3 is parsed as [3] and
        // taken out again.
        const QJsonValue v = QJsonDocument::fromJson("[" + json + "]").array().at(0);
        const ListaOTodos l = ListaOTodos::deJson(v);
        QCOMPARE(l.todos, todos);
        QCOMPARE(l.ids, ids);
        // No row lists "x", so the answer can be true only when the value stands for everything.
        QCOMPARE(l.tiene("x"_q), todos);
        // Written back in its own form.
        QCOMPARE(ListaOTodos::deJson(l.aJson()), l);
        QCOMPARE(l.aJson().isString(), todos);
    }

    void seleccion_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("legible");
        // The other rows each change one part of this text by replacement. The searched text has
        // to match it byte for byte, spaces and key order included: a replacement that finds
        // nothing would leave the record complete and the row testing nothing.
        const QByteArray bien = R"({"v":1,"ver":{"hot":false},"generos":["Salsa"],"generos_video":"todos",)"
                                R"("tiendas":[{"sec":"latino","id":"4","nombre":"Tienda"}],"cuando":1000.5})";
        QTest::newRow("completa") << bien << true;
        // An unknown key does not spoil the record, but it is not kept either: seleccion() expects
        // exactly six keys when the record is written again.
        QTest::newRow("con clave de mas") << QByteArray(bien).replace("{\"v\"", "{\"otra\":2,\"v\"") << true;
        QTest::newRow("sin cuando") << QByteArray(bien).replace(",\"cuando\":1000.5", "") << false;
        // From here on the types are strict: a number given as text, a fraction for v, or 0 in
        // place of false makes the whole record unreadable. No part of it is taken.
        QTest::newRow("v como texto") << QByteArray(bien).replace("\"v\":1", "\"v\":\"1\"") << false;
        QTest::newRow("v con fraccion") << QByteArray(bien).replace("\"v\":1", "\"v\":1.5") << false;
        QTest::newRow("ver no booleano") << QByteArray(bien).replace("\"hot\":false", "\"hot\":0") << false;
        QTest::newRow("sin generos") << QByteArray(bien).replace("\"generos\":[\"Salsa\"],", "") << false;
        QTest::newRow("tienda incompleta") << QByteArray(bien).replace(",\"nombre\":\"Tienda\"", "") << false;
        QTest::newRow("tiendas no lista") << QByteArray(bien).replace(R"([{"sec":"latino","id":"4","nombre":"Tienda"}])", "{}") << false;
        QTest::newRow("cuando texto") << QByteArray(bien).replace("1000.5", "\"1000.5\"") << false;
    }
    void seleccion()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, legible);
        const auto s = SeleccionVDJ::deJson(objeto(json));
        QCOMPARE(s.has_value(), legible);
        if (!s)
            return;
        QCOMPARE(*s, eleccion(1000.5));
        // QJsonObject returns its keys sorted, so the expected list is in alphabetical order and
        // not in the order of the text that was read.
        QCOMPARE(s->aJson().keys(), (QStringList{"cuando"_q, "generos"_q, "generos_video"_q, "tiendas"_q, "v"_q, "ver"_q}));
        QCOMPARE(SeleccionVDJ::deJson(s->aJson()), s);
    }

    // A folder with no entry in ver is shown, except the two lonuevo_ ones, which stay hidden
    // until an entry turns them on. An entry that is there wins over both defaults.
    void veSinEntrada()
    {
        const SeleccionVDJ s;
        QVERIFY(!s.ve("lonuevo_latino"_q));
        QVERIFY(!s.ve("lonuevo_mundial"_q));
        for (const QString& k : {"hot"_q, "generos"_q, "videos"_q, "karaoke"_q, "cualquiera"_q})
            QVERIFY2(s.ve(k), qPrintable(k));
        SeleccionVDJ t;
        t.ver.insert("lonuevo_latino"_q, true);
        t.ver.insert("hot"_q, false);
        QVERIFY(t.ve("lonuevo_latino"_q));
        QVERIFY(!t.ve("hot"_q));
    }

    // --- The shared file ----------------------------------------------------------------------------

    void leerLocal_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("hay");
        const QByteArray sel = QJsonDocument(eleccion(1000.5).aJson()).toJson(QJsonDocument::Compact);
        QTest::newRow("con otras claves") << "{\"device_id\":\"d\",\"vdj_carpetas\":" + sel + "}" << true;
        QTest::newRow("sin archivo") << QByteArray() << false;
        QTest::newRow("no es JSON") << QByteArray("vdj_carpetas") << false;
        QTest::newRow("lista arriba") << "[" + sel + "]" << false;
        QTest::newRow("sin la clave") << QByteArray("{\"device_id\":\"d\"}") << false;
        QTest::newRow("clave no objeto") << QByteArray("{\"vdj_carpetas\":\"todos\"}") << false;
        QTest::newRow("registro incompleto") << QByteArray(R"({"vdj_carpetas":{"v":1,"ver":{}}})") << false;
    }
    void leerLocal()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, hay);
        // Empty content stands for no file at all, not for a file of zero bytes.
        if (!contenido.isEmpty())
            escribirConfig(contenido);
        const auto s = CarpetasVDJ::leerLocal();
        QCOMPARE(s.has_value(), hay);
        if (hay)
            QCOMPARE(*s, eleccion(1000.5));
    }

    void archivo_data()
    {
        // antes is the file before saving, otras the keys that have to survive next to the choice,
        // and apartado whether the old file has to be set aside because it holds no JSON object.
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<bool>("quitar");
        QTest::addColumn<QJsonObject>("otras");
        QTest::addColumn<bool>("apartado");
        const QByteArray sel = QJsonDocument(eleccion(5).aJson()).toJson(QJsonDocument::Compact);
        const QJsonObject plugin{{"device_id"_q, "abc-123"_q}, {"palcoral"_q, QJsonObject{{"tema"_q, "oscuro"_q}}}};
        const QByteArray conPlugin = QJsonDocument(plugin).toJson();
        QTest::newRow("sin carpeta") << QByteArray() << false << QJsonObject() << false;
        QTest::newRow("guardar con otras claves") << conPlugin << false << plugin << false;
        QTest::newRow("quitar con otras claves")
            << R"({"device_id":"abc-123","palcoral":{"tema":"oscuro"},"vdj_carpetas":)" + sel + "}" << true << plugin << false;
        QTest::newRow("quitar la unica clave") << "{\"vdj_carpetas\":" + sel + "}" << true << QJsonObject() << false;
        QTest::newRow("no es JSON") << QByteArray("device_id=1") << false << QJsonObject() << true;
        QTest::newRow("no es objeto") << QByteArray("[1,2]") << false << QJsonObject() << true;
    }
    void archivo()
    {
        QFETCH(QByteArray, antes);
        QFETCH(bool, quitar);
        QFETCH(QJsonObject, otras);
        QFETCH(bool, apartado);
        // For the row without a file this also checks that the VirtualDJ folder is missing, so
        // that guardar() has to create it by itself.
        if (!antes.isEmpty())
            escribirConfig(antes);
        else
            QVERIFY(!QDir(rutas::soporteVDJ()).exists());
        // guardar() stamps the choice with the current time, so the clock is fixed. The choice
        // goes in with cuando 0 and is expected back, in memory and in the file, with 1700000000.
        RelojFalso reloj(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
        // There is no member here: a choice can be saved and removed on this computer without a
        // session.
        BancoCarpetasVDJ b(std::nullopt, false);
        const std::optional<SeleccionVDJ> s = quitar ? std::nullopt : std::optional(eleccion(0));
        QVERIFY(prueba::terminar(b.m->guardar(s)));

        QJsonObject esperado = otras;
        if (!quitar) {
            SeleccionVDJ sellada = eleccion(1'700'000'000);
            QCOMPARE(b.m->sel(), std::optional(sellada));
            esperado.insert("vdj_carpetas"_q, sellada.aJson());
        }
        QFile f(rutaConfigCompartida());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compact, as the plugin writes it, with every other key and value kept.
        QCOMPARE(f.readAll(), QJsonDocument(esperado).toJson(QJsonDocument::Compact));
        // A file that can't be read as an object is not simply overwritten. Its exact bytes have
        // to be found again under a danado name, so that other programs' settings in it are not
        // lost.
        const QStringList aparte = QDir(rutas::soporteVDJ()).entryList({"Vireluna.config.danado-*"_q}, QDir::Files);
        QCOMPARE(aparte.size(), apartado ? 1 : 0);
        if (apartado) {
            QFile viejo(rutas::soporteVDJ() + u'/' + aparte.first());
            QVERIFY(viejo.open(QIODevice::ReadOnly));
            QCOMPARE(viejo.readAll(), antes);
        }
    }

    // --- Loading and settling --------------------------------------------------------------------------

    void arrancarAntesDeLaRed()
    {
        // The local choice (3000) is newer than the one on the service (2000) and differs in hot,
        // so the test can tell which one is in effect at each moment.
        escribirConfig(QJsonObject{{"vdj_carpetas"_q, eleccion(3000).aJson()}});
        m_respuesta.insert("carpetas"_q, eleccion(2000, true).aJson());
        BancoCarpetasVDJ b(7);
        QVERIFY(b.leida && b.cuenta->dentro());
        // Building the bench with a member signed in asks for nothing by itself; the request comes
        // from arrancar().
        QVERIFY(m_servicio.recibidasEn(kCarpetas).isEmpty());
        b.m->arrancar();
        // In effect before the request's answer.
        QCOMPARE(b.m->sel(), std::optional(eleccion(3000)));
        QTRY_VERIFY(b.m->cargado());
        QCOMPARE(m_servicio.recibidasEn(kCarpetas).first().metodo, "GET"_q);
        QCOMPARE(b.m->arbol().size(), arbolServicio().size());
        // The local choice is newer: it stays and goes to the service.
        QTRY_COMPARE(posts().size(), 1);
        QCOMPARE(objeto(posts().first().campo("carpetas"_q).toUtf8()), eleccion(3000).aJson());

        // Each sign-in loads again.
        b.cuenta->salir();
        QVERIFY(!b.cuenta->dentro());
        // Signing out does not take back the choice in effect.
        QCOMPARE(b.m->sel(), std::optional(eleccion(3000)));
    }

    void asentar_data()
    {
        // gana names the copy that has to end up in effect and envia whether it goes to the
        // service. The later cuando wins: with 1000 here and 2000 there the service's is taken and
        // nothing is sent. At equal times the local one stays, and it is sent only when the
        // contents differ. With no copy on either side, loading makes up none.
        QTest::addColumn<std::optional<double>>("local");
        QTest::addColumn<std::optional<double>>("servicio");
        QTest::addColumn<bool>("distintos");
        QTest::addColumn<QString>("gana");
        QTest::addColumn<bool>("envia");
        using O = std::optional<double>;
        QTest::newRow("computadora nueva") << O() << O(2000) << true << "servicio"_q << false;
        QTest::newRow("solo local") << O(1000) << O() << true << "local"_q << true;
        QTest::newRow("ninguno") << O() << O() << true << QString() << false;
        QTest::newRow("servicio mas nuevo") << O(1000) << O(2000) << true << "servicio"_q << false;
        QTest::newRow("local mas nuevo") << O(2000) << O(1000) << true << "local"_q << true;
        QTest::newRow("empate iguales") << O(1000.5) << O(1000.5) << false << "local"_q << false;
        QTest::newRow("empate distintos") << O(1000.5) << O(1000.5) << true << "local"_q << true;
    }
    void asentar()
    {
        QFETCH(std::optional<double>, local);
        QFETCH(std::optional<double>, servicio);
        QFETCH(bool, distintos);
        QFETCH(QString, gana);
        QFETCH(bool, envia);
        const QJsonObject plugin{{"device_id"_q, "abc"_q}};
        QJsonObject archivo = plugin;
        if (local)
            archivo.insert("vdj_carpetas"_q, eleccion(*local).aJson());
        escribirConfig(archivo);
        // distintos turns hot on in the service's copy only, since the local one is always built
        // with it off.
        if (servicio)
            m_respuesta.insert("carpetas"_q, eleccion(*servicio, distintos).aJson());
        BancoCarpetasVDJ b(7);
        QVERIFY(b.leida);
        QVERIFY(prueba::terminar(b.m->cargar()));
        QVERIFY(b.m->cargado());
        QVERIFY(!b.m->cargando());

        std::optional<SeleccionVDJ> esperado;
        if (gana == "local"_q)
            esperado = eleccion(*local);
        else if (gana == "servicio"_q)
            esperado = eleccion(*servicio, distintos);
        QCOMPARE(b.m->sel(), esperado);
        // A choice that came from the service has to be written to the file as well, as that is
        // where leerLocal() finds it.
        QCOMPARE(CarpetasVDJ::leerLocal(), esperado);
        // The plugin's key is never lost.
        QCOMPARE(config()->value("device_id"_q), QJsonValue("abc"_q));
        // Compared without waiting, so the task of cargar() must not end before its POST has
        // reached the service.
        QCOMPARE(posts().size(), envia ? 1 : 0);
        if (envia)
            QCOMPARE(objeto(posts().first().campo("carpetas"_q).toUtf8()), esperado->aJson());
    }

    void fallaLaCarga()
    {
        escribirConfig(QJsonObject{{"vdj_carpetas"_q, eleccion(1000).aJson()}});
        m_servicio.ruta("GET"_q, kCarpetas, RespuestaFalsa::json(QJsonObject(), 500));
        BancoCarpetasVDJ b(7);
        b.m->arrancar();
        // The request is waited for first, because a load that had not begun yet could also pass
        // the wait for cargando() to be false.
        QTRY_VERIFY(!m_servicio.recibidasEn(kCarpetas).isEmpty());
        QTRY_VERIFY(!b.m->cargando());
        QVERIFY(!b.m->cargado());
        QVERIFY(b.m->arbol().isEmpty());
        // A failed load leaves the local choice in effect and sends nothing: without the service's
        // answer it is not known which of the two is newer.
        QCOMPARE(b.m->sel(), std::optional(eleccion(1000)));
        QVERIFY(posts().isEmpty());
    }

    void arbolMalFormado_data()
    {
        // A tree that is no list, or that has one element that is no object, counts as empty.
        // Inside a proper list an entry without a usable id is skipped and the rest stay. A bad
        // name falls back to the id, and a count of 2.5 becomes 0.
        QTest::addColumn<QJsonValue>("arbol");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QList<qint64>>("n");
        const QJsonObject a{{"id"_q, "@hot"_q}, {"name"_q, "Hot"_q}, {"count"_q, 12}};
        QTest::newRow("bien") << QJsonValue(QJsonArray{a}) << QStringList{"@hot"_q} << QStringList{"Hot"_q} << QList<qint64>{12};
        QTest::newRow("un elemento no objeto") << QJsonValue(QJsonArray{a, 3}) << QStringList() << QStringList() << QList<qint64>();
        QTest::newRow("no es lista") << QJsonValue(a) << QStringList() << QStringList() << QList<qint64>();
        QTest::newRow("id vacio se salta")
            << QJsonValue(QJsonArray{QJsonObject{{"id"_q, ""_q}}, QJsonObject{{"id"_q, 5}}, a}) << QStringList{"@hot"_q}
            << QStringList{"Hot"_q} << QList<qint64>{12};
        QTest::newRow("sin nombre ni cuenta")
            << QJsonValue(QJsonArray{QJsonObject{{"id"_q, "Salsa"_q}, {"name"_q, 4}, {"count"_q, 2.5}}})
            << QStringList{"Salsa"_q} << QStringList{"Salsa"_q} << QList<qint64>{0};
    }
    void arbolMalFormado()
    {
        QFETCH(QJsonValue, arbol);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, nombres);
        QFETCH(QList<qint64>, n);
        m_respuesta = QJsonObject{{"arbol"_q, arbol}, {"carpetas"_q, QJsonObject{{"v"_q, 1}}}};
        BancoCarpetasVDJ b(7);
        QVERIFY(prueba::terminar(b.m->cargar()));
        // An unusable tree is still an answer: the load counts as done, with no folders.
        QVERIFY(b.m->cargado());
        QStringList i, nm;
        QList<qint64> c;
        for (const CarpetaArbol& x : b.m->arbol()) {
            i << x.id;
            nm << x.nombre;
            c << x.n;
            QVERIFY(!x.extra);
        }
        QCOMPARE(i, ids);
        QCOMPARE(nm, nombres);
        QCOMPARE(c, n);
        // An incomplete choice on the service is none.
        QVERIFY(!b.m->sel());
        QVERIFY(posts().isEmpty());
    }

    // A second load while one runs waits for it: the caller sees the service's choice.
    void segundaCargaEspera()
    {
        m_respuesta.insert("carpetas"_q, eleccion(2000).aJson());
        RespuestaFalsa retenida = RespuestaFalsa::json(m_respuesta);
        // The service keeps this answer back until soltarRetenidas(), so the first load is surely
        // still running when the second call starts.
        retenida.retener = true;
        m_servicio.ruta("GET"_q, kCarpetas, retenida);
        BancoCarpetasVDJ b(7);
        bool primera = false;
        bool segunda = false;
        // A coroutine made from a lambda reads its captures from the lambda object after each
        // suspension. Both are therefore named locals that live to the end of the test; a
        // temporary would be gone by the time the answer arrives.
        auto una = [&]() -> QCoro::Task<> {
            co_await b.m->cargar();
            primera = true;
        };
        auto otra = [&]() -> QCoro::Task<> {
            co_await b.m->ponerPorDefectoSiNueva();
            segunda = true;
        };
        una();
        // Waits until the first GET is at the service. Otherwise the second call might be the one
        // that starts the load.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        otra();
        // Gives the second call time to finish wrongly. It has to be still waiting afterwards, as
        // the answer has not been let go.
        QTest::qWait(50);
        QVERIFY(!segunda);
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(primera && segunda);
        QCOMPARE(m_servicio.recibidasEn(kCarpetas).size(), 1);
        // The member had a choice on the service: no default was saved over it.
        QCOMPARE(b.m->sel(), std::optional(eleccion(2000)));
        QVERIFY(posts().isEmpty());
    }

    void porDefectoParaNuevo()
    {
        BancoCarpetasVDJ b(7);
        RelojFalso reloj(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC));
        QVERIFY(prueba::terminar(b.m->ponerPorDefectoSiNueva()));
        QVERIFY(b.m->sel());
        QCOMPARE(b.m->sel()->cuando, 1'800'000'000.0);
        // With no downloads to go by, these are the same five genres that generosPrincipales()
        // takes from the tree.
        QCOMPARE(b.m->sel()->generos, ListaOTodos::solo({"Reggaeton"_q, "Bachata"_q, "Salsa"_q, "Cumbia"_q, "Vallenato"_q}));
        QCOMPARE(CarpetasVDJ::leerLocal(), b.m->sel());
        QCOMPARE(posts().size(), 1);
        // Once the member has one, nothing more.
        QVERIFY(prueba::terminar(b.m->ponerPorDefectoSiNueva()));
        QCOMPARE(posts().size(), 1);
    }

    void generosPrincipales()
    {
        BancoCarpetasVDJ b(7);
        QVERIFY(b.cargada);
        QVERIFY(prueba::terminar(b.m->cargar()));
        QCOMPARE(b.m->generosPrincipales(), (QStringList{"Reggaeton"_q, "Bachata"_q, "Salsa"_q, "Cumbia"_q, "Vallenato"_q}));
        // The argument is an upper limit, and a negative one gives an empty list.
        QCOMPARE(b.m->generosPrincipales(2), (QStringList{"Reggaeton"_q, "Bachata"_q}));
        QCOMPARE(b.m->generosPrincipales(-1), QStringList());
        // Records a download as the program would, with a real file on disk behind it, so that the
        // genre counts have something to work on.
        const auto bajar = [&](const QString& id, const QString& genero, Origen origen = Origen::pool) {
            Tema t;
            t.id = id;
            t.origen = origen;
            t.titulo = "Tema "_q + id;
            t.artista = "Artista"_q;
            t.genero = genero;
            t.ext = "mp3"_q;
            const QString archivo = m_hogar->en("bajadas/"_q + id + ".mp3"_q);
            prueba::escribir(archivo, "mp3");
            b.dl->apuntar(t, t.clave(), archivo);
        };
        bajar("1"_q, "Merengue"_q);
        bajar("2"_q, "Dembow"_q);
        bajar("3"_q, "Dembow"_q);
        bajar("4"_q, "Rock"_q);                 // no folder of the tree
        bajar("5"_q, "Salsa"_q, Origen::vdj);   // not from the pool
        // Genres are ranked by downloads: Dembow has two and Merengue one. Rock and the Salsa
        // track that did not come from the pool don't count. The list is not filled up to five
        // from the tree once there are downloads that count.
        QCOMPARE(b.m->generosPrincipales(), (QStringList{"Dembow"_q, "Merengue"_q}));
        QCOMPARE(b.m->porDefecto().generos, ListaOTodos::solo({"Dembow"_q, "Merengue"_q}));
        QCOMPARE(b.m->porDefecto().generos_video, ListaOTodos::deTodos());
        // The default turns on a folder that is hidden when it has no entry and turns off one that
        // is shown without one, so both need explicit entries in ver.
        QVERIFY(b.m->porDefecto().ve("lonuevo_latino"_q));
        QVERIFY(!b.m->porDefecto().ve("videos"_q));
    }

    void secciones()
    {
        BancoCarpetasVDJ b(7);
        QVERIFY(prueba::terminar(b.m->cargar()));
        const QList<SeccionGenerosVDJ> audio = b.m->secciones(false);
        QCOMPARE(audio.size(), 2);
        QCOMPARE(audio.at(0).id, "es"_q);
        QCOMPARE(audio.at(0).titulo, "Latino"_q);
        QCOMPARE(audio.at(0).generos.size(), 7);
        QCOMPARE(audio.at(1).titulo, "Mundial"_q);
        // The walk ends at the videos' major separator.
        QCOMPARE(audio.at(1).generos.size(), 1);
        const QList<SeccionGenerosVDJ> video = b.m->secciones(true);
        QCOMPARE(video.size(), 1);
        QCOMPARE(video.at(0).titulo, "Video"_q);
        // The id expected is the bare genre name, the same form the lists of a choice hold
        // ("Salsa").
        QCOMPARE(video.at(0).generos, (QList<CarpetaArbol>{CarpetaArbol{"Salsa"_q, "Salsa"_q, 10, false}}));
    }

    void guardarYQuitar()
    {
        escribirConfig(QJsonObject{{"device_id"_q, "abc"_q}});
        BancoCarpetasVDJ b(7);
        QVERIFY(prueba::terminar(b.m->cargar()));
        QVERIFY(prueba::terminar(b.m->guardar(eleccion(0))));
        QCOMPARE(posts().size(), 1);
        const SeleccionVDJ guardada = *b.m->sel();
        // The choice was passed with cuando 0, so any later time shows that it was stamped on
        // saving.
        QVERIFY(guardada.cuando > 0);
        QCOMPARE(objeto(posts().last().campo("carpetas"_q).toUtf8()), guardada.aJson());
        const qsizetype n = ArbolVDJ::aplicar(b.m->arbol(), guardada).size();
        // The log line gives the folders left by the choice out of the whole tree, separators
        // counted in both numbers, unlike the text of resumen().
        QCOMPARE(b.plugin.lineas, (QStringList{"qué ver en VirtualDJ: "_q + QString::number(n) + " de "_q
                                               + QString::number(b.m->arbol().size()) + " carpetas"_q}));

        QVERIFY(prueba::terminar(b.m->guardar(std::nullopt)));
        QVERIFY(!b.m->sel());
        QCOMPARE(posts().size(), 2);
        QCOMPARE(posts().last().campo("carpetas"_q), QString());
        // Looks into the form itself: to remove the choice the field has to be sent with an empty
        // value, not left out.
        QVERIFY(posts().last().formulario.contains({"carpetas"_q, QString()}));
        // Removing takes out only the choice's own key. The plugin's device_id stays in the file.
        QCOMPARE(config(), std::optional(QJsonObject{{"device_id"_q, "abc"_q}}));
        QCOMPARE(b.plugin.lineas.last(), "qué ver en VirtualDJ: todo (como siempre)"_q);
    }

    void tiendas()
    {
        QList<PeticionRecibida> pedidas;
        m_servicio.ruta("POST"_q, kExplorar, [&pedidas](const PeticionRecibida& p) {
            pedidas << p;
            const bool es = p.campo("idioma"_q) == "es"_q;
            QJsonArray lista;
            // The names come unsorted, with an accent and mixed case, so that the order checked
            // below can't be the order of arrival.
            for (const QString& n : es ? QStringList{"zeta"_q, "Ábaco"_q, "beta"_q} : QStringList{"Omega"_q, "alfa"_q})
                lista.append(QJsonObject{{"id"_q, n.toLower()}, {"nombre"_q, n}, {"cuantos"_q, 3}});
            return RespuestaFalsa::json(QJsonObject{{"lista"_q, lista}});
        });
        BancoCarpetasVDJ b(7);
        QVERIFY(prueba::terminar(b.m->cargarTiendas()));
        QCOMPARE(pedidas.size(), 2);
        // A set, so the test does not depend on which language is asked for first.
        QSet<QString> idiomas;
        for (const PeticionRecibida& p : pedidas) {
            QCOMPARE(p.campo("tipo"_q), "tiendas"_q);
            idiomas << p.campo("idioma"_q);
        }
        QCOMPARE(idiomas, (QSet<QString>{"es"_q, "en"_q}));
        const auto nombres = [&](const QString& sec) {
            QStringList r;
            for (const GrupoExplorar& g : b.m->tiendas().value(sec))
                r << g.nombre;
            return r;
        };
        // Sorted as a reader expects, whatever the accents and case. By plain character codes
        // "Ábaco" would come after "zeta", and "Omega" before "alfa".
        QCOMPARE(nombres("latino"_q), (QStringList{"Ábaco"_q, "beta"_q, "zeta"_q}));
        QCOMPARE(nombres("mundial"_q), (QStringList{"alfa"_q, "Omega"_q}));
        // Once per run.
        QVERIFY(prueba::terminar(b.m->cargarTiendas()));
        QCOMPARE(pedidas.size(), 2);
    }

    void resumen()
    {
        BancoCarpetasVDJ b(7);
        QCOMPARE(b.m->resumen(), "Todo (como siempre)"_q);
        QVERIFY(prueba::terminar(b.m->guardar(eleccion(0))));
        // Before the tree is loaded there is nothing to count against, so the text only says that
        // a choice exists.
        QCOMPARE(b.m->resumen(), "Escogido"_q);
        QVERIFY(prueba::terminar(b.m->cargar()));
        const QList<CarpetaArbol> vistas = ArbolVDJ::aplicar(b.m->arbol(), *b.m->sel());
        // Separators are entries of the tree too, but no folders to a member, so they are left out
        // of both numbers of the summary.
        const auto sinSep = [](const QList<CarpetaArbol>& l) {
            return std::count_if(l.begin(), l.end(), [](const CarpetaArbol& c) { return !ArbolVDJ::grupo(c.id).startsWith("sep"_q); });
        };
        // The tree has 12 folders that are no separators; the choice shows fewer, with its store.
        QCOMPARE(sinSep(b.m->arbol()), 12);
        QCOMPARE(b.m->resumen(), QString::number(sinSep(vistas)) + " de 12 carpetas"_q);
        QVERIFY(sinSep(vistas) < 12);
    }

    // One rule says whether a version is newer than another.
    void mayor_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // Each pair is compared both ways, so that equal versions show as false twice.
        QTest::addColumn<bool>("aMayor");
        QTest::addColumn<bool>("bMayor");
        // Pieces are compared as numbers, so 10 is above 9, and missing ones count as 0. A piece
        // that can't be read as a number is 0 too: 1.3-beta becomes 1.0 and falls below 1.2. Empty
        // pieces are dropped instead: were they 0, 1..2 would be 1.0.2 and lower than 1.2.
        QTest::newRow("1.10 y 1.9") << "1.10"_q << "1.9"_q << true << false;
        QTest::newRow("1.2 y 1.2.0") << "1.2"_q << "1.2.0"_q << false << false;
        QTest::newRow("1.2.1 y 1.2") << "1.2.1"_q << "1.2"_q << true << false;
        QTest::newRow("1.3-beta es 1.0") << "1.3-beta"_q << "1.2"_q << false << true;
        QTest::newRow("vacía es 0") << QString() << "0"_q << false << false;
        QTest::newRow("0.1 y vacía") << "0.1"_q << QString() << true << false;
        QTest::newRow("piezas vacías") << "1..2"_q << "1.2"_q << false << false;
        QTest::newRow("con signo") << "+1.2"_q << "1.2"_q << false << false;
        QTest::newRow("negativa") << "0"_q << "-1"_q << true << false;
        // A blank around the digits makes the piece unreadable: 0.
        QTest::newRow("blanco delante") << " 1.3"_q << "1.2"_q << false << true;
        QTest::newRow("blanco detrás") << "1.3 "_q << "1.2"_q << false << true;
        // A number too large for its type also reads as 0, so this version is 1.0 and lower than
        // 1.1.
        QTest::newRow("demasiado grande") << "1.99999999999999999999"_q << "1.1"_q << false << true;
        QTest::newRow("otras cifras") << "1.\u0663"_q << "1.1"_q << false << true;
    }
    void mayor()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, aMayor);
        QFETCH(bool, bMayor);
        QCOMPARE(PluginCarpetasVDJ::mayor(a, b), aMayor);
        QCOMPARE(PluginCarpetasVDJ::mayor(b, a), bMayor);
    }

    void avisoPlugin_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("vivo");
        QTest::addColumn<QString>("disco");
        QTest::addColumn<bool>("conEleccion");
        QTest::addColumn<QString>("aviso");
        const int alDia = static_cast<int>(PluginCarpetasVDJ::Estado::alDia);
        const QString viejo = "Actualiza el plugin para escoger qué se ve (tienes la 1.3.1; hace falta la 1.3.2)."_q;
        QTest::newRow("viejo") << alDia << "1.3.1"_q << QString() << true << viejo;
        QTest::newRow("viejo en disco") << alDia << QString() << "1.3.1"_q << true << viejo;
        // The version that is running decides when both are known. The one on disk counts only
        // when none is running.
        QTest::newRow("el que corre manda") << alDia << "1.4"_q << "1.3.1"_q << true << QString();
        QTest::newRow("justo") << alDia << "1.3.2"_q << QString() << true << QString();
        QTest::newRow("1.4") << alDia << "1.4"_q << QString() << true << QString();
        QTest::newRow("1.10 es mayor") << alDia << "1.10"_q << QString() << true << QString();
        // Compared as 1.0.9, since x reads as 0, but shown to the member as it was written.
        QTest::newRow("partes no numericas") << alDia << "1.x.9"_q << QString() << true
                                             << "Actualiza el plugin para escoger qué se ve (tienes la 1.x.9; hace falta la 1.3.2)."_q;
        QTest::newRow("sin plugin") << static_cast<int>(PluginCarpetasVDJ::Estado::falta) << QString() << QString() << true
                                    << "Instala el plugin de Vireluna para ver esto en VirtualDJ."_q;
        // Without VirtualDJ there is no notice, even though 1.0 would be too old.
        QTest::newRow("sin VirtualDJ") << static_cast<int>(PluginCarpetasVDJ::Estado::sinVDJ) << "1.0"_q << QString() << true
                                       << QString();
        QTest::newRow("sin eleccion") << alDia << "1.3.1"_q << QString() << false << QString();
    }
    void avisoPlugin()
    {
        QFETCH(int, estado);
        QFETCH(QString, vivo);
        QFETCH(QString, disco);
        QFETCH(bool, conEleccion);
        QFETCH(QString, aviso);
        BancoCarpetasVDJ b(std::nullopt, false);
        b.plugin.e = static_cast<PluginCarpetasVDJ::Estado>(estado);
        b.plugin.vivo = vivo.isEmpty() ? std::nullopt : std::optional(vivo);
        b.plugin.disco = disco.isEmpty() ? std::nullopt : std::optional(disco);
        if (conEleccion)
            QVERIFY(prueba::terminar(b.m->guardar(eleccion(0))));
        // An empty text in the row means no notice, so a missing one is turned into an empty text
        // before comparing.
        QCOMPARE(b.m->avisoPlugin().value_or(QString()), aviso);
        // Without the plugin manager there is no notice at all.
        b.m->plugin.conectar(nullptr);
        QVERIFY(!b.m->avisoPlugin());
    }

    // --- The choice belongs to a member -----------------------------------------------------------------

    void eleccionDeOtroMiembro()
    {
        const QJsonObject plugin{{"device_id"_q, "abc"_q}};
        escribirConfig(plugin);
        {
            // Member 7 saves a choice here.
            BancoCarpetasVDJ b(7);
            QVERIFY(prueba::terminar(b.m->cargar()));
            QVERIFY(prueba::terminar(b.m->guardar(eleccion(0))));
        }
        // Kept to compare with when member 7 returns. Each bench below is a new run on the same
        // home, so only what was written out passes from one to the next.
        const SeleccionVDJ deSiete = *CarpetasVDJ::leerLocal();
        m_servicio.olvidarRecibidas();
        {
            // Member 8 signs in on this computer, with nothing on the service: 7's choice is not theirs.
            BancoCarpetasVDJ b(8);
            b.m->arrancar();
            QTRY_VERIFY(b.m->cargado());
            QVERIFY(!b.m->sel());
            QVERIFY(posts().isEmpty());
            // The shared file is back to the plugin's key alone, so member 7's choice has to be
            // kept somewhere other than in it for the last block to find it.
            QCOMPARE(config(), std::optional(plugin));
        }
        m_servicio.olvidarRecibidas();
        // Time 500 is far older than member 7's choice, which was stamped with the real clock.
        // Member 9's still wins, since another member's choice does not take part in the
        // comparison.
        m_respuesta.insert("carpetas"_q, eleccion(500, true).aJson());
        {
            // Member 9 has a choice on the service: theirs goes into the file.
            BancoCarpetasVDJ b(9);
            QVERIFY(prueba::terminar(b.m->cargar()));
            QCOMPARE(b.m->sel(), std::optional(eleccion(500, true)));
            QCOMPARE(CarpetasVDJ::leerLocal(), std::optional(eleccion(500, true)));
            QVERIFY(posts().isEmpty());
        }
        m_servicio.olvidarRecibidas();
        // The account has no choice again, so the one member 7 gets back can only come from this
        // computer and has to be sent.
        m_respuesta.remove("carpetas"_q);
        {
            // Member 7 comes back: their own choice again, sent to their account.
            BancoCarpetasVDJ b(7);
            QVERIFY(prueba::terminar(b.m->cargar()));
            QCOMPARE(b.m->sel(), std::optional(deSiete));
            QCOMPARE(CarpetasVDJ::leerLocal(), std::optional(deSiete));
            QCOMPARE(posts().size(), 1);
            QCOMPARE(objeto(posts().first().campo("carpetas"_q).toUtf8()), deSiete.aJson());
            QCOMPARE(config()->value("device_id"_q), QJsonValue("abc"_q));
        }
    }

    // A choice made before the program knew members is the first signed-in member's.
    void eleccionSinMiembro()
    {
        // Only the choice is written, with nothing to say whose it is. Member 5 takes it and sends
        // it to the account; from then on it is theirs, and member 6 gets none on the same
        // computer.
        escribirConfig(QJsonObject{{"vdj_carpetas"_q, eleccion(1000).aJson()}});
        {
            BancoCarpetasVDJ b(5);
            QVERIFY(prueba::terminar(b.m->cargar()));
            QCOMPARE(b.m->sel(), std::optional(eleccion(1000)));
            QCOMPARE(posts().size(), 1);
        }
        m_servicio.olvidarRecibidas();
        {
            BancoCarpetasVDJ b(6);
            QVERIFY(prueba::terminar(b.m->cargar()));
            QVERIFY(!b.m->sel());
            QVERIFY(posts().isEmpty());
        }
    }
};

// Runs on QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TstCarpetasVDJ)
#include "tst_carpetasvdj.moc"
