#pragma once

#include "requests/configpeticiones.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The DJ's venue profiles as the service keeps them, read and written field by field: a missing or
// mistyped key takes the field's default, flags go back as the integers 1 and 0, and the times of
// nights and events are kept and sent in their displayed 12-hour form.

// One night of a venue.
struct NocheVenue
{
    QString id;
    // "una", "semanal", "quincenal" or "mensual"; a value the service sends is kept as it came.
    QString frecuencia = QStringLiteral("semanal");
    // "yyyy-MM-dd": the day of a one-off night, the first of a fortnightly one; may be empty.
    QString fecha;
    // Days of the week, 0 Sunday to 6 Saturday, in the order the DJ chose them.
    QList<qint64> dias;
    // The day of the week (0 to 6) and which of the month (1 to 4, 5 the last) of a monthly night.
    qint64 dia = 5;
    qint64 semana = 1;
    QString desde;
    QString hasta;
    // "karaoke", "dj" or "ambos". A new night starts as karaoke; one read without it allows both.
    QString tipo = QStringLiteral("karaoke");
    QString titulo;
    // The service's description and name of the night; never sent.
    QString texto;
    QString nombre;

    // A new night with a fresh id.
    static NocheVenue nueva();
    static NocheVenue fromJson(const QJsonObject& o);
    // The ten keys sent on save.
    QJsonObject dict() const;

    friend bool operator==(const NocheVenue&, const NocheVenue&) = default;
};

// One special of the night (a drink, a deal).
struct EspecialVenue
{
    QString id;
    QString texto;
    // The price as the DJ typed it.
    QString precio;
    // Address of its photo.
    QString imagen;

    static EspecialVenue nuevo();
    static EspecialVenue fromJson(const QJsonObject& o);
    QJsonObject dict() const;

    friend bool operator==(const EspecialVenue&, const EspecialVenue&) = default;
};

// One dated event.
struct EventoVenue
{
    QString id;
    // The event's day. When the service's date could not be read it holds the moment it was read,
    // for the editor to show, and the text that came is kept in `fechaLeida`.
    QDateTime fecha;
    QString hora;
    QString titulo;
    QString desc;
    // The service's "fecha" that was no date: sent back as it came, so that saving something else
    // never moves the event to the day of the save. Picking a date (setFecha) drops it.
    std::optional<QString> fechaLeida;

    // A new event today, with a fresh id.
    static EventoVenue nuevo();
    static EventoVenue fromJson(const QJsonObject& o);
    void setFecha(const QDateTime& f);
    QJsonObject dict() const;

    // Exactly equal, but for the stand-in moment of a date that could not be read: the same event
    // read twice is the same event.
    friend bool operator==(const EventoVenue& a, const EventoVenue& b)
    {
        return a.id == b.id && a.fechaLeida == b.fechaLeida && (a.fechaLeida || a.fecha == b.fecha) && a.hora == b.hora
               && a.titulo == b.titulo && a.desc == b.desc;
    }
};

// One venue profile, or the DJ's own pseudo-profile (`venue` false).
struct PerfilVenue
{
    // "nuevo" until the service saved it.
    QString id = QStringLiteral("nuevo");
    bool venue = true;
    QString nombre;
    QString codigo;
    QString url;
    QString corta;
    bool activo = false;
    QString logo;
    bool usarLogo = true;
    QList<NocheVenue> noches;
    QString horarioTexto;
    bool terminado = false;
    QString nocheActual;
    QList<EspecialVenue> especiales;
    bool especialesPantalla = true;
    QList<EventoVenue> eventos;
    QString menu;
    QString instagram;
    QString wifiRed;
    QString wifiClave;
    // Comma-separated, as one text (the service sends lists).
    QString bloqGeneros;
    QString bloqPalabras;
    bool soloClean = false;
    QString informeUrl;
    bool informePropinas = false;
    QString direccion;
    // The town as read; the editor changes `ciudad` only, and both are sent with its value.
    QString pueblo;
    QString pais = QStringLiteral("PR");
    QString region;
    QString ciudad;
    // Empty means automatic.
    QString tz;
    QString tzNombre;
    QString paisNombre;
    QString moneda = QStringLiteral("USD");
    QString lat;
    QString lng;
    QString mapa;
    QString telefono;
    bool directorio = false;
    QStringList pendientes;
    bool pausado = false;
    ConfigPeticiones config;

    static PerfilVenue fromJson(const QJsonObject& o);
    // What a save sends: 23 keys, and "nombre" for a real venue. Neither the id nor the request
    // settings are in it; the save adds them.
    QJsonObject datos() const;
    // The name in lists and menus: the venue's name (even empty), or "Yo como DJ".
    QString etiqueta() const;
    // The set-up steps of a venue, in order: (key, label).
    static QList<QPair<QString, QString>> pasos();

    friend bool operator==(const PerfilVenue&, const PerfilVenue&) = default;
};

// A customer arriving at the active venue.
struct Llegada
{
    qint64 cliente = 0;
    QString apodo;
    // Visits, counting this one.
    qint64 visitas = 1;
    // Seconds since 1970.
    qint64 ts = 0;
    // The karaokes the customer left for this visit, each with at least "titulo" and "artista".
    QList<QJsonObject> proxima;

    static Llegada fromJson(const QJsonObject& o);
    // "<cliente>-<ts>": the same customer arriving again is another arrival.
    QString id() const;
    // "Llegó Ana · 3 visitas · tiene 2 karaokes para la próxima".
    QString texto() const;

    friend bool operator==(const Llegada& a, const Llegada& b) { return a.id() == b.id(); }
};

// "21:00" as "9:00 pm"; anything that is not two numbers separated by colons comes back unchanged.
QString horaVista(const QString& hora);
// The local day of a moment as "yyyy-MM-dd".
QString ymd(const QDateTime& fecha);
// The local midnight that starts a "yyyy-MM-dd" day; nothing for any other text.
std::optional<QDateTime> fechaDe(const QString& texto);
// The first 6 (a night, after "n") or 8 characters of a fresh UUID, in lower case.
QString nuevoIdVenue(qsizetype largo);

Q_DECLARE_METATYPE(PerfilVenue)
Q_DECLARE_METATYPE(Llegada)
