/*
 * Checks exact results of the key, tempo and colour rules in EstiloVDJ, and of two free functions
 * that move a number or a colour towards a target over time. Most checks are table driven: a slot
 * ending in _data fills rows, and Qt Test runs the slot of the same name once per row, which
 * fetches the columns by name. The slots share no state, so their order does not matter. The key
 * checks lean on one another: text goes through camelot() to become a code, partesCamelot() splits
 * that code, and the check of formas() sends its results back through both.
 */
#include "console/acercar.h"
#include "console/estilovdj.h"
#include "console/fundido.h"
#include "support/entorno.h"

#include <QTest>

#include <cmath>
#include <limits>

// The console's key and tempo rules, exact: the companion, the set builder and the walkthroughs
// rely on every edge of them.
class TstEstiloVDJ : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three outcomes are pinned here: a known key name becomes its code, a code is trimmed and put
    // in upper case, and text that is neither comes back as it was except for the trimming. Case
    // counts in key names, so "Am" is read while "am" and "AM" come back unchanged.
    void camelot_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("código con blancos") << QStringLiteral(" \t8a  ") << QStringLiteral("8A");
        QTest::newRow("C#m") << QStringLiteral("C#m") << QStringLiteral("12A");
        QTest::newRow("Am") << QStringLiteral("Am") << QStringLiteral("8A");
        QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("8B");
        QTest::newRow("F#") << QStringLiteral("F#") << QStringLiteral("2B");
        QTest::newRow("Ebm") << QStringLiteral("Ebm") << QStringLiteral("2A");
        QTest::newRow("D#min") << QStringLiteral("D#min") << QStringLiteral("2A");
        QTest::newRow("Amaj") << QStringLiteral("Amaj") << QStringLiteral("11B");
        // Spellings outside the usual twelve names are read by pitch: Cb minor sounds as B minor,
        // 10A, and E# major as F major, 7B.
        QTest::newRow("Cbm") << QStringLiteral("Cbm") << QStringLiteral("10A");
        QTest::newRow("E#") << QStringLiteral("E#") << QStringLiteral("7B");
        // The Unicode flat and sharp signs in this row and the next work like the letter b and the
        // # sign.
        QTest::newRow("bemol") << QStringLiteral("B\u266Dm") << QStringLiteral("3A");
        QTest::newRow("sostenido") << QStringLiteral("F\u266F") << QStringLiteral("2B");
        QTest::newRow("AMIN es menor") << QStringLiteral("AMIN") << QStringLiteral("AMIN");
        QTest::newRow("AM es mayor y no se lee") << QStringLiteral("AM") << QStringLiteral("AM");
        QTest::newRow("nota en minúscula") << QStringLiteral("am") << QStringLiteral("am");
        QTest::newRow("A minor") << QStringLiteral("A minor") << QStringLiteral("A minor");
        QTest::newRow("vacía") << QString() << QString();
        // The shape of a code is enough for the upper case; the 1 to 12 range is not checked at
        // this stage. It is partesCamelot() that turns "13A" down.
        QTest::newRow("13a sin rango") << QStringLiteral("13a") << QStringLiteral("13A");
        QTest::newRow("0B") << QStringLiteral("0B") << QStringLiteral("0B");
        QTest::newRow("desconocida recortada") << QStringLiteral("  H#m ") << QStringLiteral("H#m");
        // Trimming covers spaces and tabs but not a line break. The break stays, so the text no
        // longer matches "Am" and is returned whole.
        QTest::newRow("salto de línea no se recorta") << QStringLiteral("Am\n") << QStringLiteral("Am\n");
    }
    void camelot()
    {
        QFETCH(QString, key);
        QFETCH(QString, codigo);
        QCOMPARE(EstiloVDJ::camelot(key), codigo);
    }

    // A numero of 0 in a row means that no value is expected. It cannot clash with a real result,
    // since 0 is itself outside the accepted range of 1 to 12.
    void partesCamelot_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("letra");
        QTest::newRow("12B") << QStringLiteral("12B") << 12 << QStringLiteral("B");
        // A leading zero or plus sign still leaves a readable number, so this row gives 8 and the
        // next gives 1.
        QTest::newRow("08A") << QStringLiteral("08A") << 8 << QStringLiteral("A");
        QTest::newRow("+1A") << QStringLiteral("+1A") << 1 << QStringLiteral("A");
        // Lower case is refused here, so text from outside has to pass through camelot() first.
        QTest::newRow("8a") << QStringLiteral("8a") << 0 << QString();
        QTest::newRow("13A") << QStringLiteral("13A") << 0 << QString();
        QTest::newRow("0B") << QStringLiteral("0B") << 0 << QString();
        QTest::newRow("A") << QStringLiteral("A") << 0 << QString();
        QTest::newRow("vacía") << QString() << 0 << QString();
        QTest::newRow("-1A") << QStringLiteral("-1A") << 0 << QString();
        QTest::newRow("8 A") << QStringLiteral("8 A") << 0 << QString();
        // Twenty digits do not fit even a 64-bit integer. The overflow must end in no value, not
        // in a wrapped number that might fall between 1 and 12.
        QTest::newRow("enorme") << QStringLiteral("99999999999999999999A") << 0 << QString();
    }
    void partesCamelot()
    {
        QFETCH(QString, codigo);
        QFETCH(int, numero);
        QFETCH(QString, letra);
        const auto p = EstiloVDJ::partesCamelot(codigo);
        if (numero == 0) {
            QVERIFY(!p);
            return;
        }
        // QVERIFY leaves the slot when it fails, so the two lines below do not dereference an
        // empty result.
        QVERIFY(p);
        QCOMPARE(p->numero, numero);
        QCOMPARE(QString(p->letra), letra);
    }

    // In the table, -1 stands for an empty optional, 0 for the same code and 1 for codes one step
    // apart.
    void relacionKey_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("relacion");
        QTest::newRow("misma") << QStringLiteral("8A") << QStringLiteral("8A") << 0;
        QTest::newRow("relativa") << QStringLiteral("8A") << QStringLiteral("8B") << 1;
        QTest::newRow("vecina") << QStringLiteral("8A") << QStringLiteral("9A") << 1;
        // The numbers form a ring, so 12 and 1 are neighbours. A plain difference would give 11
        // and miss them; the next row checks the other direction.
        QTest::newRow("12 y 1") << QStringLiteral("12B") << QStringLiteral("1B") << 1;
        QTest::newRow("1 y 12") << QStringLiteral("1A") << QStringLiteral("12A") << 1;
        // Changing number and letter together is two steps, which counts as no relation.
        QTest::newRow("diagonal") << QStringLiteral("8A") << QStringLiteral("9B") << -1;
        QTest::newRow("dos pasos") << QStringLiteral("8A") << QStringLiteral("10A") << -1;
        QTest::newRow("no es código") << QStringLiteral("8A") << QStringLiteral("Am") << -1;
        QTest::newRow("minúscula") << QStringLiteral("8a") << QStringLiteral("8A") << -1;
    }
    void relacionKey()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, relacion);
        QCOMPARE(EstiloVDJ::relacionKey(a, b), relacion < 0 ? std::nullopt : std::optional<int>(relacion));
        // The relation does not depend on the order.
        QCOMPARE(EstiloVDJ::relacionKey(b, a), EstiloVDJ::relacionKey(a, b));
    }

    // The distance is a fraction of the first tempo, taken after allowing for half and double
    // time. From 100 to 106 it is 6 / 100 = 0.06. For 100 against 195, half of 195 is 97.5, and
    // 2.5 / 100 gives 0.025.
    void distBpm_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("distancia");
        QTest::addColumn<bool>("compatible");
        QTest::newRow("mitad") << 128.0 << 64.0 << 0.0 << true;
        QTest::newRow("doble") << 64.0 << 128.0 << 0.0 << true;
        QTest::newRow("justo en la tolerancia") << 100.0 << 106.0 << 0.06 << true;
        QTest::newRow("fuera") << 100.0 << 106.5 << 0.065 << false;
        QTest::newRow("contra el doble") << 100.0 << 195.0 << 0.025 << true;
        QTest::newRow("candidato sin tempo") << 120.0 << 0.0 << 1.0 << false;
    }
    void distBpm()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, distancia);
        QFETCH(bool, compatible);
        const double d = EstiloVDJ::distBpm(a, b);
        QCOMPARE(d, distancia);
        // QCOMPARE on doubles allows a tiny relative error, but this comparison does not. The 100
        // to 106 row therefore also proves that the limit is inclusive and that rounding does not
        // push 0.06 over it.
        QCOMPARE(d <= EstiloVDJ::tolBpm, compatible);
    }

    void referenciaCeroNuncaPasa_data()
    {
        QTest::addColumn<double>("b");
        QTest::newRow("cero") << 0.0;
        QTest::newRow("lento") << 1.0;
        QTest::newRow("normal") << 120.0;
    }
    void referenciaCeroNuncaPasa()
    {
        QFETCH(double, b);
        // Written as a negated "<=" instead of ">", so it also holds if dividing by a zero
        // reference yields NaN, for which both comparisons are false.
        QVERIFY(!(EstiloVDJ::distBpm(0, b) <= EstiloVDJ::tolBpm));
    }

    // The input may be in lower case, but it must be a code: the key name "Am" gives an empty
    // list. Numbers of one digit also get a form with a leading zero, which is why 8A has "08A"
    // and 12A has no such entry.
    void formas_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("formas");
        QTest::newRow("8A") << QStringLiteral("8A")
                            << QStringList{QStringLiteral("8A"), QStringLiteral("8a"), QStringLiteral("08A"),
                                           QStringLiteral("Am"), QStringLiteral("Amin")};
        QTest::newRow("1B") << QStringLiteral("1B")
                            << QStringList{QStringLiteral("1B"),  QStringLiteral("1b"),    QStringLiteral("01B"),
                                           QStringLiteral("B"),   QStringLiteral("Bmaj"),  QStringLiteral("Cb"),
                                           QStringLiteral("Cbmaj"), QStringLiteral("C\u266D")};
        QTest::newRow("en minúscula") << QStringLiteral("12a")
                                      << QStringList{QStringLiteral("12A"),     QStringLiteral("12a"),
                                                     QStringLiteral("Dbm"),     QStringLiteral("Dbmin"),
                                                     QStringLiteral("D\u266Dm"), QStringLiteral("C#m"),
                                                     QStringLiteral("C#min"),   QStringLiteral("C\u266Fm")};
        QTest::newRow("no es código") << QStringLiteral("Am") << QStringList{};
        QTest::newRow("vacía") << QString() << QStringList{};
    }
    void formas()
    {
        QFETCH(QString, codigo);
        QFETCH(QStringList, formas);
        // Both lists are sorted because the order of the forms is not part of the rule. A missing
        // or repeated form still fails, since the lists must match entry by entry. The read-back
        // below puts codigo in upper case because partesCamelot() refuses "12a".
        QStringList hechas = EstiloVDJ::formas(codigo);
        hechas.sort();
        formas.sort();
        QCOMPARE(hechas, formas);
        // Every form reads back as the same code.
        for (const QString& f : std::as_const(hechas))
            QCOMPARE(EstiloVDJ::partesCamelot(EstiloVDJ::camelot(f)), EstiloVDJ::partesCamelot(codigo.toUpper()));
    }

    // The hue is (number - 1) / 12 of the circle, so 8 gives 7 / 12 and 1 gives 0. Brightness is
    // 0.86 for a final A and 0.98 otherwise. A negative tono marks the rows where no colour is
    // expected.
    void colores_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<double>("tono");
        QTest::addColumn<double>("brillo");
        QTest::newRow("8A") << QStringLiteral("8A") << 7.0 / 12 << 0.86;
        QTest::newRow("8B") << QStringLiteral("8B") << 7.0 / 12 << 0.98;
        QTest::newRow("1A") << QStringLiteral("1A") << 0.0 << 0.86;
        // Anything but a final A counts as major.
        QTest::newRow("12x") << QStringLiteral("12x") << 11.0 / 12 << 0.98;
        QTest::newRow("vacía") << QString() << -1.0 << 0.0;
        QTest::newRow("13A") << QStringLiteral("13A") << -1.0 << 0.0;
        QTest::newRow("xA") << QStringLiteral("xA") << -1.0 << 0.0;
    }
    void colores()
    {
        QFETCH(QString, codigo);
        QFETCH(double, tono);
        QFETCH(double, brillo);
        const auto c = EstiloVDJ::tonoDeKey(codigo);
        if (tono < 0) {
            QVERIFY(!c);
            return;
        }
        QVERIFY(c);
        // QColor stores its components with limited precision, so they are compared with a margin.
        // Neighbouring hues are 1 / 12, about 0.083, apart, far more than the margin.
        QVERIFY(std::abs(c->hsvHueF() - tono) < 0.002);
        QVERIFY(std::abs(c->hsvSaturationF() - 0.62) < 0.002);
        QVERIFY(std::abs(c->valueF() - brillo) < 0.002);
    }

    void colorDeDeck()
    {
        const QColor azul = QColor::fromRgbF(0.10f, 0.78f, 1.0f);
        const QColor rosa = QColor::fromRgbF(1.0f, 0.32f, 0.52f);
        QCOMPARE(EstiloVDJ::color(1), azul);
        // Deck 1 has its own colour, and the other numbers tried, zero and negative included,
        // share the second one.
        for (int deck : {2, 0, 3, -1})
            QCOMPARE(EstiloVDJ::color(deck), rosa);
        QCOMPARE(EstiloVDJ::cues().size(), size_t(8));
        QCOMPARE(EstiloVDJ::cues().front(), QColor::fromRgbF(0.96f, 0.26f, 0.30f));
        QCOMPARE(EstiloVDJ::cues().back(), QColor::fromRgbF(1.0f, 0.40f, 0.78f));
    }

    // The step covers 1 - exp(-dt / tau) of the remaining way, so after one tau about 63% is done.
    void acercar_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("meta");
        QTest::addColumn<double>("tau");
        QTest::addColumn<double>("dt");
        QTest::addColumn<double>("esperado");
        QTest::newRow("un tau") << 0.0 << 1.0 << 0.1 << 0.1 << 1 - std::exp(-1.0);
        // The step alone would reach only about 0.999703; the expected 1.0 shows that a value this
        // close is set to the target itself, so the movement really ends.
        QTest::newRow("cerca llega exacto") << 0.9997 << 1.0 << 0.1 << 0.001 << 1.0;
        // A tau of zero is raised to 0.001, which avoids a division by zero: 0.0005 / 0.001 = 0.5.
        QTest::newRow("tau cero es 0.001") << 0.0 << 1.0 << 0.0 << 0.0005 << 1 - std::exp(-0.5);
        QTest::newRow("dt cero no se mueve") << 0.3 << 1.0 << 0.1 << 0.0 << 0.3;
        QTest::newRow("dt negativo no se mueve") << 0.3 << 1.0 << 0.1 << -0.1 << 0.3;
        QTest::newRow("hacia abajo") << 1.0 << 0.0 << 0.2 << 0.1 << std::exp(-0.5);
    }
    void acercar()
    {
        QFETCH(double, valor);
        QFETCH(double, meta);
        QFETCH(double, tau);
        QFETCH(double, dt);
        QFETCH(double, esperado);
        // The leading :: is needed because the slot of the same name hides the free function
        // inside the class.
        QVERIFY(std::abs(::acercar(valor, meta, tau, dt) - esperado) < 1e-12);
    }

    // The part still missing is multiplied by exp(-dt / tau) at each step, so only the total time
    // counts. After one second with tau 0.5 it is 10 * exp(-2), about 1.35, and both runs end near
    // 8.65. A fixed fraction per call would break this.
    void acercarEsIgualACualquierRitmo()
    {
        // Sixty small steps and six big ones of the same second end at the same place.
        double a = 0;
        double b = 0;
        for (int i = 0; i < 60; ++i)
            a = ::acercar(a, 10, 0.5, 1.0 / 60);
        for (int i = 0; i < 6; ++i)
            b = ::acercar(b, 10, 0.5, 1.0 / 6);
        QVERIFY(std::abs(a - b) < 1e-9);
    }

    void fundir()
    {
        const QColor rojo(255, 0, 0);
        const QColor azul(0, 0, 255);
        // The third argument is the start time. The fade is over at 10.25 but not yet at 10.2, and
        // times before the start give the old colour. Both 10.0 and 10.25 are exact in binary, so
        // the checks at the ends carry no rounding.
        const Fundido f = ::fundir(rojo, azul, 10.0);
        QCOMPARE(f.en(9.0), rojo);
        QCOMPARE(f.en(10.0), rojo);
        QCOMPARE(f.en(10.25), azul);
        QVERIFY(f.termino(10.25));
        QVERIFY(!f.termino(10.2));
        // Eased: half the time is half the way, the first tenth much less than a tenth.
        QVERIFY(std::abs(f.en(10.125).redF() - 0.5) < 0.01);
        // At 10.025 a tenth of the time has passed, and a straight fade would already show 0.1 of
        // blue.
        QVERIFY(f.en(10.025).blueF() < 0.05);
        // Without a colour to come from, the new one shows at once.
        const Fundido g = ::fundir(std::nullopt, azul, 10.0);
        QCOMPARE(g.en(10.0), azul);
        QVERIFY(g.termino(10.0));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included after it; without
// that line its meta-object code would be missing at link time.
VRLN_TEST_MAIN(TstEstiloVDJ)
#include "tst_estilovdj.moc"
