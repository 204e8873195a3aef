#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <optional>

// What the booth plugin inside VirtualDJ reports over the local bridge. Every part of the program
// that reads VirtualDJ's state reads these records, never the plugin's raw JSON. The JSON key of each
// field is the field's own name.

// One effect slot of a deck.
struct FxVDJ
{
    QString nombre;
    bool activo = false;
    // The effect's slider, 0 to 1.
    double valor = 0.5;

    friend bool operator==(const FxVDJ&, const FxVDJ&) = default;
};

// One deck. The first eleven fields are always reported; an absent optional means the plugin's
// generation does not report it, which is not the same as zero.
struct DeckVDJ
{
    // Counted from 1: 1 is deck A, 2 is deck B.
    int deck = 0;
    QString titulo;
    QString artista;
    QString ruta;
    bool cargado = false;
    bool sonando = false;
    bool audible = false;
    double bpm = 0;
    double largo = 0;
    double posicion = 0;
    double falta = 0;

    std::optional<QString> key;
    // Mixer values, 0 to 1 (0.5 at the centre for the knobs and the pitch slider).
    std::optional<double> volumen;
    std::optional<double> gain;
    std::optional<double> agudos;
    std::optional<double> medios;
    std::optional<double> bajos;
    std::optional<double> filtro;
    std::optional<double> pitch;
    std::optional<bool> pfl;
    std::optional<bool> keylock;
    std::optional<bool> loop;
    std::optional<double> vu;
    std::optional<double> loopLargo;
    // One entry per hot-cue slot, true when the slot holds a cue point.
    std::optional<QList<bool>> cues;
    std::optional<QList<FxVDJ>> efectos;
    // Per stem name ("vocal", "instru", "bass", "kick", "hihat", or any the plugin reports).
    std::optional<QMap<QString, bool>> stemsMudos;
    std::optional<QMap<QString, double>> stems;
    // Range of the pitch slider as a fraction of the track's own tempo (0.08 is ±8 %).
    std::optional<double> pitchRango;
    // Current tempo as a percentage of the track's own tempo (100 is unchanged).
    std::optional<double> pitchValor;

    // Neither a path nor a title.
    bool vacio() const { return ruta.isEmpty() && titulo.isEmpty(); }
    // "Title – Artist", or the title alone.
    QString nombre() const;
    // "A", "B", or the number.
    QString letra() const { return letra(deck); }
    static QString letra(int deck);

    friend bool operator==(const DeckVDJ&, const DeckVDJ&) = default;
};

// The reply to GET "/estado": the whole mixer.
struct EstadoVDJ
{
    // Dotted numbers, such as "1.3.0".
    QString version;
    QList<DeckVDJ> decks;
    // 0 fully on deck 1, 1 fully on deck 2.
    double crossfader = 0.5;
    int master = 0;
    bool automix = false;
    // Not reported before plugin 1.2.8.
    std::optional<bool> grabando;
    std::optional<QString> grabTiempo;
    std::optional<bool> limitador;
    std::optional<QString> limitadorTexto;
    // When the plugin took the sample, in milliseconds since 1970.
    std::optional<double> t;
    std::optional<double> vuPico;
    std::optional<double> vuMaster;

    // The state without what is drawn at display rate (positions, levels, knob values), so that two
    // polls that differ only there compare equal.
    EstadoVDJ sinVivo() const;

    // Whether the plugin's version reaches `puerta` (such as "1.3.0").
    bool alcanza(const QString& puerta) const;

    // Strict: a missing required key or a value of the wrong type anywhere (a deck's included)
    // gives nothing, never a partial state. Unknown keys are ignored; an optional may be null.
    static std::optional<EstadoVDJ> fromJson(const QByteArray& datos);
    static std::optional<EstadoVDJ> fromJson(const QJsonObject& objeto);

    friend bool operator==(const EstadoVDJ&, const EstadoVDJ&) = default;
};

// Orders version texts as a numeric string comparison does: runs of digits by their value (1.10.0
// after 1.9.0), everything else character by character. Negative, zero or positive.
int compararVersiones(const QString& a, const QString& b);
// A feature gated at `puerta` is there when `version` does not order before it; an empty version
// orders before every gate.
bool versionAlcanza(const QString& version, const QString& puerta);

// The plugin's answer to POST "/cmd", read leniently: a missing or mistyped field gives false, 0
// or "".
struct RespuestaVDJ
{
    bool ok = false;
    // The deck the plugin acted on; 0 when not given.
    int deck = 0;
    QString error;
    // Nothing usable came back (no connection, time-out, not JSON): worth one more try, unlike a
    // refusal, whatever its text says.
    bool sinContestar = false;

    static RespuestaVDJ leer(const QJsonObject& respuesta);

    friend bool operator==(const RespuestaVDJ&, const RespuestaVDJ&) = default;
};

// The plugin's discovery file "Vireluna.puente": where it listens and the token it expects back.
struct DescubrimientoVDJ
{
    int puerto = 0;
    QString token;

    // Nothing when the bytes are not a JSON object, the port is not a TCP port (a number or numeric
    // text) or the token is not a non-empty text that can travel in a header.
    static std::optional<DescubrimientoVDJ> leer(const QByteArray& datos);
};

// The meter reply of GET "/vu": the list under "v", when it is a list of numbers.
std::optional<QList<double>> leerVu(const QByteArray& datos);

Q_DECLARE_METATYPE(DeckVDJ)
Q_DECLARE_METATYPE(EstadoVDJ)
