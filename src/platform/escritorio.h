#pragma once

#include <QString>
#include <QUrl>

namespace plataforma {

// The user's desktop: the programs that open addresses and files, the file manager and the trash.
// Tests install a fake that writes down what the program asked of it.
class Escritorio
{
public:
    virtual ~Escritorio() = default;

    // Opens an address in the user's default browser (or a file in its program); false when no
    // program took it (no browser set up, say).
    virtual bool abrir(const QUrl& direccion) = 0;
    // Shows the file in the file manager.
    virtual void revelar(const QString& ruta) = 0;
    // Moves the file to the trash; true when it went there.
    virtual bool aLaPapelera(const QString& ruta) = 0;

    // The desktop in use: the system's, unless a test installed another.
    static Escritorio& actual();
    // Replaces the desktop for the whole process; nullptr restores the system's.
    static void instalar(Escritorio* escritorio);
};

// Opens an address that came from outside (the service, a page, a message) in the browser: only
// http and https with a host, and "mailto" where the screen asks for it. Anything else ("file:",
// "data:", a program's own scheme) is handed to nobody; false then, and when no program took it.
bool abrirDireccion(const QUrl& direccion, bool conCorreo = false);
// Whether abrirDireccion() would open it.
bool esDireccionDeAfuera(const QUrl& direccion, bool conCorreo = false);

// This computer's name as the system shows it; empty when it has none.
QString nombreEquipo();

} // namespace plataforma
