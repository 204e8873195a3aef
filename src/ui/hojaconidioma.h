#pragma once

#include "app/idioma.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QWidget;

// A sheet over `padre`, made by `fabrica`: window-modal, deleted when it closes. While it is open a
// change of language makes it again from the same recipe, in the new language, in the old one's
// place, as ConIdioma does for a window's content; what the sheet itself held (typed text) starts
// over unless the recipe keeps it. `alHacer` gets each sheet made, the first and every remake, so the
// opener's pointer follows; `alCerrar` runs once, when the member closes it (a remake is no close).
// Given a `dueno`, both run only while it lives: the opener may be a view the same change of
// language makes anew. So a recipe over another window captures models and the parent, never the
// opener; one that captures the opener has the opener as `padre`, and goes with it.
class HojaConIdioma : public QObject
{
    Q_OBJECT
public:
    using Fabrica = std::function<QDialog*(QWidget* padre)>;

    // The sheet shown, or nullptr when the recipe made none.
    static QDialog* abrir(QWidget* padre, Fabrica fabrica, QObject* dueno, std::function<void(QDialog*)> alHacer = {},
                          std::function<void()> alCerrar = {}, Idioma& idioma = Idioma::shared());

    QDialog* hoja() const { return m_hoja; }

private:
    HojaConIdioma(QWidget* padre, Fabrica fabrica, QObject* dueno, std::function<void(QDialog*)> alHacer,
                  std::function<void()> alCerrar, Idioma& idioma);
    QDialog* hacer();
    void rehacer();
    bool avisar() const { return !m_conDueno || m_dueno; }

    QWidget* m_padre;
    Fabrica m_fabrica;
    QPointer<QObject> m_dueno;
    bool m_conDueno;
    std::function<void(QDialog*)> m_alHacer;
    std::function<void()> m_alCerrar;
    QPointer<QDialog> m_hoja;
};
