/*
 * Tests what VistaPantallaExterna puts on the external screen, by driving its models and then
 * checking its state, its geometry and grabbed pixels. Each test gets a new night with its own
 * bench, settings and neighbours, and builds views that borrow references to them, so a view has
 * to be gone before cleanup runs. Most tests play through the bench's player, which delivers no
 * picture; one generates a clip with ffmpeg and plays it through the program's own media factory.
 * The user's logo is decoded in the background, hence the retrying checks, while the venue's logo
 * takes effect at once.
 */
#include "banco_karaoke.h"

#include "app/claves.h"
#include "karaoke/vecinospantalla.h"
#include "karaoke/vistas/franjakaraoke.h"
#include "karaoke/vistas/pantallaexterna.h"
#include "karaoke/vistas/vistapantallaexterna.h"
#include "base/anotar.h"
#include "player/medio.h"
#include "player/vistas/capavideo.h"
#include "requests/vistas/qrenpantalla.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/logo_venue_falso.h"
#include "support/plazos.h"
#include "support/servicio_peticiones.h"
#include "ui/instalar.h"
#include "vdj/bridge/vistas/suenaenvdj.h"
#include "vecinos_reales.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

using SP = ServicioPeticionesFalso;
using Fondo = VistaPantallaExterna::Fondo;

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// A picture of one colour with a white square in its middle, of the given size.
QImage dibujo(const QSize& tam, const QColor& color)
{
    // The white part starts a quarter of the way in, so the corners keep the colour: for 400x200
    // it is 200x100 at (100, 50). The pixel checks sample near a corner to tell one picture from
    // another.
    QImage img(tam, QImage::Format_ARGB32);
    img.fill(color);
    QPainter p(&img);
    p.fillRect(QRect(QPoint(tam.width() / 4, tam.height() / 4), tam / 2), Qt::white);
    return img;
}

Tema pista(const QString& id, bool video)
{
    Tema t = prueba::temaKaraoke(id, false);
    t.esVideo = video;
    if (video)
        t.ext = s("mp4");
    return t;
}

// Two seconds of ffmpeg's test pattern, silent.
QString generarVideo(const QString& ruta)
{
    // Returns an empty string on success and the reason for the failure otherwise, so the caller
    // can use the result as its failure message.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return QStringLiteral("no ffmpeg");
    QProcess p;
    // -y overwrites without asking; a prompt would leave the process waiting for input until the
    // time limit.
    p.start(ffmpeg, {s("-v"), s("error"), s("-y"), s("-f"), s("lavfi"), s("-i"), s("testsrc=duration=2:size=320x180:rate=25"),
                     s("-c:v"), s("mpeg4"), ruta});
    // Covers a process that never started, one that ran out of time, a crash and an error code.
    // The message joins ffmpeg's own errors with QProcess's, as a process that did not start has
    // written none.
    if (!p.waitForFinished(prueba::kPlazoCuelgue) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError()) + p.errorString();
    return {};
}

// Some pixel of the area that is not black.
bool hayColor(const QImage& img, const QRect& area)
{
    // One pixel in sixteen is enough for a test pattern and keeps the retried grabs quick. The
    // threshold of 40 out of 255 keeps near-black from counting as picture.
    for (int y = area.top(); y < area.bottom(); y += 4)
        for (int x = area.left(); x < area.right(); x += 4)
            if (img.pixelColor(x, y).value() > 40)
                return true;
    return false;
}

} // namespace

