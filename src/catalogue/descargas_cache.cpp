// The listening cache: tracks fetched to be played, kept under the caches folder with an index of
// their own, a size cap and an age limit. Everything runs on the main thread but the deleting of
// what goes: that is moved aside at once and deleted on a worker.
#include "app/avisos.h"
#include "base/enfondo.h"
#include "descargas.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/red.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/json.h"
#include "base/reloj.h"
#include "catalogue/catalogo.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrentRun>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QString kIndice = QStringLiteral("indice.json");

double segundosAhora()
{
    return Reloj::actual().ahora().toMSecsSinceEpoch() / 1000.0;
}

// A size as people read it ("4.2 MB").
QString formatoBytes(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

} // namespace

QJsonObject Descargas::EnCache::toJson() const
{
    return QJsonObject{{QStringLiteral("ruta"), ruta},
                       {QStringLiteral("uso"), uso},
                       {QStringLiteral("bytes"), bytes},
                       {QStringLiteral("tema"), tema.toJson()}};
}

std::optional<Descargas::EnCache> Descargas::EnCache::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const auto ruta = json::texto(o, QStringLiteral("ruta"));
    const auto uso = json::numero(o, QStringLiteral("uso"));
    const auto bytes = json::enteroEstricto(o, QStringLiteral("bytes"));
    const QJsonValue tema = o.value(QStringLiteral("tema"));
    if (!ruta || !uso || !bytes || !tema.isObject())
        return std::nullopt;
    const auto t = Tema::fromJson(tema.toObject());
    if (!t)
        return std::nullopt;
    return EnCache{*ruta, *uso, *bytes, *t};
}

QString Descargas::carpetaEscuchar() const
{
    return QFileInfo(m_cache).path() + QStringLiteral("/escuchar");
}

std::optional<QString> Descargas::carpetaEnCache(const QString& ruta) const
{
    // Compared as written and as the disk resolves it: "./", ".." or a link must never make an
    // entry's folder the cache itself or anything above or beside it.
    const QString carpeta = QDir::cleanPath(carpetaEscuchar());
    if (ruta.isEmpty() || QDir::cleanPath(ruta) != ruta || !QFileInfo(ruta).isAbsolute())
        return std::nullopt;
    const QString suya = QFileInfo(ruta).path();
    if (QFileInfo(suya).path() != carpeta || QFileInfo(suya).isSymLink())
        return std::nullopt;
    const QString real = QFileInfo(ruta).canonicalFilePath();
    const QString base = QFileInfo(carpeta).canonicalFilePath();
    if (!real.isEmpty() && (base.isEmpty() || QFileInfo(QFileInfo(real).path()).path() != base))
        return std::nullopt;
    return suya;
}

QString Descargas::carpetaBorrando() const
{
    return QFileInfo(m_cache).path() + QStringLiteral("/.borrando");
}

void Descargas::borrarEnFondo(const QStringList& rutas)
{
    // Each removal gets a folder of its own, so no worker deletes what a later one was handed.
    const QString lote = carpetaBorrando() + u'/' + QString::number(QDateTime::currentMSecsSinceEpoch()) + u'-'
                         + QString::number(++m_lotesBorrados);
    QStringList apartadas;
    for (const QString& ruta : rutas) {
        const QFileInfo info(ruta);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (apartadas.isEmpty())
            QDir().mkpath(lote);
        const QString destino = lote + u'/' + QString::number(apartadas.size()) + u'-' + info.fileName();
        if (QDir().rename(ruta, destino)) {
            apartadas << destino;
            continue;
        }
        // Not movable (another disk, no right to): what stays in place must still go now, or a
        // fetch starting under the same name would lose its file to a late worker.
        if (info.isDir() && !info.isSymLink())
            QDir(ruta).removeRecursively();
        else
            QFile::remove(ruta);
    }
    if (apartadas.isEmpty()) {
        QDir().rmdir(lote);
        return;
    }
    ++m_borrando;
    auto* vigia = new QFutureWatcher<void>(this);
    connect(vigia, &QFutureWatcher<void>::finished, this, [this, vigia] {
        --m_borrando;
        vigia->deleteLater();
    });
    vigia->setFuture(QtConcurrent::run(&enFondo(), [lote] {
        // Links are removed, never followed.
        QDir(lote).removeRecursively();
    }));
}

