/*
 * Lists the desktop's windows and sends the program's few window requests over the X11 connection
 * that x11::conexion() gives. lista() takes the window numbers from the root, queues its questions
 * about every window, and only then reads the answers and turns each window into a VentanaListada.
 * enTodosLosEscritorios() and pedirCierre() work the other way, by sending client messages or
 * changing a property. The one state kept between calls is m_escritorioAntes, which lets a window
 * go back to its earlier desktop.
 */
#include "ventanasx11.h"

#include "procesos.h"
#include "x11.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace plataforma {

namespace {

// xcb hands over each reply and error as malloc'ed memory that the caller must free, so unique_ptr
// needs free() here and not delete.
struct Liberar
{
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Respuesta = std::unique_ptr<T, Liberar>;

// The value of _NET_WM_DESKTOP that means every desktop (EWMH).
constexpr uint32_t kTodos = 0xFFFFFFFF;
// The size of a property the list reads at most (items of 32 bits).
constexpr uint32_t kLargoLista = 1 << 16;
// Also counted in 32-bit items, as xcb_get_property takes its length: 64 atoms, or 256 bytes of
// WM_CLASS text.
constexpr uint32_t kLargoCorto = 64;

// The questions about one window, sent together before any answer is read.
struct Pedido
{
    xcb_get_window_attributes_cookie_t atributos;
    xcb_get_geometry_cookie_t geometria;
    xcb_translate_coordinates_cookie_t origen;
    xcb_get_property_cookie_t pid;
    xcb_get_property_cookie_t clase;
    xcb_get_property_cookie_t bordes;
    xcb_get_property_cookie_t estado;
    xcb_get_property_cookie_t escritorio;
    xcb_get_property_cookie_t tipo;
};

// Waits for one answer and takes it only as a list of 32-bit items of the type asked for. A
// property the window lacks comes back with format 0, so a missing property, another type and a
// failed request all give nullopt. The value's length is in bytes, hence the division by 4.
std::optional<QList<uint32_t>> leer32(xcb_connection_t* c, xcb_get_property_cookie_t pedido, uint32_t tipo)
{
    const Respuesta<xcb_get_property_reply_t> r(xcb_get_property_reply(c, pedido, nullptr));
    if (!r || r->format != 32 || r->type != tipo)
        return std::nullopt;
    const auto* datos = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return QList<uint32_t>(datos, datos + xcb_get_property_value_length(r.get()) / 4);
}

// The window's class: WM_CLASS holds the instance and the class, each ended by a zero.
QString leerClase(xcb_connection_t* c, xcb_get_property_cookie_t pedido)
{
    const Respuesta<xcb_get_property_reply_t> r(xcb_get_property_reply(c, pedido, nullptr));
    if (!r || r->format != 8)
        return {};
    const QByteArray texto(static_cast<const char*>(xcb_get_property_value(r.get())),
                           xcb_get_property_value_length(r.get()));
    const QList<QByteArray> partes = texto.split('\0');
    // "xterm\0XTerm\0" splits into "xterm", "XTerm" and an empty part, which gives "XTerm".
    // value() returns an empty array past the end, so a property with one name falls back to that
    // name, and an empty one gives an empty string.
    const QByteArray clase = partes.value(1).isEmpty() ? partes.value(0) : partes.value(1);
    return QString::fromLocal8Bit(clase);
}

} // namespace

std::optional<QList<VentanaListada>> VentanasX11::lista()
{
    xcb_connection_t* c = x11::conexion();
    const uint32_t raiz = c ? x11::raiz(c) : 0;
    if (!raiz)
        return std::nullopt;

    // Both lists run bottom to top.
    QList<uint32_t> ventanas;
    const auto pila = x11::propiedad32(c, raiz, x11::atomo(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                                       kLargoLista);
    // An empty list is treated like a missing one and falls back to the root's children. Under a
    // window manager that reparents, those would be its frames and not the programs' windows, so
    // the manager's list goes first.
    if (pila && !pila->isEmpty()) {
        ventanas = *pila;
    } else {
        const Respuesta<xcb_query_tree_reply_t> arbol(xcb_query_tree_reply(c, xcb_query_tree(c, raiz), nullptr));
        if (!arbol)
            return std::nullopt;
        const xcb_window_t* hijos = xcb_query_tree_children(arbol.get());
        ventanas = QList<uint32_t>(hijos, hijos + xcb_query_tree_children_length(arbol.get()));
    }
    // Callers expect front to back. The questions and answers below follow this reversed order,
    // and index i ties them together.
    std::reverse(ventanas.begin(), ventanas.end());

    const auto actual = x11::propiedad32(c, raiz, x11::atomo(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 1);
    const uint32_t aPid = x11::atomo(c, "_NET_WM_PID");
    const uint32_t aBordes = x11::atomo(c, "_NET_FRAME_EXTENTS");
    const uint32_t aEstado = x11::atomo(c, "_NET_WM_STATE");
    const uint32_t aOculta = x11::atomo(c, "_NET_WM_STATE_HIDDEN");
    const uint32_t aEncima = x11::atomo(c, "_NET_WM_STATE_ABOVE");
    const uint32_t aEscritorio = x11::atomo(c, "_NET_WM_DESKTOP");
    const uint32_t aTipo = x11::atomo(c, "_NET_WM_WINDOW_TYPE");
    const uint32_t aNormal = x11::atomo(c, "_NET_WM_WINDOW_TYPE_NORMAL");

    std::vector<Pedido> pedidos;
    pedidos.reserve(size_t(ventanas.size()));
    for (const uint32_t w : ventanas) {
        // These calls queue requests without waiting. The order must match the fields of Pedido:
        // the last six cookies share one type, so two swapped lines would still compile and fill
        // the wrong fields.
        pedidos.push_back({xcb_get_window_attributes(c, w), xcb_get_geometry(c, w),
                           xcb_translate_coordinates(c, w, raiz, 0, 0),
                           xcb_get_property(c, 0, w, aPid, XCB_ATOM_CARDINAL, 0, 1),
                           xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, kLargoCorto),
                           xcb_get_property(c, 0, w, aBordes, XCB_ATOM_CARDINAL, 0, 4),
                           xcb_get_property(c, 0, w, aEstado, XCB_ATOM_ATOM, 0, kLargoCorto),
                           xcb_get_property(c, 0, w, aEscritorio, XCB_ATOM_CARDINAL, 0, 1),
                           xcb_get_property(c, 0, w, aTipo, XCB_ATOM_ATOM, 0, kLargoCorto)});
    }

    QList<VentanaListada> lista;
    for (size_t i = 0; i < pedidos.size(); ++i) {
        const Pedido& p = pedidos[i];
        // Every answer is read, also of a window that went away meanwhile (its answers are errors).
        const Respuesta<xcb_get_window_attributes_reply_t> atributos(
            xcb_get_window_attributes_reply(c, p.atributos, nullptr));
        const Respuesta<xcb_get_geometry_reply_t> geometria(xcb_get_geometry_reply(c, p.geometria, nullptr));
        const Respuesta<xcb_translate_coordinates_reply_t> origen(
            xcb_translate_coordinates_reply(c, p.origen, nullptr));
        const auto pid = leer32(c, p.pid, XCB_ATOM_CARDINAL);
        const QString clase = leerClase(c, p.clase);
        const auto bordes = leer32(c, p.bordes, XCB_ATOM_CARDINAL);
        const QList<uint32_t> estado = leer32(c, p.estado, XCB_ATOM_ATOM).value_or(QList<uint32_t>());
        const auto escritorio = leer32(c, p.escritorio, XCB_ATOM_CARDINAL);
        const auto tipo = leer32(c, p.tipo, XCB_ATOM_ATOM);
        // Tested only after all nine answers are taken, since an answer left unread would stay
        // queued in the connection. Input-only windows draw nothing and are left out.
        if (!atributos || !geometria || !origen || atributos->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;

        VentanaListada v;
        v.numero = ventanas[qsizetype(i)];
        v.pid = pid && !pid->isEmpty() ? qint64(pid->front()) : 0;
        v.dueno = clase;
        // A window that names no type counts as normal. Of several types only the first is looked
        // at, as EWMH lists them in order of preference.
        const bool normal = !tipo || tipo->isEmpty() || tipo->front() == aNormal;
        // Override-redirect windows, such as menus and tooltips, and windows of a special type get
        // 1, even when they are also kept above. An ordinary window gets 3 when kept above and 0
        // otherwise.
        v.capa = atributos->override_redirect || !normal ? 1 : estado.contains(aEncima) ? 3 : 0;
        // The frame the window manager drew around the window, when it says.
        const int borde = geometria->border_width;
        int l = 0, r = 0, t = 0, b = 0;
        if (bordes && bordes->size() == 4) {
            l = int(bordes->at(0));
            r = int(bordes->at(1));
            t = int(bordes->at(2));
            b = int(bordes->at(3));
        }
        // dst_x and dst_y are the root position of the window's inside corner, so the X border and
        // the manager's frame are both taken off. A window of 800x600 at (105, 130) with no border
        // and extents 5, 5, 30, 5 (left, right, top, bottom) gives 810x635 at (100, 100).
        const QRect nativo(origen->dst_x - borde - l, origen->dst_y - borde - t, geometria->width + 2 * borde + l + r,
                           geometria->height + 2 * borde + t + b);
        v.marco = x11::aLogico(nativo);
        // A window counts as on the current desktop unless both numbers are known and differ, so a
        // manager without desktops hides nothing.
        const bool enEscritorio = !escritorio || escritorio->isEmpty() || escritorio->front() == kTodos || !actual
                                  || actual->isEmpty() || escritorio->front() == actual->front();
        v.enPantalla = atributos->map_state == XCB_MAP_STATE_VIEWABLE && !estado.contains(aOculta) && enEscritorio;
        lista << v;
    }
    return lista;
}

bool VentanasX11::deApp(qint64 pid, const QString& app) const
{
    // The process table is kept in memory by the kernel: reading two small entries is no disk work.
    return Procesos::procesoEsDe(app, pid);
}

bool VentanasX11::hayCompositor() const
{
    xcb_connection_t* c = x11::conexion();
    if (!c)
        return false;
    // A compositing manager owns one selection per screen, "_NET_WM_CM_S0" for screen 0; an owner
    // means that one is running.
    const QByteArray nombre = "_NET_WM_CM_S" + QByteArray::number(x11::numeroPantalla());
    const uint32_t seleccion = x11::atomo(c, nombre.constData());
    const Respuesta<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, seleccion), nullptr));
    return r && r->owner != XCB_NONE;
}

