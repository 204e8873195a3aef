/*
 * Exercises the set builder's name prompt, its create and delete flows, dropped tracks and three
 * small painted widgets, checking both visible text and the sets and navigation left behind. The
 * prompts do not block: a sets:: call returns, the test finds the open dialog with abierto, clicks
 * a button and reads the result from the bench. Painted widgets are grabbed to an image and
 * sampled at logical positions multiplied by the device pixel ratio. A new bench is built before
 * each data row, and leftover dialogs are deleted before it is destroyed.
 */
#include "banco_sets.h"
#include "playlists/vistas/dialogosplaylist.h"
#include "sets/vistas/avisomezcla.h"
#include "sets/vistas/barrasenergia.h"
#include "sets/vistas/botonsigmix.h"
#include "sets/vistas/dialogossets.h"
#include "support/captura.h"
#include "support/dialogos_abiertos.h"
#include "support/temas.h"
#include "ui/apariencia.h"
#include "ui/colores.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using prueba::abierto;
using prueba::botonDe;

namespace {

// Keeps the input order, so comparing the result checks which tracks arrived and in what sequence
// with one comparison.
QStringList titulos(const QList<PistaVDJ>& pistas)
{
    QStringList r;
    for (const PistaVDJ& p : pistas)
        r << p.titulo;
    return r;
}

} // namespace

// The set builder's shared prompts and small widgets.
class TstPiezasSets : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoSets> m_b;

    // Valid between init and cleanup; outside that span m_b is null and the dereference is
    // undefined.
    BancoSets& b() { return *m_b; }

