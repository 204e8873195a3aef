/*
 * Drives the player's bar and the history view as a user would and compares what they show with
 * what the player and its fake medium were told. init() builds a fresh home, player, navigation,
 * video frame and neighbours for each test. A test first chooses its switches, then makes the bar
 * with barra(), because the bar receives the frame when it is built. From there it acts through
 * the player, the fake medium's clock or mouse clicks, lets events run, and reads texts, symbols,
 * slider values, seeks and stored settings.
 */
#include "app/navegacion.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "banco_reproductor.h"
#include "catalogue/descargas.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vistas/barrareproductor.h"
#include "player/vistas/cuadrovideo.h"
#include "player/vistas/vecinospantallasreproductor.h"
#include "player/vistas/vistahistorial.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/entorno.h"
#include "support/temas.h"
#include "tracks/instalar.h"
#include "tracks/lineatexto.h"
#include "tracks/portada.h"
#include "ui/apariencia.h"

#include <QPointer>
#include <QElapsedTimer>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

#include <cmath>

using prueba::captura;
using prueba::tema;

namespace {

// Title and artist are built from the id, so tracks with different ids differ in what is shown
// too. The default of 215 seconds reads as 3:35 on the bar.
Tema pista(const QString& id, double duracion = 215, bool video = false)
{
    Tema t = tema(Origen::pool, id, QStringLiteral("Canción ") + id, QStringLiteral("Artista ") + id);
    t.duracion = duracion;
    t.esVideo = video;
    t.genero = QStringLiteral("Reggaeton");
    t.bpm = 96;
    if (video)
        t.ext = QStringLiteral("mp4");
    return t;
}

// The external screen as a test switches it: open or closed; its toggles are counted, and each
// one is told to those following it.
class PantallaFalsa final : public MandoPantallaExterna
{
public:
    bool abierta = false;
    int alternados = 0;
    // The callbacks with the object each one serves. The QPointer turns null when that object is
    // destroyed, so a bar that is gone is not called.
    QList<std::pair<QPointer<QObject>, std::function<void()>>> seguidores;

    bool activa() const override { return abierta; }
    void alternar() override
    {
        ++alternados;
        // Flipped before the followers are told, so one that asks activa() from its callback gets
        // the new state.
        abierta = !abierta;
        for (const auto& [contexto, hacer] : seguidores) {
            if (contexto)
                hacer();
        }
    }
    QMetaObject::Connection alCambiar(QObject* contexto, std::function<void()> hacer) override
    {
        seguidores.append({contexto, std::move(hacer)});
        // Following here is an entry in the list and no Qt connection, so there is none to hand
        // back; it ends with its context.
        return {};
    }
};

// The heart as the likes lend it: a label; the track and size of every one made are written down.
class CorazonFalso final : public PiezaMeGusta
{
public:
    // One entry for each heart asked for, in order, so its size shows whether the bar made a new
    // one for a track.
    QList<std::pair<QString, qreal>> hechos;

    QWidget* crear(const Tema& tema, qreal lado) override
    {
        hechos.append({tema.clave(), lado});
        auto* w = new QLabel(QStringLiteral("♥"));
        w->setObjectName(QStringLiteral("corazon"));
        return w;
    }
};

// A complete origin: the name feeds the line "Sonando desde Top 100 ›", and the section is where a
// click on the column must lead.
OrigenSonido origenTop()
{
    OrigenSonido o;
    o.seccion = Seccion::de(Seccion::Caso::historial);
    o.nombre = QStringLiteral("Top 100");
    return o;
}

} // namespace

