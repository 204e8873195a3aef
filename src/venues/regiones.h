#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class Cuenta;

// A country the venue editor offers.
struct PaisGeo
{
    // The two-letter code as the service sends it ("PR").
    QString iso;
    QString nombre;

    friend bool operator==(const PaisGeo&, const PaisGeo&) = default;
};

// A time zone of a country; `id` is what a venue stores in `tz`.
struct ZonaGeo
{
    QString id;
    QString nombre;

    friend bool operator==(const ZonaGeo&, const ZonaGeo&) = default;
};

// The service's countries, and the zones, suggested zone and currency of one country. Which belong
// to a country is the service's call; this only relays it. The country lists are asked for once per
// run (again only after a failure); the zones every time. Main thread only.
class Regiones : public QObject
{
    Q_OBJECT
public:
    struct Geo
    {
        QList<ZonaGeo> zonas;
        QString sugerida;
        QString moneda;
        QStringList ciudades;
    };

    static Regiones& shared();
    explicit Regiones(Cuenta& cuenta, QObject* parent = nullptr);
    ~Regiones() override;

    // Every country but the frequent ones, in the service's order.
    const QList<PaisGeo>& paises() const { return m_paises; }
    // The countries the service's DJs use most, in the order of its list of codes.
    const QList<PaisGeo>& frecuentes() const { return m_frecuentes; }
    // A country-list request is in flight.
    bool cargando() const { return m_cargando; }

    // Fills the lists once; a call while they are filled or on their way sends nothing and does not
    // wait for the request in flight.
    QCoro::Task<> cargarPaises();
    // The country's name, or the code itself when the lists do not know it.
    QString nombre(const QString& iso) const;
    // The country's zones, suggested zone, currency and towns; nothing when the service did not
    // answer them.
    QCoro::Task<std::optional<Geo>> geo(QString pais, QString lat, QString lng);

    static constexpr const char* kRuta = "/app/peticiones/geo";

Q_SIGNALS:
    void frecuentesChanged();
    void paisesChanged();

private:
    Cuenta& m_cuenta;
    QList<PaisGeo> m_paises;
    QList<PaisGeo> m_frecuentes;
    bool m_cargando = false;
};

// Puerto Rico's 78 municipalities, alphabetically, as written in Spanish: the address section offers
// them in place of a typed town.
const QStringList& municipiosPR();
