/*
 * Checks title folding and the rule that decides whether the song loaded on a deck is a given one.
 * Each data slot fills a table for the slot of the same name, which runs once per row. Before each
 * run a fresh home and a downloads index are built and loaded; the index is then handed to the
 * matcher, which may need it to find where a track lies on disk. Matching is tried by file path,
 * by folded title and artist, and through a request-shaped struct that must give the same answer
 * as separate arguments.
 */
#include "catalogue/descargas.h"
#include "catalogue/normalizartitulo.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/temas.h"
#include "vdj/bridge/deckcoincide.h"

#include <QTest>

namespace {

// Sets just the fields the cases vary; the deck number is fixed at 1 and the rest keeps its
// defaults.
DeckVDJ deck(const QString& titulo, const QString& artista, const QString& ruta)
{
    DeckVDJ d;
    d.deck = 1;
    d.titulo = titulo;
    d.artista = artista;
    d.ruta = ruta;
    return d;
}

// The shape of a song request as the requests subsystem will have it.
struct PeticionPrueba
{
    // The tests fill this struct by position, so the field order (titulo, cancion, artista, pista)
    // must not change; three of the four can be swapped without a compile error.
    QString titulo;
    QString cancion;
    QString artista;
    std::optional<Tema> pista;

    // deckCoincide(d, p) receives this file-local type directly, so it can only work through the
    // members found here; renaming one breaks that call.
    std::optional<Tema> tema() const { return pista; }
    QString tituloVisible() const { return titulo.isEmpty() ? cancion : titulo; }
};

} // namespace

class TstDeckCoincide : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;
    // Built from the avisos inside m_entorno, hence declared after it: members are destroyed in
    // reverse order, so the index goes first.
    std::unique_ptr<Descargas> m_descargas;

