// Commands to VirtualDJ through the plugin, and the slider pump.
#include "app/avisos.h"
#include "puentevdj.h"

#include "app/idioma.h"
#include "base/anotar.h"
#include "base/reloj.h"
#include "vdj/bridge/vivovdj.h"

#include <QJsonDocument>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// A control moves VirtualDJ at most this often; positions in between are dropped.
constexpr auto kPasoBomba = std::chrono::microseconds(1'000'000 / 30);

// Shown for each failure in which no usable reply came back; mandar pairs it with sinContestar.
QString sinRespuesta()
{
    return L("VirtualDJ no contestó.");
}

// Builds the fields that mandar merges into the command body for the "control" action. Slider
// sends pass n as 0 and carry their position in valor.
QJsonObject camposControl(const QString& verbo, int n, double valor, const QString& stem)
{
    QJsonObject o;
    o.insert(QStringLiteral("verbo"), verbo);
    o.insert(QStringLiteral("n"), n);
    o.insert(QStringLiteral("valor"), valor);
    o.insert(QStringLiteral("stem"), stem);
    return o;
}

} // namespace

// The strings and the object are taken by value because the coroutine is suspended while the
// request runs and the caller's own may be gone by then. After that wait no member is read, so
// there is no check that the bridge still exists; callers that go on using it make that check
// themselves.
QCoro::Task<PuenteVDJ::Respuesta> PuenteVDJ::mandar(QString accion, QString ruta, int deck, QJsonObject extra,
                                                    Sesion* sesion)
{
    // Refused before any request is made. sinContestar is not set here, unlike the failures
    // further down, so the slider pump does not treat this as a lost reply worth repeating.
    if (!m_conectado) {
        Respuesta r;
        r.error = L("VirtualDJ no contesta. Ábrelo con el plugin de Vireluna.");
        co_return r;
    }
    QJsonObject cuerpo;
    cuerpo.insert(QStringLiteral("accion"), accion);
    // Paths from the Mac's file system may arrive decomposed; the plugin expects composed ones.
    cuerpo.insert(QStringLiteral("ruta"), ruta.normalized(QString::NormalizationForm_C));
    cuerpo.insert(QStringLiteral("deck"), deck);
    // Merged last, and insert replaces an existing key, so an extra field named "accion", "ruta"
    // or "deck" would override the one set above.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        cuerpo.insert(it.key(), it.value());

    const QString destino = QStringLiteral("/cmd");
    const auto datos = co_await pedir(destino, cuerpo, sesion);
    Respuesta fallo;
    fallo.error = sinRespuesta();
    fallo.sinContestar = true;
    if (!datos)
        co_return fallo;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*datos, &error);
    // A reply that is not a JSON object counts as no answer, just like a failed request, so the
    // slider pump sends that command again.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        co_return fallo;
    co_return RespuestaVDJ::leer(doc.object());
}

QCoro::Task<> PuenteVDJ::grabar(bool on)
{
    if (!m_estado.grabando) {
        m_avisos.setNota(L("Para grabar desde aquí hace falta el plugin 1.2.8."));
        co_return;
    }
    QPointer<PuenteVDJ> yo(this);
    QJsonObject extra;
    extra.insert(QStringLiteral("on"), on);
    const QString accion = QStringLiteral("grabar");
    const Respuesta r = co_await mandar(accion, QString(), 0, extra);
    // The bridge can be destroyed while the request is out; m_avisos may be touched only after
    // this check.
    if (!yo)
        co_return;
    if (r.ok) {
        anotar(on ? QStringLiteral("VirtualDJ: grabación iniciada") : QStringLiteral("VirtualDJ: grabación parada"));
        m_avisos.setNota(on ? L("⏺ VirtualDJ está grabando la noche.")
                : L("⏹ Grabación parada. VirtualDJ la guardó en su carpeta de grabaciones."));
    } else {
        anotar(QStringLiteral("VirtualDJ: no se pudo grabar: ") + r.error);
        m_avisos.setNota(r.error);
    }
}

void PuenteVDJ::control(const QString& verbo, int deck, int n, double valor, const QString& stem)
{
    if (!conControles() && verbo != QStringLiteral("play") && verbo != QStringLiteral("sync")) {
        m_avisos.setNota(L("Este control necesita el plugin 1.2.8."));
        return;
    }
    // A QCoro task starts at once and runs on after its returned object is dropped. Nobody
    // receives the result, so controlTarea has to tell the user about failures itself.
    controlTarea(verbo, deck, n, valor, stem);
}

