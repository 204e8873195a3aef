/*
 * Feeds small JSON objects to the readers of the page settings, the night's schedule, requests and
 * tips, and compares the whole record with an expected one. Expected records start from the
 * defaults and change only the named fields, so a row also proves that every other field kept its
 * default. The later tests fill records by hand and check the texts and the track derived from
 * them. The readers differ in how strict they are about numbers, texts and booleans, and the rows
 * fix those differences field by field.
 */
#include "catalogue/descargas.h"
#include "requests/configpeticiones.h"
#include "requests/peticion.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/montajes_falsos.h"
#include "support/plazos.h"
#include "support/textos.h"
#include "vdj/bridge/deckcoincide.h"
#include "vdj/library/fixture.h"
#include "vdj/library/mivirtualdj.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// Lets QTest columns carry these optional types through QVariant, which addColumn() and QFETCH
// rely on.
Q_DECLARE_METATYPE(std::optional<Peticion>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<Propina>)

namespace {

// JSON written with single quotes.
QJsonObject objeto(const char* json)
{
    // Text that does not parse gives an empty object, so a typo in a row looks like missing fields
    // and not like an error.
    return QJsonDocument::fromJson(prueba::J(json)).object();
}

// Builds an expected record from the defaults plus the changes in the lambda. Changing a default
// in ConfigPeticiones therefore changes every row that does not set that field.
ConfigPeticiones config(const std::function<void(ConfigPeticiones&)>& cambiar = {})
{
    ConfigPeticiones c;
    // Calling an empty std::function throws, so the no-change case has to be tested first.
    if (cambiar)
        cambiar(c);
    return c;
}

HorarioNoche horario(const std::function<void(HorarioNoche&)>& cambiar = {})
{
    HorarioNoche h;
    if (cambiar)
        cambiar(h);
    return h;
}

// The id is always given because the reader refuses a request without one; the lambda sets only
// what a row expects beyond it.
Peticion peticion(const char* id, const std::function<void(Peticion&)>& cambiar = {})
{
    Peticion p;
    p.id = QString::fromUtf8(id);
    if (cambiar)
        cambiar(p);
    return p;
}

// Same pattern for tips: the id is fixed and everything else stays at its default unless changed.
Propina propina(const char* id, const std::function<void(Propina&)>& cambiar = {})
{
    Propina t;
    t.id = QString::fromUtf8(id);
    if (cambiar)
        cambiar(t);
    return t;
}

// Seconds since 1970 in UTC, so expected dates do not depend on the machine's time zone.
QDateTime segundos(qint64 s)
{
    return QDateTime::fromSecsSinceEpoch(s, Qt::UTC);
}

} // namespace

// The records of the song requests as the service sends them: the page's settings, tonight's schedule,
// one request, one tip, one pending ATH tip, and the texts made of them.
class TstRegistrosPeticiones : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;

