/*
 * Steps the set builder's walkthrough by hand and compares its log, line by line, with the
 * expected text. Before each test a new bench is put together from fake windows, processes and
 * clock plus one real widget, and the walkthrough is built on top of it. Starting a phase writes
 * what it can at once and then leaves it waiting on the fake clock, so a test advances that clock
 * to get the next line. The once-per-program test swaps the main sequence for a recorder, and the
 * last two tests call static helpers on hand-made tracks, with no phase running.
 */
#include "companion/banco_modo.h"
#include "companion/navegador/filadato.h"
#include "sets/setsigmix.h"
#include "support/ventanas_falsas.h"
#include "vdj/library/pistavdj.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionsigmix.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace std::chrono_literals;

namespace {

// The expected log text spells this number out ("proceso 4242"), so the two change together.
constexpr qint64 kPid = 4242;
// Its size is what the log reports as 1200×800; the position is not in any expected line.
const QRect kMarcoVDJ(200, 100, 1200, 800);
// First line of a pinning run. unaVezPorPrograma() counts it to tell whether the pinning phase
// ran.
const QString kCabecera = QStringLiteral("== fase sigmix-pin \u00B7 Vireluna");

// The defaults are the "not known" values: tempo 0 and empty key or artist, which lineaDePista()
// expects to see as dashes or left out.
PistaVDJ pista(const QString& ruta, const QString& titulo, double bpm = 0, const QString& tono = {},
               qint64 energia = 0, const QString& artista = {})
{
    PistaVDJ p;
    p.ruta = ruta;
    p.titulo = titulo;
    p.artista = artista;
    p.bpm = bpm;
    p.tono = tono;
    p.energia = energia;
    return p;
}

} // namespace

// The set builder's walkthrough: once per program, "sigmix-pin" and the main sequence, and the
// pinning phase's lines over a fake window system, a fake process table and the fake clock.
class TstGuionSigmix : public QObject
{
    Q_OBJECT
    std::unique_ptr<VentanasFalsas> m_ventanas;
    std::unique_ptr<AtajoFalso> m_atajo;
    std::unique_ptr<BancoModo> m_b;
    std::unique_ptr<QWidget> m_ventana;
    std::unique_ptr<Guion> m_guion;
    // Works on the log, the mode and the process table held above, so it is declared last and
    // destroyed first.
    std::unique_ptr<GuionSigmix> m_sigmix;

    Modo& modo() { return m_b->modo; }
    QStringList lineas() const { return m_guion->lineas(); }
    // VirtualDJ runs as process kPid with its window on screen; the companion is wide over it.
    void abrirAncho()
    {
        // The order matters: the bridge has to see the process running before the window is listed
        // under its pid and the mode is entered.
        m_b->procesos.simular(PuenteVDJ::bundle, true, kPid);
        RelojFalso::procesarHastaCalma();
        QVERIFY(m_b->puente.abierto());
        m_ventanas->ventanas = QList<plataforma::VentanaListada>{VentanasFalsas::ventana(7, kMarcoVDJ, kPid)};
        modo().entrar();
        m_b->asentar();
        QVERIFY(modo().compa() && modo().ancho());
    }
    // The pinning phase's samples: one a second.
    void segundos(int n)
    {
        // Separate one-second steps, not one jump of n seconds: the phase runs inside each step
        // and then waits again for its next sample.
        for (int i = 0; i < n; ++i)
            m_b->reloj.avanzar(1s);
    }

private Q_SLOTS:
    void init()
    {
        m_ventanas = std::make_unique<VentanasFalsas>();
        m_ventanas->deVDJ = {kPid};
        m_atajo = std::make_unique<AtajoFalso>();
        m_b = std::make_unique<BancoModo>();
        m_ventana = std::make_unique<QWidget>();
        m_ventana->setGeometry(150, 80, 1240, 800);
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        // windowHandle() is null until the widget has a native window, so this has to follow
        // show().
        modo().fijarVentana(m_ventana->windowHandle());
        m_guion = std::make_unique<Guion>();
        m_sigmix = std::make_unique<GuionSigmix>(*m_guion, modo(), m_b->procesos);
    }
    void cleanup()
    {
        // The reverse of init(): the walkthrough goes before the log, the mode and the processes
        // it was given.
        m_sigmix.reset();
        m_guion.reset();
        m_ventana.reset();
        m_b.reset();
        m_atajo.reset();
        m_ventanas.reset();
    }

