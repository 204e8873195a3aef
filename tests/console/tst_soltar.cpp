/*
 * Drives drags from their creation to the load command that reaches a fake VirtualDJ plugin.
 * ArrastreCompa makes and reads the dragged data; the queue, deck, tile and platter targets
 * receive synthetic drag events, and what they accept goes through ColaVDJ and the real bridge.
 * Helpers build each kind of drop together with the tracks it should yield, connect the bridge in
 * a chosen deck state, and list the loads the plugin heard. The fixture is rebuilt for each test
 * around a fake clock, while one fake service is shared by them all. Bridge traffic must be
 * settled with asentar before its outcome is read.
 */
#include "catalogue/bajar_entorno.h"
#include "console/arrastrecompa.h"
#include "console/caratulas.h"
#include "console/vistas/adelantar.h"
#include "console/vistas/latido.h"
#include "console/vistas/platovdj.h"
#include "console/vistas/soltarencola.h"
#include "console/vistas/soltarendeck.h"
#include "console/vistas/zonasoltar.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/notas.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "vdj/bridge/colavdj.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

using namespace std::chrono_literals;

namespace {

// What a drop carries.
enum class Carga {
    // The key of a track dragged through the console's drag.
    clave,
    // The key of a track dragged from a track row (the download manager's drag alone).
    claveFila,
    // A key dragged in no drag of this run.
    claveAjena,
    // The console's drag of a track with its file on disk: key and file.
    claveYArchivo,
    // Two files from the file manager.
    archivos,
    // Text and a web link from another program.
    texto,
    // A picture.
    imagen,
};

// How the deck dropped on stands.
enum class Deck { parado, sonandoConControles, sonandoSinControles, sinReportar };

// Tracks are compared by key, in order, which also gives readable failures.
QStringList clavesDe(const QList<Tema>& temas)
{
    QStringList r;
    for (const Tema& t : temas)
        r << t.clave();
    return r;
}

} // namespace

// Needed for the enums to be used as QTest columns and fetched back.
Q_DECLARE_METATYPE(Carga)
Q_DECLARE_METATYPE(Deck)

