#pragma once

#include <QString>

namespace textoPlano {

// A menu item's title that shows outside text as it is: an "&" stays an "&" instead of marking the
// item's shortcut letter.
inline QString menu(QString texto)
{
    texto.replace(u'&', QStringLiteral("&&"));
    return texto;
}

} // namespace textoPlano
