/*
 * Asks the X server about windows, atoms, properties and keys over a connection the caller passes
 * in, and turns native rectangles into Qt's coordinates. A query sends its request and waits for
 * the reply on the spot; a missing reply becomes 0, an empty list, nothing or a default. The
 * connection must be checked for null before it is passed on.
 */
#include "x11.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace plataforma::x11 {

namespace {

struct Liberar
{
    void operator()(void* p) const { std::free(p); }
};
// xcb hands each reply over as a malloc'd block that the caller must free; null means the request
// failed.
template <class T>
using Respuesta = std::unique_ptr<T, Liberar>;

} // namespace

int numeroPantalla()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dos = display.lastIndexOf(':');
    // The dot counts only after the last colon, so one in a host name is skipped: ":0.1" gives dos
    // 0, punto 2 and screen 1.
    const qsizetype punto = display.indexOf('.', dos < 0 ? 0 : dos);
    if (dos < 0 || punto < 0)
        return 0;
    bool ok = false;
    const int n = display.mid(punto + 1).toInt(&ok);
    return ok && n >= 0 ? n : 0;
}

xcb_connection_t* conexion()
{
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

uint32_t raiz(xcb_connection_t* c)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // rem counts the current screen too, so a number past the end stops at the last one: 3 on a
    // server with two screens advances once.
    for (int n = numeroPantalla(); n > 0 && it.rem > 1; --n)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : 0;
}

uint32_t atomo(xcb_connection_t* c, const char* nombre)
{
    // Atoms live as long as the server: one question per name for the whole run.
    static QHash<QByteArray, uint32_t> sabidos;
    const QByteArray clave(nombre);
    if (const auto it = sabidos.constFind(clave); it != sabidos.constEnd())
        return *it;
    const Respuesta<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(clave.size()), nombre), nullptr));
    // A failure is not kept in the table, so the next call asks again.
    if (!r)
        return 0;
    sabidos.insert(clave, r->atom);
    return r->atom;
}

std::optional<QList<uint32_t>> propiedad32(xcb_connection_t* c, uint32_t ventana, uint32_t nombre, uint32_t tipo,
                                           uint32_t largo)
{
    if (!nombre)
        return std::nullopt;
    const Respuesta<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, ventana, nombre, tipo, 0, largo), nullptr));
    // A missing property answers with type and format 0, one of another type with its real type
    // and no data.
    if (!r || r->format != 32 || r->type != tipo)
        return std::nullopt;
    const auto* datos = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    return QList<uint32_t>(datos, datos + n);
}

bool hayGestor(xcb_connection_t* c)
{
    const auto v = propiedad32(c, raiz(c), atomo(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    return v && !v->isEmpty() && v->front() != 0;
}

QList<uint8_t> codigosDe(xcb_connection_t* c, uint32_t simbolo)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t primero = setup->min_keycode;
    // Both ends count: keycodes 8 to 255 make 248.
    const int cuantos = setup->max_keycode - setup->min_keycode + 1;
    const Respuesta<xcb_get_keyboard_mapping_reply_t> r(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, primero, uint8_t(cuantos)), nullptr));
    QList<uint8_t> codigos;
    if (!r || r->keysyms_per_keycode == 0)
        return codigos;
    const xcb_keysym_t* tabla = xcb_get_keyboard_mapping_keysyms(r.get());
    const int porCodigo = r->keysyms_per_keycode;
    const int total = xcb_get_keyboard_mapping_keysyms_length(r.get()) / porCodigo;
    for (int i = 0; i < total; ++i) {
        // The first two columns: the key alone and with Shift.
        for (int col = 0; col < std::min(porCodigo, 2); ++col) {
            // The table is flat, porCodigo symbols to a row, and row 0 is the lowest keycode: when
            // that is 8, row 30 is keycode 38.
            if (tabla[i * porCodigo + col] == simbolo) {
                codigos << uint8_t(primero + i);
                break;
            }
        }
    }
    return codigos;
}

uint16_t mascaraBloqNum(xcb_connection_t* c)
{
    constexpr uint32_t kNumLock = 0xff7f;
    const QList<uint8_t> codigos = codigosDe(c, kNumLock);
    const Respuesta<xcb_get_modifier_mapping_reply_t> r(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (r && !codigos.isEmpty()) {
        const xcb_keycode_t* tabla = xcb_get_modifier_mapping_keycodes(r.get());
        const int porModificador = r->keycodes_per_modifier;
        for (int mod = 0; mod < 8; ++mod) {
            for (int k = 0; k < porModificador; ++k) {
                // Rows go Shift, Lock, Control, Mod1 to Mod5, so a match in row 4 gives 1 << 4,
                // which is Mod2.
                if (codigos.contains(tabla[mod * porModificador + k]))
                    return uint16_t(1u << mod);
            }
        }
    }
    return XCB_MOD_MASK_2;
}

QRect aLogico(const QRect& nativo)
{
    // Qt keeps each screen's top left where the display has it and scales what lies inside.
    const QPoint centro = nativo.center();
    QScreen* elegida = QGuiApplication::primaryScreen();
    for (QScreen* s : QGuiApplication::screens()) {
        const qreal escala = s->devicePixelRatio();
        const QRect suya(s->geometry().topLeft(), s->geometry().size() * escala);
        if (suya.contains(centro)) {
            elegida = s;
            break;
        }
    }
    const qreal escala = elegida ? elegida->devicePixelRatio() : 1.0;
    // Without any screen escala is 1.0 and the function ends here, so elegida is not null below.
    if (escala == 1.0 || escala <= 0)
        return nativo;
    const QPoint origen = elegida->geometry().topLeft();
    // Only the offset inside the screen is scaled: at scale 1.5 with origin (1920, 0), native
    // (2220, 150) is 300, 150 inside, so 200, 100, and becomes (2120, 100).
    const QPointF arriba = QPointF(nativo.topLeft() - origen) / escala + QPointF(origen);
    return QRect(arriba.toPoint(), (QSizeF(nativo.size()) / escala).toSize());
}

} // namespace plataforma::x11
