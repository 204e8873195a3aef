/*
 * Shows one plugin's state, versions and install progress as form lines, with buttons to install,
 * explain, uninstall and close VirtualDJ. construir must run first, since poner and ponerReinicio
 * write to the widgets it makes. The manager's signals and the bridge's open and connected flags
 * lead to poner, which redraws everything and ends in ponerReinicio; the bridge's cambiado goes
 * straight to ponerReinicio. Button clicks call the manager, and the result is seen only through
 * those signals. A separate coroutine at the end asks for confirmation before an uninstall and
 * yields a bool.
 */
#include "install/vistas/filapluginvdj.h"

#include "app/idioma.h"
#include "install/pluginvdj.h"
#include "install/vistas/textocortado.h"
#include "install/vistas/textosplugin.h"
#include "tracks/botonpre.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/preguntaconidioma.h"
#include "vdj/bridge/puentevdj.h"

#include <QApplication>
#include <QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using PasoFila = PluginVDJ::Paso::Tipo;

// A labelled line of the host's form: the label on the left, the value on the right.
QLabel* lineaConEtiqueta(QVBoxLayout* capa, const QString& etiqueta, const char* nombre, QWidget* padre)
{
    // Made without a parent because addLayout below hands it to `capa`; the labels belong to
    // `padre`. Only the value label is returned, since the caption is never rewritten.
    auto* h = new QHBoxLayout;
    h->setSpacing(8);
    h->addWidget(new QLabel(etiqueta, padre));
    h->addStretch(1);
    auto* valor = new QLabel(padre);
    valor->setObjectName(QString::fromLatin1(nombre));
    // Versions come from the disk, the bridge and the service: shown as they are.
    valor->setTextFormat(Qt::PlainText);
    h->addWidget(valor);
    capa->addLayout(h);
    return valor;
}

} // namespace

FilaPluginVDJ::FilaPluginVDJ(PluginVDJ& pl, std::function<void()> queEs, QWidget* parent)
    : FilaPluginVDJ(pl, PuenteVDJ::shared(), std::move(queEs), parent)
{
}

FilaPluginVDJ::FilaPluginVDJ(PluginVDJ& pl, PuenteVDJ& p, std::function<void()> queEs, QWidget* parent)
    : QWidget(parent), m_pl(pl), m_p(p), m_alQueEs(std::move(queEs))
{
    // The two kinds of row get different object names, so a lookup by name can tell them apart
    // when both are in one window.
    setObjectName(pl.esZenobra() ? QStringLiteral("filaZenobra") : QStringLiteral("filaPalcoral"));
    // Lines of a form: never stretched apart.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The order matters: widgets first, then connections, then the first poner, which dereferences
    // the widgets without checking them.
    construir();
    for (const auto senal : {&PluginVDJ::estadoChanged, &PluginVDJ::enDiscoChanged, &PluginVDJ::corriendoChanged,
                             &PluginVDJ::ultimaChanged, &PluginVDJ::pasoChanged, &PluginVDJ::progresoChanged})
        connect(&m_pl, senal, this, &FilaPluginVDJ::poner);
    connect(&m_p, &PuenteVDJ::abiertoChanged, this, &FilaPluginVDJ::poner);
    connect(&m_p, &PuenteVDJ::conectadoChanged, this, &FilaPluginVDJ::poner);
    // A deck starting or stopping changes only whether VirtualDJ can be closed for the member.
    connect(&m_p, &PuenteVDJ::cambiado, this, &FilaPluginVDJ::ponerReinicio);
    poner();
}

