/*
 * Feeds hand-built folder items and rows to the functions that decide what the companion's DJs
 * phase follows and writes, with no service or session. Most tests are tables: a _data method
 * gives inputs and exact texts, and the method of the same name compares them. The last one builds
 * the tree picture as real widgets and measures its rows, which is why the program needs a widget
 * application.
 */
#include "companion/navegador/arbolcompa.h"
#include "companion/navegador/filadato.h"
#include "records/tema.h"
#include "walkthroughs/guionapp_compadjs.h"

#include <QLabel>
#include <QLayout>
#include <QTest>

// Lets an optional text travel as a table column, so a row can tell "no DJ title" from an empty
// one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Without an origin the row gets no track at all, which is the case the "mezcla" row needs. The
// title doubles as the id.
FilaDato fila(const QString& titulo, std::optional<Origen> origen)
{
    FilaDato f;
    f.id = titulo;
    f.titulo = titulo;
    if (origen) {
        Tema t;
        t.id = titulo;
        t.titulo = titulo;
        t.origen = *origen;
        f.tema = t;
    }
    return f;
}

// cuantos is the count the folder claims, independent of the rows passed along with it.
ItemCarpeta item(const QString& nombre, qint64 cuantos, bool expandible = false)
{
    ItemCarpeta i;
    i.id = nombre;
    i.nombre = nombre;
    i.cuantos = cuantos;
    i.expandible = expandible;
    return i;
}

} // namespace

