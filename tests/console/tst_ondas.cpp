/*
 * Checks the three-band waveform that Ondas computes from a sound file and keeps on disk. Sounds
 * are generated, or written byte by byte, into a test home, then go either straight through the
 * static Ondas::calcular or through a request to the Ondas instance, which answers later with
 * datosChanged. The results are held against known levels, against a plain reference filter
 * written here, and against the bytes of the saved file. Home and Ondas are made anew for every
 * test row, so what a request finds in memory or on disk was put there by that same test.
 */
#include "audio_prueba.h"
#include "base/archivos.h"
#include "console/lectoraudio.h"
#include "console/ondas.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Mean of the values from `desde` up to but not including `hasta`. The range must hold at least
// one value, since its length is the divisor.
float media(const QList<float>& banda, qsizetype desde, qsizetype hasta)
{
    double s = 0;
    for (qsizetype i = desde; i < hasta; ++i)
        s += banda.at(i);
    return static_cast<float>(s / static_cast<double>(hasta - desde));
}

// The bands as the definition reads: the file's mono sound through two one-pole low-passes in
// double, one sample at a time, each slice's peaks, each band scaled by its 99th percentile.
std::optional<OndaBandas> bandasDeReferencia(const QString& ruta)
{
    LectorAudio lector;
    if (!lector.abrir(ruta, LectorAudio::Opciones{0, 1, 1}))
        return std::nullopt;
    // 20 slices a second: 44,100 / 20 = 2,205 samples, 48,000 / 20 = 2,400.
    const int sr = lector.frecuencia();
    const qint64 c = sr / 20;
    // Coefficient of a one-pole low-pass for a cutoff in Hz. At 44,100 Hz it gives about 0.028 for
    // 200 Hz and 0.300 for 2,500 Hz: the share of the distance to the new sample that the filter
    // covers in one step.
    const auto k = [sr](double corte) { return 1.0 - std::exp(-2.0 * std::numbers::pi * corte / sr); };
    const double kb = k(200), km = k(2500);
    // Filter state, running peaks and position in the slice live outside the read loop, because a
    // chunk from the reader may end in the middle of a slice. Resetting them per chunk would make
    // the result depend on the chunk size.
    double yb = 0, ym = 0;
    double picos[3] = {};
    qint64 en = 0;
    OndaBandas onda;
    QList<float>* bandas[] = {&onda.bajos, &onda.medios, &onda.agudos};
    for (qint64 frames; (frames = lector.leer()) > 0;) {
        for (qint64 i = 0; i < frames; ++i) {
            const double x = lector.canal(0)[i];
            yb += (x - yb) * kb;
            ym += (x - ym) * km;
            // The two low-passes split the sample into three parts that add up to it again: yb +
            // (ym - yb) + (x - ym) = x.
            const double v[3] = {yb, ym - yb, x - ym};
            for (int b = 0; b < 3; ++b)
                picos[b] = std::max(picos[b], std::abs(v[b]));
            // A slice is stored only once it is full, so the samples left over at the end of the
            // sound add no value.
            if (++en == c) {
                for (int b = 0; b < 3; ++b)
                    bandas[b]->append(float(picos[b]));
                // Only the peaks and the counter start again. The filters keep their state, as a
                // slice boundary means nothing to the sound.
                picos[0] = picos[1] = picos[2] = 0;
                en = 0;
            }
        }
    }
    // Needs at least one whole slice, since the percentile is read out of the sorted copy. The
    // copy leaves the band itself in time order.
    for (QList<float>* banda : bandas) {
        QList<float> orden = *banda;
        std::sort(orden.begin(), orden.end());
        // With 200 slices the index is floor(198.0) = 198, the second loudest, so one outlier is
        // left out. With 80 it is floor(79.2) = 79, the loudest itself. The floor of 0.0001 keeps
        // a silent band from being divided by zero.
        const float referencia = std::max(orden.at(qsizetype(std::floor(double(orden.size()) * 0.99))), 0.0001f);
        for (float& v : *banda)
            v = std::min(v / referencia, 1.0f);
    }
    return onda;
}

