#pragma once

#include "records/tema.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

class QScreen;
class QTimer;
class Reproductor;

// Where the player's picture shows: the panel in the main window, the corner picture, the
// full-screen window, or nowhere because the user closed it (the music goes on). It follows the
// player's track, opens and closes the full-screen window and hides its controls and the pointer
// after a while without activity. It never touches playback.
class CuadroVideo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool minimizado READ minimizado NOTIFY minimizadoChanged)
    Q_PROPERTY(bool completa READ completa NOTIFY completaChanged)
    Q_PROPERTY(bool franjaVisible READ franjaVisible NOTIFY franjaVisibleChanged)
    Q_PROPERTY(bool oculto READ oculto NOTIFY ocultoChanged)
public:
    static constexpr std::chrono::milliseconds kEsperaFranja{3000};

    // The program's, following the program's player.
    static CuadroVideo& shared();
    explicit CuadroVideo(Reproductor& rep, QObject* parent = nullptr);
    ~CuadroVideo() override;

    Reproductor& reproductor() const { return m_rep; }
    // Shown small in a corner of the main window instead of in the panel.
    bool minimizado() const { return m_minimizado; }
    // The full-screen window is open.
    bool completa() const { return m_completa; }
    // In full screen, the control strip and the exit hint show.
    bool franjaVisible() const { return m_franjaVisible; }
    // The user closed the picture.
    bool oculto() const { return m_oculto; }
    // The key of the last track seen.
    const std::optional<QString>& ultimo() const { return m_ultimo; }
    // The player's track is a video.
    bool hayVideo() const;
    // The full-screen window while it is open.
    QWidget* ventana() const { return m_ventana; }

    void entrar();
    void salir();
    void alternarCompleta();
    void minimizar();
    void cerrar();
    void mostrar();
    // User activity in full screen: the controls show again and the hide count restarts.
    void tocar();

    // The panel in the main window, which a PanelVideo registers as it is made: full screen opens on
    // the screen of the window that holds it and gives that window back the focus on leaving.
    void setPanel(QWidget* panel);
    // Time without activity before the full-screen controls and the pointer hide.
    std::chrono::milliseconds esperaFranja = kEsperaFranja;

Q_SIGNALS:
    void minimizadoChanged();
    void completaChanged();
    void franjaVisibleChanged();
    void ocultoChanged();
    // Any of the four above changed.
    void cambio();

private:
    void alCambiarTema(const std::optional<Tema>& tema);
    void setMinimizado(bool v);
    void setCompleta(bool v);
    void setFranjaVisible(bool v);
    void setOculto(bool v);
    QWidget* principal() const;
    QCoro::Task<> ocultarFranjaLuego(quint64 cuenta);

    Reproductor& m_rep;
    bool m_minimizado = false;
    bool m_completa = false;
    bool m_franjaVisible = true;
    bool m_oculto = false;
    std::optional<QString> m_ultimo;
    // Each activity restarts the count: a count that ends after a later one started hides nothing.
    quint64 m_cuenta = 0;
    QPointer<QWidget> m_ventana;
    QPointer<QWidget> m_panel;
};

// The borderless window covering a whole screen. Escape leaves full screen; any other key counts as
// activity. Closed from outside (the window manager), it leaves full screen as well.
class VentanaVideoCompleta : public QWidget
{
    Q_OBJECT
public:
    explicit VentanaVideoCompleta(CuadroVideo& cv, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    CuadroVideo& m_cv;
};
