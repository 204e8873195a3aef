#pragma once

#include <QCache>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// Remote pictures (DJ photos, covers) for every widget that shows one: fetched through a disk cache,
// decoded off the main thread and kept decoded in memory, so a list of rows that show the same
// address fetches it once.
class CargadorImagenes : public QObject
{
    Q_OBJECT
public:
    static CargadorImagenes& shared();
    // A loader of its own with its disk cache in `carpetaCache` (none when empty); the program
    // uses shared(), whose cache is ~/Library/Caches/<product>/imagenes.
    explicit CargadorImagenes(const QString& carpetaCache, QObject* parent = nullptr);
    ~CargadorImagenes() override;

    // The decoded picture when it is already in memory.
    std::optional<QImage> enMemoria(const QUrl& url) const;
    // Starts fetching `url` unless it is in memory, on its way, or failed a moment ago. `lista` tells
    // when it arrives.
    void pedir(const QUrl& url);
    bool cargando(const QUrl& url) const { return m_enCurso.contains(url); }

    // The longest side a picture is decoded at; the widgets that show remote pictures are small.
    static constexpr int kLadoMaximo = 1024;
    // How long a failed address is left alone before it is asked again.
    static constexpr qint64 kPausaTrasFalloSeg = 60;

Q_SIGNALS:
    // The fetch of `url` ended; a null image when it failed or could not be decoded.
    void lista(const QUrl& url, const QImage& imagen);

private:
    QCoro::Task<> traer(QUrl url);

    // A manager of its own, not the thread's gestorRed(): the disk cache belongs to one manager and
    // would otherwise store every response of the program (downloads included), and each loader has
    // its own cache folder.
    QNetworkAccessManager* m_red;
    // Set as the loader goes: a fetch it ends on the way out stops there.
    bool m_cerrando = false;
    QCache<QUrl, QImage> m_memoria;
    QSet<QUrl> m_enCurso;
    QHash<QUrl, QDateTime> m_fallidas;
};