void FilaPluginVDJ::construir()
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    // Two blocks stand one under the other in the tab: each says which plugin it is.
    m_nombre = new QLabel(m_pl.nombreCorto(), this);
    m_nombre->setObjectName(QStringLiteral("nombre"));
    m_nombre->setTextFormat(Qt::PlainText);
    m_nombre->setFont(letras::conPuntos(font(), 13, QFont::Bold));
    capa->addWidget(m_nombre);
    m_estado = lineaConEtiqueta(capa, L("Estado"), "estado", this);
    m_version = lineaConEtiqueta(capa, L("Versión"), "version", this);
    // Painted once here; poner changes this label's text but not its colour, unlike the state
    // label, which is repainted for each state.
    textosplugin::pintar(m_version, colores::secundario(this));

    auto* botones = new QHBoxLayout;
    botones->setSpacing(10);
    m_principal = new QPushButton(this);
    m_principal->setObjectName(QStringLiteral("principal"));
    botones->addWidget(m_principal);
    m_queEs = new QPushButton(L("Qué es"), this);
    m_queEs->setObjectName(QStringLiteral("queEs"));
    // An empty callback means there is nothing to open, so the button stays hidden. poner leaves
    // its visibility alone.
    m_queEs->setVisible(bool(m_alQueEs));
    botones->addWidget(m_queEs);
    m_desinstalar = new QPushButton(L("Desinstalar…"), this);
    m_desinstalar->setObjectName(QStringLiteral("desinstalar"));
    botones->addWidget(m_desinstalar);
    auto* paso = new QHBoxLayout;
    paso->setSpacing(6);
    m_girando = new Girando(16, this);
    paso->addWidget(m_girando);
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("barra"));
    // Tenths of a percent, so the bar moves more finely than the whole percentages in the text
    // beside it.
    m_barra->setRange(0, 1000);
    m_barra->setTextVisible(false);
    m_barra->setFixedWidth(90);
    paso->addWidget(m_barra);
    m_paso = new QLabel(this);
    m_paso->setObjectName(QStringLiteral("paso"));
    m_paso->setTextFormat(Qt::PlainText);
    paso->addWidget(m_paso);
    m_error = new TextoCortado(3, this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setColor(textosplugin::naranja());
    m_error->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    paso->addWidget(m_error, 1);
    paso->addStretch(0);
    // The stretch gives the step's area the width left over, and the buttons keep their natural
    // size.
    botones->addLayout(paso, 1);
    capa->addLayout(botones);

    // A container of its own, so that ponerReinicio can hide the text, button and notice together
    // with one call.
    m_reinicio = new QWidget(this);
    m_reinicio->setObjectName(QStringLiteral("reinicio"));
    auto* reinicio = new QHBoxLayout(m_reinicio);
    reinicio->setContentsMargins(0, 0, 0, 0);
    const QFont leyenda = letras::conPuntos(font(), 10);
    m_reinicioTexto = new QLabel(m_reinicio);
    m_reinicioTexto->setFont(leyenda);
    reinicio->addWidget(m_reinicioTexto);
    reinicio->addStretch(1);
    m_cerrarVDJ = new QPushButton(L("Cerrar VirtualDJ ahora"), m_reinicio);
    m_cerrarVDJ->setObjectName(QStringLiteral("cerrarVDJ"));
    reinicio->addWidget(m_cerrarVDJ);
    m_reinicioAviso = new QLabel(m_reinicio);
    m_reinicioAviso->setObjectName(QStringLiteral("reinicioAviso"));
    m_reinicioAviso->setFont(leyenda);
    textosplugin::pintar(m_reinicioAviso, textosplugin::naranja());
    reinicio->addWidget(m_reinicioAviso);
    capa->addWidget(m_reinicio);

    connect(m_principal, &QPushButton::clicked, &m_pl, &PluginVDJ::instalar);
    connect(m_queEs, &QPushButton::clicked, this, [this] {
        if (m_alQueEs)
            m_alQueEs();
    });
    // The lambda drops the checked flag that clicked carries, so desinstalar is called with no
    // argument.
    connect(m_desinstalar, &QPushButton::clicked, &m_pl, [this] { m_pl.desinstalar(); });
    connect(m_cerrarVDJ, &QPushButton::clicked, &m_pl, &PluginVDJ::cerrarVDJ);
}

