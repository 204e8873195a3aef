/*
 * Runs the tempo coupling as a small state machine driven by a timer. A tick of latir() either
 * looks for a deck that has just started beside a playing one or, while m_mezcla holds a mix,
 * hands over to latirAcoplado(), which turns the crossfader position into a common tempo and that
 * tempo into a slider position for each deck. empezar() checks the pair and fills in the mix;
 * soltar() ends it and sets m_bloqueadoHasta, which holds back the next automatic start. Mixer
 * readings come from VivoVDJ, and commands go out through PuenteVDJ.
 */
#include "vdj/acople/acopletempo.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/servicio.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "platform/recados.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QCoroTask>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

// A coupling starts only while the crossfader is still this far on the playing deck's side.
constexpr double kLadoDeck1 = 0.85;
// Both limits are named after the incoming deck: 0 is deck 1's side and 1 is deck 2's, so deck 1
// coming in needs 0.85 or more and deck 2 needs 0.15 or less.
constexpr double kLadoDeck2 = 0.15;
// An outgoing deck stopped this far into the crossfade does not end the coupling.
constexpr double kCasiFin = 0.98;
// Short of 1, so a crossfader resting at 0.996 still ends the mix.
constexpr double kFin = 0.995;
// VirtualDJ's pitch this close to what was sent is its own rounding, not the DJ; right after a
// send it has not caught up yet.
constexpr double kTolerancia = 0.004;
// Seconds after a send before VirtualDJ's pitch is compared with it.
constexpr double kMargenEnvio = 0.5;
// A slider position that moved less than this is not sent again.
constexpr double kPasoMinimo = 0.0005;
// Seconds without automatic starts after a release; a pair refused for its tempo difference brings
// the longer pause below.
constexpr double kBloqueoSuelta = 2;
constexpr double kBloqueoRechazo = 20;
constexpr auto kBorrarEstado = 4s;

// Numbers the log and the status write as C's printf does (a tie such as 3.125 goes to even:
// "3.12"), which QString::asprintf does not.
__attribute__((format(printf, 1, 2))) QString comoC(const char* formato, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, formato);
    const int n = std::vsnprintf(buffer, sizeof buffer, formato, args);
    va_end(args);
    if (n < 0)
        return {};
    // vsnprintf returns the length the whole text would have had, so a 300-byte result is cut to
    // the 255 bytes that fit before the final zero.
    return QString::fromUtf8(buffer, std::min<int>(n, sizeof buffer - 1));
}

// The shortest decimal form with at least one decimal: 8 is "8.0", 7.5 is "7.5".
QString corto(double valor)
{
    QString s = QString::number(valor, 'g', QLocale::FloatingPointShortest);
    // The "n" test catches both "nan" and "inf", which take no decimal; an exponent form such as
    // "1e+20" stays as it is too.
    if (!s.contains(u'.') && !s.contains(u'e') && !s.contains(u'n'))
        s += QStringLiteral(".0");
    return s;
}

} // namespace

AcopleTempo& AcopleTempo::shared()
{
    return Programa::de<AcopleTempo>();
}

AcopleTempo::AcopleTempo(PuenteVDJ& puente, VivoVDJ& vivo, plataforma::Recados* recados, QObject* parent)
    : QObject(parent), m_puente(puente), m_vivo(vivo), m_recados(recados)
{
    connect(&m_puente, &PuenteVDJ::enlaceCambiado, this, &AcopleTempo::arrancar);
    // The setting may be changed from the settings window as well as from the switch.
    auto& prefs = Preferencias::shared();
    connect(&prefs.cambios(claves::acopleTempo), &CambioPreferencia::cambio, this, [this] {
        Q_EMIT prendidoChanged();
        // Outside a mix soltar() returns at once, so switching off while idle leaves the status
        // alone.
        if (!prendido())
            soltar(L("apagado"));
    });
    connect(&prefs.cambios(claves::acopleMaxDif), &CambioPreferencia::cambio, this, &AcopleTempo::maxDifChanged);
}

AcopleTempo::~AcopleTempo() = default;

bool AcopleTempo::prendido() const
{
    return Preferencias::shared().valor(claves::acopleTempo);
}

void AcopleTempo::setPrendido(bool prendido)
{
    Preferencias::shared().fijar(claves::acopleTempo, prendido);
}

double AcopleTempo::maxDif() const
{
    const double v = Preferencias::shared().valor(claves::acopleMaxDif);
    return std::isfinite(v) ? v : claves::acopleMaxDif.porDefecto;
}

