/*
 * Checks how records and filter lists are built from the service's JSON, above all when a value is
 * missing, of another type or only half right. Most cases are table rows: campo_data() names a
 * kind of record, a JSON text, one field and the text expected for it; campo() reads the record,
 * flattens it with the matching campos() overload and compares that single field. The flattened
 * texts keep an absent value apart from an empty one, which is what many rows are about. The
 * countries, regions and genres are compared as whole lists, so their order counts too.
 */
#include "community/registrosdjs.h"
#include "support/entorno.h"
#include "support/textos.h"

#include <QJsonDocument>
#include <QTest>

using prueba::J;

namespace {

// Absent reads "∅" and a present but empty text reads "", so a row can tell the two apart.
QString opcional(const std::optional<QString>& t)
{
    return t ? *t : QStringLiteral("∅");
}

// The brackets let an empty list read "[]", distinct from the "∅" of a list that is not there.
QString lista(const QStringList& l)
{
    return u'[' + l.join(u'|') + u']';
}

QString si(bool b)
{
    return b ? QStringLiteral("sí") : QStringLiteral("no");
}

// Every field of a record as text, by its name.
QHash<QString, QString> campos(const DJMini& d)
{
    return {{QStringLiteral("id"), QString::number(d.id)},
            {QStringLiteral("nombre"), d.nombre},
            {QStringLiteral("foto"), opcional(d.foto)},
            {QStringLiteral("generos"), lista(d.generos)},
            {QStringLiteral("lugar"), d.lugar()},
            {QStringLiteral("destacado"), si(d.destacado)},
            {QStringLiteral("seguidores"), QString::number(d.seguidores)},
            {QStringLiteral("loSigo"), si(d.loSigo)}};
}

// The owner's four values are joined into one text, id/slug/name/photo, so one row checks them
// together: id 9, "ana", "Ana" and "a.png" read "9/ana/Ana/a.png". Of the tracks just the ids are
// kept, enough to see which were accepted and in what order.
QHash<QString, QString> campos(const PlaylistDJ& p)
{
    QString temas = QStringLiteral("∅");
    // A playlist without tracks read stays "∅"; one whose list was read but is empty becomes "[]".
    if (p.temas) {
        QStringList ids;
        for (const Tema& t : *p.temas)
            ids << t.id;
        temas = lista(ids);
    }
    return {{QStringLiteral("id"), QString::number(p.id)},
            {QStringLiteral("dj"), QString::number(p.djId) + u'/' + p.djSlug + u'/' + p.djNombre + u'/' + opcional(p.djFoto)},
            {QStringLiteral("djFoto"), opcional(p.djFoto)},
            {QStringLiteral("portadas"), lista(p.portadas)},
            {QStringLiteral("meGusta"), si(p.meGusta)},
            {QStringLiteral("ordenImporta"), si(p.ordenImporta)},
            {QStringLiteral("temas"), temas}};
}

QHash<QString, QString> campos(const NocheDJ& n)
{
    return {{QStringLiteral("id"), n.id}, {QStringLiteral("dj"), n.dj}, {QStringLiteral("enVivo"), si(n.enVivo)}};
}

QHash<QString, QString> campos(const MiCompartida& m)
{
    return {{QStringLiteral("id"), m.id}, {QStringLiteral("compartida"), si(m.compartida)}};
}

// Text that does not parse gives a null document, whose object() is empty, so a typing error in a
// row looks like "{}" here. campo() checks for that before it reads anything.
QJsonObject objeto(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// A track complete enough to be accepted; the rows on bad tracks set an incomplete or altered one
// beside it. The %1 is filled by tema().
const char* const kTema = "{'id':'%1','origen':'pool','titulo':'T','artista':'A','version':'','genero':'','bpm':0,"
                          "'esVideo':false,'ext':'mp3','duracion':0}";

QByteArray tema(const char* id)
{
    return J(kTema).replace("%1", id);
}

} // namespace

// The community's records read from the service's objects, and the order of the directory's filters.
class TstRegistrosDJs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vacios()
    {
        // From an empty object, every field takes its empty value; the DJ is called "DJ".
        QCOMPARE(DJMini::desde({}), DJMini());
        // The comparison above would also hold if the default record and the reader shared a wrong
        // name, so the name is pinned here on its own.
        QCOMPARE(DJMini::desde({}).nombre, QStringLiteral("DJ"));
        QCOMPARE(PlaylistDJ::desde({}), PlaylistDJ());
        QCOMPARE(MiCompartida::desde({}), MiCompartida());
        // A night's id is put together from its parts, so even an empty object yields one: empty
        // text, a hyphen and 0 give "-0". A default record has no such id, and it is set here
        // before comparing.
        NocheDJ noche;
        noche.id = QStringLiteral("-0");
        QCOMPARE(NocheDJ::desde({}), noche);
    }

