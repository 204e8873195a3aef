#include "enlace.h"

#include "base/recortar.h"

#include <QStringList>
#include <QUrl>

namespace enlace {

QString recortar(const QString& texto)
{
    return recortarEspacios(texto);
}

bool esMusical(const QString& texto)
{
    // The sites' own hosts and their subdomains. A site's name elsewhere in the link (another
    // host's path, query or user part) does not make it one of theirs.
    static const QStringList sitios{QStringLiteral("open.spotify.com"), QStringLiteral("music.apple.com"),
                                    QStringLiteral("tidal.com"), QStringLiteral("youtube.com"),
                                    QStringLiteral("youtu.be")};
    for (const QChar c : texto) {
        if (c.isSpace())
            return false;
    }
    const QUrl url(texto);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != QStringLiteral("http") && esquema != QStringLiteral("https")))
        return false;
    // The text must start with the scheme and its two slashes, as a pasted address does.
    if (!texto.startsWith(esquema + QStringLiteral("://"), Qt::CaseInsensitive))
        return false;
    QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    for (const QString& sitio : sitios) {
        if (host == sitio || host.endsWith(u'.' + sitio))
            return true;
    }
    return false;
}

} // namespace enlace
