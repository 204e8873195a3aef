/*
 * Draws two read-only previews of a venue's profile: its public request page on a dark panel, and
 * its directory card on a faint tint. Each widget creates its labels once in the constructor and
 * then connects the profile's change signal and the DJ's name signal to its own refrescar(), which
 * rewrites the texts from the current profile. The constructor ends with a refrescar() of its own,
 * since the signals only report later changes. The night lines vary in number, so they are deleted
 * and made again inside a nested column, while the other labels are reused.
 */
#include "venues/vistas/vistaprevia.h"

#include "app/idioma.h"
#include "app/perfil.h"
#include "platform/escritorio.h"
#include "records/playlistvireluna.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "venues/copiaperfil.h"
#include "venues/vistas/logoremoto.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {

// Without `secundaria` the label sets no colour of its own and inherits its parent's, which is how
// the white set on the page reaches its lines. With it, the colour is fixed in the label's own
// palette when the label is made.
QLabel* lineaPrevia(QWidget* padre, qreal puntos, QFont::Weight peso = QFont::Normal, bool secundaria = false)
{
    auto* l = new QLabel(padre);
    l->setWordWrap(true);
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    if (secundaria) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colores::secundario(padre));
        l->setPalette(pal);
    }
    return l;
}

// Lines kept in a column, made again when the profile changes.
void ponerLineas(QVBoxLayout& columna, const QStringList& textos, QWidget* padre, qreal puntos, bool secundaria)
{
    // takeAt() hands over the layout item, which does not own its widget. Both are deleted, the
    // widget first because it is reached through the item; deleting the item alone would leave the
    // old label on the parent.
    while (QLayoutItem* i = columna.takeAt(0)) {
        delete i->widget();
        delete i;
    }
    for (const QString& t : textos) {
        QLabel* l = lineaPrevia(padre, puntos, QFont::Normal, secundaria);
        l->setText(t);
        columna.addWidget(l);
    }
}

// Reads the texts back from the labels themselves, so the answer is what was last put in the
// column. Items that hold no label are skipped.
QStringList textosDe(const QVBoxLayout& columna)
{
    QStringList r;
    for (int i = 0; i < columna.count(); ++i) {
        if (auto* l = qobject_cast<QLabel*>(columna.itemAt(i)->widget()))
            r << l->text();
    }
    return r;
}

} // namespace

VistaPreviaPagina::VistaPreviaPagina(CopiaPerfil& p, QWidget* parent) : VistaPreviaPagina(p, Perfil::shared(), parent) {}

VistaPreviaPagina::VistaPreviaPagina(CopiaPerfil& p, Perfil& dj, QWidget* parent, CargadorImagenes* cargador)
    : QWidget(parent), m_p(p), m_dj(dj)
{
    // The public page is dark whatever the program's appearance.
    QPalette pal = palette();
    // Set on the widget, so its child labels inherit it. refrescar() then gives the pin a colour
    // of its own, and the night lines take the secondary one.
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 140));
    setPalette(pal);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(6);
    m_logo = new LogoRemoto(LogoRemoto::Estilo::Pagina, this, cargador);
    col->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_pin = lineaPrevia(this, 11, QFont::Black);
    col->addWidget(m_pin);
    m_titulo = lineaPrevia(this, 18, QFont::Black);
    col->addWidget(m_titulo);
    // The nested column keeps the nights' place between the title and the specials however often
    // its lines are rebuilt.
    m_noches = new QVBoxLayout;
    m_noches->setSpacing(6);
    col->addLayout(m_noches);
    m_especiales = lineaPrevia(this, 12);
    col->addWidget(m_especiales);
    m_enlaces = lineaPrevia(this, 12);
    col->addWidget(m_enlaces);
    m_abrir = new QPushButton(L("Abrir la página de verdad"), this);
    m_abrir->setFont(letras::conPuntos(m_abrir->font(), 11));
    col->addWidget(m_abrir, 0, Qt::AlignLeft);

    // The address is read when the button is clicked, so it follows profile changes. Strict
    // parsing turns a malformed address into an invalid QUrl instead of a repaired guess.
    connect(m_abrir, &QPushButton::clicked, this,
            [this] { plataforma::abrirDireccion(QUrl(m_p->url, QUrl::StrictMode)); });
    connect(&m_p, &CopiaPerfil::cambiado, this, &VistaPreviaPagina::refrescar);
    connect(&m_dj, &Perfil::nombreChanged, this, &VistaPreviaPagina::refrescar);
    refrescar();
}

QColor VistaPreviaPagina::colorPagina(const PerfilVenue& p)
{
    return colorHex(p.config.color).value_or(colores::pool());
}

// A welcome replaces the whole title, so the DJ's name does not appear beside it. Without one,
// "Ana" fills the %@ of the phrase, and an empty name is replaced by "DJ …".
QString VistaPreviaPagina::titulo(const PerfilVenue& p, const QString& dj)
{
    if (!p.config.bienvenida.isEmpty())
        return p.config.bienvenida;
    return L("Pídele una canción a %@", dj.isEmpty() ? QStringLiteral("DJ …") : dj);
}

