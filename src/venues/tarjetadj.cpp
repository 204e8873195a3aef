/*
 * Converts the card between the service's JSON and TarjetaDJ. Both directions name the same ten
 * keys by hand, so a field added to one has to be added to the other. Only `whatsapp` is altered,
 * and only on reading; dict() writes back what the struct holds.
 */
#include "venues/tarjetadj.h"

#include "base/json.h"

namespace {

QString textoTarjeta(const QJsonObject& o, const char* clave)
{
    return json::texto(o.value(QLatin1String(clave))).value_or(QString());
}

} // namespace

TarjetaDJ TarjetaDJ::fromJson(const QJsonObject& o)
{
    TarjetaDJ t;
    t.slug = textoTarjeta(o, "slug");
    t.foto = textoTarjeta(o, "foto");
    t.estilo = textoTarjeta(o, "estilo");
    t.instagram = textoTarjeta(o, "instagram");
    t.tiktok = textoTarjeta(o, "tiktok");
    t.facebook = textoTarjeta(o, "facebook");
    t.soundcloud = textoTarjeta(o, "soundcloud");
    t.web = textoTarjeta(o, "web");
    // "123" becomes "+123" and "+123" stays. An empty number stays empty, so a card without
    // WhatsApp does not turn into a lone "+".
    t.whatsapp = textoTarjeta(o, "whatsapp");
    // The service may keep the "+" it was sent: adding another at each reading would grow "++123".
    if (!t.whatsapp.isEmpty() && !t.whatsapp.startsWith(u'+'))
        t.whatsapp.prepend(u'+');
    t.contratar = textoTarjeta(o, "contratar");
    return t;
}

// Empty texts are written too, so clearing a field reaches the service as "".
QJsonObject TarjetaDJ::dict() const
{
    return QJsonObject{{QStringLiteral("slug"), slug},
                       {QStringLiteral("foto"), foto},
                       {QStringLiteral("estilo"), estilo},
                       {QStringLiteral("instagram"), instagram},
                       {QStringLiteral("tiktok"), tiktok},
                       {QStringLiteral("facebook"), facebook},
                       {QStringLiteral("soundcloud"), soundcloud},
                       {QStringLiteral("web"), web},
                       {QStringLiteral("whatsapp"), whatsapp},
                       {QStringLiteral("contratar"), contratar}};
}
