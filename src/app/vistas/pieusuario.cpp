/*
 * Draws the sidebar footer and runs the account popover that belongs to it. Button and popover
 * show the same Perfil, whose signals lead to actualizarPerfil, which fills both together.
 * m_abierto records whether the popover is open: setAbierto changes it for the button and the
 * entries, the alCerrar callback for a popover that closes on its own. Entries are created without
 * text; retraducir finds them by object name and writes it, so the constructor has to create them
 * before calling it.
 */
#include "app/vistas/pieusuario.h"

#include "app/claves.h"
#include "app/comandos.h"
#include "app/idioma.h"
#include "app/servicio.h"
#include "app/vistas/vecinospantallasapp.h"
#include "platform/escritorio.h"
#include "ui/avatar.h"
#include "ui/colores.h"
#include "ui/emergente.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/paneles.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAnchoPopover = 250;
constexpr int kMargenPopover = 14;
// Entries carry a little padding of their own for their hover shape; the column gives it back.
constexpr int kRellenoEntrada = 6;

// A one-line label that cuts its text with an ellipsis instead of growing.
class EtiquetaCortada : public QLabel
{
public:
    using QLabel::QLabel;
    // A minimum width of 0 lets the layout make the label narrower than its text; otherwise a long
    // name would force the row wider.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // Replaces QLabel's own painting. The cut is worked out for the current width on each paint,
    // while text() keeps the whole name.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        const QRect r = contentsRect();
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

// A thin line between groups.
class Divisor : public QWidget
{
public:
    explicit Divisor(QWidget* padre) : QWidget(padre)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255, 28));
    }
};

} // namespace

