/*
 * Builds a clickable account row and the popup menu that belongs to it. The open state lives in
 * m_abierto: a click on the row flips it through setAbierto, while a menu that closes by itself
 * reports it through alCerrar. The name and picture come from the profile, follow its signals, and
 * are requested again when the row is shown. The profile, analysis, navigation and account
 * pointers may be null; an entry that lacks its service just closes the menu.
 */
#include "sets/vistas/piesigmix.h"

#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/perfil.h"
#include "app/servicio.h"
#include "base/programa.h"
#include "energy/analisisenergia.h"
#include "platform/escritorio.h"
#include "tracks/lineatexto.h"
#include "ui/avatar.h"
#include "sets/vistas/medidorsigmix.h"
#include "ui/colores.h"
#include "ui/emergente.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>


namespace {
// Outer width of the menu; entries and dividers get what the margins leave, 230 - 2 * 14 = 202
// pixels.
constexpr int kAnchoMenu = 230;
constexpr int kMargen = 14;

// The footer's button: picture, name and chevron; the whole rectangle takes the click.
class BotonPieSigmix : public QAbstractButton
{
public:
    explicit BotonPieSigmix(QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(QStringLiteral("botonPie"));
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves, which paintEvent needs
        // because it reads underMouse().
        setAttribute(Qt::WA_Hover);
    }
    // Both hints come from the layout placed on the button, so one must be installed before a size
    // is asked for; layout() is null until then.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // At rest nothing is painted and the footer's own background shows through. Hover adds
        // white at 12 of 255, a press at 22.
        if (!underMouse() && !isDown())
            return;
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255, isDown() ? 22 : 12));
    }
};

} // namespace

namespace piesigmix {

// The footer's menu: a popup above the button; a click elsewhere closes it.
class Menu : public Emergente
{
public:
    Menu(QWidget* padre, QWidget* ancla) : Emergente(padre, ancla, Sigmix::panelAlto())
    {
        setObjectName(QStringLiteral("menuPieSigmix"));
        columna = new QVBoxLayout(this);
        columna->setContentsMargins(kMargen, kMargen, kMargen, kMargen);
        columna->setSpacing(9);
        // The popup takes its layout's size and follows it as entries are added, so no height has
        // to be computed.
        columna->setSizeConstraint(QLayout::SetFixedSize);
    }

    // Only builds and appends the button; the caller connects it. Entries appear in the order of
    // the calls.
    QPushButton* entrada(const QString& texto, const char* nombre, bool destructiva = false)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        // A destructive entry is red and turns a lighter red on hover; the others use the text
        // colour and turn green.
        const QColor tinta = destructiva ? Sigmix::rojo() : palette().color(QPalette::Text);
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left;"
                                        " padding: 2px 0px; color: %1; }"
                                        "QPushButton:hover { color: %2; }")
                             .arg(tinta.name(), destructiva ? tinta.lighter(130).name() : Sigmix::verde().name()));
        b->setFont(letras::conPuntos(font(), 13));
        b->setFixedWidth(kAnchoMenu - 2 * kMargen);
        columna->addWidget(b);
        return b;
    }

    void divisor()
    {
        QWidget* d = divisorSigmix(this);
        d->setFixedWidth(kAnchoMenu - 2 * kMargen);
        columna->addWidget(d);
    }

    QVBoxLayout* columna;
};

} // namespace piesigmix

PieSigmix::PieSigmix(AnalisisEnergia* an, QWidget* parent)
    : PieSigmix(Programa::buscar<Perfil>(), an, Programa::buscar<Navegacion>(), Programa::buscar<Cuenta>(), parent)
{
}

