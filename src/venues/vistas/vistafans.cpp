/*
 * Drives the sheet that e-mails a DJ's fans about the nights ahead. The dated rows and the note
 * are edited in memory; previa() has the service render them, and enviar() posts the strings
 * stored with that preview, not the live rows. Edits end in cambiado(), which drops the preview
 * and redraws, while replies are written into members that verTodo() then draws; the rows have
 * their own redraw in verFilas(). Requests are static coroutines holding a QPointer to the sheet,
 * so each checks after its co_await that the sheet still exists. A finished send reloads the list
 * to refresh the counts and the history.
 */
#include "venues/vistas/vistafans.h"

#include "venues/vistas/filasvenue.h"

#include "app/cuenta.h"
#include "app/idioma.h"
#include "base/json.h"
#include "base/reloj.h"
#include "ui/hojaconidioma.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/soltar.h"
#include "ui/textoplano.h"
#include "venues/perfilvenue.h"
#include "venues/venues.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace {

// The bare route answers the list; pedirPrevia() and mandar() append "/vista" and "/enviar" to it.
const QString kRutaFans = QStringLiteral("/app/peticiones/fans");

// Built outside the coroutines: GCC 12 mishandles braced lists of temporaries inside one.
Campos camposLista()
{
    return {{QStringLiteral("v"), QStringLiteral("1")}};
}

// The "confirmar" field goes only with the real send: pedirPrevia() passes false and mandar()
// passes true, and the other two fields are built the same way for both.
Campos camposAviso(const QString& items, const QString& nota, bool confirmar)
{
    Campos c{{QStringLiteral("items"), items}, {QStringLiteral("nota"), nota}};
    if (confirmar)
        c.append({QStringLiteral("confirmar"), QStringLiteral("1")});
    return c;
}

// Falls back to 0 when no number can be read, so the %lld lines have a value to print whatever the
// reply holds.
qint64 cuentaFans(const QJsonObject& o, const char* clave)
{
    return entero(o.value(QLatin1String(clave))).value_or(0);
}

// A flag acts only when the key holds one.
std::optional<bool> banderaFans(const QJsonObject& o, const char* clave)
{
    // There are three outcomes: true, false and nothing. Callers compare with the one value they
    // act on, so nothing neither shows a warning nor blocks a send.
    return json::bandera(o.value(QLatin1String(clave)));
}

QString textoFans(const QJsonObject& o, const char* clave)
{
    return json::texto(o.value(QLatin1String(clave))).value_or(QString());
}

QColor naranjaFans()
{
    return QColor(255, 149, 0);
}

// Labels wrap unless the caller turns it off, as the quota line in the footer does. A secondary
// label takes its colour from the palette's placeholder role instead of a fixed one.
QLabel* etiquetaFans(QWidget* padre, const char* nombre, qreal puntos, QFont::Weight peso = QFont::Normal,
                     bool secundario = false)
{
    auto* l = new QLabel(padre);
    // The service's texts (the e-mail, its sender, dates) show as written.
    textoPlano::etiqueta(l);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    l->setWordWrap(true);
    if (secundario)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

void naranjaEn(QLabel* l)
{
    // A QLabel paints its text with the WindowText role by default, so this suits labels made
    // without secundario; those made with it use another role and would not turn orange.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, naranjaFans());
    l->setPalette(p);
}

// A titled group of the form; its frame is returned so the whole group can be hidden.
QFrame* grupoFans(QVBoxLayout* forma, const QString& titulo, QWidget* padre, const char* nombre, QVBoxLayout** capa)
{
    // Two frames are nested: the outer one holds the heading and the inner panel. The outer is
    // returned, so hiding it takes the heading along, and capa hands back the panel's layout for
    // the caller to fill.
    auto* caja = new QFrame(padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);
    if (!titulo.isEmpty()) {
        auto* encabezado = new QLabel(titulo, caja);
        encabezado->setFont(letras::conPuntos(encabezado->font(), 12, QFont::DemiBold));
        columna->addWidget(encabezado);
    }
    auto* marco = new QFrame(caja);
    marco->setFrameShape(QFrame::StyledPanel);
    *capa = new QVBoxLayout(marco);
    (*capa)->setContentsMargins(12, 10, 12, 10);
    (*capa)->setSpacing(8);
    columna->addWidget(marco);
    forma->addWidget(caja);
    return caja;
}

} // namespace

