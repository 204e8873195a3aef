#pragma once

#include "venues/perfilvenue.h"
#include "venues/vistas/hojamarco.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

class Avisos;
class Cuenta;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class Venues;

// The sheet with what one night of a venue gave (people, requests, karaokes, tips, the most asked
// songs, the busiest hours) and the private link its owner sees the figures through. The service
// computes everything; the sheet asks for one night and formats the reply. Nothing is kept between
// openings.
class VistaInformeNoche : public HojaMarco
{
    Q_OBJECT
public:
    static constexpr int kAncho = 640;
    static constexpr int kAlto = 620;
    // The busiest hour's bar.
    static constexpr double kLargoBarra = 260;

    explicit VistaInformeNoche(const PerfilVenue& p, QWidget* parent = nullptr);
    VistaInformeNoche(const PerfilVenue& p, Cuenta& cuenta, Venues& venues, Avisos& avisos, QWidget* parent = nullptr);
    ~VistaInformeNoche() override;

    const PerfilVenue& perfil() const { return m_p; }
    const QStringList& noches() const { return m_noches; }
    const QString& noche() const { return m_noche; }
    const QJsonObject& inf() const { return m_inf; }
    const QString& enlace() const { return m_enlace; }
    bool propinas() const { return m_propinas; }
    bool cargando() const { return m_cargando; }

    // Asks again for the report of the night picked.
    void cargar();
    // What the picker does: shows another night.
    void elegirNoche(const QString& noche);
    // What the switch does: the owner's page shows the tips, or not.
    void ponerPropinas(bool si);
    void crearEnlace();
    void cambiarEnlace();
    void copiarEnlace();
    void abrirEnlace();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void construir();
    QWidget* seccionDueno(QWidget* padre);
    void verTodo();
    void verInforme();
    void guardarDueno(const QJsonObject& datos, const QJsonObject& extra, bool esSwitch);
    static QCoro::Task<> pedir(QPointer<VistaInformeNoche> yo, Cuenta& cuenta, quint64 turno, QString perfil,
                               QString noche);
    static QCoro::Task<> guardar(QPointer<VistaInformeNoche> yo, Venues& venues, Avisos& avisos, QString perfil,
                                 QJsonObject datos, QJsonObject extra, bool esSwitch, bool antes);

    PerfilVenue m_p;
    Cuenta& m_cuenta;
    Venues& m_venues;
    Avisos& m_avisos;

    QStringList m_noches;
    QString m_noche;
    QJsonObject m_inf;
    QString m_enlace;
    bool m_propinas = false;
    bool m_cargando = true;
    // Moves with every load: only the newest one's reply is applied, so the night picked last is
    // the one that stays, however the replies arrive.
    quint64 m_turno = 0;
    // The newest load when the DJ last clicked the switch.
    quint64 m_turnoPropinas = 0;

    QLabel* m_tituloNoche;
    QComboBox* m_picker;
    QStackedWidget* m_paginas;
    QScrollArea* m_desliza;
    QWidget* m_informe = nullptr;
    QVBoxLayout* m_forma;
    QCheckBox* m_switch;
    QLabel* m_enlaceTexto;
    QWidget* m_botonesEnlace;
    QPushButton* m_crear;
};
