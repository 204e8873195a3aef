/*
 * Drives a strip of deck cards, pane switches, recording controls and a look-through eye, and
 * reads its widgets, stored settings and sent commands back. Tests that only look at the display
 * pass a state report to mostrar(); those that follow commands start with conectar() and read what
 * the fake plugin received once asentar() has returned. Several tests build a card or the eye
 * alone, without the strip. Settings that shape the strip are stored before crear() builds it, and
 * init() and cleanup() renew the bench around each test.
 */
#include "app/claves.h"
#include "companion/ancho/franjadecks.h"
#include "companion/ancho/ojomirar.h"
#include "companion/ancho/tarjetadeck.h"
#include "console/vistas/pastillakey.h"
#include "console/vistas/restavdj.h"
#include "console/vistas/vucapas.h"
#include "support/captura.h"
#include "support/esperar.h"
#include "support/gestos_falsos.h"
#include "support/notas.h"
#include "support/puntero_falso.h"
#include "tracks/lineatexto.h"
#include "ui/apariencia.h"
#include "banco_ancho.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include <algorithm>

using namespace std::chrono_literals;

// The deck strip and its cards over the real bridge and companion mode: what they show for each
// bridge state and setting, and the commands they send to the fake plugin.
class TstFranjaDecks : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoAncho> b;
    // Declared between the bench and the strip, so implicit destruction follows the same order as
    // cleanup(): the strip first, the bench last.
    std::unique_ptr<GestosFalsos> m_gestos;
    std::unique_ptr<NotasVistas> m_notas;
    std::unique_ptr<FranjaDecks> m_franja;
    // Counts the calls of the folders callback handed to the strip, and starts from 0 in each
    // test.
    int m_carpetas = 0;

    // Valid only after crear(): until then m_franja is null and there is nothing to dereference.
    FranjaDecks& f() { return *m_franja; }
    Preferencias& prefs() { return b->prefs(); }

    // Called by the tests rather than by init(), because many of them must store settings or
    // connect the plugin before the strip exists. A failed check in here returns only from this
    // helper; the calling test goes on.
    void crear()
    {
        // The values are matched by position, so they must follow the order in which Modelos
        // declares its members.
        FranjaDecks::Modelos m{b->puente(), b->modo, prefs(), b->estado(), b->cola, b->arrastre,
                               b->banco.nucleo.avisos, b->vdj.vivo, b->latido, nullptr,
                               [this] { ++m_carpetas; }};
        m_franja = std::make_unique<FranjaDecks>(m);
        m_franja->resize(1200, 50);
        m_franja->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_franja.get()));
    }
    // Songs that just came on a deck fade in: pictures wait for them.
    void capturar(const QString& nombre)
    {
        // Waits for the cards one after another; a strip without cards goes straight to the
        // picture.
        for (TarjetaDeck* t : f().tarjetas())
            QTRY_VERIFY(!t->fundiendo());
        prueba::captura(f(), nombre);
    }
    // The order is folders, list, side, decks. vistos() writes its digits in that order and the
    // strip's switches are numbered the same way, 0 to 3.
    void paneles(bool c, bool l, bool s, bool d)
    {
        prefs().fijar(claves::compaVerCarpetas, c);
        prefs().fijar(claves::compaVerLista, l);
        prefs().fijar(claves::compaVerSide, s);
        prefs().fijar(claves::compaVerDecks, d);
    }
    // Reads the stored settings, not the widgets, so it tells what a click or key really saved.
    // "0101" means that the list and the decks show while folders and side are hidden.
    QString vistos() const
    {
        QString r;
        for (const Clave<bool>* c : {&claves::compaVerCarpetas, &claves::compaVerLista, &claves::compaVerSide,
                                     &claves::compaVerDecks})
            r += b->prefs().valor(*c) ? u'1' : u'0';
        return r;
    }
    // Without a value both keys stay out of the report, which is not the same as a recording that
    // is off; the time is then ignored. The report is taken by value, so the caller's object stays
    // as it was.
    static QJsonObject conGrabacion(QJsonObject e, std::optional<bool> grabando, const QString& tiempo = {})
    {
        if (grabando) {
            e.insert(QStringLiteral("grabando"), *grabando);
            e.insert(QStringLiteral("grabTiempo"), tiempo);
        }
        return e;
    }
    // Deck 1 plays with a tempo and a key, deck 2 is loaded but stopped and has no key: enough to
    // tell the playing deck from the other.
    static QJsonObject dosDecks()
    {
        return BancoAncho::estadoDe({BancoAncho::deck(1, QStringLiteral("Uno"), true, true, 127.96, QStringLiteral("8A")),
                                     BancoAncho::deck(2, QStringLiteral("Dos"), true, false)});
    }
    // Every reading the card shows lies whole inside it, right of the song's first letters.
    static void sinRecortes(const TarjetaDeck& t)
    {
        // With no track loaded the block of readings is hidden and there is nothing to measure.
        if (!t.lecturas()->isVisibleTo(&t))
            return;
        // The left bound in the check is 8 + 22 + 8 + 44 = 82 px, so on a card 320 px wide the
        // readings must lie between 82 and 312.
        const QRect lecturas = t.lecturas()->geometry();
        QVERIFY2(lecturas.right() <= t.width() - 8 && lecturas.left() >= 8 + 22 + 8 + 44,
                 qPrintable(QStringLiteral("lecturas %1..%2 en %3").arg(lecturas.left()).arg(lecturas.right()).arg(t.width())));
        for (const QWidget* w : std::initializer_list<const QWidget*>{t.key(), t.tempo(), t.estado(), t.resta(),
                                                                     t.marcaMaster()})
            if (w->isVisibleTo(&t)) {
                // A reading's geometry is relative to the block that holds it, so the block's
                // rectangle is moved to the origin before the comparison.
                QVERIFY2(QRect(QPoint(), lecturas.size()).contains(w->geometry()),
                         qPrintable(QStringLiteral("%1 recortado a %2").arg(QLatin1String(w->metaObject()->className())).arg(t.width())));
                // Lying inside the block is not enough: a reading squeezed below its size hint
                // would still cut its own text.
                QCOMPARE(w->width(), w->sizeHint().width());
            }
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*static_cast<QApplication*>(QCoreApplication::instance())); }

    void init()
    {
        b = std::make_unique<BancoAncho>();
        // A failed check in init() makes QtTest skip the test function, so no test runs without a
        // listening plugin.
        QVERIFY(b->vdj.escucha);
        // The queue's load is over before the test starts, so its result cannot arrive between two
        // checks.
        QVERIFY(prueba::terminar(b->cola.esperarCarga()));
        m_gestos = std::make_unique<GestosFalsos>();
        m_notas = std::make_unique<NotasVistas>(b->vdj.avisos);
        m_carpetas = 0;
    }
    void cleanup()
    {
        // The strip was handed the bench's parts, so it has to go before them.
        m_franja.reset();
        m_notas.reset();
        m_gestos.reset();
        // A pending save of the queue finishes while the queue still exists; only then is the
        // bench closed and destroyed.
        QVERIFY(prueba::terminar(b->cola.esperarGuardado()));
        b->cerrar();
        b.reset();
    }

    // --- Cards -----------------------------------------------------------------------------------

    void tarjetaVista_data()
    {
        // The deck and the master flag go in; the other columns are what the card must show. An
        // empty tempo or key means that the reading is hidden.
        QTest::addColumn<QJsonObject>("deck");
        QTest::addColumn<bool>("master");
        QTest::addColumn<QString>("letra");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("lecturas");
        QTest::addColumn<QString>("tempo");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("resta");

        // An empty deck shows a dash for its title and no readings at all.
        const QJsonObject vacio = PluginVDJFalso::deck(1);
        QTest::newRow("vacío") << vacio << false << "A" << "—" << false << "" << "" << false;
        // Decks 1 and 2 are lettered A and B, while 3 and 4 keep their numbers. The tempo comes
        // from the bench's default deck, as none is given here.
        QTest::newRow("cargado y parado") << BancoAncho::deck(2, QStringLiteral("Dos"), true, false) << false << "B"
                                          << "Dos" << true << "124.0" << "" << true;
        // The tempo is rounded to one decimal that is always written: 127.96 gives "128.0".
        QTest::newRow("redondeo") << BancoAncho::deck(1, QStringLiteral("Uno"), true, true, 127.96, QStringLiteral("8A"))
                                  << true << "A" << "Uno" << true << "128.0" << "8A" << true;
        // A tempo of 0 counts as unknown and hides only that reading; the time left stays.
        QTest::newRow("deck 3 sin tempo") << BancoAncho::deck(3, QStringLiteral("Tres"), true, true, 0) << false << "3"
                                          << "Tres" << true << "" << "" << true;
        // With a length of 0 no time left can be told, so that reading goes while the tempo stays.
        QTest::newRow("sin largo") << BancoAncho::deck(4, QStringLiteral("Cuatro"), true, false, 90, {}, 0) << false
                                   << "4" << "Cuatro" << true << "90.0" << "" << false;
        // A title alone does not make a loaded track: the words show, but the readings stay
        // hidden.
        QJsonObject soloTitulo = PluginVDJFalso::deck(2, QStringLiteral("Nombre"));
        QTest::newRow("título sin archivo") << soloTitulo << false << "B" << "Nombre" << false << "" << "" << false;
    }
    void tarjetaVista()
    {
        QFETCH(QJsonObject, deck);
        QFETCH(bool, master);
        // The deck goes through a whole JSON report and its parser, so the card receives the same
        // kind of value that a parsed report gives.
        QJsonObject e = BancoAncho::estadoDe({deck});
        const std::optional<EstadoVDJ> estado = EstadoVDJ::fromJson(e);
        QVERIFY(estado);
        TarjetaDeck t(b->puente(), b->vdj.vivo, b->latido);
        t.resize(320, 44);
        t.poner(estado->decks.first(), master);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QFETCH(QString, letra);
        QCOMPARE(t.visto().letra, letra);
        QFETCH(QString, titulo);
        QCOMPARE(t.titulo()->texto(), titulo);
        QFETCH(bool, lecturas);
        QCOMPARE(t.lecturas()->isVisible(), lecturas);
        // The level bar only while a track is loaded.
        QCOMPARE(t.vu()->isVisible(), t.lecturas()->isVisible());
        QFETCH(QString, tempo);
        QCOMPARE(t.tempo()->text(), tempo);
        // isVisibleTo() asks whether the label would show with the card, leaving out whether the
        // card's window is on screen.
        QCOMPARE(t.tempo()->isVisibleTo(&t), !tempo.isEmpty() && t.lecturas()->isVisible());
        QFETCH(QString, key);
        QCOMPARE(t.key()->isVisibleTo(&t), !key.isEmpty());
        // The key's value matters only while it shows; what a hidden key holds is not checked.
        if (!key.isEmpty())
            QCOMPARE(t.key()->key(), key);
        QFETCH(bool, resta);
        QCOMPARE(t.resta()->isVisibleTo(&t), resta);
        // The master mark needs both: the deck is the master and its readings are up.
        QCOMPARE(t.marcaMaster()->isVisibleTo(&t), master && t.lecturas()->isVisible());
        QTRY_VERIFY(!t.fundiendo());
        prueba::captura(t, QStringLiteral("tarjetadeck-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
    }

    // A report that changes nothing the card shows redraws nothing.
    void tarjetaSoloLoQueCambia()
    {
        const std::optional<EstadoVDJ> e = EstadoVDJ::fromJson(dosDecks());
        QVERIFY(e);
        TarjetaDeck t(b->puente(), b->vdj.vivo, b->latido);
        // Only differences from this starting count are checked, whatever building the card may
        // have added to it.
        const int antes = t.cambios();
        // A copy that is altered step by step and handed back to the card plays the part of
        // successive reports.
        DeckVDJ d = e->decks.first();
        t.poner(d, true);
        QCOMPARE(t.cambios(), antes + 1);
        // A file loaded on the empty deck comes in with a fade.
        QVERIFY(t.fundiendo());
        QTRY_VERIFY(!t.fundiendo());
        // The position moves on with nearly every report of a playing deck. It must not count as a
        // change, so the counter stays at antes + 1.
        d.posicion += 3;
        t.poner(d, true);
        QCOMPARE(t.cambios(), antes + 1);
        // Losing the master role is one change, even though the mark then takes a while to go.
        t.poner(d, false);
        QCOMPARE(t.cambios(), antes + 2);
        // "MASTER" fades out before it leaves the row.
        QTRY_VERIFY(!t.marcaMaster()->isVisibleTo(&t));
        // The song is the same, so only the mark moved and no song fade may have started.
        QVERIFY(!t.fundiendo());
        // Another file under the same title brings the song in with a fade.
        d.ruta = QStringLiteral("/m/otra.mp3");
        t.poner(d, false);
        QVERIFY(t.fundiendo());
        QTRY_VERIFY(!t.fundiendo());
    }

    // The master marks and the play state move over 0.12 s and end where the report says.
    void tarjetaAnima_data()
    {
        // The two "Antes" columns make the first report, the other two the second. Together the
        // rows cover each mark alone, both at once and neither.
        QTest::addColumn<bool>("masterAntes");
        QTest::addColumn<bool>("suenaAntes");
        QTest::addColumn<bool>("master");
        QTest::addColumn<bool>("suena");
        QTest::newRow("pasa a master") << false << true << true << true;
        QTest::newRow("deja de ser master") << true << true << false << true;
        QTest::newRow("arranca") << false << false << false << true;
        QTest::newRow("para") << true << true << true << false;
        QTest::newRow("ambos") << false << false << true << true;
        QTest::newRow("nada cambia") << true << false << true << false;
    }
    void tarjetaAnima()
    {
        QFETCH(bool, masterAntes);
        QFETCH(bool, suenaAntes);
        QFETCH(bool, master);
        QFETCH(bool, suena);
        // Both reports carry the same deck and song, so the second differs only in the play state
        // and brings no song fade of its own.
        const auto deckQue = [](bool s) {
            return EstadoVDJ::fromJson(BancoAncho::estadoDe({BancoAncho::deck(1, QStringLiteral("Uno"), true, s)}))
                ->decks.first();
        };
        TarjetaDeck t(b->puente(), b->vdj.vivo, b->latido);
        t.resize(320, 44);
        t.poner(deckQue(suenaAntes), masterAntes);
        // The first report may itself set the marks moving. They must rest at exactly 0 or 1
        // before the second one comes.
        QTRY_VERIFY(!t.animando());
        QCOMPARE(t.brilloMaster(), masterAntes ? 1.0 : 0.0);
        QCOMPARE(t.sonar(), suenaAntes ? 1.0 : 0.0);
        // Lists the card's running animations, whatever they belong to, by searching its child
        // objects.
        const auto enMarcha = [&t] {
            QList<const QVariantAnimation*> r;
            for (const QVariantAnimation* a : t.findChildren<QVariantAnimation*>()) {
                if (a->state() == QAbstractAnimation::Running)
                    r << a;
            }
            return r;
        };
        // Whatever still runs from the first report is noted here, so that the loop below counts
        // only what the second one starts.
        const auto antes = enMarcha();
        t.poner(deckQue(suena), master);
        const bool cambia = master != masterAntes || suena != suenaAntes;
        QCOMPARE(t.animando(), cambia);
        // Right after the report the glow must still have its old value: it moves from there
        // instead of jumping. For a card that becomes master it reads 0.0 here and 1.0 at the end.
        if (master != masterAntes)
            QCOMPARE(t.brilloMaster(), masterAntes ? 1.0 : 0.0);
        // Over 0.12 s as the animations that start count it: on a busy machine Qt's animation clock
        // may begin a tick before the wall clock does, so the time gone by proves nothing.
        int empezadas = 0;
        for (const QVariantAnimation* a : enMarcha()) {
            if (!antes.contains(a)) {
                QCOMPARE(a->duration(), 120);
                ++empezadas;
            }
        }
        // Without this the loop could pass by finding no new animation at all. With nothing
        // changed, none may start.
        QCOMPARE(empezadas > 0, cambia);
        QTRY_VERIFY(!t.animando());
        QCOMPARE(t.brilloMaster(), master ? 1.0 : 0.0);
        QCOMPARE(t.sonar(), suena ? 1.0 : 0.0);
        // At the end the mark of a card that is no longer master is really hidden, not just
        // transparent.
        QCOMPARE(t.marcaMaster()->isVisibleTo(&t), master);
    }

    // Another file on the deck: the old song keeps its words while it fades out, the new one fades in.
    void tarjetaCruzaCanciones()
    {
        const std::optional<EstadoVDJ> e = EstadoVDJ::fromJson(dosDecks());
        QVERIFY(e);
        TarjetaDeck t(b->puente(), b->vdj.vivo, b->latido);
        t.resize(320, 44);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        DeckVDJ d = e->decks.first();
        t.poner(d, false);
        QTRY_VERIFY(!t.fundiendo());
        // With a single song there is nothing on its way out, so the outgoing block stays hidden
        // once the first fade is over.
        QVERIFY(!t.saliente()->isVisible());
        // Kept to follow this very widget: it leaves with the old song and is expected back for
        // the third one.
        LineaTexto* antes = t.titulo();
        d.ruta = QStringLiteral("/m/otra.mp3");
        d.titulo = QStringLiteral("Otra");
        t.poner(d, false);
        QVERIFY(t.fundiendo());
        QVERIFY(t.saliente()->isVisible());
        QCOMPARE(antes->texto(), QStringLiteral("Uno"));
        // The old title was not copied: the line itself now belongs to the outgoing block, and
        // titulo() names another one.
        QVERIFY(t.saliente()->isAncestorOf(antes));
        QCOMPARE(t.titulo()->texto(), QStringLiteral("Otra"));
        // Halfway: both songs show, one fading into the other.
        QTest::qWait(120);
        prueba::captura(t, QStringLiteral("tarjetadeck-cruce.png"));
        QTRY_VERIFY(!t.fundiendo());
        QVERIFY(!t.saliente()->isVisible());
        QVERIFY(t.titulo()->isVisible());
        // A third file fades in on the block the first one left.
        d.ruta = QStringLiteral("/m/tercera.mp3");
        d.titulo = QStringLiteral("Tercera");
        t.poner(d, false);
        // Two blocks take turns. The first song's line left with the second song and was free
        // again once that fade ended, so the third song reuses it. Code that keeps the pointer
        // from titulo() across a song change may therefore be holding the wrong song.
        QCOMPARE(t.titulo(), antes);
        QCOMPARE(t.titulo()->texto(), QStringLiteral("Tercera"));
        QTRY_VERIFY(!t.fundiendo());
        QVERIFY(!t.saliente()->isVisible());
    }

    // A narrow card gives up "MASTER", then the key, then the time left, then the tempo, and never
    // clips what it keeps; the title gives up its end.
    void tarjetaEstrecha_data()
    {
        // A width of 0 asks the test to find the width by itself, since where each reading drops
        // out depends on the size of the texts.
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("quedan");
        // Readings kept besides the play state, out of MASTER, key, time left and tempo.
        QTest::newRow("ancha") << 420 << 4;
        QTest::newRow("sin master") << 0 << 3;
        QTest::newRow("sin key") << 0 << 2;
        QTest::newRow("solo tempo") << 0 << 1;
        QTest::newRow("mínima") << 0 << 0;
        // Below the card's minimum width the readings may be cut, so this case checks only which
        // ones remain.
        QTest::newRow("menos que mínima") << 90 << 0;
    }
    void tarjetaEstrecha()
    {
        QFETCH(int, ancho);
        QFETCH(int, quedan);
        // A long title, a three-character key, a tempo, a running deck and the master role:
        // everything competes for the same space.
        const std::optional<EstadoVDJ> e = EstadoVDJ::fromJson(BancoAncho::estadoDe(
            {BancoAncho::deck(1, QStringLiteral("Un título bastante largo para una tarjeta estrecha"), true, true, 127.96,
                              QStringLiteral("11B"))}));
        QVERIFY(e);
        TarjetaDeck t(b->puente(), b->vdj.vivo, b->latido);
        t.poner(e->decks.first(), true);
        t.resize(420, 44);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        if (ancho == 0) {
            // The narrowest width that still holds `quedan` readings.
            for (ancho = 420; ancho > 0; --ancho) {
                // Tries one pixel less than the candidate and stops when that loses a reading too
                // many, which leaves ancho at the last width that worked. For three readings, if
                // 300 px still holds three and 299 only two, the loop ends with ancho at 300.
                t.resize(ancho - 1, 44);
                if (t.visto().lecturas && int(t.marcaMaster()->isVisibleTo(&t)) + int(t.key()->isVisibleTo(&t)) +
                                                  int(t.resta()->isVisibleTo(&t)) + int(t.tempo()->isVisibleTo(&t)) <
                                              quedan)
                    break;
            }
            // Any wanted number of readings above zero must be lost before the minimum width is
            // reached; that width is meant for the card with none of them.
            QVERIFY(ancho > t.minimumSizeHint().width() || quedan == 0);
            // The number shown can never fall below 0, so in this case the loop runs down to 0
            // without a break and the minimum width is taken instead.
            if (quedan == 0)
                ancho = t.minimumSizeHint().width();
        }
        t.resize(ancho, 44);
        // The resizing during the search may have come while the song was still fading in; the
        // picture needs it settled.
        QTRY_VERIFY(!t.fundiendo());
        // What stays is always the most needed: tempo, then time left, then key, then MASTER.
        const QList<bool> vistos{t.tempo()->isVisibleTo(&t), t.resta()->isVisibleTo(&t), t.key()->isVisibleTo(&t),
                                 t.marcaMaster()->isVisibleTo(&t)};
        const qsizetype n = vistos.count(true);
        // More than the wanted number may remain, for two readings can drop out at the same pixel.
        // Only the two ends, none and all four, are exact.
        QVERIFY(n >= quedan);
        if (quedan == 0 || quedan == 4)
            QCOMPARE(n, quedan);
        // Forbids gaps in the order of need: with n = 2 the list must read true, true, false,
        // false, that is tempo and time left but neither key nor MASTER.
        QCOMPARE(vistos, (QList<bool>{n > 0, n > 1, n > 2, n > 3}));
        QVERIFY(t.estado()->isVisibleTo(&t));
        if (ancho >= t.minimumSizeHint().width())
            sinRecortes(t);
        // Even the widest case leaves the title less room than it asks for, which shows that the
        // title is what gives way first.
        QVERIFY(t.titulo()->width() < t.titulo()->sizeHint().width());
        prueba::captura(t, QStringLiteral("tarjetadeck-estrecha-%1.png").arg(ancho));
    }

    // The three entries are always listed, in the same order; the deck's state only changes the
    // first text and which of them can be used.
    void tarjetaMenu_data()
    {
        QTest::addColumn<bool>("cargado");
        QTest::addColumn<bool>("suena");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QList<bool>>("activos");
        QTest::newRow("parado") << true << false << QStringList{QStringLiteral("▶︎ Play"), QStringLiteral("Sync"), QStringLiteral("⏏ Expulsar")}
                                << QList<bool>{true, true, true};
        // A playing deck cannot be started again nor ejected, so only Sync stays enabled and the
        // first entry says why it is off.
        QTest::newRow("sonando") << true << true << QStringList{QStringLiteral("Ya suena"), QStringLiteral("Sync"), QStringLiteral("⏏ Expulsar")}
                                 << QList<bool>{false, true, false};
        QTest::newRow("vacío") << false << false << QStringList{QStringLiteral("▶︎ Play"), QStringLiteral("Sync"), QStringLiteral("⏏ Expulsar")}
                               << QList<bool>{false, false, false};
    }
    void tarjetaMenu()
    {
        QFETCH(bool, cargado);
        QFETCH(bool, suena);
        const std::optional<EstadoVDJ> e =
            EstadoVDJ::fromJson(BancoAncho::estadoDe({BancoAncho::deck(2, QStringLiteral("Dos"), cargado, suena)}));
        QVERIFY(e);
        TarjetaDeck t(b->puente(), b->vdj.vivo, b->latido);
        // The card is never shown and the plugin never connected, so the texts and the enabled
        // entries follow from the deck alone.
        t.poner(e->decks.first(), false);
        QMenu menu;
        t.llenarMenu(menu);
        QStringList vistos;
        QList<bool> activados;
        for (QAction* a : menu.actions()) {
            vistos << a->text();
            activados << a->isEnabled();
        }
        QFETCH(QStringList, textos);
        QCOMPARE(vistos, textos);
        QFETCH(QList<bool>, activos);
        QCOMPARE(activados, activos);
    }

    // Play, Sync and eject of a card reach the plugin for that card's deck.
    void tarjetaMandaAlPlugin()
    {
        // Deck 3 sits at index 1 of the strip, so a command that carried the card's position
        // instead of its deck number would be noticed.
        QVERIFY(b->conectar(BancoAncho::estadoDe(
            {PluginVDJFalso::conMezclador(BancoAncho::deck(1, QStringLiteral("Uno"), true, true)),
             PluginVDJFalso::conMezclador(BancoAncho::deck(3, QStringLiteral("Tres"), true, false))})));
        crear();
        QCOMPARE(f().tarjetas().size(), 2);
        TarjetaDeck* tres = f().tarjetas().at(1);
        QCOMPARE(tres->deck().deck, 3);
        for (const QString& accion : {QStringLiteral("play"), QStringLiteral("sync")}) {
            QMenu menu;
            tres->llenarMenu(menu);
            const QList<QAction*> acciones = menu.actions();
            // Entries are picked by position: 0 is play, 1 is sync and, further down, 2 is eject.
            // The order is the one tarjetaMenu() checks.
            acciones.at(accion == QStringLiteral("play") ? 0 : 1)->trigger();
            // The commands travel to the fake plugin, so they are read only after asentar() has
            // returned.
            QCOMPARE(b->vdj.asentar(), 0);
            const QList<QJsonObject> enviados = b->comandos(accion);
            QCOMPARE(enviados.size(), 1);
            QCOMPARE(enviados.first().value(QStringLiteral("deck")).toInt(), 3);
            // No file goes with the command: it acts on what the deck already holds. A missing key
            // and an empty string read the same here.
            QCOMPARE(enviados.first().value(QStringLiteral("ruta")).toString(), QString());
        }
        QMenu menu;
        tres->llenarMenu(menu);
        menu.actions().at(2)->trigger();
        QCOMPARE(b->vdj.asentar(), 0);
        // Eject does not travel as an action with a name of its own. It is recognised by its verb,
        // so the list of received commands is searched for it.
        QList<QJsonObject> controles;
        for (const QJsonObject& c : b->vdj.plugin.comandos())
            if (c.value(QStringLiteral("verbo")).toString() == QStringLiteral("unload"))
                controles << c;
        QCOMPARE(controles.size(), 1);
        QCOMPARE(controles.first().value(QStringLiteral("deck")).toInt(), 3);
    }

    void tiempoGrabacion_data()
    {
        QTest::addColumn<QString>("tiempo");
        QTest::newRow("con tiempo") << "01:02:03";
        QTest::newRow("vacío") << "";
    }
    void tiempoGrabacion()
    {
        QFETCH(QString, tiempo);
        TiempoGrabacion t(b->vdj.vivo);
        // The label exists before the report arrives, so it has to take the new time from the live
        // state by itself.
        b->mostrar(conGrabacion(dosDecks(), true, tiempo));
        // An empty time leaves the word with its trailing space, as the two are simply joined.
        QCOMPARE(t.text(), QStringLiteral("Grabando ") + tiempo);
    }

    // --- Pane switches -----------------------------------------------------------------------------

    void alternadores_data()
    {
        // The digits stand for folders, list, side and decks; boton counts the switches in the
        // same order, and pitidos is how many beeps the click gives.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<int>("pitidos");
        // Folders and side remain, so the list may go: "1111" becomes "1011".
        QTest::newRow("esconder lista con tres") << "1111" << 1 << "1011" << 0;
        // The decks do not count as a remaining pane. The list is the last of the other three, so
        // the click beeps and changes nothing.
        QTest::newRow("esconder la única lista") << "0101" << 1 << "0101" << 1;
        QTest::newRow("mostrar carpetas") << "0101" << 0 << "1101" << 0;
        QTest::newRow("esconder el único side") << "0011" << 2 << "0011" << 1;
        // The decks can be hidden at any time, even when a single other pane shows.
        QTest::newRow("decks siempre libres") << "0101" << 3 << "0100" << 0;
        QTest::newRow("decks de vuelta") << "0100" << 3 << "0101" << 0;
    }
    void alternadores()
    {
        QFETCH(QString, antes);
        // The panes are stored before the strip is built, so it starts in the state under test.
        paneles(antes[0] == u'1', antes[1] == u'1', antes[2] == u'1', antes[3] == u'1');
        crear();
        QFETCH(int, boton);
        QTest::mouseClick(f().alternadores().at(boton), Qt::LeftButton);
        QFETCH(QString, despues);
        QCOMPARE(vistos(), despues);
        QFETCH(int, pitidos);
        QCOMPARE(b->pitido.veces, pitidos);
        // The strip's height depends on the last digit alone: it shrinks as soon as the deck pane
        // goes.
        QCOMPARE(f().height(), despues[3] == u'1' ? FranjaDecks::kAltoConDecks : FranjaDecks::kAltoSinDecks);
    }

    // Ctrl+2 with only the list beeps; Ctrl+1 shows the folders, and Ctrl+2 then hides the list.
    void atajos()
    {
        paneles(false, true, false, true);
        crear();
        // Qt runs a window's shortcuts only while that window is active, so without this the keys
        // would do nothing.
        QApplication::setActiveWindow(m_franja.get());
        QTest::keyClick(m_franja.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(vistos(), QStringLiteral("0101"));
        QCOMPARE(b->pitido.veces, 1);
        QTest::keyClick(m_franja.get(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(vistos(), QStringLiteral("1101"));
        QTest::keyClick(m_franja.get(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(vistos(), QStringLiteral("1001"));
        QTest::keyClick(m_franja.get(), Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(vistos(), QStringLiteral("1000"));
        QCOMPARE(f().height(), FranjaDecks::kAltoSinDecks);
        // Still the one beep from the first key: none of the later keys was refused.
        QCOMPARE(b->pitido.veces, 1);
    }

    // --- Requests badge --------------------------------------------------------------------------

    void insignia_data()
    {
        // The badge needs three things at once: the side panel closed, the requests page open and
        // a count above 0. Each of the last three rows takes one of them away.
        QTest::addColumn<bool>("verSide");
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<int>("nuevas");
        QTest::addColumn<bool>("visible");
        QTest::newRow("side cerrado con nuevas") << false << true << 3 << true;
        QTest::newRow("side abierto") << true << true << 3 << false;
        QTest::newRow("página cerrada") << false << false << 3 << false;
        QTest::newRow("sin nuevas") << false << true << 0 << false;
    }
    void insignia()
    {
        QFETCH(bool, verSide);
        paneles(true, true, verSide, true);
        crear();
        QFETCH(bool, abierto);
        b->estado().setPeticionesAbierto(abierto);
        QFETCH(int, nuevas);
        // Set after crear(), because the flash answers to a change of the count that happens while
        // the strip exists.
        b->estado().setPeticionesNuevas(nuevas);
        QFETCH(bool, visible);
        QCOMPARE(f().insignia()->isVisible(), visible);
        // A change of the count flashes while the side panel is closed, even with the badge hidden.
        QCOMPARE(f().destello(), !verSide && nuevas > 0);
        if (visible)
            QCOMPARE(f().insignia()->text(), QStringLiteral("🙋 %1").arg(nuevas));
    }

    void insigniaDestellaYAbre()
    {
        paneles(true, true, false, true);
        b->estado().setPeticionesAbierto(true);
        crear();
        QVERIFY(!f().destello());
        // 0.35 is the badge's brightness at rest and 0.9 the peak of the flash; the checks below
        // follow it up and back.
        QCOMPARE(f().brilloInsignia(), 0.35);
        b->estado().setPeticionesNuevas(2);
        QVERIFY(f().destello());
        // The fill brightens over 0.35 s, holds, and dims back over 0.5 s once the flash ends.
        QVERIFY(f().brilloInsignia() < 0.9);
        QTRY_COMPARE(f().brilloInsignia(), 0.9);
        QVERIFY(f().destello());
        // The flash counts as over when the dimming begins, not when it ends, so the next line
        // still finds the brightness above its resting value.
        QTRY_VERIFY(!f().destello());
        QVERIFY(f().brilloInsignia() > 0.35);
        QTRY_COMPARE(f().brilloInsignia(), 0.35);
        // A fall that stays above 0 flashes too.
        b->estado().setPeticionesNuevas(1);
        QVERIFY(f().destello());
        capturar(QStringLiteral("franjadecks-insignia.png"));
        // One click stores both settings, the open panel and its page. With the panel open the
        // badge has no reason left to show and hides.
        QTest::mouseClick(f().insignia(), Qt::LeftButton);
        QVERIFY(prefs().valor(claves::compaVerSide));
        QCOMPARE(prefs().valor(claves::compaSide), QStringLiteral("Peticiones"));
        QVERIFY(!f().insignia()->isVisible());
    }

    // --- Deck area -------------------------------------------------------------------------------

    void areaDecks_data()
    {
        // Cards need the browser cover mode, a connection and the deck pane together. The notice
        // is for a missing connection only: the other two rows without cards do not show it.
        QTest::addColumn<QString>("tapar");
        QTest::addColumn<bool>("verDecks");
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<int>("tarjetas");
        QTest::addColumn<bool>("placa");
        QTest::newRow("navegador conectado") << "navegador" << true << true << 4 << false;
        QTest::newRow("todo conectado") << "todo" << true << true << 0 << false;
        QTest::newRow("sin conexión") << "navegador" << true << false << 0 << true;
        QTest::newRow("decks apagados") << "libre" << false << true << 0 << false;
    }
    void areaDecks()
    {
        QFETCH(QString, tapar);
        // Stored before crear(), so the strip is already built in this cover mode when the report
        // arrives.
        prefs().fijar(claves::companeroTapar, tapar);
        QFETCH(bool, verDecks);
        paneles(true, true, true, verDecks);
        crear();
        QFETCH(bool, conectado);
        if (conectado) {
            // Deck 3 plays and is audible while the master (1) is stopped: deck 3 is the master.
            b->mostrar(BancoAncho::estadoDe({BancoAncho::deck(1, QStringLiteral("Uno"), true, false),
                                             BancoAncho::deck(2, QStringLiteral("Dos"), true, false),
                                             BancoAncho::deck(3, QStringLiteral("Tres"), true, true),
                                             BancoAncho::deck(4, QString(), false, false)}));
        }
        QFETCH(int, tarjetas);
        QCOMPARE(f().tarjetas().size(), tarjetas);
        // The two drop zones come and go with the cards.
        QCOMPARE(f().zonaA()->isVisible(), tarjetas > 0);
        QCOMPARE(f().zonaB()->isVisible(), tarjetas > 0);
        QFETCH(bool, placa);
        QCOMPARE(f().placa()->isVisibleTo(&f()), placa);
        // The setting turned into 1 or 0 picks one of the two heights: shown gives kAltoConDecks *
        // 1 + kAltoSinDecks * 0. Neither the connection nor the number of cards has a say, so the
        // strip keeps its height when the plugin goes away.
        QCOMPARE(f().height(), FranjaDecks::kAltoConDecks * int(prefs().valor(claves::compaVerDecks)) +
                                   FranjaDecks::kAltoSinDecks * int(!prefs().valor(claves::compaVerDecks)));
        QStringList masters;
        for (TarjetaDeck* t : f().tarjetas())
            if (t->master())
                masters << t->visto().letra;
        // Compares the letters on the cards, and deck 3 is labelled with its number. Exactly one
        // card may be marked, or none where there are no cards.
        QCOMPARE(masters, tarjetas ? QStringList{QStringLiteral("3")} : QStringList{});
        if (tarjetas) {
            // Qt lays out new widgets through posted events; until these are handled the
            // geometries below would be stale.
            QCoreApplication::processEvents();
            // The cards lie between the two drop zones, in the plugin's order.
            QVERIFY(f().zonaA()->geometry().right() < f().tarjetas().first()->geometry().left());
            QVERIFY(f().tarjetas().last()->geometry().right() < f().zonaB()->geometry().left());
            // An empty deck still gets its card, with a dash for the title.
            QCOMPARE(f().tarjetas().at(3)->titulo()->texto(), QStringLiteral("—"));
            // Four cards in a 1200-point strip: narrow, but nothing they show is cut.
            for (TarjetaDeck* t : f().tarjetas())
                sinRecortes(*t);
        }
        capturar(QStringLiteral("franjadecks-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
    }

    // No deck playing: no card is the master.
    void sinMaster()
    {
        crear();
        b->mostrar(BancoAncho::estadoDe({BancoAncho::deck(1, QStringLiteral("Uno"), true, false),
                                         BancoAncho::deck(2, QStringLiteral("Dos"), true, false)}));
        // The loop below would pass with no cards at all, so their number is checked first.
        QCOMPARE(f().tarjetas().size(), 2);
        for (TarjetaDeck* t : f().tarjetas())
            QVERIFY(!t->master());
    }

    // --- Limiter and recording -------------------------------------------------------------------

    void limitador_data()
    {
        // The first two columns hold JSON values, so that a null text can be told from a string in
        // the report.
        QTest::addColumn<QJsonValue>("limitador");
        QTest::addColumn<QJsonValue>("texto");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("ayuda");
        const QString ayuda = QStringLiteral("El limitador de VirtualDJ está comprimiendo (%1): baja la ganancia o el "
                                             "master. La app solo avisa; no toca el volumen.");
        QTest::newRow("comprimiendo") << QJsonValue(true) << QJsonValue(QStringLiteral("-3 dB")) << true
                                      << ayuda.arg(QStringLiteral("-3 dB"));
        // A missing level does not hide the warning; the help text just has nothing between its
        // parentheses.
        QTest::newRow("sin texto") << QJsonValue(true) << QJsonValue(QJsonValue::Null) << true << ayuda.arg(QString());
        QTest::newRow("tranquilo") << QJsonValue(false) << QJsonValue(QJsonValue::Null) << false << QString();
    }
    void limitador()
    {
        crear();
        QJsonObject e = dosDecks();
        QFETCH(QJsonValue, limitador);
        e.insert(QStringLiteral("limitador"), limitador);
        QFETCH(QJsonValue, texto);
        e.insert(QStringLiteral("limitadorTexto"), texto);
        b->mostrar(e);
        QFETCH(bool, visible);
        QCOMPARE(f().cajaLimitador()->isVisible(), visible);
        if (visible) {
            // The label stays the same whatever the report says; the level goes only into the
            // tooltip of the box around it.
            QCOMPARE(f().limitador()->text(), QStringLiteral("Sonido saturado"));
            QFETCH(QString, ayuda);
            QCOMPARE(f().cajaLimitador()->toolTip(), ayuda);
            capturar(QStringLiteral("franjadecks-limitador.png"));
        }
    }

    void grabar_data()
    {
        // Button and pill exclude each other: at most one of them shows, and without a connection
        // neither does.
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<QJsonValue>("grabando");
        QTest::addColumn<bool>("boton");
        QTest::addColumn<bool>("activo");
        QTest::addColumn<bool>("pildora");
        QTest::addColumn<QString>("ayuda");
        QTest::newRow("sin conexión") << false << QJsonValue(false) << false << false << false << QString();
        // An undefined value stands for a report without the key. The button then shows, but
        // disabled, with a tooltip that says what is needed.
        QTest::newRow("plugin viejo") << true << QJsonValue(QJsonValue::Undefined) << true << false << false
                                      << "Hace falta el plugin 1.2.8";
        QTest::newRow("sin grabar") << true << QJsonValue(false) << true << true << false
                                    << "VirtualDJ empieza a grabar la mezcla (record on)";
        QTest::newRow("grabando") << true << QJsonValue(true) << false << false << true << QString();
    }
    void grabar()
    {
        crear();
        QFETCH(QJsonValue, grabando);
        QJsonObject e = dosDecks();
        // Leaving the keys out must differ from a false value: one means that recording is not
        // supported, the other that it is off.
        if (!grabando.isUndefined()) {
            e.insert(QStringLiteral("grabando"), grabando);
            e.insert(QStringLiteral("grabTiempo"), QStringLiteral("00:41:07"));
        }
        QFETCH(bool, conectado);
        // Without a report the strip stays as crear() left it, which is the case without a
        // connection.
        if (conectado)
            b->mostrar(e);
        QFETCH(bool, boton);
        QCOMPARE(f().botonGrabar()->isVisible(), boton);
        QFETCH(bool, pildora);
        QCOMPARE(f().pildora()->isVisible(), pildora);
        // The enabled state and the tooltip are checked only where the button shows; the expected
        // values of the other rows go unread.
        if (boton) {
            QFETCH(bool, activo);
            QCOMPARE(f().botonGrabar()->isEnabled(), activo);
            QFETCH(QString, ayuda);
            QCOMPARE(f().botonGrabar()->toolTip(), ayuda);
        }
        if (f().pildora()->isVisible())
            QCOMPARE(f().tiempo()->text(), QStringLiteral("Grabando 00:41:07"));
        capturar(QStringLiteral("franjadecks-grabar-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
    }

    // Starting asks nothing; stopping asks first: cancelling sends nothing, confirming sends it once.
    void grabarConElPlugin()
    {
        // The first report already says that recording is off, which is what enables the button
        // when the strip is built.
        QVERIFY(b->conectar(conGrabacion(dosDecks(), false)));
        crear();
        QVERIFY(f().botonGrabar()->isEnabled());
        QTest::mouseClick(f().botonGrabar(), Qt::LeftButton);
        QCOMPARE(b->vdj.asentar(), 0);
        QList<QJsonObject> enviados = b->comandos(QStringLiteral("grabar"));
        QCOMPARE(enviados.size(), 1);
        QCOMPARE(enviados.first().value(QStringLiteral("on")), QJsonValue(true));
        // The notice comes with the command itself, before the fake plugin has been told to report
        // a recording.
        QVERIFY(m_notas->notas.contains(QStringLiteral("⏺ VirtualDJ está grabando la noche.")));
        // The pill shows once the plugin reports the recording.
        b->vdj.plugin.fijarEstado(conGrabacion(dosDecks(), true, QStringLiteral("00:00:05")));
        // The new state reaches the strip as the bench's clock moves on. Five steps of one second
        // are allowed, and the loop ends as soon as the pill shows; the check after it decides.
        for (int i = 0; i < 5 && !f().pildora()->isVisible(); ++i) {
            b->reloj.avanzar(1s);
            QCOMPARE(b->vdj.asentar(), 0);
        }
        QVERIFY(f().pildora()->isVisible());
        // Drops the start command from the plugin's record, so the checks below see only what the
        // pill sends.
        b->vdj.plugin.olvidar();

        QTest::mouseClick(f().pildora(), Qt::LeftButton);
        // The click has already returned while the dialog is open, so the dialog runs no blocking
        // loop and its buttons can be pressed from here.
        QMessageBox* d = f().dialogoParar();
        QVERIFY(d);
        QCOMPARE(d->text(), QStringLiteral("VirtualDJ guarda lo grabado hasta ahora."));
        d->button(QMessageBox::Cancel)->click();
        QCOMPARE(b->vdj.asentar(), 0);
        QVERIFY(b->comandos(QStringLiteral("grabar")).isEmpty());

        // The cancelled dialog may go away a little later. Waiting for it ensures that the next
        // click opens a new one instead of leaving d on the old.
        QTRY_VERIFY(!f().dialogoParar());
        QTest::mouseClick(f().pildora(), Qt::LeftButton);
        d = f().dialogoParar();
        QVERIFY(d);
        QPushButton* parar = nullptr;
        // This button has its own text and no standard role to ask for, so it is found by that
        // text.
        for (QAbstractButton* boton : d->buttons())
            if (boton->text() == QStringLiteral("Parar la grabación"))
                parar = qobject_cast<QPushButton*>(boton);
        QVERIFY(parar);
        parar->click();
        QCOMPARE(b->vdj.asentar(), 0);
        enviados = b->comandos(QStringLiteral("grabar"));
        QCOMPARE(enviados.size(), 1);
        QCOMPARE(enviados.first().value(QStringLiteral("on")), QJsonValue(false));
    }

    // --- Cover, eye, folders, pin ----------------------------------------------------------------

    void tapar()
    {
        // Stored first, since the third segment shows only in this mode.
        prefs().fijar(claves::companeroTapar, QStringLiteral("libre"));
        crear();
        QCOMPARE(f().segmentos().size(), 3);
        QVERIFY(f().segmentos().at(2)->isVisible());
        QVERIFY(f().segmentos().at(2)->isChecked());
        QTest::mouseClick(f().segmentos().at(1), Qt::LeftButton);
        QCOMPARE(prefs().valor(claves::companeroTapar), QStringLiteral("todo"));
        QVERIFY(f().segmentos().at(1)->isChecked());
        // "Libre" is offered only while it is the stored mode.
        QVERIFY(!f().segmentos().at(2)->isVisible());
        QTest::mouseClick(f().segmentos().at(0), Qt::LeftButton);
        QCOMPARE(prefs().valor(claves::companeroTapar), QStringLiteral("navegador"));

        // The chosen one stands out from the other: their middles differ clearly in lightness.
        QCoreApplication::processEvents();
        // Averages the lightness of one pixel row near the top over the middle half of the button.
        // With a width of 80 it adds x from 20 to 59 and divides by 40; the lower limit of 1
        // prevents a division by zero. In here b is the button, not the bench.
        const auto luz = [](QToolButton* b) {
            const QImage i = b->grab().toImage();
            int suma = 0;
            for (int x = i.width() / 4; x < 3 * i.width() / 4; ++x)
                suma += i.pixelColor(x, 2).lightness();
            return suma / std::max(1, i.width() / 2);
        };
        prueba::captura(*f().segmentos().at(0)->parentWidget(), QStringLiteral("franja-tapar-elegido.png"));
        // Lightness runs from 0 to 255, so the chosen segment must be lighter by almost a quarter
        // of the scale.
        QVERIFY2(luz(f().segmentos().at(0)) - luz(f().segmentos().at(1)) > 60,
                 qPrintable(QStringLiteral("%1 / %2").arg(luz(f().segmentos().at(0))).arg(luz(f().segmentos().at(1)))));
    }

    void carpetasYPin()
    {
        crear();
        QTest::mouseClick(f().carpetas(), Qt::LeftButton);
        // The strip only calls its callback; what opens the folders lies with whoever built it.
        QCOMPARE(m_carpetas, 1);
        // Staying on top is on from the start, so the click on the pin turns it off, in the stored
        // setting and in the tooltip alike.
        QVERIFY(b->modo.encima());
        QCOMPARE(f().pin()->toolTip(), QStringLiteral("Siempre encima: sí"));
        QTest::mouseClick(f().pin(), Qt::LeftButton);
        QVERIFY(!prefs().valor(claves::companeroEncima));
        QCOMPARE(f().pin()->toolTip(), QStringLiteral("Siempre encima: no"));
    }

    // The eye's look-through ends when the main button is up, even when the release never reaches
    // the eye (the window lets clicks pass while it is see-through).
    void ojoTerminaSinSoltar()
    {
        // Declared before the eye, so the eye sees this pointer for as long as it exists.
        PunteroFalso puntero;
        QList<bool> pedidos;
        // The callback is the eye's only output: true asks to look through, false to stop. The
        // list keeps every request in order, so a doubled one would be seen.
        OjoMirar ojo([&pedidos](bool on) { pedidos << on; });
        puntero.pulsado = true;
        ojo.pulsar();
        QCOMPARE(pedidos, QList<bool>{true});
        // Three watch periods give the eye several chances to stop too early while the button is
        // still down.
        QTest::qWait(OjoMirar::kVigilarMs * 3);
        // Still held: still looking through.
        QCOMPARE(pedidos, QList<bool>{true});
        QVERIFY(ojo.activo());
        puntero.pulsado = false;
        // The end is noticed by the watch and not by an event, so it comes at a later tick and has
        // to be waited for.
        QTRY_COMPARE(pedidos, (QList<bool>{true, false}));
        QVERIFY(!ojo.activo());
        // A late release ends nothing twice.
        ojo.soltar();
        QCOMPARE(pedidos, (QList<bool>{true, false}));
    }

    void ojoSoltadoODejado()
    {
        PunteroFalso puntero;
        puntero.pulsado = true;
        QList<bool> pedidos;
        OjoMirar ojo([&pedidos](bool on) { pedidos << on; });
        ojo.pulsar();
        // A release that does reach the eye ends the look-through at once, with no tick of the
        // watch in between.
        ojo.soltar();
        QCOMPARE(pedidos, (QList<bool>{true, false}));
        // Ended elsewhere (the hot key): the eye stops watching and asks nothing more.
        ojo.pulsar();
        ojo.olvidar();
        puntero.pulsado = false;
        // A watch still running would find the button up within these three periods and add a
        // false. The list must instead end with the true of the second press.
        QTest::qWait(OjoMirar::kVigilarMs * 3);
        QCOMPARE(pedidos, (QList<bool>{true, false, true}));
    }

    void ojoDeLaFranja()
    {
        crear();
        PunteroFalso puntero;
        // The fake pointer has to say that the button is down before the press arrives; otherwise
        // the watch could end the look-through at its next tick.
        puntero.pulsado = true;
        QTest::mousePress(f().ojo(), Qt::LeftButton);
        QVERIFY(f().mirar().activo());
        // Only the pointer changes and no release is sent, so the strip's own eye must end through
        // its watch.
        puntero.pulsado = false;
        QTRY_VERIFY(!f().mirar().activo());
        // The late release must leave the eye off, not start it again.
        QTest::mouseRelease(f().ojo(), Qt::LeftButton);
        QVERIFY(!f().mirar().activo());
    }
};

QTEST_MAIN(TstFranjaDecks)
#include "tst_franjadecks.moc"
