#pragma once

namespace plataforma {

// The pointer as the window system reports it, for a drag that goes on outside the program's
// windows. Tests install a fake that says where the pointer is and whether its button is held.
class Puntero
{
public:
    virtual ~Puntero() = default;

    // Whether the main button is held now.
    virtual bool botonPulsado() const = 0;
    // Whether the pointer is over one of the program's visible windows.
    virtual bool sobreLaApp() const = 0;

    // The pointer in use: the window system's, unless a test installed another.
    static Puntero& actual();
    // Replaces the pointer for the whole process; nullptr restores the window system's.
    static void instalar(Puntero* puntero);
};

} // namespace plataforma
