#include "base/prioridadociosa.h"
#include "base/sql.h"
#include "console/lectoraudio.h"
#include "energy/analizadoraparte.h"
#include "energy/medicionenergia.h"
#include "energy/medidorenonda.h"
#include "support/archivos_prueba.h"
#include "support/energia_ffmpeg.h"
#include "support/entorno.h"
#include "support/hilos_ociosos.h"

#include "../console/audio_prueba.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

QString inicioTexto(double duracion)
{
    return QString::asprintf("%.2f", Energia::inicioVentana(duracion));
}

QList<double> valores(const QString& texto, const QString& clave)
{
    QList<double> r;
    for (const QString& linea : texto.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype i = linea.indexOf(clave);
        if (i < 0)
            continue;
        bool ok = false;
        const double v = linea.mid(i + clave.size()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(v))
            r << v;
    }
    return r;
}

std::optional<double> ultimo(const QString& texto, const QString& patron)
{
    std::optional<double> r;
    auto it = QRegularExpression(patron).globalMatch(texto);
    while (it.hasNext()) {
        bool ok = false;
        const double v = it.next().captured(1).toDouble(&ok);
        r = ok ? std::optional<double>(v) : std::nullopt;
    }
    return r;
}

// The measurement as ffmpeg's two runs give it, read as the program once read them.
std::optional<MedidaEnergia> porFfmpeg(const QString& archivo, double duracion)
{
    const QString inicio = inicioTexto(duracion);
    const auto [salida1, error1] = prueba::corridaEnergia(archivo, inicio, prueba::cadenaEnergia1());
    const QList<double> flux = valores(salida1, QStringLiteral("aspectralstats.1.flux="));
    const QList<double> centroide = valores(salida1, QStringLiteral("aspectralstats.1.centroid="));
    const auto crest = ultimo(error1, QStringLiteral("Crest factor:\\s+([\\d.]+)"));
    const auto lufs = ultimo(error1, QStringLiteral("I:\\s+(-?[\\d.]+) LUFS"));
    if (flux.isEmpty() || centroide.isEmpty() || !crest || !lufs || *lufs < -50)
        return std::nullopt;
    const double d = -14 - *lufs;
    const double ganancia = d < 20 ? std::pow(10.0, std::max(d, -20.0) / 20) : 10.0;
    QList<double> bajos;
    for (const double db : valores(prueba::corridaEnergia(archivo, inicio, prueba::cadenaEnergia2()).first, QStringLiteral("RMS_level=")))
        bajos << std::pow(10.0, db / 20);
    if (bajos.size() < 20)
        return std::nullopt;
    std::sort(bajos.begin(), bajos.end());
    const auto n = bajos.size();
    double sf = 0;
    for (const double v : flux)
        sf += v * ganancia;
    double sc = 0;
    for (const double v : centroide)
        sc += v;
    return MedidaEnergia{*lufs, sf / flux.size(), sc / centroide.size(), *crest,
                         (bajos.at(qsizetype(0.9 * n)) - bajos.at(qsizetype(0.1 * n))) * ganancia};
}

// Kick, bass and noise: stereo with a little difference between the sides.
QString mezcla(double nivel, int segundos, int frecuencia = 44100)
{
    const QString canal = QStringLiteral("%1*(0.6*sin(2*PI*55*t)*exp(-20*mod(t,0.5))+0.3*sin(2*PI*%2*t)+0.08*(random(%3)-0.5))");
    return QStringLiteral("aevalsrc=exprs='%1|%2':s=%3:d=%4")
        .arg(canal.arg(nivel).arg(82).arg(0), canal.arg(nivel).arg(98).arg(1))
        .arg(frecuencia)
        .arg(segundos);
}

