/*
 * Checks how a folder tree, given as a list of ids, is sorted into groups and then filtered by a
 * member's choices. The data rows describe trees as plain id lists; small helpers turn those into
 * folders and back, so a row states only ids and their order. The test body then checks the
 * remaining fields folder by folder. A new HogarConNucleo is built before each data row and
 * dropped after it, so rows share no state through it.
 */
#include "support/hogar_con_nucleo.h"
#include "vdj/library/arbolvdj.h"

#include <QTest>

#include <memory>

namespace {

QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// The id serves as the name too, so the expected folder can be rebuilt from its id alone. The
// count 3 is not zero, which tells a folder of the tree from an added one, whose n is 0.
CarpetaArbol c(const QString& id, qint64 n = 3)
{
    return CarpetaArbol{id, id, n, false};
}

QList<CarpetaArbol> arbolDe(const QStringList& ids)
{
    QList<CarpetaArbol> r;
    for (const QString& id : ids)
        r << c(id);
    return r;
}

QStringList ids(const QList<CarpetaArbol>& l)
{
    QStringList r;
    for (const CarpetaArbol& x : l)
        r << x.id;
    return r;
}

// The choice a new member gets: new music (Latin) on, one chosen genre.
SeleccionVDJ porDefecto(const QStringList& generos)
{
    SeleccionVDJ s;
    for (const char* k : {"peticiones", "disco", "megusta", "recientes", "playlists", "djs", "comunidad", "hot", "nuevos",
                          "lonuevo_latino", "generos"})
        s.ver.insert(QString::fromLatin1(k), true);
    // Written as false rather than left out, because absence is not the same as off: with an empty
    // map, a row below still shows the folders of "videos".
    for (const char* k : {"lonuevo_mundial", "meses", "curadas", "videos", "karaoke"})
        s.ver.insert(QString::fromLatin1(k), false);
    // Only the listed genres pass. A ListaOTodos left as constructed lets every genre through, as
    // the rows with a plain SeleccionVDJ show.
    s.generos = ListaOTodos::solo(generos);
    return s;
}

// Takes the selection by value, so the `salsa` shared by several rows stays as it was after one of
// them changes its copy.
SeleccionVDJ con(SeleccionVDJ s, const std::function<void(SeleccionVDJ&)>& f)
{
    f(s);
    return s;
}

} // namespace

// Lets QVariant carry the type, which the test table needs for its cells. It has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SeleccionVDJ)

class TstArbolVDJ : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;

