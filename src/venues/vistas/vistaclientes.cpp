/*
 * Asks the service for the DJ's customers and draws them as rows whose details open and close by
 * customer key. The first show and the reload button both go through cargar(), which numbers the
 * request and hands it to traer(); a good answer that is not outdated reaches aplicar(), which
 * replaces the records and the rows, and construirLista() then sets what is visible around them. A
 * row never opens itself: its button calls alternar(), which changes m_abierto, and verAbierto()
 * passes that state to the rows. The open key outlives a reload, so the same customer opens again
 * in the new rows.
 */
#include "venues/vistas/vistaclientes.h"

#include "app/cuenta.h"
#include "app/idioma.h"
#include "base/json.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/soltar.h"
#include "ui/textoplano.h"
#include "venues/venues.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>

namespace {

const QString kRutaClientes = QStringLiteral("/app/peticiones/clientes");

// A label for text of the public or the service: never read as markup.
QLabel* textoClientes(QWidget* padre, const char* nombre, qreal puntos, QFont::Weight peso = QFont::Normal,
                      bool secundario = false)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    textoPlano::etiqueta(l);
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    if (secundario)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

QPushButton* botonClientes(const QString& texto, QWidget* padre, const char* nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could then
    // press one of them.
    b->setAutoDefault(false);
    b->setFont(letras::conPuntos(b->font(), 11));
    return b;
}

// A field that json::titulo gives no value for reads as empty text, so callers have no missing
// case to handle.
QString textoDeCliente(const QJsonObject& o, QLatin1String clave)
{
    return json::titulo(o.value(clave)).value_or(QString());
}

} // namespace

// One customer: the line with the nickname, the visits and the buttons, the venues, the shared
// e-mail, and the song lines while open. Reads only its record.
class FilaCliente : public QWidget
{
public:
    // The click handlers keep references to the sheet and to the venue model, so both must outlive
    // the row. The record is copied, as the song lines are read from it only later.
    FilaCliente(const QJsonObject& c, VistaClientes& hoja, Venues& venues, QWidget* parent)
        : QWidget(parent), m_c(c), m_clave(VistaClientes::clave(c))
    {
        setObjectName(QStringLiteral("cliente"));
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(0, 3, 0, 3);
        columna->setSpacing(4);

        auto* linea = new QHBoxLayout;
        linea->setContentsMargins(0, 0, 0, 0);
        linea->setSpacing(8);
        // Only a JSON true puts the dot: a 1 or the text "true" does not.
        if (const QJsonValue v = c.value(QLatin1String("conectado")); v.isBool() && v.toBool()) {
            QLabel* punto = textoClientes(this, "conectado", 12);
            punto->setText(QStringLiteral("🟢"));
            linea->addWidget(punto);
        }
        QLabel* apodo = textoClientes(this, "apodo", 14, QFont::Bold);
        apodo->setText(textoDeCliente(c, QLatin1String("apodo")));
        // A long nickname is cut at the row's edge instead of pushing the buttons out of the sheet.
        apodo->setMinimumWidth(1);
        linea->addWidget(apodo, 0);
        QLabel* visitas = textoClientes(this, "visitas", 12, QFont::Normal, true);
        visitas->setText(VistaClientes::textoVisitas(c));
        visitas->setMinimumWidth(1);
        linea->addWidget(visitas, 0);
        linea->addStretch(1);
        // The button's count and its click use this same list: five "proxima" entries of which
        // three are karaokes give a button for three, and none gives no button.
        const QList<QJsonObject> karaokes = VistaClientes::karaokes(c);
        if (!karaokes.isEmpty()) {
            QPushButton* bajar =
                botonClientes(L("Bajar sus %lld para la próxima", qint64(karaokes.size())), this, "bajar");
            const QString nombre = VistaClientes::nombreParaBajar(c);
            // The list and the name are captured by value, so the click needs nothing from the
            // record or from the sheet's lists.
            connect(bajar, &QPushButton::clicked, this,
                    [&venues, karaokes, nombre] { venues.predescargar(karaokes, nombre); });
            linea->addWidget(bajar);
        }
        m_ver = botonClientes(L("Ver"), this, "ver");
        // Goes through the sheet, which knows which key is open; the answer comes back to this row
        // as ponerAbierto().
        connect(m_ver, &QPushButton::clicked, this, [&hoja, clave = m_clave] { hoja.alternar(clave); });
        linea->addWidget(m_ver);
        columna->addLayout(linea);

        QLabel* lugares = textoClientes(this, "venues", 11.5, QFont::Normal, true);
        lugares->setWordWrap(true);
        lugares->setText(QStringLiteral("📍 ") + json::textos(c.value(QLatin1String("venues"))).join(QStringLiteral(", ")));
        columna->addWidget(lugares);

        const QString correo = textoDeCliente(c, QLatin1String("email"));
        if (!correo.isEmpty()) {
            QLabel* email = textoClientes(this, "email", 11.5);
            email->setText(QStringLiteral("✉︎ ") + correo + L(" (lo compartió contigo)"));
            email->setWordWrap(true);
            email->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            email->setCursor(Qt::IBeamCursor);
            columna->addWidget(email);
        }

        m_detalle = new QWidget(this);
        m_detalle->setObjectName(QStringLiteral("detalle"));
        m_capaDetalle = new QVBoxLayout(m_detalle);
        m_capaDetalle->setContentsMargins(0, 0, 0, 0);
        m_capaDetalle->setSpacing(0);
        // Starts hidden and empty; ponerAbierto() fills it and decides when it shows.
        m_detalle->hide();
        columna->addWidget(m_detalle);
    }

