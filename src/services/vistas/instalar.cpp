#include "services/vistas/instalar.h"

#include "app/vistas/vecinospantallasapp.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"
#include "home/vistas/vecinosinicio.h"
#include "services/anuncios.h"
#include "services/medidor.h"
#include "services/mensajes.h"
#include "services/vistas/avisoinicio.h"
#include "services/vistas/medidorhoy.h"
#include "services/vistas/vistaanuncios.h"
#include "services/vistas/vistamensaje.h"
#include "ui/pantallas.h"
#include "window/vecinosventana.h"

#include <QApplication>
#include <QMainWindow>

namespace partes::pantallasServicios {

namespace {

class AnunciosDeVentana final : public AnunciosVentana
{
public:
    explicit AnunciosDeVentana(Anuncios& an) : m_an(an) {}
    QCoro::Task<> cargarAnuncios() override { return m_an.cargar(); }

private:
    Anuncios& m_an;
};

class AvisoDelInicio final : public PiezaAviso
{
public:
    explicit AvisoDelInicio(Anuncios& an) : m_an(an) {}
    QWidget* crear(std::function<void()> abrir) override { return new AvisoInicio(m_an, std::move(abrir)); }

private:
    Anuncios& m_an;
};

class MensajesDeVentana final : public MensajesVentana
{
public:
    explicit MensajesDeVentana(Mensajes& m) : m_m(m) {}
    QDialog* hojaMensaje(QWidget* padre) override
    {
        if (!m_m.actual())
            return nullptr;
        return new VistaMensaje(*m_m.actual(), m_m, padre);
    }
    void cerrarMensaje() override { m_m.cerrar(); }

private:
    Mensajes& m_m;
};

class PiezaMedidor final : public Pieza
{
public:
    QWidget* crear() override { return new MedidorHoy(); }
};

} // namespace

void instalar(Programa& programa)
{
    Anuncios& anuncios = Programa::de<Anuncios>();
    Mensajes& mensajes = Programa::de<Mensajes>();
    VecinosVentana& ventana = Programa::de<VecinosVentana>();

    ventana.anuncios.conectar(&programa.crear<AnunciosDeVentana>(anuncios));
    if (VecinosInicio* inicio = VecinosInicio::buscar())
        inicio->aviso.conectar(&programa.crear<AvisoDelInicio>(anuncios));
    pantallas::registrar(Seccion::Caso::anuncios,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaAnuncios(); });
    programa.marcar(Parte::anuncios);

    ventana.mensajes.conectar(&programa.crear<MensajesDeVentana>(mensajes));
    // A new message bounces the window once, as an eviction does.
    Vireluna& vireluna = Programa::de<Vireluna>();
    QObject::connect(&mensajes, &Mensajes::atencion, &vireluna, [&vireluna] {
        if (QMainWindow* principal = vireluna.ventanaPrincipal())
            QApplication::alert(principal, 1000);
    });
    programa.marcar(Parte::mensajes);

    VecinosPantallasApp::shared().medidor.conectar(&programa.crear<PiezaMedidor>());
    programa.marcar(Parte::medidor);
}

} // namespace partes::pantallasServicios