void FilaPluginVDJ::poner()
{
    using Estado = PluginVDJ::Estado;
    const Estado estado = m_pl.estado();
    switch (estado) {
    case Estado::sinVDJ:
        m_estado->setText(L("VirtualDJ no está en esta computadora"));
        textosplugin::pintar(m_estado, colores::secundario(this));
        break;
    case Estado::falta:
        m_estado->setText(L("No está instalado"));
        textosplugin::pintar(m_estado, textosplugin::naranja());
        break;
    case Estado::viejo:
        m_estado->setText(L("Hay una versión nueva (%@)", m_pl.ultima()));
        textosplugin::pintar(m_estado, textosplugin::naranja());
        break;
    case Estado::alDia:
        m_estado->setText(L("✓ Al día"));
        textosplugin::pintar(m_estado, colores::verde());
        break;
    }

    // Up to three parts, the last of them always present. With 1.4 on disk, 1.3 running and 1.5
    // newest, the line names all three in that order, split by dots. When a plugin is there but
    // its disk version is unknown, the first part says only that it is installed.
    QStringList partes;
    if (m_pl.enDisco())
        partes << L("%@ en tu computadora", *m_pl.enDisco());
    else if (m_pl.hayPlugin())
        partes << L("instalado en tu computadora");
    if (m_pl.corriendo())
        partes << L("%@ en VirtualDJ ahora", *m_pl.corriendo());
    partes << L("%@ la más nueva", m_pl.ultima());
    m_version->setText(partes.join(QStringLiteral(" · ")));

    // falta and sinVDJ share the plain install title; the button is disabled for sinVDJ and while
    // the manager is busy.
    m_principal->setText(estado == Estado::viejo   ? L("Actualizar a %@", m_pl.ultima())
                         : estado == Estado::alDia ? L("Instalar otra vez")
                                                   : L("Instalar"));
    const bool ocupado = m_pl.ocupado();
    m_principal->setEnabled(!ocupado && estado != Estado::sinVDJ);
    // Visibility follows the files present, not the state shown above, so whatever hayArchivos
    // reports can be removed in any state.
    m_desinstalar->setVisible(m_pl.hayArchivos());
    m_desinstalar->setEnabled(!ocupado);

    const PluginVDJ::Paso& paso = m_pl.paso();
    const std::optional<double> progreso = m_pl.progreso();
    // The spinner stands for work with no measure: checking, or a download whose progress is
    // unknown. Once a fraction arrives the bar replaces it, so the two are never shown together.
    m_girando->setVisible(paso.tipo == PasoFila::verificando || (paso.tipo == PasoFila::bajando && !progreso));
    m_barra->setVisible(paso.tipo == PasoFila::bajando && progreso);
    m_error->setVisible(paso.tipo == PasoFila::error);
    // Emptied outside the error step, so an old failure's message does not linger in the hidden
    // label.
    m_error->setTexto(paso.tipo == PasoFila::error ? paso.error : QString());
    QString texto;
    QColor color = palette().color(QPalette::WindowText);
    // For nada and error the text stays empty, which hides the step label below; an error has its
    // own label.
    switch (paso.tipo) {
    case PasoFila::nada:
    case PasoFila::error:
        break;
    case PasoFila::bajando:
        if (progreso) {
            // Clamped because QProgressBar ignores a value outside its range and would keep the
            // old one. The bar rounds while the text drops the fraction: 0.9996 fills it to 1000
            // as the text still reads 99 %.
            m_barra->setValue(static_cast<int>(std::lround(std::clamp(*progreso, 0.0, 1.0) * 1000)));
            // The fraction is dropped: 0.427 reads 42 %.
            texto = L("Bajando… %lld %", static_cast<qlonglong>(std::floor(*progreso * 100)));
        } else {
            texto = L("Bajando…");
        }
        break;
    case PasoFila::verificando:
        texto = L("Comprobando la firma…");
        break;
    case PasoFila::instalador:
        texto = L("Puesto en la carpeta de VirtualDJ");
        color = colores::pool();
        break;
    case PasoFila::listo:
        texto = m_pl.faltaReiniciar() ? L("✓ Listo · reinicia VirtualDJ") : L("✓ Listo");
        color = colores::verde();
        break;
    }
    m_paso->setText(texto);
    m_paso->setVisible(!texto.isEmpty());
    textosplugin::pintar(m_paso, color);
    // Called last because the restart block depends on the step too, and pasoChanged is connected
    // only to poner.
    ponerReinicio();
}

