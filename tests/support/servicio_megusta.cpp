/*
 * Plays an account's likes for a test, holding them in cuenta as one row per track key. Accepted
 * deliveries stamp the rows they change with the next value of marca, and traer compares those
 * stamps with the caller's "desde" to choose between the whole list and the later changes. The
 * delivery handlers record what arrived before they pick an answer, so a test can inspect a
 * refused delivery too, though only an accepted one touches cuenta.
 */
#include "servicio_megusta.h"

#include "base/deflate.h"

#include <QJsonDocument>

namespace {
// The constructor pairs these with handlers by index, so the order must stay: 0 pulls, 1 adds, 2
// removes.
const QString kRutas[] = {QStringLiteral("/app/megusta"), QStringLiteral("/app/megusta/poner"),
                          QStringLiteral("/app/megusta/quitar")};

// Status 0 becomes a reply with noHttp set; any other status goes out with a JSON object, which is
// empty unless the status is 429 and a message is set. A 503 with a message still sends {}.
RespuestaFalsa fallo(int estado, const std::optional<QString>& mensaje)
{
    if (estado == 0) {
        RespuestaFalsa r;
        r.noHttp = true;
        return r;
    }
    return RespuestaFalsa::json(estado == 429 && mensaje ? QJsonObject{{QStringLiteral("message"), *mensaje}}
                                                         : QJsonObject(),
                                estado);
}
} // namespace

ServicioMeGustaFalso::ServicioMeGustaFalso(ServicioFalso& servicio) : m_servicio(servicio)
{
    servicio.ruta(QStringLiteral("POST"), kBase + kRutas[0], [this](const PeticionRecibida& p) { return traer(p); });
    servicio.ruta(QStringLiteral("POST"), kBase + kRutas[1],
                  [this](const PeticionRecibida& p) { return ponerRecibido(p); });
    servicio.ruta(QStringLiteral("POST"), kBase + kRutas[2],
                  [this](const PeticionRecibida& p) { return quitarRecibido(p); });
}

// The routes' lambdas hold this, so they are replaced while the object still exists; the
// ServicioFalso must therefore outlive it.
ServicioMeGustaFalso::~ServicioMeGustaFalso()
{
    for (const QString& ruta : kRutas)
        m_servicio.ruta(QStringLiteral("POST"), kBase + ruta, RespuestaFalsa::json({}, 404));
}

void ServicioMeGustaFalso::poner(const QJsonObject& tema, double fecha)
{
    const QString clave = tema.value(QLatin1String("origen")).toString() + u':' + tema.value(QLatin1String("id")).toString();
    // Inserting replaces a row with the same key, so a track liked again loses its removal flag
    // and gets a fresh mark; starting from 1000, the first change gets 1001.
    cuenta.insert(clave, Fila{tema, fecha, false, ++marca});
}

QStringList ServicioMeGustaFalso::claves(const QJsonArray& temas)
{
    QStringList r;
    for (const QJsonValue& v : temas) {
        const QJsonObject t = v.toObject();
        r << t.value(QLatin1String("origen")).toString() + u':' + t.value(QLatin1String("id")).toString();
    }
    return r;
}

