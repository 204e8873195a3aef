/*
 * Checks the mix panel from the outside: which candidates it asks for, how it ranks them, what its
 * texts say and what clicks on its rows do. A fake candidate source stands in for the library, and
 * a test bench supplies the sets and the player. Tests fill the fake's lists, build the panel on a
 * set with an optional chosen track, and then compare the fake's call log, the panel's ranking and
 * the stored set. The lists and the hold flag have to be set before the panel is built, because
 * the panel makes its first call while being built and shown.
 */
#include "app/claves.h"
#include "app/preferencias.h"
#include "banco_sets.h"
#include "sets/vistas/panelmezclable.h"
#include "support/captura.h"
#include "support/reloj_falso.h"
#include "ui/apariencia.h"
#include "ui/colores.h"

#include <QApplication>
#include <QCoroSignal>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The library as the panel asks it: every call written down; answers at once from its lists, or
// held until the test lets them go.
class FuenteFalsa final : public QObject, public FuenteCandidatos
{
    Q_OBJECT
public:
    // One entry per call, as "method:argument", or the bare name when there is no argument. The
    // tests compare these strings exactly, so their format is part of the checks.
    QStringList llamadas;
    QList<PistaVDJ> busqueda;
    QList<PistaVDJ> cercanas;
    QList<PistaVDJ> nuevas;
    // Read when a call reaches esperar(), so it affects calls made after it is set. Calls already
    // held stay held until soltar().
    bool retener = false;

    QCoro::Task<QList<PistaVDJ>> buscar(QString q) override
    {
        // A QCoro task runs at once up to its first suspension, so the call is logged before
        // buscar() returns, even when the answer is held back.
        llamadas << QStringLiteral("buscar:") + q;
        // Copied before waiting: the answer is what the list held when the call was made, whatever
        // a test puts there afterwards.
        const QList<PistaVDJ> r = busqueda;
        co_await esperar();
        co_return r;
    }
    QCoro::Task<QList<PistaVDJ>> mezclables(double bpm) override
    {
        // QString::number drops needless decimals, so 126.0 is logged as "mezclables:126".
        llamadas << QStringLiteral("mezclables:") + QString::number(bpm);
        const QList<PistaVDJ> r = cercanas;
        co_await esperar();
        co_return r;
    }
    QCoro::Task<QList<PistaVDJ>> recientes() override
    {
        llamadas << QStringLiteral("recientes");
        const QList<PistaVDJ> r = nuevas;
        co_await esperar();
        co_return r;
    }
    // One emission resumes all the calls held at that moment, which is how laUltimaGana lets an
    // old and a new load go together.
    void soltar() { Q_EMIT suelta(); }

Q_SIGNALS:
    void suelta();

private:
    QCoro::Task<> esperar()
    {
        // Without the hold nothing suspends here, and the caller's task is already finished when
        // it gets it back.
        if (retener)
            co_await qCoro(this, &FuenteFalsa::suelta);
    }
};

// The middle of the right-most drawing in a row: its "+" (a filled circle 20 px across), found in
// the picture rather than from the row's own idea of where it is.
QPoint centroDelMas(const QImage& imagen, const QRect& fila)
{
    // The background sample comes from the row's right edge, 2 px below its top, clear of the
    // circle. The column is clamped because the row may reach beyond the picture.
    const QColor fondo = imagen.pixelColor(std::min(fila.right(), imagen.width() - 1), fila.top() + 2);
    const auto distinto = [&](int x, int y) {
        const QColor c = imagen.pixelColor(x, y);
        // The three channel differences are added up and must pass 60, so faint edge pixels don't
        // count. Against (20,20,20), a pixel of (40,40,40) gives exactly 60 and is still
        // background, while (41,40,40) gives 61 and is not.
        return std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) + std::abs(c.blue() - fondo.blue()) > 60;
    };
    // Goes leftwards from the right edge and stops at the row's middle, so the drawings in the
    // left half can't be taken for the "+".
    for (int x = std::min(fila.right(), imagen.width() - 1); x > fila.center().x(); --x) {
        int n = 0;
        for (int y = fila.center().y() - 8; y <= fila.center().y() + 8; ++y)
            n += distinto(x, y) ? 1 : 0;
        // Each column looks at 17 pixels around the row's middle height. Three differing ones mark
        // the circle's right edge, and half its 20 px width further left is its centre.
        if (n >= 3)
            return {x - 10, fila.center().y()};
    }
    // Signals that nothing was found. Callers have to check x before clicking there.
    return {-1, -1};
}