    // Already wide: the opening lines and the first sample come at once, then one sample a second
    // up to t19 and "fin".
    void anchoAlInstante()
    {
        abrirAncho();
        // The spy is connected before the phase starts, so an end signalled during correr() would
        // be counted too.
        QSignalSpy fin(m_sigmix.get(), &GuionSigmix::terminado);
        m_sigmix->correr(QStringLiteral("sigmix-pin"));
        const QString muestra = QStringLiteral(
            ": activa true \u00B7 VirtualDJ a la vista true \u00B7 ventana en pantalla true \u00B7 nivel 3");
        // No clock step has been made yet: in wide mode the phase skips its half-second waits and
        // takes t0 inside correr().
        QCOMPARE(lineas(), (QStringList{kCabecera,
                                        QStringLiteral("compañero true \u00B7 ancho true \u00B7 siempre encima true \u00B7 "
                                                       "VirtualDJ según el sistema: proceso 4242"),
                                        QStringLiteral("ventana de VirtualDJ: 1200\u00D7800"), u"t0" + muestra}));
        // Four lines are there already, the last of them t0, so 18 steps add t1 to t18 and make
        // 22.
        segundos(18);
        QCOMPARE(lineas().size(), 4 + 18);
        QCOMPARE(lineas().constLast(), u"t18" + muestra);
        // The program stops being the one in front, and VirtualDJ hides: the companion hides with it.
        m_ventanas->activa = false;
        // The same window, now listed as not on screen. The sample must say false, not the "nil"
        // that nuncaAncho() gets when there is no window to find.
        m_ventanas->ventanas = QList<plataforma::VentanaListada>{VentanasFalsas::ventana(7, kMarcoVDJ, kPid, false)};
        segundos(1);
        QCOMPARE(lineas().constLast(), QStringLiteral("t19: activa false \u00B7 VirtualDJ a la vista false \u00B7 "
                                                      "ventana en pantalla false \u00B7 nivel 3"));
        // t19 is the last sample, but the phase waits one more second before it writes "fin" and
        // signals its end.
        QCOMPARE(fin.count(), 0);
        segundos(1);
        QCOMPARE(lineas().constLast(), QStringLiteral("fin"));
        // t0 at once, t1 to t18 in the loop and t19 after hiding make 20 samples, which kMuestras
        // has to equal.
        QCOMPARE(lineas().filter(QRegularExpression(QStringLiteral("^t\\d+: "))).size(), GuionSigmix::kMuestras);
        QCOMPARE(fin.count(), 1);
        // No end line of its own, and nothing after "fin".
        segundos(3);
        QCOMPARE(lineas().constLast(), QStringLiteral("fin"));
        QVERIFY(lineas().filter(QStringLiteral("== fin")).isEmpty());
    }

