#pragma once

class Programa;

namespace plataforma {
class InstanciaUnica;
}

namespace cableado {
// Installs every part of the program into the context, in the order they build on each other.
// The program and the wiring test run this same function.
void instalarPrograma(Programa& programa);

// Shows the first window and starts the launch order; quitting (menu, the system's request, a
// signal) runs the quit order. Reopening the program raises the running instance.
void lanzar(Programa& programa, plataforma::InstanciaUnica& instancia);
} // namespace cableado
