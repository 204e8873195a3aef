#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPointer>


class Delegado;
class QDialog;
class QWidget;

// The application's outer shell: the main window group "principal" and its menu bar. The window's
// content, the menus of the other parts and the settings window join through the hooks below.
class Vireluna : public QObject
{
    Q_OBJECT
public:
    explicit Vireluna(Delegado& delegado, QObject* parent = nullptr);
    ~Vireluna() override;


    // Declares the scenes and shows the main window, with the first-run language question over it
    // when the language model must ask.
    void construirEscenas();
    QMainWindow* ventanaPrincipal() const { return m_principal; }
    // The program's icon for the desktop (task bar, switcher, dialogs). Decoding it costs the first
    // frame time and the frame does not show it: it is set right after that frame.
    void ponerIcono();

    // The user opened the program again while it runs (a second launch on Linux).
    void reabrir();

    // What the account asks of the shell: the member's attention, coming to the front, the
    // sign-out notice.
    void conectarCuenta(class Cuenta& cuenta);

private:
    void construirMenus();
    void mostrarPregunta();

    Delegado& m_delegado;
    QPointer<QMainWindow> m_principal;
    QPointer<QDialog> m_pregunta;
};
