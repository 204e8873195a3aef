/*
 * Checks how Caratulas finds the picture embedded in an audio file, keeps it and hands it out.
 * Each test makes a short sound, embeds pictures with etiquetar() through TagLib and then asks for
 * the path. The first de() for a path returns a null image and starts a read in the background;
 * enCurso() counts such reads, imgsChanged tells that a picture came, and a later de() returns it.
 * pedir() wraps this ask, wait and ask again for the tests that care only about the result.
 */
#include "audio_prueba.h"
#include "console/caratulas.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"
#include "support/plazos.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace {

// A picture of one plain colour, encoded in memory. PNG loses nothing, so the tests can compare a
// pixel with the exact colour even after scaling.
QByteArray imagen(int ancho, int alto, const QColor& color, const char* formato = "PNG")
{
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(color);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    i.save(&b, formato);
    return datos;
}

TagLib::ByteVector bytes(const QByteArray& b)
{
    // The length is passed because encoded images contain zero bytes; without it TagLib would stop
    // at the first one. The vector holds its own copy.
    return TagLib::ByteVector(b.constData(), static_cast<unsigned>(b.size()));
}

// Returns a bare pointer on purpose: the addPicture calls below take ownership of the block, so
// the caller must not delete it.
TagLib::FLAC::Picture* bloque(const QByteArray& datos)
{
    auto* p = new TagLib::FLAC::Picture;
    p->setType(TagLib::FLAC::Picture::FrontCover);
    p->setMimeType("image/png");
    p->setData(bytes(datos));
    return p;
}

void id3(TagLib::ID3v2::Tag* tag, const QList<QByteArray>& imagenes)
{
    for (const QByteArray& datos : imagenes) {
        auto* marco = new TagLib::ID3v2::AttachedPictureFrame;
        marco->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        marco->setMimeType("image/png");
        marco->setPicture(bytes(datos));
        // The tag owns the frame from here on. Frames are added in list order, which the test with
        // two pictures depends on.
        tag->addFrame(marco);
    }
}

// Embeds the pictures, in order, the way each format keeps them.
bool etiquetar(const QString& ruta, const QList<QByteArray>& imagenes)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    if (ruta.endsWith(QStringLiteral(".mp3"))) {
        TagLib::MPEG::File f(nombre.constData());
        // The true asks for an ID3v2 tag to be created if the file has none; without it the result
        // may be null. The WAV class below always has one to give.
        id3(f.ID3v2Tag(true), imagenes);
        return f.save();
    }
    if (ruta.endsWith(QStringLiteral(".wav"))) {
        TagLib::RIFF::WAV::File f(nombre.constData());
        id3(f.ID3v2Tag(), imagenes);
        return f.save();
    }
    if (ruta.endsWith(QStringLiteral(".m4a"))) {
        TagLib::MP4::File f(nombre.constData());
        TagLib::MP4::CoverArtList lista;
        for (const QByteArray& datos : imagenes)
            lista.append(TagLib::MP4::CoverArt(TagLib::MP4::CoverArt::PNG, bytes(datos)));
        // MP4 keeps all its covers as one list under a single item, so the list is built first and
        // set once.
        f.tag()->setItem("covr", lista);
        return f.save();
    }
    if (ruta.endsWith(QStringLiteral(".flac"))) {
        TagLib::FLAC::File f(nombre.constData());
        for (const QByteArray& datos : imagenes)
            f.addPicture(bloque(datos));
        return f.save();
    }
    if (ruta.endsWith(QStringLiteral(".ogg"))) {
        TagLib::Ogg::Vorbis::File f(nombre.constData());
        for (const QByteArray& datos : imagenes)
            f.tag()->addPicture(bloque(datos));
        return f.save();
    }
    if (ruta.endsWith(QStringLiteral(".opus"))) {
        TagLib::Ogg::Opus::File f(nombre.constData());
        for (const QByteArray& datos : imagenes)
            f.tag()->addPicture(bloque(datos));
        return f.save();
    }
    // An extension with no branch above embeds nothing and says so, which fails the caller's
    // QVERIFY.
    return false;
}

} // namespace

