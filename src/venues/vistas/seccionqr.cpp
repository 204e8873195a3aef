/*
 * Shows the QR and short address of a venue's page, with buttons to copy the address, save the
 * code and open the page. refrescar runs once on creation and again on the copy's cambiado, and
 * decides from the address alone whether the code or the waiting line is seen and whether the
 * buttons work. The button handlers read the address at the click, so they use the copy's current
 * value, and they leave the empty case to the disabled buttons.
 */
#include "venues/vistas/seccionqr.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "platform/escritorio.h"
#include "requests/vistas/vistaqr.h"
#include "ui/letras.h"
#include "venues/copiaperfil.h"
#include "venues/vistas/filasvenue.h"
#include "venues/vistas/guardarqr.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

SeccionQR::SeccionQR(CopiaPerfil& p, QWidget* parent) : SeccionQR(p, Avisos::shared(), parent) {}

SeccionQR::SeccionQR(CopiaPerfil& p, Avisos& avisos, QWidget* parent) : QWidget(parent), m_p(p), m_avisos(avisos)
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(14);
    // Starts without text; refrescar, at the end of the constructor, gives it the address.
    m_qr = new VistaQR({}, 110, this);
    fila->addWidget(m_qr, 0, Qt::AlignVCenter);
    // Where the code goes, as wide as it: the address (and with it the code) comes from the service.
    m_espera = filasvenue::nota(L("El QR sale aquí en cuanto el servicio le dé su dirección a este venue."), this);
    m_espera->setObjectName(QStringLiteral("esperaDireccion"));
    m_espera->setFixedWidth(150);
    fila->addWidget(m_espera, 0, Qt::AlignVCenter);
    auto* columna = new QVBoxLayout;
    columna->setSpacing(6);
    m_corta = new QLabel(this);
    // The short address can be selected by hand, as the copy button takes the full one.
    m_corta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_corta->setFont(letras::conPuntos(mono, 13, QFont::DemiBold));
    columna->addWidget(m_corta);
    m_nota = filasvenue::nota({}, this);
    columna->addWidget(m_nota);
    auto* botones = new QHBoxLayout;
    m_copiar = new QPushButton(L("Copiar dirección"), this);
    m_guardar = new QPushButton(L("Guardar QR…"), this);
    m_abrir = new QPushButton(L("Abrir la página"), this);
    for (QPushButton* b : {m_copiar, m_guardar, m_abrir}) {
        b->setFont(letras::conPuntos(b->font(), 11));
        botones->addWidget(b);
    }
    botones->addStretch(1);
    columna->addLayout(botones);
    fila->addLayout(columna, 1);

    connect(m_copiar, &QPushButton::clicked, this, &SeccionQR::copiar);
    connect(m_guardar, &QPushButton::clicked, this, &SeccionQR::guardarQR);
    connect(m_abrir, &QPushButton::clicked, this, &SeccionQR::abrir);
    connect(&m_p, &CopiaPerfil::cambiado, this, &SeccionQR::refrescar);
    refrescar();
}

SeccionQR::~SeccionQR() = default;

// Only the slash is replaced: "Bar A/B" gives "QR Bar A-B.png", while other characters pass
// unchanged.
QString SeccionQR::nombreArchivo(const QString& etiqueta)
{
    QString e = etiqueta;
    e.replace(u'/', u'-');
    return QStringLiteral("QR ") + e + QStringLiteral(".png");
}

void SeccionQR::refrescar()
{
    const PerfilVenue& v = m_p.perfil();
    m_qr->setTexto(v.url);
    // One flag drives both widgets, so exactly one of the code and the waiting line is set
    // visible, and the buttons follow the code.
    const bool conDireccion = !v.url.isEmpty();
    m_qr->setVisible(conDireccion);
    m_espera->setVisible(!conDireccion);
    for (QPushButton* b : {m_copiar, m_guardar, m_abrir})
        b->setEnabled(conDireccion);
    m_corta->setText(v.corta);
    m_nota->setText(L("Este QR es solo de «%@»: el impreso en las mesas siempre sirve.", v.etiqueta()));
}

// Copies the full address, not the short one shown in the label.
void SeccionQR::copiar()
{
    QClipboard* c = QGuiApplication::clipboard();
    c->clear();
    c->setText(m_p->url);
}

// Strict parsing makes a malformed address an invalid QUrl instead of having Qt repair it into
// something the venue did not get.
void SeccionQR::abrir()
{
    plataforma::abrirDireccion(QUrl(m_p->url, QUrl::StrictMode));
}

// The file name comes from the label as it is at the click, so a venue renamed in the copy is
// saved under its new name.
void SeccionQR::guardarQR()
{
    guardarQRComo(this, L("Guardar el QR"), m_p->url, nombreArchivo(m_p->etiqueta()), m_avisos);
}