    // Companion mode never comes: forty half-second waits, then the state as it is.
    void nuncaAncho()
    {
        m_sigmix->correr(QStringLiteral("sigmix-pin"));
        QCOMPARE(lineas(), QStringList{kCabecera});
        // One wait short of the limit: with forty waits, 39 steps reach 19.5 s and the log still
        // has only its header. The step after the loop reaches 20 s and lets the phase go on.
        for (int i = 0; i < GuionSigmix::kEsperasAncho - 1; ++i)
            m_b->reloj.avanzar(500ms);
        QCOMPARE(lineas(), QStringList{kCabecera});
        m_b->reloj.avanzar(500ms);
        QCOMPARE(lineas(), (QStringList{kCabecera,
                                        QStringLiteral("compañero false \u00B7 ancho false \u00B7 siempre encima true \u00B7 "
                                                       "VirtualDJ según el sistema: proceso no corre"),
                                        QStringLiteral("ventana de VirtualDJ: no la encuentra"),
                                        QStringLiteral("t0: activa true \u00B7 VirtualDJ a la vista nil \u00B7 "
                                                       "ventana en pantalla true \u00B7 nivel 0")}));
        // The window goes: it is looked up again for every sample.
        m_ventana.reset();
        // Level -1 stands for no window at all, while t0 above had a window at level 0.
        segundos(1);
        QCOMPARE(lineas().constLast(), QStringLiteral("t1: activa true \u00B7 VirtualDJ a la vista nil \u00B7 "
                                                      "ventana en pantalla false \u00B7 nivel -1"));
    }

    // Quitting calls the waits off: the phase ends at once, writing nothing more.
    void cortadoAlSalir()
    {
        QSignalSpy fin(m_sigmix.get(), &GuionSigmix::terminado);
        m_sigmix->correr(QStringLiteral("sigmix-pin"));
        // The phase is in its first wait for wide mode here. The checks follow with no event
        // processing between, so the end must be signalled within this call.
        Reloj::anularEsperas();
        QCOMPARE(lineas(), QStringList{kCabecera});
        QCOMPARE(fin.count(), 1);
    }

    void unaVezPorPrograma_data()
    {
        // The third column holds the phases expected to reach the sequence callback; it stays
        // empty when the first call is the pinning phase.
        QTest::addColumn<QString>("primera");
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<QStringList>("secuencias");
        QTest::newRow("pin y otra") << "sigmix-pin" << "sigmix" << QStringList();
        QTest::newRow("pin dos veces") << "sigmix-pin" << "sigmix-pin" << QStringList();
        // Only the exact name pins; a longer one runs the sequence.
        QTest::newRow("más larga") << "sigmix-pinx" << "sigmix-pin" << QStringList{QStringLiteral("sigmix-pinx")};
        QTest::newRow("secuencia") << "sigmix" << "sigmix-todo" << QStringList{QStringLiteral("sigmix")};
    }
    void unaVezPorPrograma()
    {
        QFETCH(QString, primera);
        QFETCH(QString, segunda);
        QFETCH(QStringList, secuencias);
        abrirAncho();
        QStringList corridas;
        // Stands in for the main sequence and only notes the phase name, so a second start would
        // show up as an extra entry.
        m_sigmix->ponerSecuencia([&corridas](const QString& fase) -> QCoro::Task<bool> {
            corridas << fase;
            co_return true;
        });
        m_sigmix->correr(primera);
        const QStringList antes = lineas();
        QVERIFY(m_sigmix->corrio());
        m_sigmix->correr(segunda);
        // The second call must leave no trace, neither a log line nor a sequence, whichever kind
        // of phase came first.
        QCOMPARE(lineas(), antes);
        QCOMPARE(corridas, secuencias);
        QCOMPARE(lineas().count(kCabecera), primera == QStringLiteral("sigmix-pin") ? 1 : 0);
        // A pinning phase is still waiting for its next sample; calling the waits off ends it
        // before cleanup() destroys what it works on.
        Reloj::anularEsperas();
    }