QCoro::Task<> PuenteVDJ::controlTarea(QString verbo, int deck, int n, double valor, QString stem)
{
    QPointer<PuenteVDJ> yo(this);
    Respuesta r;
    if (conControles()) {
        const QString accion = QStringLiteral("control");
        const QJsonObject campos = camposControl(verbo, n, valor, stem);
        r = co_await mandar(accion, QString(), deck, campos);
    } else {
        // Older plugins know "play" and "sync" as actions of their own.
        r = co_await mandar(verbo, QString(), deck);
    }
    // Success stays silent.
    if (!yo || r.ok)
        co_return;
    // The refusal is recognised by its wording in the reply, and only "song_pos" and "unload" turn
    // it into advice to install a newer plugin.
    const bool noPermitido = r.error.contains(QStringLiteral("no permitido"));
    if (verbo == QStringLiteral("song_pos")) {
        m_avisos.setNota(noPermitido ? L("Instala el plugin 1.3.0 para adelantar la canción.") : L("No se pudo adelantar: %@", r.error));
    } else if (verbo == QStringLiteral("unload")) {
        m_avisos.setNota(noPermitido ? L("Instala el plugin 1.3.0 para expulsar desde aquí.") : L("No se pudo expulsar: %@", r.error));
    } else {
        m_avisos.setNota(r.error);
    }
}

void PuenteVDJ::expulsar(int deck)
{
    // Tested before conControles so that a plugin failing both checks yields the message naming
    // 1.3.0, the version this command needs.
    if (!m_estado.alcanza(QStringLiteral("1.3.0"))) {
        m_avisos.setNota(L("Instala el plugin 1.3.0 para expulsar desde aquí."));
        return;
    }
    if (!conControles()) {
        m_avisos.setNota(L("Este control necesita el plugin 1.2.8."));
        return;
    }
    controlTarea(QStringLiteral("unload"), deck, 0, 0, QString());
}

void PuenteVDJ::adelantar(int numero, double a)
{
    const auto d = deck(numero);
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones; the length is the divisor of the percentage below.
    if (!d || !(d->largo > 0))
        return;
    if (!m_estado.alcanza(QStringLiteral("1.3.0"))) {
        m_avisos.setNota(L("Instala el plugin 1.3.0 para adelantar la canción."));
        return;
    }
    // Kept between the start and 0.05 s before the end: on a 200 s track, a request for 230 s
    // becomes 199.95 s. On a track shorter than 0.05 s the upper limit is 0.
    const double t = std::min(std::max(a, 0.0), std::max(d->largo - 0.05, 0.0));
    // The needle moves at once; VirtualDJ confirms in a later poll.
    m_vivo.saltar(numero, t);
    if (!conControles()) {
        m_avisos.setNota(L("Este control necesita el plugin 1.2.8."));
        return;
    }
    // "song_pos" takes a percentage of the length: 50 s into a 200 s track is sent as 25.
    controlTarea(QStringLiteral("song_pos"), numero, 0, t / d->largo * 100.0, QString());
}

QString PuenteVDJ::claveDeslizador(int deck, const QString& verbo, const QString& stem)
{
    // Deck 2 with "pitch_slider" and no stem gives "2|pitch_slider|". The same key indexes the
    // pending, in-flight and last-sent tables, so each stem's knob is paced separately.
    return QString::number(deck) + u'|' + verbo + u'|' + stem;
}

double PuenteVDJ::cuantizar(const QString& verbo, double valor)
{
    // std::clamp would let NaN through, so it is turned into 0 first.
    const double v = std::isnan(valor) ? 0.0 : std::clamp(valor, 0.0, 1.0);
    // For 0.12345 the scale 1000 rounds to 123 and returns 12.3, while the pitch scale 100000
    // rounds to 12345 and returns 12.345.
    const double escala = verbo == QStringLiteral("pitch_slider") ? 100000.0 : 1000.0;
    // std::round takes halves away from zero.
    return std::round(v * escala) / (escala / 100.0);
}