// The covers of the decks' files, tagged at test time in every format the platter shows.
class TstCaratulas : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;
    std::unique_ptr<Caratulas> m_caratulas;

    QString audio(const QString& nombre, const QStringList& opciones = {})
    {
        const QString ruta = m_entorno->en(QStringLiteral("audio/") + nombre);
        // Makes a 0.3 s tone, as the tests need a real file of the format and not its sound. A
        // failure only warns here, and the test then fails at the tagging step.
        if (!prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=0.3"), opciones))
            qWarning("the test sound could not be made");
        return ruta;
    }
    // Asks, and waits until every read asked for has ended.
    QImage pedir(const QString& ruta)
    {
        // A path already read is answered at once; for a new one this call is what starts the
        // read.
        const QImage ya = m_caratulas->de(ruta);
        if (!ya.isNull())
            return ya;
        // What is there after the wait is the answer, a null picture included.
        static_cast<void>(QTest::qWaitFor([this] { return m_caratulas->enCurso() == 0; }, prueba::kPlazoCuelgue));
        // After a read that found nothing this returns a null image and does not start another.
        return m_caratulas->de(ruta);
    }

private Q_SLOTS:
    void init()
    {
        // The temporary home comes first, and cleanup() removes it last, after the covers object
        // that read files inside it.
        m_entorno = std::make_unique<HogarConNucleo>();
        m_caratulas = std::make_unique<Caratulas>();
    }
    void cleanup()
    {
        m_caratulas.reset();
        m_entorno.reset();
    }

    void formatos_data()
    {
        QTest::addColumn<QString>("nombre");
        // Extra encoder options for the formats whose codec is named outright; WAV and FLAC are
        // left to the encoder's default.
        QTest::addColumn<QStringList>("opciones");
        QTest::newRow("mp3") << QStringLiteral("a.mp3") << QStringList{QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
        QTest::newRow("wav") << QStringLiteral("a.wav") << QStringList{};
        QTest::newRow("m4a") << QStringLiteral("a.m4a") << QStringList{QStringLiteral("-c:a"), QStringLiteral("aac")};
        QTest::newRow("flac") << QStringLiteral("a.flac") << QStringList{};
        QTest::newRow("ogg") << QStringLiteral("a.ogg") << QStringList{QStringLiteral("-c:a"), QStringLiteral("libvorbis")};
        QTest::newRow("opus") << QStringLiteral("a.opus") << QStringList{QStringLiteral("-c:a"), QStringLiteral("libopus")};
    }
    void formatos()
    {
        QFETCH(QString, nombre);
        QFETCH(QStringList, opciones);
        const QString ruta = audio(nombre, opciones);
        // Twice as wide as high, so the expected 256 × 128 shows that the longer side is brought
        // to 256 and the shape kept: 300 × 256 / 600 = 128.
        QVERIFY(etiquetar(ruta, {imagen(600, 300, Qt::red)}));
        // Listens before the read starts, so that even a very quick one is caught.
        QSignalSpy llega(m_caratulas.get(), &Caratulas::imgsChanged);
        // The first ask answers nothing and starts the read.
        QVERIFY(m_caratulas->de(ruta).isNull());
        QVERIFY(llega.wait(prueba::kPlazoCuelgue));
        QCOMPARE(llega.first().first().toString(), ruta);
        const QImage i = m_caratulas->de(ruta);
        // Kept at what the platter draws, not at full size.
        QCOMPARE(i.size(), QSize(256, 128));
        QCOMPARE(QColor(i.pixel(128, 64)), QColor(Qt::red));
    }

    void laPrimeraQueSeLee()
    {
        const QString ruta = audio(QStringLiteral("dos.mp3"), {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")});
        // The first picture is marked as PNG but its bytes are plain text. The reader must pass
        // over it and take the next one that decodes.
        QVERIFY(etiquetar(ruta, {QByteArrayLiteral("esto no es una imagen"), imagen(100, 80, Qt::green)}));
        const QImage i = pedir(ruta);
        // A small picture is not blown up.
        QCOMPARE(i.size(), QSize(100, 80));
        QCOMPARE(QColor(i.pixel(50, 40)), QColor(Qt::green));
    }

    void sinCaratulaSeLeeUnaVez()
    {
        const QString ruta = audio(QStringLiteral("nada.mp3"), {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")});
        QSignalSpy llega(m_caratulas.get(), &Caratulas::imgsChanged);
        QVERIFY(m_caratulas->de(ruta).isNull());
        // The read has been started but counts as running until the event loop gets its turn.
        QCOMPARE(m_caratulas->enCurso(), 1);
        QVERIFY(QTest::qWaitFor([this] { return m_caratulas->enCurso() == 0; }, prueba::kPlazoCuelgue));
        // Tagged now, it is still not read again in this run.
        QVERIFY(etiquetar(ruta, {imagen(10, 10, Qt::blue)}));
        QVERIFY(m_caratulas->de(ruta).isNull());
        // No read was started by the second ask: the empty answer is remembered like a found
        // picture. The missing signal below shows that imgsChanged is kept for pictures that
        // exist.
        QCOMPARE(m_caratulas->enCurso(), 0);
        QCOMPARE(llega.count(), 0);
    }

    void dosPeticionesUnaLectura()
    {
        const QString ruta = audio(QStringLiteral("a.flac"));
        QVERIFY(etiquetar(ruta, {imagen(20, 20, Qt::red)}));
        QSignalSpy llega(m_caratulas.get(), &Caratulas::imgsChanged);
        QVERIFY(m_caratulas->de(ruta).isNull());
        QVERIFY(m_caratulas->de(ruta).isNull());
        // The second ask finds the first still running and joins it instead of starting another.
        QCOMPARE(m_caratulas->enCurso(), 1);
        QVERIFY(llega.wait(prueba::kPlazoCuelgue));
        // Gives a second signal time to arrive, since one sent late would otherwise go unnoticed.
        QTest::qWait(100);
        QTRY_COMPARE(llega.count(), 1);
        QCOMPARE(m_caratulas->de(ruta).size(), QSize(20, 20));
    }

    void rutaVacia()
    {
        // An empty path, as for a deck with no track, is answered without starting a read.
        QVERIFY(m_caratulas->de(QString()).isNull());
        QCOMPARE(m_caratulas->enCurso(), 0);
    }

    void rutasDistintasDelMismoArchivo()
    {
        const QString ruta = audio(QStringLiteral("a.flac"));
        QVERIFY(etiquetar(ruta, {imagen(20, 20, Qt::red)}));
        const QString otra = m_entorno->en(QStringLiteral("audio/./a.flac"));
        QVERIFY(!pedir(ruta).isNull());
        QVERIFY(!pedir(otra).isNull());
        // Pictures are kept under the path as written, not under the file it leads to, so the same
        // file asked for in two spellings is held twice.
        QCOMPARE(m_caratulas->imgs().size(), qsizetype(2));
    }

    void noSeLeen_data()
    {
        QTest::addColumn<QString>("ruta");
        // HOGAR is a placeholder: Qt Test runs the data function before init(), when the temporary
        // home does not exist yet. The test puts the real path in its place.
        QTest::newRow("no existe") << QStringLiteral("HOGAR/audio/no.mp3");
        QTest::newRow("relativa") << QStringLiteral("audio/a.mp3");
        QTest::newRow("texto con nombre de mp3") << QStringLiteral("HOGAR/audio/texto.mp3");
        QTest::newRow("formato sin carátulas") << QStringLiteral("HOGAR/audio/a.txt");
    }
    void noSeLeen()
    {
        QFETCH(QString, ruta);
        ruta.replace(QStringLiteral("HOGAR"), m_entorno->ruta());
        QDir().mkpath(m_entorno->en(QStringLiteral("audio")));
        // Both files hold plain text, so a known extension is not enough to get a picture. no.mp3
        // is deliberately not created.
        for (const char* n : {"audio/texto.mp3", "audio/a.txt"}) {
            QFile f(m_entorno->en(QString::fromLatin1(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("esto no es sonido\n");
        }
        // Asks the reader directly first and then through the cache, so both ways must answer with
        // a null image.
        QVERIFY(Caratulas::leer(ruta).isNull());
        QVERIFY(pedir(ruta).isNull());
    }
};

VRLN_TEST_MAIN(TstCaratulas)
#include "tst_caratulas.moc"
