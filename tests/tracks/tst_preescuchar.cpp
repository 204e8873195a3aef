/*
 * Drives the pre-listening button, its two bars, the small wave and the double-click tip as real
 * widgets over one PreEscucha, with fake outputs, neighbours and address lookups behind it. A test
 * acts through a click or a direct call, answers a pending lookup by hand, and then reads states,
 * texts, geometry or pixels from the widgets. Two lookups stay apart: m_busqueda serves the
 * resolvers given to buttons, while m_v serves PreEscucha itself with files and addresses. init()
 * rebuilds everything for each slot and cleanup() releases it from the users down to what they
 * use, so widgets made in a slot have to be gone by its end.
 */
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vecinos_falsos.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/interfaz_prueba.h"
#include "support/menus.h"
#include "support/temas.h"
#include "tracks/barrapreescucha.h"
#include "tracks/botonpre.h"
#include "ui/apariencia.h"
#include "ui/colores.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using prueba::tema;
using prueba::captura;

namespace {

// This is an ordinary device of the list, apart from the menu's own "Salida del sistema" entry, so
// the menu tests see three entries for two devices.
const Salida kSistema{QStringLiteral("ci_null"), QStringLiteral("Altavoces")};
const Salida kAuriculares{QStringLiteral("auris"), QStringLiteral("Auriculares USB")};
const QString kNoEncontre = QStringLiteral("No encontré esa canción para pre-escucharla.");
const QString kParar = QStringLiteral("Parar la pre-escucha (espacio)");

// Scans row by row from the top left and returns the first pixel that is nearly opaque and that
// `quiere` accepts, not the most frequent one. Without a match it returns an invalid QColor, which
// the callers test with isValid(). The plain function pointer accepts a lambda only when it
// captures nothing.
QColor colorDominante(const QImage& img, bool (*quiere)(const QColor&))
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() > 200 && quiere(c))
                return c;
        }
    return {};
}

} // namespace

// One slot's world, held in members so that helpers and slots share it. The objects are rebuilt
// for each slot, which keeps a chosen output, a note or a settled tip from leaking into the next
// one.
class TstPreEscuchar : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    // Lends its notices to both Descargas and PreEscucha, so it is released after them; the tests
    // read the notes shown to the user from it.
    std::unique_ptr<InterfazPrueba> m_nucleo;
    // Makes the media for the Reproductor and for PreEscucha alike and keeps them in `creados`,
    // where propio() finds the one it needs.
    std::unique_ptr<FabricaFalsa> m_fabrica;
    std::unique_ptr<VecinosFalsos> m_v;
    // What the rows' own resolvers wait for.
    std::unique_ptr<ResolutorFalso> m_busqueda;
    std::unique_ptr<Tiempo> m_tiempo;
    std::unique_ptr<Reproductor> m_r;
    std::unique_ptr<PreEscucha> m_p;
    std::unique_ptr<Descargas> m_dl;
    Tema m_a = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno"), QStringLiteral("Artista Uno"));
    Tema m_b = tema(Origen::pool, QStringLiteral("2"), QStringLiteral("Dos"));
    // Counts how often a button's resolver was started, which tells a fresh lookup from a press
    // that reused a known track.
    int m_resoluciones = 0;

    PreEscucha& pre() { return *m_p; }
    // Picks the pre-listening medium by its place in the factory's creation order, the third. The
    // index depends on init() building the Reproductor before PreEscucha and on how many media are
    // made before this one; a change in either moves it.
    MedioFalso& propio() { return *m_fabrica->creados.at(2); }

    // A resolver that asks the test's search for `t` and answers it when found.
    BotonPre::Resolver resolverDe(const Tema& t)
    {
        return [this, t]() -> QCoro::Task<std::optional<Tema>> {
            // Counted before the wait, so the number already includes a lookup that has not been
            // answered yet.
            ++m_resoluciones;
            const Direccion d = co_await m_busqueda->direccion(t);
            // The address itself is dropped. The resolver only tells which track was meant, and
            // playing it then goes through m_v's files and addresses.
            co_return d.esOk() ? std::optional<Tema>(t) : std::nullopt;
        };
    }
    // With a `padre` the button belongs to it; without one the caller owns the result and must
    // wrap it in a unique_ptr or delete it.
    BotonPre* boton(std::optional<Tema> t, BotonPre::Resolver r = {}, QWidget* padre = nullptr)
    {
        return new BotonPre(std::move(t), 12.5, std::move(r), pre(), *m_dl, padre);
    }
    // `t` pre-listening: found at once when it has a local file, else waiting for its address.
    void escuchar(const Tema& t, bool local)
    {
        // The file has to be registered before the call below, because PreEscucha looks for it at
        // once and would otherwise start waiting for an address. It stays registered for the rest
        // of the slot.
        if (local)
            m_v->archivos.insert(t.clave(), archivoMusica(t.id));
        pre().escuchar(t);
        // A failed check in a helper returns from the helper alone, so the calling slot still runs
        // its next line.
        QCOMPARE(pre().tema(), t);
        QCOMPARE(pre().cargando(), !local);
    }

