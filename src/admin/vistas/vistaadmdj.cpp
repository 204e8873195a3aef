/*
 * Shows one member's account and starts the support actions on it. The constructor builds the
 * buttons, cards and tables once, and pintar() rewrites them from m_f, the last account reply
 * kept. cargar() fetches that reply and drops it if setId() has moved the page to another member
 * meanwhile. m_cargada says whether m_f is a usable account and enables the action buttons. Button
 * handlers read m_f at the moment of the click and mostly pass through preguntar() or one of the
 * forms.
 */
#include "admin/vistas/vistaadmdj.h"

#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/rejillaadm.h"
#include "admin/vistas/tablaadm.h"
#include "admin/vistas/tarjetaadm.h"
#include "app/avisos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "platform/escritorio.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/soltar.h"
#include "ui/textoplano.h"

#include <QBoxLayout>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace {

QJsonValue valorDJ(const QJsonObject& o, const char* clave)
{
    return o.value(QLatin1String(clave));
}

QString textoDJ(const QJsonObject& o, const char* clave)
{
    return adm::tx(o.value(QLatin1String(clave)));
}

// A flag of the account: the JSON true or exactly 1.
bool banderaDJ(const QJsonValue& v)
{
    // The text "1" and the number 2 both count as false, and so does a missing field.
    return v.isBool() ? v.toBool() : (v.isDouble() && v.toDouble() == 1);
}

// The action row: the buttons side by side, 8 points apart, going on to a next line when the page
// is too narrow for all of them rather than widening the page past its window.
class FilaAccionesDJ final : public QLayout
{
public:
    // The spacing of 8 serves both between neighbours on a line and between one line and the next.
    explicit FilaAccionesDJ(QWidget* padre) : QLayout(padre)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(8);
    }
    // A layout owns its items but not the widgets in them; those are deleted by their parent
    // widget. takeAt(0) gives null once the list is empty, which ends the loop.
    ~FilaAccionesDJ() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }
    // QLayout::addWidget() wraps the widget in an item and hands it over here, so this is where
    // each button enters the list.
    void addItem(QLayoutItem* item) override { m_items << item; }
    int count() const override { return static_cast<int>(m_items.size()); }
    // QList::value() gives null for an index out of range, which is how Qt's layout code learns
    // that it has passed the last item.
    QLayoutItem* itemAt(int i) const override { return m_items.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // Measures with the same walk that places the buttons, moving nothing, so the height asked for
    // and the height used agree.
    int heightForWidth(int ancho) const override { return colocar(QRect(0, 0, ancho, 0), false); }
    void setGeometry(const QRect& r) override
    {
        // The base class has to record the rectangle, as geometry() reports it from there; the
        // buttons are placed afterwards.
        QLayout::setGeometry(r);
        colocar(r, true);
    }
    QSize sizeHint() const override { return minimumSize(); }
    // As wide as the widest single button, not the sum of them. That is what lets the page shrink
    // until each button stands on its own line.
    QSize minimumSize() const override
    {
        QSize r;
        for (const QLayoutItem* item : m_items)
            r = r.expandedTo(item->minimumSize());
        return r;
    }

private:
    // Walks the items from left to right, starting a new line when one does not fit, and returns
    // the total height. With `mover` false nothing is moved. In a width of 200, buttons 90, 90 and
    // 60 wide and 30 high start at x 0 and 98; the third would end at 196 + 60 = 256, so it goes
    // to x 0, y 38, and the height is 68.
    int colocar(const QRect& r, bool mover) const
    {
        int x = r.x();
        int y = r.y();
        int alto = 0;
        for (QLayoutItem* item : m_items) {
            // A hidden button makes its item empty. Skipping it leaves no gap where pintar() has
            // hidden an action.
            if (item->isEmpty())
                continue;
            const QSize t = item->sizeHint();
            // The first test keeps a button wider than the row on the line it starts, instead of
            // leaving an empty line above it. QRect::right() is x + width - 1, hence the + 1: a
            // button that ends exactly at the edge still fits.
            if (x > r.x() && x + t.width() > r.right() + 1) {
                x = r.x();
                y += alto + spacing();
                alto = 0;
            }
            if (mover)
                item->setGeometry(QRect(QPoint(x, y), t));
            x += t.width() + spacing();
            alto = std::max(alto, t.height());
        }
        return y + alto - r.y();
    }

    QList<QLayoutItem*> m_items;
};

