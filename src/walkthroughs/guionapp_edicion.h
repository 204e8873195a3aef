#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class Guion;
class GuionApp;
class Medidor;
class Navegacion;
class QDateTime;
struct Edicion;
struct Seccion;

// The lines of the phases over the edition and today's meter, written from what they read.
namespace lineasEdicion {

// "producto vireluna · nombre Vireluna · abre en Optional(Vireluna.Seccion.inicio)".
QString producto(const Edicion& edicion, const std::optional<Seccion>& seccion);
// "Inicio → Optional(Vireluna.Seccion.inicio)": what the navigation kept after asking for a section.
QString flecha(const QString& pedida, const std::optional<Seccion>& seccion);
// The meter's counters as published at `ahora`, plain whole numbers.
QString medidor(const Medidor& m, const QDateTime& ahora);

} // namespace lineasEdicion

// The app walkthrough's phases that record what a member sees of the edition ("ostrial": where the
// window opens and which sections the navigation keeps) and of today's download meter ("medidor":
// its counters and the footer that shows them), each ending with a picture of the main window.
class FasesEdicion : public QObject
{
    Q_OBJECT
public:
    FasesEdicion(Guion& guion, GuionApp& app, Navegacion& navegacion, Medidor& medidor, QObject* parent = nullptr);
    ~FasesEdicion() override;

    // Gives both phases to the walkthrough's dispatch.
    void poner();

    // Each false when a wait was called off (the program quits).
    QCoro::Task<bool> ostrial();
    QCoro::Task<bool> medidor();

private:
    Guion& m_guion;
    GuionApp& m_app;
    Navegacion& m_navegacion;
    Medidor& m_medidor;
};