PieSigmix::PieSigmix(Perfil* perfil, AnalisisEnergia* an, Navegacion* nav, Cuenta* cuenta, QWidget* parent)
    : QWidget(parent), m_perfil(perfil), m_an(an), m_nav(nav), m_cuenta(cuenta)
{
    setObjectName(QStringLiteral("pieSigmix"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(divisorSigmix(this));

    m_boton = new BotonPieSigmix(this);
    // This layout sits on the button itself, and its size hints read it.
    auto* fila = new QHBoxLayout(m_boton);
    fila->setContentsMargins(12, 10, 12, 10);
    fila->setSpacing(9);
    m_avatar = new Avatar(std::nullopt, 32, QString(), m_boton);
    fila->addWidget(m_avatar, 0, Qt::AlignVCenter);
    m_nombre = new LineaTexto(12.5, QFont::DemiBold, m_boton);
    m_nombre->setObjectName(QStringLiteral("nombre"));
    fila->addWidget(m_nombre, 1, Qt::AlignVCenter);
    fila->addSpacing(2);
    QLabel* chevron = iconos::etiqueta("chevron.up", letras::pixeles(9), Sigmix::gris(), m_boton);
    fila->addWidget(chevron, 0, Qt::AlignVCenter);
    // The children ignore the mouse so that clicks on the picture, name or chevron reach the
    // button beneath them.
    for (QWidget* w : {static_cast<QWidget*>(m_avatar), static_cast<QWidget*>(m_nombre), static_cast<QWidget*>(chevron)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    columna->addWidget(m_boton);
    connect(m_boton, &QAbstractButton::clicked, this, [this] { setAbierto(!m_abierto); });

    m_menu = new piesigmix::Menu(this, m_boton);
    // Keeps m_abierto right when the popup closes without setAbierto. When setAbierto(false) did
    // the closing, the flag is already false and the early return avoids a second signal.
    m_menu->alCerrar = [this] {
        if (!m_abierto)
            return;
        m_abierto = false;
        Q_EMIT abiertoChanged();
    };
    // Every entry closes the menu first, then acts.
    const auto entrada = [this](const QString& texto, const char* nombre, auto accion, bool destructiva = false) {
        // The action is copied into the connection, because the local one is gone once the
        // constructor ends.
        connect(m_menu->entrada(texto, nombre, destructiva), &QPushButton::clicked, this, [this, accion] {
            setAbierto(false);
            accion();
        });
    };
    entrada(L("Mi cuenta en la web…"), "entradaCuenta", [] {
        QUrl miembros = raizWeb();
        // Without a valid address that names a host, nothing is opened.
        if (!miembros.isValid() || miembros.host().isEmpty())
            return;
        miembros.setPath(QStringLiteral("/miembros/"));
        plataforma::abrirDireccion(miembros);
    });
    entrada(L("Ajustes…"), "entradaAjustes", [] {
        // Looked up at the click, so the settings handler may be registered after this footer is
        // built.
        if (Comandos::shared().ajustes)
            Comandos::shared().ajustes->abrirAjustes();
    });
    entrada(L("Volver a medir la energía"), "entradaMedir", [this] {
        if (m_an)
            m_an->medirTodoOtraVez();
    });
    m_menu->divisor();
    entrada(L("Enviar informe…"), "entradaInforme", [this] {
        if (m_nav)
            m_nav->setInformando(true);
    });
    entrada(L("Enviar comentarios…"), "entradaComentarios", [this] {
        if (m_nav)
            m_nav->setComentando(true);
    });
    m_menu->divisor();
    entrada(L("Cerrar sesión"), "entradaSalir", [this] {
        if (m_cuenta)
            m_cuenta->cerrarSesion();
    }, true);

    if (m_perfil) {
        connect(m_perfil, &Perfil::nombreChanged, this, &PieSigmix::actualizarPerfil);
        connect(m_perfil, &Perfil::fotoChanged, this, &PieSigmix::actualizarPerfil);
    }
    // The signals only tell of later changes, so the first fill is done by hand; it also covers a
    // null profile.
    actualizarPerfil();
}

PieSigmix::~PieSigmix() = default;

// Defined here because the header only forward-declares the menu class, and turning it into a
// QWidget pointer needs the full type.
QWidget* PieSigmix::menu() const
{
    return m_menu;
}

QString PieSigmix::nombre() const
{
    return m_nombre->texto();
}

void PieSigmix::actualizarPerfil()
{
    const QString nombre = m_perfil ? m_perfil->nombre() : QString();
    m_avatar->setUrl(m_perfil ? m_perfil->foto() : std::nullopt);
    m_avatar->setNombre(nombre);
    // Only the label falls back to the generic text; the avatar receives the empty name as it is.
    m_nombre->setTexto(nombre.isEmpty() ? L("Mi cuenta") : nombre);
}

void PieSigmix::setAbierto(bool abierto)
{
    if (abierto == m_abierto)
        return;
    // The flag changes before the menu is hidden, since alCerrar compares against it to tell this
    // closing from one of the popup's own.
    m_abierto = abierto;
    if (abierto)
        m_menu->mostrarSobreAncla();
    else
        m_menu->hide();
    Q_EMIT abiertoChanged();
}

void PieSigmix::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Fresh name and picture each time the footer comes on screen; the answer lands in the shared
    // profile, so the footer going away meanwhile does no harm.
    if (m_perfil)
        m_perfil->cargar();
}

void PieSigmix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Sigmix::panel());
}
