#include "ui/cargadorimagenes.h"

#include "app/producto.h"
#include "app/red.h"
#include "app/servicio.h"
#include "base/enfondo.h"
#include "base/rutas.h"
#include "base/programa.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

constexpr int kTiempoLimiteMs = 60'000;
// Decoded pictures kept in memory, in kilobytes.
constexpr int kMemoriaKB = 96 * 1024;

// Runs on a pool thread. Large pictures are decoded at a reduced size straight away, which also
// saves the time of decoding every pixel.
QImage decodificar(const QByteArray& datos)
{
    if (datos.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(datos);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    lector.setAutoTransform(true);
    const QSize tam = lector.size();
    if (tam.isValid() && (tam.width() > CargadorImagenes::kLadoMaximo || tam.height() > CargadorImagenes::kLadoMaximo))
        lector.setScaledSize(tam.scaled(CargadorImagenes::kLadoMaximo, CargadorImagenes::kLadoMaximo, Qt::KeepAspectRatio));
    return lector.read();
}

} // namespace

CargadorImagenes& CargadorImagenes::shared()
{
    return Programa::de<CargadorImagenes>();
}

CargadorImagenes::CargadorImagenes(const QString& carpetaCache, QObject* parent)
    : QObject(parent), m_red(new QNetworkAccessManager(this)), m_memoria(kMemoriaKB)
{
    if (!carpetaCache.isEmpty()) {
        auto* cache = new QNetworkDiskCache(m_red);
        cache->setCacheDirectory(carpetaCache);
        m_red->setCache(cache);
    }
}

CargadorImagenes::~CargadorImagenes()
{
    // A reply deleted with its manager never says it finished, and the fetch awaiting it would wait
    // for ever: end each one here, while the loader is still whole, so every fetch leaves.
    m_cerrando = true;
    for (QNetworkReply* respuesta : m_red->findChildren<QNetworkReply*>())
        respuesta->abort();
}

std::optional<QImage> CargadorImagenes::enMemoria(const QUrl& url) const
{
    if (const QImage* img = m_memoria.object(url))
        return *img;
    return std::nullopt;
}

void CargadorImagenes::pedir(const QUrl& url)
{
    if (!url.isValid() || m_memoria.contains(url) || m_enCurso.contains(url))
        return;
    // Addresses come from the service: only pictures on the web are fetched, never a local file or
    // an inline "data:" blob; and nothing at all while the run has no network.
    const QString esquema = url.scheme().toLower();
    if ((esquema != u"http" && esquema != u"https") || url.host().isEmpty() || sinRedSimulada())
        return;
    const auto fallo = m_fallidas.constFind(url);
    if (fallo != m_fallidas.constEnd() && fallo->secsTo(QDateTime::currentDateTimeUtc()) < kPausaTrasFalloSeg)
        return;
    m_fallidas.remove(url);
    m_enCurso.insert(url);
    traer(url);
}

QCoro::Task<> CargadorImagenes::traer(QUrl url)
{
    QPointer<CargadorImagenes> yo(this);
    QNetworkRequest peticion(url);
    peticion.setTransferTimeout(kTiempoLimiteMs);
    peticion.setHeader(QNetworkRequest::UserAgentHeader, UA());
    // Picture addresses do not change their content: a copy on disk is used without asking again.
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    std::unique_ptr<QNetworkReply, BorrarLuego> respuesta(m_red->get(peticion));
    co_await respuesta.get();
    if (!yo || yo->m_cerrando)
        co_return;
    const QByteArray datos = respuesta->error() == QNetworkReply::NoError ? respuesta->readAll() : QByteArray();
    respuesta.reset();

    const QImage imagen = co_await QtConcurrent::run(&enFondo(), decodificar, datos);
    if (!yo)
        co_return;
    m_enCurso.remove(url);
    if (imagen.isNull()) {
        m_fallidas.insert(url, QDateTime::currentDateTimeUtc());
    } else {
        const auto kb = static_cast<int>(std::max<qsizetype>(1, imagen.sizeInBytes() / 1024));
        m_memoria.insert(url, new QImage(imagen), kb);
    }
    Q_EMIT lista(url, imagen);
}
