#pragma once

#include "records/tema.h"

#include <QObject>

#include <optional>

// The one track chosen in any list. Choosing a track also ends any text editing (the screens connect
// escogida() to that), so that the next global key (L, space) acts on the track instead of typing
// into a field.
class Seleccion : public QObject
{
    Q_OBJECT
public:
    static Seleccion& shared();
    using QObject::QObject;

    const std::optional<Tema>& tema() const { return m_tema; }
    void setTema(const std::optional<Tema>& tema);

Q_SIGNALS:
    void temaChanged();
    // A track was chosen (also the same one again).
    void escogida();

private:
    std::optional<Tema> m_tema;
};
