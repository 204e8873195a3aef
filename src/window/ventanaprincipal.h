#pragma once

#include "pantallas.h"
#include "records/seccion.h"
#include "vecinosventana.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccesoAdmin;
class BarraLateral;
class CampoBuscar;
class Catalogo;
class ColumnaDetalle;
class Cuenta;
class Descargas;
class Navegacion;
class Perfil;
class Red;
class VentanaCompleta;

// The main window's content. It shows the sign-in screen while nobody is signed in, the companion
// while companion mode is on, and otherwise the full window; it keeps the window's own state (the
// search text, a crate waiting for confirmation, the beta notice) across those modes, and shows the
// service-message and plugin sheets in every mode. It owns no model.
class VentanaPrincipal : public QWidget
{
    Q_OBJECT
public:
    enum class Modo { fuera, companero, completa };

    // The member's footer is made on `perfil`, `admin`, `nav` and `cuenta`.
    explicit VentanaPrincipal(Cuenta& cuenta, Perfil& perfil, Catalogo& cat, Descargas& dl, Navegacion& nav,
                              AccesoAdmin& admin, Red& red, EstadoVecinos& estado = EstadoVecinos::shared(),
                              VecinosVentana& vecinos = VecinosVentana::shared(), QWidget* parent = nullptr);
    // On the program's shared models.
    explicit VentanaPrincipal(QWidget* parent = nullptr);
    ~VentanaPrincipal() override;

    Modo modo() const { return m_modo; }
    QWidget* contenido() const { return m_contenido; }
    // The full window while it is shown.
    VentanaCompleta* completa() const;

    // The window state.
    TextoBusqueda& q() { return m_q; }
    const std::optional<CarpetaPool>& porBorrar() const { return m_porBorrar; }
    void setPorBorrar(const std::optional<CarpetaPool>& c);
    bool verBeta() const { return m_verBeta; }
    void setVerBeta(bool v);

    // How long the beta notice waits after the full window comes on screen, and between looks at
    // the language question.
    static constexpr std::chrono::milliseconds kEsperaBeta{2500};
    static constexpr std::chrono::milliseconds kPasoBeta{500};

Q_SIGNALS:
    void modoChanged();
    void porBorrarChanged();
    void verBetaChanged();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    friend class VentanaCompleta;
    void elegirModo();
    void seguirMensaje();
    void seguirPlugin();
    // A notice that opens by itself (the service's message, the beta notice) waits while one of the
    // window's sheets or alerts is open, one thing at a time: true when it must wait, and then
    // `seguir` runs again once that one has closed.
    bool esperarTurno(QObject* contexto, std::function<void()> seguir);
    // Reads a link of the search field: a song becomes a search for it, anything else opens the
    // import with the link. Only the read whose text is still in the field and whose `dueno` still
    // lives acts; it outlives the full window.
    static QCoro::Task<> leerEnlace(QPointer<VentanaPrincipal> ventana, QString enlace, QString inicial,
                                    QPointer<QObject> dueno);

    Cuenta& m_cuenta;
    Perfil& m_perfil;
    Catalogo& m_cat;
    Descargas& m_dl;
    Navegacion& m_nav;
    AccesoAdmin& m_admin;
    Red& m_red;
    EstadoVecinos& m_estado;
    VecinosVentana& m_vecinos;

    TextoBusqueda m_q;
    std::optional<CarpetaPool> m_porBorrar;
    bool m_verBeta = false;

    Modo m_modo = Modo::fuera;
    bool m_hayModo = false;
    QPointer<QWidget> m_contenido;
    // Contents that left the window and wait for the end of the event that changed the mode.
    std::vector<QPointer<QWidget>> m_salientes;
    QPointer<QDialog> m_hojaMensaje;
    QPointer<QDialog> m_hojaPlugin;
};

// The full window: the toolbar, the sidebar split (or the set builder's body in the Ostrial edition)
// over the player bar, the floating note, the window-wide sheets and alerts, the search reactions and
// the start-up loads. Made anew each time it comes back, so its loads run at every appearance.
class VentanaCompleta : public QWidget
{
    Q_OBJECT
public:
    explicit VentanaCompleta(VentanaPrincipal& ventana, QWidget* parent = nullptr);
    ~VentanaCompleta() override;

    CampoBuscar* campo() const { return m_campo; }
    BarraLateral* barra() const { return m_barra; }
    ColumnaDetalle* columna() const { return m_columna; }
    // The open alerts, for tests and screenshots.
    QMessageBox* alertaAviso() const { return m_aviso; }
    QMessageBox* alertaBeta() const { return m_beta; }
    QMessageBox* confirmacion() const { return m_confirmacion; }
    // The open sheet of a navigation flag, by its name ("importando", "comentando", ...).
    QDialog* hoja(const QString& bandera) const;
    // It leaves the window (the mode changed): its alerts and sheets close now, and what it still
    // waits for lands nowhere, though the object itself may last until the event that changed the
    // mode is over.
    void retirar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    struct HojaDeBandera;
    // Still the window's content: what its waits bring is for it.
    static bool vigente(const QPointer<VentanaCompleta>& yo) { return yo && !yo->m_retirada; }
    QWidget* construirBarraHerramientas();
    void atarHojas();
    void alCambiarTexto(const QString& texto);
    // Reads the link now in the field, ending the read of an older text.
    void leerEnlaceAhora();
    QCoro::Task<> leerTrasPausa(quint64 generacion);
    void alPedirTexto();
    void seguirAviso();
    void seguirBeta();
    void seguirPorBorrar();
    void arrancarCargas();
    void arrancarCargasDeCuenta();

    QCoro::Task<> cargarCatalogo();
    QCoro::Task<> cargarMiembro(quint64 generacion);
    QCoro::Task<> comprobarAdmin(quint64 generacion);
    QCoro::Task<> esperarBeta();

    VentanaPrincipal& m_ventana;
    CampoBuscar* m_campo = nullptr;
    BarraLateral* m_barra = nullptr;
    ColumnaDetalle* m_columna = nullptr;
    QPointer<QMessageBox> m_aviso;
    QPointer<QMessageBox> m_beta;
    QPointer<QMessageBox> m_confirmacion;
    bool m_retirada = false;
    std::vector<std::unique_ptr<HojaDeBandera>> m_hojas;
    bool m_cargado = false;
    quint64 m_generacion = 0;
    // The field's text as last seen, to tell a paste from a key.
    QString m_textoVisto;
    // Each text of the field; a pause or read of an older one does nothing.
    quint64 m_genTexto = 0;
    // A link in the field waits for the typing pause, Return or a paste to be read.
    bool m_enlacePendiente = false;
    // Owns the running read of a link: destroyed, it ends the read and its engine run.
    std::unique_ptr<QObject> m_lecturaEnlace;
};
