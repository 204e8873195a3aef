/*
 * Checks plain values rather than widgets: when two folder nodes count as equal, which root
 * folders the tree offers, what makes two rows differ, and which deck becomes the reference for
 * compatible tracks. Small builders in the unnamed namespace make playlists, decks and deck
 * states. Most tests are table-driven: a slot ending in _data fills rows, and the slot of the same
 * name fetches one row and runs once for each. Fixtures are built anew before each run and torn
 * down after it, so no row sees what another left.
 */
#include "companion/navegador/arbolcompa.h"
#include "companion/navegador/filadato.h"
#include "companion/navegador/nodocompa.h"
#include "companion/navegador/refcompat.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/textos.h"
#include "vdj/bridge/estadovdj.h"

#include <QTest>

#include <memory>

// QTest::addColumn and QFETCH carry these types inside a QVariant, so each needs a metatype. The
// macro specialises a template of Qt's, which is why it stands at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(NodoCompa)
Q_DECLARE_METATYPE(RefCompat)
Q_DECLARE_METATYPE(std::optional<EstadoVDJ>)

namespace {

// Fields not passed in keep their defaults; a row that needs another one, such as fuente, sets it
// on its own copy.
PlaylistVireluna playlist(const QString& id, const QString& titulo, QList<TopItem> temas = {})
{
    PlaylistVireluna p;
    p.id = id;
    p.titulo = titulo;
    p.temas = std::move(temas);
    return p;
}

// A deck: "n" number, loaded, playing.
DeckVDJ deck(int n, bool cargado, bool sonando, const QString& ruta = {}, const QString& key = {}, double bpm = 0)
{
    DeckVDJ d;
    d.deck = n;
    d.titulo = QStringLiteral("T") + QString::number(n);
    // Only a loaded deck gets a made-up path: deck 2 loaded without one becomes "/m/2.mp3", while
    // an unloaded deck keeps its empty path. A path given by the caller is used as it is.
    d.ruta = ruta.isEmpty() && cargado ? QStringLiteral("/m/") + QString::number(n) + QStringLiteral(".mp3") : ruta;
    d.cargado = cargado;
    d.sonando = sonando;
    d.bpm = bpm;
    // An empty key is not assigned, so the deck keeps the state DeckVDJ starts with. The keyless
    // half of referenciaLleva relies on this.
    if (!key.isEmpty())
        d.key = key;
    return d;
}

// The master is a deck's number, not its index in the list, and it may name a deck that the list
// does not hold.
EstadoVDJ estado(int master, QList<DeckVDJ> decks)
{
    EstadoVDJ e;
    e.master = master;
    e.decks = std::move(decks);
    return e;
}

} // namespace

// The folder value, the tree's roots, the row record and the reference of the compatible list.
class TstNodoCompa : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<NucleoPrueba> m_nucleo;

