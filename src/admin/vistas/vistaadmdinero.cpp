/*
 * Fills one page from two JSON replies. The constructor builds the chart, the card grid, the three
 * tables and the note lines once, and the two paint methods refill them from m_r and m_st.
 * cargar() awaits the "dinero" reply, paints it, then does the same for "stripe"; a load that
 * fails leaves the earlier figures standing. Each table has a list of row objects kept in the same
 * order as its rows, and abrir() uses the clicked index in that list to find the account to
 * navigate to.
 */
#include "admin/vistas/vistaadmdinero.h"

#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/graficoadm.h"
#include "admin/vistas/rejillaadm.h"
#include "admin/vistas/tablaadm.h"
#include "admin/vistas/tarjetaadm.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString claveDinero(const char* clave)
{
    return QString::fromLatin1(clave);
}

QLabel* lineaSecundariaDinero(QWidget* padre)
{
    auto* l = new QLabel(padre);
    textoPlano::etiqueta(l);
    l->setWordWrap(true);
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

// Decodes as UTF-8 because some headings carry accents ("País"); the JSON keys in claveDinero()
// are plain ASCII, so Latin-1 is enough there.
QStringList columnasDinero(std::initializer_list<const char*> nombres)
{
    QStringList r;
    for (const char* n : nombres)
        r << QString::fromUtf8(n);
    return r;
}

} // namespace

VistaAdmDinero::VistaAdmDinero() : VistaAdmDinero(Admin::shared(), Navegacion::shared()) {}

VistaAdmDinero::VistaAdmDinero(Admin& adm, Navegacion& nav, QWidget* parent)
    : MarcoAdm(adm, QStringLiteral("Dinero"), parent), m_nav(nav)
{
    setObjectName(QStringLiteral("vistaAdmDinero"));
    // One loader per report, so each keeps its own busy state and failure text. Both signal the
    // same slot, which reads the two of them again.
    m_cargaDinero = new CargaAdm(adm, this);
    m_cargaStripe = new CargaAdm(adm, this);
    connect(m_cargaDinero, &CargaAdm::falloChanged, this, &VistaAdmDinero::ponerFallo);
    connect(m_cargaStripe, &CargaAdm::falloChanged, this, &VistaAdmDinero::ponerFallo);
    cabecera()->setSub(QStringLiteral("Solo para ver: desde aquí no se mueve dinero."));

    // The order of the addWidget() calls from here on is the order of the sections down the page.
    m_grafico = new GraficoAdm(this);
    cuerpo()->addWidget(m_grafico);
    m_rejilla = new RejillaAdm(this);
    cuerpo()->addWidget(m_rejilla);

    cuerpo()->addWidget(tituloSeccion(L("Últimos cobros"), this));
    // The click handler reads the member list when the click happens, not when the table is built,
    // so it follows every later refill of the rows.
    m_recientes = new TablaAdm(columnasDinero({"Fecha", "DJ", "Total", "Pasarela", "Nivel"}), {},
                               [this](int i) { abrir(m_filasRecientes, i); }, this);
    cuerpo()->addWidget(m_recientes);
    cuerpo()->addWidget(tituloSeccion(L("Fallidos y devueltos (30 días)"), this));
    m_fallidos = new TablaAdm(columnasDinero({"Fecha", "DJ", "Correo", "Total", "Estado", "Pasarela"}), {},
                              [this](int i) { abrir(m_filasFallidos, i); }, this);
    cuerpo()->addWidget(m_fallidos);
    m_nota = lineaSecundariaDinero(this);
    m_nota->setObjectName(QStringLiteral("notaDinero"));
    m_nota->setFont(letras::conPuntos(font(), 10));
    cuerpo()->addWidget(m_nota);

    cuerpo()->addWidget(tituloSeccion(L("Lo que Stripe rechazó o bloqueó (30 días)"), this));
    m_lineaStripe = lineaSecundariaDinero(this);
    m_lineaStripe->setObjectName(QStringLiteral("lineaStripe"));
    cuerpo()->addWidget(m_lineaStripe);
    m_stripe = new TablaAdm(columnasDinero({"Fecha", "DJ", "Correo", "Total", "Motivo", "País"}), {},
                            [this](int i) { abrir(m_filasStripe, i); }, this);
    cuerpo()->addWidget(m_stripe);
    // Before any reply the Stripe line shows its fixed words around empty figures.
    pintarStripe();
}

bool VistaAdmDinero::cargando() const
{
    return m_cargaDinero->cargando() || m_cargaStripe->cargando();
}

// The returned task is dropped on purpose of the call being fire-and-forget: a QCoro coroutine
// starts at once and runs on after its Task object is gone.
void VistaAdmDinero::recargar()
{
    cargar();
}

QCoro::Task<> VistaAdmDinero::cargar()
{
    // The page can be destroyed while a reply is awaited. The guarded pointer turns null then, and
    // it has to be checked after each co_await before a member is touched.
    QPointer<VistaAdmDinero> yo(this);
    const std::optional<QJsonObject> r = co_await m_cargaDinero->cargar(QStringLiteral("dinero"));
    if (!yo)
        co_return;
    if (r) {
        m_r = *r;
        pintarDinero();
    }
    // Stripe's report is asked only once the service's own has answered, whatever it said.
    const std::optional<QJsonObject> st = co_await m_cargaStripe->cargar(QStringLiteral("stripe"));
    if (!yo || !st)
        co_return;
    m_st = *st;
    pintarStripe();
}