// Runs from poner and also alone on the bridge's cambiado, so it must read all it needs itself and
// not lean on values worked out in poner.
void FilaPluginVDJ::ponerReinicio()
{
    const PasoFila paso = m_pl.paso().tipo;
    // After listo the block shows only if a restart is still due. During instalador an open
    // VirtualDJ is enough, even if faltaReiniciar is false. In any other step it stays hidden.
    const bool ver = (paso == PasoFila::instalador || paso == PasoFila::listo)
                     && (m_pl.faltaReiniciar() || (paso == PasoFila::instalador && m_p.abierto()));
    m_reinicio->setVisible(ver);
    if (!ver)
        return;
    m_reinicioTexto->setText(m_pl.esZenobra() ? L("Cierra y abre VirtualDJ para cargar la Fonarium y la Cinarium.")
                                              : L("Cierra y abre VirtualDJ para cargar el plugin."));
    // Button and notice exclude each other. If the manager can close VirtualDJ, the button shows;
    // if it can't and VirtualDJ is open, the notice asks the user to do it, with its own wording
    // while something plays. With VirtualDJ closed and nothing to close, neither shows.
    const bool puede = m_pl.puedeCerrarVDJ();
    m_cerrarVDJ->setVisible(puede);
    const bool avisar = !puede && m_p.abierto();
    m_reinicioAviso->setVisible(avisar);
    m_reinicioAviso->setText(!avisar                        ? QString()
                             : textosplugin::algoSuena(m_p) ? L("Algo suena: ciérralo tú.")
                                                            : L("Ciérralo tú cuando puedas."));
}

// Both functions are taken by value because the coroutine outlives the call: a reference could
// dangle once it suspends. The texts are asked for when the dialog is built, not when the question
// is requested.
QCoro::Task<bool> confirmarQuitarPlugin(std::function<QString()> mensaje, std::function<QString()> informativo)
{
    // Null when no window of the program is active, so the question may have no window to belong
    // to.
    QWidget* frente = QApplication::activeWindow();
    // Awaited apart: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<bool> pregunta = preguntarConIdioma(
        frente,
        [mensaje, informativo](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setObjectName(QStringLiteral("confirmarQuitarPlugin"));
            caja->setIcon(QMessageBox::Warning);
            caja->setTextFormat(Qt::PlainText);
            caja->setText(mensaje());
            caja->setInformativeText(informativo());
            QPushButton* si = caja->addButton(L("Desinstalar"), QMessageBox::AcceptRole);
            si->setObjectName(QStringLiteral("desinstalar"));
            caja->addButton(L("Cancelar"), QMessageBox::RejectRole);
            // Enter therefore accepts the uninstall.
            caja->setDefaultButton(si);
            return caja;
        },
        [](QDialog* hoja) {
            // The cast holds because the builder above returns a QMessageBox. The button is known
            // by its object name, as `si` is local to the other lambda; Cancel or no clicked
            // button gives false.
            const QAbstractButton* elegido = static_cast<QMessageBox*>(hoja)->clickedButton();
            return elegido && elegido->objectName() == QStringLiteral("desinstalar");
        });
    const bool quitar = co_await pregunta;
    co_return quitar;
}
