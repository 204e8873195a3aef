// The likes' two-way sync with the member's account: a pass delivers the pending likes and unlikes
// in batches, in the order they were made, then pulls the account's list (whole, or the changes since
// the last mark) and merges it, pending changes first. Passes run one at a time, and say nothing
// except when the account is full.
#include "services/megusta.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/red.h"
#include "base/anotar.h"
#include "base/deflate.h"
#include "base/enfondo.h"
#include "base/esperas.h"
#include "base/json.h"
#include "base/reloj.h"
#include "playlists/miplaylist.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

const QString kTraer = QStringLiteral("/app/megusta");
const QString kPoner = QStringLiteral("/app/megusta/poner");
const QString kQuitar = QStringLiteral("/app/megusta/quitar");

// The fields of each request, built outside co_await: GCC 12 mishandles string literals in braced
// lists inside one.
Campos camposPoner(const QString& z)
{
    return {{QStringLiteral("v"), QStringLiteral("1")}, {QStringLiteral("z"), z}};
}

Campos camposQuitar(const QString& claves)
{
    return {{QStringLiteral("v"), QStringLiteral("1")}, {QStringLiteral("claves"), claves}};
}

Campos camposTraer(double ahora)
{
    Campos c{{QStringLiteral("v"), QStringLiteral("1")}};
    // Whole-number digits, whatever the mark's size: never a fraction or an exponent.
    if (ahora > 0)
        c.append(qMakePair(QStringLiteral("desde"), QString::number(std::trunc(ahora), 'f', 0)));
    return c;
}

QJsonValue milisegundos(double fecha)
{
    const double entero = std::trunc(fecha);
    if (std::abs(entero) < 9e15)
        return static_cast<qint64>(entero);
    return entero;
}

