#include "app/claves.h"
#include "banco_modo.h"
#include "platform/ventanas.h"
#include "platform/x11.h"
#include "support/plazos.h"
#include "support/servidor_x.h"

#include <QAbstractEventDispatcher>
#include <QMainWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const QString kVDJ = PuenteVDJ::bundle;
// VirtualDJ's stand-in starts here, on the 1600 × 1000 screen of the test's own X server.
const QRect kMarcoVDJ(100, 100, 1200, 800);
constexpr uint32_t kTodos = 0xFFFFFFFF;

ServidorX* servidor = nullptr;

struct Liberar
{
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Respuesta = std::unique_ptr<T, Liberar>;

} // namespace

// Companion mode on a real X server: the window list read through xcb, the companion's real frame
// read back from the server, VirtualDJ's stand-in followed, and Ctrl+Shift+V sent through XTEST.
class TstModoX11 : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoModo> m_b;
    std::unique_ptr<QMainWindow> m_ventana;
    std::unique_ptr<QProcess> m_vdj;
    uint32_t m_ventanaVDJ = 0;
    // The test's own connection: another client of the same server.
    xcb_connection_t* m_x = nullptr;
    uint32_t m_raiz = 0;

    Modo& modo() { return m_b->modo; }
    void vdjCorre(bool corre) { QVERIFY(m_b->vdjCorre(corre)); }
    void asentar() { m_b->asentar(); }
    // The program's window as the server knows it now: Qt makes a new one when a window whose
    // stay-on-top flag changed is shown again (the widget's own winId() keeps the old number).
    uint32_t nuestra() { return uint32_t(m_ventana->windowHandle()->winId()); }

    // A window's frame as the server has it.
    QRect marcoX(uint32_t w)
    {
        const Respuesta<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, w), nullptr));
        const Respuesta<xcb_translate_coordinates_reply_t> o(
            xcb_translate_coordinates_reply(m_x, xcb_translate_coordinates(m_x, w, m_raiz, 0, 0), nullptr));
        if (!g || !o)
            return {};
        return QRect(o->dst_x, o->dst_y, g->width, g->height);
    }
    bool mapeada(uint32_t w)
    {
        const Respuesta<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(m_x, xcb_get_window_attributes(m_x, w), nullptr));
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    std::optional<QList<uint32_t>> escritorio(uint32_t w)
    {
        return plataforma::x11::propiedad32(m_x, w, plataforma::x11::atomo(m_x, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    }
    // Once the server answers this client, it has done what this client asked before.
    void sincronizar()
    {
        std::free(xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr));
    }
    void poner32(uint32_t w, const char* nombre, uint32_t tipo, const QList<uint32_t>& valores)
    {
        xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, w, plataforma::x11::atomo(m_x, nombre), tipo, 32,
                            uint32_t(valores.size()), valores.constData());
        sincronizar();
    }
    void quitar(uint32_t w, const char* nombre)
    {
        xcb_delete_property(m_x, w, plataforma::x11::atomo(m_x, nombre));
        sincronizar();
    }
    uint8_t codigo(uint32_t simbolo) { return plataforma::x11::codigosDe(m_x, simbolo).value(0); }
    // The member presses Ctrl+Shift+V, wherever the focus is.
    void pulsarCtrlShiftV()
    {
        const uint8_t teclas[] = {codigo(0xffe3), codigo(0xffe1), codigo('v')};
        for (const uint8_t t : teclas)
            xcb_test_fake_input(m_x, XCB_KEY_PRESS, t, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (int i = 2; i >= 0; --i)
            xcb_test_fake_input(m_x, XCB_KEY_RELEASE, teclas[i], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_x);
    }
    // Whether another program can take Ctrl+Shift+V now (with `mas` held too); it gives it back at once.
    bool otroTomaLaTecla(uint16_t mas = 0)
    {
        const uint16_t mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | mas;
        const uint8_t v = codigo('v');
        xcb_generic_error_t* error = xcb_request_check(
            m_x, xcb_grab_key_checked(m_x, 0, m_raiz, mods, v, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            std::free(error);
            return false;
        }
        xcb_ungrab_key(m_x, v, m_raiz, mods);
        xcb_flush(m_x);
        return true;
    }
    void mandar(const QByteArray& orden)
    {
        m_vdj->write(orden + '\n');
        QVERIFY(m_vdj->waitForBytesWritten(prueba::kPlazoCuelgue));
    }
    std::optional<plataforma::VentanaListada> listada(uint32_t numero)
    {
        const auto lista = plataforma::Ventanas::actual().lista();
        if (!lista)
            return std::nullopt;
        for (const auto& v : *lista) {
            if (v.numero == numero)
                return v;
        }
        return std::nullopt;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (servidor->falta())
            QSKIP("Xvfb is not installed: the companion's X11 test needs its own X server");
        QVERIFY2(servidor->error().isEmpty(), qPrintable(servidor->error()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_x = xcb_connect(servidor->display().constData(), nullptr);
        QVERIFY(!xcb_connection_has_error(m_x));
        m_raiz = plataforma::x11::raiz(m_x);
        QVERIFY(m_raiz);
    }
    void cleanupTestCase()
    {
        if (m_x)
            xcb_disconnect(m_x);
    }

    void init()
    {
        m_b = std::make_unique<BancoModo>();

        m_ventana = std::make_unique<QMainWindow>();
        m_ventana->setGeometry(60, 60, 1240, 800);
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        modo().fijarVentana(m_ventana->windowHandle());

        m_vdj = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(servidor->display()));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_vdj->setProcessEnvironment(entorno);
        m_vdj->start(QStringLiteral(VRLN_VDJ_FALSO),
                     {QString::number(kMarcoVDJ.x()), QString::number(kMarcoVDJ.y()),
                      QString::number(kMarcoVDJ.width()), QString::number(kMarcoVDJ.height())});
        QVERIFY(m_vdj->waitForStarted(prueba::kPlazoCuelgue));
        QTRY_VERIFY(m_vdj->canReadLine());
        const QList<QByteArray> lista = m_vdj->readLine().trimmed().split(' ');
        QCOMPARE(lista.value(0), QByteArray("lista"));
        m_ventanaVDJ = lista.value(1).toUInt();
        QVERIFY(m_ventanaVDJ);
        QTRY_COMPARE(marcoX(m_ventanaVDJ), kMarcoVDJ);
    }
    void cleanup()
    {
        if (m_b)
            m_b->modo.salir();
        if (m_vdj) {
            m_vdj->closeWriteChannel();
            if (!m_vdj->waitForFinished(prueba::kPlazoCuelgue))
                m_vdj->kill();
        }
        m_vdj.reset();
        m_ventana.reset();
        m_b.reset();
    }

    // The window list as the server gives it: the stand-in's frame, its process, whether it shows.
    void listaDeVentanas()
    {
        plataforma::Ventanas& ventanas = plataforma::Ventanas::actual();
        QVERIFY(ventanas.colocaVentanas());
        // No compositor runs on this server.
        QVERIFY(!ventanas.hayCompositor());
        const auto vdj = listada(m_ventanaVDJ);
        QVERIFY(vdj);
        QCOMPARE(vdj->marco, kMarcoVDJ);
        QCOMPARE(vdj->pid, m_vdj->processId());
        QVERIFY(vdj->enPantalla);
        QCOMPARE(vdj->capa, 0);
        QVERIFY(ventanas.deApp(vdj->pid, kVDJ));
        const auto propia = listada(nuestra());
        QVERIFY(propia);
        QCOMPARE(propia->pid, QCoreApplication::applicationPid());
        QVERIFY(!ventanas.deApp(propia->pid, kVDJ));
        // Front to back: the stand-in opened last lies over the program's window.
        const auto lista = ventanas.lista();
        QVERIFY(lista->indexOf(*vdj) < lista->indexOf(*propia));

        vdjCorre(true);
        QCOMPARE(modo().ventanaVDJ(), std::optional(kMarcoVDJ));
        QCOMPARE(modo().vdjALaVista(), std::optional(true));
        mandar("esconder");
        QTRY_VERIFY(!mapeada(m_ventanaVDJ));
        QVERIFY(!listada(m_ventanaVDJ)->enPantalla);
        QCOMPARE(modo().vdjALaVista(), std::optional(false));
        QCOMPARE(modo().ventanaVDJ(), std::optional(kMarcoVDJ));
        mandar("mostrar");
        QTRY_VERIFY(mapeada(m_ventanaVDJ));
        QCOMPARE(modo().vdjALaVista(), std::optional(true));
        // Its window closed while the process is still known to run: no window of VirtualDJ.
        mandar("cerrar");
        QVERIFY(m_vdj->waitForFinished(prueba::kPlazoCuelgue));
        QTRY_VERIFY(!listada(m_ventanaVDJ));
        QCOMPARE(modo().vdjALaVista(), std::optional(false));
        QCOMPARE(modo().ventanaVDJ(), std::optional<QRect>());
    }

    // What a window manager publishes (EWMH): its stacking list, the frames it draws, minimised
    // windows and desktops.
    void listaDelGestor()
    {
        poner32(m_raiz, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW, {m_ventanaVDJ, nuestra()});
        poner32(m_raiz, "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, {0});
        poner32(m_ventanaVDJ, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, {4, 4, 24, 4});
        const auto lista = plataforma::Ventanas::actual().lista();
        QVERIFY(lista);
        QCOMPARE(lista->size(), 2);
        QCOMPARE(lista->at(0).numero, nuestra());
        QCOMPARE(lista->at(1).numero, m_ventanaVDJ);
        QCOMPARE(lista->at(1).marco, kMarcoVDJ.adjusted(-4, -24, 4, 4));
        QVERIFY(lista->at(1).enPantalla);

        poner32(m_ventanaVDJ, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {1});
        QVERIFY(!listada(m_ventanaVDJ)->enPantalla);
        poner32(m_ventanaVDJ, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, {kTodos});
        QVERIFY(listada(m_ventanaVDJ)->enPantalla);
        poner32(m_ventanaVDJ, "_NET_WM_STATE", XCB_ATOM_ATOM,
                {plataforma::x11::atomo(m_x, "_NET_WM_STATE_HIDDEN")});
        QVERIFY(!listada(m_ventanaVDJ)->enPantalla);
        poner32(m_ventanaVDJ, "_NET_WM_STATE", XCB_ATOM_ATOM, {plataforma::x11::atomo(m_x, "_NET_WM_STATE_ABOVE")});
        QVERIFY(listada(m_ventanaVDJ)->enPantalla);
        QCOMPARE(listada(m_ventanaVDJ)->capa, 3);

        for (const char* p : {"_NET_CLIENT_LIST_STACKING", "_NET_CURRENT_DESKTOP"})
            quitar(m_raiz, p);
        for (const char* p : {"_NET_FRAME_EXTENTS", "_NET_WM_DESKTOP", "_NET_WM_STATE"})
            quitar(m_ventanaVDJ, p);
    }

    // The companion's real frame over the stand-in, on every desktop, following it as it moves.
    void sobreVirtualDJ()
    {
        m_b->prefs().fijar(claves::companeroTapar, QStringLiteral("todo"));
        vdjCorre(true);
        modo().entrar();
        asentar();
        QVERIFY(modo().ancho());
        QTRY_COMPARE(marcoX(nuestra()), kMarcoVDJ);
        QCOMPARE(escritorio(nuestra()), std::optional(QList<uint32_t>{kTodos}));

        modo().taparVDJ(QStringLiteral("navegador"));
        asentar();
        QTRY_COMPARE(marcoX(nuestra()), QRect(100, 100 + 800 - 368, 1200, 368));

        mandar("mover 300 150 1200 800");
        QTRY_COMPARE(marcoX(m_ventanaVDJ), QRect(300, 150, 1200, 800));
        m_b->reloj.avanzar(Modo::kTick);
        m_b->reloj.avanzar(Modo::kTick);
        QTRY_COMPARE(marcoX(nuestra()), QRect(300, 150 + 800 - 368, 1200, 368));
    }

    // Ctrl+Shift+V makes the wide companion see-through (gone, without a compositor) and back; the
    // key is the program's only while wide.
    void atajoGlobal()
    {
        QVERIFY(otroTomaLaTecla());
        vdjCorre(true);
        modo().entrar();
        asentar();
        QTRY_VERIFY(mapeada(nuestra()));
        QVERIFY(modo().conAtajo());
        QVERIFY(!otroTomaLaTecla());
        QVERIFY(!otroTomaLaTecla(XCB_MOD_MASK_LOCK));

        pulsarCtrlShiftV();
        QTRY_VERIFY(modo().mirando());
        QTRY_VERIFY(!mapeada(nuestra()));
        pulsarCtrlShiftV();
        QTRY_VERIFY(!modo().mirando());
        QTRY_VERIFY(mapeada(nuestra()));
        // Still on every desktop, though Qt made its X window anew.
        QCOMPARE(escritorio(nuestra()), std::optional(QList<uint32_t>{kTodos}));

        // VirtualDJ quits: the column at the screen's edge, and the key goes back.
        vdjCorre(false);
        modo().recolocar();
        asentar();
        QVERIFY(!modo().ancho());
        QTRY_COMPARE(marcoX(nuestra()), QRect(1600 - 410, 10, 400, 820));
        QVERIFY(otroTomaLaTecla());
        QCOMPARE(escritorio(nuestra()), std::optional<QList<uint32_t>>());
        pulsarCtrlShiftV();
        QTest::qWait(100);
        QVERIFY(!modo().mirando());
    }

    // The key's events as the display delivers them to the program: only presses of Ctrl+Shift+V on
    // the root are taken, and a key held down switches once, whether its repeats come as presses
    // alone or as a release and a press at the same instant.
    void repeticionesDelAtajo()
    {
        vdjCorre(true);
        modo().entrar();
        asentar();
        QVERIFY(modo().conAtajo());
        QSignalSpy cambios(&modo(), &Modo::mirandoChanged);
        const uint16_t ctrlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
        const auto evento = [&](uint8_t clase, uint32_t tiempo, uint16_t mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT,
                                uint32_t ventana = 0) {
            xcb_key_press_event_t e{};
            e.response_type = clase;
            e.detail = codigo('v');
            e.time = tiempo;
            e.root = m_raiz;
            e.event = ventana ? ventana : m_raiz;
            e.state = mods;
            qintptr resultado = 0;
            return QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"),
                                                                          &e, &resultado);
        };
        QVERIFY(evento(XCB_KEY_PRESS, 1000));
        QVERIFY(evento(XCB_KEY_PRESS, 1030));
        QVERIFY(evento(XCB_KEY_PRESS, 1060));
        QVERIFY(evento(XCB_KEY_RELEASE, 1090));
        QVERIFY(evento(XCB_KEY_PRESS, 1090));
        QVERIFY(evento(XCB_KEY_RELEASE, 1120));
        QTRY_COMPARE(cambios.count(), 1);
        // Caps Lock on counts too.
        QVERIFY(evento(XCB_KEY_PRESS, 2000, ctrlShift | XCB_MOD_MASK_LOCK));
        QVERIFY(evento(XCB_KEY_RELEASE, 2050));
        QTRY_COMPARE(cambios.count(), 2);
        // Another combination, or a key of a window of the program's own, is not the companion's.
        QVERIFY(!evento(XCB_KEY_PRESS, 3000, XCB_MOD_MASK_CONTROL));
        QVERIFY(!evento(XCB_KEY_PRESS, 3100, ctrlShift, nuestra()));
        QTest::qWait(50);
        QTRY_COMPARE(cambios.count(), 2);
        QVERIFY(!modo().mirando());
    }

    // A key another program holds is not taken: look-through stays off and the program still works.
    void atajoDeOtro()
    {
        const uint16_t mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
        const uint8_t v = codigo('v');
        xcb_grab_key(m_x, 0, m_raiz, mods, v, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_flush(m_x);
        vdjCorre(true);
        modo().entrar();
        asentar();
        QVERIFY(modo().ancho());
        QVERIFY(!modo().conAtajo());
        xcb_ungrab_key(m_x, v, m_raiz, mods);
        xcb_flush(m_x);
        // Nothing of the refused grab was left behind, with Caps Lock or without.
        QVERIFY(otroTomaLaTecla());
        QVERIFY(otroTomaLaTecla(XCB_MOD_MASK_LOCK));
    }
};

VRLN_TEST_MAIN_X11(TstModoX11, "1600x1000x24", servidor)

#include "tst_modo_x11.moc"
