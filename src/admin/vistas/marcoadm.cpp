/*
 * Builds the scrolling column of a staff screen and ties it to its loads. A new showing of the
 * screen, the header's callback or, after seguirTic(), a tick of the staff poll calls the
 * subclass's recargar(). The load object behind carga() then signals its state, and the indicator
 * and the failure line follow those signals, so a subclass just adds its blocks to cuerpo().
 */
#include "admin/vistas/marcoadm.h"

#include "admin/admin.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

MarcoAdm::MarcoAdm(Admin& adm, const QString& titulo, QWidget* parent, int espacio) : QWidget(parent), m_adm(adm)
{
    m_carga = new CargaAdm(adm, this);
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    m_desplazar = new QScrollArea(this);
    m_desplazar->setWidgetResizable(true);
    m_desplazar->setFrameShape(QFrame::NoFrame);
    m_desplazar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    exterior->addWidget(m_desplazar);
    // Made without a parent: setWidget() hands it to the scroll area, which then owns it and what
    // hangs from it.
    auto* hoja = new QWidget;
    hoja->setObjectName(QStringLiteral("hojaAdm"));
    m_desplazar->setWidget(hoja);
    auto* columna = new QVBoxLayout(hoja);
    columna->setContentsMargins(22, 22, 22, 22);
    columna->setSpacing(espacio);

    // recargar() is pure virtual here, so the constructor just stores the call; the first load
    // waits for showEvent(), when the subclass is complete.
    m_cabecera = new CabeceraAdm(titulo, QString(), [this] { recargar(); }, hoja);
    columna->addWidget(m_cabecera);
    m_fallo = new QLabel(hoja);
    m_fallo->setObjectName(QStringLiteral("falloAdm"));
    m_fallo->setTextFormat(Qt::PlainText);
    QPalette p = m_fallo->palette();
    p.setColor(QPalette::WindowText, colores::zenobra());
    m_fallo->setPalette(p);
    m_fallo->hide();
    columna->addWidget(m_fallo);
    m_indicador = new QProgressBar(hoja);
    m_indicador->setObjectName(QStringLiteral("cargandoAdm"));
    // Indeterminate.
    m_indicador->setRange(0, 0);
    m_indicador->setTextVisible(false);
    m_indicador->setMaximumHeight(6);
    m_indicador->hide();
    columna->addWidget(m_indicador);
    m_cuerpo = new QVBoxLayout();
    m_cuerpo->setContentsMargins(0, 0, 0, 0);
    m_cuerpo->setSpacing(espacio);
    columna->addLayout(m_cuerpo);
    columna->addStretch(1);

    connect(m_carga, &CargaAdm::cargandoChanged, this, [this] { m_indicador->setVisible(m_carga->cargando()); });
    // An empty text means no failure, so clearing it hides the line again.
    connect(m_carga, &CargaAdm::falloChanged, this, [this] {
        m_fallo->setText(m_carga->fallo());
        m_fallo->setVisible(!m_carga->fallo().isEmpty());
    });
}

// Call it once per screen: a second call would add a second connection and double the reloads. A
// hidden screen skips its ticks, since showEvent() loads it afresh.
void MarcoAdm::seguirTic()
{
    connect(&m_adm, &Admin::ticChanged, this, [this] {
        if (isVisible())
            recargar();
    });
}

void MarcoAdm::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // A window brought back from the dock is not a new showing of the screen.
    if (!evento->spontaneous())
        recargar();
}

QLabel* MarcoAdm::tituloSeccion(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QStringLiteral("tituloSeccionAdm"));
    l->setFont(letras::conPuntos(padre ? padre->font() : QFont(), 15, QFont::Bold));
    textoPlano::etiqueta(l);
    return l;
}
