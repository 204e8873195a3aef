/*
 * Builds the main window, then keeps its menus and language question in step with the language
 * model. construirEscenas() has to run first: until it sets m_principal, menus and question are
 * skipped. After that, signals drive both: a new language rebuilds the menus, and a change in the
 * need to ask opens or removes the sheet. reabrir() leaves it to the delegate whether to do
 * nothing, raise the visible windows or restore them all.
 */
#include "app/vistas/vireluna.h"

#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/idioma.h"
#include "app/producto.h"
#include "app/tamanoui.h"
#include "app/vistas/escalado.h"
#include "app/vistas/hojaidioma.h"
#include "app/vistas/menus.h"
#include "app/vistas/vecinospantallasapp.h"
#include "ui/apariencia.h"
#include "ui/conidioma.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

Vireluna::Vireluna(Delegado& delegado, QObject* parent) : QObject(parent), m_delegado(delegado) {}

Vireluna::~Vireluna()
{
    // The window has no parent, so it is deleted here, and an open language sheet goes with it as
    // its child. If the window is already gone, the QPointer is null and the delete does nothing.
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
    // An unfilled hook, or one that builds nothing, gives an empty widget, so the window still
    // opens and the wrappers never get a null.
    ventana->setCentralWidget(new Escalado(conIdioma([]() -> QWidget* {
        auto& vecino = VecinosPantallasApp::shared().contenido;
        QWidget* contenido = vecino ? vecino->crear() : nullptr;
        return contenido ? contenido : new QWidget();
    })));
    m_principal = ventana;

    // Needs m_principal, set just above: without it the call would return and leave the bar empty.
    construirMenus();
    connect(&Idioma::shared(), &Idioma::codigoChanged, this, &Vireluna::construirMenus);
    connect(&Idioma::shared(), &Idioma::preguntarChanged, this, &Vireluna::mostrarPregunta);

    ventana->show();
    mostrarPregunta();
}

void Vireluna::ponerIcono()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/imagenes/vireluna.png")));
}

void Vireluna::construirMenus()
{
    if (!m_principal)
        return;
    QMenuBar* barra = m_principal->menuBar();
    // This runs again at each language change; without the clear, the new menus would be added
    // after the old ones.
    barra->clear();
    ::construirMenus(*barra);
}

void Vireluna::mostrarPregunta()
{
    if (!Idioma::shared().preguntar()) {
        // Deferred, because the signal may come from the sheet's own handlers, which must finish
        // before it is destroyed.
        if (m_pregunta)
            m_pregunta->deleteLater();
        return;
    }
    if (m_pregunta || !m_principal)
        return;
    auto* hoja = new HojaIdioma(Idioma::shared(), m_principal);
    // Closing destroys the sheet, which empties m_pregunta and so lets a later question open a new
    // one.
    hoja->setAttribute(Qt::WA_DeleteOnClose);
    hoja->setWindowModality(Qt::WindowModal);
    m_pregunta = hoja;
    hoja->open();
}

void Vireluna::conectarCuenta(Cuenta& cuenta)
{
    connect(&cuenta, &Cuenta::atencion, this, [this] {
        if (m_principal)
            QApplication::alert(m_principal, 1000);
    });
    connect(&cuenta, &Cuenta::alFrente, this, [this] {
        if (!m_principal)
            return;
        m_principal->show();
        m_principal->raise();
        m_principal->activateWindow();
    });
    connect(&cuenta, &Cuenta::avisoSalida, this, [this](const QString& texto) {
        // exec() holds this handler in its own event loop until the member dismisses the notice.
        QMessageBox aviso(QMessageBox::Information, Producto::nombre(), L("Se cerró tu sesión."), QMessageBox::NoButton,
                          m_principal);
        aviso.setInformativeText(texto);
        aviso.addButton(L("Entendido"), QMessageBox::AcceptRole);
        aviso.exec();
    });
}

void Vireluna::reabrir()
{
    QList<QWidget*> ventanas;
    bool visibles = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w)) {
            ventanas << w;
            // Qt keeps a minimised window visible; for the member it is as good as hidden.
            visibles = visibles || (w->isVisible() && !w->isMinimized());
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
            // Only the minimised flag is dropped: a window both minimised and maximised comes back
            // maximised.
            if (w->isMinimized())
                w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            w->show();
            w->raise();
            w->activateWindow();
        }
        return;
    }
}