void VistaAdmDinero::ponerFallo()
{
    // The line is rebuilt from both loaders on each change, so one report recovering does not wipe
    // the other's failure. Equal texts are merged: if both loads fail with the same message it
    // shows once, while two different messages take two lines.
    QStringList lineas;
    for (const CargaAdm* c : {m_cargaDinero, m_cargaStripe}) {
        if (!c->fallo().isEmpty() && !lineas.contains(c->fallo()))
            lineas << c->fallo();
    }
    lineaFallo()->setText(lineas.join(QLatin1Char('\n')));
    lineaFallo()->setVisible(!lineas.isEmpty());
}

void VistaAdmDinero::abrir(const QList<QJsonObject>& lista, int fila)
{
    // The index comes from the table and the list from the last paint; an index outside the list
    // is ignored instead of being read.
    if (fila < 0 || fila >= lista.size())
        return;
    m_nav.setSeccion(Seccion::adminDJ(adm::entero(lista.at(fila).value(claveDinero("user_id"))).value_or(0)));
}

void VistaAdmDinero::pintarDinero()
{
    using adm::corta;
    using adm::dinero;
    using adm::tx;
    const QList<QJsonObject> meses = adm::filas(m_r.value(claveDinero("meses")));
    // Holds exactly one number per month, in the order of `meses`, because the loop that makes the
    // bars pairs the two by index.
    QList<double> totales;
    for (const QJsonObject& m : meses) {
        bool ok = false;
        const double t = tx(m.value(claveDinero("total"))).toDouble(&ok);
        totales << (ok && std::isfinite(t) ? t : 0.0);
    }
    // With no month above 0 every bar is the smallest one.
    const double tope = meses.isEmpty() ? 1.0 : *std::max_element(totales.cbegin(), totales.cend());
    QList<GraficoAdm::Barra> barras;
    for (qsizetype i = 0; i < meses.size(); ++i) {
        const QJsonObject& m = meses.at(i);
        // The bar's caption is the month's own total, while its height is a fraction of the
        // highest month. Totals of 50, 200 and an unreadable one give heights 0.25, 1.0 and 0.0.
        barras << GraficoAdm::Barra{dinero(m.value(claveDinero("total"))), tx(m.value(claveDinero("mes"))),
                                    tope > 0 ? totales.at(i) / tope : 0.0,
                                    L("%@ cobros · %@ DJs", tx(m.value(claveDinero("cobros"))), tx(m.value(claveDinero("djs"))))};
    }
    m_grafico->poner(barras);

    // The number of gateways can change between replies, so the cards are made anew. The list must
    // be emptied right after the deletion, since tarjetas() hands it out and it would hold
    // dangling pointers.
    qDeleteAll(m_tarjetas);
    m_tarjetas.clear();
    for (const QJsonObject& p : adm::filas(m_r.value(claveDinero("por_pasarela")))) {
        QString titulo = tx(p.value(claveDinero("pasarela")));
        if (titulo.isEmpty())
            titulo = QStringLiteral("(sin pasarela)");
        auto* t = new TarjetaAdm(titulo, tx(p.value(claveDinero("djs"))), QStringLiteral("DJs pagando (45 días)"), {}, m_rejilla);
        m_rejilla->agregar(t);
        m_tarjetas << t;
    }

    // The row objects and the cells come from the same pass over the same list, with no row
    // skipped or sorted. Filtering one without the other would make a click open somebody else's
    // account.
    m_filasRecientes = adm::filas(m_r.value(claveDinero("recientes")));
    TablaAdm::Filas recientes;
    for (const QJsonObject& c : m_filasRecientes)
        recientes << QStringList{corta(c.value(claveDinero("fecha"))), tx(c.value(claveDinero("dj"))),
                                 dinero(c.value(claveDinero("total"))), tx(c.value(claveDinero("pasarela"))),
                                 tx(c.value(claveDinero("nivel")))};
    m_recientes->setFilas(recientes);

    m_filasFallidos = adm::filas(m_r.value(claveDinero("fallidos")));
    TablaAdm::Filas fallidos;
    for (const QJsonObject& c : m_filasFallidos)
        fallidos << QStringList{corta(c.value(claveDinero("fecha"))), tx(c.value(claveDinero("dj"))),
                                tx(c.value(claveDinero("email"))), dinero(c.value(claveDinero("total"))),
                                tx(c.value(claveDinero("estado"))), tx(c.value(claveDinero("pasarela")))};
    m_fallidos->setFilas(fallidos);
    m_nota->setText(tx(m_r.value(claveDinero("nota"))));
}

// Needs the Stripe line and table to exist, which is why the constructor calls it last. It reads
// m_st alone, so the "fallidos" here is a different list from the one of the same name in m_r.
void VistaAdmDinero::pintarStripe()
{
    using adm::dinero;
    using adm::tx;
    m_lineaStripe->setText(L("%@ cobros fallidos · %@ bloqueados por Stripe. %@", tx(m_st.value(claveDinero("n"))),
                             tx(m_st.value(claveDinero("bloqueados_radar"))), tx(m_st.value(claveDinero("nota")))));
    m_filasStripe = adm::filas(m_st.value(claveDinero("fallidos")));
    TablaAdm::Filas filas;
    // Stripe's date shows whole, seconds and all.
    for (const QJsonObject& c : m_filasStripe)
        filas << QStringList{tx(c.value(claveDinero("fecha"))), tx(c.value(claveDinero("dj"))),
                             tx(c.value(claveDinero("email"))), dinero(c.value(claveDinero("total"))),
                             tx(c.value(claveDinero("motivo"))), tx(c.value(claveDinero("pais")))};
    m_stripe->setFilas(filas);
}
