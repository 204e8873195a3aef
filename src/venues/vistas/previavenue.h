#pragma once

#include "venues/vistas/logoremoto.h"

#include <QColor>
#include <QWidget>

class CargadorImagenes;
class CopiaPerfil;
class Perfil;

// The frame the directory card and the page preview share: a read-only picture of the working copy
// as the public meets it, with the venue's logo in the style of its place, redrawn whenever the copy
// or the DJ's name changes, on a rounded panel of its own colour.
class PreviaVenue : public QWidget
{
    Q_OBJECT
public:
    LogoRemoto* logo() const { return m_logo; }

protected:
    PreviaVenue(CopiaPerfil& p, Perfil& dj, LogoRemoto::Estilo estilo, QWidget* parent, CargadorImagenes* cargador);

    // Follows the copy and the DJ's name and draws once; the card or preview calls it last in its
    // constructor, when its parts exist.
    void seguir();
    virtual void refrescar() = 0;
    virtual QColor fondo() const = 0;
    void paintEvent(QPaintEvent* evento) override;

    CopiaPerfil& m_p;
    Perfil& m_dj;

private:
    LogoRemoto* m_logo;
};
