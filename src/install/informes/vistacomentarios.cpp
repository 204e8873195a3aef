/*
 * Lets the member choose a kind, write a message and post both to "/app/comentario". The button
 * and the red line are derived from the sheet's state in seguir, which therefore has to follow a
 * change of the text, the language, the error or the sending flag. Sending is a coroutine: the
 * sheet may be deleted while the request runs, and what follows the wait allows for that. Success
 * closes the sheet; failure leaves it open with its text and a reason.
 */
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
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// A kind's place here is its button's id, so the order must match the texts in retraducir. The
// first must also match the initial m_tipo, as its button starts checked and idClicked comes with
// clicks alone.
const char* const kTiposComentario[] = {"problema", "idea", "otro"};

} // namespace

VistaComentarios::VistaComentarios(QWidget* parent)
    : VistaComentarios(Cuenta::shared(), Navegacion::shared(), Avisos::shared(), parent)
{
}

VistaComentarios::VistaComentarios(Cuenta& cuenta, Navegacion& nav, Avisos& avisos, QWidget* parent)
    : HojaEnvio(QStringLiteral("vistaComentarios"), 12, parent), m_cuenta(cuenta), m_nav(nav), m_avisos(avisos)
{

    auto* fila = new QHBoxLayout();
    fila->setSpacing(0);
    m_tipos = new QButtonGroup(this);
    m_tipos->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("tipo_") + QLatin1String(kTiposComentario[i]));
        b->setCheckable(true);
        // Otherwise a kind button with the focus would take Return in place of the send button.
        b->setAutoDefault(false);
        b->setChecked(i == 0);
        m_tipos->addButton(b, i);
        fila->addWidget(b, 1);
    }
    capa()->addLayout(fila);
    connect(m_tipos, &QButtonGroup::idClicked, this, [this](int id) { m_tipo = QLatin1String(kTiposComentario[id]); });

    m_mensaje = piezasHoja::campo(QStringLiteral("mensaje"), 150, this);
    capa()->addWidget(m_mensaje);

    ponerLineaError();

    m_nota = etiqueta(10, true, this);
    ponerPie(QStringLiteral("enviar"), m_nota);
    // Escape is the dialog's own reject; Return the default button (not inside the text, where it is
    // a new line).
    botonEnviar()->setAutoDefault(true);
    botonEnviar()->setDefault(true);
    colores::destacar(*botonEnviar(), colores::pool());
    connect(botonEnviar(), &QPushButton::clicked, this, [this] { enviar(); });
    connect(m_mensaje, &QPlainTextEdit::textChanged, this, &VistaComentarios::seguir);

    retraducir();
    seguir();
}

void VistaComentarios::retraducir()
{
    titulo()->setText(L("Enviar comentarios"));
    intro()->setText(L("Los mensajes los lee Marisol, del equipo de Vireluna.") + u' '
                     + L("Si algo no funciona, dinos qué estabas haciendo; si se te ocurre algo que le falta al programa, "
                         "cuéntanos."));
    m_tipos->button(0)->setText(L("🐞 Algo no funciona"));
    m_tipos->button(1)->setText(L("💡 Tengo una idea"));
    m_tipos->button(2)->setText(L("💬 Otro"));
    m_nota->setText(L("Se envía con tu usuario y la versión del programa, para poder ayudarte."));
    seguir();
}

void VistaComentarios::seguir()
{
    botonEnviar()->setText(enviando() ? L("Enviando…") : L("Enviar"));
    // Blanks at the ends do not count: " ok " has 2 characters left and stays blocked, "ok!" has 3
    // and can go.
    botonEnviar()->setEnabled(!enviando() && m_mensaje->toPlainText().trimmed().size() >= kMinimo);
    mostrarError();
}

QCoro::Task<> VistaComentarios::enviar()
{
    // The button's state stands for both conditions, a text long enough and no request running, so
    // a direct call is held to them too.
    if (!botonEnviar()->isEnabled())
        co_return;
    setEnviando(true);
    setError(std::nullopt);
    seguir();
    const Campos campos{
        {QStringLiteral("tipo"), m_tipo},
        {QStringLiteral("mensaje"), m_mensaje->toPlainText()},
        {QStringLiteral("version"), equipo::campoVersion()},
        {QStringLiteral("sistema"), equipo::campoSistema(false)},
        {QStringLiteral("seccion"), m_nav.aqui().nombre},
    };
    QPointer<VistaComentarios> yo(this);
    // Taken before the wait, since m_avisos cannot be read once the sheet is gone; the thanks are
    // given even then.
    Avisos& avisos = m_avisos;
    const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/app/comentario"), campos);
    if (r.estado == 200)
        avisos.setNota(L("¡Gracias! Lo recibimos."));
    if (!yo)
        co_return;
    setEnviando(false);
    if (r.estado == 200) {
        accept();
        co_return;
    }
    // The service's own message wins; without one the text carries the status, so 500 reads "error
    // 500".
    const auto mensaje = json::texto(r.respuesta.value(QStringLiteral("message")));
    setError(mensaje ? *mensaje : L("No se pudo enviar (error %lld). Prueba otra vez.", static_cast<qint64>(r.estado)));
    seguir();
}
