/*
 * Keeps the model of the DJ's card in step with the service through three posts: load, slug check
 * and save. Load and save take a number before they leave, and their replies pass
 * esRespuestaTarjeta() and then aplicarSiVigente(), which drops outdated ones before aplicar()
 * fills the fields and signals the changes. The slug check stays outside that path and only
 * returns its answer. Signing out empties the fields and outdates the replies still on their way.
 */
#include "venues/tarjetaestado.h"

#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/servicio.h"
#include "base/json.h"
#include "base/programa.h"

#include <QJsonDocument>
#include <QPointer>

namespace {

const QString kRutaTarjetaDJ = QStringLiteral("/app/peticiones/tarjeta");

QString textoRespuestaTarjeta(const QJsonObject& o, const char* clave)
{
    return json::texto(o.value(QLatin1String(clave))).value_or(QString());
}

// A reply of the card's routes: a JSON object whose card, when it brings one, is an object. Anything
// else (a web page, a number out of range, nesting too deep, a card of another kind) is a failure,
// never an empty card.
bool esRespuestaTarjeta(const Cuenta::Resultado& r)
{
    if (!r.legible)
        return false;
    // A missing key gives an undefined value, so {} passes and the held card stays, while a
    // "tarjeta" that is a list or a text fails.
    const QJsonValue tarjeta = r.respuesta.value(QLatin1String("tarjeta"));
    return tarjeta.isUndefined() || tarjeta.isNull() || tarjeta.isObject();
}

} // namespace

TarjetaEstado& TarjetaEstado::shared()
{
    return Programa::de<TarjetaEstado>();
}

