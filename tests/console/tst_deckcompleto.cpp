/*
 * Drives the full deck, the platter and the whole console as a user would and compares what the
 * fake plugin hears with the expected text. A test builds a JSON report, hands it to conectar(),
 * puts a widget in a window with ventana(), makes a gesture, and reads the outcome from the widget
 * or from controles(). The fixture objects are shared by the helpers and made anew by init() for
 * each data row; cleanup() takes them down in an order that matters. Time and beat are moved by
 * hand, so commands that wait for their pace need bombear() before they can be compared.
 */
#include "app/idioma.h"
#include "catalogue/bajar_entorno.h"
#include "consola_prueba.h"
#include "console/arrastrecompa.h"
#include "console/caratulas.h"
#include "console/vistas/adelantar.h"
#include "console/vistas/botonvdj.h"
#include "console/vistas/consolavdj.h"
#include "console/vistas/deckcompleto.h"
#include "console/vistas/filasdeck.h"
#include "console/vistas/minionda.h"
#include "console/vistas/mixervdj.h"
#include "console/vistas/ondagrande.h"
#include "console/vistas/pastillakey.h"
#include "console/vistas/pitchvdj.h"
#include "console/vistas/soltarendeck.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/gestos_falsos.h"
#include "support/notas.h"
#include "support/reloj_falso.h"
#include "support/solapes.h"
#include "support/archivos_prueba.h"
#include "support/temas.h"
#include "ui/apariencia.h"
#include "vdj/bridge/colavdj.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QPointer>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QUrl>

#include <functional>

using namespace std::chrono_literals;

namespace {

// How VirtualDJ's deck A stands in a test.
enum class Deck {
    // Plugin 1.3.0, a track loaded and stopped: effects echo (off) and flanger (on) in slots 1 and 2,
    // the kick muted, hot cues 1 and 3 set, a 4-beat loop on.
    completo,
    // The same, playing.
    sonando,
    // The same without a loop.
    sinLoop,
    // Stem volumes of a cappella, no mute states.
    acapella,
    // Stem volumes of an instrumental.
    instrumental,
    // Plugin 1.2.7: a track, no mixer values at all.
    v127,
    // The plugin does not report deck A (deck B has mixer values).
    sinReportar,
};

// Builds deck 1's report by layering: the base deck, then the 1.3.0 values, then the particulars
// of the case. The expected lists in the data functions are derived from these values, so a change
// here shifts several tests at once.
QJsonObject deckA(Deck como)
{
    QJsonObject a = PluginVDJFalso::deck(1, QStringLiteral("Uno"), QStringLiteral("Ana"), QStringLiteral("/m/uno.mp3"),
                                         como == Deck::sonando, 30, 200);
    // Leaves before any 1.3.0 field is added, which is what makes the pads of an older plugin come
    // out disabled.
    if (como == Deck::v127)
        return a;
    a = PluginVDJFalso::con13(a);
    const auto fx = [](const char* nombre, bool activo, double valor) {
        return QJsonObject{{QStringLiteral("nombre"), QLatin1String(nombre)},
                           {QStringLiteral("activo"), activo},
                           {QStringLiteral("valor"), valor}};
    };
    // Array position gives the slot: echo is slot 1 and flanger slot 2. With just two entries,
    // slot 3 stays empty, and habilitadosYEncendidos relies on that for its dash and its disabled
    // slider. The 0.6 is read back there as six tenths of slider 2's maximum.
    a.insert(QStringLiteral("efectos"), QJsonArray{fx("echo", false, 0.2), fx("flanger", true, 0.6)});
    // QJsonObject::value() returns a copy, so the object has to be changed and then inserted
    // again. Editing the copy keeps the other stems' mute states as con13() left them.
    QJsonObject mudos = a.value(QStringLiteral("stemsMudos")).toObject();
    mudos.insert(QStringLiteral("kick"), true);
    a.insert(QStringLiteral("stemsMudos"), mudos);
    // Three entries for eight cue pads: cues 1 and 3 are set, cue 2 is not, and pads 4 to 8 have
    // no entry at all yet are expected enabled and unlit.
    a.insert(QStringLiteral("cues"), QJsonArray{true, false, true});
    // The loop length below stays 4 even when the loop is off, so the row without a loop proves
    // that loop4 is lit by the loop's state and not by its length alone.
    a.insert(QStringLiteral("loop"), como != Deck::sinLoop);
    a.insert(QStringLiteral("loopLargo"), 4.0);
    if (como == Deck::acapella || como == Deck::instrumental) {
        // One comparison serves both presets. With voz true, "vocal" gives true == true, so 1, and
        // "bass" gives false == true, so 0. With voz false both results swap, which leaves the
        // vocal at 0 and the other four at 1.
        const bool voz = como == Deck::acapella;
        QJsonObject stems;
        // The string_view in the loop body makes the comparison one of characters; two const char*
        // would be compared by address.
        for (const char* k : {"vocal", "instru", "bass", "kick", "hihat"})
            stems.insert(QLatin1String(k), (k == std::string_view("vocal")) == voz ? 1.0 : 0.0);
        a.insert(QStringLiteral("stems"), stems);
        // Without mute states the deck must judge the preset from the volumes, and the single stem
        // pads are expected disabled.
        a.remove(QStringLiteral("stemsMudos"));
    }
    return a;
}

// Decodes as UTF-8, so expected texts may hold characters outside Latin-1.
QStringList lista(std::initializer_list<const char*> textos)
{
    QStringList r;
    for (const char* t : textos)
        r << QString::fromUtf8(t);
    return r;
}

// The console's cases.
enum Consola { ambosSonando, v127, desconectado, soloDeck1, bajandoParaB };

// How a pad is worked.
enum class Gesto { clic, deslizar, menu, clicYCancelar, clicYExpulsar, clicInglesYExpulsar };

} // namespace

// QTest::addColumn and QFETCH carry values through QVariant, which needs these types declared. The
// macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Deck)
Q_DECLARE_METATYPE(Gesto)
Q_DECLARE_METATYPE(ConsolaVDJ::Forma)