Campos camposCuentaDJ(qint64 id)
{
    return {{QStringLiteral("id"), QString::number(id)}};
}

} // namespace

VistaAdmDJ::VistaAdmDJ(qint64 id) : VistaAdmDJ(Admin::shared(), Navegacion::shared(), Avisos::shared(), id) {}

VistaAdmDJ::VistaAdmDJ(Admin& adm, Navegacion& nav, Avisos& avisos, qint64 id, QWidget* parent)
    : MarcoAdm(adm, QString(), parent), m_nav(nav), m_avisos(avisos), m_id(id)
{
    setObjectName(QStringLiteral("vistaAdmDJ"));
    m_volver = new QPushButton(iconos::icono("chevron.left"), L("DJs"), this);
    m_volver->setObjectName(QStringLiteral("volverDJs"));
    m_volver->setFlat(true);
    connect(m_volver, &QPushButton::clicked, this, [this] { m_nav.setSeccion(Seccion::admin(PantallaAdmin::djs)); });
    // The back button goes in front of the header, in the box layout that already holds it.
    if (auto* columna = qobject_cast<QBoxLayout*>(cabecera()->parentWidget()->layout()))
        columna->insertWidget(0, m_volver, 0, Qt::AlignLeft);
    if (auto* sub = cabecera()->findChild<QLabel*>(QStringLiteral("subAdm")))
        sub->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* acciones = new QWidget(this);
    acciones->setObjectName(QStringLiteral("accionesDJ"));
    auto* fila = new FilaAccionesDJ(acciones);
    // Makes one action button. Its object name is the key by which the member boton() finds it
    // later, and its place in m_acciones is what lets pintar() enable or disable it with the rest.
    // The button is created on the page, and addWidget() then moves it into the row's widget.
    const auto boton = [&](const char* nombre, const QString& texto, std::function<void()> hacer) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        connect(b, &QPushButton::clicked, this, std::move(hacer));
        fila->addWidget(b);
        m_acciones << b;
        return b;
    };
    // Reads the address on each call, since m_f is still empty while the buttons are being built.
    // The handlers take this lambda by value because they outlive the constructor.
    const auto correo = [this] { return textoDJ(m_f, "email"); };
    colores::destacar(*boton("reset", L("🔑 Enviar enlace para cambiar contraseña"), [this, correo] {
        preguntar(QStringLiteral("¿Le enviamos a ") + correo() + QStringLiteral(" el enlace para escoger una contraseña nueva?"),
                  QStringLiteral("reset"));
    }), colores::pool());
    boton("escribir", L("💬 Escribirle"), [this] { abrirEscribir(); });
    boton("pase", QStringLiteral("🎁 ") + L("Darle el pase de fin de semana"), [this] {
        preguntar(QStringLiteral("¿Le activamos el fin de semana gratis a ") + textoDJ(m_f, "nombre") + QStringLiteral("?"),
                  QStringLiteral("pase"));
    });
    boton("paypal", L("💳 Enviar enlace de PayPal"), [this, correo] {
        preguntar(QStringLiteral("¿Le enviamos a ") + correo() + QStringLiteral(" el enlace para pagar con PayPal?"),
                  QStringLiteral("paypal"), {{QStringLiteral("_2"), QStringLiteral("1")}});
    });
    boton("levantar", L("🔓 Quitar suspensión"), [this] {
        preguntar(QStringLiteral("¿Quitarle la suspensión? Podrá bajar aunque no haya pagado."), QStringLiteral("levantar"),
                  {{QStringLiteral("_2"), QStringLiteral("1")}});
    });
    boton("regalar", L("🎟 Regalar días"), [this] { abrirRegalar(); });
    boton("editar", L("✏️ Cuenta"), [this] { abrirEditar(); });
    boton("chat", L("WhatsApp"), [this] {
        // A phone that yields no address opens nothing.
        const QUrl url = direccionChat(textoDJ(m_f, "tel"));
        if (!url.isEmpty())
            plataforma::abrirDireccion(url);
    });
    cuerpo()->addWidget(acciones);

    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("avisoDJ"));
    m_aviso->setWordWrap(true);
    textoPlano::etiqueta(m_aviso);
    cuerpo()->addWidget(m_aviso);

    auto* rejilla = new RejillaAdm(this);
    // The order matters: pintar() fills these cards by position, 0 to 4. The titles are decoded as
    // UTF-8 for the accent in "Última vez".
    for (const char* titulo : {"Nivel", "Ha pagado", "Descargas", "Última vez", "Pase"}) {
        auto* t = new TarjetaAdm(QString::fromUtf8(titulo), QString(), QString(), {}, rejilla);
        rejilla->agregar(t);
        m_tarjetas << t;
    }
    cuerpo()->addWidget(rejilla);

    m_tituloCompus = tituloSeccion(QString(), this);
    cuerpo()->addWidget(m_tituloCompus);
    m_sinCompus = new QLabel(L("Ninguna conectada."), this);
    m_sinCompus->setForegroundRole(QPalette::PlaceholderText);
    cuerpo()->addWidget(m_sinCompus);
    // A fixed container for the computer rows: pintarComputadoras() empties and refills its
    // layout, so the list keeps its place on the page.
    m_compus = new QWidget(this);
    m_compus->setObjectName(QStringLiteral("computadorasDJ"));
    auto* compus = new QVBoxLayout(m_compus);
    compus->setContentsMargins(0, 0, 0, 0);
    cuerpo()->addWidget(m_compus);

    cuerpo()->addWidget(tituloSeccion(L("Cobros"), this));
    m_cobros = new TablaAdm({QStringLiteral("Fecha"), QStringLiteral("Total"), QStringLiteral("Estado"), QStringLiteral("Pasarela"),
                             QStringLiteral("Nivel")},
                            {}, {}, this);
    cuerpo()->addWidget(m_cobros);

    struct Opcional
    {
        QString titulo;
        QStringList columnas;
    };
    // The position in this array is the index that pintar() passes to `llenar`, and the number and
    // order of the columns must match the cells built there. A new section needs a change in both
    // places.
    const Opcional opcionales[] = {
        {L("Sus comentarios"), {QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Mensaje"), QStringLiteral("Versión")}},
        {L("Mensajes que le mandamos"), {QStringLiteral("Fecha"), QStringLiteral("Mensaje"), QStringLiteral("Leído")}},
        {L("Lo que se hizo desde el admin"),
         {QStringLiteral("Cuándo"), QStringLiteral("Quién"), QStringLiteral("Qué"), QStringLiteral("Detalle")}},
        {L("Últimas descargas"), {QStringLiteral("Fecha"), QStringLiteral("Tema")}},
    };
    for (const Opcional& o : opcionales) {
        auto* seccion = new QWidget(this);
        // As tall as its title and table, never taller.
        seccion->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* l = new QVBoxLayout(seccion);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(14);
        l->addWidget(tituloSeccion(o.titulo, seccion));
        auto* tabla = new TablaAdm(o.columnas, {}, {}, seccion);
        l->addWidget(tabla);
        cuerpo()->addWidget(seccion);
        // The two lists grow together, so the same index gives a section and the table inside it.
        m_secciones << seccion;
        m_opcionales << tabla;
    }
    // Has to come last, because it dereferences the widgets made above. With m_f still empty it
    // leaves the page blank and its actions disabled.
    pintar();
}

void VistaAdmDJ::setId(qint64 id)
{
    // Asking for the member already shown does nothing: no reload, and an open question or form
    // stays.
    if (id == m_id)
        return;
    m_id = id;
    // Nothing of the previous member stays on this one's page, nor a question about them.
    cerrarPreguntas();
    // Emptied and painted before the new request goes out, so the old account is gone even if the
    // new one fails to load, and the buttons stay disabled until it arrives.
    m_f = QJsonObject();
    m_cargada = false;
    pintar();
    recargar();
}

void VistaAdmDJ::recargar()
{
    cargar();
}

QCoro::Task<> VistaAdmDJ::cargar()
{
    QPointer<VistaAdmDJ> yo(this);
    // A copy, because setId() can change m_id during the wait. If 7 was asked for and the page has
    // moved to 9, the reply for 7 is dropped; setId() has already started the load for 9. A reload
    // that fails leaves m_f and m_cargada as they were.
    const qint64 pedido = m_id;
    const std::optional<QJsonObject> r = co_await carga().cargar(QStringLiteral("dj"), camposCuentaDJ(pedido));
    // The reply fills the page only for the member it was asked for.
    if (!yo || !r || pedido != m_id)
        co_return;
    m_f = *r;
    // A reply carrying "error" is still stored and painted, but the account does not count as
    // loaded and its buttons stay disabled.
    m_cargada = !m_f.contains(QStringLiteral("error"));
    pintar();
}

// Held in a QPointer, so this is null again once the box has been destroyed; hoja() works the same
// way.
QMessageBox* VistaAdmDJ::confirmacion() const
{
    return m_confirmacion;
}

QDialog* VistaAdmDJ::hoja() const
{
    return m_hoja;
}

// Gives null for an unknown name. pintar() uses the result unchecked, so the names it asks for
// must match those given in the constructor.
QPushButton* VistaAdmDJ::boton(const QString& nombre) const
{
    for (QPushButton* b : m_acciones) {
        if (b->objectName() == nombre)
            return b;
    }
    return nullptr;
}

// Finds the labels by the object name pintarComputadoras() gives them, so the list holds the
// computers' names without the text of when each was seen.
QStringList VistaAdmDJ::computadoras() const
{
    QStringList r;
    for (const QLabel* l : m_compus->findChildren<QLabel*>(QStringLiteral("nombreCompu")))
        r << l->text();
    return r;
}

// Sets every variable part on each call, including hiding what no longer applies, because the same
// widgets are reused from one reply, or one member, to the next.
void VistaAdmDJ::pintar()
{
    using adm::tx;
    const QJsonObject& f = m_f;
    if (auto* titulo = cabecera()->findChild<QLabel*>(QStringLiteral("tituloAdm")))
        titulo->setText(adm::oRaya(adm::juntar({textoDJ(f, "nombre"), adm::estadoTexto(textoDJ(f, "estado"))},
                                               QStringLiteral("  "))));
    cabecera()->setSub(adm::juntar({textoDJ(f, "usuario"), textoDJ(f, "email"), textoDJ(f, "tel"),
                                    QStringLiteral("desde ") + adm::oRaya(textoDJ(f, "alta"))}));

    const bool pago = textoDJ(f, "estado") == QLatin1String("pago");
    // The service sends an object with the details of a suspension; a missing field, null or a
    // plain false means there is none.
    const bool suspendido = valorDJ(f, "suspendido").isObject();
    const QString tel = textoDJ(f, "tel");
    // One digit is enough to offer the chat button, since direccionChat() gives no address for a
    // phone without digits.
    bool hayDigitos = false;
    for (const QChar c : tel)
        hayDigitos = hayDigitos || c.isDigit();
    // The weekend pass and the gift of days are offered only to members whose state is not "pago",
    // and lifting a suspension only when there is one. Buttons not named here stay visible.
    boton(QStringLiteral("pase"))->setVisible(!pago);
    boton(QStringLiteral("regalar"))->setVisible(!pago);
    boton(QStringLiteral("levantar"))->setVisible(suspendido);
    boton(QStringLiteral("chat"))->setVisible(hayDigitos);
    for (QPushButton* b : m_acciones)
        b->setEnabled(m_cargada);

    const QString paypal = textoDJ(f, "paypal_enviado");
    // A suspension takes precedence over the PayPal notice, which then becomes its last sentence.
    // With the reason "impago" and neither a date nor a link sent, the note reads "⛔ Suspendido
    // (impago). No puede bajar hasta que pague."
    if (suspendido) {
        const QJsonObject s = valorDJ(f, "suspendido").toObject();
        // What the service left out is left out of the sentence, not shown as a gap.
        const QString desde = adm::corta(s.value(QLatin1String("desde")));
        const QString motivo = tx(s.value(QLatin1String("motivo")));
        QString texto = QStringLiteral("⛔ Suspendido");
        if (!desde.isEmpty())
            texto += QStringLiteral(" desde ") + desde;
        if (!motivo.isEmpty())
            texto += QStringLiteral(" (") + motivo + u')';
        texto += QStringLiteral(". No puede bajar hasta que pague.");
        if (!paypal.isEmpty())
            texto += QStringLiteral(" Enlace de PayPal enviado el ") + adm::corta(valorDJ(f, "paypal_enviado")) + QStringLiteral(".");
        m_aviso->setText(texto);
        m_aviso->setForegroundRole(QPalette::WindowText);
        m_aviso->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 59, 48, 38); border-radius: 10px; padding: 12px; }"));
        m_aviso->show();
    } else if (!paypal.isEmpty()) {
        m_aviso->setText(L("Enlace de PayPal enviado el %@.", adm::corta(valorDJ(f, "paypal_enviado"))));
        m_aviso->setForegroundRole(QPalette::PlaceholderText);
        // Clears the red box that a suspended account may have left on this same label.
        m_aviso->setStyleSheet(QString());
        m_aviso->show();
    } else {
        m_aviso->hide();
    }

    const QList<QJsonObject> cobros = adm::filas(valorDJ(f, "cobros"));
    const QString nivel = textoDJ(f, "nivel");
    const QString vence = textoDJ(f, "vence");
    const QString visto = textoDJ(f, "visto");
    m_tarjetas[0]->poner(nivel.isEmpty() ? QStringLiteral("Ninguno") : nivel,
                         vence.isEmpty() ? QString() : QStringLiteral("vence ") + vence);
    // The count is the number of charges listed in the reply, the same rows that fill the table
    // below, whatever their state.
    m_tarjetas[1]->poner(adm::dinero(valorDJ(f, "pagado_total")), QString::number(cobros.size()) + QStringLiteral(" cobros"));
    m_tarjetas[2]->poner(adm::oRaya(textoDJ(f, "descargas")), QString());
    // Cuts the text by position: the first 10 characters are the card's value and what follows
    // index 10 is its detail, the separator being skipped. A text of 16 characters gives 10 and 5;
    // one of 10 or fewer gives an empty detail.
    m_tarjetas[3]->poner(adm::oRaya(visto.left(10)), visto.mid(11));
    m_tarjetas[4]->poner(banderaDJ(valorDJ(f, "uso_pase")) ? QStringLiteral("Ya lo usó") : QStringLiteral("No lo ha usado"), QString());

    pintarComputadoras();

    TablaAdm::Filas filas;
    for (const QJsonObject& c : cobros) {
        const QString estado = tx(c.value(QLatin1String("estado")));
        // Any state other than "success" is shown in the service's own word behind a warning sign,
        // so a new state appears without a change here.
        filas << QStringList{adm::corta(c.value(QLatin1String("fecha"))), adm::dinero(c.value(QLatin1String("total"))),
                             estado == QLatin1String("success") ? QStringLiteral("✅ cobrado") : QStringLiteral("⚠️ ") + estado,
                             tx(c.value(QLatin1String("pasarela"))), tx(c.value(QLatin1String("nivel")))};
    }
    m_cobros->setFilas(filas);

    // Fills optional section `i` from the list under `clave`, turning each object into a row with
    // `celdas`. With no rows the whole section goes, title included.
    const auto llenar = [&](int i, const char* clave, const std::function<QStringList(const QJsonObject&)>& celdas) {
        TablaAdm::Filas t;
        for (const QJsonObject& o : adm::filas(valorDJ(f, clave)))
            t << celdas(o);
        // Shown before it fills, so the table measures its columns as they will show.
        m_secciones[i]->setVisible(!t.isEmpty());
        m_opcionales[i]->setFilas(t);
    };
    const auto v = [](const QJsonObject& o, const char* clave) { return o.value(QLatin1String(clave)); };
    // The indexes 0 to 3 follow the order of `opcionales` in the constructor, and the cells follow
    // the columns given there.
    llenar(0, "comentarios", [&](const QJsonObject& o) {
        return QStringList{adm::corta(v(o, "fecha")), tx(v(o, "tipo")), tx(v(o, "mensaje")), tx(v(o, "version"))};
    });
    llenar(1, "mensajes", [&](const QJsonObject& o) {
        return QStringList{adm::corta(v(o, "fecha")), tx(v(o, "texto")),
                           banderaDJ(v(o, "leido")) ? QStringLiteral("✓") : QStringLiteral("—")};
    });
    llenar(2, "bitacora", [&](const QJsonObject& o) {
        return QStringList{adm::corta(v(o, "cuando")), tx(v(o, "quien")), tx(v(o, "que")), tx(v(o, "detalle"))};
    });
    llenar(3, "ultimas_descargas",
           [&](const QJsonObject& o) { return QStringList{adm::corta(v(o, "fecha")), tx(v(o, "tema"))}; });
}

