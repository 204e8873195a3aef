/*
 * Keeps one replaceable callback in a function-local static, built on first use; abrirAjustes()
 * runs it if set.
 */
#include "ajustes.h"

namespace {
std::function<void()>& abridor()
{
    static std::function<void()> a;
    return a;
}
} // namespace

void abrirAjustes()
{
    if (abridor())
        abridor()();
}

void fijarAbrirAjustes(std::function<void()> abrir)
{
    abridor() = std::move(abrir);
}

bool hayAjustes()
{
    return static_cast<bool>(abridor());
}
