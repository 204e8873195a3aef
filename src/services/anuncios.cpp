/*
 * Fetches the service's announcements and works out which are unread and which one to feature. A
 * load turns the reply into a list for setLista(), which signals only when the list differs;
 * marking as read and closing write to the settings and emit the same signal. The read ids and the
 * closed id are taken from the settings once, at construction; after that the members answer every
 * query and the settings are only written.
 */
#include "services/anuncios.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "app/servicio.h"
#include "base/json.h"
#include "base/programa.h"

#include <QDateTime>
#include <algorithm>
#include <QJsonArray>
#include <QPointer>

namespace {

QString textoO(const QJsonObject& o, QLatin1String clave, const QString& porDefecto)
{
    return json::texto(o, clave).value_or(porDefecto);
}

} // namespace

Anuncio Anuncio::desde(const QJsonObject& o)
{
    Anuncio a;
    a.id = textoO(o, QLatin1String("id"), QString());
    a.fecha = textoO(o, QLatin1String("fecha"), QString());
    a.titulo = textoO(o, QLatin1String("titulo"), QString());
    a.texto = textoO(o, QLatin1String("texto"), QString());
    a.tipo = textoO(o, QLatin1String("tipo"), QStringLiteral("Aviso"));
    if (auto enlace = json::texto(o, QLatin1String("enlace")); enlace && !enlace->isEmpty())
        a.enlace = *enlace;
    return a;
}

Anuncios& Anuncios::shared()
{
    return Programa::de<Anuncios>();
}

Anuncios::Anuncios(Preferencias& preferencias, QObject* parent) : QObject(parent), m_preferencias(preferencias)
{
    const QStringList leidos = m_preferencias.valor(claves::anunciosLeidos);
    m_leidos = QSet<QString>(leidos.begin(), leidos.end());
    m_cerrado = m_preferencias.guardado(claves::anuncioCerrado);
}

qint64 Anuncios::noLeidos() const
{
    return std::count_if(m_lista.begin(), m_lista.end(), [this](const Anuncio& a) { return !m_leidos.contains(a.id); });
}

std::optional<Anuncio> Anuncios::destacado() const
{
    // The feed's order decides: with the first read, the second closed and the third untouched,
    // the third is returned.
    for (const Anuncio& a : m_lista) {
        if (!m_leidos.contains(a.id) && a.id != m_cerrado)
            return a;
    }
    return std::nullopt;
}

QList<Anuncio> Anuncios::leer(const QJsonObject& respuesta)
{
    QList<Anuncio> lista;
    for (const QJsonObject& o : json::objetos(respuesta.value(QLatin1String("anuncios"))))
        lista << Anuncio::desde(o);
    return lista;
}

QCoro::Task<> Anuncios::cargar()
{
    // The object may be destroyed during either wait; the pointer is null then, and it is checked
    // before the object is next used.
    QPointer<Anuncios> yo(this);
    // Nobody's token: the feed is the same for everyone, also signed out. The status does not matter.
    const Respuesta r = co_await pedir(QUrl(API() + QStringLiteral("/app/anuncios")));
    // A cancelled request leaves the current feed in place, while a failed one goes on and empties
    // it.
    if (r.anulada)
        co_return;
    const QJsonObject respuesta = co_await dicAparte(r.cuerpo);
    if (!yo)
        co_return;
    // The last reply wins, whichever load asked for it.
    setLista(leer(respuesta));
}

void Anuncios::setLista(QList<Anuncio> lista)
{
    if (lista == m_lista)
        return;
    m_lista = std::move(lista);
    Q_EMIT cambiado();
}

void Anuncios::marcarTodos()
{
    // Ids are added to the old ones, so an announcement that leaves the feed and comes back is
    // still read.
    QSet<QString> leidos = m_leidos;
    for (const Anuncio& a : m_lista)
        leidos.insert(a.id);
    if (leidos == m_leidos)
        return;
    // Changed before the signal goes out, because listeners call noLeidos() again and it counts
    // from this set.
    m_leidos = std::move(leidos);
    m_preferencias.fijar(claves::anunciosLeidos, QStringList(m_leidos.begin(), m_leidos.end()));
    Q_EMIT cambiado();
}

void Anuncios::cerrar(const Anuncio& a)
{
    m_preferencias.fijar(claves::anuncioCerrado, a.id);
    if (m_cerrado == a.id)
        return;
    m_cerrado = a.id;
    Q_EMIT cambiado();
}

QString fechaBonita(const QString& fecha)
{
    const QDateTime cuando = QDateTime::fromString(fecha, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!cuando.isValid())
        return fecha;
    // The quotes keep "de" as plain text; without them its "d" would be taken for the day.
    const QString patron = Idioma::codigoActual() == QStringLiteral("en") ? QStringLiteral("MMMM d")
                                                                          : QStringLiteral("d 'de' MMMM");
    return Idioma::localeActual().toString(cuando.date(), patron);
}
