/*
 * Lays out a header row with the title and its subtitle stacked on the left and the refresh button
 * at the right edge. The labels themselves hold the two texts, so the getters read back what is on
 * screen and setSub changes the second one in place. The refresh callback is kept inside the
 * button's click connection, not in a field.
 */
#include "admin/vistas/cabeceraadm.h"

#include "app/idioma.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CabeceraAdm::CabeceraAdm(const QString& titulo, const QString& sub, std::function<void()> refrescar, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cabeceraAdm"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    auto* textos = new QVBoxLayout();
    textos->setSpacing(2);
    m_titulo = new QLabel(titulo, this);
    m_titulo->setObjectName(QStringLiteral("tituloAdm"));
    m_titulo->setFont(letras::conPuntos(font(), 26, QFont::Bold));
    textos->addWidget(m_titulo);
    // The line may carry the service's own texts (a time, a count).
    m_sub = new QLabel(sub, this);
    m_sub->setObjectName(QStringLiteral("subAdm"));
    m_sub->setForegroundRole(QPalette::PlaceholderText);
    // Kept one line high when empty, so the header does not jump when it fills.
    m_sub->setMinimumHeight(m_sub->fontMetrics().height());
    textoPlano::etiqueta(m_titulo);
    textoPlano::etiqueta(m_sub);
    textos->addWidget(m_sub);
    fila->addLayout(textos);
    fila->addStretch(1);
    m_actualizar = new QPushButton(iconos::icono("arrow.clockwise"), L("Actualizar"), this);
    m_actualizar->setObjectName(QStringLiteral("actualizarAdm"));
    fila->addWidget(m_actualizar, 0, Qt::AlignBottom);
    // The closure owns the callback for as long as the connection exists. An empty function is
    // accepted: the button still shows, and clicking it does nothing.
    connect(m_actualizar, &QPushButton::clicked, this, [refrescar = std::move(refrescar)] {
        if (refrescar)
            refrescar();
    });
}

QString CabeceraAdm::titulo() const
{
    return m_titulo->text();
}

QString CabeceraAdm::sub() const
{
    return m_sub->text();
}

void CabeceraAdm::setSub(const QString& sub)
{
    m_sub->setText(sub);
}
