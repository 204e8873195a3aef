/*
 * Turns the service's JSON reply and the catalogue's newest tracks into house playlists held in
 * memory. cargar() posts to the service, passes each object through playlistDe() and signals a
 * change only when the content differs; cargarSemana() builds the weekly lists through semana(),
 * which uses claveSemana() to drop repeats. Both suspend on the network, so each takes a QPointer
 * to the object first and checks it before touching members again. fechaCorta() stands apart and
 * formats a date.
 */
#include "home/lonuevo.h"

#include "app/cuenta.h"
#include "app/idioma.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"

#include <QDate>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

LoNuevo& LoNuevo::shared()
{
    return Programa::de<LoNuevo>();
}

LoNuevo::LoNuevo(Cuenta& cuenta, Catalogo& catalogo, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_catalogo(catalogo)
{
}

// An entry is an array of artist, title, optional number and optional cover address. One entry
// that is not an array rejects the whole playlist, while an array without two leading strings is
// merely skipped.
std::optional<PlaylistVireluna> LoNuevo::playlistDe(const QJsonObject& o)
{
    const QJsonValue id = o.value(QStringLiteral("id"));
    const QJsonValue temas = o.value(QStringLiteral("temas"));
    if (!id.isString() || !temas.isArray())
        return std::nullopt;
    const QJsonArray entradas = temas.toArray();
    if (entradas.isEmpty()
        || !std::all_of(entradas.begin(), entradas.end(), [](const QJsonValue& v) { return v.isArray(); }))
        return std::nullopt;

    PlaylistVireluna pl;
    pl.id = id.toString();
    pl.nueva = true;
    pl.ranking = o.value(QStringLiteral("ranking")).toBool(false);
    qint64 lugar = 0;
    for (const QJsonValue& v : entradas) {
        // The place counts skipped entries too, so later songs keep the position the service gave
        // them: if the second of three is skipped, the others are 1 and 3.
        ++lugar;
        const QJsonArray e = v.toArray();
        if (e.size() < 2 || !e.at(0).isString() || !e.at(1).isString())
            continue;
        qint64 numero = 0;
        if (e.size() >= 3) {
            const QJsonValue n = e.at(2);
            // The number may come as a JSON number or as text; text that does not parse gives 0,
            // which counts as no number below.
            if (n.isDouble())
                numero = static_cast<qint64>(n.toDouble());
            else if (n.isString())
                numero = n.toString().trimmed().toLongLong();
        }
        std::optional<QString> portada;
        if (e.size() >= 4 && e.at(3).isString() && e.at(3).toString().startsWith(QStringLiteral("https://")))
            portada = e.at(3).toString();
        // A ranking shows the service's own number when it is positive, so a third entry marked 7
        // gets 7; without `ranking` it gets 3.
        const qint64 itemId = pl.ranking && numero > 0 ? numero : lugar;
        pl.temas.append(TopItem{itemId, e.at(1).toString(), e.at(0).toString(), portada});
    }
    const auto texto = [&o](const char* clave) -> std::optional<QString> {
        const QJsonValue v = o.value(QString::fromLatin1(clave));
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    pl.titulo = texto("titulo").value_or(L("Lo nuevo"));
    pl.sub = texto("sub").value_or(QString());
    // An invalid colour: the pool accent.
    pl.color = colorHex(texto("color").value_or(QString())).value_or(QColor());
    pl.fuente = texto("fuente").value_or(QString());
    pl.actualizada = texto("actualizada").value_or(QString());
    return pl;
}

QCoro::Task<bool> LoNuevo::cargar()
{
    if (m_cargando)
        co_return false;
    // Set before the first suspension, so a second call during the request meets the guard above.
    m_cargando = true;
    QPointer<LoNuevo> yo(this);
    Campos campos;
    campos.append({QStringLiteral("v"), QStringLiteral("1")});
    const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/app/playlists"), campos);
    if (!yo)
        co_return false;
    if (r.estado == 200) {
        QList<PlaylistVireluna> nuevas;
        const QJsonValue lista = r.respuesta.value(QStringLiteral("playlists"));
        for (const QJsonValue& v : lista.toArray()) {
            if (!v.isObject())
                continue;
            if (auto pl = playlistDe(v.toObject()))
                nuevas.append(*pl);
        }
        // Equality is by id alone: compare the whole content before telling the screens.
        const bool igual = nuevas.size() == m_lista.size() && std::equal(nuevas.cbegin(), nuevas.cend(), m_lista.cbegin(),
            [](const PlaylistVireluna& a, const PlaylistVireluna& b) {
                return a.id == b.id && a.titulo == b.titulo && a.sub == b.sub && a.color == b.color && a.temas == b.temas
                       && a.ranking == b.ranking && a.fuente == b.fuente && a.actualizada == b.actualizada;
            });
        m_lista = nuevas;
        if (!igual)
            Q_EMIT listaChanged();
    }
    // Cleared before the signal, so a slot that calls cargar() again is not turned away.
    m_cargando = false;
    Q_EMIT cargaTerminada(r.estado == 200);
    co_return r.estado == 200;
}

// Only the first artist counts, without spaces, and the title loses what follows " - ": "Daddy
// Yankee & Snow" with "Con Calma - Remix" gives "daddyyankee|con calma", the same key as "Con
// Calma" by Daddy Yankee alone.
QString LoNuevo::claveSemana(const QString& artista, const QString& tituloVisto)
{
    QString a = artista.toLower();
    const qsizetype corte = a.indexOf(QRegularExpression(QStringLiteral("[,&]")));
    if (corte >= 0)
        a.truncate(corte);
    a.remove(QRegularExpression(QStringLiteral("\\s")));
    QString t = tituloVisto.toLower();
    const qsizetype guion = t.indexOf(QStringLiteral(" - "));
    if (guion >= 0)
        t.truncate(guion);
    return a + u'|' + t;
}

QCoro::Task<std::optional<PlaylistVireluna>> LoNuevo::semana(QString idioma)
{
    const bool es = idioma == QStringLiteral("es");
    const QString titulo = es ? L("Nuevos en Español") : L("Nuevos Mundial");
    const Filtro filtro({{QStringLiteral("idioma"), idioma}, {QStringLiteral("dias"), QStringLiteral("7")}}, titulo);
    const Catalogo::PaginaAgrupada pagina
        = co_await m_catalogo.temasAgrupados(filtro, QStringLiteral("nuevo"), 0, QStringLiteral("audio"), false);

    QList<TopItem> items;
    QSet<QString> vistas;
    for (const Catalogo::Cancion& c : pagina.canciones) {
        const Tema& t = c.tema;
        if (t.esKaraoke() || t.artista.isEmpty() || t.titulo.isEmpty())
            continue;
        // The title is cut at its first " (" both for the key and for display, so "Song (Clean)"
        // and "Song (Intro)" by one artist become a single entry named "Song", taken from
        // whichever came first.
        QString visto = t.titulo;
        const qsizetype parentesis = visto.indexOf(QStringLiteral(" ("));
        if (parentesis >= 0)
            visto.truncate(parentesis);
        const QString k = claveSemana(t.artista, visto);
        if (vistas.contains(k))
            continue;
        vistas.insert(k);
        // The size is read before the append, so numbering runs from 1 without gaps.
        items.append(TopItem{items.size() + 1, visto, t.artista, t.portada});
        if (items.size() >= kMaxSemana)
            break;
    }
    if (items.isEmpty())
        co_return std::nullopt;
    PlaylistVireluna pl;
    pl.id = QStringLiteral("semana-") + idioma;
    pl.titulo = titulo;
    pl.sub = es ? L("Lo latino que entró al pool esta semana") : L("Lo mundial que entró al pool esta semana");
    pl.temas = items;
    pl.nueva = true;
    pl.fuente = L("el pool de Vireluna");
    co_return pl;
}

QCoro::Task<> LoNuevo::cargarSemana()
{
    if (!m_semanas.isEmpty())
        co_return;
    QPointer<LoNuevo> yo(this);
    QList<PlaylistVireluna> hechas;
    for (const char* idioma : {"es", "en"}) {
        auto pl = co_await semana(QString::fromLatin1(idioma));
        if (!yo)
            co_return;
        if (pl)
            hechas.append(*pl);
    }
    if (hechas.isEmpty() && m_semanas.isEmpty())
        co_return;
    m_semanas = hechas;
    Q_EMIT semanasChanged();
}

QString fechaCorta(const QString& texto)
{
    QList<int> numeros;
    // Only the first ten characters count, so "2024-03-05T10:00" reads as 2024, 3 and 5. Pieces
    // that are not numbers are dropped, so "2024-xx-05" leaves two and gives an empty text.
    for (const QString& trozo : texto.left(10).split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = trozo.toInt(&ok, 10);
        if (ok)
            numeros.append(n);
    }
    if (numeros.size() != 3 || numeros.at(1) < 1 || numeros.at(1) > 12)
        return {};
    const QDate fecha(numeros.at(0), numeros.at(1), numeros.at(2));
    if (!fecha.isValid())
        return {};
    const bool ingles = Idioma::codigoActual() == QStringLiteral("en");
    // The quotes keep "de" as literal text; unquoted, its d would be replaced by the day.
    return Idioma::localeActual().toString(fecha, ingles ? QStringLiteral("MMMM d") : QStringLiteral("d 'de' MMMM"));
}
