#include "vireluna.h"

#include "apariencia.h"
#include "delegado.h"
#include "idioma.h"
#include "producto.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

Vireluna::Vireluna(Delegado& delegado, QObject* parent) : QObject(parent), m_delegado(delegado) {}

Vireluna::~Vireluna()
{
    delete m_principal;
}

void Vireluna::construirEscenas()
{
    // Always dark, whatever the desktop's theme; applied before any window exists.
    aplicarAparienciaOscura(*qApp);
    auto* ventana = new QMainWindow();
    ventana->setObjectName(QStringLiteral("principal"));
    // The edition's name, verbatim: it is a brand, not a text to translate.
    ventana->setWindowTitle(Producto::nombre());
    ventana->resize(1240, 800);
    QWidget* contenido = contenidoPrincipal ? contenidoPrincipal() : nullptr;
    ventana->setCentralWidget(contenido ? contenido : new QWidget(ventana));

    // On the Mac these live in the application menu; here it is the first menu of the window.
    auto* app = ventana->menuBar()->addMenu(Producto::nombre());
    app->setObjectName(QStringLiteral("menuApp"));
    auto* salir = app->addAction(L("Salir de %@", Producto::nombre()));
    salir->setObjectName(QStringLiteral("salir"));
    salir->setShortcut(QKeySequence::Quit);
    salir->setMenuRole(QAction::QuitRole);
    connect(salir, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    if (menus)
        menus(*ventana->menuBar());

    m_principal = ventana;
    ventana->show();
}

void Vireluna::reabrir()
{
    QList<QWidget*> ventanas;
    bool visibles = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w)) {
            ventanas << w;
            visibles = visibles || w->isVisible();
        }
    }
    switch (m_delegado.alReabrir(visibles)) {
    case Delegado::Reapertura::nada:
        return;
    case Delegado::Reapertura::porDefecto:
        // What the Mac does when its Dock icon is clicked: the program comes to the front.
        for (QWidget* w : ventanas) {
            if (w->isVisible()) {
                w->raise();
                w->activateWindow();
            }
        }
        return;
    case Delegado::Reapertura::mostrarVentanas:
        for (QWidget* w : ventanas) {
            w->show();
            w->raise();
            w->activateWindow();
        }
        return;
    }
}
