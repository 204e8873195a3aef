#include "admin/vistas/vistaadmsubidas.h"

#include "admin/accionadm.h"
#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/rejillaadm.h"
#include "admin/vistas/tarjetaadm.h"
#include "app/idioma.h"

#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString claveSubidas(const char* clave)
{
    return QString::fromLatin1(clave);
}

// A count as the share reads it: 0 for anything that is not a finite number ("nan" and "inf" read
// as numbers to Qt, not here).
double cuentaSubidas(const QJsonValue& v)
{
    bool ok = false;
    const double d = adm::tx(v).toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

QVBoxLayout* bloqueSubidas(QHBoxLayout* fila, QLabel* titulo, TablaAdm* tabla)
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

VistaAdmSubidas::VistaAdmSubidas() : VistaAdmSubidas(Admin::shared()) {}

VistaAdmSubidas::VistaAdmSubidas(Admin& adm, QWidget* parent) : MarcoAdm(adm, L("Subidas del pool"), parent)
{
    setObjectName(QStringLiteral("vistaAdmSubidas"));
    auto* rejilla = new RejillaAdm(this);
    const char* tarjetas[][2] = {
        {"Temas en el pool", ""},
        {"Ya en R2", ""},
        {"Sin género («Otros»)", "por clasificar"},
        {"Sincronización", ""},
    };
    for (const auto& t : tarjetas) {
        auto* tarjeta = new TarjetaAdm(QString::fromUtf8(t[0]), QString(), QString::fromUtf8(t[1]), {}, rejilla);
        rejilla->agregar(tarjeta);
        m_tarjetas << tarjeta;
    }
    cuerpo()->addWidget(rejilla);

    cuerpo()->addWidget(tituloSeccion(L("Por día (14 días)"), this));
    m_dias = new TablaAdm({L("Día"), L("Temas"), L("Videos")}, {}, {}, this);
    cuerpo()->addWidget(m_dias);

    auto* fila = new QHBoxLayout();
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(24);
    m_generos = new TablaAdm({L("Género"), L("Temas")}, {}, {}, this);
    bloqueSubidas(fila, tituloSeccion(L("Géneros (7 días)"), this), m_generos);
    m_tiendas = new TablaAdm({L("Tienda"), L("Temas")}, {}, {}, this);
    bloqueSubidas(fila, tituloSeccion(L("Tiendas (7 días)"), this), m_tiendas);
    cuerpo()->addLayout(fila);

    m_tituloActividad = tituloSeccion(L("Bitácora de los procesos"), this);
    cuerpo()->addWidget(m_tituloActividad);
    m_actividad = new TablaAdm({L("Cuándo"), L("Qué"), L("Detalle"), L("N")}, {}, {}, this);
    cuerpo()->addWidget(m_actividad);
    pintar();
}

void VistaAdmSubidas::recargar()
{
    cargar();
}

QCoro::Task<> VistaAdmSubidas::cargar()
{
    QPointer<VistaAdmSubidas> yo(this);
    const std::optional<QJsonObject> r = co_await carga().cargar(QStringLiteral("subidas"));
    if (!yo || !r)
        co_return;
    m_r = *r;
    pintar();
}

QString VistaAdmSubidas::parteEnR2(const QJsonValue& total, const QJsonValue& enR2)
{
    const double t = cuentaSubidas(total);
    if (!(t > 0))
        return {};
    const double parte = std::trunc(cuentaSubidas(enR2) / t * 100);
    // 2^63 and beyond (or a quotient that overflowed to infinity) has no whole number to show:
    // converting it would be undefined.
    constexpr double kTope = 9223372036854775808.0;
    if (!std::isfinite(parte) || parte >= kTope || parte < -kTope)
        return {};
    return QString::number(static_cast<qint64>(parte)) + QLatin1Char('%');
}

TablaAdm::Filas VistaAdmSubidas::filasActividad(const QList<QJsonObject>& items)
{
    using adm::tx;
    TablaAdm::Filas filas;
    for (const QJsonObject& a : items) {
        const QJsonValue cuando = a.contains(claveSubidas("created_at")) ? a.value(claveSubidas("created_at")) : a.value(claveSubidas("fecha"));
        filas << QStringList{adm::corta(cuando), tx(a.value(claveSubidas("kind"))), tx(a.value(claveSubidas("detail"))),
                             tx(a.value(claveSubidas("n")))};
    }
    return filas;
}

void VistaAdmSubidas::pintar()
{
    using adm::tx;
    cabecera()->setSub(L("Última música nueva: ") + adm::corta(m_r.value(claveSubidas("ultima"))));
    const QJsonObject t = adm::objeto(m_r.value(claveSubidas("totales")));
    m_tarjetas[0]->poner(tx(t.value(claveSubidas("total"))), QString());
    m_tarjetas[1]->poner(tx(t.value(claveSubidas("en_r2"))), parteEnR2(t.value(claveSubidas("total")), t.value(claveSubidas("en_r2"))));
    m_tarjetas[2]->poner(tx(t.value(claveSubidas("otros"))), m_tarjetas[2]->sub());
    m_tarjetas[3]->poner(adm::bandera(m_r.value(claveSubidas("sync_pausado"))) ? QStringLiteral("En pausa") : QStringLiteral("Corriendo"),
                         QString());

    TablaAdm::Filas filas;
    for (const QJsonObject& d : adm::filas(m_r.value(claveSubidas("por_dia"))))
        filas << QStringList{tx(d.value(claveSubidas("dia"))), tx(d.value(claveSubidas("temas"))), tx(d.value(claveSubidas("videos")))};
    m_dias->setFilas(filas);

    // An empty name, or none, still counts its tracks.
    const auto conNombre = [](const QJsonValue& v, const char* vacio) {
        const QString t = tx(v);
        return t.isEmpty() ? QString::fromUtf8(vacio) : t;
    };
    filas.clear();
    for (const QJsonObject& g : adm::filas(m_r.value(claveSubidas("generos7"))))
        filas << QStringList{conNombre(g.value(claveSubidas("genero")), "(sin género)"), tx(g.value(claveSubidas("temas")))};
    m_generos->setFilas(filas);
    filas.clear();
    for (const QJsonObject& s : adm::filas(m_r.value(claveSubidas("tiendas7"))))
        filas << QStringList{conNombre(s.value(claveSubidas("tienda")), "(sin tienda)"), tx(s.value(claveSubidas("temas")))};
    m_tiendas->setFilas(filas);

    const TablaAdm::Filas actividad = filasActividad(adm::filas(m_r.value(claveSubidas("actividad"))));
    m_actividad->setFilas(actividad);
    m_tituloActividad->setVisible(!actividad.isEmpty());
    m_actividad->setVisible(!actividad.isEmpty());
}