private Q_SLOTS:
    void init()
    {
        // Runs again for every data row, so each row gets its own home and starts with the library
        // switched off.
        m_hogar = std::make_unique<HogarConNucleo>();
        // The DJ's library is asked only where a test says so.
        QSettings().setValue(QStringLiteral("vdj.activo"), false);
    }
    void cleanup() { m_hogar.reset(); }

    // --- Settings ---------------------------------------------------------------------------------

    void leerConfig_data()
    {
        // An unreadable value leaves the default in place. Switches accept booleans, numbers and
        // numeric text; the rows show where each kind of field draws the line.
        QTest::addColumn<QJsonObject>("entrada");
        QTest::addColumn<ConfigPeticiones>("esperada");
        QTest::newRow("vacío") << QJsonObject() << config();
        QTest::newRow("musica 0") << objeto("{'musica':0}") << config([](auto& c) { c.musica = false; });
        // Numeric text counts as its number, so '0' turns the switch off just as 0 does.
        QTest::newRow("musica texto 0") << objeto("{'musica':'0'}") << config([](auto& c) { c.musica = false; });
        QTest::newRow("musica texto 1") << objeto("{'musica':'1','karaoke':false}")
                                        << config([](auto& c) { c.karaoke = false; });
        // Any whole number other than zero is on here, unlike the schedule's and the request's
        // flags, where 2 is not accepted.
        QTest::newRow("propinas 2") << objeto("{'propinas':2}") << config([](auto& c) { c.propinas = true; });
        // The word 'true' is not a number, so the field keeps its default, which for propinas is
        // off.
        QTest::newRow("propinas texto true") << objeto("{'propinas':'true'}") << config();
        // A fraction is cut toward zero: 1.5 is 1, on.
        QTest::newRow("karaoke 1.5") << objeto("{'karaoke':1.5}") << config();
        QTest::newRow("avisar_ath true") << objeto("{'avisar_ath':true}") << config([](auto& c) { c.avisarATH = true; });
        QTest::newRow("propina_min texto") << objeto("{'propina_min':'7.5'}")
                                           << config([](auto& c) { c.propinaMin = 7.5; });
        // Text numbers are read strictly: a leading space, a decimal comma or 'inf' all leave the
        // default minimum.
        QTest::newRow("propina_min con espacio") << objeto("{'propina_min':' 7.5'}") << config();
        QTest::newRow("propina_min con coma") << objeto("{'propina_min':'7,5'}") << config();
        QTest::newRow("propina_min inf") << objeto("{'propina_min':'inf'}") << config();
        QTest::newRow("margen 12") << objeto("{'margen':12}") << config([](auto& c) { c.margen = 12; });
        // Exponents are fine in text: '5e0' is 5. Both averages are fractional fields, so 2.75 is
        // kept whole.
        QTest::newRow("prom con exponente") << objeto("{'prom_karaoke':'5e0','prom_musica':2.75}")
                                            << config([](auto& c) {
                                                   c.promKaraoke = 5;
                                                   c.promMusica = 2.75;
                                               });
        QTest::newRow("montos mixtos") << objeto("{'montos':[1,'2',3]}")
                                       << config([](auto& c) { c.montos = {1, 2, 3}; });
        // Entries that are not numbers are dropped first and the rest counted: [1,'a',2,3] leaves
        // three amounts and is accepted.
        QTest::newRow("montos con letra") << objeto("{'montos':[1,'a',2,3]}")
                                          << config([](auto& c) { c.montos = {1, 2, 3}; });
        // There must be exactly three amounts; with two or four the default list stays, and
        // nothing is padded or cut.
        QTest::newRow("montos de dos") << objeto("{'montos':[1,2]}") << config();
        QTest::newRow("montos de cuatro") << objeto("{'montos':[1,2,3,4]}") << config();
        QTest::newRow("montos en texto") << objeto("{'montos':'1,2,3'}") << config();
        // Whole-number fields cut toward zero: 45.9 becomes 45 and -2.5 becomes -2, not -3.
        QTest::newRow("ath_minutos 45.9") << objeto("{'ath_minutos':45.9}") << config([](auto& c) { c.athMinutos = 45; });
        QTest::newRow("ath_minutos -2.5") << objeto("{'ath_minutos':-2.5}") << config([](auto& c) { c.athMinutos = -2; });
        QTest::newRow("ath_minutos letras") << objeto("{'ath_minutos':'abc'}") << config();
        QTest::newRow("ath_minutos texto") << objeto("{'ath_minutos':'15'}") << config([](auto& c) { c.athMinutos = 15; });
        // A number beyond 64 bits is held at the largest qint64, since converting it directly
        // would be undefined in C++.
        QTest::newRow("ath_minutos enorme") << objeto("{'ath_minutos':1e300}")
                                            << config([](auto& c) { c.athMinutos = std::numeric_limits<qint64>::max(); });
        QTest::newRow("propina_modo número") << objeto("{'propina_modo':3}") << config();
        // The mode is not checked against a list or changed in case: any text is stored as sent.
        QTest::newRow("propina_modo otro") << objeto("{'propina_modo':'Primero'}")
                                           << config([](auto& c) { c.propinaModo = QStringLiteral("Primero"); });
        // ath comes as the number 7 and keeps its default, because text fields take only text; the
        // other fields of the same object are still read.
        QTest::newRow("textos") << objeto("{'bienvenida':'Hola {dj}','paypal':'a@b.c','ath':7,'termina':'12:00 am'}")
                                << config([](auto& c) {
                                       c.bienvenida = QStringLiteral("Hola {dj}");
                                       c.paypal = QStringLiteral("a@b.c");
                                       c.termina = QStringLiteral("12:00 am");
                                   });
        QTest::newRow("relleno") << objeto("{'relleno':{'tipo':'vireluna','id':'7'}}")
                                 << config([](auto& c) {
                                        c.relleno = {{QStringLiteral("tipo"), QStringLiteral("vireluna")},
                                                     {QStringLiteral("id"), QStringLiteral("7")}};
                                    });
        // The filler is a map of texts, and one value that is not text discards the whole map, not
        // just that entry.
        QTest::newRow("relleno con número") << objeto("{'relleno':{'tipo':'carpeta','id':7}}") << config();
        // One unreadable field costs that field alone.
        QTest::newRow("uno malo, otro bueno") << objeto("{'margen':'x','musica_llena':1}")
                                              << config([](auto& c) { c.musicaLlena = true; });
    }
    void leerConfig()
    {
        QFETCH(QJsonObject, entrada);
        QFETCH(ConfigPeticiones, esperada);
        // Compares every field at once, so a reader that touches a field it should leave alone
        // fails too.
        QCOMPARE(ConfigPeticiones::fromJson(entrada), esperada);
    }

    void jsonDeConfig()
    {
        const ConfigPeticiones porDefecto;
        const QJsonDocument doc = QJsonDocument::fromJson(porDefecto.json().toUtf8());
        QVERIFY(doc.isObject());
        // The settings must fit on one line.
        QVERIFY(!porDefecto.json().contains(u'\n'));
        const QJsonObject o = doc.object();
        // Both lists are sorted because only the set of names matters. A field added to the record
        // has to be added here as well.
        QStringList claves = o.keys();
        claves.sort();
        QStringList esperadas = prueba::textos({"bienvenida", "musica", "karaoke", "propinas", "paypal", "ath",
                                                "avisar_ath", "montos", "otro_monto", "propina_modo", "propina_min",
                                                "ath_minutos", "termina", "empieza", "prom_karaoke", "prom_musica",
                                                "margen", "musica_llena", "color", "relleno"});
        esperadas.sort();
        QCOMPARE(claves, esperadas);
        QCOMPARE(o.value(QLatin1String("montos")).toArray(), (QJsonArray{5, 10, 20}));
        QCOMPARE(o.value(QLatin1String("propina_modo")).toString(), QStringLiteral("primero"));
        // toVariant() reports LongLong only for a number held as an integer, so this shows the
        // minutes stay a whole number through the round trip.
        QCOMPARE(o.value(QLatin1String("ath_minutos")).toVariant().typeId(), QMetaType::LongLong);
        QCOMPARE(o.value(QLatin1String("ath_minutos")).toInteger(), qint64(30));
        // Compares the JSON type too: the switch is written as true, and a 1 would not be equal.
        QCOMPARE(o.value(QLatin1String("musica")), QJsonValue(true));
        // Reading back the written defaults must give the defaults.
        QCOMPARE(ConfigPeticiones::fromJson(o), porDefecto);

        // Every field changed comes back the same.
        ConfigPeticiones c;
        // Fields are moved away from their defaults, so one that is forgotten by the writer or the
        // reader comes back different and fails the comparison below. The « » also test the UTF-8
        // path.
        c.bienvenida = QStringLiteral("Pide «ya»");
        c.musica = false;
        c.karaoke = false;
        c.propinas = true;
        c.paypal = QStringLiteral("dj@ejemplo.com");
        c.ath = QStringLiteral("787");
        c.avisarATH = true;
        c.montos = {2.5, 7, 15};
        c.otroMonto = false;
        c.propinaModo = QStringLiteral("solo");
        c.propinaMin = 3.25;
        c.athMinutos = 12;
        c.termina = QStringLiteral("1:00 am");
        c.empieza = QStringLiteral("9:00 pm");
        c.promKaraoke = 5;
        c.promMusica = 2.5;
        // Zero is a real value here and must come back as 0, not as a field that was left out.
        c.margen = 0;
        c.musicaLlena = true;
        c.color = QStringLiteral("#ff0088");
        c.relleno = {{QStringLiteral("tipo"), QStringLiteral("carpeta")}, {QStringLiteral("id"), QStringLiteral("@kar")}};
        QCOMPARE(ConfigPeticiones::fromJson(QJsonDocument::fromJson(c.json().toUtf8()).object()), c);
    }

    void jsonSinNumerosImposibles_data()
    {
        // JSON has no way to write infinity or NaN. The rows place one in a list, in a plain field
        // and with a negative sign.
        QTest::addColumn<ConfigPeticiones>("c");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("monto infinito") << config([inf](auto& c) { c.montos = {5, inf, 20}; });
        QTest::newRow("mínimo NaN") << config([nan](auto& c) { c.propinaMin = nan; });
        QTest::newRow("margen -inf") << config([inf](auto& c) { c.margen = -inf; });
    }
    void jsonSinNumerosImposibles()
    {
        QFETCH(ConfigPeticiones, c);
        // A single impossible number empties the whole text, not just its field. fromJson() reads
        // an empty object as the defaults.
        QCOMPARE(c.json(), QStringLiteral("{}"));
    }

    void hayPropinas_data()
    {
        // Tips exist when the switch is on and at least one channel has text; either one alone is
        // not enough.
        QTest::addColumn<ConfigPeticiones>("c");
        QTest::addColumn<bool>("hay");
        QTest::newRow("apagadas con paypal") << config([](auto& c) { c.paypal = QStringLiteral("a@b.c"); }) << false;
        QTest::newRow("encendidas sin canal") << config([](auto& c) { c.propinas = true; }) << false;
        QTest::newRow("encendidas con paypal") << config([](auto& c) {
            c.propinas = true;
            c.paypal = QStringLiteral("a@b.c");
        }) << true;
        // The channel is tested for being empty without trimming, so a single space counts as
        // filled.
        QTest::newRow("ath de espacios") << config([](auto& c) {
            c.propinas = true;
            c.ath = QStringLiteral(" ");
        }) << true;
    }
    void hayPropinas()
    {
        QFETCH(ConfigPeticiones, c);
        QFETCH(bool, hay);
        QCOMPARE(c.hayPropinas(), hay);
    }

    // --- Tonight's schedule -------------------------------------------------------------------------

    void leerHorario_data()
    {
        // Times are whole seconds since 1970, and only positive ones become a date. As with the
        // settings, unreadable fields keep their defaults.
        QTest::addColumn<QJsonObject>("entrada");
        QTest::addColumn<HorarioNoche>("esperado");
        QTest::newRow("vacío") << QJsonObject() << horario();
        // Zero and negative seconds mean no date at all, not 1970 or earlier.
        QTest::newRow("fin 0") << objeto("{'fin_ts':0}") << horario();
        QTest::newRow("fin negativo") << objeto("{'fin_ts':-5}") << horario();
        QTest::newRow("fin en texto") << objeto("{'fin_ts':'1700000000'}")
                                      << horario([](auto& h) { h.fin = segundos(1700000000); });
        // entero() cuts a fraction: the date of its whole part.
        QTest::newRow("fin con fracción") << objeto("{'fin_ts':1700000000.75}")
                                          << horario([](auto& h) { h.fin = segundos(1700000000); });
        // 'x' is no number, so empieza stays unset while the closing time beside it is read
        // normally.
        QTest::newRow("cierre y empieza") << objeto("{'cierre_ts':1700003600,'empieza_ts':'x'}")
                                          << horario([](auto& h) { h.cierre = segundos(1700003600); });
        // Flags here take true or the number 1 alone. '1' as text and 2 leave the default, which
        // is stricter than the settings above.
        QTest::newRow("llena true") << objeto("{'llena':true}") << horario([](auto& h) { h.llena = true; });
        QTest::newRow("llena texto 1") << objeto("{'llena':'1'}") << horario();
        QTest::newRow("llena 1") << objeto("{'llena':1}") << horario([](auto& h) { h.llena = true; });
        QTest::newRow("llena 2") << objeto("{'llena':2}") << horario();
        // musica_llena comes as 0 and the expected record does not mention it, so 0 leaves it at
        // its default.
        QTest::newRow("banderas") << objeto("{'ultimos':true,'musica_llena':0,'cerrada':true}")
                                  << horario([](auto& h) {
                                         h.ultimos = true;
                                         h.cerrada = true;
                                     });
        QTest::newRow("forzar") << objeto("{'forzar':'seguir'}")
                                << horario([](auto& h) { h.forzar = QStringLiteral("seguir"); });
        QTest::newRow("forzar número") << objeto("{'forzar':1}") << horario();
        // Counts do accept numeric text, even though this record's flags do not: '90' becomes 90
        // seconds.
        QTest::newRow("cuentas") << objeto("{'fila_seg':'90','no_cantaran':3,'no_cantaran_nombres':['Ana','Luis']}")
                                 << horario([](auto& h) {
                                        h.filaSeg = 90;
                                        h.noCantaran = 3;
                                        h.noCantaranNombres = {QStringLiteral("Ana"), QStringLiteral("Luis")};
                                    });
        // One entry that is not text drops the whole list of names, so Ana is not kept alone.
        QTest::newRow("nombres con número") << objeto("{'no_cantaran_nombres':['Ana',1]}") << horario();
    }
    void leerHorario()
    {
        QFETCH(QJsonObject, entrada);
        QFETCH(HorarioNoche, esperado);
        QCOMPARE(HorarioNoche::fromJson(entrada), esperado);
    }

    // Seconds are rounded to the nearest minute first and split into hours afterwards.
    void filaTexto_data()
    {
        QTest::addColumn<qint64>("seg");
        QTest::addColumn<QString>("texto");
        QTest::newRow("0 s") << qint64(0) << "0 min";
        // 89 / 60 = 1.48 gives 1 minute, while 90 / 60 = 1.5 rounds up to 2.
        QTest::newRow("89 s") << qint64(89) << "1 min";
        QTest::newRow("90 s") << qint64(90) << "2 min";
        QTest::newRow("45 min") << qint64(2700) << "45 min";
        // 3599 s rounds to 60 minutes and then becomes 1 h 0 min. Splitting before rounding would
        // give 0 h 60 min.
        QTest::newRow("3599 s") << qint64(3599) << "1 h 0 min";
        // 5430 / 60 = 90.5 rounds to 91 minutes: 1 h 31 min.
        QTest::newRow("5430 s") << qint64(5430) << "1 h 31 min";
    }
    void filaTexto()
    {
        QFETCH(qint64, seg);
        QFETCH(QString, texto);
        HorarioNoche h;
        h.filaSeg = seg;
        QCOMPARE(h.filaTexto(), texto);
    }

    // The night runs over only when both times are known and the end is strictly after the
    // closing; one second is enough.
    void sePasa_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("fin");
        QTest::addColumn<std::optional<QDateTime>>("cierre");
        QTest::addColumn<bool>("pasa");
        // A typed empty value: a column must receive exactly its declared type, which a bare
        // std::nullopt is not.
        const auto nada = std::optional<QDateTime>();
        QTest::newRow("sin cierre") << std::optional(segundos(2000)) << nada << false;
        QTest::newRow("sin fin") << nada << std::optional(segundos(2000)) << false;
        QTest::newRow("iguales") << std::optional(segundos(2000)) << std::optional(segundos(2000)) << false;
        QTest::newRow("después") << std::optional(segundos(2001)) << std::optional(segundos(2000)) << true;
        QTest::newRow("antes") << std::optional(segundos(1999)) << std::optional(segundos(2000)) << false;
    }
    void sePasa()
    {
        QFETCH(std::optional<QDateTime>, fin);
        QFETCH(std::optional<QDateTime>, cierre);
        QFETCH(bool, pasa);
        HorarioNoche h;
        h.fin = fin;
        h.cierre = cierre;
        QCOMPARE(h.sePasa(), pasa);
    }

    // Whole amounts are written without decimals and all others with exactly two, so 5.5 becomes
    // 5.50 and a third becomes 0.33.
    void numeroCorto_data()
    {
        QTest::addColumn<double>("monto");
        QTest::addColumn<QString>("texto");
        QTest::newRow("5") << 5.0 << "5";
        QTest::newRow("5.5") << 5.5 << "5.50";
        QTest::newRow("2.25") << 2.25 << "2.25";
        QTest::newRow("12.5") << 12.5 << "12.50";
        QTest::newRow("0.333") << 1.0 / 3 << "0.33";
        QTest::newRow("-1") << -1.0 << "-1";
        QTest::newRow("-2.5") << -2.5 << "-2.50";
        QTest::newRow("0") << 0.0 << "0";
        // Negative zero must not show its sign.
        QTest::newRow("-0") << -0.0 << "0";
        // NaN fits neither the whole nor the two-decimal case as a number, and its text is fixed
        // as nan.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "nan";
    }
    void numeroCorto()
    {
        QFETCH(double, monto);
        QFETCH(QString, texto);
        // Whatever the member's locale writes as its decimal point.
        const QLocale antes;
        // Spanish uses a decimal comma. Both Qt's default locale and the C library's are switched,
        // because number formatting may go through either one.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        // Copied into a string, since the pointer setlocale() returns may be overwritten by the
        // next call.
        const std::string cAntes = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
        // The :: is needed: inside the class the plain name means this test slot, not the function
        // being tested.
        const QString r = ::numeroCorto(monto);
        // Both locales are put back before QCOMPARE, because a failed comparison leaves the
        // function at once and would let the Spanish locale reach later tests.
        std::setlocale(LC_NUMERIC, cAntes.c_str());
        QLocale::setDefault(antes);
        QCOMPARE(r, texto);
    }

    void numeroCortoFueraDeRango_data()
    {
        // Amounts no 64-bit integer can hold. A direct conversion to qint64 would be undefined for
        // them.
        QTest::addColumn<double>("monto");
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-1e300") << -1e300;
        QTest::newRow("inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
        QTest::newRow("máximo") << std::numeric_limits<double>::max();
    }
    void numeroCortoFueraDeRango()
    {
        // Any text, never a crash: whole amounts past 64 bits are written out in full.
        QFETCH(double, monto);
        const QString r = ::numeroCorto(monto);
        QVERIFY(!r.isEmpty());
        // 1e300 has 301 digits, so more than 300 characters means it was written in full, without
        // an exponent. The infinities only have to give some text.
        if (std::isfinite(monto)) {
            QCOMPARE(r.startsWith(u'-'), monto < 0);
            QVERIFY(!r.contains(u'.'));
            QVERIFY(r.size() > 300);
        }
    }

    // --- One request ------------------------------------------------------------------------------

    void leerPeticion_data()
    {
        // A request without a text id is refused whole. With a valid id, other bad fields merely
        // fall back to their defaults.
        QTest::addColumn<QJsonObject>("entrada");
        QTest::addColumn<std::optional<Peticion>>("esperada");
        QTest::newRow("id número") << objeto("{'id':42,'cancion':'x'}") << std::optional<Peticion>();
        QTest::newRow("sin id") << objeto("{'cancion':'x'}") << std::optional<Peticion>();
        QTest::newRow("solo id") << objeto("{'id':'42'}") << std::optional(peticion("42"));
        // The track id may come as a number or as text and is kept as text in both cases; null
        // counts as missing.
        QTest::newRow("tema_id número") << objeto("{'id':'1','tema_id':12345}")
                                        << std::optional(peticion("1", [](auto& p) { p.temaId = QStringLiteral("12345"); }));
        QTest::newRow("tema_id texto") << objeto("{'id':'1','tema_id':'A-7'}")
                                       << std::optional(peticion("1", [](auto& p) { p.temaId = QStringLiteral("A-7"); }));
        QTest::newRow("tema_id nulo") << objeto("{'id':'1','tema_id':null}") << std::optional(peticion("1"));
        // Only 1 and '1' mean video. 2, 0, other text and even true leave it off, unlike the
        // schedule's flags, which accept true.
        QTest::newRow("video 1") << objeto("{'id':'1','video':1}")
                                 << std::optional(peticion("1", [](auto& p) { p.video = true; }));
        QTest::newRow("video texto 1") << objeto("{'id':'1','video':'1'}")
                                       << std::optional(peticion("1", [](auto& p) { p.video = true; }));
        QTest::newRow("video 2") << objeto("{'id':'1','video':2}") << std::optional(peticion("1"));
        QTest::newRow("video 0") << objeto("{'id':'1','video':0}") << std::optional(peticion("1"));
        QTest::newRow("video texto") << objeto("{'id':'1','video':'sí'}") << std::optional(peticion("1"));
        QTest::newRow("video true") << objeto("{'id':'1','video':true}") << std::optional(peticion("1"));
        QTest::newRow("buscar_clean 1") << objeto("{'id':'1','buscar_clean':'1'}")
                                        << std::optional(peticion("1", [](auto& p) { p.buscarClean = true; }));
        QTest::newRow("buscar_clean 2") << objeto("{'id':'1','buscar_clean':2}") << std::optional(peticion("1"));
        QTest::newRow("propina 2.5") << objeto("{'id':'1','propina':2.5}")
                                     << std::optional(peticion("1", [](auto& p) { p.propina = 2.5; }));
        // A tip in text is read as a whole number, so '5' works and '5.5' does not, while a JSON
        // number may have a fraction.
        QTest::newRow("propina texto 5") << objeto("{'id':'1','propina':'5'}")
                                         << std::optional(peticion("1", [](auto& p) { p.propina = 5; }));
        QTest::newRow("propina texto 5.5") << objeto("{'id':'1','propina':'5.5'}") << std::optional(peticion("1"));
        // An entry without id is skipped and its neighbours stay. In c the amount comes as text
        // and is read, but vencida as 1 is not, since it must be a real boolean.
        QTest::newRow("ath con uno sin id")
            << objeto("{'id':'1','ath':[{'id':'a','monto':20,'nombre':'Ana','ult4':'1234','vencida':true},"
                      "{'monto':5},{'id':'c','monto':'7','vencida':1}]}")
            << std::optional(peticion("1", [](auto& p) {
                   p.ath = {ATHPendiente{QStringLiteral("a"), 20, QStringLiteral("Ana"), QStringLiteral("1234"), true},
                            ATHPendiente{QStringLiteral("c"), 7, {}, {}, false}};
               }));
        // An entry that is not an object discards the whole list, whereas an object without id
        // costs just itself.
        QTest::newRow("ath con un texto") << objeto("{'id':'1','ath':[{'id':'a'},'b']}") << std::optional(peticion("1"));
        // Same rule for the other names: one number among them and the list keeps its default.
        QTest::newRow("otros con número") << objeto("{'id':'1','otros':['Ana',2]}") << std::optional(peticion("1"));
        // Covers the mapping of keys whose field has another name, such as turno to turnoJusto.
        // Numbers arrive both as text and as numbers, and the unknown key sin_uso is ignored.
        QTest::newRow("todo")
            << objeto("{'id':'9','fecha':'1700000000','cancion':'la de siempre','nombre':'Ana','nota':'¡gracias!',"
                      "'estado':'en_cola','votos':'3','otros':['Luis','Eva'],'tipo':'karaoke','titulo':'Flores',"
                      "'artista':'Ana & Luis','portada':'https://x/p.jpg','ext':'mp4','orden':4,'ronda':2,"
                      "'persona':'p-7','turno':5,'sin_uso':1}")
            << std::optional(peticion("9", [](auto& p) {
                   p.fecha = segundos(1700000000);
                   p.cancion = QStringLiteral("la de siempre");
                   p.nombre = QStringLiteral("Ana");
                   p.nota = QStringLiteral("¡gracias!");
                   p.estado = QStringLiteral("en_cola");
                   p.votos = 3;
                   p.otros = {QStringLiteral("Luis"), QStringLiteral("Eva")};
                   p.tipo = QStringLiteral("karaoke");
                   p.titulo = QStringLiteral("Flores");
                   p.artista = QStringLiteral("Ana & Luis");
                   p.portada = QStringLiteral("https://x/p.jpg");
                   p.ext = QStringLiteral("mp4");
                   p.orden = 4;
                   p.ronda = 2;
                   p.persona = QStringLiteral("p-7");
                   p.turnoJusto = 5;
               }));
        // Each wrong type falls back on its own: estado, tipo and votos keep their defaults, while
        // orden 1.9 is cut to 1.
        QTest::newRow("tipos equivocados") << objeto("{'id':'1','estado':3,'tipo':null,'votos':'muchos','orden':1.9}")
                                           << std::optional(peticion("1", [](auto& p) { p.orden = 1; }));
    }
    void leerPeticion()
    {
        QFETCH(QJsonObject, entrada);
        QFETCH(std::optional<Peticion>, esperada);
        // Kept in a variable because the track is looked at after the comparison, and only when a
        // request was read.
        const auto p = Peticion::fromJson(entrada);
        QCOMPARE(p, esperada);
        if (p) {
            // Never read from the service.
            QVERIFY(!p->pista);
        }
    }

    void leerPropina_data()
    {
        // Like requests, tips need a text id. The state has its own rule: a verified tip sent
        // without a state is given one.
        QTest::addColumn<QJsonObject>("entrada");
        QTest::addColumn<std::optional<Propina>>("esperada");
        QTest::newRow("id número") << objeto("{'id':7,'monto':5}") << std::optional<Propina>();
        // Only the flag is sent, and the state is filled in from it as verificada.
        QTest::newRow("verificada sin estado") << objeto("{'id':'t','verificada':1}")
                                               << std::optional(propina("t", [](auto& t) {
                                                      t.verificada = true;
                                                      t.estado = QStringLiteral("verificada");
                                                  }));
        QTest::newRow("sin estado ni verificada") << objeto("{'id':'t'}") << std::optional(propina("t"));
        // A state sent by the service wins over the flag, so the record can be flagged verified
        // and still be rechazada.
        QTest::newRow("verificada texto 1, rechazada") << objeto("{'id':'t','verificada':'1','estado':'rechazada'}")
                                                       << std::optional(propina("t", [](auto& t) {
                                                              t.verificada = true;
                                                              t.estado = QStringLiteral("rechazada");
                                                          }));
        // Neither the flag nor the derived state is set by 2: only 1 or '1' counts as verified.
        QTest::newRow("verificada 2") << objeto("{'id':'t','verificada':2}") << std::optional(propina("t"));
        // The state sent is pendiente and the expected record does not set it, so pendiente is
        // also the default. The currency keeps its lower case.
        QTest::newRow("todo")
            << objeto("{'id':'t','monto':'10','nombre':'Eva','mensaje':'¡la mejor!','fecha':1700000000,'via':'ath',"
                      "'pet':'9','moneda':'eur','estado':'pendiente','ult4':'4321','vencida':true}")
            << std::optional(propina("t", [](auto& t) {
                   t.monto = 10;
                   t.nombre = QStringLiteral("Eva");
                   t.mensaje = QStringLiteral("¡la mejor!");
                   t.fecha = segundos(1700000000);
                   t.via = QStringLiteral("ath");
                   t.pet = QStringLiteral("9");
                   t.moneda = QStringLiteral("eur");
                   t.ult4 = QStringLiteral("4321");
                   t.vencida = true;
               }));
        // Expiry needs a real boolean; the amount next to it is read as usual.
        QTest::newRow("vencida 1 no es booleano") << objeto("{'id':'t','vencida':1,'monto':2.5}")
                                                  << std::optional(propina("t", [](auto& t) { t.monto = 2.5; }));
    }
    void leerPropina()
    {
        QFETCH(QJsonObject, entrada);
        QFETCH(std::optional<Propina>, esperada);
        QCOMPARE(Propina::fromJson(entrada), esperada);
    }

    // --- Texts of a request -----------------------------------------------------------------------

    void quien_data()
    {
        // The first name that is not empty is shown, followed by how many more people asked. That
        // number comes from the votes or from the names, whichever counts more.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QStringList>("otros");
        QTest::addColumn<qint64>("votos");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("texto");
        // Three votes with one known name leave two more people.
        QTest::newRow("votos de más") << "Luis" << QStringList() << qint64(3) << "musica" << "Luis y 2 más";
        // With the main name empty and the first other empty too, Ana takes the lead; empty
        // entries are not counted as people.
        QTest::newRow("otro vacío") << "" << prueba::textos({"", "Ana"}) << qint64(1) << "musica" << "Ana";
        // Two further names outweigh the single vote, so the text says 2 más and not none.
        QTest::newRow("nombres de más") << "Luis" << prueba::textos({"Ana", "Pedro"}) << qint64(1) << "musica"
                                        << "Luis y 2 más";
        // With no names at all the votes are shown as people. For a single one the word depends on
        // the type: Invitado in karaoke, Alguien in music.
        QTest::newRow("sin nombres, 4") << "" << QStringList() << qint64(4) << "musica" << "4 personas";
        QTest::newRow("sin nombres, karaoke") << "" << QStringList() << qint64(1) << "karaoke" << "Invitado";
        QTest::newRow("sin nombres, música") << "" << QStringList() << qint64(1) << "musica" << "Alguien";
        // Zero votes must not lead to a negative count; the name stands alone.
        QTest::newRow("votos 0") << "Luis" << QStringList() << qint64(0) << "musica" << "Luis";
    }
    void quien()
    {
        QFETCH(QString, nombre);
        QFETCH(QStringList, otros);
        QFETCH(qint64, votos);
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        Peticion p;
        p.nombre = nombre;
        p.otros = otros;
        p.votos = votos;
        p.tipo = tipo;
        QCOMPARE(p.quien(), texto);
    }

    void turno_data()
    {
        // Only karaoke requests with a round of 1 or more have a turn text, and a discarded one
        // has none. A played request keeps it.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<qint64>("ronda");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<std::optional<QString>>("texto");
        QTest::newRow("ronda 0") << "karaoke" << qint64(0) << "nueva" << "Ana" << std::optional<QString>();
        QTest::newRow("ronda 1") << "karaoke" << qint64(1) << "nueva" << "Ana"
                                 << std::optional<QString>(QStringLiteral("ronda 1"));
        // From the second round on, the text adds which song of that person it is. An empty name
        // is replaced by Invitado.
        QTest::newRow("ronda 3 sin nombre") << "karaoke" << qint64(3) << "en_cola" << ""
                                            << std::optional<QString>(QStringLiteral("ronda 3 · 3ª de Invitado"));
        QTest::newRow("ronda 2 de Ana") << "karaoke" << qint64(2) << "tocada" << "Ana"
                                        << std::optional<QString>(QStringLiteral("ronda 2 · 2ª de Ana"));
        QTest::newRow("descartada") << "karaoke" << qint64(2) << "descartada" << "Ana" << std::optional<QString>();
        QTest::newRow("música") << "musica" << qint64(2) << "nueva" << "Ana" << std::optional<QString>();
    }
    void turno()
    {
        QFETCH(QString, tipo);
        QFETCH(qint64, ronda);
        QFETCH(QString, estado);
        QFETCH(QString, nombre);
        QFETCH(std::optional<QString>, texto);
        Peticion p;
        p.tipo = tipo;
        p.ronda = ronda;
        p.estado = estado;
        p.nombre = nombre;
        QCOMPARE(p.turno(), texto);
    }

    void dolares_data()
    {
        // The currency code works in upper and lower case. It decides the sign, its side and its
        // spacing, while whole amounts lose their decimals as in numeroCorto().
        QTest::addColumn<double>("monto");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("texto");
        QTest::newRow("usd") << 5.0 << "usd" << "$5";
        QTest::newRow("USD 5.5") << 5.5 << "USD" << "$5.50";
        QTest::newRow("MXN") << 20.0 << "MXN" << "$20";
        // Euros go the other way round: the sign follows the amount and the decimal mark is a
        // comma, with no separator for thousands in the next row.
        QTest::newRow("EUR") << 5.5 << "EUR" << "5,50 €";
        QTest::newRow("eur 1234.5") << 1234.5 << "eur" << "1234,50 €";
        // Francs use their code in capitals before the amount, however the code was sent.
        QTest::newRow("chf") << 20.0 << "chf" << "CHF 20";
        QTest::newRow("GBP") << 3.0 << "GBP" << "£3";
        QTest::newRow("BRL") << 3.0 << "BRL" << "R$ 3";
    }
    void dolares()
    {
        QFETCH(double, monto);
        QFETCH(QString, moneda);
        QFETCH(QString, texto);
        QCOMPARE(::dolares(monto, moneda), texto);
    }

    void textoATH_data()
    {
        // Up to three parts joined by dots: the amount with its channel, the name or Alguien, and
        // the last four digits only when there are some.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("ult4");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sin nombre") << "" << "" << "$20 por ATH Móvil · Alguien";
        QTest::newRow("con ult4") << "" << "1234" << "$20 por ATH Móvil · Alguien · ••1234";
        QTest::newRow("Ana") << "Ana" << "" << "$20 por ATH Móvil · Ana";
    }
    void textoATH()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, ult4);
        QFETCH(QString, texto);
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separate arguments.
        QCOMPARE((ATHPendiente{QStringLiteral("a"), 20, nombre, ult4, false}.texto()), texto);
    }

    // --- The track of a request -----------------------------------------------------------------

    void temaDelPool()
    {
        Peticion p;
        p.id = QStringLiteral("1");
        p.temaId = QStringLiteral("555");
        // No titulo is set, so the track's title has to come from the song text the person wrote.
        p.cancion = QStringLiteral("la del verano");
        p.artista = QStringLiteral("Ana");
        p.video = true;
        p.tipo = QStringLiteral("karaoke");
        // With the library off in init() and no pista set, the track is built from the request's
        // own fields and marked as coming from the pool.
        const auto t = p.tema();
        QVERIFY(t);
        QCOMPARE(t->id, QStringLiteral("555"));
        QCOMPARE(t->origen, Origen::pool);
        QCOMPARE(t->titulo, QStringLiteral("la del verano"));
        QCOMPARE(t->artista, QStringLiteral("Ana"));
        // Genre and extension are derived: karaoke gives the genre Karaoke, and video gives mp4
        // when the request names no extension.
        QCOMPARE(t->genero, QStringLiteral("Karaoke"));
        QCOMPARE(t->ext, QStringLiteral("mp4"));
        QVERIFY(t->esVideo);
        // An empty cover in the request becomes no value, not an empty address.
        QVERIFY(!t->portada);
        QCOMPARE(t->bpm, qint64(0));
        QVERIFY(!t->plays30 && !t->tono && !t->energia);
        // tema() works out its answer on each call, so changing the same request is enough: no
        // video gives mp3, and music gives an empty genre.
        p.video = false;
        p.tipo = QStringLiteral("musica");
        p.portada = QStringLiteral("https://x/p.jpg");
        QCOMPARE(p.tema()->ext, QStringLiteral("mp3"));
        QCOMPARE(p.tema()->genero, QString());
        QCOMPARE(p.tema()->portada, std::optional<QString>(QStringLiteral("https://x/p.jpg")));
        // The track found for it comes before the pool's.
        Tema hallado = *p.tema();
        // A different id is the one thing that tells this track from the one tema() would build
        // itself.
        hallado.id = QStringLiteral("otro");
        p.pista = hallado;
        QCOMPARE(p.tema(), std::optional<Tema>(hallado));
        // Nothing to play.
        Peticion libre;
        // Free text alone, without a track id or a found track, gives no track even though a title
        // could be made from it.
        libre.id = QStringLiteral("2");
        libre.cancion = QStringLiteral("algo");
        QVERIFY(!libre.tema());
    }

    void temaDeLaPaginaEsUnSoloNombre()
    {
        // Ids and extensions come from the public page: the file and the cache folder stay one name.
        Peticion p;
        p.id = QStringLiteral("1");
        // The id, the extension and the title all carry path steps, because each may end up in the
        // file name or in the name of the cache folder.
        p.temaId = QStringLiteral("../../x");
        p.ext = QStringLiteral("mp3/../../y");
        p.cancion = QStringLiteral("../../z");
        const auto t = p.tema();
        QVERIFY(t);
        const QString base = QStringLiteral("/base");
        // Both names made from the track are tested: the file's and its folder's in the downloads
        // cache.
        for (const QString& nombre : {t->nombreArchivo(), Descargas::carpetaDeClave(t->clave())}) {
            QVERIFY2(!nombre.contains(u'/'), qPrintable(nombre));
            // These names contain no slash and would still point at the base folder or its parent.
            QVERIFY(nombre != QLatin1String(".") && nombre != QLatin1String("..") && !nombre.isEmpty());
            // cleanPath() resolves any . and .. steps, so an unchanged path means the name lies
            // directly under the base.
            QCOMPARE(QDir::cleanPath(base + u'/' + nombre), base + u'/' + nombre);
        }
    }

    void elDeckReconoceLaPeticion()
    {
        // The bridge's played check reads a request through its track, visible title and artist.
        Peticion p;
        p.id = QStringLiteral("1");
        p.titulo = QStringLiteral("Provenza");
        // The deck names one of the two artists, in capitals, and its title has a remix note
        // added. All of that must still match.
        p.artista = QStringLiteral("Karol G, Otro");
        DeckVDJ d;
        d.titulo = QStringLiteral("Provenza (Remix)");
        d.artista = QStringLiteral("KAROL G");
        d.ruta = QStringLiteral("/m/provenza.mp3");
        QVERIFY(deckCoincide(d, p));
        // The title still matches, so this shows that a wrong artist is enough to refuse the deck.
        d.artista = QStringLiteral("Otra");
        QVERIFY(!deckCoincide(d, p));
    }

    void temaDeLaBiblioteca()
    {
        // The DJ's own file wins over the pool's track once the library has found it.
        QSettings().setValue(QStringLiteral("vdj.activo"), true);
        MontajesFalsos montajes(QStringList{QStringLiteral("/")});
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache()));
        // The library and its remembered requests are reached through static calls, so they are
        // reset here and not taken from an earlier test.
        MiVirtualDJ::olvidarPeticiones();
        const QString raiz = m_hogar->en(QStringLiteral("Disco"));
        QVERIFY(!prueba::bibliotecaDePrueba(raiz).isEmpty());
        // The folder is set before the library object is created and refreshed, so the refresh
        // reads the test collection.
        QSettings().setValue(QStringLiteral("vdj.carpeta"), raiz);
        MiVirtualDJ& vdj = m_hogar->nucleo.programa.crear<MiVirtualDJ>();
        // The spy is connected before refrescar(), otherwise an early end of the refresh could be
        // missed.
        QSignalSpy fin(&vdj, &MiVirtualDJ::refrescoTerminado);
        vdj.refrescar(false);
        QVERIFY(fin.wait(prueba::kPlazoCuelgue));
        // Connected before the first tema() for the same reason: that call is what starts the
        // search for this request.
        QSignalSpy hallada(&vdj, &MiVirtualDJ::peticionHallada);

        Peticion p;
        p.id = QStringLiteral("1");
        p.titulo = QStringLiteral("Provenza");
        p.artista = QStringLiteral("Karol G");
        p.temaId = QStringLiteral("555");
        // The first call does not wait for the library: it answers with the pool's track at once,
        // and peticionHallada tells later that the DJ's file was found.
        QCOMPARE(p.tema()->origen, Origen::pool);
        QVERIFY(hallada.wait(prueba::kPlazoCuelgue));
        // The same unchanged request now gives another track, so callers should ask again after
        // the signal and not keep the first answer.
        const auto t = p.tema();
        QVERIFY(t);
        QCOMPARE(t->origen, Origen::vdj);
        QCOMPARE(t->titulo, QStringLiteral("Provenza"));
        // Takes the shared library away again, so tests that run later do not find this one's
        // collection.
        MiVirtualDJ::usarBiblioteca(nullptr);
    }
};

// The .moc include after it supplies the meta-object code for the class, which is needed because
// Q_OBJECT is used in a .cpp file.
VRLN_TEST_MAIN(TstRegistrosPeticiones)
#include "tst_registrospeticiones.moc"
