#pragma once

#include "venues/perfilvenue.h"

#include <QObject>

#include <utility>

// The venue profile a screen is editing, held by that screen (the editor, the set-up wizard) and
// shared with its sections: each writes through it and redraws when it changes, so an upload or a
// reply that lands while the DJ types shows in every section at once. Nothing reaches the service
// from here; the screen saves the whole profile.
class CopiaPerfil : public QObject
{
    Q_OBJECT
public:
    explicit CopiaPerfil(PerfilVenue perfil = {}, QObject* parent = nullptr)
        : QObject(parent), m_perfil(std::move(perfil))
    {
    }

    const PerfilVenue& perfil() const { return m_perfil; }
    const PerfilVenue* operator->() const { return &m_perfil; }

    void setPerfil(const PerfilVenue& perfil)
    {
        if (perfil == m_perfil)
            return;
        m_perfil = perfil;
        Q_EMIT cambiado();
    }
    // One change of the copy: `f` edits it in place; one signal when anything changed.
    template <typename F>
    void cambiar(F&& f)
    {
        PerfilVenue nuevo = m_perfil;
        std::forward<F>(f)(nuevo);
        setPerfil(nuevo);
    }

Q_SIGNALS:
    void cambiado();

private:
    PerfilVenue m_perfil;
};
