/*
 * Shows month-by-month growth as a bar chart and a table, with new accounts per week and a note
 * below, all from the reply the base page holds. pintar() first drops the months without data,
 * then uses the same filtered list for the chart, in reply order, and for the table, reversed. Bar
 * heights are fractions of the largest paying count, so that maximum has to be known before any
 * bar is made.
 */
#include "admin/vistas/vistaadmcrecimiento.h"

#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/graficoadm.h"
#include "admin/vistas/tablaadm.h"
#include "app/idioma.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString claveCrecimiento(const char* clave)
{
    return QString::fromLatin1(clave);
}

// A missing or unreadable number counts as 0, so sums and comparisons need no special case.
qint64 enteroCrecimiento(const QJsonObject& o, const char* clave)
{
    return adm::entero(o.value(claveCrecimiento(clave))).value_or(0);
}

} // namespace

VistaAdmCrecimiento::VistaAdmCrecimiento() : VistaAdmCrecimiento(Admin::shared()) {}

VistaAdmCrecimiento::VistaAdmCrecimiento(Admin& adm, QWidget* parent)
    : PaginaAdm(adm, QStringLiteral("Crecimiento"), QStringLiteral("crecimiento"), parent)
{
    setObjectName(QStringLiteral("vistaAdmCrecimiento"));
    cabecera()->setSub(QStringLiteral("Mes a mes: cuántos pagan, cuántos llegan y cuántos se van."));
    m_grafico = new GraficoAdm(this);
    cuerpo()->addWidget(m_grafico);
    // These seven headings must stay in the order in which filaMes() returns its cells.
    const QStringList columnas{QStringLiteral("Mes"),      QStringLiteral("Pagando"),  QStringLiteral("Nuevos"),
                               QStringLiteral("Perdidos"), QStringLiteral("Neto"),     QStringLiteral("Ingresos"),
                               QStringLiteral("Cuentas nuevas")};
    m_meses = agregarTabla(QString(), columnas);
    m_semanas = agregarTabla(L("Cuentas nuevas por semana"), {QStringLiteral("Semana del"), QStringLiteral("Cuentas")});
    m_nota = new QLabel(this);
    m_nota->setObjectName(QStringLiteral("notaCrecimiento"));
    textoPlano::etiqueta(m_nota);
    m_nota->setWordWrap(true);
    m_nota->setFont(letras::conPuntos(font(), 10));
    m_nota->setForegroundRole(QPalette::PlaceholderText);
    cuerpo()->addWidget(m_nota);
}

// Keeps a month when paying members plus new accounts reach at least 1: 0 and 3 stays, 0 and 0 is
// dropped. The order of the reply is preserved, which pintar() relies on.
QList<QJsonObject> VistaAdmCrecimiento::mesesConDatos(const QJsonObject& respuesta)
{
    QList<QJsonObject> r;
    for (const QJsonObject& m : adm::filas(respuesta.value(claveCrecimiento("meses")))) {
        // Two counts near the 64-bit limit must not wrap round into a month worth showing.
        const qint64 pagando = enteroCrecimiento(m, "pagando");
        const qint64 registros = enteroCrecimiento(m, "registros");
        if (static_cast<long double>(pagando) + static_cast<long double>(registros) >= 1)
            r << m;
    }
    return r;
}

// The largest paying count, for example 30 out of 12, 30 and 21. It starts from the first month
// and not from 0, so the result can be zero or negative; only an empty list gives 1 by itself. The
// caller has to raise it before dividing.
double VistaAdmCrecimiento::tope(const QList<QJsonObject>& meses)
{
    if (meses.isEmpty())
        return 1.0;
    qint64 mayor = enteroCrecimiento(meses.first(), "pagando");
    for (const QJsonObject& m : meses)
        mayor = std::max(mayor, enteroCrecimiento(m, "pagando"));
    return static_cast<double>(mayor);
}

// One table row, its cells in heading order. Losses get a minus sign in front unless the text is
// exactly "0", so "4" becomes "−4". The net carries a plus from 1 upwards: 5 gives "+5", 0 stays
// "0", and -2 already brings its own sign.
QStringList VistaAdmCrecimiento::filaMes(const QJsonObject& m)
{
    using adm::tx;
    const QString perdidos = tx(m.value(claveCrecimiento("perdidos")));
    const qint64 neto = enteroCrecimiento(m, "neto");
    return {tx(m.value(claveCrecimiento("mes"))),
            tx(m.value(claveCrecimiento("pagando"))),
            QStringLiteral("+") + tx(m.value(claveCrecimiento("nuevos"))),
            perdidos == QLatin1String("0") ? perdidos : QString(QStringLiteral("\u2212") + perdidos),
            neto >= 1 ? QString(QLatin1Char('+') + QString::number(neto)) : QString::number(neto),
            adm::dinero(m.value(claveCrecimiento("ingresos"))),
            tx(m.value(claveCrecimiento("registros")))};
}

void VistaAdmCrecimiento::pintar()
{
    using adm::tx;
    const QList<QJsonObject> meses = mesesConDatos(respuesta());
    // A month with no paying members, or a negative count, still shows the smallest bar.
    const double arriba = std::max(tope(meses), 1.0);
    QList<GraficoAdm::Barra> barras;
    // Each height is the month's count over the maximum: with a maximum of 30, a month of 15 gets
    // 0.5 and the best month 1. Since the divisor is at least 1, there is no division by zero.
    for (const QJsonObject& m : meses)
        barras << GraficoAdm::Barra{tx(m.value(claveCrecimiento("pagando"))), tx(m.value(claveCrecimiento("mes"))),
                                    static_cast<double>(enteroCrecimiento(m, "pagando")) / arriba, QString()};
    m_grafico->poner(barras);

    TablaAdm::Filas filas;
    // Last month first, as the service ordered them, not sorted.
    for (auto it = meses.crbegin(); it != meses.crend(); ++it)
        filas << filaMes(*it);
    m_meses->setFilas(filas);

    // Weeks are not filtered, so one with no new accounts keeps its row; they are reversed like
    // the months, putting the end of the reply's list on top.
    const QList<QJsonObject> semanas = adm::filas(respuesta().value(claveCrecimiento("registros_semana")));
    TablaAdm::Filas filasSemanas;
    for (auto it = semanas.crbegin(); it != semanas.crend(); ++it)
        filasSemanas << QStringList{tx(it->value(claveCrecimiento("desde"))), tx(it->value(claveCrecimiento("n")))};
    m_semanas->setFilas(filasSemanas);
    m_nota->setText(tx(respuesta().value(claveCrecimiento("nota"))));
}