// The program's track drags and the targets that load them onto VirtualDJ's decks and queue, with
// synthetic drag and drop events against the fake plugin through the real bridge.
class TstSoltar : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The order of these members follows the order in which init builds them, each relying on
    // earlier ones. Default destruction would run backwards, as cleanup mostly does by hand.
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<prueba::EntornoBajar> e;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<ColaVDJ> m_cola;
    std::unique_ptr<ArrastreCompa> m_arrastre;
    std::unique_ptr<NotasVistas> m_notas;
    std::unique_ptr<QWidget> m_ventana;

    PluginVDJFalso& plugin() { return m_vdj->plugin; }
    ArrastreCompa& arrastre() { return *m_arrastre; }
    // Lets the traffic between bridge and plugin finish. A failed QCOMPARE in a helper returns
    // from the helper alone: the test is marked failed but its body goes on.
    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }
    // The loads the plugin heard, as "path|deck|forced".
    QStringList cargas() const
    {
        // Other commands are skipped and the order heard is kept. An ordinary load of a file on
        // deck 2 reads "path|2|", a forced one "path|2|forzar"; a command without the forzar field
        // counts as not forced.
        QStringList r;
        for (const QJsonObject& c : m_vdj->plugin.comandos()) {
            if (c.value(QStringLiteral("accion")).toString() != u"cargar")
                continue;
            r << QStringLiteral("%1|%2|%3")
                     .arg(c.value(QStringLiteral("ruta")).toString())
                     .arg(c.value(QStringLiteral("deck")).toInt())
                     .arg(c.value(QStringLiteral("forzar")).toBool() ? u"forzar" : u"");
        }
        return r;
    }
    // The bridge connected, reporting deck 2 as `como` says.
    void conectar(Deck como)
    {
        // Deck 1 is stopped in each variant; the argument changes the other one. For parado it is
        // deck 2 not playing, and for the two sonando values deck 2 playing.
        QJsonArray decks;
        QJsonObject a = PluginVDJFalso::deck(1, QStringLiteral("Uno"), {}, QStringLiteral("/m/uno.mp3"), false, 10, 200);
        // Without deck 2 VirtualDJ still reports two decks: 1 and 3.
        QJsonObject b = PluginVDJFalso::deck(como == Deck::sinReportar ? 3 : 2, QStringLiteral("Dos"), {},
                                             QStringLiteral("/m/dos.mp3"), como != Deck::parado, 10, 200);
        // The mixer data is what makes the bridge report conControles, so leaving it out on both
        // decks gives the variant without controls.
        if (como != Deck::sonandoSinControles) {
            a = PluginVDJFalso::conMezclador(a);
            b = PluginVDJFalso::conMezclador(b);
        }
        decks.append(a);
        decks.append(b);
        plugin().fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.0"), decks));
        // The plugin's state is already set when the bridge starts and the VirtualDJ process is
        // simulated as running, so the first report it reads is the one wanted.
        m_vdj->puente->arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        asentar();
        QVERIFY(m_vdj->puente->conectado());
        // Checks that the bridge really reached the requested state; otherwise a deck test could
        // pass for the wrong reason.
        QCOMPARE(m_vdj->puente->conControles(), como != Deck::sonandoSinControles);
        QCOMPARE(m_vdj->puente->deck(2).has_value(), como != Deck::sinReportar);
        // Clears the commands heard while connecting, so that cargas lists just what the test
        // causes.
        plugin().olvidar();
    }
    static Tema pool(const QString& id)
    {
        Tema t = prueba::tema(Origen::pool, id, QStringLiteral("Tema ") + id, QStringLiteral("Ana"));
        t.duracion = 200;
        return t;
    }
    // A file of the DJ's, on disk.
    QString archivo(const QString& nombre)
    {
        // Writes a real file of three bytes, enough for code that looks for it on disk, and
        // returns its path.
        const QString ruta = e->musica(QStringLiteral("Sueltos/") + nombre);
        prueba::escribir(ruta, "ID3");
        return ruta;
    }
    // A pool track already downloaded: its file.
    QString enDisco(const Tema& t)
    {
        const QString ruta = e->musica(QStringLiteral("Pool/") + t.nombreArchivo());
        prueba::escribir(ruta, "ID3");
        // Writing the file is not enough: the download manager must also have it noted under the
        // track's key for its path to be found.
        e->dl->apuntar(t, t.clave(), ruta);
        return ruta;
    }
    // The drop's data; the tracks it stands for.
    std::unique_ptr<QMimeData> carga(Carga c, QList<Tema>* esperados = nullptr)
    {
        // Each kind fills the data and, where the drop stands for known tracks, the list of
        // expected ones. Making it has side effects: the kinds built with proveedor replace the
        // drag ArrastreCompa remembers, and some write files.
        std::unique_ptr<QMimeData> d;
        QList<Tema> temas;
        switch (c) {
        case Carga::clave: {
            // This track has no file on disk, so the key is all the drag can offer.
            const Tema t = pool(QStringLiteral("7"));
            d.reset(arrastre().proveedor(t));
            temas << t;
            break;
        }
        case Carga::claveFila: {
            const Tema t = pool(QStringLiteral("8"));
            enDisco(t);
            // Made by the download manager directly, so the console's drag object does not hear of
            // this track beforehand.
            d.reset(e->dl->arrastrar(t));
            temas << t;
            break;
        }
        case Carga::claveAjena:
            d = std::make_unique<QMimeData>();
            // Well formed, but no drag offered this track, so there is nothing to resolve it to
            // and the expected list stays empty.
            d->setData(ArrastreCompa::tipo(), "pool:999");
            break;
        case Carga::claveYArchivo: {
            const Tema t = pool(QStringLiteral("9"));
            enDisco(t);
            d.reset(arrastre().proveedor(t));
            temas << t;
            break;
        }
        case Carga::archivos: {
            d = std::make_unique<QMimeData>();
            const QString uno = archivo(QStringLiteral("Ana - Uno.mp3"));
            const QString dos = archivo(QStringLiteral("Dos.mp3"));
            d->setUrls({QUrl::fromLocalFile(uno), QUrl::fromLocalFile(dos)});
            temas << ArrastreCompa::temaDeArchivo(QUrl::fromLocalFile(uno))
                  << ArrastreCompa::temaDeArchivo(QUrl::fromLocalFile(dos));
            break;
        }
        case Carga::texto:
            d = std::make_unique<QMimeData>();
            d->setText(QStringLiteral("hola"));
            // The link ends in .mp3 and is still not a file: being a URL is not enough, it has to
            // be local.
            d->setUrls({QUrl(QStringLiteral("https://example.com/uno.mp3"))});
            break;
        case Carga::imagen:
            d = std::make_unique<QMimeData>();
            d->setImageData(QImage(4, 4, QImage::Format_RGB32));
            break;
        }
        if (esperados)
            *esperados = temas;
        return d;
    }
    // A drag passes over `w` and, with `soltarlo`, is dropped there: whether each was taken.
    static std::pair<bool, bool> arrastrarSobre(QWidget* w, const QMimeData& d, bool soltarlo = true)
    {
        // The events are sent directly to the widget and handled before sendEvent returns, so the
        // accepted flags can be read at once. They hold just a pointer to the data, which the
        // caller keeps alive. The drop is sent even if the enter was refused, which shows that the
        // target refuses both by itself.
        const QPoint p = w->rect().center();
        QDragEnterEvent entra(p, Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &entra);
        if (!soltarlo)
            return {entra.isAccepted(), false};
        QDropEvent suelta(p, Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &suelta);
        return {entra.isAccepted(), suelta.isAccepted()};
    }
    void ventana(QWidget* w)
    {
        // Takes ownership of the widget and destroys any earlier window. It is at least 120 × 60,
        // so small contents still have a usable centre to drop on.
        m_ventana.reset(w);
        m_ventana->resize(m_ventana->sizeHint().expandedTo(QSize(120, 60)));
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
    }

