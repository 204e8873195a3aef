/*
 * Checks three steps of proposing a track for a set: finding the gap it would fill, reading the
 * stored energy movement, and ranking library tracks for that gap. Small helpers build tracks and
 * sets in memory from one letter, with paths that are not written to disk. The ranking tests pass
 * a set and an optional chosen id to Hueco::de, hand the gap to Candidato::rankear, and mostly
 * read the order back as a string of titles. The tests share no state, so their order does not
 * matter.
 */
#include "sets/candidato.h"

#include "support/entorno.h"

#include <QTest>

#include <optional>

namespace {

// The same letter gives the same path and title here and in pista(), which is what ties a set
// entry to a library track. The E- prefix goes on the id alone, so a chosen id is written E-B, not
// B.
PistaSet entrada(const QString& letra, double bpm = 0, const QString& key = {}, qint64 energia = 0)
{
    PistaSet p;
    p.id = QStringLiteral("E-") + letra;
    p.ruta = QStringLiteral("/m/") + letra + QStringLiteral(".mp3");
    p.titulo = letra;
    p.bpm = bpm;
    p.key = key;
    p.energia = energia;
    return p;
}

PistaVDJ pista(const QString& letra, double bpm = 0, const QString& tono = {}, qint64 energia = 0)
{
    PistaVDJ p;
    p.ruta = QStringLiteral("/m/") + letra + QStringLiteral(".mp3");
    p.titulo = letra;
    p.bpm = bpm;
    p.tono = tono;
    p.energia = energia;
    return p;
}

SetSigmix setDe(const QList<PistaSet>& pistas)
{
    SetSigmix s;
    s.id = QStringLiteral("S");
    s.nombre = QStringLiteral("Set");
    s.pistas = pistas;
    return s;
}

// Titles here are one letter long, so a result such as DFHEG can be read back as five tracks in
// one way.
QString titulos(const QList<Candidato>& r)
{
    QString t;
    for (const Candidato& c : r)
        t += c.p.titulo;
    return t;
}

} // namespace

// QTest columns carry these optionals as metatypes. The macro specialises a global template, so it
// stays outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qsizetype>)

