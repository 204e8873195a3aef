#pragma once

#include "app/comandos.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// The one settings window: not modal, brought forward when it is open already, its content in the
// chosen language (rebuilt at once when the language changes). Closing it drops its content, so it
// opens afresh, on the tab used last. Ctrl+W and Escape close it.
class VentanaAjustes : public QObject, public AbreAjustes
{
    Q_OBJECT
public:
    static VentanaAjustes& shared();
    explicit VentanaAjustes(QObject* parent = nullptr);
    ~VentanaAjustes() override;

    void abrirAjustes() override;
    // The open window, if any.
    QWidget* ventana() const { return m_ventana; }

private:
    QPointer<QWidget> m_ventana;
};
