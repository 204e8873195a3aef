/*
 * Builds one row of text with two buttons and rewrites it from the plugin manager and the bridge.
 * The constructor creates the widgets, wires the signals and then calls poner once, so the row is
 * right before any signal arrives. From then on each change of state, step or open flag runs
 * poner, which reads everything afresh. Clicks only call the manager; the row changes when its
 * signals come back.
 */
#include "install/vistas/estadosinpuente.h"

#include "app/idioma.h"
#include "install/pluginvdj.h"
#include "install/vistas/textosplugin.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using PasoPlaca = PluginVDJ::Paso::Tipo;

EstadoSinPuente::EstadoSinPuente(QWidget* parent)
    : EstadoSinPuente(false, std::nullopt, PluginVDJ::shared(), PuenteVDJ::shared(), parent)
{
}

EstadoSinPuente::EstadoSinPuente(bool grande, std::optional<bool> prueba, PluginVDJ& pl, PuenteVDJ& p, QWidget* parent)
    : QWidget(parent), m_grande(grande), m_prueba(prueba), m_pl(pl), m_p(p)
{
    setObjectName(QStringLiteral("estadoSinPuente"));
    // Set before the children exist, so the label takes this size by inheritance. The buttons get
    // their own font below and stay at 11 points even when the text is 12.5.
    setFont(letras::conPuntos(font(), grande ? 12.5 : 11));
    // One line as wide as what it says: its host centres it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    m_texto = new QLabel(this);
    m_texto->setObjectName(QStringLiteral("texto"));
    // A failed install's own message, shown as it is.
    m_texto->setTextFormat(Qt::PlainText);
    fila->addWidget(m_texto, 0, Qt::AlignVCenter);
    const QFont pequena = letras::conPuntos(font(), 11);
    m_instalar = new QPushButton(this);
    m_instalar->setObjectName(QStringLiteral("instalar"));
    m_instalar->setFont(pequena);
    colores::destacar(*m_instalar, colores::pool());
    fila->addWidget(m_instalar, 0, Qt::AlignVCenter);
    m_queEs = new QPushButton(L("Qué es"), this);
    m_queEs->setObjectName(QStringLiteral("queEs"));
    m_queEs->setFont(pequena);
    m_queEs->setFlat(true);
    fila->addWidget(m_queEs, 0, Qt::AlignVCenter);

    connect(m_instalar, &QPushButton::clicked, &m_pl, &PluginVDJ::instalar);
    connect(m_queEs, &QPushButton::clicked, &m_pl, [this] { m_pl.setVerQueEs(true); });
    // Looping over a braced list works only while these signals share one signature.
    for (const auto senal : {&PluginVDJ::estadoChanged, &PluginVDJ::pasoChanged})
        connect(&m_pl, senal, this, &EstadoSinPuente::poner);
    connect(&m_p, &PuenteVDJ::abiertoChanged, this, &EstadoSinPuente::poner);
    poner();
}

// The first case that holds wins: VirtualDJ closed hides even a running install, and a step under
// way or failed hides the plugin's state. Each branch sets both text and colour; only the last one
// shows the buttons.
void EstadoSinPuente::poner()
{
    // A set `prueba` wins over the bridge, so abiertoChanged then redraws the same answer.
    const bool abierto = m_prueba.value_or(m_p.abierto());
    const PluginVDJ::Paso& paso = m_pl.paso();
    const PluginVDJ::Estado estado = m_pl.estado();
    QString texto;
    QColor color;
    bool botones = false;
    if (!abierto) {
        texto = L("VirtualDJ no está abierto.");
        color = colores::secundario(this);
    } else if (paso.tipo != PasoPlaca::nada) {
        color = colores::pool();
        if (paso.tipo == PasoPlaca::listo)
            texto = L("✓ Plugin instalado · cierra y abre VirtualDJ");
        else if (paso.tipo == PasoPlaca::error)
            texto = paso.error;
        else
            texto = L("Instalando el plugin…");
    } else if (estado == PluginVDJ::Estado::alDia) {
        texto = L("El plugin de Vireluna todavía no contesta. Si no aparece, cierra y abre VirtualDJ.");
        color = textosplugin::naranja();
    } else {
        // Any state but alDia and viejo reads as a missing plugin.
        const bool viejo = estado == PluginVDJ::Estado::viejo;
        texto = viejo ? L("El plugin de Vireluna está viejo") : L("Sin el plugin de Vireluna");
        color = textosplugin::naranja();
        m_instalar->setText(viejo ? L("Actualizar plugin") : L("Instalar plugin"));
        botones = true;
    }
    m_texto->setText(texto);
    textosplugin::pintar(m_texto, color);
    m_instalar->setVisible(botones);
    m_queEs->setVisible(botones);
}
