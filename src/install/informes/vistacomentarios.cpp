#include "install/informes/vistacomentarios.h"
#include "install/informes/piezashoja.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "base/json.h"
#include "install/equipo.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const char* const kTiposComentario[] = {"problema", "idea", "otro"};

} // namespace

VistaComentarios::VistaComentarios(QWidget* parent)
    : VistaComentarios(Cuenta::shared(), Navegacion::shared(), Avisos::shared(), parent)
{
}

VistaComentarios::VistaComentarios(Cuenta& cuenta, Navegacion& nav, Avisos& avisos, QWidget* parent)
    : QDialog(parent), m_cuenta(cuenta), m_nav(nav), m_avisos(avisos)
{
    setObjectName(QStringLiteral("vistaComentarios"));
    setWindowFlag(Qt::Sheet);
    setFixedWidth(520);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(22, 22, 22, 22);
    capa->setSpacing(12);

    m_titulo = piezasHoja::etiqueta(20, false, this);
    m_titulo->setFont(letras::conPuntos(font(), 20, QFont::Bold));
    capa->addWidget(m_titulo);
    m_intro = piezasHoja::etiqueta(12, true, this);
    capa->addWidget(m_intro);

    auto* fila = new QHBoxLayout();
    fila->setSpacing(0);
    m_tipos = new QButtonGroup(this);
    m_tipos->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("tipo_") + QLatin1String(kTiposComentario[i]));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setChecked(i == 0);
        m_tipos->addButton(b, i);
        fila->addWidget(b, 1);
    }
    capa->addLayout(fila);
    connect(m_tipos, &QButtonGroup::idClicked, this, [this](int id) { m_tipo = QLatin1String(kTiposComentario[id]); });

    m_mensaje = piezasHoja::campo(QStringLiteral("mensaje"), 150, this);
    capa->addWidget(m_mensaje);

    m_errorEtiqueta = piezasHoja::error(this);
    capa->addWidget(m_errorEtiqueta);

    auto* pie = new QHBoxLayout();
    pie->setSpacing(8);
    m_nota = piezasHoja::etiqueta(10, true, this);
    pie->addWidget(m_nota, 1, Qt::AlignVCenter);
    m_cancelar = new QPushButton(this);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_cancelar->setAutoDefault(false);
    pie->addWidget(m_cancelar, 0, Qt::AlignVCenter);
    m_enviar = new QPushButton(this);
    m_enviar->setObjectName(QStringLiteral("enviar"));
    m_enviar->setDefault(true);
    colores::destacar(*m_enviar, colores::pool());
    pie->addWidget(m_enviar, 0, Qt::AlignVCenter);
    capa->addLayout(pie);

    // Escape is the dialog's own reject; Return the default button (not inside the text, where it is
    // a new line).
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_enviar, &QPushButton::clicked, this, [this] { enviar(); });
    connect(m_mensaje, &QPlainTextEdit::textChanged, this, &VistaComentarios::seguir);

    retraducir();
    seguir();
}

void VistaComentarios::retraducir()
{
    m_titulo->setText(L("Enviar comentarios"));
    m_intro->setText(L("Los mensajes los lee Marisol, del equipo de Vireluna.") + u' '
                     + L("Si algo no funciona, dinos qué estabas haciendo; si se te ocurre algo que le falta al programa, "
                         "cuéntanos."));
    m_tipos->button(0)->setText(L("🐞 Algo no funciona"));
    m_tipos->button(1)->setText(L("💡 Tengo una idea"));
    m_tipos->button(2)->setText(L("💬 Otro"));
    m_nota->setText(L("Se envía con tu usuario y la versión del programa, para poder ayudarte."));
    m_cancelar->setText(L("Cancelar"));
    seguir();
}

void VistaComentarios::seguir()
{
    m_enviar->setText(m_enviando ? L("Enviando…") : L("Enviar"));
    m_enviar->setEnabled(!m_enviando && m_mensaje->toPlainText().trimmed().size() >= kMinimo);
    m_errorEtiqueta->setVisible(m_error.has_value());
    m_errorEtiqueta->setText(m_error.value_or(QString()));
}

QCoro::Task<> VistaComentarios::enviar()
{
    if (!m_enviar->isEnabled())
        co_return;
    m_enviando = true;
    m_error.reset();
    seguir();
    const Campos campos{
        {QStringLiteral("tipo"), m_tipo},
        {QStringLiteral("mensaje"), m_mensaje->toPlainText()},
        {QStringLiteral("version"), equipo::campoVersion()},
        {QStringLiteral("sistema"), equipo::campoSistema(false)},
        {QStringLiteral("seccion"), m_nav.aqui().nombre},
    };
    QPointer<VistaComentarios> yo(this);
    Avisos& avisos = m_avisos;
    const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/app/comentario"), campos);
    if (r.estado == 200)
        avisos.setNota(L("¡Gracias! Lo recibimos."));
    if (!yo)
        co_return;
    m_enviando = false;
    if (r.estado == 200) {
        accept();
        co_return;
    }
    const auto mensaje = json::texto(r.respuesta.value(QStringLiteral("message")));
    m_error = mensaje ? *mensaje : L("No se pudo enviar (error %lld). Prueba otra vez.", static_cast<qint64>(r.estado));
    seguir();
}

void VistaComentarios::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::LanguageChange)
        retraducir();
}
