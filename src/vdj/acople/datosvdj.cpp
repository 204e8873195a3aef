/*
 * Turns the decks' states into small track records and sends them in batches. mirar() waits until
 * a track's data has settled, asks idDel() for its pool id and queues a record in m_cola;
 * programar() then starts one chain of wait and send, esperarYMandar() and mandar(), which starts
 * the next while records remain. m_envio keeps a second chain from running beside the first. Ids
 * come from the finished downloads or from the plugin's cache index, read in the background, after
 * which the last decks seen are examined again.
 */
#include "vdj/acople/datosvdj.h"

#include "app/cuenta.h"
#include "base/archivos.h"
#include "base/enfondo.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "vdj/bridge/puentevdj.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <chrono>
#include <cmath>

namespace {
// Shorter tracks are jingles and drops, not songs.
constexpr double kLargoMinimo = 5;
// VirtualDJ is still analysing a track whose length changes.
constexpr double kCambioLargo = 0.5;
// Seconds a track's length must hold still before it is reported.
constexpr double kQuieto = 3;
// Seconds after first sight when a track is reported even without a tempo.
constexpr double kSinTempo = 15;
// Seconds before a path without an id is looked up again.
constexpr double kOtraBusqueda = 60;
constexpr double kReleerCache = 60;
constexpr qsizetype kTopeTablas = 300;
constexpr int kIntentos = 3;
constexpr qint64 kTopeCache = 64 * 1024 * 1024;
const QString kPrefijoPool = QStringLiteral("pool:");
} // namespace

DatosVDJ& DatosVDJ::shared()
{
    return Programa::de<DatosVDJ>();
}

