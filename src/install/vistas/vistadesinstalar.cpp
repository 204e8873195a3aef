#include "install/vistas/vistadesinstalar.h"

#include "app/idioma.h"
#include "install/desinstalador.h"
#include "ui/colores.h"
#include "ui/hojaconidioma.h"
#include "ui/textoplano.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// A click on a switch's text works the switch, as on the switch's own text.
class ClicEnTextoDesinstalar final : public QObject
{
public:
    ClicEnTextoDesinstalar(QCheckBox* llave, QLabel* texto) : QObject(texto), m_llave(llave) { texto->installEventFilter(this); }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonRelease && m_llave->isEnabled())
            m_llave->click();
        return QObject::eventFilter(objeto, evento);
    }

private:
    QCheckBox* m_llave;
};

// A switch whose text wraps: the sheet is narrower than the plugins' line. The box stands level
// with the text's first line, whichever of the two is taller, and the text keeps to the top of its
// row however tall the row is laid out.
QCheckBox* llaveDesinstalar(QVBoxLayout* capa, int sangria, const QString& nombre, QLabel*& texto, QWidget* padre)
{
    auto* fila = new QHBoxLayout();
    fila->setContentsMargins(sangria, 0, 0, 0);
    fila->setSpacing(6);
    auto* llave = new QCheckBox(padre);
    llave->setObjectName(nombre);
    texto = MarcoHoja::etiqueta(0, false, padre);
    texto->setObjectName(nombre + QStringLiteral("Texto"));
    texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texto->setBuddy(llave);
    new ClicEnTextoDesinstalar(llave, texto);
    auto* columnaLlave = new QVBoxLayout();
    columnaLlave->setContentsMargins(0, 0, 0, 0);
    columnaLlave->setSpacing(0);
    const int altoLlave = llave->sizeHint().height();
    const int altoLinea = QFontMetrics(texto->font()).height();
    if (altoLinea > altoLlave)
        columnaLlave->addSpacing((altoLinea - altoLlave) / 2);
    else
        texto->setContentsMargins(0, (altoLlave - altoLinea) / 2, 0, 0);
    columnaLlave->addWidget(llave);
    // To the top of the row, without asking the sheet for room of its own.
    fila->addLayout(columnaLlave);
    fila->setAlignment(columnaLlave, Qt::AlignTop);
    fila->addWidget(texto, 1);
    capa->addLayout(fila);
    return llave;
}

} // namespace

VistaDesinstalar::VistaDesinstalar(QWidget* parent) : VistaDesinstalar(Desinstalador::shared(), parent) {}

VistaDesinstalar::VistaDesinstalar(Desinstalador& desinstalador, QWidget* parent)
    : MarcoHoja(QStringLiteral("vistaDesinstalar"), 0, parent), m_d(desinstalador)
{
    // The secondary line says what happens to the program itself.
    intro()->setObjectName(QStringLiteral("programa"));

    m_plugins = llaveDesinstalar(capa(), 0, QStringLiteral("plugins"), m_textoPlugins, this);
    m_motor = llaveDesinstalar(capa(), 20, QStringLiteral("motor"), m_textoMotor, this);
    // Only with the plugins: the engine is theirs. Switched off, it keeps its value.
    m_motor->setEnabled(false);
    m_textoMotor->setEnabled(false);

    ponerPie(QStringLiteral("desinstalar"));
    QPalette rojo = botonDesinstalar()->palette();
    rojo.setColor(QPalette::ButtonText, colores::zenobra());
    botonDesinstalar()->setPalette(rojo);

    connect(m_plugins, &QCheckBox::toggled, this, [this](bool si) {
        m_motor->setEnabled(si);
        m_textoMotor->setEnabled(si);
    });
    connect(botonDesinstalar(), &QPushButton::clicked, this, &VistaDesinstalar::desinstalar);

    retraducir();
}

void VistaDesinstalar::retraducir()
{
    titulo()->setText(L("Desinstalar Vireluna"));
    intro()->setText(m_d.lineaPrograma());
    m_textoPlugins->setText(L("Quitar también los plugins de Vireluna en VirtualDJ (Palcoral, Fonarium y Cinarium)"));
    m_plugins->setAccessibleName(m_textoPlugins->text());
    m_textoMotor->setText(L("Y el motor de la Fonarium y la Cinarium"));
    m_motor->setAccessibleName(m_textoMotor->text());
    botonDesinstalar()->setText(L("Desinstalar"));
}

void VistaDesinstalar::reject()
{
    if (m_d.enCurso())
        return;
    QDialog::reject();
}

void VistaDesinstalar::desinstalar()
{
    if (m_d.enCurso())
        return;
    for (QWidget* w : {static_cast<QWidget*>(m_plugins), static_cast<QWidget*>(m_motor), static_cast<QWidget*>(m_textoPlugins),
                       static_cast<QWidget*>(m_textoMotor), static_cast<QWidget*>(botonCancelar()), static_cast<QWidget*>(botonDesinstalar())})
        w->setEnabled(false);
    // The outcome may come at once (nothing to wait for): listened to before asking.
    connect(&m_d, &Desinstalador::terminado, this, [this](const Desinstalador::Resultado& r) {
        contarQueQueda(m_d.queQueda(r));
    });
    const bool plugins = m_plugins->isChecked();
    m_d.desinstalar(plugins, plugins && m_motor->isChecked());
}

void VistaDesinstalar::contarQueQueda(const QString& texto)
{
    // Nothing stays: the uninstaller has already ended the run.
    if (texto.isEmpty())
        return;
    Desinstalador* d = &m_d;
    HojaConIdioma::abrir(
        this,
        [texto](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setObjectName(QStringLiteral("queQueda"));
            caja->setIcon(QMessageBox::Information);
            // The paths are the member's own names: shown as written.
            textoPlano::caja(caja, L("Esto se queda en tu computadora"), texto + u'\n' + L("La app se cierra ahora."));
            caja->addButton(L("Cerrar la app"), QMessageBox::AcceptRole);
            return caja;
        },
        d, {}, [d] { d->salir(); });
}
