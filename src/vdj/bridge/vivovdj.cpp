/*
 * Keeps a model of VirtualDJ's decks that can be sampled at any instant between snapshots.
 * recibir() turns each snapshot into stored decks with a position, a time and a rate, and pos()
 * extrapolates from them on every read. Seeks, previews and control moves made here are kept
 * beside the reported state and take precedence for a while, so that an older report does not undo
 * them on screen. Snapshots, seeks and extrapolation must share wall time, while meter replies and
 * overrides use only the monotonic clock.
 */
#include "vivovdj.h"

#include "base/reloj.h"
#include "base/programa.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// A deck whose snapshots stop arriving freezes this long after the last one.
constexpr double kCongelar = 2.5;
// How long a seek made here waits for VirtualDJ to confirm it.
constexpr double kEsperaSalto = 1.5;
// A meter reply feeds the meters for this long.
constexpr double kFrescuraVu = 0.3;
// A released override gives way once VirtualDJ agrees (after kSoltarMin) or at the latest after
// kSoltarMax.
constexpr double kSoltarMin = 0.6;
constexpr double kSoltarMax = 2.5;
// Largest difference at which a reported value counts as equal to the override.
constexpr double kIgual = 0.006;

} // namespace

VivoVDJ& VivoVDJ::shared()
{
    return Programa::de<VivoVDJ>();
}

VivoVDJ::VivoVDJ(QObject* parent) : QObject(parent) {}

// Must be the same time scale as the `llegada` given to recibir(), which subtracts the time of a
// seek from it.
double VivoVDJ::ahoraPared() const
{
    return static_cast<double>(Reloj::actual().ahora().toMSecsSinceEpoch()) / 1000.0;
}

double VivoVDJ::ahoraMedia() const
{
    return std::chrono::duration<double>(Reloj::actual().monotono()).count();
}

QMap<QString, double> VivoVDJ::mixerDe(const DeckVDJ& d)
{
    QMap<QString, double> m;
    // An unreported value gets no key, so mixer() can tell "not reported" from zero.
    const auto poner = [&m](const char* nombre, const std::optional<double>& v) {
        if (v)
            m.insert(QLatin1String(nombre), *v);
    };
    poner("volumen", d.volumen);
    poner("gain", d.gain);
    poner("agudos", d.agudos);
    poner("medios", d.medios);
    poner("bajos", d.bajos);
    poner("filtro", d.filtro);
    poner("pitch", d.pitch);
    poner("pitchRango", d.pitchRango);
    poner("pitchValor", d.pitchValor);
    m.insert(QStringLiteral("bpm"), d.bpm);
    if (d.stems) {
        for (auto it = d.stems->cbegin(); it != d.stems->cend(); ++it)
            m.insert(QStringLiteral("stem_") + it.key(), it.value());
    }
    return m;
}

// With position 60, rate 1 and t = 100, a playing deck reads 61 at x = 101 and stays at 62.5 from
// x = 102.5 on. The correction is added whole at correccionEn and shrinks linearly to nothing, so
// the reading starts at the old position and ends on the new course.
double VivoVDJ::pos(const Deck& d, double x)
{
    double p = d.posicion;
    if (d.sonando)
        p += d.ritmo * std::clamp(x - d.t, 0.0, kCongelar);
    if (d.correccionEn > 0)
        p += d.correccion * std::max(1 - (x - d.correccionEn) / d.correccionDur, 0.0);
    // Extrapolation and correction can both pass the track's ends; the upper end is known only
    // when a length was reported.
    p = std::max(p, 0.0);
    if (d.largo > 0)
        p = std::min(p, d.largo);
    return p;
}

