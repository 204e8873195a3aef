#pragma once

class Programa;

namespace partes::pantallasVenues {
// The venue picker in the requests screen's header. Built after the venue model and the requests
// screen; with it the venues are complete.
void instalar(Programa& programa);
} // namespace partes::pantallasVenues
