// The player over Qt Multimedia itself: real files, decoded and played on the test's audio
// output (the headless run gives a PulseAudio null sink).

#include "base/anotar.h"
#include "player/mediosqt.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/notas.h"
#include "support/plazos.h"
#include "support/temas.h"
#include "vecinos_reales.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <tuple>

namespace {

// A mono 16-bit WAV of a sine tone.
bool escribirWav(const QString& ruta, double segundos)
{
    constexpr int frecuencia = 44100;
    const auto muestras = static_cast<quint32>(segundos * frecuencia);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    const quint32 datos = muestras * 2;
    s.writeRawData("RIFF", 4);
    s << quint32(36 + datos);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(frecuencia) << quint32(frecuencia * 2) << quint16(2)
      << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(datos);
    for (quint32 i = 0; i < muestras; ++i)
        s << qint16(std::lround(8000 * std::sin(2 * M_PI * 440 * i / frecuencia)));
    return s.status() == QDataStream::Ok;
}

// An MP3 of a tone, `segundos` long, made by ffmpeg; the error when it could not be made.
QString escribirMp3(const QString& ffmpeg, const QString& ruta, int segundos, int frecuencia)
{
    QProcess p;
    p.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=%1:duration=%2").arg(frecuencia).arg(segundos),
                     QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                     QStringLiteral("128k"), ruta});
    if (!p.waitForFinished(prueba::kPlazoCuelgue) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError()) + p.errorString();
    return {};
}

// Where the back end itself says the main player is, apart from the program's clock.
double posicionReal(Reproductor& r)
{
    auto* m = dynamic_cast<MedioQt*>(&r.av());
    return m ? static_cast<double>(m->reproductor()->position()) / 1000.0 : -1.0;
}

} // namespace

