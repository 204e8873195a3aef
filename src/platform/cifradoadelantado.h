#pragma once

#include <thread>

namespace plataforma {

// Loads the TLS back end (Qt's plugin and OpenSSL, several milliseconds of library loading) on a
// thread of its own while the parts are set up. Every network request asks for it, even one to a
// plain address, so the first request the window makes (a cover shown on the first screen) would
// otherwise load it on the window thread, before the first frame. Joined when it goes.
class CifradoAdelantado
{
public:
    CifradoAdelantado();
    ~CifradoAdelantado();

    CifradoAdelantado(const CifradoAdelantado&) = delete;
    CifradoAdelantado& operator=(const CifradoAdelantado&) = delete;

private:
    std::thread m_hilo;
};

} // namespace plataforma