    // Runs on every row at each change, also on rows whose state stays the same, so repeating a
    // call must do no harm.
    void ponerAbierto(bool abierto)
    {
        m_ver->setText(abierto ? L("Menos") : L("Ver"));
        // Built the first time it opens: most customers are never looked into.
        if (abierto && !m_construido) {
            // Set whether or not the lists hold songs, so the lines are added once at most. They
            // cannot go stale, since a new load makes new rows instead of changing this record.
            m_construido = true;
            lista(L("🎤 Cantados"), m_c.value(QLatin1String("cantados")), "cantados");
            lista(L("⭐ Favoritos"), m_c.value(QLatin1String("favoritos")), "favoritos");
            lista(L("Para la próxima"), m_c.value(QLatin1String("proxima")), "proxima");
        }
        m_detalle->setVisible(abierto);
    }
    qint64 clave() const { return m_clave; }

private:
    void lista(const QString& titulo, const QJsonValue& valor, const char* nombre)
    {
        // A list without songs leaves out its title too, so no heading stands alone.
        const std::optional<QString> linea = VistaClientes::canciones(valor);
        if (!linea)
            return;
        m_capaDetalle->addSpacing(2);
        QLabel* t = textoClientes(m_detalle, "tituloLista", 11.5, QFont::Bold);
        t->setText(titulo);
        m_capaDetalle->addWidget(t);
        QLabel* l = textoClientes(m_detalle, nombre, 11.5, QFont::Normal, true);
        l->setWordWrap(true);
        l->setText(*linea);
        m_capaDetalle->addWidget(l);
    }

    QJsonObject m_c;
    qint64 m_clave;
    QPushButton* m_ver;
    QWidget* m_detalle;
    QVBoxLayout* m_capaDetalle;
    bool m_construido = false;
};

VistaClientes::VistaClientes(QWidget* parent) : VistaClientes(Cuenta::shared(), Venues::shared(), parent) {}

VistaClientes::VistaClientes(Cuenta& cuenta, Venues& venues, QWidget* parent)
    : HojaMarco(L("Mis clientes"), QSize(kAncho, kAlto), parent), m_cuenta(cuenta), m_venues(venues)
{
    setObjectName(QStringLiteral("vistaClientes"));
    m_textoConectados = textoClientes(this, "conectados", 12, QFont::DemiBold);
    cabecera()->addWidget(m_textoConectados);
    m_recargar = new QToolButton(this);
    m_recargar->setObjectName(QStringLiteral("recargar"));
    m_recargar->setIcon(iconos::icono("arrow.clockwise"));
    m_recargar->setAutoRaise(true);
    m_recargar->setToolTip(L("Recargar"));
    connect(m_recargar, &QToolButton::clicked, this, &VistaClientes::cargar);
    cabeceraFin()->addWidget(m_recargar);

    auto* desplazar = new QScrollArea(this);
    desplazar->setObjectName(QStringLiteral("lista"));
    desplazar->setFrameShape(QFrame::NoFrame);
    desplazar->setWidgetResizable(true);
    // With the content resized to the viewport and no sideways scrolling, long lines have to wrap
    // or be cut within the sheet's width.
    desplazar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenido = new QWidget(desplazar);
    auto* capa = new QVBoxLayout(contenido);
    capa->setContentsMargins(16, 8, 16, 8);
    capa->setSpacing(6);

    m_progreso = new QProgressBar(contenido);
    m_progreso->setObjectName(QStringLiteral("cargando"));
    // An empty range makes Qt draw a busy bar, as there is no known amount to measure the load
    // against.
    m_progreso->setRange(0, 0);
    m_progreso->setTextVisible(false);
    capa->addWidget(m_progreso);
    m_vacio = textoClientes(contenido, "vacio", 13, QFont::Normal, true);
    m_vacio->setWordWrap(true);
    capa->addWidget(m_vacio);
    m_filas = new QVBoxLayout;
    m_filas->setContentsMargins(0, 0, 0, 0);
    m_filas->setSpacing(6);
    capa->addLayout(m_filas);

    m_seccionInvitados = new QWidget(contenido);
    m_seccionInvitados->setObjectName(QStringLiteral("invitados"));
    auto* capaInvitados = new QVBoxLayout(m_seccionInvitados);
    capaInvitados->setContentsMargins(0, 10, 0, 0);
    capaInvitados->setSpacing(4);
    QLabel* tituloInvitados = textoClientes(m_seccionInvitados, "tituloInvitados", 11, QFont::DemiBold, true);
    tituloInvitados->setWordWrap(true);
    tituloInvitados->setText(L("Invitados conectados esta noche (sin cuenta, solo el apodo)"));
    capaInvitados->addWidget(tituloInvitados);
    m_filasInvitados = new QVBoxLayout;
    m_filasInvitados->setContentsMargins(0, 0, 0, 0);
    m_filasInvitados->setSpacing(4);
    capaInvitados->addLayout(m_filasInvitados);
    capa->addWidget(m_seccionInvitados);
    capa->addStretch(1);
    desplazar->setWidget(contenido);
    ponerCuerpo(desplazar);

    QLabel* nota = textoClientes(this, "nota", 10, QFont::Normal, true);
    nota->setWordWrap(true);
    nota->setText(L("Solo ves a quien pidió en tus noches. El correo, solo si el cliente marcó «Compartir mi contacto»."));
    pie()->addWidget(nota, 1);

    // m_cargando starts out true, so before the first request the sheet shows the busy bar and not
    // the "no customers" text.
    construirLista();
}

