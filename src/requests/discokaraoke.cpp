#include "discokaraoke.h"

#include "base/deflate.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace discokaraoke {

QByteArray json(const QList<QStringList>& pares)
{
    QJsonArray a;
    for (const QStringList& par : pares)
        a.append(QJsonArray{par.value(0), par.value(1)});
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

QString firma(const QByteArray& json)
{
    return QString::fromLatin1(QCryptographicHash::hash(json, QCryptographicHash::Sha1).toHex());
}

std::optional<QString> lista(const QByteArray& json, qsizetype* bytes)
{
    const QByteArray comprimidos = comprimirDeflate(json);
    if (comprimidos.isEmpty())
        return std::nullopt;
    if (bytes)
        *bytes = comprimidos.size();
    return QString::fromLatin1(
        comprimidos.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<Preparado> preparar(const std::optional<QString>& servidor)
{
    const std::shared_ptr<BibliotecaVDJ> indice = MiVirtualDJ::biblioteca();
    if (!indice)
        return std::nullopt;
    // Nor is the list of an index nothing was read into yet: it is empty, not the DJ's.
    if (!indice->leida())
        return std::nullopt;
    // A list that could not be read is never sent: it would wipe the DJ's list at the service.
    const std::optional<QList<QStringList>> pares = indice->karaokesPublico(kTope);
    if (!pares)
        return std::nullopt;
    Preparado r;
    r.pares = pares->size();
    const QByteArray texto = json(*pares);
    r.firma = firma(texto);
    if (servidor && *servidor == r.firma) {
        r.igual = true;
        return r;
    }
    const auto l = lista(texto, &r.bytes);
    if (!l)
        return std::nullopt;
    r.lista = *l;
    return r;
}

} // namespace discokaraoke
