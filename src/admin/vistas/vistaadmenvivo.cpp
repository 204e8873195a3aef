/*
 * Shows current activity in four cards and four tables, all drawn from the one reply that
 * respuesta() returns. The constructor builds the widgets, calls seguirTic() and paints once;
 * pintar() then redraws everything from the reply and requests nothing itself. The paying members
 * who stay away are also kept in m_filasDormidos, in step with their table, so that a clicked row
 * leads to the right account.
 */
#include "admin/vistas/vistaadmenvivo.h"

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

#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString claveEnVivo(const char* clave)
{
    return QString::fromLatin1(clave);
}

} // namespace

VistaAdmEnVivo::VistaAdmEnVivo() : VistaAdmEnVivo(Admin::shared(), Navegacion::shared()) {}

VistaAdmEnVivo::VistaAdmEnVivo(Admin& adm, Navegacion& nav, QWidget* parent)
    : PaginaAdm(adm, L("En vivo"), QStringLiteral("envivo"), parent), m_nav(nav)
{
    setObjectName(QStringLiteral("vistaAdmEnVivo"));
    cabecera()->setSub(L("Se refresca solo cada minuto."));

    auto* rejilla = new RejillaAdm(this);
    // pintar() addresses these cards by position, 0 to 3, so a change of order here has to be made
    // there too.
    m_tarjetas = rejilla->agregarTarjetas({
        {"Conectados ahora", "últimos 5 minutos"},
        {"Descargas hoy", ""},
        {"Escucharon hoy", ""},
        {"VirtualDJ hoy", ""},
    });
    cuerpo()->addWidget(rejilla);

    m_conectados = agregarTabla(L("Conectados"), {L("DJ"), L("Dónde"), L("Hace")});

    m_tituloRecientes = tituloSeccion(L("Lo último que bajaron"), this);
    cuerpo()->addWidget(m_tituloRecientes);
    m_recientes = agregarTabla(QString(), {L("DJ"), L("Tema"), L("Cuándo")});

    QHBoxLayout* fila = agregarFila();
    m_escuchan = agregarTabla(fila, L("Los que más escuchan"), {L("DJ"), L("Minutos"), L("Dónde")});
    // The index is looked up in m_filasDormidos and not in the reply, because pintar() leaves some
    // of the reply's rows out of the table.
    m_dormidos = agregarTabla(fila, L("De pago que no se conectan"), {L("DJ"), L("Días")}, [this](int i) {
        if (i >= 0 && i < m_filasDormidos.size())
            m_nav.setSeccion(Seccion::adminDJ(adm::entero(m_filasDormidos.at(i).value(claveEnVivo("id"))).value_or(0)));
    });

    seguirTic();
    // This comes last because pintar() uses the cards and tables made above without checking them.
    // Called from the constructor, it runs this class's own version.
    pintar();
}

// A value that entero() cannot read counts as 0 and gives "0 min"; 119 seconds gives "1 min".
QString VistaAdmEnVivo::hace(const QJsonValue& segundos)
{
    // Integer division in C++ drops the remainder towards zero, as the minutes are counted.
    return QString::number(adm::entero(segundos).value_or(0) / 60) + QStringLiteral(" min");
}

void VistaAdmEnVivo::pintar()
{
    using adm::tx;
    const QList<QJsonObject> conectados = adm::filas(respuesta().value(claveEnVivo("conectados")));
    // The card counts the same list that fills the table below, so the two agree. poner() takes
    // figure and note together, so a card whose note stays the same is handed its own sub() back.
    m_tarjetas[0]->poner(QString::number(conectados.size()), m_tarjetas[0]->sub());
    m_tarjetas[1]->poner(cifra(tx(respuesta().value(claveEnVivo("descargas_hoy")))), m_tarjetas[1]->sub());
    m_tarjetas[2]->poner(cifra(tx(respuesta().value(claveEnVivo("escucharon_hoy")))),
                         cifra(tx(respuesta().value(claveEnVivo("minutos_hoy")))) + QStringLiteral(" minutos"));
    m_tarjetas[3]->poner(cifra(tx(respuesta().value(claveEnVivo("vdj_hoy")))),
                         cifra(tx(respuesta().value(claveEnVivo("vdj_semana")))) + QStringLiteral(" esta semana"));

    TablaAdm::Filas filas;
    for (const QJsonObject& c : conectados)
        filas << QStringList{tx(c.value(claveEnVivo("name"))), tx(c.value(claveEnVivo("geo"))), hace(c.value(claveEnVivo("ago")))};
    m_conectados->setFilas(filas);

    // One row list serves the four tables in turn; without clearing it, the connected members
    // would show up again among the downloads.
    filas.clear();
    for (const QJsonObject& d : adm::filas(respuesta().value(claveEnVivo("recientes"))))
        filas << QStringList{tx(d.value(claveEnVivo("name"))), tx(d.value(claveEnVivo("track"))), adm::corta(d.value(claveEnVivo("when")))};
    ponerSiHay(m_tituloRecientes, m_recientes, filas);

    filas.clear();
    for (const QJsonObject& e : adm::filas(respuesta().value(claveEnVivo("escuchan_mas"))))
        filas << QStringList{tx(e.value(claveEnVivo("name"))), tx(e.value(claveEnVivo("min"))), tx(e.value(claveEnVivo("geo")))};
    m_escuchan->setFilas(filas);

    filas.clear();
    m_filasDormidos.clear();
    for (const QJsonObject& d : adm::filas(respuesta().value(claveEnVivo("dormidos")))) {
        // The skip comes before both appends, which keeps table and list aligned. If the reply
        // holds a paying, a non-paying and a paying member, table row 1 is the third of them in
        // both.
        if (!adm::bandera(d.value(claveEnVivo("paid"))))
            continue;
        m_filasDormidos << d;
        const QString dias = tx(d.value(claveEnVivo("days")));
        // Empty days read as "nunca", while a "0" is text and is shown as it is.
        filas << QStringList{tx(d.value(claveEnVivo("name"))), dias.isEmpty() ? L("nunca") : dias};
    }
    m_dormidos->setFilas(filas);
}
