/*
 * Checks the plain data behind the home playlists: parsing a colour from text, the number shown
 * beside a song, identity of a playlist, and the contents of the built-in lists. Most tests build
 * small records by hand and compare the result with a table row. The last two call
 * playlistsVireluna() and walk all it returns, once for structure and once for each language. A
 * fresh HogarConNucleo surrounds every row, and its language setting is what the subtitle test
 * changes before asking for the lists.
 */
#include "home/playlistsvireluna.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"

#include <QSet>
#include <QTest>

// The house playlist record, the colour texts of the service and the built-in playlists.
class TstPlaylistsVireluna : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;

private Q_SLOTS:
    void init() { m_hogar = std::make_unique<HogarConNucleo>(); }
    void cleanup() { m_hogar.reset(); }

    void colorHex_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QColor>("color");
        // FF, 80 and 00 read as hexadecimal give 255, 128 and 0, so the three accepted spellings
        // below must all end in this colour.
        const QColor naranja(255, 128, 0);
        QTest::newRow("#FF8000") << "#FF8000" << naranja;
        QTest::newRow("minúsculas con espacios") << " \tff8000  " << naranja;
        QTest::newRow("# al final") << "FF8000#" << naranja;
        QTest::newRow("#00000A") << "#00000A" << QColor(0, 0, 10);
        QTest::newRow("#FFF") << "#FFF" << QColor();
        QTest::newRow("siete cifras") << "#FF80000" << QColor();
        QTest::newRow("GG0000") << "GG0000" << QColor();
        // Six characters long, so a length check alone lets it through; a number parser that takes
        // a leading sign would then accept it.
        QTest::newRow("signo") << "+FF800" << QColor();
        // Spaces and tabs around the digits are dropped, but a line break is not and makes the
        // text invalid.
        QTest::newRow("salto de línea") << "FF8000\n" << QColor();
        QTest::newRow("vacío") << "" << QColor();
    }
    void colorHex()
    {
        QFETCH(QString, texto);
        QFETCH(QColor, color);
        const std::optional<QColor> c = ::colorHex(texto);
        // An invalid QColor in the table stands for "no colour", so rejected texts must give an
        // empty optional rather than black or some default.
        QCOMPARE(c.has_value(), color.isValid());
        if (c) {
            QCOMPARE(*c, color);
            QCOMPARE(c->alpha(), 255);
        }
    }

    void numero_data()
    {
        QTest::addColumn<bool>("nueva");
        QTest::addColumn<bool>("ranking");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<qint64>>("numeros");
        // The ids 7, 9 and 11 differ from the positions on purpose: the expected 1, 2, 3 can only
        // come from index + 1.
        QTest::newRow("de la casa: 1, 2, 3") << false << false << QList<qint64>{7, 9, 11} << QList<qint64>{1, 2, 3};
        QTest::newRow("del servicio sin ranking: ninguno") << true << false << QList<qint64>{1, 2, 3} << QList<qint64>{-1, -1, -1};
        // In a ranking the id itself is the number, so order and gaps survive: 3, 2, 5 stays 3, 2,
        // 5.
        QTest::newRow("ranking con huecos") << true << true << QList<qint64>{3, 2, 5} << QList<qint64>{3, 2, 5};
    }
    void numero()
    {
        QFETCH(bool, nueva);
        QFETCH(bool, ranking);
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<qint64>, numeros);
        PlaylistVireluna pl;
        pl.id = QStringLiteral("x");
        pl.nueva = nueva;
        pl.ranking = ranking;
        for (const qint64 id : ids)
            pl.temas.append(TopItem{id, QStringLiteral("t"), QStringLiteral("a"), std::nullopt});
        QList<qint64> vistos;
        for (qsizetype i = 0; i < ids.size(); ++i)
            vistos << pl.numero(i).value_or(-1);
        QCOMPARE(vistos, numeros);
    }

    void igualPorId()
    {
        PlaylistVireluna a;
        a.id = QStringLiteral("salsa");
        a.titulo = QStringLiteral("Uno");
        PlaylistVireluna b = a;
        b.titulo = QStringLiteral("Otro");
        b.temas.append(TopItem{1, QStringLiteral("t"), QStringLiteral("a"), std::nullopt});
        QCOMPARE(a, b);
        // Equality looks at the id alone, so the hash must too: equal values with different hashes
        // would break QSet lookups.
        QCOMPARE(qHash(a), qHash(b));
        b.id = QStringLiteral("perreo");
        QVERIFY(!(a == b));
        QCOMPARE(QSet<PlaylistVireluna>({a, b}).size(), 2);
    }

    void lasCuatroDeLaCasa()
    {
        const QList<PlaylistVireluna> pls = playlistsVireluna();
        QStringList resumen;
        for (const PlaylistVireluna& pl : pls) {
            resumen << pl.id + u'|' + pl.titulo + u'|' + QString::number(pl.temas.size());
            QVERIFY(!pl.nueva && !pl.ranking && pl.fuente.isEmpty() && pl.actualizada.isEmpty());
            QSet<QString> canciones;
            for (qsizetype i = 0; i < pl.temas.size(); ++i) {
                const TopItem& t = pl.temas.at(i);
                // Ids restart at 1 in each list and follow the order of the songs without gaps.
                QCOMPARE(t.id, i + 1);
                QVERIFY(!t.artista.isEmpty() && !t.titulo.isEmpty());
                QCOMPARE(t.portada, std::nullopt);
                canciones.insert(t.artista + u'|' + t.titulo);
            }
            // No song twice in one playlist.
            QCOMPARE(canciones.size(), pl.temas.size());
        }
        QCOMPARE(resumen, (QStringList{QStringLiteral("merengue|Merengue de Siempre|20"),
                                       QStringLiteral("perreo|Perreo Vieja Escuela|20"),
                                       QStringLiteral("salsa|Salsa de Siempre|20"),
                                       QStringLiteral("horaloca|Hora Loca|15")}));
        // fromRgbF keeps 16 bits per channel, so the comparison is finer than 8-bit colours: 0.95
        // is stored as 62258, while an 8-bit 242 would be stored as 62194.
        QCOMPARE(pls.at(0).color, QColor::fromRgbF(0.95f, 0.55f, 0.2f));
        QCOMPARE(pls.at(1).color, QColor::fromRgbF(0.85f, 0.2f, 0.35f));
        QCOMPARE(pls.at(2).color, QColor::fromRgbF(0.2f, 0.7f, 0.55f));
        QCOMPARE(pls.at(3).color, QColor::fromRgbF(0.55f, 0.35f, 0.95f));
    }

    void subtitulosTraducidos_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("primero");
        QTest::newRow("es") << "es" << "Los hits que no pueden faltar en ninguna fiesta";
        // An empty expected text means that only a difference from the Spanish one is checked, not
        // the exact translation.
        QTest::newRow("en") << "en" << QString();
    }
    void subtitulosTraducidos()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, primero);
        // The language has to be set before the lists are requested, because the subtitles are
        // compared as returned by that call.
        m_hogar->nucleo.idioma.setCodigo(codigo);
        const QList<PlaylistVireluna> pls = playlistsVireluna();
        for (const PlaylistVireluna& pl : pls)
            QVERIFY(!pl.sub.isEmpty());
        if (!primero.isEmpty()) {
            QCOMPARE(pls.first().sub, primero);
        } else {
            // The English table has every description; titles stay as they are.
            QVERIFY(pls.first().sub != QStringLiteral("Los hits que no pueden faltar en ninguna fiesta"));
            QCOMPARE(pls.first().titulo, QStringLiteral("Merengue de Siempre"));
        }
    }
};

VRLN_TEST_MAIN(TstPlaylistsVireluna)
#include "tst_playlistsvireluna.moc"