// A measurement against ffmpeg's: features within what printing and the decoders allow.
void comparar(const MedicionEnergia& m, const std::optional<MedidaEnergia>& referencia, const QString& cual)
{
    if (!referencia) {
        QVERIFY2(m.estado == MedicionEnergia::Estado::sinMedida, qPrintable(cual));
        return;
    }
    QVERIFY2(m.estado == MedicionEnergia::Estado::medida && m.medida, qPrintable(cual));
    const MedidaEnergia& a = *m.medida;
    const MedidaEnergia& r = *referencia;
    const auto cerca = [](double x, double y, double relativa) { return std::abs(x - y) <= relativa * std::abs(y); };
    const QString detalle = cual + QStringLiteral(": lufs %1/%2 flux %3/%4 centroid %5/%6 crest %7/%8 bajo %9/%10")
                                .arg(a.lufs).arg(r.lufs).arg(a.flux).arg(r.flux).arg(a.centroid).arg(r.centroid)
                                .arg(a.crest).arg(r.crest).arg(a.bajo).arg(r.bajo);
    // ffmpeg prints the loudness to a tenth.
    QVERIFY2(std::abs(a.lufs - r.lufs) <= 0.1, qPrintable(detalle));
    QVERIFY2(cerca(a.flux, r.flux, 0.01), qPrintable(detalle));
    QVERIFY2(cerca(a.centroid, r.centroid, 0.01), qPrintable(detalle));
    QVERIFY2(cerca(a.crest, r.crest, 0.01), qPrintable(detalle));
    QVERIFY2(cerca(a.bajo, r.bajo, 0.03), qPrintable(detalle));
    // The fixtures carry random noise, so a score may land right at a level's edge: with the features
    // this close the two levels are the same, or neighbours across that edge.
    const int nivelA = Energia::nivel(Energia::z(a), 128);
    const int nivelR = Energia::nivel(Energia::z(r), 128);
    QVERIFY2(std::abs(nivelA - nivelR) <= 1,
             qPrintable(cual + QStringLiteral(": nivel %1/%2 z %3/%4").arg(nivelA).arg(nivelR).arg(Energia::z(a)).arg(Energia::z(r))));
}

} // namespace

class TstMedicionEnergia : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    // Files every row of a case reads alone, made once.
    QTemporaryDir m_comunes;

    QString en(const QString& nombre) const { return m_hogar->en(QStringLiteral("m/") + nombre); }

    // A 70 s file of the mix at `nivel`, scaled from the mix at full level. Generating the mix sample
    // by sample is most of what a file costs, so that is done once per rate; the mix is linear in its
    // level, and kept as floats, so the scaled copy is the mix at that level.
    bool deLaMezcla(const QString& salida, double nivel, const QStringList& opciones, int frecuencia = 44100,
                    const QStringList& antes = {})
    {
        const QString base = m_comunes.filePath(QStringLiteral("mezcla-%1.wav").arg(frecuencia));
        if (!QFileInfo::exists(base)
            && !prueba::sonido(base, mezcla(1, 70, frecuencia), {QStringLiteral("-c:a"), QStringLiteral("pcm_f32le")}))
            return false;
        return prueba::ffmpeg(antes + QStringList{QStringLiteral("-i"), base, QStringLiteral("-af"),
                                                  QStringLiteral("volume=%1").arg(nivel)}
                                  + opciones,
                              salida);
    }

