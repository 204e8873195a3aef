/*
 * Exercises the widgets and menu entries that hand tracks to VirtualDJ, from the row button to the
 * long-track question, against a fake plugin and a fake clock. Each test starts with the bridge
 * disconnected, usually builds its widgets, then connects through conectar() and checks what
 * appears, what the queue holds and which commands reach the plugin. The fixture shares one
 * bridge, one queue and one list of notices among its helpers, and fake time must be moved by hand
 * for the bridge to poll. Work that finishes in the event loop is awaited with the QTRY macros.
 * Many tests also save captures, but the checks rest on texts, geometry and pixel counts.
 */
#include "app/claves.h"
#include "app/idioma.h"
#include "player/vistas/haciavdj.h"
#include "player/vistas/menuvdj.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/menus.h"
#include "support/notas.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "support/textos.h"
#include "tracks/banco_filas.h"
#include "tracks/filatema.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"
#include "ui/colores.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/vistas/avisofilas.h"
#include "vdj/bridge/vistas/botonmascola.h"
#include "vdj/bridge/vistas/botontodocola.h"
#include "vdj/bridge/vistas/mandosdecolavdj.h"
#include "vdj/bridge/vistas/menumascola.h"
#include "vdj/bridge/vistas/preguntalargo.h"
#include "vdj/bridge/vistas/suenaenvdj.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using prueba::accion;
using prueba::captura;
using prueba::tema;
using prueba::textos;

namespace {

const QString vdj = PuenteVDJ::bundle;

// Builds a plugin state with two decks. Only deck 1 follows the arguments; deck 2 is fixed and
// stopped, so passing suena as false gives a state in which nothing plays.
QJsonObject decks(const QString& titulo, const QString& artista, bool suena = true)
{
    return PluginVDJFalso::estado(
        QStringLiteral("1.3.2"),
        {PluginVDJFalso::deck(1, titulo, artista, QStringLiteral("/m/uno.mp3"), suena, 40, 200),
         PluginVDJFalso::deck(2, QStringLiteral("Dos"), QStringLiteral("B"), QStringLiteral("/m/dos.mp3"), false, 10,
                              180)});
}

// Pixels brighter than the screen's dark background.
int claros(const QImage& img)
{
    // The threshold sits above the background that suenaAhora paints: QColor(20, 40, 90) has a
    // qGray of (20*11 + 40*16 + 90*5) / 32 = 40, so it does not count and only lighter drawing
    // over it does.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) > 60)
                ++n;
    return n;
}

} // namespace

// Fixture rebuilt for each test. The helpers below dereference its pointers without checking, so
// they are usable only between init() and the resets in cleanup().
class TstVistasColaVDJ : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoFilas> m_b;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<ColaVDJ> m_cola;
    std::unique_ptr<NotasVistas> m_notas;

    PuenteVDJ& puente() { return *m_vdj->puente; }
    ColaVDJ& cola() { return *m_cola; }
    PluginVDJFalso& plugin() { return m_vdj->plugin; }

    // By default QCOMPARE returns only from the function it stands in: a failure here marks the
    // test as failed, but the caller goes on. The same holds for the checks in conectar() and
    // desconectar().
    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }
    // Moving the clock and settling go together, so the requests set off by the elapsed time are
    // dealt with before the caller looks at the result.
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_reloj->avanzar(cuanto);
        asentar();
    }
    // Brings the bridge up on a given state. The state is set before the start so that the first
    // answer already carries it.
    void conectar(const QJsonObject& estado = decks(QStringLiteral("Uno"), QStringLiteral("A")))
    {
        plugin().fijarEstado(estado);
        puente().arrancar();
        m_vdj->procesos.simular(vdj, true);
        asentar();
        QVERIFY(puente().conectado());
        // Forgets the requests made while connecting, so the command counts in the tests start
        // from zero: a size of 1 later means the test's own first command.
        plugin().olvidar();
    }
    // Closing VirtualDJ is not enough by itself: fake time has to pass before the bridge is
    // expected to report the loss.
    void desconectar()
    {
        m_vdj->cerrarVDJ(true);
        avanzar(3s);
        QVERIFY(!puente().conectado());
    }
    // Changes what the plugin answers and lets the bridge read it. One step of 1100 ms covers one
    // poll; preguntaLargo checks this by counting two requests to /estado after two such steps.
    void reportar(const QJsonObject& estado)
    {
        plugin().fijarEstado(estado);
        avanzar(1100ms);
    }