VistaFans::VistaFans(QWidget* parent) : VistaFans(Cuenta::shared(), Venues::shared(), parent) {}

// The account and the venues are taken by reference and must outlive the sheet. The account must
// also outlive a request in flight, because the coroutines use it by reference.
VistaFans::VistaFans(Cuenta& cuenta, Venues& v, QWidget* parent)
    : HojaMarco(L("Avisar a mis fans"), QSize(kAncho, kAlto), parent), m_cuenta(cuenta), m_v(v)
{
    setObjectName(QStringLiteral("vistaFans"));
    // Has to run first: verFilas() and verTodo() use the widgets it creates without checking them.
    construir();
    // Each row's combo is filled from the profile list when the row is drawn, so a change to the
    // profiles needs the rows drawn again.
    connect(&m_v, &Venues::perfilesChanged, this, &VistaFans::verFilas);
    verFilas();
    verTodo();
}

VistaFans::~VistaFans() = default;

// --- Lines ----------------------------------------------------------------------------------------

QString VistaFans::lineaFans(const QJsonObject& estado)
{
    return L("Le llega a %lld fans", cuentaFans(estado, "fans"));
}

QString VistaFans::lineaCupo(const QJsonObject& estado)
{
    const qint64 usados = cuentaFans(estado, "usados");
    // No limit said is one send a week.
    const qint64 limite = estado.contains(QLatin1String("limite")) ? cuentaFans(estado, "limite") : 1;
    // A limit of 1 takes the singular wording. With usados 1 and no "limite" key the line reads "1
    // de 1 envío esta semana"; with limite 3 it reads "1 de 3 envíos esta semana".
    if (limite == 1)
        return L("%lld de 1 envío esta semana", usados);
    return L("%lld de %lld envíos esta semana", usados, limite);
}

QString VistaFans::lineaEnvio(const QJsonObject& envio)
{
    // With 118 sent of 120, 40 opened and 9 visits, the line is the creation text followed by " ·
    // enviados 118 de 120 · abiertos 40 · entraron a la página esa noche: 9". The opened part is
    // left out when its key is missing, so an unknown figure does not read as zero.
    QString creado = textoFans(envio, "creado");
    if (banderaFans(envio, "prueba") == std::optional<bool>(true))
        creado += L(" (prueba)");
    QString linea = L("%@ · enviados %lld de %lld", creado, cuentaFans(envio, "enviados"), cuentaFans(envio, "total"));
    if (envio.contains(QLatin1String("abiertos")))
        linea += L(" · abiertos %lld", cuentaFans(envio, "abiertos"));
    linea += L(" · entraron a la página esa noche: %lld", cuentaFans(envio, "entraron"));
    return linea;
}

std::optional<QString> VistaFans::itemsJSON(const QList<Fila>& filas)
{
    // No value, unlike the text "[]", can be told apart by the callers: previa() stops on it, and
    // it never equals the stored items in puedeEnviar().
    if (filas.isEmpty())
        return std::nullopt;
    QJsonArray items;
    for (const Fila& f : filas)
        items.append(QJsonObject{{QStringLiteral("perfil"), f.perfil}, {QStringLiteral("fecha"), ymd(f.fecha)}});
    // The text depends on the rows' profiles, days and order alone, not on their ids or times.
    // Equal text therefore means an equal notice, which is how a preview is matched to the current
    // rows.
    return QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
}

// Null before the first question and again once the box has been destroyed, because m_confirmar is
// a QPointer.
QMessageBox* VistaFans::confirmacion() const
{
    return m_confirmar.data();
}

bool VistaFans::puedeEnviar() const
{
    // Exactly what was previewed: the same rows, the same note.
    const bool vigente = m_vista && itemsJSON(m_filas) == std::optional<QString>(m_itemsVista) && m_nota == m_notaVista;
    // Only an explicit false from the service blocks the send, so a reply without these flags
    // leaves the button usable. m_enviando keeps a second send from starting while one is in
    // flight.
    return vigente && !m_enviando && banderaFans(m_estado, "puede") != std::optional<bool>(false)
           && banderaFans(m_estado, "direccion_ok") != std::optional<bool>(false);
}