class TstReproductorReal : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarConNucleo> m_hogar;
    QTemporaryDir m_dir;
    QHash<QString, QUrl> m_archivos;
    Tema m_a = prueba::tema(Origen::pool, QStringLiteral("a"), QStringLiteral("Tono A"));
    Tema m_b = prueba::tema(Origen::pool, QStringLiteral("b"), QStringLiteral("Tono B"));
    Tema m_roto = prueba::tema(Origen::pool, QStringLiteral("roto"), QStringLiteral("Roto"));
    Tema m_largo = prueba::tema(Origen::pool, QStringLiteral("largo"), QStringLiteral("Largo"));
    Tema m_entrante = prueba::tema(Origen::pool, QStringLiteral("entrante"), QStringLiteral("Entrante"));
    QString m_sinMp3;

    VecinosDeArchivos m_vecinos{m_archivos};

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(escribirWav(m_dir.filePath(QStringLiteral("a.wav")), 2.0));
        QVERIFY(escribirWav(m_dir.filePath(QStringLiteral("b.wav")), 0.6));
        QFile roto(m_dir.filePath(QStringLiteral("roto.mp3")));
        QVERIFY(roto.open(QIODevice::WriteOnly));
        QByteArray basura(8000, '\0');
        for (int i = 0; i < basura.size(); ++i)
            basura[i] = static_cast<char>((i * 7919) % 251);
        roto.write(basura);
        roto.close();
        m_archivos.insert(m_a.clave(), QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("a.wav"))));
        m_archivos.insert(m_b.clave(), QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("b.wav"))));
        m_archivos.insert(m_roto.clave(), QUrl::fromLocalFile(roto.fileName()));
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty()) {
            m_sinMp3 = QStringLiteral("ffmpeg is not installed");
            return;
        }
        for (const auto& [t, segundos, frecuencia] : {std::tuple{m_largo, 40, 330}, std::tuple{m_entrante, 12, 550}}) {
            const QString ruta = m_dir.filePath(t.id + QStringLiteral(".mp3"));
            const QString error = escribirMp3(ffmpeg, ruta, segundos, frecuencia);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            m_archivos.insert(t.clave(), QUrl::fromLocalFile(ruta));
        }
    }
    void init() { m_hogar = std::make_unique<HogarConNucleo>(); }
    void cleanup() { m_hogar.reset(); }

    void suenaHastaElFinal()
    {
        Tiempo tiempo;
        Reproductor r(FabricaMedios::delPrograma(), m_vecinos, nullptr, tiempo);
        QSignalSpy sonando(&r, &Reproductor::sonandoChanged);
        r.tocar(m_a, QList<Tema>{m_a});
        QVERIFY(r.sonando());
        QTRY_VERIFY(tiempo.posicion() > 0.2);
        QTRY_VERIFY(!r.sonando());
        QCOMPARE(sonando.count(), 2);
        // The length came from the file itself.
        QVERIFY(std::abs(tiempo.duracion() - 2.0) < 0.1);
        QCOMPARE(r.actual(), m_a);
    }

    // A file that cannot be decoded stops the player; the next request plays.
    void archivoRotoNoAtasca()
    {
        Tiempo tiempo;
        Reproductor r(FabricaMedios::delPrograma(), m_vecinos, nullptr, tiempo);
        r.tocar(m_roto);
        QVERIFY(!r.cargando());
        QTRY_VERIFY(!r.sonando());
        QCOMPARE(r.error(), std::nullopt);
        QStringList registro;
        fijarDestinoAnotar([&](const QString& linea) { registro << linea; });
        r.tocar(m_b);
        QVERIFY(r.sonando());
        // It plays to its end: no failure on the way, and the length read from the file.
        QTRY_VERIFY(!r.sonando());
        fijarDestinoAnotar(nullptr);
        QCOMPARE(registro.filter(QStringLiteral("No sonó")), QStringList());
        QVERIFY(std::abs(tiempo.duracion() - 0.6) < 0.1);
    }

    void siguienteDesdeLaPrecarga()
    {
        Tiempo tiempo;
        Reproductor r(FabricaMedios::delPrograma(), m_vecinos, nullptr, tiempo);
        QSignalSpy cambioAv(&r, &Reproductor::avChanged);
        r.tocar(m_a, QList<Tema>{m_a, m_b});
        QCOMPARE(r.temaPrecargado(), m_b);
        QTRY_VERIFY(r.av2().listo());
        QTRY_COMPARE(r.actual(), m_b);
        // It came from the preloaded player, not from a new load.
        QCOMPARE(cambioAv.count(), 1);
        QVERIFY(r.sonando());
        QTRY_VERIFY(!r.sonando());
    }

    // A drag of the seek slider sends ten places in a burst, again and again: each time the back end
    // goes on playing from the last one.
    void arrastrarNoAtasca()
    {
        if (!m_sinMp3.isEmpty())
            QSKIP(qPrintable(m_sinMp3));
        Tiempo tiempo;
        Reproductor r(FabricaMedios::delPrograma(), m_vecinos, nullptr, tiempo);
        r.tocar(m_largo, QList<Tema>{m_largo});
        QTRY_VERIFY(posicionReal(r) > 0.3);
        for (int vuelta = 0; vuelta < 6; ++vuelta) {
            // Forwards and backwards in turn, so that the last place is not the farthest.
            const double desde = 4.0 + vuelta * 4.0;
            const double paso = vuelta % 2 ? -0.35 : 0.35;
            double ultimo = 0;
            for (int i = 0; i < 10; ++i) {
                ultimo = desde + i * paso;
                r.ir(ultimo);
                QTest::qWait(25 + (i % 3) * 20);
            }
            QVERIFY(r.sonando());
            // The clock shows the last place at once, and the back end plays on from there.
            QVERIFY2(std::abs(tiempo.posicion() - ultimo) < 0.3, qPrintable(QString::number(tiempo.posicion())));
            QTRY_VERIFY2(posicionReal(r) > ultimo + 0.6, qPrintable(QString::number(posicionReal(r))));
            QVERIFY2(posicionReal(r) < ultimo + 4.0, qPrintable(QString::number(posicionReal(r))));
        }
    }

    // Through a crossfade and after it, the clock follows the incoming track as it plays.
    void relojDuranteYTrasElFundido()
    {
        if (!m_sinMp3.isEmpty())
            QSKIP(qPrintable(m_sinMp3));
        m_vecinos.setFundido(3.0);
        const auto sinFundido = qScopeGuard([this] { m_vecinos.setFundido(0.0); });
        Tiempo tiempo;
        Reproductor r(FabricaMedios::delPrograma(), m_vecinos, nullptr, tiempo);
        r.tocar(m_largo, QList<Tema>{m_largo, m_entrante});
        QTRY_VERIFY(r.av2().listo() && posicionReal(r) > 0.3);
        // Near the end, so the fade comes soon.
        r.ir(34.0);
        QTRY_COMPARE(r.actual(), std::optional<Tema>(m_entrante));
        QElapsedTimer desde;
        desde.start();
        QStringList vistos;
        double antes = -1;
        // During the three seconds of the fade and three more.
        while (desde.elapsed() < 6'000) {
            QTest::qWait(300);
            const double transcurrido = static_cast<double>(desde.elapsed()) / 1000.0;
            const double ahora = tiempo.posicion();
            vistos << QString::number(transcurrido, 'f', 2) + u'=' + QString::number(ahora, 'f', 2);
            // The clock moves on ticks a quarter of a second apart: never back, never far from the time gone by.
            QVERIFY2(ahora >= antes, qPrintable(vistos.join(u' ')));
            QVERIFY2(std::abs(ahora - transcurrido) < 1.0, qPrintable(vistos.join(u' ')));
            antes = ahora;
        }
        QVERIFY2(antes > 5.0, qPrintable(vistos.join(u' ')));
        QVERIFY(r.sonando());
    }

    void preEscuchaEnUnaSalidaEscogida()
    {
        const QList<Salida> salidas = PreEscucha::salidas();
        if (salidas.isEmpty())
            QSKIP("no audio output in this environment");
        Tiempo tiempo;
        Reproductor r(FabricaMedios::delPrograma(), m_vecinos, nullptr, tiempo);
        Avisos avisos;
        NotasVistas vistas(avisos);
        const QStringList& notas = vistas.notas;
        PreEscucha p(FabricaMedios::delPrograma(), r, m_vecinos, avisos);
        p.setSalida(salidas.first().uid);
        QCOMPARE(p.nombreSalida(), salidas.first().nombre);
        p.escuchar(m_a);
        QVERIFY(p.sonando());
        QTRY_VERIFY(!p.sonando());
        QVERIFY(notas.isEmpty());
        // A device that is not there: told, and nothing plays.
        p.setSalida(QStringLiteral("no-existe"));
        p.escuchar(m_a);
        QVERIFY(!p.sonando());
        QCOMPARE(notas.size(), 1);
    }
};

VRLN_TEST_MAIN(TstReproductorReal)
#include "tst_reproductor_real.moc"
