/*
 * Makes short sound files with ffmpeg, reads them back through LectorAudio and compares lengths,
 * levels or single samples with what the recipe or ffmpeg itself gives. The usual path is abrir(),
 * then leer() until it returns 0 at the end or -1 on failure; after each read, canal() gives the
 * samples of that chunk. Stop flags go in before opening, while jumps and stretches to set aside
 * come after it. Each run gets its own environment from init(), and the files live in its audio
 * folder.
 */
#include "audio_prueba.h"
#include "console/lectoraudio.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"

#include <QTest>

#include <atomic>
#include <cmath>
#include <cstring>

// The streaming reader on sound made at test time: every container the decks play, fixed chunks,
// the options the energy measurement asks for, and the paths it must refuse.
class TstLectorAudio : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;

    // Needs the environment that init() creates, so it can be called from the test slots but not
    // from the _data ones, which Qt Test runs before init().
    QString en(const QString& nombre) const { return m_entorno->en(QStringLiteral("audio/") + nombre); }

    // Reads to the end: the frames of each chunk, and the last answer (0 at the end, -1 on error).
    static QList<qint64> leerTodo(LectorAudio& l, qint64* fin = nullptr)
    {
        QList<qint64> bloques;
        for (;;) {
            const qint64 n = l.leer();
            // Both the end and an error stop the loop; a caller that must tell them apart passes
            // fin.
            if (n <= 0) {
                if (fin)
                    *fin = n;
                return bloques;
            }
            bloques.append(n);
        }
    }
    // The sum is in frames, not samples: one second of stereo at 44100 Hz adds up to about 44100,
    // not 88200.
    static qint64 suma(const QList<qint64>& bloques)
    {
        qint64 s = 0;
        for (qint64 b : bloques)
            s += b;
        return s;
    }

