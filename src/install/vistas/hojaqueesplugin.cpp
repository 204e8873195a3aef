/*
 * Builds the sheet that presents the plugin: a header with logo and version, four paragraphs and a
 * row with a close and an install button. The constructor makes the widgets once; poner() then
 * fits the install button to the plugin's state and runs again at each estadoChanged, while the
 * version label follows ultimaChanged by itself. Both buttons and reject() leave through cerrar(),
 * which hands the closing to the given callback or, without one, ends the dialog.
 */
#include "install/vistas/hojaqueesplugin.h"

#include "app/idioma.h"
#include "install/pluginvdj.h"
#include "install/vistas/textosplugin.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HojaQueEsPlugin::HojaQueEsPlugin(std::function<void()> cerrar, QWidget* parent)
    : HojaQueEsPlugin(std::move(cerrar), PluginVDJ::shared(), parent)
{
}

HojaQueEsPlugin::HojaQueEsPlugin(std::function<void()> cerrar, PluginVDJ& pl, QWidget* parent)
    : QDialog(parent), m_cerrar(std::move(cerrar)), m_pl(pl)
{
    setObjectName(QStringLiteral("hojaQueEsPlugin"));
    setWindowTitle(L("El plugin de Vireluna"));
    setFixedWidth(440);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(22, 22, 22, 22);
    capa->setSpacing(14);

    auto* cabeza = new QHBoxLayout;
    cabeza->setSpacing(12);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(52, 52);
    logo->setPixmap(logoRedondeado(52, 12, devicePixelRatioF()));
    cabeza->addWidget(logo, 0, Qt::AlignVCenter);
    auto* nombres = new QVBoxLayout;
    nombres->setSpacing(2);
    auto* titulo = new QLabel(L("El plugin de Vireluna"), this);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setFont(letras::conPuntos(font(), 17, QFont::Bold));
    nombres->addWidget(titulo);
    auto* version = new QLabel(L("para VirtualDJ · versión %@", m_pl.ultima()), this);
    version->setObjectName(QStringLiteral("version"));
    // A QLabel guesses by default whether its text is rich; as plain text, a version string is
    // shown exactly as written.
    version->setTextFormat(Qt::PlainText);
    version->setFont(letras::conPuntos(font(), 12));
    textosplugin::pintar(version, colores::secundario(this));
    nombres->addWidget(version);
    cabeza->addLayout(nombres, 1);
    capa->addLayout(cabeza);
    // The label is the connection's context, so the connection ends with it. The whole sentence is
    // built again because the version sits inside the translated text.
    connect(&m_pl, &PluginVDJ::ultimaChanged, version,
            [this, version] { version->setText(L("para VirtualDJ · versión %@", m_pl.ultima())); });

    auto* parrafos = new QVBoxLayout;
    parrafos->setSpacing(8);
    const QStringList textos{
        L("Pone el pool de Vireluna dentro del navegador de VirtualDJ: buscas y tocas sin salir de VirtualDJ."),
        L("Conecta esta app con VirtualDJ en tu computadora: la cola, Mix now y las peticiones van directo al deck, y ves los decks aquí."),
        L("Esta app lo pone en la carpeta de plugins de VirtualDJ (sin contraseña) y arranca solo cada vez que abres VirtualDJ. No toca tu música ni tu configuración."),
        L("Para verlo en el navegador de VirtualDJ hace falta VirtualDJ PRO. La Fonarium y la Cinarium dentro de VirtualDJ van en un plugin aparte (Ajustes)."),
    };
    for (qsizetype i = 0; i < textos.size(); ++i) {
        auto* p = new QLabel(textos.at(i), this);
        p->setObjectName(QStringLiteral("parrafo%1").arg(i + 1));
        p->setWordWrap(true);
        p->setFont(letras::conPuntos(font(), 13));
        if (i == 3)
            textosplugin::pintar(p, colores::secundario(this));
        parrafos->addWidget(p);
    }
    capa->addLayout(parrafos);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    m_cerrarBoton = new QPushButton(L("Cerrar"), this);
    m_cerrarBoton->setObjectName(QStringLiteral("cerrar"));
    // Push buttons in a dialog are auto-default and take over Enter when focused; without this
    // line the close button would take that role from the install button.
    m_cerrarBoton->setAutoDefault(false);
    botones->addWidget(m_cerrarBoton);
    m_instalar = new QPushButton(this);
    m_instalar->setObjectName(QStringLiteral("instalar"));
    m_instalar->setDefault(true);
    colores::destacar(*m_instalar, colores::pool());
    botones->addWidget(m_instalar);
    capa->addLayout(botones);

    connect(m_cerrarBoton, &QPushButton::clicked, this, [this] { this->cerrar(); });
    connect(m_instalar, &QPushButton::clicked, this, [this] {
        // The sheet goes first; the install then shows in the notice and the rows.
        PluginVDJ& pl = m_pl;
        // The callback may destroy the sheet, so the plugin's reference is taken to a local before
        // this call and no member is read after it.
        this->cerrar();
        pl.instalar();
    });
    connect(&m_pl, &PluginVDJ::estadoChanged, this, &HojaQueEsPlugin::poner);
    // The install button has no text until this first call, which also settles its visibility
    // before the height is measured.
    poner();
    // The paragraphs wrap at the sheet's width: as tall as they need there.
    resize(440, capa->totalHeightForWidth(440));
}

// Only `falta` and `viejo` offer the button: the first reads "Instalar plugin", the second
// "Actualizar". In other states it is hidden and also gives up being the default button.
void HojaQueEsPlugin::poner()
{
    const PluginVDJ::Estado e = m_pl.estado();
    const bool ofrece = e == PluginVDJ::Estado::falta || e == PluginVDJ::Estado::viejo;
    m_instalar->setText(e == PluginVDJ::Estado::viejo ? L("Actualizar") : L("Instalar plugin"));
    m_instalar->setVisible(ofrece);
    m_instalar->setDefault(ofrece);
}

// It ends with done() and not reject(), because reject() is overridden to come back here and the
// two would call each other without end.
void HojaQueEsPlugin::cerrar()
{
    if (m_cerrar)
        m_cerrar();
    else
        done(QDialog::Rejected);
}

// Qt calls this for Escape and for the window's own close button, so those ways out run the
// callback too.
void HojaQueEsPlugin::reject()
{
    cerrar();
}