QString Descargas::carpetaDeClave(const QString& clave)
{
    QString r = clave;
    r.replace(u':', u'_');
    r.replace(u'/', u'_');
    return componente(r);
}

QHash<QString, Descargas::EnCache> Descargas::leerCache(const QByteArray& bytes)
{
    QHash<QString, EnCache> r;
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        // One damaged entry costs that entry, not the whole cache.
        if (const auto e = EnCache::fromJson(it.value()))
            r.insert(it.key(), *e);
    }
    return r;
}

void Descargas::cargarCache()
{
    const QString carpeta = carpetaEscuchar();
    QHash<QString, EnCache> cargadas;
    if (const auto bytes = leerArchivo(carpeta + u'/' + kIndice)) {
        const QHash<QString, EnCache> leidas = leerCache(*bytes);
        for (auto it = leidas.cbegin(); it != leidas.cend(); ++it) {
            // Only a file in its own folder of the cache: pruning removes that folder whole, so an
            // entry pointing anywhere else must never be taken in.
            if (!carpetaEnCache(it->ruta) || !QFileInfo(it->ruta).isFile())
                continue;
            cargadas.insert(it.key(), *it);
        }
    }
    m_cacheEscuchar = std::move(cargadas);
    Q_EMIT cacheEscucharChanged();
    // What a quit cut short in an earlier run.
    const QFileInfoList restos =
        QDir(carpetaBorrando()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QStringList viejos;
    for (const QFileInfo& f : restos)
        viejos << f.filePath();
    borrarEnFondo(viejos);
    podarCache();
}

void Descargas::guardarCache()
{
    QJsonObject o;
    for (auto it = m_cacheEscuchar.cbegin(); it != m_cacheEscuchar.cend(); ++it)
        o.insert(it.key(), it->toJson());
    guardarArchivo(carpetaEscuchar() + u'/' + kIndice, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void Descargas::guardarCacheYPublicar()
{
    Q_EMIT cacheEscucharChanged();
    guardarCache();
}

void Descargas::quitarDeCache(const QString& clave)
{
    if (m_cacheEscuchar.remove(clave) > 0)
        guardarCacheYPublicar();
}

std::optional<QUrl> Descargas::paraSonar(const Tema& tema)
{
    if (const auto archivo = ruta(tema))
        return QUrl::fromLocalFile(*archivo);
    const QString clave = tema.clave();
    const auto it = m_cacheEscuchar.find(clave);
    if (it == m_cacheEscuchar.end())
        return std::nullopt;
    if (!QFileInfo(it->ruta).isFile()) {
        m_cacheEscuchar.erase(it);
        guardarCacheYPublicar();
        return std::nullopt;
    }
    it->uso = segundosAhora();
    const QString archivo = it->ruta;
    guardarCacheYPublicar();
    return QUrl::fromLocalFile(archivo);
}

bool Descargas::listoParaSonar(const Tema& tema) const
{
    const QString clave = tema.clave();
    return ruta(tema).has_value() || m_cacheEscuchar.contains(clave) || m_cacheEnCurso.contains(clave)
           || m_enCurso.contains(clave);
}

QCoro::Task<std::optional<QUrl>> Descargas::alCache(Tema tema)
{
    if (const auto local = paraSonar(tema))
        co_return local;
    if (tema.origen == Origen::vdj || !Red::shared().conectada())
        co_return std::nullopt;
    const QString clave = tema.clave();
    if (m_cacheEnCurso.contains(clave))
        co_return std::nullopt;
    m_cacheEnCurso.insert(clave);
    Q_EMIT cacheEnCursoChanged();

    QPointer<Descargas> yo(this);
    const auto terminar = [&yo, &clave] {
        if (yo && yo->m_cacheEnCurso.remove(clave))
            Q_EMIT yo->cacheEnCursoChanged();
    };
    const auto bajado = [&yo, &tema]() -> std::optional<QUrl> {
        if (const auto r = yo->ruta(tema))
            return QUrl::fromLocalFile(*r);
        return std::nullopt;
    };

    const Direccion dir = co_await catalogo().direccion(tema, false);
    if (!yo)
        co_return std::nullopt;
    if (!dir.esOk()) {
        terminar();
        co_return std::nullopt;
    }
    const QString carpeta = carpetaEscuchar() + u'/' + carpetaDeClave(clave);
    QDir().mkpath(carpeta);
    const QString destino = carpeta + u'/' + tema.nombreArchivo();
    bool ok = false;
    if (dir.url().isLocalFile()) {
        ok = copiarArchivo(dir.url().toLocalFile(), destino);
    } else {
        ok = co_await bajarURL(dir.url(), destino);
        if (!yo)
            co_return std::nullopt;
    }
    if (!ok) {
        // Nothing of a failed fetch stays behind.
        QFile::remove(destino);
        if (!m_cacheEscuchar.contains(clave))
            QDir(carpeta).removeRecursively();
        terminar();
        co_return bajado();
    }
    if (const auto r = bajado()) {
        // A download into the music folder finished meanwhile: that is the copy to keep.
        if (!m_cacheEscuchar.contains(clave))
            QDir(carpeta).removeRecursively();
        terminar();
        co_return r;
    }
    const QFileInfo info(destino);
    const qint64 bytes = info.exists() ? info.size() : 0;
    m_cacheEscuchar.insert(clave, EnCache{destino, segundosAhora(), bytes, tema});
    anotar(QStringLiteral("A la caché: «") + tema.titulo + QStringLiteral("» (") + formatoBytes(bytes) + u')');
    guardarCacheYPublicar();
    podarCache();
    terminar();
    co_return QUrl::fromLocalFile(destino);
}

void Descargas::podarCache()
{
    const double ahora = segundosAhora();
    const double limite = ahora - diasCache * 86400.0;
    QSet<QString> quitar;
    QHash<QString, double> usos;
    qint64 total = 0;
    for (auto it = m_cacheEscuchar.cbegin(); it != m_cacheEscuchar.cend(); ++it) {
        if (it->uso < limite) {
            quitar.insert(it.key());
            continue;
        }
        usos.insert(it.key(), it->uso);
        total += it->bytes;
    }
    const qint64 tope = limiteCacheBytes();
    if (total > tope) {
        const std::optional<Tema> sonando = reproductor ? reproductor->temaSonando() : std::nullopt;
        const std::optional<QString> actual = sonando ? std::optional<QString>(sonando->clave()) : std::nullopt;
        for (const QString& clave : candidatosPorTamano(usos, quitar, actual)) {
            if (total <= tope)
                break;
            quitar.insert(clave);
            total -= m_cacheEscuchar.value(clave).bytes;
        }
    }

    const QString carpeta = carpetaEscuchar();
    QStringList borrar;
    for (const QString& clave : std::as_const(quitar)) {
        const auto it = m_cacheEscuchar.constFind(clave);
        if (it == m_cacheEscuchar.cend())
            continue;
        // Only ever a folder of the cache itself.
        if (const auto suya = carpetaEnCache(it->ruta))
            borrar << *suya;
        m_cacheEscuchar.remove(clave);
    }

    // Files that no entry names (an entry lost with a damaged index, a fetch cut short by a quit)
    // would otherwise fill the disk past the cap for ever.
    QSet<QString> nombradas;
    for (const EnCache& e : std::as_const(m_cacheEscuchar))
        nombradas.insert(QFileInfo(QFileInfo(e.ruta).path()).fileName());
    for (const QString& clave : std::as_const(m_cacheEnCurso))
        nombradas.insert(carpetaDeClave(clave));
    QDir dir(carpeta);
    const QFileInfoList hay = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : hay) {
        if (f.isDir() && !f.isSymLink()) {
            if (!nombradas.contains(f.fileName()))
                borrar << f.filePath();
        } else if (f.fileName() != kIndice) {
            borrar << f.filePath();
        }
    }
    borrar.removeDuplicates();
    borrarEnFondo(borrar);

    if (!quitar.isEmpty())
        guardarCacheYPublicar();
}

qint64 Descargas::bytesCache() const
{
    qint64 total = 0;
    for (const EnCache& e : m_cacheEscuchar)
        total += e.bytes;
    return total;
}

void Descargas::setTopeCacheGB(double gb)
{
    Preferencias::shared().fijar(claves::topeCacheGB, gb);
    Q_EMIT topeCacheGBChanged();
    podarCache();
}

void Descargas::vaciarCache()
{
    borrarEnFondo({carpetaEscuchar()});
    m_cacheEscuchar.clear();
    guardarCacheYPublicar();
    limpiarCache();
    m_avisos.setNota(L("Caché vaciada. Tu carpeta de música no se tocó."));
}
