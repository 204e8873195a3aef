#pragma once

#include <QObject>

class QVariantAnimation;
class QWidget;

// The pointer's coming and going over a tile or a card, as a value eased out over 0.15 s from 0 (away)
// to 1 (over): the controls over the cover fade in and rise with it, the cover grows and its shadow
// widens. The widget repaints as it changes.
class Encima : public QObject
{
    Q_OBJECT
public:
    explicit Encima(QWidget* widget);

    // The pointer is over the widget now, whatever the easing's progress.
    bool activo() const { return m_activo; }
    qreal avance() const { return m_avance; }
    // False when it was so already.
    bool poner(bool activo);

private:
    QWidget* m_widget;
    QVariantAnimation* m_animacion;
    bool m_activo = false;
    qreal m_avance = 0;
};
