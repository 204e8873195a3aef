#pragma once

#include <QColor>
#include <QString>

class PuenteVDJ;
class QWidget;

// What the plugin's views share: the warning colour, a text's colour, and whether something plays.
namespace textosplugin {

// The system's orange of the dark appearance.
QColor naranja();
// The widget's text in `color`.
void pintar(QWidget* w, const QColor& color);
// A deck of the bridge's last reported state is playing.
bool algoSuena(const PuenteVDJ& p);
// The notice's line when VirtualDJ cannot be closed for the member.
QString advertenciaSonando(const PuenteVDJ& p);

} // namespace textosplugin