void PuenteVDJ::deslizar(const QString& verbo, int deck, double valor, const QString& stem)
{
    if (!conControles()) {
        m_avisos.setNota(L("Este control necesita el plugin 1.2.8."));
        return;
    }
    if (verbo == QStringLiteral("stem_volume") && !m_estado.alcanza(QStringLiteral("1.3.0"))) {
        m_avisos.setNota(L("Instala el plugin 1.3.0 para las perillas de stems."));
        return;
    }
    const QString clave = claveDeslizador(deck, verbo, stem);
    // Replaces a position still waiting under this key, so a fast drag leaves only its newest
    // value to send.
    m_pendientes.insert(clave, cuantizar(verbo, valor));
    bombear(clave, verbo, deck, stem);
}

void PuenteVDJ::bombear(const QString& clave, const QString& verbo, int deck, const QString& stem)
{
    // The send in flight picks the newest value up when it is done.
    if (m_enVuelo.contains(clave))
        return;
    const auto pendiente = m_pendientes.constFind(clave);
    if (pendiente == m_pendientes.constEnd())
        return;
    const double valor = *pendiente;
    m_pendientes.erase(pendiente);
    const auto ultimo = m_ultimoEnviado.constFind(clave);
    // Exact comparison works because both numbers went through cuantizar; movements smaller than
    // one step end here without a request.
    if (ultimo != m_ultimoEnviado.constEnd() && *ultimo == valor)
        return;
    // Both tables are filled before the task starts, because it runs immediately up to its first
    // suspension and takes these entries out itself when it finishes or fails.
    m_enVuelo.insert(clave);
    m_ultimoEnviado.insert(clave, valor);
    bombearTarea(clave, verbo, deck, stem, valor);
}

QCoro::Task<> PuenteVDJ::bombearTarea(QString clave, QString verbo, int deck, QString stem, double valor)
{
    QPointer<PuenteVDJ> yo(this);
    // Taken before the request, so the time the plugin needs to answer counts towards the pacing
    // interval.
    const auto inicio = std::chrono::milliseconds(Reloj::actual().ahora().toMSecsSinceEpoch());
    const QString accion = QStringLiteral("control");
    const QJsonObject campos = camposControl(verbo, 0, valor, stem);
    // Slider traffic has a session of its own, so its requests take turns among themselves and not
    // with those of the other sessions.
    Respuesta r = co_await mandar(accion, QString(), deck, campos, m_sesionCtl.get());
    if (!yo)
        co_return;
    // One retry when nothing came back; a refusal is final.
    if (!r.ok && r.sinContestar) {
        r = co_await mandar(accion, QString(), deck, campos, m_sesionCtl.get());
        if (!yo)
            co_return;
    }
    if (!r.ok) {
        m_avisos.setNota(r.error);
        // The next movement is sent even when it lands on the same value.
        m_ultimoEnviado.remove(clave);
    }
    // A clock set back counts as no time passed.
    const auto pasado = std::max(std::chrono::milliseconds(Reloj::actual().ahora().toMSecsSinceEpoch()) - inicio,
                                 std::chrono::milliseconds(0));
    // The interval is about 33.3 ms. A request that took 12 ms leaves 21.3 ms, rounded up to a 22
    // ms wait; one slower than the interval goes on without waiting.
    if (pasado < kPasoBomba) {
        const bool cumplida = co_await Reloj::actual().esperar(std::chrono::ceil<std::chrono::milliseconds>(kPasoBomba - pasado));
        if (!cumplida)
            co_return;
        if (!yo)
            co_return;
    }
    // The key must be released first, or bombear would return at its in-flight check. That call
    // sends whatever position arrived meanwhile, which is how the end of a drag gets through; with
    // nothing pending the chain stops.
    m_enVuelo.remove(clave);
    bombear(clave, verbo, deck, stem);
}

void PuenteVDJ::soltarDeslizador(const QString& verbo, int deck, const QString& stem)
{
    olvidarDeslizador(claveDeslizador(deck, verbo, stem));
}

QCoro::Task<> PuenteVDJ::olvidarDeslizador(QString clave)
{
    QPointer<PuenteVDJ> yo(this);
    // The delay lets the last sends finish. If the slider is in flight or pending again by then,
    // the remembered value stays and keeps filtering repeats.
    const bool cumplida = co_await Reloj::actual().esperar(700ms);
    if (!cumplida)
        co_return;
    if (!yo)
        co_return;
    // The next drag of this slider always sends its first value, even one equal to the last.
    if (!m_enVuelo.contains(clave) && !m_pendientes.contains(clave))
        m_ultimoEnviado.remove(clave);
}