namespace pie {

// The footer's button: photo, name and chevron; the whole rectangle takes the click.
class BotonPie : public QAbstractButton
{
public:
    explicit BotonPie(QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(QStringLiteral("botonPie"));
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves, which paintEvent needs
        // for its hover shade.
        setAttribute(Qt::WA_Hover);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(12, 9, 12, 9);
        fila->setSpacing(9);
        // Starts without photo or name; actualizarPerfil supplies both.
        avatar = new Avatar(std::nullopt, 30, QString(), this);
        fila->addWidget(avatar, 0, Qt::AlignVCenter);
        nombre = new EtiquetaCortada(this);
        nombre->setObjectName(QStringLiteral("nombre"));
        nombre->setFont(letras::conPuntos(font(), 12.5, QFont::DemiBold));
        // Ignored makes the layout disregard the width the name asks for. With a stretch of 1 the
        // name takes whatever the photo and the chevron leave, and is cut to fit.
        nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        fila->addWidget(nombre, 1, Qt::AlignVCenter);
        fila->addSpacing(2);
        auto* chevron = new QLabel(this);
        chevron->setObjectName(QStringLiteral("chevron"));
        chevron->setPixmap(iconos::pixmap("chevron.up", 14, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
        fila->addWidget(chevron, 0, Qt::AlignVCenter);
        // The children only show; the button takes every click over them.
        for (QWidget* w : {static_cast<QWidget*>(avatar), static_cast<QWidget*>(nombre), static_cast<QWidget*>(chevron)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

    // Public because PieUsuario::actualizarPerfil writes to them directly. The button, as their
    // parent, deletes them.
    Avatar* avatar;
    EtiquetaCortada* nombre;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // At rest nothing is painted, and the background that PieUsuario paints shows through.
        // Hovering adds a faint white, pressing a stronger one.
        if (!underMouse() && !isDown())
            return;
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255, isDown() ? 22 : 12));
    }
};

// The account popover: a popup window above the footer button; a click elsewhere closes it.
class PopoverCuenta : public Emergente
{
public:
    PopoverCuenta(QWidget* padre, QWidget* ancla) : Emergente(padre, ancla, colores::fondo().lighter(150))
    {
        setObjectName(QStringLiteral("popoverCuenta"));
        columna = new QVBoxLayout(this);
        // The side margins are 14 - 6 = 8. The 6 pixels of padding inside each entry bring its
        // text back to 14 from the edge, while its hover shape reaches further out.
        columna->setContentsMargins(kMargenPopover - kRellenoEntrada, kMargenPopover, kMargenPopover - kRellenoEntrada,
                                    kMargenPopover);
        columna->setSpacing(9);
        // The popover follows the size its column asks for, so it becomes shorter by itself when
        // the admin entry is hidden.
        columna->setSizeConstraint(QLayout::SetFixedSize);

        auto* cabecera = new QWidget(this);
        auto* filaCabecera = new QHBoxLayout(cabecera);
        filaCabecera->setContentsMargins(kRellenoEntrada, 0, kRellenoEntrada, 0);
        filaCabecera->setSpacing(10);
        avatar = new Avatar(std::nullopt, 44, QString(), cabecera);
        filaCabecera->addWidget(avatar, 0, Qt::AlignVCenter);
        nombre = new EtiquetaCortada(cabecera);
        nombre->setObjectName(QStringLiteral("nombre"));
        nombre->setFont(letras::conPuntos(font(), 13, QFont::Bold));
        nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        filaCabecera->addWidget(nombre, 1, Qt::AlignVCenter);
        // 250 + 2 * 6 = 262 pixels, the width that entries and dividers share. With margins of 8
        // on both sides the popover is 278 wide, the same as 250 of content between margins of 14.
        cabecera->setFixedWidth(kAnchoPopover + 2 * kRellenoEntrada);
        columna->addWidget(cabecera);
        divisor();
    }

    // Adds a button at the end of the column, so the order of the calls is the order on screen.
    // The object name is the key by which retraducir finds the button to give it its text;
    // connecting the click is left to the caller.
    QPushButton* entrada(const char* nombreObjeto, bool destructiva = false)
    {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(nombreObjeto));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        const QColor tinta = destructiva ? colores::zenobra() : palette().color(QPalette::Text);
        // %1 is the side padding, %2 the text colour and %3 the colour while disabled, which the
        // photo entry shows during an upload.
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left;"
                                        " padding: 3px %1px; border-radius: 5px; color: %2; }"
                                        "QPushButton:hover { background: rgba(255, 255, 255, 20); }"
                                        "QPushButton:pressed { background: rgba(255, 255, 255, 34); }"
                                        "QPushButton:disabled { color: %3; background: transparent; }")
                             .arg(kRellenoEntrada)
                             .arg(tinta.name(), palette().color(QPalette::PlaceholderText).name()));
        b->setFixedWidth(kAnchoPopover + 2 * kRellenoEntrada);
        columna->addWidget(b);
        return b;
    }

    // The line sits in a container with side margins of 6, so it spans 262 - 12 = 250 pixels and
    // lines up with the texts of the entries, not with their hover shapes.
    QWidget* divisor()
    {
        auto* contenedor = new QWidget(this);
        auto* fila = new QHBoxLayout(contenedor);
        fila->setContentsMargins(kRellenoEntrada, 0, kRellenoEntrada, 0);
        fila->addWidget(new Divisor(contenedor));
        contenedor->setFixedWidth(kAnchoPopover + 2 * kRellenoEntrada);
        columna->addWidget(contenedor);
        return contenedor;
    }

    QVBoxLayout* columna;
    Avatar* avatar;
    EtiquetaCortada* nombre;
};

} // namespace pie

using pie::BotonPie;
using pie::PopoverCuenta;

