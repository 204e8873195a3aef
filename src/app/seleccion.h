#pragma once

#include "catalogue/tema.h"

#include <QObject>

#include <optional>

// The one track chosen in any list. Choosing a track also ends any text editing, so that the next
// global key (L, space) acts on the track instead of typing into a field.
class Seleccion : public QObject
{
    Q_OBJECT
public:
    static Seleccion& shared();

    const std::optional<Tema>& tema() const { return m_tema; }
    void setTema(const std::optional<Tema>& tema);

Q_SIGNALS:
    void temaChanged();

private:
    using QObject::QObject;
    std::optional<Tema> m_tema;
};

// Takes the keyboard focus away from a text field or text view of the active window.
void soltarTeclado();
