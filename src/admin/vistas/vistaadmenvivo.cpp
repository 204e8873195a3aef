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
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString claveEnVivo(const char* clave)
{
    return QString::fromLatin1(clave);
}

// One of the two side-by-side blocks: its title over its table.
QVBoxLayout* bloqueEnVivo(QHBoxLayout* fila, QLabel* titulo, TablaAdm* tabla)
{
    auto* columna = new QVBoxLayout();
    columna->setContentsMargins(0, 0, 0, 0);
    // A stack's usual gap, not the style's.
    columna->setSpacing(8);
    columna->addWidget(titulo);
    columna->addWidget(tabla);
    fila->addLayout(columna, 1);
    // The shorter column keeps to the top of the row.
    fila->setAlignment(columna, Qt::AlignTop);
    return columna;
}

} // namespace

VistaAdmEnVivo::VistaAdmEnVivo() : VistaAdmEnVivo(Admin::shared(), Navegacion::shared()) {}

VistaAdmEnVivo::VistaAdmEnVivo(Admin& adm, Navegacion& nav, QWidget* parent)
    : MarcoAdm(adm, L("En vivo"), parent), m_nav(nav)
{
    setObjectName(QStringLiteral("vistaAdmEnVivo"));
    cabecera()->setSub(L("Se refresca solo cada minuto."));

    auto* rejilla = new RejillaAdm(this);
    const char* tarjetas[][2] = {
        {"Conectados ahora", "últimos 5 minutos"},
        {"Descargas hoy", ""},
        {"Escucharon hoy", ""},
        {"VirtualDJ hoy", ""},
    };
    for (const auto& t : tarjetas) {
        auto* tarjeta = new TarjetaAdm(QString::fromUtf8(t[0]), QString(), QString::fromUtf8(t[1]), {}, rejilla);
        rejilla->agregar(tarjeta);
        m_tarjetas << tarjeta;
    }
    cuerpo()->addWidget(rejilla);

    cuerpo()->addWidget(tituloSeccion(L("Conectados"), this));
    m_conectados = new TablaAdm({L("DJ"), L("Dónde"), L("Hace")}, {}, {}, this);
    cuerpo()->addWidget(m_conectados);

    m_tituloRecientes = tituloSeccion(L("Lo último que bajaron"), this);
    cuerpo()->addWidget(m_tituloRecientes);
    m_recientes = new TablaAdm({L("DJ"), L("Tema"), L("Cuándo")}, {}, {}, this);
    cuerpo()->addWidget(m_recientes);

    auto* fila = new QHBoxLayout();
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(24);
    m_escuchan = new TablaAdm({L("DJ"), L("Minutos"), L("Dónde")}, {}, {}, this);
    bloqueEnVivo(fila, tituloSeccion(L("Los que más escuchan"), this), m_escuchan);
    m_dormidos = new TablaAdm({L("DJ"), L("Días")}, {},
                              [this](int i) {
                                  if (i >= 0 && i < m_filasDormidos.size())
                                      m_nav.setSeccion(
                                          Seccion::adminDJ(adm::entero(m_filasDormidos.at(i).value(claveEnVivo("id"))).value_or(0)));
                              },
                              this);
    bloqueEnVivo(fila, tituloSeccion(L("De pago que no se conectan"), this), m_dormidos);
    cuerpo()->addLayout(fila);

    seguirTic();
    pintar();
}

void VistaAdmEnVivo::recargar()
{
    cargar();
}

QCoro::Task<> VistaAdmEnVivo::cargar()
{
    QPointer<VistaAdmEnVivo> yo(this);
    // A tick during a slow load starts another: the frame's load keeps only the newest reply.
    const std::optional<QJsonObject> r = co_await carga().cargar(QStringLiteral("envivo"));
    if (!yo || !r)
        co_return;
    m_r = *r;
    pintar();
}

QString VistaAdmEnVivo::hace(const QJsonValue& segundos)
{
    // Integer division in C++ drops the remainder towards zero, as the minutes are counted.
    return QString::number(adm::entero(segundos).value_or(0) / 60) + QStringLiteral(" min");
}

void VistaAdmEnVivo::pintar()
{
    using adm::tx;
    const QList<QJsonObject> conectados = adm::filas(m_r.value(claveEnVivo("conectados")));
    m_tarjetas[0]->poner(QString::number(conectados.size()), m_tarjetas[0]->sub());
    m_tarjetas[1]->poner(tx(m_r.value(claveEnVivo("descargas_hoy"))), m_tarjetas[1]->sub());
    m_tarjetas[2]->poner(tx(m_r.value(claveEnVivo("escucharon_hoy"))), tx(m_r.value(claveEnVivo("minutos_hoy"))) + QStringLiteral(" minutos"));
    m_tarjetas[3]->poner(tx(m_r.value(claveEnVivo("vdj_hoy"))), tx(m_r.value(claveEnVivo("vdj_semana"))) + QStringLiteral(" esta semana"));

    TablaAdm::Filas filas;
    for (const QJsonObject& c : conectados)
        filas << QStringList{tx(c.value(claveEnVivo("name"))), tx(c.value(claveEnVivo("geo"))), hace(c.value(claveEnVivo("ago")))};
    m_conectados->setFilas(filas);

    filas.clear();
    for (const QJsonObject& d : adm::filas(m_r.value(claveEnVivo("recientes"))))
        filas << QStringList{tx(d.value(claveEnVivo("name"))), tx(d.value(claveEnVivo("track"))), adm::corta(d.value(claveEnVivo("when")))};
    m_recientes->setFilas(filas);
    m_tituloRecientes->setVisible(!filas.isEmpty());
    m_recientes->setVisible(!filas.isEmpty());

    filas.clear();
    for (const QJsonObject& e : adm::filas(m_r.value(claveEnVivo("escuchan_mas"))))
        filas << QStringList{tx(e.value(claveEnVivo("name"))), tx(e.value(claveEnVivo("min"))), tx(e.value(claveEnVivo("geo")))};
    m_escuchan->setFilas(filas);

    filas.clear();
    m_filasDormidos.clear();
    for (const QJsonObject& d : adm::filas(m_r.value(claveEnVivo("dormidos")))) {
        if (!adm::bandera(d.value(claveEnVivo("paid"))))
            continue;
        m_filasDormidos << d;
        const QString dias = tx(d.value(claveEnVivo("days")));
        filas << QStringList{tx(d.value(claveEnVivo("name"))), dias.isEmpty() ? L("nunca") : dias};
    }
    m_dormidos->setFilas(filas);
}