VistaClientes::~VistaClientes() = default;

void VistaClientes::showEvent(QShowEvent* evento)
{
    HojaMarco::showEvent(evento);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored, and do not load. m_pedida limits this to the first show; later loads come from
    // cargar() being called again.
    if (!m_pedida && !evento->spontaneous()) {
        m_pedida = true;
        cargar();
    }
}

// May be called while another load is under way: each call sends its own request, and the number
// tells the answers apart. The dropped task keeps running, since a QCoro task starts at once and
// does not need its return value held.
void VistaClientes::cargar()
{
    m_cargando = true;
    construirLista();
    traer(QPointer<VistaClientes>(this), m_cuenta, ++m_numero);
}

// Static, with a guarded pointer in place of `this`, because the sheet can be destroyed during the
// wait. Nothing of the sheet may be touched after co_await until `yo` has been checked. `cuenta`
// is a plain reference and has to outlive the request.
QCoro::Task<> VistaClientes::traer(QPointer<VistaClientes> yo, Cuenta& cuenta, quint64 numero)
{
    Campos campos;
    campos.append({QStringLiteral("v"), QStringLiteral("1")});
    QCoro::Task<Cuenta::Resultado> pedido = cuenta.post(kRutaClientes, campos);
    const Cuenta::Resultado r = co_await pedido;
    // Closed meanwhile: the answer lands nowhere.
    if (!yo)
        co_return;
    yo->m_cargando = false;
    // A body that does not read, or a list of customers that is no list, is a failed load, not an
    // empty one.
    const QJsonValue clientes = r.respuesta.value(QLatin1String("clientes"));
    // A 200 reply with no "clientes" key is good and means no customers, while a null or an object
    // there counts as failed.
    const bool buena = r.estado == 200 && r.legible && (clientes.isUndefined() || clientes.isArray());
    // If load 2 is applied first, load 1 arrives with 1 > 2 false and is ignored, even its
    // failure. If load 2 failed, m_aplicada is still 0, so a good load 1 is applied and clears the
    // failure.
    if (numero > yo->m_aplicada) {
        yo->m_fallida = !buena;
        if (buena) {
            yo->m_aplicada = numero;
            yo->aplicar(r.respuesta);
        }
    }
    yo->construirLista();
}