std::optional<QByteArray> ServicioMeGustaFalso::desempaquetar(const QString& z)
{
    // Without the abort flag Qt skips characters outside the Base64 alphabet, and a damaged field
    // could pass as good data.
    const auto decodificado =
        QByteArray::fromBase64Encoding(z.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        return std::nullopt;
    return descomprimirDeflate(*decodificado, 64 * 1024 * 1024);
}

RespuestaFalsa ServicioMeGustaFalso::traer(const PeticionRecibida& p)
{
    // Presence is what counts: an empty "desde" parses as 0 and asks for changes, removals
    // included, not for the whole list.
    const bool conDesde = std::any_of(p.formulario.cbegin(), p.formulario.cend(),
                                      [](const auto& c) { return c.first == QLatin1String("desde"); });
    desdes << (conDesde ? std::optional<QString>(p.campo(QStringLiteral("desde"))) : std::nullopt);
    RespuestaFalsa r;
    if (respuestaTraer) {
        r = *respuestaTraer;
    } else {
        const qint64 desde = conDesde ? p.campo(QStringLiteral("desde")).toLongLong() : 0;
        QJsonArray filas;
        // With marks 1001 to 1003 and "desde" 1002, only the row at 1003 goes out. Rows follow key
        // order, not the order of change.
        for (auto it = cuenta.cbegin(); it != cuenta.cend(); ++it) {
            // The whole list leaves out what was removed; the changes since a mark carry removals.
            if (conDesde ? it->marca <= desde : it->borrada)
                continue;
            QJsonObject f{{QStringLiteral("clave"), it.key()}};
            if (it->borrada) {
                f.insert(QStringLiteral("borrada"), true);
            } else {
                f.insert(QStringLiteral("tema"), it->tema);
                f.insert(QStringLiteral("fecha"), it->fecha);
            }
            filas.append(f);
        }
        QJsonObject o{{QStringLiteral("megusta"), filas},
                      {QStringLiteral("completa"), !conDesde},
                      {QStringLiteral("ahora"), marca}};
        if (!usuario.isUndefined())
            o.insert(QStringLiteral("usuario"), usuario);
        r = RespuestaFalsa::json(o);
    }
    // Set last, so retenerTraer also replaces the retener of a respuestaTraer.
    r.retener = retenerTraer;
    return r;
}

RespuestaFalsa ServicioMeGustaFalso::ponerRecibido(const PeticionRecibida& p)
{
    const auto texto = desempaquetar(p.campo(QStringLiteral("z")));
    // A field that did not unpack becomes empty text, which parses to no array and so joins the
    // unreadable case below.
    const QJsonDocument doc = QJsonDocument::fromJson(texto.value_or(QByteArray()));
    const std::optional<QJsonArray> temas = doc.isArray() ? std::optional<QJsonArray>(doc.array()) : std::nullopt;
    if (!temas) {
        ++ilegibles;
    } else {
        ponerRecibidas << *temas;
        ponerTextos << *texto;
    }
    RespuestaFalsa r;
    if (estadoPoner != 200 || !temas) {
        // Unreadable data gets 400 only while the test asks for 200; a status chosen by the test
        // wins.
        r = fallo(estadoPoner == 200 ? 400 : estadoPoner, mensaje);
    } else {
        for (const QJsonValue& v : *temas) {
            QJsonObject tema = v.toObject();
            // The date is taken out of the track because Fila keeps it apart, and traer sends it
            // beside "tema".
            const double fecha = tema.take(QLatin1String("fecha")).toDouble();
            poner(tema, fecha);
        }
        r = RespuestaFalsa::json({});
    }
    r.retener = retenerPoner;
    return r;
}

RespuestaFalsa ServicioMeGustaFalso::quitarRecibido(const PeticionRecibida& p)
{
    const QJsonDocument doc = QJsonDocument::fromJson(p.campo(QStringLiteral("claves")).toUtf8());
    QStringList claves;
    for (const QJsonValue& v : doc.array())
        claves << v.toString();
    if (!doc.isArray())
        ++ilegibles;
    else
        quitarRecibidas << claves;
    RespuestaFalsa r;
    if (estadoQuitar != 200 || !doc.isArray()) {
        r = fallo(estadoQuitar == 200 ? 400 : estadoQuitar, mensaje);
    } else {
        for (const QString& clave : std::as_const(claves)) {
            // The row stays as a removal mark so that a later pull with "desde" can report it; an
            // unknown key leaves no row and uses no mark.
            if (cuenta.contains(clave))
                cuenta[clave] = Fila{{}, 0, true, ++marca};
        }
        r = RespuestaFalsa::json({});
    }
    r.retener = retenerQuitar;
    return r;
}
