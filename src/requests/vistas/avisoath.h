#pragma once

#include "requests/peticion.h"

#include <QWidget>

class Peticiones;
class QVBoxLayout;

// The ATH Móvil tips of a request that wait for the DJ: one line per tip, in the request's order, with
// the buttons that confirm it arrived or say it did not. Compact (the companion's pane): smaller text
// on one line and "✓" / "✗"; full: up to two lines and the buttons' whole titles. It shows nothing
// for a request without such tips, and follows the request it is handed.
class AvisoATH : public QWidget
{
    Q_OBJECT
public:
    AvisoATH(const Peticion& p, bool compacto, Peticiones& pet, QWidget* parent = nullptr);

    const Peticion& peticion() const { return m_p; }
    void setPeticion(const Peticion& p);
    bool compacto() const { return m_compacto; }

    // The text of one tip's line.
    static QString texto(const ATHPendiente& a);

private:
    void construir();

    Peticion m_p;
    bool m_compacto;
    bool m_vacio = false;
    Peticiones& m_pet;
    QVBoxLayout* m_lineas;
};