private Q_SLOTS:
    void init() { m_hogar = std::make_unique<HogarTemporal>(); }
    void cleanup() { m_hogar.reset(); }

    void nivelComoSql_data()
    {
        QTest::addColumn<std::optional<double>>("bpm");
        QTest::newRow("sin tempo") << std::optional<double>();
        for (const double b : {0.0, 60.0, 130.0, 180.0, 200.0})
            QTest::newRow(qPrintable(QString::number(b))) << std::optional<double>(b);
    }
    void nivelComoSql()
    {
        QFETCH(std::optional<double>, bpm);
        auto db = BaseSQL::abrir(m_hogar->en(QStringLiteral("n.sqlite")));
        QVERIFY(db);
        Sentencia s(*db, (QStringLiteral("SELECT ") + Energia::sqlNivel(QStringLiteral("?1"), QStringLiteral("?2"))).toUtf8());
        QVERIFY(s.ok());
        QSet<int> niveles;
        for (double z = -4.0; z <= 4.0; z += 0.05) {
            s.reiniciar();
            s.enlazar(1, z);
            if (bpm)
                s.enlazar(2, *bpm);
            else
                s.enlazarNulo(2);
            QVERIFY(s.paso());
            const int esperado = Energia::nivel(z, bpm.value_or(0));
            QVERIFY2(s.entero(0) == esperado, qPrintable(QStringLiteral("z %1: %2 / %3").arg(z).arg(s.entero(0)).arg(esperado)));
            niveles.insert(esperado);
        }
        // Every level is reached over the grid.
        QCOMPARE(niveles.size(), 10);
        s.reiniciar();
        s.enlazarNulo(1);
        s.enlazar(2, 130.0);
        QVERIFY(s.paso());
        QCOMPARE(s.entero(0), 0);
    }

    void nivel_data()
    {
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<int>("nivel");
        QTest::newRow("medio a 130") << 0.0 << 130.0 << 6;
        QTest::newRow("arriba") << 3.9 << 200.0 << 10;
        QTest::newRow("abajo") << -3.9 << 60.0 << 1;
        QTest::newRow("180 suma todo") << 0.0 << 180.0 << 7;
        QTest::newRow("80 resta todo") << 0.0 << 80.0 << 6;
        QTest::newRow("sin tempo") << 0.0 << 0.0 << 6;
    }
    void nivel()
    {
        QFETCH(double, z);
        QFETCH(double, bpm);
        QFETCH(int, nivel);
        QCOMPARE(Energia::nivel(z, bpm), nivel);
    }

    void ventana_data()
    {
        QTest::addColumn<double>("duracion");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("200 s") << 200.0 << QStringLiteral("70.00");
        QTest::newRow("60 s") << 60.0 << QStringLiteral("0.00");
        QTest::newRow("45 s") << 45.0 << QStringLiteral("0.00");
        QTest::newRow("sin largo") << 0.0 << QStringLiteral("0.00");
        QTest::newRow("61 s") << 61.0 << QStringLiteral("0.50");
        QTest::newRow("3601.237 s") << 3601.237 << QStringLiteral("1770.62");
    }
    void ventana()
    {
        QFETCH(double, duracion);
        QFETCH(QString, inicio);
        QCOMPARE(inicioTexto(duracion), inicio);
    }

    // Every fixture measured in-process and by ffmpeg's own filters over the same window. The long ones
    // last 70 s: just past the minute, so the window still starts inside the file (at 5 s), and no more
    // sound is made and decoded than that takes.
    void comoFfmpeg_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<bool>("medible");
        QTest::newRow("mp3 fuerte") << QStringLiteral("fuerte.mp3") << 70.0 << true;
        QTest::newRow("mp3 suave, largo del contenedor") << QStringLiteral("suave.mp3") << 0.0 << true;
        QTest::newRow("wav mono 45 s") << QStringLiteral("mono.wav") << 45.0 << true;
        QTest::newRow("flac 48 kHz") << QStringLiteral("alta.flac") << 70.0 << true;
        QTest::newRow("mp4 con video") << QStringLiteral("video.mp4") << 0.0 << true;
        QTest::newRow("dañado en medio") << QStringLiteral("danado.mp3") << 70.0 << true;
        QTest::newRow("-60 LUFS") << QStringLiteral("silencio.mp3") << 70.0 << false;
        QTest::newRow("0.3 s") << QStringLiteral("corto.wav") << 0.3 << false;
    }
    void comoFfmpeg()
    {
        QFETCH(QString, nombre);
        QFETCH(double, duracion);
        QFETCH(bool, medible);
        const QString f = en(nombre);
        const QStringList mp3{QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("320k")};
        if (nombre == QStringLiteral("fuerte.mp3")) {
            QVERIFY(deLaMezcla(f, 0.9, mp3));
        } else if (nombre == QStringLiteral("suave.mp3")) {
            QVERIFY(deLaMezcla(f, 0.15, mp3));
        } else if (nombre == QStringLiteral("mono.wav")) {
            QVERIFY(QDir().mkpath(QFileInfo(f).absolutePath()));
            QProcess sox;
            sox.start(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                                              QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), f, QStringLiteral("synth"),
                                              QStringLiteral("45"), QStringLiteral("pinknoise"), QStringLiteral("vol"), QStringLiteral("0.5")});
            QVERIFY(sox.waitForFinished(60'000) && sox.exitCode() == 0);
        } else if (nombre == QStringLiteral("alta.flac")) {
            QVERIFY(deLaMezcla(f, 0.7, {QStringLiteral("-c:a"), QStringLiteral("flac")}, 48000));
        } else if (nombre == QStringLiteral("video.mp4")) {
            // Five frames a second: a video stream to read past, no more pictures than that takes.
            QVERIFY(deLaMezcla(f, 0.5,
                               {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                                QStringLiteral("-shortest")},
                               44100,
                               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("testsrc=s=160x120:r=5:d=70")}));
        } else if (nombre == QStringLiteral("danado.mp3")) {
            QVERIFY(deLaMezcla(f, 0.6, mp3));
            QFile a(f);
            QVERIFY(a.open(QIODevice::ReadWrite));
            // Garbage inside the window.
            a.seek(a.size() / 2);
            a.write(QByteArray(64 * 1024, '\x5a'));
        } else if (nombre == QStringLiteral("silencio.mp3")) {
            QVERIFY(deLaMezcla(f, 0.0009, mp3));
        } else {
            QVERIFY(prueba::sonido(f, mezcla(0.8, 1).replace(QStringLiteral(":d=1"), QStringLiteral(":d=0.3")),
                                   {QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")}));
        }

        const auto referencia = porFfmpeg(f, duracion > 0 ? duracion : 0);
        QCOMPARE(referencia.has_value(), medible);
        // By itself, and riding on the decode of the waveform, which must come out as it does alone.
        MedidorEnOnda medidor(f, duracion);
        const auto onda = Ondas::calcular(f, nullptr, &medidor);
        QCOMPARE(onda.has_value(), LectorAudio().abrir(f));
        QVERIFY(onda == Ondas::calcular(f));
        const MedicionEnergia m = Energia::medir(f, duracion);
        comparar(m, referencia, QStringLiteral("sola"));
        if (QTest::currentTestFailed())
            return;
        comparar(medidor.resultado(), referencia, QStringLiteral("con la onda"));
    }

    // Fed on a thread of its own, in chunks of any size and more of them than wait at a time, the
    // analyser reads exactly what it reads fed directly.
    void analizadorAparte_data()
    {
        QTest::addColumn<qint64>("trozo");
        // Whether the threads' class is checked too: at the scheduler's idle class the work gets no
        // processor while the machine is busy, so only one row, with few chunks, runs there.
        QTest::addColumn<bool>("delSistema");
        QTest::newRow("un segundo") << qint64(44100) << true;
        QTest::newRow("mil") << qint64(1000) << false;
        QTest::newRow("siete") << qint64(7) << false;
        QTest::newRow("todo de una vez") << qint64(10 * 44100) << false;
    }
    void analizadorAparte()
    {
        QFETCH(qint64, trozo);
        QFETCH(bool, delSistema);
        std::optional<prueba::PrioridadDelSistema> clase;
        if (delSistema)
            clase.emplace();
        const auto ociosos = [delSistema](int hilos) { return !delSistema || prueba::hilosOciosos() == hilos; };
        std::vector<float> sonido(10 * 44100);
        quint32 azar = 12345;
        for (size_t i = 0; i < sonido.size(); ++i) {
            azar = azar * 1664525u + 1013904223u;
            const double t = double(i) / 44100;
            sonido[i] = float(0.5 * std::sin(2 * M_PI * 55 * t) * std::exp(-20 * std::fmod(t, 0.5))
                              + 0.1 * (double(azar >> 8) / double(1 << 24) - 0.5));
        }
        AnalizadorEnergia directo;
        directo.anadir(sonido.data(), qint64(sonido.size()));
        // Fed from a decoding pool's thread: its helper runs at the same idle priority, and is gone
        // once the analysis is over.
        const PrioridadOciosa ociosa;
        QVERIFY(ociosos(1));
        QStringList ayudante;
        AnalizadorAparte aparte;
        for (qint64 i = 0; i < qint64(sonido.size()); i += trozo) {
            aparte.anadir(sonido.data() + i, std::min<qint64>(trozo, qint64(sonido.size()) - i));
            if (i == 0 && delSistema) {
                QVERIFY(ociosos(2));
                // The class is checked. At it this thread and the helper get no processor while the
                // machine is busy, and every chunk handed over waits for them: back in the normal
                // class, the analysis waits for the work and not for the machine.
                ayudante = prueba::despertarOciosos();
                QCOMPARE(ayudante.size(), 1);
            }
        }
        const AnalizadorEnergia::Crudo a = aparte.terminar().crudo();
        // The helper is gone once the analysis is over. A joined thread can stay in the kernel's table
        // a moment after the join returns.
        for (const QString& hilo : std::as_const(ayudante))
            QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/self/task/") + hilo));
        const AnalizadorEnergia::Crudo d = directo.crudo();
        QVERIFY(d.ventanas > 400);
        QCOMPARE(a.ventanas, d.ventanas);
        QCOMPARE(a.lufs, d.lufs);
        QCOMPARE(a.fluxMedio, d.fluxMedio);
        QCOMPARE(a.centroideMedio, d.centroideMedio);
        QCOMPARE(a.crest, d.crest);
        QCOMPARE(a.bajos, d.bajos);
        QVERIFY(aparte.terminar().resultado().has_value());
    }

    void fallosPasajeros_data()
    {
        QTest::addColumn<bool>("conOnda");
        QTest::newRow("sola") << false;
        QTest::newRow("con la onda") << true;
    }
    void fallosPasajeros()
    {
        QFETCH(bool, conOnda);
        const auto medir = [conOnda](const QString& ruta, double duracion, const std::atomic_bool* parar = nullptr) {
            if (!conOnda)
                return Energia::medir(ruta, duracion, parar);
            MedidorEnOnda medidor(ruta, duracion, parar);
            Ondas::calcular(ruta, parar, &medidor);
            return medidor.resultado();
        };
        // Missing, stopped before it starts: nothing final, tried again next time.
        QCOMPARE(medir(en(QStringLiteral("no.mp3")), 100).estado, MedicionEnergia::Estado::fallo);
        const QString f = en(QStringLiteral("p.mp3"));
        QVERIFY(prueba::sonido(f, mezcla(0.5, 5), {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}));
        const std::atomic_bool parar{true};
        QCOMPARE(medir(f, 5, &parar).estado, MedicionEnergia::Estado::fallo);
        // A file that holds no sound at all is final.
        prueba::escribir(en(QStringLiteral("texto.mp3")), "sin sonido");
        QCOMPARE(medir(en(QStringLiteral("texto.mp3")), 0).estado, MedicionEnergia::Estado::sinMedida);
    }

    // A stop in the middle of the waveform's decode: the waveform is dropped, and the measurement
    // stands only when its window was read through before it.
    void paradaEnLaOnda_data()
    {
        QTest::addColumn<int>("lecturas");
        QTest::addColumn<MedicionEnergia::Estado>("estado");
        // 70 s in chunks of 1 s, the window from 5 to 65 s.
        QTest::newRow("antes de la ventana") << 3 << MedicionEnergia::Estado::fallo;
        QTest::newRow("dentro de la ventana") << 35 << MedicionEnergia::Estado::fallo;
        QTest::newRow("tras la ventana") << 66 << MedicionEnergia::Estado::medida;
    }
    void paradaEnLaOnda()
    {
        QFETCH(int, lecturas);
        QFETCH(MedicionEnergia::Estado, estado);
        const QString f = m_comunes.filePath(QStringLiteral("parada.mp3"));
        if (!QFileInfo::exists(f))
            QVERIFY(deLaMezcla(f, 0.5, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}));
        std::atomic_bool parar{false};
        MedidorEnOnda medidor(f, 70, &parar);
        // Raises the stop once it has seen `lecturas` reads.
        struct Cortar final : OyenteOnda
        {
            MedidorEnOnda& medidor;
            std::atomic_bool& parar;
            int quedan;
            Cortar(MedidorEnOnda& m, std::atomic_bool& p, int n) : medidor(m), parar(p), quedan(n) {}
            void abierto(LectorAudio& lector) override { medidor.abierto(lector); }
            void leido(const LectorAudio& lector, qint64 frames) override
            {
                medidor.leido(lector, frames);
                if (--quedan == 0)
                    parar.store(true);
            }
        } cortar(medidor, parar, lecturas);
        QVERIFY(!Ondas::calcular(f, &parar, &cortar));
        QCOMPARE(medidor.resultado().estado, estado);
    }
};

VRLN_TEST_MAIN(TstMedicionEnergia)
#include "tst_medicionenergia.moc"
