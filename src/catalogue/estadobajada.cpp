/*
 * Turns what the download manager has on record into the marks beside a track: a state, a
 * percentage, a tooltip or a count. Nothing is stored here, so after a download or the language
 * changes the caller has to ask again. The tooltip is built in steps: estadoBajada() looks up the
 * date, textoBajada() chooses the wording and fechaCortaHora() writes the moment in local time.
 */
#include "estadobajada.h"

#include "app/idioma.h"
#include "descargas.h"

#include <QDateTime>

QString fechaCortaHora(double segundos)
{
    const QDateTime momento = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(segundos * 1000.0)).toLocalTime();
    const QString codigo = Idioma::codigoActual();
    const QLocale locale = Idioma::localeDe(codigo);
    const QString patron = codigo == QStringLiteral("en") ? QStringLiteral("MMM d, yyyy, h:mm Ap")
                                                          : QStringLiteral("d MMM yyyy, h:mm Ap");
    return locale.toString(momento, patron);
}

QString formatoBytes(qint64 bytes)
{
    // Decimal units, as file sizes are shown to the member everywhere else.
    return Idioma::localeDe(Idioma::codigoActual()).formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString textoBajada(std::optional<double> fecha)
{
    if (!fecha)
        return L("En tu disco");
    return L("En tu disco · bajada el %@", fechaCortaHora(*fecha));
}

EstadoBajada estadoBajada(const Tema& tema, const Descargas& dl)
{
    if (tema.origen == Origen::vdj)
        return {};
    const QString clave = tema.clave();
    // A running download is tested before the disk, so a track being fetched again shows its
    // progress and not the check mark. A fraction of 0.999 gives 99, since the cast truncates.
    if (const auto it = dl.enCurso().constFind(clave); it != dl.enCurso().cend())
        return {EstadoBajada::Tipo::bajando, static_cast<int>(*it * 100), L("Bajando…")};
    if (dl.ruta(tema)) {
        const auto fecha = dl.fechas().constFind(clave);
        return {EstadoBajada::Tipo::enDisco, 0,
                textoBajada(fecha != dl.fechas().cend() ? std::optional<double>(*fecha) : std::nullopt)};
    }
    return {};
}

std::optional<QString> ayudaBajadaPorNombre(const QString& artista, const QString& titulo, const Descargas& dl)
{
    if (!dl.bajadoPorNombre(artista, titulo))
        return std::nullopt;
    return L("Ya la tienes en tu disco");
}

std::optional<ConteoEnDisco> conteoEnDisco(const QList<Tema>& versiones, const Descargas& dl)
{
    ConteoEnDisco c;
    c.total = static_cast<int>(versiones.size());
    for (const Tema& t : versiones) {
        if (dl.ruta(t))
            ++c.enDisco;
    }
    if (c.total <= 1 || c.enDisco == 0)
        return std::nullopt;
    // The two texts take the numbers in opposite order: with two of three versions on disk, this
    // one gets 2, 3 and the next 3, 2.
    c.texto = L("%lld de %lld bajadas", c.enDisco, c.total);
    c.ayuda = L("De sus %lld versiones, %lld ya están en tu disco", c.total, c.enDisco);
    return c;
}
