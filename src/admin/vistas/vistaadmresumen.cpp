/*
 * Draws the console's summary: a tinted box of warnings above a grid of eleven cards. The
 * constructor builds the cards from one array of title, note and click action, and pintar() fills
 * them by position, so both orders have to match. On a load alLlegar() paints the reply and then
 * hands two of its counts to Admin as badges. A card's click either opens a section directly or
 * first sets the member filter in Admin and then opens the member search.
 */
#include "admin/vistas/vistaadmresumen.h"

#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/rejillaadm.h"
#include "admin/vistas/tarjetaadm.h"
#include "app/navegacion.h"
#include "base/json.h"
#include "ui/colores.h"
#include "ui/soltar.h"
#include "ui/textoplano.h"

#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The warnings' box: a rounded tint of the pool colour.
class CajaAlertas final : public QWidget
{
public:
    explicit CajaAlertas(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("alertasAdm")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), 10, 10);
        QColor fondo = colores::pool();
        // Low opacity lets the window's background through, so the warning text stays readable on
        // the tint. The change is made on a local copy of the colour.
        fondo.setAlphaF(0.15f);
        p.fillPath(forma, fondo);
    }
};

QString campo(const char* clave)
{
    return QString::fromLatin1(clave);
}

} // namespace

VistaAdmResumen::VistaAdmResumen() : VistaAdmResumen(Admin::shared(), Navegacion::shared()) {}

VistaAdmResumen::VistaAdmResumen(Admin& adm, Navegacion& nav, QWidget* parent)
    : PaginaAdm(adm, QStringLiteral("Resumen"), QStringLiteral("resumen"), parent), m_nav(nav)
{
    setObjectName(QStringLiteral("vistaAdmResumen"));
    m_cajaAlertas = new CajaAlertas(this);
    m_alertas = new QVBoxLayout(m_cajaAlertas);
    m_alertas->setContentsMargins(12, 12, 12, 12);
    m_alertas->setSpacing(4);
    // An empty box would still take up its margins, 24 pixels in height, so it stays hidden until
    // pintar() finds a warning.
    m_cajaAlertas->hide();
    cuerpo()->addWidget(m_cajaAlertas);

    auto* rejilla = new RejillaAdm(this);
    // The screen is captured by value, since the parameter is gone long before the card is
    // clicked.
    const auto abrir = [this](PantallaAdmin p) { return [this, p] { m_nav.setSeccion(Seccion::admin(p)); }; };
    // Only the pointer is copied into the closure, so the text has to live as long as the card;
    // the string literals passed below do.
    const auto filtrar = [this](const char* filtro) {
        return [this, filtro] {
            // The member search starts with the filter the card names.
            this->adm().setFiltro(QString::fromLatin1(filtro));
            // The filter has to be set before this: VistaAdmDJs copies it from Admin when it is
            // constructed and does not look at it again.
            m_nav.setSeccion(Seccion::admin(PantallaAdmin::djs));
        };
    };
    struct Tarjeta
    {
        const char* titulo;
        const char* sub;
        // Left empty for the cards of new and lost members, which open no screen.
        std::function<void()> accion;
    };
    // Card texts are the service's vocabulary: shown as written in every language.
    const Tarjeta tarjetas[] = {
        {"Entra al mes (real)", "solo los que están al día", abrir(PantallaAdmin::suscriptores)},
        {"Pagando al día", "suscriptores reales", abrir(PantallaAdmin::suscriptores)},
        {"Pago caído o atrasado", "impagos y fallas", abrir(PantallaAdmin::suscriptores)},
        {"Cancelaron", "les queda tiempo", abrir(PantallaAdmin::suscriptores)},
        {"Con el pase", "fin de semana gratis", filtrar("pase")},
        {"Gratis", "cuentas gratis", filtrar("gratis")},
        {"Altas (7 días)", "primer pago", {}},
        {"Bajas (7 días)", "dejaron de pagar", {}},
        {"Cobrado (7 días)", "", abrir(PantallaAdmin::dinero)},
        {"Música nueva (7 días)", "", abrir(PantallaAdmin::subidas)},
        {"Comentarios", "sin atender", abrir(PantallaAdmin::comentarios)},
    };
    for (const Tarjeta& t : tarjetas) {
        // The texts are UTF-8 and hold accents, as in "Música", which fromLatin1() would garble.
        auto* tarjeta = new TarjetaAdm(QString::fromUtf8(t.titulo), QString(), QString::fromUtf8(t.sub), t.accion, rejilla);
        rejilla->agregar(tarjeta);
        // The list keeps the array's order, and pintar() depends on it.
        m_tarjetas << tarjeta;
    }
    cuerpo()->addWidget(rejilla);
    seguirTic();
    // Until a load comes back the cards stay blank: a figure is shown only once the service gave it.
}

