#pragma once

#include <initializer_list>

class QObject;
class QWidget;

// Takes a widget off the screen at once (hidden, out of its parent's tree) and ends it with
// deleteLater(): the widget, or one inside it, may be the one whose click, key or menu asked for it
// to go, and Qt still delivers that event after the handler returns. Whatever it and its parts hear
// from `dejarDeOir` (the models its owner lent it) stops now.
void soltarWidget(QWidget* widget, std::initializer_list<const QObject*> dejarDeOir = {});
