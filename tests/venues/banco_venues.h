#pragma once

// What the venue model's tests share: karaoke mode's bench (the requests model over the fake
// service, the player, the catalogue and downloads, a signed-in account) with the venue model built
// last and handed to the requests model, as the program does.

#include "../karaoke/banco_karaoke.h"
#include "support/plazos.h"
#include "support/servicio_venues.h"
#include "venues/venues.h"

#include <QBuffer>
#include <QImage>

#ifndef Q_MOC_RUN
struct BancoVenues
{
    BancoKaraoke k;
    Venues venues{k.b.cuenta, k.b.pet, k.modo, k.b.nucleo.avisos, k.b.cat, k.b.dl};
    bool unida = (k.b.pet.venues.conectar(&venues), true);

    Peticiones& pet() { return k.b.pet; }
    ModoKaraoke& modo() { return k.modo; }
    Avisos& avisos() { return k.b.nucleo.avisos; }
};
#endif

namespace prueba {

// A PNG of this size.
inline QByteArray png(int ancho, int alto, QColor color = Qt::red)
{
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(color);
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    i.save(&buffer, "PNG");
    return b;
}

// Each test function's fresh start: the requests' and the venues' routes on the fake service, a
// bench whose member is signed in.
inline bool nuevaNocheVenues(ServicioFalso& servicio, std::unique_ptr<HogarTemporal>& hogar,
                             std::unique_ptr<ServicioPeticionesFalso>& web, std::unique_ptr<ServicioVenuesFalso>& perfiles,
                             std::unique_ptr<BancoVenues>& banco)
{
    hogar = std::make_unique<HogarTemporal>();
    web = std::make_unique<ServicioPeticionesFalso>(servicio);
    perfiles = std::make_unique<ServicioVenuesFalso>(*web, servicio);
    servicio.olvidarRecibidas();
    FrenoServidor::shared().reiniciar();
    banco = std::make_unique<BancoVenues>();
    return QTest::qWaitFor([&banco] { return banco->k.b.cuenta.dentro(); }, prueba::kPlazoCuelgue);
}

} // namespace prueba
