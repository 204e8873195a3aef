#include "platform/prioridad.h"

#include <sys/resource.h>
#include <unistd.h>

namespace plataforma {

void prioridadDeFondo()
{
    // QThread's low priorities do nothing under Linux's normal scheduler and its idle class can
    // starve the work on a loaded machine; a nice value per thread is what gives way without stopping.
    thread_local bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

} // namespace plataforma
