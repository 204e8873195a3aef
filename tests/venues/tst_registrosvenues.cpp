/*
 * Checks how venue profiles, nights, specials, events and arrivals are read from the service's
 * JSON and, for those that are saved, written back. Table tests pair a small JSON text with the
 * value expected after fromJson, so a row shows one rule for missing, mistyped or odd input. Other
 * tests build records in code and compare what datos or dict would send. idaYVuelta joins both
 * directions on a full profile. The records are plain values without a server, so the tests do not
 * depend on each other's order.
 */
#include "support/entorno.h"
#include "support/textos.h"
#include "venues/perfilvenue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The literals use single quotes to stay readable, and prueba::J has to make valid JSON of them
// before parsing. Text that does not parse yields an empty object, so a slip in a literal looks
// like "{}" and gives the default values.
QJsonObject objeto(const char* json)
{
    return QJsonDocument::fromJson(prueba::J(json)).object();
}

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// One field of a profile as text, for the reading table.
QString campoDe(const PerfilVenue& p, const QString& campo)
{
    // Flags are compared as "1" and "0", so that one text column can serve every kind of field.
    const auto b = [](bool v) { return v ? s("1") : s("0"); };
    if (campo == u"id") return p.id;
    if (campo == u"venue") return b(p.venue);
    if (campo == u"nombre") return p.nombre;
    if (campo == u"pais") return p.pais;
    if (campo == u"ciudad") return p.ciudad;
    if (campo == u"pueblo") return p.pueblo;
    if (campo == u"usarLogo") return b(p.usarLogo);
    if (campo == u"bloqGeneros") return p.bloqGeneros;
    if (campo == u"bloqPalabras") return p.bloqPalabras;
    if (campo == u"lat") return p.lat;
    if (campo == u"moneda") return p.moneda;
    if (campo == u"tz") return p.tz;
    if (campo == u"nocheActual") return p.nocheActual;
    // Joined with a bar, so that the separation between entries is visible in the expected text.
    if (campo == u"pendientes") return p.pendientes.join(u'|');
    if (campo == u"pausado") return b(p.pausado);
    if (campo == u"especialesPantalla") return b(p.especialesPantalla);
    if (campo == u"karaoke") return b(p.config.karaoke);
    if (campo == u"relleno") return p.config.relleno.value(s("id"));
    if (campo == u"noches") return QString::number(p.noches.size());
    if (campo == u"eventos") return QString::number(p.eventos.size());
    // A mistyped field name in a row gives this text, which no row expects, instead of an empty
    // one that could match by accident.
    return s("?campo?");
}

// The keys a save always sends.
const QStringList kClavesDatos = prueba::textos({"logo", "usar_logo", "noches", "especiales", "especiales_pantalla",
                                                 "eventos", "menu", "instagram", "wifi_red", "wifi_clave",
                                                 "bloq_generos", "bloq_palabras", "solo_clean", "informe_propinas",
                                                 "direccion", "pueblo", "ciudad", "pais", "region", "tz",
                                                 "telefono", "directorio", "mapa"});

} // namespace

