/*
 * Finds the picture embedded in a media file and keeps it, scaled down, in memory. A call to de()
 * answers from the cache or starts one read on the pool; there leer() collects the pictures with
 * the tag reader that fits the extension and takes the first that decodes. The result returns
 * through a future watcher to this object's thread. As long as de() is called on that thread too,
 * the cache, the asked paths and the counter need no lock.
 */
#include "console/caratulas.h"

#include "base/prioridadociosa.h"
#include "base/programa.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <vector>

namespace {

using Datos = std::vector<TagLib::ByteVector>;

void deId3(TagLib::ID3v2::Tag* tag, Datos& salida)
{
    if (!tag)
        return;
    // The cast leaves out an APIC frame that TagLib did not build as a picture frame.
    for (TagLib::ID3v2::Frame* marco : tag->frameList("APIC")) {
        if (auto* imagen = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(marco))
            salida.push_back(imagen->picture());
    }
}

void deXiph(TagLib::Ogg::XiphComment* tag, Datos& salida)
{
    if (!tag)
        return;
    for (TagLib::FLAC::Picture* imagen : tag->pictureList())
        salida.push_back(imagen->data());
}

// Every embedded picture of the file, in the order its tags hold them.
Datos imagenesDe(const QString& ruta)
{
    // A ByteVector holds its own share of the data, so the pictures stay usable after the file
    // object that owned the frames is destroyed at the end of its branch.
    Datos salida;
    const QByteArray nombre = QFile::encodeName(ruta);
    const QString ext = QFileInfo(ruta).suffix().toLower();
    if (ext == u"mp3") {
        // The false passed to each TagLib file skips the audio properties; only the tags matter
        // here.
        TagLib::MPEG::File f(nombre.constData(), false);
        if (f.isValid())
            deId3(f.ID3v2Tag(), salida);
    } else if (ext == u"m4a" || ext == u"mp4" || ext == u"m4v" || ext == u"aac" || ext == u"alac" || ext == u"mov") {
        TagLib::MP4::File f(nombre.constData(), false);
        if (f.isValid() && f.tag() && f.tag()->contains("covr")) {
            for (const TagLib::MP4::CoverArt& arte : f.tag()->item("covr").toCoverArtList())
                salida.push_back(arte.data());
        }
    } else if (ext == u"flac") {
        TagLib::FLAC::File f(nombre.constData(), false);
        if (f.isValid()) {
            for (TagLib::FLAC::Picture* imagen : f.pictureList())
                salida.push_back(imagen->data());
            // Picture blocks go in before ID3v2 pictures, so leer() prefers them.
            deId3(f.ID3v2Tag(), salida);
        }
    } else if (ext == u"ogg" || ext == u"oga") {
        TagLib::Ogg::Vorbis::File vorbis(nombre.constData(), false);
        if (vorbis.isValid()) {
            deXiph(vorbis.tag(), salida);
        } else {
            // An Ogg container may carry FLAC instead of Vorbis, so the second reader is tried
            // only when the first rejects the file.
            TagLib::Ogg::FLAC::File flac(nombre.constData(), false);
            if (flac.isValid())
                deXiph(flac.tag(), salida);
        }
    } else if (ext == u"opus") {
        TagLib::Ogg::Opus::File f(nombre.constData(), false);
        if (f.isValid())
            deXiph(f.tag(), salida);
    } else if (ext == u"wav") {
        TagLib::RIFF::WAV::File f(nombre.constData(), false);
        if (f.isValid())
            deId3(f.ID3v2Tag(), salida);
    } else if (ext == u"aif" || ext == u"aiff") {
        TagLib::RIFF::AIFF::File f(nombre.constData(), false);
        if (f.isValid())
            deId3(f.tag(), salida);
    }
    return salida;
}

} // namespace

Caratulas& Caratulas::shared()
{
    return Programa::de<Caratulas>();
}

Caratulas::Caratulas(QObject* parent) : QObject(parent)
{
    // Two reads run at once; further ones queue in the pool.
    m_pool.setMaxThreadCount(2);
}

Caratulas::~Caratulas()
{
    m_pool.waitForDone();
}

QImage Caratulas::de(const QString& ruta)
{
    const auto it = m_imgs.constFind(ruta);
    if (it != m_imgs.constEnd())
        return *it;
    // A path stays in m_pedidas after its read ends, so one still being read and one that gave no
    // picture both get a null image and no second read.
    if (ruta.isEmpty() || m_pedidas.contains(ruta))
        return {};
    m_pedidas.insert(ruta);
    ++m_enCurso;
    auto* vigia = new QFutureWatcher<QImage>(this);
    // Connected before setFuture(), so a read that finishes very quickly cannot signal before
    // anyone listens.
    connect(vigia, &QFutureWatcherBase::finished, this, [this, vigia, ruta] {
        const QImage imagen = vigia->result();
        vigia->deleteLater();
        // Lowered before the signal, so a slot that calls enCurso() no longer counts this read.
        --m_enCurso;
        if (imagen.isNull())
            return;
        m_imgs.insert(ruta, imagen);
        Q_EMIT imgsChanged(ruta);
    });
    // The task holds its own copy of the path, since the caller's string may be gone when a thread
    // becomes free.
    vigia->setFuture(QtConcurrent::run(&m_pool, [ruta] { return conPrioridadOciosa([&] { return leer(ruta); }); }));
    return {};
}

QImage Caratulas::leer(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (!info.isAbsolute() || !info.isFile())
        return {};
    for (const TagLib::ByteVector& datos : imagenesDe(ruta)) {
        QImage imagen = QImage::fromData(
            QByteArrayView(reinterpret_cast<const uchar*>(datos.data()), static_cast<qsizetype>(datos.size())));
        if (imagen.isNull())
            continue;
        // The longer side becomes 256 and the other follows: 1000 x 500 is kept as 256 x 128.
        // Smaller pictures are not enlarged.
        if (imagen.width() > lado || imagen.height() > lado)
            imagen = imagen.scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return imagen;
    }
    return {};
}
