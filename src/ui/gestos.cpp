/*
 * Runs drags and menus through the system unless a replacement is installed; the choice is made at
 * each call to actual().
 */
#include "ui/gestos.h"

#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPoint>

namespace {

class GestosSistema final : public Gestos
{
public:
    void arrastrar(QWidget* origen, QMimeData* datos, const QPixmap& imagen, const QPoint& puntoCaliente) override
    {
        // Qt deletes the drag, and the data with it, once the drag is over.
        auto* drag = new QDrag(origen);
        drag->setMimeData(datos);
        drag->setPixmap(imagen);
        drag->setHotSpot(puntoCaliente);
        drag->exec(Qt::CopyAction | Qt::LinkAction | Qt::MoveAction, Qt::CopyAction);
    }

    void mostrarMenu(QMenu& menu, const QPoint& global) override { menu.exec(global); }
};

// Not owned: whoever installs an object keeps it alive until another instalar call replaces it.
Gestos* g_instalados = nullptr;

} // namespace

Gestos& Gestos::actual()
{
    static GestosSistema sistema;
    return g_instalados ? *g_instalados : sistema;
}

void Gestos::instalar(Gestos* gestos)
{
    g_instalados = gestos;
}