// --- Building -------------------------------------------------------------------------------------

void VistaFans::construir()
{
    // Only the fixed widgets are made here. The rows and the earlier sends change with the data,
    // so their layouts are kept in members for verFilas() and verTodo() to empty and refill.
    m_cuantos = new QLabel(this);
    m_cuantos->setObjectName(QStringLiteral("cuantos"));
    m_cuantos->setFont(letras::conPuntos(m_cuantos->font(), 13, QFont::DemiBold));
    cabeceraFin()->addWidget(m_cuantos);

    // Goes in null and comes back as the layout inside the scroll area, to which the groups below
    // are added from top to bottom.
    QVBoxLayout* forma = nullptr;
    QScrollArea* desliza = deslizable(this, forma, 12);
    QWidget* cuerpo = desliza->widget();

    QVBoxLayout* donde = nullptr;
    grupoFans(forma, L("¿Dónde vas a estar?"), cuerpo, "donde", &donde);
    m_filasCaja = new QWidget(cuerpo);
    m_filasCaja->setObjectName(QStringLiteral("filas"));
    m_capaFilas = new QVBoxLayout(m_filasCaja);
    m_capaFilas->setContentsMargins(0, 0, 0, 0);
    m_capaFilas->setSpacing(6);
    donde->addWidget(m_filasCaja);
    m_agregar = new QPushButton(iconos::icono("plus"), L("Añadir un día"), cuerpo);
    m_agregar->setObjectName(QStringLiteral("agregar"));
    // Push buttons in a dialog are auto-default, so without this Return could add a day.
    m_agregar->setAutoDefault(false);
    connect(m_agregar, &QPushButton::clicked, this, &VistaFans::agregarDia);
    donde->addWidget(m_agregar, 0, Qt::AlignLeft);
    auto* filaNota = new QHBoxLayout;
    filaNota->setSpacing(10);
    auto* tituloNota = new QLabel(L("Nota corta (opcional)"), cuerpo);
    filaNota->addWidget(tituloNota, 0, Qt::AlignTop);
    m_campoNota = new QPlainTextEdit(cuerpo);
    m_campoNota->setObjectName(QStringLiteral("nota"));
    m_campoNota->setPlaceholderText(L("¡Los espero!"));
    // Tab leaves the note for the next control instead of typing a tab character into the e-mail.
    m_campoNota->setTabChangesFocus(true);
    // Runs for typing and for ponerNota() setting the field. The height is adjusted either way; in
    // the second case the note is already stored and ponerNota() returns early.
    connect(m_campoNota, &QPlainTextEdit::textChanged, this, [this] {
        ajustarNota();
        ponerNota(m_campoNota->toPlainText());
    });
    filaNota->addWidget(m_campoNota, 1);
    donde->addLayout(filaNota);
    QLabel* relleno = etiquetaFans(cuerpo, "relleno", 10, QFont::Normal, true);
    relleno->setText(L("El correo se llena solo con el logo del venue, el día, la hora, la noche, los especiales y el "
                       "enlace para pedir."));
    donde->addWidget(relleno);

    QVBoxLayout* vista = nullptr;
    m_seccionVista = grupoFans(forma, L("Vista previa"), cuerpo, "vistaPrevia", &vista);
    m_remitente = etiquetaFans(cuerpo, "remitente", 10);
    m_asunto = etiquetaFans(cuerpo, "asunto", 13, QFont::DemiBold);
    m_texto = etiquetaFans(cuerpo, "texto", 12);
    m_texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    vista->addWidget(m_remitente);
    vista->addWidget(m_asunto);
    vista->addWidget(m_texto);

    m_prueba = etiquetaFans(cuerpo, "modoPrueba", 12);
    naranjaEn(m_prueba);
    forma->addWidget(m_prueba);
    m_direccion = etiquetaFans(cuerpo, "sinDireccion", 12);
    naranjaEn(m_direccion);
    m_direccion->setText(L("Todavía no se puede enviar: a Vireluna le falta la dirección física al pie del correo."));
    forma->addWidget(m_direccion);
    m_mensajeTexto = etiquetaFans(cuerpo, "mensaje", 12.5, QFont::DemiBold);
    forma->addWidget(m_mensajeTexto);

    QVBoxLayout* envios = nullptr;
    m_seccionEnvios = grupoFans(forma, L("Envíos"), cuerpo, "envios", &envios);
    m_capaEnvios = envios;
    forma->addStretch(1);
    ponerCuerpo(desliza);

    m_cupo = etiquetaFans(this, "cupo", 10, QFont::Normal, true);
    // The footer line stays on one line beside the buttons, so the wrapping set by etiquetaFans()
    // is undone.
    m_cupo->setWordWrap(false);
    pie()->addWidget(m_cupo);
    m_previa = agregarBoton(L("Vista previa"));
    m_previa->setObjectName(QStringLiteral("previa"));
    connect(m_previa, &QPushButton::clicked, this, &VistaFans::previa);
    m_enviar = agregarPrincipal(L("Enviar…"));
    m_enviar->setObjectName(QStringLiteral("enviar"));
    // A send to every fan is never one Return away.
    m_enviar->setDefault(false);
    // Clearing the default is not enough on its own: an auto-default button becomes the default
    // one when it gets the focus.
    m_enviar->setAutoDefault(false);
    connect(m_enviar, &QPushButton::clicked, this, &VistaFans::preguntarEnvio);
    // Nothing has been typed yet, so no textChanged has fired; this gives the empty note its
    // starting height.
    ajustarNota();
}

