/*
 * Checks how the catalogue browses the pool: the filters and their keys, the reading of tracks,
 * groups and grouped pages from JSON, and the requests that carry them. The parsing tests pass
 * literal JSON straight to static functions of Catalogo, so they pin down what happens to each odd
 * type or absent field without any request. The later tests set a reply on a fake service, run the
 * real call to its end, and compare both the result and the form that arrived. The fake service
 * lives as long as the test class, while the home and the catalogue bench are built anew for each
 * test or data row, so the setup also clears the received requests and the process-wide brake.
 */
#include "app/servicio.h"
#include "base/turnos.h"
#include "catalogue/catalogo.h"
#include "records/seccion.h"
#include "support/banco_catalogo.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/servicio_falso.h"
#include "support/temas.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

namespace {

const QString kExplorar = QStringLiteral("/wp-json/vrln/v1/app/explorar");
const QString kTemas = QStringLiteral("/wp-json/vrln/v1/app/temas");

using Pares = QMap<QString, QString>;
using Formulario = QList<QPair<QString, QString>>;

// Text that is not JSON, or JSON whose top level is not an object, becomes an empty object here.
QJsonObject json(const QByteArray& texto)
{
    return QJsonDocument::fromJson(texto).object();
}

// A pool track as the browse replies give it, with every optional field at its default.
Tema delPool(const QString& id, const QString& titulo = {})
{
    Tema t;
    t.id = id;
    t.origen = Origen::pool;
    t.titulo = titulo;
    t.ext = QStringLiteral("mp3");
    return t;
}

// Works on its own copy of the track, so an expected value can be written as the defaults plus a
// few changes in a single expression.
Tema con(Tema t, const std::function<void(Tema&)>& cambio)
{
    cambio(t);
    return t;
}

// "cabeza: version, version" per song.
QStringList resumen(const QList<Catalogo::Cancion>& canciones)
{
    // A song without versions keeps the colon and the space, which is why the tables expect "4: "
    // and not "4".
    QStringList r;
    for (const Catalogo::Cancion& c : canciones)
        r << c.tema.id + QStringLiteral(": ") + prueba::ids(c.versiones).join(QStringLiteral(", "));
    return r;
}

} // namespace

class TstExplorar : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_c;

