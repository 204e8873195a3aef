/*
 * Lists members' comments and lets staff answer them, mark them attended, open the author's
 * account or read an attached report. Rows call back into the page through the actions given to
 * the list; requests run as coroutines and end by loading the list again. The answer being written
 * lives in the page (m_respuesta and m_marcar), not in the sheet, so it outlasts a sheet rebuilt
 * in another language. After a failed send, m_sinEnviar records which comment that text belongs
 * to. A coroutine may resume after the page is gone, so each checks a QPointer before touching it.
 */
#include "admin/vistas/vistaadmcomentarios.h"

#include "admin/accionadm.h"
#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/cajaadm.h"
#include "admin/vistas/listacomentarios.h"
#include "app/avisos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "ui/hojaconidioma.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString claveComentario(const char* k)
{
    return QString::fromLatin1(k);
}

QLabel* textoComentario(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    textoPlano::etiqueta(l);
    return l;
}

// Built outside the coroutines: GCC cannot keep a braced list of literals across a suspension.
Campos camposMensaje(const QString& idDj, const QString& texto)
{
    // The id here is the member's account, whereas camposComentario() sends the id of the comment
    // itself.
    return {{QStringLiteral("id"), idDj}, {QStringLiteral("accion"), QStringLiteral("mensaje")}, {QStringLiteral("texto"), texto}};
}

Campos camposComentario(const QString& id)
{
    return {{QStringLiteral("id"), id}};
}

} // namespace

// Starts from the text and the mark it is given, so the page can build it again halfway through an
// answer. Cancel is wired here; the send button is left for whoever opens the sheet to connect,
// because sending needs the page.
HojaRespuesta::HojaRespuesta(const QJsonObject& c, const QString& respuesta, bool marcar, QWidget* parent)
    : QDialog(parent), m_c(c)
{
    setObjectName(QStringLiteral("hojaRespuesta"));
    setWindowModality(Qt::WindowModal);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(20, 20, 20, 20);
    columna->setSpacing(10);
    m_titulo = textoComentario(L("Responder a %@", adm::tx(c.value(claveComentario("nombre")))), this);
    m_titulo->setFont(letras::conPuntos(font(), 17, QFont::Bold));
    columna->addWidget(m_titulo);
    m_cita = textoComentario(QStringLiteral("«") + adm::tx(c.value(claveComentario("mensaje"))) + QStringLiteral("»"), this);
    m_cita->setForegroundRole(QPalette::PlaceholderText);
    m_cita->setWordWrap(true);
    m_cita->setMaximumWidth(440);
    // Five lines at most.
    m_cita->setMaximumHeight(5 * m_cita->fontMetrics().lineSpacing());
    // Aligned to the top so that a quote taller than the height limit shows its beginning and
    // loses its end.
    m_cita->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    columna->addWidget(m_cita);
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("editorRespuesta"));
    m_editor->setFixedSize(440, 130);
    m_editor->setPlainText(respuesta);
    columna->addWidget(m_editor);
    m_marcar = new QCheckBox(L("Marcarlo como atendido"), this);
    m_marcar->setChecked(marcar);
    columna->addWidget(m_marcar);
    auto* fila = new QHBoxLayout();
    fila->addStretch(1);
    m_cancelar = new QPushButton(L("Cancelar"), this);
    fila->addWidget(m_cancelar);
    m_enviar = botonPoolAdm(L("Enviar"), this);
    m_enviar->setDefault(true);
    fila->addWidget(m_enviar);
    columna->addLayout(fila);
    const auto ponerEnviar = [this] { m_enviar->setEnabled(sePuedeEnviar(m_editor->toPlainText())); };
    connect(m_editor, &QPlainTextEdit::textChanged, this, ponerEnviar);
    // Run once by hand: the editor's text was set before the signal was connected, so a kept
    // answer would otherwise not be checked against the button.
    ponerEnviar();
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    m_editor->setFocus();
}

