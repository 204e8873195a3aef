#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class Guion;
class GuionApp;
class QWindow;

// The app walkthrough's phase "reabrir": hides the main window as the companion does, then
// minimises it, and after each state waits for a second launch of the program (the Linux form of a
// click on the Dock icon, which asks the running one to reopen) signalled by a marker file, logging
// the program's windows at every step.
class FaseReabrir : public QObject
{
    Q_OBJECT
public:
    using Ventana = std::function<QWindow*()>;
    using Accion = std::function<void()>;
    using Existe = std::function<bool(const QString&)>;

    // `ventana`: the main window the companion holds; `esconder`: hides it as the companion does.
    FaseReabrir(Guion& guion, Ventana ventana, Accion esconder, QObject* parent = nullptr);
    ~FaseReabrir() override;

    void poner(GuionApp& app);
    // False when the program quits during the phase.
    QCoro::Task<bool> correr();

    // The program's windows that have a frame (or are the main one), in the platform's order:
    // "2 a la vista [Vireluna vis ←, Ajustes vis]". Shown means visible and not minimised.
    static QString vistas(const QList<QWindow*>& ventanas, const QWindow* principal);
    // Whether a window counts in that list.
    static bool cuenta(const QWindow& ventana, const QWindow* principal);
    // Waits for marker "dock<n>" in the program's folder: up to 60 checks half a second apart,
    // then 2 s more.
    QCoro::Task<bool> dock(int n);
    // Where the markers are looked for; the file system's by default.
    void ponerExiste(Existe existe) { m_existe = std::move(existe); }

private:
    QString vistas() const;

    Guion& m_guion;
    Ventana m_ventana;
    Accion m_esconder;
    Existe m_existe;
};
