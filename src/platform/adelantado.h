#pragma once

#include <thread>

namespace plataforma {

// Set-up the first window will want, started on a thread of its own while the libraries, the
// settings and the parts are set up, so the window thread later finds it done. Joined when it goes.
class Adelantado
{
public:
    enum class Que {
        // The system's font setup (fontconfig's configuration files and caches): the first text the
        // window lays out finds it ready. Started from the program's first line.
        letras,
        // The TLS back end (Qt's plugin and OpenSSL, several milliseconds of library loading). Every
        // network request asks for it, even one to a plain address, so the first cover the window
        // asks for would load it on the window thread, before the first frame.
        cifrado,
    };

    explicit Adelantado(Que que);
    ~Adelantado();

    Adelantado(const Adelantado&) = delete;
    Adelantado& operator=(const Adelantado&) = delete;

private:
    std::thread m_hilo;
};

} // namespace plataforma