void VivoVDJ::recibir(const EstadoVDJ& estado, double llegada)
{
    // 1. Reference time: the plugin's own timestamp when it is believable.
    double referencia = llegada;
    if (estado.t) {
        // The same timestamp means the same snapshot polled again. Taking it twice would move the
        // smoothed interval and restart corrections without new data.
        if (m_ultimaT && *estado.t == *m_ultimaT)
            return;
        const double s = *estado.t / 1000.0;
        // The timestamp comes in milliseconds and counts only within 5 s of the arrival; otherwise
        // the two clocks disagree and the arrival time is used.
        if (s > 0 && std::abs(s - llegada) <= 5.0)
            referencia = s;
        m_ultimaT = estado.t;
    } else {
        m_ultimaT.reset();
    }

    // 2. Smoothed interval between snapshots.
    if (m_ultimaLlegada > 0) {
        // The clamp keeps one long pause from spoiling the average. From 0.05, a gap of 0.1 gives
        // 0.035 + 0.03 = 0.065. The first snapshot has no gap to measure.
        const double hueco = std::clamp(referencia - m_ultimaLlegada, 0.01, 2.0);
        m_intervalo = 0.7 * m_intervalo + 0.3 * hueco;
    }
    m_ultimaLlegada = referencia;

    // 3. The new decks.
    QMap<int, Deck> nuevos;
    for (const DeckVDJ& s : estado.decks) {
        const auto viejo = m_decks.constFind(s.deck);
        const bool hayViejo = viejo != m_decks.constEnd();

        // 3.1 A seek made here that this snapshot does not show yet keeps the deck as it is.
        if (hayViejo) {
            const auto salto = m_saltos.constFind(s.deck);
            if (salto != m_saltos.constEnd()) {
                const double edad = llegada - salto->t;
                // After a seek to 90 on a playing deck, a snapshot 0.5 s later should show about
                // 90.5. A report of 30 is taken as older than the seek and the stored deck is kept
                // whole, mixer and meter included; a report of 90.2 confirms it. After
                // kEsperaSalto any report is accepted.
                const double esperado = salto->pos + (s.sonando ? std::max(edad, 0.0) : 0.0);
                if (edad < kEsperaSalto && std::abs(s.posicion - esperado) > 1.0) {
                    nuevos.insert(s.deck, *viejo);
                    continue;
                }
                m_saltos.remove(s.deck);
            }
        }

        // 3.2
        Deck n;
        n.posicion = s.posicion;
        n.falta = s.falta;
        n.largo = s.largo;
        n.sonando = s.sonando;
        n.ruta = s.ruta;
        n.t = referencia;
        n.vu = s.vu.value_or(0);
        n.mixer = mixerDe(s);

        // Only a deck that keeps its file and was already playing is smoothed. A new file, a start
        // or a deck that stays stopped takes the report as it is, with the rate back at 1.
        const bool mismoArchivo = hayViejo && viejo->ruta == s.ruta;
        if (mismoArchivo && viejo->sonando && s.sonando) {
            // 3.3 Still playing: measure the rate against the anchor, then glide to the new report.
            n.ritmo = viejo->ritmo;
            const auto ancla = m_anclas.constFind(s.deck);
            if (ancla != m_anclas.constEnd()) {
                const double el = referencia - ancla->t;
                // Over a shorter span the anchor stays, so the span grows until it can be
                // measured. From 10.0 to 10.52 in 0.5 s the measure is 1.04, and a previous rate
                // of 1 becomes 0.416 + 0.6 = 1.016. A measure outside 0.5 to 2 is dropped, as a
                // jump would give, but the anchor still moves on.
                if (el >= 0.4) {
                    const double medido = (s.posicion - ancla->pos) / el;
                    if (medido > 0.5 && medido < 2.0)
                        n.ritmo = 0.4 * medido + 0.6 * viejo->ritmo;
                    m_anclas.insert(s.deck, Marca{s.posicion, referencia});
                }
            } else {
                m_anclas.insert(s.deck, Marca{s.posicion, referencia});
            }
            // Shown position minus reported position, both at the arrival. It is taken before `n`
            // has a correction, which would otherwise count in it. Beyond the two ranges below,
            // the deck jumps straight to the report.
            const double diff = pos(*viejo, llegada) - pos(n, llegada);
            if (diff > -0.3 && diff < 0) {
                n.correccion = diff;
                n.correccionEn = llegada;
                n.correccionDur = 0.25;
            } else if (diff >= 0 && diff < 1.5) {
                // Ahead: keep moving forward at about half speed instead of stepping back.
                n.correccion = diff;
                n.correccionEn = llegada;
                // Shown 0.4 s ahead at rate 1, the offset fades over 0.4 / 0.5 = 0.8 s, so the
                // reading advances 0.4 s in that time. The floors avoid a division by a tiny rate
                // and a fade shorter than 0.25 s.
                n.correccionDur = std::max(diff / (std::max(n.ritmo, 0.5) * 0.5), 0.25);
            }
        } else if (mismoArchivo && viejo->sonando && !s.sonando) {
            // 3.4 Just stopped: glide back to where VirtualDJ stopped.
            m_anclas.remove(s.deck);
            // A stopped deck does not extrapolate, so the report itself is the target.
            const double diff = pos(*viejo, llegada) - s.posicion;
            if (std::abs(diff) < 1.5) {
                n.correccion = diff;
                n.correccionEn = llegada;
                n.correccionDur = 0.15;
            }
        } else {
            // 3.5
            if (s.sonando)
                m_anclas.insert(s.deck, Marca{s.posicion, referencia});
            else
                m_anclas.remove(s.deck);
        }
        nuevos.insert(s.deck, n);
    }

    // 4–6.
    if (nuevos != m_decks) {
        // The map is replaced, not merged: a deck missing from the snapshot disappears from the
        // model.
        m_decks = std::move(nuevos);
        ++m_version;
    }
    if (estado.crossfader != m_crossfader) {
        m_crossfader = estado.crossfader;
        ++m_version;
    }
    double master = 0;
    if (estado.vuMaster) {
        master = *estado.vuMaster;
    } else {
        // Without a master level, the loudest audible deck stands for it, and silence when there
        // is none.
        for (const DeckVDJ& s : estado.decks) {
            if (s.audible)
                master = std::max(master, s.vu.value_or(0));
        }
    }
    if (master != m_vuMaster) {
        m_vuMaster = master;
        ++m_version;
    }

    // 7.
    const QString grab = estado.grabTiempo.value_or(QString());
    if (grab != m_grabTiempo) {
        m_grabTiempo = grab;
        Q_EMIT grabTiempoChanged();
    }
}

