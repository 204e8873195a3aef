/*
 * Builds a fixed-width dialog for one message, with a reply box under it, and sends the reply. The
 * button starts contestar(), which takes the text, locks the button through setEnviando() and
 * waits for Mensajes to answer. Only a failure changes the sheet, by showing m_error, which
 * error() reads back. Nothing here closes the dialog directly: the close button asks Mensajes to
 * do it.
 */
#include "services/vistas/vistamensaje.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Plain text keeps any markup in a message visible as typed, where QLabel would otherwise guess at
// rich text. Word wrap lets heightForWidth() measure the message in lines of the sheet's width.
QLabel* rotulo(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

} // namespace

VistaMensaje::VistaMensaje(const MensajeVireluna& m, Mensajes& mensajes, QWidget* parent)
    : QDialog(parent), m_m(m), m_mensajes(mensajes)
{
    setObjectName(QStringLiteral("vistaMensaje"));
    setWindowTitle(L("Mensaje de Vireluna"));
    setFixedWidth(440);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(20, 20, 20, 20);
    columna->setSpacing(10);

    auto* cabeza = rotulo(L("💬 MENSAJE DE VIRELUNA"), this);
    QFont f = letras::conPuntos(font(), 11, QFont::Black);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    cabeza->setFont(f);
    QPalette pool = cabeza->palette();
    pool.setColor(QPalette::WindowText, colores::pool());
    cabeza->setPalette(pool);
    columna->addWidget(cabeza);

    auto* de = rotulo(m.de + QStringLiteral(" · ") + m.fecha, this);
    de->setObjectName(QStringLiteral("de"));
    de->setFont(letras::conPuntos(font(), 10));
    de->setForegroundRole(QPalette::PlaceholderText);
    columna->addWidget(de);

    // The message takes the room it needs; only a long one scrolls, and the sheet never grows past
    // kAltoTexto.
    constexpr int kAltoTexto = 260;
    auto* desplazar = new QScrollArea(this);
    desplazar->setObjectName(QStringLiteral("desplazarTexto"));
    // The label follows the viewport's width and wraps to it, so no sideways scrolling is needed.
    desplazar->setWidgetResizable(true);
    desplazar->setFrameShape(QFrame::NoFrame);
    desplazar->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    desplazar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* texto = rotulo(m.texto, desplazar);
    texto->setObjectName(QStringLiteral("texto"));
    texto->setFont(letras::conPuntos(font(), 14));
    texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    desplazar->setWidget(texto);
    const QMargins bordes = columna->contentsMargins();
    // Repeats the fixed width above, so both change together: 440 - 20 - 20 leaves 400. A text 90
    // high at that width gets 90; one 700 high gets 260 and scrolls. The font must be set before
    // measuring.
    const int ancho = 440 - bordes.left() - bordes.right();
    desplazar->setFixedHeight(std::min(texto->heightForWidth(ancho), kAltoTexto));
    columna->addWidget(desplazar);

    // Return types a line break here: nothing is sent by it.
    m_respuesta = new QPlainTextEdit(this);
    m_respuesta->setObjectName(QStringLiteral("respuesta"));
    m_respuesta->setMinimumHeight(70);
    // Tab moves on to the next control instead of typing a tab.
    m_respuesta->setTabChangesFocus(true);
    QColor borde = colores::secundario(this);
    borde.setAlphaF(0.3f);
    // The style sheet takes alpha from 0 to 255, so 0.3 goes in as about 76.
    m_respuesta->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid rgba(%1,%2,%3,%4); border-radius: 6px; }")
                                   .arg(borde.red())
                                   .arg(borde.green())
                                   .arg(borde.blue())
                                   .arg(borde.alpha()));
    columna->addWidget(m_respuesta);
    auto* ayuda = rotulo(L("Contéstale aquí (opcional)."), this);
    ayuda->setFont(letras::conPuntos(font(), 10));
    ayuda->setForegroundRole(QPalette::PlaceholderText);
    columna->addWidget(ayuda);

    m_error = rotulo(QString(), this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setFont(letras::conPuntos(font(), 10));
    QPalette rojo = m_error->palette();
    rojo.setColor(QPalette::WindowText, colores::zenobra());
    m_error->setPalette(rojo);
    m_error->hide();
    columna->addWidget(m_error);

    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    auto* cerrar = new QPushButton(L("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("cerrar"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Return could then press
    // one.
    cerrar->setAutoDefault(false);
    connect(cerrar, &QPushButton::clicked, this, [this] { m_mensajes.cerrar(); });
    botones->addWidget(cerrar);
    m_contestar = new QPushButton(L("Contestar"), this);
    m_contestar->setObjectName(QStringLiteral("contestar"));
    m_contestar->setAutoDefault(false);
    m_contestar->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border-radius: 6px;"
                                              " padding: 4px 14px; font-weight: 600; }"
                                              " QPushButton:disabled { background: rgba(255,255,255,40); color: gray; }")
                                   .arg(colores::pool().name()));
    connect(m_contestar, &QPushButton::clicked, this, [this] { contestar(); });
    botones->addWidget(m_contestar);
    columna->addLayout(botones);
    m_respuesta->setFocus();
}

QString VistaMensaje::error() const
{
    // isHidden() tells whether the label itself was hidden, so a failure is reported even while
    // the dialog is off screen, where isVisible() would be false.
    return m_error->isHidden() ? QString() : m_error->text();
}

void VistaMensaje::setEnviando(bool v)
{
    // The flag stops a second send and the button shows it, so both change here together.
    m_enviando = v;
    m_contestar->setEnabled(!v);
    m_contestar->setText(v ? L("Enviando…") : L("Contestar"));
}

QCoro::Task<> VistaMensaje::contestar()
{
    if (m_enviando)
        co_return;
    // The dialog may be destroyed during the wait; QPointer then turns null and no member is
    // touched afterwards. The text is copied first, so typing during the send does not alter it.
    QPointer<VistaMensaje> yo(this);
    Mensajes* mensajes = &m_mensajes;
    const QString texto = m_respuesta->toPlainText();
    setEnviando(true);
    const bool ok = co_await mensajes->contestar(texto);
    if (!yo)
        co_return;
    // Unlocked on failure too, so the same text can be sent again.
    setEnviando(false);
    // Sent or only closed, the window takes the sheet away; a failure keeps it with the text typed.
    if (!ok) {
        m_error->setText(L("No se pudo enviar. Prueba otra vez."));
        m_error->show();
    }
}
