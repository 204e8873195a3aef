/*
 * Follows VirtualDJ's process and, while it is open, polls the plugin on this machine and passes
 * the results on as signals and to `VivoVDJ`. `cambio` is the hinge: it raises `m_generacion`,
 * which retires the running loops, and on opening starts `lazoVu` and `lazoEstado` with the new
 * number. Both fetch through `pedir`, which takes port and token from the discovery file, waits
 * for its session's turn, and forgets the port when a request fails so that the file is read
 * again. The bridge can go away while a coroutine is suspended, so each holds a `QPointer` and
 * checks it before using the bridge again.
 */
#include "puentevdj.h"

#include "app/claves.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "platform/procesos.h"
#include "vdj/bridge/vivovdj.h"
#include "base/programa.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QUrl>
#include <QWindow>

#include <QCoroNetworkReply>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// Each request gets this long without progress.
constexpr int kLimiteMs = 2000;
// A state or an answer is a few kilobytes; a peer that sends more is not the plugin.
constexpr qint64 kTopeCuerpo = 4 * 1024 * 1024;
constexpr qint64 kTopeArchivo = 64 * 1024;
// The slow logic runs at most this often, whatever the poll rate.
constexpr qint64 kLatidoMs = 900;

QString archivoPuente()
{
    return rutas::soporteVDJ() + QStringLiteral("/Vireluna.puente");
}

// Takes seconds and rounds to the nearest millisecond for the positive periods used here: 1/30 s
// is 33.33, plus 0.5 and cut gives 33; 1/60 s is 16.67 and gives 17.
std::chrono::milliseconds enMs(double segundos)
{
    return std::chrono::milliseconds(static_cast<qint64>(segundos * 1000.0 + 0.5));
}

// Time since `antes` on the program's clock; a clock set back counts as no time, so a pause never
// grows by the size of the jump.
qint64 msDesde(const QDateTime& antes)
{
    return std::max<qint64>(antes.msecsTo(Reloj::actual().ahora()), 0);
}

} // namespace

// --- Sessions ------------------------------------------------------------------------------------

PuenteVDJ::Sesion::Sesion() : m_red(std::make_unique<QNetworkAccessManager>())
{
    // The plugin is on this machine: no proxy, not even the system's, may come between.
    m_red->setProxy(QNetworkProxy::NoProxy);
    m_red->setTransferTimeout(kLimiteMs);
    // A redirect would carry the token to wherever the peer points.
    m_red->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_red->setCookieJar(nullptr);
}

PuenteVDJ::Sesion::~Sesion() = default;

// Remembers the reply for `abortar` and cuts it once it passes the size cap. Replies already
// deleted have become null pointers and are swept out first, so the list does not grow with the
// polling.
void PuenteVDJ::Sesion::seguir(QNetworkReply* respuesta)
{
    m_vivas.removeAll(nullptr);
    m_vivas.append(respuesta);
    QObject::connect(respuesta, &QNetworkReply::downloadProgress, respuesta, [respuesta](qint64 recibido, qint64 total) {
        // `total` is -1 when the size was not announced, so the bytes received are checked as
        // well.
        if (recibido > kTopeCuerpo || total > kTopeCuerpo)
            respuesta->abort();
    });
}

void PuenteVDJ::Sesion::abortar()
{
    // The list is emptied before the loop because `abort` can resume the coroutine waiting on the
    // reply, which must not change the list being walked. The `QPointer` covers a reply deleted on
    // the way.
    const auto vivas = std::exchange(m_vivas, {});
    for (const QPointer<QNetworkReply>& r : vivas) {
        if (r && r->isRunning())
            r->abort();
    }
}

// --- The bridge ----------------------------------------------------------------------------------

PuenteVDJ& PuenteVDJ::shared()
{
    return Programa::de<PuenteVDJ>();
}

PuenteVDJ::PuenteVDJ(VivoVDJ& vivo, plataforma::Procesos& procesos, Avisos& avisos, QObject* parent)
    : QObject(parent),
      m_vivo(vivo),
      m_procesos(procesos),
      m_avisos(avisos),
      m_sesion(std::make_unique<Sesion>()),
      m_sesionCmd(std::make_unique<Sesion>()),
      m_sesionVu(std::make_unique<Sesion>()),
      m_sesionCtl(std::make_unique<Sesion>())
{
    // Signals that carry these types need them registered to pass through queued connections.
    qRegisterMetaType<DeckVDJ>();
    qRegisterMetaType<QList<DeckVDJ>>();
}

