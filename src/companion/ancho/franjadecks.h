#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class ArrastreCompa;
class Avisos;
class ColaVDJ;
class EstadoVecinos;
class Latido;
class Modo;
class OjoMirar;
class PlacaSinPuente;
class Preferencias;
class PuenteVDJ;
class QButtonGroup;
class QHBoxLayout;
class QLabel;

class QPushButton;
class QToolButton;
class QVariantAnimation;
class TarjetaDeck;
class TiempoGrabacion;
class VivoVDJ;

// The wide companion's control bar: the pane switches (Ctrl+1…4) with the new-requests badge,
// VirtualDJ's decks as cards between the two drop zones, the limiter warning, the night's
// recording, how much of VirtualDJ the companion covers, the look-through eye, the browser-folders
// chooser and the pin. Every VirtualDJ action goes through the bridge and every window action
// through companion mode; the switches are settings the layout follows.
class FranjaDecks : public QWidget
{
    Q_OBJECT
public:
    struct Modelos
    {
        PuenteVDJ& p;
        Modo& modo;
        Preferencias& prefs;
        EstadoVecinos& estado;
        ColaVDJ& cola;
        ArrastreCompa& arrastre;
        Avisos& avisos;
        VivoVDJ& vivo;
        Latido& latido;
        // The plugin's large placeholder; none leaves the room empty.
        PlacaSinPuente* placa = nullptr;
        // Opens the chooser of what VirtualDJ's browser shows.
        std::function<void()> abrirCarpetas;

        static Modelos delPrograma();
    };

    static constexpr int kAltoConDecks = 50;
    static constexpr int kAltoSinDecks = 30;
    static constexpr int kDestelloMs = 700;

    explicit FranjaDecks(QWidget* parent = nullptr);
    FranjaDecks(const Modelos& m, QWidget* parent = nullptr);
    ~FranjaDecks() override;

    // --- What it shows, for tests ----------------------------------------------------------------
    // Carpetas, Lista, Sideview, Decks.
    QList<QToolButton*> alternadores() const { return m_alternadores; }
    QPushButton* insignia() const { return m_insignia; }
    bool destello() const { return m_destello; }
    // The badge's fill opacity: 0.35, rising to 0.9 while it flashes.
    qreal brilloInsignia() const { return m_brilloInsignia; }
    // The drop zone of deck 1, the cards in the plugin's order, the drop zone of deck 2.
    QWidget* zonaA() const { return m_zonaA; }
    QWidget* zonaB() const { return m_zonaB; }
    QList<TarjetaDeck*> tarjetas() const;
    QWidget* placa() const { return m_placa; }
    QLabel* limitador() const { return m_limitador; }
    QWidget* cajaLimitador() const { return m_cajaLimitador; }
    QPushButton* botonGrabar() const { return m_botonGrabar; }
    QPushButton* pildora() const { return m_pildora; }
    TiempoGrabacion* tiempo() const { return m_tiempo; }
    QMessageBox* dialogoParar() const { return m_dialogo; }
    // Tapar navegador, Tapar todo, Libre.
    QList<QToolButton*> segmentos() const { return m_segmentos; }
    QToolButton* ojo() const { return m_ojo; }
    OjoMirar& mirar() const { return *m_mirar; }
    QToolButton* carpetas() const { return m_carpetas; }
    QToolButton* pin() const { return m_pin; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void construir();
    void textos();
    void actualizarBotones();
    void actualizarInsignia(bool cambioCuenta);
    // The flash comes up in 0.35 s and goes down in 0.5 s.
    void animarInsignia(qreal hasta, int ms);
    void actualizarDecks();
    void actualizarVDJ();
    void actualizarTapar();
    void actualizarOjo();
    void actualizarPin();
    void pedirParar();
    // "Grabar la noche" whole when the strip has room for it, else its symbol alone.
    void ajustarGrabar();

    Modelos m_m;
    QList<QToolButton*> m_alternadores;
    QPushButton* m_insignia = nullptr;
    bool m_destello = false;
    qreal m_brilloInsignia = 0.35;
    QVariantAnimation* m_animInsignia = nullptr;
    qint64 m_nuevasVistas = 0;
    QWidget* m_area = nullptr;
    QHBoxLayout* m_capaArea = nullptr;
    QWidget* m_zonaA = nullptr;
    QWidget* m_zonaB = nullptr;
    QList<TarjetaDeck*> m_tarjetas;
    QWidget* m_placa = nullptr;
    QWidget* m_cajaLimitador = nullptr;
    QLabel* m_limitador = nullptr;
    QPushButton* m_botonGrabar = nullptr;
    QPushButton* m_pildora = nullptr;
    TiempoGrabacion* m_tiempo = nullptr;
    QPointer<QMessageBox> m_dialogo;
    QButtonGroup* m_grupoTapar = nullptr;
    QList<QToolButton*> m_segmentos;
    QToolButton* m_ojo = nullptr;
    OjoMirar* m_mirar = nullptr;
    QToolButton* m_carpetas = nullptr;
    QToolButton* m_pin = nullptr;
};
