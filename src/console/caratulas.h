#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

// The cover picture embedded in a local audio or video file, by the file's path, for the platter of
// the deck that plays it. The first ask reads the file's tags on a worker thread; each picture is
// kept for the run scaled to what the platter draws, so a night of tracks costs a few megabytes.
// A path is read once per run, whether it had a picture or not. Lives on the main thread.
class Caratulas : public QObject
{
    Q_OBJECT
public:
    // The longest side a kept picture has, in pixels: the platter at twice the pixel density.
    static constexpr int lado = 256;

    static Caratulas& shared();
    explicit Caratulas(QObject* parent = nullptr);
    // Waits for the reads still running.
    ~Caratulas() override;

    // The picture when it was found, at once; a null image otherwise. The first ask for a path starts
    // its one read; imgsChanged() tells when a picture arrived. Cheap: views call it as they draw.
    QImage de(const QString& ruta);
    // Paths (exactly as asked) whose picture was found.
    const QHash<QString, QImage>& imgs() const { return m_imgs; }
    // Reads asked for and not finished yet.
    int enCurso() const { return m_enCurso; }

    // The first embedded picture of the file that decodes (ID3v2 in MP3, WAV and AIFF; MP4 cover
    // atoms; FLAC and Ogg picture blocks), scaled down to `lado`; a null image when there is none.
    // Blocking: only off the main thread.
    static QImage leer(const QString& ruta);

Q_SIGNALS:
    void imgsChanged(const QString& ruta);

private:
    QHash<QString, QImage> m_imgs;
    QSet<QString> m_pedidas;
    int m_enCurso = 0;
    QThreadPool m_pool;
};
