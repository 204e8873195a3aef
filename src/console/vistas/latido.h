#pragma once

#include "vdj/bridge/vivovdj.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class VistaCapas;

// The one frame ticker of every display-rate widget of every window: a precise timer at the host
// view's screen rate (30 to 60 frames a second) on the main thread, which also fires while a menu is
// open or a drag runs. It runs while at least one layer view is shown. A frame updates a view only
// when its window is on screen and a deck plays, the live state moved, or the view still animates.
class Latido : public QObject
{
    Q_OBJECT
public:
    static Latido& shared();
    // Its clock is the live state's media clock.
    explicit Latido(VivoVDJ& vivo = VivoVDJ::shared(), QObject* parent = nullptr);
    ~Latido() override;

    // A view that was shown joins; the first one starts the ticker as its host.
    void registrar(VistaCapas* vista);
    // A view that was hidden leaves; when it was the host, or the last, the ticker stops and starts
    // again on the first view still shown.
    void quitar(VistaCapas* vista);
    // One frame for every registered view: the timer's action, and what tests call by hand.
    void tic();

    bool corriendo() const { return m_enlace.isActive(); }
    VistaCapas* anfitrion() const;
    // Milliseconds between frames while running.
    int intervalo() const { return m_enlace.interval(); }
    QList<VistaCapas*> vistas() const;

    // Test hook: the timer still starts and stops as views come and go, but frames only happen when
    // the test calls tic().
    void fijarManual(bool manual) { m_manual = manual; }

private:
    void asegurar(VistaCapas* anfitrion);

    VivoVDJ& m_vivo;
    // Held weakly: a view that is destroyed drops out by itself.
    QList<QPointer<VistaCapas>> m_vistas;
    QTimer m_enlace;
    QPointer<VistaCapas> m_anfitrion;
    bool m_manual = false;
};
