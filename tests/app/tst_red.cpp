/*
 * Feeds route changes by hand to Red and checks what follows from them: its signals, the opacity
 * worked out for a track, and the widgets bound to it. Each test builds its own Red, so no
 * connection state passes from one test to the next. The widget test makes its rows while
 * connected, then drops and restores the route, so the changes have to reach widgets that already
 * exist.
 */
#include "app/red.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/temas.h"
#include "ui/apariencia.h"
#include "ui/avisosinred.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using prueba::tema;

class TstRed : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Set before any test creates a widget, so that the captured window has the dark look.
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    // Red starts out connected, so a first answer of true is no change. Each turn of the loop then
    // gives two conectadaChanged and one volvioLaRed, which makes 4 and 2 after two turns.
    void vuelveSoloAlPasarDeSinRedAConRed()
    {
        Red red(false);
        QVERIFY(red.conectada());
        QSignalSpy vuelve(&red, &Red::volvioLaRed);
        QSignalSpy cambia(&red, &Red::conectadaChanged);
        // The first answer when already usable, and a change between two usable paths, post nothing.
        red.alCambiarRuta(true);
        red.alCambiarRuta(true);
        QCOMPARE(vuelve.size(), 0);
        for (int i = 0; i < 2; ++i) {
            red.alCambiarRuta(false);
            QVERIFY(!red.conectada());
            red.alCambiarRuta(true);
        }
        QCOMPARE(vuelve.size(), 2);
        QCOMPARE(cambia.size(), 4);
    }

    void opacidad_data()
    {
        QTest::addColumn<std::optional<Tema>>("t");
        QTest::addColumn<bool>("conectada");
        QTest::addColumn<bool>("local");
        QTest::addColumn<double>("esperada");
        const auto pool = std::optional<Tema>(tema(Origen::pool, QStringLiteral("1")));
        const auto vdj = std::optional<Tema>(tema(Origen::vdj, QStringLiteral("/no/existe.mp3")));
        QTest::newRow("en linea sin tema") << std::optional<Tema>() << true << false << 1.0;
        QTest::newRow("en linea pool") << pool << true << false << 1.0;
        // Without a network, having no track is greyed just like a pool track that is not local.
        QTest::newRow("sin red sin tema") << std::optional<Tema>() << false << false << 0.4;
        QTest::newRow("sin red pool") << pool << false << false << 0.4;
        QTest::newRow("sin red pool en cache") << pool << false << true << 1.0;
        // The file does not exist and the opacity is still 1.0: a vdj track is not greyed for lack
        // of a network, even when its file is missing.
        QTest::newRow("sin red vdj que falta") << vdj << false << false << 1.0;
    }
    void opacidad()
    {
        QFETCH(std::optional<Tema>, t);
        QFETCH(bool, conectada);
        QFETCH(bool, local);
        QFETCH(double, esperada);
        // The downloads say the one track is local.
        struct Locales final : ArchivosLocales
        {
            QString clave;
            bool esLocal(const Tema& x) const override { return x.clave() == clave; }
        } locales;
        // Declared after locales, so it is destroyed first and cannot outlive the object whose
        // address it is given.
        Red red(false);
        red.alCambiarRuta(conectada);
        // The other rows connect nothing, so Red also has to answer when nobody tells it which
        // files are local. The one row with local set has a track, so t can be dereferenced here.
        if (local) {
            locales.clave = t->clave();
            red.locales.conectar(&locales);
        }
        QCOMPARE(opacidadSinRed(t, red), esperada);
    }

    void avisoYFilaGris()
    {
        Red red(false);
        QWidget lista;
        lista.resize(520, 120);
        auto* capa = new QVBoxLayout(&lista);
        auto* aviso = new AvisoSinRed(red, &lista);
        capa->addWidget(aviso);
        auto* fila = new QLabel(QStringLiteral("Tema del pool"), &lista);
        grisSinRed(fila, tema(Origen::pool, QStringLiteral("9")), red);
        capa->addWidget(fila);
        auto* propia = new QLabel(QStringLiteral("Archivo de VirtualDJ"), &lista);
        grisSinRed(propia, tema(Origen::vdj, QStringLiteral("/m/a.mp3")), red);
        capa->addWidget(propia);
        // A child of a hidden window is not visible either, so without this the check that the
        // notice starts hidden would prove nothing.
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // A disabled effect does not alter the drawing, so it counts as 1.0 whatever opacity it
        // stores.
        const auto opacidad = [](QWidget* w) {
            auto* e = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
            return e->isEnabled() ? e->opacity() : 1.0;
        };

        QVERIFY(!aviso->isVisible());
        QCOMPARE(opacidad(fila), 1.0);

        red.alCambiarRuta(false);
        // Checked with no wait in between: the notice and the rows must be updated by the time
        // alCambiarRuta returns.
        QVERIFY(aviso->isVisible());
        QCOMPARE(aviso->findChild<QLabel*>(QStringLiteral("titulo"))->text(),
                 QStringLiteral("Sin internet · usando tus playlists guardadas"));
        QCOMPARE(opacidad(fila), 0.4);
        QCOMPARE(opacidad(propia), 1.0);
        // The row is greyed by its effect alone and still takes input.
        QVERIFY(fila->isEnabled());
        prueba::captura(lista, QStringLiteral("sin-red.png"));

        red.alCambiarRuta(true);
        QVERIFY(!aviso->isVisible());
        QCOMPARE(opacidad(fila), 1.0);
    }
};

VRLN_TEST_MAIN(TstRed)
#include "tst_red.moc"
