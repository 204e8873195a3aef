/*
 * Shows how the public request page of a venue will look, as the concrete half of a preview whose
 * logo, profile and DJ come from PreviaVenue. The constructor lays out the base's logo and its own
 * labels, then calls seguir(); refrescar() turns the current profile into texts, colours and
 * visibility. The nights are rebuilt in their own column, and the specials and links are single
 * labels, hidden when they have nothing to show.
 */
#include "venues/vistas/vistapreviapagina.h"

#include "app/idioma.h"
#include "app/perfil.h"
#include "platform/escritorio.h"
#include "records/playlistvireluna.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "venues/copiaperfil.h"
#include "venues/vistas/filasvenue.h"
#include "venues/vistas/logoremoto.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

VistaPreviaPagina::VistaPreviaPagina(CopiaPerfil& p, QWidget* parent) : VistaPreviaPagina(p, Perfil::shared(), parent) {}

VistaPreviaPagina::VistaPreviaPagina(CopiaPerfil& p, Perfil& dj, QWidget* parent, CargadorImagenes* cargador)
    : PreviaVenue(p, dj, LogoRemoto::Estilo::Pagina, parent, cargador)
{
    // The public page is dark whatever the program's appearance.
    QPalette pal = palette();
    // Set before the labels are made and inherited by them, so white text need not be given to
    // each one.
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 140));
    setPalette(pal);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(6);
    col->addWidget(logo(), 0, Qt::AlignHCenter);
    m_pin = filasvenue::linea(this, 11, QFont::Black);
    col->addWidget(m_pin);
    m_titulo = filasvenue::linea(this, 18, QFont::Black);
    col->addWidget(m_titulo);
    m_noches = new QVBoxLayout;
    m_noches->setSpacing(6);
    col->addLayout(m_noches);
    m_especiales = filasvenue::linea(this, 12);
    col->addWidget(m_especiales);
    m_enlaces = filasvenue::linea(this, 12);
    col->addWidget(m_enlaces);
    m_abrir = new QPushButton(L("Abrir la página de verdad"), this);
    m_abrir->setFont(letras::conPuntos(m_abrir->font(), 11));
    col->addWidget(m_abrir, 0, Qt::AlignLeft);

    // Reads the address at the click, so the button follows later profile changes without being
    // connected again.
    connect(m_abrir, &QPushButton::clicked, this,
            [this] { plataforma::abrirDireccion(QUrl(m_p->url, QUrl::StrictMode)); });
    // Comes last because refrescar() writes to the labels made above. It could not be left to the
    // base constructor either: a virtual call made there does not reach this class's override.
    seguir();
}

QColor VistaPreviaPagina::colorPagina(const PerfilVenue& p)
{
    return colorHex(p.config.color).value_or(colores::pool());
}

QString VistaPreviaPagina::titulo(const PerfilVenue& p, const QString& dj)
{
    if (!p.config.bienvenida.isEmpty())
        return p.config.bienvenida;
    return L("Pídele una canción a %@", dj.isEmpty() ? QStringLiteral("DJ …") : dj);
}

QString VistaPreviaPagina::lineaNoche(const QString& texto, const QString& titulo, const QString& tipo)
{
    return !texto.isEmpty() ? texto : !titulo.isEmpty() ? titulo : tipo;
}

// Relies on isHidden(), which tells an explicitly hidden label from one whose window is simply not
// shown yet; the result is the same before and after the preview appears.
QStringList VistaPreviaPagina::lineas() const
{
    QStringList r = filasvenue::textosDe(*m_noches);
    for (QLabel* l : {m_especiales, m_enlaces}) {
        if (!l->isHidden())
            r << l->text();
    }
    return r;
}

void VistaPreviaPagina::refrescar()
{
    const PerfilVenue& v = m_p.perfil();
    // Both conditions matter: a venue can have a logo and choose not to show it, or ask for one
    // with an address that cannot be used.
    const bool conLogo = v.usarLogo && LogoRemoto::direccionDe(v.logo).has_value();
    logo()->setVisible(conLogo);
    logo()->setDireccion(conLogo ? v.logo : QString());

    m_pin->setText(L("📍 %@", v.etiqueta()));
    QPalette pal = m_pin->palette();
    pal.setColor(QPalette::WindowText, colorPagina(v));
    m_pin->setPalette(pal);
    m_titulo->setText(titulo(v, m_dj.nombre()));

    QStringList noches;
    for (const NocheVenue& n : v.noches)
        noches << QStringLiteral("🗓️ ") + lineaNoche(n.texto, n.titulo, n.tipo);
    filasvenue::ponerLineas(*m_noches, noches, this, 12, true);

    QStringList especiales;
    for (const EspecialVenue& e : v.especiales)
        especiales << e.texto;
    m_especiales->setVisible(!especiales.isEmpty());
    m_especiales->setText(QStringLiteral("🍹 ") + especiales.join(QStringLiteral(" · ")));

    // Only filled links enter the list, so the separators stay right. A menu and a network "Bar"
    // give "📋 Menú   📶 Bar".
    QStringList enlaces;
    if (!v.menu.isEmpty())
        enlaces << L("📋 Menú");
    if (!v.instagram.isEmpty())
        enlaces << QStringLiteral("📸 @") + v.instagram;
    if (!v.wifiRed.isEmpty())
        enlaces << QStringLiteral("📶 ") + v.wifiRed;
    m_enlaces->setText(enlaces.join(QStringLiteral("   ")));
    m_enlaces->setVisible(!enlaces.isEmpty());

    // Without an address there is no page to open, so the button is disabled rather than hidden.
    m_abrir->setEnabled(!v.url.isEmpty());
}

// 0.08 of 255 is about 20 per channel, a near-black that the white text of the constructor depends
// on to be readable.
QColor VistaPreviaPagina::fondo() const
{
    return QColor::fromRgbF(0.08f, 0.08f, 0.08f);
}
