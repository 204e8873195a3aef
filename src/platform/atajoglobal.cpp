#include "atajoglobal.h"

#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QList>
#include <QMetaObject>

#include <xcb/xcb.h>

#include <utility>

namespace plataforma {

namespace {

// The modifiers that tell one combination from another; Caps Lock and Num Lock do not.
constexpr uint16_t kModificadores =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// The key grabbed on the root window of the X11 display. Its presses reach the program through
// Qt's native events whatever window has the focus; the filter takes only those.
class AtajoX11 final : public AtajoGlobal, public QAbstractNativeEventFilter
{
public:
    ~AtajoX11() override
    {
        if (m_filtrando && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool tomar(QKeyCombination tecla, std::function<void()> alPulsar) override
    {
        soltar();
        xcb_connection_t* c = x11::conexion();
        const uint32_t simbolo = simboloDe(tecla.key());
        if (!c || !simbolo)
            return false;
        const uint32_t raiz = x11::raiz(c);
        const QList<uint8_t> codigos = x11::codigosDe(c, simbolo);
        if (!raiz || codigos.isEmpty())
            return false;
        const uint16_t mods = modificadoresDe(tecla.keyboardModifiers());
        const uint16_t bloqNum = x11::mascaraBloqNum(c);
        // The same combination with Caps Lock and Num Lock on or off.
        const uint16_t variantes[] = {0, XCB_MOD_MASK_LOCK, bloqNum, uint16_t(XCB_MOD_MASK_LOCK | bloqNum)};

        struct Toma
        {
            uint8_t codigo;
            uint16_t mods;
            xcb_void_cookie_t pedido;
        };
        QList<Toma> tomas;
        for (const uint8_t codigo : codigos) {
            for (const uint16_t v : variantes) {
                // Not the owner's events: a press over the program's own window comes as the
                // root's too, instead of reaching a text field as a paste.
                tomas << Toma{codigo, uint16_t(mods | v),
                              xcb_grab_key_checked(c, 0, raiz, uint16_t(mods | v), codigo, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC)};
            }
        }
        bool rechazada = false;
        for (const Toma& t : tomas) {
            if (xcb_generic_error_t* error = xcb_request_check(c, t.pedido)) {
                rechazada = true;
                std::free(error);
            }
        }
        if (rechazada) {
            // Another client holds the key (the server answers BadAccess): nothing half-held stays.
            for (const Toma& t : tomas)
                xcb_ungrab_key(c, t.codigo, raiz, t.mods);
            xcb_flush(c);
            return false;
        }
        m_raiz = raiz;
        m_codigos = codigos;
        m_mods = mods;
        m_bloqNum = bloqNum;
        m_alPulsar = std::move(alPulsar);
        m_pulsada = false;
        m_tomas.clear();
        for (const Toma& t : tomas)
            m_tomas << std::pair{t.codigo, t.mods};
        if (!m_filtrando && QCoreApplication::instance()) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            m_filtrando = true;
        }
        return true;
    }

    void soltar() override
    {
        if (m_tomas.isEmpty())
            return;
        if (xcb_connection_t* c = x11::conexion()) {
            for (const auto& [codigo, mods] : std::as_const(m_tomas))
                xcb_ungrab_key(c, codigo, m_raiz, mods);
            // At once, so that another program can take the key now.
            xcb_flush(c);
        }
        m_tomas.clear();
        m_codigos.clear();
        m_alPulsar = nullptr;
        m_pulsada = false;
    }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (m_tomas.isEmpty() || tipo != "xcb_generic_event_t")
            return false;
        const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
        const uint8_t clase = evento->response_type & ~0x80;
        if (clase != XCB_KEY_PRESS && clase != XCB_KEY_RELEASE)
            return false;
        const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(evento);
        if (k->event != m_raiz || !m_codigos.contains(k->detail))
            return false;
        if (clase == XCB_KEY_RELEASE) {
            m_pulsada = false;
            m_soltadaEn = k->time;
            return true;
        }
        if ((k->state & kModificadores & ~m_bloqNum) != m_mods)
            return false;
        // Auto-repeat: presses without a release between them, or (without detectable
        // auto-repeat) a release and a press at the same instant.
        const bool repeticion = m_pulsada || k->time == m_soltadaEn;
        m_pulsada = true;
        if (!repeticion && m_alPulsar)
            QMetaObject::invokeMethod(QCoreApplication::instance(), m_alPulsar, Qt::QueuedConnection);
        return true;
    }

private:
    // The keysym of a letter or digit key; 0 for any other.
    static uint32_t simboloDe(Qt::Key tecla)
    {
        if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
            return uint32_t('a' + (tecla - Qt::Key_A));
        if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)
            return uint32_t(tecla);
        return 0;
    }
    static uint16_t modificadoresDe(Qt::KeyboardModifiers m)
    {
        uint16_t x = 0;
        if (m & Qt::ShiftModifier)
            x |= XCB_MOD_MASK_SHIFT;
        if (m & Qt::ControlModifier)
            x |= XCB_MOD_MASK_CONTROL;
        if (m & Qt::AltModifier)
            x |= XCB_MOD_MASK_1;
        if (m & Qt::MetaModifier)
            x |= XCB_MOD_MASK_4;
        return x;
    }

    uint32_t m_raiz = 0;
    QList<uint8_t> m_codigos;
    uint16_t m_mods = 0;
    uint16_t m_bloqNum = 0;
    QList<std::pair<uint8_t, uint16_t>> m_tomas;
    std::function<void()> m_alPulsar;
    bool m_pulsada = false;
    xcb_timestamp_t m_soltadaEn = 0;
    bool m_filtrando = false;
};

// Wayland and the test platforms: no program takes a key from the others.
class AtajoNinguno final : public AtajoGlobal
{
public:
    bool tomar(QKeyCombination, std::function<void()>) override { return false; }
    void soltar() override {}
};

AtajoX11 atajoX11;
AtajoNinguno atajoNinguno;
// Read and replaced on the main thread only.
AtajoGlobal* atajoInstalado = nullptr;

} // namespace

AtajoGlobal& AtajoGlobal::actual()
{
    if (atajoInstalado)
        return *atajoInstalado;
    if (x11::conexion())
        return atajoX11;
    return atajoNinguno;
}

void AtajoGlobal::instalar(AtajoGlobal* atajo)
{
    atajoInstalado = atajo;
}

} // namespace plataforma
