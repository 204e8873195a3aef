/*
 * Builds the settings window on demand and brings it forward when it already exists. The window is
 * a parentless QWidget that deletes itself when closed; the QPointer to it then turns null, and
 * that is how the next abrirAjustes() knows it has to build another.
 */
#include "settings/vistas/ventanaajustes.h"

#include "app/idioma.h"
#include "base/programa.h"
#include "settings/vistas/vistaajustes.h"
#include "ui/conidioma.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

VentanaAjustes& VentanaAjustes::shared()
{
    return Programa::de<VentanaAjustes>();
}

VentanaAjustes::VentanaAjustes(QObject* parent) : QObject(parent) {}

VentanaAjustes::~VentanaAjustes()
{
    // The window has no parent to free it if it is still open here; when it is closed, this
    // deletes null, which does nothing.
    delete m_ventana;
}

void VentanaAjustes::abrirAjustes()
{
    if (!m_ventana) {
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setObjectName(QStringLiteral("ventanaAjustes"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        auto* capa = new QVBoxLayout(w);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSizeConstraint(QLayout::SetFixedSize);
        capa->addWidget(new ConIdioma([w] {
            w->setWindowTitle(L("Ajustes"));
            return new VistaAjustes();
        }));
        // Closed from the keyboard as a desktop's settings windows are.
        for (const QKeySequence& tecla : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)})
            QObject::connect(new QShortcut(tecla, w), &QShortcut::activated, w, &QWidget::close);
        m_ventana = w;
    }
    m_ventana->show();
    m_ventana->raise();
    m_ventana->activateWindow();
}
