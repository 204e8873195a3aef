/*
 * Looks up missing covers over the network and hands out cover addresses. buscar() filters the
 * items and starts one buscarUna() per key, which waits for a turn, asks the API, reads the reply
 * with portadaDe() and emits urlsChanged() for a new address; de() only reads what is there. A key
 * moves from m_enCurso to m_pedidas once answered with 200, and a refusal sets m_pausaHasta, which
 * stops new lookups.
 */
#include "home/portadas.h"

#include "app/informacion.h"
#include "app/servicio.h"
#include "base/programa.h"
#include "base/reloj.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

Portadas& Portadas::shared()
{
    return Programa::de<Portadas>();
}

Portadas::Portadas(QObject* parent) : QObject(parent) {}

Portadas::~Portadas()
{
    // Lookups waiting for a turn leave now, while everything they look at is still here; those
    // already asking the API leave when their reply ends.
    m_turnos.anular();
}

QString Portadas::clave(const TopItem& item)
{
    return item.artista + u'|' + item.titulo;
}

QUrl Portadas::direccion(const TopItem& item)
{
    // Each value fully percent-encoded, so "&", "+" or "=" in a name reach the API unchanged.
    const auto par = [](const char* nombre, const QString& valor) -> QString {
        return QString::fromLatin1(nombre) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(valor));
    };
    // For "Wisin & Yandel" and "Rakata" the term becomes Wisin%20%26%20Yandel%20Rakata; StrictMode
    // below takes the joined text as already encoded.
    const QStringList items{par("term", item.artista + u' ' + item.titulo), par("entity", QStringLiteral("song")),
                            par("limit", QStringLiteral("1"))};
    QUrl url(informacion::direccion(QStringLiteral("VRLNPortadas"), QStringLiteral("https://itunes.apple.com"))
             + QStringLiteral("/search"));
    url.setQuery(items.join(u'&'), QUrl::StrictMode);
    return url;
}

bool Portadas::enPausa() const
{
    // The time is invalid until the first refusal, so it has to be tested before the comparison.
    return m_pausaHasta.isValid() && Reloj::actual().ahora() < m_pausaHasta;
}

void Portadas::buscar(const QList<TopItem>& items)
{
    for (const TopItem& item : items) {
        if (item.portada)
            continue;
        const QString k = clave(item);
        if (m_pedidas.contains(k) || m_enCurso.contains(k))
            continue;
        // Nothing is remembered while paused: the next showing after the pause asks again.
        if (enPausa())
            return;
        m_enCurso.insert(k);
        buscarUna(item, k);
    }
}

QCoro::Task<> Portadas::buscarUna(TopItem item, QString k)
{
    QPointer<Portadas> yo(this);
    const Turnos::Turno turno = co_await m_turnos.tomar();
    if (!yo || !turno)
        co_return;
    // Another lookup may have been refused while this one waited; dropping the key lets a later
    // showing ask again.
    if (enPausa()) {
        m_enCurso.remove(k);
        co_return;
    }
    const Respuesta r = co_await pedir(direccion(item));
    if (!yo)
        co_return;
    // Removed before the status is judged, so a failed request does not block the next try.
    m_enCurso.remove(k);
    if (r.estado == 403 || r.estado == 429) {
        m_pausaHasta = Reloj::actual().ahora().addSecs(std::chrono::seconds(kPausa).count());
        co_return;
    }
    if (r.estado != 200)
        co_return;
    // Remembered even when the answer holds no cover, so a song the API lacks is not asked for
    // again.
    m_pedidas.insert(k);
    const std::optional<QString> url = portadaDe(r.cuerpo);
    if (!url || m_urls.value(k) == *url)
        co_return;
    m_urls.insert(k, *url);
    Q_EMIT urlsChanged();
}

std::optional<QString> Portadas::portadaDe(const std::optional<QByteArray>& cuerpo)
{
    const QJsonValue resultados = dic(cuerpo).value(QStringLiteral("results"));
    if (!resultados.isArray() || resultados.toArray().isEmpty() || !resultados.toArray().first().isObject())
        return std::nullopt;
    const QJsonValue arte = resultados.toArray().first().toObject().value(QStringLiteral("artworkUrl100"));
    if (!arte.isString())
        return std::nullopt;
    QString url = arte.toString();
    // The size is part of the address the API gives, so swapping it there asks for the larger
    // picture.
    url.replace(QStringLiteral("100x100bb"), QStringLiteral("600x600bb"));
    return url;
}

std::optional<QString> Portadas::de(const TopItem& item) const
{
    QString url;
    if (item.portada) {
        url = *item.portada;
    } else {
        const auto it = m_urls.constFind(clave(item));
        if (it == m_urls.cend())
            return std::nullopt;
        url = *it;
    }
    url.replace(QStringLiteral("/400x400bb."), QStringLiteral("/600x600bb."));
    return url;
}
