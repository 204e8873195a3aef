#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// The public request page's settings as the service keeps them (the object under "config" of the
// requests state, and of each venue profile). Reading never fails: each field that is missing or
// unreadable takes its default on its own.
struct ConfigPeticiones
{
    QString bienvenida;
    bool musica = true;
    bool karaoke = true;
    bool propinas = false;
    QString paypal;
    QString ath;
    // Carried from the service and sent back unchanged.
    bool avisarATH = false;
    QList<double> montos = montosPorDefecto();
    bool otroMonto = true;
    // "no", "primero" or "solo"; any other text is kept as it came.
    QString propinaModo = QStringLiteral("primero");
    double propinaMin = 5;
    qint64 athMinutos = 30;
    // The night's closing and start times as the DJ typed them.
    QString termina;
    QString empieza;
    // Minutes per karaoke turn, per requested song, and of margin before closing.
    double promKaraoke = 4.5;
    double promMusica = 3.5;
    double margen = 10;
    bool musicaLlena = false;
    // Chosen in the venue editor; carried unchanged.
    QString color;
    QMap<QString, QString> relleno;

    static ConfigPeticiones fromJson(const QJsonObject& o);
    // 5, 10 and 20.
    static QList<double> montosPorDefecto();
    // The settings as one line of JSON with the service's 20 keys; "{}" when a number cannot be
    // written (an infinite amount).
    QString json() const;
    // Tips are on and there is a channel to receive them.
    bool hayPropinas() const;

    friend bool operator==(const ConfigPeticiones&, const ConfigPeticiones&) = default;
};

// Tonight's schedule as the service computes it (the object under "horario"). The program computes
// none of it; it only shows it.
struct HorarioNoche
{
    qint64 filaSeg = 0;
    std::optional<QDateTime> fin;
    std::optional<QDateTime> cierre;
    std::optional<QDateTime> empieza;
    bool llena = false;
    bool ultimos = false;
    // "seguir", "cerrar", or anything else: the schedule decides.
    QString forzar;
    bool musicaLlena = false;
    bool cerrada = false;
    qint64 noCantaran = 0;
    QStringList noCantaranNombres;

    static HorarioNoche fromJson(const QJsonObject& o);
    // How long the queue takes: "45 min", "2 h 5 min".
    QString filaTexto() const;
    // The queue is expected to end after closing time.
    bool sePasa() const;

    friend bool operator==(const HorarioNoche&, const HorarioNoche&) = default;
};

Q_DECLARE_METATYPE(ConfigPeticiones)
Q_DECLARE_METATYPE(HorarioNoche)

// An amount's short text: "5" when whole, else two decimals with a point whatever the locale
// ("12.50"); "nan" for what is not a number.
QString numeroCorto(double monto);
