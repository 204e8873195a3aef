#pragma once

// What the requests model's tests share: a clock of their own, the core, an account (signed in or
// not), the main player over fake media, the notes written, the downloads store and the catalogue,
// and the model itself. Build it inside the
// test's temporary home; the members go down in the reverse order, the model first.

#include "app/cuenta.h"
#include "app/llavero.h"
#include "app/servicio.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "player/medios_falsos.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vecinos_falsos.h"
#include "requests/peticiones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/notas.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_peticiones.h"

#include <QJsonArray>
#include <QTest>
#include <QStringList>

#include <functional>
#include <memory>
#include <QJsonObject>

#ifndef Q_MOC_RUN
struct BancoPeticiones
{
    explicit BancoPeticiones(bool conSesion = true) : sesion(conSesion && ponerToken()) { dl.usarCatalogo(&cat); }
    BancoPeticiones(const BancoPeticiones&) = delete;
    BancoPeticiones& operator=(const BancoPeticiones&) = delete;

    // Before everything that waits on it.
    RelojFalso reloj;
    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    bool sesion;
    Cuenta cuenta;
    FabricaFalsa fabrica;
    Tiempo tiempo;
    VecinosFalsos vecinos;
    Reproductor rep{fabrica, vecinos, nullptr, tiempo};
    NotasVistas notas{nucleo.avisos};
    Descargas dl{nucleo.avisos};
    // Whether the downloads store finished loading.
    bool cargada = prueba::terminar(dl.esperarCarga());
    Catalogo cat{cuenta, nucleo.nav, dl};
    Peticiones pet{cuenta, nucleo.nav, nucleo.estado, rep, nucleo.avisos, cat, dl};

    // The player sounding a track with this length, at this position.
    MedioFalso& sonar(double duracion, double posicion)
    {
        vecinos.todoEnDisco = true;
        Tema t;
        t.id = QStringLiteral("1");
        t.titulo = QStringLiteral("Uno");
        rep.tocar(t);
        auto& medio = static_cast<MedioFalso&>(rep.av());
        medio.ponerDuracion(duracion);
        medio.avanzarA(posicion);
        return medio;
    }

private:
    bool ponerToken()
    {
        secretos.poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        return true;
    }
};
#endif

// The karaoke mode as the requests see it: on or off, the singer now on and the one called next (and
// the call for them), the turns it was handed and ended, tracks shown as karaokes with the genre "Karaoke", whether the pool's karaoke folder is
// offered, and the calls it was asked to speak or stop.
class KaraokeFalso final : public KaraokePeticiones
{
public:
    bool encendido = true;
    QStringList puestas;
    bool poolDisponible = false;
    bool hablandoAhora = false;
    QString voz;
    QList<Peticion> anunciadas;
    int calladas = 0;
    // The singer now on, whether the player sings it, and the turns ended.
    std::optional<Peticion> enEscena;
    bool cantandoAhora = false;
    QStringList terminadas;
    // The singer called next.
    std::optional<Peticion> proximo;

    bool poolListo() const override { return poolDisponible; }
    Tema comoKaraoke(const Tema& t) const override
    {
        Tema r = t;
        r.genero = QStringLiteral("Karaoke");
        return r;
    }
    bool activo() const override { return encendido; }
    void setActivo(bool a) override { encendido = a; }
    std::optional<Peticion> actual() const override { return enEscena; }
    bool cantando() const override { return cantandoAhora; }
    bool hablando() const override { return hablandoAhora; }
    std::optional<Peticion> proximoALlamar() const override { return proximo; }
    QString texto(const Peticion& p) const override { return proximo ? QStringLiteral("Que pase ") + p.cantante() : QString(); }
    void ponerKaraoke(const Peticion& p) override { puestas << p.id; }
    void terminar(const Peticion& p) override { terminadas << p.id; }
    void anunciar(const Peticion& p, std::function<void()>) override { anunciadas << p; }
    void callar() override { ++calladas; }
    QString nombreVoz() const override { return voz; }
};

namespace prueba {

// The request of the list with this id; an empty one with the id when there is none.
inline Peticion peticionDe(const QList<Peticion>& lista, const QString& id)
{
    for (const Peticion& p : lista) {
        if (p.id == id)
            return p;
    }
    Peticion p;
    p.id = id;
    return p;
}

// The ids of a list of requests or tips, in order.
template <typename R>
QStringList idsDe(const QList<R>& lista)
{
    QStringList r;
    for (const R& x : lista)
        r << x.id;
    return r;
}

// Each test function's fresh start: a temporary home, the requests' routes on the fake service with
// nothing received yet, no brake left by the last function, and a bench whose member is signed in.
inline bool nuevaNoche(ServicioFalso& servicio, std::unique_ptr<HogarTemporal>& hogar,
                       std::unique_ptr<ServicioPeticionesFalso>& web, std::unique_ptr<BancoPeticiones>& banco)
{
    hogar = std::make_unique<HogarTemporal>();
    web = std::make_unique<ServicioPeticionesFalso>(servicio);
    servicio.olvidarRecibidas();
    FrenoServidor::shared().reiniciar();
    banco = std::make_unique<BancoPeticiones>();
    return QTest::qWaitFor([&banco] { return banco->cuenta.dentro(); }, prueba::kPlazoCuelgue);
}

} // namespace prueba
