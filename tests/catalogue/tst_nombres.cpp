/*
 * Runs tables of inputs and expected results through the text and limit rules that build
 * comparison keys, folder names, the cache limit and the order in which cached items are offered
 * for removal. Each `_data` slot fills the rows that the slot of the same name fetches, and QTest
 * calls `init` and `cleanup` around every row, so each starts with a new `HogarConNucleo`. Only
 * the cache limit rows store anything, through QSettings; the rest depend on their arguments
 * alone.
 */
#include "catalogue/descargas.h"
#include "catalogue/limpiarnombrecarpeta.h"
#include "catalogue/normalizartitulo.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"

#include <QSettings>
#include <QTest>

// The small rules of names and limits that the catalogue and the download manager share.
class TstNombres : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;

private Q_SLOTS:
    void init() { m_hogar = std::make_unique<HogarConNucleo>(); }
    void cleanup() { m_hogar.reset(); }

    void normalizar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Case and accents both go, and ñ becomes a plain n.
        QTest::newRow("acentos y mayúsculas") << "Canción ÁRBOL Ñandú" << "cancion arbol nandu";
        // A run of signs and spaces gives one space and the ends give none, so "  A--B!!  (C) "
        // becomes "a b c".
        QTest::newRow("signos a un espacio") << "  A--B!!  (C) " << "a b c";
        QTest::newRow("barra") << "Ana|Uno" << "ana uno";
        QTest::newRow("números") << "Track #1 - 2024" << "track 1 2024";
        QTest::newRow("vacío") << "" << "";
        QTest::newRow("solo signos") << "¡¿...?!" << "";
        // Letters of other alphabets are kept, lowercased and without accents; a filter for a-z
        // would leave this text empty.
        QTest::newRow("no latinos") << "Ωμέγα Дж" << "ωμεγα дж";
    }
    void normalizar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(normalizarTitulo(texto), esperado);
    }

    void nombreClave_data()
    {
        QTest::addColumn<QString>("artista1");
        QTest::addColumn<QString>("titulo1");
        QTest::addColumn<QString>("artista2");
        QTest::addColumn<QString>("titulo2");
        QTest::addColumn<bool>("iguales");
        // The artist is cut at " & " and the title at " (", so both sides come down to "artist a
        // song".
        QTest::newRow("y otro artista, con remix") << "Artist A" << "Song" << "Artist A & Artist B"
                                                   << "Song (Extended Mix)" << true;
        QTest::newRow("coma") << "Artist A" << "Song" << "Artist A, Artist B" << "Song" << true;
        // "feat." is no cut: the second key keeps the guest's name and differs.
        QTest::newRow("feat no corta") << "Artist A" << "Song" << "Artist A feat. B" << "Song" << false;
        // A parenthesis cuts only after a space; here "Remix" stays in the second key.
        QTest::newRow("paréntesis pegado") << "A" << "Song" << "A" << "Song(Remix)" << false;
        QTest::newRow("acentos") << "Beyoncé" << "Canción" << "BEYONCE" << "cancion" << true;
        // Cutting at this comma would leave no artist and the key "x"; the rule must still give
        // the same key as "B".
        QTest::newRow("coma al principio") << "B" << "X" << ",B" << "X" << true;
        QTest::newRow("otro título") << "A" << "Uno" << "A" << "Dos" << false;
    }
    void nombreClave()
    {
        QFETCH(QString, artista1);
        QFETCH(QString, titulo1);
        QFETCH(QString, artista2);
        QFETCH(QString, titulo2);
        QFETCH(bool, iguales);
        QCOMPARE(Descargas::nombreClave(artista1, titulo1) == Descargas::nombreClave(artista2, titulo2), iguales);
    }

    void nombreClaveTexto()
    {
        QCOMPARE(Descargas::nombreClave(QStringLiteral("Ana & Beto"), QStringLiteral("Uno (Remix)")),
                 QStringLiteral("ana uno"));
        // With no artist the key is the title alone, without a leading space.
        QCOMPARE(Descargas::nombreClave(QString(), QStringLiteral("Solo")), QStringLiteral("solo"));
        QCOMPARE(Descargas::nombreClave(QStringLiteral("&"), QStringLiteral(" (")), QString());
    }

    void limpiarNombre_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("emoji alrededor") << "🔥 Reggaeton 🔥" << "Reggaeton";
        QTest::newRow("raya doble") << "══ Salsa ══" << "Salsa";
        QTest::newRow("raya simple") << "─── Merengue ───" << "Merengue";
        // The heart itself stays and only the invisible variation selector after it goes.
        QTest::newRow("corazón de texto con selector") << "❤️ Bachata" << "❤ Bachata";
        // A flag is two regional indicator characters, and both must go.
        QTest::newRow("bandera") << "🇵🇷 Boricua" << "Boricua";
        QTest::newRow("tabulador y espacio duro") << "\t\u00a0Dembow\u00a0" << "Dembow";
        QTest::newRow("sin nada que quitar") << "Top 40" << "Top 40";
        // An emoji is removed without putting a space in its place.
        QTest::newRow("emoji en medio") << "Hip🎤Hop" << "HipHop";
        QTest::newRow("estrella") << "⭐ Nuevos" << "Nuevos";
        QTest::newRow("solo adornos") << "🔥══🔥" << "";
    }
    void limpiarNombre()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, esperado);
        QCOMPARE(limpiarNombreCarpeta(nombre), esperado);
    }

    void topeCache_data()
    {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<double>("tope");
        QTest::addColumn<qint64>("bytes");
        // A GB here is 2^30 bytes: 5 x 1073741824 = 5368709120.
        QTest::newRow("sin valor") << QVariant() << 5.0 << qint64(5368709120);
        QTest::newRow("20") << QVariant(20) << 20.0 << qint64(21474836480);
        // A settings file can give a number back as text, so "20" must count as 20.
        QTest::newRow("20 del archivo") << QVariant(QStringLiteral("20")) << 20.0 << qint64(21474836480);
        QTest::newRow("medio") << QVariant(0.5) << 0.5 << qint64(536870912);
        // 1e-10 x 2^30 is about 0.107 bytes, which truncates to 0, while the limit in GB keeps its
        // tiny value.
        QTest::newRow("fracción de byte") << QVariant(1e-10) << 1e-10 << qint64(0);
        QTest::newRow("texto") << QVariant(QStringLiteral("mucho")) << 5.0 << qint64(5368709120);
        // 1e300 GB does not fit in a qint64, so the default of 5 is used instead of converting it.
        QTest::newRow("demasiado") << QVariant(1e300) << 5.0 << qint64(5368709120);
        QTest::newRow("nan") << QVariant(QStringLiteral("nan")) << 5.0 << qint64(5368709120);
    }
    void topeCache()
    {
        QFETCH(QVariant, guardado);
        QFETCH(double, tope);
        QFETCH(qint64, bytes);
        // An invalid QVariant means that nothing is stored, which leaves the default to be read.
        if (guardado.isValid())
            QSettings().setValue(QStringLiteral("cacheTopeGB"), guardado);
        QCOMPARE(Descargas::topeCacheGB(), tope);
        QCOMPARE(Descargas::limiteCacheBytes(), bytes);
    }

    void candidatosPorTamano()
    {
        // The lowest value is the oldest use and goes first: b 10, c 20, a 30.
        const QHash<QString, double> usos{{QStringLiteral("a"), 30}, {QStringLiteral("b"), 10},
                                          {QStringLiteral("c"), 20}, {QStringLiteral("viejo"), 1},
                                          {QStringLiteral("sonando"), 0}};
        // The one playing is spared even when it is the oldest; those already chosen are not repeated.
        QCOMPARE(Descargas::candidatosPorTamano(usos, {QStringLiteral("viejo")}, QStringLiteral("sonando")),
                 (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
        // With nothing playing no key is spared, and the 0 of "sonando" puts it first.
        QCOMPARE(Descargas::candidatosPorTamano(usos, {}, std::nullopt).first(), QStringLiteral("sonando"));
        QVERIFY(Descargas::candidatosPorTamano({}, {}, std::nullopt).isEmpty());
    }
};

// The .moc included after this holds the meta-object code of the class above, which QTest needs to
// find its slots.
VRLN_TEST_MAIN(TstNombres)
#include "tst_nombres.moc"
