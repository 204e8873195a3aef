/*
 * Checks two functions of the enlace namespace against tables of text: whether a whole text is one
 * link to a known music site, and how blanks are cut from its ends. Qt Test calls each _data()
 * slot first and then runs the slot of the same name once per row, so a new case is a new row. The
 * two meet in recortar(), where a trimmed row that starts with https must also be recognised as a
 * link.
 */
#include "support/entorno.h"
#include "window/enlace.h"

#include <QTest>

class TstEnlace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void esMusical_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("enlace");
        QTest::newRow("spotify") << QStringLiteral("https://open.spotify.com/track/4uLU6hMCjMI75M1A2tKUQC") << true;
        QTest::newRow("apple") << QStringLiteral("https://music.apple.com/mx/album/x/123?i=456") << true;
        QTest::newRow("tidal") << QStringLiteral("https://tidal.com/browse/track/1234") << true;
        QTest::newRow("tidal listen") << QStringLiteral("https://listen.tidal.com/playlist/ab-cd") << true;
        QTest::newRow("video") << QStringLiteral("https://www.youtube.com/watch?v=abc&list=PL1") << true;
        // Plain http is accepted like https; ftp, further down, is not.
        QTest::newRow("corto") << QStringLiteral("http://youtu.be/abc") << true;
        QTest::newRow("mayusculas") << QStringLiteral("HTTPS://OPEN.SPOTIFY.COM/TRACK/X") << true;
        QTest::newRow("otro sitio") << QStringLiteral("https://soundcloud.com/a/b") << false;
        QTest::newRow("espacio dentro") << QStringLiteral("https://open.spotify.com/track/a b") << false;
        QTest::newRow("sin esquema") << QStringLiteral("open.spotify.com/track/x") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://youtube.com/x") << false;
        QTest::newRow("texto con enlace") << QStringLiteral("mira https://youtu.be/x") << false;
        // One line break after a good link is enough to refuse it. In a regular expression, $ can
        // match before a final newline, so this row needs a stricter end.
        QTest::newRow("salto de linea") << QStringLiteral("https://youtu.be/x\n") << false;
        // An x stands where the dot belongs, which a pattern with an unescaped dot would let
        // through.
        QTest::newRow("punto literal") << QStringLiteral("https://youtubexcom/x") << false;
        QTest::newRow("vacio") << QString() << false;
        QTest::newRow("subdominio") << QStringLiteral("https://m.youtube.com/watch?v=abc") << true;
        QTest::newRow("con puerto") << QStringLiteral("https://www.youtube.com:443/watch?v=abc") << true;
        // A site's name elsewhere than in the host is another site's link.
        QTest::newRow("en la ruta de otro") << QStringLiteral("https://ejemplo.org/open.spotify.com/track/x") << false;
        QTest::newRow("en la consulta de otro") << QStringLiteral("https://ejemplo.org/?u=https://youtu.be/x") << false;
        // What precedes the @ is user information, so the host here is ejemplo.org.
        QTest::newRow("como usuario de otro") << QStringLiteral("https://youtube.com@ejemplo.org/x") << false;
        QTest::newRow("delante de otro dominio") << QStringLiteral("https://youtube.com.ejemplo.org/x") << false;
        // Comparing the end of the host is not enough: a subdomain needs a dot before the name, as
        // in m.youtube.com.
        QTest::newRow("nombre que lo contiene") << QStringLiteral("https://noyoutube.com/watch?v=abc") << false;
    }

    void esMusical()
    {
        QFETCH(QString, texto);
        QFETCH(bool, enlace);
        // The local bool shares the namespace's name; before :: the language looks up only
        // namespaces, types and templates, so the call still resolves.
        QCOMPARE(enlace::esMusical(texto), enlace);
    }

    void recortar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("recortado");
        QTest::newRow("espacios y tabs") << QStringLiteral(" \t https://youtu.be/x\t ") << QStringLiteral("https://youtu.be/x");
        // The line break at either end stops the trimming, so the blanks next to x stay too.
        QTest::newRow("saltos quedan") << QStringLiteral("\n x \n") << QStringLiteral("\n x \n");
        // QString equality treats null and empty alike, so either result passes.
        QTest::newRow("solo espacios") << QStringLiteral("   ") << QString();
        QTest::newRow("dentro quedan") << QStringLiteral(" a  b ") << QStringLiteral("a  b");
    }

    void recortar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, recortado);
        QCOMPARE(enlace::recortar(texto), recortado);
        // A trimmed link is recognised.
        if (recortado.startsWith(QLatin1String("https")))
            QVERIFY(enlace::esMusical(enlace::recortar(texto)));
    }
};

VRLN_TEST_MAIN(TstEnlace)
#include "tst_enlace.moc"