void AcopleTempo::setMaxDif(double maxDif)
{
    // std::clamp would let NaN through, so it is turned away before it reaches the store.
    if (std::isnan(maxDif))
        return;
    Preferencias::shared().fijar(claves::acopleMaxDif, std::clamp(maxDif, 2.0, 20.0));
}

double AcopleTempo::ahora() const
{
    return m_vivo.ahoraMedia();
}

QString AcopleTempo::letra(int deck)
{
    return deck == 1 ? QStringLiteral("A") : QStringLiteral("B");
}

QString AcopleTempo::f1(double valor)
{
    return comoC("%.1f", valor);
}

double AcopleTempo::progreso(double crossfader, int sale)
{
    // With deck 1 going out the crossfader is the progress itself; with deck 2 it is mirrored, so
    // 0.9 gives 0.1.
    const double f = sale == 1 ? crossfader : 1 - crossfader;
    return std::clamp(f, 0.0, 1.0);
}

double AcopleTempo::bpmMeta(double viejo, double nuevo, double progreso)
{
    // Going from 126 to 120 BPM, halfway through gives 126 + (120 - 126) * 0.5 = 123.
    return viejo + (nuevo - viejo) * progreso;
}

std::optional<double> AcopleTempo::slider(double meta, double nativo, double rango)
{
    if (nativo <= 0 || rango <= 0)
        return std::nullopt;
    // `rango` is a fraction, and 0.5 is the slider's centre, where the track plays at its native
    // tempo. For 126 BPM on a native 120 with a range of 0.08: 5 / 16 + 0.5 = 0.8125.
    const double s = (meta / nativo - 1) * 100 / (rango * 2 * 100) + 0.5;
    // Written as a negated range test so that NaN is refused as well. A position past either end
    // means the deck's range cannot reach the tempo; it is not clamped, as the decks would then
    // drift apart.
    if (!(s >= 0 && s <= 1))
        return std::nullopt;
    return s;
}

void AcopleTempo::setEstado(const QString& estado)
{
    if (estado == m_estado)
        return;
    m_estado = estado;
    Q_EMIT estadoChanged();
}

void AcopleTempo::arrancar()
{
    // Link changes keep calling this; the timer made the first time goes on ticking while the link
    // is down, which is how latirAcoplado() notices the loss.
    if (m_reloj)
        return;
    m_bitacora.recortar();
    m_reloj = new QTimer(this);
    m_reloj->setTimerType(Qt::PreciseTimer);
    m_reloj->setInterval(kPeriodoMs);
    connect(m_reloj, &QTimer::timeout, this, &AcopleTempo::latir);
    m_reloj->start();
    // Another program may move the pitch of live decks through a rehearsal: offered to developers
    // only, never in a member's run.
    if (m_recados && credencialesDePrueba()) {
        connect(m_recados, &plataforma::Recados::recibido, this, &AcopleTempo::ensayar);
        m_recados->escuchar(kEnsayo);
    }
}

void AcopleTempo::latir()
{
    const double t = ahora();
    QList<DeckVDJ> decks;
    // Deck 1 goes in before deck 2; the lookup of the other deck below counts on that order.
    for (int n : {1, 2}) {
        if (const auto d = m_puente.deck(n))
            decks << *d;
    }
    if (m_mezcla) {
        latirAcoplado(t);
    } else if (prendido() && m_puente.conectado() && decks.size() == 2 && t >= m_bloqueadoHasta) {
        for (const DeckVDJ& d : decks) {
            const DeckVDJ& otro = decks.at(d.deck == 1 ? 1 : 0);
            const auto antes = m_sonabaAntes.constFind(d.deck);
            // A start is the change from stopped to playing between two ticks. A deck with no
            // earlier reading does not count, as it may have been playing for a while.
            const bool arranco = d.sonando && antes != m_sonabaAntes.constEnd() && !*antes;
            const double xf = m_vivo.crossfader();
            const bool delOtroLado = d.deck == 1 ? xf >= kLadoDeck1 : xf <= kLadoDeck2;
            if (arranco && otro.sonando && delOtroLado) {
                empezar(otro.deck, d.deck, false);
                break;
            }
        }
    }
    // Whatever happened above: so that a deck already playing when the switch goes on starts nothing.
    for (const DeckVDJ& d : decks)
        m_sonabaAntes.insert(d.deck, d.sonando);
}