void VistaFans::ajustarNota()
{
    // From two to four lines as the note grows (a plain text document counts its height in lines).
    const qreal lineas = std::clamp(m_campoNota->document()->size().height(), 2.0, 4.0);
    // The document's margin and the frame both count twice, at the top and at the bottom: a margin
    // of 4 and a frame of 1 give 8 + 2 = 10 pixels.
    const int margen = static_cast<int>(2 * m_campoNota->document()->documentMargin()) + 2 * m_campoNota->frameWidth();
    // With a line spacing of 16 and those 10 pixels, an empty note gets 2 lines, 32 + 10 = 42
    // pixels, and a note of nine lines stops at 4, 64 + 10 = 74, and scrolls from there.
    m_campoNota->setFixedHeight(static_cast<int>(lineas * m_campoNota->fontMetrics().lineSpacing()) + margen);
}

// --- Rows -----------------------------------------------------------------------------------------

void VistaFans::agregarDia()
{
    // The button is disabled at kMaxFilas, but the method is public, so the limit is kept here as
    // well.
    if (!puedeAgregar())
        return;
    Fila f;
    f.perfil = m_v.activo();
    const QDateTime ahora = Reloj::actual().ahora();
    // The offset is the number of rows, not the last row's day: with no rows it is today, with two
    // it is the day after tomorrow, even if those rows were moved to other days.
    const QDateTime dia = ahora.addDays(m_filas.size());
    f.fecha = dia.isValid() ? dia : ahora;
    m_filas.append(f);
    // verTodo(), reached through cambiado(), does not draw rows, so the new one has to be drawn
    // here.
    verFilas();
    cambiado();
}

void VistaFans::quitarFila(const QUuid& id)
{
    // An id that matches no row leaves the size unchanged; the call then ends without a redraw and
    // without dropping the preview.
    const qsizetype antes = m_filas.size();
    m_filas.removeIf([&id](const Fila& f) { return f.id == id; });
    if (m_filas.size() == antes)
        return;
    verFilas();
    cambiado();
}

void VistaFans::ponerFecha(const QUuid& id, const QDate& dia)
{
    for (Fila& f : m_filas) {
        if (f.id != id)
            continue;
        // Only the day is replaced; the row keeps its local time of day.
        const QDateTime nueva(dia, f.fecha.toLocalTime().time());
        // An invalid date is ignored, and so is the day the row already has, since the items would
        // come out identical and a good preview would be lost for nothing.
        if (!nueva.isValid() || ymd(nueva) == ymd(f.fecha))
            return;
        f.fecha = nueva;
        // The rows are not redrawn: the date editor behind the call already shows the new day, and
        // verFilas() would replace it while it is in use.
        cambiado();
        return;
    }
}