private Q_SLOTS:
    void initTestCase() { prueba::EntornoBajar::prepararServicio(m_servicio); }

    void init()
    {
        // The fake clock comes first, so that what is built after it already runs on it.
        m_reloj = std::make_unique<RelojFalso>();
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        QVERIFY(e->listo());
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_notas = std::make_unique<NotasVistas>(e->nucleo->avisos);
        m_cola = std::make_unique<ColaVDJ>(*m_vdj->puente, *e->dl, e->nucleo->avisos, e->nucleo->preferencias);
        // The queue loads its saved contents asynchronously; tests begin once that has ended, so a
        // late load cannot mix with what they add.
        QVERIFY(prueba::terminar(m_cola->esperarCarga()));
        m_arrastre = std::make_unique<ArrastreCompa>(*e->dl);
    }
    void cleanup()
    {
        // Closed with whatever is open on it.
        m_ventana.reset();
        // Saving is asynchronous too, and has to finish while the queue and the home it writes in
        // exist.
        QVERIFY(prueba::terminar(m_cola->esperarGuardado()));
        m_cola.reset();
        m_arrastre.reset();
        // VirtualDJ closes and the clock then moves 30 seconds in steps of 10, settling after
        // each, so that pending timers and the disconnection play out before the bridge is
        // destroyed.
        m_vdj->cerrarVDJ(true);
        for (int i = 0; i < 3; ++i) {
            m_reloj->avanzar(10s);
            asentar();
        }
        // The queue was built on this bridge and on the download manager, so it has gone first.
        // The notes watcher goes before the environment whose notices it follows, and the clock
        // last.
        m_vdj.reset();
        m_notas.reset();
        e.reset();
        m_reloj.reset();
    }

    // --- The drag -------------------------------------------------------------------------------
    void arrastreLlevaLaClaveYElArchivo()
    {
        const Tema t = pool(QStringLiteral("123"));
        // proveedor returns data the caller owns here, with no real drag to take it over.
        std::unique_ptr<QMimeData> solo(arrastre().proveedor(t));
        QCOMPARE(solo->data(QStringLiteral("com.vireluna.tema")), QByteArray("pool:123"));
        QCOMPARE(arrastre().actual()->clave(), t.clave());
        // A lone drag leaves no selection behind.
        QVERIFY(arrastre().varios().isEmpty());

        // On disk, the file goes with it for other programs; the selection is kept as given.
        const Tema otro = pool(QStringLiteral("124"));
        const QString ruta = enDisco(otro);
        std::unique_ptr<QMimeData> juntos(arrastre().proveedor(otro, {t, otro}));
        QCOMPARE(juntos->data(ArrastreCompa::tipo()), QByteArray("pool:124"));
        // The selection has two tracks, but the URL list holds just the dragged one's file.
        QCOMPARE(juntos->urls(), QList<QUrl>{QUrl::fromLocalFile(ruta)});
        QCOMPARE(clavesDe(arrastre().varios()), (QStringList{t.clave(), otro.clave()}));
        // A selected track can be looked up by key although another one was under the pointer.
        QCOMPARE(arrastre().tema(t.clave())->titulo, t.titulo);
    }

    void temaDeArchivo_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<bool>("video");
        // The first " - " separates artist from title and later ones stay in the title. A hyphen
        // without spaces separates nothing, as the last row shows.
        QTest::newRow("artista y título con guion") << "Artist - Song - Remix.mp3" << "Artist" << "Song - Remix" << "mp3" << false;
        QTest::newRow("solo título, vídeo en mayúsculas") << "Song.MP4" << "" << "Song" << "mp4" << true;
        QTest::newRow("sin extensión") << "Song" << "" << "Song" << "" << false;
        QTest::newRow("guion sin blancos") << "A-B.mov" << "" << "A-B" << "mov" << true;
    }
    void temaDeArchivo()
    {
        QFETCH(QString, nombre);
        const QString ruta = QStringLiteral("/m/") + nombre;
        // Nothing is written at this path: the fields come from the name alone.
        const Tema t = ArrastreCompa::temaDeArchivo(QUrl::fromLocalFile(ruta));
        QCOMPARE(t.origen, Origen::vdj);
        // For a loose file the path itself serves as the id.
        QCOMPARE(t.id, ruta);
        QTEST(t.artista, "artista");
        QTEST(t.titulo, "titulo");
        QTEST(t.ext, "ext");
        QTEST(t.esVideo, "video");
    }

    // --- Reading a drop -------------------------------------------------------------------------
    void leer_data()
    {
        QTest::addColumn<Carga>("c");
        QTest::newRow("clave del arrastre de la consola") << Carga::clave;
        QTest::newRow("clave de una fila de temas") << Carga::claveFila;
        QTest::newRow("clave sin arrastre") << Carga::claveAjena;
        QTest::newRow("clave y archivo: una entrega") << Carga::claveYArchivo;
        QTest::newRow("dos archivos") << Carga::archivos;
        QTest::newRow("texto de otro programa") << Carga::texto;
        QTest::newRow("imagen") << Carga::imagen;
    }
    void leer()
    {
        QFETCH(Carga, c);
        // An earlier drag never stands in for what a drop does not carry.
        std::unique_ptr<QMimeData> antes(arrastre().proveedor(pool(QStringLiteral("1"))));
        QList<Tema> esperados;
        const std::unique_ptr<QMimeData> d = carga(c, &esperados);
        // Also compares the order of the two files, and expects one track, not two, when key and
        // file travel together.
        QCOMPARE(clavesDe(arrastre().leer(*d)), clavesDe(esperados));
        // legible answers a weaker question than leer: a key no drag offered is readable in form,
        // yet leer yields no track for it.
        QCOMPARE(ArrastreCompa::legible(*d), c != Carga::texto && c != Carga::imagen);
    }

    void leerVarios_data()
    {
        QTest::addColumn<int>("suelto");
        QTest::addColumn<QStringList>("entregas");
        // A single string with three keys means one delivery of three tracks; three strings would
        // mean three separate deliveries.
        QTest::newRow("uno de la selección: la selección") << 1 << QStringList{QStringLiteral("pool:a pool:b pool:c")};
        QTest::newRow("fuera de la selección: él solo") << 3 << QStringList{QStringLiteral("pool:z")};
    }
    void leerVarios()
    {
        QFETCH(int, suelto);
        const QList<Tema> sel{pool(QStringLiteral("a")), pool(QStringLiteral("b")), pool(QStringLiteral("c"))};
        const Tema fuera = pool(QStringLiteral("z"));
        // Dragging z first makes its key known, so the second row can resolve it although it lies
        // outside the selection.
        std::unique_ptr<QMimeData> viejo(arrastre().proveedor(fuera));
        // suelto indexes the selection: 1 drags b, and 3, past its end, stands for the outside
        // track while sel is still given as the selection.
        std::unique_ptr<QMimeData> d(arrastre().proveedor(suelto < 3 ? sel.at(suelto) : fuera, sel));
        if (suelto == 3) {
            // A lone track dragged again after the selection was the last dragged together.
            d->setData(ArrastreCompa::tipo(), fuera.clave().toUtf8());
        }
        QStringList entregas;
        for (const QList<Tema>& l : arrastre().leerVarios(*d))
            entregas << clavesDe(l).join(u' ');
        QTEST(entregas, "entregas");
    }

    // A playlist takes what the queue takes: a track of the selection dragged together brings the
    // whole selection; a track dragged alone afterwards only itself.
    void soltarSeleccionEnPlaylist_data() { leerVarios_data(); }
    void soltarSeleccionEnPlaylist()
    {
        QFETCH(int, suelto);
        QFETCH(QStringList, entregas);
        VecinosSoltar vecinos;
        // Connects the console's drag object to the neighbours handed to soltar::temas, which is
        // how a playlist target can learn of the selection dragged together.
        vecinos.consola.conectar(&arrastre());
        const QList<Tema> sel{pool(QStringLiteral("a")), pool(QStringLiteral("b")), pool(QStringLiteral("c"))};
        const Tema fuera = pool(QStringLiteral("z"));
        std::unique_ptr<QMimeData> d(arrastre().proveedor(suelto < 3 ? sel.at(suelto) : fuera, sel));
        // This reader returns one flat list, so it is compared with the row's sole delivery.
        QCOMPARE(clavesDe(soltar::temas(*d, true, *e->dl, &vecinos)).join(u' '), entregas.constFirst());
    }

    // --- The queue ------------------------------------------------------------------------------
    void soltarEnCola_data()
    {
        QTest::addColumn<Carga>("c");
        QTest::addColumn<bool>("tomado");
        QTest::newRow("tema") << Carga::clave << true;
        QTest::newRow("tema de una fila") << Carga::claveFila << true;
        QTest::newRow("archivos") << Carga::archivos << true;
        QTest::newRow("texto") << Carga::texto << false;
    }
    void soltarEnCola()
    {
        QFETCH(Carga, c);
        QFETCH(bool, tomado);
        auto* w = new QWidget;
        auto* destino = new SoltarEnCola(w, *m_cola, arrastre());
        // The target is installed before the window is shown, and the window becomes the owner of
        // w.
        ventana(w);
        QList<Tema> esperados;
        const std::unique_ptr<QMimeData> d = carga(c, &esperados);

        // The ring shows while a drag it can take hovers, and goes when it leaves.
        QCOMPARE(arrastrarSobre(w, *d, false).first, tomado);
        QCOMPARE(destino->encima(), tomado);
        QCOMPARE(destino->resalte()->isVisible(), tomado);
        if (tomado) {
            QCoreApplication::processEvents();
            prueba::captura(*w, QStringLiteral("soltar_cola_encima.png"));
        }
        QDragLeaveEvent sale;
        QApplication::sendEvent(w, &sale);
        QVERIFY(!destino->resalte()->isVisible());

        QCOMPARE(arrastrarSobre(w, *d).second, tomado);
        // A drop ends the hover as leaving does, with no leave event sent.
        QVERIFY(!destino->encima());
        // For the refused text both lists are empty, so this also checks that nothing was queued.
        QCOMPARE(clavesDe(m_cola->temas()), clavesDe(esperados));
    }

    void soltarSeleccionEnCola()
    {
        auto* w = new QWidget;
        new SoltarEnCola(w, *m_cola, arrastre());
        ventana(w);
        const QList<Tema> sel{pool(QStringLiteral("a")), pool(QStringLiteral("b")), pool(QStringLiteral("c"))};
        // The third track is the one dragged, but the queue must receive a, b, c in the order of
        // the selection.
        std::unique_ptr<QMimeData> d(arrastre().proveedor(sel.at(2), sel));
        QVERIFY(arrastrarSobre(w, *d).second);
        QCOMPARE(clavesDe(m_cola->temas()), clavesDe(sel));
    }

    // --- A deck ---------------------------------------------------------------------------------
    void soltarEnDeck_data()
    {
        QTest::addColumn<Carga>("c");
        QTest::addColumn<Deck>("deck");
        // How the alert is answered: "" none shown.
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<bool>("tomado");
        // tomado and cargada are separate because a target can accept a drop and still load
        // nothing, as when the DJ declines or the deck plays without controls.
        QTest::addColumn<bool>("cargada");
        QTest::addColumn<bool>("forzada");
        QTest::addColumn<QString>("nota");
        const QString cargada = QStringLiteral("«Ana - Uno.mp3» cargada en el Deck B.");
        const QString sonando = QStringLiteral("Ese deck está sonando: no se carga encima.");
        QTest::newRow("archivo, deck parado") << Carga::archivos << Deck::parado << "" << true << true << false << cargada;
        QTest::newRow("archivo, deck sin reportar") << Carga::archivos << Deck::sinReportar << "" << true << true << false << cargada;
        QTest::newRow("archivo, sonando, cargar igual") << Carga::archivos << Deck::sonandoConControles << "Cargar igual" << true << true << true << cargada;
        QTest::newRow("archivo, sonando, no cargar") << Carga::archivos << Deck::sonandoConControles << "No cargar" << true << false << false << "";
        // With no controls reported there is no question to ask: the drop is taken, nothing is
        // loaded and a note explains why.
        QTest::newRow("archivo, sonando sin controles") << Carga::archivos << Deck::sonandoSinControles << "" << true << false << false << sonando;
        QTest::newRow("tema en disco, deck parado") << Carga::claveYArchivo << Deck::parado << "" << true << true << false
                                                   << "«Tema 9» cargada en el Deck B.";
        QTest::newRow("tema de fila en disco, sonando, cargar igual") << Carga::claveFila << Deck::sonandoConControles
                                                                      << "Cargar igual" << true << true << true
                                                                      << "«Tema 8» cargada en el Deck B.";
        // Its format is enough for the target to accept it, but no track comes out, so neither a
        // load, an alert nor a note follows.
        QTest::newRow("clave sin arrastre") << Carga::claveAjena << Deck::parado << "" << true << false << false << "";
        QTest::newRow("texto tras un arrastre") << Carga::texto << Deck::sonandoSinControles << "" << false << false << false << "";
        QTest::newRow("imagen tras un arrastre") << Carga::imagen << Deck::parado << "" << false << false << false << "";
    }
    void soltarEnDeck()
    {
        QFETCH(Carga, c);
        QFETCH(Deck, deck);
        QFETCH(QString, respuesta);
        QFETCH(bool, tomado);
        QFETCH(bool, cargada);
        QFETCH(bool, forzada);
        QFETCH(QString, nota);
        conectar(deck);
        // A track dragged before: foreign content must not bring it back.
        std::unique_ptr<QMimeData> antes(arrastre().proveedor(pool(QStringLiteral("1"))));
        auto* w = new QWidget;
        auto* destino = new SoltarEnDeck(w, 2, *m_vdj->puente, *m_cola, arrastre(), e->nucleo->avisos);
        ventana(w);
        QList<Tema> esperados;
        const std::unique_ptr<QMimeData> d = carga(c, &esperados);
        // Loose files carry their path as id, while tracks on disk are asked of the download
        // manager. Rows with no expected track leave it empty, and those load nothing.
        QString ruta;
        if (c == Carga::archivos)
            ruta = esperados.first().id;
        else if (!esperados.isEmpty())
            ruta = *e->dl->ruta(esperados.first());

        const auto [entro, solto] = arrastrarSobre(w, *d);
        QCOMPARE(entro, tomado);
        QCOMPARE(solto, tomado);
        QVERIFY(!destino->encima());
        // The alert must exist exactly when the row has an answer for it.
        QCOMPARE(destino->alerta() != nullptr, !respuesta.isEmpty());
        if (!respuesta.isEmpty()) {
            QMessageBox* caja = destino->alerta();
            QCOMPARE(caja->text(), QStringLiteral("Deck B está sonando. ¿Cargar igual?"));
            QCOMPARE(caja->informativeText(), QStringLiteral("Lo que suena en ese deck se corta."));
            // Settling first gives a premature load time to show up, so the empty list proves that
            // it waits for the answer.
            asentar();
            QVERIFY(cargas().isEmpty());
            // Looked up by its visible text. Without a match the pointer stays null and the check
            // below stops the test.
            QPushButton* boton = nullptr;
            for (QAbstractButton* b : caja->buttons()) {
                if (b->text() == respuesta)
                    boton = qobject_cast<QPushButton*>(b);
            }
            QVERIFY(boton);
            boton->click();
        }
        // Several rounds, so that a load has time to reach the plugin and an unwanted one would be
        // seen as well.
        for (int i = 0; i < 3; ++i)
            asentar();
        // Two files dropped still give at most one load, that of the first. A forced one reads
        // "<path>|2|forzar".
        QCOMPARE(cargas(), cargada ? QStringList{ruta + u"|2|" + (forzada ? u"forzar" : u"")} : QStringList{});
        // Just the last note is compared; rows expecting none compare against an empty text.
        QCOMPARE(m_notas->notas.isEmpty() ? QString() : m_notas->notas.last(), nota);
    }

    void zonaSoltar()
    {
        conectar(Deck::parado);
        auto* fila = new QWidget;
        auto* capa = new QHBoxLayout(fila);
        auto* a = new ZonaSoltar(1, *m_vdj->puente, *m_cola, arrastre(), e->nucleo->avisos);
        auto* b = new ZonaSoltar(2, *m_vdj->puente, *m_cola, arrastre(), e->nucleo->avisos);
        capa->addWidget(a);
        capa->addWidget(b);
        fila->setStyleSheet(QStringLiteral("background: #202020"));
        ventana(fila);
        // The tile keeps its own size although the window is at least 120 × 60.
        QCOMPARE(a->size(), QSize(40, 26));
        QCOMPARE(a->texto(), QStringLiteral("⇣ A"));
        QCOMPARE(b->toolTip(), QStringLiteral("Suelta aquí un tema para cargarlo en el Deck B"));
        const std::unique_ptr<QMimeData> d = carga(Carga::archivos);
        QVERIFY(arrastrarSobre(b, *d, false).first);
        QVERIFY(b->destino().encima());
        // Each tile follows its own hover, so the neighbour stays unlit.
        QVERIFY(!a->destino().encima());
        QCoreApplication::processEvents();
        prueba::captura(*fila, QStringLiteral("zona_soltar_encima.png"));
        QVERIFY(arrastrarSobre(b, *d).second);
        asentar();
        QCOMPARE(cargas().size(), 1);

        // A pool track not on disk is downloaded for deck B first: its tile says so.
        m_cola->cargar(pool(QStringLiteral("5")), 2);
        QVERIFY(m_cola->bajandoPara().contains(2));
        QCOMPARE(b->texto(), QStringLiteral("⬇︎ B"));
        QCOMPARE(a->texto(), QStringLiteral("⇣ A"));
        QCoreApplication::processEvents();
        prueba::captura(*fila, QStringLiteral("zona_soltar_bajando.png"));
    }

    // --- The platter ----------------------------------------------------------------------------
    void plato()
    {
        conectar(Deck::parado);
        Latido latido(m_vdj->vivo);
        latido.fijarManual(true);
        Caratulas caratulas;
        // Both platters share these models, among them the local latido and caratulas, so the
        // window holding the platters has to go before this function ends.
        const PlatoVDJ::Modelos m{*m_vdj->puente, m_vdj->vivo, latido, *m_cola, caratulas, arrastre(),
                                  e->nucleo->avisos};
        auto* fila = new QWidget;
        fila->setStyleSheet(QStringLiteral("background: #181818"));
        auto* capa = new QHBoxLayout(fila);
        auto* a = new PlatoVDJ(1, m);
        auto* b = new PlatoVDJ(2, m);
        capa->addWidget(a);
        capa->addWidget(b);
        ventana(fila);

        QCOMPARE(a->size(), QSize(156, 156));
        // 0.56 of the 156-point side.
        QCOMPARE(a->ladoEtiqueta(), 87.36);
        // The ring seeks from its outer 16 points: radius 62 to 78.
        const QPointF centro(78, 78);
        // 70 points from the centre falls within the ring; 55 falls short of it and belongs to the
        // inner part of the platter.
        QVERIFY(a->adelantar().enZona(centro + QPointF(0, -70)));
        QVERIFY(!a->adelantar().enZona(centro + QPointF(0, -55)));
        QCOMPARE(b->toolTip(), QStringLiteral("Suelta aquí un tema para cargarlo en el Deck B"));

        // Empty decks invite a drop, the default cover faint.
        QVERIFY(a->invitando());
        QCOMPARE(a->opacidadEtiqueta(), 0.25);
        // A loaded deck whose file has no cover: its identity says so, and the label is clear.
        DeckVDJ uno;
        uno.deck = 1;
        uno.ruta = archivo(QStringLiteral("Ana - Uno.mp3"));
        uno.titulo = QStringLiteral("Uno");
        uno.cargado = true;
        uno.largo = 200;
        // Given straight to the platter, bypassing the bridge. The file exists but holds no
        // picture.
        a->setDeck(uno);
        // The identity is the path, a dot and then the cover's part, which is empty here.
        QCOMPARE(a->identidad(), uno.ruta + QStringLiteral("·"));
        QCOMPARE(a->opacidadEtiqueta(), 0.9);
        QVERIFY(!a->invitando());

        // A download for deck B: only its platter shows the panel, with the track's title, and no
        // invitation. Its address stays on the way while the platters are looked at.
        RespuestaFalsa retenida;
        // The service holds back its answer to the address request, so the download cannot finish
        // and its panel stays up until soltarRetenidas is called.
        retenida.retener = true;
        m_servicio.ruta(QStringLiteral("GET"), prueba::kResolver, retenida);
        m_cola->cargar(pool(QStringLiteral("5")), 2);
        QVERIFY(m_cola->bajandoPara().contains(2));
        QCOMPARE(b->bajando(), QStringLiteral("Tema 5"));
        QVERIFY(!b->invitando());
        QVERIFY(a->bajando().isEmpty());

        // The vinyl is drawn once per size, however many frames.
        QCoreApplication::processEvents();
        const int veces = a->viniloDibujado();
        QCOMPARE(veces, 1);
        // repaint draws at once, so these are three real frames, and the count must not move.
        for (int i = 0; i < 3; ++i)
            a->repaint();
        QCOMPARE(a->viniloDibujado(), veces);

        // The hover ring while a file is dragged over deck A; the drop loads it there.
        const std::unique_ptr<QMimeData> d = carga(Carga::archivos);
        QVERIFY(arrastrarSobre(a, *d, false).first);
        QVERIFY(a->destino().encima());
        // Once the transitions are over: the ring up on A, the invitation gone from the loaded deck.
        QTRY_COMPARE(a->resalte(), 1.0);
        QTRY_COMPARE(a->invitacion(), 0.0);
        // Confirms that the download is still pending when the picture is taken.
        QVERIFY(m_cola->bajandoPara().contains(2));
        prueba::captura(*fila, QStringLiteral("platos_encima_y_bajando.png"));
        // The held request is let go so that it does not stay open past the test.
        m_servicio.soltarRetenidas();
        QVERIFY(arrastrarSobre(a, *d).second);
        asentar();
        QCOMPARE(cargas().size(), 1);
        // The one load heard is for deck 1 and not forced: the drop went to its own platter while
        // deck 2 was the one with a download.
        QVERIFY(cargas().first().endsWith(QStringLiteral("|1|")));
        // Destroyed here rather than in cleanup, because the platters were built on latido and
        // caratulas, which die at the end of this function.
        m_ventana.reset();
    }
};

QTEST_MAIN(TstSoltar)
#include "tst_soltar.moc"
