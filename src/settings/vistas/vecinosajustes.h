#pragma once

#include "base/vecino.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Karaoke mode as the screen tab switches it. Turning it on hooks the karaoke mode onto the player,
// so only that part stores "pantallaKaraoke".
class ModoKaraokeAjustes
{
public:
    virtual ~ModoKaraokeAjustes() = default;
    virtual bool activo() const = 0;
    virtual void setActivo(bool activo) = 0;
};

// The voice that calls the next singer.
class VozAjustes
{
public:
    virtual ~VozAjustes() = default;
    // The voice's name and its language in parentheses, or that there is none.
    virtual QString nombreVoz() const = 0;
    // Speaks at once, stopping what it was saying, with the main player lowered meanwhile.
    virtual void decir(const QString& texto) = 0;
};

// The external screen's logo ("pantallaLogo").
class LogoAjustes
{
public:
    virtual ~LogoAjustes() = default;
    virtual void escogerLogo(QWidget* padre) = 0;
    virtual void quitarLogo() = 0;
};

// The manager of VirtualDJ's two plugins: their rows (with the booth plugin's explanation sheet)
// and its log.
class PluginsAjustes
{
public:
    virtual ~PluginsAjustes() = default;
    virtual QWidget* filas(QWidget* padre) = 0;
    virtual void verRegistro() = 0;
};

// Whether the updater is checking now, and when that changes.
class RevisionAjustes
{
public:
    virtual ~RevisionAjustes() = default;
    virtual bool revisando() const = 0;
    virtual QMetaObject::Connection alCambiar(QObject* contexto, std::function<void()> hacer) = 0;
};

// The song requests' lists, drawn again once the library stops (or starts) looking for their songs.
class PeticionesAjustes
{
public:
    virtual ~PeticionesAjustes() = default;
    virtual void redibujar() = 0;
};

// What the settings window reaches of the parts built after it. A missing one is a part not built
// yet: its controls are disabled, or not shown where the design has nothing to show without it.
struct VecinosAjustes
{
    static VecinosAjustes& shared();

    Vecino<ModoKaraokeAjustes> karaoke{"VistaAjustes.karaoke", Parte::karaoke};
    Vecino<VozAjustes> voz{"VistaAjustes.voz", Parte::karaoke};
    Vecino<LogoAjustes> logo{"VistaAjustes.logo", Parte::karaoke};
    Vecino<PluginsAjustes> plugins{"VistaAjustes.plugins", Parte::plugins};
    Vecino<RevisionAjustes> revision{"VistaAjustes.revision", Parte::actualizador};
    Vecino<PeticionesAjustes> peticiones{"VistaAjustes.peticiones", Parte::peticiones};
};
