/*
 * Tables of inputs and expected results for the functions of reglasCentro, which take plain values
 * and return the answer without any window. The queue's name is worked out from the selected node
 * plus whatever titles are at hand, and the positions from the row ids alone. The count depends on
 * the default locale, so init fixes it for each test and cleanup puts the previous one back.
 */
#include "companion/navegador/reglascentro.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/temas.h"

#include <QLocale>
#include <QTest>

#include <memory>

// Lets optionals be used as columns of a test table and read back with QFETCH.
Q_DECLARE_METATYPE(std::optional<NodoCompa>)
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace Qt::StringLiterals;

namespace {

// When the row has a track, the track takes the row's id, so a test can tell from a list of tracks
// which rows they came from.
FilaDato fila(const QString& id, bool conTema)
{
    FilaDato f;
    f.id = id;
    if (conTema)
        f.tema = prueba::tema(Origen::pool, id);
    return f;
}

// The loaded house playlist in the tests below; its title, "Boda", is what shows that a name came
// from the playlist.
PlaylistVireluna casa()
{
    PlaylistVireluna p;
    p.id = QStringLiteral("boda");
    p.titulo = QStringLiteral("Boda");
    return p;
}

} // namespace

// The central list's top bar and its queue action: the count in the locale's grouping, the name
// the list goes to the queue with, and the house playlist's item positions.
class TstReglasCentro : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    // Built after the temporary home and released before it.
    std::unique_ptr<NucleoPrueba> m_nucleo;
    QLocale m_local;

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<NucleoPrueba>();
        // QLocale() gives the current default, so it has to be saved before the next line changes
        // it. English of the United States groups thousands with commas, as the expected "1,234"
        // needs.
        m_local = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup()
    {
        QLocale::setDefault(m_local);
        m_nucleo.reset();
        m_hogar.reset();
    }

    void cuenta_data()
    {
        QTest::addColumn<bool>("cargando");
        QTest::addColumn<qint64>("filas");
        // A total of -1 stands for "not known" in this table only; the test turns it into an empty
        // optional before the call.
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("texto");
        // Loading wins over the rest: there are already 1000 rows, and still only the ellipsis is
        // shown.
        QTest::newRow("cargando") << true << qint64(1000) << qint64(-1) << u"…"_s;
        QTest::newRow("sin total") << false << qint64(1234) << qint64(-1) << u"1,234 temas"_s;
        QTest::newRow("ninguno") << false << qint64(0) << qint64(-1) << u"0 temas"_s;
        // With a known total the text names both figures and invites the user to type, since 1,000
        // rows of 25,000 are only a part.
        QTest::newRow("con total") << false << qint64(1000) << qint64(25000) << u"1,000 de 25,000 · escribe para afinar"_s;
    }
    void cuenta()
    {
        QFETCH(bool, cargando);
        QFETCH(qint64, filas);
        QFETCH(qint64, total);
        QFETCH(QString, texto);
        QCOMPARE(reglasCentro::cuenta(cargando, filas, total < 0 ? std::nullopt : std::optional<qint64>(total)), texto);
    }

    void nombre_data()
    {
        using C = NodoCompa::Caso;
        QTest::addColumn<std::optional<NodoCompa>>("nodo");
        QTest::addColumn<bool>("conPlaylist");
        QTest::addColumn<std::optional<QString>>("tituloDJ");
        QTest::addColumn<std::optional<QString>>("mia");
        QTest::addColumn<std::optional<QString>>("nombre");
        const std::optional<QString> nada;
        const std::optional<QString> dj = QStringLiteral("Sets de DJ Río");
        const std::optional<QString> mia = QStringLiteral("Antro");
        // Many cases offer titles that do not belong to the node, so a rule that took the first
        // title available would fail. With no node there is no name, whatever else is there.
        QTest::newRow("sin carpeta") << std::optional<NodoCompa>() << true << dj << mia << nada;
        QTest::newRow("playlist de la casa") << std::optional<NodoCompa>(NodoCompa::playlist(casa())) << true << nada << nada
                                             << std::optional<QString>(QStringLiteral("Boda"));
        // The node already carries the title "Boda", but the name is taken from the loaded
        // playlist, so until that arrives there is none.
        QTest::newRow("playlist aún sin cargar") << std::optional<NodoCompa>(NodoCompa::playlist(casa())) << false << nada << nada
                                                 << nada;
        // The top 50 is also backed by a loaded playlist and takes its title from there.
        QTest::newRow("top 50") << std::optional<NodoCompa>(NodoCompa::de(C::top50)) << true << nada << nada
                                << std::optional<QString>(QStringLiteral("Boda"));
        QTest::newRow("mía") << std::optional<NodoCompa>(NodoCompa::miPlaylist(QStringLiteral("A"))) << true << dj << mia << mia;
        // Once the user's own playlist is gone there is no name; the DJ's title on offer must not
        // take its place.
        QTest::newRow("mía borrada") << std::optional<NodoCompa>(NodoCompa::miPlaylist(QStringLiteral("A"))) << true << dj << nada
                                     << nada;
        // A fixed name that depends on nothing loaded.
        QTest::newRow("me gusta") << std::optional<NodoCompa>(NodoCompa::de(C::meGusta)) << false << nada << nada
                                  << std::optional<QString>(QStringLiteral("Me gusta"));
        QTest::newRow("playlist de DJ") << std::optional<NodoCompa>(NodoCompa::djPlaylist(7)) << true << dj << nada << dj;
        QTest::newRow("playlist de DJ sin título") << std::optional<NodoCompa>(NodoCompa::djPlaylist(7)) << true << nada << mia
                                                   << nada;
        QTest::newRow("crate de DJ") << std::optional<NodoCompa>(NodoCompa::crateDJ(QStringLiteral("c"))) << false << dj << nada << dj;
        // This node and the next two are not playlists, so they give no name even with all three
        // titles present.
        QTest::newRow("un DJ") << std::optional<NodoCompa>(NodoCompa::dj(7, QStringLiteral("rio"))) << true << dj << mia << nada;
        QTest::newRow("pool") << std::optional<NodoCompa>(NodoCompa::de(C::pool)) << true << dj << mia << nada;
        QTest::newRow("compatibles") << std::optional<NodoCompa>(NodoCompa::de(C::compatibles)) << true << dj << mia << nada;
    }
    void nombre()
    {
        QFETCH(std::optional<NodoCompa>, nodo);
        QFETCH(bool, conPlaylist);
        QFETCH(std::optional<QString>, tituloDJ);
        QFETCH(std::optional<QString>, mia);
        QFETCH(std::optional<QString>, nombre);
        // The table stores only whether the playlist is loaded; here that becomes the playlist
        // itself or an empty optional.
        const std::optional<PlaylistVireluna> pl = conPlaylist ? std::optional<PlaylistVireluna>(casa()) : std::nullopt;
        QCOMPARE(reglasCentro::nombrePlaylist(nodo, pl, tituloDJ, mia), nombre);
    }

    void posiciones_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<int>>("posiciones");
        // The number comes from the id, so "boda|12" gives 12, and the result keeps the order of
        // the rows without sorting.
        QTest::newRow("en orden de filas") << QStringList{u"boda|3"_s, u"boda|0"_s, u"boda|12"_s} << QList<int>{3, 0, 12};
        // A last piece that is not a number drops the row: "x" is not one, and both "boda" and
        // "boda|" leave only the name.
        QTest::newRow("sin número fuera") << QStringList{u"boda|x"_s, u"boda|2"_s, u"boda"_s, u"boda|"_s} << QList<int>{2};
        // Empty pieces do not count, so "boda|4|" still gives 4 and "||5" gives 5.
        QTest::newRow("piezas vacías ignoradas") << QStringList{u"boda|4|"_s, u"||5"_s} << QList<int>{4, 5};
        QTest::newRow("nada") << QStringList{} << QList<int>{};
    }
    void posiciones()
    {
        QFETCH(QStringList, ids);
        QFETCH(QList<int>, posiciones);
        QList<FilaDato> filas;
        for (const QString& id : ids)
            filas << fila(id, false);
        QCOMPARE(reglasCentro::posiciones(filas), posiciones);
    }

    void principales()
    {
        // The middle row has no track and must be left out, while the other two keep their order.
        const QList<FilaDato> filas{fila(QStringLiteral("a"), true), fila(QStringLiteral("p|1"), false), fila(QStringLiteral("b"), true)};
        QCOMPARE(prueba::ids(reglasCentro::principales(filas)), (QStringList{u"a"_s, u"b"_s}));
    }
};

QTEST_MAIN(TstReglasCentro)
#include "tst_reglascentro.moc"
