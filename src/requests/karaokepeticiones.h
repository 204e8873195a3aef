#pragma once

#include "records/karaokebuscar.h"

#include <QString>

#include <functional>
#include <optional>

struct Peticion;

// What the karaoke mode lends the song requests: whether it is on, the singer now on, the spoken
// call of the next one, and the turns it plays, ends and announces.
class KaraokePeticiones : public KaraokeBuscar
{
public:
    // Karaoke mode is on.
    virtual bool activo() const = 0;
    virtual void setActivo(bool activo) = 0;
    // The request of the singer now on.
    virtual std::optional<Peticion> actual() const = 0;
    // The player plays the karaoke of the singer now on.
    virtual bool cantando() const = 0;
    // The call of a singer is being spoken.
    virtual bool hablando() const = 0;
    // The request whose singer is called next.
    virtual std::optional<Peticion> proximoALlamar() const = 0;
    // The call as it would be spoken for this request.
    virtual QString texto(const Peticion& p) const = 0;
    // Makes the request the turn on and plays its track (nothing without a track).
    virtual void ponerKaraoke(const Peticion& p) = 0;
    // Ends the request's turn; it ends up played.
    virtual void terminar(const Peticion& p) = 0;
    virtual void anunciar(const Peticion& p, std::function<void()> luego = {}) = 0;
    virtual void callar() = 0;
    // The voice that speaks, with its language.
    virtual QString nombreVoz() const = 0;
};
