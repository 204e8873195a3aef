// The player over Qt Multimedia itself: real files, decoded and played on the test's audio
// output (the headless run gives a PulseAudio null sink).

#include "base/anotar.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/notas.h"
#include "support/temas.h"
#include "vecinos_reales.h"

#include <QDataStream>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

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
        QTRY_VERIFY_WITH_TIMEOUT(tiempo.posicion() > 0.2, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!r.sonando(), 10'000);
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
        QTRY_VERIFY_WITH_TIMEOUT(!r.sonando(), 10'000);
        QCOMPARE(r.error(), std::nullopt);
        QStringList registro;
        fijarDestinoAnotar([&](const QString& linea) { registro << linea; });
        r.tocar(m_b);
        QVERIFY(r.sonando());
        // It plays to its end: no failure on the way, and the length read from the file.
        QTRY_VERIFY_WITH_TIMEOUT(!r.sonando(), 10'000);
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
        QTRY_VERIFY_WITH_TIMEOUT(r.av2().listo(), 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(r.actual(), m_b, 10'000);
        // It came from the preloaded player, not from a new load.
        QCOMPARE(cambioAv.count(), 1);
        QVERIFY(r.sonando());
        QTRY_VERIFY_WITH_TIMEOUT(!r.sonando(), 10'000);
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
        QTRY_VERIFY_WITH_TIMEOUT(!p.sonando(), 10'000);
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