TarjetaEstado::TarjetaEstado(Cuenta& cuenta, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_base(basePorDefecto())
{
    // Only signing out is acted on; signing in loads nothing.
    connect(&m_cuenta, &Cuenta::dentroChanged, this, [this] {
        if (!m_cuenta.dentro())
            reiniciar();
    });
}

TarjetaEstado::~TarjetaEstado() = default;

QString TarjetaEstado::basePorDefecto()
{
    // raizWeb() ends in "/".
    return raizWeb().toString() + QStringLiteral("dj/");
}

// With 3 sent and 1 applied, the mark moves to 3: replies 2 and 3 are then dropped, and the next
// member's first request, number 4, gets through.
void TarjetaEstado::reiniciar()
{
    // Replies still on their way belong to the member who left.
    m_aplicada = m_enviadas;
    poner(m_t, TarjetaDJ(), &TarjetaEstado::tChanged);
    poner(m_url, QString(), &TarjetaEstado::urlChanged);
    poner(m_corta, QString(), &TarjetaEstado::cortaChanged);
    poner(m_sugerido, QString(), &TarjetaEstado::sugeridoChanged);
    poner(m_nombre, QString(), &TarjetaEstado::nombreChanged);
    poner(m_foto, QString(), &TarjetaEstado::fotoChanged);
    poner(m_enVivo, std::optional<QString>(), &TarjetaEstado::enVivoChanged);
    poner(m_agenda, QList<QJsonObject>(), &TarjetaEstado::agendaChanged);
    poner(m_venuesDirectorio, qint64(0), &TarjetaEstado::venuesDirectorioChanged);
    // The base goes back to its default, not to empty, so an address can still be composed before
    // the next load.
    poner(m_base, basePorDefecto(), &TarjetaEstado::baseChanged);
    poner(m_cargado, false, &TarjetaEstado::cargadoChanged);
}

void TarjetaEstado::aplicar(const QJsonObject& r)
{
    // Without a card object the held card stays, whereas the texts below go empty when their key
    // is missing.
    if (const QJsonValue tarjeta = r.value(QLatin1String("tarjeta")); tarjeta.isObject())
        poner(m_t, TarjetaDJ::fromJson(tarjeta.toObject()), &TarjetaEstado::tChanged);
    poner(m_url, textoRespuestaTarjeta(r, "url"), &TarjetaEstado::urlChanged);
    poner(m_corta, textoRespuestaTarjeta(r, "corta"), &TarjetaEstado::cortaChanged);
    poner(m_sugerido, textoRespuestaTarjeta(r, "sugerido"), &TarjetaEstado::sugeridoChanged);
    poner(m_nombre, textoRespuestaTarjeta(r, "nombre"), &TarjetaEstado::nombreChanged);
    poner(m_foto, textoRespuestaTarjeta(r, "foto"), &TarjetaEstado::fotoChanged);
    if (const auto base = json::texto(r.value(QLatin1String("base"))))
        poner(m_base, *base, &TarjetaEstado::baseChanged);
    // Stays without a value unless "en_vivo" is an object whose "venue" is a text.
    std::optional<QString> enVivo;
    if (const QJsonValue vivo = r.value(QLatin1String("en_vivo")); vivo.isObject())
        enVivo = json::texto(vivo.toObject().value(QLatin1String("venue")));
    poner(m_enVivo, enVivo, &TarjetaEstado::enVivoChanged);
    // A list with anything but objects in it is no agenda.
    const QJsonValue agenda = r.value(QLatin1String("agenda"));
    poner(m_agenda, json::objetos(agenda), &TarjetaEstado::agendaChanged);
    poner(m_venuesDirectorio, entero(r.value(QLatin1String("venues_directorio"))).value_or(0),
          &TarjetaEstado::venuesDirectorioChanged);
    // Goes last, so whoever listens to cargadoChanged finds the other fields already filled.
    poner(m_cargado, true, &TarjetaEstado::cargadoChanged);
}

bool TarjetaEstado::aplicarSiVigente(const QJsonObject& r, quint64 numero)
{
    // If load 1 and save 2 are out and 2 is answered first, the mark is 2 and the late reply 1 is
    // dropped.
    if (numero <= m_aplicada)
        return false;
    m_aplicada = numero;
    aplicar(r);
    return true;
}

QCoro::Task<> TarjetaEstado::cargar()
{
    const quint64 numero = numerar();
    // The model may be destroyed while the coroutine waits; the QPointer then turns null, and no
    // member may be touched before checking it.
    QPointer<TarjetaEstado> yo(this);
    Campos campos;
    campos.append({QStringLiteral("v"), QStringLiteral("1")});
    const Cuenta::Resultado r = co_await m_cuenta.post(kRutaTarjetaDJ, campos);
    if (!yo || r.estado != 200 || !esRespuestaTarjeta(r))
        co_return;
    yo->aplicarSiVigente(r.respuesta, numero);
}

QCoro::Task<TarjetaEstado::Revision> TarjetaEstado::revisar(QString slug)
{
    Campos campos;
    campos.append({QStringLiteral("slug"), slug});
    // Nothing after this wait uses a member, so no QPointer is needed here.
    const Cuenta::Resultado r = co_await m_cuenta.post(kRutaTarjetaDJ + QStringLiteral("/slug"), campos);
    Revision v;
    v.slug = slug;
    const auto mensaje = json::texto(r.respuesta.value(QLatin1String("message")));
    if (r.estado != 200) {
        v.mensaje = mensaje.value_or(L("No se pudo revisar."));
        co_return v;
    }
    // A reply that does not say so clearly counts as not free.
    v.libre = json::booleano(r.respuesta.value(QLatin1String("libre"))).value_or(false);
    if (const auto comoQueda = json::texto(r.respuesta.value(QLatin1String("slug"))))
        v.slug = *comoQueda;
    v.mensaje = mensaje.value_or(QString());
    co_return v;
}

QCoro::Task<TarjetaEstado::Guardado> TarjetaEstado::guardar(TarjetaDJ t)
{
    const QByteArray datos = QJsonDocument(t.dict()).toJson(QJsonDocument::Compact);
    // Checked before numerar(), so a save that never leaves takes no number.
    if (datos.isEmpty())
        co_return Guardado{false, QStringList(L("No se pudo preparar."))};
    const quint64 numero = numerar();
    QPointer<TarjetaEstado> yo(this);
    Campos campos;
    campos.append({QStringLiteral("datos"), QString::fromUtf8(datos)});
    const Cuenta::Resultado r = co_await m_cuenta.post(kRutaTarjetaDJ + QStringLiteral("/guardar"), campos);
    // The service's own message comes first; without one the status is shown, as in "(código
    // 500)".
    if (r.estado != 200) {
        if (const auto m = json::texto(r.respuesta.value(QLatin1String("message"))))
            co_return Guardado{false, QStringList(*m)};
        co_return Guardado{false, QStringList(L("No se pudo guardar (código %lld).", static_cast<qint64>(r.estado)))};
    }
    // Whether it was stored cannot be told: what the DJ typed stays, to save again.
    if (!esRespuestaTarjeta(r))
        co_return Guardado{false, QStringList(L("No pude leer la respuesta del servidor. Prueba a guardar otra vez."))};
    // Applied before returning, so the caller resumes with the model up to date. The save counts
    // as done even if its reply was outdated or the model is gone.
    if (yo)
        yo->aplicarSiVigente(r.respuesta, numero);
    co_return Guardado{true, json::textos(r.respuesta.value(QLatin1String("errores")))};
}
