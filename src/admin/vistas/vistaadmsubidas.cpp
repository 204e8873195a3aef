/*
 * Reports on the pool's uploads in four cards, a table by day, two seven-day tables by genre and
 * by store, and a process log. pintar() fills them all from the one reply. parteEnR2() works out
 * the share under the second card and filasActividad() shapes the log rows; both are static and
 * work from their arguments alone.
 */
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
    // The count is read through its text, so one that arrives as a string can be read too. Text
    // that is no number leaves ok false and counts as 0.
    bool ok = false;
    const double d = adm::tx(v).toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

} // namespace

VistaAdmSubidas::VistaAdmSubidas() : VistaAdmSubidas(Admin::shared()) {}

VistaAdmSubidas::VistaAdmSubidas(Admin& adm, QWidget* parent) : PaginaAdm(adm, L("Subidas del pool"), QStringLiteral("subidas"), parent)
{
    setObjectName(QStringLiteral("vistaAdmSubidas"));
    auto* rejilla = new RejillaAdm(this);
    // The order is fixed by pintar(), which fills the cards by index.
    m_tarjetas = rejilla->agregarTarjetas({
        {"Temas en el pool", ""},
        {"Ya en R2", ""},
        {"Sin género («Otros»)", "por clasificar"},
        {"Sincronización", ""},
    });
    cuerpo()->addWidget(rejilla);

    m_dias = agregarTabla(L("Por día (14 días)"), {L("Día"), L("Temas"), L("Videos")});

    QHBoxLayout* fila = agregarFila();
    m_generos = agregarTabla(fila, L("Géneros (7 días)"), {L("Género"), L("Temas")});
    m_tiendas = agregarTabla(fila, L("Tiendas (7 días)"), {L("Tienda"), L("Temas")});

    // The log's table is created without a title of its own, so its heading is a separate label
    // that pintar() passes along with the table.
    m_tituloActividad = tituloSeccion(L("Bitácora de los procesos"), this);
    cuerpo()->addWidget(m_tituloActividad);
    m_actividad = agregarTabla(QString(), {L("Cuándo"), L("Qué"), L("Detalle"), L("N")});
    pintar();
}

// Gives the stored share as a whole percentage: 2 of 3 is 66.67 and reads "66%". It is not capped,
// so 3 of 2 reads "150%". An empty result means there is no share to show.
QString VistaAdmSubidas::parteEnR2(const QJsonValue& total, const QJsonValue& enR2)
{
    const double t = cuentaSubidas(total);
    // A total that is missing, unreadable, zero or negative ends here, before the division.
    if (!(t > 0))
        return {};
    // The fraction is cut off and not rounded: 999 of 1000 reads "99%", not "100%".
    const double parte = std::trunc(cuentaSubidas(enR2) / t * 100);
    // 2^63 and beyond (or a quotient that overflowed to infinity) has no whole number to show:
    // converting it would be undefined.
    constexpr double kTope = 9223372036854775808.0;
    // The bounds are uneven because a qint64 can hold -2^63 but not 2^63. The test has to come
    // before the cast below.
    if (!std::isfinite(parte) || parte >= kTope || parte < -kTope)
        return {};
    return QString::number(static_cast<qint64>(parte)) + QLatin1Char('%');
}

TablaAdm::Filas VistaAdmSubidas::filasActividad(const QList<QJsonObject>& items)
{
    using adm::tx;
    TablaAdm::Filas filas;
    for (const QJsonObject& a : items) {
        // created_at wins whenever the key is there, even if it holds null; fecha is read only
        // when created_at is missing.
        const QJsonValue cuando = a.contains(claveSubidas("created_at")) ? a.value(claveSubidas("created_at")) : a.value(claveSubidas("fecha"));
        filas << QStringList{adm::corta(cuando), tx(a.value(claveSubidas("kind"))), tx(a.value(claveSubidas("detail"))),
                             tx(a.value(claveSubidas("n")))};
    }
    return filas;
}

void VistaAdmSubidas::pintar()
{
    using adm::tx;
    cabecera()->setSub(L("Última música nueva: ") + cifra(adm::corta(respuesta().value(claveSubidas("ultima")))));
    const QJsonObject t = adm::objeto(respuesta().value(claveSubidas("totales")));
    // An empty note is passed because this card has none, while the third card gets its own sub()
    // back to keep "por clasificar".
    m_tarjetas[0]->poner(cifra(tx(t.value(claveSubidas("total")))), QString());
    // Both arguments come from the same totals object, so the share belongs to the figure above
    // it. When no share can be worked out the note is blank.
    m_tarjetas[1]->poner(cifra(tx(t.value(claveSubidas("en_r2")))), parteEnR2(t.value(claveSubidas("total")), t.value(claveSubidas("en_r2"))));
    m_tarjetas[2]->poner(cifra(tx(t.value(claveSubidas("otros")))), m_tarjetas[2]->sub());
    m_tarjetas[3]->poner(adm::bandera(respuesta().value(claveSubidas("sync_pausado"))) ? QStringLiteral("En pausa") : QStringLiteral("Corriendo"),
                         QString());

    TablaAdm::Filas filas;
    for (const QJsonObject& d : adm::filas(respuesta().value(claveSubidas("por_dia"))))
        filas << QStringList{tx(d.value(claveSubidas("dia"))), tx(d.value(claveSubidas("temas"))), tx(d.value(claveSubidas("videos")))};
    m_dias->setFilas(filas);

    // An empty name, or none, still counts its tracks.
    const auto conNombre = [](const QJsonValue& v, const char* vacio) {
        const QString t = tx(v);
        // The replacement text holds an accent, so it is decoded as UTF-8.
        return t.isEmpty() ? QString::fromUtf8(vacio) : t;
    };
    // The list is shared by the three tables and has to be emptied before each refill, or the days
    // would be listed among the genres.
    filas.clear();
    for (const QJsonObject& g : adm::filas(respuesta().value(claveSubidas("generos7"))))
        filas << QStringList{conNombre(g.value(claveSubidas("genero")), "(sin género)"), tx(g.value(claveSubidas("temas")))};
    m_generos->setFilas(filas);
    filas.clear();
    for (const QJsonObject& s : adm::filas(respuesta().value(claveSubidas("tiendas7"))))
        filas << QStringList{conNombre(s.value(claveSubidas("tienda")), "(sin tienda)"), tx(s.value(claveSubidas("temas")))};
    m_tiendas->setFilas(filas);

    const TablaAdm::Filas actividad = filasActividad(adm::filas(respuesta().value(claveSubidas("actividad"))));
    ponerSiHay(m_tituloActividad, m_actividad, actividad);
}
