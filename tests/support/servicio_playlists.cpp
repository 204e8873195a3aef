/*
 * Keeps an account's playlists in memory and answers the requests that list, delete and upload
 * them. An upload is unpacked from Base64 and DEFLATE to JSON, then compared by time with the copy
 * kept under the same id: the newer one is stored, the older one is answered with the kept copy.
 * Deletions only mark that copy, so the list still carries it. Requests are recorded before a
 * failure set by the test is applied, so refused ones can be checked too.
 */
#include "servicio_playlists.h"

#include "base/deflate.h"

#include <QJsonDocument>

namespace {
// The constructor picks these by position (0 lists, 1 deletes, 2 saves), so the order must match
// it. The destructor goes through the whole array, so a path added here is also withdrawn.
const QString kRutas[] = {QStringLiteral("/app/mis-playlists"), QStringLiteral("/app/mis-playlists/borrar"),
                          QStringLiteral("/app/mis-playlists/guardar")};
} // namespace

ServicioPlaylistsFalso::ServicioPlaylistsFalso(ServicioFalso& servicio) : m_servicio(servicio)
{
    servicio.ruta(QStringLiteral("POST"), kBase + kRutas[0], [this](const PeticionRecibida&) { return lista(); });
    servicio.ruta(QStringLiteral("POST"), kBase + kRutas[1], [this](const PeticionRecibida& p) { return borrar(p); });
    servicio.ruta(QStringLiteral("POST"), kBase + kRutas[2], [this](const PeticionRecibida& p) { return guardar(p); });
}

ServicioPlaylistsFalso::~ServicioPlaylistsFalso()
{
    for (const QString& ruta : kRutas)
        m_servicio.ruta(QStringLiteral("POST"), kBase + ruta, RespuestaFalsa::json({}, 404));
}

qsizetype ServicioPlaylistsFalso::indice(const QString& id) const
{
    // Gives the first copy with the id, or -1. poner() replaces instead of adding a second one,
    // but a test that fills the list directly can still repeat an id.
    for (qsizetype i = 0; i < playlists.size(); ++i) {
        if (playlists.at(i).value(QLatin1String("id")).toString() == id)
            return i;
    }
    return -1;
}

void ServicioPlaylistsFalso::poner(const QJsonObject& playlist)
{
    // Replacing in place keeps the playlist's position in the account's list; a new id goes to the
    // end.
    const qsizetype i = indice(playlist.value(QLatin1String("id")).toString());
    if (i < 0)
        playlists.append(playlist);
    else
        playlists[i] = playlist;
}

std::optional<QJsonObject> ServicioPlaylistsFalso::copia(const QString& id) const
{
    const qsizetype i = indice(id);
    if (i < 0)
        return std::nullopt;
    return playlists.at(i);
}

QJsonObject ServicioPlaylistsFalso::playlist(const QString& id, const QString& nombre, double actualizada,
                                             const QJsonArray& temas)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("nombre"), nombre},
                       {QStringLiteral("fuente"), QString()},
                       {QStringLiteral("enlace"), QString()},
                       {QStringLiteral("temas"), temas},
                       {QStringLiteral("actualizada"), actualizada}};
}

