#pragma once

class Programa;

namespace partes::peticiones {
// The night's song requests: the model, started by the launch order, checked again when navigation
// shows the requests, redrawn when the library finds a request's song or the settings change how it
// looks. Installed after the settings window, whose switch it answers.
void instalar(Programa& programa);
} // namespace partes::peticiones
