#pragma once

#include "support/menus.h"
#include "ui/gestos.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPoint>
#include <QStringList>
#include <QUrl>

#include <functional>

// Drags and menus as a test sees them: each drag is written down and ends at once (its data is
// deleted, as when the member lets go); each menu is written down and the entries of `elegir` that
// it has are chosen, in order, before it closes. Installed for the object's life.
class GestosFalsos final : public Gestos
{
public:
    struct Arrastre
    {
        QStringList formatos;
        QList<QUrl> urls;
        QString texto;
        QHash<QString, QByteArray> datos;
        QPixmap imagen;
        QPoint puntoCaliente;
    };
    struct Menu
    {
        // The entries as the member reads them, separators as "---".
        QStringList textos;
        QPoint donde;
    };

    GestosFalsos() { Gestos::instalar(this); }
    ~GestosFalsos() override { Gestos::instalar(nullptr); }
    GestosFalsos(const GestosFalsos&) = delete;
    GestosFalsos& operator=(const GestosFalsos&) = delete;

    QList<Arrastre> arrastres;
    QList<Menu> menus;
    QStringList elegir;
    // Runs while each drag is under way, before it ends: where a test drops it.
    std::function<void(QWidget* origen, const QMimeData& datos)> durante;

    void arrastrar(QWidget* origen, QMimeData* datos, const QPixmap& imagen, const QPoint& puntoCaliente) override
    {
        if (durante)
            durante(origen, *datos);
        Arrastre a{datos->formats(), datos->urls(), datos->text(), {}, imagen, puntoCaliente};
        for (const QString& f : a.formatos)
            a.datos.insert(f, datos->data(f));
        arrastres << a;
        delete datos;
    }

    void mostrarMenu(QMenu& menu, const QPoint& global) override
    {
        menus << Menu{prueba::textos(menu), global};
        for (const QString& texto : elegir) {
            if (QAction* a = prueba::accion(menu, texto))
                a->trigger();
        }
    }
};