PuenteVDJ::~PuenteVDJ()
{
    // Loops that wake up later find a newer generation (and this object gone) and end.
    ++m_generacion;
    // Requests waiting for a turn or for the plugin's answer end now, while the bridge is whole: a
    // reply deleted with its session's manager would never resume them.
    for (Sesion* s : {m_sesion.get(), m_sesionCmd.get(), m_sesionVu.get(), m_sesionCtl.get()}) {
        if (s) {
            // Turns go first: with the waiting requests already sent away, an aborted reply that
            // gives its turn back has no one left to start a new one.
            s->turno().anular();
            s->abortar();
        }
    }
}

void PuenteVDJ::arrancar()
{
    if (m_arrancado)
        return;
    m_arrancado = true;
    // Each notice is handled from the event loop, as a separate step after the one that saw it.
    connect(&m_procesos, &plataforma::Procesos::abierta, this, [this](const QString& app) {
        if (app == bundle)
            cambio(true);
    }, Qt::QueuedConnection);
    connect(&m_procesos, &plataforma::Procesos::cerrada, this, [this](const QString& app) {
        if (app == bundle)
            cambio(false);
    }, Qt::QueuedConnection);
    m_procesos.vigilar(bundle);
    // VirtualDJ may have been open before the watch began, and no notice would tell. When it is
    // closed this still runs `cambio(false)`, so with `vdjActivo` set a library refresh follows
    // two seconds after the start.
    cambio(m_procesos.corre(bundle));
}

bool PuenteVDJ::compaActivo() const
{
    return companero && companero->compa();
}

// May be called with the value it already has, by a repeated notice or by `arrancar`.
// `abiertoChanged` stays quiet then, but the loops are still ended and, when open, started afresh.
void PuenteVDJ::cambio(bool abierto)
{
    const bool antes = m_abierto;
    if (abierto != m_abierto) {
        m_abierto = abierto;
        anotar(abierto ? QStringLiteral("VirtualDJ abierto") : QStringLiteral("VirtualDJ cerrado"));
        Q_EMIT abiertoChanged();
    }

    if (Preferencias::shared().valor(claves::compaConVDJ) && (abierto || antes)) {
        if (abierto) {
            if (!compaActivo())
                probar(8);
        } else if (compaActivo() && m_compaAutomatico) {
            // `m_compaAutomatico` is set by `probar`; without it the companion stays open when
            // VirtualDJ quits.
            companero->salir();
            m_compaAutomatico = false;
        }
    }
    if (abierto != antes && compaActivo())
        companero->recolocar();

    // Ends both loops; requests they have in flight are cancelled and their results dropped.
    ++m_generacion;
    // The generation is raised before this, because an abort can resume a loop and it must already
    // find its number old. The command and control sessions are not aborted here.
    m_sesion->abortar();
    m_sesionVu->abortar();

    Q_EMIT enlaceCambiado();

    if (abierto) {
        lazoVu(m_generacion);
        lazoEstado(m_generacion);
        return;
    }
    setConectado(false);
    poner(EstadoVDJ());
    m_vivo.limpiar();
    // The plugin may listen elsewhere the next time, so the next request has to read the file
    // again. Forgetting the track below lets the same song count as newly started after a
    // reopening.
    m_puerto = 0;
    m_sonandoRuta.clear();
    if (Preferencias::shared().valor(claves::vdjActivo))
        refrescarLuego();
}

// The refresh goes out even if VirtualDJ was opened again during the wait; only an unfinished wait
// or a destroyed bridge stops it.
QCoro::Task<> PuenteVDJ::refrescarLuego()
{
    QPointer<PuenteVDJ> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(2s);
    if (!cumplida)
        co_return;
    if (yo)
        Q_EMIT yo->refrescarBiblioteca(false);
}