void VivoVDJ::recibirVu(const QList<double>& niveles)
{
    if (niveles.size() < 3)
        return;
    const double ahora = ahoraMedia();
    // A zero time means no reply yet, so the first one only sets the time. Gaps count as 0.5 s at
    // most.
    if (m_tVu > 0)
        m_intervaloVu = 0.8 * m_intervaloVu + 0.2 * std::min(ahora - m_tVu, 0.5);
    m_tVu = ahora;
    // Key 0 holds the master level, matching the deck number that nivel() uses for it.
    m_vuRapido = {{1, niveles.at(0)}, {2, niveles.at(1)}, {0, niveles.at(2)}};
}

void VivoVDJ::saltar(int deck, double a)
{
    m_previa.remove(deck);
    const auto it = m_decks.find(deck);
    if (it != m_decks.end()) {
        const double ahora = ahoraPared();
        // Has to come before the position changes, since it needs the old one: at 60 with 120
        // left, a seek to 90 leaves 90.
        it->falta = std::max(it->falta - (a - it->posicion), 0.0);
        it->posicion = a;
        it->t = ahora;
        it->correccion = 0;
        it->correccionEn = 0;
        // Measured across the seek, the old anchor would give a false rate. The mark stored next
        // is what makes recibir() hold back snapshots from before the seek.
        m_anclas.remove(deck);
        m_saltos.insert(deck, Marca{a, ahora});
    }
    ++m_version;
}

// Crossfader, smoothed intervals and the user's overrides keep their values. Clearing the last
// timestamp lets the next snapshot in even if it repeats it.
void VivoVDJ::limpiar()
{
    m_previa.clear();
    m_saltos.clear();
    m_decks.clear();
    m_anclas.clear();
    m_vuRapido.clear();
    m_ultimaT.reset();
    m_vuMaster = 0;
    m_ultimaLlegada = 0;
    m_tVu = 0;
    ++m_version;
    if (!m_grabTiempo.isEmpty()) {
        m_grabTiempo.clear();
        Q_EMIT grabTiempoChanged();
    }
}

void VivoVDJ::previsualizar(int deck, std::optional<double> posicion)
{
    if (posicion)
        m_previa.insert(deck, *posicion);
    else
        m_previa.remove(deck);
    ++m_version;
}

VivoVDJ::Deck VivoVDJ::deck(int deck) const
{
    return m_decks.value(deck);
}

// A preview wins over everything, whatever the instant asked for. Without one, the instant
// defaults to now, and an unknown deck reads 0.
double VivoVDJ::posicion(int deck, std::optional<double> instante) const
{
    const auto previa = m_previa.constFind(deck);
    if (previa != m_previa.constEnd())
        return *previa;
    const auto it = m_decks.constFind(deck);
    if (it == m_decks.constEnd())
        return 0;
    return pos(*it, instante.value_or(ahoraPared()));
}

double VivoVDJ::falta(int deck, std::optional<double> instante) const
{
    const auto it = m_decks.constFind(deck);
    if (it == m_decks.constEnd())
        return 0;
    // The reported remainder less what has been advanced since: 120 left at 60 reads 119 when the
    // position shows 61. Going through posicion() makes it follow a preview too.
    return std::max(it->falta - (posicion(deck, instante) - it->posicion), 0.0);
}

