/*
 * Tests the mini player widget on top of a player bench with fake media. The tests load tracks
 * through m_b->rep, let the event loop run so the widget catches up, and compare its labels, play
 * symbol and slider with the player's state; in the other direction they click or drag its
 * controls and check what reached the player, the fake medium or navigation. init() rebuilds the
 * bench and navigation for each test and resets the companion double, so no state carries over.
 * The player counts in seconds and the slider in milliseconds.
 */
#include "app/compania.h"
#include "app/navegacion.h"
#include "companion/columna/minireproductor.h"
#include "player/banco_reproductor.h"
#include "player/medios_falsos.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/temas.h"
#include "tracks/instalar.h"
#include "ui/apariencia.h"

#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

// Companion mode as navigation sees it: on until something leaves it.
class CompaniaFalsa final : public Compania
{
public:
    bool encendida = true;
    int salidas = 0;

    bool activa() const override { return encendida; }
    void alternar() override { encendida = !encendida; }
    void salir() override
    {
        // Counted rather than just flagged, so volverAlOrigen() can tell one exit from none or
        // from a repeated one.
        ++salidas;
        encendida = false;
    }
    std::optional<Tema> seleccion() const override { return std::nullopt; }
    bool traerSiEscondida() override { return false; }
};

// The id goes into both title and artist, so tracks with different ids also show different labels.
// The duration is in seconds.
Tema pista(const QString& id, double duracion = 215)
{
    Tema t = prueba::tema(Origen::pool, id, QStringLiteral("Pista ") + id, QStringLiteral("Artista ") + id);
    t.duracion = duracion;
    return t;
}

// Builds an equal value on each call, so a test can hand one to the player and compare the section
// reached with another.
OrigenSonido origenTop()
{
    OrigenSonido o;
    o.seccion = Seccion::de(Seccion::Caso::historial);
    o.nombre = QStringLiteral("Top 100");
    return o;
}

} // namespace

