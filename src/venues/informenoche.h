#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One night's report of a venue as the service computes it, read leniently: the screen only formats
// it. A count missing or unreadable is 0 ("repiten" is then left out), an amount is a number or a
// whole number, a list of entries is taken whole or not at all (one entry that is no object empties
// it), and a text of another kind is empty.
struct InformeNoche
{
    struct Cancion
    {
        QString cancion;
        qint64 veces = 0;
    };
    struct Karaoke
    {
        QString nombre;
        QString cancion;
        QString hora;
    };
    struct Hora
    {
        QString texto;
        qint64 n = 0;
    };
    // Tips set apart from the total: how many and how much.
    struct Aparte
    {
        qint64 n = 0;
        double monto = 0;
    };

    QString noche;
    QString nocheTexto;
    qint64 personas = 0;
    qint64 peticiones = 0;
    // Every entry of "karaokes", whatever its kind.
    qint64 karaokesCantados = 0;
    std::optional<qint64> repiten;
    // Present whenever the key is, even unreadable (then 0).
    std::optional<double> propinas;
    Aparte pendientes;
    Aparte descartadas;
    QList<Cancion> top;
    QList<Karaoke> karaokes;
    QList<Hora> horas;

    static InformeNoche de(const QJsonObject& inf);

    // Whether the line of tips set apart shows: pending and discarded count at least one together.
    bool hayAparte() const;
    // The width of each hour's bar, in order: the busiest hour's is `largo`, the others in
    // proportion; all 0 when no hour reaches 1.
    QList<double> anchos(double largo = 260) const;

    // Every word (separated by blanks) with its first letter in upper case and the rest in lower.
    static QString capitalizado(const QString& texto);
};
