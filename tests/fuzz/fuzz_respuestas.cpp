// Fuzz entry: the readers of the service's replies, one chosen by the first byte: requests, venues,
// the DJ card, community, staff, messages, announcements, the likes' pull, the member's photo, "lo
// nuevo" and the saved filters, the plugin lists and the update manifest, and the signature of a
// package. Each reader is given the reply and every object inside it. libFuzzer with clang; the
// suite's corpus run (tests/support/correr_corpus.cpp) otherwise.
#include "recorrido.h"

#include "admin/accionadm.h"
#include "admin/ayudasadm.h"
#include "app/perfil.h"
#include "app/servicio.h"
#include "community/areadjs.h"
#include "community/registrosdjs.h"
#include "home/favoritosexplorar.h"
#include "home/lonuevo.h"
#include "install/actualizador.h"
#include "install/firma.h"
#include "install/pluginvdj.h"
#include "requests/configpeticiones.h"
#include "requests/discokaraoke.h"
#include "requests/peticion.h"
#include "services/anuncios.h"
#include "services/megusta.h"
#include "services/mensajes.h"
#include "venues/informenoche.h"
#include "venues/perfilvenue.h"
#include "venues/tarjetadj.h"
#include "venues/venues.h"

#include <QBuffer>

namespace {

using fuzz::exigir;

// A reader gives the same record for the same object: nothing of it depends on state left behind.
template <typename F>
void dosVeces(const QJsonObject& o, F leer)
{
    exigir(leer(o) == leer(o));
}

void peticiones(const fuzz::Recorrido& r, const QByteArray& bytes)
{
    for (const QJsonObject& o : r.objetos) {
        dosVeces(o, &Peticion::fromJson);
        dosVeces(o, &ATHPendiente::fromJson);
        dosVeces(o, &Propina::fromJson);
        dosVeces(o, &ConfigPeticiones::fromJson);
        dosVeces(o, &HorarioNoche::fromJson);
    }
    // The karaoke list as it goes out: 40 hexadecimal digits of signature whatever the bytes.
    const QString firma = discokaraoke::firma(bytes);
    exigir(firma.size() == 40);
    qsizetype comprimidos = -1;
    if (const auto lista = discokaraoke::lista(bytes, &comprimidos))
        exigir(comprimidos >= 0 && !lista->contains(u'=') && !lista->contains(u'+') && !lista->contains(u'/'));
}

void venues(const fuzz::Recorrido& r)
{
    for (const QJsonObject& o : r.objetos) {
        dosVeces(o, &PerfilVenue::fromJson);
        dosVeces(o, &NocheVenue::fromJson);
        dosVeces(o, &EspecialVenue::fromJson);
        dosVeces(o, &EventoVenue::fromJson);
        Llegada::fromJson(o);
        const InformeNoche informe = InformeNoche::de(o);
        for (const double ancho : informe.anchos())
            exigir(ancho >= 0 && ancho <= 260);
        Venues::consultaPredescarga(o);
    }
    for (const QJsonValue& v : r.valores) {
        if (v.isString())
            fechaDe(v.toString());
    }
}

void tarjeta(const fuzz::Recorrido& r)
{
    for (const QJsonObject& o : r.objetos)
        dosVeces(o, &TarjetaDJ::fromJson);
}

void comunidad(const fuzz::Recorrido& r)
{
    for (const QJsonObject& o : r.objetos) {
        dosVeces(o, &DJMini::desde);
        dosVeces(o, &PlaylistDJ::desde);
        dosVeces(o, &NocheDJ::desde);
        dosVeces(o, &MiCompartida::desde);
        djs::generosDe(o);
        djs::paisesDe(o);
        AreaDJs::mensaje(200, o, QStringLiteral("x"));
        AreaDJs::mensaje(500, o, QStringLiteral("x"));
    }
}

void personal(const fuzz::Recorrido& r)
{
    for (const QJsonValue& v : r.valores) {
        adm::tx(v);
        exigir(adm::dinero(v).startsWith(u'$'));
        exigir(adm::corta(v).size() <= 16);
        adm::filas(v);
        adm::entero(v);
        adm::objeto(v);
        adm::bandera(v);
    }
}

void mensajes(const fuzz::Recorrido& r)
{
    for (const QJsonObject& o : r.objetos) {
        dosVeces(o, &MensajeVireluna::desde);
        dosVeces(o, &Anuncio::desde);
        Anuncios::leer(o);
    }
}

void megusta(const fuzz::Recorrido& r)
{
    for (const QJsonArray& a : r.listas) {
        for (const MeGusta::Fila& f : MeGusta::leerFilas(a, 0)) {
            exigir(!f.borrada || !f.item);
        }
    }
}

void perfil(const fuzz::Recorrido& r, const QByteArray& bytes)
{
    const Perfil::Subida ok = Perfil::leerSubida(200, bytes);
    exigir(!(ok.foto && ok.mensaje));
    exigir(!Perfil::leerSubida(500, bytes).foto);
    for (const QJsonObject& o : r.objetos) {
        LoNuevo::playlistDe(o);
        FavoritosExplorar::favoritosDe(o);
    }
}

void plugins(const fuzz::Recorrido& r)
{
    for (const QJsonObject& o : r.objetos) {
        for (const PluginVDJ::Cual cual : {PluginVDJ::Cual::palcoral, PluginVDJ::Cual::zenobra}) {
            const PluginVDJ::Paquete piso = PluginVDJ::respaldo(cual);
            QStringList ofertas;
            const PluginVDJ::Paquete mejor =
                PluginVDJ::masNueva(piso, PluginVDJ::crudo(cual), o, o, o, ofertas);
            // Only an installer package of the service's own host replaces the build's own.
            if (mejor.version != piso.version || mejor.direccion != piso.direccion) {
                exigir(mejor.direccion.host() == dominioServicio());
                exigir(mejor.direccion.fileName().endsWith(QStringLiteral(".pkg")));
                exigir(Actualizador::mayor(mejor.version, piso.version));
            }
            exigir(ofertas.size() <= 3);
        }
        if (const auto m = Actualizador::leerManifiesto(o)) {
            exigir(!m->zip.isRelative() && !m->zip.host().isEmpty());
            exigir(!m->dmg || !m->dmg->host().isEmpty());
        }
    }
}

// The first line is the signature's text, the rest the package: no made-up package ever passes.
void firmas(const QByteArray& bytes)
{
    static const QList<QByteArray> claves{QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a")};
    const qsizetype corte = bytes.indexOf('\n');
    QByteArray paquete = corte < 0 ? QByteArray() : bytes.mid(corte + 1);
    QBuffer dispositivo(&paquete);
    dispositivo.open(QIODevice::ReadOnly);
    const firma::Veredicto v = firma::comprobar(dispositivo, bytes.left(corte < 0 ? bytes.size() : corte), claves);
    exigir(!v.buena && !v.detalle.isEmpty());
    exigir(!firma::comprobar(dispositivo, bytes, {}).buena);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const fuzz::Entrada e = fuzz::entrada(datos, tamano, 10);
    const fuzz::Recorrido r = fuzz::recorrer(e.bytes);
    switch (e.lector) {
    case 0: peticiones(r, e.bytes); break;
    case 1: venues(r); break;
    case 2: tarjeta(r); break;
    case 3: comunidad(r); break;
    case 4: personal(r); break;
    case 5: mensajes(r); break;
    case 6: megusta(r); break;
    case 7: perfil(r, e.bytes); break;
    case 8: plugins(r); break;
    default: firmas(e.bytes);
    }
    return 0;
}