private Q_SLOTS:
    // Runs once, ahead of the first widget, so the captures share the dark appearance whichever
    // test is run.
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    void init()
    {
        // QtTest calls init before each data row, not just once per function, so sets made by one
        // row are not there for the next. nuevoSetCancelado relies on this when it expects an
        // empty list.
        m_b = std::make_unique<BancoSets>();
        // A failed check here keeps the row's body from running on a bench that did not come up.
        QVERIFY(b().listo);
    }
    void cleanup()
    {
        // A failed QVERIFY returns from the test at once and can leave its dialog open, where
        // abierto could find it in the next row. topLevelWidgets returns a list by value, so
        // deleting widgets does not alter the list being walked.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                delete w;
        // Comes after the dialogs, because they were opened with the bench's models and should not
        // outlive them.
        m_b.reset();
    }

    // --- The name prompt ----------------------------------------------------------------------

    void pedirNombreSet_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<bool>("confirmar");
        // Holds the names the callback received, not one name. An empty list therefore means the
        // callback never ran, which differs from a run with an empty string.
        QTest::addColumn<QStringList>("vuelve");
        // The two leading spaces and the trailing space and tab are trimmed, so the callback gets
        // "Viernes"; the next row trims to nothing and confirming it yields no call.
        QTest::newRow("espacios alrededor") << QStringLiteral("  Viernes \t") << true << QStringList{QStringLiteral("Viernes")};
        QTest::newRow("solo espacios") << QStringLiteral(" \t ") << true << QStringList{};
        QTest::newRow("cancelado con texto") << QStringLiteral("Boda") << false << QStringList{};
    }
    void pedirNombreSet()
    {
        QFETCH(QString, escrito);
        QFETCH(bool, confirmar);
        QFETCH(QStringList, vuelve);
        QStringList nombres;
        // The title is passed as a function and the old name as the initial text. The callback
        // appends to a local list, which works because the button is clicked before this function
        // ends.
        sets::pedirNombreSet([] { return QStringLiteral("Renombrar el set"); }, QStringLiteral("Viejo"),
                             [&nombres](const QString& n) { nombres << n; });
        auto* d = abierto<DialogoNombre>();
        QVERIFY(d);
        QCOMPARE(d->campo()->size(), QSize(280, 24));
        QCOMPARE(d->campo()->text(), QStringLiteral("Viejo"));
        QCOMPARE(d->campo()->placeholderText(), QStringLiteral("Nombre del set"));
        QCOMPARE(d->confirmar()->text(), QStringLiteral("Guardar"));
        QVERIFY(d->confirmar()->isDefault());
        QVERIFY(d->confirmar()->x() < d->cancelar()->x());
        // Without an active window, QApplication::focusWidget can be null. The dialog's own
        // focusWidget still names the field that gets the keyboard on activation, so either answer
        // is accepted.
        QCOMPARE(QApplication::focusWidget() == d->campo() || d->focusWidget() == d->campo(), true);
        // The rows differ only in what is typed later, so one picture of the prompt is enough.
        if (QTest::currentDataTag() == QByteArrayLiteral("espacios alrededor"))
            prueba::captura(*d, QStringLiteral("set_pedirnombre.png"));
        // Replaces the prefilled "Viejo" entirely; the expected values would otherwise contain the
        // old name.
        d->campo()->setText(escrito);
        (confirmar ? d->confirmar() : d->cancelar())->click();
        // Compared with no event loop in between, so the callback has to run inside the click
        // itself.
        QCOMPARE(nombres, vuelve);
    }

    // --- A new set ----------------------------------------------------------------------------

    void nuevoSet_data()
    {
        QTest::addColumn<int>("pistas");
        QTest::addColumn<QString>("nombre");
        // Expected number of measuring requests counted by the bench: one when the new set starts
        // with a track, none when it starts empty.
        QTest::addColumn<int>("mediciones");
        QTest::newRow("vacío") << 0 << QStringLiteral("Sábado") << 0;
        QTest::newRow("con un tema") << 1 << QStringLiteral("Sábado") << 1;
        // The bench already holds "viernes" in lower case. Typing "Viernes" collides with it
        // despite the capital, and the new set becomes "Viernes 2".
        QTest::newRow("nombre repetido") << 0 << QStringLiteral("Viernes 2") << 0;
    }
    void nuevoSet()
    {
        QFETCH(int, pistas);
        QFETCH(QString, nombre);
        QFETCH(int, mediciones);
        // Present in all three rows, but the name clashes just in the last one; in the others it
        // is a bystander that must not come first in the list.
        b().sets().crear(QStringLiteral("viernes"), {});
        QList<PistaVDJ> lista;
        if (pistas > 0)
            lista << b().pista(QStringLiteral("A"), 124);
        sets::nuevoSet(lista, b().modelos());
        // Nothing is asked until the action that asked has returned.
        QVERIFY(!abierto<DialogoNombre>());
        // The prompt appears from the event loop, so this spins it until the dialog exists; a
        // plain check would still see nothing.
        QTRY_VERIFY(abierto<DialogoNombre>());
        auto* d = abierto<DialogoNombre>();
        QCOMPARE(d->windowTitle(), QStringLiteral("Nuevo set"));
        QCOMPARE(d->confirmar()->text(), QStringLiteral("Crear"));
        QCOMPARE(d->campo()->text(), QString());
        // Picks the typed text from the expected name. "Viernes 2" is never typed, since the
        // suffix has to come from the code, and " Sábado " is padded so that the stored "Sábado"
        // also proves the trimming.
        d->campo()->setText(nombre == QStringLiteral("Viernes 2") ? QStringLiteral("Viernes") : QStringLiteral(" Sábado "));
        d->confirmar()->click();
        // Taking the first entry relies on a new set being listed ahead of the older "viernes".
        const SetSigmix s = b().sets().lista().first();
        QCOMPARE(s.nombre, nombre);
        QCOMPARE(s.pistas.size(), pistas);
        // Creating a set also navigates to it, and the section carries the id of the set just
        // made.
        QCOMPARE(b().c.nav.seccion(), std::optional<Seccion>(Seccion::set(s.id)));
        QCOMPARE(b().energia.veces, mediciones);
    }

    void nuevoSetCancelado()
    {
        // Noted before the call so the end of the test can show that cancelling neither navigates
        // nor leaves an empty set behind.
        const auto antes = b().c.nav.seccion();
        sets::nuevoSet({}, b().modelos());
        QTRY_VERIFY(abierto<DialogoNombre>());
        abierto<DialogoNombre>()->cancelar()->click();
        QVERIFY(b().sets().lista().isEmpty());
        QCOMPARE(b().c.nav.seccion(), antes);
    }

    // --- Deleting -----------------------------------------------------------------------------

    void confirmarBorrarSet_data()
    {
        // Whether the section on screen belongs to the set being deleted; if false, the other
        // set's section is open.
        QTest::addColumn<bool>("mostrado");
        QTest::addColumn<bool>("borrar");
        QTest::newRow("el que se ve") << true << true;
        QTest::newRow("otro") << false << true;
        QTest::newRow("cancelado") << true << false;
    }
    void confirmarBorrarSet()
    {
        QFETCH(bool, mostrado);
        QFETCH(bool, borrar);
        const SetSigmix s = b().sets().crear(QStringLiteral("Boda"), {});
        // Serves two purposes: it is the open section in the "otro" row, and it must survive in
        // all rows, which shows that the deletion is limited to one id.
        const SetSigmix otro = b().sets().crear(QStringLiteral("Otro"), {});
        const Seccion visto = Seccion::set(mostrado ? s.id : otro.id);
        b().c.nav.setSeccion(visto);
        // The section is the first thing to go, while the set is still there.
        std::optional<bool> existiaAlSalir;
        // Connected after setSeccion so that the test's own navigation is not recorded. The
        // optional then tells three outcomes apart: empty for no change, true for a change while
        // the set still existed, false for a change after it was gone.
        connect(&b().c.nav, &Navegacion::seccionChanged, this,
                [&] { existiaAlSalir = b().sets().set(s.id).has_value(); });
        sets::confirmarBorrarSet(s, b().modelos());
        auto* caja = abierto<QMessageBox>();
        QVERIFY(caja);
        QCOMPARE(caja->text(), QStringLiteral("¿Borrar el set «Boda»?"));
        QCOMPARE(caja->informativeText(),
                 QStringLiteral("Se borra de Sigmix. Tu música y la lista que mandaste a VirtualDJ no se tocan."));
        // Return does not delete.
        QCOMPARE(caja->defaultButton(), botonDe(caja, QStringLiteral("Cancelar")));
        if (QTest::currentDataTag() == QByteArrayLiteral("el que se ve"))
            prueba::captura(*caja, QStringLiteral("set_confirmarborrar.png"));
        botonDe(caja, borrar ? QStringLiteral("Borrar") : QStringLiteral("Cancelar"))->click();
        QCOMPARE(b().sets().set(s.id).has_value(), !borrar);
        QVERIFY(b().sets().set(otro.id).has_value());
        // Navigation moves just when the deleted set was the one on screen. Deleting another set,
        // or cancelling, must leave the section as it was.
        if (borrar && mostrado) {
            QCOMPARE(b().c.nav.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::miVirtualDJ)));
            QCOMPARE(existiaAlSalir, std::optional<bool>(true));
        } else {
            QCOMPARE(b().c.nav.seccion(), std::optional<Seccion>(visto));
        }
    }

    // --- Drops --------------------------------------------------------------------------------

    void pistasSoltadas()
    {
        const PistaVDJ a = b().pista(QStringLiteral("A"), 124, QStringLiteral("8A"));
        const PistaVDJ c = b().pista(QStringLiteral("C"), 126);
        const PistaVDJ fuera = b().pista(QStringLiteral("Fuera"), 120);
        // Indexed as A, C but dropped as C, A, so a result in library order would fail below.
        // Fuera is a real track left out of the index on purpose.
        QVERIFY(b().indexar({a, c}));
        // Five drops, of which two can be resolved: C and A. The pool and zenobra entries have
        // other origins, and Fuera has the right origin but no entry in the index.
        const QList<Tema> temas{prueba::tema(Origen::vdj, c.ruta, QStringLiteral("C")),
                                prueba::tema(Origen::pool, QStringLiteral("88"), QStringLiteral("Del pool")),
                                prueba::tema(Origen::vdj, fuera.ruta, QStringLiteral("Fuera")),
                                prueba::tema(Origen::zenobra, QStringLiteral("yt1"), QStringLiteral("Video")),
                                prueba::tema(Origen::vdj, a.ruta, QStringLiteral("A"))};
        QList<QList<PistaVDJ>> entregas;
        sets::pistasSoltadas(temas, this, [&entregas](const QList<PistaVDJ>& p) { entregas << p; });
        // Looked up off the main thread: nothing has come back yet.
        QVERIFY(entregas.isEmpty());
        // Keeps the event loop running until the answer is posted back to this thread.
        QTRY_COMPARE(entregas.size(), 1);
        // One delivery, in drop order, without what the library does not hold.
        QCOMPARE(titulos(entregas.first()), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
        // The dropped Tema was built from an origin, a path and a title, so the tempo 126 has to
        // come from the library entry.
        QCOMPARE(entregas.first().first().bpm, 126.0);
    }

    // Nothing the library knows: no callback at all, so no caller says "Ya estaba en …".
    void pistasSoltadasNada_data()
    {
        // False leaves the library without an index at all, a different case from an index that
        // lacks the path.
        QTest::addColumn<bool>("conIndice");
        QTest::addColumn<bool>("delPool");
        QTest::newRow("archivo que la biblioteca no tiene") << true << false;
        QTest::newRow("sin índice") << false << false;
        QTest::newRow("solo del pool") << true << true;
    }
    void pistasSoltadasNada()
    {
        QFETCH(bool, conIndice);
        QFETCH(bool, delPool);
        const PistaVDJ a = b().pista(QStringLiteral("A"), 124);
        const PistaVDJ fuera = b().pista(QStringLiteral("Fuera"), 120);
        if (conIndice)
            QVERIFY(b().indexar({a}));
        const Tema t = delPool ? prueba::tema(Origen::pool, QStringLiteral("1")) : prueba::tema(Origen::vdj, fuera.ruta);
        int llamadas = 0;
        sets::pistasSoltadas({t}, this, [&llamadas](const QList<PistaVDJ>&) { ++llamadas; });
        // A look-up of a known path answers within this wait; an unknown one never calls back.
        int control = 0;
        // Asked second with a path the index does hold. Its answer shows that look-ups were being
        // served while the first one stayed silent; without an index there is nothing it could
        // find.
        if (conIndice)
            sets::pistasSoltadas({prueba::tema(Origen::vdj, a.ruta)}, this, [&control](const QList<PistaVDJ>&) { ++control; });
        // Silence can be observed only by letting time pass with the event loop running.
        QTest::qWait(300);
        // Gives a slow machine longer than the fixed wait, so that llamadas is not read before
        // look-ups are working.
        if (conIndice)
            QTRY_COMPARE(control, 1);
        QCOMPARE(llamadas, 0);
    }

    // --- Small widgets ------------------------------------------------------------------------

    void barrasEnergia_data()
    {
        QTest::addColumn<qint64>("e");
        // Lit bars are clamped to 0–10 while the text is not: 12 lights 10 bars but still reads
        // "12", and -3 lights none and reads as unmeasured, like 0.
        QTest::addColumn<int>("encendidas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ayuda");
        QTest::newRow("7") << qint64(7) << 7 << QStringLiteral("7") << QStringLiteral("Energía 7 de 10");
        QTest::newRow("0") << qint64(0) << 0 << QStringLiteral("·") << QStringLiteral("Todavía sin medir");
        QTest::newRow("negativa") << qint64(-3) << 0 << QStringLiteral("·") << QStringLiteral("Todavía sin medir");
        QTest::newRow("12") << qint64(12) << 10 << QStringLiteral("12") << QStringLiteral("Energía 12 de 10");
    }
    void barrasEnergia()
    {
        QFETCH(qint64, e);
        QFETCH(int, encendidas);
        QFETCH(QString, texto);
        QFETCH(QString, ayuda);
        BarrasEnergia w(e);
        // Gives the widget its natural size first, since the sampling below assumes the bars'
        // unscaled layout.
        w.resize(w.sizeHint());
        QCOMPARE(w.encendidas(), encendidas);
        QCOMPARE(w.texto(), texto);
        QCOMPARE(w.toolTip(), ayuda);
        // Count the lit bars in the picture: the middle of each bar is green or dim.
        const QImage img = w.grab().toImage();
        const qreal escala = img.devicePixelRatio();
        int verdes = 0;
        for (int i = 0; i < 10; ++i) {
            // Bars repeat every 8 logical pixels and the first is sampled at x = 3, so bar 9 is
            // sampled at 9 * 8 + 3 = 75, or pixel 150 at a ratio of 2.
            const QColor c = img.pixelColor(QPoint(qRound((i * 8 + 3) * escala), qRound(w.height() / 2.0 * escala)));
            // Red and green are enough to tell a lit bar from a dim one; the 0.05 margin absorbs
            // rounding in the rendered image.
            if (qAbs(c.greenF() - Sigmix::verde().greenF()) < 0.05 && qAbs(c.redF() - Sigmix::verde().redF()) < 0.05)
                ++verdes;
        }
        QCOMPARE(verdes, encendidas);
        if (e == 7)
            prueba::captura(w, QStringLiteral("set_barrasenergia.png"));
    }

    void avisoMezcla_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QColor>("color");
        QTest::newRow("pega") << 0 << Sigmix::verde();
        QTest::newRow("con cuidado") << 1 << Sigmix::ambar();
        QTest::newRow("choca") << 2 << Sigmix::rojo();
    }
    void avisoMezcla()
    {
        QFETCH(int, nivel);
        QFETCH(QColor, color);
        Mezcla::Juicio j;
        j.nivel = nivel;
        // Levels 1 and 2 get a tempo reason of 4 and 8 BPM, so their tooltip is built from a
        // reason; level 0 keeps none and uses the default words.
        if (nivel > 0)
            j.motivos << Mezcla::Motivo::bpm(nivel * 4);
        AvisoMezcla w(j);
        w.resize(w.sizeHint());
        QCOMPARE(w.color(), color);
        // The frame is the level's colour with its alpha lowered to 0.35, not a colour of its own.
        QColor marco = color;
        marco.setAlphaF(0.35f);
        QCOMPARE(w.marco(), marco);
        QCOMPARE(w.toolTip(), j.ayuda());
        // The dot is drawn in the level's colour.
        const QImage img = w.grab().toImage();
        const qreal escala = img.devicePixelRatio();
        // The dot is sampled at x = 11.5 logical pixels, halfway down. At a ratio of 2 that is
        // pixel 23.
        const QColor punto = img.pixelColor(QPoint(qRound(11.5 * escala), qRound(w.height() / 2.0 * escala)));
        QVERIFY2(qAbs(punto.redF() - color.redF()) < 0.05 && qAbs(punto.greenF() - color.greenF()) < 0.05,
                 qPrintable(punto.name()));
        prueba::captura(w, QStringLiteral("set_aviso_%1.png").arg(nivel));
    }

    void botonSigmix()
    {
        BotonSigmix principal(QStringLiteral("Mandar a VirtualDJ"));
        // The second argument turns the button into a secondary one; leaving it out gives a
        // principal button.
        BotonSigmix secundario(QStringLiteral("Cancelar"), false);
        QVERIFY(principal.principal());
        QVERIFY(!secundario.principal());
        QCOMPARE(principal.opacidad(), 1.0);
        // setDown gives the pressed look without emitting clicked, so opacity can be checked
        // alone.
        principal.setDown(true);
        QCOMPARE(principal.opacidad(), 0.75);
        // Released before the grab, because at 0.75 opacity the sampled fill would no longer match
        // the plain green.
        principal.setDown(false);
        principal.resize(principal.sizeHint());
        const QImage img = principal.grab().toImage();
        // Sampled near the left edge to stay clear of the label. Just x is scaled: img.height() is
        // already in device pixels.
        const QColor fondo = img.pixelColor(QPoint(3 * img.devicePixelRatio(), img.height() / 2));
        QVERIFY(qAbs(fondo.greenF() - Sigmix::verde().greenF()) < 0.05);
        prueba::captura(principal, QStringLiteral("set_botonsigmix.png"));
    }
};

VRLN_TEST_MAIN(TstPiezasSets)
#include "tst_piezassets.moc"
