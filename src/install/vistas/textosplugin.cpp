/*
 * Small helpers the plugin views share for colouring text and wording the advice on closing
 * VirtualDJ.
 */
#include "install/vistas/textosplugin.h"

#include "app/idioma.h"
#include "vdj/bridge/puentevdj.h"

#include <QWidget>

#include <algorithm>

namespace textosplugin {

QColor naranja()
{
    return QColor(255, 149, 0);
}

// Works on a copy of the palette and sets it back, so the widget's other colours stay as they
// were.
void pintar(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

bool algoSuena(const PuenteVDJ& p)
{
    const QList<DeckVDJ>& decks = p.estado().decks;
    // With no decks reported this is false, so advertenciaSonando() gives the line for when
    // nothing plays.
    return std::any_of(decks.begin(), decks.end(), [](const DeckVDJ& d) { return d.sonando; });
}

QString advertenciaSonando(const PuenteVDJ& p)
{
    return algoSuena(p) ? L("Algo está sonando: ciérralo tú cuando termine.") : L("Ciérralo tú cuando puedas.");
}

} // namespace textosplugin
