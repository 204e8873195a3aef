/*
 * Pins down which JSON values each reader accepts and what it answers otherwise. The free readers
 * take a value, or an object and a key, and most return std::nullopt on a mismatch; json::textos
 * returns an empty list instead. The global entero is lenient with texts and fractions, while the
 * json::enteroEstricto family is not. json::Lector reads fields of one object and gathers failures
 * in ok(), so its plain return values mean little until that has been checked.
 */
#include "base/json.h"
#include "support/entorno.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <limits>
#include <optional>

// A data table stores its cells by meta-type, so the optional types used as columns are declared
// here, at namespace scope and before their first use.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<double>)

// The JSON field readers every subsystem uses on what others wrote.
class TstJson : public QObject
{
    Q_OBJECT

    static QJsonValue desdeTexto(const char* json)
    {
        // QJsonDocument wants an object or array at the top level, so the fragment is wrapped:
        // 12.0 becomes {"v":12.0} and is taken out again. This runs the real parser, unlike rows
        // that build a QJsonValue directly. Text that does not parse gives an Undefined value.
        return QJsonDocument::fromJson(QByteArray("{\"v\":") + json + '}').object().value(QStringLiteral("v"));
    }

private Q_SLOTS:
    void entero_data()
    {
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<bool>("hay");
        // In rows where hay is false this column is a filler that the test does not compare.
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("entero") << QJsonValue(qint64(42)) << true << qint64(42);
        // This is 2^53 + 1, the first positive whole number a double cannot hold. A reader going
        // through double would give 9007199254740992.
        QTest::newRow("entero grande") << QJsonValue(qint64(9007199254740993)) << true << qint64(9007199254740993);
        QTest::newRow("texto") << QJsonValue(QStringLiteral("42")) << true << qint64(42);
        QTest::newRow("texto 12") << QJsonValue(QStringLiteral("12")) << true << qint64(12);
        QTest::newRow("texto con mas") << QJsonValue(QStringLiteral("+7")) << true << qint64(7);
        QTest::newRow("menos cero") << QJsonValue(QStringLiteral("-0")) << true << qint64(0);
        QTest::newRow("texto negativo") << QJsonValue(QStringLiteral("-15")) << true << qint64(-15);
        // Spaces are not trimmed: the text has to be the number and nothing else.
        QTest::newRow("espacio") << QJsonValue(QStringLiteral(" 42")) << false << qint64(0);
        // A fraction is refused in a text, though the JSON number 4.9 further down is accepted and
        // cut to 4.
        QTest::newRow("decimal en texto") << QJsonValue(QStringLiteral("4.5")) << false << qint64(0);
        QTest::newRow("solo signo") << QJsonValue(QStringLiteral("+")) << false << qint64(0);
        QTest::newRow("texto vacio") << QJsonValue(QString()) << false << qint64(0);
        // One above the largest qint64, 9223372036854775807: refused, neither wrapped nor clamped.
        QTest::newRow("texto fuera de rango") << QJsonValue(QStringLiteral("9223372036854775808")) << false << qint64(0);
        // Arabic-Indic digits are digits to Unicode, but here the reader takes ASCII ones.
        QTest::newRow("digitos no latinos") << QJsonValue(QStringLiteral("٤٢")) << false << qint64(0);
        QTest::newRow("texto NaN") << QJsonValue(QStringLiteral("NaN")) << false << qint64(0);
        QTest::newRow("texto nan") << QJsonValue(QStringLiteral("nan")) << false << qint64(0);
        QTest::newRow("texto inf") << QJsonValue(QStringLiteral("-inf")) << false << qint64(0);
        QTest::newRow("texto 1e300") << QJsonValue(QStringLiteral("1e300")) << false << qint64(0);
        // The fraction is dropped towards zero, so 4.9 gives 4 and -4.9 gives -4; rounding down
        // would give -5 for the second.
        QTest::newRow("flotante") << QJsonValue(4.9) << true << qint64(4);
        QTest::newRow("flotante negativo") << QJsonValue(-4.9) << true << qint64(-4);
        QTest::newRow("12.5") << QJsonValue(12.5) << true << qint64(12);
        QTest::newRow("fuera de rango") << QJsonValue(1e300) << false << qint64(0);
        QTest::newRow("fuera de rango negativo") << QJsonValue(-1e300) << false << qint64(0);
        // The two ends differ. 2^63 is one past the maximum, while -2^63 is exactly the minimum
        // and fits. The maximum itself rounds up to 2^63 as a double, so a range check written as
        // "not greater than max" would let this row through.
        QTest::newRow("2^63") << QJsonValue(9223372036854775808.0) << false << qint64(0);
        QTest::newRow("-2^63") << QJsonValue(-9223372036854775808.0) << true << std::numeric_limits<qint64>::min();
        QTest::newRow("1e300 leido") << desdeTexto("1e300") << false << qint64(0);
        QTest::newRow("infinito") << QJsonValue(std::numeric_limits<double>::infinity()) << false << qint64(0);
        QTest::newRow("NaN") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << false << qint64(0);
        // A boolean is not turned into 1 or 0, and the remaining kinds have no number in them
        // either.
        QTest::newRow("booleano") << QJsonValue(true) << false << qint64(0);
        QTest::newRow("nulo") << QJsonValue(QJsonValue::Null) << false << qint64(0);
        QTest::newRow("ausente") << QJsonValue(QJsonValue::Undefined) << false << qint64(0);
        QTest::newRow("objeto") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}) << false << qint64(0);
        QTest::newRow("lista") << QJsonValue(QJsonArray{1}) << false << qint64(0);
    }
    void entero()
    {
        QFETCH(QJsonValue, valor);
        QFETCH(bool, hay);
        QFETCH(qint64, esperado);
        // The leading :: is needed because this test method has the same name and hides the global
        // function.
        const auto r = ::entero(valor);
        QCOMPARE(r.has_value(), hay);
        // Dereferencing an empty optional is undefined, so the value is compared just in the rows
        // that expect one.
        if (hay)
            QCOMPARE(*r, esperado);
    }

    // The strict rule: a JSON number with no fractional part, range checked before any cast.
    void enteroEstricto_data()
    {
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("12") << QJsonValue(12) << true << qint64(12);
        // What counts is the value, not the spelling: 12.0 has a decimal point but no fractional
        // part, so it passes.
        QTest::newRow("12.0") << desdeTexto("12.0") << true << qint64(12);
        QTest::newRow("-3") << desdeTexto("-3") << true << qint64(-3);
        QTest::newRow("entero grande") << desdeTexto("9007199254740993") << true << qint64(9007199254740993);
        // Built from a qint64, the maximum keeps its exact value; passed as a double it would
        // become 2^63 and belong with the refused rows.
        QTest::newRow("maximo") << QJsonValue(std::numeric_limits<qint64>::max()) << true
                                << std::numeric_limits<qint64>::max();
        // Here the strict reader parts from the lenient one, which turns 12.5 into 12 and the text
        // "12" into 12.
        QTest::newRow("12.5") << QJsonValue(12.5) << false << qint64(0);
        QTest::newRow("texto 12") << QJsonValue(QStringLiteral("12")) << false << qint64(0);
        QTest::newRow("1e300") << QJsonValue(1e300) << false << qint64(0);
        QTest::newRow("-1e300") << QJsonValue(-1e300) << false << qint64(0);
        QTest::newRow("1e300 leido") << desdeTexto("1e300") << false << qint64(0);
        QTest::newRow("-1e300 leido") << desdeTexto("-1e300") << false << qint64(0);
        QTest::newRow("2^63") << QJsonValue(9223372036854775808.0) << false << qint64(0);
        QTest::newRow("-2^63") << QJsonValue(-9223372036854775808.0) << true << std::numeric_limits<qint64>::min();
        QTest::newRow("NaN") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << false << qint64(0);
        QTest::newRow("infinito") << QJsonValue(-std::numeric_limits<double>::infinity()) << false << qint64(0);
        QTest::newRow("texto NaN") << QJsonValue(QStringLiteral("NaN")) << false << qint64(0);
        QTest::newRow("booleano") << QJsonValue(true) << false << qint64(0);
        QTest::newRow("nulo") << QJsonValue(QJsonValue::Null) << false << qint64(0);
    }
    void enteroEstricto()
    {
        QFETCH(QJsonValue, valor);
        QFETCH(bool, hay);
        QFETCH(qint64, esperado);
        const auto r = json::enteroEstricto(valor);
        QCOMPARE(r.has_value(), hay);
        if (hay)
            QCOMPARE(*r, esperado);
    }

    void enteroEnUnTipoMenor()
    {
        // The limits of int are tried from both sides. 2147483647 is the maximum and passes,
        // 2147483648 is one above it, and -2147483649 is one below the minimum of -2147483648. The
        // doubles hold these numbers exactly, so rounding plays no part.
        QCOMPARE(json::enteroEstrictoEn<int>(QJsonValue(2147483647.0)), std::optional<int>(2147483647));
        QCOMPARE(json::enteroEstrictoEn<int>(QJsonValue(2147483648.0)), std::nullopt);
        QCOMPARE(json::enteroEstrictoEn<int>(QJsonValue(-2147483649.0)), std::nullopt);
        QCOMPARE(json::enteroEstrictoEn<int>(QJsonValue(1e300)), std::nullopt);
    }

    void textoNumeroYBooleano()
    {
        const QJsonObject o{{QStringLiteral("t"), QStringLiteral("hola")},
                            {QStringLiteral("n"), 2.5},
                            {QStringLiteral("b"), false},
                            {QStringLiteral("nulo"), QJsonValue::Null}};
        QCOMPARE(json::texto(o, QStringLiteral("t")), std::optional<QString>(QStringLiteral("hola")));
        // The number 2.5 is not converted to the text "2.5". A wrong kind and a missing key give
        // the same answer, so a caller cannot tell them apart from the result.
        QCOMPARE(json::texto(o, QLatin1String("n")), std::nullopt);
        QCOMPARE(json::texto(o, QStringLiteral("falta")), std::nullopt);
        QCOMPARE(json::numero(o, QStringLiteral("n")), std::optional<double>(2.5));
        QCOMPARE(json::numero(o, QStringLiteral("t")), std::nullopt);
        // NaN has the type of a number in a QJsonValue, so checking the type alone would let it
        // through.
        QCOMPARE(json::numero(QJsonValue(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
        // A false that is present differs from no value. Callers have to test has_value() and not
        // just the content, or they would mix up the two.
        QCOMPARE(json::booleano(o, QStringLiteral("b")), std::optional<bool>(false));
        QCOMPARE(json::booleano(o, QStringLiteral("nulo")), std::nullopt);
        // No number stands for a boolean here; json::bandera is the reader that takes 0 and 1.
        QCOMPARE(json::booleano(QJsonValue(0)), std::nullopt);
    }

    // Texts from outside are bounded where they are read; a pair of surrogates is never split.
    void textosCortados_data()
    {
        QTest::addColumn<QString>("entrada");
        // Lengths count UTF-16 units, as QString::size() does, not visible characters.
        QTest::addColumn<qsizetype>("largo");
        QTest::addColumn<QString>("esperado");
        const QString mil = QString(json::kLargoTitulo, u'a');
        // This character lies outside the basic plane, so it takes two UTF-16 units, a surrogate
        // pair.
        const QString clave = QString::fromUtf8("\U0001F3A4");
        QTest::newRow("corto") << QStringLiteral("Tusa") << json::kLargoTitulo << QStringLiteral("Tusa");
        QTest::newRow("justo en el límite") << mil << json::kLargoTitulo << mil;
        QTest::newRow("uno de más") << mil + u'b' << json::kLargoTitulo << mil;
        // 30 * 1024 * 1024 characters at two bytes each make the 60 MB of the row's name.
        QTest::newRow("60 MB") << QString(30 * 1024 * 1024, u'x') << json::kLargoTitulo << QString(json::kLargoTitulo, u'x');
        // Nine letters and the pair make 11 units. A plain cut at 10 would keep half of the pair,
        // so the cut moves back to 9.
        QTest::newRow("emoji partido por el límite") << QString(9, u'a') + clave << qsizetype(10) << QString(9, u'a');
        // Eight letters and the pair fill the 10 units exactly, so the pair stays whole and just
        // the z goes.
        QTest::newRow("emoji entero antes del límite") << QString(8, u'a') + clave + u'z' << qsizetype(10)
                                                       << QString(8, u'a') + clave;
    }
    void textosCortados()
    {
        QFETCH(QString, entrada);
        QFETCH(qsizetype, largo);
        QFETCH(QString, esperado);
        QCOMPARE(json::textoHasta(QJsonValue(entrada), largo), std::optional<QString>(esperado));
        // The title readers have a fixed limit, so they can be compared just in the rows that use
        // that same limit; the emoji rows use 10.
        if (largo == json::kLargoTitulo) {
            QCOMPARE(json::titulo(QJsonValue(entrada)), std::optional<QString>(esperado));
            const QJsonObject o{{QStringLiteral("t"), entrada}};
            json::Lector l(o);
            QCOMPARE(l.titulo(QLatin1String("t")), esperado);
            // Shortening a long title is not a failure: the object still counts as good.
            QVERIFY(l.ok());
        }
        // The limit does not make the reader more lenient: a number is still no text.
        QCOMPARE(json::textoHasta(QJsonValue(42), largo), std::nullopt);
    }

    void textoGeneralTieneSuLimite()
    {
        const QString largo(json::kLargoTexto + 5, u'm');
        // Five characters over the limit are cut without a caller asking for it, since json::texto
        // applies kLargoTexto by itself.
        QCOMPARE(json::texto(QJsonValue(largo))->size(), json::kLargoTexto);
    }

    void bandera_data()
    {
        QTest::addColumn<QJsonValue>("valor");
        // Three answers are possible: true, false, and no value for whatever is neither a boolean
        // nor exactly 0 or 1.
        QTest::addColumn<std::optional<bool>>("esperada");
        QTest::newRow("true") << QJsonValue(true) << std::optional<bool>(true);
        QTest::newRow("false") << QJsonValue(false) << std::optional<bool>(false);
        QTest::newRow("1") << QJsonValue(1) << std::optional<bool>(true);
        QTest::newRow("0") << QJsonValue(0) << std::optional<bool>(false);
        QTest::newRow("1.0 leído") << desdeTexto("1.0") << std::optional<bool>(true);
        // Not the C++ rule that whatever is not zero is true: 2 and 0.5 give no value.
        QTest::newRow("2") << QJsonValue(2) << std::optional<bool>();
        QTest::newRow("0.5") << QJsonValue(0.5) << std::optional<bool>();
        QTest::newRow("texto 1") << QJsonValue(QStringLiteral("1")) << std::optional<bool>();
        QTest::newRow("texto true") << QJsonValue(QStringLiteral("true")) << std::optional<bool>();
        QTest::newRow("nulo") << QJsonValue(QJsonValue::Null) << std::optional<bool>();
        QTest::newRow("ausente") << QJsonValue(QJsonValue::Undefined) << std::optional<bool>();
    }
    void bandera()
    {
        QFETCH(QJsonValue, valor);
        QFETCH(std::optional<bool>, esperada);
        QCOMPARE(json::bandera(valor), esperada);
    }

    void numeroOTexto_data()
    {
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<std::optional<double>>("esperado");
        QTest::newRow("número") << QJsonValue(7.5) << std::optional<double>(7.5);
        QTest::newRow("entero") << QJsonValue(12) << std::optional<double>(12);
        QTest::newRow("texto 7.5") << QJsonValue(QStringLiteral("7.5")) << std::optional<double>(7.5);
        QTest::newRow("texto -2") << QJsonValue(QStringLiteral("-2")) << std::optional<double>(-2);
        // Digits may be missing on one side of the point, as here and in "5.", but not on both: a
        // lone point is refused below.
        QTest::newRow("texto +.5") << QJsonValue(QStringLiteral("+.5")) << std::optional<double>(0.5);
        QTest::newRow("texto 5.") << QJsonValue(QStringLiteral("5.")) << std::optional<double>(5);
        // An exponent is fine here, whereas the lenient whole-number reader refuses "1e300" as a
        // text.
        QTest::newRow("texto 1e3") << QJsonValue(QStringLiteral("1e3")) << std::optional<double>(1000);
        QTest::newRow("espacio delante") << QJsonValue(QStringLiteral(" 7.5")) << std::optional<double>();
        QTest::newRow("espacio detrás") << QJsonValue(QStringLiteral("7.5 ")) << std::optional<double>();
        QTest::newRow("coma") << QJsonValue(QStringLiteral("7,5")) << std::optional<double>();
        QTest::newRow("dos puntos") << QJsonValue(QStringLiteral("1.2.3")) << std::optional<double>();
        QTest::newRow("solo punto") << QJsonValue(QStringLiteral(".")) << std::optional<double>();
        QTest::newRow("inf") << QJsonValue(QStringLiteral("inf")) << std::optional<double>();
        QTest::newRow("nan") << QJsonValue(QStringLiteral("nan")) << std::optional<double>();
        QTest::newRow("hexadecimal") << QJsonValue(QStringLiteral("0x10")) << std::optional<double>();
        // The largest double is about 1.8e308, so 1e400 would overflow to infinity; it gives no
        // value.
        QTest::newRow("fuera de rango") << QJsonValue(QStringLiteral("1e400")) << std::optional<double>();
        QTest::newRow("dígitos no latinos") << QJsonValue(QStringLiteral("٧.٥")) << std::optional<double>();
        QTest::newRow("vacío") << QJsonValue(QString()) << std::optional<double>();
        QTest::newRow("booleano") << QJsonValue(true) << std::optional<double>();
        // NaN compares unequal even to itself, so letting it out would break later comparisons; it
        // is refused as a number just as it is as a text.
        QTest::newRow("NaN") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << std::optional<double>();
    }
    void numeroOTexto()
    {
        QFETCH(QJsonValue, valor);
        QFETCH(std::optional<double>, esperado);
        QCOMPARE(json::numeroOTexto(valor), esperado);
    }

    void textos_data()
    {
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<QStringList>("esperados");
        // An empty text is a valid item and keeps its place, so positions in the result match
        // those in the array.
        QTest::newRow("textos") << desdeTexto("[\"Ana\",\"\",\"Luis\"]")
                                << QStringList{QStringLiteral("Ana"), QString(), QStringLiteral("Luis")};
        QTest::newRow("vacía") << desdeTexto("[]") << QStringList();
        // One item of another kind: not the list the peer sends.
        QTest::newRow("con un número") << desdeTexto("[\"Ana\",1]") << QStringList();
        // One bad item drops the whole list, wherever it stands: the result is not a list with
        // just "Ana".
        QTest::newRow("con un nulo") << desdeTexto("[null,\"Ana\"]") << QStringList();
        // A single text is not promoted to a list of one. The empty result is also what a real
        // empty array gives, so callers cannot tell a refusal from no items.
        QTest::newRow("texto suelto") << QJsonValue(QStringLiteral("Ana")) << QStringList();
        QTest::newRow("objeto") << desdeTexto("{\"a\":\"b\"}") << QStringList();
    }
    void textos()
    {
        QFETCH(QJsonValue, valor);
        QFETCH(QStringList, esperados);
        QCOMPARE(json::textos(valor), esperados);
    }

    void lectorEstricto()
    {
        const QJsonObject bueno{{QStringLiteral("t"), QStringLiteral("x")},
                                {QStringLiteral("e"), 3},
                                {QStringLiteral("n"), 0.5},
                                {QStringLiteral("b"), true},
                                {QStringLiteral("nulo"), QJsonValue::Null}};
        // Each failure below gets a reader of its own, so that its ok() speaks for that one case
        // and not for an earlier read.
        json::Lector l(bueno);
        QCOMPARE(l.texto(QLatin1String("t")), QStringLiteral("x"));
        QCOMPARE(l.entero(QLatin1String("e")), qint64(3));
        // Without a type argument the result is a qint64; with one, the range of that type applies
        // as well.
        QCOMPARE(l.entero<int>(QLatin1String("e")), 3);
        QCOMPARE(l.numero(QLatin1String("n")), 0.5);
        QCOMPARE(l.booleano(QLatin1String("b")), true);
        // Missing or null optional keys are fine.
        QCOMPARE(l.textoOpcional(QLatin1String("nulo")), std::nullopt);
        QCOMPARE(l.enteroOpcional(QLatin1String("falta")), std::nullopt);
        QVERIFY(l.ok());

        // A present optional value of the wrong kind fails the object.
        json::Lector opcionalMalo(bueno);
        // The key "n" holds 0.5, a number but not a whole one. The answer is the same std::nullopt
        // as for an absent key, and ok() is what tells them apart.
        QCOMPARE(opcionalMalo.enteroOpcional(QLatin1String("n")), std::nullopt);
        QVERIFY(!opcionalMalo.ok());

        // So does a missing required key, and a whole number out of the narrower type's range.
        json::Lector falta(bueno);
        // A failed required read still returns something usable, an empty text here and 0 below.
        // Such values can also be genuine, so ok() has to be checked before the fields are used.
        QCOMPARE(falta.texto(QLatin1String("falta")), QString());
        QVERIFY(!falta.ok());
        const QJsonObject grande{{QStringLiteral("e"), 1e300}};
        json::Lector fuera(grande);
        // 1e300 is refused before it is narrowed; casting a double that does not fit to int is
        // undefined in C++.
        QCOMPARE(fuera.entero<int>(QLatin1String("e")), 0);
        QVERIFY(!fuera.ok());
    }
};

VRLN_TEST_MAIN(TstJson)
#include "tst_json.moc"
