/*
 * Converts venue profiles, their nights, specials and events, and customers' arrivals from the
 * service's JSON into structs, and the profiles back into what a save sends. PerfilVenue::fromJson
 * reads the nested lists through leerTodos, which calls each record's own fromJson; datos goes the
 * other way through their dict methods. The two directions are not mirror images: some keys are
 * only read, some entries are left out when sending, and block lists arrive as lists but leave as
 * text. Arrivals are only read and described. The helpers for hours and days are shared by the
 * nights and events.
 */
#include "perfilvenue.h"

#include "app/idioma.h"
#include "base/json.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>

namespace {

// A text key of the profile itself: a text as it is, any other scalar by its description (an id
// sent as the number 17 reads "17"), nothing else.
QString textoPerfil(const QJsonObject& o, QLatin1String clave)
{
    const QJsonValue v = o.value(clave);
    if (v.isString())
        return json::texto(v).value_or(QString());
    return json::descripcion(v).value_or(QString());
}

// A flag of the profile: a boolean, or a whole number or numeric text that is not 0.
bool banderaPerfil(const QJsonObject& o, QLatin1String clave)
{
    const QJsonValue v = o.value(clave);
    if (v.isBool())
        return v.toBool();
    if (const auto n = entero(v))
        return *n != 0;
    return false;
}

// The sub-records take only texts: a number under "titulo" is no title.
QString soloTexto(const QJsonObject& o, QLatin1String clave, const QString& porDefecto = {})
{
    return json::texto(o.value(clave)).value_or(porDefecto);
}

int unoCero(bool b)
{
    return b ? 1 : 0;
}

// "a, b" from a list of texts; anything else is no list.
QString unidos(const QJsonValue& v)
{
    return json::textos(v).join(QStringLiteral(", "));
}

// Works for any record type with a static fromJson taking an object, and keeps the order of the
// entries. An empty result from json::objetos gives an empty list.
template <typename R>
QList<R> leerTodos(const QJsonValue& v)
{
    QList<R> r;
    for (const QJsonObject& o : json::objetos(v))
        r.append(R::fromJson(o));
    return r;
}

// Decimal digits with an optional sign, and nothing else.
std::optional<qint64> enteroHora(const QString& pieza)
{
    // The pattern comes first because toLongLong alone also accepts blanks around the digits.
    static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]+$"));
    if (!forma.match(pieza).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = pieza.toLongLong(&ok);
    // Digits that fit the pattern can still exceed 64 bits; they count as no number.
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

// --- Helpers ------------------------------------------------------------------------------------

QString horaVista(const QString& hora)
{
    // Pieces that are no number are dropped, and only exactly two numbers are reformatted. "21:05"
    // gives 21 and 5, so "9:05 pm". An hour already in displayed form passes through untouched:
    // "9:05 pm" splits into "9" and "05 pm", only the first is a number, and the text comes back
    // as it was. Saved times can therefore be read again without changing.
    QList<qint64> numeros;
    for (const QString& pieza : hora.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (const auto n = enteroHora(pieza))
            numeros.append(*n);
    }
    if (numeros.size() != 2)
        return hora;
    const qint64 h = numeros[0];
    const qint64 m = numeros[1];
    // Hours 0 and 12 both leave remainder 0 and show as 12: "0:30" is "12:30 am" and "12:30" is
    // "12:30 pm".
    const qint64 doce = h % 12 == 0 ? 12 : h % 12;
    return QString::asprintf("%lld:%02lld %s", static_cast<long long>(doce), static_cast<long long>(m),
                             h < 12 ? "am" : "pm");
}

// The moment moves to local time before its day is taken: 02:00 UTC on the 5th is still the 4th
// where clocks run four hours behind.
QString ymd(const QDateTime& fecha)
{
    // QDate's own formats are the C locale's whatever the program's language.
    return fecha.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDateTime> fechaDe(const QString& texto)
{
    // The pattern demands the full digits, and QDate then refuses days that do not exist, such as
    // "2023-02-30".
    static const QRegularExpression forma(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!forma.match(texto).hasMatch())
        return std::nullopt;
    const QDate d = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    // startOfDay gives the first moment that exists on that day, even where a clock change skips
    // midnight, so ymd turns the result back into the same text.
    return d.startOfDay(Qt::LocalTime);
}

// The first eight characters of a UUID are hexadecimal digits and the ninth is a hyphen, so a
// length above 8 would bring hyphens into the id. So short a piece makes repeats unlikely, not
// impossible.
QString nuevoIdVenue(qsizetype largo)
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(largo).toLower();
}

// --- Nights -------------------------------------------------------------------------------------

NocheVenue NocheVenue::nueva()
{
    NocheVenue n;
    n.id = QStringLiteral("n") + nuevoIdVenue(6);
    return n;
}

NocheVenue NocheVenue::fromJson(const QJsonObject& o)
{
    NocheVenue n;
    n.id = soloTexto(o, QLatin1String("id"));
    n.frecuencia = soloTexto(o, QLatin1String("frecuencia"), QStringLiteral("semanal"));
    n.fecha = soloTexto(o, QLatin1String("fecha"));
    const QJsonValue dias = o.value(QLatin1String("dias"));
    if (dias.isArray()) {
        // Entries that are no whole number are skipped one by one; the rest keep their order.
        for (const QJsonValue& d : dias.toArray()) {
            if (const auto n2 = entero(d))
                n.dias.append(*n2);
        }
    }
    // A monthly night that comes without these two keys reads as the first Friday of the month:
    // day 5, week 1.
    n.dia = entero(o.value(QLatin1String("dia"))).value_or(5);
    n.semana = entero(o.value(QLatin1String("semana"))).value_or(1);
    n.desde = horaVista(soloTexto(o, QLatin1String("desde")));
    n.hasta = horaVista(soloTexto(o, QLatin1String("hasta")));
    n.tipo = soloTexto(o, QLatin1String("tipo"), QStringLiteral("ambos"));
    n.titulo = soloTexto(o, QLatin1String("titulo"));
    n.texto = soloTexto(o, QLatin1String("texto"));
    n.nombre = soloTexto(o, QLatin1String("nombre"));
    return n;
}

QJsonObject NocheVenue::dict() const
{
    QJsonArray d;
    for (const qint64 x : dias)
        d.append(x);
    return QJsonObject{{QStringLiteral("id"), id},         {QStringLiteral("frecuencia"), frecuencia},
                       {QStringLiteral("fecha"), fecha},   {QStringLiteral("dias"), d},
                       {QStringLiteral("dia"), dia},       {QStringLiteral("semana"), semana},
                       {QStringLiteral("desde"), desde},   {QStringLiteral("hasta"), hasta},
                       {QStringLiteral("tipo"), tipo},     {QStringLiteral("titulo"), titulo}};
}

// --- Specials -----------------------------------------------------------------------------------

EspecialVenue EspecialVenue::nuevo()
{
    // The text starts empty, and PerfilVenue::datos leaves out specials without text, so a new one
    // is not sent until it has some.
    EspecialVenue e;
    e.id = nuevoIdVenue(8);
    return e;
}

EspecialVenue EspecialVenue::fromJson(const QJsonObject& o)
{
    EspecialVenue e;
    e.id = soloTexto(o, QLatin1String("id"));
    e.texto = soloTexto(o, QLatin1String("texto"));
    e.precio = soloTexto(o, QLatin1String("precio"));
    e.imagen = soloTexto(o, QLatin1String("imagen"));
    return e;
}

QJsonObject EspecialVenue::dict() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("texto"), texto},
                       {QStringLiteral("precio"), precio},
                       {QStringLiteral("imagen"), imagen}};
}