// Opens the companion once the program has a window, looking at the focused one, then the
// companion's own, then the first visible ordinary one. Without any it tries again after 700 ms,
// `n` times more: `probar(8)` makes up to nine attempts over about 5.6 seconds.
void PuenteVDJ::probar(int n)
{
    // Without a companion there is nothing to open.
    if (!companero || compaActivo())
        return;
    QWindow* ventana = QGuiApplication::focusWindow();
    if (!ventana)
        ventana = companero->ventana();
    if (!ventana) {
        const QList<QWindow*> todas = QGuiApplication::topLevelWindows();
        for (QWindow* w : todas) {
            // Only an ordinary window can become the main one (not a popup, tool tip or dialog).
            if (w->isVisible() && w->type() == Qt::Window) {
                ventana = w;
                break;
            }
        }
    }
    if (ventana) {
        companero->entrar();
        // Read back instead of set to true, so that the mark is not left on a companion that did
        // not open.
        m_compaAutomatico = compaActivo();
        return;
    }
    if (n >= 1)
        probarLuego(n - 1);
}

QCoro::Task<> PuenteVDJ::probarLuego(int n)
{
    QPointer<PuenteVDJ> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(700ms);
    if (!cumplida)
        co_return;
    if (yo)
        yo->probar(n);
}

// Acts only on a change, so a plugin that keeps failing is logged once and not at each poll. When
// connecting, `m_estado` must already hold the new state, as the log takes the version from it.
void PuenteVDJ::setConectado(bool conectado, const QString& motivo)
{
    if (conectado == m_conectado)
        return;
    m_conectado = conectado;
    if (conectado)
        anotar(QStringLiteral("Plugin de VirtualDJ conectado (versión ") + m_estado.version + u')');
    else if (!motivo.isEmpty())
        anotar(QStringLiteral("Plugin de VirtualDJ sin respuesta: ") + motivo);
    else
        anotar(QStringLiteral("Plugin de VirtualDJ desconectado"));
    Q_EMIT conectadoChanged();
}

bool PuenteVDJ::condicionesRapidas() const
{
    return compaActivo() && companero->ancho() && m_conectado && !companero->mirando();
}

// In seconds. One poll a second is enough unless the fast conditions hold; then it is 1/30 s from
// plugin 1.3.0 on and 1/20 s before it.
double PuenteVDJ::periodoEstado() const
{
    if (!condicionesRapidas())
        return 1.0;
    return m_estado.alcanza(QStringLiteral("1.3.0")) ? 1.0 / 30.0 : 0.05;
}

bool PuenteVDJ::medirVu() const
{
    return condicionesRapidas() && m_estado.alcanza(QStringLiteral("1.3.0")) && m_vivo.algunoSuena();
}

QCoro::Task<> PuenteVDJ::lazoEstado(quint64 generacion)
{
    QPointer<PuenteVDJ> yo(this);
    while (yo && yo->m_generacion == generacion) {
        const QDateTime inicio = Reloj::actual().ahora();
        co_await yo->leer();
        if (!yo || yo->m_generacion != generacion)
            co_return;
        // The time the read took comes off the wait: of a 33 ms period, a read of 12 ms leaves 21.
        // A read of 40 ms would leave -7, which is raised to 5 so that the loop still pauses
        // between reads.
        const auto espera = std::max(enMs(yo->periodoEstado()) - std::chrono::milliseconds(msDesde(inicio)),
                                     std::chrono::milliseconds(5));
        const bool cumplida = co_await Reloj::actual().esperar(espera);
        if (!cumplida)
            co_return;
    }
}

QCoro::Task<> PuenteVDJ::lazoVu(quint64 generacion)
{
    QPointer<PuenteVDJ> yo(this);
    while (yo && yo->m_generacion == generacion) {
        // With nothing to measure the loop stays alive and looks again four times a second, so the
        // meters start by themselves when the conditions are met.
        if (!yo->medirVu()) {
            const bool cumplida = co_await Reloj::actual().esperar(250ms);
            if (!cumplida)
                co_return;
            continue;
        }
        const QDateTime inicio = Reloj::actual().ahora();
        const QString ruta = QStringLiteral("/vu");
        const auto datos = co_await yo->pedir(ruta, std::nullopt, yo->m_sesionVu.get());
        if (!yo || yo->m_generacion != generacion)
            co_return;
        // A failed or unreadable reading is skipped and the loop goes on; whether the plugin
        // counts as connected is decided by `leer` alone.
        if (datos) {
            if (const auto niveles = leerVu(*datos))
                yo->m_vivo.recibirVu(*niveles);
        }
        const auto espera = std::max(enMs(1.0 / 60.0) - std::chrono::milliseconds(msDesde(inicio)),
                                     std::chrono::milliseconds(2));
        const bool cumplida = co_await Reloj::actual().esperar(espera);
        if (!cumplida)
            co_return;
    }
}

