/*
 * Checks that keys and menu items run the right command on the right track. Comandos has a
 * connection point for each part of the program; the tests plug in fakes that write down what they
 * were asked to do, and then compare that list. TeclasGlobales is installed as an event filter on
 * the application, so it sees a key before the focused widget does. What a command acts on depends
 * on the selection, the companion mode, the bridge and the player, which each test sets before it
 * sends the key.
 */
#include "app/comandos.h"
#include "app/navegacion.h"
#include "app/seleccion.h"
#include "app/vistas/menus.h"
#include "app/vistas/teclasglobales.h"
#include "support/compania_falsa.h"
#include "support/entorno.h"
#include "support/mandos_falsos.h"
#include "support/nucleo_prueba.h"
#include "support/temas.h"
#include "support/puente_falso.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Three tracks with different ids, so that an entry such as "megusta escogida" tells which one a
// command picked.
const Tema kEscogida = prueba::tema(Origen::pool, QStringLiteral("escogida"));
const Tema kSonando = prueba::tema(Origen::pool, QStringLiteral("sonando"));
const Tema kCompa = prueba::tema(Origen::vdj, QStringLiteral("/m/compa.mp3"));
}

// Likes as the commands see them, writing into the same list as the player.
class MeGustaFalso final : public MandoMeGusta
{
public:
    // Keeps a reference, so the list must outlive this object.
    explicit MeGustaFalso(QStringList& hechos) : m_hechos(hechos) {}
    void alternarMeGusta(const Tema& t) override { m_hechos << QStringLiteral("megusta ") + t.id; }

private:
    QStringList& m_hechos;
};

// Keeps its own list, apart from the player's, so the menu test can compare the downloads alone.
class DescargasFalsas final : public MandosDescargas
{
public:
    QStringList hechos;
    void bajar(const Tema& t) override { hechos << QStringLiteral("bajar ") + t.id; }
    void mostrarEnCarpeta(const Tema& t) override { hechos << QStringLiteral("mostrar ") + t.id; }
};

class TstComandos : public QObject
{
    Q_OBJECT
    std::unique_ptr<NucleoPrueba> m_nucleo;
    std::unique_ptr<Comandos> m_c;
    std::unique_ptr<TeclasGlobales> m_teclas;
    std::unique_ptr<QWidget> m_ventana;
    QLineEdit* m_campo = nullptr;
    QPushButton* m_boton = nullptr;
    MandosFalsos m_rep;
    // Another name for the list inside m_rep. It and m_meGusta are declared after m_rep because
    // members are built in that order and both refer to it.
    QStringList& m_hecho = m_rep.hechos;
    MeGustaFalso m_meGusta{m_rep.hechos};
    CompaniaFalsa m_compa;
    PuenteFalso m_puente;

    // Called by each test instead of by init, because the menu test has to see the items before
    // anything is connected.
    void conectarTodo()
    {
        m_rep.sonando = kSonando;
        m_c->reproductor.conectar(&m_rep);
        m_c->meGusta.conectar(&m_meGusta);
        m_c->compa.conectar(&m_compa);
        m_c->puente.conectar(&m_puente);
    }

private Q_SLOTS:
    void init()
    {
        m_nucleo = std::make_unique<NucleoPrueba>();
        m_c = std::make_unique<Comandos>();
        // Assigning a new value empties the fakes but keeps the same objects, so m_hecho and
        // m_meGusta still refer to the live list.
        m_rep = MandosFalsos();
        m_compa = CompaniaFalsa();
        m_puente = PuenteFalso();
        m_teclas = std::make_unique<TeclasGlobales>(*m_c);
        qApp->installEventFilter(m_teclas.get());
        m_ventana = std::make_unique<QWidget>();
        auto* capa = new QVBoxLayout(m_ventana.get());
        m_campo = new QLineEdit(m_ventana.get());
        m_boton = new QPushButton(QStringLiteral("botón"), m_ventana.get());
        capa->addWidget(m_campo);
        capa->addWidget(m_boton);
        m_ventana->show();
        QApplication::setActiveWindow(m_ventana.get());
        QVERIFY(QTest::qWaitForWindowActive(m_ventana.get()));
        // The focus starts on a button: in a text field the same keys are for typing.
        m_boton->setFocus();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init, so the key filter goes before the commands it
        // was built on.
        m_ventana.reset();
        m_teclas.reset();
        m_c.reset();
        m_nucleo.reset();
    }

