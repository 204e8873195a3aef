/*
 * Exercises the country and zone service and the address section against fake services whose
 * replies a test can set, refuse with an error code or hold back. Before a test runs, init builds
 * fresh fakes and a new Regiones, and listas fills in the default replies. Section tests usually
 * load the country lists with cargar, build a host window with anfitrion, change something and
 * read the result from the host's profile. Replies arrive through the event loop, so their effects
 * are checked after waiting for a signal, a count or a short time. cleanup lets held requests
 * finish before it tears the objects down.
 */
#include "banco_venues.h"

#include "support/anfitrion_seccion.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/plazos.h"
#include "app/idioma.h"
#include "venues/regiones.h"
#include "venues/vistas/secciondireccion.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Decodes as UTF-8, which the accented names, the "…" and the "—" in the expected texts depend on.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

QJsonObject pais(const char* iso, const char* nombre)
{
    return {{s("iso"), s(iso)}, {s("nombre"), s(nombre)}};
}

QJsonObject zona(const char* id, const char* nombre)
{
    return {{s("id"), s(id)}, {s("nombre"), s(nombre)}};
}

// Keeps the order of the list, so a comparison with the result checks the order of the countries
// as well as their presence.
QStringList isos(const QList<PaisGeo>& l)
{
    QStringList r;
    for (const PaisGeo& p : l)
        r << p.iso;
    return r;
}

QStringList textos(const QComboBox& c)
{
    QStringList r;
    for (int i = 0; i < c.count(); ++i)
        r << c.itemText(i);
    return r;
}

// Whatever the country, the profile gets Florida, the New York zone and the same coordinates, so
// for a country other than the US the stored zone is one its reply does not list. paisNombre holds
// the bare code on purpose of the checks: when a test later sees "México", the name cannot have
// come from this profile.
PerfilVenue enPais(const char* iso, const char* ciudad = "Orlando")
{
    PerfilVenue p;
    p.nombre = s("Café Sol");
    p.pais = s(iso);
    p.paisNombre = s(iso);
    p.ciudad = s(ciudad);
    p.region = s("Florida");
    p.tz = s("America/New_York");
    p.lat = s("28.5");
    p.lng = s("-81.4");
    return p;
}

} // namespace

