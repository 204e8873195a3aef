#pragma once

// The tests of one folder are compiled into one program: each test's own main is renamed and
// registered under the test's name, and the program runs the one its first argument names.
namespace prueba {
using Principal = int (*)(int, char**);
bool registrarPrueba(const char* nombre, Principal principal);
} // namespace prueba