// --- Events -------------------------------------------------------------------------------------

EventoVenue EventoVenue::nuevo()
{
    // Like a new special, this one stays out of PerfilVenue::datos until it has a title.
    EventoVenue e;
    e.id = nuevoIdVenue(8);
    e.fecha = QDateTime::currentDateTime();
    return e;
}

EventoVenue EventoVenue::fromJson(const QJsonObject& o)
{
    EventoVenue e;
    e.id = soloTexto(o, QLatin1String("id"));
    const QString fecha = soloTexto(o, QLatin1String("fecha"));
    // A missing date also takes the second branch: `fechaLeida` then holds an empty text rather
    // than nothing, and dict sends that empty text instead of today's date.
    if (const auto f = fechaDe(fecha)) {
        e.fecha = *f;
    } else {
        e.fecha = QDateTime::currentDateTime();
        e.fechaLeida = fecha;
    }
    e.hora = horaVista(soloTexto(o, QLatin1String("hora")));
    e.titulo = soloTexto(o, QLatin1String("titulo"));
    e.desc = soloTexto(o, QLatin1String("desc"));
    return e;
}

// Use this rather than assigning `fecha` directly: while `fechaLeida` holds a text, dict sends
// that text and ignores the new day, and the comparison ignores `fecha` as well.
void EventoVenue::setFecha(const QDateTime& f)
{
    fecha = f;
    fechaLeida.reset();
}

QJsonObject EventoVenue::dict() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("fecha"), fechaLeida.value_or(ymd(fecha))},
                       {QStringLiteral("hora"), hora},
                       {QStringLiteral("titulo"), titulo},
                       {QStringLiteral("desc"), desc}};
}

