/*
 * Decides from a date whether the pool's karaoke is open, and builds the karaoke form of a track
 * and the fixed list of suggestions.
 */
#include "karaoke/karaokecomun.h"

#include "base/reloj.h"

#include <QTimeZone>

bool karaokePoolListo(const QDateTime& momento, const QByteArray& zona)
{
    const QTimeZone tz(zona);
    QDateTime desde = QDateTime(QDate(2026, 10, 7), QTime(0, 0), tz);
    // Falling back to year 1 makes the comparison below true for any present-day moment.
    if (!tz.isValid() || !desde.isValid())
        desde = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return momento >= desde;
}

bool karaokePoolListo()
{
    static const bool listo = karaokePoolListo(Reloj::actual().ahora());
    return listo;
}

Tema comoKaraoke(const Tema& tema)
{
    // Works on a copy, so the caller's track keeps its own values.
    Tema r = tema;
    QString titulo = tema.titulo;
    titulo.remove(QStringLiteral("🎤"));
    qsizetype a = 0;
    qsizetype b = titulo.size();
    const auto blanco = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (a < b && blanco(titulo.at(a)))
        ++a;
    while (b > a && blanco(titulo.at(b - 1)))
        --b;
    // "🎤 Despacito" becomes "Despacito", while a title of just "🎤" leaves nothing between `a` and
    // `b` and stays as it was.
    if (b > a)
        r.titulo = titulo.mid(a, b - a);
    r.genero = QStringLiteral("Karaoke");
    r.plays30.reset();
    r.descargas30.reset();
    r.tono.reset();
    r.energia.reset();
    return r;
}

const QStringList& sugerenciasKaraoke()
{
    static const QStringList lista{QStringLiteral("Despacito"),   QStringLiteral("La Bamba"),
                                   QStringLiteral("Bohemian Rhapsody"), QStringLiteral("Hotel California"),
                                   QStringLiteral("Vivir mi vida"), QStringLiteral("Bésame mucho"),
                                   QStringLiteral("Livin' on a Prayer"), QStringLiteral("Oye cómo va")};
    return lista;
}