void VistaFans::ponerPerfil(const QUuid& id, const QString& perfil)
{
    for (Fila& f : m_filas) {
        // A row that already has this profile is passed over too, so choosing the same entry again
        // keeps the preview.
        if (f.id != id || f.perfil == perfil)
            continue;
        f.perfil = perfil;
        cambiado();
        return;
    }
}

void VistaFans::ponerNota(const QString& nota)
{
    if (nota == m_nota)
        return;
    // Stored before the field is touched, because setPlainText() fires textChanged and comes back
    // into this method; the nested call returns above when the field gives the same text back.
    m_nota = nota;
    // When the change came from typing the texts already match. Writing the field again would move
    // the cursor and clear the undo history.
    if (m_campoNota->toPlainText() != nota)
        m_campoNota->setPlainText(nota);
    cambiado();
}

void VistaFans::cambiado()
{
    // What was previewed is no longer what would be sent.
    m_vista.reset();
    // A preview request still in flight is not cancelled here. pedirPrevia() compares what it
    // asked for with the current rows and note when the reply comes, so an edit undone by then
    // still gets its preview.
    m_itemsVista.clear();
    m_notaVista.clear();
    verTodo();
}

void VistaFans::verFilas()
{
    // The row whose button was clicked may be the one going: each goes once its click is over.
    while (QLayoutItem* item = m_capaFilas->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() waits for the event loop, so the old row is hidden now to keep it from
            // showing beside the new ones.
            w->hide();
            w->deleteLater();
        }
        // takeAt() passes the layout item to the caller, and deleting the item does not delete its
        // widget, which is why the widget is handled separately above.
        delete item;
    }
    for (const Fila& f : std::as_const(m_filas)) {
        auto* fila = new QWidget(m_filasCaja);
        fila->setObjectName(QStringLiteral("fila"));
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        // The date is given in the constructor, before dateChanged is connected, so drawing a row
        // does not count as an edit.
        auto* dia = new QDateEdit(f.fecha.toLocalTime().date(), fila);
        dia->setObjectName(QStringLiteral("dia"));
        dia->setCalendarPopup(true);
        filasvenue::fechaDelIdioma(*dia);
        // The row is captured by id, not by index or reference: m_filas may have been reordered by
        // a removal or reallocated by the time the signal fires.
        connect(dia, &QDateEdit::dateChanged, this, [this, id = f.id](const QDate& d) { ponerFecha(id, d); });
        h->addWidget(dia);
        auto* perfil = new QComboBox(fila);
        perfil->setObjectName(QStringLiteral("perfil"));
        for (const PerfilVenue& p : m_v.perfiles())
            perfil->addItem(p.etiqueta(), p.id);
        // findData() gives -1 for a profile no longer in the list. The combo then shows no choice,
        // while the row keeps its stored id until the DJ picks another.
        perfil->setCurrentIndex(perfil->findData(f.perfil));
        // activated is emitted for the user's choice only, so the setCurrentIndex() above does not
        // reach ponerPerfil().
        connect(perfil, &QComboBox::activated, this,
                [this, perfil, id = f.id](int i) { ponerPerfil(id, perfil->itemData(i).toString()); });
        h->addWidget(perfil, 1);
        auto* quitar = new QToolButton(fila);
        quitar->setObjectName(QStringLiteral("quitar"));
        quitar->setIcon(iconos::icono("trash"));
        quitar->setAutoRaise(true);
        quitar->setToolTip(L("Quitar"));
        connect(quitar, &QToolButton::clicked, this, [this, id = f.id] { quitarFila(id); });
        h->addWidget(quitar);
        m_capaFilas->addWidget(fila);
        // The sheet may already be on screen, and a child created under a visible parent starts
        // hidden.
        fila->show();
    }
    m_agregar->setEnabled(puedeAgregar());
}

// --- Service --------------------------------------------------------------------------------------

void VistaFans::showEvent(QShowEvent* evento)
{
    HojaMarco::showEvent(evento);
    // Spontaneous events come from the window system, such as a restore after minimising. Together
    // with m_abierta this makes the opening request happen once.
    if (evento->spontaneous() || m_abierta)
        return;
    m_abierta = true;
    // The final true lets this request add the first row when it ends; cargar() passes false, so a
    // refresh does not add one.
    pedirLista(QPointer<VistaFans>(this), m_cuenta, ++m_turnoLista, true);
}