bool VentanasX11::appActiva() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void VentanasX11::enTodosLosEscritorios(QWindow& ventana, bool todos)
{
    xcb_connection_t* c = x11::conexion();
    if (!c)
        return;
    const uint32_t raiz = x11::raiz(c);
    // winId() creates the native window if there is none yet, so there is always a number to set
    // the property on.
    const auto w = uint32_t(ventana.winId());
    const uint32_t aEscritorio = x11::atomo(c, "_NET_WM_DESKTOP");
    // Stays empty when no desktop is known to go back to: a window manager is then asked nothing,
    // and without one the property is removed.
    std::optional<uint32_t> destino;
    if (todos) {
        // Asked again (its X window was made anew): the desktop it had first is kept.
        if (!m_escritorioAntes.contains(&ventana)) {
            const auto antes = x11::propiedad32(c, w, aEscritorio, XCB_ATOM_CARDINAL, 1);
            m_escritorioAntes.insert(&ventana,
                                     antes && !antes->isEmpty() ? std::optional(antes->front()) : std::nullopt);
        }
        destino = kTodos;
    } else {
        if (!m_escritorioAntes.contains(&ventana))
            return;
        // take() also forgets the entry, so a second call with false does nothing and a later true
        // records the desktop afresh.
        const std::optional<uint32_t> antes = m_escritorioAntes.take(&ventana);
        // If the window was already on every desktop, or named none, it goes to the current one;
        // sending kTodos back would leave it everywhere.
        if (antes && *antes != kTodos) {
            destino = antes;
        } else if (const auto actual = x11::propiedad32(c, raiz, x11::atomo(c, "_NET_CURRENT_DESKTOP"),
                                                        XCB_ATOM_CARDINAL, 1);
                   actual && !actual->isEmpty()) {
            destino = actual->front();
        }
    }

    if (x11::hayGestor(c)) {
        // A mapped window's desktop is the window manager's to change: it is asked (EWMH).
        if (!destino)
            return;
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = w;
        m.type = aEscritorio;
        m.data.data32[0] = *destino;
        // Asked by an application.
        m.data.data32[1] = 1;
        // Window managers listen on the root with these masks, so the message goes there and names
        // the window in m.window.
        xcb_send_event(c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
    } else if (destino) {
        // With no manager to ask, the property is written directly, ready for one that starts
        // later.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, aEscritorio, XCB_ATOM_CARDINAL, 32, 1, &*destino);
    } else {
        xcb_delete_property(c, w, aEscritorio);
    }
    // xcb only buffers requests, and no answer is awaited here that would push them out.
    xcb_flush(c);
}

bool VentanasX11::pedirCierre(quint32 numero)
{
    xcb_connection_t* c = x11::conexion();
    if (!c)
        return false;
    const uint32_t protocolos = x11::atomo(c, "WM_PROTOCOLS");
    const uint32_t borrar = x11::atomo(c, "WM_DELETE_WINDOW");
    // Without both atoms the message would have no meaning to the receiver, so nothing is sent.
    if (!protocolos || !borrar)
        return false;
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = numero;
    m.type = protocolos;
    m.data.data32[0] = borrar;
    m.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window. The checked form lets xcb_request_check() wait for the server's verdict: a window
    // that is already gone gives an error and so false. True means the message was sent, not that
    // the window closed.
    const xcb_void_cookie_t envio =
        xcb_send_event_checked(c, 0, numero, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    const Respuesta<xcb_generic_error_t> error(xcb_request_check(c, envio));
    return !error;
}

} // namespace plataforma