private Q_SLOTS:
    // One service serves the whole class. Routes set by one test are still there for the next, so
    // a test that depends on a reply sets its own.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_c = std::make_unique<BancoCatalogo>();
        QVERIFY(m_c->cargada);
        // Comes after the bench is built, so requests made while building it are dropped as well.
        // Tests that look at the received requests then see their own alone.
        m_servicio.olvidarRecibidas();
        // This object is shared by the process, so whatever the rows with a server error leave in
        // it would otherwise reach the next test.
        FrenoServidor::shared().reiniciar();
    }

    void cleanup()
    {
        // Waits, with the event loop running, until four request turns are free again. A request
        // still holding one would outlive the catalogue and the home taken down below, and would
        // leave the next test with fewer turns.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_c.reset();
        m_hogar.reset();
    }

    // --- Filters --------------------------------------------------------------------------------

    void claveDeFiltro_data()
    {
        QTest::addColumn<Pares>("campos");
        QTest::addColumn<QString>("clave");
        QTest::newRow("vacio") << Pares{} << QString();
        QTest::newRow("un par")
            << Pares{{QStringLiteral("genero"), QStringLiteral("Salsa")}}
            << QStringLiteral("genero=Salsa");
        // The pairs come out in field order, whatever the order they were written in, because they
        // are kept in a QMap. The same choice of filters therefore has one key.
        QTest::newRow("ordenado por campo")
            << Pares{{QStringLiteral("tienda"), QStringLiteral("X")},
                     {QStringLiteral("genero"), QStringLiteral("Salsa")}}
            << QStringLiteral("genero=Salsa&tienda=X");
        QTest::newRow("& y = en un valor")
            << Pares{{QStringLiteral("genero"), QStringLiteral("R&B=soul")}}
            << QStringLiteral("genero=R%26B%3Dsoul");
        // The percent sign is escaped too, so "100%26" becomes "100%2526". Left alone, it would
        // read the same as an escaped "100&".
        QTest::newRow("% en un valor")
            << Pares{{QStringLiteral("tienda"), QStringLiteral("100%26")}}
            << QStringLiteral("tienda=100%2526");
        QTest::newRow("= en un campo")
            << Pares{{QStringLiteral("a=b"), QStringLiteral("c")}}
            << QStringLiteral("a%3Db=c");
    }
    void claveDeFiltro()
    {
        QFETCH(Pares, campos);
        QFETCH(QString, clave);
        // The name is for display and takes no part in the key: a filter with a name and one
        // without give the same text.
        QCOMPARE(Filtro(campos, QStringLiteral("Cualquiera")).clave(), clave);
        QCOMPARE(Filtro(campos, QString()).clave(), clave);
    }

    // Without escaping, each of these pairs of different filters had one key, so the favourite of
    // one was found and removed for the other.
    void filtrosDistintosTienenClavesDistintas_data()
    {
        QTest::addColumn<Pares>("a");
        QTest::addColumn<Pares>("b");
        // With escaping the first key is genero=Salsa%26tienda%3DX and the second is
        // genero=Salsa&tienda=X. Only the second has a real separator.
        QTest::newRow("& dentro de un valor")
            << Pares{{QStringLiteral("genero"), QStringLiteral("Salsa&tienda=X")}}
            << Pares{{QStringLiteral("genero"), QStringLiteral("Salsa")},
                     {QStringLiteral("tienda"), QStringLiteral("X")}};
        QTest::newRow("= dentro de un campo")
            << Pares{{QStringLiteral("a=b"), QStringLiteral("c")}}
            << Pares{{QStringLiteral("a"), QStringLiteral("b=c")}};
        // A value that already looks escaped is escaped again: "R%26B" gives R%2526B, while "R&B"
        // gives R%26B.
        QTest::newRow("un escape escrito a mano")
            << Pares{{QStringLiteral("genero"), QStringLiteral("R%26B")}}
            << Pares{{QStringLiteral("genero"), QStringLiteral("R&B")}};
    }
    void filtrosDistintosTienenClavesDistintas()
    {
        QFETCH(Pares, a);
        QFETCH(Pares, b);
        QVERIFY(Filtro(a, {}).clave() != Filtro(b, {}).clave());
    }

    // A filter is narrowed by making a new one: mas returns a copy with the pair set and leaves
    // its source untouched, so a caller can keep the wider filter to go back to.
    void masAnadeOReemplazaUnPar()
    {
        const Filtro salsa(QStringLiteral("genero"), QStringLiteral("Salsa"), QStringLiteral("Salsa"));
        QCOMPARE(salsa.campos, (Pares{{QStringLiteral("genero"), QStringLiteral("Salsa")}}));

        const Filtro x = salsa.mas(QStringLiteral("tienda"), QStringLiteral("X"), QStringLiteral("X"));
        QCOMPARE(x.campos,
            (Pares{
                {QStringLiteral("genero"), QStringLiteral("Salsa")}, {QStringLiteral("tienda"), QStringLiteral("X")}}));
        QCOMPARE(x.nombre, QStringLiteral("Salsa · X"));
        QCOMPARE(x.clave(), QStringLiteral("genero=Salsa&tienda=X"));
        // The filter it was called on stays as it was.
        QCOMPARE(salsa.campos.size(), 1);
        QCOMPARE(salsa.nombre, QStringLiteral("Salsa"));

        // A field holds one value, so the new genre takes the place of the old one in the pairs
        // and in the key. The name is only added to, and still reads "Salsa · X · Bachata".
        const Filtro bachata = x.mas(QStringLiteral("genero"), QStringLiteral("Bachata"), QStringLiteral("Bachata"));
        QCOMPARE(bachata.clave(), QStringLiteral("genero=Bachata&tienda=X"));
        QCOMPARE(bachata.nombre, QStringLiteral("Salsa · X · Bachata"));
    }

    // Equality and key answer different questions. The key compares the pairs alone, while == also
    // compares the name, so two filters can share a key and still be different values.
    void mismosParesOtroNombre()
    {
        const Filtro a(Pares{{QStringLiteral("genero"), QStringLiteral("Salsa")}}, QStringLiteral("Salsa"));
        const Filtro b(QStringLiteral("genero"), QStringLiteral("Salsa"), QStringLiteral("Mi salsa"));
        QCOMPARE(a.clave(), b.clave());
        QVERIFY(!(a == b));
        // Two of the three entries are equal and collapse into one. The filter with the other name
        // stays apart although its key is the same.
        QCOMPARE(QSet<Filtro>({a, b, a}).size(), 2);
        QCOMPARE(b, Filtro(QStringLiteral("genero"), QStringLiteral("Salsa"), QStringLiteral("Mi salsa")));
    }

    // --- Track records ----------------------------------------------------------------------------

    void temaDeApp_data()
    {
        QTest::addColumn<QByteArray>("registro");
        QTest::addColumn<std::optional<Tema>>("tema");
        // Wraps a track as the optional that the column holds. The rows where the record must be
        // refused use the empty optional declared next.
        const auto de = [](Tema t) { return std::optional<Tema>(std::move(t)); };
        const std::optional<Tema> nada;
        // The record also carries plays30, for which the expected track sets nothing.
        QTest::newRow("completo")
            << QByteArray(R"({"id":"a1","title":"T","artist":"A","remix":"Clean","genre":"Salsa","bpm":98,"video":1,)"
                          "\"ext\":\"mp4\",\"length\":215.5,\"plays30\":5,\"cover\":\"https://c/1.jpg\"}")
            << de(con(delPool(QStringLiteral("a1"), QStringLiteral("T")), [](Tema& t) {t.artista = QStringLiteral("A");
                                         t.version = QStringLiteral("Clean");
                                         t.genero = QStringLiteral("Salsa");
                                         t.bpm = 98;
                                         t.portada = QStringLiteral("https://c/1.jpg");
                                         t.esVideo = true;
                                         t.ext = QStringLiteral("mp4");
                                         t.duracion = 215.5;
                                     }));
        // Ids are text in the program but may arrive as numbers. A whole number is written without
        // decimals, so 123 and 123.0 both give "123", and the fraction 0.1 stays "0.1".
        QTest::newRow("id numero") << QByteArray(R"({"id":123})") << de(delPool(QStringLiteral("123")));
        QTest::newRow("id numero con decimal cero")
            << QByteArray(R"({"id":123.0})")
            << de(delPool(QStringLiteral("123")));
        QTest::newRow("id fraccion") << QByteArray(R"({"id":0.1})") << de(delPool(QStringLiteral("0.1")));
        // A track without a usable id is refused whole, even with a good title. Empty, absent,
        // null and list ids are treated alike.
        QTest::newRow("id vacio") << QByteArray(R"({"id":"","title":"T"})") << nada;
        QTest::newRow("sin id") << QByteArray(R"({"title":"T"})") << nada;
        QTest::newRow("id nulo") << QByteArray(R"({"id":null})") << nada;
        QTest::newRow("id lista") << QByteArray(R"({"id":[1]})") << nada;
        QTest::newRow("bpm truncado")
            << QByteArray(R"({"id":"b","bpm":127.9})")
            << de(con(delPool(QStringLiteral("b")), [](Tema& t) { t.bpm = 127; }));
        // The fraction is dropped towards zero: -3.7 gives -3, where rounding down would give -4.
        QTest::newRow("bpm negativo hacia cero")
            << QByteArray(R"({"id":"b","bpm":-3.7})")
            << de(con(delPool(QStringLiteral("b")), [](Tema& t) { t.bpm = -3; }));
        // Text is not read as a number, even when it holds digits, so the tempo keeps its default.
        QTest::newRow("bpm texto") << QByteArray(R"({"id":"b","bpm":"120"})") << de(delPool(QStringLiteral("b")));
        // A number too large for an int leaves the default in place. Converting it directly would
        // be undefined behaviour in C++.
        QTest::newRow("bpm enorme") << QByteArray(R"({"id":"b","bpm":1e300})") << de(delPool(QStringLiteral("b")));
        const Tema video = con(delPool(QStringLiteral("v")), [](Tema& t) { t.esVideo = true; });
        QTest::newRow("video true") << QByteArray(R"({"id":"v","video":true})") << de(video);
        QTest::newRow("video 1") << QByteArray(R"({"id":"v","video":1})") << de(video);
        // Only true and the number 1 mark a video. The text "1" and the number 2 do not, so this
        // is stricter than a usual test for non-zero.
        QTest::newRow("video texto 1") << QByteArray(R"({"id":"v","video":"1"})") << de(delPool(QStringLiteral("v")));
        QTest::newRow("video 2") << QByteArray(R"({"id":"v","video":2})") << de(delPool(QStringLiteral("v")));
        QTest::newRow("video false") << QByteArray(R"({"id":"v","video":false})") << de(delPool(QStringLiteral("v")));
        // An empty cover counts the same as no cover.
        QTest::newRow("portada vacia") << QByteArray(R"({"id":"c","cover":""})") << de(delPool(QStringLiteral("c")));
        QTest::newRow("portada no texto") << QByteArray(R"({"id":"c","cover":7})") << de(delPool(QStringLiteral("c")));
        // Unlike the cover, an empty extension is a value and replaces the default "mp3". That
        // default remains only when the field is absent or is not text.
        QTest::newRow("ext vacia se queda")
            << QByteArray(R"({"id":"e","ext":""})")
            << de(con(delPool(QStringLiteral("e")), [](Tema& t) { t.ext.clear(); }));
        QTest::newRow("ext no texto") << QByteArray(R"({"id":"e","ext":4})") << de(delPool(QStringLiteral("e")));
        // A field of the wrong type costs that field alone: the track is still accepted and the
        // others keep their defaults.
        QTest::newRow("textos de otro tipo")
            << QByteArray(R"({"id":"x","title":5,"artist":true,"remix":[],"length":"200"})")
            << de(delPool(QStringLiteral("x")));
    }
    void temaDeApp()
    {
        QFETCH(QByteArray, registro);
        QFETCH(std::optional<Tema>, tema);
        QCOMPARE(Catalogo::temaDeApp(json(registro)), tema);
    }

    // --- Groups -----------------------------------------------------------------------------------

    void gruposDe_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QList<GrupoExplorar>>("grupos");
        QTest::newRow("completo")
            << QByteArray(R"({"lista":[{"id":"Salsa","nombre":"Salsa ✨","cuantos":120,"nuevos":4}]})")
            << QList<GrupoExplorar>{{QStringLiteral("Salsa"), QStringLiteral("Salsa ✨"), 120, 4}};
        // Without a name the group shows its id. The count 12.0 is whole and gives 12, while the
        // text "3" is not a number and gives 0.
        QTest::newRow("sin nombre, id numero")
            << QByteArray(R"({"lista":[{"id":7,"cuantos":12.0,"nuevos":"3"}]})")
            << QList<GrupoExplorar>{{QStringLiteral("7"), QStringLiteral("7"), 12, 0}};
        // An empty id is valid for a group, though it is not for a track. The count 1.5 gives 0
        // instead of being cut to 1, which differs from how the tempo of a track is read.
        QTest::newRow("id vacio vale")
            << QByteArray(R"({"lista":[{"id":"","nombre":5,"cuantos":1.5}]})")
            << QList<GrupoExplorar>{{QString(), QString(), 0, 0}};
        // An object without a usable id is left out and the rest of the list survives.
        QTest::newRow("sin id o id de otra forma")
            << QByteArray(R"({"lista":[{"nombre":"x"},{"id":{"a":1}},{"id":"b"}]})")
            << QList<GrupoExplorar>{{QStringLiteral("b"), QStringLiteral("b"), 0, 0}};
        // An element that is not an object empties the whole list, including the good group before
        // it. An object with a bad id, as in the row above, costs only itself.
        QTest::newRow("lista con algo que no es objeto")
            << QByteArray(R"({"lista":[{"id":"a"},3]})")
            << QList<GrupoExplorar>{};
        QTest::newRow("lista no es lista") << QByteArray(R"({"lista":{"id":"a"}})") << QList<GrupoExplorar>{};
        QTest::newRow("sin lista") << QByteArray(R"({"message":"x"})") << QList<GrupoExplorar>{};
    }
    void gruposDe()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QList<GrupoExplorar>, grupos);
        QCOMPARE(Catalogo::gruposDe(json(respuesta)), grupos);
    }

    void agrupadosDe_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QStringList>("canciones");
        QTest::addColumn<bool>("hayMas");
        // The versions keep the order of the reply, 3 before 2, and are not sorted by id.
        QTest::newRow("versiones en su orden")
            << QByteArray(R"({"temas":[{"id":1,"title":"Uno","versiones":[{"id":3},{"id":2}]},{"id":4,"title":"Dos"}],"hay_mas":true})")
            << QStringList{QStringLiteral("1: 3, 2"), QStringLiteral("4: ")}
            << true;
        // The karaoke test applies to the head of a song. Song 1 goes and takes version 2 with it,
        // though that version says nothing of karaoke, while song 5 keeps its karaoke version 6.
        QTest::newRow("cabeza karaoke fuera con sus versiones; version karaoke se queda")
            << QByteArray(R"({"temas":[{"id":1,"title":"Uno Karaoke","versiones":[{"id":2}]},)"
                          R"({"id":5,"title":"Cinco","versiones":[{"id":6,"title":"Cinco","remix":"Karaoke"}]}],"hay_mas":1})")
            << QStringList{QStringLiteral("5: 6")}
            << true;
        // Versions without an id are dropped one by one. When the field is not a list the song
        // stays, with no versions.
        QTest::newRow("versiones sin id fuera; versiones que no son lista")
            << QByteArray(R"({"temas":[{"id":1,"versiones":[{"title":"sin id"},{"id":""},{"id":"v"}]},{"id":2,"versiones":{"id":3}}],"hay_mas":0})")
            << QStringList{QStringLiteral("1: v"), QStringLiteral("2: ")}
            << false;
        // A version is not promoted when its head has no id: the song is dropped together with
        // version 2.
        QTest::newRow("cabeza sin id fuera")
            << QByteArray(R"({"temas":[{"title":"x","versiones":[{"id":2}]}],"hay_mas":false})")
            << QStringList{}
            << false;
        // The flag follows the same rule as the video field: true or the number 1 count, and text
        // or another number does not.
        QTest::newRow("hay_mas en texto no cuenta")
            << QByteArray(R"({"temas":[{"id":1}],"hay_mas":"1"})")
            << QStringList{QStringLiteral("1: ")}
            << false;
        QTest::newRow("hay_mas 2 no cuenta") << QByteArray(R"({"temas":[],"hay_mas":2})") << QStringList{} << false;
        // One bad element empties the songs, as with the groups, but the flag is read on its own.
        // A page can therefore have no songs and still announce more.
        QTest::newRow("temas con algo que no es objeto")
            << QByteArray(R"({"temas":[{"id":1},"x"],"hay_mas":true})")
            << QStringList{}
            << true;
        QTest::newRow("sin temas") << QByteArray("{}") << QStringList{} << false;
    }
    void agrupadosDe()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QStringList, canciones);
        QFETCH(bool, hayMas);
        const Catalogo::PaginaAgrupada p = Catalogo::agrupadosDe(json(respuesta));
        QCOMPARE(resumen(p.canciones), canciones);
        QCOMPARE(p.hayMas, hayMas);
    }

    // --- Against the service ----------------------------------------------------------------------

    void explorarEnviaElFiltroYElTipoEncima()
    {
        m_servicio.ruta(QStringLiteral("POST"), kExplorar,
            RespuestaFalsa::crudo(R"({"lista":[{"id":"X","nombre":"Tienda X","cuantos":3}]})"));
        // The filter already holds a "tipo", to show that the argument of the call wins over it.
        const Pares dentro{{QStringLiteral("genero"), QStringLiteral("Salsa & Co")},
            {QStringLiteral("tipo"), QStringLiteral("viejo")}};
        const auto grupos = prueba::terminar(m_c->cat.explorar(QStringLiteral("tiendas"), dentro));
        QCOMPARE(grupos.value_or(QList<GrupoExplorar>{}),
            (QList<GrupoExplorar>{{QStringLiteral("X"), QStringLiteral("Tienda X"), 3, 0}}));
        const PeticionRecibida p = m_servicio.ultima(kExplorar);
        // The form arrives in field order, with the call's "tiendas" in place of "viejo". The
        // ampersand in "Salsa & Co" comes back whole, so it did not split the value in two.
        QCOMPARE(p.formulario,
            (Formulario{{QStringLiteral("genero"), QStringLiteral("Salsa & Co")},
                {QStringLiteral("tipo"), QStringLiteral("tiendas")}}));
        // The session token travels in the query of the address and is absent from the form
        // compared above.
        QVERIFY(!p.consulta.queryItemValue(QStringLiteral("access_token")).isEmpty());

        // The filter is optional. Without it the kind of group is the only field sent.
        QCOMPARE(
            prueba::terminar(m_c->cat.explorar(QStringLiteral("generos"))).value_or(QList<GrupoExplorar>{}).size(), 1);
        QCOMPARE(
            m_servicio.ultima(kExplorar).formulario, (Formulario{{QStringLiteral("tipo"), QStringLiteral("generos")}}));
    }

    void temasAgrupadosEnviaLosCamposDeLaLlamadaEncima_data()
    {
        QTest::addColumn<bool>("soloClean");
        QTest::addColumn<QString>("clean");
        QTest::newRow("solo clean") << true << QStringLiteral("1");
        // Turning the option off still sends the field, with an empty value. This also overrides
        // the "x" that the filter holds for it.
        QTest::newRow("todo: clean va vacio") << false << QString();
    }
    void temasAgrupadosEnviaLosCamposDeLaLlamadaEncima()
    {
        QFETCH(bool, soloClean);
        QFETCH(QString, clean);
        m_servicio.ruta(QStringLiteral("POST"), kTemas,
            RespuestaFalsa::crudo(R"({"temas":[{"id":9,"versiones":[{"id":10}]}],"hay_mas":1})"));
        // A filter that holds the call's own fields sends the call's values.
        const Filtro f(
            Pares{{QStringLiteral("genero"), QStringLiteral("Salsa")},
                {QStringLiteral("orden"), QStringLiteral("viejo")}, {QStringLiteral("pagina"), QStringLiteral("9")},
                {QStringLiteral("agrupar"), QStringLiteral("0")}, {QStringLiteral("medio"), QStringLiteral("otro")},
                {QStringLiteral("clean"), QStringLiteral("x")}},
            QStringLiteral("Salsa"));
        // Order, page, medium and the clean option come from the arguments, and grouping is set to
        // 1 by the call itself. The filter below them contributes only its genre.
        const auto p = prueba::terminar(
            m_c->cat.temasAgrupados(f, QStringLiteral("nuevos"), 2, QStringLiteral("video"), soloClean));
        QVERIFY(p);
        QCOMPARE(resumen(p->canciones), QStringList{QStringLiteral("9: 10")});
        QVERIFY(p->hayMas);
        const Formulario enviado = m_servicio.ultima(kTemas).formulario;
        // Six fields with no repeats: each clashing field was replaced, not sent a second time. A
        // list of pairs is compared because it would show a duplicate that a map would hide.
        QCOMPARE(enviado,
            (Formulario{{QStringLiteral("agrupar"), QStringLiteral("1")}, {QStringLiteral("clean"), clean},
                {QStringLiteral("genero"), QStringLiteral("Salsa")}, {QStringLiteral("medio"), QStringLiteral("video")},
                {QStringLiteral("orden"), QStringLiteral("nuevos")}, {QStringLiteral("pagina"), QStringLiteral("2")}}));
    }

    // Each row answers both routes in the same wrong way. In the last one the body is a valid
    // object but "hay_mas" is text, so it must not promise another page.
    void fallosDanListasVacias_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("no es JSON") << 200 << QByteArray("<html>hola</html>");
        QTest::newRow("error del servidor") << 500 << QByteArray(R"({"message":"x"})");
        QTest::newRow("JSON que no es objeto") << 200 << QByteArray(R"([{"id":1}])");
        QTest::newRow("tipos equivocados") << 200 << QByteArray(R"({"lista":"a","temas":7,"hay_mas":"si"})");
    }
    void fallosDanListasVacias()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        m_servicio.ruta(QStringLiteral("POST"), kExplorar, RespuestaFalsa::crudo(cuerpo, estado));
        m_servicio.ruta(QStringLiteral("POST"), kTemas, RespuestaFalsa::crudo(cuerpo, estado));
        const auto grupos = prueba::terminar(m_c->cat.explorar(QStringLiteral("generos")));
        // Two separate checks: the call finished with a value, and that value is an empty list. A
        // caller cannot tell a failed request from a place with no groups by this result.
        QVERIFY(grupos);
        QVERIFY(grupos->isEmpty());
        const auto p = prueba::terminar(
            m_c->cat.temasAgrupados(Filtro(), QStringLiteral("nuevos"), 1, QStringLiteral("audio"), false));
        QVERIFY(p);
        QVERIFY(p->canciones.isEmpty());
        QVERIFY(!p->hayMas);
    }

    // Without a session the call ends at once with an empty list, the same result as a failure
    // gives.
    void sinSesionNadaSeEnvia()
    {
        m_c->cuenta.salir();
        QVERIFY(!m_c->cuenta.dentro());
        const auto grupos = prueba::terminar(m_c->cat.explorar(QStringLiteral("generos")));
        QVERIFY(grupos);
        QVERIFY(grupos->isEmpty());
        // Looks at requests to any route, so signing out is covered too. It relies on the setup
        // having cleared what the bench sent before.
        QVERIFY(m_servicio.recibidas().isEmpty());
    }
};

VRLN_TEST_MAIN(TstExplorar)
#include "tst_explorar.moc"
