#pragma once

#include "records/tema.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// An ATH Móvil tip of a request that waits for the DJ to confirm it arrived.
struct ATHPendiente
{
    QString id;
    // Always in US dollars.
    double monto = 0;
    QString nombre;
    // The last characters that identify the payer.
    QString ult4;
    // The time to confirm it has run out.
    bool vencida = false;

    // Nothing without a text "id".
    static std::optional<ATHPendiente> fromJson(const QJsonObject& o);
    // "$20 por ATH Móvil · Ana · ••1234".
    QString texto() const;

    friend bool operator==(const ATHPendiente&, const ATHPendiente&) = default;
};

// One song or karaoke request of the public, as the service sends it, with the track found for it on
// this side. Identified by `id`.
struct Peticion
{
    QString id;
    QDateTime fecha = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    // The free text the requester typed.
    QString cancion;
    QString nombre;
    QString nota;
    // "nueva", "en_cola", "tocada" or "descartada".
    QString estado = QStringLiteral("nueva");
    // How many asked for it, the requester included, and the others' names.
    qint64 votos = 1;
    QStringList otros;
    // "karaoke" for a karaoke turn; any other value is a song.
    QString tipo = QStringLiteral("musica");
    // The song picked on the page; empty for a free-text request.
    QString titulo;
    QString artista;
    QString portada;
    QString temaId;
    QString ext;
    bool video = false;
    // Place in the queue; 0 when never set.
    qint64 orden = 0;
    // The karaoke round of this turn; 0 when none.
    qint64 ronda = 0;
    QString persona;
    double propina = 0;
    // The service's fair-turn place; 0 or less when it gave none.
    qint64 turnoJusto = 0;
    QList<ATHPendiente> ath;
    // The venue plays clean versions only and this came for the explicit one.
    bool buscarClean = false;
    // The track found for it here; never read from the service.
    std::optional<Tema> pista;

    // Nothing without a text "id"; every other key missing or of the wrong kind takes its default.
    static std::optional<Peticion> fromJson(const QJsonObject& o);

    bool nueva() const { return estado == QLatin1String("nueva"); }
    bool enCola() const { return estado == QLatin1String("en_cola"); }
    bool pendiente() const { return nueva() || enCola(); }
    bool esKaraoke() const { return tipo == QLatin1String("karaoke"); }
    // The requester picked a song of the page's catalogue.
    bool escogida() const { return !temaId.isEmpty() || !titulo.isEmpty(); }
    QString tituloVisible() const { return titulo.isEmpty() ? cancion : titulo; }
    // The name, or "Invitado".
    QString cantante() const;
    // Who asked: "Ana", "Ana y 2 más", "4 personas", or "Alguien" / "Invitado".
    QString quien() const;
    // "ronda 1", "ronda 3 · 3ª de Ana" for a karaoke turn that is not discarded; nothing otherwise.
    std::optional<QString> turno() const;
    // The track that plays it: the DJ's own library first, then the track found for it, then the
    // pool track the requester picked.
    std::optional<Tema> tema() const;

    friend bool operator==(const Peticion&, const Peticion&) = default;
};

// One tip of the night.
struct Propina
{
    QString id;
    double monto = 0;
    QString nombre;
    QString mensaje;
    QDateTime fecha = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    // "paypal" or "ath".
    QString via = QStringLiteral("paypal");
    bool verificada = false;
    // The request it came with; empty for a tip alone.
    QString pet;
    QString moneda = QStringLiteral("USD");
    // "verificada", "pendiente" or "rechazada"; other values are kept as they came.
    QString estado = QStringLiteral("pendiente");
    QString ult4;
    bool vencida = false;

    // Nothing without a text "id".
    static std::optional<Propina> fromJson(const QJsonObject& o);

    // The name, or "Alguien".
    QString quien() const;
    bool esATH() const { return via == QLatin1String("ath"); }
    bool pendiente() const { return estado == QLatin1String("pendiente"); }

    friend bool operator==(const Propina&, const Propina&) = default;
};

Q_DECLARE_METATYPE(Peticion)
Q_DECLARE_METATYPE(Propina)

// An amount in a currency: "$5", "5,50 €", "£3", "R$ 3", "CHF 20". Not translated.
QString dolares(double monto, const QString& moneda = QStringLiteral("USD"));