// With no text, the title "Karaoke" wins over any kind; when all three are empty the line is empty
// too.
QString VistaPreviaPagina::lineaNoche(const QString& texto, const QString& titulo, const QString& tipo)
{
    return !texto.isEmpty() ? texto : !titulo.isEmpty() ? titulo : tipo;
}

// Asks isHidden() rather than isVisible(): a child of a window not yet shown is never visible, but
// only counts as hidden when it was hidden explicitly.
QStringList VistaPreviaPagina::lineas() const
{
    QStringList r = textosDe(*m_noches);
    for (QLabel* l : {m_especiales, m_enlaces}) {
        if (!l->isHidden())
            r << l->text();
    }
    return r;
}

void VistaPreviaPagina::refrescar()
{
    const PerfilVenue& v = m_p.perfil();
    // The logo needs both the venue's switch and an address that LogoRemoto accepts; otherwise it
    // is hidden and its address emptied.
    const bool conLogo = v.usarLogo && LogoRemoto::direccionDe(v.logo).has_value();
    m_logo->setVisible(conLogo);
    m_logo->setDireccion(conLogo ? v.logo : QString());

    m_pin->setText(L("📍 %@", v.etiqueta()));
    QPalette pal = m_pin->palette();
    pal.setColor(QPalette::WindowText, colorPagina(v));
    m_pin->setPalette(pal);
    m_titulo->setText(titulo(v, m_dj.nombre()));

    QStringList noches;
    for (const NocheVenue& n : v.noches)
        noches << QStringLiteral("🗓️ ") + lineaNoche(n.texto, n.titulo, n.tipo);
    ponerLineas(*m_noches, noches, this, 12, true);

    QStringList especiales;
    for (const EspecialVenue& e : v.especiales)
        especiales << e.texto;
    m_especiales->setVisible(!especiales.isEmpty());
    // Two specials "A" and "B" read "🍹 A · B". With none, the icon is still written, but the label
    // was hidden just above.
    m_especiales->setText(QStringLiteral("🍹 ") + especiales.join(QStringLiteral(" · ")));

    QStringList enlaces;
    if (!v.menu.isEmpty())
        enlaces << L("📋 Menú");
    if (!v.instagram.isEmpty())
        enlaces << QStringLiteral("📸 @") + v.instagram;
    if (!v.wifiRed.isEmpty())
        enlaces << QStringLiteral("📶 ") + v.wifiRed;
    m_enlaces->setText(enlaces.join(QStringLiteral("   ")));
    m_enlaces->setVisible(!enlaces.isEmpty());

    m_abrir->setEnabled(!v.url.isEmpty());
}

void VistaPreviaPagina::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.08f, 0.08f, 0.08f));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

TarjetaDirectorio::TarjetaDirectorio(CopiaPerfil& p, QWidget* parent) : TarjetaDirectorio(p, Perfil::shared(), parent) {}

TarjetaDirectorio::TarjetaDirectorio(CopiaPerfil& p, Perfil& dj, QWidget* parent, CargadorImagenes* cargador)
    : QWidget(parent), m_p(p), m_dj(dj)
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(10, 10, 10, 10);
    fila->setSpacing(12);
    m_logo = new LogoRemoto(LogoRemoto::Estilo::Tarjeta, this, cargador);
    fila->addWidget(m_logo, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(3);
    m_nombre = lineaPrevia(this, 15, QFont::Bold);
    col->addWidget(m_nombre);
    m_direccion = lineaPrevia(this, 12, QFont::Normal, true);
    col->addWidget(m_direccion);
    m_noches = new QVBoxLayout;
    m_noches->setSpacing(3);
    col->addLayout(m_noches);
    m_conDj = lineaPrevia(this, 11, QFont::Normal, true);
    col->addWidget(m_conDj);
    col->addStretch(1);
    fila->addLayout(col, 1);

    connect(&m_p, &CopiaPerfil::cambiado, this, &TarjetaDirectorio::refrescar);
    connect(&m_dj, &Perfil::nombreChanged, this, &TarjetaDirectorio::refrescar);
    refrescar();
}

// Joins only the parts that are filled, so no stray comma is left: an empty street with "San Juan"
// and "Puerto Rico" gives "San Juan, Puerto Rico".
QString TarjetaDirectorio::lineaDireccion(const PerfilVenue& p)
{
    QStringList partes;
    for (const QString* t : {&p.direccion, &p.ciudad, &p.paisNombre}) {
        if (!t->isEmpty())
            partes << *t;
    }
    return partes.join(QStringLiteral(", "));
}

QStringList TarjetaDirectorio::noches() const
{
    return textosDe(*m_noches);
}

// Differs from the page preview in two ways: the logo's address is passed on without asking
// `usarLogo`, and a night without text falls back to its title, not to its kind.
void TarjetaDirectorio::refrescar()
{
    const PerfilVenue& v = m_p.perfil();
    m_logo->setDireccion(v.logo);
    m_nombre->setText(v.nombre);
    m_direccion->setText(lineaDireccion(v));
    QStringList noches;
    for (const NocheVenue& n : v.noches)
        noches << (n.texto.isEmpty() ? n.titulo : n.texto);
    ponerLineas(*m_noches, noches, this, 11.5, false);
    m_conDj->setText(L("con %@", m_dj.nombre()));
}

void TarjetaDirectorio::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = colores::secundario(this);
    c.setAlphaF(0.08f);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}