void AcopleTempo::latirAcoplado(double t)
{
    // Works on a copy because soltar() empties m_mezcla; only the sent positions are written back,
    // near the end.
    Mezcla m = *m_mezcla;
    if (!m_puente.conectado()) {
        soltar(L("se cayó el puente"));
        return;
    }
    const double xf = m_vivo.crossfader();
    const double f = progreso(xf, m.sale);
    // A rehearsal does not look at whether the decks are loaded or playing; the pitch checks below
    // still apply to it.
    if (!m.ensayo) {
        const auto sale = m_puente.deck(m.sale);
        const auto entra = m_puente.deck(m.entra);
        if (!sale || !entra || !entra->sonando) {
            soltar(L("el deck que entra se paró"));
            return;
        }
        if (!sale->sonando && f < kCasiFin) {
            soltar(L("el deck que sale se paró"));
            return;
        }
    }
    for (int n : {m.sale, m.entra}) {
        // Touches from before the mix began do not count, only those later than `inicio`.
        if (m_vivo.tocadoEn().value(VivoVDJ::clave(n, QStringLiteral("pitch")), 0) > m.inicio) {
            soltar(L("el DJ movió el pitch del deck %@", letra(n)));
            return;
        }
        const auto enviado = m.enviado.constFind(n);
        const auto pitch = m_vivo.mixer(n, QStringLiteral("pitch"));
        // While the crossfader moves, new sends keep renewing `t`, so this comparison waits until
        // the slider has rested for half a second. The touch check above has no such delay.
        if (enviado != m.enviado.constEnd() && t - enviado->t > kMargenEnvio && pitch
            && std::abs(*pitch - enviado->valor) > kTolerancia) {
            soltar(L("el pitch del deck %@ se movió a mano", letra(n)));
            return;
        }
    }
    const double meta = bpmMeta(m.bpmViejo, m.nativo.value(m.entra, 0), f);
    // Both decks aim at the same tempo, each through its own native tempo and range, so their
    // slider positions usually differ.
    for (int n : {m.sale, m.entra}) {
        const double rango = m.rango.value(n, 0);
        const auto s = slider(meta, m.nativo.value(n, 0), rango);
        if (!s) {
            soltar(L("el pitch del deck %@ no alcanza (rango)", letra(n)));
            return;
        }
        const auto enviado = m.enviado.constFind(n);
        // With a range of 0.08, a step of 0.0005 is 0.008 % of tempo.
        if (enviado == m.enviado.constEnd() || std::abs(*s - enviado->valor) >= kPasoMinimo) {
            m_puente.deslizar(QStringLiteral("pitch_slider"), n, *s, QString());
            m.enviado.insert(n, Enviado{*s, t});
            anotar(comoC("xf=%.3f f=%.3f meta=%.2f BPM deck %d slider=%.4f (%+.2f %%)", xf, f, meta, n, *s,
                          (*s - 0.5) * 2 * rango * 100));
        }
    }
    // Without this the next tick would find nothing sent, send both sliders again and have no
    // value to compare the DJ's pitch with.
    m_mezcla->enviado = m.enviado;
    setEstado(L("Acoplando %@ → %@ BPM · ahora %@", f1(m.bpmViejo), f1(m.nativo.value(m.entra, 0)), f1(meta)));
    // A rehearsal stays coupled at the end of the crossfade, until "fin" or another reason
    // releases it.
    if (f >= kFin && !m.ensayo) {
        soltar(L("mezcla terminada"));
        setEstado(QString());
    }
}