class TstBarraReproductor : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoReproductor> m_b;
    std::unique_ptr<Navegacion> m_nav;
    std::unique_ptr<CuadroVideo> m_cv;
    std::unique_ptr<VecinosPantallasReproductor> m_vecinosBarra;
    // The bar is made with the video frame.
    bool m_conCuadro = false;
    // The fakes are members and not locals because the neighbours keep their addresses from
    // conVecinos() until cleanup().
    PantallaFalsa m_pantalla;
    CorazonFalso m_corazon;

    // The cast holds because the bench's factory creates nothing but MedioFalso.
    MedioFalso& av() { return static_cast<MedioFalso&>(m_b->rep.av()); }

    // Call conVecinos() before this: the choice between the frame and a null pointer is made once,
    // here. The bar is shown and its events run, since isVisible() and mouse clicks need a widget
    // that is really on screen.
    std::unique_ptr<BarraReproductor> barra()
    {
        auto b = std::make_unique<BarraReproductor>(m_b->rep, m_b->tiempo, *m_nav, m_b->dl,
                                                    m_conCuadro ? m_cv.get() : nullptr, *m_vecinosBarra);
        b->resize(1180, b->sizeHint().height());
        b->show();
        QCoreApplication::processEvents();
        return b;
    }

    // The history's rows without pre-listening or the network.
    ModelosFila modelosHistorial()
    {
        return {&m_b->rep, &m_b->dl, &Seleccion::shared(), nullptr, nullptr, &m_b->nucleo.estado, &VecinosFila::shared()};
    }

    // Several rounds, because handling one event may queue another. It does not wait for time to
    // pass, so anything held back by a timer needs QTRY_COMPARE instead.
    void dejarCorrer()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // A five-minute track playing, and the bar's knob held down.
    QSlider* agarrarConCinco(BarraReproductor& b)
    {
        const Tema t = pista(QStringLiteral("1"), 300);
        m_b->rep.tocar(t, QList<Tema>{t});
        dejarCorrer();
        QSlider* s = b.deslizador();
        // With the knob down, the values set next count as a drag and are paced. Without it each
        // one is sent at once, as clicEnLaRanura checks.
        s->setSliderDown(true);
        return s;
    }

    // The video frame and every neighbour of the bar there, the fakes answering from the test's
    // switches.
    void conVecinos()
    {
        m_conCuadro = true;
        m_vecinosBarra->pantalla.conectar(&m_pantalla);
        m_vecinosBarra->meGusta.conectar(&m_corazon);
    }

    // The user closed the picture, or it shows again.
    void ocultar(bool oculto)
    {
        if (oculto)
            m_cv->cerrar();
        else
            m_cv->mostrar();
        QCOMPARE(m_cv->oculto(), oculto);
    }

