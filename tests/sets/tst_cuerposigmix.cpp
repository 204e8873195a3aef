/*
 * Drives the set builder's sidebar, measuring bar, footer and body through clicks, menu entries,
 * drops and navigation changes. The widgets get pointers to models owned by the test benches, so a
 * test can act on a widget and then check the store, the navigation or the notices, or change a
 * model and check the widget. Both benches are built afresh for each test, the sets' bench first
 * because the library bench refers to it, and are dropped in reverse. Results that arrive through
 * the event loop are awaited with QTRY; the rest are checked at once.
 */
#include "banco_biblioteca.h"
#include "playlists/vistas/dialogosplaylist.h"
#include "sets/vistas/barrasigmix.h"
#include "sets/vistas/cuerposigmix.h"
#include "sets/vistas/medidorsigmix.h"
#include "sets/vistas/piesigmix.h"
#include "sets/vistas/vistabibliotecasigmix.h"
#include "sets/vistas/vistasetsigmix.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/compania_falsa.h"
#include "support/dialogos_abiertos.h"
#include "support/escritorio_falso.h"
#include "support/gestos_falsos.h"
#include "ui/apariencia.h"
#include "ui/avatar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using prueba::abierto;
using prueba::botonDe;

// The set builder's window body: the sidebar with its sets, items, measuring and footer, and the
// content that follows the navigation.
class TstCuerpoSigmix : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoSets> m_b;
    // Holds a reference to the bench in m_b, so it has to be created after it and destroyed before
    // it.
    std::unique_ptr<BancoBiblioteca> m_bib;
    std::unique_ptr<GestosFalsos> m_gestos;

    BancoSets& b() { return *m_b; }
    Navegacion& nav() { return b().c.nav; }

    // A set of tracks with these keys (no tempo, no energy), so the verdicts are the keys' alone.
    SetSigmix setDeKeys(const QString& nombre, const QStringList& keys)
    {
        QList<PistaVDJ> pistas;
        // The index goes into the title and so into the file name: Viernes with three keys writes
        // Viernes0, Viernes1 and Viernes2. Using one set name twice in a test would share those
        // files.
        for (qsizetype i = 0; i < keys.size(); ++i)
            pistas << b().pista(nombre + QString::number(i), 0, keys[i], 0);
        return b().sets().crear(nombre, pistas);
    }

    // The bar is shown because isVisible() is false for children of a hidden window. It keeps
    // pointers into the benches, so the caller must let it go before cleanup() drops them; a local
    // in the test does.
    std::unique_ptr<BarraSigmix> barra()
    {
        auto v = std::make_unique<BarraSigmix>(m_bib->modelos());
        v->resize(BarraSigmix::ancho, 760);
        v->show();
        return v;
    }

    // Finds a row by set id, since positions shift when a set is added. Returns null when the set
    // has no row. Ask again after the store changes instead of keeping the pointer.
    FilaSetBarra* filaDe(BarraSigmix& barra, const QString& id)
    {
        for (FilaSetBarra* f : barra.filas())
            if (f->set().id == id)
                return f;
        return nullptr;
    }

    // Drops the files onto the row as the desktop would.
    bool soltar(FilaSetBarra* f, const QStringList& rutas)
    {
        QMimeData datos;
        QList<QUrl> urls;
        for (const QString& r : rutas)
            urls << QUrl::fromLocalFile(r);
        datos.setUrls(urls);
        // The enter has to come first: Qt delivers a drop to the widget that accepted the last
        // enter. Sending the events directly skips the real drag, so nothing else would send it.
        QDragEnterEvent entra(QPoint(30, 15), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &entra);
        QDropEvent suelta(QPointF(30, 15), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &suelta);
        // Drop events start out ignored, so true means the row took the drop. It does not say that
        // a track was added.
        return suelta.isAccepted();
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    void init()
    {
        // The order matters: the library bench opens its index at a path taken from the test's
        // environment, which the first bench sets up, and it takes that bench by reference.
        m_b = std::make_unique<BancoSets>();
        QVERIFY(b().listo);
        m_bib = std::make_unique<BancoBiblioteca>(b());
        m_gestos = std::make_unique<GestosFalsos>();
    }
    void cleanup()
    {
        // Dialogs a test left open are deleted while the models they may use still exist, and so
        // that the next test does not find an old one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                delete w;
        // Reverse order of init(). The sets' bench goes last because its destructor waits for the
        // pending save and then lets go of the shared library.
        m_gestos.reset();
        m_bib.reset();
        m_b.reset();
    }

    // --- Sidebar --------------------------------------------------------------------------------

    void extraBiblioteca_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("texto");
        // With nothing in the library the item shows the program's name in place of a zero.
        QTest::newRow("vacía") << qint64(0) << QStringLiteral("VirtualDJ");
        QTest::newRow("una") << qint64(1) << QStringLiteral("1");
        QTest::newRow("agrupada") << qint64(12345) << QStringLiteral("12,345");
    }
    void extraBiblioteca()
    {
        QFETCH(qint64, total);
        QFETCH(QString, texto);
        QCOMPARE(BarraSigmix::extraBiblioteca(total), texto);
    }

    // The dot shows the worst mix between neighbours: 0 is green, 1 amber, 2 red, and -1 here
    // means there is no mix to judge. For 8A, 10A, 3B the first step is amber and the second red,
    // so the set gives 2. One track has no neighbour, and neither that case nor an all-green set
    // has help text.
    void puntoDelSet_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("peor");
        QTest::addColumn<QString>("ayuda");
        QTest::newRow("un tema") << QStringList{QStringLiteral("8A")} << -1 << QString();
        QTest::newRow("todo verde") << QStringList{QStringLiteral("8A"), QStringLiteral("8A"), QStringLiteral("9A")} << 0
                                    << QString();
        QTest::newRow("verde y ámbar") << QStringList{QStringLiteral("8A"), QStringLiteral("8A"), QStringLiteral("10A")} << 1
                                       << QStringLiteral("Tiene una mezcla en ámbar");
        QTest::newRow("ámbar y rojo") << QStringList{QStringLiteral("8A"), QStringLiteral("10A"), QStringLiteral("3B")} << 2
                                      << QStringLiteral("Tiene una mezcla en rojo");
    }
    void puntoDelSet()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, peor);
        QFETCH(QString, ayuda);
        const SetSigmix s = setDeKeys(QStringLiteral("Viernes"), keys);
        const auto nivel = FilaSetBarra::peorNivel(s);
        QCOMPARE(nivel.value_or(-1), peor);
        // The verdict is checked first as a plain function of the set, then below on the row,
        // whose tooltip must carry the same text.
        QCOMPARE(FilaSetBarra::ayudaPunto(s).value_or(QString()), ayuda);
        auto v = barra();
        FilaSetBarra* f = filaDe(*v, s.id);
        QVERIFY(f);
        QCOMPARE(f->texto(), QStringLiteral("Viernes"));
        QCOMPARE(f->extra(), std::optional<QString>(QString::number(keys.size())));
        QCOMPARE(f->toolTip(), ayuda);
    }

    void sinSetsYConSets()
    {
        // Built before any set exists, so the same bar has to go from its hint to rows as the
        // store changes.
        auto v = barra();
        QVERIFY(v->pista()->isVisible());
        QCOMPARE(v->pista()->text(), QStringLiteral("Aquí salen tus sets. Crea el primero con «Nuevo set»."));
        QVERIFY(v->filas().isEmpty());
        QCOMPARE(v->biblioteca()->extra(), std::optional<QString>(QStringLiteral("VirtualDJ")));
        // The store's order, newest first, never sorted.
        const SetSigmix a = setDeKeys(QStringLiteral("Zeta"), {QStringLiteral("8A")});
        const SetSigmix c = setDeKeys(QStringLiteral("Alfa"), {QStringLiteral("8A"), QStringLiteral("9A")});
        // There is no wait here: the rows must follow the store directly, without a turn of the
        // event loop.
        QVERIFY(!v->pista()->isVisible());
        QCOMPARE(v->filas().size(), 2);
        QCOMPARE(v->filas().at(0)->set().id, c.id);
        QCOMPARE(v->filas().at(1)->set().id, a.id);
        QCOMPARE(v->filas().at(0)->extra(), std::optional<QString>(QStringLiteral("2")));
        prueba::captura(*v, QStringLiteral("sigmix_barra_sets.png"));
    }

    void resaltadoSigueLaNavegacion()
    {
        const SetSigmix a = setDeKeys(QStringLiteral("A"), {QStringLiteral("8A")});
        const SetSigmix c = setDeKeys(QStringLiteral("B"), {QStringLiteral("8A")});
        auto v = barra();
        // Clicking a row opens its set; the highlight comes from the navigation alone.
        QTest::mouseClick(filaDe(*v, a.id), Qt::LeftButton);
        QCOMPARE(nav().seccion(), std::optional<Seccion>(Seccion::set(a.id)));
        QVERIFY(filaDe(*v, a.id)->activo());
        QVERIFY(!filaDe(*v, c.id)->activo());
        QVERIFY(!v->biblioteca()->activo());
        // Changed from outside, without a click, to show that the rows listen to the navigation
        // and do not mark themselves.
        nav().setSeccion(Seccion::set(c.id));
        QVERIFY(!filaDe(*v, a.id)->activo());
        QVERIFY(filaDe(*v, c.id)->activo());
        QTest::mouseClick(v->biblioteca(), Qt::LeftButton);
        QCOMPARE(nav().seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::miVirtualDJ)));
        QVERIFY(v->biblioteca()->activo());
        QVERIFY(!filaDe(*v, c.id)->activo());
        QVERIFY(!v->vivo()->activo());
        // A set that no longer exists highlights nothing.
        nav().setSeccion(Seccion::set(QStringLiteral("ya-no-existe")));
        // An unknown set does not fall back to highlighting the library item.
        QVERIFY(!v->biblioteca()->activo());
        QVERIFY(!filaDe(*v, a.id)->activo());
    }

    void totalDeLaBiblioteca()
    {
        const QList<PistaVDJ> pistas{m_bib->pista(QStringLiteral("Uno")), m_bib->pista(QStringLiteral("Dos")),
                                     m_bib->pista(QStringLiteral("Tres"))};
        // Created before the library is read, so the count has to arrive through the model's
        // change and not from the bar's construction.
        auto v = barra();
        QVERIFY(m_bib->leer(pistas));
        QTRY_COMPARE(v->biblioteca()->extra(), std::optional<QString>(QStringLiteral("3")));
    }

    void enVivo()
    {
        CompaniaFalsa compa;
        b().c.nucleo.comandos.compa.conectar(&compa);
        BancoVDJ vdj;
        ModelosSets m = m_bib->modelos();
        m.puente = vdj.puente.get();
        vdj.puente->arrancar();
        BarraSigmix v(m);
        v.show();
        QCOMPARE(v.vivo()->extra(), std::nullopt);
        vdj.procesos.simular(PuenteVDJ::bundle, true);
        QTRY_COMPARE(v.vivo()->extra(), std::optional<QString>(QStringLiteral("●")));
        QVERIFY(!v.vivo()->activo());
        QTest::mouseClick(v.vivo(), Qt::LeftButton);
        QCOMPARE(compa.alternadas, 1);
        // Never highlighted, and never a way out of companion mode.
        QVERIFY(!v.vivo()->activo());
        // In companion mode the click must do nothing, so the count stays at the 1 left by the
        // first click.
        compa.enCompania = true;
        QTest::mouseClick(v.vivo(), Qt::LeftButton);
        QCOMPARE(compa.alternadas, 1);
        vdj.cerrarVDJ(false);
        QTRY_COMPARE(v.vivo()->extra(), std::nullopt);
        // The fake lives on this function's stack but the commands belong to the bench, so it is
        // unplugged before it goes out of scope.
        b().c.nucleo.comandos.compa.conectar(nullptr);
    }

    void soltarEnUnSet()
    {
        const PistaVDJ a = b().pista(QStringLiteral("A"), 124, QStringLiteral("8A"), 5);
        const PistaVDJ n = b().pista(QStringLiteral("Nueva"), 124, QStringLiteral("8A"), 5);
        // A dropped file is looked up by path in the library index, so both tracks have to be
        // indexed before the drops.
        QVERIFY(b().indexar({a, n}));
        const SetSigmix s = b().sets().crear(QStringLiteral("Boda"), {a});
        auto v = barra();
        FilaSetBarra* f = filaDe(*v, s.id);
        QMimeData datos;
        datos.setUrls({QUrl::fromLocalFile(n.ruta)});
        QDragEnterEvent entra(QPoint(30, 15), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &entra);
        QVERIFY(entra.isAccepted());
        QVERIFY(f->soltando());
        prueba::captura(*v, QStringLiteral("sigmix_barra_soltando.png"));
        // Leaving without dropping must clear the mark that the enter put on the row.
        QDragLeaveEvent sale;
        QApplication::sendEvent(f, &sale);
        QVERIFY(!f->soltando());

        // One already there and one new: the new one goes to the end.
        QVERIFY(soltar(f, {a.ruta, n.ruta}));
        QTRY_COMPARE(b().sets().set(s.id)->pistas.size(), qsizetype(2));
        QCOMPARE(b().sets().set(s.id)->pistas.last().ruta, n.ruta);
        // Two files were dropped but the note is in the singular: it counts the track added, not
        // the files received.
        QCOMPARE(b().c.nucleo.avisos.nota(), std::optional<QString>(QStringLiteral("Añadida a «Boda».")));
        // Again: nothing to add, and it says so; the drop is still taken.
        f = filaDe(*v, s.id);
        QVERIFY(soltar(f, {n.ruta}));
        QTRY_COMPARE(b().c.nucleo.avisos.nota(), std::optional<QString>(QStringLiteral("Ya estaba en «Boda».")));
        QCOMPARE(b().sets().set(s.id)->pistas.size(), qsizetype(2));

        // A file the library does not know adds nothing and says nothing.
        b().c.nucleo.avisos.setNota(std::nullopt);
        // The file exists on disk but is not in the index, so being unknown to the library is the
        // one thing that keeps it out.
        const QString suelto = b().hogar.en(QStringLiteral("Otro/suelto.mp3"));
        prueba::escribir(suelto, "audio");
        QVERIFY(soltar(filaDe(*v, s.id), {suelto}));
        // The expected result is that nothing happens, so there is no condition to wait for. The
        // fixed pause gives a late addition or note time to show.
        QTest::qWait(100);
        QCOMPARE(b().c.nucleo.avisos.nota(), std::nullopt);
        QCOMPARE(b().sets().set(s.id)->pistas.size(), qsizetype(2));

        // Plain text is no track.
        QMimeData texto;
        texto.setText(QStringLiteral("hola"));
        QDragEnterEvent otro(QPoint(30, 15), Qt::CopyAction, &texto, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(filaDe(*v, s.id), &otro);
        QVERIFY(!otro.isAccepted());
    }

    void menuDelSet()
    {
        const SetSigmix s = setDeKeys(QStringLiteral("Viernes"), {QStringLiteral("8A")});
        auto v = barra();
        QMenu menu;
        // The entries go into a menu of the test's own, so they can be triggered without opening a
        // popup.
        filaDe(*v, s.id)->llenarMenu(menu);
        QCOMPARE(prueba::textos(menu), (QStringList{QStringLiteral("Renombrar…"), QStringLiteral("Duplicar"),
                                                    QStringLiteral("Mandar a VirtualDJ"), QStringLiteral("---"),
                                                    QStringLiteral("Borrar…")}));

        // Duplicating shows the copy.
        prueba::accion(menu, QStringLiteral("Duplicar"))->trigger();
        QCOMPARE(b().sets().lista().size(), qsizetype(2));
        // The copy is the newest set, so it comes first in the list.
        const SetSigmix copia = b().sets().lista().first();
        QCOMPARE(copia.nombre, QStringLiteral("Viernes (copia)"));
        QCOMPARE(nav().seccion(), std::optional<Seccion>(Seccion::set(copia.id)));
        QVERIFY(filaDe(*v, copia.id)->activo());

        // Renaming asks once the menu has closed.
        prueba::accion(menu, QStringLiteral("Renombrar…"))->trigger();
        // Right after the trigger there must be no dialog yet; it opens on a later turn of the
        // event loop, which the next line waits for.
        QVERIFY(!abierto<DialogoNombre>());
        QTRY_VERIFY(abierto<DialogoNombre>());
        auto* d = abierto<DialogoNombre>();
        QCOMPARE(d->campo()->text(), QStringLiteral("Viernes"));
        // The outer spaces must go and the ampersand must stay. Qt buttons read a lone ampersand
        // as marking a shortcut key, so the row has to treat it as plain text.
        d->campo()->setText(QStringLiteral("  Sábado & Domingo "));
        d->accept();
        QTRY_COMPARE(b().sets().set(s.id)->nombre, QStringLiteral("Sábado & Domingo"));
        QCOMPARE(filaDe(*v, s.id)->texto(), QStringLiteral("Sábado & Domingo"));
        // The DJ's name is no shortcut.
        QVERIFY(filaDe(*v, s.id)->shortcut().isEmpty());
    }

    void borrarElSetQueSeVe()
    {
        const SetSigmix s = setDeKeys(QStringLiteral("Viernes"), {QStringLiteral("8A")});
        // The set is opened first, because deleting the one on screen is what forces the
        // navigation back to the library.
        nav().setSeccion(Seccion::set(s.id));
        auto v = barra();
        QMenu menu;
        filaDe(*v, s.id)->llenarMenu(menu);
        prueba::accion(menu, QStringLiteral("Borrar…"))->trigger();
        QTRY_VERIFY(abierto<QMessageBox>());
        botonDe(abierto<QMessageBox>(), QStringLiteral("Borrar"))->click();
        QTRY_VERIFY(!b().sets().set(s.id));
        QCOMPARE(nav().seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::miVirtualDJ)));
        QVERIFY(v->biblioteca()->activo());
        QVERIFY(v->filas().isEmpty());
    }

    // --- Measuring and footer -----------------------------------------------------------------

    void medidor_data()
    {
        // The total is measured plus pending: 1234 and 766 give 2,000, and 1234 / 2000 is the
        // fraction 0.617. Measuring changes the sentence but not the numbers.
        QTest::addColumn<qint64>("con");
        QTest::addColumn<qint64>("por");
        QTest::addColumn<bool>("midiendo");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<double>("fraccion");
        QTest::addColumn<QString>("estado");
        QTest::newRow("a medias") << qint64(1234) << qint64(766) << false << QStringLiteral("1,234 / 2,000") << 0.617
                                  << QStringLiteral("Faltan 766 por medir.");
        QTest::newRow("a medias, midiendo") << qint64(1234) << qint64(766) << true << QStringLiteral("1,234 / 2,000")
                                            << 0.617 << QStringLiteral("Midiendo tu biblioteca: faltan 766.");
        QTest::newRow("todo medido") << qint64(2000) << qint64(0) << false << QStringLiteral("2,000 / 2,000") << 1.0
                                     << QString();
        QTest::newRow("nada medido") << qint64(0) << qint64(50) << false << QStringLiteral("0 / 50") << 0.0
                                     << QStringLiteral("Faltan 50 por medir.");
        // With no tracks the total is shown as 1, not 0, and the fraction is 0. Nothing is
        // pending, so there is no sentence either.
        QTest::newRow("biblioteca vacía") << qint64(0) << qint64(0) << false << QStringLiteral("0 / 1") << 0.0
                                          << QString();
        QTest::newRow("miles por medir") << qint64(0) << qint64(12000) << true << QStringLiteral("0 / 12,000") << 0.0
                                         << QStringLiteral("Midiendo tu biblioteca: faltan 12,000.");
    }
    void medidor()
    {
        QFETCH(qint64, con);
        QFETCH(qint64, por);
        QFETCH(bool, midiendo);
        QFETCH(QString, cuenta);
        QFETCH(double, fraccion);
        QFETCH(QString, estado);
        MedidorSigmix m(nullptr);
        m.resize(BarraSigmix::ancho, m.sizeHint().height());
        m.show();
        m.mostrar(con, por, midiendo);
        // Lets the layout run, so that the bar has its real width before it is read.
        QCoreApplication::processEvents();
        QCOMPARE(m.cuenta(), cuenta);
        QCOMPARE(m.estado().value_or(QString()), estado);
        QCOMPARE(m.girando(), midiendo);
        const double ancho = m.barra().width();
        QVERIFY(ancho > 100);
        // The green part is the bar's width times the fraction, but at least 3 pixels: a bar 200
        // wide gives 123.4 at 0.617, and 3 at 0. Half a pixel is allowed for rounding.
        QVERIFY(qAbs(m.verde() - std::max(3.0, ancho * fraccion)) < 0.5);
        QVERIFY(m.verde() >= 3.0);
    }

    void pie()
    {
        EscritorioFalso escritorio;
        // Navigation is the one model given. With the others null, the footer has to show its
        // default name and no photo.
        PieSigmix p(nullptr, nullptr, &nav(), nullptr);
        p.resize(BarraSigmix::ancho, p.sizeHint().height());
        p.show();
        QCOMPARE(p.nombre(), QStringLiteral("Mi cuenta"));
        QVERIFY(!p.avatar()->muestraFoto());
        QVERIFY(!p.abierto());
        p.boton()->click();
        QVERIFY(p.abierto());
        QVERIFY(p.menu()->isVisible());
        QStringList entradas;
        for (QPushButton* b : p.menu()->findChildren<QPushButton*>())
            entradas << b->text();
        QCOMPARE(entradas, (QStringList{QStringLiteral("Mi cuenta en la web…"), QStringLiteral("Ajustes…"),
                                        QStringLiteral("Volver a medir la energía"), QStringLiteral("Enviar informe…"),
                                        QStringLiteral("Enviar comentarios…"), QStringLiteral("Cerrar sesión")}));
        // Each entry closes the menu before it acts.
        bool cerradoAntes = false;
        // Records whether the menu was already closed at the moment the navigation changed;
        // checking after the click could not tell the order.
        connect(&nav(), &Navegacion::informandoChanged, this, [&] { cerradoAntes = !p.abierto(); });
        p.menu()->findChild<QPushButton*>(QStringLiteral("entradaInforme"))->click();
        QVERIFY(nav().informando());
        QVERIFY(cerradoAntes);
        QVERIFY(!p.menu()->isVisible());
        p.boton()->click();
        p.menu()->findChild<QPushButton*>(QStringLiteral("entradaComentarios"))->click();
        QVERIFY(nav().comentando());
        QVERIFY(!p.abierto());
        // The member's page of the service, in the browser.
        p.boton()->click();
        p.menu()->findChild<QPushButton*>(QStringLiteral("entradaCuenta"))->click();
        QVERIFY(!p.abierto());
        QCOMPARE(escritorio.abiertas.size(), 1);
        QCOMPARE(escritorio.abiertas.first().path(), QStringLiteral("/miembros/"));
    }

    // --- Body -------------------------------------------------------------------------------------

    void contenidoSigueLaNavegacion()
    {
        const SetSigmix a = setDeKeys(QStringLiteral("A"), {QStringLiteral("8A")});
        const SetSigmix c = setDeKeys(QStringLiteral("B"), {QStringLiteral("8A")});
        CuerpoSigmix cuerpo(m_bib->modelos());
        cuerpo.resize(1240, 800);
        cuerpo.show();
        QVERIFY(qobject_cast<VistaBibliotecaSigmix*>(cuerpo.contenido()));
        // The guarded pointer turns null when the widget is destroyed, which lets the wait further
        // down prove that the old screen is really deleted and not just hidden.
        QPointer<QWidget> biblioteca = cuerpo.contenido();
        nav().setSeccion(Seccion::de(Seccion::Caso::miVirtualDJ));
        // The same section keeps its screen.
        QCOMPARE(cuerpo.contenido(), biblioteca.data());
        nav().setSeccion(Seccion::set(a.id));
        auto* va = qobject_cast<VistaSetSigmix*>(cuerpo.contenido());
        QVERIFY(va);
        QCOMPARE(va->id(), a.id);
        QTRY_VERIFY(!biblioteca);
        // A choice is made in A's first screen so that the later return to A can show it was not
        // kept.
        va->setElegida(va->filas().first()->pista().id);
        nav().setSeccion(Seccion::set(c.id));
        QCOMPARE(qobject_cast<VistaSetSigmix*>(cuerpo.contenido())->id(), c.id);
        // Back to A: a fresh screen, nothing chosen.
        nav().setSeccion(Seccion::set(a.id));
        auto* otra = qobject_cast<VistaSetSigmix*>(cuerpo.contenido());
        QVERIFY(otra);
        QCOMPARE(otra->id(), a.id);
        QVERIFY(!otra->elegida());
        // No section at all shows the library, as on opening.
        nav().setSeccion(std::nullopt);
        QVERIFY(qobject_cast<VistaBibliotecaSigmix*>(cuerpo.contenido()));
    }

    void revisaAlMostrarYTrasCadaRefresco()
    {
        CuerpoSigmix cuerpo(m_bib->modelos());
        cuerpo.resize(1240, 800);
        // Building the body does not start a check; showing it does.
        QCOMPARE(b().energia.veces, 0);
        cuerpo.show();
        QCOMPARE(b().energia.veces, 1);
        QVERIFY(cuerpo.window()->windowTitle().isEmpty());
        // A refresh that changes the index counts; the value at show did not count twice.
        const qint64 antes = m_bib->vdj.cambio();
        QVERIFY(m_bib->leer({m_bib->pista(QStringLiteral("Uno"))}));
        QTRY_VERIFY(m_bib->vdj.cambio() != antes);
        // At least 2, since one read may bring more than one change of the index.
        QTRY_VERIFY(b().energia.veces >= 2);
        const int tras = b().energia.veces;
        // A short pause to catch checks that keep coming once the refresh is over; the count must
        // have settled.
        QTest::qWait(50);
        QCOMPARE(b().energia.veces, tras);
    }
};

QTEST_MAIN(TstCuerpoSigmix)
#include "tst_cuerposigmix.moc"
