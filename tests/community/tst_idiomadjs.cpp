/*
 * Checks three text helpers by input and expected result: nombrePais() for country names,
 * caracteres() for counting what a reader sees as one character, and sinBlancos() for trimming.
 * None of them needs any setup.
 */
#include "community/idiomadjs.h"
#include "support/entorno.h"

#include <QTest>

// Country names in each language, codes ICU does not know, and characters as the member counts them.
class TstIdiomaDJs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nombres_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("US es") << QStringLiteral("US") << QStringLiteral("es") << QStringLiteral("Estados Unidos");
        QTest::newRow("US en") << QStringLiteral("US") << QStringLiteral("en") << QStringLiteral("United States");
        QTest::newRow("ES es") << QStringLiteral("ES") << QStringLiteral("es") << QStringLiteral("España");
        QTest::newRow("BR en") << QStringLiteral("BR") << QStringLiteral("en") << QStringLiteral("Brazil");
        // Lower case is accepted as well: "pr" gives the same name as "PR" would.
        QTest::newRow("minusculas") << QStringLiteral("pr") << QStringLiteral("es") << QStringLiteral("Puerto Rico");
        // A code without a name comes back as it was given, so there is still something to show.
        QTest::newRow("desconocido") << QStringLiteral("QQ") << QStringLiteral("es") << QStringLiteral("QQ");
        QTest::newRow("vacio") << QString() << QStringLiteral("es") << QString();
        // Not a bare code: never read as a locale's other parts.
        QTest::newRow("con guion") << QStringLiteral("U_S") << QStringLiteral("es") << QStringLiteral("U_S");
        QTest::newRow("largo") << QStringLiteral("ESPAÑA") << QStringLiteral("es") << QStringLiteral("ESPAÑA");
    }
    void nombres()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, idioma);
        QFETCH(QString, nombre);
        QCOMPARE(nombrePais(codigo, idioma), nombre);
    }

    void caracteresComoSeVen_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qsizetype>("n");
        // The explicit type is needed: the table checks each value against its column's type, and
        // a plain 0 is an int.
        QTest::newRow("vacio") << QString() << qsizetype(0);
        QTest::newRow("letras") << QStringLiteral("Salsa") << qsizetype(5);
        // Two code units, the letter and a combining accent, count as one.
        QTest::newRow("acento compuesto") << QStringLiteral("e\u0301") << qsizetype(1);
        QTest::newRow("tono de piel") << QStringLiteral("👍🏽") << qsizetype(1);
        // Three people held together by joiners count as one character.
        QTest::newRow("familia") << QStringLiteral("👨‍👩‍👧") << qsizetype(1);
        // The flag is a pair of regional letters that counts as one; with the "a" that makes 2.
        QTest::newRow("bandera y letra") << QStringLiteral("🇵🇷a") << qsizetype(2);
        // The "\r\n" pair is a single character, so the total is 3 and not 4.
        QTest::newRow("salto") << QStringLiteral("a\r\nb") << qsizetype(3);
    }
    void caracteresComoSeVen()
    {
        QFETCH(QString, texto);
        QFETCH(qsizetype, n);
        QCOMPARE(caracteres(texto), n);
    }

    void sinBlancosAlosLados()
    {
        QCOMPARE(sinBlancos(QStringLiteral(" \tAna Pérez\t ")), QStringLiteral("Ana Pérez"));
        // Only spaces and tabs go; line breaks stay, which QString::trimmed() would remove.
        QCOMPARE(sinBlancos(QStringLiteral("\nAna\n")), QStringLiteral("\nAna\n"));
        QCOMPARE(sinBlancos(QStringLiteral(" \t ")), QString());
    }
};

VRLN_TEST_MAIN(TstIdiomaDJs)
#include "tst_idiomadjs.moc"