private Q_SLOTS:
    // Set once for the whole run, so the captures share one look.
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    // The home comes first so that what the rest writes lands in it. The frame is made over the
    // bench's player, so it comes after the bench.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        // Built without pre-listening; the bar and the history rows here do without it.
        m_b = std::make_unique<BancoReproductor>(false);
        partes::pistas::instalar(m_b->nucleo.programa);
        m_nav = std::make_unique<Navegacion>(m_b->nucleo.avisos);
        m_cv = std::make_unique<CuadroVideo>(m_b->rep);
        m_vecinosBarra = std::make_unique<VecinosPantallasReproductor>();
        m_conCuadro = false;
        // Assigned anew so that toggles, followers and hearts from the previous test are not
        // counted in this one.
        m_pantalla = PantallaFalsa{};
        m_corazon = CorazonFalso{};
    }
    // The bar is a local of each test and is gone by now. The frame goes before the bench, whose
    // player it was given, and the home goes last.
    void cleanup()
    {
        m_vecinosBarra.reset();
        m_cv.reset();
        m_b.reset();
        m_nav.reset();
        m_hogar.reset();
    }

    // --- What the bar shows --------------------------------------------------------------------

    void sinNadaCargado()
    {
        conVecinos();
        // The picture is hidden, which for a video would bring up its button; with no track loaded
        // the button must still stay away.
        ocultar(true);
        auto b = barra();
        QCOMPARE(b->titulo(), QStringLiteral("Escoge algo para escuchar"));
        // The title fits whole in its column: the design's 13 points are 13 pixels here.
        bool visto = false;
        // The line is found by its text and then its needed width is compared with the width it
        // was given, so a cut title fails here.
        for (const QWidget* w : b->findChildren<QWidget*>()) {
            const auto* l = dynamic_cast<const LineaTexto*>(w);
            if (!l || l->texto() != b->titulo())
                continue;
            visto = true;
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->texto()) <= l->width(),
                     qPrintable(QString::number(l->fontMetrics().horizontalAdvance(l->texto())) + u'>'
                                + QString::number(l->width())));
        }
        // Without this the loop would pass even if no line carried the title.
        QVERIFY(visto);
        QCOMPARE(b->artista(), QString());
        QCOMPARE(b->lineaOrigen(), QString());
        QVERIFY(!b->agarradera());
        QVERIFY(!b->meGusta());
        QVERIFY(!b->botonVideo()->isVisible());
        QVERIFY(!b->portada()->tema());
        QCOMPARE(b->simboloReproducir(), "play.circle.fill");
        QCOMPARE(b->tiempoTranscurrido(), QStringLiteral("0:00"));
        // The slider counts milliseconds. With no duration it keeps a range of one second, so it
        // is never left without travel.
        QCOMPARE(b->deslizador()->maximum(), 1000);
        // The tooltips name this platform's keys, not the Mac's.
        // This platform's key, named in the program's language ("Ctrl", "Control" in Spanish), never ⌘.
        const auto tecla = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k).toString(QKeySequence::NativeText); };
        QCOMPARE(b->botonAnterior()->toolTip(), QStringLiteral("Anterior (") + tecla(Qt::Key_Left) + u')');
        QCOMPARE(b->botonSiguiente()->toolTip(), QStringLiteral("Siguiente (") + tecla(Qt::Key_Right) + u')');
        QVERIFY(!b->botonAnterior()->toolTip().contains(QChar(0x2318)));
        // Pressing the column with nothing loaded goes nowhere.
        m_nav->setSeccion(Seccion::de(Seccion::Caso::descargas));
        QTest::mouseClick(b->columnaAhora(), Qt::LeftButton);
        QCOMPARE(m_nav->seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::descargas)));
        captura(*b, QStringLiteral("barra-vacia.png"));
    }

    void cargando()
    {
        // With nothing on disk the player has to ask for an address, and it stays loading until
        // the test answers below.
        m_b->v.todoEnDisco = false;
        auto b = barra();
        const Tema t = pista(QStringLiteral("1"));
        m_b->rep.tocar(t, QList<Tema>{t}, false, false, origenTop());
        dejarCorrer();
        QVERIFY(m_b->rep.cargando());
        QCOMPARE(b->simboloReproducir(), "hourglass");
        QCOMPARE(b->titulo(), t.titulo);
        // The total comes from the track's own record, as no medium has been loaded yet: 215
        // seconds is 3:35.
        QCOMPARE(b->tiempoTotal(), QStringLiteral("3:35"));
        captura(*b, QStringLiteral("barra-cargando.png"));
        // The address is not opened; the fake medium just stores it and reports itself ready.
        m_b->v.resolutor.responder(t.clave(), Direccion::ok(QUrl(QStringLiteral("https://127.0.0.1/x.mp3"))));
        dejarCorrer();
        QCOMPARE(b->simboloReproducir(), "pause.circle.fill");
    }

    void sonandoDesde()
    {
        conVecinos();
        auto b = barra();
        const Tema a = pista(QStringLiteral("1"));
        const Tema c = pista(QStringLiteral("2"));
        m_b->rep.tocar(a, QList<Tema>{a, c}, false, false, origenTop());
        dejarCorrer();
        QVERIFY(m_b->rep.sonando());
        QCOMPARE(b->simboloReproducir(), "pause.circle.fill");
        QCOMPARE(b->artista(), a.artista);
        QCOMPARE(b->lineaOrigen(), QStringLiteral("Sonando desde Top 100 ›"));
        QVERIFY(!b->lineaEsError());
        QVERIFY(b->agarradera());
        QVERIFY(b->meGusta());
        // One heart for one track: the bar built with nothing loaded asked for none. The second
        // number is the side that the bar requests.
        QCOMPARE(m_corazon.hechos, (QList<std::pair<QString, qreal>>{{a.clave(), 15.0}}));
        QCOMPARE(b->portada()->tema(), std::optional<Tema>(a));
        // Whole seconds are shown, not rounded up: 65.4 gives 1:05, while the slider keeps the
        // fraction as 65400 milliseconds.
        av().avanzarA(65.4);
        QCOMPARE(b->tiempoTranscurrido(), QStringLiteral("1:05"));
        QCOMPARE(b->deslizador()->value(), 65400);
        // The fake medium's duration is still NaN, so this length is taken from the track: 215
        // seconds, 215000 steps.
        QCOMPARE(b->deslizador()->maximum(), 215000);
        captura(*b, QStringLiteral("barra-sonando.png"));

        // The whole column goes back to where the music came from, the cover included.
        QTest::mouseClick(b->portada(), Qt::LeftButton);
        QCOMPARE(m_nav->seccion(), origenTop().seccion);

        // The transport calls the player; the handle and the heart follow the track.
        QTest::mouseClick(b->botonReproducir(), Qt::LeftButton);
        QVERIFY(!m_b->rep.sonando());
        QCOMPARE(b->simboloReproducir(), "play.circle.fill");
        QTest::mouseClick(b->botonSiguiente(), Qt::LeftButton);
        dejarCorrer();
        QCOMPARE(m_b->rep.actual(), std::optional<Tema>(c));
        // The new track gets a new heart; the last entry carries its key, so it does not keep
        // serving the previous track.
        QCOMPARE(m_corazon.hechos.size(), 2);
        QCOMPARE(m_corazon.hechos.last().first, c.clave());
        QTest::mouseClick(b->botonAnterior(), Qt::LeftButton);
        dejarCorrer();
        QCOMPARE(m_b->rep.actual(), std::optional<Tema>(a));
    }

    void errorEnLugarDelOrigen()
    {
        m_b->v.todoEnDisco = false;
        auto b = barra();
        const Tema t = pista(QStringLiteral("1"));
        m_b->rep.tocar(t, QList<Tema>{t}, false, false, origenTop());
        // No events run before this, so the test relies on tocar() having already asked for the
        // address when it returns; responder() would find nobody waiting otherwise.
        m_b->v.resolutor.responder(t.clave(), Direccion::fallo(QStringLiteral("Este tema ya no está en el pool.")));
        dejarCorrer();
        QCOMPARE(b->lineaOrigen(), QStringLiteral("Este tema ya no está en el pool."));
        QVERIFY(b->lineaEsError());
        QCOMPARE(b->simboloReproducir(), "play.circle.fill");
        captura(*b, QStringLiteral("barra-error.png"));
        // The next start clears it and the origin line is back.
        m_b->v.todoEnDisco = true;
        // The same track again, now found on disk, so the only difference from the failed start is
        // the outcome.
        m_b->rep.tocar(t, QList<Tema>{t}, false, false, origenTop());
        dejarCorrer();
        QVERIFY(!b->lineaEsError());
        QCOMPARE(b->lineaOrigen(), QStringLiteral("Sonando desde Top 100 ›"));
    }

    void sinOrigen()
    {
        auto b = barra();
        const Tema t = pista(QStringLiteral("1"));
        m_b->rep.tocar(t, QList<Tema>{t});
        dejarCorrer();
        // Played without an origin, so there is no line to show and nowhere for a click on the
        // column to go.
        QVERIFY(!m_b->rep.origen());
        QCOMPARE(b->lineaOrigen(), QString());
        m_nav->setSeccion(Seccion::de(Seccion::Caso::descargas));
        QTest::mouseClick(b->columnaAhora(), Qt::LeftButton);
        QCOMPARE(m_nav->seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::descargas)));
    }

    void rangoMinimo_data()
    {
        QTest::addColumn<double>("duracion");
        QTest::addColumn<int>("maximo");
        // The maximum is the duration in milliseconds, but not below 1000. Half a second would
        // give 500 and is raised to 1000; a minute gives 60000.
        QTest::newRow("cero") << 0.0 << 1000;
        QTest::newRow("medio segundo") << 0.5 << 1000;
        QTest::newRow("un minuto") << 60.0 << 60000;
    }
    void rangoMinimo()
    {
        QFETCH(double, duracion);
        QFETCH(int, maximo);
        auto b = barra();
        const Tema t = pista(QStringLiteral("1"), duracion);
        m_b->rep.tocar(t, QList<Tema>{t});
        dejarCorrer();
        QCOMPARE(b->deslizador()->maximum(), maximo);
    }

    // --- Seeking ---------------------------------------------------------------------------------

    // A drag of fifty steps reaches the player as a handful of seeks, and the last value lands.
    void arrastrarNoInunda()
    {
        auto b = barra();
        QSlider* s = agarrarConCinco(*b);
        QElapsedTimer reloj;
        reloj.start();
        for (int i = 1; i <= 50; ++i) {
            // Steps of two seconds: the first value is 2 seconds and the fiftieth is 100.
            s->setValue(i * 2000);
            QCoreApplication::processEvents();
        }
        // The first step went at once; the rest wait for the pace (however slow this machine is).
        const qint64 pasos = reloj.elapsed() / BarraReproductor::kEntreBusquedasMs;
        QCOMPARE(av().busquedas.first(), 2.0);
        QVERIFY(av().busquedas.size() <= 1 + pasos);
        // Letting go sends the value still waiting, which adds at most one seek to the limit
        // above.
        s->setSliderDown(false);
        QCOMPARE(av().busquedas.last(), 100.0);
        QVERIFY2(av().busquedas.size() <= 2 + pasos, qPrintable(QString::number(av().busquedas.size())));
        // Paused or playing, the clock shows where the track now is.
        QCOMPARE(m_b->rep.posicion(), 100.0);
        // 100 seconds is 1:40. The fake emits no tic on a seek, so the clock must have been
        // refreshed by the seek itself.
        QCOMPARE(b->tiempoTranscurrido(), QStringLiteral("1:40"));
    }

    // Held still without letting go, the last value still lands once the pace allows.
    void arrastrarSinSoltar()
    {
        auto b = barra();
        QSlider* s = agarrarConCinco(*b);
        // Set in one burst, with no events between them: the first goes out at once, and each
        // later one replaces the value that is waiting, so 11 and 12 seconds are not sent.
        for (int v : {10000, 11000, 12000, 47000})
            s->setValue(v);
        // The waiting value is sent by a timer, so the check has to keep the event loop running
        // until it arrives.
        QTRY_COMPARE(av().busquedas.last(), 47.0);
        QCOMPARE(av().busquedas.first(), 10.0);
        QVERIFY(av().busquedas.size() <= 2);
        const qsizetype enviadas = av().busquedas.size();
        // The clock does not pull the knob away while it is held.
        av().avanzarA(5);
        QCOMPARE(s->value(), 47000);
        // The last value has already been sent, so releasing must not send it a second time.
        s->setSliderDown(false);
        // Nothing left to send after the last value landed.
        QCOMPARE(av().busquedas.size(), enviadas);
    }

    void clicEnLaRanura()
    {
        auto b = barra();
        const Tema t = pista(QStringLiteral("1"), 300);
        m_b->rep.tocar(t, QList<Tema>{t});
        dejarCorrer();
        // The knob is not held, so each change is a seek of its own and none is delayed or merged,
        // even back to back.
        b->deslizador()->setValue(20000);
        b->deslizador()->setValue(90000);
        QCOMPARE(av().busquedas, (QList<double>{20.0, 90.0}));
        // The clock moving the knob is not a seek.
        av().avanzarA(120);
        QCOMPARE(av().busquedas.size(), 2);
    }

    // A real click on either slider's groove takes it to the place clicked, at once, in one step.
    void clicVaDondeSePulsa_data()
    {
        QTest::addColumn<bool>("volumen");
        QTest::addColumn<double>("fraccion");
        QTest::newRow("tiempo, un cuarto") << false << 0.25;
        QTest::newRow("tiempo, casi al final") << false << 0.8;
        QTest::newRow("volumen, un cuarto") << true << 0.25;
        QTest::newRow("volumen, casi todo") << true << 0.8;
    }
    void clicVaDondeSePulsa()
    {
        QFETCH(bool, volumen);
        QFETCH(double, fraccion);
        auto b = barra();
        const Tema t = pista(QStringLiteral("1"), 300);
        m_b->rep.tocar(t, QList<Tema>{t});
        // The volume rows start from full so that neither target equals the starting value; from
        // 0.8 the last row could pass without the click doing anything.
        m_b->rep.setVolumen(volumen ? 1.0f : 0.8f);
        dejarCorrer();
        QSlider* s = volumen ? b->deslizadorVolumen() : b->deslizador();
        // The fraction is of the whole widget, while the groove and the knob take up their own
        // part of it, so the expected value is worked out below from the style.
        const QPoint donde(qRound(fraccion * s->width()), s->height() / 2);
        // The value under the pointer, as the style lays the groove and the knob out.
        QStyleOptionSlider opcion;
        // This fills in the general state of the widget; the slider's own range, position and
        // direction have to be copied by hand.
        opcion.initFrom(s);
        opcion.orientation = s->orientation();
        opcion.minimum = s->minimum();
        opcion.maximum = s->maximum();
        opcion.sliderPosition = s->sliderPosition();
        opcion.sliderValue = s->value();
        const QRect ranura = s->style()->subControlRect(QStyle::CC_Slider, &opcion, QStyle::SC_SliderGroove, s);
        const QRect perilla = s->style()->subControlRect(QStyle::CC_Slider, &opcion, QStyle::SC_SliderHandle, s);
        // The knob stays inside the groove, so its travel is the groove's width less its own.
        const int recorrido = ranura.width() - perilla.width();
        // The knob is to be centred on the pointer, hence half its width is taken off. With a
        // groove of 200 pixels from 0, a knob of 20 and a click at 50, that is 40 of 180, or about
        // 66667 in a range of 300000.
        const int esperado = QStyle::sliderValueFromPosition(s->minimum(), s->maximum(),
                                                             donde.x() - ranura.x() - perilla.width() / 2, recorrido);
        // What one pixel is worth in slider units, about 1667 in that example. Two pixels are
        // allowed for rounding.
        const double pixel = double(s->maximum() - s->minimum()) / recorrido;
        QTest::mouseClick(s, Qt::LeftButton, {}, donde);
        // There at once, in one step: never a page towards it.
        if (volumen) {
            // The player's volume runs from 0 to 1 and the slider from 0 to 1000.
            QVERIFY2(std::abs(m_b->rep.volumen() * 1000 - esperado) <= 2 * pixel,
                     qPrintable(QString::number(m_b->rep.volumen())));
        } else {
            // Press and release together must make a single seek; moving by pages would leave
            // several.
            QCOMPARE(av().busquedas.size(), 1);
            QVERIFY2(std::abs(av().busquedas.first() * 1000 - esperado) <= 2 * pixel,
                     qPrintable(QString::number(av().busquedas.first())));
            QVERIFY(std::abs(m_b->rep.posicion() * 1000 - esperado) <= 2 * pixel);
        }
    }

    // --- Volume --------------------------------------------------------------------------------

    void silencio_data()
    {
        QTest::addColumn<float>("antes");
        QTest::addColumn<QByteArray>("simboloAntes");
        QTest::addColumn<float>("despues");
        QTest::addColumn<QByteArray>("simboloDespues");
        // Clicking the icon mutes any audible volume. From zero it goes to 0.8, so the click does
        // not leave the player silent.
        QTest::newRow("mudo vuelve a 0.8") << 0.0f << QByteArray("speaker.slash.fill") << 0.8f
                                           << QByteArray("speaker.wave.2.fill");
        QTest::newRow("bajo se calla") << 0.35f << QByteArray("speaker.wave.2.fill") << 0.0f
                                       << QByteArray("speaker.slash.fill");
        QTest::newRow("lleno se calla") << 1.0f << QByteArray("speaker.wave.2.fill") << 0.0f
                                        << QByteArray("speaker.slash.fill");
    }
    void silencio()
    {
        QFETCH(float, antes);
        QFETCH(QByteArray, simboloAntes);
        QFETCH(float, despues);
        QFETCH(QByteArray, simboloDespues);
        // Set before the bar exists, so the first checks also prove that a new bar picks up the
        // current volume.
        m_b->rep.setVolumen(antes);
        auto b = barra();
        QCOMPARE(QByteArray(b->simboloVolumen()), simboloAntes);
        // Rounded because 0.35 is not exact as a float; cutting off the fraction could give 349.
        QCOMPARE(b->deslizadorVolumen()->value(), qRound(antes * 1000));
        QTest::mouseClick(b->iconoVolumen(), Qt::LeftButton);
        QCOMPARE(m_b->rep.volumen(), despues);
        QCOMPARE(QByteArray(b->simboloVolumen()), simboloDespues);
        QCOMPARE(b->deslizadorVolumen()->value(), qRound(despues * 1000));
        // The muted value is stored as well, not just the audible ones.
        QCOMPARE(QSettings().value(QStringLiteral("volumen")).toFloat(), despues);
    }

    void deslizadorVolumen()
    {
        auto b = barra();
        // One move of the slider must reach three places: the player, the medium below it and the
        // stored setting. 250 of 1000 is 0.25, which a float holds exactly.
        b->deslizadorVolumen()->setValue(250);
        QCOMPARE(m_b->rep.volumen(), 0.25f);
        QCOMPARE(av().volumen(), 0.25f);
        QCOMPARE(QSettings().value(QStringLiteral("volumen")).toFloat(), 0.25f);
        // A volume set elsewhere (the menu's steps) moves the slider without a round trip.
        m_b->rep.setVolumen(0.6f);
        // The change has to travel from player to slider too: 0.6 becomes 600.
        QCOMPARE(b->deslizadorVolumen()->value(), 600);
    }

    // --- The video and the external screen -------------------------------------------------------

    void botonVideo_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("oculto");
        QTest::addColumn<bool>("visible");
        // The button brings back a hidden picture, so it needs both a video track and a closed
        // frame; the other three combinations keep it away.
        QTest::newRow("video oculto") << true << true << true;
        QTest::newRow("video a la vista") << true << false << false;
        QTest::newRow("audio oculto") << false << true << false;
        QTest::newRow("audio") << false << false << false;
    }
    void botonVideo()
    {
        QFETCH(bool, video);
        QFETCH(bool, oculto);
        QFETCH(bool, visible);
        conVecinos();
        auto b = barra();
        const Tema t = pista(QStringLiteral("1"), 215, video);
        m_b->rep.tocar(t, QList<Tema>{t}, false, false, origenTop());
        dejarCorrer();
        ocultar(oculto);
        // The test itself tells the bar that the picture changed, and does so after each change of
        // the frame.
        b->videoCambio();
        QCOMPARE(b->botonVideo()->isVisible(), visible);
        // The rest clicks the button, so it is for the row that shows it.
        if (!visible)
            return;
        captura(*b, QStringLiteral("barra-video-oculto.png"));
        // Created after the picture was hidden, so it counts just the change made by the click.
        QSignalSpy mostrado(m_cv.get(), &CuadroVideo::ocultoChanged);
        QTest::mouseClick(b->botonVideo(), Qt::LeftButton);
        QCOMPARE(mostrado.count(), 1);
        QVERIFY(!m_cv->oculto());
        b->videoCambio();
        QVERIFY(!b->botonVideo()->isVisible());
        // Hidden again, then the track changes to an audio one: the button goes.
        ocultar(true);
        b->videoCambio();
        QVERIFY(b->botonVideo()->isVisible());
        const Tema audio = pista(QStringLiteral("2"));
        // No videoCambio() follows this time: the bar must drop the button from the change of
        // track alone.
        m_b->rep.tocar(audio, QList<Tema>{audio});
        dejarCorrer();
        QVERIFY(!b->botonVideo()->isVisible());
    }

    // A hidden video is the case that would show the button, but the bar was built without the
    // frame and with no screen or heart connected. The handle needs none of them and stays.
    void sinCuadroNiPantalla()
    {
        // Until the video frame and the external screen exist, their buttons take no room.
        ocultar(true);
        auto b = barra();
        const Tema t = pista(QStringLiteral("1"), 215, true);
        m_b->rep.tocar(t, QList<Tema>{t});
        dejarCorrer();
        b->videoCambio();
        QVERIFY(!b->botonVideo()->isVisible());
        QVERIFY(!b->botonPantalla()->isVisible());
        QVERIFY(!b->meGusta());
        QVERIFY(b->agarradera());
    }

    void pantallaExterna()
    {
        conVecinos();
        auto b = barra();
        QVERIFY(b->botonPantalla()->isVisible());
        QCOMPARE(b->botonPantalla()->toolTip(), QStringLiteral("Video en la pantalla externa (proyector o TV)"));
        // The tooltip changes within the click because the fake tells its followers from inside
        // alternar(). The second click checks the way back, so the text follows the state and not
        // the number of clicks.
        QTest::mouseClick(b->botonPantalla(), Qt::LeftButton);
        QCOMPARE(m_pantalla.alternados, 1);
        QCOMPARE(b->botonPantalla()->toolTip(), QStringLiteral("Cerrar la pantalla externa"));
        QTest::mouseClick(b->botonPantalla(), Qt::LeftButton);
        QCOMPARE(m_pantalla.alternados, 2);
        QCOMPARE(b->botonPantalla()->toolTip(), QStringLiteral("Video en la pantalla externa (proyector o TV)"));
    }

    // --- History -------------------------------------------------------------------------------

    void historialVacio()
    {
        // Made over a player that has played nothing, so the view must show its message in place
        // of rows.
        VistaHistorial h(m_b->rep, modelosHistorial());
        h.resize(760, 420);
        h.show();
        QCoreApplication::processEvents();
        QVERIFY(h.muestraVacio());
        QCOMPARE(h.textoVacio(), QStringLiteral("Todavía no has tocado nada."));
        QCOMPARE(h.campos().titulo, QStringLiteral("Historial"));
        QCOMPARE(h.campos().subtitulo, std::optional<QString>(QStringLiteral("Lo último que escuchaste")));
        captura(h, QStringLiteral("historial-vacio.png"));
    }

    void historialLoUltimoPrimero()
    {
        // The view exists before anything is played, so its rows have to follow the player's
        // changes instead of being read once at the start.
        VistaHistorial h(m_b->rep, modelosHistorial());
        h.resize(760, 420);
        h.show();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"), 187);
        const Tema c = pista(QStringLiteral("3"), 250, true);
        // The first track is played twice, at the start and at the end. The plays a, b, c, a must
        // leave a, c, b: newest first, each track once.
        for (const Tema& t : {a, b, c, a})
            m_b->rep.tocar(t, QList<Tema>{t});
        dejarCorrer();
        // Played again, a track moves to the top instead of showing twice.
        QCOMPARE(h.modelo()->temas(), (QList<Tema>{a, c, b}));
        QVERIFY(!h.muestraVacio());
        captura(h, QStringLiteral("historial.png"));

        // The 201st distinct track pushes the oldest out.
        for (int i = 0; i < Reproductor::kHistorial; ++i)
            m_b->rep.tocar(pista(QStringLiteral("n%1").arg(i)));
        dejarCorrer();
        // As many new tracks as the history holds were added, so the size stops at the limit and
        // none of the three earlier ones remains.
        QCOMPARE(h.modelo()->temas().size(), Reproductor::kHistorial);
        // The loop counts from 0, so the newest track has the number kHistorial - 1.
        QCOMPARE(h.modelo()->temas().first(), pista(QStringLiteral("n%1").arg(Reproductor::kHistorial - 1)));
        QVERIFY(!h.modelo()->temas().contains(b));
    }
};

VRLN_TEST_MAIN(TstBarraReproductor)
#include "tst_barrareproductor.moc"
