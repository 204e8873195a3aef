/*
 * Edits where a venue is, with the working copy m_p as the source of what the widgets show. User
 * edits are written through m_p.cambiar(), and the copy's cambiado signal drives refrescar(),
 * which refills the fields and pickers. When the country differs from the one last asked for,
 * refrescar() also starts cargar(), a coroutine that fetches zones and currency and writes them
 * back into the copy. m_vuelta numbers those requests so that only the newest may apply its reply.
 */
#include "venues/vistas/secciondireccion.h"

#include "app/idioma.h"
#include "app/paises.h"
#include "venues/copiaperfil.h"
#include "venues/vistas/filasvenue.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

const QString kPR = QStringLiteral("PR");

// The stored country as the chosen language names it; the service's name, or the code, when the
// language has none for it.
QString paisVisto(const PerfilVenue& v)
{
    // Getting the code itself back is read as the language having no name for it.
    const QString nombre = nombrePais(v.pais);
    if (nombre != v.pais || v.paisNombre.isEmpty())
        return nombre;
    return v.paisNombre;
}

// A zone as the DJ reads it: "auto" is the service's word for the automatic one.
QString zonaVista(const QString& zona)
{
    return zona == QLatin1String("auto") ? L("automática (la de esta computadora)") : zona;
}

void elegirDato(QComboBox& c, const QString& valor)
{
    // A value not in the list gives -1, which leaves the picker with nothing selected instead of a
    // wrong entry.
    const int i = c.findData(valor);
    c.setCurrentIndex(i);
}

} // namespace

SeccionDireccion::SeccionDireccion(CopiaPerfil& p, bool soloZona, QWidget* parent)
    : SeccionDireccion(p, soloZona, Regiones::shared(), parent)
{
}

SeccionDireccion::SeccionDireccion(CopiaPerfil& p, bool soloZona, Regiones& reg, QWidget* parent)
    : QWidget(parent), m_p(p), m_soloZona(soloZona), m_reg(reg)
{
    m_form = filasvenue::formulario(this);
    m_pais = new QComboBox(this);
    m_pueblo = new QComboBox(this);
    m_ciudad = new QLineEdit(this);
    m_region = new QLineEdit(this);
    m_direccion = new QLineEdit(this);
    m_zonaFija = new QLabel(this);
    m_zona = new QComboBox(this);
    m_notaZona = filasvenue::nota(
        soloZona ? L("Las horas de tus noches privadas son la hora de esta zona.")
                 : L("Las horas de sus noches son la hora de este lugar. El público ve esa hora y, si está en otra zona, "
                     "también la suya."),
        this);
    m_mapa = new QLineEdit(this);
    m_mapa->setPlaceholderText(L("https://maps.app.goo.gl/…"));
    m_notaMapa = filasvenue::nota({}, this);

    m_form->addRow(L("País"), m_pais);
    m_form->addRow(L("Pueblo"), m_pueblo);
    m_form->addRow(L("Ciudad"), m_ciudad);
    m_form->addRow(L("Región, estado o provincia"), m_region);
    m_form->addRow(L("Dirección"), m_direccion);
    // Two rows share this label; llenarZonas() shows one and hides the other.
    m_form->addRow(L("Zona horaria"), m_zonaFija);
    m_form->addRow(L("Zona horaria"), m_zona);
    m_form->addRow(m_notaZona);
    m_form->addRow(L("Enlace de Google Maps (opcional)"), m_mapa);
    m_form->addRow(m_notaMapa);

    // `activated` comes only from the user's choice, so refilling a picker from the profile does
    // not write back into it.
    connect(m_pais, &QComboBox::activated, this, [this](int i) { cambiarPais(m_pais->itemData(i).toString()); });
    connect(m_pueblo, &QComboBox::activated, this, [this](int i) {
        const QString c = m_pueblo->itemData(i).toString();
        m_p.cambiar([&c](PerfilVenue& v) { v.ciudad = c; });
    });
    connect(m_zona, &QComboBox::activated, this, [this](int i) {
        const QString z = m_zona->itemData(i).toString();
        m_p.cambiar([&z](PerfilVenue& v) { v.tz = z; });
    });
    const auto escribir = [this](QLineEdit* e, QString PerfilVenue::*campo) {
        // `textEdited` is likewise silent when the text is set from code, which keeps refrescar()
        // from feeding its own values back as edits.
        connect(e, &QLineEdit::textEdited, this,
                [this, campo](const QString& t) { m_p.cambiar([&](PerfilVenue& v) { v.*campo = t; }); });
    };
    escribir(m_ciudad, &PerfilVenue::ciudad);
    escribir(m_region, &PerfilVenue::region);
    escribir(m_direccion, &PerfilVenue::direccion);
    escribir(m_mapa, &PerfilVenue::mapa);

    // The country lists can arrive after the form is built; only their picker needs refilling
    // then.
    connect(&m_reg, &Regiones::paisesChanged, this, &SeccionDireccion::llenarPaises);
    connect(&m_reg, &Regiones::frecuentesChanged, this, &SeccionDireccion::llenarPaises);
    connect(&m_p, &CopiaPerfil::cambiado, this, &SeccionDireccion::refrescar);
    // This first fill also starts the first request, as m_pedido is still false.
    refrescar();
}