// --- Profiles -----------------------------------------------------------------------------------

PerfilVenue PerfilVenue::fromJson(const QJsonObject& o)
{
    // Almost every field is overwritten below, so the struct's initial values serve new profiles,
    // not those read from JSON. Without its key, "id" ends up empty instead of "nuevo", and
    // "venue" and "especiales_pantalla" end up false although they start as true.
    PerfilVenue p;
    p.id = textoPerfil(o, QLatin1String("id"));
    p.venue = banderaPerfil(o, QLatin1String("venue"));
    p.nombre = textoPerfil(o, QLatin1String("nombre"));
    p.codigo = textoPerfil(o, QLatin1String("codigo"));
    p.url = textoPerfil(o, QLatin1String("url"));
    p.corta = textoPerfil(o, QLatin1String("corta"));
    p.activo = banderaPerfil(o, QLatin1String("activo"));
    // Has to be read before `usarLogo`, whose value depends on whether there is a logo.
    p.logo = textoPerfil(o, QLatin1String("logo"));
    // Without a logo there is nothing to hide: the switch reads on.
    p.usarLogo = p.logo.isEmpty() || banderaPerfil(o, QLatin1String("usar_logo"));
    p.noches = leerTodos<NocheVenue>(o.value(QLatin1String("noches")));
    p.horarioTexto = textoPerfil(o, QLatin1String("horario_texto"));
    p.terminado = banderaPerfil(o, QLatin1String("terminado"));
    // Without an object here the name of the current night stays empty.
    if (const QJsonValue noche = o.value(QLatin1String("noche_actual")); noche.isObject())
        p.nocheActual = soloTexto(noche.toObject(), QLatin1String("nombre"));
    p.especiales = leerTodos<EspecialVenue>(o.value(QLatin1String("especiales")));
    p.especialesPantalla = banderaPerfil(o, QLatin1String("especiales_pantalla"));
    p.eventos = leerTodos<EventoVenue>(o.value(QLatin1String("eventos")));
    p.menu = textoPerfil(o, QLatin1String("menu"));
    p.instagram = textoPerfil(o, QLatin1String("instagram"));
    p.wifiRed = textoPerfil(o, QLatin1String("wifi_red"));
    p.wifiClave = textoPerfil(o, QLatin1String("wifi_clave"));
    // The list "rock", "salsa" becomes the text "rock, salsa", and datos sends that text, not a
    // list.
    p.bloqGeneros = unidos(o.value(QLatin1String("bloq_generos")));
    p.bloqPalabras = unidos(o.value(QLatin1String("bloq_palabras")));
    p.soloClean = banderaPerfil(o, QLatin1String("solo_clean"));
    p.informeUrl = textoPerfil(o, QLatin1String("informe_url"));
    p.informePropinas = banderaPerfil(o, QLatin1String("informe_propinas"));
    p.direccion = textoPerfil(o, QLatin1String("direccion"));
    const QString pais = textoPerfil(o, QLatin1String("pais"));
    // Only the length is checked: "mx" becomes "MX", while "mex" or a missing country becomes
    // "PR".
    p.pais = pais.size() == 2 ? pais.toUpper() : QStringLiteral("PR");
    p.region = textoPerfil(o, QLatin1String("region"));
    p.ciudad = textoPerfil(o, QLatin1String("ciudad"));
    // The town may come under either key, and "ciudad" wins. `pueblo` then takes the result, so
    // both fields agree after reading.
    if (p.ciudad.isEmpty())
        p.ciudad = textoPerfil(o, QLatin1String("pueblo"));
    p.pueblo = p.ciudad;
    p.tz = textoPerfil(o, QLatin1String("tz"));
    p.tzNombre = textoPerfil(o, QLatin1String("tz_nombre"));
    p.paisNombre = textoPerfil(o, QLatin1String("pais_nombre"));
    p.moneda = textoPerfil(o, QLatin1String("moneda"));
    if (p.moneda.isEmpty())
        p.moneda = QStringLiteral("USD");
    // Coordinates are kept as texts even when they come as numbers, and datos does not send them
    // back.
    p.lat = textoPerfil(o, QLatin1String("lat"));
    p.lng = textoPerfil(o, QLatin1String("lng"));
    p.mapa = textoPerfil(o, QLatin1String("mapa"));
    p.telefono = textoPerfil(o, QLatin1String("telefono"));
    p.directorio = banderaPerfil(o, QLatin1String("directorio"));
    p.pendientes = json::textos(o.value(QLatin1String("pendientes")));
    p.pausado = banderaPerfil(o, QLatin1String("pausado"));
    // Without an object the request settings keep the defaults of ConfigPeticiones.
    if (const QJsonValue c = o.value(QLatin1String("config")); c.isObject())
        p.config = ConfigPeticiones::fromJson(c.toObject());
    return p;
}