// The venue records as the service sends them and as a save sends them back: the defaults of what
// is missing or mistyped, flags as integers, times in the 12-hour form, dates in the local day.
class TstRegistrosVenues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void perfilLeido_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");
        // The row name is used as it is, while the field and the expected value go through s() to
        // keep their accents.
        const auto fila = [](const char* nombre, const char* json, const char* campo, const char* esperado) {
            QTest::newRow(nombre) << QByteArray(json) << s(campo) << s(esperado);
        };
        // A country must be a two-letter code. Lower case is raised, so "mx" gives MX, while a
        // missing code or "USA" falls back to PR.
        fila("sin país", "{}", "pais", "PR");
        fila("país en minúsculas", "{'pais':'mx'}", "pais", "MX");
        fila("país de tres letras", "{'pais':'USA'}", "pais", "PR");
        // Town and city are read as one value: ciudad wins when it has text, pueblo fills in when
        // it is empty, and both fields end up the same. With Caguas and Ponce given, both are
        // Caguas.
        fila("ciudad vacía: el pueblo", "{'ciudad':'','pueblo':'Ponce'}", "ciudad", "Ponce");
        fila("pueblo sigue a la ciudad", "{'ciudad':'','pueblo':'Ponce'}", "pueblo", "Ponce");
        fila("ciudad antes que pueblo", "{'ciudad':'Caguas','pueblo':'Ponce'}", "pueblo", "Caguas");
        // Without a logo the flag is forced on, whatever was sent. The following rows therefore
        // give a logo address, as otherwise they could not show how the flag itself is read.
        fila("sin logo, el logo se usa", "{'usar_logo':false,'logo':''}", "usarLogo", "1");
        fila("con logo, apagado", "{'usar_logo':false,'logo':'https://x/l.png'}", "usarLogo", "0");
        fila("usar_logo texto 1", "{'usar_logo':'1','logo':'https://x/l.png'}", "usarLogo", "1");
        // Any number other than zero counts as on, also when it comes as text, as "-3" does below.
        // Text that is not a number counts as off.
        fila("usar_logo número 2", "{'usar_logo':2,'logo':'https://x/l.png'}", "usarLogo", "1");
        fila("usar_logo texto no numérico", "{'usar_logo':'sí','logo':'https://x/l.png'}", "usarLogo", "0");
        fila("bandera falta", "{}", "pausado", "0");
        fila("bandera texto -3", "{'pausado':'-3'}", "pausado", "1");
        // A flag missing from the JSON reads as off, whereas a profile created in code starts with
        // this one on, as perfilNuevo checks.
        fila("especiales en pantalla faltan", "{}", "especialesPantalla", "0");
        fila("géneros en lista", "{'bloq_generos':['Salsa','Bachata']}", "bloqGeneros", "Salsa, Bachata");
        // The blocked genres and words are accepted as a list of texts and nothing else. A plain
        // text, or a list with a single number in it, gives an empty value rather than a partial
        // one.
        fila("géneros como texto", "{'bloq_generos':'Salsa'}", "bloqGeneros", "");
        fila("palabras con algo que no es texto", "{'bloq_palabras':['a',1]}", "bloqPalabras", "");
        fila("id numérico", "{'id':42}", "id", "42");
        // A number is turned into text without gaining or losing digits: 18.46 stays "18.46".
        fila("lat numérica", "{'lat':18.46}", "lat", "18.46");
        fila("moneda vacía", "{'moneda':''}", "moneda", "USD");
        fila("moneda falta", "{}", "moneda", "USD");
        fila("moneda dada", "{'moneda':'MXN'}", "moneda", "MXN");
        fila("noche actual no objeto", "{'noche_actual':'Salsa'}", "nocheActual", "");
        fila("noche actual sin nombre de texto", "{'noche_actual':{'nombre':5}}", "nocheActual", "");
        fila("noche actual", "{'noche_actual':{'nombre':'Jueves de karaoke'}}", "nocheActual", "Jueves de karaoke");
        fila("pendientes", "{'pendientes':['logo','telefono']}", "pendientes", "logo|telefono");
        // One entry that is not text empties the list; "logo" is not kept by itself.
        fila("pendientes con número", "{'pendientes':['logo',2]}", "pendientes", "");
        fila("sin config: la de siempre", "{}", "karaoke", "1");
        fila("config leída", "{'config':{'karaoke':0,'relleno':{'tipo':'carpeta','id':'@salsa'}}}", "karaoke", "0");
        fila("relleno de la config", "{'config':{'relleno':{'tipo':'carpeta','id':'@salsa'}}}", "relleno", "@salsa");
        // The text "{}" is not an object, so the default configuration applies, with karaoke on,
        // just as when config is missing.
        fila("config que no es objeto", "{'config':'{}'}", "karaoke", "1");
        fila("venue como texto", "{'venue':'1'}", "venue", "1");
        // The valid night n1 is lost together with the 3: a list of records is taken whole or not
        // at all.
        fila("noches con algo que no es objeto", "{'noches':[{'id':'n1'},3]}", "noches", "0");
        fila("eventos leídos en orden", "{'eventos':[{'titulo':'a'},{'titulo':'b'}]}", "eventos", "2");
    }
    void perfilLeido()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        QCOMPARE(campoDe(PerfilVenue::fromJson(objeto(json.constData())), campo), esperado);
    }

    // The defaults of a profile made in code, without any JSON. The zone is sent as "auto" as long
    // as none has been chosen.
    void perfilNuevo()
    {
        const PerfilVenue p;
        QCOMPARE(p.id, s("nuevo"));
        QVERIFY(p.venue && p.usarLogo && p.especialesPantalla);
        QCOMPARE(p.pais, s("PR"));
        QCOMPARE(p.moneda, s("USD"));
        QCOMPARE(p.config, ConfigPeticiones());
        QVERIFY(!p.activo && !p.pausado && !p.directorio && p.noches.isEmpty());
        QCOMPARE(p.datos().value(s("tz")).toString(), s("auto"));
    }

    void noche_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("frecuencia");
        QTest::addColumn<QList<qint64>>("dias");
        QTest::addColumn<qint64>("dia");
        QTest::addColumn<qint64>("semana");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("titulo");
        // An empty object gives a weekly night with no days, dia 5, semana 1 and type "ambos".
        // NocheVenue::nueva() differs in the type, which is "karaoke" there.
        QTest::newRow("vacía") << QByteArray("{}") << s("semanal") << QList<qint64>{} << qint64(5) << qint64(1)
                               << QString() << s("ambos") << QString();
        // Unlike the blocked genres, the days are filtered one by one: 1 stays, "3" becomes 3, "x"
        // is dropped and 5.0 becomes 5.
        QTest::newRow("días mezclados") << QByteArray("{'dias':[1,'3','x',5.0],'tipo':'dj'}") << s("semanal")
                                        << QList<qint64>{1, 3, 5} << qint64(5) << qint64(1) << QString() << s("dj")
                                        << QString();
        // The day comes as text and the week as a number, and both are read as integers. The hour
        // is already converted on reading, from 21:00 to "9:00 pm".
        QTest::newRow("mensual") << QByteArray("{'frecuencia':'mensual','dia':'2','semana':5,'desde':'21:00'}")
                                 << s("mensual") << QList<qint64>{} << qint64(2) << qint64(5) << s("9:00 pm")
                                 << s("ambos") << QString();
        // A number is not accepted as a title, a text is not accepted as the list of days, and an
        // hour already in the 12-hour form passes unchanged.
        QTest::newRow("título numérico") << QByteArray("{'titulo':7,'desde':'9:00 pm','dias':'1'}") << s("semanal")
                                         << QList<qint64>{} << qint64(5) << qint64(1) << s("9:00 pm") << s("ambos")
                                         << QString();
    }
    void noche()
    {
        QFETCH(QByteArray, json);
        const NocheVenue n = NocheVenue::fromJson(objeto(json.constData()));
        QTEST(n.frecuencia, "frecuencia");
        QTEST(n.dias, "dias");
        QTEST(n.dia, "dia");
        QTEST(n.semana, "semana");
        QTEST(n.desde, "desde");
        QTEST(n.tipo, "tipo");
        QTEST(n.titulo, "titulo");
    }

    void horaVista_data()
    {
        QTest::addColumn<QString>("hora");
        QTest::addColumn<QString>("vista");
        QTest::newRow("21:00") << s("21:00") << s("9:00 pm");
        // Hour 0 is shown as 12 am, while hour 12 stays 12 and is pm.
        QTest::newRow("0:30") << s("0:30") << s("12:30 am");
        QTest::newRow("12:05") << s("12:05") << s("12:05 pm");
        // Minutes are padded to two digits, so 9:5 becomes 9:05.
        QTest::newRow("9:5") << s("9:5") << s("9:05 am");
        // The empty part between the two colons is ignored, which leaves 21 and 00.
        QTest::newRow("21::00") << s("21::00") << s("9:00 pm");
        QTest::newRow("+9:00") << s("+9:00") << s("9:00 am");
        // The minutes are not checked against 59; 75 goes through as it is.
        QTest::newRow("minutos de más") << s("10:75") << s("10:75 am");
        // Three numeric parts do not count as an hour and minutes, so the text is returned
        // untouched, as it also is with "pm" at its end or a space in front.
        QTest::newRow("con segundos") << s("21:00:00") << s("21:00:00");
        QTest::newRow("ya en 12 horas") << s("9:00 pm") << s("9:00 pm");
        QTest::newRow("vacía") << QString() << QString();
        QTest::newRow("espacio delante") << s(" 9:00") << s(" 9:00");
    }
    void horaVista()
    {
        QFETCH(QString, hora);
        // The leading :: is needed because the test method has the same name and would otherwise
        // hide the free function.
        QTEST(::horaVista(hora), "vista");
    }

    // The local day, written with the C locale's digits whatever the program's language.
    void fechas()
    {
        // QLocale() copies the current default, which is put back further down. With the Egyptian
        // Arabic locale in force, a date written through the default locale could come out with
        // other digits and fail the comparison.
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const auto f = fechaDe(s("2026-03-08"));
        QVERIFY(f);
        QCOMPARE(f->timeSpec(), Qt::LocalTime);
        QCOMPARE(f->date(), QDate(2026, 3, 8));
        QCOMPARE(f->time(), QTime(0, 0));
        QCOMPARE(ymd(*f), s("2026-03-08"));
        // Late in the local day, whatever it is in UTC.
        const QDateTime tarde(QDate(2026, 12, 31), QTime(23, 59), Qt::LocalTime);
        // ymd has to go back to local time before it takes the date. In a zone four hours behind
        // UTC, 23:59 on December 31 is 03:59 on January 1 in UTC, and the UTC date would be a day
        // too late.
        QCOMPARE(ymd(tarde.toUTC()), s("2026-12-31"));
        QLocale::setDefault(antes);
        // Rejected are an empty text, missing zeros, another order of the parts, a day that does
        // not exist and leading text. The message of the check names the text that got through.
        for (const char* mala : {"", "2026-3-8", "08/03/2026", "2026-02-30", "x2026-03-08"})
            QVERIFY2(!fechaDe(s(mala)), mala);
    }

    void ids()
    {
        static const QRegularExpression noche(s("^n[0-9a-f]{6}$"));
        static const QRegularExpression ocho(s("^[0-9a-f]{8}$"));
        QSet<QString> vistos;
        // Twenty rounds of three ids make the 60 different ones expected below. A night's id has
        // an "n" and six hex digits, the other two kinds have eight hex digits, so a night cannot
        // collide with them.
        for (int i = 0; i < 20; ++i) {
            const NocheVenue n = NocheVenue::nueva();
            const EspecialVenue e = EspecialVenue::nuevo();
            const EventoVenue ev = EventoVenue::nuevo();
            QVERIFY2(noche.match(n.id).hasMatch(), qPrintable(n.id));
            QVERIFY2(ocho.match(e.id).hasMatch(), qPrintable(e.id));
            QVERIFY2(ocho.match(ev.id).hasMatch(), qPrintable(ev.id));
            vistos << n.id << e.id << ev.id;
        }
        QCOMPARE(vistos.size(), 60);
        const NocheVenue n = NocheVenue::nueva();
        QCOMPARE(n.frecuencia, s("semanal"));
        QCOMPARE(n.tipo, s("karaoke"));
        QCOMPARE(n.dia, qint64(5));
        QCOMPARE(n.semana, qint64(1));
        // Compared as days, since the exact moment of creation is not known here.
        QCOMPARE(ymd(EventoVenue::nuevo().fecha), ymd(QDateTime::currentDateTime()));
    }

    void dicts()
    {
        // The record holds hours in the 12-hour form, so 20:30 leaves as "8:30 pm". The keys texto
        // and nombre are not sent back, which leaves the ten keys counted below.
        NocheVenue n = NocheVenue::fromJson(
            objeto("{'id':'n1','frecuencia':'quincenal','fecha':'2026-05-01','dias':[4,6],'dia':3,'semana':2,"
                   "'desde':'20:30','hasta':'1:00','tipo':'karaoke','titulo':'Jueves','texto':'Cada 2','nombre':'J'}"));
        const QJsonObject dn = n.dict();
        QCOMPARE(dn, objeto("{'id':'n1','frecuencia':'quincenal','fecha':'2026-05-01','dias':[4,6],'dia':3,"
                            "'semana':2,'desde':'8:30 pm','hasta':'1:00 am','tipo':'karaoke','titulo':'Jueves'}"));
        QCOMPARE(dn.keys().size(), 10);
        // The days must leave as numbers; a list of texts would look much the same in a printed
        // object.
        QVERIFY(dn.value(s("dias")).toArray().at(0).isDouble());

        // A price that comes as a number is not read as text, so it goes back empty.
        const EspecialVenue e = EspecialVenue::fromJson(objeto("{'id':'e1','texto':'2x1','precio':5,'imagen':'i'}"));
        QCOMPARE(e.dict(), objeto("{'id':'e1','texto':'2x1','precio':'','imagen':'i'}"));

        EventoVenue ev = EventoVenue::fromJson(objeto("{'id':'v1','fecha':'2026-07-04','hora':'19:00','titulo':'T','desc':'D'}"));
        QCOMPARE(ev.dict(), objeto("{'id':'v1','fecha':'2026-07-04','hora':'7:00 pm','titulo':'T','desc':'D'}"));
        // For an event whose date could be read, assigning fecha directly is enough to change the
        // day sent. The time of day in it is not sent; hora is a field of its own.
        ev.fecha = QDateTime(QDate(2026, 8, 9), QTime(23, 30), Qt::LocalTime);
        QCOMPARE(ev.dict().value(s("fecha")).toString(), s("2026-08-09"));
    }

    // A date that cannot be read holds now for the editor, but goes back as it came until the DJ
    // picks one: saving anything else never moves the event.
    void eventoConFechaIlegible_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("enviada");
        // Text that is not a date goes back word for word, and so does 2026-7-4, which fechaDe
        // rejects for its missing zeros. A missing or numeric date has no text to keep and goes
        // back empty.
        QTest::newRow("texto") << QByteArray("{'titulo':'T','fecha':'el sábado'}") << s("el sábado");
        QTest::newRow("sin ceros") << QByteArray("{'titulo':'T','fecha':'2026-7-4'}") << s("2026-7-4");
        QTest::newRow("falta") << QByteArray("{'titulo':'T'}") << QString();
        QTest::newRow("número") << QByteArray("{'titulo':'T','fecha':20260704}") << QString();
    }
    void eventoConFechaIlegible()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, enviada);
        EventoVenue ev = EventoVenue::fromJson(objeto(json.constData()));
        // A few seconds of tolerance, because the event took its moment from the clock while it
        // was being read.
        QVERIFY(qAbs(ev.fecha.secsTo(QDateTime::currentDateTime())) < 5);
        QCOMPARE(ev.dict().value(s("fecha")).toString(), enviada);
        // Read again later, it is the same event (a poll must not make every profile new).
        QTest::qWait(5);
        // The wait lets the clock move, so the two readings hold different moments in fecha. They
        // must still be equal, which means that the comparison cannot rest on that moment when the
        // date was unreadable.
        QVERIFY(EventoVenue::fromJson(objeto(json.constData())) == ev);
        const QDateTime elegida(QDate(2027, 1, 2), QTime(12, 0), Qt::LocalTime);
        // setFecha drops the unreadable text along with setting the date; from then on the day
        // chosen is what dict() sends.
        ev.setFecha(elegida);
        QCOMPARE(ev.dict().value(s("fecha")).toString(), s("2027-01-02"));
    }

    void datos()
    {
        PerfilVenue p;
        p.nombre = s("Bar Luna");
        p.tz = QString();
        p.ciudad = s("Ponce");
        p.usarLogo = false;
        p.directorio = true;
        p.noches = {NocheVenue::nueva()};
        // One special has no text at all and the other just spaces. The spaces count as text, so
        // the second is sent and the first is left out.
        EspecialVenue sinTexto = EspecialVenue::nuevo();
        EspecialVenue espacios = EspecialVenue::nuevo();
        espacios.texto = s("  ");
        p.especiales = {sinTexto, espacios};
        EventoVenue sinTitulo = EventoVenue::nuevo();
        EventoVenue conTitulo = EventoVenue::nuevo();
        conTitulo.titulo = s("Fiesta");
        p.eventos = {sinTitulo, conTitulo};

        const QJsonObject d = p.datos();
        // The shared list leaves out "nombre", which depends on the kind of profile: it is added
        // here for a venue and must be missing once venue is false.
        QStringList claves = kClavesDatos;
        claves << s("nombre");
        QCOMPARE(prueba::ordenadas(d.keys()), prueba::ordenadas(claves));
        QCOMPARE(d.value(s("nombre")).toString(), s("Bar Luna"));
        // Flags as the integers 1 and 0, never as booleans.
        for (const char* bandera : {"usar_logo", "especiales_pantalla", "solo_clean", "informe_propinas", "directorio"})
            QVERIFY2(d.value(s(bandera)).isDouble(), bandera);
        QCOMPARE(d.value(s("usar_logo")).toInt(), 0);
        QCOMPARE(d.value(s("especiales_pantalla")).toInt(), 1);
        QCOMPARE(d.value(s("directorio")).toInt(), 1);
        QCOMPARE(d.value(s("tz")).toString(), s("auto"));
        // Only ciudad was set on the profile; the same town goes out under both keys.
        QCOMPARE(d.value(s("pueblo")).toString(), s("Ponce"));
        QCOMPARE(d.value(s("ciudad")).toString(), s("Ponce"));
        // A night always goes; a special without text and an event without title do not.
        QCOMPARE(d.value(s("noches")).toArray().size(), 1);
        QCOMPARE(d.value(s("especiales")).toArray(), QJsonArray{espacios.dict()});
        QCOMPARE(d.value(s("eventos")).toArray(), QJsonArray{conTitulo.dict()});

        // The DJ's own profile never sends a name.
        p.venue = false;
        QCOMPARE(prueba::ordenadas(p.datos().keys()), prueba::ordenadas(kClavesDatos));
    }

    // A profile read and saved unchanged sends back what it came with, but for the conversions.
    void idaYVuelta()
    {
        // Holds one example of each conversion. The logo flag 0 with an empty logo becomes 1,
        // "usa" becomes PR, the empty zone becomes "auto", the genre list becomes one text and
        // true becomes 1. Keys such as codigo, url and pausado are read but not saved.
        const QJsonObject servicio = objeto(
            "{'id':17,'venue':1,'nombre':'Bar Luna','codigo':'BL','url':'https://v/p/bl','activo':true,'logo':'',"
            "'usar_logo':0,'horario_texto':'Jue','terminado':false,'especiales_pantalla':1,'menu':'https://m',"
            "'instagram':'@luna','wifi_red':'Luna','wifi_clave':'1234','bloq_generos':['Reggaeton','Trap'],"
            "'bloq_palabras':[],'solo_clean':1,'informe_url':'https://i','informe_propinas':0,'direccion':'Calle 1',"
            "'pueblo':'Ponce','ciudad':'','pais':'usa','region':'PR-PO','tz':'','telefono':'787','directorio':true,"
            "'mapa':'https://maps','pausado':0,"
            "'noches':[{'id':'n1','frecuencia':'semanal','fecha':'','dias':[4],'dia':5,'semana':1,'desde':'21:00',"
            "'hasta':'2:00','tipo':'karaoke','titulo':'','texto':'Cada jueves'}],"
            "'especiales':[{'id':'e1','texto':'2x1','precio':'5','imagen':''},{'id':'e2','texto':'','precio':'1','imagen':''}],"
            "'eventos':[{'id':'v1','fecha':'2026-07-04','hora':'20:00','titulo':'Fiesta','desc':''},"
            "{'id':'v2','fecha':'pronto','hora':'9:00 pm','titulo':'Otra','desc':'x'},"
            "{'id':'v3','fecha':'2026-07-05','hora':'','titulo':'','desc':''}]}");
        // Special e2 has no text and event v3 no title, so neither is sent. Event v2 keeps its
        // unreadable date "pronto", and ciudad takes Ponce from pueblo.
        const QJsonObject esperado = objeto(
            "{'nombre':'Bar Luna','logo':'','usar_logo':1,'especiales_pantalla':1,'menu':'https://m',"
            "'instagram':'@luna','wifi_red':'Luna','wifi_clave':'1234','bloq_generos':'Reggaeton, Trap',"
            "'bloq_palabras':'','solo_clean':1,'informe_propinas':0,'direccion':'Calle 1','pueblo':'Ponce',"
            "'ciudad':'Ponce','pais':'PR','region':'PR-PO','tz':'auto','telefono':'787','directorio':1,"
            "'mapa':'https://maps',"
            "'noches':[{'id':'n1','frecuencia':'semanal','fecha':'','dias':[4],'dia':5,'semana':1,'desde':'9:00 pm',"
            "'hasta':'2:00 am','tipo':'karaoke','titulo':''}],"
            "'especiales':[{'id':'e1','texto':'2x1','precio':'5','imagen':''}],"
            "'eventos':[{'id':'v1','fecha':'2026-07-04','hora':'8:00 pm','titulo':'Fiesta','desc':''},"
            "{'id':'v2','fecha':'pronto','hora':'9:00 pm','titulo':'Otra','desc':'x'}]}");
        const PerfilVenue p = PerfilVenue::fromJson(servicio);
        QCOMPARE(p.id, s("17"));
        // Compares the whole object, so an extra key fails the test just as a missing or changed
        // one does.
        QCOMPARE(p.datos(), esperado);
    }

    void etiquetaYPasos()
    {
        PerfilVenue venue;
        QCOMPARE(venue.etiqueta(), QString());
        venue.nombre = s("Bar Luna");
        QCOMPARE(venue.etiqueta(), s("Bar Luna"));
        PerfilVenue yo;
        yo.venue = false;
        // The name is set to show that it is not used: the DJ's own profile has a fixed label,
        // while a venue shows its name, even when that is empty.
        yo.nombre = s("Dj Nova");
        QCOMPARE(yo.etiqueta(), s("Yo como DJ"));
        QStringList claves;
        QStringList nombres;
        // The order of the steps is part of the check, and so is the pairing of each key with its
        // name at the same position.
        for (const auto& [clave, nombre] : PerfilVenue::pasos()) {
            claves << clave;
            nombres << nombre;
        }
        QCOMPARE(claves, prueba::textos({"logo", "direccion", "telefono", "noches", "peticiones", "directorio"}));
        QCOMPARE(nombres, prueba::textos({"Nombre y logo", "Dirección", "Teléfono", "Noches", "Peticiones", "Directorio"}));
    }

    void llegada_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("texto");
        // The id joins client and time with a hyphen: 7 and 950 give "7-950". One visit takes the
        // singular, and with nothing in proxima the part about karaokes is left out.
        QTest::newRow("una visita") << QByteArray("{'cliente':7,'apodo':'Ana','visitas':1,'ts':950}") << s("7-950")
                                    << s("Llegó Ana · 1 visita");
        QTest::newRow("visitas y karaokes")
            << QByteArray("{'cliente':'8','apodo':'Beto','visitas':3,'ts':1000,"
                          "'proxima':[{'titulo':'A','artista':'X'},{'titulo':'B','artista':'Y'}]}")
            << s("8-1000") << s("Llegó Beto · 3 visitas · tiene 2 karaokes para la próxima");
        // The count of karaokes has its own singular, and a song without an artist still counts.
        QTest::newRow("un karaoke") << QByteArray("{'cliente':9,'apodo':'Cira','visitas':2,'ts':5,'proxima':[{'titulo':'A'}]}")
                                    << s("9-5") << s("Llegó Cira · 2 visitas · tiene 1 karaoke para la próxima");
        // With everything missing, client and time are 0, the name is "Cliente" and the visits are
        // 1, not 0.
        QTest::newRow("sin nada") << QByteArray("{}") << s("0-0") << s("Llegó Cliente · 1 visita");
        // The time 2.9 is cut to 2, not rounded, and the visits are read from text. The 'B' voids
        // the whole list, so the valid song before it is not announced either.
        QTest::newRow("próxima con algo que no es objeto")
            << QByteArray("{'cliente':1,'apodo':'D','visitas':'4','ts':2.9,'proxima':[{'titulo':'A'},'B']}") << s("1-2")
            << s("Llegó D · 4 visitas");
    }
    void llegada()
    {
        QFETCH(QByteArray, json);
        const Llegada l = Llegada::fromJson(objeto(json.constData()));
        QTEST(l.id(), "id");
        QTEST(l.texto(), "texto");
    }

    // Two arrivals are equal when client and time match, whatever the name and the visits say. A
    // difference of one in ts, 950 against 951, is enough to make them different.
    void llegadasIgualesPorId()
    {
        const Llegada a = Llegada::fromJson(objeto("{'cliente':7,'ts':950,'visitas':1,'apodo':'Ana'}"));
        const Llegada b = Llegada::fromJson(objeto("{'cliente':7,'ts':950,'visitas':6,'apodo':'Otra'}"));
        const Llegada c = Llegada::fromJson(objeto("{'cliente':7,'ts':951,'visitas':1,'apodo':'Ana'}"));
        QVERIFY(a == b);
        QVERIFY(!(a == c));
    }
};

// As the class with Q_OBJECT is declared in this .cpp file, its moc output is included after it.
VRLN_TEST_MAIN(TstRegistrosVenues)
#include "tst_registrosvenues.moc"
