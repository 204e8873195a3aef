#pragma once

#include "venues/regiones.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class CopiaPerfil;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

// Where the venue is: country, town (Puerto Rico's municipalities or typed), region, street, time
// zone and map link; the zone-only form keeps the country and the zone, for the DJ's private nights.
// Each time the country changes (and when it is built) the service's zones, suggested zone and
// currency are asked for; only the reply for the country still chosen is used.
class SeccionDireccion : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionDireccion(CopiaPerfil& p, bool soloZona = false, QWidget* parent = nullptr);
    SeccionDireccion(CopiaPerfil& p, bool soloZona, Regiones& reg, QWidget* parent = nullptr);
    ~SeccionDireccion() override;

    bool soloZona() const { return m_soloZona; }
    const QList<ZonaGeo>& zonas() const { return m_zonas; }
    const QString& sugerida() const { return m_sugerida; }

    // The country picker's writer: the town and region go when crossing Puerto Rico either way, the
    // zone is emptied until the new country's reply, the country's name is taken from the lists.
    void cambiarPais(const QString& iso);

    // The example town and region of a country, the prompts of its fields.
    static std::pair<QString, QString> ejemplo(const QString& pais);

    QComboBox* selectorPais() const { return m_pais; }
    QComboBox* selectorPueblo() const { return m_pueblo; }
    QLineEdit* campoCiudad() const { return m_ciudad; }
    QLineEdit* campoRegion() const { return m_region; }
    QLineEdit* campoDireccion() const { return m_direccion; }
    // The zone as a value (fewer than two zones) or as a picker.
    QLabel* zonaFija() const { return m_zonaFija; }
    QComboBox* selectorZona() const { return m_zona; }
    QLabel* notaZona() const { return m_notaZona; }
    QLineEdit* campoMapa() const { return m_mapa; }
    QLabel* notaMapa() const { return m_notaMapa; }

Q_SIGNALS:
    // A reply of the service was applied (zones, suggestion, currency).
    void zonasCargadas();

private:
    void refrescar();
    void llenarPaises();
    void llenarPueblos();
    void llenarZonas();
    QCoro::Task<> cargar(quint64 vuelta);

    CopiaPerfil& m_p;
    bool m_soloZona;
    Regiones& m_reg;
    QList<ZonaGeo> m_zonas;
    QString m_sugerida;
    // The country whose zones were asked for last, and that request's turn: a reply of an earlier
    // turn lands on a country no longer chosen and is dropped.
    QString m_paisPedido;
    bool m_pedido = false;
    quint64 m_vuelta = 0;

    QFormLayout* m_form;
    QComboBox* m_pais;
    QComboBox* m_pueblo;
    QLineEdit* m_ciudad;
    QLineEdit* m_region;
    QLineEdit* m_direccion;
    QLabel* m_zonaFija;
    QComboBox* m_zona;
    QLabel* m_notaZona;
    QLineEdit* m_mapa;
    QLabel* m_notaMapa;
};