QJsonObject PerfilVenue::datos() const
{
    // Nights are all sent, even incomplete ones. Specials without text and events without title
    // are left out, so clearing that field removes the entry from the list sent.
    QJsonArray n;
    for (const NocheVenue& x : noches)
        n.append(x.dict());
    QJsonArray e;
    for (const EspecialVenue& x : especiales) {
        if (!x.texto.isEmpty())
            e.append(x.dict());
    }
    QJsonArray ev;
    for (const EventoVenue& x : eventos) {
        if (!x.titulo.isEmpty())
            ev.append(x.dict());
    }
    // An empty `tz` goes out as the word "auto", not as an empty text.
    QJsonObject d{
        {QStringLiteral("logo"), logo},
        {QStringLiteral("usar_logo"), unoCero(usarLogo)},
        {QStringLiteral("noches"), n},
        {QStringLiteral("especiales"), e},
        {QStringLiteral("especiales_pantalla"), unoCero(especialesPantalla)},
        {QStringLiteral("eventos"), ev},
        {QStringLiteral("menu"), menu},
        {QStringLiteral("instagram"), instagram},
        {QStringLiteral("wifi_red"), wifiRed},
        {QStringLiteral("wifi_clave"), wifiClave},
        {QStringLiteral("bloq_generos"), bloqGeneros},
        {QStringLiteral("bloq_palabras"), bloqPalabras},
        {QStringLiteral("solo_clean"), unoCero(soloClean)},
        {QStringLiteral("informe_propinas"), unoCero(informePropinas)},
        {QStringLiteral("direccion"), direccion},
        {QStringLiteral("pueblo"), ciudad},
        {QStringLiteral("ciudad"), ciudad},
        {QStringLiteral("pais"), pais},
        {QStringLiteral("region"), region},
        {QStringLiteral("tz"), tz.isEmpty() ? QStringLiteral("auto") : tz},
        {QStringLiteral("telefono"), telefono},
        {QStringLiteral("directorio"), unoCero(directorio)},
        {QStringLiteral("mapa"), mapa},
    };
    // The DJ's own profile has no name of its own to send.
    if (venue)
        d.insert(QStringLiteral("nombre"), nombre);
    return d;
}

QString PerfilVenue::etiqueta() const
{
    return venue ? nombre : L("Yo como DJ");
}

QList<QPair<QString, QString>> PerfilVenue::pasos()
{
    // The labels go through L on each call, so the list is built anew instead of being kept; the
    // keys stay the same in any language.
    return {{QStringLiteral("logo"), L("Nombre y logo")},     {QStringLiteral("direccion"), L("Dirección")},
            {QStringLiteral("telefono"), L("Teléfono")},      {QStringLiteral("noches"), L("Noches")},
            {QStringLiteral("peticiones"), L("Peticiones")}, {QStringLiteral("directorio"), L("Directorio")}};
}

// --- Arrivals -----------------------------------------------------------------------------------

Llegada Llegada::fromJson(const QJsonObject& o)
{
    // A missing visit count reads as 1 because the count includes this arrival. Missing customer
    // and time both read as 0, so two such arrivals share the id "0-0" and compare as equal.
    Llegada l;
    l.cliente = entero(o.value(QLatin1String("cliente"))).value_or(0);
    l.apodo = json::texto(o.value(QLatin1String("apodo"))).value_or(L("Cliente"));
    l.visitas = entero(o.value(QLatin1String("visitas"))).value_or(1);
    l.ts = entero(o.value(QLatin1String("ts"))).value_or(0);
    l.proxima = json::objetos(o.value(QLatin1String("proxima")));
    return l;
}

QString Llegada::id() const
{
    // Arrivals are compared by this text alone: the same customer and second with another nickname
    // or visit count is still the same arrival.
    return QString::number(cliente) + QLatin1Char('-') + QString::number(ts);
}

QString Llegada::texto() const
{
    // Only exactly 1 takes the singular text; 0 takes the plural. The arguments must follow the
    // order and types of the marks, a text for %@ and a 64-bit integer for %lld, which is why the
    // list size is cast below.
    QString t = visitas == 1 ? L("Llegó %@ · 1 visita", apodo) : L("Llegó %@ · %lld visitas", apodo, visitas);
    if (proxima.size() == 1)
        t += L(" · tiene 1 karaoke para la próxima");
    else if (proxima.size() >= 2)
        t += L(" · tiene %lld karaokes para la próxima", static_cast<qint64>(proxima.size()));
    return t;
}
