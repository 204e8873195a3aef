/*
 * Fixes the numbers behind the mixing advice: key codes and their distance on the wheel, tempo
 * distance, the warning for a transition and the score of a candidate. The tables go from the
 * simple measures to the judgements made of them, so when several fail the earliest one is the
 * place to start. Rows sit on a limit and just past it, and they share no state. The last test is
 * different in kind: it writes a VirtualDJ database in a new home, has the library read it and
 * searches it by key.
 */
#include "console/estilovdj.h"
#include "console/instalar.h"
#include "sets/mezcla.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/archivos_prueba.h"
#include "support/hogar_con_nucleo.h"
#include "support/montajes_falsos.h"
#include "vdj/library/mivirtualdj.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Zero tempo, empty key and zero energy mean not measured, which gives no warning, so a row can
// set one measure and leave the others silent.
DatoMezcla dato(double bpm, const QString& key = {}, qint64 energia = 0)
{
    return DatoMezcla{bpm, key, energia};
}

} // namespace

// Columns are stored and fetched by meta-type, so each type used as one is declared, the optional
// separately from the type it wraps.
Q_DECLARE_METATYPE(DatoMezcla)
Q_DECLARE_METATYPE(std::optional<DatoMezcla>)
Q_DECLARE_METATYPE(Mezcla::Juicio)
Q_DECLARE_METATYPE(Movimiento)