// Takes the fast meter reply while it is fresh. A deck that the reply does not cover, such as 3,
// falls back to the snapshot level, where a stopped deck reads 0.
double VivoVDJ::nivel(int deck) const
{
    if (m_tVu > 0 && ahoraMedia() - m_tVu < kFrescuraVu) {
        const auto rapido = m_vuRapido.constFind(deck);
        if (rapido != m_vuRapido.constEnd())
            return *rapido;
    }
    if (deck == 0)
        return m_vuMaster;
    const auto it = m_decks.constFind(deck);
    if (it == m_decks.constEnd() || !it->sonando)
        return 0;
    return it->vu;
}

bool VivoVDJ::vuVivo() const
{
    return m_tVu > 0 && ahoraMedia() - m_tVu < kFrescuraVu;
}

// The pace of the source that is fresh now, so a meter can be smoothed to match its updates.
double VivoVDJ::intervaloNivel() const
{
    return vuVivo() ? m_intervaloVu : m_intervalo;
}

// A held control always wins. Once released at 0.5 while VirtualDJ reports 0.8, it still wins
// until kSoltarMax; a report of 0.503 ends it as soon as kSoltarMin has passed, and so does having
// no report. The minimum wait covers reports that have not caught up with the last move.
std::optional<double> VivoVDJ::local(const QString& clave, std::optional<double> real) const
{
    const auto it = m_locales.find(clave);
    if (it == m_locales.end())
        return std::nullopt;
    if (!it->soltadoEn)
        return it->valor;
    const double pasado = ahoraMedia() - *it->soltadoEn;
    if (pasado > kSoltarMax || (pasado > kSoltarMin && (!real || std::abs(*real - it->valor) <= kIgual))) {
        m_locales.erase(it);
        return std::nullopt;
    }
    return it->valor;
}

std::optional<double> VivoVDJ::mixer(int deck, const QString& nombre) const
{
    // The reported value is looked up first because local() needs it to decide whether the
    // override has expired.
    std::optional<double> real;
    const auto it = m_decks.constFind(deck);
    if (it != m_decks.constEnd()) {
        const auto v = it->mixer.constFind(nombre);
        if (v != it->mixer.constEnd())
            real = *v;
    }
    if (const auto propio = local(clave(deck, nombre), real))
        return propio;
    return real;
}

double VivoVDJ::crossfaderVisto() const
{
    return local(clave(0, QStringLiteral("crossfader")), m_crossfader).value_or(m_crossfader);
}

// Answers through local(), so the question itself may drop an expired override.
bool VivoVDJ::esLocal(const QString& claveLocal) const
{
    if (!m_locales.contains(claveLocal))
        return false;
    // Undoes clave(): "2|volumen" gives deck 2 and "volumen". A deck part that is not a number
    // counts as deck 0.
    const QStringList partes = claveLocal.split(u'|', Qt::SkipEmptyParts);
    bool ok = false;
    int deck = partes.isEmpty() ? 0 : partes.first().toInt(&ok, 10);
    if (!ok)
        deck = 0;
    const QString nombre = partes.size() > 1 ? partes.at(1) : QString();
    std::optional<double> real;
    if (nombre == QStringLiteral("crossfader")) {
        real = m_crossfader;
    } else {
        const auto it = m_decks.constFind(deck);
        if (it != m_decks.constEnd()) {
            const auto v = it->mixer.constFind(nombre);
            if (v != it->mixer.constEnd())
                real = *v;
        }
    }
    return local(claveLocal, real).has_value();
}

bool VivoVDJ::algunoSuena() const
{
    return std::any_of(m_decks.cbegin(), m_decks.cend(), [](const Deck& d) { return d.sonando; });
}

QString VivoVDJ::clave(int deck, const QString& nombre)
{
    return QString::number(deck) + u'|' + nombre;
}

void VivoVDJ::fijarLocal(const QString& clave, double valor)
{
    // Replaces any earlier entry along with its release time, so grabbing a control again before
    // it expires makes it held once more.
    m_locales.insert(clave, Local{valor, std::nullopt});
    m_tocadoEn.insert(clave, ahoraMedia());
    ++m_version;
}

// Only starts the countdown that local() checks; the value stays in force until then. A key with
// no override is ignored.
void VivoVDJ::soltarLocal(const QString& clave)
{
    const auto it = m_locales.find(clave);
    if (it != m_locales.end())
        it->soltadoEn = ahoraMedia();
}
