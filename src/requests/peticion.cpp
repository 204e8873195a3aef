#include "peticion.h"

#include "app/idioma.h"
#include "base/json.h"
#include "requests/configpeticiones.h"
#include "requests/fecha.h"
#include "vdj/library/mivirtualdj.h"


#include <algorithm>

namespace {

QString textoPeticion(const QJsonObject& o, QLatin1String clave, const QString& porDefecto = {})
{
    return json::texto(o.value(clave)).value_or(porDefecto);
}

qint64 enteroPeticion(const QJsonObject& o, QLatin1String clave, qint64 porDefecto)
{
    return entero(o.value(clave)).value_or(porDefecto);
}

// The service's 0/1 flags as numbers or numeric texts: only 1 is on.
bool unoPeticion(const QJsonObject& o, QLatin1String clave)
{
    // Compares an optional with a number: a missing or unreadable value is not equal to 1, so it
    // is off, and so is 2.
    return entero(o.value(clave)) == 1;
}

// An amount: any JSON number, else a whole number as entero() reads it.
double montoPeticion(const QJsonObject& o, QLatin1String clave)
{
    // The plain number comes first to keep its decimals: 12.5 stays 12.5 instead of having to pass
    // as a whole number.
    const QJsonValue v = o.value(clave);
    if (const auto d = json::numero(v))
        return *d;
    return static_cast<double>(entero(v).value_or(0));
}

QDateTime fechaPeticion(const QJsonObject& o, QLatin1String clave)
{
    if (const auto n = entero(o.value(clave))) {
        if (const auto f = fechaDeSegundos(*n))
            return *f;
    }
    // Reached when the value is unreadable and also when it is past what a date can hold. The
    // result is still a valid date, one that sorts before any present-day request.
    return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

} // namespace

std::optional<ATHPendiente> ATHPendiente::fromJson(const QJsonObject& o)
{
    const auto id = json::texto(o.value(QLatin1String("id")));
    if (!id)
        return std::nullopt;
    ATHPendiente a;
    a.id = *id;
    a.monto = montoPeticion(o, QLatin1String("monto"));
    a.nombre = textoPeticion(o, QLatin1String("nombre"));
    a.ult4 = textoPeticion(o, QLatin1String("ult4"));
    a.vencida = json::booleano(o.value(QLatin1String("vencida"))).value_or(false);
    return a;
}

QString ATHPendiente::texto() const
{
    const QString quien = nombre.isEmpty() ? L("Alguien") : nombre;
    // The reader takes no currency for these payments, so the amount is always worded in USD.
    QString t = L("%@ por ATH Móvil · %@", dolares(monto, QStringLiteral("USD")), quien);
    if (!ult4.isEmpty())
        t += QStringLiteral(" · ••") + ult4;
    return t;
}

std::optional<Peticion> Peticion::fromJson(const QJsonObject& o)
{
    const auto id = json::texto(o.value(QLatin1String("id")));
    if (!id)
        return std::nullopt;
    Peticion p;
    p.id = *id;
    p.fecha = fechaPeticion(o, QLatin1String("fecha"));
    p.cancion = textoPeticion(o, QLatin1String("cancion"));
    p.nombre = textoPeticion(o, QLatin1String("nombre"));
    p.nota = textoPeticion(o, QLatin1String("nota"));
    // Passing the member as its own fallback keeps the default declared in the struct; votos and
    // tipo do the same.
    p.estado = textoPeticion(o, QLatin1String("estado"), p.estado);
    p.votos = enteroPeticion(o, QLatin1String("votos"), p.votos);
    p.otros = json::textos(o.value(QLatin1String("otros")));
    p.tipo = textoPeticion(o, QLatin1String("tipo"), p.tipo);
    p.titulo = textoPeticion(o, QLatin1String("titulo"));
    p.artista = textoPeticion(o, QLatin1String("artista"));
    p.portada = textoPeticion(o, QLatin1String("portada"));
    // The service sends the pool id as a number or as a text.
    p.temaId = json::descripcion(o.value(QLatin1String("tema_id"))).value_or(QString());
    p.ext = textoPeticion(o, QLatin1String("ext"));
    p.video = unoPeticion(o, QLatin1String("video"));
    p.orden = enteroPeticion(o, QLatin1String("orden"), 0);
    p.ronda = enteroPeticion(o, QLatin1String("ronda"), 0);
    p.persona = textoPeticion(o, QLatin1String("persona"));
    p.propina = montoPeticion(o, QLatin1String("propina"));
    p.turnoJusto = enteroPeticion(o, QLatin1String("turno"), 0);
    // A payment without a readable id is skipped on its own and does not cost the request.
    for (const QJsonObject& e : json::objetos(o.value(QLatin1String("ath")))) {
        if (auto a = ATHPendiente::fromJson(e))
            p.ath.append(std::move(*a));
    }
    p.buscarClean = unoPeticion(o, QLatin1String("buscar_clean"));
    return p;
}

QString Peticion::cantante() const
{
    return nombre.isEmpty() ? L("Invitado") : nombre;
}

QString Peticion::quien() const
{
    QStringList nombres;
    if (!nombre.isEmpty())
        nombres << nombre;
    // When the requester gave no name, the first named person among the others leads the text.
    for (const QString& o : otros) {
        if (!o.isEmpty())
            nombres << o;
    }
    // One person is already named, hence the two subtractions, and the larger count wins. "Ana"
    // and "Luis" with 5 votes give max(1, 4), so "Ana y 4 más"; "Ana" alone with 1 vote gives 0
    // and just her name.
    if (!nombres.isEmpty()) {
        // Votes can count people whose names the service did not send.
        const qint64 mas = std::max<qint64>(nombres.size() - 1, votos - 1);
        if (mas <= 0)
            return nombres.first();
        return L("%@ y %lld más", nombres.first(), mas);
    }
    // Nobody is named here, so the votes are shown whole, without taking one off.
    if (votos >= 2)
        return L("%lld personas", votos);
    return esKaraoke() ? L("Invitado") : L("Alguien");
}

std::optional<QString> Peticion::turno() const
{
    if (!esKaraoke() || ronda <= 0 || estado == QLatin1String("descartada"))
        return std::nullopt;
    if (ronda == 1)
        return L("ronda 1");
    // The round goes in twice, as the round and as the singer's ordinal: "ronda 3 · 3ª de Ana".
    // The first round above leaves the singer out.
    return L("ronda %lld · %lldª de %@", ronda, ronda, cantante());
}

std::optional<Tema> Peticion::tema() const
{
    // Filled by position, and several neighbours are texts, so two swapped fields would still
    // compile.
    const MiVirtualDJ::Pedido pedido{id, cancion, titulo, artista, tipo, video, estado};
    // Sources are tried in a fixed order: a local match wins over pista, and the pool id is used
    // only when both are absent.
    if (auto local = MiVirtualDJ::local(pedido))
        return local;
    if (pista)
        return pista;
    if (temaId.isEmpty())
        return std::nullopt;
    // Built from the request alone, so what it does not carry, such as version, bpm and duration,
    // keeps the track's defaults.
    Tema t;
    t.id = temaId;
    t.origen = Origen::pool;
    t.titulo = tituloVisible();
    t.artista = artista;
    // This genre makes Tema::esKaraoke() true for the track even when its title lacks the word.
    t.genero = esKaraoke() ? QStringLiteral("Karaoke") : QString();
    if (!portada.isEmpty())
        t.portada = portada;
    t.esVideo = video;
    // An extension sent by the service wins; otherwise the video flag decides between mp4 and mp3.
    t.ext = !ext.isEmpty() ? ext : (video ? QStringLiteral("mp4") : QStringLiteral("mp3"));
    return t;
}

std::optional<Propina> Propina::fromJson(const QJsonObject& o)
{
    const auto id = json::texto(o.value(QLatin1String("id")));
    if (!id)
        return std::nullopt;
    Propina t;
    t.id = *id;
    t.verificada = unoPeticion(o, QLatin1String("verificada"));
    t.monto = montoPeticion(o, QLatin1String("monto"));
    t.nombre = textoPeticion(o, QLatin1String("nombre"));
    t.mensaje = textoPeticion(o, QLatin1String("mensaje"));
    t.fecha = fechaPeticion(o, QLatin1String("fecha"));
    t.via = textoPeticion(o, QLatin1String("via"), t.via);
    t.pet = textoPeticion(o, QLatin1String("pet"));
    t.moneda = textoPeticion(o, QLatin1String("moneda"), t.moneda);
    // The fallback depends on verificada, which therefore has to be read before this line.
    t.estado = textoPeticion(o, QLatin1String("estado"),
                       t.verificada ? QStringLiteral("verificada") : QStringLiteral("pendiente"));
    t.ult4 = textoPeticion(o, QLatin1String("ult4"));
    t.vencida = json::booleano(o.value(QLatin1String("vencida"))).value_or(false);
    return t;
}

QString Propina::quien() const
{
    return nombre.isEmpty() ? L("Alguien") : nombre;
}

QString dolares(double monto, const QString& moneda)
{
    const QString n = numeroCorto(monto);
    // Upper case first, so "eur" and "EUR" are treated alike.
    const QString codigo = moneda.toUpper();
    // numeroCorto() writes a point in any locale, and only the euro form swaps it: 12.5 becomes
    // "12,50 €".
    if (codigo == QLatin1String("EUR"))
        return QString(n).replace(u'.', u',') + QStringLiteral(" €");
    if (codigo == QLatin1String("GBP"))
        return QStringLiteral("£") + n;
    if (codigo == QLatin1String("BRL"))
        return QStringLiteral("R$ ") + n;
    // These currencies share the bare sign, so 5 MXN and 5 USD both read "$5".
    static const QStringList kDolar{QStringLiteral("USD"), QStringLiteral("MXN"), QStringLiteral("CAD"),
                                    QStringLiteral("AUD"), QStringLiteral("NZD"), QStringLiteral("SGD"),
                                    QStringLiteral("HKD"), QStringLiteral("TWD")};
    if (kDolar.contains(codigo))
        return QStringLiteral("$") + n;
    // Other codes are written out in front: 5 in "chf" reads "CHF 5".
    return codigo + u' ' + n;
}