// The mix rules: the Camelot wheel, tempo distances, the verdict of a transition and the fit of a
// candidate, at every edge the screens and the companion rely on.
class TstMezcla : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The set builder's key routines are the console's, not a copy of them.
    void unaSolaRutinaCamelot()
    {
        using Conversion = QString (*)(const QString&);
        // Compares addresses, so a wrapper that returned the same texts would still fail. The cast
        // picks one overload in case the name has several.
        QVERIFY(static_cast<Conversion>(&Mezcla::camelot) == static_cast<Conversion>(&EstiloVDJ::camelot));
        using Formas = QStringList (*)(const QString&);
        QVERIFY(static_cast<Formas>(&Mezcla::formas) == static_cast<Formas>(&EstiloVDJ::formas));
        for (const QString& c : {QStringLiteral("08A"), QStringLiteral("12B"), QStringLiteral("8a"), QString()})
            QCOMPARE(Mezcla::partes(c), EstiloVDJ::partesCamelot(c));
    }

    // Text shaped like a code is trimmed and put in upper case but otherwise kept, leading zero
    // included. Note names are looked up on the wheel, where Am and C share number 8 and a fifth
    // up adds one, so Em gives 9A. What cannot be read comes back as it was.
    void camelot_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("8a con blancos") << QStringLiteral(" 8a ") << QStringLiteral("8A");
        QTest::newRow("08a") << QStringLiteral("08a") << QStringLiteral("08A");
        QTest::newRow("12B") << QStringLiteral("12B") << QStringLiteral("12B");
        // The range is not checked here: 13A passes as a code, and it is relacionKey() that turns
        // it down.
        QTest::newRow("13A se lee como código") << QStringLiteral("13A") << QStringLiteral("13A");
        QTest::newRow("Am") << QStringLiteral("Am") << QStringLiteral("8A");
        QTest::newRow("Amin") << QStringLiteral("Amin") << QStringLiteral("8A");
        QTest::newRow("A min queda igual") << QStringLiteral("A min") << QStringLiteral("A min");
        QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("8B");
        QTest::newRow("Cmaj") << QStringLiteral("Cmaj") << QStringLiteral("8B");
        QTest::newRow("G#m") << QStringLiteral("G#m") << QStringLiteral("1A");
        // The flat sign U+266D counts like the letter b, and A flat minor is the same key as the
        // G#m above.
        QTest::newRow("A♭m") << QStringLiteral("A\u266Dm") << QStringLiteral("1A");
        QTest::newRow("F#") << QStringLiteral("F#") << QStringLiteral("2B");
        QTest::newRow("Em") << QStringLiteral("Em") << QStringLiteral("9A");
        QTest::newRow("Dbm") << QStringLiteral("Dbm") << QStringLiteral("12A");
        QTest::newRow("C#") << QStringLiteral("C#") << QStringLiteral("3B");
        QTest::newRow("Cb") << QStringLiteral("Cb") << QStringLiteral("1B");
        QTest::newRow("E#m") << QStringLiteral("E#m") << QStringLiteral("4A");
        // A note name needs its capital; in lower case the text is left alone, unlike the letter
        // of a code.
        QTest::newRow("am en minúscula") << QStringLiteral("am") << QStringLiteral("am");
        QTest::newRow("H") << QStringLiteral("H") << QStringLiteral("H");
        QTest::newRow("vacía") << QString() << QString();
    }
    void camelot()
    {
        QFETCH(QString, key);
        QFETCH(QString, codigo);
        QCOMPARE(Mezcla::camelot(key), codigo);
    }

    void formas_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("formas");
        QTest::newRow("8A") << QStringLiteral("8A")
                            << QStringList{QStringLiteral("8A"), QStringLiteral("8a"), QStringLiteral("08A"),
                                           QStringLiteral("Am"), QStringLiteral("Amin")};
        // B and Cb are one key, so the forms of a code include both names of its note.
        QTest::newRow("1B") << QStringLiteral("1B")
                            << QStringList{QStringLiteral("1B"), QStringLiteral("1b"), QStringLiteral("01B"),
                                           QStringLiteral("B"), QStringLiteral("Bmaj"), QStringLiteral("Cb"),
                                           QStringLiteral("Cbmaj"), QStringLiteral("C\u266D")};
        QTest::newRow("en minúscula se lee") << QStringLiteral("8a") << QStringList{QStringLiteral("8A"), QStringLiteral("8a"),
                                                                           QStringLiteral("08A"), QStringLiteral("Am"),
                                                                           QStringLiteral("Amin")};
        QTest::newRow("ilegible") << QStringLiteral("Am") << QStringList();
    }
    void formas()
    {
        QFETCH(QString, codigo);
        QFETCH(QStringList, formas);
        QStringList r = Mezcla::formas(codigo);
        // Both sides are sorted because the order of the forms is left open; a missing or repeated
        // form still fails.
        r.sort();
        formas.sort();
        QCOMPARE(r, formas);
    }

    // The rows fit a sum: steps round the wheel by the shorter way, plus one if the letter
    // changes, with 3 as the ceiling. From 8A to 9B that is 1 + 1 = 2, to 10B it is 2 + 1 = 3, and
    // the six steps to 2A also end at 3.
    void relacionKey_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("relacion"); // -1: none
        QTest::newRow("misma") << QStringLiteral("8A") << QStringLiteral("8A") << 0;
        QTest::newRow("misma escrita de otra forma") << QStringLiteral("Am") << QStringLiteral("08A") << 0;
        QTest::newRow("vecina") << QStringLiteral("8A") << QStringLiteral("9A") << 1;
        QTest::newRow("relativa") << QStringLiteral("8A") << QStringLiteral("8B") << 1;
        // Numbers 12 and 1 are neighbours: 11 apart by subtraction, 1 by the shorter way round.
        QTest::newRow("la rueda da la vuelta") << QStringLiteral("12A") << QStringLiteral("1A") << 1;
        QTest::newRow("dos pasos") << QStringLiteral("8A") << QStringLiteral("10A") << 2;
        QTest::newRow("un paso con otra letra") << QStringLiteral("8A") << QStringLiteral("9B") << 2;
        QTest::newRow("vuelta con otra letra") << QStringLiteral("12A") << QStringLiteral("1B") << 2;
        QTest::newRow("seis pasos") << QStringLiteral("8A") << QStringLiteral("2A") << 3;
        QTest::newRow("dos pasos con otra letra") << QStringLiteral("8A") << QStringLiteral("10B") << 3;
        QTest::newRow("ilegible") << QStringLiteral("Xyz") << QStringLiteral("8A") << -1;
        QTest::newRow("13A no es código") << QStringLiteral("13A") << QStringLiteral("1A") << -1;
        QTest::newRow("vacía") << QString() << QStringLiteral("8A") << -1;
    }
    void relacionKey()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, relacion);
        QCOMPARE(Mezcla::relacionKey(a, b), relacion < 0 ? std::nullopt : std::optional<int>(relacion));
        // The relation does not depend on the order.
        QCOMPARE(Mezcla::relacionKey(b, a), Mezcla::relacionKey(a, b));
    }

    // The distance is the relative gap from b to a, to half of a or to twice a, whichever is
    // nearest, and factor tells which one won. For 100 and 190 the gap to 200 is 10 / 200 = 0.05,
    // so the factor is 2.
    void distBpm_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<double>("distancia");
        QTest::addColumn<double>("factor");
        QTest::newRow("mitad") << 128.0 << 64.0 << true << 0.0 << 0.5;
        QTest::newRow("doble") << 120.0 << 240.0 << true << 0.0 << 2.0;
        QTest::newRow("3 por ciento") << 100.0 << 103.0 << true << 0.03 << 1.0;
        // 160 is a third from 120 and from 240; 80 a third from 120 and from 60: the earlier wins.
        QTest::newRow("empate con el doble") << 120.0 << 160.0 << true << 1.0 / 3 << 1.0;
        QTest::newRow("empate con la mitad") << 120.0 << 80.0 << true << 1.0 / 3 << 1.0;
        QTest::newRow("más cerca del doble") << 100.0 << 190.0 << true << 0.05 << 2.0;
        // A tempo of 0 on either side, or a negative one, gives no result at all rather than a
        // large distance.
        QTest::newRow("sin tempo") << 0.0 << 120.0 << false << 0.0 << 0.0;
        QTest::newRow("sin el otro") << 120.0 << 0.0 << false << 0.0 << 0.0;
        QTest::newRow("negativo") << -120.0 << 120.0 << false << 0.0 << 0.0;
    }
    void distBpm()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, hay);
        QFETCH(double, distancia);
        QFETCH(double, factor);
        const auto t = Mezcla::distBpm(a, b);
        QCOMPARE(t.has_value(), hay);
        // Ends the row here, since there is no result to look into below.
        if (!hay)
            return;
        QCOMPARE(t->distancia, distancia);
        QCOMPARE(t->factor, factor);
        // The console measures the same distance.
        QCOMPARE(EstiloVDJ::distBpm(a, b), t->distancia);
    }

    // A verdict is a level and its reasons: 0 for no warning, 1 for amber, 2 for red. A tempo
    // change over 3 % is amber and over 6 % red, a key relation of 2 amber and of 3 red, an energy
    // jump of 3 amber and of 4 red.
    void semaforo_data()
    {
        using M = Mezcla::Motivo;
        QTest::addColumn<DatoMezcla>("a");
        QTest::addColumn<DatoMezcla>("b");
        QTest::addColumn<Mezcla::Juicio>("juicio");
        // A value on the limit belongs to the milder side: 3 / 100 gives no warning and, in the
        // next row, 6 / 100 is still amber.
        QTest::newRow("exactamente 0.03 no avisa") << dato(100) << dato(103) << Mezcla::Juicio{};
        QTest::newRow("exactamente 0.06 es ámbar") << dato(100) << dato(106) << Mezcla::Juicio{1, {M::bpm(6)}};
        QTest::newRow("ámbar") << dato(128) << dato(132) << Mezcla::Juicio{1, {M::bpm(4)}};
        QTest::newRow("rojo") << dato(128) << dato(140) << Mezcla::Juicio{2, {M::bpm(12)}};
        // The sign tells the direction, 122 - 128 = -6, while the level goes by the size, 6 / 128
        // = 0.047.
        QTest::newRow("más lento") << dato(128) << dato(122) << Mezcla::Juicio{1, {M::bpm(-6)}};
        QTest::newRow("a medio tempo no avisa") << dato(128) << dato(64) << Mezcla::Juicio{};
        // 67 against 64, the half of 128: the change is counted from the half.
        QTest::newRow("desde la mitad") << dato(128) << dato(67) << Mezcla::Juicio{1, {M::bpm(3)}};
        // Halves round away from zero in both directions: 4.5 is told as 5 and, in the next row,
        // -4.5 as -5. Rounding to even would give 4.
        QTest::newRow("media hacia arriba") << dato(100) << dato(104.5) << Mezcla::Juicio{1, {M::bpm(5)}};
        QTest::newRow("media hacia abajo") << dato(100) << dato(95.5) << Mezcla::Juicio{1, {M::bpm(-5)}};
        QTest::newRow("key cercana") << dato(0, QStringLiteral("8A")) << dato(0, QStringLiteral("9B"))
                                     << Mezcla::Juicio{1, {M::keyCercana(QStringLiteral("8A"), QStringLiteral("9B"))}};
        // The reason quotes codes and not the text it was given: Am and Db come out as 8A and 3B,
        // five steps and a letter apart.
        QTest::newRow("choque en Camelot") << dato(0, QStringLiteral("Am")) << dato(0, QStringLiteral("Db"))
                                           << Mezcla::Juicio{2, {M::keyChoque(QStringLiteral("8A"), QStringLiteral("3B"))}};
        QTest::newRow("vecinas no avisan") << dato(0, QStringLiteral("8A")) << dato(0, QStringLiteral("9A"))
                                           << Mezcla::Juicio{};
        // A key that cannot be read has no relation to the other one, and that counts as silence,
        // not as a clash.
        QTest::newRow("key ilegible no avisa") << dato(0, QStringLiteral("H")) << dato(0, QStringLiteral("3B"))
                                               << Mezcla::Juicio{};
        QTest::newRow("energía exactamente 3") << dato(0, {}, 5) << dato(0, {}, 8)
                                               << Mezcla::Juicio{1, {M::energia(3)}};
        QTest::newRow("energía baja 4") << dato(0, {}, 7) << dato(0, {}, 3) << Mezcla::Juicio{2, {M::energia(-4)}};
        QTest::newRow("energía 2 no avisa") << dato(0, {}, 5) << dato(0, {}, 7) << Mezcla::Juicio{};
        // Zero is not a level: taken as one, the jump to 9 would be red.
        QTest::newRow("sin medir no avisa") << dato(0, {}, 0) << dato(0, {}, 9) << Mezcla::Juicio{};
        // All three measures warn, and their reasons have to come in a fixed order: tempo, key,
        // energy.
        QTest::newRow("todo, en orden") << dato(128, QStringLiteral("8A"), 2) << dato(132, QStringLiteral("10A"), 5)
                                        << Mezcla::Juicio{1, {M::bpm(4), M::keyCercana(QStringLiteral("8A"), QStringLiteral("10A")),
                                                             M::energia(3)}};
        // The level is the worst of the reasons and not the last: red from 12 / 128 = 0.094 stays,
        // with an amber key after it.
        QTest::newRow("ámbar no baja el rojo") << dato(128, QStringLiteral("8A")) << dato(140, QStringLiteral("10A"))
                                               << Mezcla::Juicio{2, {M::bpm(12), M::keyCercana(QStringLiteral("8A"), QStringLiteral("10A"))}};
    }
    void semaforo()
    {
        QFETCH(DatoMezcla, a);
        QFETCH(DatoMezcla, b);
        QFETCH(Mezcla::Juicio, juicio);
        QCOMPARE(Mezcla::semaforo(a, b), juicio);
    }

    // A full score is 100, and key, tempo and energy each take away their part. The wanted energy
    // is that of a, one up, equal or one down according to the movement, held between 1 and 10.
    // The first two rows differ in this alone: from 5 the wish is 6 or 5, and a candidate with 6
    // scores 100 or 94.
    void encaje_data()
    {
        QTest::addColumn<DatoMezcla>("a");
        QTest::addColumn<DatoMezcla>("b");
        QTest::addColumn<Movimiento>("movimiento");
        QTest::addColumn<int>("puntos");
        const QString k = QStringLiteral("8A");
        QTest::newRow("perfecto") << dato(128, k, 5) << dato(128, k, 6) << Movimiento::subir << 100;
        QTest::newRow("un nivel de más") << dato(128, k, 5) << dato(128, k, 6) << Movimiento::mantener << 94;
        QTest::newRow("bajar") << dato(128, k, 5) << dato(128, k, 4) << Movimiento::bajar << 100;
        // Energy unknown on either side costs 12 points, twice the 6 lost for being one level off.
        QTest::newRow("sin medir, subir") << dato(128, k, 0) << dato(128, k, 6) << Movimiento::subir << 88;
        QTest::newRow("sin medir, bajar") << dato(128, k, 5) << dato(128, k, 0) << Movimiento::bajar << 88;
        // 10 and up wants 10 (clamped): a 10 scores full; 1 and down wants 1.
        QTest::newRow("tope arriba") << dato(128, k, 10) << dato(128, k, 10) << Movimiento::subir << 100;
        QTest::newRow("tope abajo") << dato(128, k, 1) << dato(128, k, 1) << Movimiento::bajar << 100;
        // A neighbouring key loses 4 points although semaforo() says nothing about it. The near
        // one in the next row loses 20, and a missing key 24.
        QTest::newRow("vecina") << dato(128, k, 5) << dato(128, QStringLiteral("9A"), 5) << Movimiento::mantener << 96;
        QTest::newRow("cercana") << dato(128, k, 5) << dato(128, QStringLiteral("10A"), 5) << Movimiento::mantener << 80;
        QTest::newRow("sin key") << dato(128, QString(), 5) << dato(128, k, 5) << Movimiento::mantener << 76;
        // 6 % off, half of the zero distance: 0.175.
        QTest::newRow("tempo a medias") << dato(100, k, 5) << dato(106, k, 5) << Movimiento::mantener << 83;
        // An unknown tempo loses 24 points, more than the 17 of a tempo that is 6 % off.
        QTest::newRow("sin tempo") << dato(0, k, 5) << dato(128, k, 5) << Movimiento::mantener << 76;
        QTest::newRow("a doble tempo") << dato(64, k, 5) << dato(128, k, 5) << Movimiento::mantener << 100;
        // Clash, tempo past 12 %, energy 4 from the wanted level: the floor.
        QTest::newRow("el suelo") << dato(100, k, 1) << dato(150, QStringLiteral("2A"), 6) << Movimiento::bajar << 4;
    }
    void encaje()
    {
        QFETCH(DatoMezcla, a);
        QFETCH(DatoMezcla, b);
        QFETCH(Movimiento, movimiento);
        QFETCH(int, puntos);
        QCOMPARE(Mezcla::encaje(a, b, movimiento), puntos);
    }

    // The candidate is fixed and its neighbours change. Each neighbour present gives a score and
    // two are averaged: 100 on one side and 68 on the other make 84.
    void encajeEntreDos_data()
    {
        QTest::addColumn<std::optional<DatoMezcla>>("antes");
        QTest::addColumn<std::optional<DatoMezcla>>("despues");
        QTest::addColumn<int>("puntos");
        const QString k = QStringLiteral("8A");
        const DatoMezcla antes = dato(128, k, 5);
        // The candidate (128, 8A, 6) after `antes` going up: 100; before (128, 10A, 8) keeping: 67.5.
        const DatoMezcla despues = dato(128, QStringLiteral("10A"), 8);
        // With no neighbour there is nothing to judge, and the answer is 0 rather than a full
        // score.
        QTest::newRow("ninguno") << std::optional<DatoMezcla>() << std::optional<DatoMezcla>() << 0;
        QTest::newRow("solo antes") << std::optional(antes) << std::optional<DatoMezcla>() << 100;
        // The movement is not used toward the track after.
        QTest::newRow("solo después") << std::optional<DatoMezcla>() << std::optional(despues) << 68;
        QTest::newRow("los dos: la media") << std::optional(antes) << std::optional(despues) << 84;
        // 100 and 91: 95.5 rounds up.
        QTest::newRow("media redondeada") << std::optional(antes) << std::optional(dato(130, QStringLiteral("9A"), 6))
                                          << 96;
    }
    void encajeEntreDos()
    {
        QFETCH(std::optional<DatoMezcla>, antes);
        QFETCH(std::optional<DatoMezcla>, despues);
        QFETCH(int, puntos);
        const DatoMezcla candidato = dato(128, QStringLiteral("8A"), 6);
        QCOMPARE(Mezcla::encaje(antes, despues, candidato, Movimiento::subir), puntos);
        // Going down instead of up must change nothing when there is no track before, because the
        // movement sets the wanted energy toward that track alone.
        if (!antes && despues)
            QCOMPARE(Mezcla::encaje(antes, despues, candidato, Movimiento::bajar), puntos);
    }

    void movimiento()
    {
        QCOMPARE(todosLosMovimientos(), (QList<Movimiento>{Movimiento::bajar, Movimiento::mantener, Movimiento::subir}));
        QCOMPARE(movimientoDesde(-1), std::optional(Movimiento::bajar));
        QCOMPARE(movimientoDesde(1), std::optional(Movimiento::subir));
        QCOMPARE(movimientoDesde(2), std::nullopt);
    }

    // A bracketed group of exactly 11 characters at the end of a title is cut as an id, provided
    // it does not look like a word. Runs of blanks and tabs inside the title become one space.
    void limpio_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("limpio");
        QTest::newRow("id de vídeo") << QStringLiteral("Provenza [aB3dE5fG7hJ]") << QStringLiteral("Provenza");
        QTest::newRow("id con blancos detrás") << QStringLiteral("Provenza  [aB3dE5fG7hJ] \t") << QStringLiteral("Provenza");
        QTest::newRow("id con guiones") << QStringLiteral("Tema [dQw4w9WgXcQ]") << QStringLiteral("Tema");
        // One capital among small letters is enough to take the group for an id; no digit is
        // needed.
        QTest::newRow("minúscula y mayúscula") << QStringLiteral("Tema [abcdeFghijk]") << QStringLiteral("Tema");
        // All capitals, or all small letters in the next row, could be a real word and stay.
        QTest::newRow("palabra de 11 letras") << QStringLiteral("Tema [ABCDEFGHIJK]") << QStringLiteral("Tema [ABCDEFGHIJK]");
        QTest::newRow("solo minúsculas") << QStringLiteral("Tema [abcdefghijk]") << QStringLiteral("Tema [abcdefghijk]");
        QTest::newRow("10 caracteres") << QStringLiteral("Tema [aB3dE5fG7h]") << QStringLiteral("Tema [aB3dE5fG7h]");
        QTest::newRow("no al final") << QStringLiteral("[aB3dE5fG7hJ] Tema") << QStringLiteral("[aB3dE5fG7hJ] Tema");
        QTest::newRow("espacios dentro") << QStringLiteral("  La   Bamba \t y  más ") << QStringLiteral("La Bamba y más");
        // Cutting the id would leave no title, so the text comes back whole. A title of blanks is
        // returned unchanged in the same way.
        QTest::newRow("solo el id") << QStringLiteral("[aB3dE5fG7hJ]") << QStringLiteral("[aB3dE5fG7hJ]");
        QTest::newRow("solo blancos") << QStringLiteral("   ") << QStringLiteral("   ");
    }
    void limpio()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, limpio);
        QCOMPARE(Mezcla::limpio(titulo), limpio);
    }

    // The library's key filter, through the program's wiring, finds every written form of the code.
    void filtroDeKeyDeLaBiblioteca()
    {
        HogarConNucleo hogar;
        MontajesFalsos montajes(QStringList{QStringLiteral("/")});
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache()));
        const QString raiz = hogar.en(QStringLiteral("Disco"));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
        // Each track carries its key as title and file name too, so the titles found tell which
        // spellings matched.
        const QStringList keys{QStringLiteral("Am"), QStringLiteral("8a"), QStringLiteral("08A"), QStringLiteral("08a"),
                               QStringLiteral("Amin"), QStringLiteral("9A")};
        for (const QString& k : keys) {
            const QString ruta = raiz + QStringLiteral("/M/") + k + QStringLiteral(".mp3");
            prueba::escribir(ruta, "audio");
            xml += "<Song FilePath=\"" + ruta.toUtf8() + "\"><Tags Author=\"A\" Title=\"" + k.toUtf8() + "\" Key=\""
                + k.toUtf8() + "\" Bpm=\"120\" /><Infos SongLength=\"200\" /></Song>\n";
        }
        prueba::escribir(raiz + QStringLiteral("/VirtualDJ/database.xml"), xml + "</VirtualDJ_Database>\n");
        QSettings().setValue(QStringLiteral("vdj.carpeta"), raiz);

        MiVirtualDJ& biblioteca = hogar.nucleo.programa.crear<MiVirtualDJ>();
        partes::consola::instalar(hogar.nucleo.programa);
        // The spy has to listen before refrescar() is called, or a refresh that ended at once
        // would be missed and the wait would run out.
        QSignalSpy fin(&biblioteca, &MiVirtualDJ::refrescoTerminado);
        biblioteca.refrescar(false);
        QVERIFY(fin.wait(prueba::kPlazoCuelgue));
        const auto r = prueba::terminar(biblioteca.pistas(QString(), FiltroVDJ::todo, OrdenVDJ::titulo, 300,
                                                          std::nullopt, std::nullopt, QStringLiteral("8A")));
        QVERIFY(r);
        QStringList titulos;
        for (const PistaVDJ& p : r->pistas)
            titulos << p.titulo;
        // "08a" is no written form of 8A, and 9A is another key.
        QCOMPARE(titulos, (QStringList{QStringLiteral("08A"), QStringLiteral("8a"), QStringLiteral("Am"),
                                       QStringLiteral("Amin")}));
        QCOMPARE(r->total, 4);
        // Takes back the library set at the start, which would otherwise stay in use after this
        // home is gone.
        MiVirtualDJ::usarBiblioteca(nullptr);
    }
};

VRLN_TEST_MAIN(TstMezcla)
#include "tst_mezcla.moc"
