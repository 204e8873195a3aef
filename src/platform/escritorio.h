#pragma once

#include <QUrl>

#include <functional>

namespace plataforma {

// Opens an address in the user's default browser (or a file in its program).
void abrirDireccion(const QUrl& direccion);

// Tests play the browser: they take the address instead of a browser opening it. An empty function
// restores the desktop's handling.
void fijarAbridor(std::function<void(const QUrl&)> abridor);

// This computer's name as the system shows it; empty when it has none.
QString nombreEquipo();

} // namespace plataforma
