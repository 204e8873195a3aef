/*
 * Builds the staff's page of paying members: a row of five cards and, below it, three tables of
 * members, all filled from one reply. The constructor lays out the empty pieces and calls
 * pintar(), which takes the figures from the reply's top level and "cuentas" and hands each list
 * in "listas" to grupo(). That method keeps the members it shows, because a click on a row finds
 * the account by its position in that list.
 */
#include "admin/vistas/vistaadmsuscriptores.h"

#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/rejillaadm.h"
#include "admin/vistas/tablaadm.h"
#include "admin/vistas/tarjetaadm.h"
#include "app/idioma.h"
#include "app/navegacion.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString claveSuscriptores(const char* clave)
{
    return QString::fromLatin1(clave);
}

} // namespace

VistaAdmSuscriptores::VistaAdmSuscriptores() : VistaAdmSuscriptores(Admin::shared(), Navegacion::shared()) {}

VistaAdmSuscriptores::VistaAdmSuscriptores(Admin& adm, Navegacion& nav, QWidget* parent)
    : PaginaAdm(adm, QStringLiteral("Suscriptores reales"), QStringLiteral("suscriptores"), parent), m_nav(nav)
{
    setObjectName(QStringLiteral("vistaAdmSuscriptores"));
    auto* rejilla = new RejillaAdm(this);
    struct Tarjeta
    {
        const char* titulo;
        const char* sub;
        std::function<void()> accion;
    };
    // Only the pass has a screen of its own; the search's filter stays as the staff left it.
    const Tarjeta tarjetas[] = {
        {"Entra al mes (real)", "solo los que están al día", {}},
        {"Al día", "pagando bien", {}},
        {"Pago caído o atrasado", "hay que ayudarlos", {}},
        {"Cancelaron", "les queda tiempo", {}},
        {"Con el pase", "gratis por ahora", [this] { m_nav.setSeccion(Seccion::admin(PantallaAdmin::pase)); }},
    };
    // The cards join m_tarjetas in the order above, and pintar() fills them by position, so a card
    // added or moved here needs the same change in its list of values.
    for (const Tarjeta& t : tarjetas) {
        auto* tarjeta = new TarjetaAdm(QString::fromUtf8(t.titulo), QString(), QString::fromUtf8(t.sub), t.accion, rejilla);
        rejilla->agregar(tarjeta);
        m_tarjetas << tarjeta;
    }
    cuerpo()->addWidget(rejilla);

    m_grupos = {
        Grupo{"Pago caído o atrasado", "impago", "Qué pasa", "motivo", nullptr, nullptr, {}},
        Grupo{"Cancelaron, pero les queda tiempo", "cancelo", "Hasta", "vence", nullptr, nullptr, {}},
        Grupo{"Al día", "al_dia", nullptr, nullptr, nullptr, nullptr, {}},
    };
    // m_grupos is complete before this loop starts, so the index each table's callback captures
    // stays that of its own group.
    for (qsizetype i = 0; i < m_grupos.size(); ++i) {
        Grupo& g = m_grupos[i];
        QStringList columnas{QStringLiteral("DJ"), QStringLiteral("Correo"), QStringLiteral("Nivel"), QStringLiteral("Último cobro")};
        if (g.extra)
            columnas << QString::fromUtf8(g.extra);
        g.encabezado = tituloSeccion(QString(), this);
        cuerpo()->addWidget(g.encabezado);
        // Runs at the click, so it reads the members of the latest fill; a row outside that list
        // does nothing.
        g.tabla = new TablaAdm(columnas, {}, [this, i](int fila) {
            const QList<QJsonObject>& miembros = m_grupos.at(i).miembros;
            if (fila >= 0 && fila < miembros.size())
                m_nav.setSeccion(Seccion::adminDJ(adm::entero(miembros.at(fila).value(claveSuscriptores("id"))).value_or(0)));
        }, this);
        cuerpo()->addWidget(g.tabla);
    }
    // Before the first reply the groups already read (0), as after one with no members.
    pintar();
}

// Refills one group. The rows are built in the order of the members, with none skipped, so row 2
// handed to the table is miembros.at(2).
void VistaAdmSuscriptores::grupo(Grupo& g, const QList<QJsonObject>& miembros)
{
    using adm::tx;
    g.miembros = miembros;
    g.encabezado->setText(L("%@ (%lld)", QString::fromUtf8(g.titulo), qint64(miembros.size())));
    TablaAdm::Filas filas;
    // The cells follow the constructor's columns: four for each group, and a fifth where
    // claveExtra is set. "Al día" has neither extra nor claveExtra, so its rows stay at four.
    for (const QJsonObject& m : miembros) {
        QStringList fila{tx(m.value(claveSuscriptores("nombre"))), tx(m.value(claveSuscriptores("email"))),
                         tx(m.value(claveSuscriptores("nivel"))), adm::corta(m.value(claveSuscriptores("ultimo_cobro")))};
        if (g.claveExtra)
            fila << tx(m.value(QString::fromLatin1(g.claveExtra)));
        filas << fila;
    }
    g.tabla->setFilas(filas);
}

void VistaAdmSuscriptores::pintar()
{
    using adm::tx;
    cabecera()->setSub(tx(respuesta().value(claveSuscriptores("explica"))));
    const QJsonObject c = adm::objeto(respuesta().value(claveSuscriptores("cuentas")));
    const QJsonObject l = adm::objeto(respuesta().value(claveSuscriptores("listas")));
    // The income is read at the top level only: a "mrr_real" inside "cuentas" is not this figure.
    const QStringList valores{!leida() ? QString() : adm::dinero(respuesta().value(claveSuscriptores("mrr_real"))),
                              tx(c.value(claveSuscriptores("al_dia"))), tx(c.value(claveSuscriptores("impago"))),
                              tx(c.value(claveSuscriptores("cancelo"))), tx(c.value(claveSuscriptores("pase")))};
    // Needs at least as many values as cards, five of each now. The caption is passed back as it
    // was, so only the figure changes.
    for (qsizetype i = 0; i < m_tarjetas.size(); ++i)
        m_tarjetas[i]->poner(cifra(valores.at(i)), m_tarjetas[i]->sub());
    for (Grupo& g : m_grupos)
        grupo(g, adm::filas(l.value(QString::fromLatin1(g.lista))));
}
