// The video frame over the stand-in players: where the picture shows, full screen, the hide count
// of the full-screen controls, the control strip, and the picture following the player that sounds.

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
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "vecinos_falsos.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstring>

using namespace std::chrono_literals;

namespace {

// Most tests call this with just an id and a kind. The id yields both the title and the artist, so
// tracks with different ids also differ in what they show.
Tema pista(const QString& id, bool video, const QString& titulo = {}, const QString& artista = {})
{
    // The test is isNull, not isEmpty: an omitted argument falls back to a text made from the id
    // ("Tema a"), while an empty but non-null string goes through as it is. textoDeLaFranja
    // depends on that to get a track with no title or no artist.
    Tema t = prueba::tema(video ? Origen::zenobra : Origen::pool, id,
                          titulo.isNull() ? QStringLiteral("Tema ") + id : titulo,
                          artista.isNull() ? QStringLiteral("Artista ") + id : artista, {},
                          video ? QStringLiteral("mp4") : QStringLiteral("mp3"));
    // imagenSigueAlQueSuena counts back from these 200 seconds to reach the start of a crossfade,
    // so the two numbers must change together.
    t.duracion = 200;
    t.esVideo = video;
    return t;
}

// A test card: colour bars and a label, as a decoded frame would arrive.
QImage carta(QSize lado)
{
    QImage img(lado, QImage::Format_ARGB32);
    QPainter p(&img);
    const QList<QColor> barras{Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    // The division rounds up so the bars reach the right edge. For a width of 320 and 7 bars, (320
    // + 6) / 7 gives 46, and 7 * 46 = 322 covers it; rounding down would give 45 and leave 5
    // columns unpainted, and QImage does not initialise its pixels.
    const int ancho = (lado.width() + barras.size() - 1) / barras.size();
    for (int i = 0; i < barras.size(); ++i)
        p.fillRect(i * ancho, 0, ancho, lado.height(), barras[i]);
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(lado.height() / 5);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("VIDEO"));
    return img;
}

// Copies an image into a frame that can be handed to a QVideoSink. If the frame can't be mapped
// for writing, the result is an invalid, default-built frame.
QVideoFrame cuadroDe(const QImage& imagen)
{
    // Format_ARGB32 keeps each pixel as one 32-bit value, which on a little-endian machine lies in
    // memory as B, G, R, A. That is the layout of Format_BGRA8888, so the rows can be copied with
    // no conversion per pixel.
    const QImage i = imagen.convertToFormat(QImage::Format_ARGB32);
    QVideoFrame f(QVideoFrameFormat(i.size(), QVideoFrameFormat::Format_BGRA8888));
    if (!f.map(QVideoFrame::WriteOnly))
        return {};
    // Copied row by row because the frame may pad its lines: bytesPerLine can exceed the 4 bytes
    // per pixel of the image, which is 1280 for a 320-pixel row.
    for (int y = 0; y < i.height(); ++y)
        std::memcpy(f.bits(0) + y * f.bytesPerLine(0), i.constScanLine(y), size_t(i.width()) * 4);
    f.unmap();
    return f;
}

// Sends a button-less move to the centre of the widget. sendEvent delivers it before returning, so
// a test can check the effect on its next line, and the real pointer stays where it is.
void moverSobre(QWidget* w)
{
    const QPointF dentro(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent ev(QEvent::MouseMove, dentro, w->mapToGlobal(dentro), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}

} // namespace

// Each test gets fresh objects from init() and then calls crear() itself, so it can change the
// fakes before the player exists. From there, sonar() starts a track, the calls on m_cv or
// simulated clicks change the state, and the checks read the panel, the corner picture and the
// full-screen window.
class TstCuadroVideo : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<InterfazPrueba> m_nucleo;
    // Tests move time with avanzar() instead of waiting, which lets them check a delay to the
    // millisecond.
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<FabricaFalsa> m_fabrica;
    std::unique_ptr<VecinosFalsos> m_v;
    std::unique_ptr<Tiempo> m_tiempo;
    std::unique_ptr<Reproductor> m_r;
    std::unique_ptr<CuadroVideo> m_cv;
    std::unique_ptr<QWidget> m_principal;
    // Both belong to m_principal through Qt's parent link, so they are valid from crear() until
    // cleanup() resets that window, and must not be deleted by hand.
    PanelVideo* m_panel = nullptr;
    VideoMini* m_mini = nullptr;
    // Collects the lines sent to the log during the test, so a test can check that a message was
    // written, or written just once.
    QStringList m_registro;

    // Separate from init() so that a test can prepare m_v first, as imagenSigueAlQueSuena does
    // with the crossfade length. The player comes first, then the frame that refers to it, then
    // the widgets that refer to both.
    void crear()
    {
        m_r = std::make_unique<Reproductor>(*m_fabrica, *m_v, nullptr, *m_tiempo);
        m_cv = std::make_unique<CuadroVideo>(*m_r);
        // The section column as the main window has it: the panel above the content, the corner
        // picture over its bottom corner.
        m_principal = std::make_unique<QWidget>();
        m_principal->resize(900, 620);
        auto* pila = new QVBoxLayout(m_principal.get());
        pila->setContentsMargins(0, 0, 0, 0);
        pila->setSpacing(0);
        m_panel = new PanelVideo(*m_r, *m_cv, m_principal.get());
        pila->addWidget(m_panel);
        auto* contenido = new QLabel(QStringLiteral("Contenido de la sección"), m_principal.get());
        contenido->setAlignment(Qt::AlignCenter);
        pila->addWidget(contenido, 1);
        // Left out of the layout on purpose: it lies over the content, so nothing positions it
        // until colocarMini() does.
        m_mini = new VideoMini(*m_r, *m_cv, m_principal.get());
        m_principal->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_principal.get()));
    }
    // Plays a track in a given list, or in a list of its own when none is given. With a list such
    // as {a, b}, the track that follows is there for the player to preload.
    void sonar(const Tema& t, const QList<Tema>& lista = {})
    {
        // The file is registered before tocar() so that it can already be found under the track's
        // key when playback starts.
        m_v->archivos.insert(t.clave(), archivoMusica(t.id));
        m_r->tocar(t, lista.isEmpty() ? QList<Tema>{t} : lista);
        // The controller takes the track just after the player publishes it.
        QCoreApplication::processEvents();
    }
    // The size has to be settled before the move, since the position is the window's size minus
    // the widget's: in a window 900 wide, a widget 288 wide lands at x = 612.
    void colocarMini()
    {
        m_mini->adjustSize();
        m_mini->move(m_principal->width() - m_mini->width(), m_principal->height() - m_mini->height());
    }
    // Searched again on each call because the view lives inside the full-screen window, which is
    // new each time. Returns null outside full screen, so callers enter first.
    VistaVideoCompleta* completa() const
    {
        return m_cv->ventana() ? m_cv->ventana()->findChild<VistaVideoCompleta*>() : nullptr;
    }
    // The cast holds because the players come from the FabricaFalsa given to the Reproductor. av()
    // and av2() trade places when playback moves to the other player, so a reference kept across a
    // track change may point to the one that has gone silent.
    MedioFalso& av() { return static_cast<MedioFalso&>(m_r->av()); }
    MedioFalso& av2() { return static_cast<MedioFalso&>(m_r->av2()); }

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
        m_reloj = std::make_unique<RelojFalso>();
        m_fabrica = std::make_unique<FabricaFalsa>();
        m_v = std::make_unique<VecinosFalsos>();
        m_tiempo = std::make_unique<Tiempo>();
        // No crossfade by default; a test that needs one sets its own length before crear().
        m_v->segundosFundido = 0;
        m_registro.clear();
        // The callback captures this test object, which is why cleanup() takes it out again before
        // anything else.
        fijarDestinoAnotar([this](const QString& linea) { m_registro << linea; });
    }
    // Runs after a failed test too, so nothing leaks into the next one. The order follows the
    // references: the widgets point to m_cv and m_r, m_cv points to m_r, and m_r to m_v, m_tiempo
    // and m_fabrica, so each goes before what it uses.
    void cleanup()
    {
        fijarDestinoAnotar(nullptr);
        m_principal.reset();
        m_cv.reset();
        m_r.reset();
        m_v.reset();
        m_tiempo.reset();
        m_fabrica.reset();
        m_reloj.reset();
        m_nucleo.reset();
        m_hogar.reset();
    }

    // --- What shows where ------------------------------------------------------------------------

    void dondeSeMuestra_data()
    {
        QTest::addColumn<int>("tema");  // 0 none, 1 audio, 2 video
        QTest::addColumn<bool>("minimizar");
        QTest::addColumn<bool>("cerrar");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("mini");
        QTest::newRow("sin tema") << 0 << false << false << false << false;
        QTest::newRow("audio") << 1 << false << false << false << false;
        // Minimising is remembered even with no picture to minimise: minimizado() must be true
        // here while both widgets stay hidden.
        QTest::newRow("audio minimizado") << 1 << true << false << false << false;
        QTest::newRow("video") << 2 << false << false << true << false;
        QTest::newRow("video minimizado") << 2 << true << false << false << true;
        QTest::newRow("video cerrado") << 2 << false << true << false << false;
        // Closed wins over minimised for what is shown, but does not erase it: both flags are
        // expected to be true at the end.
        QTest::newRow("video minimizado y cerrado") << 2 << true << true << false << false;
    }
    void dondeSeMuestra()
    {
        QFETCH(int, tema);
        QFETCH(bool, minimizar);
        QFETCH(bool, cerrar);
        QFETCH(bool, panel);
        QFETCH(bool, mini);
        crear();
        if (tema > 0)
            sonar(pista(QStringLiteral("1"), tema == 2));
        if (minimizar)
            m_cv->minimizar();
        if (cerrar)
            m_cv->cerrar();
        // At most one of the two is visible: the panel for a video neither minimised nor closed,
        // the corner picture for one that is minimised and not closed.
        QCOMPARE(m_panel->isVisible(), panel);
        QCOMPARE(m_mini->isVisible(), mini);
        QCOMPARE(m_cv->minimizado(), minimizar);
        QCOMPARE(m_cv->oculto(), cerrar);
        // Nothing of this touches playback.
        QCOMPARE(m_r->sonando(), tema > 0);
    }

    void cerrarYVolverAVer()
    {
        crear();
        // Two videos with an audio track to put between them: whether a closed picture returns
        // depends on which track came before.
        const Tema a = pista(QStringLiteral("a"), true);
        const Tema b = pista(QStringLiteral("b"), false);
        const Tema c = pista(QStringLiteral("c"), true);
        sonar(a);
        QSignalSpy oculto(m_cv.get(), &CuadroVideo::ocultoChanged);
        m_cv->cerrar();
        QVERIFY(m_cv->oculto());
        QCOMPARE(oculto.count(), 1);
        QVERIFY(m_registro.contains(QStringLiteral("Video: cuadro cerrado, la música sigue")));
        QVERIFY(m_r->sonando());
        // The same video again, nothing in between: it stays closed.
        sonar(a);
        QVERIFY(m_cv->oculto());
        QVERIFY(!m_panel->isVisible());
        // The player bar's film button brings it back.
        m_cv->mostrar();
        QVERIFY(!m_cv->oculto());
        QVERIFY(m_panel->isVisible());
        // Closed, then another track, then the same video: it shows again.
        m_cv->cerrar();
        sonar(b);
        // The audio track does not clear the closed state by itself. It only makes the next start
        // of video a count as a new one, which the checks below confirm.
        QVERIFY(m_cv->oculto());
        sonar(a);
        QVERIFY(!m_cv->oculto());
        QCOMPARE(m_cv->ultimo(), a.clave());
        // A different video shows too; minimised stays minimised.
        m_cv->minimizar();
        // Both states are set before c starts, to show that a new video clears the closed one and
        // leaves the minimised one, so the picture returns in the corner and not in the panel.
        m_cv->cerrar();
        sonar(c);
        QVERIFY(!m_cv->oculto());
        QVERIFY(m_cv->minimizado());
        QVERIFY(m_mini->isVisible());
        QVERIFY(!m_panel->isVisible());
    }

    void miniYPanel()
    {
        crear();
        sonar(pista(QStringLiteral("a"), true));
        m_panel->franja()->botonMinimizar()->click();
        QVERIFY(m_cv->minimizado());
        QVERIFY(!m_panel->isVisible());
        QVERIFY(m_mini->isVisible());
        // A 16:9 area: 162 * 16 / 9 = 288.
        QCOMPARE(m_mini->capa()->size(), QSize(288, 162));
        // A click on the corner picture brings back the panel.
        QTest::mouseClick(m_mini->capa(), Qt::LeftButton);
        QVERIFY(!m_cv->minimizado());
        QVERIFY(m_panel->isVisible());
        QVERIFY(!m_mini->isVisible());
        QCOMPARE(m_panel->capa()->height(), 300);
    }

    // The main window makes its pieces first and places them after: no window of their own in
    // between, and shown once placed.
    void colocadosDespues_data()
    {
        QTest::addColumn<bool>("minimizado");
        QTest::newRow("panel") << false;
        QTest::newRow("esquina") << true;
    }
    void colocadosDespues()
    {
        QFETCH(bool, minimizado);
        crear();
        sonar(pista(QStringLiteral("a"), true));
        if (minimizado)
            m_cv->minimizar();
        // Built with no parent while a video is already playing. A parentless widget that showed
        // itself now would open as a window of its own, so both must stay hidden until they are
        // placed.
        auto* panel = new PanelVideo(*m_r, *m_cv);
        auto* mini = new VideoMini(*m_r, *m_cv);
        QVERIFY(!panel->isVisible());
        QVERIFY(!mini->isVisible());
        // On the stack, and the parent of both widgets once they are placed, so it destroys them
        // when the test ends, before cleanup() removes the player and the frame they refer to.
        QWidget columna;
        auto* pila = new QVBoxLayout(&columna);
        pila->addWidget(panel);
        pila->addStretch();
        // The corner picture is only given its parent, as the section column does.
        mini->setParent(&columna);
        columna.resize(800, 600);
        columna.show();
        QVERIFY(QTest::qWaitForWindowExposed(&columna));
        QCOMPARE(panel->isVisible(), !minimizado);
        QCOMPARE(mini->isVisible(), minimizado);
        QVERIFY(!panel->isWindow());
        QVERIFY(!mini->isWindow());
        // minimizar() is a toggle, so each row ends in the opposite state: "esquina" starts
        // minimised and finishes with the panel visible.
        m_cv->minimizar();
        QCOMPARE(panel->isVisible(), minimizado);
        QCOMPARE(mini->isVisible(), !minimizado);
    }

    // --- Full screen -----------------------------------------------------------------------------

    void pantallaCompleta()
    {
        crear();
        sonar(pista(QStringLiteral("a"), true));
        // Minimised first so that the test can tell that entrar() clears it; that is why Escape
        // later leads back to the panel and not to the corner.
        m_cv->minimizar();
        QSignalSpy completaSpy(m_cv.get(), &CuadroVideo::completaChanged);
        m_cv->entrar();
        QVERIFY(m_cv->completa());
        QCOMPARE(completaSpy.count(), 1);
        QVERIFY(!m_cv->minimizado());
        // A QPointer turns null when the window is destroyed. m_cv->ventana() is null as soon as
        // full screen ends, but the window object itself may go a little later, hence the QTRY
        // check further down.
        QPointer<QWidget> ventana = m_cv->ventana();
        QVERIFY(ventana);
        QVERIFY(qobject_cast<VentanaVideoCompleta*>(ventana.data()));
        QVERIFY(ventana->isWindow());
        QVERIFY(ventana->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(ventana->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(ventana->isVisible());
        // On the main window's screen, covering it.
        QCOMPARE(ventana->screen(), m_principal->screen());
        // The window system may apply the geometry after show(), so this one is awaited.
        QTRY_COMPARE(ventana->geometry(), m_principal->screen()->geometry());
        QVERIFY(m_registro.contains(QStringLiteral("Video: pantalla completa")));
        QVERIFY(!m_panel->isVisible());
        QVERIFY(!m_mini->isVisible());
        QVERIFY(completa());
        // Entering again does nothing.
        m_cv->entrar();
        QCOMPARE(m_cv->ventana(), ventana.data());
        QCOMPARE(m_registro.count(QStringLiteral("Video: pantalla completa")), 1);

        QTest::keyClick(ventana, Qt::Key_Escape);
        QVERIFY(!m_cv->completa());
        QVERIFY(!m_cv->ventana());
        QTRY_VERIFY(!ventana);
        QVERIFY(m_panel->isVisible());
        // The window that holds the panel has the focus back.
        QTRY_VERIFY(m_principal->isActiveWindow());
        // A second Escape reaches no full-screen window and changes nothing.
        QTest::keyClick(m_principal.get(), Qt::Key_Escape);
        QVERIFY(!m_cv->completa());
        // One change on entering and one on leaving; neither the second entrar() nor the second
        // Escape adds another.
        QCOMPARE(completaSpy.count(), 2);
        QVERIFY(m_r->sonando());
    }

    void entrarSinVideo_data()
    {
        QTest::addColumn<int>("tema");
        QTest::newRow("sin tema") << 0;
        QTest::newRow("audio") << 1;
    }
    void entrarSinVideo()
    {
        QFETCH(int, tema);
        crear();
        if (tema > 0)
            sonar(pista(QStringLiteral("1"), false));
        // A successful entrar() would clear this state, so finding it still set afterwards shows
        // that the request was refused before it changed anything.
        m_cv->minimizar();
        m_cv->entrar();
        QVERIFY(!m_cv->completa());
        QVERIFY(!m_cv->ventana());
        QVERIFY(m_cv->minimizado());
        QVERIFY(!m_registro.contains(QStringLiteral("Video: pantalla completa")));
        // Leaving when not in full screen does nothing either.
        QSignalSpy cambio(m_cv.get(), &CuadroVideo::cambio);
        m_cv->salir();
        QCOMPARE(cambio.count(), 0);
    }

    void dobleClic()
    {
        crear();
        sonar(pista(QStringLiteral("a"), true));
        QTest::mouseDClick(m_panel->capa(), Qt::LeftButton);
        QVERIFY(m_cv->completa());
        QVERIFY(completa());
        // While the window is up the panel is hidden, so the second double click goes to the
        // full-screen view's own picture.
        QTest::mouseDClick(completa()->capa(), Qt::LeftButton);
        QVERIFY(!m_cv->completa());
        // The strip's button goes in and out as well.
        m_panel->franja()->botonCompleta()->click();
        QVERIFY(m_cv->completa());
        // completa() is asked again because the view used above belonged to the window already
        // left.
        completa()->franja()->botonCompleta()->click();
        QVERIFY(!m_cv->completa());
    }

    void minimizarOCerrarDesdeCompleta_data()
    {
        QTest::addColumn<bool>("cerrar");
        QTest::newRow("minimizar") << false;
        QTest::newRow("cerrar") << true;
    }
    void minimizarOCerrarDesdeCompleta()
    {
        QFETCH(bool, cerrar);
        crear();
        sonar(pista(QStringLiteral("a"), true));
        m_cv->entrar();
        QPointer<QWidget> ventana = m_cv->ventana();
        // The strip belongs to the full-screen window, so this pointer must not be used after the
        // click, which ends that window.
        FranjaVideo* franja = completa()->franja();
        (cerrar ? franja->botonCerrar() : franja->botonMinimizar())->click();
        QVERIFY(!m_cv->completa());
        QTRY_VERIFY(!ventana);
        QCOMPARE(m_cv->oculto(), cerrar);
        // entrar() left the picture not minimised, so the toggle behind the button ends in
        // minimised, and closing leaves the flag as it was.
        QCOMPARE(m_cv->minimizado(), !cerrar);
        QCOMPARE(m_mini->isVisible(), !cerrar);
        QVERIFY(!m_panel->isVisible());
        QCOMPARE(m_registro.contains(QStringLiteral("Video: cuadro cerrado, la música sigue")), cerrar);
        QVERIFY(m_r->sonando());
    }

    void temaSinVideoCierraCompleta_data()
    {
        QTest::addColumn<bool>("cerrarPlayer");
        QTest::newRow("audio") << false;
        QTest::newRow("nada") << true;
    }
    void temaSinVideoCierraCompleta()
    {
        QFETCH(bool, cerrarPlayer);
        crear();
        sonar(pista(QStringLiteral("a"), true));
        m_cv->entrar();
        QPointer<QWidget> ventana = m_cv->ventana();
        if (cerrarPlayer)
            m_r->cerrar();
        else
            sonar(pista(QStringLiteral("b"), false));
        // Awaited because the two branches differ: sonar() processes events before returning,
        // whereas the direct call to cerrar() does not.
        QTRY_VERIFY(!m_cv->completa());
        QTRY_VERIFY(!ventana);
        // Losing the video is not the same as the user closing the picture: the closed flag stays
        // unset, and the panel is hidden just because there is no video to show.
        QVERIFY(!m_cv->oculto());
        QVERIFY(!m_panel->isVisible());
    }

    // A closed window (the window manager's close) leaves full screen as well.
    void cerradaDesdeFuera()
    {
        crear();
        sonar(pista(QStringLiteral("a"), true));
        m_cv->entrar();
        QPointer<QWidget> ventana = m_cv->ventana();
        // close() delivers its event at once, so the state is checked right away, while the
        // destruction of the window is awaited.
        ventana->close();
        QVERIFY(!m_cv->completa());
        QTRY_VERIFY(!ventana);
        QVERIFY(m_panel->isVisible());
    }

    // --- Hiding the full-screen controls ---------------------------------------------------------

    void franjaSeOcultaYVuelve()
    {
        crear();
        // Set before entering, since the count that entrar() starts uses it.
        m_cv->esperaFranja = 300ms;
        sonar(pista(QStringLiteral("a"), true));
        // Outside full screen nothing counts down.
        // The count runs on the program's clock, moved here by hand.
        m_cv->tocar();
        // 400 ms is past the 300 ms wait, so a count running outside full screen would have hidden
        // the strip by now.
        m_reloj->avanzar(400ms);
        QVERIFY(m_cv->franjaVisible());

        m_cv->entrar();
        VistaVideoCompleta* vista = completa();
        QWidget* ventana = m_cv->ventana();
        QVERIFY(vista->pista()->isVisible());
        QCOMPARE(vista->pista()->text(), QStringLiteral("Esc o doble clic para salir"));
        // 299 ms and then 1 ms pin the limit exactly: still visible just before 300 ms, hidden on
        // reaching it.
        m_reloj->avanzar(299ms);
        QVERIFY(m_cv->franjaVisible());
        m_reloj->avanzar(1ms);
        QVERIFY(!m_cv->franjaVisible());
        QCOMPARE(ventana->cursor().shape(), Qt::BlankCursor);
        QVERIFY(!vista->pista()->isVisible());
        // With this attribute Qt stops delivering mouse events to the strip and its children, so a
        // strip that can't be seen does not take clicks meant for the picture.
        QVERIFY(vista->capaFranja()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The flag changes at once but the opacity gets to its value afterwards, so it is awaited
        // with the event loop running.
        QTRY_COMPARE(vista->opacidadFranja(), 0.0);

        // A movement over the picture shows everything and restarts the count.
        moverSobre(vista->capa());
        QVERIFY(m_cv->franjaVisible());
        QVERIFY(ventana->cursor().shape() != Qt::BlankCursor);
        QVERIFY(vista->pista()->isVisible());
        QVERIFY(!vista->capaFranja()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTRY_COMPARE(vista->opacidadFranja(), 1.0);
        m_reloj->avanzar(300ms);
        QVERIFY(!m_cv->franjaVisible());

        // So does a click on the picture, and any key but Escape.
        QTest::mouseClick(vista->capa(), Qt::LeftButton);
        QVERIFY(m_cv->franjaVisible());
        m_reloj->avanzar(300ms);
        QVERIFY(!m_cv->franjaVisible());
        QTest::keyClick(ventana, Qt::Key_A);
        QVERIFY(m_cv->franjaVisible());
        QVERIFY(m_cv->completa());

        // Movements over the strip keep it up: the count keeps restarting.
        for (int i = 0; i < 6; ++i) {
            // Six steps of 80 ms add up to 480 ms. Without a restart the strip would have gone at
            // the fourth, at 320 ms; with one at each step no more than 80 ms ever pass. The
            // target is a button, so moves over the strip's children count too.
            m_reloj->avanzar(80ms);
            moverSobre(vista->franja()->botonMinimizar());
        }
        QVERIFY(m_cv->franjaVisible());

        // Leaving stops the count and shows the strip for next time.
        m_reloj->avanzar(300ms);
        QVERIFY(!m_cv->franjaVisible());
        m_cv->salir();
        QVERIFY(m_cv->franjaVisible());
        m_reloj->avanzar(400ms);
        QVERIFY(m_cv->franjaVisible());
    }

    // --- The control strip -----------------------------------------------------------------------

    void textoDeLaFranja_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("texto");
        // The separator appears when both parts have text; with one of them missing the other
        // stands alone, with no separator.
        QTest::newRow("los dos") << QStringLiteral("Luz") << QStringLiteral("Sol") << QStringLiteral("Luz · Sol");
        QTest::newRow("sin artista") << QStringLiteral("Luz") << QString(QLatin1String("")) << QStringLiteral("Luz");
        QTest::newRow("sin título") << QString(QLatin1String("")) << QStringLiteral("Sol") << QStringLiteral("Sol");
        QTest::newRow("nada") << QString(QLatin1String("")) << QString(QLatin1String("")) << QString();
    }
    void textoDeLaFranja()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, artista);
        QFETCH(QString, texto);
        crear();
        QVERIFY(!m_panel->franja()->muestraSimbolo());
        sonar(pista(QStringLiteral("a"), true, titulo, artista));
        QCOMPARE(m_panel->franja()->texto(), texto);
        // The symbol follows the playing video and not the text: it is expected even in the row
        // where the text is empty.
        QVERIFY(m_panel->franja()->muestraSimbolo());
    }

    void botonesDeLaFranja()
    {
        crear();
        sonar(pista(QStringLiteral("a"), true));
        FranjaVideo* panel = m_panel->franja();
        FranjaVideo* mini = m_mini->franja();
        // Panel and corner: no play or next.
        for (FranjaVideo* f : {panel, mini}) {
            // isHidden() and not isVisible(): the corner picture is itself not on screen here, so
            // isVisible() would be false for any of its buttons and prove nothing.
            QVERIFY(f->botonAlternar()->isHidden());
            QVERIFY(f->botonSiguiente()->isHidden());
        }
        QCOMPARE(panel->botonMinimizar()->text(), QStringLiteral("Minimizar"));
        QCOMPARE(panel->botonMinimizar()->toolTip(), QStringLiteral("Minimizar el video a una esquina"));
        QCOMPARE(panel->botonMinimizar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(panel->botonCompleta()->text(), QStringLiteral("Pantalla completa"));
        QCOMPARE(panel->botonCompleta()->toolTip(), QStringLiteral("Pantalla completa (Esc para salir)"));
        QCOMPARE(panel->botonCerrar()->text(), QStringLiteral("Cerrar"));
        QCOMPARE(panel->botonCerrar()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        // The corner's: symbols only, no full-screen button.
        QVERIFY(mini->botonCompleta() == nullptr);
        QCOMPARE(mini->botonMinimizar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(mini->botonCerrar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
        m_cv->minimizar();
        QCOMPARE(mini->botonMinimizar()->text(), QStringLiteral("Agrandar"));
        QCOMPARE(mini->botonMinimizar()->toolTip(), QStringLiteral("Agrandar el video"));
        // Toggles back, so the rest starts from the panel.
        m_cv->minimizar();

        // Full screen: play or pause and next, and the way out.
        m_cv->entrar();
        FranjaVideo* grande = completa()->franja();
        QVERIFY(!grande->botonAlternar()->isHidden());
        QVERIFY(!grande->botonSiguiente()->isHidden());
        QCOMPARE(grande->botonCompleta()->text(), QStringLiteral("Salir de pantalla completa"));
        QCOMPARE(grande->botonCompleta()->toolTip(), QStringLiteral("Salir de pantalla completa (Esc)"));
        QCOMPARE(grande->botonAlternar()->toolTip(), QStringLiteral("Reproducir o pausar (espacio)"));
        // The click is followed down to the fake player, to show that the button really stops it
        // and not just the state that Reproductor reports. Pausing does not leave full screen.
        QVERIFY(av().reproduciendo);
        grande->botonAlternar()->click();
        QVERIFY(!m_r->sonando());
        QVERIFY(!av().reproduciendo);
        QVERIFY(m_cv->completa());
    }

    // --- The picture follows the player that sounds ----------------------------------------------

    void imagenSigueAlQueSuena_data()
    {
        QTest::addColumn<double>("fundido");
        QTest::newRow("precarga") << 0.0;
        QTest::newRow("fundido") << 3.0;
    }
    void imagenSigueAlQueSuena()
    {
        QFETCH(double, fundido);
        m_v->segundosFundido = fundido;
        crear();
        // Videos never crossfade; a crossfade between two songs still swaps the players, and the
        // video after them plays on the one that took over.
        const bool video = fundido == 0;
        const Tema a = pista(QStringLiteral("a"), video);
        const Tema b = pista(QStringLiteral("b"), video);
        // sonar() registers just the track it starts, yet b must have its file as well, or it
        // could not be preloaded as the check below expects.
        m_v->archivos.insert(b.clave(), archivoMusica(b.id));
        // The panel stands but nothing has played: no sink yet, so the media back end is not started
        // for the picture.
        QCOMPARE(av().video, nullptr);
        sonar(a, {a, b});
        // de() gives the same source for the same player each time. Its sink is attached to the
        // player that sounds and to no other, so the checks below look at both.
        FuenteVideo& fuente = FuenteVideo::de(*m_r);
        QCOMPARE(&FuenteVideo::de(*m_r), &fuente);
        QCOMPARE(av().video, fuente.sink());
        QCOMPARE(av2().video, nullptr);
        QCOMPARE(m_r->temaPrecargado(), b);

        // Keeps the address of the player now sounding, because av() will mean the other one after
        // the change.
        MedioFalso* antes = &av();
        if (fundido > 0) {
            // 200 - 3 = 197: with just the crossfade's length left to play, the crossfade starts.
            av().avanzarA(200 - fundido);
            QVERIFY(m_r->fundiendo());
        } else {
            QVERIFY(m_r->siguiente());
        }
        QCOMPARE(m_r->actual(), b);
        QVERIFY(&av() != antes);
        QCOMPARE(av().video, fuente.sink());
        QCOMPARE(antes->video, nullptr);
        QCOMPARE(fuente.medio(), &m_r->av());
        if (fundido > 0) {
            // 30 steps of 100 ms make the 3 seconds of the crossfade. Events are processed after
            // each step so that work queued by it runs before time moves on.
            for (int i = 0; i < 30; ++i) {
                m_reloj->avanzar(100ms);
                QCoreApplication::processEvents();
            }
            QVERIFY(!m_r->fundiendo());
            const Tema c = pista(QStringLiteral("c"), true);
            sonar(c);
            QCOMPARE(m_r->actual(), c);
            QCOMPARE(av().video, fuente.sink());
            QCOMPARE(av2().video, nullptr);
        }
        // Holds for both rows because each ends on a video: b in "precarga", c in "fundido".
        QVERIFY(m_panel->isVisible());
    }

    void dibujaElCuadro()
    {
        crear();
        sonar(pista(QStringLiteral("a"), true));
        CapaVideo* capa = m_panel->capa();
        QImage antes = capa->grab().toImage();
        QCOMPARE(antes.pixelColor(antes.width() / 2, antes.height() / 2), QColor(Qt::black));
        // A 4:3 card in a wide panel: letterboxed, black at the sides.
        FuenteVideo::de(*m_r).sink()->setVideoFrame(cuadroDe(carta(QSize(320, 240))));
        QCOMPARE(FuenteVideo::de(*m_r).cuadros(), quint64(1));
        const QImage img = capa->grab().toImage();
        QCOMPARE(img.pixelColor(2, img.height() / 2), QColor(Qt::black));
        QCOMPARE(img.pixelColor(img.width() - 3, img.height() / 2), QColor(Qt::black));
        // Left edge of the picture, for a 4:3 card scaled to the full height. In an area of 900 by
        // 300 it is 400 wide and starts at (900 - 400) / 2 = 250, so 5 pixels further in falls on
        // the first bar, which is white.
        const int izquierda = (img.width() - img.height() * 4 / 3) / 2;
        QCOMPARE(img.pixelColor(izquierda + 5, 5), QColor(Qt::white));
        // Another view of the same player (as the external screen's) draws the same picture.
        CapaVideo otra(*m_r);
        // 160 by 120 is already 4:3, so the card fills it with no black sides. At half scale the
        // last bar starts at 6 * 46 / 2 = 138, which puts x = 155 in the blue.
        otra.resize(160, 120);
        QCOMPARE(&otra.fuente(), &FuenteVideo::de(*m_r));
        const QImage suya = otra.grab().toImage();
        QCOMPARE(suya.pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(suya.pixelColor(155, 60), QColor(Qt::blue));
        // A new track drops the old picture.
        sonar(pista(QStringLiteral("b"), true));
        const QImage luego = capa->grab().toImage();
        // The same point that was white before, so black here means the old frame is no longer
        // drawn.
        QCOMPARE(luego.pixelColor(izquierda + 5, 5), QColor(Qt::black));
    }

    // --- Pictures --------------------------------------------------------------------------------

    void capturas()
    {
        crear();
        sonar(pista(QStringLiteral("a"), true, QStringLiteral("Bailando en la luna"), QStringLiteral("Los Vireles")));
        FuenteVideo::de(*m_r).sink()->setVideoFrame(cuadroDe(carta(QSize(640, 360))));
        prueba::captura(*m_principal, QStringLiteral("video-panel.png"));

        m_cv->minimizar();
        colocarMini();
        prueba::captura(*m_principal, QStringLiteral("video-mini.png"));
        m_cv->minimizar();

        m_cv->entrar();
        QWidget* ventana = m_cv->ventana();
        QVERIFY(QTest::qWaitForWindowExposed(ventana));
        prueba::captura(*ventana, QStringLiteral("video-completa.png"));
        // A count with the longer wait is already running, so tocar() is needed to start another
        // with the new value.
        m_cv->esperaFranja = 10ms;
        m_cv->tocar();
        m_reloj->avanzar(10ms);
        QVERIFY(!m_cv->franjaVisible());
        // Waits for the strip to fade out fully; otherwise the picture could catch it half
        // transparent.
        QTRY_COMPARE(completa()->opacidadFranja(), 0.0);
        prueba::captura(*ventana, QStringLiteral("video-completa-sin-franja.png"));
    }
};

VRLN_TEST_MAIN(TstCuadroVideo)
#include "tst_cuadrovideo.moc"