    void teclaL_data()
    {
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("actua");
        QTest::newRow("sola") << int(Qt::NoModifier) << "l" << true;
        // Caps Lock sets no modifier: this row differs from the first in its text alone, so the
        // filter has to look at the text as well as the key.
        QTest::newRow("mayusculas fijas") << int(Qt::NoModifier) << "L" << false;
        QTest::newRow("shift") << int(Qt::ShiftModifier) << "L" << false;
        QTest::newRow("control") << int(Qt::ControlModifier) << "" << false;
        QTest::newRow("alt") << int(Qt::AltModifier) << "l" << false;
        QTest::newRow("teclado numerico") << int(Qt::KeypadModifier) << "l" << false;
    }
    void teclaL()
    {
        QFETCH(int, modificadores);
        QFETCH(QString, texto);
        QFETCH(bool, actua);
        conectarTodo();
        Seleccion::shared().setTema(kEscogida);
        m_boton->setFocus();
        // Built by hand so that modifiers and text can be chosen apart from each other, as the
        // Caps Lock row needs.
        QKeyEvent e(QEvent::KeyPress, Qt::Key_L, Qt::KeyboardModifiers(modificadores), texto);
        const bool tragada = !QApplication::sendEvent(m_boton, &e) || e.isAccepted();
        QCOMPARE(m_hecho, actua ? QStringList{QStringLiteral("megusta escogida")} : QStringList());
        if (actua)
            QVERIFY(tragada);
    }

    void escribirNoActiva()
    {
        conectarTodo();
        Seleccion::shared().setTema(kEscogida);
        m_campo->setFocus();
        // Both "l" and the space have a global command, and here a track is chosen for them to act
        // on, yet they must end up as text.
        QTest::keyClicks(m_campo, QStringLiteral("hola l "));
        QCOMPARE(m_campo->text(), QStringLiteral("hola l "));
        QVERIFY(m_hecho.isEmpty());
    }

    void espacio_data()
    {
        QTest::addColumn<bool>("pre");
        QTest::addColumn<bool>("compa");
        QTest::addColumn<bool>("selCompa");
        QTest::addColumn<bool>("seleccion");
        QTest::addColumn<bool>("puente");
        QTest::addColumn<QString>("hecho");
        // The rows follow the order of choice: a running pre-listen is stopped first, then comes
        // the companion's chosen row, then the general selection, and last the player's play and
        // pause.
        QTest::newRow("para la preescucha aunque haya otra escogida") << true << false << false << true << false << "parar";
        QTest::newRow("compa con fila escogida") << false << true << true << true << false << "escuchar /m/compa.mp3";
        QTest::newRow("escogida") << false << false << false << true << false << "escuchar escogida";
        // In companion mode with the bridge online and nothing chosen, the key is left alone. The
        // next row has the same bridge outside companion mode, and there the player toggles.
        QTest::newRow("compa con puente sin nada") << false << true << false << false << true << "";
        QTest::newRow("fuera de compa con puente") << false << false << false << false << true << "alternar";
        QTest::newRow("nada") << false << false << false << false << false << "alternar";
    }
    void espacio()
    {
        QFETCH(bool, pre);
        QFETCH(bool, compa);
        QFETCH(bool, selCompa);
        QFETCH(bool, seleccion);
        QFETCH(bool, puente);
        QFETCH(QString, hecho);
        conectarTodo();
        if (pre)
            m_rep.preEscuchado = kSonando;
        m_compa.enCompania = compa;
        m_puente.enLinea = puente;
        if (selCompa)
            m_compa.escogida = kCompa;
        if (seleccion)
            Seleccion::shared().setTema(kEscogida);
        m_boton->setFocus();
        // A focused button clicks on Space, so the count of clicks shows whether the key got past
        // the filter.
        QSignalSpy clics(m_boton, &QPushButton::clicked);
        QTest::keyClick(m_boton, Qt::Key_Space);
        QCOMPARE(m_hecho, hecho.isEmpty() ? QStringList() : QStringList{hecho});
        // A handled key is swallowed; one that is not goes on to the window (here: the button).
        QCOMPARE(clics.size(), hecho.isEmpty() ? 1 : 0);
    }

    // Removes the candidates one at a time: the companion's row wins while that mode is on, then
    // the general selection, then the track that plays. With none left the call returns false.
    void meGustaEscogeEnOrden()
    {
        conectarTodo();
        m_compa.enCompania = true;
        m_compa.escogida = kCompa;
        Seleccion::shared().setTema(kEscogida);
        QVERIFY(alternarMeGustaEscogida(*m_c));
        m_compa.enCompania = false;
        QVERIFY(alternarMeGustaEscogida(*m_c));
        Seleccion::shared().setTema(std::nullopt);
        QVERIFY(alternarMeGustaEscogida(*m_c));
        QCOMPARE(m_hecho, (QStringList{QStringLiteral("megusta /m/compa.mp3"), QStringLiteral("megusta escogida"),
                                       QStringLiteral("megusta sonando")}));
        m_rep.sonando.reset();
        QVERIFY(!alternarMeGustaEscogida(*m_c));
    }