// The rules of the phase over the companion's DJs folder: which DJs it follows, the tree's texts,
// the list lines with their samples, hints and origins, and the tree picture's rows.
class TstGuionAppCompaDJs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aSeguir_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("djs");
        QTest::newRow("sin variable") << QString() << QStringList();
        QTest::newRow("solo comas") << ",,," << QStringList();
        // Empty pieces between commas are dropped, so "a,,b" gives two names and ",,," gives none.
        QTest::newRow("hueco en medio") << "a,,b" << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // Passed as given: no trimming.
        QTest::newRow("espacios") << " a ,b" << QStringList{QStringLiteral(" a "), QStringLiteral("b")};
    }
    void aSeguir()
    {
        QFETCH(QString, valor);
        QFETCH(QStringList, djs);
        QCOMPARE(compaDJs::aSeguir(valor), djs);
    }

    void textos_data()
    {
        QTest::addColumn<qint64>("cuantos");
        QTest::addColumn<QString>("dj");
        QTest::addColumn<QString>("playlist");
        // At zero a DJ shows just the name while a playlist keeps its "0"; from one on both read
        // the same, with two spaces before the number.
        QTest::newRow("cero") << qint64(0) << "X" << "X  0";
        QTest::newRow("uno") << qint64(1) << "X  1" << "X  1";
        QTest::newRow("doce") << qint64(12) << "X  12" << "X  12";
    }
    void textos()
    {
        QFETCH(qint64, cuantos);
        QFETCH(QString, dj);
        QFETCH(QString, playlist);
        QCOMPARE(compaDJs::textoDJ(item(QStringLiteral("X"), cuantos)), dj);
        QCOMPARE(compaDJs::textoPlaylist(item(QStringLiteral("X"), cuantos)), playlist);
    }

    void lineas_data()
    {
        QTest::addColumn<QList<FilaDato>>("filas");
        QTest::addColumn<std::optional<QString>>("tituloDJ");
        QTest::addColumn<QString>("lineaDJ");
        QTest::addColumn<QString>("lineaPlaylist");
        // With no rows the hint takes the place of the sample titles, the origins are written as
        // "[:]", and a missing DJ title becomes a dash.
        QTest::newRow("vacía") << QList<FilaDato>() << std::optional<QString>()
                               << "  L: 0 temas \u00B7 Nada aquí"
                               << "    L: 0 temas [:] \u00B7 \u00ABTodo a la cola\u00BB con \u00AB-\u00BB \u00B7 Nada aquí";
        // With rows present the hint disappears and the titles are joined by a bar; the DJ title
        // appears in the playlist line alone.
        QTest::newRow("dos del pool")
            << QList<FilaDato>{fila(QStringLiteral("a"), Origen::pool), fila(QStringLiteral("b"), Origen::pool)}
            << std::optional<QString>(QStringLiteral("DJ Uno")) << "  L: 2 temas \u00B7 a | b"
            << "    L: 2 temas [\"pool\": 2] \u00B7 \u00ABTodo a la cola\u00BB con \u00ABDJ Uno\u00BB \u00B7 a | b";
        // Three titles at most; rows without a track count for the total, not for the origins.
        QTest::newRow("mezcla")
            << QList<FilaDato>{fila(QStringLiteral("a"), Origen::zenobra), fila(QStringLiteral("b"), std::nullopt),
                               fila(QStringLiteral("c"), Origen::pool), fila(QStringLiteral("d"), Origen::zenobra)}
            << std::optional<QString>() << "  L: 4 temas \u00B7 a | b | c"
            << "    L: 4 temas [\"zenobra\": 2, \"pool\": 1] \u00B7 \u00ABTodo a la cola\u00BB con \u00AB-\u00BB \u00B7 a | b | c";
    }
    void lineas()
    {
        QFETCH(QList<FilaDato>, filas);
        QFETCH(std::optional<QString>, tituloDJ);
        QFETCH(QString, lineaDJ);
        QFETCH(QString, lineaPlaylist);
        const QString pista = QStringLiteral("Nada aquí");
        // The item claims 3 while the tables pass 0, 2 or 4 rows and expect those numbers, so the
        // total must come from the rows and not from the item.
        QCOMPARE(compaDJs::lineaDJ(item(QStringLiteral("L"), 3), filas, pista), lineaDJ);
        QCOMPARE(compaDJs::lineaPlaylist(item(QStringLiteral("L"), 3), filas, pista, tituloDJ), lineaPlaylist);
    }

    // One 24 px row per entry, in order, indented 16 px per level plus 4, with the entry's text.
    void arbol()
    {
        // Pairs of text and level: levels 0, 1 and 2 should give left margins of 4, 20 and 36 px.
        const QList<compaDJs::FilaArbol> filas{
            {QStringLiteral("DJs"), 0}, {QStringLiteral("Ana  2"), 1}, {QStringLiteral("Boda  0"), 2}};
        const auto vista = compaDJs::vistaArbol(filas);
        vista->setFixedWidth(360);
        // The widget is not shown, so it has to be sized here for the layout to place its rows;
        // heights and positions read before this would mean nothing.
        vista->adjustSize();
        // Direct children only, because a recursive search would also return the labels inside
        // each row and break the count.
        const QList<QWidget*> hijas = vista->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(hijas.size(), filas.size());
        for (qsizetype i = 0; i < filas.size(); ++i) {
            QWidget* f = hijas.at(i);
            QCOMPARE(f->height(), 24);
            QCOMPARE(f->layout()->contentsMargins().left(), 16 * filas.at(i).second + 4);
            const QList<QLabel*> etiquetas = f->findChildren<QLabel*>();
            // Two labels per row, the picture first and the text second; the order matters to the
            // index checks below.
            QCOMPARE(etiquetas.size(), 2);
            QVERIFY(!etiquetas.at(0)->pixmap().isNull());
            QCOMPARE(etiquetas.at(1)->text(), filas.at(i).first);
        }
        // Children are listed in the order they were added, so this confirms that the order on
        // screen is the same.
        QVERIFY(hijas.at(0)->y() < hijas.at(1)->y() && hijas.at(1)->y() < hijas.at(2)->y());
        // A step equal to the row height means there is no gap between rows.
        QCOMPARE(hijas.at(1)->y() - hijas.at(0)->y(), 24);
    }
};

// Creates the application object that widgets and pixmaps need before the tests run.
QTEST_MAIN(TstGuionAppCompaDJs)
#include "tst_guionapp_compadjs.moc"
