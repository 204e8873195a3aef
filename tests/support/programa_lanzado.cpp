/*
 * Builds the real program inside the test process and carries it from wiring to teardown. lanzar()
 * wires it through instalar() when that has not been done, creates its instance and starts it; the
 * window methods then wait on what the launch shows. m_instalado is the state they share: while it
 * is false, principal() returns nullptr without asking the program for anything. cerrar() clears
 * it, so the same object can launch again.
 */
#include "support/programa_lanzado.h"

#include "app/llavero.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"
#include "cableado/cableado.h"
#include "platform/instancia.h"
#include "platform/procesos.h"
#include "support/plazos.h"
#include "vdj/bridge/puentevdj.h"
#include "window/ventanaprincipal.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>

ProgramaLanzado::ProgramaLanzado(Opciones opciones)
    : m_opciones(std::move(opciones))
    , m_reloj(m_opciones.relojFalso ? std::make_unique<RelojFalso>() : nullptr)
{
}

ProgramaLanzado::~ProgramaLanzado()
{
    cerrar();
    if (m_sesionDePrueba) {
        qunsetenv("VRLN_TOKEN_PRUEBA");
        qunsetenv("VRLN_API");
    }
}

QString ProgramaLanzado::nombreInstancia() const
{
    return m_opciones.nombre + QString::number(QCoreApplication::applicationPid());
}

void ProgramaLanzado::ponerSesion(const QByteArray& token)
{
    m_secretos.poner(Llavero::servicio(), Llavero::cuenta(), "{\"access_token\":\"" + token + "\"}");
}

void ProgramaLanzado::sesionDePrueba(const QByteArray& token, const QUrl& api)
{
    qputenv("VRLN_TOKEN_PRUEBA", token);
    qputenv("VRLN_API", api.toString().toUtf8());
    m_sesionDePrueba = true;
}

void ProgramaLanzado::instalar()
{
    // Dropped first, since the assignment below would build the new program while the earlier one
    // still existed.
    cerrar();
    m_programa = std::make_unique<Programa>();
    cableado::instalarPrograma(*m_programa);
    Programa::de<plataforma::Procesos>().simular(PuenteVDJ::bundle, false);
    m_instalado = true;
}

bool ProgramaLanzado::lanzar(bool tomar)
{
    if (!m_instalado)
        instalar();
    m_instancia = std::make_unique<plataforma::InstanciaUnica>(nombreInstancia());
    // A refused take leaves the program wired but not launched; a later lanzar() keeps that wiring
    // and only replaces the instance.
    if (tomar && !m_instancia->tomar())
        return false;
    cableado::lanzar(*m_programa, *m_instancia);
    return true;
}

QMainWindow* ProgramaLanzado::principal() const
{
    return m_instalado ? Programa::de<Vireluna>().ventanaPrincipal() : nullptr;
}

VentanaPrincipal* ProgramaLanzado::esperarCompleta()
{
    VentanaPrincipal* ventana = nullptr;
    const bool lista = QTest::qWaitFor([&] {
        // Looked up again on each poll until found, because the window may be created while this
        // waits.
        if (!ventana && principal())
            ventana = principal()->findChild<VentanaPrincipal*>();
        return ventana && ventana->modo() == VentanaPrincipal::Modo::completa && ventana->completa();
    }, prueba::kPlazoCuelgue);
    return lista ? ventana : nullptr;
}

bool ProgramaLanzado::mostrar(QSize tamano)
{
    QMainWindow* marco = principal();
    if (!marco)
        return false;
    marco->resize(tamano);
    marco->show();
    marco->activateWindow();
    // The bound applies to each wait separately, and the second starts only once the window is
    // exposed.
    return QTest::qWaitForWindowExposed(marco, prueba::kPlazoCuelgue)
           && QTest::qWaitForWindowActive(marco, prueba::kPlazoCuelgue);
}

void ProgramaLanzado::cerrar()
{
    // The program goes before the instance it was launched with.
    m_programa.reset();
    m_instancia.reset();
    m_instalado = false;
}
