/*
 * Lets the DJ list a venue in the public directory and opens the address where its nights appear.
 * Ticking the box writes the choice into the shared CopiaPerfil through cambiar, and refrescar
 * repaints the controls from that profile at construction and on each cambiado. The city decides
 * what can be used: without one the box is greyed out, the hint appears and the link row hides.
 */
#include "venues/vistas/secciondirectorio.h"

#include "app/idioma.h"
#include "platform/escritorio.h"
#include "ui/letras.h"
#include "venues/copiaperfil.h"
#include "venues/directorio.h"
#include "venues/vistas/filasvenue.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

SeccionDirectorio::SeccionDirectorio(CopiaPerfil& p, QWidget* parent) : QWidget(parent), m_p(p)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(6);
    m_directorio = new QCheckBox(L("Aparecer en el directorio público de Vireluna"), this);
    raiz->addWidget(m_directorio);
    raiz->addWidget(filasvenue::nota(
        L("⚠︎ Confirma que el local está de acuerdo en salir anunciado. Sus noches también salen en tu tarjeta de DJ."), this,
        QColor(0xff, 0x95, 0x00)));
    m_sinPueblo = filasvenue::nota(L("Para salir en el directorio hace falta el pueblo o la ciudad (paso «Dirección»)."), this);
    raiz->addWidget(m_sinPueblo);

    m_filaEnlace = new QWidget(this);
    auto* fila = new QHBoxLayout(m_filaEnlace);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(4);
    QLabel* salen = filasvenue::nota(L("Tus noches salen en"), m_filaEnlace);
    salen->setWordWrap(false);
    fila->addWidget(salen, 0, Qt::AlignVCenter);
    m_enlace = new QPushButton(m_filaEnlace);
    m_enlace->setFlat(true);
    m_enlace->setCursor(Qt::PointingHandCursor);
    m_enlace->setFont(letras::conPuntos(m_enlace->font(), 10, QFont::DemiBold));
    m_enlace->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); }"));
    fila->addWidget(m_enlace, 0, Qt::AlignVCenter);
    fila->addStretch(1);
    raiz->addWidget(m_filaEnlace);

    connect(m_directorio, &QCheckBox::toggled, this,
            [this](bool si) { m_p.cambiar([si](PerfilVenue& v) { v.directorio = si; }); });
    connect(m_enlace, &QPushButton::clicked, this, [this] {
        // The button's text doubles as the data: refrescar puts the address there without a
        // scheme, so anything else added to the label would end up in the opened URL.
        plataforma::abrirDireccion(QUrl(QStringLiteral("https://") + m_enlace->text(), QUrl::StrictMode));
    });
    connect(&m_p, &CopiaPerfil::cambiado, this, &SeccionDirectorio::refrescar);
    refrescar();
}

void SeccionDirectorio::refrescar()
{
    const PerfilVenue& v = m_p.perfil();
    {
        // setChecked emits toggled, which is wired to cambiar; unblocked, a mere repaint would
        // write back into the profile.
        const QSignalBlocker quieto(m_directorio);
        m_directorio->setChecked(v.directorio);
    }
    // Only the control is disabled; the stored directorio keeps its value, which is why the link
    // row below tests the city again.
    m_directorio->setEnabled(!v.ciudad.isEmpty());
    m_sinPueblo->setVisible(v.ciudad.isEmpty());
    const QString direccion = nochesDireccion(v.pais, v.ciudad);
    m_enlace->setText(direccion);
    const bool valida = QUrl(QStringLiteral("https://") + direccion, QUrl::StrictMode).isValid();
    m_filaEnlace->setVisible(v.directorio && !v.ciudad.isEmpty() && valida);
}