// The full deck and the console against the fake plugin through the real bridge: the verbs each pad
// sends, what each report enables and lights, the header, the platter's side, and the console's
// states (connected, older plugin, no plugin, a download under way).
class TstDeckCompleto : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Made first and dropped last, so that the rest of the fixture lives entirely under the fake
    // clock.
    std::unique_ptr<RelojFalso> m_reloj;
    // Source of the notices, preferences and downloads that other members are built on, and of the
    // temporary home where tests write their files. It must outlive those members.
    std::unique_ptr<prueba::EntornoBajar> e;
    std::unique_ptr<BancoVDJ> m_vdj;
    // Put in manual mode by init(); it moves on when a test calls tic().
    std::unique_ptr<Latido> m_latido;
    std::unique_ptr<Ondas> m_ondas;
    std::unique_ptr<Caratulas> m_caratulas;
    std::unique_ptr<ColaVDJ> m_cola;
    std::unique_ptr<ArrastreCompa> m_arrastre;
    std::unique_ptr<NotasVistas> m_notas;
    std::unique_ptr<GestosFalsos> m_gestos;
    std::unique_ptr<VecinosConsola> m_vecinos;
    // Holds the widget under test. Tests create widgets with a bare new and hand them to
    // ventana(), so resetting this pointer is what closes them.
    std::unique_ptr<QWidget> m_ventana;

    PuenteVDJ& puente() { return *m_vdj->puente; }
    // A failed QCOMPARE returns from this helper alone: the failure is recorded, but the calling
    // test carries on to its next statement.
    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }
    // The pump sends what is pending once its pace allows.
    void bombear()
    {
        // Four rounds of 50 ms give 200 ms of fake time. Each round settles before the clock
        // moves, and one more settle after the loop lets the last batch arrive. One click on
        // Acapella has to get five commands through in this span.
        for (int i = 0; i < 4; ++i) {
            asentar();
            m_reloj->avanzar(50ms);
        }
        asentar();
    }
    // Gathers the fixture's objects for a widget's constructor, so init() must have run.
    // platoAnima takes just the plato part of it.
    ModelosConsola modelos()
    {
        return {{puente(), m_vdj->vivo, *m_latido, *m_cola, *m_caratulas, *m_arrastre, e->nucleo->avisos}, *m_ondas};
    }
    // Brings the bridge up against a given report. The order counts: the state is in place before
    // the bridge starts, then VirtualDJ's process is made to appear, and settling lets the
    // connection complete before it is checked.
    void conectar(const QString& version, const QJsonArray& decks, int master = 1)
    {
        m_vdj->plugin.fijarEstado(PluginVDJFalso::estado(version, decks, master));
        puente().arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        asentar();
        QVERIFY(puente().conectado());
        // Drops what the plugin has recorded so far, so controles() afterwards lists what the test
        // itself caused.
        m_vdj->plugin.olvidar();
    }
    // Makes a two-deck report around deckA(). Deck B is empty, and has mixer values except with
    // 1.2.7. For sinReportar the array holds decks 2 and 3, so deck 1 is truly absent instead of
    // present and empty.
    void conectar(Deck como)
    {
        QJsonObject b = PluginVDJFalso::deck(2);
        if (como != Deck::v127)
            b = PluginVDJFalso::conMezclador(b);
        QJsonArray decks;
        if (como != Deck::sinReportar)
            decks.append(deckA(como));
        decks.append(b);
        // VirtualDJ reports two decks at least: without deck 1, decks 2 and 3.
        if (como == Deck::sinReportar)
            decks.append(PluginVDJFalso::conMezclador(PluginVDJFalso::deck(3)));
        conectar(como == Deck::v127 ? QStringLiteral("1.2.7") : QStringLiteral("1.3.0"), decks);
    }
    // The controls the plugin heard, as "verb|deck|n|value|stem".
    QStringList controles() const
    {
        // Order of arrival is kept, and the tests compare whole lists, so the sequence of commands
        // is checked as well as their content.
        QStringList r;
        for (const QJsonObject& c : m_vdj->plugin.comandos()) {
            const QString accion = c.value(QStringLiteral("accion")).toString();
            // Actions other than "control" are written in a shorter form, without n, value or
            // stem. Play under 1.2.7 arrives this way, as "play|1".
            if (accion != u"control") {
                r << accion + u'|' + QString::number(c.value(QStringLiteral("deck")).toInt());
                continue;
            }
            // Fields missing from the command fall back to 0 or to empty text, hence the closing
            // bar in "cue_button|1|0|0|". A slider command for slot 2 at 75 reads
            // "effect_slider|1|2|75|".
            r << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(c.value(QStringLiteral("verbo")).toString())
                     .arg(c.value(QStringLiteral("deck")).toInt())
                     .arg(c.value(QStringLiteral("n")).toInt())
                     .arg(c.value(QStringLiteral("valor")).toDouble())
                     .arg(c.value(QStringLiteral("stem")).toString());
        }
        return r;
    }
    void ventana(QWidget* w, QSize tam)
    {
        // Replaces any earlier window. Since the beat is manual, the tic and the repaint that
        // follow are made here so that a test looks at a widget that has been through one frame.
        m_ventana = prueba::ventanaCon(w, tam);
        m_latido->tic();
        prueba::ConsolaPrueba::repintar();
    }
    // Every pad of a deck by name: the rows' and the transport's.
    static QStringList nombres(const DeckCompleto& d)
    {
        // The rows come first and the four transport pads last. habilitadosYEncendidos compares
        // its result as an ordered list, so its expected rows depend on this order.
        return d.filas().nombres() << QStringLiteral("cue") << QStringLiteral("play") << QStringLiteral("sync")
                                   << QStringLiteral("eject");
    }
    static BotonVDJ* pad(const DeckCompleto& d, const QString& nombre)
    {
        // The transport is asked first. It returns null for a name it does not have, such as
        // "cue3", and the lookup then goes on to the rows.
        if (BotonVDJ* b = d.transporte(nombre))
            return b;
        return d.filas().pad(nombre);
    }

