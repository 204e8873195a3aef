#pragma once

#include "venues/copiaperfil.h"

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QWidget>

#include <utility>

// One venue section shown alone, the way the editor and the set-up wizard hold it: the host's
// working copy of the profile, and the section under the header the host gives it. `cambios` counts
// the copy's change signals. The section is built by the test over `copia` and handed to poner().
class AnfitrionSeccion : public QWidget
{
public:
    explicit AnfitrionSeccion(PerfilVenue perfil = {}, const QString& titulo = {}, int ancho = 520)
        : copia(std::move(perfil))
    {
        auto* raiz = new QVBoxLayout(this);
        raiz->setContentsMargins(16, 16, 16, 16);
        raiz->setSpacing(8);
        m_titulo = new QLabel(titulo, this);
        QFont f = m_titulo->font();
        f.setBold(true);
        m_titulo->setFont(f);
        m_titulo->setVisible(!titulo.isEmpty());
        raiz->addWidget(m_titulo);
        raiz->addStretch(1);
        m_raiz = raiz;
        setFixedWidth(ancho);
        QObject::connect(&copia, &CopiaPerfil::cambiado, this, [this] { ++cambios; });
    }

    // Places the section (built over `copia`) under the header; the host owns it from then on.
    template <typename S>
    S& poner(S* seccion)
    {
        seccion->setParent(this);
        // Above the closing stretch: the sections stack at the top, one under the other.
        m_raiz->insertWidget(m_raiz->count() - 1, seccion);
        return *seccion;
    }

    // Edits the copy as another section (or a reply) would.
    template <typename F>
    void editar(F&& f)
    {
        copia.cambiar(std::forward<F>(f));
    }
    const PerfilVenue& perfil() const { return copia.perfil(); }

    CopiaPerfil copia;
    int cambios = 0;

private:
    QLabel* m_titulo;
    QVBoxLayout* m_raiz;
};
