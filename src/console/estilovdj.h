#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The console's look and the music rules every part of the program shares: Camelot keys, their
// harmonic relation and the tempo tolerance. The companion's compatible list, the set builder and
// the walkthroughs call these, never a copy; everything here is pure and callable from any thread.
namespace EstiloVDJ {

// --- Colours and sizes of the console (sRGB) ----------------------------------------------------
QColor fondoDeck();
QColor fondoMixer();
// Fill of an inactive pad, and of an enabled one under the pointer.
QColor pad();
QColor padEncima();
inline constexpr double alto = 28;
inline constexpr double radio = 9;
inline constexpr double aire = 6;
// Needle, platter ring, times and meters.
QColor rojo();
QColor verde();
// Hot cues 1 to 8, in order.
const std::array<QColor, 8>& cues();
// Deck 1 is sky blue; every other number is pink.
QColor color(int deck);

// --- Keys ------------------------------------------------------------------------------------------
struct PartesCamelot
{
    int numero = 0;
    QChar letra;
    friend bool operator==(const PartesCamelot&, const PartesCamelot&) = default;
};

// Any written key ("C#m", "Amaj", "B♭m", "8a") to its Camelot code ("12A", "11B", "3A", "8A"); a key
// no table knows comes back trimmed and otherwise as given.
QString camelot(const QString& key);
// "12B" to (12, 'B'); nothing unless it is a number 1…12 followed by a capital A or B.
std::optional<PartesCamelot> partesCamelot(const QString& codigo);
// 0 the same key, 1 a neighbour on the wheel or the relative major/minor, nothing otherwise (also
// when either is not a code). Callers convert both with camelot() first.
std::optional<int> relacionKey(const QString& a, const QString& b);
// Every text under which a key of that Camelot code may be stored ("8A", "8a", "08A", "Am",
// "Amin"), each once; empty when the code cannot be read.
QStringList formas(const QString& codigo);
// The hue of a Camelot code: (n − 1)/12 round the wheel, minor keys darker. Nothing for a text
// that is no code 1…12 (the screens then use the own-library colour).
std::optional<QColor> tonoDeKey(const QString& codigo);

// --- Tempo -----------------------------------------------------------------------------------------
// A candidate mixes with the reference when distBpm(reference, candidate) <= tolBpm.
inline constexpr double tolBpm = 0.06;
// The smallest relative distance of `b` from `a`, from `2a` and from `a/2`. A reference of 0 gives
// infinity (or NaN), which never passes the tolerance.
double distBpm(double a, double b);

} // namespace EstiloVDJ