// Takes a reply already judged good and replaces everything shown; traer() calls construirLista()
// afterwards to settle what is visible.
void VistaClientes::aplicar(const QJsonObject& respuesta)
{
    m_clientes = json::objetos(respuesta.value(QLatin1String("clientes")));
    m_invitados = json::objetos(respuesta.value(QLatin1String("invitados")));
    m_conectados = entero(respuesta.value(QLatin1String("conectados"))).value_or(0);
    // A row's own button may be what brought the new list.
    for (QWidget* fila : std::as_const(m_filasClientes))
        soltarWidget(fila);
    // The list holds plain pointers, and verAbierto() walks it, so the released rows must leave it
    // before the new ones enter.
    m_filasClientes.clear();
    QWidget* contenido = m_filas->parentWidget();
    for (const QJsonObject& c : std::as_const(m_clientes)) {
        auto* fila = new FilaCliente(c, *this, m_venues, contenido);
        m_filas->addWidget(fila);
        // Shown now, not when the layout gets to it: the rows are there as soon as the answer is.
        fila->show();
        m_filasClientes << fila;
    }
    // takeAt() hands the layout item to the caller, who deletes it; the label is a separate object
    // and is released apart.
    while (QLayoutItem* item = m_filasInvitados->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    for (const QJsonObject& invitado : std::as_const(m_invitados)) {
        const QJsonValue apodo = invitado.value(QLatin1String("apodo"));
        QLabel* l = textoClientes(m_seccionInvitados, "invitado", 12.5);
        // A guest whose nickname is not text still gets a line, under the general name.
        l->setText(QStringLiteral("🟢 ") + (apodo.isString() ? textoDeCliente(invitado, QLatin1String("apodo")) : L("Invitado")));
        m_filasInvitados->addWidget(l);
        l->show();
    }
    // New rows start closed, so the key kept from before is applied to them here.
    verAbierto();
}

// Sets texts and visibility from the state alone and leaves the rows as they are. With customers
// listed, neither the bar nor the message shows, so a failed reload keeps the old rows in view.
// The guests' section depends only on its own list and can show beside the "no customers" message.
void VistaClientes::construirLista()
{
    m_textoConectados->setText(L("%lld conectados", m_conectados));
    m_progreso->setVisible(m_cargando && m_clientes.isEmpty());
    m_vacio->setVisible(!m_cargando && m_clientes.isEmpty());
    m_vacio->setText(m_fallida ? L("No pude cargar tus clientes. Revisa tu conexión y prueba otra vez con Recargar.")
                               : L("Todavía no hay clientes con cuenta. Salen aquí cuando alguien guarda sus karaokes "
                                   "con su correo y pide en tus noches."));
    m_seccionInvitados->setVisible(!m_invitados.isEmpty());
}

// With 7 open, alternar(7) closes it and alternar(9) closes 7 and opens 9.
void VistaClientes::alternar(qint64 clave)
{
    if (m_abierto == clave)
        m_abierto.reset();
    else
        m_abierto = clave;
    verAbierto();
}

void VistaClientes::verAbierto()
{
    // An empty m_abierto equals no key, not even 0, so every row closes. Rows sharing a key open
    // and close together.
    for (FilaCliente* fila : std::as_const(m_filasClientes))
        fila->ponerAbierto(m_abierto == fila->clave());
}

qint64 VistaClientes::clave(const QJsonObject& cliente)
{
    // A record without a readable id gets 0, a key it shares with others like it.
    return entero(cliente.value(QLatin1String("id"))).value_or(0);
}

QString VistaClientes::textoVisitas(const QJsonObject& cliente)
{
    const qint64 visitas = entero(cliente.value(QLatin1String("visitas"))).value_or(0);
    const QString ultima = textoDeCliente(cliente, QLatin1String("ultima"));
    // Only 1 takes the singular; a missing or unreadable count reads as 0 visits, in the plural.
    return visitas == 1 ? L("· 1 visita · última %@", ultima) : L("· %lld visitas · última %@", visitas, ultima);
}

QList<QJsonObject> VistaClientes::karaokes(const QJsonObject& cliente)
{
    QList<QJsonObject> r;
    for (const QJsonObject& c : json::objetos(cliente.value(QLatin1String("proxima")))) {
        // An entry whose "tipo" is missing or is anything other than exactly "karaoke" is left
        // out.
        if (c.value(QLatin1String("tipo")) == QLatin1String("karaoke"))
            r << c;
    }
    return r;
}

QString VistaClientes::nombreParaBajar(const QJsonObject& cliente)
{
    const QJsonValue apodo = cliente.value(QLatin1String("apodo"));
    return apodo.isString() ? textoDeCliente(cliente, QLatin1String("apodo")) : L("cliente");
}

std::optional<QString> VistaClientes::canciones(const QJsonValue& valor)
{
    const QList<QJsonObject> lista = json::objetos(valor);
    if (lista.isEmpty())
        return std::nullopt;
    QStringList partes;
    // mid() stops at the end of a shorter list, so 4 songs give 4 parts and 20 give the first 15.
    for (const QJsonObject& c : lista.mid(0, kCancionesPorLinea)) {
        QString parte = textoDeCliente(c, QLatin1String("titulo"));
        const QString artista = textoDeCliente(c, QLatin1String("artista"));
        // Without an artist the dash goes too: "A" by "B" followed by "C" alone reads "A — B · C".
        if (!artista.isEmpty())
            parte += QStringLiteral(" — ") + artista;
        partes << parte;
    }
    return partes.join(QStringLiteral(" · "));
}