// What the external screen shows: the video, the venue's logo, the user's logo file or black, as
// the player, the venue and the chosen file change; the user's file read once per change; the
// overlays over it in their order, each covering the screen.
class TstVistaPantallaExterna : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // These are rebuilt by init() for each test and each data row. Later ones borrow from earlier
    // ones: the external screen, for example, keeps to the preferences inside m_k.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<BancoKaraoke> m_k;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<PantallaExterna> m_pe;
    std::unique_ptr<VecinosPantalla> m_vecinos;
    // Held by value, so it outlives the neighbours connected to it and carries over from one row
    // to the next; init() clears its picture.
    LogoVenueFalso m_venue;

    Preferencias& pref() { return m_k->b.nucleo.preferencias; }
    std::unique_ptr<VistaPantallaExterna> vista(const QSize& tam)
    {
        // The models are given by position and reach the view as the fixture's own objects, so a
        // change made on the fixture afterwards is what the view sees.
        auto v = std::make_unique<VistaPantallaExterna>(VistaPantallaExterna::Modelos{
            m_k->b.rep, *m_pe, *m_vecinos, m_k->b.pet, m_k->modo, *m_vdj->puente, pref()});
        v->resize(tam);
        v->show();
        return v;
    }
    // The user's logo file in `formato` (lossless, so its colours stay exact); empty when it could
    // not be written (for WebP: the image formats plugins missing).
    QString logoUsuario(const QColor& color, const QSize& tam = QSize(400, 200), const char* formato = "PNG")
    {
        // The name depends only on the format ("WEBP" gives logo.webp), so a second call with the
        // same format in one test overwrites the first file.
        const QString ruta = m_hogar->en(s("logo.") + QString::fromLatin1(formato).toLower());
        if (!dibujo(tam, color).save(ruta, formato, 100))
            return {};
        return ruta;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheKaraoke(m_servicio, m_hogar, m_web, m_k));
        partes::interfaz::instalar(m_k->b.nucleo.programa);
        m_vdj = std::make_unique<BancoVDJ>();
        // Needs m_k already built, since it takes its preferences and notices from there.
        m_pe = std::make_unique<PantallaExterna>(pref(), m_k->b.nucleo.avisos);
        m_vecinos = std::make_unique<VecinosPantalla>();
        m_vecinos->logoVenue.conectar(&m_venue);
        m_venue.imagen = QImage();
    }
    void cleanup()
    {
        // Waits for all four server turns to be free again, so that no request is still under way
        // when the models it would report to are destroyed.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // Users go before what they use: the external screen before m_k, which owns its
        // preferences, and the temporary home last.
        m_vecinos.reset();
        m_pe.reset();
        m_vdj->cerrarVDJ(true);
        m_vdj.reset();
        m_k.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void fondo_data()
    {
        // `suena` is what plays: a video, a paused video, audio or nothing. `usuario` is the kind
        // of logo file chosen. The rows fix the priority: video even when paused, then the venue's
        // logo, then the user's, then black.
        QTest::addColumn<QString>("suena");
        QTest::addColumn<bool>("venue");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<Fondo>("fondo");
        QTest::newRow("video") << s("video") << true << s("png") << Fondo::video;
        QTest::newRow("video en pausa") << s("pausa") << true << s("png") << Fondo::video;
        QTest::newRow("audio con logo del venue y del usuario") << s("audio") << true << s("png") << Fondo::logoVenue;
        QTest::newRow("logo del venue") << s("") << true << s("") << Fondo::logoVenue;
        QTest::newRow("logo del usuario") << s("audio") << false << s("png") << Fondo::logoUsuario;
        QTest::newRow("logo del usuario en WebP") << s("audio") << false << s("webp") << Fondo::logoUsuario;
        QTest::newRow("logo borrado") << s("") << false << s("borrado") << Fondo::negro;
        QTest::newRow("no es imagen") << s("") << false << s("texto") << Fondo::negro;
        QTest::newRow("nada") << s("") << false << s("") << Fondo::negro;
    }
    void fondo()
    {
        QFETCH(QString, suena);
        QFETCH(bool, venue);
        QFETCH(QString, usuario);
        QFETCH(Fondo, fondo);
        if (venue)
            m_venue.poner(dibujo(QSize(300, 300), QColor(200, 30, 30)));
        if (usuario == s("png")) {
            m_pe->setLogo(logoUsuario(QColor(30, 30, 200)));
        } else if (usuario == s("webp")) {
            const QString ruta = logoUsuario(QColor(30, 30, 200), QSize(400, 200), "WEBP");
            QVERIFY2(!ruta.isEmpty(), "no WebP writer: qt6-image-formats-plugins");
            m_pe->setLogo(ruta);
        } else if (usuario == s("borrado")) {
            const QString ruta = logoUsuario(QColor(30, 30, 200));
            // The file is removed before its path is chosen, so the view never has a readable
            // version of it.
            QVERIFY(QFile::remove(ruta));
            m_pe->setLogo(ruta);
        } else if (usuario == s("texto")) {
            const QString ruta = m_hogar->en(s("logo.png"));
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The name ends in .png but the content is text, so the decoding itself has to fail
            // and leave the screen black.
            f.write("no soy una imagen");
            f.close();
            m_pe->setLogo(ruta);
        }
        if (!suena.isEmpty()) {
            // Both "video" and "pausa" need a video track; only "audio" does not.
            const Tema t = pista(s("t1"), suena != s("audio"));
            m_k->b.rep.tocar(t, QList<Tema>{t});
            if (suena == s("pausa")) {
                // Playback starts asynchronously, so the pause waits until the player reports that
                // it is playing.
                QTRY_VERIFY(m_k->b.rep.sonando());
                m_k->b.rep.pausar();
                QTRY_VERIFY(!m_k->b.rep.sonando());
            }
        }
        // Each size gets a new view, whose count of decoded files starts from zero.
        for (const QSize& tam : {QSize(1920, 1080), QSize(960, 540)}) {
            auto v = vista(tam);
            if (!usuario.isEmpty())
                QTRY_COMPARE(v->decodificados(), 1);
            QCOMPARE(v->fondo(), fondo);
            // The video layer may not exist when no video has played; missing and hidden are both
            // accepted then.
            QCOMPARE(v->video() && v->video()->isVisible(), fondo == Fondo::video);
            if (v->video())
                QCOMPARE(v->video()->geometry(), v->rect());
            const QImage img = v->grab().toImage();
            const QPoint centro(tam.width() / 2, tam.height() / 2);
            switch (fondo) {
            case Fondo::logoVenue: {
                // Scaled to fit inside 60 points on every side: a square, as tall as the screen less both margins.
                const qreal lado = tam.height() - 2 * VistaPantallaExterna::kMargenVenue;
                // At 1920x1080 the side is 1080 - 120 = 960, so the logo starts at x = 480; at
                // 960x540 the side is 420 and x is 270. The top is 60 in both.
                QCOMPARE(v->rectLogo(), QRectF((tam.width() - lado) / 2, 60, lado, lado));
                QCOMPARE(img.pixelColor(qRound(v->rectLogo().left()) + 4, qRound(v->rectLogo().top()) + 4), QColor(200, 30, 30));
                // Inside the margin, where the logo must not reach.
                QCOMPARE(img.pixelColor(30, 30), QColor(Qt::black));
                break;
            }
            case Fondo::logoUsuario:
                // No margin: the 2:1 picture as wide as the screen.
                QCOMPARE(v->rectLogo().width(), qreal(tam.width()));
                QCOMPARE(v->rectLogo().height(), tam.width() / 2.0);
                // At 1920 wide the picture is 960 tall and starts at y = 540 - 480 = 60, so y = 64
                // is sampled; at 960 wide it starts at 30 and y = 34 is sampled. Both points lie
                // in the blue border, outside the white centre.
                QCOMPARE(img.pixelColor(4, centro.y() - qRound(tam.width() / 4.0) + 4), QColor(30, 30, 200));
                break;
            case Fondo::negro:
                QVERIFY(v->rectLogo().isEmpty());
                QCOMPARE(img.pixelColor(centro), QColor(Qt::black));
                break;
            case Fondo::video:
                QVERIFY(v->rectLogo().isEmpty());
                // The fake player shows no picture: black, never a logo.
                QCOMPARE(img.pixelColor(centro), QColor(Qt::black));
                break;
            }
            // The row's name and the width go into the file name, so no capture overwrites
            // another.
            const QString nombre = QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_');
            prueba::captura(*v, s("pantallaexterna_%1_%2.png").arg(nombre).arg(tam.width()));
        }
    }

    // A video played through the real media back end shows its picture, paused too.
    void videoReal()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(s("v.mkv"));
        const QString error = generarVideo(ruta);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        Tema t = pista(s("real"), true);
        t.ext = s("mkv");
        QHash<QString, QUrl> archivos{{t.clave(), QUrl::fromLocalFile(ruta)}};
        VecinosDeArchivos vecinos(archivos);
        QStringList registro;
        // The sink keeps a reference to the local `registro`, so it must be removed before this
        // function returns.
        fijarDestinoAnotar([&](const QString& linea) { registro << linea; });
        Tiempo tiempo;
        Reproductor real(FabricaMedios::delPrograma(), vecinos, nullptr, tiempo);
        // At 960x540 this logo would cover x 270 to 690 and y 60 to 480, with its white part
        // starting at y = 165. The point (480, 80) checked further down would therefore be red if
        // the logo were still showing.
        m_venue.poner(dibujo(QSize(300, 300), QColor(200, 30, 30)));
        auto v = std::make_unique<VistaPantallaExterna>(VistaPantallaExterna::Modelos{
            real, *m_pe, *m_vecinos, m_k->b.pet, m_k->modo, *m_vdj->puente, pref()});
        v->resize(960, 540);
        v->show();
        QCOMPARE(v->fondo(), Fondo::logoVenue);
        real.tocar(t, QList<Tema>{t});
        QCOMPARE(v->fondo(), Fondo::video);
        // Ends at the first frame or at the logged failure to play, whichever comes first, so a
        // back end without the codec does not use up the whole time limit.
        const bool algo = QTest::qWaitFor(
            [&] { return v->video()->fuente().cuadros() > 0 || !registro.filter(s("No sonó")).isEmpty(); }, prueba::kPlazoCuelgue);
        // Done before the skip below, because QSKIP returns from the function.
        fijarDestinoAnotar(nullptr);
        if (!algo || v->video()->fuente().cuadros() == 0)
            QSKIP(qPrintable(s("this back end cannot play the video: ") + registro.join(u' ')));
        // The central half of the 960x540 view.
        const QRect medio(240, 135, 480, 270);
        // A frame having arrived does not mean it has been painted, so the grab is retried.
        QTRY_VERIFY(hayColor(v->grab().toImage(), medio));
        real.pausar();
        QTRY_VERIFY(!real.sonando());
        QCOMPARE(v->fondo(), Fondo::video);
        QVERIFY(hayColor(v->grab().toImage(), medio));
        // Not the venue's red: the picture is the video's.
        QVERIFY(v->grab().toImage().pixelColor(480, 80) != QColor(200, 30, 30));
        prueba::captura(*v, s("pantallaexterna_video_real_960.png"));
        v->resize(1920, 1080);
        prueba::captura(*v, s("pantallaexterna_video_real_1920.png"));
        // The view refers to the player and its video, so it goes before the player stops.
        v.reset();
        real.detener();
    }

    // The middle follows its models while the screen shows.
    void sigueLosCambios()
    {
        auto v = vista(QSize(960, 540));
        QCOMPARE(v->fondo(), Fondo::negro);
        m_pe->setLogo(logoUsuario(QColor(30, 30, 200)));
        // Retried because the file is decoded in the background; the venue's logo below arrives as
        // a ready picture and is checked at once.
        QTRY_COMPARE(v->fondo(), Fondo::logoUsuario);
        m_venue.poner(dibujo(QSize(100, 100), Qt::green));
        QCOMPARE(v->fondo(), Fondo::logoVenue);
        const Tema t = pista(s("v"), true);
        m_k->b.rep.tocar(t, QList<Tema>{t});
        QTRY_COMPARE(v->fondo(), Fondo::video);
        QVERIFY(v->video()->isVisible());
        const Tema a = pista(s("a"), false);
        m_k->b.rep.tocar(a, QList<Tema>{a});
        QTRY_COMPARE(v->fondo(), Fondo::logoVenue);
        // The layer is hidden, not destroyed: the pointer is still valid after the audio track
        // takes over.
        QVERIFY(!v->video()->isVisible());
        m_venue.poner(QImage());
        // No wait here: the user's picture was decoded earlier and kept while other things covered
        // it.
        QCOMPARE(v->fondo(), Fondo::logoUsuario);
        m_pe->quitarLogo();
        QCOMPARE(v->fondo(), Fondo::negro);
    }

    // Read on the background pool once for each path and each change of its file, not at each
    // redraw.
    void logoLeidoUnaVez()
    {
        const QString ruta = logoUsuario(QColor(30, 30, 200));
        m_pe->setLogo(ruta);
        auto v = vista(QSize(960, 540));
        QTRY_COMPARE(v->decodificados(), 1);
        QCOMPARE(v->imagenUsuario().size(), QSize(400, 200));
        // Redraws and other changes read nothing.
        for (int i = 0; i < 3; ++i) {
            m_venue.poner(QImage());
            v->repaint();
            const Tema a = pista(QString::number(i), false);
            m_k->b.rep.tocar(a, QList<Tema>{a});
        }
        // Gives an unwanted second read time to finish; without the pause the next check would
        // pass on the old count straight away.
        QTest::qWait(50);
        QTRY_COMPARE(v->decodificados(), 1);
        // The file written over with another picture: read again.
        QTest::qWait(1100);
        // After the pause above, the file's modification time differs even on file systems that
        // store whole seconds.
        QVERIFY(dibujo(QSize(300, 300), Qt::red).save(ruta));
        QTRY_COMPARE(v->imagenUsuario().size(), QSize(300, 300));
        // Only a lower bound is checked, since one save may be noticed as more than one change.
        // The count reached here is the base for the next path.
        const int leidos = v->decodificados();
        QVERIFY(leidos >= 2);
        // Another path.
        const QString otra = m_hogar->en(s("otro.png"));
        // The file is complete before its path is chosen, so exactly one more read is expected.
        QVERIFY(dibujo(QSize(200, 100), Qt::blue).save(otra));
        m_pe->setLogo(otra);
        QTRY_COMPARE(v->decodificados(), leidos + 1);
        QCOMPARE(v->imagenUsuario().size(), QSize(200, 100));
    }

    // Bottom to top: the video, the QR, the specials, what VirtualDJ plays, the banner; each covers
    // the screen and lets clicks through where it draws nothing.
    void capas()
    {
        pref().fijar(claves::pantallaQR, true);
        m_web->estado = SP::noche({SP::peticion(s("A"), s("en_cola"), s("karaoke"),
                                                {{s("orden"), 1}, {s("nombre"), s("Ana")}, {s("titulo"), s("Luna")}})});
        // Applied straight to the model, with the same state left in the fake service, so the test
        // does not depend on when a fetch happens.
        m_k->b.pet.aplicar(m_web->estado);
        m_k->modo.setActivo(true);
        prueba::asentarKaraoke();
        const Tema t = pista(s("v"), true);
        m_k->b.rep.tocar(t, QList<Tema>{t});
        auto v = vista(QSize(1920, 1080));
        QTRY_VERIFY(v->video());
        // The specials layer does not exist until it is needed, which is why it is missing from
        // the order checked below.
        QVERIFY(!v->especiales());
        // Qt keeps child widgets in stacking order, so children() lists them from bottom to top.
        QList<QWidget*> orden;
        for (QObject* o : v->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->parentWidget() == v.get())
                orden << w;
        QCOMPARE(orden, (QList<QWidget*>{v->video(), v->qr(), v->suena(), v->franja()}));
        for (QWidget* w : orden)
            QCOMPARE(w->geometry(), v->rect());
        // The layers must follow a resize, not just take the size the view had when they were
        // created.
        v->resize(960, 540);
        for (QWidget* w : orden)
            QCOMPARE(w->geometry(), v->rect());
        // childAt(), used below, passes over widgets with this attribute, as mouse events do.
        QVERIFY(v->qr()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(v->suena()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The banner takes clicks on its band only.
        QVERIFY(v->franja()->muestra());
        QCOMPARE(v->childAt(QPoint(480, 5)), v->franja());
        // The banner's widget covers this point too, but outside its band the lookup falls through
        // to the video.
        QCOMPARE(v->childAt(QPoint(480, 270)), v->video());
        // The QR card shows, and clicks on it reach the video.
        QVERIFY(v->qr()->muestra());
        const QPoint enQR = v->qr()->tarjeta().center().toPoint();
        // If the band reached the card's centre, the next check would find the banner and say
        // nothing about the QR.
        QVERIFY(!v->franja()->banda().contains(enQR));
        QCOMPARE(v->childAt(enQR), v->video());
        prueba::captura(*v, s("pantallaexterna_capas_960.png"));
        v->resize(1920, 1080);
        prueba::captura(*v, s("pantallaexterna_capas_1920.png"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstVistaPantallaExterna)
#include "tst_vistapantallaexterna.moc"