// Keeps the list's order, so comparing the result checks the ranking as well as the contents.
QStringList titulos(const QList<Candidato>& c)
{
    QStringList r;
    for (const Candidato& x : c)
        r << x.p.titulo;
    return r;
}

} // namespace

// The mix panel: what it loads for which gap, how it ranks, its texts and its rows' gestures.
class TstPanelMezclable : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoSets> m_b;
    // Reached by the panel through a raw pointer, so it has to outlive any panel a test builds.
    // The panels are locals of the test functions and are gone before cleanup() resets this.
    std::unique_ptr<FuenteFalsa> m_f;

    // Valid only between init() and cleanup(); outside them the pointer behind it is null. The
    // same goes for f().
    BancoSets& b() { return *m_b; }
    FuenteFalsa& f() { return *m_f; }

    // When this returns the panel has already made its first call to the fake. With no `elegida`
    // the panel works on the end of the set.
    std::unique_ptr<PanelMezclable> panel(const SetSigmix& s, const std::optional<QString>& elegida = std::nullopt)
    {
        auto p = std::make_unique<PanelMezclable>(s, elegida, b().modelos(), &f());
        p->resize(PanelMezclable::ancho, 760);
        p->show();
        return p;
    }

    // Library tracks that are not in any set: "L0", "L1"…, tempo 124, key 8A, energy from `e`.
    QList<PistaVDJ> libreria(int n, qint64 e = 5)
    {
        QList<PistaVDJ> r;
        for (int i = 0; i < n; ++i) {
            PistaVDJ p;
            // The path depends on the index alone, so two calls give overlapping tracks: both
            // start with "/lib/L0.mp3".
            p.ruta = QStringLiteral("/lib/L%1.mp3").arg(i);
            p.titulo = QStringLiteral("L%1").arg(i);
            p.artista = QStringLiteral("Artista %1").arg(i);
            p.bpm = 124;
            p.tono = QStringLiteral("8A");
            p.energia = e;
            r << p;
        }
        return r;
    }

    // Each track covers a case: "Uno" has a bracketed tail that the panel's texts must leave out,
    // "Dos" is a plain neighbour, and "Tres" has no BPM, key or energy, so nothing can be looked
    // up by tempo after it.
    SetSigmix tres()
    {
        return b().sets().crear(QStringLiteral("Set"), {b().pista(QStringLiteral("Uno [dQw4w9WgXcQ]"), 124, QStringLiteral("8A"), 5),
                                                          b().pista(QStringLiteral("Dos"), 126, QStringLiteral("9A"), 6),
                                                          b().pista(QStringLiteral("Tres"), 0, QString(), 0)});
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    // Qt Test runs this before each data row too, so no row sees the calls or sets of another. If
    // the bench isn't ready the test function is not run, and cleanup() then just resets a null
    // fake.
    void init()
    {
        m_b = std::make_unique<BancoSets>();
        QVERIFY(b().listo);
        m_f = std::make_unique<FuenteFalsa>();
    }
    void cleanup()
    {
        m_f.reset();
        m_b.reset();
    }

    // --- What it loads ------------------------------------------------------------------------

    void subtituloYCarga_data()
    {
        QTest::addColumn<int>("pistas");
        // Index of the chosen track in the set, or -1 for none.
        QTest::addColumn<int>("elegida");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("llamada");
        QTest::addColumn<bool>("movimientos");
        QTest::newRow("set vacío") << 0 << -1 << QStringLiteral("Tu música. Escoge con qué tema empieza el set.")
                                   << QStringLiteral("recientes") << false;
        QTest::newRow("sin elegir, tras la última sin BPM")
            << 3 << -1 << QStringLiteral("Tu música, lo que mejor encaja después de «Tres».") << QStringLiteral("recientes") << true;
        // The tempo asked for is that of the track before the gap: 126 from "Dos", not the 0 of
        // "Tres".
        QTest::newRow("elegida en medio") << 3 << 1 << QStringLiteral("Lo que mejor encaja entre «Dos» y «Tres».")
                                          << QStringLiteral("mezclables:126") << true;
        QTest::newRow("elegida la primera, título limpio")
            << 3 << 0 << QStringLiteral("Lo que mejor encaja entre «Uno» y «Dos».") << QStringLiteral("mezclables:124") << true;
    }
    void subtituloYCarga()
    {
        QFETCH(int, pistas);
        QFETCH(int, elegida);
        QFETCH(QString, titulo);
        QFETCH(QString, llamada);
        QFETCH(bool, movimientos);
        // The count only tells an empty set from the one of tres(); it doesn't size the set.
        const SetSigmix s = pistas ? tres() : b().sets().crear(QStringLiteral("Vacío"), {});
        const auto p = panel(s, elegida >= 0 ? std::optional<QString>(s.pistas.at(elegida).id) : std::nullopt);
        QCOMPARE(p->titulo(), titulo);
        QCOMPARE(f().llamadas, QStringList{llamada});
        // The movement buttons need a track to move on from, so the empty set hides them. With
        // nothing chosen, the last track serves and they stay visible.
        QCOMPARE(p->botonesMovimiento().first()->isVisible(), movimientos);
    }

    void clave()
    {
        const SetSigmix s = tres();
        const auto p = panel(s, s.pistas.at(1).id);
        // The key joins the search text, the path of the track before the gap and its tempo,
        // followed by two more fields that are 0 here. The search text enters it as soon as it is
        // typed, without waiting for the search pause.
        QCOMPARE(p->clave(), QStringLiteral("|") + s.pistas.at(1).ruta + QStringLiteral("|126|0|0"));
        p->campo()->setText(QStringLiteral("bad bunny"));
        QCOMPARE(p->clave(), QStringLiteral("bad bunny|") + s.pistas.at(1).ruta + QStringLiteral("|126|0|0"));
    }

    // Typing waits 200 ms after the last key and searches once; clearing reloads at once.
    void buscarConEspera()
    {
        const SetSigmix s = tres();
        const auto p = panel(s, s.pistas.at(0).id);
        QCOMPARE(f().llamadas, QStringList{QStringLiteral("mezclables:124")});
        f().llamadas.clear();
        // The pause runs on the program's clock: moved by hand, however slow the machine.
        RelojFalso reloj;
        // Keys fall at 0, 150 and 300 ms. Had the pause not restarted with each one, a search
        // would have gone out at 200 ms. As it does, nothing is asked at 499 ms and "abc" goes out
        // at 500 ms.
        p->campo()->setText(QStringLiteral("a"));
        reloj.avanzar(150ms);
        p->campo()->setText(QStringLiteral("ab"));
        reloj.avanzar(150ms);
        p->campo()->setText(QStringLiteral("abc"));
        reloj.avanzar(199ms);
        QVERIFY(f().llamadas.isEmpty());
        reloj.avanzar(1ms);
        QTRY_COMPARE(f().llamadas, QStringList{QStringLiteral("buscar:abc")});
        // Another second with no typing shows that the pause fires once and doesn't repeat.
        reloj.avanzar(1s);
        QCOMPARE(f().llamadas.size(), 1);
        p->campo()->clear();
        // Compared without waiting or moving the clock: the reload has to be asked for inside
        // clear() itself.
        QCOMPARE(f().llamadas.last(), QStringLiteral("mezclables:124"));
    }

    // An older load that answers late changes nothing.
    void laUltimaGana()
    {
        const SetSigmix s = tres();
        // Set before the panel exists, so that its first load hangs and is still pending when the
        // search starts.
        f().retener = true;
        // The two answers differ in length, which tells the winner apart: the old load would leave
        // L0 and L1, the search only L0.
        f().cercanas = libreria(2);
        f().busqueda = libreria(1).mid(0, 1);
        const auto p = panel(s, s.pistas.at(0).id);
        QVERIFY(p->cargando());
        QCOMPARE(p->textoVacio(), QStringLiteral("Buscando…"));
        p->campo()->setText(QStringLiteral("L0"));
        QTRY_COMPARE(f().llamadas.size(), 2);
        f().soltar();
        QTRY_VERIFY(!p->cargando());
        QCOMPARE(titulos(p->rankeados()), QStringList{QStringLiteral("L0")});
    }

    // --- Ranking ------------------------------------------------------------------------------

    void quitaElSetYCorta()
    {
        const SetSigmix s = tres();
        QList<PistaVDJ> lib = libreria(250);
        // All match "Uno" (124, 8A, 5) but the first ten, whose key clashes.
        for (int i = 0; i < 10; ++i)
            lib[i].tono = QStringLiteral("3B");
        // Two of the set's own tracks come back from the library too.
        lib.insert(3, b().pista(QStringLiteral("Dos")));
        // `lib` now holds 252 tracks. Taking out the set's two leaves 250 ranked, of which the
        // list shows 200 rows; the ranking itself isn't cut.
        lib.insert(100, b().pista(QStringLiteral("Tres")));
        f().cercanas = lib;
        const auto p = panel(s, s.pistas.at(0).id);
        QTRY_VERIFY(!p->cargando());
        QCOMPARE(p->rankeados().size(), 250);
        QCOMPARE(p->filasVisibles(), 200);
        for (const Candidato& c : p->rankeados())
            QVERIFY(c.p.titulo.startsWith(u'L'));
        // The worse ten go last, in the library's order.
        QCOMPARE(p->rankeados().at(240).p.titulo, QStringLiteral("L0"));
        QVERIFY(*p->rankeados().first().encaje > *p->rankeados().last().encaje);
        // Painting ranks nothing again.
        const int rankings = p->rankings();
        p->grab();
        // Scrolling makes the second grab paint other rows, so rows not drawn before are covered
        // by the count too.
        p->lista()->verticalScrollBar()->setValue(500);
        p->grab();
        QCOMPARE(p->rankings(), rankings);
        prueba::captura(*p, QStringLiteral("panel_lleno.png"));
    }

    void movimiento_data()
    {
        // `guardado` is the stored preference and `encendido` the index of the lit button, one
        // more than the value for -1, 0 and 1. A value outside those ranks like 0 but lights no
        // button, written as -1.
        QTest::addColumn<qint64>("guardado");
        QTest::addColumn<int>("encendido");
        QTest::addColumn<QString>("primera");
        QTest::newRow("bajar") << qint64(-1) << 0 << QStringLiteral("E4");
        QTest::newRow("mantener") << qint64(0) << 1 << QStringLiteral("E5");
        QTest::newRow("subir") << qint64(1) << 2 << QStringLiteral("E6");
        QTest::newRow("5 es mantener, sin botón") << qint64(5) << -1 << QStringLiteral("E5");
    }
    void movimiento()
    {
        QFETCH(qint64, guardado);
        QFETCH(int, encendido);
        QFETCH(QString, primera);
        // After a 5 with nothing following: the movement alone decides.
        const SetSigmix s = b().sets().crear(QStringLiteral("Uno"), {b().pista(QStringLiteral("Uno"), 124, QStringLiteral("8A"), 5)});
        // The fake hands them over as E6, E5, E4, so E4 or E5 coming first can only be the
        // ranking's doing.
        for (const qint64 e : {6, 5, 4}) {
            PistaVDJ p = libreria(1, e).first();
            p.titulo = QStringLiteral("E%1").arg(e);
            // libreria(1, e) gives the same path each time, so each track needs its own to count
            // as a different one.
            p.ruta = QStringLiteral("/lib/E%1.mp3").arg(e);
            f().cercanas << p;
        }
        const auto p = panel(s, s.pistas.at(0).id);
        QTRY_VERIFY(!p->cargando());
        const int cargas = f().llamadas.size();
        Preferencias::shared().fijar(claves::sigmixMovimiento, guardado);
        // No waiting here: the panel must have re-ranked by the time fijar() returns.
        QCOMPARE(p->rankeados().first().p.titulo, primera);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(p->botonesMovimiento().at(k)->property("elegido").toBool(), k == encendido);
        // Re-ranked without loading again.
        QCOMPARE(f().llamadas.size(), cargas);
        // With 5 there is no button to click, and `encendido` would be an invalid index. For -1
        // and 1, going back to 0 first means that only the click can bring the expected value
        // back.
        if (guardado != 5) {
            Preferencias::shared().fijar(claves::sigmixMovimiento, qint64(0));
            p->botonesMovimiento().at(encendido)->click();
            QCOMPARE(Preferencias::shared().valor(claves::sigmixMovimiento), guardado);
        }
    }

    void textosVacios()
    {
        const SetSigmix s = tres();
        // The search does find a track, but one already in the set. Once it is taken out the list
        // is empty, and the text names the search. `cercanas` stays empty for the first message.
        f().busqueda = {b().pista(QStringLiteral("Dos"))};
        const auto p = panel(s, s.pistas.at(0).id);
        QTRY_VERIFY(!p->cargando());
        QCOMPARE(p->textoVacio(), QStringLiteral("Nada en tu biblioteca con un BPM cercano. Usa el buscador."));
        prueba::captura(*p, QStringLiteral("panel_sincercanas.png"));
        p->campo()->setText(QStringLiteral("Dos"));
        QTRY_COMPARE(f().llamadas.last(), QStringLiteral("buscar:Dos"));
        QTRY_COMPARE(p->textoVacio(), QStringLiteral("Nada con «Dos»."));
        prueba::captura(*p, QStringLiteral("panel_nada.png"));
    }

    void buscandoYVacio()
    {
        f().retener = true;
        const SetSigmix s = b().sets().crear(QStringLiteral("Vacío"), {});
        f().nuevas = libreria(5);
        const auto p = panel(s);
        QCOMPARE(p->textoVacio(), QStringLiteral("Buscando…"));
        prueba::captura(*p, QStringLiteral("panel_buscando.png"));
        f().soltar();
        QTRY_VERIFY(!p->cargando());
        QCOMPARE(p->filasVisibles(), 5);
        QCOMPARE(titulos(p->rankeados()), (QStringList{QStringLiteral("L0"), QStringLiteral("L1"), QStringLiteral("L2"),
                                                       QStringLiteral("L3"), QStringLiteral("L4")}));
        // With no track before or after there is nothing to score against, so the score is absent
        // rather than 0 and the source's order stands.
        QVERIFY(!p->rankeados().first().encaje);
        prueba::captura(*p, QStringLiteral("panel_setvacio.png"));
    }

    // --- Adding -------------------------------------------------------------------------------

    void anadir_data()
    {
        QTest::addColumn<int>("elegida");
        QTest::addColumn<QString>("candidato");
        QTest::addColumn<QString>("orden");
        // True only when a track was chosen and the candidate really went in. Adding at the end
        // with nothing chosen, or adding a track the set already has, emits no choice.
        QTest::addColumn<bool>("eligeLaNueva");
        QTest::newRow("sin elegir: al final") << -1 << QStringLiteral("L0") << QStringLiteral("Uno,Dos,Tres,L0") << false;
        QTest::newRow("tras la elegida") << 0 << QStringLiteral("L0") << QStringLiteral("Uno,L0,Dos,Tres") << true;
        QTest::newRow("tras la última") << 2 << QStringLiteral("L0") << QStringLiteral("Uno,Dos,Tres,L0") << true;
        QTest::newRow("ya estaba") << 0 << QStringLiteral("Dos") << QStringLiteral("Uno,Dos,Tres") << false;
    }
    void anadir()
    {
        QFETCH(int, elegida);
        QFETCH(QString, candidato);
        QFETCH(QString, orden);
        QFETCH(bool, eligeLaNueva);
        SetSigmix s = tres();
        const auto p = panel(s, elegida >= 0 ? std::optional<QString>(s.pistas.at(elegida).id) : std::nullopt);
        QSignalSpy elegir(p.get(), &PanelMezclable::elegir);
        PistaVDJ c = candidato == QStringLiteral("L0") ? libreria(1).first() : b().pista(candidato);
        p->anadir(c);
        // `s` is a copy from before the addition, so the set is read again by its id.
        s = *b().sets().set(s.id);
        QStringList t;
        for (const PistaSet& x : s.pistas)
            t << Mezcla::limpio(x.titulo);
        QCOMPARE(t.join(u','), orden);
        QCOMPARE(elegir.size(), eligeLaNueva ? 1 : 0);
        // The new track lands just after the chosen one: index 1 when 0 was chosen, 3 when 2 was.
        // Its id is what the signal must carry.
        if (eligeLaNueva)
            QCOMPARE(elegir.first().first().value<std::optional<QString>>(), std::optional<QString>(s.pistas.at(elegida + 1).id));
    }

    // --- The candidate row --------------------------------------------------------------------

    void colorEncaje_data()
    {
        QTest::addColumn<int>("encaje");
        QTest::addColumn<QColor>("color");
        // The rows stand on both sides of each limit: 80 is green and 79 amber, 60 is amber and 59
        // grey.
        QTest::newRow("80") << 80 << Sigmix::verde();
        QTest::newRow("79") << 79 << Sigmix::ambar();
        QTest::newRow("60") << 60 << Sigmix::ambar();
        QTest::newRow("59") << 59 << Sigmix::gris();
    }
    void colorEncaje()
    {
        QFETCH(int, encaje);
        QFETCH(QColor, color);
        QCOMPARE(FilaCandidato::colorEncaje(encaje), color);
    }

    void detalles_data()
    {
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QString>("tono");
        QTest::addColumn<qint64>("energia");
        QTest::addColumn<QString>("texto");
        // Tempo is rounded to a whole number (127.5 gives 128, 127.4 gives 127) and "Am" becomes
        // 8A. Parts with no value, including a negative tempo, vanish along with their separator.
        // A key that can't be converted is shown trimmed, as written.
        QTest::newRow("todo") << 127.5 << QStringLiteral("Am") << qint64(7) << QStringLiteral("128 BPM · 8A · energía 7");
        QTest::newRow("127.4") << 127.4 << QString() << qint64(0) << QStringLiteral("127 BPM");
        QTest::newRow("nada") << 0.0 << QString() << qint64(0) << QString();
        QTest::newRow("BPM negativo") << -3.0 << QStringLiteral("9A") << qint64(0) << QStringLiteral("9A");
        QTest::newRow("key que no convierte") << 0.0 << QStringLiteral(" rara ") << qint64(2)
                                              << QStringLiteral("rara · energía 2");
    }
    void detalles()
    {
        QFETCH(double, bpm);
        QFETCH(QString, tono);
        QFETCH(qint64, energia);
        QFETCH(QString, texto);
        PistaVDJ p;
        p.bpm = bpm;
        p.tono = tono;
        p.energia = energia;
        QCOMPARE(FilaCandidato::detalles(p), texto);
    }

    // A click plays only this track once the double-click time is over; a double click (or the
    // "+") adds it and plays nothing.
    void gestosDeLaFila()
    {
        const SetSigmix s = tres();
        f().cercanas = libreria(3);
        const auto p = panel(s, s.pistas.at(0).id);
        // As the screen does: the panel follows the set, and the added track becomes the choice.
        connect(&b().sets(), &MisSets::listaChanged, p.get(), [&] { p->setSet(*b().sets().set(s.id)); });
        connect(p.get(), &PanelMezclable::elegir, p.get(), &PanelMezclable::setElegida);
        QTRY_COMPARE(p->filasVisibles(), 3);
        ListaCandidatos* l = p->lista();
        const QRect r0 = l->visualRect(l->model()->index(0, 0));
        const QString primera = p->rankeados().first().p.titulo;
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r0.center());
        // Right after the click nothing may be playing yet, since a second click could still turn
        // it into an addition.
        QVERIFY(!b().rep.actual());
        QTRY_VERIFY(b().rep.actual());
        QCOMPARE(b().rep.actual()->titulo, primera);
        QCOMPARE(b().rep.listaActual().size(), 1);

        // Empties the player, so anything found in it later was started by the gestures below.
        b().rep.cerrar();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r0.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r0.center());
        // Waits past the double-click time, so a play left pending by the first click would have
        // started and be noticed.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(!b().rep.actual());
        QCOMPARE(b().sets().set(s.id)->pistas.at(1).titulo, primera);

        // The "+" adds at once.
        QTRY_COMPARE(p->filasVisibles(), 2);
        const QRect r1 = l->visualRect(l->model()->index(0, 0));
        const QString otra = p->rankeados().first().p.titulo;
        // Where the "+" is drawn, as the member sees it.
        const QImage imagen = l->viewport()->grab().toImage();
        prueba::guardarCaptura(QPixmap::fromImage(imagen), QStringLiteral("panel_mas.png"));
        const QPoint mas = centroDelMas(imagen, r1);
        QVERIFY2(mas.x() >= 0, "no se ve el +");
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, mas);
        // Index 2, not 1: the track added by the double click became the choice, and this one goes
        // after it.
        QCOMPARE(b().sets().set(s.id)->pistas.at(2).titulo, otra);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(!b().rep.actual());
    }
};

VRLN_TEST_MAIN(TstPanelMezclable)
#include "tst_panelmezclable.moc"