void VistaFans::cargar()
{
    pedirLista(QPointer<VistaFans>(this), m_cuenta, ++m_turnoLista, false);
}

// Static, with the account passed apart from the sheet, so the request itself never goes through
// an object that may be destroyed while it waits. The turn number is copied at the call and
// compared with the current one afterwards.
QCoro::Task<> VistaFans::pedirLista(QPointer<VistaFans> yo, Cuenta& cuenta, quint64 turno, bool abriendo)
{
    const Campos campos = camposLista();
    const Cuenta::Resultado r = co_await cuenta.post(kRutaFans, campos);
    if (!yo)
        co_return;
    // Only a readable 200 of the newest request replaces the state; after anything else the
    // figures already on screen stay.
    if (r.estado == 200 && r.legible && yo->m_turnoLista == turno)
        yo->m_estado = r.respuesta;
    // The first row, today at the active venue, once the list is in, whatever it answered.
    if (abriendo && yo->m_filas.isEmpty()) {
        // Not tied to the turn number: if cargar() overtakes the opening request, its list is
        // ignored but the sheet still gets its first row.
        Fila f;
        f.perfil = yo->m_v.activo();
        f.fecha = Reloj::actual().ahora();
        yo->m_filas.append(f);
        yo->verFilas();
    }
    // Needed after a failure too, because the first row may just have been added and the preview
    // button depends on there being one.
    yo->verTodo();
}

void VistaFans::previa()
{
    const std::optional<QString> items = itemsJSON(m_filas);
    if (!items)
        return;
    // The new turn number makes an earlier preview request stale. The items and the note go as
    // copies, fixed at the moment of asking.
    pedirPrevia(QPointer<VistaFans>(this), m_cuenta, ++m_turnoPrevia, *items, m_nota);
}

QCoro::Task<> VistaFans::pedirPrevia(QPointer<VistaFans> yo, Cuenta& cuenta, quint64 turno, QString items, QString nota)
{
    const Campos campos = camposAviso(items, nota, false);
    const Cuenta::Resultado r = co_await cuenta.post(kRutaFans + QStringLiteral("/vista"), campos);
    if (!yo || yo->m_turnoPrevia != turno)
        co_return;
    // A reply that does not read says it could not be made, never shows an empty preview.
    if (r.estado == 200 && r.legible) {
        // A preview of rows or a note changed meanwhile shows what would not be sent.
        if (itemsJSON(yo->m_filas) != std::optional<QString>(items) || yo->m_nota != nota)
            co_return;
        // The reply and the two strings it was made from are stored together; puedeEnviar() needs
        // all three, and enviar() posts these strings.
        yo->m_vista = r.respuesta;
        yo->m_itemsVista = items;
        yo->m_notaVista = nota;
        yo->m_mensaje.clear();
    } else {
        // The service's own message comes first, then a general one. A preview already on screen
        // is kept, and can still be sent if the rows and the note match it.
        yo->m_mensaje = json::texto(r.respuesta.value(QLatin1String("message"))).value_or(L("No se pudo armar."));
    }
    yo->verTodo();
}

void VistaFans::preguntarEnvio()
{
    // A box that is still open blocks a second one.
    if (!puedeEnviar() || m_confirmar)
        return;
    HojaConIdioma::abrir(
        this,
        [this](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setObjectName(QStringLiteral("confirmarEnvio"));
            caja->setIcon(QMessageBox::Question);
            textoPlano::caja(caja, L("¿Enviar el aviso a %lld fans?", cuentaFans(*m_vista, "fans")),
                             L("Solo le llega a quien marcó que quiere tus avisos. Es tu envío de la semana."));
            QPushButton* si = caja->addButton(L("Enviar"), QMessageBox::AcceptRole);
            si->setObjectName(QStringLiteral("enviarConfirmado"));
            QPushButton* no = caja->addButton(QMessageBox::Cancel);
            no->setObjectName(QStringLiteral("cancelarEnvio"));
            // Cancel is both the default and the escape button, so Return and Escape each close
            // the box without sending.
            caja->setDefaultButton(no);
            caja->setEscapeButton(no);
            // Tied to this button's click and not to the box's result, so no other way of closing
            // it sends. enviar() checks puedeEnviar() again, as things may have changed while the
            // box was open.
            connect(si, &QPushButton::clicked, this, &VistaFans::enviar);
            return caja;
        },
        this, [this](QDialog* hoja) { m_confirmar = static_cast<QMessageBox*>(hoja); });
}

