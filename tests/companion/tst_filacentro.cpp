/*
 * Runs the ordering and the double-click choice on tracks written as short strings and compares
 * the resulting ids with each row's expectation. Both tests build their input through the same
 * helpers, one for the version list and one for the optional main track. The tracks share origin,
 * title and artist, so id and version are what tell them apart.
 */
#include "companion/navegador/filacentro.h"
#include "support/temas.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "id:version" gives a pool track; "-" stands for no main track.
Tema t(const QString& texto)
{
    // Cuts at the first colon: "a:Clean Extended" gives id a and version Clean Extended. Without a
    // colon indexOf returns -1, and the whole text would become both id and version.
    const qsizetype dos = texto.indexOf(u':');
    return prueba::tema(Origen::pool, texto.left(dos), QStringLiteral("Tema"), {}, texto.mid(dos + 1));
}

QList<Tema> temas(const QStringList& textos)
{
    QList<Tema> r;
    for (const QString& x : textos)
        r << t(x);
    return r;
}

std::optional<Tema> principal(const QString& texto)
{
    return texto == QLatin1String("-") ? std::nullopt : std::optional<Tema>(t(texto));
}

} // namespace

// A song row's versions: their order by weight with the main track leading among equals, one per
// key, and what a double click plays.
class TstFilaCentro : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ordenar_data()
    {
        QTest::addColumn<QString>("tema");
        QTest::addColumn<QStringList>("versiones");
        QTest::addColumn<QStringList>("orden");
        // m is the main track yet ends last, because weight counts before the main track's
        // precedence; b and c come out in input order.
        QTest::newRow("radio edit al final")
            << u"m:Radio Edit"_s << QStringList{u"a:Clean Extended"_s, u"b:original"_s, u"c:"_s, u"d:Dirty"_s, u"e:Clean"_s}
            << QStringList{u"e"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"m"_s};
        QTest::newRow("duplicados por clave") << u"m:"_s << QStringList{u"m:"_s, u"x:Intro"_s} << QStringList{u"m"_s, u"x"_s};
        QTest::newRow("el principal primero entre iguales") << u"m:Clean"_s << QStringList{u"a:clean"_s, u"b:CLEAN short"_s}
                                                            << QStringList{u"m"_s, u"a"_s, u"b"_s};
        // Outro and Short come ahead of Quick, and Quick ahead of Hype, Remix and Explicit.
        QTest::newRow("sin principal") << u"-"_s << QStringList{u"a:Hype"_s, u"b:Remix"_s, u"c:Quick"_s, u"d:Explicit"_s, u"e:Outro"_s, u"f:Short"_s}
                                       << QStringList{u"e"_s, u"f"_s, u"c"_s, u"a"_s, u"b"_s, u"d"_s};
        // Extended without Clean falls behind Original; m and a then tie, and the main track goes
        // first.
        QTest::newRow("extended sin clean") << u"m:Extended"_s << QStringList{u"a:Extended Mix"_s, u"b:Original"_s}
                                            << QStringList{u"b"_s, u"m"_s, u"a"_s};
    }
    void ordenar()
    {
        QFETCH(QString, tema);
        QFETCH(QStringList, versiones);
        QFETCH(QStringList, orden);
        QCOMPARE(prueba::ids(FilaCentro::ordenar(principal(tema), temas(versiones))), orden);
    }

    void dobleClic_data()
    {
        QTest::addColumn<QString>("tema");
        QTest::addColumn<QStringList>("versiones");
        QTest::addColumn<QString>("toca");
        // b is picked although a is listed first and is also clean: the extended one is passed
        // over.
        QTest::newRow("clean corta antes que la extendida") << u"m:"_s << QStringList{u"a:Clean Extended"_s, u"b:Clean Short"_s} << u"b"_s;
        QTest::newRow("solo clean extendida: el principal") << u"m:"_s << QStringList{u"a:Clean Extended"_s, u"b:Dirty"_s} << u"m"_s;
        QTest::newRow("una versión: el principal aunque sea clean") << u"m:"_s << QStringList{u"a:Clean"_s} << u"m"_s;
        QTest::newRow("sin principal ni clean") << u"-"_s << QStringList{u"a:Dirty"_s, u"b:Intro"_s} << u""_s;
        QTest::newRow("sin principal con clean") << u"-"_s << QStringList{u"a:Dirty"_s, u"b:Clean"_s} << u"b"_s;
    }
    void dobleClic()
    {
        QFETCH(QString, tema);
        QFETCH(QStringList, versiones);
        QFETCH(QString, toca);
        FilaDato f;
        f.id = QStringLiteral("fila");
        f.tema = principal(tema);
        f.versiones = temas(versiones);
        const std::optional<Tema> r = FilaCentro::alDobleClic(f);
        // No track becomes a null QString, which compares equal to an empty one, so rows with
        // nothing to play share this check.
        QCOMPARE(r ? r->id : QString(), toca);
    }
};

QTEST_MAIN(TstFilaCentro)
#include "tst_filacentro.moc"