std::optional<QJsonObject> ServicioPlaylistsFalso::desempaquetar(const QString& z)
{
    // Without the abort flag Qt skips characters that are not Base64 and decodes the rest, so a
    // damaged field could pass as a good one.
    const auto decodificado =
        QByteArray::fromBase64Encoding(z.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        return std::nullopt;
    const auto json = descomprimirDeflate(*decodificado, 64 * 1024 * 1024);
    if (!json)
        return std::nullopt;
    // A parse error gives a null document, which isObject() refuses along with a JSON array.
    const QJsonDocument doc = QJsonDocument::fromJson(*json);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

RespuestaFalsa ServicioPlaylistsFalso::lista()
{
    // Counted even when the test's own reply is sent or the answer is held.
    ++listasPedidas;
    RespuestaFalsa r;
    if (respuestaLista) {
        r = *respuestaLista;
    } else {
        QJsonArray a;
        for (const QJsonObject& p : std::as_const(playlists))
            a.append(p);
        QJsonObject o{{QStringLiteral("playlists"), a}};
        // Only an undefined value leaves the key out; a JSON null is still sent as null.
        if (!usuario.isUndefined())
            o.insert(QStringLiteral("usuario"), usuario);
        r = RespuestaFalsa::json(o);
    }
    r.retener = retenerLista;
    return r;
}

RespuestaFalsa ServicioPlaylistsFalso::borrar(const PeticionRecibida& p)
{
    const QString id = p.campo(QStringLiteral("id"));
    borrarPedidas << id;
    // A status set for this id wins over the general one for deletions.
    const int estado = estadoBorrar.value(id, estadoBorrarOtras);
    if (estado == 0) {
        RespuestaFalsa r;
        r.noHttp = true;
        return r;
    }
    if (estado != 200)
        return RespuestaFalsa::json({}, estado);
    // The service keeps a deletion mark for the account's other computers.
    if (const qsizetype i = indice(id); i >= 0)
        playlists[i].insert(QStringLiteral("borrada"), true);
    // An id that is not in the list gets the same 200, so repeating a deletion or deleting an
    // unknown playlist is no error.
    return RespuestaFalsa::json({});
}

RespuestaFalsa ServicioPlaylistsFalso::guardar(const PeticionRecibida& p)
{
    RespuestaFalsa r;
    // Unpacked before the status is looked at, so an upload that is about to be refused still
    // counts in subidas or zIlegibles.
    const auto subida = desempaquetar(p.campo(QStringLiteral("z")));
    if (!subida)
        ++zIlegibles;
    else
        subidas << *subida;
    if (estadoGuardar == 0) {
        r.noHttp = true;
    } else if (estadoGuardar == 429) {
        r = RespuestaFalsa::json(mensaje ? QJsonObject{{QStringLiteral("message"), *mensaje}} : QJsonObject(), 429);
    } else if (estadoGuardar != 200 || !subida) {
        // An unreadable upload turns a normal 200 into a 400; any other status set by the test is
        // sent as it is.
        r = RespuestaFalsa::json({}, estadoGuardar == 200 ? 400 : estadoGuardar);
    } else {
        const QString id = subida->value(QLatin1String("id")).toString();
        const auto guardada = copia(id);
        // Only a strictly newer copy wins. With 200 kept, an upload of 150 is answered with the
        // kept copy and "viejo", while another 200 replaces it.
        if (guardada && guardada->value(QLatin1String("actualizada")).toDouble()
                            > subida->value(QLatin1String("actualizada")).toDouble()) {
            r = RespuestaFalsa::json({{QStringLiteral("playlist"), *guardada}, {QStringLiteral("viejo"), true}});
        } else {
            // The service's own fields stay; the crate number is the service's.
            QJsonObject nueva = *subida;
            const QJsonValue crate = guardada ? guardada->value(QLatin1String("crate")) : QJsonValue(QJsonValue::Undefined);
            // A number already given is kept, and one sent in the upload is overwritten. Playlists
            // without one take the next from the counter: 500, then 501.
            nueva.insert(QStringLiteral("crate"), crate.isUndefined() ? QJsonValue(m_proximoCrate++) : crate);
            if (guardada && guardada->contains(QLatin1String("curador")))
                nueva.insert(QStringLiteral("curador"), guardada->value(QLatin1String("curador")));
            // The upload replaces the whole record, so a deletion mark on the old copy goes unless
            // the upload carries it too.
            poner(nueva);
            r = RespuestaFalsa::json({{QStringLiteral("playlist"), nueva}});
        }
    }
    r.retener = retenerGuardar;
    return r;
}