    void lineaDePista_data()
    {
        QTest::addColumn<PistaVDJ>("pista");
        QTest::addColumn<QString>("linea");
        // 127.5 is rounded to 128, and Am is shown in wheel notation as 8A.
        QTest::newRow("entera") << pista(QStringLiteral("/a"), QStringLiteral("Uno"), 127.5, QStringLiteral("Am"), 7,
                                         QStringLiteral("Ana"))
                                << "E7 \u00B7 128 BPM \u00B7 8A \u00B7 Uno \u2014 Ana";
        // Missing tempo and key each leave a dash in their place, but a missing artist takes its
        // separator away with it.
        QTest::newRow("sin tempo ni tono ni artista") << pista(QStringLiteral("/a"), QStringLiteral("Uno"))
                                                      << "E0 \u00B7 \u2013 BPM \u00B7 \u2013 \u00B7 Uno";
        // The title is cut from 50 to 44 characters and the artist from 30 to 24, with no
        // ellipsis; 99.49 rounds down to 99.
        QTest::newRow("cortes") << pista(QStringLiteral("/a"), QString(50, u'T'), 99.49, QStringLiteral("8A"), 3,
                                         QString(30, u'A'))
                                << u"E3 \u00B7 99 BPM \u00B7 8A \u00B7 " + QString(44, u'T') + u" \u2014 " + QString(24, u'A');
    }
    void lineaDePista()
    {
        QFETCH(PistaVDJ, pista);
        QFETCH(QString, linea);
        QCOMPARE(GuionSigmix::linea(pista), linea);
    }

    void listasDeLaSecuencia()
    {
        const PistaVDJ a = pista(QStringLiteral("/a"), QStringLiteral("Alfa"), 124, QStringLiteral("8A"), 5);
        const PistaVDJ b = pista(QStringLiteral("/b"), QStringLiteral("Beta"), 124, QStringLiteral("8A"), 9);
        const PistaVDJ c = pista(QStringLiteral("/c"), QStringLiteral("Gamma"), 90, QStringLiteral("2B"), 5);
        SetSigmix set;
        set.pistas = {PistaSet::desde(b)};
        // Only b is in the set, so it alone is dropped; the others keep their order.
        QCOMPARE(GuionSigmix::candidatos({a, b, c}, set), (QList<PistaVDJ>{a, c}));

        const auto puntuadas = GuionSigmix::puntuar({a, c}, set.pistas.first(), Movimiento::bajar);
        QCOMPARE(puntuadas.size(), 2);
        // The set's track goes first and the candidate second: the score is for moving from one to
        // the other.
        QCOMPARE(puntuadas[0].second, Mezcla::encaje(set.pistas.first().dato(), a.dato(), Movimiento::bajar));
        // Same key and tempo fit better than a clash at another tempo.
        QVERIFY(puntuadas[0].second > puntuadas[1].second);
        QCOMPARE(GuionSigmix::lineasPuntuadas({{a, 87}}), QStringList{QStringLiteral("87% E5 Alfa")});

        // Only entries starting with "/" survive: the relative path and the empty one go, and a
        // bare "/" stays.
        QCOMPARE(GuionSigmix::rutas({QStringLiteral("/m/a.mp3"), QStringLiteral("m/b"), QString(), QStringLiteral("/")}),
                 (QStringList{QStringLiteral("/m/a.mp3"), QStringLiteral("/")}));

        Tema alto = a.tema();
        alto.energia = 8;
        Tema igual = a.tema();
        igual.energia = 5;
        Tema bajo = a.tema();
        bajo.energia = 2;
        // A row without a track counts as energy 0, so against the reference 5 it reads "baja 5",
        // and its title comes from the row itself. The others give 8 - 5 = 3 up, 5 equal and 5 - 2
        // = 3 down.
        const FilaDato sinTema{QStringLiteral("p|1"), std::nullopt, QStringLiteral("Nada"), QString(), {}};
        QCOMPARE(GuionSigmix::movimientos({FilaDato::de(alto), FilaDato::de(igual), FilaDato::de(bajo), sinTema}, 5),
                 (QStringList{QStringLiteral("\u25B2 sube 3 \u00B7 Alfa"), QStringLiteral("= mantiene \u00B7 Alfa"),
                              QStringLiteral("\u25BC baja 3 \u00B7 Alfa"), QStringLiteral("\u25BC baja 5 \u00B7 Nada")}));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
VRLN_TEST_MAIN(TstGuionSigmix)
#include "tst_guionsigmix.moc"