// Where the mix panel proposes tracks, and how it ranks them.
class TstCandidato : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The gap lies right after the chosen track, and its position is that track's index: with B
    // chosen in A B C, the position is 1, between B and C. An id not in the set counts as no
    // choice, so the gap falls after C and has no position.
    void hueco_data()
    {
        QTest::addColumn<int>("pistas");
        QTest::addColumn<std::optional<QString>>("elegida");
        QTest::addColumn<std::optional<qsizetype>>("posicion");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::newRow("set vacío") << 0 << std::optional<QString>() << std::optional<qsizetype>() << QString() << QString();
        QTest::newRow("sin elegir: tras la última") << 3 << std::optional<QString>() << std::optional<qsizetype>()
                                                    << QStringLiteral("C") << QString();
        QTest::newRow("elegida en medio") << 3 << std::optional<QString>(QStringLiteral("E-B")) << std::optional<qsizetype>(1)
                                          << QStringLiteral("B") << QStringLiteral("C");
        QTest::newRow("elegida la primera") << 3 << std::optional<QString>(QStringLiteral("E-A"))
                                            << std::optional<qsizetype>(0) << QStringLiteral("A") << QStringLiteral("B");
        QTest::newRow("elegida la última") << 3 << std::optional<QString>(QStringLiteral("E-C")) << std::optional<qsizetype>(2)
                                           << QStringLiteral("C") << QString();
        QTest::newRow("elegida que no está") << 3 << std::optional<QString>(QStringLiteral("E-Z"))
                                             << std::optional<qsizetype>() << QStringLiteral("C") << QString();
    }
    void hueco()
    {
        QFETCH(int, pistas);
        QFETCH(std::optional<QString>, elegida);
        QFETCH(std::optional<qsizetype>, posicion);
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        QList<PistaSet> lista;
        for (int i = 0; i < pistas; ++i)
            lista << entrada(QString(QChar(u'A' + i)));
        const Hueco h = Hueco::de(setDe(lista), elegida);
        QCOMPARE(h.posicion, posicion);
        // A missing neighbour is compared as an empty title, which no entry built here has.
        QCOMPARE(h.antes ? h.antes->titulo : QString(), antes);
        QCOMPARE(h.despues ? h.despues->titulo : QString(), despues);
    }

    void movimientoGuardado_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<Movimiento>("movimiento");
        QTest::newRow("-1") << qint64(-1) << Movimiento::bajar;
        QTest::newRow("0") << qint64(0) << Movimiento::mantener;
        QTest::newRow("1") << qint64(1) << Movimiento::subir;
        QTest::newRow("5") << qint64(5) << Movimiento::mantener;
        QTest::newRow("-2") << qint64(-2) << Movimiento::mantener;
        // The low 32 bits of this value are exactly 1, so narrowing it to int before comparing
        // would read it as subir. It has to be judged in full width.
        QTest::newRow("fuera de int") << (qint64(1) << 40) + 1 << Movimiento::mantener;
    }
    void movimientoGuardado()
    {
        QFETCH(qint64, valor);
        QFETCH(Movimiento, movimiento);
        // The slot has the same name as the free function and hides it, so the leading colons are
        // needed to reach the one under test.
        QCOMPARE(::movimientoGuardado(valor), movimiento);
    }

    // An empty set scores nothing and keeps the library's order; what the set holds never shows.
    void sinAntesElOrdenDeLaBiblioteca()
    {
        // Z, A, M is neither alphabetical nor in tempo order, so a stray sort would show.
        const QList<PistaVDJ> c{pista(QStringLiteral("Z"), 128), pista(QStringLiteral("A")), pista(QStringLiteral("M"), 90)};
        const QList<Candidato> r = Candidato::rankear(c, setDe({}), Hueco::de(setDe({}), std::nullopt), Movimiento::subir);
        QCOMPARE(titulos(r), QStringLiteral("ZAM"));
        for (const Candidato& x : r)
            QVERIFY(!x.encaje);
    }

    void quitaLoQueYaEstaEnElSet()
    {
        const SetSigmix s = setDe({entrada(QStringLiteral("A"), 124, QStringLiteral("8A"), 5), entrada(QStringLiteral("B"), 125)});
        const QList<PistaVDJ> c{pista(QStringLiteral("B"), 124), pista(QStringLiteral("C"), 124), pista(QStringLiteral("A"), 124)};
        // B differs in tempo from its set entry (124 against 125) and is still removed, so the
        // match does not rest on the musical data.
        const QList<Candidato> r = Candidato::rankear(c, s, Hueco::de(s, std::nullopt), Movimiento::mantener);
        QCOMPARE(titulos(r), QStringLiteral("C"));
    }

    // Best first; equal scores keep the order the library gave; both neighbours average their fits.
    void ordenEstable()
    {
        const SetSigmix s = setDe({entrada(QStringLiteral("A"), 124, QStringLiteral("8A"), 5),
                                   entrada(QStringLiteral("B"), 126, QStringLiteral("9A"), 6)});
        // D and F match A exactly; E and G are equal and weaker; H has nothing to go by.
        const QList<PistaVDJ> c{pista(QStringLiteral("E"), 100, QStringLiteral("2B"), 9),
                                pista(QStringLiteral("D"), 124, QStringLiteral("8A"), 5),
                                pista(QStringLiteral("H")),
                                pista(QStringLiteral("G"), 100, QStringLiteral("2B"), 9),
                                pista(QStringLiteral("F"), 124, QStringLiteral("8A"), 5)};
        // B is the last track, so this gap has no next neighbour and a score is the single fit
        // against B.
        const Hueco tras = Hueco::de(s, QStringLiteral("E-B"));
        QList<Candidato> r = Candidato::rankear(c, s, tras, Movimiento::mantener);
        QCOMPARE(titulos(r), QStringLiteral("DFHEG"));
        for (const Candidato& x : r)
            QCOMPARE(*x.encaje, Mezcla::encaje(s.pistas.at(1).dato(), x.p.dato(), Movimiento::mantener));
        QVERIFY(*r.at(0).encaje > *r.at(2).encaje);
        QVERIFY(*r.at(2).encaje > *r.at(3).encaje);

        // Between A and B: the mean of both fits.
        const Hueco entre = Hueco::de(s, QStringLiteral("E-A"));
        r = Candidato::rankear(c, s, entre, Movimiento::subir);
        for (const Candidato& x : r) {
            const int despues = Mezcla::encaje(s.pistas.at(0).dato(), x.p.dato(), Movimiento::subir);
            // The asked movement applies to the step into the candidate; the step out to the next
            // track is scored as mantener.
            const int antes = Mezcla::encaje(x.p.dato(), s.pistas.at(1).dato(), Movimiento::mantener);
            // Scores are whole numbers, so the mean may be rounded. If the fits add up to 151, the
            // mean is 75 or 76, and its double is off by 1.
            QVERIFY(qAbs(*x.encaje * 2 - (despues + antes)) <= 1);
        }
        for (qsizetype i = 1; i < r.size(); ++i)
            QVERIFY(*r.at(i - 1).encaje >= *r.at(i).encaje);
    }

    // The movement changes the ranking: after an energy 5, a 6 wins going up and a 4 going down.
    void movimiento_data()
    {
        QTest::addColumn<Movimiento>("movimiento");
        QTest::addColumn<QString>("primera");
        QTest::newRow("bajar") << Movimiento::bajar << QStringLiteral("B");
        QTest::newRow("mantener") << Movimiento::mantener << QStringLiteral("M");
        QTest::newRow("subir") << Movimiento::subir << QStringLiteral("S");
    }
    void movimiento()
    {
        QFETCH(Movimiento, movimiento);
        QFETCH(QString, primera);
        // Tempo and key are equal in all three candidates, so energy alone decides. B comes last
        // in the list and has to overtake the others when going down.
        const SetSigmix s = setDe({entrada(QStringLiteral("A"), 124, QStringLiteral("8A"), 5)});
        const QList<PistaVDJ> c{pista(QStringLiteral("S"), 124, QStringLiteral("8A"), 6),
                                pista(QStringLiteral("M"), 124, QStringLiteral("8A"), 5),
                                pista(QStringLiteral("B"), 124, QStringLiteral("8A"), 4)};
        const QList<Candidato> r = Candidato::rankear(c, s, Hueco::de(s, std::nullopt), movimiento);
        QCOMPARE(r.first().p.titulo, primera);
    }
};

VRLN_TEST_MAIN(TstCandidato)
#include "tst_candidato.moc"