QCoro::Task<> PuenteVDJ::leer()
{
    if (!m_abierto || m_pidido)
        co_return;
    m_pidido = true;
    const quint64 generacion = m_generacion;
    QPointer<PuenteVDJ> yo(this);
    const QString ruta = QStringLiteral("/estado");
    const auto datos = co_await pedir(ruta, std::nullopt, m_sesion.get());
    if (!yo)
        co_return;
    // Cleared before the generation is checked: an abandoned read that left it set would block the
    // reads that follow.
    m_pidido = false;
    // VirtualDJ quit or started again meanwhile: this answer belongs to a link that is gone.
    if (generacion != m_generacion || !m_abierto)
        co_return;

    std::optional<EstadoVDJ> estado;
    if (datos)
        estado = EstadoVDJ::fromJson(*datos);
    // The last good state stays in `m_estado` after a failed poll; only the connected mark falls.
    // It is emptied when `cambio` sees VirtualDJ closed.
    if (!estado || estado->decks.size() < 2) {
        QString motivo = m_motivo;
        if (datos)
            motivo = estado ? QStringLiteral("menos de dos decks") : QStringLiteral("estado ilegible");
        setConectado(false, motivo);
        co_return;
    }

    // Before `setConectado`, whose log line and listeners read the state stored here.
    poner(*estado);
    setConectado(true);
    const QDateTime ahora = Reloj::actual().ahora();
    m_vivo.recibir(*estado, static_cast<double>(ahora.toMSecsSinceEpoch()) / 1000.0);
    // The first state counts as a full interval, so the slow logic runs at once.
    const qint64 desdeLogica = m_ultimaLogica ? m_ultimaLogica->msecsTo(ahora) : kLatidoMs;
    // A clock set back must not hold the slow logic until it catches up.
    if (desdeLogica >= kLatidoMs || desdeLogica < 0) {
        m_ultimaLogica = ahora;
        Q_EMIT latido();
        // A listener of `latido` may have destroyed the bridge.
        if (!yo)
            co_return;
        revisarPeticiones();
    }
}

bool PuenteVDJ::leerArchivo()
{
    QFile f(archivoPuente());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // One byte more than allowed is asked for, which tells a file over the limit from one that
    // just fits.
    const QByteArray datos = f.read(kTopeArchivo + 1);
    if (datos.size() > kTopeArchivo)
        return false;
    const auto puente = DescubrimientoVDJ::leer(datos);
    if (!puente)
        return false;
    m_puerto = puente->puerto;
    m_token = puente->token;
    return true;
}

