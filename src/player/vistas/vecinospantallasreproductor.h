#pragma once

#include "base/vecino.h"
#include "records/tema.h"

#include <QObject>
#include <QtGlobal>

#include <functional>

class QWidget;

// VirtualDJ's deck queue, as the hand-off and the track menu beside VirtualDJ drive it.
class MandosColaVDJ
{
public:
    virtual ~MandosColaVDJ() = default;
    // Deck 0 is the free deck (VirtualDJ chooses), 1 deck A, 2 deck B.
    virtual void cargar(const Tema& tema, int deck, bool forzar) = 0;
    virtual void mixNow(const Tema& tema) = 0;
    virtual void anadir(const Tema& tema) = 0;
};

// The external screen (a projector or a TV), as the player bar opens and closes it and follows
// whether it is open.
class MandoPantallaExterna
{
public:
    virtual ~MandoPantallaExterna() = default;
    virtual bool activa() const = 0;
    virtual void alternar() = 0;
    // Runs `hacer` in `contexto` each time the screen opens or closes.
    virtual QMetaObject::Connection alCambiar(QObject* contexto, std::function<void()> hacer) = 0;
};

// The like button of a track at a size: made anew each time the bar's track changes, and owned by
// the bar.
class PiezaMeGusta
{
public:
    virtual ~PiezaMeGusta() = default;
    virtual QWidget* crear(const Tema& tema, qreal lado) = 0;
};

// What the player's screens take from the parts built after them. A missing one means that part
// does not exist yet: its controls are not shown, and nothing is handed to VirtualDJ.
struct VecinosPantallasReproductor
{
    static VecinosPantallasReproductor& shared();

    Vecino<MandosColaVDJ> cola{"HaciaVDJ.cola", Parte::colaVDJ};
    // The external screen belongs to karaoke.
    Vecino<MandoPantallaExterna> pantalla{"BarraReproductor.pantalla", Parte::karaoke};
    Vecino<PiezaMeGusta> meGusta{"BarraReproductor.meGusta", Parte::meGusta};
};