// Only the ends are trimmed: "ok" passes, while " a " counts as one character and does not.
bool HojaRespuesta::sePuedeEnviar(const QString& texto)
{
    return texto.trimmed().size() >= 2;
}

HojaInforme::HojaInforme(const QString& texto, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("hojaInforme"));
    setWindowModality(Qt::WindowModal);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(16, 16, 16, 16);
    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("textoInforme"));
    m_texto->setFixedSize(640, 440);
    QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Some platforms (offscreen) name no fixed font: the generic family finds one.
    fija.setFamilies({fija.family(), QStringLiteral("monospace")});
    fija.setStyleHint(QFont::Monospace);
    m_texto->setFont(letras::conPuntos(fija, 10));
    m_texto->setReadOnly(true);
    // Set after setReadOnly(), which puts its own interaction flags in place; in the other order
    // the keyboard selection asked for here could be lost.
    m_texto->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Plain text: a report is never read as markup, and a long one lays out a block at a time.
    m_texto->setPlainText(texto);
    columna->addWidget(m_texto);
    m_cerrar = new QPushButton(L("Cerrar"), this);
    columna->addWidget(m_cerrar, 0, Qt::AlignRight);
    connect(m_cerrar, &QPushButton::clicked, this, &QDialog::accept);
}

VistaAdmComentarios::VistaAdmComentarios() : VistaAdmComentarios(Admin::shared(), Navegacion::shared(), Avisos::shared()) {}

VistaAdmComentarios::VistaAdmComentarios(Admin& adm, Navegacion& nav, Avisos& avisos, QWidget* parent)
    : MarcoAdm(adm, L("Comentarios"), parent, 12), m_nav(nav), m_avisos(avisos)
{
    setObjectName(QStringLiteral("vistaAdmComentarios"));
    m_botonTodos = new QPushButton(cabecera());
    m_botonTodos->setObjectName(QStringLiteral("verTodosAdm"));
    // Beside "Actualizar".
    if (auto* fila = qobject_cast<QHBoxLayout*>(cabecera()->layout()))
        fila->insertWidget(fila->indexOf(cabecera()->botonActualizar()), m_botonTodos, 0, Qt::AlignBottom);
    connect(m_botonTodos, &QPushButton::clicked, this, &VistaAdmComentarios::alternarTodos);

    m_vacio = new QLabel(L("No hay comentarios sin atender. 🎉"), this);
    m_vacio->setObjectName(QStringLiteral("vacioComentarios"));
    m_vacio->setForegroundRole(QPalette::PlaceholderText);
    m_vacio->setContentsMargins(0, 20, 0, 0);
    cuerpo()->addWidget(m_vacio);
    // Every action goes through this page, so the list needs to know nothing of sheets, navigation
    // or requests.
    FilaComentario::Acciones acciones;
    acciones.responder = [this](const QJsonObject& c) { responder(c); };
    acciones.verCuenta = [this](qint64 id) { m_nav.setSeccion(Seccion::adminDJ(id)); };
    acciones.verInforme = [this](const QString& texto) { verInforme(texto); };
    acciones.atendido = [this](const QJsonObject& c) { marcarAtendido(c); };
    m_lista = new ListaComentarios(std::move(acciones), this);
    cuerpo()->addWidget(m_lista);
    // Needs the button and the header in place, since it writes the text of both.
    ponerModo();

    // The minute's reload waits while a sheet is open: the list behind it stays as it was.
    connect(&adm, &Admin::ticChanged, this, [this] {
        // A hidden page skips the minute's reload as well.
        if (isVisible() && !m_hojaRespuesta && !m_hojaInforme)
            recargar();
    });
}

void VistaAdmComentarios::ponerModo()
{
    cabecera()->setSub(m_todos ? L("Todos, lo más nuevo arriba.") : L("Sin atender, lo más nuevo arriba."));
    m_botonTodos->setText(m_todos ? L("Ver solo sin atender") : L("Ver todos"));
}

// The mode changes before cargar() runs, because the load copies it at its start to choose what to
// ask for.
void VistaAdmComentarios::alternarTodos()
{
    m_todos = !m_todos;
    ponerModo();
    cargar();
}

