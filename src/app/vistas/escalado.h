#pragma once

#include "app/tamanoui.h"

#include <QWidget>

class QMenu;

namespace TamanoUI {

// The menu commands "Agrandar la app", "Achicar la app" and "Tamaño normal", then a divider.
void agregarMenu(QMenu& menu);

} // namespace TamanoUI

// Wraps the main window's content; draws it unchanged while the switch is off.
class Escalado : public QWidget
{
    Q_OBJECT
public:
    explicit Escalado(QWidget* contenido, QWidget* parent = nullptr);
    QWidget* contenido() const { return m_contenido; }

private:
    QWidget* m_contenido;
};
