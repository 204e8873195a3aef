#include "install/vistas/vistadesinstalar.h"

#include "app/idioma.h"
#include "install/desinstalador.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QLabel* etiquetaDesinstalar(bool secundaria, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setWordWrap(true);
    textoPlano::etiqueta(l);
    if (secundaria)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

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

// A switch whose text wraps: the sheet is narrower than the plugins' line.
QCheckBox* llaveDesinstalar(QVBoxLayout* capa, int sangria, const QString& nombre, QLabel*& texto, QWidget* padre)
{
    auto* fila = new QHBoxLayout();
    fila->setContentsMargins(sangria, 0, 0, 0);
    fila->setSpacing(6);
    auto* llave = new QCheckBox(padre);
    llave->setObjectName(nombre);
    texto = etiquetaDesinstalar(false, padre);
    texto->setObjectName(nombre + QStringLiteral("Texto"));
    texto->setBuddy(llave);
    new ClicEnTextoDesinstalar(llave, texto);
    fila->addWidget(llave, 0, Qt::AlignTop);
    fila->addWidget(texto, 1);
    capa->addLayout(fila);
    return llave;
}

} // namespace

VistaDesinstalar::VistaDesinstalar(QWidget* parent) : VistaDesinstalar(Desinstalador::shared(), parent) {}

VistaDesinstalar::VistaDesinstalar(Desinstalador& desinstalador, QWidget* parent) : QDialog(parent), m_d(desinstalador)
{
    setObjectName(QStringLiteral("vistaDesinstalar"));
    setWindowFlag(Qt::Sheet);
    setFixedWidth(520);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(22, 22, 22, 22);
    capa->setSpacing(12);

    m_titulo = etiquetaDesinstalar(false, this);
    m_titulo->setFont(letras::conPuntos(font(), 20, QFont::Bold));
    capa->addWidget(m_titulo);
    m_programa = etiquetaDesinstalar(true, this);
    m_programa->setObjectName(QStringLiteral("programa"));
    capa->addWidget(m_programa);

    m_plugins = llaveDesinstalar(capa, 0, QStringLiteral("plugins"), m_textoPlugins, this);
    m_motor = llaveDesinstalar(capa, 20, QStringLiteral("motor"), m_textoMotor, this);
    // Only with the plugins: the engine is theirs. Switched off, it keeps its value.
    m_motor->setEnabled(false);
    m_textoMotor->setEnabled(false);

    auto* pie = new QHBoxLayout();
    pie->setSpacing(8);
    pie->addStretch();
    m_cancelar = new QPushButton(this);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_cancelar->setAutoDefault(false);
    pie->addWidget(m_cancelar);
    m_desinstalar = new QPushButton(this);
    m_desinstalar->setObjectName(QStringLiteral("desinstalar"));
    m_desinstalar->setAutoDefault(false);
    QPalette rojo = m_desinstalar->palette();
    rojo.setColor(QPalette::ButtonText, colores::zenobra());
    m_desinstalar->setPalette(rojo);
    pie->addWidget(m_desinstalar);
    capa->addLayout(pie);

    connect(m_plugins, &QCheckBox::toggled, this, [this](bool si) {
        m_motor->setEnabled(si);
        m_textoMotor->setEnabled(si);
    });
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_desinstalar, &QPushButton::clicked, this, &VistaDesinstalar::desinstalar);

    retraducir();
}

void VistaDesinstalar::retraducir()
{
    m_titulo->setText(L("Desinstalar Vireluna"));
    m_programa->setText(m_d.lineaPrograma());
    m_textoPlugins->setText(L("Quitar también los plugins de Vireluna en VirtualDJ (Palcoral, Fonarium y Cinarium)"));
    m_plugins->setAccessibleName(m_textoPlugins->text());
    m_textoMotor->setText(L("Y el motor de la Fonarium y la Cinarium"));
    m_motor->setAccessibleName(m_textoMotor->text());
    m_cancelar->setText(L("Cancelar"));
    m_desinstalar->setText(L("Desinstalar"));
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
                       static_cast<QWidget*>(m_textoMotor), static_cast<QWidget*>(m_cancelar), static_cast<QWidget*>(m_desinstalar)})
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
    auto* caja = new QMessageBox(this);
    caja->setObjectName(QStringLiteral("queQueda"));
    caja->setAttribute(Qt::WA_DeleteOnClose);
    caja->setIcon(QMessageBox::Information);
    // The paths are the member's own names: shown as written.
    textoPlano::caja(caja, L("Esto se queda en tu computadora"), texto + u'\n' + L("La app se cierra ahora."));
    caja->addButton(L("Cerrar la app"), QMessageBox::AcceptRole);
    caja->setWindowModality(Qt::WindowModal);
    Desinstalador* d = &m_d;
    connect(caja, &QDialog::finished, d, [d] { d->salir(); });
    caja->open();
}

void VistaDesinstalar::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::LanguageChange)
        retraducir();
}