private Q_SLOTS:
    // Set once on the application, so it holds for the widgets of all slots.
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    // Builds from the bottom up: the Reproductor takes references to the factory, the neighbours
    // and the clock, and PreEscucha takes the Reproductor as well, so each argument must exist
    // before its user.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
        m_fabrica = std::make_unique<FabricaFalsa>();
        // Filled in before anything that plays is built, so both devices are known from the start.
        // Later changes go through cambiarSalidas().
        m_fabrica->lista = {kSistema, kAuriculares};
        m_v = std::make_unique<VecinosFalsos>();
        m_busqueda = std::make_unique<ResolutorFalso>();
        m_tiempo = std::make_unique<Tiempo>();
        m_dl = std::make_unique<Descargas>(m_nucleo->avisos);
        m_resoluciones = 0;
        m_r = std::make_unique<Reproductor>(*m_fabrica, *m_v, nullptr, *m_tiempo);
        m_p = std::make_unique<PreEscucha>(*m_fabrica, *m_r, *m_v, m_nucleo->avisos);
        // The selection is shared by the whole process and survives the slot, so it is cleared by
        // hand; otherwise the track clicked in one test would still be selected in the next.
        Seleccion::shared().setTema(std::nullopt);
    }
    // Releases users before what they hold by reference: PreEscucha, then the Reproductor, then
    // the neighbours, clock and factory. The notices in m_nucleo outlast Descargas, and the home,
    // built first, goes last.
    void cleanup()
    {
        m_p.reset();
        m_r.reset();
        m_busqueda.reset();
        m_v.reset();
        m_tiempo.reset();
        m_dl.reset();
        m_fabrica.reset();
        m_nucleo.reset();
        m_hogar.reset();
    }

    // --- BotonPre --------------------------------------------------------------------------------

    void botonEstados()
    {
        // The four buttons share one PreEscucha, so a change meant for m_a can be checked not to
        // reach its neighbours. The row owns them and is destroyed at the end of the slot, before
        // the player.
        QWidget fila;
        auto* capa = new QHBoxLayout(&fila);
        BotonPre* sinNada = boton(std::nullopt, {}, &fila);
        BotonPre* conResolver = boton(std::nullopt, resolverDe(m_b), &fila);
        BotonPre* a = boton(m_a, {}, &fila);
        BotonPre* b = boton(m_b, {}, &fila);
        for (QWidget* w : {static_cast<QWidget*>(sinNada), static_cast<QWidget*>(conResolver),
                           static_cast<QWidget*>(a), static_cast<QWidget*>(b)})
            capa->addWidget(w);
        fila.show();
        QCOMPARE(a->size(), QSize(22, 22));

        // Neither a track nor a resolver: disabled, plain.
        QVERIFY(!sinNada->isEnabled());
        QCOMPARE(sinNada->aspecto(), BotonPre::Aspecto::reposo);
        QVERIFY(conResolver->isEnabled());
        QVERIFY(a->isEnabled());
        const QString reposo = QStringLiteral("🎧 Pre-escuchar sin bajar (espacio) · suena por la salida del sistema");
        QCOMPARE(a->toolTip(), reposo);
        captura(fila, QStringLiteral("boton-pre-reposo.png"));

        // Finding the address: only the row of that track turns.
        escuchar(m_a, false);
        QVERIFY(a->activo());
        QCOMPARE(a->aspecto(), BotonPre::Aspecto::cargando);
        QCOMPARE(a->toolTip(), kParar);
        QVERIFY(!b->activo());
        QCOMPARE(b->aspecto(), BotonPre::Aspecto::reposo);
        QCOMPARE(b->toolTip(), reposo);
        captura(fila, QStringLiteral("boton-pre-cargando.png"));

        // Found: the filled symbol, larger, in the pool colour.
        QVERIFY(m_v->resolutor.responder(m_a.clave(), Direccion::ok(QUrl(QStringLiteral("https://pool.example/1")))));
        QCOMPARE(a->aspecto(), BotonPre::Aspecto::activo);
        QCOMPARE(b->aspecto(), BotonPre::Aspecto::reposo);
        captura(fila, QStringLiteral("boton-pre-activo.png"));
        const QImage activo = a->grab().toImage();
        const QImage plano = b->grab().toImage();
        // Accepts a channel up to 11 steps away from the pool colour, so a red of 100 matches 89
        // to 111. That leaves room for blended edge pixels, which seldom carry the exact colour.
        const auto esPool = [](const QColor& c) {
            const QColor p = colores::pool();
            return std::abs(c.red() - p.red()) < 12 && std::abs(c.green() - p.green()) < 12
                   && std::abs(c.blue() - p.blue()) < 12;
        };
        QVERIFY(colorDominante(activo, esPool).isValid());
        QVERIFY(!colorDominante(plano, esPool).isValid());
        // More of the active symbol is painted than of the plain one.
        const auto tinta = [](const QImage& img) {
            // Counts the pixels that differ from the top left corner, taken as the background. The
            // symbol must leave that corner free, or the count would turn inside out.
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += img.pixelColor(x, y) != img.pixelColor(0, 0) ? 1 : 0;
            return n;
        };
        const int tintaActivo = tinta(activo), tintaPlano = tinta(plano);
        QVERIFY2(tintaActivo > tintaPlano, qPrintable(QStringLiteral("%1 vs %2").arg(tintaActivo).arg(tintaPlano)));
    }

    // The file is registered first, so the click goes straight to playing. The two presses land
    // near opposite corners of the 22 by 22 square, at (1, 1) and (20, 20), which shows that the
    // whole button takes them and not just the symbol.
    void botonAlterna()
    {
        m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        std::unique_ptr<BotonPre> a(boton(m_a));
        std::unique_ptr<BotonPre> sinNada(boton(std::nullopt));
        a->show();
        QTest::mouseClick(a.get(), Qt::LeftButton, {}, QPoint(1, 1));
        // A press on a button that knows its track also selects that track; the resolver path
        // further down does not.
        QCOMPARE(Seleccion::shared().tema(), m_a);
        QCOMPARE(pre().tema(), m_a);
        QCOMPARE(a->aspecto(), BotonPre::Aspecto::activo);
        QVERIFY(propio().reproduciendo);
        // The sounding track's button stops it.
        QTest::mouseClick(a.get(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(pre().tema(), std::nullopt);
        QCOMPARE(a->aspecto(), BotonPre::Aspecto::reposo);
        QVERIFY(!propio().reproduciendo);
        // A disabled button does nothing.
        sinNada->show();
        // QAbstractButton ignores click() while disabled, so this goes through the same guard as a
        // user's press.
        sinNada->click();
        QCOMPARE(pre().tema(), std::nullopt);
    }

    // The lookup stays open until the test answers it, which makes the searching state visible
    // between two lines. A failed lookup must leave the button enabled and at rest, with the note
    // as the only trace.
    void botonResolverNoEncuentra()
    {
        std::unique_ptr<BotonPre> b(boton(std::nullopt, resolverDe(m_b)));
        b->show();
        b->click();
        QVERIFY(b->buscando());
        QCOMPARE(b->aspecto(), BotonPre::Aspecto::cargando);
        // A second press while it looks is ignored.
        b->click();
        QCOMPARE(m_resoluciones, 1);
        captura(*b, QStringLiteral("boton-pre-buscando.png"));
        m_busqueda->responderPrimero(Direccion::fallo(QString()));
        QVERIFY(!b->buscando());
        QCOMPARE(b->aspecto(), BotonPre::Aspecto::reposo);
        QCOMPARE(m_nucleo->avisos.nota(), kNoEncontre);
        QCOMPARE(pre().tema(), std::nullopt);
        QVERIFY(b->isEnabled());
        // The next press asks again.
        b->click();
        QCOMPARE(m_resoluciones, 2);
        // Answers the second lookup too, so that no resolver is still waiting when cleanup() drops
        // m_busqueda.
        m_busqueda->responderPrimero(Direccion::fallo(QString()));
    }

    // Once found, the track stays with the button: efectivo() gives m_b from then on and later
    // presses skip the resolver. Three presses in all therefore leave the count at 1.
    void botonResolverEncuentra()
    {
        m_v->archivos.insert(m_b.clave(), archivoMusica(m_b.id));
        // A different track is selected beforehand, so an unwanted change of selection would show.
        Seleccion::shared().setTema(m_a);
        std::unique_ptr<BotonPre> b(boton(std::nullopt, resolverDe(m_b)));
        b->show();
        b->click();
        QVERIFY(m_busqueda->responder(m_b.clave(), Direccion::ok(QUrl(QStringLiteral("x:")))));
        QCOMPARE(b->efectivo(), m_b);
        QCOMPARE(pre().tema(), m_b);
        QCOMPARE(b->aspecto(), BotonPre::Aspecto::activo);
        // The selection stays where it was on this path.
        QCOMPARE(Seleccion::shared().tema(), m_a);
        // Later presses toggle at once, without looking again.
        b->click();
        QCOMPARE(pre().tema(), std::nullopt);
        b->click();
        QCOMPARE(pre().tema(), m_b);
        QCOMPARE(m_resoluciones, 1);
        // With the track now known, a press follows the ordinary path and selects it as well.
        QCOMPARE(Seleccion::shared().tema(), m_b);
    }

    // The button is deleted while its lookup is suspended, so the answer comes back with no widget
    // left. What follows the wait must work through PreEscucha and the notices, without touching
    // the button.
    void botonSeVaMientrasBusca()
    {
        auto* b = boton(std::nullopt, resolverDe(m_b));
        b->click();
        delete b;
        // The press still counts: the late answer is heard, and the gone row is left alone.
        QVERIFY(m_busqueda->responder(m_b.clave(), Direccion::ok(QUrl(QStringLiteral("x:")))));
        // m_b has no local file here: pre-listening has already taken the track, though its
        // address is still to be found.
        QCOMPARE(pre().tema(), m_b);
        // Nothing found for a gone row: the note still says so.
        pre().parar();
        auto* c = boton(std::nullopt, resolverDe(m_a));
        c->click();
        delete c;
        m_busqueda->responderPrimero(Direccion::fallo(QString()));
        QCOMPARE(m_nucleo->avisos.nota(), kNoEncontre);
        QCOMPARE(pre().tema(), std::nullopt);
    }

    // --- BarraPreEscuchaGlobal ---------------------------------------------------------------------

    void barraGlobal()
    {
        // isVisible() is true only when every ancestor is shown too, so the bar sits in a window
        // that is really on display.
        QWidget ventana;
        ventana.resize(900, 60);
        auto* capa = new QVBoxLayout(&ventana);
        capa->setContentsMargins(0, 0, 0, 0);
        auto* barra = new BarraPreEscuchaGlobal(pre(), &ventana);
        capa->addWidget(barra);
        // Takes up the spare height, so the bar keeps its own at the top of the window.
        capa->addStretch(1);
        std::unique_ptr<BotonPre> a(boton(m_a));
        ventana.show();
        // Nothing pre-listened: nothing shown.
        QVERIFY(!barra->isVisible());

        escuchar(m_a, false);
        QVERIFY(barra->isVisible());
        QVERIFY(barra->muestraGirando());
        QVERIFY(!barra->muestraOnda());
        QCOMPARE(barra->titulo(), QStringLiteral("Uno · Artista Uno"));
        QCOMPARE(barra->salidaTexto(), QStringLiteral("por la salida del sistema · sin bajar"));
        QCOMPARE(barra->botonParar()->text(), QStringLiteral("Parar"));
        QCOMPARE(barra->botonParar()->toolTip(), kParar);
        captura(ventana, QStringLiteral("barra-global-cargando.png"));

        QVERIFY(m_v->resolutor.responder(m_a.clave(), Direccion::ok(QUrl(QStringLiteral("https://pool.example/1")))));
        QVERIFY(!barra->muestraGirando());
        QVERIFY(barra->muestraOnda());
        captura(ventana, QStringLiteral("barra-global-sonando.png"));

        // A new output shows at once in the bar and in the buttons' tooltips.
        pre().setSalida(kAuriculares.uid);
        QCOMPARE(barra->salidaTexto(), QStringLiteral("por Auriculares USB · sin bajar"));
        // While its track is active the button's tooltip is the stop text, so pre-listening has to
        // end before the name of the output can be read from it.
        pre().parar();
        QCOMPARE(a->toolTip(), QStringLiteral("🎧 Pre-escuchar sin bajar (espacio) · suena por Auriculares USB"));
        QVERIFY(!barra->isVisible());

        // A track without an artist: the title alone.
        escuchar(m_b, true);
        QCOMPARE(barra->titulo(), QStringLiteral("Dos"));
        captura(ventana, QStringLiteral("barra-global-sin-artista.png"));
        // Stop button.
        QTest::mouseClick(barra->botonParar(), Qt::LeftButton);
        QCOMPARE(pre().tema(), std::nullopt);
        QVERIFY(!barra->isVisible());

        // The track ending by itself hides it too.
        escuchar(m_b, true);
        QVERIFY(barra->isVisible());
        // The end comes from the medium itself here, a different route from parar() and from the
        // stop button.
        propio().terminar();
        QVERIFY(!barra->isVisible());
    }

    // The output line says whether the track is downloaded: a track on disk is never "sin bajar",
    // whether it sounds from its file or is still being looked for.
    void barraGlobalDiceSiEstaEnDisco_data()
    {
        // "bajado" and "local" vary separately because they feed different sets: the first marks
        // the track as downloaded, the second gives PreEscucha a file to play. The text must
        // follow the first alone, so a track with a file that was not downloaded still reads "sin
        // bajar".
        QTest::addColumn<bool>("bajado");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("salida");
        QTest::newRow("sin bajar") << false << false << QStringLiteral("por la salida del sistema · sin bajar");
        QTest::newRow("en disco") << true << true << QStringLiteral("por la salida del sistema · en disco");
        QTest::newRow("en disco, buscando") << true << false << QStringLiteral("por la salida del sistema · en disco");
        QTest::newRow("escuchado antes, sin bajar") << false << true << QStringLiteral("por la salida del sistema · sin bajar");
    }
    void barraGlobalDiceSiEstaEnDisco()
    {
        QFETCH(bool, bajado);
        QFETCH(bool, local);
        QFETCH(QString, salida);
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* barra = new BarraPreEscuchaGlobal(pre(), &ventana);
        capa->addWidget(barra);
        ventana.show();
        // Marked before pre-listening starts, so the very first text of the bar is already the
        // right one.
        if (bajado)
            m_v->bajados.insert(m_a.clave());
        escuchar(m_a, local);
        QVERIFY(barra->isVisible());
        QCOMPARE(barra->salidaTexto(), salida);
        // The output changes: the line keeps saying it.
        pre().setSalida(kAuriculares.uid);
        // The expected text is derived from the row: "por la salida del sistema · en disco"
        // becomes "por Auriculares USB · en disco". The ending about the disk must survive the
        // change of output.
        QCOMPARE(barra->salidaTexto(), QString(salida).replace(QStringLiteral("la salida del sistema"), kAuriculares.nombre));
    }

    void barraGlobalTituloLargo()
    {
        // Twenty characters repeated eight times give a title of 160, far more than a window 620
        // pixels wide can show beside the stop button.
        Tema largo = tema(Origen::pool, QStringLiteral("L"), QString(QStringLiteral("Un título muy largo ")).repeated(8),
                          QStringLiteral("Alguien"));
        QWidget ventana;
        ventana.resize(620, 60);
        auto* capa = new QVBoxLayout(&ventana);
        capa->setContentsMargins(0, 0, 0, 0);
        auto* barra = new BarraPreEscuchaGlobal(pre(), &ventana);
        capa->addWidget(barra);
        ventana.show();
        // A short title gives the reference height. Events are processed before each reading
        // because the layout is applied from the event loop.
        escuchar(m_b, true);
        QCoreApplication::processEvents();
        const int alto = barra->height();
        escuchar(largo, true);
        QCoreApplication::processEvents();
        // One line: the bar does not grow and stays inside the window.
        QCOMPARE(barra->height(), alto);
        QVERIFY(barra->sizeHint().height() <= alto);
        QVERIFY(barra->botonParar()->geometry().right() < ventana.width());
        captura(ventana, QStringLiteral("barra-global-titulo-largo.png"));
    }

    // --- OndaPre --------------------------------------------------------------------------------

    void onda()
    {
        OndaPre onda;
        QCOMPARE(onda.sizeHint(), QSize(13, 12));
        QVERIFY(!onda.arriba());
        // The heights at rest. The outer two bars stand at the bottom of their range and the
        // middle one at the top of its own, so they move against each other.
        QCOMPARE(onda.alturas(), (QList<qreal>{4, 11, 5}));
        onda.show();
        QVERIFY(onda.arriba());
        // Up to the taller set, then back down, and so on.
        QTRY_VERIFY(!onda.arriba());
        // Read as soon as the direction turns, while the first bar is still above its resting
        // height of 4.
        const QList<qreal> bajando = onda.alturas();
        QVERIFY(bajando[0] > 4 && bajando[0] <= 10);
        QTRY_VERIFY(onda.arriba());
        // Twenty samples at least 25 ms apart cover about half a second of movement, enough to
        // catch a bar that leaves its range between the two sets.
        for (int i = 0; i < 20; ++i) {
            const QList<qreal> h = onda.alturas();
            QVERIFY(h[0] >= 4 && h[0] <= 10);
            QVERIFY(h[1] >= 6 && h[1] <= 11);
            QVERIFY(h[2] >= 5 && h[2] <= 12);
            QTest::qWait(25);
        }
        QWidget fondo;
        auto* l = new QHBoxLayout(&fondo);
        l->addWidget(new OndaPre(&fondo));
        fondo.show();
        QTest::qWait(200);
        captura(fondo, QStringLiteral("onda.png"));
    }

    // --- BarraPreEscucha and the tip ---------------------------------------------------------------

    void menuSalida()
    {
        BarraPreEscucha barra(pre(), *m_fabrica);
        barra.show();
        QCOMPARE(barra.botonSalida()->toolTip(),
                 QStringLiteral("🎧 Pre-escuchar: escoge por qué salida de la Mac suena (no sale por VirtualDJ)"));
        // Builds the menu anew on each reading, so the texts reflect the present choice and
        // devices. Actions are fetched again after it and not kept across calls.
        const auto textos = [&] {
            barra.construirMenu();
            QStringList t;
            for (QAction* a : barra.menuSalida()->actions())
                t << a->text();
            return t;
        };
        QCOMPARE(textos(), (QStringList{QStringLiteral("✓ Salida del sistema"), kSistema.nombre, kAuriculares.nombre}));
        // The system entry is at index 0 and the devices follow in the factory's order, so index 2
        // is the headphones.
        barra.menuSalida()->actions().at(2)->trigger();
        QCOMPARE(pre().salida(), kAuriculares.uid);
        QCOMPARE(pre().nombreSalida(), kAuriculares.nombre);
        QCOMPARE(textos(),
                 (QStringList{QStringLiteral("Salida del sistema"), kSistema.nombre, QStringLiteral("✓ Auriculares USB")}));
        // The chosen device goes away: no entry carries the mark.
        m_fabrica->cambiarSalidas({kSistema});
        QCOMPARE(textos(), (QStringList{QStringLiteral("Salida del sistema"), kSistema.nombre}));
        // The choice is kept by uid while its device is absent. Only the mark disappears from the
        // menu.
        QCOMPARE(pre().salida(), kAuriculares.uid);
        m_fabrica->cambiarSalidas({kSistema, kAuriculares});
        barra.menuSalida()->actions().at(0)->trigger();
        QCOMPARE(pre().salida(), QString());
        QCOMPARE(textos().first(), QStringLiteral("✓ Salida del sistema"));
    }

    // A device's name from the system shows whole in the output menu, "&" and all.
    void menuSalidaConAmpersand_data()
    {
        prueba::filasConAmpersand();
    }
    void menuSalidaConAmpersand()
    {
        QFETCH(QString, nombre);
        // The uid stays the same in all rows and the name alone changes, so a wrong choice cannot
        // come from matching names.
        m_fabrica->cambiarSalidas({kSistema, Salida{QStringLiteral("auris"), nombre}});
        BarraPreEscucha barra(pre(), *m_fabrica);
        barra.show();
        barra.construirMenu();
        QAction* suya = barra.menuSalida()->actions().at(2);
        // In an action's text a single "&" marks a shortcut letter and "&&" stands for the
        // character, so the comparison is made on what the user sees and not on the raw text.
        QCOMPARE(prueba::textoVisible(suya->text()), nombre);
        suya->trigger();
        QCOMPARE(pre().salida(), QStringLiteral("auris"));
        // Built again after the choice: the mark is put in front of the name and must not disturb
        // how it is escaped.
        barra.construirMenu();
        QCOMPARE(prueba::textoVisible(barra.menuSalida()->actions().at(2)->text()), QStringLiteral("✓ ") + nombre);
    }

    void barraCompacta()
    {
        // Unlike the global bar, this one stays on screen when nothing sounds; its wave, spinner
        // and stop button are what come and go.
        QWidget ventana;
        ventana.resize(300, 34);
        auto* capa = new QHBoxLayout(&ventana);
        auto* barra = new BarraPreEscucha(pre(), *m_fabrica, &ventana);
        capa->addWidget(barra);
        ventana.show();
        QVERIFY(!barra->muestraOnda());
        QVERIFY(!barra->muestraGirando());
        QVERIFY(!barra->botonParar()->isVisible());
        QCOMPARE(barra->titulo(), QString());
        captura(ventana, QStringLiteral("barra-compacta-reposo.png"));

        escuchar(m_a, false);
        QVERIFY(barra->muestraGirando());
        QVERIFY(!barra->muestraOnda());
        QCOMPARE(barra->titulo(), m_a.titulo);
        QVERIFY(barra->botonParar()->isVisible());
        QCOMPARE(barra->botonParar()->toolTip(), kParar);
        captura(ventana, QStringLiteral("barra-compacta-cargando.png"));
        QVERIFY(m_v->resolutor.responder(m_a.clave(), Direccion::ok(QUrl(QStringLiteral("https://pool.example/1")))));
        QVERIFY(barra->muestraOnda());
        QVERIFY(!barra->muestraGirando());
        captura(ventana, QStringLiteral("barra-compacta-sonando.png"));

        // A long title stays on one line.
        const int alto = barra->height();
        // Replaces the sounding track without stopping first. The layout must absorb the new title
        // by shortening it, not by growing or by pushing the stop button out.
        escuchar(tema(Origen::pool, QStringLiteral("L"), QString(QStringLiteral("Muy largo ")).repeated(12)), true);
        QCoreApplication::processEvents();
        QCOMPARE(barra->height(), alto);
        QVERIFY(barra->botonParar()->geometry().right() <= barra->width());
        captura(ventana, QStringLiteral("barra-compacta-titulo-largo.png"));

        QTest::mouseClick(barra->botonParar(), Qt::LeftButton);
        QCOMPARE(pre().tema(), std::nullopt);
        QVERIFY(!barra->muestraOnda());
        QVERIFY(!barra->botonParar()->isVisible());
    }

    void avisoEntendido()
    {
        BarraPreEscucha barra(pre(), *m_fabrica);
        barra.show();
        QVERIFY(!barra.globo()->isVisible());
        pre().quizasAvisarDobleClic(m_a);
        QVERIFY(pre().avisoDobleClic());
        QVERIFY(barra.globo()->isVisible());
        // Over the headphones menu, its arrow pointing down at it.
        const QRect globo = barra.globo()->geometry();
        const QPoint boton = barra.botonSalida()->mapToGlobal(QPoint(barra.botonSalida()->width() / 2, 0));
        // QRect::bottom() is the last row inside the rectangle, so the row below it is the
        // button's top edge. A tip at y 100 with a height of 50 has its bottom at 149 and touches
        // a button at 150.
        QCOMPARE(globo.bottom() + 1, boton.y());
        // The centre of an even width falls between two pixels, so rounding may shift it by one.
        QVERIFY(std::abs(globo.center().x() - boton.x()) <= 1);
        auto* aviso = barra.globo()->findChild<AvisoDobleClic*>();
        QVERIFY(aviso);
        QCOMPARE(aviso->width(), 300);
        QCOMPARE(aviso->botonEntendido()->text(), QStringLiteral("Entendido"));
        captura(*barra.globo(), QStringLiteral("aviso-doble-clic.png"));

        QTest::mouseClick(aviso->botonEntendido(), Qt::LeftButton);
        QVERIFY(!pre().avisoDobleClic());
        QVERIFY(!barra.globo()->isVisible());
        // Never again, for any track.
        pre().quizasAvisarDobleClic(m_b);
        QVERIFY(!pre().avisoDobleClic());
        QVERIFY(!barra.globo()->isVisible());
    }

    void avisoClicFuera()
    {
        BarraPreEscucha barra(pre(), *m_fabrica);
        barra.show();
        pre().quizasAvisarDobleClic(m_a);
        QVERIFY(barra.globo()->isVisible());
        // A press outside a popup closes it.
        QTest::mouseClick(barra.globo(), Qt::LeftButton, {}, QPoint(-20, -20));
        QTRY_VERIFY(!barra.globo()->isVisible());
        // Closing it this way settles the tip, as "Entendido" does, whereas hiding the bar does
        // not.
        QVERIFY(!pre().avisoDobleClic());
    }

    void avisoEsperaALaBarra()
    {
        // Not for a track on disk.
        m_v->bajados.insert(m_a.clave());
        pre().quizasAvisarDobleClic(m_a);
        QVERIFY(!pre().avisoDobleClic());

        BarraPreEscucha barra(pre(), *m_fabrica);
        // The bar exists but is not shown, so the tip is due without a place to appear. PreEscucha
        // holds that state and the bar opens the tip on its next show().
        pre().quizasAvisarDobleClic(m_b);
        QVERIFY(pre().avisoDobleClic());
        QVERIFY(!barra.globo()->isVisible());
        barra.show();
        QVERIFY(barra.globo()->isVisible());
        // Hiding the bar takes the tip away without settling it.
        barra.hide();
        QVERIFY(!barra.globo()->isVisible());
        QVERIFY(pre().avisoDobleClic());
        barra.show();
        QVERIFY(barra.globo()->isVisible());
    }
};

// The test class with its Q_OBJECT is defined in a .cpp, so the generated moc code has to be
// included after it.
VRLN_TEST_MAIN(TstPreEscuchar)
#include "tst_preescuchar.moc"