void VistaAdmComentarios::recargar()
{
    // The returned task can be dropped: a QCoro task starts running at once and carries on without
    // its handle.
    cargar();
}

// Asks for the list in the current mode and replaces the shown one. Without a reply, the old list
// and the pending count both stay as they were. The count is set only from an unattended load:
// with 40 comments of which 3 are unattended, the full list would report 40.
QCoro::Task<> VistaAdmComentarios::cargar()
{
    // The mode the load was sent with decides what its reply is.
    const bool todos = m_todos;
    Campos campos;
    if (todos)
        campos.append({QStringLiteral("todos"), QStringLiteral("1")});
    // The page can be destroyed while the request is out; this pointer turns null then, and
    // nothing of the page is touched afterwards.
    QPointer<VistaAdmComentarios> yo(this);
    const std::optional<QJsonObject> r = co_await carga().cargar(QStringLiteral("comentarios"), std::move(campos));
    if (!yo || !r)
        co_return;
    m_cs = adm::filas(r->value(claveComentario("comentarios")));
    pintar();
    if (!todos)
        adm().ponerPendientes(m_cs.size());
}

QString VistaAdmComentarios::lineaComentario(const QJsonObject& c)
{
    // Version and system are joined by a space first, so the outer join treats them as one part.
    const QString equipo = adm::juntar({adm::tx(c.value(claveComentario("version"))), adm::tx(c.value(claveComentario("sistema")))},
                                       QStringLiteral(" "));
    const QString linea = adm::juntar({adm::tx(c.value(claveComentario("tipo"))), adm::corta(c.value(claveComentario("fecha"))), equipo});
    // The line follows the sender's name: it opens with a separator only when it says something.
    return linea.isEmpty() ? linea : QStringLiteral("· ") + linea;
}

// Gives nullopt for a missing or unreadable id and for anything below 1, so callers have no
// account number to open in those cases.
std::optional<qint64> VistaAdmComentarios::autor(const QJsonObject& c)
{
    const std::optional<qint64> id = adm::entero(c.value(claveComentario("id_dj")));
    if (!id || *id < 1)
        return std::nullopt;
    return id;
}

void VistaAdmComentarios::pintar()
{
    m_lista->setComentarios(m_cs);
    m_vacio->setVisible(m_cs.isEmpty());
}

// Opens the answer sheet, one at a time. If the answer to comment 12 failed, m_sinEnviar holds
// "12": opening 12 finds its text again, opening 15 clears it. With nothing recorded the
// comparison is also unequal, so the text starts empty. m_marcar is not reset, so the last choice
// of the check box carries over to the next comment.
void VistaAdmComentarios::responder(const QJsonObject& c)
{
    if (m_hojaRespuesta)
        return;
    const QString id = adm::tx(c.value(claveComentario("id")));
    // An answer that did not go out waits for its own comment; any other starts empty.
    if (m_sinEnviar != id)
        m_respuesta.clear();
    // The record serves one opening only; from here the text belongs to the open sheet, and a
    // later failure sets it again.
    m_sinEnviar.reset();
    // Made again in a new language while open, from what was typed so far.
    HojaConIdioma::abrir(
        this, [this, c](QWidget* padre) -> QDialog* { return new HojaRespuesta(c, m_respuesta, m_marcar, padre); }, this,
        [this](QDialog* d) {
            auto* hoja = static_cast<HojaRespuesta*>(d);
            m_hojaRespuesta = hoja;
            // Each edit is copied to the page, which is where enviar() and a rebuilt sheet read it
            // from.
            connect(hoja->editor(), &QPlainTextEdit::textChanged, this,
                    [this, hoja] { m_respuesta = hoja->editor()->toPlainText(); });
            connect(hoja->marcar(), &QCheckBox::toggled, this, [this](bool v) { m_marcar = v; });
            connect(hoja->enviar(), &QPushButton::clicked, this, &VistaAdmComentarios::enviar);
        },
        [this] { m_hojaRespuesta = nullptr; });
}

