#pragma once

#include "app/idioma.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// Wraps a window's content: gives it the chosen language's locale and builds it anew whenever the
// language changes, so every text on screen switches at once. State kept by the views themselves
// (typed text, scroll positions) starts over; the models keep theirs.
class ConIdioma : public QWidget
{
    Q_OBJECT
public:
    using Fabrica = std::function<QWidget*()>;

    explicit ConIdioma(Fabrica vista, Idioma& idioma = Idioma::shared(), QWidget* parent = nullptr);

    QWidget* vista() const { return m_vista; }

private:
    void construir();

    Fabrica m_fabrica;
    Idioma& m_idioma;
    QPointer<QWidget> m_vista;
};

// The content of a window, wrapped.
inline ConIdioma* conIdioma(ConIdioma::Fabrica vista)
{
    return new ConIdioma(std::move(vista));
}
