#pragma once

#include "support/entorno.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>

class Programa;
class QMainWindow;
class VentanaPrincipal;

namespace plataforma {
class InstanciaUnica;
}

// The program's own wiring and launch, in this process, as src/main.cpp makes them: in a temporary
// home with the secrets held in memory and (unless told otherwise) the fake clock, and blind to the
// processes of this machine (a program named like VirtualDJ running beside the tests, another test's
// stand-in, would open the companion by itself). Built in init() or initTestCase() after the fakes
// the test installs itself, dropped before them: the program ends first, then its instance, the
// secrets, the clock and the home.
class ProgramaLanzado
{
public:
    struct Opciones
    {
        // The instance's name is this and the process id, so parallel runs never meet.
        QString nombre = QStringLiteral("vireluna-prueba-");
        // A run on the real clock (walkthrough phases that wait on real transfers).
        bool relojFalso = true;
    };

    explicit ProgramaLanzado(Opciones opciones);
    ProgramaLanzado() : ProgramaLanzado(Opciones{}) {}
    ~ProgramaLanzado();
    ProgramaLanzado(const ProgramaLanzado&) = delete;
    ProgramaLanzado& operator=(const ProgramaLanzado&) = delete;

    HogarTemporal& hogar() { return m_hogar; }
    RelojFalso& reloj() { return *m_reloj; }
    SecretosMemoria& secretos() { return m_secretos; }
    // The program being built (after instalar()).
    Programa& programa() { return *m_programa; }
    plataforma::InstanciaUnica& instancia() { return *m_instancia; }
    QString nombreInstancia() const;

    // A stored session with `token` as its access token, found by the launch in the secrets store.
    void ponerSesion(const QByteArray& token);
    // The test's session in place of the store's, against the service at `api` (the developer
    // switches the program reads); taken away again when this goes.
    void sesionDePrueba(const QByteArray& token, const QUrl& api);

    // The wiring installed into a new program (an earlier one, and its instance, end first).
    void instalar();
    // Launched as the entry launches (the wiring installed first when it is not); with `tomar`, after
    // taking the single instance as the entry does. False only when the instance was already taken.
    bool lanzar(bool tomar = false);
    // The program's main window (nullptr while there is none).
    QMainWindow* principal() const;
    // The signed-in member's full window once it is complete; nullptr when it did not come within the
    // bound against a hang.
    VentanaPrincipal* esperarCompleta();
    // The main window at `tamano`, shown, active and exposed; false when it did not come to be.
    bool mostrar(QSize tamano);
    // The program and its instance end (the run's quit), the home and fakes stay.
    void cerrar();

private:
    Opciones m_opciones;
    HogarTemporal m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    SecretosMemoria m_secretos;
    std::unique_ptr<Programa> m_programa;
    std::unique_ptr<plataforma::InstanciaUnica> m_instancia;
    bool m_instalado = false;
    bool m_sesionDePrueba = false;
};