    // The column tipo picks the reader in campo(), campo is a key of the hash that campos()
    // returns, and esperado is written in the text forms of the helpers above. Qt Test stores a
    // plain literal as a QString, which is why those three columns are declared QString.
    void campo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");

        // The fallback name covers a missing value and one of another type; a name sent as empty
        // text is kept as it came.
        QTest::newRow("nombre ausente") << "dj" << J("{'id':3}") << "nombre" << "DJ";
        QTest::newRow("nombre número") << "dj" << J("{'nombre':7}") << "nombre" << "DJ";
        QTest::newRow("nombre vacío se queda") << "dj" << J("{'nombre':''}") << "nombre" << "";
        // The fallback "DJ" does not reach a playlist's owner: with just an id, slug and name stay
        // empty and the photo absent, hence "4///∅".
        QTest::newRow("dueño sin nombre: vacío") << "playlist" << J("{'dj':{'id':4}}") << "dj" << "4///∅";
        // An empty photo counts as no photo, for a DJ and for a playlist's owner alike.
        QTest::newRow("foto vacía") << "dj" << J("{'foto':''}") << "foto" << "∅";
        QTest::newRow("foto") << "dj" << J("{'foto':'f.jpg'}") << "foto" << "f.jpg";
        QTest::newRow("foto del dueño vacía") << "playlist" << J("{'dj':{'foto':''}}") << "djFoto" << "∅";
        // A number sent as text counts if the whole text is a number: '42' gives 42, while '4 2'
        // gives 0 and not its leading 4.
        QTest::newRow("'42' es 42") << "dj" << J("{'seguidores':'42'}") << "seguidores" << "42";
        QTest::newRow("'4 2' es 0") << "dj" << J("{'seguidores':'4 2'}") << "seguidores" << "0";
        QTest::newRow("'-3'") << "dj" << J("{'seguidores':'-3'}") << "seguidores" << "-3";
        QTest::newRow("id en texto") << "playlist" << J("{'id':'42'}") << "id" << "42";
        QTest::newRow("id con espacio") << "playlist" << J("{'id':'4 2'}") << "id" << "0";
        // Fractions are cut, not rounded: 4.7 gives 4.
        QTest::newRow("4.7 se corta") << "dj" << J("{'id':4.7}") << "id" << "4";
        QTest::newRow("géneros") << "dj" << J("{'generos':['salsa','merengue']}") << "generos" << "[salsa|merengue]";
        // One entry that is not text empties the whole list; 'salsa' is not rescued.
        QTest::newRow("un número entre los géneros") << "dj" << J("{'generos':['salsa',5]}") << "generos" << "[]";
        QTest::newRow("portadas no lista") << "playlist" << J("{'portadas':'a.jpg'}") << "portadas" << "[]";
        // Yes is the boolean true or the number 1. The number 2 and the texts '1' and 'true' read
        // as no.
        QTest::newRow("booleano true") << "dj" << J("{'lo_sigo':true}") << "loSigo" << "sí";
        QTest::newRow("booleano 1") << "dj" << J("{'lo_sigo':1}") << "loSigo" << "sí";
        QTest::newRow("booleano 0") << "dj" << J("{'destacado':0}") << "destacado" << "no";
        QTest::newRow("booleano '1'") << "dj" << J("{'lo_sigo':'1'}") << "loSigo" << "no";
        QTest::newRow("booleano 'true'") << "playlist" << J("{'me_gusta':'true'}") << "meGusta" << "no";
        QTest::newRow("booleano 2") << "playlist" << J("{'orden_importa':2}") << "ordenImporta" << "no";
        QTest::newRow("me_gusta 1") << "playlist" << J("{'me_gusta':1}") << "meGusta" << "sí";
        QTest::newRow("en vivo") << "noche" << J("{'en_vivo':true}") << "enVivo" << "sí";
        QTest::newRow("compartida '1'") << "mia" << J("{'compartida':'1'}") << "compartida" << "no";
        // The place has an order of preference: the origin alone, then region and country joined
        // by a comma, then the country alone, then empty text.
        QTest::newRow("lugar: origen manda") << "dj" << J("{'origen':'De Ponce','region':'Sur','pais_nombre':'PR'}")
                                             << "lugar" << "De Ponce";
        QTest::newRow("lugar: región y país") << "dj" << J("{'region':'Biobío','pais_nombre':'Chile'}") << "lugar"
                                              << "Biobío, Chile";
        QTest::newRow("lugar: solo país") << "dj" << J("{'pais_nombre':'Chile'}") << "lugar" << "Chile";
        QTest::newRow("lugar: nada") << "dj" << J("{}") << "lugar" << "";
        // A missing owner and an owner that is not an object end the same way: id 0, empty texts
        // and no photo.
        QTest::newRow("sin dj: dueño vacío") << "playlist" << J("{'id':1}") << "dj" << "0///∅";
        QTest::newRow("dj no objeto") << "playlist" << J("{'dj':'Ana'}") << "dj" << "0///∅";
        QTest::newRow("dueño") << "playlist" << J("{'dj':{'id':'9','slug':'ana','nombre':'Ana','foto':'a.png'}}") << "dj"
                               << "9/ana/Ana/a.png";
        QTest::newRow("temas ausentes") << "playlist" << J("{}") << "temas" << "∅";
        QTest::newRow("temas []") << "playlist" << J("{'temas':[]}") << "temas" << "[]";
        // The middle track has an id and an origin but lacks the rest, so it is left out alone and
        // its neighbours stay in order.
        QTest::newRow("temas: uno malo se salta")
            << "playlist"
            << "{\"temas\":[" + tema("1") + ",{\"id\":\"2\",\"origen\":\"pool\"}," + tema("3") + "]}" << "temas" << "[1|3]";
        QTest::newRow("temas: origen desconocido se salta")
            << "playlist" << "{\"temas\":[" + tema("1") + "," + QByteArray(tema("2")).replace("pool", "otro") + "]}" << "temas"
            << "[1]";
        // An entry that is not an object is treated more harshly than an incomplete one: the whole
        // list becomes absent, although track 1 is good.
        QTest::newRow("temas: un texto entre ellos") << "playlist" << "{\"temas\":[" + tema("1") + ",\"2\"]}" << "temas" << "∅";
        QTest::newRow("temas no lista") << "playlist" << J("{'temas':{}}") << "temas" << "∅";
        // The id is the code, or the venue when there is no text code, then a hyphen and ini. A
        // numeric code of 12 is passed over for the venue "Bar", and the ini sent as '5' still
        // counts, which gives "Bar-5".
        QTest::newRow("noche sin código") << "noche" << J("{'venue':'Sala Sur','ini':20}") << "id" << "Sala Sur-20";
        QTest::newRow("noche sin ini") << "noche" << J("{'codigo':'s12','venue':'Sala Sur'}") << "id" << "s12-0";
        QTest::newRow("noche sin nada") << "noche" << J("{}") << "id" << "-0";
        QTest::newRow("código no texto") << "noche" << J("{'codigo':12,'venue':'Bar','ini':'5'}") << "id" << "Bar-5";
        QTest::newRow("noche: su DJ") << "noche" << J("{'dj':{'nombre':'Ana'}}") << "dj" << "Ana";
        QTest::newRow("noche: dj no objeto") << "noche" << J("{'dj':'Ana'}") << "dj" << "";
        // Unlike the numeric ids above, this id is a text: the number 17 is not converted and
        // leaves it empty.
        QTest::newRow("compartida con id número") << "mia" << J("{'id':17}") << "id" << "";
        QTest::newRow("compartida con id texto") << "mia" << J("{'id':'17'}") << "id" << "17";
    }
    void campo()
    {
        QFETCH(QString, tipo);
        QFETCH(QByteArray, json);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        const QJsonObject o = objeto(json);
        // An empty object is accepted from the literal "{}" alone. Otherwise a mistyped row would
        // be read as an empty record, and rows expecting empty values would pass for the wrong
        // reason.
        QVERIFY2(!o.isEmpty() || json == "{}", json.constData());
        QHash<QString, QString> leidos;
        if (tipo == u"dj")
            leidos = campos(DJMini::desde(o));
        else if (tipo == u"playlist")
            leidos = campos(PlaylistDJ::desde(o));
        else if (tipo == u"noche")
            leidos = campos(NocheDJ::desde(o));
        else
            leidos = campos(MiCompartida::desde(o));
        // value() on an unknown key returns an empty text, so a misspelt field would satisfy a row
        // that expects "".
        QVERIFY2(leidos.contains(campo), qPrintable(campo));
        QCOMPARE(leidos.value(campo), esperado);
    }

    void igualdadPorTodosLosCampos()
    {
        // Identified by id in lists, but equal only field by field.
        PlaylistDJ a = PlaylistDJ::desde(objeto(J("{'id':5,'nombre':'Boda','temas':[]}")));
        PlaylistDJ b = a;
        QCOMPARE(a, b);
        // Equal records must hash alike for hashed containers to find them; nothing is asked of
        // the hashes of different ones.
        QCOMPARE(qHash(a), qHash(b));
        // No track list and an empty track list are different values, so dropping it breaks
        // equality.
        b.temas.reset();
        QVERIFY(a != b);
        b = a;
        b.meGusta = true;
        QVERIFY(a != b);
        DJMini x = DJMini::desde(objeto(J("{'id':1}")));
        DJMini y = x;
        // The photo now holds a null text, which is still a present value, and so differs from the
        // absent one in x.
        y.foto = QString();
        QVERIFY(x != y);
    }

    // Countries are written as "iso:count" and regions as "code:name", both in the order expected
    // from the reader.
    void filtros_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("paises");
        // Case is not folded when sorting: "arica" follows "Zona Sur" because a is U+0061 and Z is
        // U+005A. Composing serves the comparison alone, since Ñuble is expected back still
        // decomposed.
        QTest::addColumn<QStringList>("regiones");

        // Ñuble as the service may send it, decomposed (N and a combining tilde): its code points
        // would put it first; composed, it goes after every unaccented letter.
        QTest::newRow("regiones por puntos de código")
            << QByteArray("{\"paises\":{\"CL\":{\"djs\":3,\"regiones\":{\"16\":\"N\xcc\x83uble\",\"zs\":\"Zona Sur\","
                          "\"15\":\"arica\",\"8\":\"Biob\xc3\xado\"}}}}")
            << QStringList{QStringLiteral("CL:3")}
            << prueba::textos({"8:Biob\xc3\xado", "zs:Zona Sur", "15:arica", "16:N\xcc\x83uble"});
        // A letter past the first plane goes after one near its end: UTF-16 would put it first.
        QTest::newRow("fuera del primer plano")
            << QByteArray("{\"paises\":{\"XX\":{\"n\":1,\"regiones\":{\"a\":\"\xf0\x9d\x93\x90ys\xc3\xa9n\",\"b\":"
                          "\"\xef\xbc\xa1ys\xc3\xa9n\"}}}}")
            << QStringList{QStringLiteral("XX:1")} << prueba::textos({"b:Ａysén", "a:𝓐ysén"});
        QTest::newRow("región sin nombre: su código") << J("{'paises':{'PR':{'djs':2,'regiones':{'sj':5,'pc':'Ponce'}}}}")
                                                      << QStringList{QStringLiteral("PR:2")}
                                                      << prueba::textos({"pc:Ponce", "sj:sj"});
        // The larger count goes first. AR and MX tie at 7 and keep the order of QJsonObject, which
        // iterates by key, not as written. The text '7' counts as 7, and US, whose value is not an
        // object, stays in the list with 0.
        QTest::newRow("países por DJs, estable")
            << J("{'paises':{'CL':{'djs':3},'PR':{'n':12},'MX':{'djs':7},'AR':{'djs':'7'},'US':5}}")
            << prueba::textos({"PR:12", "AR:7", "MX:7", "CL:3", "US:0"}) << QStringList();
        // With both counts present djs wins: CO counts 2 and not 9, and so falls behind VE with
        // its 4.
        QTest::newRow("djs antes que n") << J("{'paises':{'CO':{'djs':2,'n':9},'VE':{'n':4}}}") << prueba::textos({"VE:4", "CO:2"})
                                         << QStringList();
        QTest::newRow("países no objeto") << J("{'paises':[]}") << QStringList() << QStringList();
    }
    void filtros()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, paises);
        QFETCH(QStringList, regiones);
        const QList<PaisDJ> leidos = djs::paisesDe(objeto(json));
        QStringList p;
        QStringList r;
        for (const PaisDJ& pais : leidos) {
            p << pais.iso + u':' + QString::number(pais.n);
            // Regions are gathered when a single country was read, so the flat list needs no
            // country beside each region.
            if (leidos.size() == 1) {
                for (const RegionDJ& region : pais.regiones)
                    r << region.codigo + u':' + region.nombre;
            }
        }
        QCOMPARE(p, paises);
        // An empty expected list means the row makes no claim about regions.
        if (!regiones.isEmpty())
            QCOMPARE(r, regiones);
    }

    void generos()
    {
        // The second genre lacks its key and its count: they become an empty text and 0. The first
        // one's count arrives as text and is still read as 4.
        const QList<GeneroDJ> g =
            djs::generosDe(objeto(J("{'generos':[{'clave':'salsa','nombre':'Salsa','n':'4'},{'nombre':'Bachata'}]}")));
        QCOMPARE(g, (QList<GeneroDJ>{{QStringLiteral("salsa"), QStringLiteral("Salsa"), 4}, {QString(), QStringLiteral("Bachata"), 0}}));
        // One text among the objects empties the whole list, as a number does among a DJ's genres.
        QVERIFY(djs::generosDe(objeto(J("{'generos':[{'clave':'salsa'},'bachata']}"))).isEmpty());
    }
};

// The class has Q_OBJECT and lives in a .cpp, so the moc output is included after it; without that
// include its meta-object would be undefined when linking.
VRLN_TEST_MAIN(TstRegistrosDJs)
#include "tst_registrosdjs.moc"