private Q_SLOTS:
    void init()
    {
        // The home comes first and the core second; cleanup() undoes them in reverse, so the core
        // never outlives the home it was made under.
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<NucleoPrueba>();
    }
    void cleanup()
    {
        m_nucleo.reset();
        m_hogar.reset();
    }

    // Equality and description are separate columns because they can disagree: a playlist is the
    // same folder while its id is the same, yet its description also changes with the content.
    void igualdadHashYDescripcion_data()
    {
        QTest::addColumn<NodoCompa>("a");
        QTest::addColumn<NodoCompa>("b");
        QTest::addColumn<bool>("iguales");
        QTest::addColumn<bool>("mismaDescripcion");
        using C = NodoCompa::Caso;
        // p2, p3 and p4 each differ from p1 in one field (title, tracks, source), so a failing row
        // points to the field that was wrongly compared or left out of the description.
        const PlaylistVireluna p1 = playlist(QStringLiteral("x"), QStringLiteral("Uno"), {TopItem{1, QStringLiteral("a"), QStringLiteral("b"), {}}});
        PlaylistVireluna p2 = p1;
        p2.titulo = QStringLiteral("Otro");
        PlaylistVireluna p3 = p1;
        p3.temas.append(TopItem{2, QStringLiteral("c"), QStringLiteral("d"), {}});
        PlaylistVireluna p4 = p1;
        p4.fuente = QStringLiteral("Spotify");
        QTest::newRow("playlist por id, otro título") << NodoCompa::playlist(p1) << NodoCompa::playlist(p2) << true << false;
        QTest::newRow("playlist por id, otro tema") << NodoCompa::playlist(p1) << NodoCompa::playlist(p3) << true << false;
        QTest::newRow("playlist por id, otra fuente") << NodoCompa::playlist(p1) << NodoCompa::playlist(p4) << true << false;
        QTest::newRow("playlist de otro id")
            << NodoCompa::playlist(p1) << NodoCompa::playlist(playlist(QStringLiteral("y"), QStringLiteral("Uno"))) << false << false;
        QTest::newRow("playlist idéntica") << NodoCompa::playlist(p1) << NodoCompa::playlist(p1) << true << true;
        const Filtro f(QStringLiteral("idioma"), QStringLiteral("es"), QStringLiteral("Español"));
        QTest::newRow("filtro igual") << NodoCompa::filtro(f) << NodoCompa::filtro(f) << true << true;
        // Unlike a playlist's title, a filter's shown name is part of its identity: "Español" and
        // "ES" over the same idioma/es pair are two nodes.
        QTest::newRow("filtro con otro nombre")
            << NodoCompa::filtro(f) << NodoCompa::filtro(Filtro(QStringLiteral("idioma"), QStringLiteral("es"), QStringLiteral("ES")))
            << false << false;
        QTest::newRow("favorito y filtro del mismo filtro") << NodoCompa::favorito(f) << NodoCompa::filtro(f) << false << false;
        QTest::newRow("dj por id y slug") << NodoCompa::dj(7, QStringLiteral("ana")) << NodoCompa::dj(7, QStringLiteral("ana")) << true << true;
        QTest::newRow("dj con otro slug") << NodoCompa::dj(7, QStringLiteral("ana")) << NodoCompa::dj(7, QString()) << false << false;
        QTest::newRow("dj con otro id") << NodoCompa::dj(7, QStringLiteral("ana")) << NodoCompa::dj(8, QStringLiteral("ana")) << false << false;
        // The same text under two cases must stay apart, so the case itself takes part in the
        // comparison.
        QTest::newRow("crate y mi playlist del mismo texto")
            << NodoCompa::crateDJ(QStringLiteral("@crate:1")) << NodoCompa::miPlaylist(QStringLiteral("@crate:1")) << false << false;
        QTest::newRow("playlist dj y número") << NodoCompa::djPlaylist(3) << NodoCompa::djPlaylist(3) << true << true;
        QTest::newRow("raíces distintas") << NodoCompa::de(C::hot) << NodoCompa::de(C::nuevos) << false << false;
        QTest::newRow("raíz igual") << NodoCompa::de(C::miVDJ) << NodoCompa::de(C::miVDJ) << true << true;
        QTest::newRow("grupo de playlists") << NodoCompa::grupoPl(QStringLiteral("apple")) << NodoCompa::grupoPl(QStringLiteral("spotify"))
                                            << false << false;
        // A value holding a separator must not read as another value.
        QTest::newRow("comillas en el texto") << NodoCompa::crateDJ(QStringLiteral("a\", slug: \"b"))
                                              << NodoCompa::crateDJ(QStringLiteral("a")) << false << false;
    }
    void igualdadHashYDescripcion()
    {
        QFETCH(NodoCompa, a);
        QFETCH(NodoCompa, b);
        QFETCH(bool, iguales);
        QFETCH(bool, mismaDescripcion);
        QCOMPARE(a == b, iguales);
        // Equal nodes must hash alike under the same seed. Unequal ones are not checked, since a
        // collision between them is allowed.
        if (iguales)
            QCOMPARE(qHash(a, 11), qHash(b, 11));
        // The description is compared whole here; the check after it takes only the text before
        // the first parenthesis.
        QCOMPARE(a.descripcion() == b.descripcion(), mismaDescripcion);
        // The description opens with the case's name.
        QCOMPARE(a.descripcion().section(u'(', 0, 0) == b.descripcion().section(u'(', 0, 0), a.caso == b.caso);
    }

    void raicesDeCadaEdicion_data()
    {
        QTest::addColumn<bool>("ostrial");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("completa") << false
                                  << prueba::textos({"fav", "mias", "mivdj", "compat", "pool", "fonarium", "cinarium", "karaoke",
                                                     "pls", "djs", "hot", "nuevos"})
                                  << prueba::textos({"Favoritos", "Mis playlists", "Mi VirtualDJ", "Compatibles", "Pool",
                                                     "Fonarium", "Cinarium", "Karaoke", "Playlists", "DJs", "Hot", "Nuevos"});
        // The short edition keeps the id "mivdj" but shows it as "Biblioteca", so code must tell
        // roots apart by id or node, not by title.
        QTest::newRow("ostrial") << true << prueba::textos({"mivdj", "compat"}) << prueba::textos({"Biblioteca", "Compatibles"});
    }
    void raicesDeCadaEdicion()
    {
        QFETCH(bool, ostrial);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, titulos);
        QStringList i;
        QStringList t;
        for (const ItemCarpeta& r : ArbolCompa::raices(ostrial)) {
            i << r.id;
            t << r.nombre;
            // Roots are listed with a count of zero in both editions.
            QCOMPARE(r.cuantos, 0);
        }
        // Comparing whole lists fixes the order as well as the content: a root that is moved fails
        // as surely as one that is missing.
        QCOMPARE(i, ids);
        QCOMPARE(t, titulos);
        const QList<ItemCarpeta> raices = ArbolCompa::raices(ostrial);
        QCOMPARE(raices.constFirst().nodo, ostrial ? NodoCompa::de(NodoCompa::Caso::miVDJ) : NodoCompa::de(NodoCompa::Caso::favoritos));
        QCOMPARE(raices.constLast().nodo.caso, ostrial ? NodoCompa::Caso::compatibles : NodoCompa::Caso::nuevos);
    }

    void filaDatoIgualdad()
    {
        Tema t;
        t.id = QStringLiteral("1");
        t.titulo = QStringLiteral("A");
        const FilaDato a = FilaDato::de(t);
        // The row's id is the track's id behind a "pool:" prefix, so track "1" gives "pool:1".
        QCOMPARE(a.id, QStringLiteral("pool:1"));
        FilaDato b = a;
        QCOMPARE(qHash(a, 3), qHash(b, 3));
        b.versiones.append(t);
        QVERIFY(a != b);
        FilaDato c = a;
        c.tema.reset();
        QVERIFY(a != c);
        // Differing hashes are not a general promise, but here both inputs and the seed are fixed.
        // A hash that ignored tema would give the same number for both and fail.
        QVERIFY(qHash(a, 3) != qHash(c, 3));
    }

    // The signature is the path in lower case, the key as written and the rounded tempo, joined by
    // bars. "/M/A.mp3", "8A" and 127.5 give "/m/a.mp3|8A|128", while a key of "8a" stays "8a".
    void firma_data()
    {
        QTest::addColumn<RefCompat>("ref");
        QTest::addColumn<QString>("firma");
        QTest::newRow("127.5 redondea a 128") << RefCompat{1, QStringLiteral("x"), QStringLiteral("/M/A.mp3"), QStringLiteral("8A"), 127.5}
                                              << QStringLiteral("/m/a.mp3|8A|128");
        QTest::newRow("127.49 queda en 127") << RefCompat{1, QStringLiteral("x"), QStringLiteral("/m/a.mp3"), QStringLiteral("8a"), 127.49}
                                             << QStringLiteral("/m/a.mp3|8a|127");
        // Another deck, another title and 128.2 instead of 127.5 still give the first row's
        // signature.
        QTest::newRow("deck y título no cuentan") << RefCompat{2, QStringLiteral("y"), QStringLiteral("/m/A.MP3"), QStringLiteral("8A"), 128.2}
                                                  << QStringLiteral("/m/a.mp3|8A|128");
        // A missing part leaves its place empty and keeps the bars: no key gives "/a||90", and a
        // tempo that is not a number leaves nothing after the last bar.
        QTest::newRow("sin key") << RefCompat{1, {}, QStringLiteral("/a"), {}, 90} << QStringLiteral("/a||90");
        QTest::newRow("tempo no finito") << RefCompat{1, {}, QStringLiteral("/a"), QStringLiteral("1B"), qQNaN()}
                                         << QStringLiteral("/a|1B|");
    }
    void firma()
    {
        QFETCH(RefCompat, ref);
        QFETCH(QString, firma);
        QCOMPARE(ref.firma(), firma);
    }

    // An expected deck of 0 means no reference. Among loaded decks the order of choice is: the
    // master if it plays, another that plays, the master though silent, then the first loaded.
    void referenciaDeLosDecks_data()
    {
        QTest::addColumn<std::optional<EstadoVDJ>>("estado");
        QTest::addColumn<int>("deck");
        QTest::newRow("puente desconectado") << std::optional<EstadoVDJ>() << 0;
        QTest::newRow("ningún deck cargado") << std::optional<EstadoVDJ>(estado(1, {deck(1, false, false), deck(2, false, false)})) << 0;
        QTest::newRow("master suena") << std::optional<EstadoVDJ>(estado(2, {deck(1, true, true), deck(2, true, true)})) << 2;
        QTest::newRow("master en 2, solo suena 1") << std::optional<EstadoVDJ>(estado(2, {deck(1, true, true), deck(2, true, false)})) << 1;
        QTest::newRow("ninguno suena: el master") << std::optional<EstadoVDJ>(estado(2, {deck(1, true, false), deck(2, true, false)})) << 2;
        QTest::newRow("master sin cargar: el primero cargado")
            << std::optional<EstadoVDJ>(estado(3, {deck(1, false, false), deck(2, true, false), deck(3, false, false)})) << 2;
        // Being loaded outranks playing: deck 1 is master and marked as playing but holds no
        // track, so silent deck 2 is chosen.
        QTest::newRow("master sin cargar aunque suene")
            << std::optional<EstadoVDJ>(estado(1, {deck(1, false, true), deck(2, true, false)})) << 2;
    }
    void referenciaDeLosDecks()
    {
        // The fetched names estado and deck hide the builder functions within this body, so
        // neither builder can be called here.
        QFETCH(std::optional<EstadoVDJ>, estado);
        QFETCH(int, deck);
        const std::optional<RefCompat> r = refCompat(estado);
        QCOMPARE(r ? r->deck : 0, deck);
    }

    void referenciaLleva()
    {
        // The key arrives as " Am " and comes out trimmed and in wheel notation, 8A. The tempo
        // stays at 124.3; rounding belongs to the signature alone.
        const auto r = refCompat(estado(1, {deck(1, true, true, QStringLiteral("/x/Uno.mp3"), QStringLiteral(" Am "), 124.3)}));
        QVERIFY(r);
        QCOMPARE(r->key, QStringLiteral("8A"));
        QCOMPARE(r->ruta, QStringLiteral("/x/Uno.mp3"));
        QCOMPARE(r->titulo, QStringLiteral("T1"));
        QCOMPARE(r->bpm, 124.3);
        QCOMPARE(r->letra(), QStringLiteral("A"));
        // The master is 1 but the list holds only deck 3, which is still chosen. Its label is the
        // number "3", where deck 1 was the letter "A".
        const auto sinKey = refCompat(estado(1, {deck(3, true, true)}));
        QVERIFY(sinKey);
        QCOMPARE(sinKey->key, QString());
        QCOMPARE(sinKey->letra(), QStringLiteral("3"));
    }
};

VRLN_TEST_MAIN(TstNodoCompa)
#include "tst_nodocompa.moc"