private Q_SLOTS:
    void init()
    {
        m_entorno = std::make_unique<HogarConNucleo>();
        m_descargas = std::make_unique<Descargas>(m_entorno->nucleo.avisos);
        // The index loads asynchronously; waiting here keeps a late load from mixing with entries
        // a test adds.
        QVERIFY(prueba::terminar(m_descargas->esperarCarga()));
    }
    void cleanup()
    {
        // A pending save must finish while its home still exists, so the order is wait, drop the
        // index, drop the home.
        QVERIFY(prueba::terminar(m_descargas->esperarGuardado()));
        m_descargas.reset();
        m_entorno.reset();
    }

    void normalizar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("plegado");
        // Accents and case are folded, and the sign with the spaces around it collapses into a
        // single space.
        QTest::newRow("ampersand") << QStringLiteral("Él  &  ELLA") << QStringLiteral("el ella");
        QTest::newRow("guion") << QStringLiteral("el y-ella") << QStringLiteral("el y ella");
        // Folding is not a reduction to ASCII: a Greek letter is lowercased and kept.
        QTest::newRow("griego") << QStringLiteral("Σ 2") << QStringLiteral("σ 2");
        QTest::newRow("signos") << QStringLiteral("  ¡Canción #1 — Versión Club! ")
                                << QStringLiteral("cancion 1 version club");
        QTest::newRow("eñe") << QStringLiteral("Ñandú") << QStringLiteral("nandu");
        // A text made only of signs folds to nothing, which callers must expect as a possible
        // result.
        QTest::newRow("solo signos") << QStringLiteral(" ¿?!—") << QString();
    }
    void normalizar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, plegado);
        QCOMPARE(normalizarTitulo(texto), plegado);
    }

    void coincide_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("deckTitulo");
        QTest::addColumn<QString>("deckArtista");
        QTest::addColumn<QString>("deckRuta");
        QTest::addColumn<bool>("coincide");
        QTest::newRow("igual") << "Bésame Mucho" << "Luis Miguel" << "besame mucho" << "LUIS MIGUEL" << "/m/x.mp3"
                               << true;
        QTest::newRow("otro artista") << "Bésame Mucho" << "Luis Miguel" << "Besame Mucho" << "Andrea Bocelli"
                                      << "/m/x.mp3" << false;
        // Both titles are identical, yet two letters are too few to count as evidence.
        QTest::newRow("dos letras") << "Yo" << "" << "Yo" << "" << "/m/yo.mp3" << false;
        // Containment is enough: "amor" lies inside "amores como el nuestro", and the empty wanted
        // artist rules nobody out.
        QTest::newRow("subcadena") << "Amor" << "" << "Amores como el nuestro" << "Jerry" << "/m/a.mp3" << true;
        // The artist list is cut at its first separator, leaving "Grupo Uno", and the deck's
        // "(remix)" is harmless because the wanted title is still contained.
        QTest::newRow("primer artista") << "La Fiesta" << "Grupo Uno, Grupo Dos & Coro" << "La fiesta (remix)"
                                        << "grupo uno" << "/m/f.mp3" << true;
        QTest::newRow("solo el segundo") << "La Fiesta" << "Grupo Uno, Grupo Dos & Coro" << "La fiesta"
                                         << "Grupo Dos" << "/m/f.mp3" << false;
        QTest::newRow("ampersand primero") << "La Fiesta" << "Ana & Coro" << "La fiesta" << "Ana" << "/m/f.mp3"
                                           << true;
        QTest::newRow("artista vacio") << "La Fiesta" << "" << "la fiesta" << "cualquiera" << "/m/f.mp3" << true;
        // Splitting and folding this artist leaves nothing, so it acts like an empty one and the
        // title decides alone.
        QTest::newRow("artista de signos") << "La Fiesta" << ", & ¡!" << "la fiesta" << "x" << "/m/f.mp3" << true;
        // With both tags empty, title and artist are looked for in the file name.
        QTest::newRow("en el archivo") << "Despacito" << "Fonsi" << "" << "" << "/musica/Fonsi - Despacito.mp3" << true;
        // The title appears only in the folder, and only the last part of the path is considered.
        QTest::newRow("carpeta no cuenta") << "Despacito" << "" << "" << "" << "/Despacito/pista 01.mp3" << false;
        QTest::newRow("nada") << "Despacito" << "" << "Otra" << "Otro" << "/m/o.mp3" << false;
    }
    void coincide()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, artista);
        QFETCH(QString, deckTitulo);
        QFETCH(QString, deckArtista);
        QFETCH(QString, deckRuta);
        QFETCH(bool, coincide);
        const DeckVDJ d = deck(deckTitulo, deckArtista, deckRuta);
        QCOMPARE(deckCoincide(d, std::nullopt, titulo, artista, *m_descargas), coincide);
        // The request record's own shape gives the same answer.
        const PeticionPrueba p{titulo, {}, artista, std::nullopt};
        QCOMPARE(deckCoincide(d, p), coincide);
    }

    // The same file matches whatever the deck's tags say, even for a title too short to compare.
    void mismoArchivo()
    {
        const QString archivo = m_entorno->en(QStringLiteral("Music/Yo.mp3"));
        prueba::escribir(archivo, "id3");
        const Tema mia = prueba::tema(Origen::vdj, archivo, QStringLiteral("Yo"));
        QVERIFY(deckCoincide(deck({}, {}, archivo), mia, QStringLiteral("Yo"), {}, *m_descargas));
        // One extra character makes the path differ, and the two-letter title cannot rescue the
        // match.
        QVERIFY(!deckCoincide(deck({}, {}, archivo + u'x'), mia, QStringLiteral("Yo"), {}, *m_descargas));
        // A pool track recorded in the downloads index.
        const QString bajada = m_entorno->en(QStringLiteral("Music/Vireluna/Pool/Otro.mp3"));
        prueba::escribir(bajada, "id3");
        const Tema pool = prueba::tema(Origen::pool, QStringLiteral("123"), QStringLiteral("Otro"));
        // Links the pool track's key to the file; this entry is the only way to get from "123" to
        // a path.
        m_descargas->apuntar(pool, pool.clave(), bajada);
        // "zz" and "Ab" share nothing, so a match here can only come from the recorded path.
        QVERIFY(deckCoincide(deck(QStringLiteral("zz"), {}, bajada), pool, QStringLiteral("Ab"), {}, *m_descargas));
        // Not on disk: the title decides.
        const Tema lejos = prueba::tema(Origen::pool, QStringLiteral("999"), QStringLiteral("Lejos"));
        // The deck plays the other track's file and "999" has no entry, so neither path nor text
        // matches.
        QVERIFY(!deckCoincide(deck(QStringLiteral("x"), {}, bajada), lejos, QStringLiteral("Lejos"), {}, *m_descargas));
    }

    void tituloVisibleDeLaPeticion()
    {
        const PeticionPrueba sinTitulo{{}, QStringLiteral("la de bad bunny tití"), {}, std::nullopt};
        QCOMPARE(sinTitulo.tituloVisible(), QStringLiteral("la de bad bunny tití"));
        // The words overlap, but the whole phrase is not contained in "titi me pregunto", so loose
        // wording does not match.
        QVERIFY(!deckCoincide(deck(QStringLiteral("Tití me preguntó"), QStringLiteral("Bad Bunny"), {}),
                              sinTitulo.tema(), sinTitulo.tituloVisible(), sinTitulo.artista, *m_descargas));
        const PeticionPrueba conTitulo{QStringLiteral("Tití Me Preguntó"), QStringLiteral("la de bad bunny"),
                                       QStringLiteral("Bad Bunny"), std::nullopt};
        // With a real title set, cancion is ignored and folding evens out the accents and
        // capitals.
        QVERIFY(deckCoincide(deck(QStringLiteral("Titi me pregunto"), QStringLiteral("BAD BUNNY"), {}),
                             conTitulo.tema(), conTitulo.tituloVisible(), conTitulo.artista, *m_descargas));
    }
};

VRLN_TEST_MAIN(TstDeckCoincide)
#include "tst_deckcoincide.moc"