void AcopleTempo::empezar(int sale, int entra, bool ensayo)
{
    const QString rango = QStringLiteral("pitchRango");
    const QString bpm = QStringLiteral("bpm");
    const auto rangoSale = m_vivo.mixer(sale, rango);
    const auto rangoEntra = m_vivo.mixer(entra, rango);
    const auto bpmSale = m_vivo.mixer(sale, bpm);
    const auto bpmEntra = m_vivo.mixer(entra, bpm);
    // Tempos of zero or less are refused too: the native tempos come from them and are divided by
    // below. No pause is set here, but latir() has the start recorded, so it is not tried again on
    // each tick.
    if (!rangoSale || !rangoEntra || !bpmSale || !bpmEntra || *bpmSale <= 0 || *bpmEntra <= 0) {
        setEstado(L("El acople necesita el plugin 1.3.1."));
        anotar(QStringLiteral("sin datos de pitch (¿plugin 1.3.1?)"));
        return;
    }
    const auto nativoDe = [this](int deck, double bpmDeck) {
        const double valor = m_vivo.mixer(deck, QStringLiteral("pitchValor")).value_or(100);
        // The pitch value is a percentage: 126 BPM at 105 is 126 / 1.05 = 120 native. The 0.1
        // floor keeps a value of zero from dividing by zero.
        return bpmDeck / std::max(valor / 100, 0.1);
    };
    const double nativoSale = nativoDe(sale, *bpmSale);
    const double nativoEntra = nativoDe(entra, *bpmEntra);
    // Measures how far the incoming track would be pulled from its native tempo: 126 BPM playing
    // against a native 120 is 5 %.
    const double diferencia = std::abs(*bpmSale - nativoEntra) / nativoEntra * 100;
    anotar(comoC("empieza: sale deck %d a %.2f BPM (nativo %.2f), entra deck %d nativo %.2f, diferencia %.2f %%%s",
                  sale, *bpmSale, nativoSale, entra, nativoEntra, diferencia, ensayo ? " [ENSAYO]" : ""));
    if (maxDif() >= diferencia) {
        if (!ensayo)
            m_puente.control(QStringLiteral("sync"), entra, 0, 0, QString());
        Mezcla m;
        m.sale = sale;
        m.entra = entra;
        // The tempo the outgoing deck is heard at, not its native one, so its pitch does not jump
        // when the ramp begins.
        m.bpmViejo = *bpmSale;
        m.nativo = {{sale, nativoSale}, {entra, nativoEntra}};
        m.rango = {{sale, *rangoSale}, {entra, *rangoEntra}};
        m.ensayo = ensayo;
        // Taken after the sync command, and the reference for telling the DJ's touches in this mix
        // from earlier ones.
        m.inicio = ahora();
        m_mezcla = m;
        setEstado(L("Acoplando %@ → %@ BPM", f1(*bpmSale), f1(nativoEntra)));
        return;
    }
    setEstado(L("Diferencia grande de BPM (%@ %): mezcla normal, sin acople.", f1(diferencia)));
    anotar(QStringLiteral("no hay rampa: diferencia mayor que ") + corto(maxDif()) + QStringLiteral(" %"));
    // Starts during this pause are still recorded by latir(), so a deck already playing when it
    // ends does not set off a coupling.
    m_bloqueadoHasta = ahora() + kBloqueoRechazo;
}

void AcopleTempo::soltar(const QString& motivo)
{
    if (!m_mezcla)
        return;
    anotar(QStringLiteral("se suelta: ") + motivo);
    m_mezcla.reset();
    m_bloqueadoHasta = ahora() + kBloqueoSuelta;
    // A finished mix shows no release message; latirAcoplado() clears the status itself.
    if (motivo == L("mezcla terminada"))
        return;
    const QString texto = L("Acople suelto: %@.", motivo);
    setEstado(texto);
    // Cleared later only while it still shows this release: a new coupling, or a refusal that
    // came after, keeps its own text.
    [](QPointer<AcopleTempo> yo, QString texto) -> QCoro::Task<> {
        // `yo` and `texto` are parameters rather than captures because the lambda object is gone
        // once this wait suspends, while parameters live on in the coroutine. The QPointer tells
        // whether the coupling still exists afterwards.
        const bool cumplida = co_await Reloj::actual().esperar(kBorrarEstado);
        if (!cumplida)
            co_return;
        if (yo && !yo->m_mezcla && yo->m_estado == texto)
            yo->setEstado(QString());
    }(this, texto);
}

void AcopleTempo::ensayar(const QString& objeto)
{
    if (objeto == QStringLiteral("fin")) {
        soltar(L("fin del ensayo"));
        return;
    }
    QList<int> decks;
    for (const QString& pieza : objeto.split(u'>', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = pieza.toInt(&ok, 10);
        if (ok)
            decks << n;
    }
    if (decks.size() == 2 && ((decks.at(0) == 1 && decks.at(1) == 2) || (decks.at(0) == 2 && decks.at(1) == 1))) {
        // Dropped without soltar(), so a new rehearsal replaces the current mix with no release
        // message and no pause.
        m_mezcla.reset();
        empezar(decks.at(0), decks.at(1), true);
        return;
    }
    anotar(QStringLiteral("ensayo: objeto inválido «") + objeto + QStringLiteral("»"));
}