private Q_SLOTS:
    // Runs once for the whole suite. The fake service is prepared here and shared by the tests,
    // unlike the members that init() rebuilds, so a route or a held answer set in one test can
    // reach the next.
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        prueba::EntornoBajar::prepararServicio(m_servicio);
    }
    // Runs before each data row. Construction follows dependency: the clock, the environment, the
    // bench with its bridge, and then the objects built on those.
    void init()
    {
        m_reloj = std::make_unique<RelojFalso>();
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        QVERIFY(e->listo());
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_latido = std::make_unique<Latido>(m_vdj->vivo);
        // Without this the beat would run by itself and what a test sees would depend on timing.
        m_latido->fijarManual(true);
        // The waveform store sits inside this test's own home, so nothing carries over from one
        // row to the next.
        m_ondas = std::make_unique<Ondas>(e->hogar->ruta() + QStringLiteral("/ondas"));
        m_caratulas = std::make_unique<Caratulas>();
        m_notas = std::make_unique<NotasVistas>(e->nucleo->avisos);
        m_gestos = std::make_unique<GestosFalsos>();
        m_cola = std::make_unique<ColaVDJ>(*m_vdj->puente, *e->dl, e->nucleo->avisos, e->nucleo->preferencias);
        // Waits for the queue to finish loading, so a test cannot meet it half read.
        QVERIFY(prueba::terminar(m_cola->esperarCarga()));
        m_arrastre = std::make_unique<ArrastreCompa>(*e->dl);
        m_vecinos = std::make_unique<VecinosConsola>();
    }
    // Undoes init() mostly in reverse. The window goes first because its widgets use nearly
    // everything below it.
    void cleanup()
    {
        // Closed with whatever is open on it.
        m_ventana.reset();
        // The queue's saving must end while the queue and the environment still exist; resetting
        // either sooner would pull the ground from under it.
        QVERIFY(prueba::terminar(m_cola->esperarGuardado()));
        m_cola.reset();
        m_arrastre.reset();
        // VirtualDJ is closed and 30 s of fake time pass in three steps, each one settled, so that
        // timed work comes due while the bridge and the clock still stand.
        m_vdj->cerrarVDJ(true);
        for (int i = 0; i < 3; ++i) {
            m_reloj->avanzar(10s);
            asentar();
        }
        m_vecinos.reset();
        m_gestos.reset();
        m_caratulas.reset();
        m_ondas.reset();
        m_latido.reset();
        m_vdj.reset();
        // Built on the environment's notices, so it has to go before the environment does.
        m_notas.reset();
        e.reset();
        m_reloj.reset();
    }

    // --- Pads and transport ----------------------------------------------------------------------
    void padMandaSuVerbo_data()
    {
        // Expected entries use the text form of controles(). An empty list is a real expectation:
        // the gesture must send nothing.
        QTest::addColumn<Deck>("como");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<Gesto>("gesto");
        QTest::addColumn<QStringList>("esperado");
        // The parameter e hides the fixture member of the same name inside this lambda.
        const auto fila = [](const char* n, Deck d, const char* p, Gesto g, std::initializer_list<const char*> e) {
            QTest::newRow(n) << d << QString::fromLatin1(p) << g << lista(e);
        };
        // The value sent is the state wanted, not a toggle: effect 2 is reported on, so its click
        // sends 0, and effect 1 is off, so its click sends 1.
        fila("efecto 2 encendido", Deck::completo, "fx2", Gesto::clic, {"effect_active|1|2|0|"});
        fila("efecto 1 apagado", Deck::completo, "fx1", Gesto::clic, {"effect_active|1|1|1|"});
        // Slider positions travel as percentages, so three quarters of the range is 75 whatever
        // the slider's own maximum.
        fila("deslizador a tres cuartos", Deck::completo, "fx2", Gesto::deslizar, {"effect_slider|1|2|75|"});
        fila("FX off", Deck::completo, "fxoff", Gesto::clic, {"efectos_off|1|0|0|"});
        // The last field names the stem. The vocal is audible, so the click mutes it with 1; the
        // kick is already muted in deckA(), so its click sends 0.
        fila("stem audible", Deck::completo, "stem.vocal", Gesto::clic, {"mute_stem|1|0|1|vocal"});
        fila("stem muteado", Deck::completo, "stem.kick", Gesto::clic, {"mute_stem|1|0|0|kick"});
        // A preset is sent as one volume per stem, five in all, in this fixed order.
        fila("Acapella", Deck::completo, "acapella", Gesto::clic,
             {"stem_volume|1|0|100|vocal", "stem_volume|1|0|0|instru", "stem_volume|1|0|0|bass",
              "stem_volume|1|0|0|kick", "stem_volume|1|0|0|hihat"});
        // Pressed while its preset is already in force, the same pad brings all five stems back to
        // 100.
        fila("Acapella ya a capela", Deck::acapella, "acapella", Gesto::clic,
             {"stem_volume|1|0|100|vocal", "stem_volume|1|0|100|instru", "stem_volume|1|0|100|bass",
              "stem_volume|1|0|100|kick", "stem_volume|1|0|100|hihat"});
        fila("Instrumental", Deck::completo, "instru", Gesto::clic,
             {"stem_volume|1|0|0|vocal", "stem_volume|1|0|100|instru", "stem_volume|1|0|100|bass",
              "stem_volume|1|0|100|kick", "stem_volume|1|0|100|hihat"});
        fila("hot cue 3", Deck::completo, "cue3", Gesto::clic, {"hot_cue|1|3|0|"});
        fila("borrar el cue 3", Deck::completo, "cue3", Gesto::menu, {"delete_cue|1|3|0|"});
        // The gesture still opens the menu and picks its entry, as the Gesto::menu branch checks,
        // but a cue that is not set gives nothing to delete.
        fila("borrar un cue sin poner", Deck::completo, "cue2", Gesto::menu, {});
        fila("loop 4", Deck::completo, "loop4", Gesto::clic, {"loop|1|0|4|"});
        fila("loop 8", Deck::completo, "loop8", Gesto::clic, {"loop|1|0|8|"});
        fila("IN", Deck::completo, "in", Gesto::clic, {"loop_in|1|0|0|"});
        fila("OUT", Deck::completo, "out", Gesto::clic, {"loop_out|1|0|0|"});
        fila("EXIT", Deck::completo, "exit", Gesto::clic, {"loop_exit|1|0|0|"});
        fila("CUE", Deck::completo, "cue", Gesto::clic, {"cue_button|1|0|0|"});
        fila("play parado", Deck::completo, "play", Gesto::clic, {"play|1|0|0|"});
        fila("pausa sonando", Deck::sonando, "play", Gesto::clic, {"pause|1|0|0|"});
        fila("SYNC", Deck::completo, "sync", Gesto::clic, {"sync|1|0|0|"});
        // An older plugin gets the plain action, without the extra fields.
        fila("play con 1.2.7", Deck::v127, "play", Gesto::clic, {"play|1"});
        fila("expulsar parado", Deck::completo, "eject", Gesto::clic, {"unload|1|0|0|"});
        // Ejecting a playing deck asks first, so these rows go through a message box; the stopped
        // deck above ejects at once.
        fila("expulsar sonando y cancelar", Deck::sonando, "eject", Gesto::clicYCancelar, {});
        fila("expulsar sonando y expulsar", Deck::sonando, "eject", Gesto::clicYExpulsar, {"unload|1|0|0|"});
        // The question open while the language changes is asked again in the new one, and still ejects.
        fila("expulsar sonando, cambiar de idioma y expulsar", Deck::sonando, "eject", Gesto::clicInglesYExpulsar,
             {"unload|1|0|0|"});
    }
    // Connects, shows deck 1 alone, performs the row's gesture and compares what reached the
    // plugin. The gestures differ just in the switch; pumping and comparing are common to them.
    void padMandaSuVerbo()
    {
        QFETCH(Deck, como);
        QFETCH(QString, nombre);
        QFETCH(Gesto, gesto);
        QFETCH(QStringList, esperado);
        conectar(como);
        // Created after the connection, so the deck starts from a report already received.
        // ventana() takes it over.
        auto* d = new DeckCompleto(1, modelos());
        ventana(d, QSize(760, 420));
        BotonVDJ* b = pad(*d, nombre);
        QVERIFY(b);
        switch (gesto) {
        case Gesto::clic:
            QVERIFY(b->isEnabled());
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
            break;
        case Gesto::deslizar: {
            // The slot number is the tail of the pad's name: "fx2" gives 2.
            QSlider& s = d->filas().deslizador(nombre.mid(2).toInt());
            QVERIFY(s.isEnabled());
            // The range is multiplied before it is divided, since 3 / 4 on its own is 0 in
            // integers. setSliderPosition() moves the handle as a drag would, without needing
            // pixel positions.
            s.setSliderPosition(s.minimum() + (s.maximum() - s.minimum()) * 3 / 4);
            break;
        }
        case Gesto::menu:
            // The answer must be in place before the menu opens. The cue's number is cut from the
            // name, so "cue3" chooses "Borrar el cue 3".
            m_gestos->elegir = QStringList{QStringLiteral("Borrar el cue ") + nombre.mid(3)};
            {
                // A right click from QTest does not produce a context menu event, which normally
                // comes from the platform, so the event is built and sent directly.
                QContextMenuEvent menu(QContextMenuEvent::Mouse, b->rect().center(), b->mapToGlobal(b->rect().center()));
                QApplication::sendEvent(b, &menu);
            }
            QCOMPARE(m_gestos->menus.size(), 1);
            // The menu must hold this one entry and nothing else.
            QCOMPARE(m_gestos->menus.first().textos, QStringList{m_gestos->elegir.first()});
            break;
        case Gesto::clicYCancelar:
        case Gesto::clicYExpulsar:
        case Gesto::clicInglesYExpulsar: {
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
            // The click returns while the question is still open, so the box can be inspected and
            // answered from here.
            QMessageBox* caja = d->alerta();
            QVERIFY(caja);
            QCOMPARE(caja->text(), QStringLiteral("Deck A está sonando. ¿Expulsar?"));
            QCOMPARE(caja->informativeText(), QStringLiteral("La música de ese deck se corta."));
            // Gives a command sent too early the chance to arrive, so that the empty list below
            // means something.
            asentar();
            // Nothing goes before the answer.
            QCOMPARE(controles(), QStringList());
            QString boton = gesto == Gesto::clicYCancelar ? QStringLiteral("Cancelar") : QStringLiteral("Expulsar");
            // The language comes back however the row ends.
            struct Devolver
            {
                // Left empty unless the language is changed, in which case the destructor puts it
                // back. A destructor is needed because a failed QVERIFY or QCOMPARE returns from
                // the middle of the function, and the language is shared by the whole process.
                QString antes;
                ~Devolver()
                {
                    if (!antes.isEmpty())
                        Idioma::shared().setCodigo(antes);
                }
            } devolver;
            if (gesto == Gesto::clicInglesYExpulsar) {
                Idioma& idioma = Idioma::shared();
                devolver.antes = idioma.codigo();
                // Becomes null when the old box is destroyed. The raw pointer would not tell, so
                // it is fetched again from the deck once the old box has gone.
                QPointer<QMessageBox> vieja = caja;
                idioma.setCodigo(QStringLiteral("en"));
                QTRY_VERIFY(!vieja);
                caja = d->alerta();
                QVERIFY(caja && caja->isVisible());
                QCOMPARE(caja->text(), QStringLiteral("Deck A is playing. Eject?"));
                QCOMPARE(controles(), QStringList());
                // The buttons are searched by their text, so the wanted label has to follow the
                // language.
                boton = QStringLiteral("Eject");
            }
            QPushButton* elegido = nullptr;
            // The label is matched exactly. If no button has it, or it is not a push button,
            // elegido stays null and the check below stops the test before the click.
            for (QAbstractButton* x : caja->buttons())
                if (x->text() == boton)
                    elegido = qobject_cast<QPushButton*>(x);
            QVERIFY(elegido);
            elegido->click();
            // Lets the box finish closing before the deck is asked whether it still has one.
            QCoreApplication::processEvents();
            QVERIFY(!d->alerta());
            break;
        }
        }
        // Commands are sent at a pace, so comparing right after the gesture could miss some of
        // them.
        bombear();
        QCOMPARE(controles(), esperado);
        // None of these gestures may raise a notice for the user, not even the cancelled ones.
        QCOMPARE(m_notas->notas, QStringList());
    }

    // Enabled and lit per report: "name" enabled, "*name" enabled and lit, "-name" lit but disabled.
    void habilitadosYEncendidos_data()
    {
        // A pad that is neither enabled nor lit is left out of the list altogether, so absence is
        // checked too: fx3 appears in no row because its slot is empty.
        QTest::addColumn<Deck>("como");
        QTest::addColumn<QStringList>("esperado");
        // The kick is muted, so its pad is enabled without light while the other stems are lit.
        // loop4 and exit are lit by the running 4-beat loop.
        QTest::newRow("1.3.0, dos efectos, cues 1 y 3, loop de 4")
            << Deck::completo
            << lista({"fx1",     "*fx2",    "fxoff",  "*stem.vocal", "*stem.instru", "*stem.bass", "stem.kick",
                      "*stem.hihat", "acapella", "instru", "*cue1",     "cue2",        "*cue3",      "cue4",
                      "cue5",    "cue6",    "cue7",   "cue8",        "loop1",        "loop2",      "*loop4",
                      "loop8",   "in",      "out",    "*exit",       "cue",          "play",       "sync",
                      "eject"});
        // Differs from the row above in one entry: play is lit.
        QTest::newRow("sonando")
            << Deck::sonando
            << lista({"fx1",     "*fx2",    "fxoff",  "*stem.vocal", "*stem.instru", "*stem.bass", "stem.kick",
                      "*stem.hihat", "acapella", "instru", "*cue1",     "cue2",        "*cue3",      "cue4",
                      "cue5",    "cue6",    "cue7",   "cue8",        "loop1",        "loop2",      "*loop4",
                      "loop8",   "in",      "out",    "*exit",       "cue",          "*play",      "sync",
                      "eject"});
        QTest::newRow("sin loop: EXIT apagado y deshabilitado")
            << Deck::sinLoop
            << lista({"fx1",   "*fx2",  "fxoff", "*stem.vocal", "*stem.instru", "*stem.bass", "stem.kick",
                      "*stem.hihat", "acapella", "instru", "*cue1", "cue2", "*cue3", "cue4", "cue5", "cue6", "cue7",
                      "cue8",  "loop1", "loop2", "loop4", "loop8", "in", "out", "cue", "play", "sync", "eject"});
        // The five stem pads drop out because no mute states are reported, while acapella is lit
        // from the volumes alone.
        QTest::newRow("volúmenes de stems sin mudos: a capela")
            << Deck::acapella
            << lista({"fx1",  "*fx2", "fxoff", "*acapella", "instru", "*cue1", "cue2",  "*cue3", "cue4", "cue5",
                      "cue6", "cue7", "cue8",  "loop1",     "loop2",  "*loop4", "loop8", "in",    "out",  "*exit",
                      "cue",  "play", "sync",  "eject"});
        QTest::newRow("instrumental")
            << Deck::instrumental
            << lista({"fx1",  "*fx2", "fxoff", "acapella", "*instru", "*cue1", "cue2",  "*cue3", "cue4", "cue5",
                      "cue6", "cue7", "cue8",  "loop1",    "loop2",   "*loop4", "loop8", "in",    "out",  "*exit",
                      "cue",  "play", "sync",  "eject"});
        QTest::newRow("1.2.7: play, SYNC y expulsar") << Deck::v127 << lista({"play", "sync", "eject"});
        // Deck 1 is absent from the report although the plugin is 1.3.0; fxoff is the one pad
        // expected to stay enabled.
        QTest::newRow("deck sin reportar") << Deck::sinReportar << lista({"fxoff"});
    }
    void habilitadosYEncendidos()
    {
        QFETCH(Deck, como);
        QFETCH(QStringList, esperado);
        conectar(como);
        auto* d = new DeckCompleto(1, modelos());
        ventana(d, QSize(760, 420));
        QStringList visto;
        // Goes through every pad in the order of nombres() and writes down its state, so one
        // comparison covers the whole deck and a failure shows the first entry that differs.
        for (const QString& n : nombres(*d)) {
            const BotonVDJ* b = pad(*d, n);
            if (b->isEnabled())
                visto << (b->activo() ? u'*' + n : n);
            else if (b->activo())
                visto << u'-' + n;
        }
        QCOMPARE(visto, esperado);
        // Slot 3 holds no effect: its slider waits in the middle.
        QCOMPARE(d->filas().pad(QStringLiteral("fx3"))->text(), QStringLiteral("—"));
        QVERIFY(!d->filas().deslizador(3).isEnabled());
        QCOMPARE(d->filas().deslizador(3).value(), (d->filas().deslizador(3).maximum()) / 2);
        const bool controles = como != Deck::v127;
        // The hint follows the plugin's version, not the pad's state: on the unreported deck CUE
        // is disabled but keeps its ordinary text.
        QCOMPARE(d->transporte(QStringLiteral("cue"))->toolTip(),
                 controles ? QStringLiteral("cue_button: el CUE de VirtualDJ, según su modo de cue")
                           : QStringLiteral("Necesita el plugin 1.2.8"));
        // Details tied to the values in deckA(): the effect's own name on its pad, slider 2 at 0.6
        // of its range, and different hints for a cue that is set and one that is not.
        if (como == Deck::completo) {
            QCOMPARE(d->filas().pad(QStringLiteral("fx1"))->text(), QStringLiteral("echo"));
            QCOMPARE(d->filas().deslizador(2).value(), d->filas().deslizador(2).maximum() * 6 / 10);
            QCOMPARE(d->filas().pad(QStringLiteral("cue3"))->toolTip(),
                     QStringLiteral("hot_cue 3: saltar · clic derecho: borrar"));
            QCOMPARE(d->filas().pad(QStringLiteral("cue2"))->toolTip(), QStringLiteral("hot_cue 2: poner el cue aquí"));
        }
    }

    // The stems row reads as distinct names at every deck width: the stem "Instru" beside the mode
    // "Instrumental", never two labels that differ by a dot, and each shown whole or by its short form.
    void nombresDeStems_data()
    {
        QTest::addColumn<int>("ancho");
        for (const int w : {320, 480, 760, 1100})
            QTest::addRow("%d", w) << w;
    }
    void nombresDeStems()
    {
        QFETCH(int, ancho);
        conectar(Deck::completo);
        auto* d = new DeckCompleto(1, modelos());
        ventana(d, QSize(ancho, 420));
        // text() is the full label and does not change with the width; textoVisible(), used below,
        // is what the pad really paints.
        QCOMPARE(pad(*d, QStringLiteral("stem.instru"))->text(), QStringLiteral("Instru"));
        QCOMPARE(pad(*d, QStringLiteral("instru"))->text(), QStringLiteral("Instrumental"));
        QStringList vistos;
        for (const QString& nombre : {QStringLiteral("stem.vocal"), QStringLiteral("stem.instru"), QStringLiteral("stem.bass"),
                                      QStringLiteral("stem.kick"), QStringLiteral("stem.hihat"), QStringLiteral("acapella"),
                                      QStringLiteral("instru")}) {
            BotonVDJ* b = pad(*d, nombre);
            // A narrow deck may leave some of these pads out, and a hidden pad cannot be confused
            // with another.
            if (!b->isVisible())
                continue;
            QString visto = b->textoVisible();
            QVERIFY2(!visto.contains(u'…'), qPrintable(nombre + u' ' + visto));
            if (nombre == QStringLiteral("instru"))
                QVERIFY2(visto == QStringLiteral("Instrumental") || visto == QStringLiteral("INST"), qPrintable(visto));
            // Case and dots are removed before comparing, so "Instru" and "INSTRU." would count as
            // the same name and fail.
            visto = visto.toLower().remove(u'.');
            QVERIFY2(!vistos.contains(visto), qPrintable(nombre + u' ' + visto));
            vistos << visto;
        }
        // Guards against an empty success: if nearly all the pads were hidden, the loop would have
        // compared nothing.
        QVERIFY(vistos.size() >= 2);
    }

    // A deck's stems set to a preset show on the stem knobs at once, before VirtualDJ confirms them.
    void presetDeStemsSeVeEnSeguida()
    {
        conectar(Deck::completo);
        auto* d = new DeckCompleto(1, modelos());
        ventana(d, QSize(760, 420));
        // Neither settling nor pumping follows, so the values read next can only come from the
        // local state. There a full stem is 1, whereas the command sent to VirtualDJ says 100.
        d->filas().ponerStems(QStringLiteral("vocal"));
        QCOMPARE(m_vdj->vivo.mixer(1, QStringLiteral("stem_vocal")), std::optional<double>(1));
        QCOMPARE(m_vdj->vivo.mixer(1, QStringLiteral("stem_bass")), std::optional<double>(0));
    }

    // The platter's transitions: the label cross-fades to a new track, the invitation fades out on a
    // loaded deck, and the drop highlight comes with a drag and goes when it leaves.
    void platoAnima()
    {
        // The platter is used on its own here and fed through setDeck(), so its first look is that
        // of an empty deck: the invitation fully shown and no fade under way.
        conectar(Deck::completo);
        auto* plato = new PlatoVDJ(1, modelos().plato);
        ventana(plato, QSize(156, 156));
        QCOMPARE(plato->invitacion(), 1.0);
        QCOMPARE(plato->fundidoEtiqueta(), 1.0);
        DeckVDJ uno;
        uno.deck = 1;
        uno.ruta = e->hogar->ruta() + QStringLiteral("/uno.mp3");
        uno.titulo = QStringLiteral("Uno");
        uno.cargado = true;
        uno.largo = 200;
        plato->setDeck(uno);
        // Read before the event loop runs again: the fade has to have started within setDeck()
        // itself.
        QVERIFY(plato->fundidoEtiqueta() < 1);
        // QTRY_COMPARE runs the event loop until the value is reached or its time runs out. The
        // fake clock is not moved here, so the animation must advance without it.
        QTRY_COMPARE(plato->fundidoEtiqueta(), 1.0);
        QTRY_COMPARE(plato->invitacion(), 0.0);
        // The same track reported again starts nothing.
        plato->setDeck(uno);
        // A restarted fade would already read below 1 at this point, so the check is made at once
        // and without waiting.
        QCOMPARE(plato->fundidoEtiqueta(), 1.0);

        const QString ruta = e->hogar->ruta() + QStringLiteral("/otro.mp3");
        // The dragged address points to a file that exists on disk, though it holds no more than
        // three characters.
        prueba::escribir(ruta, "ID3");
        // The drag event keeps a pointer to this data and does not own it, so it has to outlive
        // the event.
        QMimeData datos;
        datos.setUrls({QUrl::fromLocalFile(ruta)});
        QDragEnterEvent entra(plato->rect().center(), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(plato, &entra);
        QTRY_COMPARE(plato->resalte(), 1.0);
        QDragLeaveEvent sale;
        QApplication::sendEvent(plato, &sale);
        QTRY_COMPARE(plato->resalte(), 0.0);
    }

    // --- The header ------------------------------------------------------------------------------
    void cabecera_data()
    {
        // Deck 2 is the master in each row, since cabecera() connects that way; just the row for
        // deck 2 expects the mark.
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("tempo");
        QTest::addColumn<QString>("pastilla");
        QTest::addColumn<bool>("master");
        // The tempo is shown with one decimal, so 127.96 reads 128.0, and the key Am is shown in
        // Camelot notation as 8A.
        QTest::newRow("deck 1 redondea el tempo") << 1 << 127.96 << "Am" << "Uno" << "128.0" << "8A" << false;
        QTest::newRow("deck 2 master, sin key") << 2 << 124.0 << "" << "Dos" << "124.0" << "" << true;
        // The report holds decks 1 and 2, so deck 3 must fall back to its empty texts.
        QTest::newRow("deck 3 sin reportar") << 3 << 0.0 << "" << "Deck vacío · arrastra una canción aquí" << "—" << ""
                                             << false;
    }
    void cabecera()
    {
        QFETCH(int, n);
        QFETCH(double, bpm);
        QFETCH(QString, key);
        QFETCH(QString, titulo);
        QFETCH(QString, tempo);
        QFETCH(QString, pastilla);
        QFETCH(bool, master);
        // Both decks are always reported, and the row's tempo and key go to one of them: deck 1
        // for n = 1, otherwise deck 2. With n = 3 they land on deck 2, which that row does not
        // look at.
        QJsonObject a = PluginVDJFalso::conMezclador(
            PluginVDJFalso::deck(1, QStringLiteral("Uno"), QStringLiteral("Ana"), QStringLiteral("/m/uno.mp3"), false, 3, 200));
        QJsonObject b = PluginVDJFalso::conMezclador(
            PluginVDJFalso::deck(2, QStringLiteral("Dos"), QStringLiteral("Bea"), QStringLiteral("/m/dos.mp3"), true, 3, 200));
        (n == 1 ? a : b).insert(QStringLiteral("bpm"), bpm);
        // An empty key is left out of the report instead of being sent as empty text.
        if (!key.isEmpty())
            (n == 1 ? a : b).insert(QStringLiteral("key"), key);
        conectar(QStringLiteral("1.3.0"), QJsonArray{a, b}, 2);
        auto* d = new DeckCompleto(n, modelos());
        ventana(d, QSize(760, 420));
        QCOMPARE(d->titulo(), titulo);
        QCOMPARE(d->bpm(), tempo);
        // Having no pill and having a pill without text are both accepted as no key.
        QCOMPARE(d->pastilla() ? d->pastilla()->texto() : QString(), pastilla);
        QCOMPARE(d->master(), master);
        QCOMPARE(d->masterVisible(), master);
        // Settled, the title shows in full.
        QTRY_COMPARE(d->opacidadTitulo(), 1.0);
        // Deck 1 has its own colour and the others share the second one, so deck 3 is expected in
        // deck 2's.
        QCOMPARE(d->color(), n == 1 ? QColor::fromRgbF(0.10F, 0.78F, 1.0F) : QColor::fromRgbF(1.0F, 0.32F, 0.52F));
        // The platter at the outer edge: deck A's on the right, deck B's on the left; none beyond B.
        QCOMPARE(d->plato() != nullptr, n <= 2);
        QCOMPARE(d->pitch() != nullptr, n <= 2);
        if (d->plato()) {
            // Positions are mapped to the deck's own coordinates, since the pieces need not share
            // a parent. From left to right deck 1 reads rows, pitch, platter, and deck 2 is its
            // mirror.
            const int plato = d->plato()->mapTo(d, QPoint()).x();
            const int pitch = d->pitch()->mapTo(d, QPoint()).x();
            const int filas = d->filas().mapTo(d, QPoint()).x();
            QVERIFY(n == 1 ? (filas < pitch && pitch < plato) : (plato < pitch && pitch < filas));
        }
        if (n == 3) {
            for (const char* t : {"cue", "play", "sync", "eject"})
                QVERIFY(!d->transporte(QLatin1String(t))->isEnabled());
        }
        prueba::captura(*m_ventana, QStringLiteral("deck_completo_%1.png").arg(n));
    }

    // --- The console -----------------------------------------------------------------------------
    void consola_data()
    {
        // The case travels as a plain int because Consola is not declared to the meta-type system.
        // The same number later picks the capture's name.
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("fila");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("1.3, los dos decks sonando") << int(ambosSonando) << true << false;
        QTest::newRow("1.2.7") << int(v127) << true << true;
        QTest::newRow("desconectado") << int(desconectado) << false << false;
        QTest::newRow("solo el deck 1") << int(soloDeck1) << true << false;
        QTest::newRow("bajando para el deck B") << int(bajandoParaB) << true << false;
    }
    void consola()
    {
        QFETCH(int, caso);
        QFETCH(bool, fila);
        QFETCH(bool, aviso);
        const QString uno = e->hogar->ruta() + QStringLiteral("/uno.mp3");
        const QString dos = e->hogar->ruta() + QStringLiteral("/dos.mp3");
        // Each waveform is stored under its track's path before the console exists, so the lanes
        // find it when they ask.
        QVERIFY(prueba::conOnda(*m_ondas, uno, prueba::ondaDePrueba(200)));
        QVERIFY(prueba::conOnda(*m_ondas, dos, prueba::ondaDePrueba(180, 3)));
        QJsonObject a = PluginVDJFalso::deck(1, QStringLiteral("Uno"), QStringLiteral("Ana"), uno, true, 42, 200);
        QJsonObject b = PluginVDJFalso::deck(2, QStringLiteral("Dos"), QStringLiteral("Bea"), dos, true, 150, 180);
        // Replaced by an empty deck, so what its platter shows must come from the download and not
        // from a loaded track.
        if (caso == bajandoParaB)
            b = PluginVDJFalso::deck(2);
        // The 1.2.7 case keeps the base reports, without mixer values or keys.
        if (caso != v127) {
            a = PluginVDJFalso::con13(a);
            b = PluginVDJFalso::con13(b);
            a.insert(QStringLiteral("key"), QStringLiteral("Am"));
            b.insert(QStringLiteral("key"), QStringLiteral("5B"));
        }
        // When disconnected the bridge is never started, and the console has to stand with no
        // report at all.
        if (caso != desconectado) {
            QJsonArray decks{a};
            // Without deck 2 VirtualDJ still reports two decks: 1 and 3.
            decks.append(caso == soloDeck1 ? PluginVDJFalso::con13(PluginVDJFalso::deck(3)) : b);
            conectar(caso == v127 ? QStringLiteral("1.2.7") : QStringLiteral("1.3.0"), decks);
        }
        if (caso == bajandoParaB) {
            // The track's address stays on its way while the console is looked at.
            RespuestaFalsa retenida;
            // The held answer is registered before the load is asked for; otherwise the download
            // could move on before the console is examined.
            retenida.retener = true;
            m_servicio.ruta(QStringLiteral("GET"), prueba::kResolver, retenida);
            Tema t = prueba::tema(Origen::pool, QStringLiteral("5"), QStringLiteral("Tema que baja"), QStringLiteral("Ana"));
            t.duracion = 200;
            m_cola->cargar(t, 2);
            QVERIFY(m_cola->bajandoPara().contains(2));
        }
        auto* c = new ConsolaVDJ(modelos(), *m_vecinos);
        ventana(c, QSize(1900, 620));
        // The waveforms are read from their files apart from the window's thread.
        QTRY_COMPARE(m_ondas->enCurso(), 0);
        // Three frames of 16 ms made by hand, clock first and then beat, so the lanes paint from
        // the waveforms just read.
        for (int i = 0; i < 3; ++i) {
            m_reloj->avanzar(16ms);
            m_latido->tic();
            prueba::ConsolaPrueba::repintar();
        }
        // The lanes always, each on its own deck even when the plugin reports none.
        QCOMPARE(c->onda(1).deck().deck, 1);
        QCOMPARE(c->onda(2).deck().deck, 2);
        QVERIFY(c->onda(1).isVisible() && c->onda(2).isVisible());
        // Deck 2 counts as empty also while a song is on its way to it: the download does not pass
        // for a loaded track.
        QCOMPARE(c->onda(2).deck().vacio(), caso == soloDeck1 || caso == desconectado || caso == bajandoParaB);
        // The row of decks and mixer does not exist without a connection, so the accessors return
        // null instead of hidden widgets.
        QCOMPARE(c->deck(1) != nullptr, fila);
        QCOMPARE(c->deck(2) != nullptr, fila);
        QCOMPARE(c->mixer() != nullptr, fila);
        QCOMPARE(!c->aviso().isEmpty(), aviso);
        if (aviso)
            QCOMPARE(c->aviso(), QStringLiteral("Con el plugin 1.2.7 se ven los decks y funcionan Play, SYNC y soltar en el "
                                                "plato; el resto de los controles llega con el 1.2.8."));
        // Without the plugin manager the placeholder's place stays empty.
        QVERIFY(!c->sinPuente());
        if (caso == bajandoParaB)
            QCOMPARE(c->deck(2)->plato()->bajando(), QStringLiteral("Tema que baja"));
        if (caso == soloDeck1) {
            QCOMPARE(c->deck(2)->titulo(), QStringLiteral("Deck vacío · arrastra una canción aquí"));
            QVERIFY(!c->deck(2)->transporte(QStringLiteral("play"))->isEnabled());
        }
        // Indexed by the case number, so its order must match the Consola enum entry by entry.
        const char* nombres[] = {"consola_13_sonando", "consola_127", "consola_desconectada", "consola_solo_deck1",
                                 "consola_bajando_b"};
        prueba::captura(*m_ventana, QString::fromLatin1(nombres[caso]) + QStringLiteral(".png"));
        // The service is shared by the whole suite, so the held answer is let go here rather than
        // left for cleanup() and the next test.
        m_servicio.soltarRetenidas();
    }

    // At every width the console can take, each shown control lies inside its parent and clear of its
    // shown siblings, the pads read their whole label (or its short form), the rows' titles keep clear
    // of their first pad, and no pad narrows below its height.
    // At every width, as tall as it says it needs in each of its forms (a host short of room hides
    // the waveforms first, then the decks' overviews): nothing is cut or drawn over another piece.
    void consolaEnCadaAncho_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<ConsolaVDJ::Forma>("forma");
        // Five widths by three forms give fifteen rows. The row's name also names its capture, so
        // it has to be unique.
        for (const int w : {640, 1000, 1200, 1440, 1920}) {
            QTest::addRow("%d", w) << w << ConsolaVDJ::Forma::entera;
            QTest::addRow("%d_sin_ondas", w) << w << ConsolaVDJ::Forma::sinOndas;
            QTest::addRow("%d_solo_decks", w) << w << ConsolaVDJ::Forma::soloDecks;
        }
    }
    void consolaEnCadaAncho()
    {
        QFETCH(int, ancho);
        QFETCH(ConsolaVDJ::Forma, forma);
        conectar(Deck::completo);
        auto* c = new ConsolaVDJ(modelos(), *m_vecinos);
        ventana(c, QSize(ancho, 620));
        using Forma = ConsolaVDJ::Forma;
        // Hiding the waveforms saves the same height at each width: 2 * 66 + 2 + 8 = 142. A change
        // to the lanes' height has to be carried over here.
        QCOMPARE(c->altoPara(ancho, Forma::entera) - c->altoPara(ancho, Forma::sinOndas), 2 * 66 + 2 + 8);
        // Each deck is shorter by its overview; the decks alone (the mixer is taller) shorter still.
        const int mini = c->deck(1)->minionda().height() + 8;
        // altoPara() is asked with and without the overview at the deck's real width; the
        // difference must be exactly the overview and its gap of 8.
        for (const int n : {1, 2}) {
            const int w = c->deck(n)->width();
            QCOMPARE(c->deck(n)->altoPara(w, true) - c->deck(n)->altoPara(w, false), mini);
        }
        QVERIFY(c->altoPara(ancho, Forma::soloDecks) < c->altoPara(ancho, Forma::sinOndas));
        const QList<Forma> formas{Forma::entera, Forma::sinOndas, Forma::soloDecks};
        // Measured before the form is switched. If the answers changed with the form shown, a host
        // choosing a form by height could flip back and forth between two of them.
        QList<int> antes;
        for (const Forma f : formas)
            antes << c->altoPara(ancho, f);
        c->setForma(forma);
        // What each form takes does not depend on the form shown.
        QList<int> despues;
        for (const Forma f : formas)
            despues << c->altoPara(ancho, f);
        QCOMPARE(despues, antes);
        QCOMPARE(c->onda(1).isVisible(), forma == Forma::entera);
        // The overviews survive the loss of the waveforms and go only in the last form.
        QCOMPARE(c->deck(2)->minionda().isVisible(), forma != Forma::soloDecks);
        // The mixer goes with the overviews, and below two decks' room beside it.
        QCOMPARE(c->mixer() != nullptr, forma != Forma::soloDecks && ancho >= 1000);
        // The window gets exactly the height the console asks for, so a figure that is too small
        // shows up as overlaps or cut pieces in the checks below.
        const int alto = c->altoPara(ancho, forma);
        c->setGeometry(0, 0, ancho, alto);
        m_ventana->resize(ancho, alto);
        prueba::ConsolaPrueba::repintar();
        QVERIFY(c->deck(1)->geometry().bottom() <= c->height());
        prueba::ConsolaPrueba::repintar();
        prueba::captura(*m_ventana, QStringLiteral("consola_%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
        const QStringList faltas = prueba::solapes(c);
        // All the overlaps found are joined in the message, so one run tells the whole story for
        // this width and form.
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("; "))));
        for (const int n : {1, 2}) {
            DeckCompleto* d = c->deck(n);
            QVERIFY(d);
            for (const QString& nombre : nombres(*d)) {
                BotonVDJ* b = pad(*d, nombre);
                // The effects' names are VirtualDJ's own and may be long: only theirs may be cut.
                if (!b->isVisible() || nombre.startsWith(u"fx"))
                    continue;
                QVERIFY2(!b->textoVisible().contains(u'…'), qPrintable(nombre + u' ' + b->textoVisible()));
                // Being at least as wide as tall is the narrowest shape a pad may take.
                QVERIFY2(b->width() >= b->height(), qPrintable(nombre));
            }
            // A row's title ends before its first pad.
            FilasDeck& f = d->filas();
            for (QLabel* titulo : f.findChildren<QLabel*>()) {
                const QRect caja(titulo->mapTo(&f, QPoint(0, 0)), titulo->size());
                // Where the text ends is worked out from its font, because the label's box may be
                // wider than its words.
                const int fin = caja.left() + titulo->fontMetrics().horizontalAdvance(titulo->text());
                for (const QString& nombre : f.nombres()) {
                    BotonVDJ* b = f.pad(nombre);
                    const QRect r(b->mapTo(&f, QPoint(0, 0)), b->size());
                    // Only pads that share some height with the title are compared, that is, those
                    // in its own row. If the title's text ends at x = 60, such a pad has to start
                    // at 64 or later.
                    if (b->isVisible() && r.top() < caja.bottom() && r.bottom() > caja.top())
                        QVERIFY2(r.left() >= fin + 4, qPrintable(titulo->text() + u' ' + nombre));
                }
            }
        }
    }

    // Effects are named by VirtualDJ and its plugins, some at length: a name of several words wraps
    // on two lines and reads whole in the narrowest deck; one long word is cut at its end, never in
    // its beginning.
    void efectosLargos_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("entero");
        for (const int w : {640, 1000, 1440}) {
            QTest::addRow("%d dos palabras", w) << w << QStringLiteral("Reverb Freeze") << true;
            QTest::addRow("%d mayúsculas", w) << w << QStringLiteral("BeatGrid Flanger") << true;
            QTest::addRow("%d tres palabras", w) << w << QStringLiteral("Echo Out Filter") << true;
            // A single word offers no place to wrap, so this is the row where a cut is expected.
            QTest::addRow("%d una palabra larga", w) << w << QStringLiteral("Hyperspiralizerdoppler") << false;
        }
    }
    void efectosLargos()
    {
        QFETCH(int, ancho);
        QFETCH(QString, nombre);
        QFETCH(bool, entero);
        // Only the name in slot 1 is swapped. The JSON values are copies, so the change is put
        // back level by level: effect, array, deck.
        QJsonObject a = deckA(Deck::completo);
        QJsonArray efectos = a.value(QStringLiteral("efectos")).toArray();
        QJsonObject fx = efectos.at(0).toObject();
        fx.insert(QStringLiteral("nombre"), nombre);
        efectos.replace(0, fx);
        a.insert(QStringLiteral("efectos"), efectos);
        conectar(QStringLiteral("1.3.0"), {a, PluginVDJFalso::conMezclador(PluginVDJFalso::deck(2))});
        auto* c = new ConsolaVDJ(modelos(), *m_vecinos);
        ventana(c, QSize(ancho, 620));
        prueba::ConsolaPrueba::repintar();
        // This local hides the helper pad() for the rest of the function.
        BotonVDJ* pad = c->deck(1)->filas().pad(QStringLiteral("fx1"));
        QString visto = pad->textoVisible();
        prueba::captura(*pad, QStringLiteral("fx_%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
        // One line break at most, which means two lines at most.
        QVERIFY2(visto.count(u'\n') <= 1, qPrintable(visto));
        // The hint starts with the full name, so a name cut on the pad can still be read there.
        QVERIFY2(pad->toolTip().startsWith(nombre), qPrintable(pad->toolTip()));
        if (entero) {
            // A wrap puts a line break where the space was, so both are removed before comparing:
            // "Reverb" over "Freeze" becomes "ReverbFreeze" on each side.
            QCOMPARE(visto.remove(u'\n').remove(u' '), QString(nombre).remove(u' '));
        } else {
            QVERIFY2(visto.endsWith(u'…'), qPrintable(visto));
            // Without its final ellipsis the visible text must be a prefix of the name. The size
            // check below asks for four characters, so at least three letters remain beside the
            // ellipsis.
            QVERIFY2(nombre.startsWith(visto.chopped(1)), qPrintable(visto));
            QVERIFY(visto.size() >= 4);
        }
    }

    // The plugin manager's placeholder stands in for the row while the plugin does not answer, and
    // gives way to the decks once it does.
    void sinPuenteSigueLaConexion()
    {
        // Stands in for the plugin manager and labels each placeholder with the size it was asked
        // for, which makes the console's choice readable from the test.
        struct Falso final : EstadosSinPuente
        {
            QWidget* crearEstadoSinPuente(bool grande, QWidget* padre) override
            {
                return new QLabel(grande ? QStringLiteral("grande") : QStringLiteral("chico"), padre);
            }
        } falso;
        // Connected before the console is built, so the placeholder is there from the start.
        m_vecinos->sinPuente.conectar(&falso);
        auto* c = new ConsolaVDJ(modelos(), *m_vecinos);
        ventana(c, QSize(1500, 620));
        QVERIFY(c->sinPuente());
        QCOMPARE(qobject_cast<QLabel*>(c->sinPuente())->text(), QStringLiteral("grande"));
        QVERIFY(c->sinPuente()->isVisible());
        QVERIFY(!c->deck(1));
        // Here the connection comes after the console is on screen, so the decks must appear from
        // a change of state and not from construction.
        conectar(Deck::completo);
        // The placeholder is hidden and not destroyed at this moment; the console still returns
        // it.
        QVERIFY(!c->sinPuente()->isVisible());
        QVERIFY(c->deck(1));
        QCOMPARE(c->deck(1)->titulo(), QStringLiteral("Uno"));
    }

    // Closing the console while its questions and a seek are open takes them along and sends nothing.
    void cerrarConPreguntasAbiertas()
    {
        conectar(Deck::sonando);
        auto* c = new ConsolaVDJ(modelos(), *m_vecinos);
        ventana(c, QSize(1500, 620));
        DeckCompleto* a = c->deck(1);
        QTest::mouseClick(a->transporte(QStringLiteral("eject")), Qt::LeftButton);
        // Guarded pointers, because the boxes are expected to disappear with the window and a raw
        // pointer could not show that.
        QPointer<QMessageBox> expulsar = a->alerta();
        QVERIFY(expulsar);
        // A file dropped on deck A's platter asks too.
        const QString ruta = e->hogar->ruta() + QStringLiteral("/otro.mp3");
        prueba::escribir(ruta, "ID3");
        QMimeData datos;
        datos.setUrls({QUrl::fromLocalFile(ruta)});
        PlatoVDJ* plato = a->plato();
        // The enter event goes before the drop, in the order of a real drag. Deck A is playing, so
        // the drop opens a question instead of loading.
        QDragEnterEvent entra(plato->rect().center(), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(plato, &entra);
        QDropEvent suelta(plato->rect().center(), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(plato, &suelta);
        QPointer<QMessageBox> cargar = plato->destino().alerta();
        QVERIFY(cargar);
        // And a seek is held on deck A's overview.
        Adelantar* mini = a->minionda().adelantar();
        // Three quarters along the overview. The button is pressed and never released, so the seek
        // has a destination but has not been carried out.
        const QPointF punto(mini->width() * 0.75, mini->height() / 2.0);
        QMouseEvent pulsa(QEvent::MouseButtonPress, punto, mini->mapToGlobal(punto), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(mini, &pulsa);
        QVERIFY(mini->destino().has_value());
        // Closes everything at once with two questions unanswered and the button still down, which
        // is the situation under test.
        m_ventana.reset();
        QCoreApplication::processEvents();
        QVERIFY(!expulsar);
        QVERIFY(!cargar);
        asentar();
        // Ejecting, loading and seeking were all begun, and none may reach the plugin.
        QCOMPARE(controles(), QStringList());
    }
};

// QTEST_MAIN creates the QApplication that qApp and the widgets need. The moc include is required
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstDeckCompleto)
#include "tst_deckcompleto.moc"
