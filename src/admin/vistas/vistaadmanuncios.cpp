/*
 * Lets the staff publish an announcement to every member and hide or show the ones already there.
 * Publishing and hiding both send a request and then call cargar, which takes the service's list
 * and has pintar rebuild the blocks; no announcement is changed locally. m_publicando and
 * m_cambiando keep a request from being sent twice while one is under way. The view may be
 * destroyed during a wait, so the coroutines check a QPointer to it before touching its members
 * again.
 */
#include "admin/vistas/vistaadmanuncios.h"

#include "admin/accionadm.h"
#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "app/avisos.h"
#include "app/idioma.h"
#include "ui/hojaconidioma.h"
#include "ui/soltar.h"
#include "ui/textoplano.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString campoAnuncio(const char* k)
{
    return QString::fromLatin1(k);
}

// Characters as the staff count them: an emoji is one.
qsizetype cuentaLetras(const QString& texto)
{
    // An emoji outside the basic plane takes two units, a high and a low surrogate, and only the
    // first is counted: two letters and such an emoji have size 4 and count 3.
    qsizetype n = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (!texto.at(i).isLowSurrogate())
            ++n;
    }
    return n;
}

// Built outside the coroutines: GCC cannot keep a braced list of literals across a suspension.
Campos camposPublicar(const QString& titulo, const QString& texto, const QString& tipo)
{
    return {{QStringLiteral("titulo"), titulo}, {QStringLiteral("texto"), texto}, {QStringLiteral("tipo"), tipo}};
}

Campos camposId(const QString& id)
{
    return {{QStringLiteral("id"), id}};
}

} // namespace

// Built once from the announcement and not updated later: a change shows when pintar replaces the
// block. The whole object is kept so that ocultar can find the block by its id.
BloqueAnuncio::BloqueAnuncio(const QJsonObject& a, QWidget* parent) : CajaAdm(parent), m_a(a)
{
    setObjectName(QStringLiteral("bloqueAnuncio"));
    const bool oculto = adm::bandera(a.value(campoAnuncio("oculto")));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(12, 12, 12, 12);
    columna->setSpacing(6);
    auto* cabeza = new QHBoxLayout();
    m_titulo = new QLabel(adm::tx(a.value(campoAnuncio("titulo"))), this);
    m_titulo->setObjectName(QStringLiteral("tituloAnuncio"));
    QFont negrita = m_titulo->font();
    negrita.setBold(true);
    m_titulo->setFont(negrita);
    cabeza->addWidget(m_titulo);
    m_linea = new QLabel(lineaAnuncio(a), this);
    m_linea->setObjectName(QStringLiteral("lineaAnuncio"));
    m_linea->setForegroundRole(QPalette::PlaceholderText);
    cabeza->addWidget(m_linea);
    cabeza->addStretch(1);
    columna->addLayout(cabeza);
    m_texto = new QLabel(adm::tx(a.value(campoAnuncio("texto"))), this);
    m_texto->setObjectName(QStringLiteral("textoAnuncio"));
    m_texto->setWordWrap(true);
    columna->addWidget(m_texto);
    for (QLabel* l : {m_titulo, m_linea, m_texto})
        textoPlano::etiqueta(l);
    m_boton = new QPushButton(oculto ? L("Volver a enseñarlo") : L("Esconderlo"), this);
    m_boton->setObjectName(QStringLiteral("ocultarAnuncio"));
    columna->addWidget(m_boton, 0, Qt::AlignLeft);
    setTenue(oculto);
}

QString BloqueAnuncio::lineaAnuncio(const QJsonObject& a)
{
    const QString l = adm::juntar({adm::tx(a.value(campoAnuncio("tipo"))), adm::corta(a.value(campoAnuncio("fecha"))),
                                   adm::bandera(a.value(campoAnuncio("oculto"))) ? QStringLiteral("escondido") : QString()});
    // Without any part the line stays empty instead of showing a lone dot.
    return l.isEmpty() ? l : QStringLiteral("· ") + l;
}

VistaAdmAnuncios::VistaAdmAnuncios() : VistaAdmAnuncios(Admin::shared(), Avisos::shared()) {}