SeccionDireccion::~SeccionDireccion() = default;

std::pair<QString, QString> SeccionDireccion::ejemplo(const QString& pais)
{
    if (pais == QLatin1String("ES"))
        return {QStringLiteral("Madrid"), QStringLiteral("Comunidad de Madrid")};
    if (pais == QLatin1String("MX"))
        return {QStringLiteral("Guadalajara"), QStringLiteral("Jalisco")};
    if (pais == QLatin1String("US"))
        return {QStringLiteral("Orlando"), QStringLiteral("Florida")};
    if (pais == QLatin1String("CO"))
        return {QStringLiteral("Medellín"), QStringLiteral("Antioquia")};
    return {L("Ciudad"), L("Opcional")};
}

void SeccionDireccion::cambiarPais(const QString& iso)
{
    const QString antes = m_p->pais;
    // Going on with the same country would empty the zone with no request to fill it again, since
    // refrescar() asks only when the country differs.
    if (iso == antes)
        return;
    const QString nombre = m_reg.nombre(iso);
    m_p.cambiar([&](PerfilVenue& v) {
        // True when just one side is Puerto Rico: from PR to ES the town and region go, from ES to
        // MX they stay.
        if ((antes == kPR) != (iso == kPR)) {
            v.ciudad.clear();
            v.region.clear();
        }
        v.pais = iso;
        // The empty zone is what lets cargar() put in the suggested one.
        v.tz.clear();
        v.paisNombre = nombre;
    });
}

void SeccionDireccion::refrescar()
{
    const PerfilVenue& v = m_p.perfil();
    const bool pr = v.pais == kPR;
    // The municipality picker and the typed town both write `ciudad`, so only one of them is shown
    // at a time.
    m_form->setRowVisible(m_pueblo, !m_soloZona && pr);
    m_form->setRowVisible(m_ciudad, !m_soloZona && !pr);
    m_form->setRowVisible(m_region, !m_soloZona && !pr);
    m_form->setRowVisible(m_direccion, !m_soloZona);
    m_form->setRowVisible(m_mapa, !m_soloZona);
    m_form->setRowVisible(m_notaMapa, !m_soloZona);

    const auto [pueblo, region] = ejemplo(v.pais);
    m_ciudad->setPlaceholderText(pueblo);
    m_region->setPlaceholderText(region);
    m_direccion->setPlaceholderText(pr ? L("Calle Loíza 1500, San Juan") : L("Calle y número"));
    filasvenue::ponerTexto(*m_ciudad, v.ciudad);
    filasvenue::ponerTexto(*m_region, v.region);
    filasvenue::ponerTexto(*m_direccion, v.direccion);
    filasvenue::ponerTexto(*m_mapa, v.mapa);
    m_notaMapa->setText(!v.lat.isEmpty()
                            ? L("📍 Coordenadas: ") + v.lat + QStringLiteral(", ") + v.lng
                            : L("Las coordenadas salen solas de la dirección al guardar. Si no salen bien, pega el "
                                "enlace de «Compartir» de Google Maps."));
    llenarPaises();
    llenarPueblos();
    llenarZonas();

    // The flag marks the first request apart, because m_paisPedido starts empty and could equal a
    // profile with no country.
    if (!m_pedido || v.pais != m_paisPedido) {
        m_pedido = true;
        // Noted before the request starts: cargar() changes the copy, which leads back here, and
        // the country must by then count as asked for.
        m_paisPedido = v.pais;
        // Raising the turn also outdates any request still waiting.
        cargar(++m_vuelta);
    }
}

