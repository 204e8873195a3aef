/*
 * Presents the free weekend: four summary cards and a member table that a menu narrows without a
 * new request. pintar() fills the cards from "cuentas" and ends in filtrar(), which walks "djs",
 * tests each member with queda() and turns those kept into cells with fila(). A menu change runs
 * filtrar() alone. m_miembros is rebuilt together with the table, and a click uses it to find the
 * account to open.
 */
#include "admin/vistas/vistaadmpase.h"

#include "admin/accionadm.h"
#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/rejillaadm.h"
#include "admin/vistas/tablaadm.h"
#include "admin/vistas/tarjetaadm.h"
#include "app/idioma.h"
#include "app/navegacion.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

QString clavePase(const char* clave)
{
    return QString::fromLatin1(clave);
}

} // namespace

VistaAdmPase::VistaAdmPase() : VistaAdmPase(Admin::shared(), Navegacion::shared()) {}

VistaAdmPase::VistaAdmPase(Admin& adm, Navegacion& nav, QWidget* parent)
    : PaginaAdm(adm, L("Fin de semana gratis"), QStringLiteral("pase"), parent), m_nav(nav)
{
    setObjectName(QStringLiteral("vistaAdmPase"));
    cabecera()->setSub(L("Quién lo tuvo, quién lo usó y quién se quedó pagando."));

    auto* rejilla = new RejillaAdm(this);
    m_tarjetas = rejilla->agregarTarjetas({
        {"Lo han tenido", ""},
        {"Activo ahora", "hasta el lunes 8:00 am"},
        {"Lo usaron", "entraron o bajaron"},
        {"Se quedaron pagando", ""},
    });
    cuerpo()->addWidget(rejilla);

    m_menu = new QComboBox(this);
    m_menu->setObjectName(QStringLiteral("filtroPase"));
    m_menu->setFixedWidth(220);
    // Each entry carries a fixed key as its data, which filtro() returns and queda() compares, so
    // the labels are free to change with the language. The entries go in before the signal is
    // connected: the first one moves the current index from -1 to 0, and filtrar() would then run
    // while m_tabla is not yet set.
    m_menu->addItem(L("Todos"), QString());
    m_menu->addItem(L("Activo ahora"), QStringLiteral("activo"));
    m_menu->addItem(L("Lo usaron"), QStringLiteral("entro"));
    m_menu->addItem(L("No lo han usado"), QStringLiteral("noentro"));
    m_menu->addItem(L("Pagaron"), QStringLiteral("pago"));
    cuerpo()->addWidget(m_menu, 0, Qt::AlignLeft);
    // Only the reply already here is filtered: nothing is asked of the service.
    connect(m_menu, &QComboBox::currentIndexChanged, this, &VistaAdmPase::filtrar);

    m_tabla = agregarTabla(QString(), {L("DJ"), L("Correo"), L("Desde"), L("Hasta"), L("Lo usó"), L("Bajó"), L("Pagó")},
                           [this](int i) {
                               // The index counts the rows shown, so it is checked against
                               // m_miembros and not against the full reply.
                               if (i >= 0 && i < m_miembros.size())
                                   m_nav.setSeccion(Seccion::adminDJ(adm::entero(m_miembros.at(i).value(clavePase("id"))).value_or(0)));
                           });
    pintar();
}

QString VistaAdmPase::filtro() const
{
    // The menu itself holds the choice, so there is no second copy to keep in step.
    return m_menu->currentData().toString();
}

void VistaAdmPase::setFiltro(const QString& filtro)
{
    const int i = m_menu->findData(filtro);
    m_menu->setCurrentIndex(i < 0 ? 0 : i);
}

bool VistaAdmPase::queda(const QJsonObject& m, const QString& filtro)
{
    if (filtro == QLatin1String("activo"))
        return adm::bandera(m.value(clavePase("activo")));
    if (filtro == QLatin1String("entro"))
        return adm::bandera(m.value(clavePase("entro")));
    if (filtro == QLatin1String("noentro"))
        return !adm::bandera(m.value(clavePase("entro")));
    // Here "pago" is a text and not a flag: whatever is not empty counts as paid. fila() uses the
    // same test for its last cell, so the filter and the column agree.
    if (filtro == QLatin1String("pago"))
        return !adm::tx(m.value(clavePase("pago"))).isEmpty();
    return true;
}

QStringList VistaAdmPase::fila(const QJsonObject& m)
{
    using adm::tx;
    const QString pago = tx(m.value(clavePase("pago")));
    // Seven cells in the order of the column titles. The last stays blank without a payment and
    // otherwise shows the first ten characters of its text.
    return {tx(m.value(clavePase("nombre"))),
            tx(m.value(clavePase("email"))),
            tx(m.value(clavePase("desde"))),
            tx(m.value(clavePase("hasta"))),
            adm::bandera(m.value(clavePase("entro"))) ? QStringLiteral("✓") : QStringLiteral("—"),
            tx(m.value(clavePase("descargas"))),
            pago.isEmpty() ? QString() : QStringLiteral("💰 ") + pago.left(10)};
}

void VistaAdmPase::pintar()
{
    using adm::tx;
    const QJsonObject c = adm::objeto(respuesta().value(clavePase("cuentas")));
    m_tarjetas[0]->poner(cifra(tx(c.value(clavePase("total")))), m_tarjetas[0]->sub());
    m_tarjetas[1]->poner(cifra(tx(c.value(clavePase("activos")))), m_tarjetas[1]->sub());
    m_tarjetas[2]->poner(cifra(tx(c.value(clavePase("usaron")))), m_tarjetas[2]->sub());
    // The conversion is the service's figure, shown as it comes.
    m_tarjetas[3]->poner(cifra(tx(c.value(clavePase("pagaron")))), cifra(tx(c.value(clavePase("conversion")))) + QStringLiteral("% de conversión"));
    // Going through filtrar() means a fresh reply is shown under the filter already chosen.
    filtrar();
}

void VistaAdmPase::filtrar()
{
    const QString f = filtro();
    m_miembros.clear();
    TablaAdm::Filas filas;
    // The walk starts from the whole reply each time, so members dropped by one filter come back
    // under the next.
    for (const QJsonObject& m : adm::filas(respuesta().value(clavePase("djs")))) {
        if (!queda(m, f))
            continue;
        // Both lists grow together. Under "pago", if the reply holds an unpaid member and then a
        // paid one, the paid one is row 0 in both.
        m_miembros << m;
        filas << fila(m);
    }
    m_tabla->setFilas(filas);
}