void VistaFans::enviar()
{
    // Only what was previewed, and never an empty list.
    if (!puedeEnviar())
        return;
    // Set before the request starts, so that puedeEnviar() refuses another send until mandar()
    // clears it.
    m_enviando = true;
    verTodo();
    mandar(QPointer<VistaFans>(this), m_cuenta, m_itemsVista, m_notaVista);
}

QCoro::Task<> VistaFans::mandar(QPointer<VistaFans> yo, Cuenta& cuenta, QString items, QString nota)
{
    const Campos campos = camposAviso(items, nota, true);
    const Cuenta::Resultado r = co_await cuenta.post(kRutaFans + QStringLiteral("/enviar"), campos);
    if (!yo)
        co_return;
    // Cleared whatever the result, or a failed send would leave the button disabled.
    yo->m_enviando = false;
    // The status only picks the fallback text; a message in the reply is shown in its place for a
    // success and a failure alike.
    const QString porDefecto = r.estado == 200 ? L("Enviado.") : L("No se pudo enviar.");
    yo->m_mensaje = json::texto(r.respuesta.value(QLatin1String("message"))).value_or(porDefecto);
    yo->verTodo();
    // The count, the quota and the history as the service has them now.
    yo->cargar();
}

// --- Drawing --------------------------------------------------------------------------------------

void VistaFans::verTodo()
{
    // Redraws everything but the rows from the members, so it can be called after any change and
    // repeating it is harmless to the data.
    m_cuantos->setText(lineaFans(m_estado));
    m_cupo->setText(lineaCupo(m_estado));
    m_agregar->setEnabled(puedeAgregar());

    // Without a preview the whole group is hidden, so the old texts left in its labels are not
    // seen.
    m_seccionVista->setVisible(m_vista.has_value());
    if (m_vista) {
        m_remitente->setText(L("De: %@", textoFans(*m_vista, "remitente")));
        m_asunto->setText(L("Asunto: %@", textoFans(*m_vista, "asunto")));
        m_texto->setText(textoFans(*m_vista, "texto"));
    }
    // The test-mode line needs an explicit true and the address line an explicit false; a flag the
    // reply lacks shows neither.
    m_prueba->setVisible(banderaFans(m_estado, "modo_prueba") == std::optional<bool>(true));
    m_prueba->setText(L("Modo prueba: el correo va solo a %@ y no a tus fans.", textoFans(m_estado, "correo_prueba")));
    m_direccion->setVisible(banderaFans(m_estado, "direccion_ok") == std::optional<bool>(false));
    m_mensajeTexto->setText(m_mensaje);
    m_mensajeTexto->setVisible(!m_mensaje.isEmpty());

    // The earlier sends are rebuilt on each redraw, so the old labels must go first or the list
    // would repeat itself.
    while (QLayoutItem* item = m_capaEnvios->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    const QJsonValue envios = m_estado.value(QLatin1String("envios"));
    // toArray() gives an empty array for a value of another type, so the loop simply has nothing
    // to draw.
    const QJsonArray lista = envios.toArray();
    for (const QJsonValue& e : lista) {
        QLabel* l = etiquetaFans(m_seccionEnvios, "envio", 12);
        l->setText(lineaEnvio(e.toObject()));
        m_capaEnvios->addWidget(l);
        l->show();
    }
    m_seccionEnvios->setVisible(envios.isArray() && !lista.isEmpty());

    m_previa->setEnabled(puedePrevia());
    m_enviar->setText(m_enviando ? L("Enviando…") : L("Enviar…"));
    // The button follows the same rule that preguntarEnvio() and enviar() check, so what it shows
    // and what they accept agree.
    m_enviar->setEnabled(puedeEnviar());
}