// The likes of one batch: each track with its "fecha", as compact JSON, raw DEFLATE, Base64.
std::optional<QString> empaquetar(const QList<MeGusta::Cambio>& tanda)
{
    QJsonArray a;
    for (const MeGusta::Cambio& c : tanda) {
        if (!c.tema)
            continue;
        // A length that is no number has no JSON form: that track goes as its date alone.
        QJsonObject o = std::isfinite(c.tema->duracion) ? c.tema->toJson() : QJsonObject();
        o.insert(QStringLiteral("fecha"), milisegundos(c.fecha));
        a.append(o);
    }
    const QByteArray comprimido = comprimirDeflate(QJsonDocument(a).toJson(QJsonDocument::Compact));
    if (comprimido.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(comprimido.toBase64());
}

QString clavesJson(const QList<MeGusta::Cambio>& tanda)
{
    QJsonArray a;
    for (const MeGusta::Cambio& c : tanda)
        a.append(c.clave);
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace

QList<MeGusta::Fila> MeGusta::leerFilas(const QJsonArray& filas, double ahora)
{
    QList<MeGusta::Fila> r;
    r.reserve(filas.size());
    for (const QJsonValue& v : filas) {
        const QJsonObject o = v.toObject();
        const auto clave = json::texto(o, QLatin1String("clave"));
        if (!clave)
            continue;
        MeGusta::Fila f;
        f.clave = *clave;
        f.borrada = json::booleano(o, QLatin1String("borrada")).value_or(false);
        if (!f.borrada) {
            const QJsonValue t = o.value(QLatin1String("tema"));
            if (const auto tema = t.isObject() ? Tema::fromJson(t.toObject()) : std::nullopt)
                f.item = MeGusta::Item{*tema, json::numero(o, QLatin1String("fecha")).value_or(ahora)};
        }
        r.append(std::move(f));
    }
    return r;
}

// --- When passes run --------------------------------------------------------------------------------

void MeGusta::arrancar()
{
    sincronizar();
}

void MeGusta::programar(std::chrono::milliseconds despues)
{
    // A later call moves the wait; a pass that already runs is never cut short.
    programada(++m_turno, despues);
}

QCoro::Task<> MeGusta::programada(quint64 turno, std::chrono::milliseconds despues)
{
    QPointer<MeGusta> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(despues);
    if (!cumplida || !yo || yo->m_turno != turno)
        co_return;
    co_await yo->sincronizar();
}

QCoro::Task<> MeGusta::sincronizarCada()
{
    QPointer<MeGusta> yo(this);
    for (;;) {
        const bool cumplida = co_await Reloj::actual().esperar(kCadaSinc);
        if (!cumplida || !yo)
            co_return;
        // Each tick on its own: a slow pass never delays the next tick.
        yo->sincronizar();
    }
}

QCoro::Task<> MeGusta::sincronizar()
{
    QPointer<MeGusta> yo(this);
    if (!m_sesion.dentro() || !m_red.conectada())
        co_return;
    // Nothing is sent before the member's own likes are read: another member's are set aside first.
    for (;;) {
        const bool cargados = co_await esperarCarga();
        if (!cargados || !yo)
            co_return;
        const Dueno dueno = revisarDueno();
        if (dueno == Dueno::reclamado)
            guardar();
        if (dueno != Dueno::apartado)
            break;
    }
    if (!m_sesion.dentro() || !m_red.conectada())
        co_return;
    if (m_sincronizando) {
        m_otraVez = true;
        co_return;
    }
    setSincronizando(true);
    m_otraVez = false;
    co_await unaVez();
    // The program may be ending: no other pass starts, and the store is left as it is.
    if (!yo || citasCerradas())
        co_return;
    while (m_otraVez && m_red.conectada()) {
        m_otraVez = false;
        co_await unaVez();
        if (!yo || citasCerradas())
            co_return;
    }
    setSincronizando(false);
}

// --- One exchange -----------------------------------------------------------------------------------

QCoro::Task<> MeGusta::unaVez()
{
    QPointer<MeGusta> yo(this);
    // After a change of member, the next exchange is for the new one's likes once they are read.
    const bool cargados = co_await esperarCarga();
    if (!cargados || !yo || !m_sesion.dentro())
        co_return;
    const quint64 generacion = m_generacion;
    const bool entregado = co_await entregar(generacion);
    if (!yo || !entregado)
        co_return;
    co_await traer(generacion);
}

QCoro::Task<bool> MeGusta::entregar(quint64 generacion)
{
    QPointer<MeGusta> yo(this);
    while (!m_disco.pendientes.isEmpty()) {
        // A run of one kind from the front: the service sees likes and unlikes in the order made.
        const bool poner = m_disco.pendientes.constFirst().poner;
        QList<Cambio> tanda;
        for (const Cambio& c : std::as_const(m_disco.pendientes)) {
            if (c.poner != poner || tanda.size() == kPorTanda)
                break;
            tanda.append(c);
        }
        Campos campos;
        if (poner) {
            // Encoding and compressing 500 whole tracks is work for another thread.
            QFuture<std::optional<QString>> paquete = QtConcurrent::run(&enFondo(), [tanda] { return empaquetar(tanda); });
            const std::optional<QString> z = co_await paquete;
            if (!yo || yo->m_generacion != generacion || !z)
                co_return false;
            campos = camposPoner(*z);
        } else {
            campos = camposQuitar(clavesJson(tanda));
        }
        const Cuenta::Resultado r = co_await m_sesion.post(poner ? kPoner : kQuitar, campos);
        if (!yo || yo->m_generacion != generacion)
            co_return false;
        if (poner && r.estado == 429) {
            // The program's own brake sent nothing: everything waits for a later pass.
            if (r.delFreno)
                co_return false;
            m_avisos.setAviso(json::texto(r.respuesta, QLatin1String("message"))
                                  .value_or(L("Llegaste al máximo de canciones en Me gusta.")));
        } else if (r.estado == 400) {
            anotar(QStringLiteral("Me gusta: el servicio rechazó ") + QString::number(tanda.size())
                   + (poner ? QStringLiteral(" me gusta") : QStringLiteral(" quitados")) + QStringLiteral("; no se vuelven a mandar"));
        } else if (r.estado != 200) {
            co_return false;
        }
        quitarEntregados(tanda);
        guardar();
    }
    co_return true;
}

void MeGusta::quitarEntregados(const QList<Cambio>& tanda)
{
    // Only what was sent goes: a change made meanwhile has another kind or date and stays.
    QHash<QString, std::pair<bool, double>> enviados;
    enviados.reserve(tanda.size());
    for (const Cambio& c : tanda)
        enviados.insert(c.clave, {c.poner, c.fecha});
    m_disco.pendientes.removeIf([&enviados](const Cambio& c) {
        const auto it = enviados.constFind(c.clave);
        return it != enviados.cend() && it->first == c.poner && it->second == c.fecha;
    });
}

QCoro::Task<> MeGusta::traer(quint64 generacion)
{
    QPointer<MeGusta> yo(this);
    const Cuenta::Resultado r = co_await m_sesion.post(kTraer, camposTraer(m_disco.ahora));
    if (!yo || yo->m_generacion != generacion || r.estado != 200)
        co_return;
    const QJsonValue megusta = r.respuesta.value(QLatin1String("megusta"));
    if (!megusta.isArray())
        co_return;
    const QJsonArray filas = megusta.toArray();
    if (std::any_of(filas.begin(), filas.end(), [](const QJsonValue& v) { return !v.isObject(); }))
        co_return;

    if (const auto usuario = entero(r.respuesta.value(QLatin1String("usuario")))) {
        if (m_disco.usuario && *m_disco.usuario != *usuario) {
            // The service keeps these likes for another member: start over with a whole pull.
            const auto dueno = m_disco.dueno;
            m_disco = Disco{};
            m_disco.usuario = usuario;
            m_disco.dueno = dueno;
            publicar();
            guardar();
            m_otraVez = true;
            co_return;
        }
        m_disco.usuario = usuario;
    }
    const bool completa = json::booleano(r.respuesta, QLatin1String("completa")).value_or(m_disco.ahora == 0);
    const std::optional<double> ahora = json::numero(r.respuesta, QLatin1String("ahora"));

    // Reading thousands of tracks is work for another thread; the merge takes the store as it is then.
    QFuture<QList<Fila>> lectura =
        QtConcurrent::run(&enFondo(), [filas, sinFecha = MiPlaylist::ahora()] { return leerFilas(filas, sinFecha); });
    const QList<Fila> leidas = co_await lectura;
    if (!yo || yo->m_generacion != generacion)
        co_return;
    mezclar(leidas, completa);
    if (ahora)
        m_disco.ahora = *ahora;
    guardar();
}

void MeGusta::mezclar(const QList<Fila>& filas, bool completa)
{
    // A change still pending here wins over whatever the service says of its track.
    QSet<QString> pendientes;
    pendientes.reserve(m_disco.pendientes.size());
    for (const Cambio& c : std::as_const(m_disco.pendientes))
        pendientes.insert(c.clave);
    // A whole list keeps of the local likes only those not delivered yet; the rest must come back.
    QHash<QString, Item> r;
    if (completa) {
        for (const QString& clave : std::as_const(pendientes)) {
            if (const auto it = m_disco.items.constFind(clave); it != m_disco.items.cend())
                r.insert(clave, *it);
        }
    } else {
        r = m_disco.items;
    }
    for (const Fila& f : filas) {
        if (pendientes.contains(f.clave))
            continue;
        if (f.borrada)
            r.remove(f.clave);
        else if (f.item)
            r.insert(f.clave, *f.item);
    }
    if (r == m_disco.items)
        return;
    m_disco.items = std::move(r);
    publicar();
}