// Gives the body of a 200 reply, or nothing on failure. Without `sesion`, a request with a body
// takes the command session and one without it the state session. `ruta` and `cuerpo` come by
// value because the coroutine still needs them after it has been suspended.
QCoro::Task<std::optional<QByteArray>> PuenteVDJ::pedir(QString ruta, std::optional<QJsonObject> cuerpo,
                                                        Sesion* sesion)
{
    QPointer<PuenteVDJ> yo(this);
    Sesion& s = sesion ? *sesion : (cuerpo ? *m_sesionCmd : *m_sesion);
    if (m_puerto == 0 && !leerArchivo()) {
        m_motivo = QStringLiteral("sin archivo de descubrimiento");
        co_return std::nullopt;
    }

    // From here on each way out has to lower the count again, except when the bridge itself is
    // gone.
    ++m_enCurso;
    // Given back on every way out; harmless when the bridge, and its session, went away meanwhile.
    Turnos::Turno turno = co_await s.turno().tomar();
    if (!yo)
        co_return std::nullopt;
    if (!turno) {
        --m_enCurso;
        co_return std::nullopt;
    }
    // The port may have been dropped by a request that failed while this one waited its turn.
    if (m_puerto == 0 && !leerArchivo()) {
        m_motivo = QStringLiteral("sin archivo de descubrimiento");
        --m_enCurso;
        co_return std::nullopt;
    }

    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_puerto);
    url.setPath(ruta);
    if (!url.isValid() || url.host() != QStringLiteral("127.0.0.1")) {
        --m_enCurso;
        co_return std::nullopt;
    }

    QNetworkRequest peticion(url);
    peticion.setTransferTimeout(kLimiteMs);
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    peticion.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    peticion.setHeader(QNetworkRequest::UserAgentHeader, UA());
    peticion.setRawHeader("X-VRLN-Token", m_token.toLatin1());

    std::unique_ptr<QNetworkReply, BorrarLuego> respuesta;
    if (cuerpo) {
        // One-off commands close their connection; the slider pump keeps its own open.
        if (!sesion)
            peticion.setRawHeader("Connection", "close");
        peticion.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        respuesta.reset(s.red().post(peticion, QJsonDocument(*cuerpo).toJson(QJsonDocument::Compact)));
    } else {
        respuesta.reset(s.red().get(peticion));
    }
    s.seguir(respuesta.get());
    co_await respuesta.get();
    if (!yo)
        co_return std::nullopt;
    --m_enCurso;
    // The turn is given back before the reply is examined, so the next request does not wait for
    // that.
    turno.soltar();

    const QVariant estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Any failure drops the port, an HTTP one too, since a restarted plugin may have a new port
    // and token. Redirects are not followed, so a 302 ends here as "estado 302"; a reply cut for
    // its size gives the name of the network error instead.
    if (!estado.isValid() || estado.toInt() != 200 || respuesta->error() != QNetworkReply::NoError) {
        m_puerto = 0;
        if (estado.isValid() && estado.toInt() != 200)
            m_motivo = QStringLiteral("estado ") + QString::number(estado.toInt());
        else
            m_motivo = QString::fromLatin1(
                QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(respuesta->error()));
        co_return std::nullopt;
    }
    co_return respuesta->readAll();
}

void PuenteVDJ::poner(const EstadoVDJ& nuevo)
{
    // Compared before the old state is replaced. Movement of positions or knobs alone does not
    // raise `cambiado`, while `decksVistos` goes out on each call.
    const bool otro = nuevo.sinVivo() != m_estado.sinVivo();
    m_estado = nuevo;
    if (otro)
        Q_EMIT cambiado();
    Q_EMIT decksVistos(m_estado.decks);
}

bool PuenteVDJ::conControles() const
{
    // The first deck's volume stands for the mixer fields as a whole; without decks the answer is
    // no.
    return !m_estado.decks.isEmpty() && m_estado.decks.first().volumen.has_value();
}

std::optional<DeckVDJ> PuenteVDJ::deck(int numero) const
{
    for (const DeckVDJ& d : m_estado.decks) {
        if (d.deck == numero)
            return d;
    }
    return std::nullopt;
}

// The master deck wins if it is playing, then the first deck both playing and audible, then the
// first one playing. With master 1 stopped and deck 2 playing and audible, the result is deck 2.
std::optional<DeckVDJ> PuenteVDJ::deckMaster() const
{
    const auto& decks = m_estado.decks;
    const auto master = std::find_if(decks.cbegin(), decks.cend(),
                                     [this](const DeckVDJ& d) { return d.deck == m_estado.master; });
    if (master != decks.cend() && master->sonando)
        return *master;
    for (const DeckVDJ& d : decks) {
        if (d.sonando && d.audible)
            return d;
    }
    for (const DeckVDJ& d : decks) {
        if (d.sonando)
            return d;
    }
    return std::nullopt;
}

void PuenteVDJ::revisarPeticiones()
{
    const auto deck = deckMaster();
    if (!deck || deck->ruta.isEmpty())
        return;
    // `empezoEnAire` goes out once per change of path, so loading the same file again is not
    // announced, while A, B, A announces A twice.
    if (deck->ruta != m_sonandoRuta) {
        m_sonandoRuta = deck->ruta;
        Q_EMIT empezoEnAire(*deck);
    }
    // Repeated at each slow beat while the track stays past this point, so listeners have to cope
    // with hearing about the same deck again.
    if (deck->posicion >= 30)
        Q_EMIT enAire(*deck);
}

// Works only while `guion` is present and says a script is running. It goes round `poner`:
// `cambiado` is emitted even for an equal state, and neither `decksVistos` nor `VivoVDJ` hears of
// it.
void PuenteVDJ::ponerPrueba(const EstadoVDJ& estado)
{
    if (!guion || !guion->enGuion())
        return;
    m_estado = estado;
    setConectado(true);
    Q_EMIT cambiado();
}
