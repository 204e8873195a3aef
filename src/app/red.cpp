#include "red.h"

#include <QByteArray>

bool sinRedSimulada()
{
    static const bool simulada = qgetenv("VRLN_SIN_RED") == QByteArrayLiteral("1");
    return simulada;
}