private Q_SLOTS:
    // Qt Test calls this before each slot and each table row, and cleanup() after it, so rows that
    // reuse a name such as "a.wav" do not meet each other's files.
    void init()
    {
        m_entorno = std::make_unique<HogarConNucleo>();
    }
    void cleanup()
    {
        m_entorno.reset();
    }

    // The options go to ffmpeg when the file is made. The generator gives one channel, so stereo
    // has to be asked for with -ac 2, and an empty list leaves the codec to ffmpeg's choice for
    // that extension.
    void formatos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<int>("frecuencia");
        QTest::addColumn<int>("canales");
        QTest::newRow("wav estéreo") << QStringLiteral("a.wav") << QStringList{QStringLiteral("-ac"), QStringLiteral("2")}
                                     << 44100 << 2;
        QTest::newRow("mp3") << QStringLiteral("a.mp3")
                             << QStringList{QStringLiteral("-c:a"), QStringLiteral("libmp3lame")} << 44100 << 1;
        QTest::newRow("flac") << QStringLiteral("a.flac") << QStringList{} << 44100 << 1;
        QTest::newRow("ogg") << QStringLiteral("a.ogg") << QStringList{QStringLiteral("-c:a"), QStringLiteral("libvorbis")}
                             << 44100 << 1;
        QTest::newRow("m4a") << QStringLiteral("a.m4a") << QStringList{QStringLiteral("-c:a"), QStringLiteral("aac")}
                             << 44100 << 1;
        // The tone is generated at 44100 Hz, but Opus decodes at 48000 Hz, and with no rate asked
        // for the reader must report the rate of the stream.
        QTest::newRow("opus a su propia frecuencia")
            << QStringLiteral("a.opus") << QStringList{QStringLiteral("-c:a"), QStringLiteral("libopus")} << 48000 << 1;
        QTest::newRow("sonido de un vídeo") << QStringLiteral("v.mp4") << QStringList{} << 44100 << 1;
    }
    void formatos()
    {
        QFETCH(QString, nombre);
        QFETCH(QStringList, opciones);
        QFETCH(int, frecuencia);
        QFETCH(int, canales);
        const QString ruta = en(nombre);
        // The video needs two generated inputs, picture and tone, so it calls ffmpeg directly with
        // both; -shortest ends the file with the shorter of them.
        if (nombre.endsWith(QStringLiteral(".mp4")))
            QVERIFY(prueba::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                    QStringLiteral("testsrc=duration=1:size=64x48:rate=10"), QStringLiteral("-f"),
                                    QStringLiteral("lavfi"), QStringLiteral("-i"),
                                    QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1"),
                                    QStringLiteral("-shortest")},
                                   ruta));
        else
            QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1"), opciones));
        LectorAudio l;
        QVERIFY(l.abrir(ruta));
        QCOMPARE(l.frecuencia(), frecuencia);
        QCOMPARE(l.canales(), canales);
        // Starts at a value that leer() is not expected to leave as its last answer, so a fin that
        // was not written cannot pass for a normal end.
        qint64 fin = 1;
        const qint64 total = suma(leerTodo(l, &fin));
        QCOMPARE(fin, 0);
        // One second, give or take the encoders' padding.
        QVERIFY2(std::abs(total - frecuencia) < frecuencia / 20, qPrintable(QString::number(total)));
        // The sound is there, as float at about the generator's level (0.125).
        float pico = 0;
        // The first reader is already at the end, so the level is measured with a fresh one.
        LectorAudio otra;
        QVERIFY(otra.abrir(ruta));
        QVERIFY(otra.leer() > 0);
        for (int i = 0; i < frecuencia / 2; ++i)
            pico = std::max(pico, std::abs(otra.canal(canales - 1)[i]));
        // The peak is taken from the last channel, so a stereo file with a silent second side
        // fails here. The limits leave room for lossy codecs but catch samples left on an integer
        // scale.
        QVERIFY2(pico > 0.05f && pico < 0.2f, qPrintable(QString::number(pico)));
    }

    // The chunk size is given in seconds: 0.25 * 44100 = 11025 frames. The file has 1.1 * 44100 =
    // 48510, which makes four full chunks and a last one of 48510 - 44100 = 4410. Only the last
    // chunk may be short.
    void bloquesFijos()
    {
        const QString ruta = en(QStringLiteral("b.wav"));
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1.1")));
        LectorAudio l;
        LectorAudio::Opciones o;
        o.bloque = 0.25;
        QVERIFY(l.abrir(ruta, o));
        QCOMPARE(l.bloque(), 11025);
        // The length is asked for before the first read, so it must be known from opening the
        // file.
        QCOMPARE(l.largo(), 48510);
        qint64 fin = 1;
        QCOMPARE(leerTodo(l, &fin), (QList<qint64>{11025, 11025, 11025, 11025, 4410}));
        QCOMPARE(fin, 0);
        // The end stays the end.
        QCOMPARE(l.leer(), 0);
    }

    void opcionesDeLaMedidaDeEnergia()
    {
        const QString ruta = en(QStringLiteral("e.wav"));
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1"),
                               {QStringLiteral("-ac"), QStringLiteral("2")}));
        LectorAudio l;
        LectorAudio::Opciones o;
        o.frecuencia = 22050;
        o.canales = 1;
        QVERIFY(l.abrir(ruta, o));
        // After opening with options, both getters describe the sound delivered, not the 44100 Hz
        // stereo of the file.
        QCOMPARE(l.frecuencia(), 22050);
        QCOMPARE(l.canales(), 1);
        const qint64 total = suma(leerTodo(l));
        // One second should give 22050 frames; the margin allows for the edges of the resampling.
        QVERIFY2(std::abs(total - 22050) < 100, qPrintable(QString::number(total)));
    }

    // The same sound on both sides mixed down to mono as ffmpeg's filters do: integer samples to
    // (L + R) / 2, float samples to (L + R) / √2.
    void mezclaMonoComoFfmpeg_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<double>("pico");
        // Both sides peak at 0.5. Integers give (0.5 + 0.5) / 2 = 0.5, and floats give 1 / √2,
        // about 0.707, which is the 0.5 * √2 of the next row.
        QTest::newRow("enteras") << QStringLiteral("pcm_s16le") << 0.5;
        QTest::newRow("flotantes") << QStringLiteral("pcm_f32le") << 0.5 * std::sqrt(2.0);
    }
    void mezclaMonoComoFfmpeg()
    {
        QFETCH(QString, codec);
        QFETCH(double, pico);
        const QString ruta = en(QStringLiteral("m.wav"));
        // At 441 Hz and 44100 samples per second a period is exactly 100 samples, so the crest
        // falls on a sample and the measured maximum is the true peak. The bar in the expression
        // separates the two channels.
        QVERIFY(prueba::sonido(ruta, QStringLiteral("aevalsrc=exprs='0.5*sin(2*PI*441*t)|0.5*sin(2*PI*441*t)':s=44100:d=1"),
                               {QStringLiteral("-c:a"), codec}));
        LectorAudio l;
        LectorAudio::Opciones o;
        o.canales = 1;
        QVERIFY(l.abrir(ruta, o));
        float maximo = 0;
        for (qint64 n = l.leer(); n > 0; n = l.leer()) {
            for (qint64 i = 0; i < n; ++i)
                maximo = std::max(maximo, std::abs(l.canal(0)[i]));
        }
        // The two expected peaks are about 0.2 apart, so this margin cannot confuse one mixing
        // rule with the other.
        QVERIFY2(std::abs(maximo - pico) < 0.01, qPrintable(QString::number(maximo)));
    }

    // Another rate and fewer channels, as the energy measurement reads: sample for sample what the
    // front of ffmpeg's measuring chain makes of the same file, to the very end.
    void remuestreoMonoComoFfmpeg_data()
    {
        // The rows cover going down from 48000 Hz and up from 22050 Hz, both to 44100 Hz, with
        // integer and float sources because the two are mixed down differently.
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("frecuencia");
        QTest::newRow("enteras 48 kHz") << QStringLiteral("pcm_s16le") << 48000;
        QTest::newRow("flotantes 48 kHz") << QStringLiteral("pcm_f32le") << 48000;
        QTest::newRow("enteras 22 050 Hz") << QStringLiteral("pcm_s16le") << 22050;
    }
    void remuestreoMonoComoFfmpeg()
    {
        QFETCH(QString, codec);
        QFETCH(int, frecuencia);
        const QString ruta = en(QStringLiteral("r.wav"));
        // Different sides, with sound up to the top of the band.
        QVERIFY(prueba::sonido(ruta,
                               QStringLiteral("aevalsrc=exprs='0.4*sin(2*PI*100*t)+0.2*(random(0)-0.5)|0.3*sin(2*PI*130*t)"
                                              "+0.2*sin(2*PI*15000*t)':s=%1:d=3")
                                   .arg(frecuencia),
                               {QStringLiteral("-c:a"), codec}));
        const QString crudo = en(QStringLiteral("r.f32"));
        // This is the reference: mixed to mono first and then resampled, written as bare 32-bit
        // floats without a header. The noise in the source was fixed when the file was written, so
        // ffmpeg and the reader see the same samples.
        QVERIFY(prueba::ffmpeg({QStringLiteral("-i"), ruta, QStringLiteral("-af"),
                                QStringLiteral("aformat=channel_layouts=mono,aresample=44100"), QStringLiteral("-f"),
                                QStringLiteral("f32le")},
                               crudo));
        const QByteArray bytes = prueba::leer(crudo);
        // Four bytes per sample. They are copied into a float vector rather than read in place,
        // which avoids relying on the alignment of the byte array.
        std::vector<float> esperado(bytes.size() / 4);
        std::memcpy(esperado.data(), bytes.constData(), esperado.size() * 4);
        // Exactly three seconds, 132300 samples, which proves that the reference includes the tail
        // of the resampler.
        QCOMPARE(qint64(esperado.size()), qint64(3 * 44100));

        LectorAudio l;
        QVERIFY(l.abrir(ruta, LectorAudio::Opciones{44100, 1, 0.5}));
        std::vector<float> leido;
        for (qint64 n = l.leer(); n > 0; n = l.leer())
            leido.insert(leido.end(), l.canal(0), l.canal(0) + n);
        // Besides checking that the reader also delivers the tail, this keeps the loop below from
        // indexing past the end of esperado.
        QCOMPARE(leido.size(), esperado.size());
        float peor = 0;
        for (size_t i = 0; i < leido.size(); ++i)
            peor = std::max(peor, std::abs(leido[i] - esperado[i]));
        QVERIFY2(peor < 1e-4f, qPrintable(QString::number(peor)));
    }

    // Thirty seconds in chunks of half a second make 60 chunks. One is read before the flag goes
    // up, so 59 would be left if the flag were ignored.
    void pararCorta()
    {
        const QString ruta = en(QStringLiteral("largo.wav"));
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=30")));
        // Declared before the reader, so it is destroyed after it; the reader is given its
        // address, not a copy.
        std::atomic_bool parar{false};
        LectorAudio l;
        l.pararCon(&parar);
        LectorAudio::Opciones o;
        o.bloque = 0.5;
        QVERIFY(l.abrir(ruta, o));
        QVERIFY(l.leer() > 0);
        parar.store(true);
        // What was already read from the file may still come; the next read of the file fails.
        qint64 n = 0;
        int vueltas = 0;
        // The counter goes up only after a successful read and also bounds the loop. With the flag
        // ignored it would reach 59 and the next read would return 0, so both checks below would
        // fail.
        while ((n = l.leer()) > 0 && ++vueltas < 60) {
        }
        QCOMPARE(n, -1);
        QVERIFY(vueltas < 59);
    }

    // A stretch set aside, mono at 44 100 Hz, while the whole file is read in its own form: the same
    // sound a reader of that form gives after a jump to its start, and the chunks untouched.
    void apartar_data()
    {
        // The expected frames are the seconds asked for at 44100 Hz, cut at the end of the
        // five-second file: from 4.0 with 2.0 asked, only one second is left, 44100 frames. A
        // start beyond the end is accepted and gives nothing.
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<double>("inicio");
        QTest::addColumn<double>("segundos");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<double>("tolerancia");
        const QStringList wav{QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")};
        const QStringList flac{QStringLiteral("-c:a"), QStringLiteral("flac"), QStringLiteral("-ar"), QStringLiteral("48000")};
        // Same rate, no resampling: sample for sample.
        QTest::newRow("wav en medio") << wav << 1.5 << 2.0 << qint64(88200) << 0.0;
        QTest::newRow("wav desde el principio") << wav << 0.0 << 1.0 << qint64(44100) << 0.0;
        QTest::newRow("wav hasta el final") << wav << 4.0 << 2.0 << qint64(44100) << 0.0;
        // Resampled from 48 kHz: the two start the resampler a fraction of a sample apart.
        QTest::newRow("flac 48 kHz") << flac << 1.5 << 2.0 << qint64(88200) << 0.02;
        QTest::newRow("flac 48 kHz hasta el final") << flac << 4.0 << 2.0 << qint64(44100) << 0.02;
        QTest::newRow("más allá del final") << wav << 6.0 << 2.0 << qint64(0) << 0.0;
    }
    void apartar()
    {
        QFETCH(QStringList, opciones);
        QFETCH(double, inicio);
        QFETCH(double, segundos);
        QFETCH(qint64, frames);
        QFETCH(double, tolerancia);
        const QString ruta = en(opciones.contains(QStringLiteral("flac")) ? QStringLiteral("a.flac") : QStringLiteral("a.wav"));
        // Two different tones on the sides, so a wrong mix shows too.
        QVERIFY(prueba::sonido(ruta, QStringLiteral("aevalsrc=exprs='0.4*sin(2*PI*100*t)|0.3*sin(2*PI*130*t)':s=44100:d=5"),
                               opciones));
        LectorAudio l;
        // Without an open file there is nothing to set aside from, so the request must be refused.
        QVERIFY(!l.apartar(inicio, segundos, 44100, 1));
        QVERIFY(l.abrir(ruta));
        QVERIFY(l.apartar(inicio, segundos, 44100, 1));
        // A length of zero is refused. The valid request is then repeated, and the frame count
        // further down shows that two accepted requests do not add up to twice the sound.
        QVERIFY(!l.apartar(inicio, 0, 44100, 1));
        QVERIFY(l.apartar(inicio, segundos, 44100, 1));
        std::vector<float> apartado;
        qint64 total = 0;
        for (;;) {
            const qint64 n = l.leer();
            // Collected before looking at n, so that samples handed over together with the final
            // 0, such as what the resampler still held, are not lost. It also relies on
            // apartadas() counting just the samples of the latest read, or they would be added
            // twice.
            apartado.insert(apartado.end(), l.apartado(0), l.apartado(0) + l.apartadas());
            if (n <= 0) {
                QCOMPARE(n, 0);
                break;
            }
            total += n;
        }
        // The chunks still carry the whole file in its own form.
        LectorAudio solo;
        // A reader that sets nothing aside gives the reference length for the chunks.
        QVERIFY(solo.abrir(ruta));
        QCOMPARE(total, suma(leerTodo(solo)));
        QCOMPARE(qint64(apartado.size()), frames);
        if (frames == 0)
            return;

        LectorAudio saltando;
        // Chunks of ten seconds are longer than the whole file, so what follows the jump can
        // arrive in one read.
        QVERIFY(saltando.abrir(ruta, LectorAudio::Opciones{44100, 1, 10}));
        QVERIFY(saltando.saltar(inicio));
        std::vector<float> esperado;
        for (qint64 n = saltando.leer(); n > 0 && qint64(esperado.size()) < frames; n = saltando.leer())
            esperado.insert(esperado.end(), saltando.canal(0), saltando.canal(0) + n);
        // The minimum lets this only shorten the vector. A plain resize to frames would fill a
        // short read with zeros and hide it from the next check.
        esperado.resize(std::min<size_t>(esperado.size(), frames));
        QCOMPARE(qint64(esperado.size()), frames);
        float peor = 0;
        // The resampler's first samples settle differently after a jump.
        for (size_t i = tolerancia > 0 ? 64 : 0; i < apartado.size(); ++i)
            peor = std::max(peor, std::abs(apartado[i] - esperado[i]));
        // For the rows at the same rate the tolerance is 0, so every sample must be identical.
        QVERIFY2(peor <= tolerancia, qPrintable(QString::number(peor)));
    }

    // A tone of f Hz crosses zero 2f times a second, so in half a second the count equals the
    // frequency: about 100 at the start of the file and about 5000 after two seconds.
    void saltar()
    {
        const QString ruta = en(QStringLiteral("t.wav"));
        QVERIFY(prueba::sonido(ruta, prueba::dosTonos()));
        // Sign changes in the first half second: twice the frequency per second.
        const auto cruces = [](LectorAudio& l) {
            // Each call reads one new chunk, so the count describes the sound right after the
            // reader's current position.
            const qint64 n = l.leer();
            int c = 0;
            for (qint64 i = 1; i < std::min<qint64>(n, 22050); ++i)
                c += (l.canal(0)[i - 1] < 0) != (l.canal(0)[i] < 0);
            return c;
        };
        LectorAudio desdeElPrincipio;
        QVERIFY(desdeElPrincipio.abrir(ruta));
        QVERIFY(std::abs(cruces(desdeElPrincipio) - 100) <= 2);
        LectorAudio l;
        QVERIFY(l.abrir(ruta));
        // Reading first means the jump starts from a reader already in use; sound left over from
        // before it would spoil the count.
        QVERIFY(l.leer() > 0);
        QVERIFY(l.saltar(2.0));
        QVERIFY(std::abs(cruces(l) - 5000) <= 10);
        // From the jump on, exactly what is left.
        LectorAudio resto;
        QVERIFY(resto.abrir(ruta));
        QVERIFY(resto.saltar(3.5));
        // The file lasts four seconds, so half a second is left after 3.5: 22050 frames.
        QCOMPARE(suma(leerTodo(resto)), 22050);
    }

    // HOGAR stands in for the folder of the environment, which does not exist yet when the table
    // is filled; the slot replaces it.
    void noAbre_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::newRow("vacía") << QString();
        QTest::newRow("no existe") << QStringLiteral("HOGAR/audio/no.mp3");
        QTest::newRow("relativa") << QStringLiteral("audio/texto.mp3");
        QTest::newRow("carpeta") << QStringLiteral("HOGAR/audio");
        QTest::newRow("texto con nombre de mp3") << QStringLiteral("HOGAR/audio/texto.mp3");
        QTest::newRow("dirección") << QStringLiteral("http://127.0.0.1:9/a.mp3");
        QTest::newRow("vídeo sin sonido") << QStringLiteral("HOGAR/audio/mudo.mp4");
    }
    void noAbre()
    {
        QFETCH(QString, ruta);
        // The text file and the silent video are made for every row, so those rows fail because of
        // what the files hold and not because they are absent.
        prueba::escribir(en(QStringLiteral("texto.mp3")), "esto no es sonido\n");
        QVERIFY(prueba::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("testsrc=duration=1:size=64x48:rate=10")},
                               en(QStringLiteral("mudo.mp4"))));
        ruta.replace(QStringLiteral("HOGAR"), m_entorno->ruta());
        LectorAudio l;
        QVERIFY(!l.abrir(ruta));
        // Reading after a failed opening must answer -1; a 0 would look like an empty sound that
        // ended normally.
        QCOMPARE(l.leer(), -1);
    }

    void nombresRaros()
    {
        // Only ever a local file, whatever the name holds.
        const QString ruta = en(QStringLiteral("http:a?b#c.wav"));
        // The name begins like a protocol and holds the marks that start a query and a fragment in
        // a web address. Taken as an address it would be cut or sent to the network; the 22050
        // frames, half a second, show that the file itself was read.
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=0.5")));
        LectorAudio l;
        QVERIFY(l.abrir(ruta));
        QCOMPARE(suma(leerTodo(l)), 22050);
    }

    // Half the bytes of a four-second file should give about two seconds, and the limits are 1.5
    // and 2.5 seconds, 66150 and 110250 frames. A damaged end must not stop the file from opening
    // or cost the sound before the cut. The final answer of leer() is left unchecked.
    void mp3Cortado()
    {
        const QString ruta = en(QStringLiteral("c.mp3"));
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=4"),
                               {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}));
        QFile f(ruta);
        QVERIFY(f.resize(f.size() / 2));
        LectorAudio l;
        QVERIFY(l.abrir(ruta));
        const qint64 total = suma(leerTodo(l));
        QVERIFY2(total > 44100 * 3 / 2 && total < 44100 * 5 / 2, qPrintable(QString::number(total)));
    }
};

VRLN_TEST_MAIN(TstLectorAudio)
#include "tst_lectoraudio.moc"
