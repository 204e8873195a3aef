/*
 * Builds the objects through which the program reports trouble to the staff and hooks them to what
 * triggers them. The last run's report goes to Cierre and to its question, the engine check to a
 * step of Delegado, and the sheet makers to the slots of VecinosVentana. What is fetched with
 * Programa::de is created by other parts, which have to be installed before this one.
 */
#include "install/informes/instalar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/preferencias.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"
#include "catalogue/ajustes.h"
#include "install/cierre.h"
#include "install/desinstalador.h"
#include "install/informe.h"
#include "install/informes/preguntacierre.h"
#include "install/informes/vistacomentarios.h"
#include "install/informes/vistainforme.h"
#include "install/reportecierre.h"
#include "install/vistas/vistadesinstalar.h"
#include "window/vecinosventana.h"

namespace partes::informes {

namespace {

// A new sheet is built at each call, so nothing typed in an earlier one carries over.
class HojaComentarios final : public Hoja
{
public:
    QDialog* crear(QWidget* padre) override { return new VistaComentarios(padre); }
};

class HojaInforme final : public Hoja
{
public:
    QDialog* crear(QWidget* padre) override { return new VistaInforme(padre); }
};

class HojaDesinstalar final : public Hoja
{
public:
    QDialog* crear(QWidget* padre) override { return new VistaDesinstalar(padre); }
};

} // namespace

void instalar(Programa& programa)
{
    Cierre& cierre = Programa::de<Cierre>();
    ReporteCierre& reporte = programa.crear<ReporteCierre>(cierre, Programa::de<Cuenta>(), Programa::de<Avisos>());
    cierre.informe.conectar(&reporte);
    Vireluna& vireluna = Programa::de<Vireluna>();
    // The window is asked for when the question is due, not now, as it may not exist yet.
    programa.crear<PreguntaCierre>(reporte, [&vireluna]() -> QWidget* { return vireluna.ventanaPrincipal(); });

    Informe& informe = programa.crear<Informe>(
        Informe::Entorno{Programa::de<Cuenta>(), Programa::de<Preferencias>(), Programa::de<Ajustes>()});
    // The task itself is returned, so whoever runs the step can wait for the check to end.
    Programa::de<Delegado>().conectar(Delegado::Paso::chequeoMotor, [&informe] { return informe.chequeoMotor(); });

    VecinosVentana& ventana = Programa::de<VecinosVentana>();
    ventana.hojaComentarios.conectar(&programa.crear<HojaComentarios>());
    ventana.hojaInforme.conectar(&programa.crear<HojaInforme>());
    programa.crear<Desinstalador>(Desinstalador::Entorno::delPrograma(Programa::de<Cuenta>()));
    ventana.hojaDesinstalar.conectar(&programa.crear<HojaDesinstalar>());
    programa.marcar(Parte::informes);
}

} // namespace partes::informes