// The five services are kept as references and not owned, so they must outlive the footer.
PieUsuario::PieUsuario(Perfil& perfil, AccesoAdmin& admin, Navegacion& navegacion, Cuenta& cuenta,
                       Preferencias& preferencias, QWidget* parent)
    : QWidget(parent), m_perfil(perfil), m_admin(admin), m_navegacion(navegacion), m_cuenta(cuenta),
      m_preferencias(preferencias)
{
    setObjectName(QStringLiteral("pieUsuario"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(new Divisor(this));
    // The counters come from another part of the program. With no provider, or when it returns no
    // widget, the footer is built without them.
    if (auto& medidor = VecinosPantallasApp::shared().medidor) {
        if (QWidget* pieza = medidor->crear()) {
            // From here on the footer owns the widget and deletes it with itself, so the provider
            // must not hand out one it means to keep.
            pieza->setParent(this);
            columna->addWidget(pieza);
        }
    }
    m_boton = new BotonPie(this);
    columna->addWidget(m_boton);
    connect(m_boton, &QAbstractButton::clicked, this, [this] { setAbierto(!m_abierto); });

    m_popover = new PopoverCuenta(this, m_boton);
    // Covers a popover that closes without setAbierto, as after a click elsewhere. When setAbierto
    // did the closing, m_abierto is already false and this returns early, so abiertoChanged is
    // emitted once and not twice.
    m_popover->alCerrar = [this] {
        if (!m_abierto)
            return;
        m_abierto = false;
        Q_EMIT abiertoChanged();
    };

    // Every entry closes the popover first, then acts.
    const auto entrada = [this](const char* nombre, auto accion, bool destructiva = false) {
        QPushButton* b = m_popover->entrada(nombre, destructiva);
        // The action is copied into the connection, because the argument is gone by the time of a
        // click.
        connect(b, &QPushButton::clicked, this, [this, accion] {
            // An action may open a window of its own, such as the image chooser, so the popover is
            // out of the way before it runs.
            setAbierto(false);
            accion();
        });
        return b;
    };
    entrada("entradaCuenta", [] {
        QUrl miembros = raizWeb();
        // Without a valid address that names a host the click does no more than close the popover.
        // Otherwise setPath replaces any path the root address carries.
        if (!miembros.isValid() || miembros.host().isEmpty())
            return;
        miembros.setPath(QStringLiteral("/miembros/"));
        plataforma::abrirDireccion(miembros);
    });
    entrada("entradaPerfilDJ", [this] { m_navegacion.setPerfilDJ(true); });
    QPushButton* foto = entrada("entradaFoto", [this] { cambiarFoto(); });
    entrada("entradaAjustes", [] {
        // Tested at the click and not when the entry is made, since the settings part may be
        // connected later.
        if (Comandos::shared().ajustes)
            Comandos::shared().ajustes->abrirAjustes();
    });
    m_popover->divisor();
    entrada("entradaInforme", [this] { m_navegacion.setInformando(true); });
    entrada("entradaComentarios", [this] { m_navegacion.setComentando(true); });
    QPushButton* adm = entrada("entradaAdmin", [this] {
        m_preferencias.fijar(claves::barraAdmin, true);
        m_navegacion.setSeccion(Seccion::admin(PantallaAdmin::resumen));
    });
    m_popover->divisor();
    entrada("entradaSalir", [this] { m_cuenta.cerrarSesion(); }, true);

    // Runs only on a change; the first state comes from retraducir at the end of the constructor.
    // Both hold the same pair of texts, so a change to one belongs in the other too.
    const auto segunSubida = [this, foto] {
        foto->setEnabled(!m_perfil.subiendo());
        foto->setText(m_perfil.subiendo() ? L("Subiendo foto…") : L("Cambiar mi foto de perfil…"));
    };
    // With the entry as context object, the connection ends when the entry is deleted, so the
    // lambda cannot touch a dead button.
    connect(&m_perfil, &Perfil::subiendoChanged, foto, segunSubida);
    const auto segunAdmin = [this, adm] { adm->setVisible(m_admin.esAdmin()); };
    connect(&m_admin, &AccesoAdmin::esAdminChanged, adm, segunAdmin);
    // The signal reports later changes only, so the first visibility is set by hand.
    adm->setVisible(m_admin.esAdmin());

    connect(&m_perfil, &Perfil::nombreChanged, this, &PieUsuario::actualizarPerfil);
    connect(&m_perfil, &Perfil::fotoChanged, this, &PieUsuario::actualizarPerfil);
    actualizarPerfil();
    retraducir();
}

PieUsuario::~PieUsuario() = default;

QWidget* PieUsuario::popover() const
{
    // The conversion to QWidget needs the full class, which the header only declares.
    return m_popover;
}

void PieUsuario::cambiarFoto()
{
    // Without a path from the panel nothing is uploaded. Once an upload starts, subiendoChanged
    // brings the entry up to date.
    if (const auto ruta = Paneles::actual().imagen(window(), L("Escoge tu foto de perfil de DJ")))
        m_perfil.subirArchivo(*ruta);
}

void PieUsuario::actualizarPerfil()
{
    const QString& nombre = m_perfil.nombre();
    m_boton->avatar->setUrl(m_perfil.foto());
    m_boton->avatar->setNombre(nombre);
    // An empty name would leave the button blank, so a translated text stands in for it. That
    // makes this label depend on the language, which is why retraducir ends by calling this
    // method.
    m_boton->nombre->setText(nombre.isEmpty() ? L("Mi cuenta") : nombre);
    m_popover->avatar->setUrl(m_perfil.foto());
    m_popover->avatar->setNombre(nombre);
    // The header shows the name as it is, even when empty.
    m_popover->nombre->setText(nombre);
}

void PieUsuario::retraducir()
{
    m_boton->setToolTip(L("Mi cuenta, Ajustes, comentarios y cerrar sesión"));
    const auto texto = [this](const char* nombre, const QString& t) {
        // A name that matches no entry is passed over silently, and that entry would stay blank,
        // so these names must match those in the constructor.
        if (auto* b = m_popover->findChild<QPushButton*>(QLatin1String(nombre)))
            b->setText(t);
    };
    texto("entradaCuenta", L("Mi cuenta en la web…"));
    texto("entradaPerfilDJ", L("Mi perfil de DJ…"));
    texto("entradaFoto", m_perfil.subiendo() ? L("Subiendo foto…") : L("Cambiar mi foto de perfil…"));
    texto("entradaAjustes", L("Ajustes…"));
    texto("entradaInforme", L("Enviar informe…"));
    texto("entradaComentarios", L("Enviar comentarios…"));
    texto("entradaAdmin", L("Admin"));
    texto("entradaSalir", L("Cerrar sesión"));
    // Sets more than a text because the constructor relies on this method for the entry's first
    // enabled state.
    if (auto* foto = m_popover->findChild<QPushButton*>(QStringLiteral("entradaFoto")))
        foto->setEnabled(!m_perfil.subiendo());
    actualizarPerfil();
}

void PieUsuario::setAbierto(bool abierto)
{
    // Asking for the current state does nothing, so abiertoChanged always means a real change.
    if (abierto == m_abierto)
        return;
    // Set before the popover is hidden, because hiding can lead to alCerrar, which must already
    // find the new value.
    m_abierto = abierto;
    if (abierto) {
        m_popover->mostrarSobreAncla();
    } else {
        m_popover->hide();
    }
    Q_EMIT abiertoChanged();
}

void PieUsuario::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Each time the footer comes on screen the profile is loaded again; the result lands in the
    // shared profile, so it does no harm when the footer has gone by then.
    m_perfil.cargar();
}

void PieUsuario::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The sidebar's bar material: a shade lighter than the window.
    p.fillRect(rect(), colores::fondo().lighter(125));
}

void PieUsuario::changeEvent(QEvent* evento)
{
    // The tooltip and the entries hold texts that are already translated, so they have to be
    // written again in the new language.
    if (evento->type() == QEvent::LanguageChange)
        retraducir();
    QWidget::changeEvent(evento);
}
