#pragma once

#include <QKeyCombination>

#include <functional>

namespace plataforma {

// A key combination taken for the whole desktop: it reaches the program whichever program is in
// front. One at a time. On X11 it is a grab of the key on the root window; Wayland lets no program
// take a key, and there it is always refused. Tests install a fake.
class AtajoGlobal
{
public:
    virtual ~AtajoGlobal() = default;

    // Takes `tecla`; each press (its auto-repeat left out) posts `alPulsar` to the main thread.
    // False when the system refused it (another program holds it, or the platform has no such
    // thing): then nothing is held.
    virtual bool tomar(QKeyCombination tecla, std::function<void()> alPulsar) = 0;
    // Gives the key back; nothing when none is held.
    virtual void soltar() = 0;

    // The one in use: the display's, unless a test installed another.
    static AtajoGlobal& actual();
    // Replaces it for the whole process; nullptr restores the display's.
    static void instalar(AtajoGlobal* atajo);
};

} // namespace plataforma