VistaAdmAnuncios::VistaAdmAnuncios(Admin& adm, Avisos& avisos, QWidget* parent)
    : MarcoAdm(adm, L("Anuncios"), parent, 12), m_avisos(avisos)
{
    setObjectName(QStringLiteral("vistaAdmAnuncios"));
    cabecera()->setSub(L("Les sale a todos los DJs en «Anuncios», en el programa y en la web."));

    auto* caja = new CajaAdm(this);
    caja->setObjectName(QStringLiteral("nuevoAnuncio"));
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(12, 12, 12, 12);
    columna->setSpacing(8);
    auto* nuevo = new QLabel(L("Nuevo anuncio"), caja);
    QFont negrita = nuevo->font();
    negrita.setBold(true);
    nuevo->setFont(negrita);
    columna->addWidget(nuevo);
    m_titulo = new QLineEdit(caja);
    m_titulo->setObjectName(QStringLiteral("tituloNuevo"));
    m_titulo->setPlaceholderText(L("Título"));
    columna->addWidget(m_titulo);
    m_texto = new QPlainTextEdit(caja);
    m_texto->setObjectName(QStringLiteral("textoNuevo"));
    m_texto->setFixedHeight(90);
    columna->addWidget(m_texto);
    auto* fila = new QHBoxLayout();
    m_tipo = new QComboBox(caja);
    m_tipo->setObjectName(QStringLiteral("tipoNuevo"));
    // The kinds are the service's words, sent as written.
    m_tipo->addItems({QStringLiteral("Aviso"), QStringLiteral("Nuevo"), QStringLiteral("Importante")});
    m_tipo->setFixedWidth(150);
    fila->addWidget(m_tipo);
    m_publicar = botonPoolAdm(L("Publicar para todos"), caja);
    m_publicar->setObjectName(QStringLiteral("publicarAnuncio"));
    fila->addWidget(m_publicar);
    m_falta = new QLabel(caja);
    m_falta->setObjectName(QStringLiteral("faltaAnuncio"));
    textoPlano::etiqueta(m_falta);
    m_falta->setForegroundRole(QPalette::PlaceholderText);
    // Wrapped in the room beside the buttons: on one line it widened the page past a small window.
    m_falta->setWordWrap(true);
    fila->addWidget(m_falta);
    fila->addStretch(1);
    columna->addLayout(fila);
    cuerpo()->addWidget(caja);
    connect(m_titulo, &QLineEdit::textChanged, this, &VistaAdmAnuncios::ponerPublicar);
    connect(m_texto, &QPlainTextEdit::textChanged, this, &VistaAdmAnuncios::ponerPublicar);
    connect(m_publicar, &QPushButton::clicked, this, &VistaAdmAnuncios::pedirConfirmacion);
    // Nothing has been typed yet, so no signal has set the first state: button off, hint showing.
    ponerPublicar();

    // The blocks have a container of their own, so pintar can replace them without touching the
    // form.
    auto* lista = new QWidget(this);
    m_lista = new QVBoxLayout(lista);
    m_lista->setContentsMargins(0, 0, 0, 0);
    m_lista->setSpacing(12);
    cuerpo()->addWidget(lista);
}

// The same limits as faltaParaPublicar, and the two must change together, or the button would be
// off with no hint or on with one. A title of 3 letters with a text of 2 keeps the button off, and
// the hint asks for the text alone.
bool VistaAdmAnuncios::sePuedePublicar(const QString& titulo, const QString& texto)
{
    return cuentaLetras(titulo) >= 3 && cuentaLetras(texto) >= 3;
}

QString VistaAdmAnuncios::faltaParaPublicar(const QString& titulo, const QString& texto)
{
    const bool faltaTitulo = cuentaLetras(titulo) < 3;
    const bool faltaTexto = cuentaLetras(texto) < 3;
    if (faltaTitulo && faltaTexto)
        return L("Faltan el título y el texto (3 letras o más cada uno).");
    if (faltaTitulo)
        return L("Falta el título (3 letras o más).");
    if (faltaTexto)
        return L("Falta el texto (3 letras o más).");
    return {};
}

// Runs on each edit and around a publication. The hint looks only at the texts, so while a long
// enough text is being sent the button is off without one.
void VistaAdmAnuncios::ponerPublicar()
{
    m_publicar->setEnabled(!m_publicando && sePuedePublicar(m_titulo->text(), m_texto->toPlainText()));
    const QString falta = faltaParaPublicar(m_titulo->text(), m_texto->toPlainText());
    m_falta->setText(falta);
    m_falta->setVisible(!falta.isEmpty());
}

// The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
void VistaAdmAnuncios::recargar()
{
    cargar();
}

// Each load takes a number, which tells whether it began late enough to show the result of a
// change kept in m_cambiando.
QCoro::Task<> VistaAdmAnuncios::cargar()
{
    const quint64 esta = ++m_cargas;
    QPointer<VistaAdmAnuncios> yo(this);
    const std::optional<QJsonObject> r = co_await carga().cargar(QStringLiteral("anuncios"));
    if (!yo)
        co_return;
    // A newer load still running settles the buttons when it ends.
    if (!r && carga().cargando())
        co_return;
    // A value of 0 is a change still waiting for its answer, and any load leaves it alone. Other
    // values are the first load able to show the change: with 5 stored, load 4 ending late keeps
    // the button off, and load 5 or a later one frees it.
    for (auto i = m_cambiando.begin(); i != m_cambiando.end();) {
        if (i.value() != 0 && i.value() <= esta)
            i = m_cambiando.erase(i);
        else
            ++i;
    }
    // A failed load keeps the last list, yet it is still drawn again so that the buttons freed
    // above come back on.
    if (r)
        m_l = adm::filas(r->value(campoAnuncio("anuncios")));
    pintar();
}

