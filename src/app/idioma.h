#pragma once

#include <QString>
#include <QStringList>

#include <concepts>

namespace idioma {

// The chosen language's wording of a Spanish source text; the Spanish text itself when the table
// has no entry. The Spanish wording is the key of the translation table.
QString traducir(const char* texto);

// Puts the inserted texts in place of "%@" (a text) and "%lld" (a whole number), in order of
// appearance; "%1$@" and "%2$lld" name an argument by position, for translations that reorder.
QString insertar(const QString& plantilla, const QStringList& argumentos);

inline QString comoTexto(const QString& s) { return s; }
inline QString comoTexto(const char* s) { return QString::fromUtf8(s); }
template <std::integral N>
QString comoTexto(N n)
{
    return QString::number(n);
}

} // namespace idioma

// Every text shown to the user goes through L.
inline QString L(const char* texto)
{
    return idioma::traducir(texto);
}

template <typename... Args>
QString L(const char* texto, const Args&... argumentos)
{
    return idioma::insertar(idioma::traducir(texto), {idioma::comoTexto(argumentos)...});
}