    void menus()
    {
        QMainWindow w;
        construirMenus(*w.menuBar(), *m_c);
        QMenu* controles = w.findChild<QMenu*>(QStringLiteral("menuControles"));
        QVERIFY(controles);
        // Finds an item by its visible title; null when there is none, which the checks below
        // catch before using it.
        const auto accion = [controles](const QString& titulo) -> QAction* {
            for (QAction* a : controles->actions())
                if (a->text() == titulo)
                    return a;
            return nullptr;
        };
        QAction* subir = accion(QStringLiteral("Subir volumen"));
        QAction* bajar = accion(QStringLiteral("Bajar volumen"));
        QVERIFY(subir && bajar);
        QCOMPARE(subir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Up));
        // Nothing connected yet: the items exist, disabled.
        QVERIFY(!subir->isEnabled());

        // Near the top on purpose: one step from 0.95 ends at exactly 1.0 and a second stays
        // there. From 0.05 a step down likewise ends at 0.0.
        m_rep.nivel = 0.95;
        m_c->reproductor.conectar(&m_rep);
        // The items are brought up to date when the menu is about to open, so the signal is sent
        // by hand in place of opening it. Each change of state below needs it again before the
        // items are read.
        Q_EMIT controles->aboutToShow();
        QVERIFY(subir->isEnabled());
        subir->trigger();
        QCOMPARE(m_rep.nivel, 1.0);
        subir->trigger();
        QCOMPARE(m_rep.nivel, 1.0);
        m_rep.nivel = 0.05;
        bajar->trigger();
        QCOMPARE(m_rep.nivel, 0.0);

        // The playing track's download and folder: only while the downloads are there and a track
        // plays.
        QAction* bajarSonando = accion(QStringLiteral("Bajar el tema que suena"));
        QAction* mostrar = accion(QStringLiteral("Mostrar en la carpeta"));
        QVERIFY(bajarSonando && mostrar);
        Q_EMIT controles->aboutToShow();
        QVERIFY(!bajarSonando->isEnabled());
        DescargasFalsas descargas;
        m_c->descargas.conectar(&descargas);
        Q_EMIT controles->aboutToShow();
        // The downloads are connected now, but no track plays, so the item stays disabled.
        QVERIFY(!bajarSonando->isEnabled());
        m_rep.sonando = kSonando;
        Q_EMIT controles->aboutToShow();
        QVERIFY(bajarSonando->isEnabled() && mostrar->isEnabled());
        bajarSonando->trigger();
        mostrar->trigger();
        QCOMPARE(descargas.hechos, (QStringList{QStringLiteral("bajar sonando"), QStringLiteral("mostrar sonando")}));

        QAction* me = accion(QStringLiteral("♥ Me gusta (la escogida o la que suena)"));
        QCOMPARE(me->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        conectarTodo();
        Seleccion::shared().setTema(kEscogida);
        Q_EMIT controles->aboutToShow();
        me->trigger();
        // The volume steps above changed the level without adding to this list, so the like is its
        // one entry.
        QCOMPARE(m_hecho, QStringList{QStringLiteral("megusta escogida")});

        // The companion item follows the mode.
        QMenu* ver = w.findChild<QMenu*>(QStringLiteral("menuVer"));
        QAction* compa = w.findChild<QAction*>(QStringLiteral("modoCompa"));
        Q_EMIT ver->aboutToShow();
        QCOMPARE(compa->text(), QStringLiteral("Modo compañero"));
        // The mode changes here, but the title is read again after the menu's signal, as when a
        // person opens it.
        compa->trigger();
        Q_EMIT ver->aboutToShow();
        QCOMPARE(compa->text(), QStringLiteral("Volver a la app completa"));

        // Import asks the main window for its sheet.
        QAction* importar = nullptr;
        for (QAction* a : w.menuBar()->actions())
            for (QAction* b : a->menu()->actions())
                if (b->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_I))
                    importar = b;
        QVERIFY(importar);
        importar->trigger();
        QVERIFY(Navegacion::shared().importando());
    }
};

VRLN_TEST_MAIN(TstComandos)
#include "tst_comandos.moc"