void VistaAdmAnuncios::pintar()
{
    // A block's own button may be what redraws the list: the old blocks go once its click is over.
    for (BloqueAnuncio* b : std::as_const(m_bloques))
        soltarWidget(b);
    m_bloques.clear();
    for (const QJsonObject& a : std::as_const(m_l)) {
        auto* b = new BloqueAnuncio(a, this);
        // A list arriving in the middle of a change builds new blocks, so the button must be
        // turned off again here.
        b->boton()->setEnabled(!m_cambiando.contains(adm::tx(a.value(campoAnuncio("id")))));
        // The announcement is captured by value, as m_l may be replaced while this block is still
        // there.
        connect(b->boton(), &QPushButton::clicked, this, [this, a] { ocultar(a); });
        m_lista->addWidget(b);
        m_bloques << b;
    }
}

// One question at a time, and only while the form can be published. The texts are read by publicar
// after the answer, not here.
void VistaAdmAnuncios::pedirConfirmacion()
{
    if (m_confirmacion || !m_publicar->isEnabled())
        return;
    HojaConIdioma::abrir(
        this,
        [this](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setObjectName(QStringLiteral("confirmarAnuncio"));
            caja->setIcon(QMessageBox::Question);
            caja->setText(L("¿Publicarlo para todos los DJs?"));
            QPushButton* si = caja->addButton(L("Publicar"), QMessageBox::AcceptRole);
            si->setObjectName(QStringLiteral("publicarConfirmado"));
            QPushButton* no = caja->addButton(L("Cancelar"), QMessageBox::RejectRole);
            no->setObjectName(QStringLiteral("cancelarAnuncio"));
            // Return and Escape both cancel, so a stray key does not publish to everyone.
            caja->setDefaultButton(no);
            caja->setEscapeButton(no);
            connect(caja, &QMessageBox::finished, this, [this, caja, si] {
                const bool publicarlo = caja->clickedButton() == si;
                // Cleared before publishing, so that the question can be opened again later.
                m_confirmacion = nullptr;
                if (publicarlo)
                    publicar();
            });
            return caja;
        },
        this, [this](QDialog* hoja) { m_confirmacion = static_cast<QMessageBox*>(hoja); });
}

QCoro::Task<> VistaAdmAnuncios::publicar()
{
    if (m_publicando)
        co_return;
    // Until this one ends, a second press would send the same text to every member again.
    m_publicando = true;
    ponerPublicar();
    // Taken before the wait because the result is announced even if the view is gone by then, when
    // its members can no longer be reached.
    Admin& a = adm();
    Avisos& avisos = m_avisos;
    QPointer<VistaAdmAnuncios> yo(this);
    Campos campos = camposPublicar(m_titulo->text(), m_texto->toPlainText(), m_tipo->currentText());
    const Cuenta::Resultado r = co_await a.pedir(QStringLiteral("anuncio/publicar"), std::move(campos));
    const QString msg = adm::tx(r.respuesta.value(campoAnuncio("msg")));
    // Both the HTTP status and the reply's own flag must agree: a 200 with `ok` false counts as a
    // failure. The service's message, when there is one, is shown in either case.
    const bool ok = r.estado >= 200 && r.estado < 300 && adm::bandera(r.respuesta.value(campoAnuncio("ok")));
    if (!msg.isEmpty())
        avisos.setNota(msg);
    else if (ok)
        avisos.setNota(L("Listo."));
    else
        avisos.setNota(adm::falloDeAccion(r).value_or(L("El servicio no lo hizo.")));
    if (!yo)
        co_return;
    m_publicando = false;
    // After a failure the texts stay, ready for another try.
    if (ok) {
        m_titulo->clear();
        m_texto->clear();
    }
    // Needed after a failure, when no text changes and so no signal would turn the button back on.
    ponerPublicar();
    co_await cargar();
}

// Guarded by id, so different announcements can change at the same time. The request is a flip, so
// a second one for the same announcement would undo the first.
QCoro::Task<> VistaAdmAnuncios::ocultar(QJsonObject anuncio)
{
    const QString id = adm::tx(anuncio.value(campoAnuncio("id")));
    if (m_cambiando.contains(id))
        co_return;
    // 0 marks the request as unanswered, so a load that ends meanwhile does not free the button.
    m_cambiando.insert(id, 0);
    for (BloqueAnuncio* b : std::as_const(m_bloques)) {
        if (adm::tx(b->anuncio().value(campoAnuncio("id"))) == id)
            b->boton()->setEnabled(false);
    }
    QPointer<VistaAdmAnuncios> yo(this);
    // The service flips it; whether it worked shows in the list that follows.
    co_await adm().pedir(QStringLiteral("anuncio/ocultar"), camposId(id));
    if (!yo)
        co_return;
    // The call below raises m_cargas as it starts, with no wait in between, so this is its number:
    // with m_cargas at 4, 5 is stored and load 5 frees the button. An earlier load still running
    // may carry the state from before the flip.
    m_cambiando.insert(id, m_cargas + 1);
    co_await cargar();
}
