#pragma once

#include "base/vecino.h"
#include "venues/perfilvenue.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AsistenteVenue;
class Avisos;
class CargadorImagenes;
class Catalogo;
class EditorVenue;
class Hoja;
class Perfil;
class Regiones;
class QDialog;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Venues;

// The night report of one profile, a sheet over the requests screen.
class HojaInformeNoche
{
public:
    virtual ~HojaInformeNoche() = default;
    virtual QDialog* crear(const PerfilVenue& perfil, QWidget* padre) = 0;
};

// What the venue picker opens that the night screens lend: until they connect, their buttons wait
// disabled.
struct VecinosSelectorVenue
{
    static VecinosSelectorVenue& shared();

    Vecino<HojaInformeNoche> informe{"SelectorVenue.informe", Parte::tarjetaDJ};
    Vecino<Hoja> clientes{"SelectorVenue.clientes", Parte::tarjetaDJ};
    Vecino<Hoja> fans{"SelectorVenue.fans", Parte::tarjetaDJ};
};

// The requests screen's "📍 Estoy en:" block: the venue menu (switch, new, edit), the night on, the
// audience, the unfinished steps, the schedule, the night screens and the customers just arrived.
// Shows only what the venue model holds; every change goes through it. Which sheet is open is its
// only state.
class SelectorVenue : public QWidget
{
    Q_OBJECT
public:
    // What the editor's sections need besides the venue model.
    struct Modelos
    {
        Venues& venues;
        Regiones& regiones;
        Catalogo& catalogo;
        Avisos& avisos;
        // The DJ, whom the page preview names.
        Perfil& dj;
        // The program's image loader when none.
        CargadorImagenes* cargador = nullptr;
    };

    explicit SelectorVenue(QWidget* parent = nullptr);
    SelectorVenue(const Modelos& m, VecinosSelectorVenue& vecinos, QWidget* parent = nullptr);
    ~SelectorVenue() override;

    // Arrivals younger than three hours at `ahora` (seconds since 1970), the first three in order.
    static QList<Llegada> recientes(const QList<Llegada>& llegadas, qint64 ahora);

    QToolButton* menuVenue() const { return m_menu; }
    // The profile whose editor is open.
    const std::optional<PerfilVenue>& editando() const { return m_editando; }
    QDialog* hojaAbierta() const { return m_hoja; }

    // The editor on a copy of `perfil` (one sheet at a time, over the window), or the set-up wizard
    // afresh.
    void editar(const PerfilVenue& perfil);
    void nuevo();
    EditorVenue* editor() const;
    AsistenteVenue* asistente() const;
    // Draws again from the model and the program clock.
    void refrescar();

private:
    void armarMenu();
    void abrir(std::function<QDialog*(QWidget*)> fabrica);
    QCoro::Task<> vigilarLlegadas();

    Modelos m_m;
    Venues& m_v;
    VecinosSelectorVenue& m_vecinos;
    std::optional<PerfilVenue> m_editando;
    QPointer<QDialog> m_hoja;
    bool m_pendiente = false;

    QToolButton* m_menu;
    QLabel* m_noche;
    QLabel* m_conectados;
    QPushButton* m_completar;
    QLabel* m_horario;
    QPushButton* m_informe;
    QPushButton* m_clientes;
    QPushButton* m_fans;
    QWidget* m_llegadas;
    QVBoxLayout* m_filasLlegadas;
    QList<Llegada> m_mostradas;
};