class TstMiniReproductor : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoReproductor> m_b;
    std::unique_ptr<Navegacion> m_nav;
    CompaniaFalsa m_compa;

    // The cast is unchecked: it holds only while the bench builds its player on a MedioFalso.
    MedioFalso& av() { return static_cast<MedioFalso&>(m_b->rep.av()); }

    // The widget works on the fixture's player and navigation, so each test keeps it in a local,
    // which is destroyed before cleanup() resets them.
    std::unique_ptr<MiniReproductor> mini()
    {
        auto m = std::make_unique<MiniReproductor>(m_b->rep, m_b->tiempo, *m_nav);
        // A fixed width with the hinted height gives the captures the same layout conditions in
        // each test.
        m->resize(360, m->sizeHint().height());
        m->show();
        QCoreApplication::processEvents();
        return m;
    }

    void dejarCorrer()
    {
        // Several passes let work queued during one pass run in a later one, and the fixed count
        // keeps a self-renewing event from hanging the test.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoReproductor>(false);
        partes::pistas::instalar(m_b->nucleo.programa);
        m_nav = std::make_unique<Navegacion>(m_b->nucleo.avisos);
        // Qt Test runs all the slots on one object, so the exit count and the on state of the
        // previous test would survive without this. Assigning in place keeps the address that is
        // connected next.
        m_compa = CompaniaFalsa{};
        m_nav->compa.conectar(&m_compa);
    }
    void cleanup()
    {
        m_b.reset();
        m_nav.reset();
        m_hogar.reset();
    }

    void nadaCargado()
    {
        auto m = mini();
        QCOMPARE(m->titulo(), QStringLiteral("Nada sonando"));
        QCOMPARE(m->artista(), QStringLiteral("Doble clic en un tema para oírlo"));
        QCOMPARE(m->simboloPlay(), "play.circle.fill");
        QCOMPARE(m->deslizador()->minimum(), 0);
        // With no track the slider still has a range of 1000, the same minimum that rango_data()
        // expects for very short tracks.
        QCOMPARE(m->deslizador()->maximum(), 1000);
        QCOMPARE(m->deslizador()->value(), 0);
        prueba::captura(*m, QStringLiteral("minireproductor-vacio.png"));
        // The buttons still reach the player, which has nothing to do.
        QTest::mouseClick(m->botonPlay(), Qt::LeftButton);
        QVERIFY(!m_b->rep.actual());
    }

    void sonandoYPausa()
    {
        auto m = mini();
        const Tema t = pista(QStringLiteral("1"));
        m_b->rep.tocar(t, QList<Tema>{t});
        dejarCorrer();
        QCOMPARE(m->titulo(), t.titulo);
        QCOMPARE(m->artista(), t.artista);
        QCOMPARE(m->simboloPlay(), "pause.circle.fill");
        av().avanzarA(65);
        dejarCorrer();
        // 65 s on the medium become 65000 on the slider, well inside the 215000 of the default
        // duration.
        QCOMPARE(m->deslizador()->value(), 65000);
        prueba::captura(*m, QStringLiteral("minireproductor-sonando.png"));
        QTest::mouseClick(m->botonPlay(), Qt::LeftButton);
        QVERIFY(!m_b->rep.sonando());
        // No event loop pass runs between the click and this check, so the symbol has to change
        // within the click itself.
        QCOMPARE(m->simboloPlay(), "play.circle.fill");
    }

    void cargando()
    {
        // Must be set before tocar(): it is what keeps the player in its loading state here.
        m_b->v.todoEnDisco = false;
        auto m = mini();
        const Tema t = pista(QStringLiteral("1"));
        m_b->rep.tocar(t, QList<Tema>{t});
        dejarCorrer();
        QVERIFY(m_b->rep.cargando());
        QCOMPARE(m->simboloPlay(), "hourglass");
        prueba::captura(*m, QStringLiteral("minireproductor-cargando.png"));
        // Loading does not disable the button: the press reaches the player.
        QVERIFY(m->botonPlay()->isEnabled());
        // The press flips whether the player means to sound, whichever way it stood, while loading
        // goes on. The hourglass therefore wins over both the play and the pause symbol.
        const bool antes = m_b->rep.sonando();
        QTest::mouseClick(m->botonPlay(), Qt::LeftButton);
        QCOMPARE(m_b->rep.sonando(), !antes);
        QVERIFY(m_b->rep.cargando());
        QCOMPARE(m->simboloPlay(), "hourglass");
    }

    void rango_data()
    {
        // The maximum is the duration in milliseconds, but at least 1000: 180 s give 180000, while
        // 0.5 s would give 500 and is raised to 1000.
        QTest::addColumn<double>("duracion");
        QTest::addColumn<int>("maximo");
        QTest::newRow("desconocida") << 0.0 << 1000;
        QTest::newRow("medio segundo") << 0.5 << 1000;
        QTest::newRow("tres minutos") << 180.0 << 180000;
    }
    void rango()
    {
        QFETCH(double, duracion);
        auto m = mini();
        const Tema t = pista(QStringLiteral("1"), duracion);
        m_b->rep.tocar(t, QList<Tema>{t});
        dejarCorrer();
        // Sets the duration on the player itself, so the slider is checked against the row's value
        // after loading too.
        m_b->rep.setDuracion(duracion);
        dejarCorrer();
        QTEST(m->deslizador()->maximum(), "maximo");
    }

    // A drag reaches the player at the bar's pace, and the last position always lands.
    void arrastrarConRitmo()
    {
        auto m = mini();
        const Tema t = pista(QStringLiteral("1"), 300);
        m_b->rep.tocar(t, QList<Tema>{t});
        dejarCorrer();
        QSlider* s = m->deslizador();
        s->setSliderDown(true);
        // Fifty moves from 2 s to 100 s with no event loop pass between them. The first seeks at
        // once, and at most one more may get through before the release.
        for (int i = 1; i <= 50; ++i)
            s->setValue(i * 2000);
        QCOMPARE(av().busquedas.first(), 2.0);
        QVERIFY2(av().busquedas.size() <= 2, qPrintable(QString::number(av().busquedas.size())));
        // Releasing sends the final 100 s even if the pacing had held it back; otherwise the
        // player would stay at an earlier position.
        s->setSliderDown(false);
        QCOMPARE(av().busquedas.last(), 100.0);
        QCOMPARE(m_b->rep.posicion(), 100.0);
    }

    void transporte()
    {
        auto m = mini();
        // The whole list goes in as the queue, so Next has a second track to reach and Previous a
        // first one to return to.
        const QList<Tema> lista{pista(QStringLiteral("1")), pista(QStringLiteral("2"))};
        m_b->rep.tocar(lista.at(0), lista);
        dejarCorrer();
        QTest::mouseClick(m->botonSiguiente(), Qt::LeftButton);
        dejarCorrer();
        QCOMPARE(m_b->rep.actual(), std::optional<Tema>(lista.at(1)));
        QCOMPARE(m->titulo(), lista.at(1).titulo);
        QTest::mouseClick(m->botonAnterior(), Qt::LeftButton);
        dejarCorrer();
        QCOMPARE(m_b->rep.actual(), std::optional<Tema>(lista.at(0)));
    }

    void volverAlOrigen_data()
    {
        QTest::addColumn<bool>("conOrigen");
        QTest::newRow("con origen") << true;
        QTest::newRow("sin origen") << false;
    }
    void volverAlOrigen()
    {
        QFETCH(bool, conOrigen);
        auto m = mini();
        const Tema t = pista(QStringLiteral("1"));
        m_b->rep.tocar(t, QList<Tema>{t}, false, false, conOrigen ? std::optional(origenTop()) : std::nullopt);
        dejarCorrer();
        // Starts from a section other than the origin's, so that both a jump and the lack of one
        // can be seen.
        const Seccion antes = Seccion::de(Seccion::Caso::descargas);
        m_nav->setSeccion(antes);
        QTest::mouseClick(m->botonOrigen(), Qt::LeftButton);
        if (conOrigen) {
            QCOMPARE(m_compa.salidas, 1);
            QCOMPARE(m_nav->seccion(), origenTop().seccion);
        } else {
            // Without an origin the click does nothing: companion mode stays on and the section is
            // unchanged.
            QCOMPARE(m_compa.salidas, 0);
            QCOMPARE(m_nav->seccion(), std::optional<Seccion>(antes));
        }
    }
};

QTEST_MAIN(TstMiniReproductor)
#include "tst_minireproductor.moc"