void SeccionDireccion::llenarPaises()
{
    const PerfilVenue& v = m_p.perfil();
    const QSignalBlocker quieto(m_pais);
    m_pais->clear();
    // Until the full list arrives the stored country is offered by itself, so the picker can still
    // show it.
    if (m_reg.paises().isEmpty())
        m_pais->addItem(paisVisto(v), v.pais);
    for (const PaisGeo& g : m_reg.frecuentes())
        m_pais->addItem(g.nombre, g.iso);
    if (!m_reg.paises().isEmpty()) {
        if (m_pais->count() > 0)
            m_pais->insertSeparator(m_pais->count());
        for (const PaisGeo& g : m_reg.paises())
            m_pais->addItem(g.nombre, g.iso);
    }
    // A frequent country is listed twice with the same code; the search takes the first, the one
    // above the separator.
    elegirDato(*m_pais, v.pais);
}

void SeccionDireccion::llenarPueblos()
{
    const PerfilVenue& v = m_p.perfil();
    const QSignalBlocker quieto(m_pueblo);
    m_pueblo->clear();
    m_pueblo->addItem(L("Escoge…"), QString());
    // A stored town outside the municipalities gets its own entry; without it the picker would
    // show nothing selected.
    if (!v.ciudad.isEmpty() && !municipiosPR().contains(v.ciudad))
        m_pueblo->addItem(v.ciudad, v.ciudad);
    for (const QString& m : municipiosPR())
        m_pueblo->addItem(m, m);
    elegirDato(*m_pueblo, v.ciudad);
}

void SeccionDireccion::llenarZonas()
{
    const PerfilVenue& v = m_p.perfil();
    // With no zone or just one there is nothing to choose, so plain text replaces the picker. It
    // prefers the reply's zone, then the stored name, then the stored id, then a dash.
    const bool fija = m_zonas.size() < 2;
    m_form->setRowVisible(m_zonaFija, fija);
    m_form->setRowVisible(m_zona, !fija);
    if (fija) {
        m_zonaFija->setText(!m_zonas.isEmpty()  ? m_zonas.constFirst().nombre
                            : !v.tzNombre.isEmpty() ? zonaVista(v.tzNombre)
                            : !v.tz.isEmpty()       ? zonaVista(v.tz)
                                                    : QStringLiteral("—"));
        return;
    }
    const QSignalBlocker quieto(m_zona);
    m_zona->clear();
    const bool conocida =
        std::any_of(m_zonas.cbegin(), m_zonas.cend(), [&v](const ZonaGeo& z) { return z.id == v.tz; });
    // A stored zone that the reply does not list stays visible as the first entry.
    if (!v.tz.isEmpty() && !conocida)
        m_zona->addItem(zonaVista(v.tz), v.tz);
    for (const ZonaGeo& z : std::as_const(m_zonas))
        m_zona->addItem(z.id == m_sugerida ? L("%@  (sugerida)", z.nombre) : z.nombre, z.id);
    elegirDato(*m_zona, v.tz);
}

// The form, the region service and the copy can each be destroyed during a wait, so guarded
// pointers are checked after it before any member is read.
QCoro::Task<> SeccionDireccion::cargar(quint64 vuelta)
{
    QPointer<SeccionDireccion> yo(this);
    QPointer<Regiones> reg(&m_reg);
    QPointer<CopiaPerfil> copia(&m_p);
    co_await m_reg.cargarPaises();
    // If ES is asked for as turn 2 and MX as turn 3, the task of turn 2 finds m_vuelta at 3 and
    // stops, here or after the second wait.
    if (!yo || !reg || !copia || vuelta != m_vuelta)
        co_return;
    // Taken by value after the first wait, so the request uses the coordinates of that moment and
    // holds no reference into the copy while it is suspended.
    const PerfilVenue v = m_p.perfil();
    const std::optional<Regiones::Geo> g = co_await m_reg.geo(v.pais, v.lat, v.lng);
    // A reply for a country no longer chosen changes nothing: the task cannot be cancelled.
    if (!yo || !copia || !g || vuelta != m_vuelta)
        co_return;
    // Stored before the copy is changed, because the refresh that follows the change reads both
    // members through llenarZonas().
    m_zonas = g->zonas;
    m_sugerida = g->sugerida;
    const bool conocida =
        std::any_of(m_zonas.cbegin(), m_zonas.cend(), [&](const ZonaGeo& z) { return z.id == m_p->tz; });
    const QString sugerida = m_sugerida;
    const QString moneda = g->moneda;
    m_p.cambiar([&](PerfilVenue& p) {
        p.moneda = moneda;
        // A zone the reply lists is kept as chosen; an empty one, or one left from elsewhere such
        // as America/Bogota among Spain's zones, gives way to the suggestion.
        if (p.tz.isEmpty() || !conocida)
            p.tz = sugerida;
    });
    // The zone rows depend on m_zonas as well as on the profile, so they are refilled here
    // directly, before the signal tells others.
    llenarZonas();
    Q_EMIT zonasCargadas();
}
