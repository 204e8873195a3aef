/*
 * Runs the member search: a text box, a state menu, a count label and a table filled from the
 * "djs" reply. Settled typing, Enter, a new menu choice and recargar() all end in cargar(), which
 * sends campos(), stores the returned rows in m_djs and has pintar() redraw. The table reports a
 * click as a row index, so m_djs has to stay the list that was painted last; abrir() turns that
 * index into an account id for the navigation.
 */
#include "admin/vistas/vistaadmdjs.h"

#include "admin/admin.h"
#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/tablaadm.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "base/reloj.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

VistaAdmDJs::VistaAdmDJs() : VistaAdmDJs(Admin::shared(), Navegacion::shared()) {}

// The starting filter is copied from Admin, so whoever calls setFiltro() before this view is built
// decides what it searches first.
VistaAdmDJs::VistaAdmDJs(Admin& adm, Navegacion& nav, QWidget* parent)
    : MarcoAdm(adm, QStringLiteral("DJs"), parent, 12), m_nav(nav), m_filtro(adm.filtro())
{
    setObjectName(QStringLiteral("vistaAdmDJs"));
    cabecera()->setSub(QStringLiteral("Toca un DJ para ver su cuenta y ayudarlo."));

    auto* fila = new QHBoxLayout();
    m_q = new QLineEdit(this);
    m_q->setObjectName(QStringLiteral("buscarDJs"));
    m_q->setPlaceholderText(L("Nombre, usuario, correo o teléfono"));
    m_q->setClearButtonEnabled(true);
    fila->addWidget(m_q, 1, Qt::AlignVCenter);
    m_menu = new QComboBox(this);
    m_menu->setObjectName(QStringLiteral("filtroDJs"));
    const QString etiquetas[] = {L("Todos"), L("De pago"), L("Con el pase"), L("Gratis"), L("Sin nivel")};
    // Labels and values pair by index: "gratis" is value 3 and takes label 3. A value added to
    // filtros() needs its label at the same place, or the loop reads past the end of the array.
    for (qsizetype i = 0; i < filtros().size(); ++i)
        m_menu->addItem(etiquetas[i], filtros().at(i));
    m_menu->setFixedWidth(150);
    // A filter the menu does not offer is still the one sent; the menu then shows the first entry.
    m_menu->setCurrentIndex(std::max<int>(0, static_cast<int>(filtros().indexOf(m_filtro))));
    fila->addWidget(m_menu, 0, Qt::AlignVCenter);
    cuerpo()->addLayout(fila);

    m_cuenta = new QLabel(this);
    m_cuenta->setObjectName(QStringLiteral("cuentaDJs"));
    m_cuenta->setForegroundRole(QPalette::PlaceholderText);
    m_cuenta->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    cuerpo()->addWidget(m_cuenta);
    m_tabla = new TablaAdm({QStringLiteral("DJ"), QStringLiteral("Usuario"), QStringLiteral("Correo"), QStringLiteral("Estado"),
                            QStringLiteral("Vence"), QStringLiteral("Última vez"), QStringLiteral("Alta")},
                           {}, [this](int i) { abrir(i); }, this);
    cuerpo()->addWidget(m_tabla);
    // Painting before any reply gives an empty table and a count of 0.
    pintar();

    // The returned task is dropped here and the coroutine runs on alone, so it has to look after
    // its own lifetime.
    connect(m_q, &QLineEdit::textChanged, this, [this](const QString& t) { alEscribir(t); });
    connect(m_q, &QLineEdit::returnPressed, this, [this] { cargar(); });
    // activated fires for the user's choices, even when the entry shown is picked again. That
    // matters when m_filtro is not in the menu: picking the first entry, already shown, still
    // changes the filter to "". The comparison stops a reload when nothing changed.
    connect(m_menu, &QComboBox::activated, this, [this](int i) {
        const QString nuevo = filtros().value(i);
        if (nuevo == m_filtro)
            return;
        m_filtro = nuevo;
        cargar();
    });
    // The count is hidden during a load, so the total of the previous search does not stand beside
    // the new text.
    connect(&carga(), &CargaAdm::cargandoChanged, this, [this] { m_cuenta->setVisible(!carga().cargando()); });
}

const QStringList& VistaAdmDJs::filtros()
{
    static const QStringList f{QString(), QStringLiteral("pago"), QStringLiteral("pase"), QStringLiteral("gratis"),
                               QStringLiteral("sin nivel")};
    return f;
}

void VistaAdmDJs::recargar()
{
    cargar();
}

// The text is taken by value because the coroutine outlives the signal: a reference could dangle
// once the wait begins.
QCoro::Task<> VistaAdmDJs::alEscribir(QString texto)
{
    QPointer<VistaAdmDJs> yo(this);
    // Every key starts its own wait; only the one that finds the text unchanged loads.
    if (!co_await Reloj::actual().esperar(kPausa) || !yo)
        co_return;
    // Typed quickly, "ana" starts waits holding "a", "an" and "ana". When they end the box reads
    // "ana", so the first two do nothing and the third loads.
    if (m_q->text() == texto)
        cargar();
}

QCoro::Task<> VistaAdmDJs::cargar()
{
    // The view may be destroyed while the reply is on its way. The pointer then turns null, and it
    // is tested before a member is touched again.
    QPointer<VistaAdmDJs> yo(this);
    // The next opening of the search starts with the filter used last.
    adm().setFiltro(m_filtro);
    // Only the newest search fills the table: an older reply arriving late is dropped.
    const std::optional<QJsonObject> r = co_await carga().cargar(QStringLiteral("djs"), campos());
    if (!yo || !r)
        co_return;
    // Reached with a reply in hand; without one the earlier rows and count stay. Nothing suspends
    // between storing and painting, so a click cannot meet a table that differs from m_djs.
    m_djs = adm::filas(r->value(QStringLiteral("djs")));
    pintar();
}

Campos VistaAdmDJs::campos() const
{
    return {{QStringLiteral("q"), m_q->text()}, {QStringLiteral("estado"), m_filtro}};
}

void VistaAdmDJs::pintar()
{
    using adm::tx;
    TablaAdm::Filas filas;
    filas.reserve(m_djs.size());
    // No member is skipped, so table row i is m_djs[i], which abrir() relies on. The seven cells
    // follow the order of the column titles in the constructor.
    for (const QJsonObject& d : m_djs) {
        filas << QStringList{tx(d.value(QLatin1String("nombre"))),
                             tx(d.value(QLatin1String("usuario"))),
                             tx(d.value(QLatin1String("email"))),
                             adm::estadoTexto(tx(d.value(QLatin1String("estado")))),
                             tx(d.value(QLatin1String("vence"))).left(10),
                             adm::corta(d.value(QLatin1String("visto"))),
                             tx(d.value(QLatin1String("alta")))};
    }
    m_tabla->setFilas(filas);
    m_cuenta->setText(L("%lld DJs", qint64(m_djs.size())));
}

void VistaAdmDJs::abrir(int fila)
{
    if (fila < 0 || fila >= m_djs.size())
        return;
    m_nav.setSeccion(Seccion::adminDJ(adm::entero(m_djs.at(fila).value(QLatin1String("id"))).value_or(0)));
}
