// A run of the program that dies of SIGSEGV on purpose, in the home folder it is given: it opens the
// action log and the run marker as a launch does, logs a line, installs the crash report and faults.
#include "app/informacion.h"
#include "base/anotar.h"
#include "base/rutas.h"
#include "install/cierre.h"
#include "platform/fallos.h"

#include <QCoreApplication>

#include <cstdint>
#include <sys/resource.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vireluna"));
    QCoreApplication::setApplicationName(QStringLiteral("Vireluna"));
    Cierre cierre;
    cierre.alArrancar();
    anotar(QStringLiteral("a punto de fallar"));
    // No core file left behind by the test.
    const rlimit sinNucleo{0, 0};
    ::setrlimit(RLIMIT_CORE, &sinNucleo);
    if (!plataforma::instalarInformeFallos(rutas::informesFallo(), informacion::version()))
        return 3;
    // Through a value the compiler cannot see, so the write is a real fault and not a trap it made.
    volatile std::uintptr_t cero = 0;
    *reinterpret_cast<volatile int*>(cero) = 1;
    return 0;
}