// Checks the page's copy of the text again before sending, so a call without an open sheet or with
// too short an answer does nothing.
void VistaAdmComentarios::enviar()
{
    HojaRespuesta* hoja = m_hojaRespuesta;
    if (!hoja || !HojaRespuesta::sePuedeEnviar(m_respuesta))
        return;
    // Copied before accept(), so nothing is read from the sheet once it has closed.
    const QJsonObject c = hoja->comentario();
    // The sheet closes at once; the answer goes out behind it.
    hoja->accept();
    mandar(c, m_respuesta, m_marcar);
}

// Sends the answer, then marks the comment attended if asked, then reloads. The mark is requested
// only after the answer succeeded, so a failed answer leaves the comment unattended. The
// parameters are taken by value because the coroutine outlives the call, and m_respuesta may
// change under a new sheet meanwhile.
QCoro::Task<> VistaAdmComentarios::mandar(QJsonObject c, QString texto, bool marcar)
{
    // Both references are taken before the first co_await, as members cannot be reached once the
    // page is gone. The two objects must therefore outlive the page.
    Admin& a = adm();
    Avisos& avisos = m_avisos;
    QPointer<VistaAdmComentarios> yo(this);
    const QString id = adm::tx(c.value(claveComentario("id")));
    const Cuenta::Resultado d = co_await a.pedir(QStringLiteral("dj/accion"),
                                                 camposMensaje(adm::tx(c.value(claveComentario("id_dj"))), texto));
    if (const std::optional<QString> fallo = adm::falloDeAccion(d)) {
        // Unanswered, the comment stays in the inbox, and the text waits for the next try.
        avisos.setNota(*fallo);
        // If another sheet was opened in the meantime, m_respuesta already holds what is being
        // typed there, and restoring the failed text would overwrite it.
        if (yo && !m_hojaRespuesta) {
            m_sinEnviar = id;
            m_respuesta = texto;
        }
    } else {
        const QString msg = adm::tx(d.respuesta.value(claveComentario("msg")));
        // The service's own message wins; the fixed sentence is used only when it sends none.
        QString nota = msg.isEmpty() ? QStringLiteral("Respuesta enviada.") : msg;
        if (marcar) {
            const Cuenta::Resultado m = co_await a.pedir(QStringLiteral("comentarios/atendido"), camposComentario(id));
            // The answer has already gone out here, so a failure to mark replaces the note without
            // bringing the text back.
            if (const std::optional<QString> fallo = adm::falloDeAccion(m))
                nota = fallo.value();
        }
        avisos.setNota(nota);
    }
    // Reloads after success and failure alike, so the list shows what the service holds.
    if (yo)
        co_await yo->cargar();
}

// Success gives no note: the reload is what shows it. The comment is a copy, because the reload
// replaces the list it came from.
QCoro::Task<> VistaAdmComentarios::marcarAtendido(QJsonObject c)
{
    Admin& a = adm();
    Avisos& avisos = m_avisos;
    QPointer<VistaAdmComentarios> yo(this);
    const Cuenta::Resultado m = co_await a.pedir(QStringLiteral("comentarios/atendido"),
                                                 camposComentario(adm::tx(c.value(claveComentario("id")))));
    if (const std::optional<QString> fallo = adm::falloDeAccion(m))
        avisos.setNota(*fallo);
    if (yo)
        co_await yo->cargar();
}

// One report at a time. The text is captured by value so the sheet can be built again, after the
// caller's string is gone, when the language changes.
void VistaAdmComentarios::verInforme(const QString& texto)
{
    if (m_hojaInforme)
        return;
    HojaConIdioma::abrir(
        this, [texto](QWidget* padre) -> QDialog* { return new HojaInforme(texto, padre); }, this,
        [this](QDialog* d) { m_hojaInforme = static_cast<HojaInforme*>(d); }, [this] { m_hojaInforme = nullptr; });
}
