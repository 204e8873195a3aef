/*
 * Checks the small functions behind the compatible tracks phase with values made on the spot: one
 * builds a two-deck state, two write a reference as text, and one finds a suggested row's title.
 * Each test reads its cases from its _data method. Missing values matter throughout, since an
 * absent reference, suggestion or row must come out as a dash.
 */
#include "companion/navegador/filadato.h"
#include "companion/navegador/refcompat.h"
#include "vdj/bridge/estadovdj.h"
#include "walkthroughs/guionapp_compat.h"

#include <QTest>

// Optionals need registering to be table columns; the rows use them to pass a real absence instead
// of an empty value.
Q_DECLARE_METATYPE(std::optional<RefCompat>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

FilaDato fila(const QString& id, const QString& titulo)
{
    FilaDato f;
    f.id = id;
    f.titulo = titulo;
    return f;
}

// The title is fixed to "Ref", the word the full texts put between quotes.
RefCompat ref(int deck, const QString& key, double bpm)
{
    RefCompat r;
    r.deck = deck;
    r.titulo = QStringLiteral("Ref");
    r.key = key;
    r.bpm = bpm;
    return r;
}

} // namespace

// The rules of the compatible tracks phase: the made-up deck state, the reference as the lines
// write it, and the suggested row's title.
class TstGuionAppCompat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Deck A holds the test track and is the master; deck B is empty; an empty key stays a key.
    void deckPrueba_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("Am 96") << "Am" << 96.0 << "/tmp/ref.mp3";
        // An empty key and an empty path go through unchanged and the deck still counts as loaded
        // and playing.
        QTest::newRow("sin key ni ruta") << "" << 96.0 << "";
    }
    void deckPrueba()
    {
        QFETCH(QString, key);
        QFETCH(double, bpm);
        QFETCH(QString, ruta);
        const EstadoVDJ e = compat::deckPrueba(key, bpm, ruta);
        // The master is a deck number counted from 1, not an index: it points to decks.at(0),
        // whose deck is 1.
        QCOMPARE(e.master, 1);
        QCOMPARE(e.decks.size(), 2);
        const DeckVDJ& a = e.decks.at(0);
        QCOMPARE(a.deck, 1);
        QCOMPARE(a.titulo, QStringLiteral("Ref"));
        QCOMPARE(a.artista, QStringLiteral("Prueba"));
        QCOMPARE(a.ruta, ruta);
        QVERIFY(a.cargado && a.sonando && a.audible);
        QCOMPARE(a.bpm, bpm);
        // Compared as an optional, so an empty key must be present and empty; deck B below must
        // have no key at all.
        QCOMPARE(a.key, std::optional<QString>(key));
        const DeckVDJ& b = e.decks.at(1);
        QCOMPARE(b.deck, 2);
        QVERIFY(!b.cargado && b.ruta.isEmpty() && !b.key);
    }

    void referencia_data()
    {
        QTest::addColumn<std::optional<RefCompat>>("r");
        QTest::addColumn<QString>("completa");
        QTest::addColumn<QString>("corta");
        // Deck 1 is written as A and deck 2 as B, and the tempo keeps one decimal, so 96 becomes
        // "96.0". The short form drops the title and the deck.
        QTest::newRow("A") << std::optional(ref(1, QStringLiteral("8A"), 96)) << "\u00ABRef\u00BB A 8A 96.0" << "8A 96.0";
        QTest::newRow("B con fracción") << std::optional(ref(2, QStringLiteral("7A"), 95.5)) << "\u00ABRef\u00BB B 7A 95.5"
                                        << "7A 95.5";
        QTest::newRow("ninguna") << std::optional<RefCompat>() << "-" << "-";
    }
    void referencia()
    {
        QFETCH(std::optional<RefCompat>, r);
        QFETCH(QString, completa);
        QFETCH(QString, corta);
        QCOMPARE(compat::referencia(r), completa);
        QCOMPARE(compat::tonoYTempo(r), corta);
    }

    void sugerido_data()
    {
        QTest::addColumn<std::optional<QString>>("sugerido");
        QTest::addColumn<QString>("titulo");
        // The match is by id: "b" finds the second row and gives its title "Beta", while "z"
        // matches nothing and gives the dash.
        QTest::newRow("segunda") << std::optional<QString>(QStringLiteral("b")) << "Beta";
        QTest::newRow("id de ninguna fila") << std::optional<QString>(QStringLiteral("z")) << "-";
        QTest::newRow("sin sugerencia") << std::optional<QString>() << "-";
    }
    void sugerido()
    {
        QFETCH(std::optional<QString>, sugerido);
        QFETCH(QString, titulo);
        const QList<FilaDato> filas{fila(QStringLiteral("a"), QStringLiteral("Alfa")), fila(QStringLiteral("b"), QStringLiteral("Beta"))};
        QCOMPARE(compat::tituloSugerido(filas, sugerido), titulo);
        // With no rows the answer is the dash for each case, even for "b", which was found above.
        QCOMPARE(compat::tituloSugerido({}, sugerido), QStringLiteral("-"));
    }
};

QTEST_MAIN(TstGuionAppCompat)
#include "tst_guionapp_compat.moc"
