/*
 * Checks a compact track row and the list that shows it against a bench of player, pre-listen and
 * download models. The row tests build a FilaCompacta on the spot from a track, its list and those
 * models, then read the aspect it computes. The list tests show a ListaCompacta and send it mouse
 * events, reading the effect back from the player, the shared selection or the recorded gestures.
 * The bench is rebuilt for each test, while the selection outlives it and has to be cleared.
 */
#include "companion/columna/filacompacta.h"
#include "companion/columna/listacompacta.h"
#include "console/arrastrecompa.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/gestos_falsos.h"
#include "support/temas.h"
#include "tracks/banco_filas.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"

#include <QContextMenuEvent>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using prueba::tema;

class TestFilaCompacta : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    // Declared before m_arrastre, which is built on this bench's dl: the drag object has to go
    // first, in cleanup() as in implicit destruction.
    std::unique_ptr<BancoFilas> m_b;
    std::unique_ptr<ArrastreCompa> m_arrastre;

    // The result points into the current bench and is good only until cleanup() resets it. Rows
    // and lists are locals of a test function, so they are gone by then.
    ModelosCompacta modelos()
    {
        ModelosCompacta m;
        m.fila = m_b->modelos();
        m.hacia.rep = &m_b->rep;
        m.hacia.pre = &*m_b->pre;
        m.hacia.dl = &m_b->dl;
        m.arrastre = m_arrastre.get();
        return m;
    }

    // The tracks differ in id, title and artist, so comparing whole tracks tells them apart; the
    // last has another origin and a path as its id. Tests refer to them by position, 0 to 2.
    static QList<Tema> tres()
    {
        return {tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno"), QStringLiteral("Ana")),
                tema(Origen::pool, QStringLiteral("2"), QStringLiteral("Dos"), QStringLiteral("Bea")),
                tema(Origen::vdj, QStringLiteral("/musica/tres.mp3"), QStringLiteral("Tres"), QStringLiteral("Cris"))};
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    void init()
    {
        // The temporary home is set up before the bench and removed after it, so the bench spends
        // its whole life inside that home.
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoFilas>();
        m_arrastre = std::make_unique<ArrastreCompa>(m_b->dl);
        // The selection is shared by the whole process: a track chosen in the previous test would
        // still mark its row here.
        Seleccion::shared().setTema(std::nullopt);
    }
    void cleanup()
    {
        m_arrastre.reset();
        m_b.reset();
        m_hogar.reset();
    }

    // --- What the row shows --------------------------------------------------------------------

    void aspecto_data()
    {
        // The first six columns describe the track, the last five what its row must show.
        QTest::addColumn<int>("origen");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("version");
        QTest::addColumn<qint64>("bpm");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<QString>("lineaArtista");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("textoBpm");
        QTest::addColumn<bool>("hayDuracion");
        QTest::addColumn<bool>("larga");
        const int pool = int(Origen::pool), vdj = int(Origen::vdj), motor = int(Origen::zenobra);
        // Artist and version are joined by a middle dot, and 200 s is well under the limit for a
        // long track.
        QTest::newRow("pool audio") << pool << false << "Ana" << "Intro" << qint64(128) << 200.0 << "Ana · Intro" << "Audio"
                                    << "128" << true << false;
        // An empty version leaves no dot behind the artist. At 1201 s the track is one second over
        // the limit and counts as long.
        QTest::newRow("pool video") << pool << true << "Ana" << "" << qint64(95) << 1201.0 << "Ana" << "Video" << "95"
                                    << true << true;
        // The limit itself is not long: 1200 s gives false. A tempo of 0 gives an empty text, and
        // a version without an artist stands alone.
        QTest::newRow("exactamente 1200 s") << pool << false << "" << "Extended" << qint64(0) << 1200.0 << "Extended"
                                            << "Audio" << "" << true << false;
        QTest::newRow("biblioteca sin tipo") << vdj << false << "Bea" << "" << qint64(1) << 0.0 << "Bea" << "" << "1"
                                             << false << false;
        // The video flag is set, yet no type is shown: here only pool tracks get one. The long
        // mark does not depend on the origin.
        QTest::newRow("motor sin tipo") << motor << true << "Cris" << "Live" << qint64(0) << 3000.0 << "Cris · Live" << ""
                                        << "" << true << true;
    }
    void aspecto()
    {
        QFETCH(int, origen);
        QFETCH(bool, video);
        QFETCH(QString, artista);
        QFETCH(QString, version);
        QFETCH(qint64, bpm);
        QFETCH(double, duracion);
        Tema t = tema(Origen(origen), QStringLiteral("x"), QStringLiteral("T"), artista, version);
        t.esVideo = video;
        t.bpm = bpm;
        t.duracion = duracion;
        const FilaCompacta::Aspecto a = FilaCompacta(t, {t}, modelos()).aspecto();
        QTEST(a.artista, "lineaArtista");
        // An absent type and an empty one compare as equal.
        QTEST(a.tipo.value_or(QString()), "tipo");
        QTEST(a.bpm, "textoBpm");
        QTEST(!a.duracion.isEmpty(), "hayDuracion");
        QTEST(a.larga, "larga");
        // A length of 0 must show nothing, so the exact text is compared only for positive
        // lengths.
        if (duracion > 0)
            QCOMPARE(a.duracion, duracionTexto(duracion));
    }

    void tocandoYElegida()
    {
        const QList<Tema> temas = tres();
        // Builds a new row on each call, so every check reads the player and the selection as they
        // are at that moment.
        const auto aspecto = [&](int i) { return FilaCompacta(temas.at(i), temas, modelos()).aspecto(); };
        QVERIFY(!aspecto(0).tocando);
        m_b->rep.tocar(temas.at(0), temas);
        QTRY_VERIFY(m_b->rep.sonando());
        // Paused, the track the player holds is still the playing row.
        m_b->rep.alternar();
        QTRY_VERIFY(!m_b->rep.sonando());
        QVERIFY(aspecto(0).tocando);
        QVERIFY(!aspecto(1).tocando);
        // Row 0 still holds the player here: playing and chosen are separate marks and may lie on
        // different rows.
        Seleccion::shared().setTema(temas.at(1));
        QVERIFY(aspecto(1).elegida);
        QVERIFY(!aspecto(0).elegida);
        // The tint follows the selection at once.
        Seleccion::shared().setTema(temas.at(2));
        QVERIFY(!aspecto(1).elegida);
        QVERIFY(aspecto(2).elegida);
    }

    void sinRed()
    {
        const Tema lejos = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Lejos"));
        const Tema cerca = tema(Origen::pool, QStringLiteral("2"), QStringLiteral("Cerca"));
        m_b->enDisco(cerca);
        // Lets the network model ask whether a track is local, answering from the bench's
        // downloads.
        struct Locales final : ArchivosLocales
        {
            Descargas& dl;
            explicit Locales(Descargas& d) : dl(d) {}
            bool esLocal(const Tema& t) const override { return dl.esLocal(t); }
        } locales(m_b->dl);
        m_b->red.locales.conectar(&locales);
        // The adapter dies with this function while the network model lives until cleanup(). The
        // guard disconnects it even when a failed check returns early, and as a later local it
        // runs before the adapter is destroyed.
        const auto soltar = qScopeGuard([this] { m_b->red.locales.conectar(nullptr); });
        QCOMPARE(FilaCompacta(lejos, {}, modelos()).aspecto().opacidad, 1.0);
        m_b->red.alCambiarRuta(false);
        QVERIFY(FilaCompacta(lejos, {}, modelos()).aspecto().opacidad < 1.0);
        QCOMPARE(FilaCompacta(cerca, {}, modelos()).aspecto().opacidad, 1.0);
    }

    // --- What the list does --------------------------------------------------------------------

    void clics()
    {
        GestosFalsos gestos;
        const QList<Tema> temas = tres();
        ListaCompacta lista(modelos());
        lista.setTemas(temas);
        lista.resize(360, 300);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        const QModelIndex i1 = lista.modelo()->index(1);
        // The click below lands 6 + 38 + 4 = 48 px from the row's left edge. The same rectangle
        // serves the secondary click at the end.
        const QRect r1 = lista.rectDeFila(i1);
        // A gap between the cover and the text takes the click as well.
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, QPoint(r1.left() + 6 + 38 + 4, r1.center().y()));
        QCOMPARE(Seleccion::shared().tema(), std::optional<Tema>(temas.at(1)));
        QVERIFY(!m_b->rep.actual());

        // The bridge is not connected: the player plays the track within the whole list.
        const QRect r2 = lista.rectDeFila(lista.modelo()->index(2));
        QTest::mouseDClick(lista.viewport(), Qt::LeftButton, {}, r2.center());
        QTRY_COMPARE(m_b->rep.actual(), std::optional<Tema>(temas.at(2)));
        QCOMPARE(m_b->rep.listaActual(), temas);
        QCOMPARE(Seleccion::shared().tema(), std::optional<Tema>(temas.at(2)));

        // The pre-listen button.
        const FilaCompacta f0 = lista.fila(0);
        const QRect r0 = lista.rectDeFila(lista.modelo()->index(0));
        // The row works out the button's place from its rectangle and the list's font, so the test
        // does not depend on the font size.
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {},
                          f0.rectDe(FilaCompacta::Zona::pre, r0, lista.font()).center().toPoint());
        QCOMPARE(m_b->pre->tema(), std::optional<Tema>(temas.at(0)));

        // The secondary click opens the VirtualDJ track menu, which plays here while not connected.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, r1.center(), lista.viewport()->mapToGlobal(r1.center()));
        // QTest's mouse click on a widget delivers no context menu event, so it is sent by hand.
        // sendEvent() returns once it is handled, and the menu can be checked at once.
        QApplication::sendEvent(lista.viewport(), &menu);
        QCOMPARE(gestos.menus.size(), 1);
        QVERIFY(!gestos.menus.first().textos.isEmpty());
    }

    void arrastrar_data()
    {
        QTest::addColumn<int>("zona");
        QTest::newRow("fila") << int(FilaCompacta::Zona::fila);
        QTest::newRow("agarradera") << int(FilaCompacta::Zona::agarradera);
    }
    void arrastrar()
    {
        QFETCH(int, zona);
        GestosFalsos gestos;
        const QList<Tema> temas = tres();
        ListaCompacta lista(modelos());
        lista.setTemas(temas);
        lista.resize(360, 300);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        const QRect r = lista.rectDeFila(lista.modelo()->index(1));
        const QPoint donde = zona == int(FilaCompacta::Zona::fila)
                                 ? QPoint(r.left() + 80, r.center().y())
                                 : lista.fila(1).rectDe(FilaCompacta::Zona::agarradera, r, lista.font()).center().toPoint();
        // Makes sure the chosen point really falls in the zone under test; otherwise both cases
        // could end up dragging from the same zone.
        QCOMPARE(int(lista.fila(1).zona(r, donde, lista.font())), zona);
        QTest::mousePress(lista.viewport(), Qt::LeftButton, {}, donde);
        // The move is 20 + 6 = 26 px long in Qt's Manhattan measure, beyond its default drag
        // distance of 10.
        QTest::mouseMove(lista.viewport(), donde + QPoint(20, 6));
        QTest::mouseRelease(lista.viewport(), Qt::LeftButton, {}, donde + QPoint(20, 6));
        QCOMPARE(gestos.arrastres.size(), 1);
        // The console's drag of that one track.
        QCOMPARE(gestos.arrastres.first().datos.value(ArrastreCompa::tipo()), temas.at(1).clave().toUtf8());
    }

    void captura()
    {
        QList<Tema> temas = tres();
        // Each row shows something different: the first has tempo, version and the playing mark,
        // the second is a chosen video over the 1200 s limit, the third has only a length.
        temas[0].bpm = 128;
        temas[0].duracion = 215;
        temas[0].version = QStringLiteral("Intro Clean");
        temas[1].esVideo = true;
        temas[1].duracion = 1500;
        temas[1].bpm = 100;
        temas[2].duracion = 180;
        ListaCompacta lista(modelos());
        lista.setTemas(temas);
        lista.resize(380, 3 * FilaCompacta::alto(lista.font()) + 4);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        m_b->rep.tocar(temas.at(0), temas);
        QTRY_VERIFY(m_b->rep.actual());
        Seleccion::shared().setTema(temas.at(1));
        prueba::captura(lista, QStringLiteral("filacompacta.png"));
    }
};

QTEST_MAIN(TestFilaCompacta)
#include "tst_filacompacta.moc"
