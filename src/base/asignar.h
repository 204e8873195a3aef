#pragma once

// Sets a published value and tells whether it changed, so that its setter announces real changes
// only.
template <typename T>
bool asignar(T& campo, const T& valor)
{
    if (campo == valor)
        return false;
    campo = valor;
    return true;
}