private Q_SLOTS:
    void init() { m_hogar = std::make_unique<HogarConNucleo>(); }
    void cleanup() { m_hogar.reset(); }

    void grupo_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("grupo");
        // Some ids match whole and some by prefix: "@seppool" opens a main section, "@seppoolx" is
        // just another "@sep" header, and "@hotx" belongs to no group. Case counts, and an id
        // without "@" is a genre, even "seppool".
        const QList<QPair<const char*, const char*>> casos{
            {"@seppool", "sep+"},        {"@sepv", "sep+"},          {"@sepkar", "sep+"},        {"@requests", "peticiones"},
            {"@locker", "disco"},        {"@fav", "megusta"},        {"@recent", "recientes"},   {"@hot", "hot"},
            {"@nuevos", "nuevos"},       {"@karall", "karaoke"},     {"@crate:12", "playlists"}, {"@sepfold:x", "sep-"},
            {"@dj:ana", "djs"},          {"@share:9", "comunidad"},  {"@mes:2024-05", "meses"},  {"@pl:7", "curadas"},
            {"@vid:Reggaeton", "videos"}, {"@kar:3", "karaoke"},     {"@kargen:Pop", "karaoke"}, {"@gtramo:1", "tramo"},
            {"@sepv:es", "sep-"},        {"@sep:es", "sep-"},        {"@septiendas", "sep-"},    {"@secnew:latino", ""},
            {"@seced:latino:4", ""},     {"@otra", ""},              {"", ""},                   {"Salsa", "gen"},
            {"@SEPPOOL", ""},            {"@seppoolx", "sep-"},      {"@hotx", ""},              {"seppool", "gen"}};
        // The empty id gets a readable row name, as it would otherwise show up nameless in the
        // results.
        for (const auto& [id, g] : casos)
            QTest::newRow(*id ? id : "(vacio)") << QString::fromUtf8(id) << QString::fromUtf8(g);
    }
    void grupo()
    {
        QFETCH(QString, id);
        QFETCH(QString, grupo);
        QCOMPARE(ArbolVDJ::grupo(id), grupo);
    }

    void aplicar_data()
    {
        QTest::addColumn<QStringList>("arbol");
        QTest::addColumn<SeleccionVDJ>("sel");
        QTest::addColumn<QStringList>("esperado");

        const SeleccionVDJ salsa = porDefecto({"Salsa"_q});
        QTest::newRow("nuevo tras @nuevos")
            << QStringList{"@seppool"_q, "@hot"_q, "@nuevos"_q, "@sep:es"_q, "Salsa"_q, "Bachata"_q} << salsa
            << QStringList{"@seppool"_q, "@hot"_q, "@nuevos"_q, "@secnew:latino"_q, "@sep:es"_q, "Salsa"_q};
        // With neither @hot nor @nuevos to follow, the added folder goes in front of the first
        // genre header.
        QTest::newRow("antes de la cabecera") << QStringList{"@seppool"_q, "@sep:es"_q, "Salsa"_q} << salsa
                                              << QStringList{"@seppool"_q, "@secnew:latino"_q, "@sep:es"_q, "Salsa"_q};
        QTest::newRow("al final") << QStringList{"@seppool"_q, "@hot"_q} << salsa
                                  << QStringList{"@seppool"_q, "@hot"_q, "@secnew:latino"_q};
        // @nuevos is the anchor even when @hot comes after it, so the added folder lands between
        // the two.
        QTest::newRow("hot tras nuevos va despues")
            << QStringList{"@seppool"_q, "@nuevos"_q, "@hot"_q, "@sep:es"_q, "Salsa"_q} << salsa
            << QStringList{"@seppool"_q, "@nuevos"_q, "@secnew:latino"_q, "@hot"_q, "@sep:es"_q, "Salsa"_q};
        // New music and a shop are both chosen here, yet nothing is added: the extra folders live
        // under @seppool and need it in the tree.
        QTest::newRow("sin @seppool no hay agregadas")
            << QStringList{"@requests"_q, "@sep:es"_q, "Salsa"_q}
            << con(salsa, [](SeleccionVDJ& s) { s.tiendas << TiendaVDJ{"latino"_q, "7"_q, "Tienda"_q}; })
            << QStringList{"@requests"_q, "@sep:es"_q, "Salsa"_q};
        QTest::newRow("arbol vacio") << QStringList{} << salsa << QStringList{};
        // Bachata is not chosen, so the header @sep:es would stand over nothing and leaves with
        // it. @sep:en keeps Salsa and stays.
        QTest::newRow("seccion sin generos se poda")
            << QStringList{"@seppool"_q, "@hot"_q, "@sep:es"_q, "Bachata"_q, "@sep:en"_q, "Salsa"_q} << salsa
            << QStringList{"@seppool"_q, "@hot"_q, "@secnew:latino"_q, "@sep:en"_q, "Salsa"_q};
        // New music is turned off so that nothing is added under @seppool. With its one genre gone
        // too, the section is empty up to @sepv and its header is removed.
        QTest::newRow("seppool sin nada se poda")
            << QStringList{"@seppool"_q, "@sep:es"_q, "Bachata"_q, "@sepv"_q, "@vid:Pop"_q}
            << con(salsa, [](SeleccionVDJ& s) { s.ver.insert("lonuevo_latino"_q, false); s.ver.insert("videos"_q, true); })
            << QStringList{"@sepv"_q, "@vid:Pop"_q};
        // An empty map shows the defaults: hot, new and genre folders stay visible, while the two
        // "lonuevo" folders are added only when asked for.
        QTest::newRow("ver vacio: sin lo nuevo, con hot")
            << QStringList{"@seppool"_q, "@hot"_q, "@nuevos"_q, "@sep:es"_q, "Salsa"_q} << SeleccionVDJ()
            << QStringList{"@seppool"_q, "@hot"_q, "@nuevos"_q, "@sep:es"_q, "Salsa"_q};
        QTest::newRow("los dos nuevos")
            << QStringList{"@seppool"_q, "@hot"_q}
            << con(SeleccionVDJ(), [](SeleccionVDJ& s) { s.ver.insert("lonuevo_latino"_q, true); s.ver.insert("lonuevo_mundial"_q, true); })
            << QStringList{"@seppool"_q, "@hot"_q, "@secnew:latino"_q, "@secnew:mundial"_q};
        QTest::newRow("tiendas utilizables")
            << QStringList{"@seppool"_q, "@hot"_q}
            << con(SeleccionVDJ(), [](SeleccionVDJ& s) {
                   // Three of the five are dropped: "Latino" because case counts, B because its id
                   // is empty, E because its region is unknown. The two left keep their order in
                   // the list, 3 before 4, under one shared header.
                   s.tiendas << TiendaVDJ{"Latino"_q, "1"_q, "A"_q} << TiendaVDJ{"latino"_q, ""_q, "B"_q} << TiendaVDJ{"mundial"_q, "3"_q, "C"_q}
                             << TiendaVDJ{"latino"_q, "4"_q, "D"_q} << TiendaVDJ{"otra"_q, "5"_q, "E"_q};
               })
            << QStringList{"@seppool"_q, "@hot"_q, "@septiendas"_q, "@seced:mundial:3"_q, "@seced:latino:4"_q};
        QTest::newRow("ninguna tienda utilizable")
            << QStringList{"@seppool"_q, "@hot"_q}
            << con(SeleccionVDJ(), [](SeleccionVDJ& s) { s.tiendas << TiendaVDJ{"Latino"_q, "1"_q, "A"_q}; })
            << QStringList{"@seppool"_q, "@hot"_q};
        // A @gtramo belongs to the genre before it, so @gtramo:2 leaves with Bachata. @gtramo:0
        // comes before any genre and stays.
        QTest::newRow("tramos siguen a su genero")
            << QStringList{"@gtramo:0"_q, "@sep:es"_q, "Salsa"_q, "@gtramo:1"_q, "Bachata"_q, "@gtramo:2"_q, "Merengue"_q, "@gtramo:3"_q}
            << con(SeleccionVDJ(), [](SeleccionVDJ& s) { s.generos = ListaOTodos::solo({"Salsa"_q, "Merengue"_q}); })
            << QStringList{"@gtramo:0"_q, "@sep:es"_q, "Salsa"_q, "@gtramo:1"_q, "Merengue"_q, "@gtramo:3"_q};
        QTest::newRow("generos apagados")
            << QStringList{"@requests"_q, "@sep:es"_q, "Salsa"_q, "@gtramo:1"_q}
            << con(SeleccionVDJ(), [](SeleccionVDJ& s) { s.ver.insert("generos"_q, false); })
            << QStringList{"@requests"_q};
        // The part after "@vid:" is compared with generos_video, a list apart from the one for
        // music genres. Both headers stay because one video genre is left below them.
        QTest::newRow("un genero de video")
            << QStringList{"@sepv"_q, "@sepv:vid"_q, "@vid:Pop"_q, "@vid:Salsa"_q}
            << con(SeleccionVDJ(), [](SeleccionVDJ& s) { s.generos_video = ListaOTodos::solo({"Salsa"_q}); })
            << QStringList{"@sepv"_q, "@sepv:vid"_q, "@vid:Salsa"_q};
        QTest::newRow("videos apagados")
            << QStringList{"@requests"_q, "@sepv"_q, "@vid:Pop"_q}
            << con(SeleccionVDJ(), [](SeleccionVDJ& s) { s.ver.insert("videos"_q, false); })
            << QStringList{"@requests"_q};
        // Each group follows its own key, so @locker, @dj:1 and @karall go and their neighbours
        // stay. @otra has no group, so no key can hide it.
        QTest::newRow("grupos por clave")
            << QStringList{"@requests"_q, "@locker"_q, "@fav"_q, "@crate:1"_q, "@sepfold:a"_q, "@dj:1"_q, "@mes:1"_q, "@karall"_q, "@otra"_q}
            << con(SeleccionVDJ(), [](SeleccionVDJ& s) {
                   s.ver.insert("disco"_q, false);
                   s.ver.insert("djs"_q, false);
                   s.ver.insert("karaoke"_q, false);
               })
            << QStringList{"@requests"_q, "@fav"_q, "@crate:1"_q, "@sepfold:a"_q, "@mes:1"_q, "@otra"_q};
    }
    void aplicar()
    {
        QFETCH(QStringList, arbol);
        QFETCH(SeleccionVDJ, sel);
        QFETCH(QStringList, esperado);
        // The ids are compared first, as a list, so a wrong order fails as well as a wrong member.
        const QList<CarpetaArbol> r = ArbolVDJ::aplicar(arbolDe(arbol), sel);
        QCOMPARE(ids(r), esperado);
        // Folders of the tree come through unchanged; the added ones are extra, empty and named.
        for (const CarpetaArbol& x : r) {
            if (arbol.contains(x.id)) {
                QCOMPARE(x, c(x.id));
            } else {
                QVERIFY(x.extra);
                QCOMPARE(x.n, 0);
                QVERIFY(!x.nombre.isEmpty());
            }
        }
    }

    void nombresAgregados()
    {
        SeleccionVDJ s;
        s.ver.insert(QStringLiteral("lonuevo_latino"), true);
        // The markup in the name must come through as it is, neither stripped nor escaped.
        s.tiendas << TiendaVDJ{QStringLiteral("latino"), QStringLiteral("1"), QStringLiteral("Bachata <b>Mix</b>")}
                  << TiendaVDJ{QStringLiteral("mundial"), QStringLiteral("2"), QStringLiteral("House")};
        const QList<CarpetaArbol> r = ArbolVDJ::aplicar(arbolDe({QStringLiteral("@seppool")}), s);
        QStringList nombres;
        for (const CarpetaArbol& x : r)
            nombres << x.nombre;
        // A "latino" shop shows its bare name, while a "mundial" one gets the region added at the
        // end.
        QCOMPARE(nombres, (QStringList{QStringLiteral("@seppool"), QStringLiteral("🆕 Lo más nuevo · Latino"),
                                       QStringLiteral("─────  🏷️ TIENDAS  ─────"), QStringLiteral("🏷️ Bachata <b>Mix</b>"),
                                       QStringLiteral("🏷️ House · Mundial")}));
    }
};

QTEST_GUILESS_MAIN(TstArbolVDJ)
#include "tst_arbolvdj.moc"
