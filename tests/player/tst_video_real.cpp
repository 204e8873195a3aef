// The player's picture over Qt Multimedia itself: short video files made by ffmpeg for the run,
// played through the program's player and drawn by the panel, including after the preloaded next
// video takes over the player.

#include "base/anotar.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vistas/capavideo.h"
#include "player/vistas/cuadrovideo.h"
#include "player/vistas/vistasvideo.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/interfaz_prueba.h"
#include "support/plazos.h"
#include "support/temas.h"
#include "vecinos_reales.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One second of a test pattern with a tone, small.
QString generar(const QString& ffmpeg, const QString& ruta, const QString& patron, int frecuencia)
{
    // An empty result means the file was made; otherwise the text holds what ffmpeg wrote to its
    // error output plus the process error.
    QProcess p;
    // Two lavfi inputs, picture and tone, go into one file; -shortest ends it with the shorter of
    // the two.
    p.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     patron + QStringLiteral("=duration=1:size=160x120:rate=25"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=%1:duration=1").arg(frecuencia), QStringLiteral("-c:v"),
                     QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"),
                     QStringLiteral("-shortest"), ruta});
    // A false wait covers a program that never started as well as one that ran past the deadline,
    // so the exit status and code count only after a real finish.
    if (!p.waitForFinished(prueba::kPlazoCuelgue) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError()) + p.errorString();
    return {};
}

// Looks at every fourth pixel both ways and stops at the first whose HSV value, from 0 to 255, is
// above 40. That value is brightness, so grey or white passes too, while a black or empty image
// gives false.
bool hayColor(const QImage& img)
{
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4)
            if (img.pixelColor(x, y).value() > 40)
                return true;
    return false;
}

} // namespace

class TstVideoReal : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<InterfazPrueba> m_nucleo;
    QTemporaryDir m_dir;
    // Must be declared before m_vecinos, which keeps a reference to this table and not a copy.
    QHash<QString, QUrl> m_archivos;
    Tema m_a = video(QStringLiteral("a"));
    Tema m_b = video(QStringLiteral("b"));

    // The one-second length matches the clips that generar() makes.
    static Tema video(const QString& id)
    {
        Tema t = prueba::tema(Origen::zenobra, id, QStringLiteral("Prueba ") + id, QStringLiteral("ffmpeg"), {},
                              QStringLiteral("mkv"));
        t.esVideo = true;
        t.duracion = 1;
        return t;
    }

    VecinosDeArchivos m_vecinos{m_archivos};

private Q_SLOTS:
    void initTestCase()
    {
        // Without ffmpeg the whole run fails here instead of skipping, as no test could have a
        // clip to play.
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg is part of the development packages");
        QVERIFY(m_dir.isValid());
        const QString a = m_dir.filePath(QStringLiteral("a.mkv"));
        const QString b = m_dir.filePath(QStringLiteral("b.mkv"));
        const QString errorA = generar(ffmpeg, a, QStringLiteral("testsrc"), 440);
        QVERIFY2(errorA.isEmpty(), qPrintable(errorA));
        const QString errorB = generar(ffmpeg, b, QStringLiteral("testsrc2"), 660);
        QVERIFY2(errorB.isEmpty(), qPrintable(errorB));
        m_archivos.insert(m_a.clave(), QUrl::fromLocalFile(a));
        m_archivos.insert(m_b.clave(), QUrl::fromLocalFile(b));
    }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
    }
    void cleanup()
    {
        // The log destination set by the test holds a reference to a local list. A failed check or
        // a skip leaves the test early, so it is detached here, which runs in either case.
        fijarDestinoAnotar(nullptr);
        // Torn down in the reverse order of init(): the interface goes before the home it was
        // created in.
        m_nucleo.reset();
        m_hogar.reset();
    }

    void sePuedeVerYSigueAlPrecargado()
    {
        QStringList registro;
        fijarDestinoAnotar([&](const QString& linea) { registro << linea; });
        Tiempo tiempo;
        // The panel and the frame object refer to this player, so it is declared before them and
        // destroyed after them.
        Reproductor r(FabricaMedios::delPrograma(), m_vecinos, nullptr, tiempo);
        CuadroVideo cv(r);
        PanelVideo panel(r, cv);
        panel.resize(480, 360);
        panel.show();
        // Frames are counted and the panel is grabbed later, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        FuenteVideo& fuente = panel.capa()->fuente();
        QSignalSpy cambioAv(&r, &Reproductor::avChanged);

        // The list holds both clips, which makes the second the next one to preload.
        r.tocar(m_a, QList<Tema>{m_a, m_b});
        QVERIFY(r.sonando());
        QCoreApplication::processEvents();
        QVERIFY(panel.isVisible());
        // The wait also ends on a logged playback failure, so a back end that cannot play the clip
        // doesn't use up the whole deadline.
        const bool algo = QTest::qWaitFor(
            [&] { return fuente.cuadros() > 0 || !registro.filter(QStringLiteral("No sonó")).isEmpty(); }, prueba::kPlazoCuelgue);
        // No frame has two outcomes: a logged failure skips the test as a limit of this
        // environment, while silence fails it, because playback seemed to go well and nothing was
        // drawn.
        if (!algo || fuente.cuadros() == 0) {
            const QStringList fallos = registro.filter(QStringLiteral("No sonó"));
            if (!fallos.isEmpty())
                QSKIP(qPrintable(QStringLiteral("this back end cannot play the video: ") + fallos.join(u' ')));
            QFAIL("the video played without a single frame");
        }
        QCOMPARE(fuente.medio(), &r.av());
        QTRY_VERIFY(hayColor(panel.capa()->grab().toImage()));
        prueba::captura(panel, QStringLiteral("video-real.png"));

        // The preloaded video takes over the player at the end of the first: the picture goes on.
        QTRY_COMPARE(r.actual(), m_b);
        // Just one change since before the first play: the swap to the preloaded player. Starting
        // the first clip doesn't count as one.
        QCOMPARE(cambioAv.count(), 1);
        // The frame source must have moved to the new player as well, or the panel would stay on
        // the finished one.
        QCOMPARE(fuente.medio(), &r.av());
        // The count is taken after the swap, so the next check needs at least six newer frames,
        // about a quarter of a second at 25 per second; one leftover frame wouldn't be enough.
        const quint64 alCambiar = fuente.cuadros();
        QTRY_VERIFY(fuente.cuadros() > alCambiar + 5);
        QTRY_VERIFY(hayColor(panel.capa()->grab().toImage()));
        QTRY_VERIFY(!r.sonando());
        // The log was collected from before the first play, so this covers both clips and the
        // change between them.
        QCOMPARE(registro.filter(QStringLiteral("No sonó")), QStringList());
    }
};

VRLN_TEST_MAIN(TstVideoReal)
#include "tst_video_real.moc"
