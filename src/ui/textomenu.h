#pragma once

#include <QString>

namespace textoPlano {

// Outside text (a venue's, playlist's, crate's or device's name, a genre the service sends) as the
// title of a menu item, action, button or tab: an "&" stays an "&" instead of marking the shortcut
// letter. Escape the outside part only, before it goes into a translated pattern.
inline QString menu(QString texto)
{
    texto.replace(u'&', QStringLiteral("&&"));
    return texto;
}

} // namespace textoPlano