// The service's countries and zones against the fake service, and the address section over a host's
// copy: the country change, the reply that lands for it (or for a country no longer chosen), the
// town of Puerto Rico, the zone picker and the zone-only form.
class TstRegiones : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // These are declared in the order they depend on each other, since m_reg is built on the
    // account inside m_b. Members are destroyed in reverse order, and cleanup resets them in that
    // same reverse order.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    std::unique_ptr<Regiones> m_reg;

    // Sets the default replies, which a test may override afterwards through geoDe, cuerpoDe or
    // codigoDe. Colombia is in the country list but gets no zones here; the tests that need a
    // reply for it insert their own.
    void listas()
    {
        m_perfiles->paises = QJsonArray{pais("ES", "España"), pais("MX", "México"), pais("PR", "Puerto Rico"),
                                        pais("US", "Estados Unidos"), pais("CO", "Colombia")};
        // Puerto Rico comes before the United States here although the frequent codes could come
        // in any order; cambioDePais expects the picker to start with these two in this order.
        m_perfiles->frecuentes = QJsonArray{s("PR"), s("US")};
        m_perfiles->geoDe.insert(s("US"), {{s("zonas"), QJsonArray{zona("America/New_York", "Nueva York"),
                                                                   zona("America/Chicago", "Chicago")}},
                                           {s("sugerida"), s("America/New_York")},
                                           {s("moneda"), s("USD")}});
        m_perfiles->geoDe.insert(s("MX"), {{s("zonas"), QJsonArray{zona("America/Mexico_City", "Ciudad de México"),
                                                                   zona("America/Tijuana", "Tijuana")}},
                                           {s("sugerida"), s("America/Mexico_City")},
                                           {s("moneda"), s("MXN")}});
        m_perfiles->geoDe.insert(s("ES"), {{s("zonas"), QJsonArray{zona("Europe/Madrid", "Madrid"),
                                                                   zona("Atlantic/Canary", "Canarias")}},
                                           {s("sugerida"), s("Europe/Madrid")},
                                           {s("moneda"), s("EUR")}});
        // A single zone makes the section show a fixed label instead of a picker, which
        // zonaHoraria relies on.
        m_perfiles->geoDe.insert(s("PR"), {{s("zonas"), QJsonArray{zona("America/Puerto_Rico", "Puerto Rico")}},
                                           {s("sugerida"), s("America/Puerto_Rico")},
                                           {s("moneda"), s("USD")}});
    }
    // True means that the task ended within ten seconds, not that the lists arrived: after a 500
    // it still returns true, and paises() is empty.
    bool cargar() { return prueba::terminar(m_reg->cargarPaises(), 10'000); }
    // Two levels of optional are folded into one here. The outer one is empty when the task does
    // not end in time, the inner one when the request fails, and the caller gets nullopt for both.
    std::optional<Regiones::Geo> geo(const char* p, const char* lat = "", const char* lng = "")
    {
        const auto r = prueba::terminar(m_reg->geo(s(p), s(lat), s(lng)), 10'000);
        return r ? *r : std::nullopt;
    }
    // A host with the address section over `perfil`, its first reply applied.
    std::unique_ptr<AnfitrionSeccion> anfitrion(const PerfilVenue& perfil, bool soloZona = false)
    {
        auto a = std::make_unique<AnfitrionSeccion>(perfil, s("Dirección"));
        // The section edits the host's copy of the profile, so tests read its changes through
        // a->perfil(). It must end up among the host's children, because seccion() looks it up
        // with findChild.
        auto* seccion = new SeccionDireccion(a->copia, soloZona, *m_reg);
        // The spy exists before the section is placed and shown, so a zonasCargadas emitted during
        // either step is still recorded.
        QSignalSpy listo(seccion, &SeccionDireccion::zonasCargadas);
        a->poner(seccion);
        a->show();
        // Without a first reply the caller gets a null pointer, which it has to check before
        // calling seccion() on the host.
        if (!listo.wait(prueba::kPlazoCuelgue))
            return nullptr;
        return a;
    }
    static SeccionDireccion& seccion(AnfitrionSeccion& a) { return *a.findChild<SeccionDireccion*>(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // Fills the four pointers passed to it. It must come before the next two steps, as
        // Regiones needs the account in m_b and listas writes into m_perfiles.
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        m_reg = std::make_unique<Regiones>(m_b->k.b.cuenta);
        listas();
    }
    void cleanup()
    {
        // Holding is switched off before the release, so that a request arriving during the
        // teardown is not held in its turn.
        m_perfiles->retenerGeo = false;
        m_servicio.soltarRetenidas();
        // Waits until the four request slots are free again, so no request is still running when
        // the objects below are destroyed, and none takes a slot from the next test.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_reg.reset();
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // The country lists as the service sends them: the frequent ones split out in the order of
    // their codes, malformed entries and unknown codes skipped.
    void listasDePaises_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QStringList>("frecuentes");
        QTest::addColumn<QStringList>("paises");
        QTest::newRow("sin frecuentes") << QByteArray(R"({"paises":[{"iso":"ES","nombre":"España"},{"iso":"PR","nombre":"Puerto Rico"}]})")
                                        << QStringList{} << QStringList{s("ES"), s("PR")};
        // "US", "XX", "PR" becomes US and PR: XX matches no country sent and is dropped, and the
        // order follows the codes, not the country list. Spain, which is not named as frequent, is
        // what remains in paises().
        QTest::newRow("frecuentes en su orden")
            << QByteArray(R"({"paises":[{"iso":"ES","nombre":"España"},{"iso":"PR","nombre":"Puerto Rico"},{"iso":"US","nombre":"EE. UU."}],"frecuentes":["US","XX","PR"]})")
            << QStringList{s("US"), s("PR")} << QStringList{s("ES")};
        // An entry needs both iso and nombre as text, so Spain without a name, the bare 7 and the
        // entry with a numeric iso drop out. The text "MX" in place of a list marks nothing as
        // frequent, and Mexico stays among the ordinary countries.
        QTest::newRow("entradas rotas") << QByteArray(R"({"paises":[{"iso":"ES"},7,{"iso":"MX","nombre":"México"},{"iso":1,"nombre":"x"}],"frecuentes":"MX"})")
                                        << QStringList{} << QStringList{s("MX")};
        // Inside a proper list a bad element costs only itself: the 1 is skipped and "MX" still
        // moves Mexico to the frequent ones, which leaves the ordinary list empty.
        QTest::newRow("frecuentes no texto") << QByteArray(R"({"paises":[{"iso":"MX","nombre":"México"}],"frecuentes":[1,"MX"]})")
                                             << QStringList{s("MX")} << QStringList{};
    }
    void listasDePaises()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QStringList, frecuentes);
        QFETCH(QStringList, paises);
        // Replaces the whole body of the geo reply, so the lists set by listas play no part in
        // these rows.
        m_perfiles->cuerpoDe.insert(s("geo"), respuesta);
        QSignalSpy f(m_reg.get(), &Regiones::frecuentesChanged);
        QVERIFY(cargar());
        QCOMPARE(isos(m_reg->frecuentes()), frecuentes);
        QCOMPARE(isos(m_reg->paises()), paises);
        // One notification per load, also in the rows where the frequent list ends up empty.
        QCOMPARE(f.size(), 1);
        const PeticionRecibida p = m_perfiles->geos().constLast();
        QCOMPARE(p.formulario, (QList<QPair<QString, QString>>{{s("paises"), s("1")}}));
    }

    // Asked once per run after a success, again after a failure, once for calls that overlap.
    void unaVezPorProceso()
    {
        // A refused load ends normally, leaves the lists empty and clears cargando(). nombre()
        // then falls back to the code it was given.
        m_perfiles->codigoDe.insert(s("geo"), 500);
        QVERIFY(cargar());
        QVERIFY(m_reg->paises().isEmpty());
        QVERIFY(!m_reg->cargando());
        QCOMPARE(m_reg->nombre(s("MX")), s("MX"));
        m_perfiles->codigoDe.remove(s("geo"));

        // With the reply held, the first call stays in flight while the second is made. The second
        // must be ready at once without sending anything, so the total reaches 2: the refused
        // request above and this one.
        m_perfiles->retenerGeo = true;
        QCoro::Task<> a = m_reg->cargarPaises();
        QCoro::Task<> b = m_reg->cargarPaises();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(m_reg->cargando());
        QVERIFY(b.isReady());
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(a)));
        QCOMPARE(m_perfiles->geos().size(), 2);
        QCOMPARE(m_reg->nombre(s("MX")), s("México"));
        QCOMPARE(m_reg->nombre(s("PR")), s("Puerto Rico"));
        QCOMPARE(m_reg->nombre(s("ZZ")), s("ZZ"));

        // The lists are already there, so this call sends nothing and the count stays at 2.
        QVERIFY(cargar());
        QCOMPARE(m_perfiles->geos().size(), 2);
    }

    // A country's zones: in the reply's order, nameless ones named by their id, those without an id
    // skipped; "USD" without a currency; nothing at all when the request fails.
    void zonasDeUnPais()
    {
        // Covers the three kinds of entry: Bogotá has no name and takes its id, the entry with
        // only a name is dropped, and the last is complete. The reply has neither sugerida nor
        // moneda, hence the empty suggestion and "USD" below.
        m_perfiles->geoDe.insert(s("CO"), {{s("zonas"), QJsonArray{QJsonObject{{s("id"), s("America/Bogota")}},
                                                                   QJsonObject{{s("nombre"), s("sin id")}},
                                                                   zona("X/Y", "Equis")}},
                                           {s("ciudades"), QJsonArray{s("Medellín"), s("Cali")}}});
        const auto g = geo("CO", "6.2", "-75.5");
        QVERIFY(g);
        QCOMPARE(g->zonas, (QList<ZonaGeo>{{s("America/Bogota"), s("America/Bogota")}, {s("X/Y"), s("Equis")}}));
        QCOMPARE(g->sugerida, QString());
        QCOMPARE(g->moneda, s("USD"));
        QCOMPARE(g->ciudades, (QStringList{s("Medellín"), s("Cali")}));
        QCOMPARE(m_perfiles->geos().constLast().formulario,
                 (QList<QPair<QString, QString>>{{s("pais"), s("CO")}, {s("lat"), s("6.2")}, {s("lng"), s("-75.5")}}));

        // The error code overrides the reply set above for the same country, and the result is
        // nullopt rather than an empty Geo.
        m_perfiles->codigoDe.insert(s("geo"), 503);
        QVERIFY(!geo("CO"));
    }

    // The set has the same size as the list, which rules out duplicates. pueblosDePuertoRico
    // builds its expected counts on these 78 names and on Adjuntas being the first.
    void municipios()
    {
        const QStringList& m = municipiosPR();
        QCOMPARE(m.size(), 78);
        QCOMPARE(m.constFirst(), s("Adjuntas"));
        QCOMPARE(m.constLast(), s("Yauco"));
        QVERIFY(m.contains(s("Mayagüez")));
        QVERIFY(m.contains(s("Juana Díaz")));
        QCOMPARE(QSet<QString>(m.cbegin(), m.cend()).size(), 78);
    }

    // US to MX: town and region stay, the zone empties at once and the name comes from the lists;
    // the reply brings the suggested zone and the currency.
    void cambioDePais()
    {
        // The lists have to be loaded before the change, because the new country's name is taken
        // from them while its zones are still on the way.
        QVERIFY(cargar());
        auto a = anfitrion(enPais("US"));
        QVERIFY(a);
        SeccionDireccion& d = seccion(*a);
        QCOMPARE(a->perfil().tz, s("America/New_York"));
        QCOMPARE(textos(*d.selectorPais()).mid(0, 2), (QStringList{s("Puerto Rico"), s("Estados Unidos")}));

        m_perfiles->retenerGeo = true;
        const int i = d.selectorPais()->findData(s("MX"));
        QVERIFY(i >= 0);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test emits the signal itself to stand for that choice.
        d.selectorPais()->setCurrentIndex(i);
        Q_EMIT d.selectorPais()->activated(i);
        QCOMPARE(a->perfil().pais, s("MX"));
        QCOMPARE(a->perfil().paisNombre, s("México"));
        QCOMPARE(a->perfil().ciudad, s("Orlando"));
        QCOMPARE(a->perfil().region, s("Florida"));
        QCOMPARE(a->perfil().tz, QString());
        // The currency is not emptied with the zone: USD stays until the held reply brings MXN.
        QCOMPARE(a->perfil().moneda, s("USD"));

        QSignalSpy listo(&d, &SeccionDireccion::zonasCargadas);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_servicio.soltarRetenidas();
        QVERIFY(listo.wait(prueba::kPlazoCuelgue));
        QCOMPARE(a->perfil().tz, s("America/Mexico_City"));
        QCOMPARE(a->perfil().moneda, s("MXN"));
        // The request carries the coordinates stored in the profile, even though they belong to
        // the former country.
        QCOMPARE(m_perfiles->geos().constLast().formulario,
                 (QList<QPair<QString, QString>>{{s("pais"), s("MX")}, {s("lat"), s("28.5")}, {s("lng"), s("-81.4")}}));
        QCOMPARE(d.campoCiudad()->placeholderText(), s("Guadalajara"));
        QCOMPARE(d.campoRegion()->placeholderText(), s("Jalisco"));

        // The same country again: nothing changes, nothing is asked.
        const int pedidas = m_perfiles->geos().size();
        // The host's count of changes is taken once the reply has been applied, and the short wait
        // gives a stray change or request time to show up.
        const int cambios = a->cambios;
        d.cambiarPais(s("MX"));
        QTest::qWait(50);
        QTRY_COMPARE(a->cambios, cambios);
        QCOMPARE(m_perfiles->geos().size(), pedidas);
    }

    // Crossing Puerto Rico either way empties the town and region too.
    void cruzarPuertoRico_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hacia");
        QTest::addColumn<bool>("vacia");
        QTest::newRow("PR a US") << s("PR") << s("US") << true;
        QTest::newRow("US a PR") << s("US") << s("PR") << true;
        QTest::newRow("US a ES") << s("US") << s("ES") << false;
    }
    void cruzarPuertoRico()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hacia);
        QFETCH(bool, vacia);
        QVERIFY(cargar());
        // The temporary byte array lives until the end of this statement, and enPais copies its
        // text into QStrings, so the pointer does not outlive its data.
        auto a = anfitrion(enPais(desde.toLatin1().constData(), "Ponce"));
        QVERIFY(a);
        // The checks follow at once, without waiting for the zones: the town, the region and the
        // choice between picker and text field depend on the country alone.
        seccion(*a).cambiarPais(hacia);
        QCOMPARE(a->perfil().ciudad.isEmpty(), vacia);
        QCOMPARE(a->perfil().region.isEmpty(), vacia);
        QCOMPARE(a->perfil().pais, hacia);
        // isVisibleTo asks whether the widget would show along with the host, so the result does
        // not depend on the window really being on screen.
        QCOMPARE(seccion(*a).selectorPueblo()->isVisibleTo(a.get()), hacia == s("PR"));
        QCOMPARE(seccion(*a).campoCiudad()->isVisibleTo(a.get()), hacia != s("PR"));
    }

    // A reply held for a country no longer chosen changes nothing; the one for the country chosen
    // now does.
    void respuestaDeOtroPais()
    {
        QVERIFY(cargar());
        auto a = anfitrion(enPais("US"));
        QVERIFY(a);
        SeccionDireccion& d = seccion(*a);
        // Holding starts after anfitrion has had its first reply. From here the requests for
        // Mexico and then Spain pile up in a known order.
        m_perfiles->retenerGeo = true;
        d.cambiarPais(s("MX"));
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        d.cambiarPais(s("ES"));
        QTRY_COMPARE(m_servicio.retenidas(), 2);
        // Lets one held request go, the one for Mexico. No signal announces that a reply was
        // ignored, so a fixed wait has to do, after which the zone is still empty and the
        // suggestion is still that of the US.
        m_servicio.soltarRetenidas(1);
        QTest::qWait(200);
        QCOMPARE(a->perfil().tz, QString());
        QCOMPARE(a->perfil().moneda, s("USD"));
        QCOMPARE(d.sugerida(), s("America/New_York"));
        // Made after the reply for Mexico has been dealt with, so the wait below is satisfied by
        // the one for Spain.
        QSignalSpy listo(&d, &SeccionDireccion::zonasCargadas);
        m_servicio.soltarRetenidas();
        QVERIFY(listo.wait(prueba::kPlazoCuelgue));
        QCOMPARE(a->perfil().tz, s("Europe/Madrid"));
        QCOMPARE(a->perfil().moneda, s("EUR"));
    }

    // A failed zones request keeps what was there: after a change the zone stays empty.
    void zonasFallidas()
    {
        QVERIFY(cargar());
        auto a = anfitrion(enPais("US"));
        QVERIFY(a);
        // Set after the first load succeeded, so the section already holds the two US zones. They
        // are still listed after the failure, although the profile now says Mexico and has no
        // zone.
        m_perfiles->codigoDe.insert(s("geo"), 500);
        seccion(*a).cambiarPais(s("MX"));
        QTRY_COMPARE(m_perfiles->geos().constLast().campo(s("pais")), s("MX"));
        QTest::qWait(200);
        QCOMPARE(a->perfil().tz, QString());
        QCOMPARE(a->perfil().moneda, s("USD"));
        QCOMPARE(seccion(*a).zonas().size(), 2);
        QCOMPARE(seccion(*a).zonas().constFirst().id, s("America/New_York"));
    }

    // The zone: a value below two zones ("—" with nothing known), else a picker where only the
    // suggested zone is marked; a stored zone the reply does not list gives way to the suggestion.
    void zonaHoraria()
    {
        QVERIFY(cargar());
        PerfilVenue pr = enPais("PR", "Ponce");
        // Paris is not among Puerto Rico's zones, so the first reply replaces it with the
        // suggested America/Puerto_Rico.
        pr.tz = s("Europe/Paris");
        auto a = anfitrion(pr);
        QVERIFY(a);
        SeccionDireccion& d = seccion(*a);
        QCOMPARE(a->perfil().tz, s("America/Puerto_Rico"));
        QVERIFY(d.zonaFija()->isVisibleTo(a.get()));
        QVERIFY(!d.selectorZona()->isVisibleTo(a.get()));
        QCOMPARE(d.zonaFija()->text(), s("Puerto Rico"));

        // An empty reply is a success without zones, unlike a refused request: it clears the list
        // that was there, and the label falls back to "—".
        m_perfiles->geoDe.insert(s("CO"), {});
        d.cambiarPais(s("CO"));
        QTRY_COMPARE(m_perfiles->geos().constLast().campo(s("pais")), s("CO"));
        QTRY_VERIFY(d.zonas().isEmpty());
        QCOMPARE(d.zonaFija()->text(), s("—"));

        QSignalSpy listo(&d, &SeccionDireccion::zonasCargadas);
        d.cambiarPais(s("US"));
        QVERIFY(listo.wait(prueba::kPlazoCuelgue));
        QVERIFY(d.selectorZona()->isVisibleTo(a.get()));
        QCOMPARE(textos(*d.selectorZona()), (QStringList{s("Nueva York  (sugerida)"), s("Chicago")}));
        QCOMPARE(d.selectorZona()->currentData().toString(), s("America/New_York"));
        // Emitting the signal does not move the current index, which is still 0, so Chicago can be
        // reached only through the index passed along.
        Q_EMIT d.selectorZona()->activated(1);
        QCOMPARE(a->perfil().tz, s("America/Chicago"));
    }

    // Puerto Rico's town is picked: "Escoge…", then a stored town that is no municipality, then the
    // 78 names.
    void pueblosDePuertoRico()
    {
        QVERIFY(cargar());
        auto a = anfitrion(enPais("PR", "Santurce"));
        QVERIFY(a);
        QComboBox& c = *seccion(*a).selectorPueblo();
        // "Escoge…", the stored Santurce and the 78 municipalities make 80. Once Ponce is picked
        // the extra entry is gone and 79 remain.
        QCOMPARE(c.count(), 80);
        QCOMPARE(c.itemText(0), s("Escoge…"));
        QCOMPARE(c.itemText(1), s("Santurce"));
        QCOMPARE(c.itemText(2), s("Adjuntas"));
        QCOMPARE(c.currentIndex(), 1);
        const int ponce = c.findData(s("Ponce"));
        Q_EMIT c.activated(ponce);
        QCOMPARE(a->perfil().ciudad, s("Ponce"));
        QCOMPARE(c.count(), 79);
        QCOMPARE(c.currentText(), s("Ponce"));
        prueba::captura(*a, s("venues_direccion_pr.png"));
    }

    // The zone-only form: the country, the zone and the private nights' caption.
    void soloZona()
    {
        QVERIFY(cargar());
        PerfilVenue yo = enPais("US");
        yo.venue = false;
        auto a = anfitrion(yo, true);
        QVERIFY(a);
        SeccionDireccion& d = seccion(*a);
        // The getters return different widget types, and a braced list in a range-for needs a
        // single one, hence the casts to QWidget*.
        for (QWidget* w : {static_cast<QWidget*>(d.selectorPueblo()), static_cast<QWidget*>(d.campoCiudad()),
                           static_cast<QWidget*>(d.campoRegion()), static_cast<QWidget*>(d.campoDireccion()),
                           static_cast<QWidget*>(d.campoMapa()), static_cast<QWidget*>(d.notaMapa())})
            QVERIFY(!w->isVisibleTo(a.get()));
        QVERIFY(d.selectorPais()->isVisibleTo(a.get()));
        QVERIFY(d.selectorZona()->isVisibleTo(a.get()));
        QCOMPARE(d.notaZona()->text(), s("Las horas de tus noches privadas son la hora de esta zona."));
        prueba::captura(*a, s("venues_direccion_yo.png"));
    }

    // The map's caption: the coordinates when there are some, else how they are filled in.
    void mapa()
    {
        QVERIFY(cargar());
        auto a = anfitrion(enPais("ES", "Madrid"));
        QVERIFY(a);
        SeccionDireccion& d = seccion(*a);
        QCOMPARE(d.notaMapa()->text(), s("📍 Coordenadas: 28.5, -81.4"));
        QTest::keyClicks(d.campoDireccion(), s("Calle Mayor 5"));
        QCOMPARE(a->perfil().direccion, s("Calle Mayor 5"));
        // Clearing the latitude is enough to change the caption, though the longitude is still
        // there. The edit comes from the host and must leave the address typed above in its field.
        a->editar([](PerfilVenue& v) { v.lat.clear(); });
        QVERIFY(d.notaMapa()->text().startsWith(s("Las coordenadas salen solas")));
        QCOMPARE(d.campoDireccion()->text(), s("Calle Mayor 5"));
        prueba::captura(*a, s("venues_direccion_es.png"));
    }

    void nombresDelLugar_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("delServicio");
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("zona");
        const QString automaticaEs = s("automática (la de esta computadora)");
        const QString automaticaEn = s("automatic (this computer's)");
        QTest::newRow("es PR") << s("es") << s("PR") << QString() << s("Puerto Rico") << automaticaEs;
        QTest::newRow("en PR") << s("en") << s("PR") << QString() << s("Puerto Rico") << automaticaEn;
        QTest::newRow("es US") << s("es") << s("US") << QString() << s("Estados Unidos") << automaticaEs;
        QTest::newRow("en US") << s("en") << s("US") << QString() << s("United States") << automaticaEn;
        // A name in the chosen language wins over the one the service stored, so "España" shows as
        // "Spain".
        QTest::newRow("en, nombre del servicio en español") << s("en") << s("ES") << s("España") << s("Spain")
                                                            << automaticaEn;
        // No language has a name for QQ, so the name stored by the service is shown.
        QTest::newRow("código desconocido") << s("es") << s("QQ") << s("Qualquiera") << s("Qualquiera")
                                            << automaticaEs;
    }
    // Without the service's lists the stored country is named in the chosen language, not by its
    // code, and the automatic zone by a word, not the service's "auto".
    void nombresDelLugar()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, iso);
        QFETCH(QString, delServicio);
        // The refusal and the language are set before the section is built, as building and
        // placing it is what sends the requests.
        m_perfiles->codigoDe.insert(s("geo"), 500);
        Idioma& lengua = m_b->k.b.nucleo.idioma;
        lengua.setCodigo(idioma);
        PerfilVenue p = enPais("PR", "Ponce");
        p.pais = iso;
        p.paisNombre = delServicio;
        p.tz = s("auto");
        AnfitrionSeccion a(p);
        auto& d = a.poner(new SeccionDireccion(a.copia, false, *m_reg));
        // Both lists and the zones refused: what shows is the stored profile's own.
        QVERIFY(QTest::qWaitFor([this] { return m_perfiles->geos().size() >= 2; }, prueba::kPlazoCuelgue));
        const QString visto = d.selectorPais()->currentText();
        const QString zona = d.zonaFija()->text();
        // The texts are read first and the language is set back before the checks, because QTEST
        // leaves the function when it fails.
        lengua.setCodigo(s("es"));
        QTEST(visto, "pais");
        QTEST(zona, "zona");
    }

    // Before the lists arrive the picker offers the stored country alone.
    void sinListas()
    {
        m_perfiles->codigoDe.insert(s("geo"), 500);
        PerfilVenue p = enPais("MX");
        p.paisNombre = s("México");
        AnfitrionSeccion a(p);
        auto& d = a.poner(new SeccionDireccion(a.copia, false, *m_reg));
        // Checked before the event loop has run, so no reply can have had a part in it. The same
        // text must remain after both requests have gone out.
        QCOMPARE(textos(*d.selectorPais()), QStringList{s("México")});
        QTRY_VERIFY(m_perfiles->geos().size() >= 2);
        QCOMPARE(textos(*d.selectorPais()), QStringList{s("México")});
        // The New York zone is kept although it is not a Mexican one, since without a reply there
        // is no list to measure it against.
        QCOMPARE(a.perfil().tz, s("America/New_York"));
    }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
VRLN_TEST_MAIN(TstRegiones)
#include "tst_regiones.moc"