void VistaAdmResumen::alLlegar()
{
    pintar();
    const QJsonObject reales = adm::objeto(respuesta().value(campo("reales")));
    // A badge takes a number, so a count that cannot be read is sent as 0. Both counts come from
    // the keys that also feed the third and the last card.
    adm().ponerInsignias(adm::entero(reales.value(campo("impago"))).value_or(0),
                         adm::entero(respuesta().value(campo("comentarios_sin_atender"))).value_or(0));
}

QStringList VistaAdmResumen::alertas() const
{
    QStringList r;
    // The lines are read back from the labels on screen, so each one includes the warning sign
    // that pintar() puts in front. An item that holds no label is passed over.
    for (int i = 0; i < m_alertas->count(); ++i) {
        if (auto* l = qobject_cast<QLabel*>(m_alertas->itemAt(i)->widget()))
            r << l->text();
    }
    return r;
}

void VistaAdmResumen::pintar()
{
    using adm::dinero;
    using adm::tx;
    const QJsonObject& r = respuesta();
    cabecera()->setSub(QStringLiteral("Al ") + adm::oRaya(adm::corta(r.value(campo("hora")))));

    // takeAt() hands over the layout item, but its label stays a child of the box. Both have to be
    // released, or the old warnings would remain on screen under the new ones. The loop ends when
    // the layout is empty and gives null.
    while (QLayoutItem* item = m_alertas->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    for (const QString& a : json::textos(r.value(campo("alertas")))) {
        auto* l = new QLabel(QStringLiteral("⚠️ ") + a, m_cajaAlertas);
        textoPlano::etiqueta(l);
        l->setWordWrap(true);
        m_alertas->addWidget(l);
    }
    m_cajaAlertas->setVisible(m_alertas->count() > 0);

    const QJsonObject reales = adm::objeto(r.value(campo("reales")));
    const QJsonObject cuentas = adm::objeto(r.value(campo("cuentas")));
    // A key present with null is used; only a missing one falls back.
    const QString mrr = dinero(r.contains(campo("mrr_real")) ? r.value(campo("mrr_real")) : r.value(campo("mrr")));
    // The test is for the key and not for its value: with al_dia at 0 and pago at 40 the card
    // shows 0.
    const QString alDia = tx(reales.contains(campo("al_dia")) ? reales.value(campo("al_dia")) : cuentas.value(campo("pago")));
    // Free accounts and those without a level are shown as one figure: 120 and 5 give 125. A
    // missing part adds 0.
    const qint64 gratis = adm::entero(cuentas.value(campo("gratis"))).value_or(0)
                          + adm::entero(cuentas.value(campo("sin nivel"))).value_or(0);
    // One value per card, in the order of the constructor's array. A new card needs its value at
    // the same position, because the loop below indexes this list by card.
    const QStringList valores{mrr,
                              alDia,
                              tx(reales.value(campo("impago"))),
                              tx(reales.value(campo("cancelo"))),
                              tx(cuentas.value(campo("pase"))),
                              QString::number(gratis),
                              tx(r.value(campo("altas7"))),
                              tx(r.value(campo("bajas7"))),
                              dinero(r.value(campo("cobrado7"))),
                              tx(r.value(campo("nuevos7"))),
                              tx(r.value(campo("comentarios_sin_atender")))};
    for (qsizetype i = 0; i < m_tarjetas.size(); ++i) {
        QString sub = m_tarjetas[i]->sub();
        // Positions 8 and 9 are "Cobrado" and "Música nueva", whose notes are empty in the array
        // and come from the reply instead. If cards are moved, these numbers have to move with
        // them.
        if (i == 8)
            sub = adm::oRaya(tx(r.value(campo("fallidos7")))) + QStringLiteral(" fallidos");
        else if (i == 9)
            sub = QStringLiteral("última: ") + adm::oRaya(tx(r.value(campo("ultima_subida"))).left(10));
        m_tarjetas[i]->poner(adm::oRaya(valores.at(i)), sub);
    }
}
