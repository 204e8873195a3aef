#pragma once

#include <thread>

namespace plataforma {

// Reads the system's font setup (fontconfig's configuration files and caches) on a thread of its
// own from the first line of the program, while the libraries, the settings and the parts are set
// up; the first text the window lays out then finds it ready. Joined when it goes.
class LetrasAdelantadas
{
public:
    LetrasAdelantadas();
    ~LetrasAdelantadas();

    LetrasAdelantadas(const LetrasAdelantadas&) = delete;
    LetrasAdelantadas& operator=(const LetrasAdelantadas&) = delete;

private:
    std::thread m_hilo;
};

} // namespace plataforma