void VistaAdmDJ::pintarComputadoras()
{
    const QList<QJsonObject> compus = adm::filas(valorDJ(m_f, "computadoras"));
    // Two computers with a limit of 3 read "Computadoras (2 de 3)". The cast to qint64 matches the
    // %lld in the text.
    m_tituloCompus->setText(L("Computadoras (%lld de %@)", qint64(compus.size()), adm::oRaya(textoDJ(m_f, "limite_computadoras"))));
    m_sinCompus->setVisible(compus.isEmpty());
    QLayout* lista = m_compus->layout();
    // takeAt() passes ownership of the item, and deleting an item does not delete its widget, so
    // the two are released separately.
    while (QLayoutItem* item = lista->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    // The old buttons went with their rows; left here, botonesDesconectar() would hand out stale
    // pointers.
    m_desconectar.clear();
    for (const QJsonObject& c : compus) {
        auto* fila = new QWidget(m_compus);
        auto* l = new QHBoxLayout(fila);
        l->setContentsMargins(0, 0, 0, 0);
        QString nombre = adm::tx(c.value(QLatin1String("nombre")));
        if (nombre.isEmpty())
            nombre = QStringLiteral("Computadora");
        auto* etiqueta = new QLabel(nombre, fila);
        etiqueta->setObjectName(QStringLiteral("nombreCompu"));
        textoPlano::etiqueta(etiqueta);
        auto* visto = new QLabel(adm::corta(c.value(QLatin1String("visto"))), fila);
        visto->setObjectName(QStringLiteral("vistoCompu"));
        visto->setForegroundRole(QPalette::PlaceholderText);
        textoPlano::etiqueta(visto);
        auto* desconectar = new QPushButton(L("Desconectar"), fila);
        desconectar->setObjectName(QStringLiteral("desconectar"));
        QPalette p = desconectar->palette();
        p.setColor(QPalette::ButtonText, colores::zenobra());
        desconectar->setPalette(p);
        // These buttons are not in m_acciones, so the loop in pintar() does not reach them and the
        // loaded state is applied here.
        desconectar->setEnabled(m_cargada);
        // Copied into the handler by value: `c` is gone by the time of the click, and the action
        // must name the computer of this very row.
        const QString device = adm::tx(c.value(QLatin1String("id")));
        connect(desconectar, &QPushButton::clicked, this, [this, device] {
            preguntar(QStringLiteral("¿Desconectar esta computadora? Tendrá que entrar de nuevo en esa máquina."),
                      QStringLiteral("desconectar"), {{QStringLiteral("device"), device}});
        });
        l->addWidget(etiqueta);
        l->addWidget(visto);
        l->addStretch(1);
        l->addWidget(desconectar);
        lista->addWidget(fila);
        m_desconectar << desconectar;
    }
}
