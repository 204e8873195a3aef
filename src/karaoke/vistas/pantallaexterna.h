#pragma once

#include "base/vecino.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Avisos;
class Pieza;
class Preferencias;
class QScreen;
class QWidget;

// The external screen: a second window on the venue's projector or TV with the player's video or a
// logo and the overlays for the public. It chooses the screen, opens and closes the window, says
// whether it is open (never restored at start) and keeps the logo file ("pantallaLogo"). One
// instance, on the main thread.
class PantallaExterna : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool activa READ activa NOTIFY activaChanged)
    Q_PROPERTY(QString logo READ logo WRITE setLogo NOTIFY logoChanged)
public:
    // The window's fallback place when there is no other screen.
    static constexpr int kX = 120;
    static constexpr int kY = 120;
    static constexpr int kAncho = 960;
    static constexpr int kAlto = 540;

    using Fabrica = std::function<QWidget*()>;

    static PantallaExterna& shared();
    // `principal` answers the main window, which gets the focus back once the screen shows;
    // `contenido` builds what the window shows (the screen's view by default).
    PantallaExterna(Preferencias& preferencias, Avisos& avisos, std::function<QWidget*()> principal = {},
                    Fabrica contenido = {}, QObject* parent = nullptr);
    ~PantallaExterna() override;

    bool activa() const { return m_activa; }
    // The logo file's absolute path; empty when none. Every assignment is stored at once.
    QString logo() const;
    void setLogo(const QString& ruta);
    // The open window; null while closed.
    QWidget* ventana() const { return m_ventana; }

    void alternar();
    void abrir();
    void cerrar();
    void escogerLogo(QWidget* padre = nullptr);
    void quitarLogo();

    // The screen to use now: the first that does not hold the focused window, or `principal` when no
    // window has focus (the first listed when neither shows), none when there is only one.
    static QScreen* pantalla(const QWidget* principal = nullptr);

    // The venue's specials over the screen.
    Vecino<Pieza> especiales{"PantallaExterna.especiales", Parte::tarjetaDJ};

Q_SIGNALS:
    void activaChanged();
    void logoChanged();

private:
    friend class VentanaPantalla;
    void cerrada(QWidget* ventana);
    void setActiva(bool activa);

    Preferencias& m_pref;
    Avisos& m_avisos;
    std::function<QWidget*()> m_principal;
    Fabrica m_contenido;
    bool m_activa = false;
    QPointer<QWidget> m_ventana;
    QPointer<QScreen> m_pantalla;
};
