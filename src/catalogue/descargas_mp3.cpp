// The sound of a track (in practice a video) as a 320 kb/s MP3 beside the audio downloads, made by
// the engine's ffmpeg; and showing a downloaded file in the file manager.
#include "app/avisos.h"
#include "descargas.h"

#include "app/idioma.h"
#include "base/archivos.h"
#include "app/servicio.h"
#include "catalogue/ajustes.h"
#include "catalogue/catalogo.h"
#include "catalogue/motor.h"
#include "catalogue/zenobra.h"
#include "platform/escritorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

// Turns a track into an MP3 that is tracked under a key of its own, claveMP3, so its progress and
// result stay apart from those of the track's own download. bajarMP3 refuses duplicates, marks the
// key as in progress and starts trabajoMP3, which finds a source, converts it into a partial file
// and moves that into place. The source is the file already on disk, else a video from Zenobra,
// else whatever address the catalogue gives. Outcomes reach the user through m_avisos and
// listeners through mp3Terminado.
std::optional<QString> Descargas::ffmpeg()
{
    return Motor::ffmpeg();
}

// Answers from the record alone: the disk is not checked, so a file deleted since is still
// reported.
std::optional<QString> Descargas::rutaMP3(const Tema& tema) const
{
    const auto it = m_hechas.constFind(claveMP3(tema));
    if (it == m_hechas.cend())
        return std::nullopt;
    return *it;
}

QString Descargas::destinoMP3(const Tema& tema) const
{
    QString nombre = tema.nombreArchivo();
    // Only the last extension goes, and a leading dot is not taken for one: "a.b.mp4" gives
    // "a.b.mp3", ".mp4" gives ".mp4.mp3".
    if (const qsizetype punto = nombre.lastIndexOf(u'.'); punto > 0)
        nombre.truncate(punto);
    return elegirDestino(claveMP3(tema), carpeta(tema, false), nombre + QStringLiteral(".mp3"));
}

QStringList Descargas::argumentosMP3(const QString& entrada, const QString& salida)
{
    // -y keeps ffmpeg from stopping to ask about an existing output, -vn drops the picture, and
    // -map_metadata 0 carries over the input's tags.
    return {QStringLiteral("-y"),     QStringLiteral("-loglevel"),  QStringLiteral("error"), QStringLiteral("-i"),
            entrada,                  QStringLiteral("-vn"),        QStringLiteral("-c:a"),  QStringLiteral("libmp3lame"),
            QStringLiteral("-b:a"),   QStringLiteral("320k"),       QStringLiteral("-map_metadata"),
            QStringLiteral("0"),      salida};
}

void Descargas::bajarMP3(const Tema& tema)
{
    const QString clave = claveMP3(tema);
    if (m_hechas.contains(clave) || m_enCurso.contains(clave))
        return;
    const auto programa = ffmpeg();
    if (!programa) {
        m_avisos.setAviso(L("Para sacar el MP3 hace falta Zenobra instalado (%@).", raizWeb().host() + QStringLiteral("/cinarium")));
        return;
    }
    // Marked before the work starts, so a second call for the same track stops at the check above.
    ponerEnCurso(clave, 0.02);
    trabajoMP3(tema, clave, *programa);
}

// The parameters are taken by value because the coroutine outlives the caller's references. After
// each co_await, yo must be checked before any member is touched.
QCoro::Task<> Descargas::trabajoMP3(Tema tema, QString clave, QString programa)
{
    QPointer<Descargas> yo(this);
    std::optional<QString> entrada = ruta(tema);
    std::optional<QString> temporal;
    bool olvidar = false;
    bool ok = false;

    // The key is withdrawn before the signal, so a listener no longer finds it in progress.
    const auto fin = [&] {
        if (olvidar) {
            const QStringList argumentos{QStringLiteral("forget"), tema.id};
            Zenobra::correr(argumentos);
        }
        if (yo) {
            quitarEnCurso(clave);
            Q_EMIT mp3Terminado(clave, ok);
        }
    };

    if (!entrada && tema.origen == Origen::zenobra && tema.esVideo) {
        const auto video = co_await Zenobra::videoBueno(tema.id, ajustes().calidadVideo());
        if (!yo)
            co_return;
        if (video) {
            entrada = video->archivo;
            olvidar = !video->quedarse;
        }
    }
    if (!entrada) {
        const Direccion d = co_await catalogo().direccion(tema, true);
        if (!yo)
            co_return;
        if (!d.esOk()) {
            if (!d.mensaje().isEmpty())
                m_avisos.setAviso(L("No se pudo abrir «%@».", tema.titulo));
            fin();
            co_return;
        }
        // A local file is read where it lies and never becomes temporal, so the cleanup below
        // leaves it alone.
        if (d.url().isLocalFile()) {
            entrada = d.url().toLocalFile();
        } else {
            const QString tmp = QDir::tempPath() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                + QStringLiteral(".mp4");
            const bool bajado = co_await bajarURL(d.url(), tmp, clave);
            if (!yo)
                co_return;
            if (!bajado) {
                m_avisos.setAviso(L("No se pudo bajar «%@».", tema.titulo));
                fin();
                co_return;
            }
            entrada = tmp;
            temporal = tmp;
            // With no reply attached, alSalir has nothing to abort for this entry but still
            // deletes the file.
            m_partes.insert(tmp, nullptr);
        }
    }

    ponerEnCurso(clave, 0.9);
    const QString destinoFinal = destinoMP3(tema);
    reservar(clave, destinoFinal);
    QDir().mkpath(QFileInfo(destinoFinal).path());
    // ffmpeg writes a name of its own in the same folder; only a finished MP3 takes the real name,
    // so a failure never leaves half a file there, nor over another track's MP3.
    const QString parcial = QFileInfo(destinoFinal).path() + QStringLiteral("/.vrln-")
                            + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".mp3");
    m_partes.insert(parcial, nullptr);
    const std::optional<int> estado = co_await Zenobra::estadoDe(programa, argumentosMP3(*entrada, parcial), kLimiteMP3);
    if (!yo) {
        QFile::remove(parcial);
        co_return;
    }
    // An empty estado also compares unequal to 0, and the move is tried only after a clean exit
    // that left a file.
    ok = estado == 0 && QFileInfo(parcial).isFile() && colocarArchivo(parcial, destinoFinal);
    QFile::remove(parcial);
    m_partes.remove(parcial);
    if (temporal) {
        QFile::remove(*temporal);
        m_partes.remove(*temporal);
    }
    liberar(clave);
    if (ok) {
        apuntar(tema, clave, destinoFinal);
        m_avisos.setNota(L("✓ MP3 de «%@» listo.", tema.titulo));
    } else {
        m_avisos.setAviso(L("No se pudo sacar el MP3 de «%@».", tema.titulo));
    }
    fin();
}

void Descargas::mostrarEnFinder(const Tema& tema)
{
    const auto archivo = ruta(tema);
    if (!archivo)
        return;
    plataforma::Escritorio::actual().revelar(*archivo);
}
