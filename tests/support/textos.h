#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace prueba {

// A list of texts written as UTF-8 literals, for expected values in tables.
inline QStringList textos(std::initializer_list<const char*> literales)
{
    QStringList r;
    for (const char* t : literales)
        r << QString::fromUtf8(t);
    return r;
}

} // namespace prueba