// Packs floats as four little-endian bytes each, whatever the byte order of the machine, so the
// expected files do not depend on where the test runs.
QByteArray flotantes(std::initializer_list<float> valores)
{
    QByteArray b;
    for (float v : valores) {
        char le[4];
        qToLittleEndian(v, le);
        b.append(le, 4);
    }
    return b;
}

// `n` values a band, all `v`, as a ".onda3" file holds them.
QByteArray archivoOnda(qsizetype n, float v)
{
    // All values are equal, so the order of the bands does not matter here. Three bands of 4-byte
    // floats make 12 bytes per slice: 200 slices are 2,400 bytes.
    const QByteArray uno = flotantes({v});
    QByteArray b;
    b.reserve(n * 12);
    for (qsizetype i = 0; i < n * 3; ++i)
        b.append(uno);
    return b;
}

} // namespace

// The three-band waveform: the computation on sound made at test time, the ".onda3" file, and the
// cache that asks for each path once and publishes on the main thread.
class TstOndas : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;
    // Works in a folder inside m_entorno, so it is declared after it and goes first on
    // destruction.
    std::unique_ptr<Ondas> m_ondas;

    QString audio(const QString& nombre) const { return m_entorno->en(QStringLiteral("audio/") + nombre); }
    QString carpeta() const { return m_entorno->en(QStringLiteral("soporte/ondas")); }
    // Builds the path with the same naming function the cache offers, so tests can plant a file
    // before asking or inspect the one left behind.
    QString archivoDe(const QString& ruta) const { return carpeta() + u'/' + Ondas::nombreArchivo(ruta); }
    // Asks and waits for the answer.
    std::optional<OndaBandas> esperar(const QString& ruta)
    {
        // The first call either answers at once or starts the work. An empty result means that
        // nothing arrived within a minute; a failed decode still comes back as an empty waveform.
        if (auto r = m_ondas->de(ruta))
            return r;
        // The spy may be made after the request because the answer is published from the main
        // thread's event loop, which does not run until wait(). It stops at the first signal for
        // any path, so a test should have one request pending at a time.
        QSignalSpy llega(m_ondas.get(), &Ondas::datosChanged);
        if (!llega.wait(60'000))
            return std::nullopt;
        return m_ondas->de(ruta);
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and again for every data row, so no row sees
    // the cache of the one before.
    void init()
    {
        m_entorno = std::make_unique<HogarConNucleo>();
        m_ondas = std::make_unique<Ondas>(carpeta());
    }
    void cleanup()
    {
        // The waveforms go before the home that holds their folder, the reverse of init().
        m_ondas.reset();
        m_entorno.reset();
    }

    void bandas_data()
    {
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<qsizetype>("rebanadas");
        QTest::addColumn<float>("bajos1");
        QTest::addColumn<float>("bajos2");
        QTest::addColumn<float>("agudos1");
        QTest::addColumn<float>("agudos2");
        // A negative value here is a marker, not a level: the test then compares the two halves of
        // the mid band with each other instead of with a number.
        QTest::addColumn<float>("medios");
        // Each band is scaled by itself: the low band reads 1 where the low tone plays. 100 Hz and
        // 5 kHz lie as far below and above the mid band, which reads the same in both halves.
        QTest::newRow("100 Hz y luego 5 kHz") << prueba::dosTonos() << qsizetype(80) << 1.0f << 0.05f << 0.05f << 1.0f
                                              << -1.0f;
        // Long enough for the 99th percentile to leave out the first slice, where the filters start.
        QTest::newRow("un tono estable") << QStringLiteral("sine=frequency=700:sample_rate=44100:duration=10")
                                         << qsizetype(200) << 1.0f << 1.0f << 1.0f << 1.0f << 1.0f;
    }
    void bandas()
    {
        QFETCH(QString, fuente);
        QFETCH(qsizetype, rebanadas);
        QFETCH(float, bajos1);
        QFETCH(float, bajos2);
        QFETCH(float, agudos1);
        QFETCH(float, agudos2);
        QFETCH(float, medios);
        const QString ruta = audio(QStringLiteral("tonos.wav"));
        QVERIFY(prueba::sonido(ruta, fuente));
        const auto onda = Ondas::calcular(ruta);
        QVERIFY(onda);
        // 20 values a second.
        QCOMPARE(onda->count(), rebanadas);
        // The averages below use the same indices on all three bands, so their lengths are settled
        // first.
        QCOMPARE(onda->medios.size(), rebanadas);
        QCOMPARE(onda->agudos.size(), rebanadas);
        // Away from the start, the middle and the end.
        const qsizetype m = rebanadas / 2;
        const auto cerca = [](float valor, float esperado) { return std::abs(valor - esperado) < 0.1f; };
        // Leaves out two slices, 0.1 s, at each edge, where the filters are still settling. For 80
        // slices the halves are 2 to 37 and 42 to 77.
        const auto mitades = [&](const QList<float>& banda) {
            return std::pair{media(banda, 2, m - 2), media(banda, m + 2, rebanadas - 2)};
        };
        const auto [b1, b2] = mitades(onda->bajos);
        const auto [a1, a2] = mitades(onda->agudos);
        const auto [m1, m2] = mitades(onda->medios);
        // All six averages go into the failure message, since one band's number says little
        // without the others.
        const QString medias = QStringLiteral("%1 %2 %3 %4 %5 %6").arg(b1).arg(b2).arg(m1).arg(m2).arg(a1).arg(a2);
        QVERIFY2(cerca(b1, bajos1) && cerca(b2, bajos2), qPrintable(medias));
        QVERIFY2(cerca(a1, agudos1) && cerca(a2, agudos2), qPrintable(medias));
        // && binds tighter than ?:, so a negative `medios` asks that the halves agree within 0.05,
        // and any other value asks that both lie near it.
        QVERIFY2(medios < 0 ? std::abs(m1 - m2) < 0.05f : cerca(m1, medios) && cerca(m2, medios), qPrintable(medias));
        for (const QList<float>* banda : {&onda->bajos, &onda->medios, &onda->agudos})
            QVERIFY(std::all_of(banda->begin(), banda->end(), [](float v) { return v >= 0 && v <= 1; }));
    }

    void comoMuestraAMuestra_data()
    {
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<QStringList>("opciones");
        // Slices of 2,205 and 2,400 samples: every slice ends between two steps of eight, so the
        // filters hand their state between the vector steps and the single samples throughout.
        const QString ruido = QStringLiteral("aevalsrc=exprs='0.4*sin(2*PI*90*t)+0.2*sin(2*PI*(800+600*sin(t))*t)"
                                             "+0.3*(random(0)-0.5)':s=%1:d=6:c=stereo");
        QTest::newRow("44,1 kHz estéreo") << ruido.arg(44100) << QStringList{};
        QTest::newRow("48 kHz en coma flotante")
            << ruido.arg(48000) << QStringList{QStringLiteral("-c:a"), QStringLiteral("pcm_f32le")};
    }
    // Decodes the same file twice, once through Ondas and once through the reference, so that a
    // difference can only come from the computation and not from the sound.
    void comoMuestraAMuestra()
    {
        // Whichever path this processor takes (four or eight samples a step), the bands are those of
        // the filters run one sample at a time.
        QFETCH(QString, fuente);
        QFETCH(QStringList, opciones);
        const QString ruta = audio(QStringLiteral("referencia.wav"));
        QVERIFY(prueba::sonido(ruta, fuente, opciones));
        const auto onda = Ondas::calcular(ruta);
        const auto referencia = bandasDeReferencia(ruta);
        QVERIFY(onda && referencia);
        // 6 s at 20 slices a second. Equal counts also keep the index loop below inside both sets
        // of lists.
        QCOMPARE(onda->count(), qsizetype(120));
        QCOMPARE(referencia->count(), onda->count());
        const QList<float>* nuestras[] = {&onda->bajos, &onda->medios, &onda->agudos};
        const QList<float>* suyas[] = {&referencia->bajos, &referencia->medios, &referencia->agudos};
        float peor = 0;
        for (int b = 0; b < 3; ++b) {
            for (qsizetype i = 0; i < onda->count(); ++i)
                peor = std::max(peor, std::abs(nuestras[b]->at(i) - suyas[b]->at(i)));
        }
        // The tolerance covers the rounding between the reference's double arithmetic and the
        // float values that are stored.
        QVERIFY2(peor < 1e-5f, qPrintable(QString::number(peor)));
        // Guards the comparison itself: two nearly silent bands would agree whatever the filters
        // did, so the mid band must really carry sound in every slice.
        QVERIFY(*std::min_element(onda->medios.begin(), onda->medios.end()) > 0.05f);
    }

    void monoIgualQueEstereo()
    {
        const QString mono = audio(QStringLiteral("mono.wav"));
        const QString estereo = audio(QStringLiteral("estereo.wav"));
        QVERIFY(prueba::sonido(mono, prueba::dosTonos()));
        // The pan filter copies the one channel into both sides, so mixing them down has to give
        // back the mono samples.
        QVERIFY(prueba::sonido(estereo, prueba::dosTonos(), {QStringLiteral("-af"), QStringLiteral("pan=stereo|c0=c0|c1=c0")}));
        const auto a = Ondas::calcular(mono);
        const auto b = Ondas::calcular(estereo);
        QVERIFY(a && b);
        QCOMPARE(a->count(), qsizetype(80));
        // Compared without a tolerance: the number of channels must not alter a single value.
        QCOMPARE(*a, *b);
    }

    void unClicNoReescalaElResto()
    {
        const QString ruta = audio(QStringLiteral("clic.wav"));
        // Ten seconds: with fewer than 101 slices the 99th percentile is the loudest one.
        QVERIFY(prueba::sonido(
            ruta, QStringLiteral("aevalsrc=exprs='0.05*sin(2*PI*440*t)+if(eq(n,220500),0.9,0)':s=44100:d=10")));
        const auto onda = Ondas::calcular(ruta);
        QVERIFY(onda);
        // The click's slice clamps at 1 and the quiet music keeps its full height.
        QCOMPARE(*std::max_element(onda->agudos.begin(), onda->agudos.end()), 1.0f);
        // The median stands for the quiet music. Scaled by the click's peak instead of the
        // percentile, it would be a small fraction of 1.
        QList<float> orden = onda->agudos;
        std::sort(orden.begin(), orden.end());
        QVERIFY2(orden.at(orden.size() / 2) > 0.9f, qPrintable(QString::number(orden.at(orden.size() / 2))));
    }

    void pararCortaElCalculo()
    {
        // The program quits while a long file decodes: the work ends at its next chunk, unwritten.
        const QString ruta = audio(QStringLiteral("tema.wav"));
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=2")));
        // Set before the call, so the result does not depend on timing. A stopped computation
        // gives no value at all, which differs from the empty waveform of a very short sound.
        const std::atomic_bool parar{true};
        QCOMPARE(Ondas::calcular(ruta, &parar), std::nullopt);
        // The same file with the flag down must succeed, which shows that the flag caused the
        // empty answer above.
        const std::atomic_bool seguir{false};
        QVERIFY(Ondas::calcular(ruta, &seguir));
    }

    void muestrasDanadasSonSilencio()
    {
        // One second of a float WAV whose middle sample is not a number.
        const int n = 44100;
        // The bad sample is number 22,050, the first of slice 10. Each filter step builds on the
        // last, so a NaN let in would stay in the state and spoil all the slices after it.
        QByteArray datos;
        for (int i = 0; i < n; ++i) {
            const float v = i == n / 2 ? std::numeric_limits<float>::quiet_NaN()
                                       : 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / 44100.0f);
            char le[4];
            qToLittleEndian(v, le);
            datos.append(le, 4);
        }
        // The header is built by appending, so the calls below must stay in the order of the WAV
        // fields.
        QByteArray wav("RIFF");
        const auto u32 = [&wav](quint32 v) {
            char le[4];
            qToLittleEndian(v, le);
            wav.append(le, 4);
        };
        const auto u16 = [&wav](quint16 v) {
            char le[2];
            qToLittleEndian(v, le);
            wav.append(le, 2);
        };
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8
        // for the data chunk's header make 36, plus the samples.
        u32(36 + quint32(datos.size()));
        wav += "WAVEfmt ";
        u32(16);
        u16(3); // IEEE float
        u16(1);
        u32(44100);
        // Bytes per second: one channel of 4-byte samples. The block size of 4 and the 32 bits
        // that follow have to agree with it.
        u32(44100 * 4);
        u16(4);
        u16(32);
        wav += "data";
        u32(quint32(datos.size()));
        wav += datos;
        const QString ruta = audio(QStringLiteral("danado.wav"));
        prueba::escribir(ruta, wav);
        const auto onda = Ondas::calcular(ruta);
        QVERIFY(onda);
        QCOMPARE(onda->count(), qsizetype(20));
        // The second half still reads: the filters went on.
        QVERIFY(onda->agudos.last() > 0.5f && onda->bajos.last() > 0.5f);
        // deBytes refuses a file holding NaN, so the round trip also checks the slices not looked
        // at above.
        QVERIFY(Ondas::deBytes(Ondas::aBytes(*onda)));
    }

    void silencioEsCero()
    {
        const QString ruta = audio(QStringLiteral("nada.wav"));
        // anullsrc has no end of its own; the -t option stops it at 2 s, which is 40 slices.
        QVERIFY(prueba::sonido(ruta, QStringLiteral("anullsrc=r=44100:cl=mono"), {QStringLiteral("-t"), QStringLiteral("2")}));
        const auto onda = Ondas::calcular(ruta);
        QVERIFY(onda);
        QCOMPARE(onda->count(), qsizetype(40));
        // Exactly 0, not just small: silence must not be scaled up by a reference that is itself
        // close to zero.
        for (const QList<float>* banda : {&onda->bajos, &onda->medios, &onda->agudos})
            QVERIFY(std::all_of(banda->begin(), banda->end(), [](float v) { return v == 0; }));
    }

    void menosDeUnaRebanadaEscribeUnArchivoVacio()
    {
        const QString ruta = audio(QStringLiteral("corto.wav"));
        // 0.03 s is 1,323 samples, short of the 2,205 of a slice.
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=0.03")));
        const auto onda = esperar(ruta);
        QVERIFY(onda);
        QVERIFY(onda->vacia());
        // Too short is a valid answer, not a failure: a file of zero bytes is written, whereas
        // noDecodificable expects no file at all.
        QVERIFY(!m_ondas->fallo(ruta));
        QVERIFY(QFileInfo::exists(archivoDe(ruta)));
        QCOMPARE(QFileInfo(archivoDe(ruta)).size(), qint64(0));
    }

    // Next to a 10 s sound, whose waveform holds 200 values a band.
    void archivoGuardado_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("viejo");
        QTest::addColumn<bool>("leido");
        const QByteArray justo = archivoOnda(200, 0.5f);
        // Takes the good file and overwrites one float; `i` counts floats from the start of the
        // file, out of 600, so it lands at byte i * 4.
        const auto cambiar = [&justo](qsizetype i, float v) {
            QByteArray b = justo;
            const QByteArray f = flotantes({v});
            b.replace(i * 4, 4, f);
            return b;
        };
        QTest::newRow("200 valores") << justo << false << true;
        QTest::newRow("medio segundo de más (estimado)") << archivoOnda(210, 0.5f) << false << true;
        // Well-formed in itself, as deBytes accepts two values a band, but far too short for 10 s
        // of sound. The saved length is judged against the audio, with room for the half second of
        // the row above.
        QTest::newRow("2 valores") << archivoOnda(2, 0.5f) << false << false;
        QTest::newRow("12 bytes: uno solo") << archivoOnda(1, 0.5f) << false << false;
        QTest::newRow("vacío") << QByteArray() << false << false;
        QTest::newRow("diez veces más, de ceros") << archivoOnda(2000, 0.0f) << false << false;
        // 2,401 bytes no longer divide into whole slices of 12.
        QTest::newRow("un byte de más") << justo + 'x' << false << false;
        QTest::newRow("NaN") << cambiar(1, std::numeric_limits<float>::quiet_NaN()) << false << false;
        QTest::newRow("infinito") << cambiar(450, std::numeric_limits<float>::infinity()) << false << false;
        QTest::newRow("negativo") << cambiar(250, -0.1f) << false << false;
        QTest::newRow("mayor que 1") << cambiar(3, 1.5f) << false << false;
        QTest::newRow("más viejo que el audio") << justo << true << false;
    }
    void archivoGuardado()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, viejo);
        QFETCH(bool, leido);
        const QString ruta = audio(QStringLiteral("tema.wav"));
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=10")));
        // Planted before the first request, since asking is what starts the search for a saved
        // file.
        prueba::escribir(archivoDe(ruta), contenido);
        QFile guardado(archivoDe(ruta));
        const QDateTime audioEn = QFileInfo(ruta).lastModified();
        // QFile sets times only on an open file, and ReadWrite opens it without emptying it.
        QVERIFY(guardado.open(QIODevice::ReadWrite));
        // Both times are set relative to the audio, as two files written one after the other could
        // carry the same time.
        QVERIFY(guardado.setFileTime(viejo ? audioEn.addSecs(-60) : audioEn.addSecs(1), QFileDevice::FileModificationTime));
        guardado.close();

        const auto onda = esperar(ruta);
        QVERIFY(onda);
        if (leido) {
            // The planted level of 0.5 shows where the answer came from: computing this steady
            // tone gives values near 1. The file must also be left untouched.
            QCOMPARE(*onda, *Ondas::deBytes(contenido));
            QCOMPARE(*leerArchivo(archivoDe(ruta)), contenido);
            return;
        }
        // Computed again, and the file replaced with what was computed: a steady tone, not the file's
        // level.
        QCOMPARE(onda->count(), qsizetype(200));
        QVERIFY(onda->bajos.at(100) > 0.9f);
        QCOMPARE(*leerArchivo(archivoDe(ruta)), Ondas::aBytes(*onda));
        // The new file must not be older than the audio, or it would be turned down again next
        // time.
        QVERIFY(QFileInfo(archivoDe(ruta)).lastModified() >= audioEn);
    }

    void otraSesionLeeElArchivo()
    {
        const QString ruta = audio(QStringLiteral("tema.wav"));
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=2")));
        const auto primera = esperar(ruta);
        QVERIFY(primera && primera->count() == 40);
        // What the next run reads is what this one computed.
        const QByteArray bytes = *leerArchivo(archivoDe(ruta));
        QCOMPARE(bytes.size(), qsizetype(40 * 12));
        // A new instance over the same folder starts with nothing in memory, as a new run of the
        // program does.
        m_ondas = std::make_unique<Ondas>(carpeta());
        const auto segunda = esperar(ruta);
        QVERIFY(segunda);
        QCOMPARE(*segunda, *primera);
        // Equality is exact, since the floats are stored whole and lose nothing on the way to disk
        // and back.
        QCOMPARE(*Ondas::deBytes(bytes), *primera);
    }

    void dosPeticionesUnCalculo()
    {
        const QString ruta = audio(QStringLiteral("tema.wav"));
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=2")));
        // Made before the first request, unlike in esperar, so that a signal sent during the calls
        // to de() would be counted.
        QSignalSpy llega(m_ondas.get(), &Ondas::datosChanged);
        QVERIFY(!m_ondas->de(ruta));
        // The second request for the same path must join the one under way: enCurso stays at 1.
        QVERIFY(!m_ondas->de(ruta));
        QCOMPARE(m_ondas->enCurso(), 1);
        // Nothing is published while asking.
        QCOMPARE(llega.count(), qsizetype(0));
        QVERIFY(llega.wait(60'000));
        // Gives a second, unwanted signal time to arrive before the count is checked.
        QTest::qWait(200);
        QTRY_COMPARE(llega.count(), qsizetype(1));
        QCOMPARE(llega.first().first().toString(), ruta);
        QCOMPARE(m_ondas->enCurso(), 0);
        QCOMPARE(m_ondas->de(ruta)->count(), qsizetype(40));
        QCOMPARE(m_ondas->datos().size(), qsizetype(1));
    }

    void publicaEnElHiloPrincipal()
    {
        const QString ruta = audio(QStringLiteral("tema.wav"));
        QVERIFY(prueba::sonido(ruta, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1")));
        QThread* hilo = nullptr;
        // A direct connection runs the lambda in whichever thread emits. The default kind would
        // queue it to this object's thread and hide an emission from a worker.
        connect(m_ondas.get(), &Ondas::datosChanged, this, [&hilo] { hilo = QThread::currentThread(); },
                Qt::DirectConnection);
        QVERIFY(esperar(ruta));
        QCOMPARE(hilo, thread());
    }

    void rutaVaciaNoEmpiezaNada()
    {
        // An empty path gets no value and leaves no trace, neither a job nor an entry.
        QVERIFY(!m_ondas->de(QString()));
        QCOMPARE(m_ondas->enCurso(), 0);
        QVERIFY(m_ondas->datos().isEmpty());
    }

    void noDecodificable_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("texto con nombre de mp3") << QStringLiteral("texto.mp3");
        QTest::newRow("no existe") << QStringLiteral("no.mp3");
    }
    void noDecodificable()
    {
        QFETCH(QString, nombre);
        // Written in both rows; the second one asks for another name, which is never created.
        prueba::escribir(audio(QStringLiteral("texto.mp3")), "esto no es sonido\n");
        const QString ruta = audio(nombre);
        const auto onda = esperar(ruta);
        QVERIFY(onda);
        QVERIFY(onda->vacia());
        // A failure is told apart from a waveform still on its way, and nothing is written.
        QVERIFY(m_ondas->fallo(ruta));
        QVERIFY(!QFileInfo::exists(archivoDe(ruta)));
        // The failure is remembered: asking again answers at once with the empty waveform and
        // starts no new job.
        QCOMPARE(m_ondas->de(ruta), std::optional<OndaBandas>(OndaBandas()));
        QCOMPARE(m_ondas->enCurso(), 0);
    }

    void nombreArchivo_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("nombre");
        // Fixed for good: a change would lose every waveform already kept.
        QTest::newRow("ascii") << QStringLiteral("/a.mp3") << QStringLiteral("2b32f8f5-6.onda3");
        QTest::newRow("utf-8") << QStringLiteral("/m\u00fasica/\u00f1.mp3") << QStringLiteral("704e611d-15.onda3");
    }
    void nombreArchivo()
    {
        // The name depends on the path's text alone, so these files need not exist.
        QFETCH(QString, ruta);
        QFETCH(QString, nombre);
        QCOMPARE(Ondas::nombreArchivo(ruta), nombre);
    }

    void bytesEnOrdenLittleEndian()
    {
        OndaBandas o;
        o.bajos = {0.5f};
        o.medios = {0.25f};
        o.agudos = {1.0f};
        const QByteArray b = Ondas::aBytes(o);
        // Low, mid, high: 0.5 is 3f000000, 0.25 is 3e800000 and 1.0 is 3f800000, each written with
        // its lowest byte first.
        QCOMPARE(b, QByteArray::fromHex("0000003f0000803e0000803f"));
        // One value per band is too short to be a file of its own.
        QVERIFY(!Ondas::deBytes(b));
        // Two values a band, 24 bytes, are enough to be read back, and 0 and 1 are both inside the
        // accepted range.
        o.bajos << 0.0f;
        o.medios << 0.0f;
        o.agudos << 0.0f;
        QCOMPARE(Ondas::deBytes(Ondas::aBytes(o)), std::optional<OndaBandas>(o));
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so its moc output has to
// be included after it.
VRLN_TEST_MAIN(TstOndas)
#include "tst_ondas.moc"