DatosVDJ::DatosVDJ(PuenteVDJ& puente, Cuenta& cuenta, Descargas& descargas, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_descargas(descargas)
{
    // The empty state of a closed link comes this way too.
    connect(&puente, &PuenteVDJ::decksVistos, this, &DatosVDJ::mirar);
}

DatosVDJ::~DatosVDJ() = default;

double DatosVDJ::ahora() const
{
    return std::chrono::duration<double>(Reloj::actual().monotono()).count();
}

double DatosVDJ::redondear(double valor)
{
    // 123.456 becomes 1234.56, then 1235, then 123.5.
    return std::round(valor * 10) / 10;
}

QStringList DatosVDJ::archivosCache()
{
    const QString nombre = QStringLiteral("/Vireluna-cache-index.json");
    return {rutas::soporteVDJ() + nombre, rutas::documentos() + QStringLiteral("/VirtualDJ") + nombre};
}

std::optional<QHash<QString, QString>> DatosVDJ::leerCache(const QString& ruta)
{
    // A missing file has size 0 here and is turned away by the read below.
    if (QFileInfo(ruta).size() > kTopeCache)
        return std::nullopt;
    const auto bytes = leerArchivo(ruta);
    if (!bytes)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject objeto = doc.object();
    QHash<QString, QString> pares;
    for (auto it = objeto.begin(); it != objeto.end(); ++it) {
        // One value that is not a text discards the whole file, not just that pair.
        if (!it.value().isString())
            return std::nullopt;
        pares.insert(it.key(), it.value().toString());
    }
    return pares;
}

void DatosVDJ::mirar(const QList<DeckVDJ>& decks)
{
    m_ultimos = decks;
    const double t = ahora();
    for (const DeckVDJ& d : decks) {
        // The negated comparison also skips a length that is NaN.
        if (!d.cargado || !(d.largo > kLargoMinimo) || d.ruta.isEmpty())
            continue;
        const auto id = m_ids.constFind(d.ruta);
        if (id != m_ids.constEnd() && m_mandados.contains(*id))
            continue;
        const auto sin = m_sinId.constFind(d.ruta);
        if (sin != m_sinId.constEnd() && t - *sin < kOtraBusqueda)
            continue;

        auto visto = m_visto.find(d.ruta);
        if (visto == m_visto.end()) {
            // The stored length moves only on a change above the limit, so small steps add up:
            // 200.0, 200.4, 200.8 restarts the quiet time at the third.
            visto = m_visto.insert(d.ruta, Visto{t, d.largo, t});
        } else if (std::abs(d.largo - visto->largo) > kCambioLargo) {
            visto->largo = d.largo;
            visto->quieto = t;
        }
        // No timer stands behind this: a track that becomes ready is picked up with the next state
        // of the decks.
        const bool listo = t - visto->quieto >= kQuieto && (d.bpm > 0 || t - visto->primero > kSinTempo);
        if (!listo)
            continue;

        const Id encontrado = idDel(d.ruta);
        // Not recorded in m_sinId, or the look that follows the cache read would skip this track
        // for a minute.
        if (encontrado.esperando)
            continue;
        if (!encontrado.id) {
            m_sinId.insert(d.ruta, t);
            continue;
        }
        // Marked before the file check, so a track whose file is missing is not examined again in
        // this run either.
        m_mandados.insert(*encontrado.id);
        const QFileInfo archivo(d.ruta);
        if (!archivo.exists())
            continue;
        QJsonObject registro{
            {QStringLiteral("id"), *encontrado.id},
            {QStringLiteral("dur"), redondear(d.largo)},
            {QStringLiteral("bytes"), archivo.size()},
        };
        // An unknown tempo is left out of the record rather than sent as 0.
        if (d.bpm > 0)
            registro.insert(QStringLiteral("bpm"), redondear(d.bpm));
        if (d.key && !d.key->isEmpty())
            registro.insert(QStringLiteral("key"), *d.key);
        m_cola << registro;
    }
    // Emptying a table costs little: its tracks go through their waiting or lookup again, and
    // m_mandados still prevents a second record.
    if (m_visto.size() > kTopeTablas)
        m_visto.clear();
    if (m_sinId.size() > kTopeTablas)
        m_sinId.clear();
    programar();
}

DatosVDJ::Id DatosVDJ::idDel(const QString& ruta)
{
    // Ids found are remembered for the whole run; paths without one are not, since a later
    // download or cache read may supply it.
    if (const auto id = m_ids.constFind(ruta); id != m_ids.constEnd())
        return {*id};
    const QHash<QString, QString>& hechas = m_descargas.hechas();
    for (auto it = hechas.cbegin(); it != hechas.cend(); ++it) {
        // A key with "#" is one version of a track, not the pool's own id.
        if (it.value() == ruta && it.key().startsWith(kPrefijoPool) && !it.key().contains(u'#')) {
            const QString id = it.key().mid(kPrefijoPool.size());
            m_ids.insert(ruta, id);
            return {id};
        }
    }
    // Comes after the search in the downloads, so a track found there needs no wait for the read.
    if (m_leyendo)
        return {std::nullopt, true};
    if (!m_leidoPlugin || ahora() - *m_leidoPlugin > kReleerCache) {
        // The plugin's files are read off the main thread; the decks are looked at again then.
        m_leidoPlugin = ahora();
        // Both marks are set before the read starts, so the other deck in the same look does not
        // start a second one.
        m_leyendo = true;
        leerCachePlugin();
        return {std::nullopt, true};
    }
    if (const auto id = m_cachePlugin.constFind(ruta); id != m_cachePlugin.constEnd()) {
        m_ids.insert(ruta, *id);
        return {*id};
    }
    return {};
}

QCoro::Task<> DatosVDJ::leerCachePlugin()
{
    QPointer<DatosVDJ> yo(this);
    // The worker uses only static functions and its own table, no member; the result is stored
    // after the await, once `yo` shows the object still exists.
    QHash<QString, QString> cache = co_await QtConcurrent::run(&enFondo(), [] {
        QHash<QString, QString> todo;
        for (const QString& ruta : archivosCache()) {
            if (const auto pares = leerCache(ruta))
                todo.insert(*pares);
        }
        return todo;
    });
    if (!yo)
        co_return;
    yo->m_cachePlugin = std::move(cache);
    // Cleared before mirar(), or idDel() would again answer that it is waiting.
    yo->m_leyendo = false;
    yo->mirar(yo->m_ultimos);
}

void DatosVDJ::programar()
{
    if (m_cola.isEmpty() || m_envio)
        return;
    m_envio = true;
    esperarYMandar();
}

QCoro::Task<> DatosVDJ::esperarYMandar()
{
    QPointer<DatosVDJ> yo(this);
    // Grows with failures in a row: 20 s with none, 40 s after one, 80 s after three.
    const auto espera = std::chrono::milliseconds(static_cast<qint64>((m_fallos + 1) * kSegundosLote * 1000));
    const bool cumplida = co_await Reloj::actual().esperar(espera);
    if (!cumplida)
        co_return;
    if (!yo)
        co_return;
    co_await yo->mandar();
}

QCoro::Task<> DatosVDJ::mandar()
{
    QPointer<DatosVDJ> yo(this);
    const qsizetype n = std::min(kLote, m_cola.size());
    const QList<QJsonObject> lote = m_cola.mid(0, n);
    // Taken out before the await, so records queued while the batch is on its way stay apart; a
    // batch that goes back is put in front of them.
    m_cola.remove(0, n);
    if (!m_cuenta.dentro() || lote.isEmpty()) {
        // Signed out: the batch is dropped; what remains waits for the next look at the decks.
        m_envio = false;
        co_return;
    }
    QJsonArray temas;
    for (const QJsonObject& r : lote)
        temas.append(r);
    const QString texto = QString::fromUtf8(QJsonDocument(temas).toJson(QJsonDocument::Compact));
    // Built before the await: GCC 12 mishandles string literals in braced lists inside co_await.
    Campos campos{{QStringLiteral("temas"), texto}};
    m_enVuelo = true;
    const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/vdj/datos"), std::move(campos));
    if (!yo)
        co_return;
    m_enVuelo = false;
    // Status 0, 401, 429 and 500 upwards keep the batch for another try.
    const bool reintentar = r.estado == 0 || r.estado == 401 || r.estado == 429 || r.estado >= 500;
    if (r.delFreno) {
        // Nothing left the program: the batch waits its turn again and nothing failed.
        m_cola = lote + m_cola;
    } else if (!reintentar) {
        // Delivered, or refused for good (a 4xx other than an expired session or a busy server).
        m_fallos = 0;
    } else {
        ++m_fallos;
        // The first three failures in a row put the batch back; the fourth drops it. The count
        // returns to zero with a reply that asks for no retry.
        if (m_fallos <= kIntentos)
            m_cola = lote + m_cola;
    }
    // Must come before programar(), which does nothing while m_envio is set.
    m_envio = false;
    programar();
}
