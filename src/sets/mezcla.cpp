/*
 * Judges how well one track follows another, from tempo, key and energy. relacionKey and distBpm
 * reduce two raw values to a relation or a relative distance, and return nothing when an input is
 * unusable. semaforo turns these into a warning level with its reasons, while encaje weighs the
 * same measures into a single fit. The reasons hold only numbers and codes; their wording is built
 * when texto, detalle or ayuda is called. The only shared state is the constant patterns in
 * limpio.
 */
#include "sets/mezcla.h"

#include "app/idioma.h"

#include <QHashFunctions>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Compiled once, before any thread matches.
QRegularExpression patron(const QString& texto)
{
    QRegularExpression r(texto);
    r.optimize();
    return r;
}

} // namespace

QList<Movimiento> todosLosMovimientos()
{
    return {Movimiento::bajar, Movimiento::mantener, Movimiento::subir};
}

std::optional<Movimiento> movimientoDesde(int valor)
{
    // Compared against the known cases rather than cast, since a cast would let a stored 2 through
    // as a movement without a name.
    for (const Movimiento m : todosLosMovimientos()) {
        if (static_cast<int>(m) == valor)
            return m;
    }
    return std::nullopt;
}

namespace Mezcla {

QString Motivo::texto() const
{
    // A negative number prints its own minus, so only the plus has to be added: 3 gives "+3 BPM",
    // -4 gives "-4 BPM".
    const QString signo = n >= 1 ? QStringLiteral("+") : QString();
    switch (caso) {
    case Caso::bpm:
        return signo + QString::number(n) + QStringLiteral(" BPM");
    case Caso::keyCercana:
        return L("key cercana");
    case Caso::keyChoque:
        return L("choque de key");
    case Caso::energia:
        return L("energía %@%lld", signo, n);
    }
    return {};
}

QString Motivo::detalle() const
{
    switch (caso) {
    case Caso::bpm:
        // The sentence itself says faster or slower, so the number is negated to read as positive:
        // -4 becomes 4 BPM slower.
        return n >= 1 ? L("El próximo va %lld BPM más rápido.", n) : L("El próximo va %lld BPM más lento.", -n);
    case Caso::keyCercana:
        return L("De %@ a %@: cerca en la rueda, pero no vecinas. Pruébala antes.", a, b);
    case Caso::keyChoque:
        return L("De %@ a %@: las keys chocan.", a, b);
    case Caso::energia:
        return n >= 1 ? L("La energía sube %lld puntos de golpe.", n) : L("La energía baja %lld puntos de golpe.", -n);
    }
    return {};
}

QString Juicio::texto() const
{
    if (motivos.isEmpty())
        return L("pega");
    QStringList partes;
    for (const Motivo& m : motivos)
        partes << m.texto();
    return partes.join(QStringLiteral(" · "));
}

QString Juicio::ayuda() const
{
    if (motivos.isEmpty())
        return L("Pega: BPM, key y energía van bien.");
    QStringList partes;
    for (const Motivo& m : motivos)
        partes << m.detalle();
    return partes.join(u'\n');
}

std::optional<int> relacionKey(const QString& a, const QString& b)
{
    const auto pa = partes(camelot(a));
    const auto pb = partes(camelot(b));
    if (!pa || !pb)
        return std::nullopt;
    // Adding 12 keeps both remainders from going negative, and the smaller is the short way round:
    // from 12 to 1 the two ways are 1 and 11 steps, so d is 1.
    const int p = pa->numero;
    const int q = pb->numero;
    // Steps round the wheel, 0…6.
    const int d = std::min((q - p + 12) % 12, (p - q + 12) % 12);
    // With equal letters the steps are the relation, capped at 3. With different letters the
    // change of letter costs one more: the same number gives 1, the next number 2, the rest 3.
    if (pa->letra == pb->letra)
        return std::min(d, 3);
    return d == 0 ? 1 : d == 1 ? 2 : 3;
}

std::optional<Tempo> distBpm(double a, double b)
{
    // Written as a negated comparison so that NaN is refused too, along with zero and negatives;
    // the divisions below rely on it.
    if (!(a > 0) || !(b > 0))
        return std::nullopt;
    // For 120 followed by 61 the direct distance is 59/120, about 0.49, and against the half it is
    // 1/60, about 0.017, so the result carries factor 0.5.
    Tempo mejor{std::abs(b - a) / a, 1};
    for (const Tempo t : {Tempo{std::abs(b - 2 * a) / (2 * a), 2}, Tempo{std::abs(b - a / 2) / (a / 2), 0.5}}) {
        // Strictly nearer: on a tie the earlier factor stays.
        if (t.distancia < mejor.distancia)
            mejor = t;
    }
    return mejor;
}

Juicio semaforo(const DatoMezcla& a, const DatoMezcla& b)
{
    Juicio j;
    if (const auto t = distBpm(a.bpm, b.bpm); t && t->distancia > bpmVerde) {
        // Measured against the same multiple that won in distBpm: 120 to 64 uses 60 as the
        // reference and reports +4 BPM, not -56.
        j.motivos << Motivo::bpm(redondear(b.bpm - a.bpm * t->factor));
        j.nivel = t->distancia > bpmAmbar ? 2 : 1;
    }
    // A key that cannot be read adds no reason and leaves the level alone. From here on the level
    // may only rise, so a red tempo survives an amber key.
    if (const auto r = relacionKey(a.key, b.key); r && *r >= 2) {
        if (*r == 2) {
            j.motivos << Motivo::keyCercana(camelot(a.key), camelot(b.key));
            j.nivel = std::max(j.nivel, 1);
        } else {
            j.motivos << Motivo::keyChoque(camelot(a.key), camelot(b.key));
            j.nivel = 2;
        }
    }
    // The jump counts only when both levels are above 0. A jump of 3 gives amber and one of 4 or
    // more gives red, in either direction.
    if (a.energia > 0 && b.energia > 0) {
        const qint64 salto = b.energia - a.energia;
        if (std::abs(salto) >= energiaAmbar) {
            j.motivos << Motivo::energia(salto);
            j.nivel = std::abs(salto) >= energiaRojo ? 2 : std::max(j.nivel, 1);
        }
    }
    return j;
}

int encaje(const DatoMezcla& a, const DatoMezcla& b, Movimiento movimiento)
{
    // pesoKey × 1, 0.9, 0.5 and 0.1 by relation; × 0.4 when a key cannot be read.
    static constexpr double kKey[4] = {0.4, 0.36, 0.2, 0.04};
    const auto r = relacionKey(a.key, b.key);
    const double key = r ? kKey[*r] : 0.16;
    const auto t = distBpm(a.bpm, b.bpm);
    // The tempo share falls in a straight line and is held at zero from bpmCero on. Without two
    // usable tempos it gives 0.3 of its share, so a track lacking data is neither ruled out nor
    // favoured.
    const double tempo = t ? pesoBpm * std::max(0.0, 1 - t->distancia / bpmCero) : pesoBpm * 0.3;
    double energia = pesoEnergia / 2;
    if (a.energia > 0 && b.energia > 0) {
        // The wanted level stays within 1 to 10, so going up from 10 still asks for 10. Going up
        // from 6 asks for 7; a candidate at 5 is 2 away and earns half the energy share.
        const qint64 buscado = std::clamp<qint64>(a.energia + static_cast<int>(movimiento), 1, 10);
        const double lejos = std::abs(static_cast<double>(b.energia - buscado));
        energia = pesoEnergia * (1 - std::min(lejos / energiaCero, 1.0));
    }
    return static_cast<int>(redondear(100 * (key + tempo + energia)));
}

int encaje(const std::optional<DatoMezcla>& antes, const std::optional<DatoMezcla>& despues,
           const DatoMezcla& candidato, Movimiento movimiento)
{
    // The wanted movement applies to the step into the candidate; the step out of it is judged as
    // holding the level. Fits of 81 and 70 average 75.5 and round to 76.
    if (antes && despues)
        return static_cast<int>(
            redondear((encaje(*antes, candidato, movimiento) + encaje(candidato, *despues, Movimiento::mantener)) / 2.0));
    if (antes)
        return encaje(*antes, candidato, movimiento);
    if (despues)
        return encaje(candidato, *despues, Movimiento::mantener);
    return 0;
}

QString limpio(const QString& titulo)
{
    static const QRegularExpression kId = patron(QStringLiteral("\\s*\\[([A-Za-z0-9_-]{11})\\]\\s*$"));
    static const QRegularExpression kDigito = patron(QStringLiteral("[0-9]"));
    static const QRegularExpression kMinusculaMayuscula = patron(QStringLiteral("[a-z][A-Z]"));
    static const QRegularExpression kEspacios = patron(QStringLiteral("\\s{2,}"));
    QString t = titulo;
    // A video platform's id looks random: a digit or a lower-case letter before a capital. An
    // ordinary bracketed word of eleven letters stays.
    if (const auto m = kId.match(t); m.hasMatch()) {
        const QString id = m.captured(1);
        // "Tema [abcDEF12345]" loses its bracket, while "Tema [Remastering]" has neither a digit
        // nor a lower-case letter before a capital and keeps it.
        if (id.contains(kDigito) || id.contains(kMinusculaMayuscula))
            t.truncate(m.capturedStart());
    }
    t.replace(kEspacios, QStringLiteral(" "));
    t = t.trimmed();
    // A title that was nothing but an id or blanks comes back as it was, so the display does not
    // end up empty.
    return t.isEmpty() ? titulo : t;
}

qint64 redondear(double v)
{
    // NaN and the infinities become 0 before the clamp, which would let NaN through to llround.
    return std::isfinite(v) ? std::llround(std::clamp(v, -1e15, 1e15)) : 0;
}

size_t qHash(const Motivo& m, size_t semilla)
{
    return qHashMulti(semilla, static_cast<int>(m.caso), m.n, m.a, m.b);
}

size_t qHash(const Juicio& j, size_t semilla)
{
    return qHashMulti(semilla, j.nivel, j.motivos);
}

} // namespace Mezcla

size_t qHash(const DatoMezcla& d, size_t semilla)
{
    return qHashMulti(semilla, d.bpm, d.key, d.energia);
}
