#pragma once

#include "console/estilovdj.h"
#include "vdj/library/energia.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The energy movement wanted from one track to the next. The screens store its raw value.
enum class Movimiento { bajar = -1, mantener = 0, subir = 1 };

// bajar, mantener, subir.
QList<Movimiento> todosLosMovimientos();
// Nothing for any other value.
std::optional<Movimiento> movimientoDesde(int valor);

// How well one track follows another: the traffic-light verdict of a transition with its reasons,
// and the 0…100 fit of a candidate. Pure functions of their inputs (the texts also of the chosen
// language): callable from any thread.
namespace Mezcla {

// Relative tempo distance up to which a transition raises no tempo warning, and up to which the
// warning is amber (the console's tolerance) rather than red.
inline constexpr double bpmVerde = 0.03;
inline constexpr double bpmAmbar = EstiloVDJ::tolBpm;
// Energy jumps, in levels, that raise an amber and a red warning.
inline constexpr int energiaAmbar = 3;
inline constexpr int energiaRojo = 4;
// Distance from the wanted level at which the energy part of the fit reaches zero.
inline constexpr double energiaCero = 4;
// Shares of the fit.
inline constexpr double pesoKey = 0.4;
inline constexpr double pesoBpm = 0.35;
inline constexpr double pesoEnergia = 0.25;

// One reason of a verdict.
struct Motivo
{
    enum class Caso { bpm, keyCercana, keyChoque, energia };
    Caso caso = Caso::bpm;
    // bpm: the later track's tempo minus the earlier one's (at double or half where that is nearer),
    // rounded; energia: the later level minus the earlier.
    qint64 n = 0;
    // keyCercana, keyChoque: the Camelot codes of the earlier and the later key.
    QString a;
    QString b;

    static Motivo bpm(qint64 diferencia) { return {Caso::bpm, diferencia, {}, {}}; }
    static Motivo keyCercana(const QString& a, const QString& b) { return {Caso::keyCercana, 0, a, b}; }
    static Motivo keyChoque(const QString& a, const QString& b) { return {Caso::keyChoque, 0, a, b}; }
    static Motivo energia(qint64 diferencia) { return {Caso::energia, diferencia, {}, {}}; }

    // "+3 BPM", "key cercana", "energía -4".
    QString texto() const;
    // The one-line explanation.
    QString detalle() const;

    friend bool operator==(const Motivo&, const Motivo&) = default;
};

// The verdict of one transition: 0 mixes well, 1 with care, 2 clashes; the reasons in the order
// tempo, key, energy.
struct Juicio
{
    int nivel = 0;
    QList<Motivo> motivos;

    // "pega", or the reasons' short texts joined by " · ".
    QString texto() const;
    // The reasons' explanations, one per line.
    QString ayuda() const;

    friend bool operator==(const Juicio&, const Juicio&) = default;
};

// The relative distance of a tempo from a reference, and the factor (1, 2 or 0.5) of the reference
// it was measured against.
struct Tempo
{
    double distancia = 0;
    double factor = 1;
    friend bool operator==(const Tempo&, const Tempo&) = default;
};

// The console's Camelot routines, the same functions under the set builder's names.
using EstiloVDJ::camelot;
using EstiloVDJ::formas;
inline std::optional<EstiloVDJ::PartesCamelot> partes(const QString& codigo)
{
    return EstiloVDJ::partesCamelot(codigo);
}

// 0 the same key; 1 a neighbour or the relative major or minor; 2 close; 3 a clash. Nothing when
// either key cannot be read.
std::optional<int> relacionKey(const QString& a, const QString& b);
// The nearest of `b` to `a`, `2a` and `a/2` (the earlier on a tie); nothing unless both are above 0.
std::optional<Tempo> distBpm(double a, double b);
// The verdict of `b` following `a`.
Juicio semaforo(const DatoMezcla& a, const DatoMezcla& b);
// How well `b` follows `a` with the wanted movement: 0…100.
int encaje(const DatoMezcla& a, const DatoMezcla& b, Movimiento movimiento);
// How well the candidate sits between the track before and the track after (either may be absent);
// 0 without either.
int encaje(const std::optional<DatoMezcla>& antes, const std::optional<DatoMezcla>& despues,
           const DatoMezcla& candidato, Movimiento movimiento);
// The title for display: without a trailing bracketed video id, with single spaces.
QString limpio(const QString& titulo);

// Halves away from zero; a value no tempo, length or level reaches is held at a bound first, so the
// conversion stays defined whatever a file holds.
qint64 redondear(double v);

size_t qHash(const Motivo& m, size_t semilla = 0);
size_t qHash(const Juicio& j, size_t semilla = 0);

} // namespace Mezcla

size_t qHash(const DatoMezcla& d, size_t semilla = 0);
