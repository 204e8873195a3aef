#include "app/comandos.h"
#include "app/navegacion.h"
#include "app/seleccion.h"
#include "app/vistas/menus.h"
#include "app/vistas/teclasglobales.h"
#include "support/entorno.h"
#include "support/temas.h"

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
const Tema kEscogida = prueba::tema(Origen::pool, QStringLiteral("escogida"));
const Tema kSonando = prueba::tema(Origen::pool, QStringLiteral("sonando"));
const Tema kCompa = prueba::tema(Origen::vdj, QStringLiteral("/m/compa.mp3"));
}

class TstComandos : public QObject
{
    Q_OBJECT
    Comandos m_c;
    std::unique_ptr<TeclasGlobales> m_teclas;
    std::unique_ptr<QWidget> m_ventana;
    QLineEdit* m_campo = nullptr;
    QPushButton* m_boton = nullptr;
    QStringList m_hecho;
    std::optional<Tema> m_pre;
    bool m_compa = false;
    bool m_puente = false;
    std::optional<Tema> m_selCompa;

    void conectarTodo()
    {
        m_c.reproducirPausar = [this] { m_hecho << QStringLiteral("alternar"); };
        m_c.temaSonando = [] { return std::optional<Tema>(kSonando); };
        m_c.temaPreEscucha = [this] { return m_pre; };
        m_c.preEscuchar = [this](const Tema& t) { m_hecho << QStringLiteral("escuchar ") + t.id; };
        m_c.pararPreEscucha = [this] { m_hecho << QStringLiteral("parar"); };
        m_c.alternarMeGusta = [this](const Tema& t) { m_hecho << QStringLiteral("megusta ") + t.id; };
        m_c.modoCompa = [this] { return m_compa; };
        m_c.seleccionCompa = [this] { return m_selCompa; };
        m_c.puenteConectado = [this] { return m_puente; };
    }

private Q_SLOTS:
    void init()
    {
        m_c = Comandos();
        m_hecho.clear();
        m_pre.reset();
        m_compa = m_puente = false;
        m_selCompa.reset();
        Seleccion::shared().setTema(std::nullopt);
        m_teclas = std::make_unique<TeclasGlobales>(m_c);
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
        m_boton->setFocus();
    }
    void cleanup()
    {
        m_ventana.reset();
        m_teclas.reset();
    }

    void teclaL_data()
    {
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("actua");
        QTest::newRow("sola") << int(Qt::NoModifier) << "l" << true;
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
        QTest::newRow("para la preescucha aunque haya otra escogida") << true << false << false << true << false << "parar";
        QTest::newRow("compa con fila escogida") << false << true << true << true << false << "escuchar /m/compa.mp3";
        QTest::newRow("escogida") << false << false << false << true << false << "escuchar escogida";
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
            m_pre = kSonando;
        m_compa = compa;
        m_puente = puente;
        if (selCompa)
            m_selCompa = kCompa;
        if (seleccion)
            Seleccion::shared().setTema(kEscogida);
        m_boton->setFocus();
        QSignalSpy clics(m_boton, &QPushButton::clicked);
        QTest::keyClick(m_boton, Qt::Key_Space);
        QCOMPARE(m_hecho, hecho.isEmpty() ? QStringList() : QStringList{hecho});
        // A handled key is swallowed; one that is not goes on to the window (here: the button).
        QCOMPARE(clics.size(), hecho.isEmpty() ? 1 : 0);
    }

    void meGustaEscogeEnOrden()
    {
        conectarTodo();
        m_compa = true;
        m_selCompa = kCompa;
        Seleccion::shared().setTema(kEscogida);
        QVERIFY(alternarMeGustaEscogida(m_c));
        m_compa = false;
        QVERIFY(alternarMeGustaEscogida(m_c));
        Seleccion::shared().setTema(std::nullopt);
        QVERIFY(alternarMeGustaEscogida(m_c));
        QCOMPARE(m_hecho, (QStringList{QStringLiteral("megusta /m/compa.mp3"), QStringLiteral("megusta escogida"),
                                       QStringLiteral("megusta sonando")}));
        m_c.temaSonando = [] { return std::optional<Tema>(); };
        QVERIFY(!alternarMeGustaEscogida(m_c));
    }

    void menus()
    {
        QMainWindow w;
        construirMenus(*w.menuBar(), m_c);
        QMenu* controles = w.findChild<QMenu*>(QStringLiteral("menuControles"));
        QVERIFY(controles);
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

        double volumen = 0.95;
        m_c.volumen = [&volumen] { return volumen; };
        m_c.fijarVolumen = [&volumen](double v) { volumen = v; };
        Q_EMIT controles->aboutToShow();
        QVERIFY(subir->isEnabled());
        subir->trigger();
        QCOMPARE(volumen, 1.0);
        subir->trigger();
        QCOMPARE(volumen, 1.0);
        volumen = 0.05;
        bajar->trigger();
        QCOMPARE(volumen, 0.0);

        QAction* me = accion(QStringLiteral("♥ Me gusta (la escogida o la que suena)"));
        QCOMPARE(me->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        conectarTodo();
        Seleccion::shared().setTema(kEscogida);
        Q_EMIT controles->aboutToShow();
        me->trigger();
        QCOMPARE(m_hecho, QStringList{QStringLiteral("megusta escogida")});

        // The companion item follows the mode.
        QMenu* ver = w.findChild<QMenu*>(QStringLiteral("menuVer"));
        QAction* compa = w.findChild<QAction*>(QStringLiteral("modoCompa"));
        m_c.alternarModo = [this] { m_compa = !m_compa; };
        Q_EMIT ver->aboutToShow();
        QCOMPARE(compa->text(), QStringLiteral("Modo compañero"));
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