private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    // Builds from the bottom up: the queue takes references to the bridge and to parts of the row
    // bench, so both must exist before it and outlive it.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_b = std::make_unique<BancoFilas>();
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_cola = std::make_unique<ColaVDJ>(puente(), m_b->dl, m_b->nucleo.avisos, m_b->nucleo.preferencias);
        // The queue loads its saved contents asynchronously. Waiting here keeps a late load from
        // mixing with the tracks a test adds.
        QVERIFY(prueba::terminar(m_cola->esperarCarga()));
        m_notas = std::make_unique<NotasVistas>(m_b->nucleo.avisos);
    }
    // Tears down in the reverse order of init(). The pending save is awaited first, while the
    // queue and the temporary home still exist.
    void cleanup()
    {
        QVERIFY(prueba::terminar(m_cola->esperarGuardado()));
        m_notas.reset();
        m_cola.reset();
        m_vdj->cerrarVDJ(true);
        // Lets thirty seconds of fake time run out in three settled steps before the bench goes.
        // avanzar() uses both the clock and the bench, so neither can be reset before this loop.
        for (int i = 0; i < 3; ++i)
            avanzar(10s);
        m_vdj.reset();
        m_b.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- "+ Cola" in the track rows ---------------------------------------------------------------

    void botonDeLaFila()
    {
        // Follows one row through the whole cycle: no bridge, connected, two presses,
        // disconnected. AvisoFilas turns each change of connection into a cambiaron signal, which
        // the spy counts.
        BotonMasCola boton(puente(), cola());
        AvisoFilas aviso(puente(), m_b->vecinos());
        m_b->vecinos().masCola.conectar(&boton);
        QSignalSpy repintes(&m_b->vecinos(), &VecinosFila::cambiaron);
        const Tema t = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Amanecer"), QStringLiteral("Ana"));
        m_b->enDisco(t);
        const FilaTema fila(t, {t}, m_b->modelos());
        const QRect rect(0, 0, 760, FilaTema::alto(qApp->font()));

        // Without VirtualDJ the row keeps no room for it.
        QVERIFY(!boton.tamano(t));
        QVERIFY(fila.rectDe(FilaTema::Zona::cola, rect, qApp->font()).isEmpty());
        const QImage sin = BancoFilas::pintar(fila);
        QVERIFY(prueba::guardarCaptura(QPixmap::fromImage(sin), QStringLiteral("vdj_fila_sin_puente.png")));

        conectar();
        // Exactly one repaint for the connection: more would mean that the rows are redrawn for
        // polls that change nothing for them.
        QCOMPARE(repintes.size(), 1);
        QCOMPARE(boton.tamano(t), std::optional<QSizeF>(QSizeF(22, 22)));
        const QRectF donde = fila.rectDe(FilaTema::Zona::cola, rect, qApp->font());
        QVERIFY(!donde.isEmpty());
        QCOMPARE(fila.ayuda(FilaTema::Zona::cola), QStringLiteral("+ Cola de VirtualDJ"));
        const QImage con = BancoFilas::pintar(fila);
        // Looks for the pool colour only inside the button's rectangle, so that the same tone
        // elsewhere in the row cannot satisfy the check.
        QVERIFY(tonosPool(con, donde.toAlignedRect()) > 20);
        QVERIFY(prueba::guardarCaptura(QPixmap::fromImage(con), QStringLiteral("vdj_fila_con_puente.png")));

        fila.pulsarBoton(FilaTema::Zona::cola, nullptr, donde.toRect());
        QCOMPARE(cola().temas(), QList<Tema>{t});
        QCOMPARE(m_notas->notas, textos({"+ Cola: «Amanecer» (1 en cola)."}));
        // Pressing again for a track already queued is answered with a different notice, not with
        // a new count.
        fila.pulsarBoton(FilaTema::Zona::cola, nullptr, donde.toRect());
        QCOMPARE(m_notas->notas.last(), QStringLiteral("«Amanecer» ya está en la cola."));

        desconectar();
        // The second signal belongs to the disconnection, which must also make the rows give back
        // the button's room.
        QCOMPARE(repintes.size(), 2);
        QVERIFY(!boton.tamano(t));
    }

    void listaConElBoton()
    {
        // Checks the button inside a live list, where nothing but the bridge's own change asks for
        // a repaint.
        BotonMasCola boton(puente(), cola());
        AvisoFilas aviso(puente(), m_b->vecinos());
        m_b->vecinos().masCola.conectar(&boton);
        QList<Tema> temas;
        for (int i = 1; i <= 3; ++i)
            temas << tema(Origen::pool, QString::number(i), QStringLiteral("Tema ") + QString::number(i),
                          QStringLiteral("Artista"));
        ListaTemas lista({.titulo = QStringLiteral("Lo nuevo"), .temas = temas}, nullptr, m_b->modelos());
        lista.resize(760, 320);
        lista.show();
        captura(lista, QStringLiteral("vdj_lista_sin_puente.png"));
        // Baseline taken from the same list, since pool-coloured pixels may be there before the
        // button. The later check asks for more than 60 extra, that is, 20 for each of the three
        // rows.
        const int antes = tonosPool(lista.grab().toImage(), QRect(0, 0, 760, 320));
        // The rows take the button as soon as the bridge connects: the lists repaint.
        conectar();
        captura(lista, QStringLiteral("vdj_lista_con_puente.png"));
        QVERIFY(tonosPool(lista.grab().toImage(), QRect(0, 0, 760, 320)) > antes + 60);
    }

    // --- The menu entries ---------------------------------------------------------------------

    void entradasDelMenu()
    {
        MenuMasCola entradas(puente(), cola());
        m_b->vecinos().menuMasCola.conectar(&entradas);
        const Tema t = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno"));
        const QString ruta = m_b->enDisco(t);
        const FilaTema fila(t, {t}, m_b->modelos());
        {
            // A menu filled without the bridge lacks both entries altogether; they are not merely
            // disabled. The menu is filled once, so a new one is needed after connecting.
            QMenu menu;
            fila.llenarMenu(menu);
            QVERIFY(!accion(menu, QStringLiteral("+ Cola de VirtualDJ")));
            QVERIFY(!accion(menu, QStringLiteral("Mix now en VirtualDJ")));
        }
        conectar();
        QMenu menu;
        fila.llenarMenu(menu);
        const QStringList t1 = prueba::textos(menu);
        // indexOf gives -1 when the entry is missing, hence the check before i + 1 is used to
        // prove that Mix now comes right after it.
        const int i = static_cast<int>(t1.indexOf(QStringLiteral("+ Cola de VirtualDJ")));
        QVERIFY(i >= 0);
        QCOMPARE(t1.value(i + 1), QStringLiteral("Mix now en VirtualDJ"));
        accion(menu, QStringLiteral("+ Cola de VirtualDJ"))->trigger();
        QCOMPARE(cola().temas(), QList<Tema>{t});
        // The track was queued just above, so Mix now has two effects to await: one command with
        // the path on disk, and the track leaving the queue.
        accion(menu, QStringLiteral("Mix now en VirtualDJ"))->trigger();
        QTRY_COMPARE(plugin().comandos().size(), 1);
        QCOMPARE(plugin().comandos().first().value(QStringLiteral("accion")).toString(), QStringLiteral("mix_now"));
        QCOMPARE(plugin().comandos().first().value(QStringLiteral("ruta")).toString(), ruta);
        // The queue must be empty before the next part, which expects exactly its own two tracks
        // and a notice saying 2 in the queue.
        QTRY_VERIFY(cola().temas().isEmpty());

        // Several tracks: one block to the queue, no Mix now.
        const Tema a = tema(Origen::vdj, QStringLiteral("/m/a.mp3"), QStringLiteral("A"));
        const Tema b = tema(Origen::vdj, QStringLiteral("/m/b.mp3"), QStringLiteral("B"));
        QMenu varios;
        entradas.anadir(varios, {a, b});
        QCOMPARE(prueba::textos(varios), textos({"+ Cola de VirtualDJ"}));
        varios.actions().first()->trigger();
        // Compared as a list, so the order of the selection has to survive as well as its
        // contents.
        QCOMPARE(cola().temas(), (QList<Tema>{a, b}));
        QCOMPARE(m_notas->notas.last(), QStringLiteral("+ Cola: 2 canciones (2 en cola)."));
    }

    // The hand-off and the deck entries of the menu beside VirtualDJ reach the real queue.
    void haciaVDJCobraVida()
    {
        VecinosPantallasReproductor vecinos;
        MandosDeColaVDJ mandos(cola());
        vecinos.cola.conectar(&mandos);
        const HaciaVDJ::Modelos m{&puente(), &m_b->rep, &*m_b->pre, &m_b->dl, &vecinos, &m_b->vecinos()};
        const Tema t = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno"));
        const QString ruta = m_b->enDisco(t);
        // Deck 1 holds a track but is stopped, and in that state its load entry is expected to be
        // enabled.
        conectar(decks(QStringLiteral("Uno"), QStringLiteral("A"), false));
        QMenu menu;
        MenuVDJ(t, m).llenar(menu);
        QAction* deckA = accion(menu, QStringLiteral("Cargar en Deck A"));
        QVERIFY(deckA && deckA->isEnabled());
        QVERIFY(accion(menu, QStringLiteral("+ Cola"))->isEnabled());
        deckA->trigger();
        QTRY_COMPARE(plugin().comandos().size(), 1);
        // The whole object is compared, so an extra or missing key fails too. Deck A of the menu
        // travels as deck 1.
        QCOMPARE(plugin().comandos().first(), (QJsonObject{{QStringLiteral("accion"), QStringLiteral("cargar")},
                                                           {QStringLiteral("ruta"), ruta},
                                                           {QStringLiteral("deck"), 1}}));
        // The first load must be over before the same track is sent again: while a track is being
        // prepared, another request for it only gets a notice, as preguntaLargo shows.
        QTRY_VERIFY(cola().preparando().isEmpty());
        HaciaVDJ::tocar(t, {t}, m);
        QTRY_COMPARE(plugin().comandos().size(), 2);
        // A hand-off through tocar() names deck 0 instead of 1 or 2, and the local player is left
        // without a current track.
        QCOMPARE(plugin().comandos().at(1).value(QStringLiteral("deck")).toInt(), 0);
        QVERIFY(!m_b->rep.actual());
        accion(menu, QStringLiteral("+ Cola"))->trigger();
        QCOMPARE(cola().temas(), QList<Tema>{t});
    }

    // --- "Todo a la cola" ---------------------------------------------------------------------

    void botonTodoCola_data()
    {
        QTest::addColumn<bool>("grande");
        QTest::newRow("grande") << true;
        QTest::newRow("pequeño") << false;
    }
    // Covers the button's states in order: hidden without the bridge, shown but disabled with
    // nothing to send, enabled with tracks, hidden again. Both sizes share the behaviour and
    // differ in style.
    void botonTodoCola()
    {
        QFETCH(bool, grande);
        QWidget cabecera;
        auto* capa = new QHBoxLayout(&cabecera);
        capa->addWidget(new QLabel(QStringLiteral("Lo más bajado"), &cabecera));
        capa->addStretch();
        int veces = 0;
        // The callback only counts, through a reference to veces. The button is a child of
        // cabecera, which deletes it.
        auto* boton = new BotonTodoCola(0, grande, [&veces] { ++veces; }, puente(), &cabecera);
        capa->addWidget(boton);
        cabecera.resize(460, 44);
        cabecera.show();
        QVERIFY(!boton->isVisible());
        captura(cabecera, QStringLiteral("vdj_todo_cola_sin_puente.png"));

        conectar();
        QVERIFY(boton->isVisible());
        QCOMPARE(boton->text(), QStringLiteral("Todo a la cola"));
        // The small variant is the flat one; only it has its font and text colour pinned below.
        QCOMPARE(boton->isFlat(), !grande);
        if (!grande) {
            QCOMPARE(boton->font().pixelSize(), letras::tamano(12));
            QCOMPARE(boton->font().weight(), QFont::DemiBold);
            QCOMPARE(boton->palette().color(QPalette::Active, QPalette::ButtonText), colores::pool());
        }
        // Nothing to send: shown, but disabled, and its help counts 0.
        QVERIFY(!boton->isEnabled());
        QCOMPARE(boton->toolTip(), QStringLiteral("Manda las 0 a la cola de VirtualDJ, en este orden, para darles "
                                                  "Mix now (o «Mezclar sola»)"));
        const QString estilo = grande ? QStringLiteral("grande") : QStringLiteral("pequeno");
        captura(cabecera, QStringLiteral("vdj_todo_cola_%1_0.png").arg(estilo));
        // Qt delivers no click signal from a disabled button, so the callback must stay at 0 here
        // and reach exactly 1 after the later click.
        QTest::mouseClick(boton, Qt::LeftButton);
        QCOMPARE(veces, 0);

        // Changing the count has to refresh both the enabled state and the number in the help,
        // with no new connection in between.
        boton->setCuantas(12);
        QVERIFY(boton->isEnabled());
        QCOMPARE(boton->toolTip(), QStringLiteral("Manda las 12 a la cola de VirtualDJ, en este orden, para darles "
                                                  "Mix now (o «Mezclar sola»)"));
        captura(cabecera, QStringLiteral("vdj_todo_cola_%1_12.png").arg(estilo));
        QTest::mouseClick(boton, Qt::LeftButton);
        QCOMPARE(veces, 1);

        desconectar();
        QVERIFY(!boton->isVisible());
    }

    void botonTodoColaEnIngles()
    {
        // The language changes before the button is built, so this covers the text made at
        // construction and not a translation on the fly.
        m_b->nucleo.idioma.setCodigo(QStringLiteral("en"));
        conectar();
        QWidget cabecera;
        auto* capa = new QHBoxLayout(&cabecera);
        auto* boton = new BotonTodoCola(3, false, [] {}, puente(), &cabecera);
        capa->addWidget(boton);
        cabecera.show();
        QVERIFY(boton->isVisible());
        // The English wording is left open: the help must not begin as the Spanish one does and
        // must still contain the count of 3.
        QVERIFY(!boton->toolTip().startsWith(QStringLiteral("Manda")));
        QVERIFY(boton->toolTip().contains(QStringLiteral("3")));
        // The texts compared in the other tests are Spanish.
        m_b->nucleo.idioma.setCodigo(QStringLiteral("es"));
    }

    // --- "Suena ahora" ------------------------------------------------------------------------

    void medidasSuena_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("titulo");
        // The expected values fit 3.2 % of the shorter side: 1080 * 0.032 = 34.56, the same in
        // landscape and portrait. The title is 1.2 times that, 41.472.
        QTest::newRow("1920 × 1080") << QSizeF(1920, 1080) << 34.56 << 41.472;
        QTest::newRow("1080 × 1920") << QSizeF(1080, 1920) << 34.56 << 41.472;
        // The proportion alone would give 200 * 0.032 = 6.4 here; the expected 14 shows the lower
        // limit, and the title keeps its ratio: 14 * 1.2 = 16.8.
        QTest::newRow("300 × 200") << QSizeF(300, 200) << 14.0 << 16.8;
    }
    void medidasSuena()
    {
        QFETCH(QSizeF, area);
        QFETCH(double, s);
        QFETCH(double, titulo);
        const SuenaEnVDJ::Medidas m = SuenaEnVDJ::medidas(area);
        // The sizes come from floating-point products, so they are compared with a tolerance
        // instead of exactly.
        QVERIFY(qAbs(m.s - s) < 1e-9);
        QVERIFY(qAbs(m.titulo - titulo) < 1e-9);
        QVERIFY(qAbs(m.suena - 0.7 * s) < 1e-9);
        QVERIFY(qAbs(m.artista - 0.9 * s) < 1e-9);
    }

    void suenaAhora_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("muestra");
        QTest::newRow("suena") << "suena" << true;
        QTest::newRow("sin artista") << "sinArtista" << true;
        QTest::newRow("título muy largo") << "largo" << true;
        QTest::newRow("ajuste apagado") << "apagado" << false;
        QTest::newRow("sin VirtualDJ") << "sinPuente" << false;
        QTest::newRow("sin título") << "sinTitulo" << false;
        QTest::newRow("nada suena") << "nadaSuena" << false;
        // The player's own video hides the caption only while it plays: paused it gives way, and
        // audio never takes the screen from it.
        QTest::newRow("video propio") << "video" << false;
        QTest::newRow("video propio en pausa") << "videoPausa" << true;
        QTest::newRow("audio propio") << "audio" << true;
    }
    void suenaAhora()
    {
        QFETCH(QString, caso);
        QFETCH(bool, muestra);
        // The external screen showing a dark picture, the caption over it.
        QWidget pantalla;
        pantalla.setAutoFillBackground(true);
        QPalette fondo = pantalla.palette();
        fondo.setColor(QPalette::Window, QColor(20, 40, 90));
        pantalla.setPalette(fondo);
        // Owned by pantalla, which is local, so the caption is destroyed before cleanup() resets
        // the bridge, player and preferences it was given. It must also follow its parent's size,
        // since it is never resized here.
        auto* suena = new SuenaEnVDJ(puente(), m_b->rep, m_b->nucleo.preferencias, &pantalla);
        pantalla.resize(960, 540);
        pantalla.show();
        QCOMPARE(suena->geometry(), pantalla.rect());

        QString titulo = QStringLiteral("Despacito");
        QString artista = QStringLiteral("Luis Fonsi");
        if (caso == QStringLiteral("sinArtista"))
            artista.clear();
        if (caso == QStringLiteral("sinTitulo"))
            titulo.clear();
        if (caso == QStringLiteral("largo"))
            titulo = QStringLiteral("Un título larguísimo que no cabe en la pantalla de ninguna manera, ni siquiera en dos");
        // With sinPuente the bridge is never started. With nadaSuena it connects, but both decks
        // are stopped, so the two reasons for an empty screen are tested apart.
        if (caso != QStringLiteral("sinPuente"))
            conectar(decks(titulo, artista, caso != QStringLiteral("nadaSuena")));
        if (caso == QStringLiteral("apagado"))
            m_b->nucleo.preferencias.fijar(claves::pantallaSuenaVDJ, false);
        // The prefix takes in both video and videoPausa; the audio case differs from them only in
        // esVideo.
        if (caso.startsWith(QStringLiteral("video")) || caso == QStringLiteral("audio")) {
            Tema t = tema(Origen::pool, QStringLiteral("v1"), QStringLiteral("Clip"));
            t.esVideo = caso != QStringLiteral("audio");
            m_b->rep.tocar(t, QList<Tema>{t});
            // Playing and pausing take effect later, so each is awaited. Otherwise the caption
            // could be checked against the player's previous state.
            QTRY_VERIFY(m_b->rep.sonando());
            if (caso == QStringLiteral("videoPausa")) {
                m_b->rep.detener();
                QTRY_VERIFY(!m_b->rep.sonando());
            }
        }
        // The same answer is checked at three levels: the data to show, the box computed for it
        // and the pixels really painted.
        QCOMPARE(suena->muestra().has_value(), muestra);
        const QRectF caja = suena->caja();
        QCOMPARE(caja.isEmpty(), !muestra);
        captura(pantalla, QStringLiteral("vdj_suena_%1.png").arg(caso));
        const QImage img = pantalla.grab().toImage();
        QCOMPARE(claros(img) > 100, muestra);
        if (!muestra)
            return;
        // Bottom-left, s from the edges, at most 0.6 of the width.
        const qreal s = SuenaEnVDJ::medidas(pantalla.size()).s;
        // At 960 × 540 the proportion seen in medidasSuena gives s = 540 * 0.032 = 17.28, so the
        // box starts at 17.28 and ends at 522.72.
        QCOMPARE(caja.left(), s);
        QCOMPARE(caja.bottom(), pantalla.height() - s);
        QVERIFY(caja.width() <= 0.6 * pantalla.width() + 0.5);
        // The limit is 0.6 * 960 = 576 wide, plus half a pixel of tolerance. A title that does not
        // fit must use most of it, more than 528, instead of being cut short.
        if (caso == QStringLiteral("largo"))
            QVERIFY(caja.width() > 0.55 * pantalla.width());
    }

    // Keeps one caption alive while setting, track, size and bridge change in turn; each change
    // must reach it without rebuilding it.
    void suenaSigueAlAjusteYAlPuente()
    {
        QWidget pantalla;
        auto* suena = new SuenaEnVDJ(puente(), m_b->rep, m_b->nucleo.preferencias, &pantalla);
        pantalla.resize(640, 360);
        pantalla.show();
        conectar(decks(QStringLiteral("Uno"), QStringLiteral("Ana")));
        // Reference for the later heights: three lines, with artist, on a screen 360 high.
        const QRectF conArtista = suena->caja();
        QVERIFY(!conArtista.isEmpty());
        // Switched off elsewhere (the settings window): gone at once; on again, back.
        m_b->nucleo.preferencias.fijar(claves::pantallaSuenaVDJ, false);
        QVERIFY(!suena->muestra());
        m_b->nucleo.preferencias.fijar(claves::pantallaSuenaVDJ, true);
        QVERIFY(suena->muestra());
        // The master deck changes: the caption follows; an empty artist leaves two lines.
        reportar(decks(QStringLiteral("Otra"), QString()));
        QCOMPARE(suena->muestra()->titulo, QStringLiteral("Otra"));
        QVERIFY(suena->caja().height() < conArtista.height());
        // It grows with the screen.
        pantalla.resize(1920, 1080);
        QCOMPARE(suena->size(), QSize(1920, 1080));
        // Still without an artist, yet taller than the three-line reference: s goes from its
        // minimum of 14 at 360 high (11.52 by proportion) to 34.56 at 1080, which outweighs the
        // lost line.
        QVERIFY(suena->caja().height() > conArtista.height());
        desconectar();
        QVERIFY(!suena->muestra());
    }

    // --- The long-track question --------------------------------------------------------------

    void preguntaLargo_data()
    {
        // The button is looked up by its visible text, so each row also checks the translation.
        // mandados is the number of commands the plugin must have received once it is answered.
        QTest::addColumn<QString>("boton");
        QTest::addColumn<int>("mandados");
        QTest::addColumn<bool>("ingles");
        QTest::newRow("cargar igual") << "Cargar igual" << 1 << false;
        QTest::newRow("cancelar") << "Cancelar" << 0 << false;
        // Asked again in the new language while open, the question still decides the load.
        QTest::newRow("en inglés, cargar igual") << "Load anyway" << 1 << true;
        QTest::newRow("en inglés, cancelar") << "Cancel" << 0 << true;
    }
    // Loads a long track and answers the question it raises. In the English rows the language
    // changes while the box is open, which replaces the box but must keep the load waiting.
    void preguntaLargo()
    {
        QFETCH(QString, boton);
        QFETCH(int, mandados);
        QFETCH(bool, ingles);
        QMainWindow ventana;
        ventana.resize(900, 600);
        ventana.show();
        // The question takes no parent from the test, yet its box is expected to hang from this
        // window, so the window is shown and activated first.
        ventana.activateWindow();
        PreguntaLargo pregunta;
        cola().pregunta.conectar(&pregunta);
        Tema t = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Mix de la noche"));
        // 3725 s = 1 * 3600 + 2 * 60 + 5, which the question must show as 1:02:05.
        t.duracion = 3725;
        m_b->enDisco(t);
        conectar();
        cola().cargar(t, 0);
        // The load awaits the question; the test (the event loop) goes on at once.
        QMessageBox* caja = pregunta.abierta();
        QVERIFY(caja);
        QTRY_VERIFY(caja->isVisible());
        QCOMPARE(caja->windowModality(), Qt::WindowModal);
        QCOMPARE(caja->parentWidget(), &ventana);
        QCOMPARE(caja->text(), QStringLiteral("«Mix de la noche» dura 1:02:05"));
        QVERIFY(caja->informativeText().startsWith(QStringLiteral("Es un mix largo.")));
        QCOMPARE(caja->buttons().size(), 2);
        captura(*caja, QStringLiteral("vdj_pregunta_largo.png"));
        // The bridge goes on polling, and a second load of it asks nothing more.
        const int antes = plugin().cuantas(QStringLiteral("/estado"));
        avanzar(1100ms);
        avanzar(1100ms);
        QCOMPARE(plugin().cuantas(QStringLiteral("/estado")), antes + 2);
        // The track is still being prepared while its question is open, so asking again gives a
        // notice and leaves a single box in the window.
        cola().cargar(t, 0);
        QCOMPARE(m_notas->notas.last(),
                 QStringLiteral("Ya estoy preparando «Mix de la noche» para VirtualDJ: espera un momento."));
        QCOMPARE(ventana.findChildren<QMessageBox*>().size(), 1);

        Idioma& idioma = Idioma::shared();
        const QString antesIdioma = idioma.codigo();
        // Idioma::shared() outlives the test, and a failed check returns early; the guard puts the
        // language back on either path.
        const auto devolver = qScopeGuard([&idioma, antesIdioma] { idioma.setCodigo(antesIdioma); });
        if (ingles) {
            // The QPointer turns null when the old box is destroyed. From then on caja would
            // dangle, so it is read again from the question before use.
            QPointer<QMessageBox> vieja = caja;
            idioma.setCodigo(QStringLiteral("en"));
            QTRY_VERIFY(!vieja);
            caja = pregunta.abierta();
            QVERIFY(caja && caja->isVisible());
            QCOMPARE(caja->parentWidget(), &ventana);
            QVERIFY(caja->informativeText().startsWith(QStringLiteral("It's a long mix.")));
            // Nothing was decided by the change.
            QVERIFY(!cola().preparando().isEmpty());
        }
        QAbstractButton* elegido = nullptr;
        for (QAbstractButton* b : caja->buttons())
            if (b->text() == boton)
                elegido = b;
        QVERIFY(elegido);
        elegido->click();
        // Either answer ends the preparation, so this wait alone does not tell a load from a
        // cancellation; the count of commands below does.
        QTRY_VERIFY(cola().preparando().isEmpty());
        // Settling first gives a command time to arrive, so that the 0 expected after cancelling
        // means none was sent and not that it is still on its way.
        asentar();
        QCOMPARE(plugin().cuantas(QStringLiteral("/cmd")), mandados);
        // The answered box may be deleted later by the event loop, so its disappearance is awaited
        // instead of checked at once.
        QTRY_VERIFY(ventana.findChildren<QMessageBox*>().isEmpty());
    }
};

VRLN_TEST_MAIN(TstVistasColaVDJ)
#include "tst_vistascolavdj.moc"
