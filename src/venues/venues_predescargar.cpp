// The karaokes an arriving customer left for this visit, fetched before they ask: for each song the
// engine's first karaoke video goes to the karaoke folder, one song after the other.
#include "venues.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "base/json.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "records/karaokebuscar.h"

#include <QPointer>

QString Venues::consultaPredescarga(const QJsonObject& cancion)
{
    const QString titulo = json::texto(cancion.value(QLatin1String("titulo"))).value_or(QString());
    const QString artista = json::texto(cancion.value(QLatin1String("artista"))).value_or(QString());
    // The first of several artists, as it stands ("Ana & Bea" searches "Ana ").
    qsizetype corte = artista.size();
    for (const QChar c : {QChar(u','), QChar(u'&')}) {
        const qsizetype i = artista.indexOf(c);
        if (i >= 0)
            corte = std::min(corte, i);
    }
    const QString principal = artista.left(corte);
    QStringList partes;
    if (!titulo.isEmpty())
        partes << titulo;
    if (!principal.isEmpty())
        partes << principal;
    return QStringLiteral("karaoke ") + partes.join(QLatin1Char(' '));
}

QCoro::Task<> Venues::predescargar(QList<QJsonObject> canciones, QString de)
{
    if (canciones.isEmpty())
        co_return;
    const qint64 total = canciones.size();
    m_avisos.setNota(total == 1 ? L("⬇︎ Bajando 1 karaoke de %@…", de) : L("⬇︎ Bajando %lld karaokes de %@…", total, de));

    QPointer<Venues> yo(this);
    qint64 listos = 0;
    for (const QJsonObject& cancion : std::as_const(canciones)) {
        const QList<Tema> temas = co_await m_catalogo.temasDeZenobra(consultaPredescarga(cancion), false);
        if (!yo)
            co_return;
        const auto video = std::find_if(temas.cbegin(), temas.cend(), [](const Tema& t) { return t.esVideo; });
        if (video == temas.cend())
            continue;
        const Tema tema = yo->karaoke ? yo->karaoke->comoKaraoke(*video) : *video;
        // Not quiet: the manager says what it does and why a song failed.
        const std::optional<QString> archivo = co_await yo->m_descargas.bajarAhora(tema, std::nullopt, false);
        if (!yo)
            co_return;
        if (archivo)
            ++listos;
    }
    m_avisos.setNota(L("✓ %lld de %lld karaokes de %@ listos en Karaoke/.", listos, total, de));
}
