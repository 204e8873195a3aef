#pragma once

#include <QByteArray>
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

// The list sorted, for comparing what arrives in no fixed order.
inline QStringList ordenadas(QStringList l)
{
    l.sort();
    return l;
}

// JSON written with single quotes, so that fixtures inside a test class read well (moc of Qt 6.4
// does not parse raw string literals there).
inline QByteArray J(const char* texto)
{
    QByteArray b(texto);
    b.replace('\'', '"');
    return b;
}

} // namespace prueba
