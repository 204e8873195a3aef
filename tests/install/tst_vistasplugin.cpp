/*
 * Checks the notice, the settings row, the explanation sheet and the placeholder for the VirtualDJ
 * plugins against real managers, with VirtualDJ, its processes, the clock and the download service
 * faked. A test describes its scene in an Escena and montar() turns it into preferences, files, a
 * bridge answer and a finished review; the test then sets the install step by hand and compares
 * what the view shows. Views sit in an Anfitrion, whose label underneath reveals how much room
 * they take. init() and cleanup() build and drop that world for each test, while the service and
 * the dark look last for the whole run.
 */
#include "app/claves.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "install/pluginvdj.h"
#include "install/vistas/avisopluginvdj.h"
#include "install/vistas/estadosinpuente.h"
#include "install/vistas/filapluginvdj.h"
#include "install/vistas/hojaqueesplugin.h"
#include "install/vistas/textocortado.h"
#include "support/arbol_plugins.h"
#include "support/archivos_prueba.h"
#include "support/banco_plugins.h"
#include "support/captura.h"
#include "support/solapes.h"
#include "support/dialogos_abiertos.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "support/ventanas_falsas.h"
#include "tracks/botonpre.h"
#include "ui/apariencia.h"
#include "ui/letras.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;
using Tipo = PluginVDJ::Paso::Tipo;

namespace {

// Turns a UTF-8 literal into a QString, so accents, "·" and "…" compare correctly. The length
// comes from the compiler and leaves out the closing zero.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// The folder that init() also names as "~/prueba-vdj" in the preferences. Both must stay the same,
// or the manager would look in a folder that was not created.
QString casaPrueba()
{
    return rutas::home() + "/prueba-vdj"_q;
}

// How a case sets the scene: VirtualDJ closed (""), running with its plugin answering that version,
// or running with the plugin silent ("callado").
struct Escena
{
    // Written to the force preference of both plugins, for example "falta" or "viejo". Left empty,
    // the state has to come from the files and from the bridge.
    QString forzar;
    QString vdj;
    // Makes deck 1 play. It counts only when vdj holds a version, because a closed or silent
    // VirtualDJ reports no decks.
    bool sonando = false;
    // Lines that arbolPlugins::construir() turns into the files of the scene; an empty list stands
    // for no plugin files.
    QStringList archivos;
};

// A marker for Escena::vdj, not a version. montar() compares against it before treating the field
// as one.
const QString kCallado = "callado"_q;
const QString kCierraYAbre = "Cierra y abre VirtualDJ para cargar el plugin."_q;
const QString kPuesto = "El plugin ya está en la carpeta de VirtualDJ."_q;

// A window of `ancho` holding the view at its top, as the hosts place it.
struct Anfitrion
{
    // The layout makes the window the parent of the view, so tests create the view with new and
    // leave its deletion to the Anfitrion. The view must not be deleted by the test as well.
    explicit Anfitrion(QWidget* vista, int ancho)
    {
        ventana.resize(ancho, 260);
        auto* capa = new QVBoxLayout(&ventana);
        // The top margin of 8 is relied on elsewhere: with the view hidden, sinAvisoAlDia()
        // expects the label below at y = 8.
        capa->setContentsMargins(12, 8, 12, 2);
        capa->setSpacing(0);
        capa->addWidget(vista);
        debajo = new QLabel("debajo"_q, &ventana);
        capa->addWidget(debajo);
        capa->addStretch(1);
        ventana.show();
    }
    QWidget ventana;
    QLabel* debajo = nullptr;
};

} // namespace

// Needed to use Escena as a test data column and to fetch it back. The macro has to stand outside
// any namespace, though the struct is in an anonymous one.
Q_DECLARE_METATYPE(Escena)

// The plugin's views over a real manager, the bridge with the fake plugin inside VirtualDJ, the
// process table the test sets and a test clock: the notice in every step and both layouts, the
// settings row, the explanation sheet and the placeholder, all following one install at once.
class TstVistasPlugin : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // cleanup() resets these in the opposite order, so the home folder and the clock outlast what
    // was built over them.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<VentanasFalsas> m_ventanas;
    std::unique_ptr<BancoPlugins> m_b;

    PluginVDJ& pl() { return m_b->palcoral(); }
    PuenteVDJ& puente() { return *m_b->vdj.puente; }

    // The clock moves first and the fake VirtualDJ side settles afterwards, so that what fell due
    // in that time has taken effect when the next check runs.
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_reloj->avanzar(cuanto);
        m_b->vdj.asentar();
    }

    // The order matters: preferences, files and the plugin's answer are in place before VirtualDJ
    // is shown as running, and both managers are reviewed last. On return the state shown by a
    // view matches the scene, and the test is free to set the step.
    void montar(const Escena& e)
    {
        // Both plugins are forced to the same state, so a scene cannot force one and leave the
        // other to its files.
        if (!e.forzar.isEmpty()) {
            m_b->nucleo.preferencias.fijar(claves::pluginVDJForzar, e.forzar);
            m_b->nucleo.preferencias.fijar(claves::pluginZenobraForzar, e.forzar);
        }
        arbolPlugins::construir(e.archivos);
        if (e.vdj == kCallado) {
            // Here the plugin is reachable but answers its state with a 503, so VirtualDJ counts
            // as open while its version and its decks stay unknown.
            m_b->vdj.plugin.fijarModo(PluginVDJFalso::Modo::estado, 503);
        } else if (!e.vdj.isEmpty()) {
            m_b->vdj.plugin.fijarEstado(PluginVDJFalso::estado(
                e.vdj, {PluginVDJFalso::deck(1, {}, {}, {}, e.sonando), PluginVDJFalso::deck(2)}));
        }
        if (!e.vdj.isEmpty()) {
            puente().arrancar();
            // The process appears only after the answer was set and the bridge started, so the
            // bridge finds the right answer from its first question.
            m_b->vdj.procesos.simular(PuenteVDJ::bundle, true);
            m_b->vdj.asentar();
            QTRY_VERIFY(puente().abierto());
            // A silent plugin gives no version, so waiting for one would run until the time limit.
            if (e.vdj != kCallado)
                QTRY_COMPARE(puente().estado().version, e.vdj);
        }
        // Waits for each review to end. One still running could change the state while the test is
        // comparing it.
        QVERIFY(prueba::terminar(pl().revisar()));
        QVERIFY(prueba::terminar(m_b->zenobra().revisar()));
    }

    // Counts the log lines that say exactly this text. The first 20 characters of a line are
    // dropped because they come before the message, and a partial match does not count.
    static int lineasDe(const QString& texto)
    {
        QStringList r;
        for (const QString& l : QString::fromUtf8(prueba::leer(PluginVDJ::registro())).split(u'\n', Qt::SkipEmptyParts))
            r << l.mid(20);
        return static_cast<int>(r.count(texto));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The service's lists and packages answer 404: an install fails at its download.
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }

    // The temporary home comes first, so the preferences and files written afterwards land in it.
    // montar() is left to the test, since each needs a different scene.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_ventanas = std::make_unique<VentanasFalsas>();
        m_b = std::make_unique<BancoPlugins>();
        QVERIFY(m_b->leida);
        // Sends the program's addresses to the fake service, which is why an install started in a
        // test ends in a 404.
        prueba::apuntar(m_servicio.url("/"_q));
        m_b->nucleo.preferencias.fijar(claves::pluginVDJCarpetaPrueba, "~/prueba-vdj"_q);
        QVERIFY(QDir().mkpath(casaPrueba()));
        // This switch is static and seVa() turns it on, so it is put back before each test.
        // Without animation, the size and visibility of a notice can be checked at once.
        AvisoPluginVDJ::setAnimar(false);
    }

    void cleanup()
    {
        m_b->vdj.cerrarVDJ(true);
        // Thirty seconds on the test clock, in three moves with a settling after each, so that
        // work which waits again after a first wait also gets its turn.
        for (int i = 0; i < 3; ++i)
            avanzar(10s);
        // Steps a test set by hand end here; whatever fails, the next test gets a clean program.
        const bool calma = QTest::qWaitFor([this] { return !pl().revisando() && !m_b->zenobra().revisando(); }, prueba::kPlazoCuelgue);
        pl().setPaso({});
        m_b->zenobra().setPaso({});
        m_b.reset();
        m_ventanas.reset();
        m_reloj.reset();
        m_hogar.reset();
        // Comes last on purpose: QVERIFY returns from the function when it fails, and before this
        // point that would leave the objects in place for the next test.
        QVERIFY(calma);
    }

    // --- The notice ------------------------------------------------------------------------------

    void aviso_data()
    {
        QTest::addColumn<Escena>("escena");
        // The step travels as an int and is cast back to Tipo in the test, because Tipo is not
        // declared as a metatype here.
        QTest::addColumn<int>("paso");
        QTest::addColumn<bool>("columna");
        // Empty means that the notice shows its spinner instead of a symbol; aviso() derives the
        // expected spinner from this column.
        QTest::addColumn<QString>("simbolo");
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QStringList>("botones");
        const QString puzzle = "puzzlepiece.extension.fill"_q;
        const QString check = "checkmark.circle.fill"_q;
        const QString triangulo = "exclamationmark.triangle.fill"_q;
        const QString falla = "<b>No se pudo</b> bajar el plugin: el servidor contestó 404."_q;
        struct Caso
        {
            const char* nombre;
            Escena escena;
            Tipo paso;
            QString simbolo;
            QStringList lineas;
            QStringList botones;
        };
        // Among the rows that need a restart, the button to close VirtualDJ appears only when the
        // plugin answers and no deck plays. With version 1.2.0 and silence it is offered; with
        // 1.2.0 and music, or with a plugin that does not answer, a sentence asks the user to do
        // it.
        const QList<Caso> casos{
            {"falta", {"falta"_q, {}, false, {}}, Tipo::nada, puzzle,
             {"Tienes VirtualDJ. Instala el plugin de Vireluna y úsalo dentro de VirtualDJ:"_q,
              "el pool en su navegador, y el control desde esta app (cola, Mix now, peticiones al deck)."_q},
             {"Instalar plugin"_q, "Qué es"_q, "Ahora no"_q}},
            // Known only from the bridge: no version on disk.
            {"viejo sin disco", {{}, "1.2.0"_q, false, {}}, Tipo::nada, puzzle,
             {"Hay una versión nueva del plugin (1.3.1)"_q, "Se instala encima, sin tocar tu música."_q},
             {"Actualizar"_q, "Qué es"_q, "Ahora no"_q}},
            {"viejo en disco", {{}, {}, false, {"cabina P Plugins64 1.2.0"_q, "arranque P"_q}}, Tipo::nada, puzzle,
             {"Hay una versión nueva del plugin (1.3.1)"_q, "Tienes la 1.2.0. La nueva se instala encima, sin tocar tu música."_q},
             {"Actualizar"_q, "Qué es"_q, "Ahora no"_q}},
            {"bajando", {"falta"_q, {}, false, {}}, Tipo::bajando, {}, {"Bajando el plugin de Vireluna 1.3.1…"_q}, {}},
            {"verificando", {"falta"_q, {}, false, {}}, Tipo::verificando, {},
             {"Comprobando que el instalador venga firmado por Vireluna…"_q}, {}},
            {"puesto, VirtualDJ cerrado", {"falta"_q, {}, false, {}}, Tipo::instalador, puzzle,
             {kPuesto, "Luego abre VirtualDJ y el plugin arranca solo."_q}, {"Cerrar"_q}},
            {"puesto, nada suena", {{}, "1.2.0"_q, false, {}}, Tipo::instalador, puzzle, {kPuesto, kCierraYAbre},
             {"Cerrar VirtualDJ ahora"_q, "Cerrar"_q}},
            {"puesto, algo suena", {{}, "1.2.0"_q, true, {}}, Tipo::instalador, puzzle,
             {kPuesto, kCierraYAbre, "Algo está sonando: ciérralo tú cuando termine."_q}, {"Cerrar"_q}},
            {"puesto, el plugin no contesta", {{}, kCallado, false, {}}, Tipo::instalador, puzzle,
             {kPuesto, kCierraYAbre, "Ciérralo tú cuando puedas."_q}, {"Cerrar"_q}},
            {"listo, ya corre", {{}, "1.3.1"_q, false, {}}, Tipo::listo, check,
             {"✓ Plugin listo"_q, "VirtualDJ ya usa el plugin 1.3.1."_q}, {"OK"_q}},
            {"listo, falta reiniciar", {{}, "1.2.0"_q, false, {}}, Tipo::listo, check, {"✓ Plugin listo"_q, kCierraYAbre},
             {"Cerrar VirtualDJ ahora"_q, "OK"_q}},
            {"listo, falta reiniciar, algo suena", {{}, "1.2.0"_q, true, {}}, Tipo::listo, check,
             {"✓ Plugin listo"_q, kCierraYAbre, "Algo está sonando: ciérralo tú cuando termine."_q}, {"OK"_q}},
            {"listo, VirtualDJ cerrado", {"falta"_q, {}, false, {}}, Tipo::listo, check,
             {"✓ Plugin listo"_q, "Abre VirtualDJ y el plugin arranca solo."_q}, {"OK"_q}},
            // The failure's own text, markup and all, as it came.
            {"error", {"falta"_q, {}, false, {}}, Tipo::error, triangulo, {falla}, {"Probar otra vez"_q, "Cerrar"_q}},
        };
        for (const Caso& c : casos) {
            // Each case runs in both layouts, so the 14 cases give 28 rows. The layout goes into
            // the row name, which also keeps the two captures apart.
            for (const bool columna : {false, true}) {
                QTest::addRow("%s · %s", c.nombre, columna ? "columna" : "fila")
                    << c.escena << static_cast<int>(c.paso) << columna << c.simbolo << c.lineas << c.botones;
            }
        }
    }
    void aviso()
    {
        QFETCH(Escena, escena);
        QFETCH(int, paso);
        QFETCH(bool, columna);
        QFETCH(QString, simbolo);
        QFETCH(QStringList, lineas);
        QFETCH(QStringList, botones);
        montar(escena);
        const Tipo tipo = static_cast<Tipo>(paso);
        // For a failure the expected first line is also the text that is fed in, so the comparison
        // shows that the notice passes it on unchanged. The step is set before the notice exists:
        // it has to read the current one when built, not only follow changes.
        pl().setPaso(tipo == Tipo::error ? PluginVDJ::Paso::fallo(lineas.value(0)) : PluginVDJ::Paso{tipo, {}});

        auto* aviso = new AvisoPluginVDJ(columna, pl(), puente());
        Anfitrion a(aviso, columna ? 380 : 900);
        QVERIFY(QTest::qWaitForWindowExposed(&a.ventana));
        QVERIFY(aviso->isVisible());
        QCOMPARE(aviso->simbolo(), simbolo);
        QCOMPARE(aviso->girando(), simbolo.isEmpty());
        QCOMPARE(aviso->lineas(), lineas);
        QCOMPARE(aviso->botones(), botones);
        auto* titulo = aviso->findChild<QLabel*>("titulo"_q);
        // Plain text keeps "<b>" in a failure message as characters on screen. A label left to
        // detect the format by itself would draw it as bold.
        QCOMPARE(titulo->textFormat(), Qt::PlainText);
        if (!botones.isEmpty()) {
            // Column: the buttons under the text; row: at its right end.
            const QRect t(titulo->mapTo(aviso, QPoint()), titulo->size());
            QPushButton* b = aviso->boton(botones.first());
            // Both rectangles are taken in the notice's own coordinates, because the label and the
            // button may sit in different containers.
            const QRect r(b->mapTo(aviso, QPoint()), b->size());
            if (columna)
                QVERIFY(r.top() > t.bottom());
            else
                QVERIFY(r.left() > t.right());
        }
        // The row name becomes a file name: "puesto, nada suena · fila" turns into
        // "puesto_nada_suena_-_fila".
        QString nombre = QString::fromUtf8(QTest::currentDataTag());
        nombre.replace(u' ', u'_').remove(u',').replace(u'·', u'-');
        prueba::captura(a.ventana, "avisoplugin_"_q + nombre + ".png"_q);
    }

    // In a narrow row (the wide companion at its least) a text that would wrap past two lines keeps
    // one, cut at its end and whole in its tooltip, so the notice is never taller than it is drawn;
    // with room, the texts show whole.
    void avisoEstrecho_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<bool>("cortado");
        QTest::newRow("620") << 620 << true;
        QTest::newRow("900") << 900 << false;
        QTest::newRow("1400") << 1400 << false;
    }
    void avisoEstrecho()
    {
        QFETCH(int, ancho);
        QFETCH(bool, cortado);
        montar({"falta"_q, {}, false, {}});
        auto* aviso = new AvisoPluginVDJ(false, pl(), puente());
        Anfitrion a(aviso, ancho);
        QVERIFY(QTest::qWaitForWindowExposed(&a.ventana));
        // Lets pending layout work run, so the labels have their final width before the test looks
        // at which text was cut.
        QCoreApplication::processEvents();
        // lineas() gives the whole texts even when a label shows a shortened one, which is what
        // makes the comparison below possible.
        const QStringList enteras = aviso->lineas();
        QCOMPARE(enteras.size(), 2);
        bool alguno = false;
        for (const char* nombre : {"titulo", "linea"}) {
            auto* l = aviso->findChild<QLabel*>(QString::fromLatin1(nombre));
            // The string_view compares the characters; comparing the two char pointers would only
            // compare addresses. "titulo" shows the first text and "linea" the second.
            const QString entera = enteras.at(nombre == std::string_view("titulo") ? 0 : 1);
            const QFontMetrics m(l->font());
            const QString donde = QStringLiteral("%1: «%2» in %3×%4").arg(QString::fromLatin1(nombre), l->text()).arg(l->width()).arg(l->height());
            if (l->text() == entera) {
                // A tooltip appears only on a text that was cut. One that is shown whole must not
                // repeat itself there.
                QVERIFY2(l->toolTip().isEmpty(), qPrintable(donde));
            } else {
                alguno = true;
                QVERIFY2(l->text().endsWith(u'…'), qPrintable(donde));
                QCOMPARE(l->toolTip(), entera);
            }
            // Drawn whole: no more than two lines, all of them inside the label.
            const int lineas = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
            // Despite its name, lineas holds a height in pixels: what the text needs at the
            // label's width. It must fit in the label, and the label may not pass two lines; with
            // a line spacing of 16 and no margin the limit is 34.
            QVERIFY2(lineas <= l->height() && l->height() <= 2 * m.lineSpacing() + 2 * l->margin() + 2, qPrintable(donde));
            // Only a label on a single line is measured across. For one that wraps, an empty
            // string is passed and the check holds, since its height was checked above.
            QVERIFY2(m.horizontalAdvance(l->wordWrap() ? QString() : l->text()) <= l->width(), qPrintable(donde));
        }
        // One cut label is enough: at 620 at least one must be shortened, and at 900 and 1400
        // neither may be.
        QCOMPARE(alguno, cortado);
        const QStringList faltas = prueba::solapes(&a.ventana);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join("; "_q)));
        QVERIFY(a.debajo->y() >= aviso->geometry().bottom());
        prueba::captura(a.ventana, "avisoplugin_estrecho_"_q + QString::number(ancho) + ".png"_q);
    }

    // Current plugin, nothing going on: no notice, and no room taken.
    void sinAvisoAlDia()
    {
        montar({"aldia"_q, {}, false, {}});
        QCOMPARE(pl().estado(), PluginVDJ::Estado::alDia);
        auto* aviso = new AvisoPluginVDJ(false, pl(), puente());
        Anfitrion a(aviso, 900);
        QVERIFY(QTest::qWaitForWindowExposed(&a.ventana));
        QVERIFY(aviso->isHidden());
        // 8 is the top margin of the Anfitrion, so the hidden notice leaves no gap above what
        // follows.
        QCOMPARE(a.debajo->y(), 8);
        // An install brings it, wherever the plugin stood.
        pl().setPaso({Tipo::bajando, {}});
        QVERIFY(aviso->isVisible());
        QVERIFY(a.debajo->y() > aviso->height());
    }

    // "Ahora no", "Cerrar" and "OK" slide the notice away; "Ahora no" keeps it away for 7 days, across
    // runs, the others for this run only.
    void seVa_data()
    {
        QTest::addColumn<int>("paso");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<bool>("sieteDias");
        QTest::newRow("Ahora no") << static_cast<int>(Tipo::nada) << "Ahora no"_q << true;
        QTest::newRow("Cerrar tras un error") << static_cast<int>(Tipo::error) << "Cerrar"_q << false;
        QTest::newRow("OK") << static_cast<int>(Tipo::listo) << "OK"_q << false;
    }
    void seVa()
    {
        QFETCH(int, paso);
        QFETCH(QString, boton);
        QFETCH(bool, sieteDias);
        montar({"falta"_q, {}, false, {}});
        const Tipo tipo = static_cast<Tipo>(paso);
        pl().setPaso(tipo == Tipo::error ? PluginVDJ::Paso::fallo("falló"_q) : PluginVDJ::Paso{tipo, {}});
        // init() turned the animation off; here it is on, because the way the notice shrinks is
        // part of what is checked.
        AvisoPluginVDJ::setAnimar(true);
        auto* aviso = new AvisoPluginVDJ(false, pl(), puente());
        Anfitrion a(aviso, 900);
        QVERIFY(QTest::qWaitForWindowExposed(&a.ventana));
        const int alto = aviso->height();
        QVERIFY(alto > 0);
        QTest::mouseClick(aviso->boton(boton), Qt::LeftButton);
        // The manager's decision changes with the click, while the view is still there and only
        // begins to shrink. The two have to be checked apart.
        QVERIFY(!pl().verAviso());
        // It shrinks and fades before it goes.
        QVERIFY(aviso->isVisible());
        // Polls for a moment in the middle of the animation, when the notice is still visible but
        // lower than at the start. Without the first condition, a notice that vanished at once
        // could pass.
        QTRY_VERIFY(aviso->isVisible() && aviso->height() < alto);
        QTRY_VERIFY(aviso->isHidden());
        // The animation squeezes the height and fades the widget. If either were left in place,
        // the notice would come back flattened or faint the next time it is needed.
        QCOMPARE(aviso->maximumHeight(), QWIDGETSIZE_MAX);
        QVERIFY(!aviso->graphicsEffect());
        QCOMPARE(pl().paso().tipo, Tipo::nada);

        // The next run, as a new manager over the same settings.
        auto otro = std::make_unique<PluginsVDJ>(PluginVDJ::Entorno{puente(), *m_b->cuenta, m_b->nucleo.estado,
                                                                   m_b->nucleo.preferencias, [] { return nullptr; },
                                                                   *m_b->descargas, [] {}});
        // A new manager has to review before its state means anything. It shares the preferences
        // with the first, but not what the first kept in memory, and that separates "for 7 days"
        // from "for this run".
        QVERIFY(prueba::terminar(otro->palcoral.revisar()));
        QCOMPARE(otro->palcoral.estado(), PluginVDJ::Estado::falta);
        QCOMPARE(otro->palcoral.verAviso(), !sieteDias);
        // Checks both sides of the limit. 7 days are 604,800 seconds: at 604,799 the notice is
        // still away if it was put off, and two seconds later, at 604,801, it is back.
        m_reloj->avanzar(std::chrono::hours(24 * 7) - 1s);
        QCOMPARE(otro->palcoral.verAviso(), !sieteDias);
        m_reloj->avanzar(2s);
        QVERIFY(otro->palcoral.verAviso());
    }

    // However often the notice comes on screen in a run (main window, companion, back), the log
    // has one line of it.
    void seVioUnaVez()
    {
        montar({"falta"_q, {}, false, {}});
        const QString linea = "aviso a la vista (falta)"_q;
        // Nothing is logged before a notice is on screen; having the state "falta" is not enough.
        QCOMPARE(lineasDe(linea), 0);
        auto principal = std::make_unique<Anfitrion>(new AvisoPluginVDJ(false, pl(), puente()), 900);
        QVERIFY(QTest::qWaitForWindowExposed(&principal->ventana));
        QCOMPARE(lineasDe(linea), 1);
        principal->ventana.hide();
        // A second notice over the same manager, in the other layout. As the count stays at one
        // across different widgets, the record of having been seen cannot belong to a single
        // widget.
        Anfitrion compa(new AvisoPluginVDJ(true, pl(), puente()), 380);
        QVERIFY(QTest::qWaitForWindowExposed(&compa.ventana));
        compa.ventana.hide();
        principal->ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal->ventana));
        // The first notice is destroyed, not just hidden, and the one created next must not add a
        // line either.
        principal.reset();
        Anfitrion otra(new AvisoPluginVDJ(false, pl(), puente()), 900);
        QVERIFY(QTest::qWaitForWindowExposed(&otra.ventana));
        QCOMPARE(lineasDe(linea), 1);
    }

    // --- One install in every view -------------------------------------------------------------

    void unaInstalacionEnTodas()
    {
        montar({"falta"_q, {}, false, {}});
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* aviso = new AvisoPluginVDJ(false, pl(), puente(), &ventana);
        capa->addWidget(aviso);
        auto* fila = new FilaPluginVDJ(pl(), puente(), [] {}, &ventana);
        capa->addWidget(fila);
        // The second argument says that VirtualDJ is open, because in this scene it is closed and
        // the placeholder would only say so, without following the install.
        auto* placa = new EstadoSinPuente(true, true, pl(), puente(), &ventana);
        capa->addWidget(placa);
        ventana.resize(900, 400);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));

        // The sheet closes first, then the install starts.
        std::optional<Tipo> alCerrar;
        // Declared apart from its creation because the callback captures the pointer by reference
        // and uses it only once the sheet exists.
        HojaQueEsPlugin* hoja = nullptr;
        hoja = new HojaQueEsPlugin([this, &alCerrar, &hoja] {
            alCerrar = pl().paso().tipo;
            hoja->done(QDialog::Rejected);
        }, pl(), &ventana);
        hoja->setAttribute(Qt::WA_DeleteOnClose);
        hoja->open();
        QVERIFY(QTest::qWaitForWindowExposed(hoja));
        QPointer<HojaQueEsPlugin> vigilada(hoja);
        QTest::mouseClick(hoja->botonInstalar(), Qt::LeftButton);
        // Shows two things: the callback did run, or the value would be empty, and the step was
        // still "nada" at that moment, so the install begins only after the sheet has been told to
        // close.
        QCOMPARE(alCerrar, std::optional(Tipo::nada));
        QTRY_VERIFY(!vigilada);
        QCOMPARE(pl().paso().tipo, Tipo::bajando);

        // Compares without polling, so the three views must already agree with the manager's step
        // when this is called. It is used again after the retry to show that the old error is gone
        // from them.
        const auto bajando = [&] {
            QCOMPARE(aviso->lineas(), QStringList{"Bajando el plugin de Vireluna 1.3.1…"_q});
            QVERIFY(aviso->girando());
            QCOMPARE(fila->paso()->text(), "Bajando…"_q);
            QVERIFY(!fila->principal()->isEnabled());
            QCOMPARE(placa->texto()->text(), "Instalando el plugin…"_q);
        };
        bajando();
        prueba::captura(ventana, "plugin_vistas_bajando.png"_q);
        const auto fallo = [&] {
            // The failure arrives through the event loop once the download gets its 404. The
            // expected text is then read from the manager, so this checks that the views agree
            // with it and not how it is worded.
            QTRY_VERIFY(pl().paso().tipo == Tipo::error);
            const QString error = pl().paso().error;
            QVERIFY(!error.isEmpty());
            QCOMPARE(aviso->lineas(), QStringList{error});
            QCOMPARE(aviso->botones(), (QStringList{"Probar otra vez"_q, "Cerrar"_q}));
            QCOMPARE(fila->error()->texto(), error);
            QVERIFY(fila->error()->isVisible());
            QVERIFY(fila->principal()->isEnabled());
            QCOMPARE(placa->texto()->text(), error);
        };
        fallo();
        prueba::captura(ventana, "plugin_vistas_error.png"_q);
        // Tried again from the notice: the same step everywhere again.
        QTest::mouseClick(aviso->boton("Probar otra vez"_q), Qt::LeftButton);
        bajando();
        fallo();
    }

    // --- The explanation sheet -----------------------------------------------------------------

    void hoja_data()
    {
        QTest::addColumn<QString>("forzar");
        // Empty means that the sheet shows no install button, as when the plugin is up to date or
        // there is no VirtualDJ to put it in.
        QTest::addColumn<QString>("instalar");
        QTest::newRow("falta") << "falta"_q << "Instalar plugin"_q;
        QTest::newRow("viejo") << "viejo"_q << "Actualizar"_q;
        QTest::newRow("al día") << "aldia"_q << QString();
        QTest::newRow("sin VirtualDJ") << "sinvdj"_q << QString();
    }
    void hoja()
    {
        QFETCH(QString, forzar);
        QFETCH(QString, instalar);
        montar({forzar, {}, false, {}});
        int cerrada = 0;
        // The callback only counts and leaves the sheet open. That lets Escape and the close
        // button be tried one after the other on the same sheet, for a count of 1 and then 2.
        HojaQueEsPlugin hoja([&cerrada] { ++cerrada; }, pl());
        hoja.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hoja));
        QCOMPARE(hoja.width(), 440);
        QCOMPARE(hoja.findChild<QLabel*>("version"_q)->text(), "para VirtualDJ · versión 1.3.1"_q);
        QCOMPARE(hoja.botonInstalar()->isVisible(), !instalar.isEmpty());
        if (!instalar.isEmpty()) {
            QCOMPARE(hoja.botonInstalar()->text(), instalar);
            // As the default button of the dialog it is the one that Enter presses.
            QVERIFY(hoja.botonInstalar()->isDefault());
        }
        prueba::captura(hoja, "hojaqueesplugin_"_q + forzar + ".png"_q);
        // Escape and "Cerrar" close it through its presenter, and install nothing.
        QTest::keyClick(&hoja, Qt::Key_Escape);
        QCOMPARE(cerrada, 1);
        QTest::mouseClick(hoja.botonCerrar(), Qt::LeftButton);
        QCOMPARE(cerrada, 2);
        QCOMPARE(pl().paso().tipo, Tipo::nada);
    }

    // --- The placeholder -------------------------------------------------------------------------

    void placa_data()
    {
        QTest::addColumn<Escena>("escena");
        QTest::addColumn<int>("prueba");  // -1 ask the bridge, 0 closed, 1 open
        QTest::addColumn<int>("paso");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("botones");
        struct Caso
        {
            const char* nombre;
            Escena escena;
            int prueba;
            Tipo paso;
            QString texto;
            QStringList botones;
        };
        const QString cerrado = "VirtualDJ no está abierto."_q;
        // The column "prueba" must win over the bridge in both directions: the second row has
        // VirtualDJ running and forces closed, the third has it closed and forces open. In the
        // error row the text is both the failure set and the text expected, markup included.
        const QList<Caso> casos{
            {"VirtualDJ cerrado", {"falta"_q, {}, false, {}}, -1, Tipo::nada, cerrado, {}},
            {"prueba: cerrado con VirtualDJ abierto", {{}, kCallado, false, {}}, 0, Tipo::nada, cerrado, {}},
            {"prueba: abierto con VirtualDJ cerrado", {"falta"_q, {}, false, {}}, 1, Tipo::nada,
             "Sin el plugin de Vireluna"_q, {"Instalar plugin"_q, "Qué es"_q}},
            {"viejo", {"viejo"_q, kCallado, false, {}}, -1, Tipo::nada, "El plugin de Vireluna está viejo"_q,
             {"Actualizar plugin"_q, "Qué es"_q}},
            {"instalando", {"falta"_q, kCallado, false, {}}, -1, Tipo::verificando, "Instalando el plugin…"_q, {}},
            {"puesto", {"falta"_q, kCallado, false, {}}, -1, Tipo::instalador, "Instalando el plugin…"_q, {}},
            {"listo", {"falta"_q, kCallado, false, {}}, -1, Tipo::listo, "✓ Plugin instalado · cierra y abre VirtualDJ"_q, {}},
            {"error", {"falta"_q, kCallado, false, {}}, -1, Tipo::error, "falló <i>así</i>"_q, {}},
            {"al día sin contestar", {"aldia"_q, kCallado, false, {}}, -1, Tipo::nada,
             "El plugin de Vireluna todavía no contesta. Si no aparece, cierra y abre VirtualDJ."_q, {}},
        };
        for (const Caso& c : casos) {
            // Both sizes for each case, 18 rows from 9 cases. The row name must end in the size,
            // because placa() reads it from there.
            for (const bool grande : {false, true}) {
                QTest::addRow("%s · %s", c.nombre, grande ? "grande" : "chica")
                    << c.escena << c.prueba << static_cast<int>(c.paso) << c.texto << c.botones;
            }
        }
    }
    void placa()
    {
        QFETCH(Escena, escena);
        // This variable has the name of the helpers' namespace. prueba::captura() still works
        // further down, since a name before "::" is looked up only among namespaces, types and
        // templates.
        QFETCH(int, prueba);
        QFETCH(int, paso);
        QFETCH(QString, texto);
        QFETCH(QStringList, botones);
        const bool grande = QString::fromUtf8(QTest::currentDataTag()).endsWith("grande"_q);
        montar(escena);
        const Tipo tipo = static_cast<Tipo>(paso);
        pl().setPaso(tipo == Tipo::error ? PluginVDJ::Paso::fallo(texto) : PluginVDJ::Paso{tipo, {}});
        // Turns the column into what the view takes: -1 becomes no value, so the bridge decides, 0
        // becomes false and 1 becomes true.
        const std::optional<bool> abierto = prueba < 0 ? std::nullopt : std::optional(prueba == 1);
        auto* placa = new EstadoSinPuente(grande, abierto, pl(), puente());
        Anfitrion a(placa, 700);
        QVERIFY(QTest::qWaitForWindowExposed(&a.ventana));
        QCOMPARE(placa->texto()->text(), texto);
        QCOMPARE(placa->texto()->textFormat(), Qt::PlainText);
        QCOMPARE(placa->texto()->font().pixelSize(), letras::tamano(grande ? 12.5 : 11));
        QStringList vistos;
        // Collects only the buttons on screen, in a fixed order, so one comparison checks which
        // are shown, their labels and that there are no others.
        for (QPushButton* b : {placa->botonInstalar(), placa->botonQueEs()}) {
            if (b->isVisible())
                vistos << b->text();
        }
        QCOMPARE(vistos, botones);
        QString nombre = QString::fromUtf8(QTest::currentDataTag());
        // The colon is removed too, because two row names start with "prueba:" and Windows does
        // not accept it in a file name.
        nombre.replace(u' ', u'_').remove(u',').remove(u':').replace(u'·', u'-');
        prueba::captura(a.ventana, "estadosinpuente_"_q + nombre + ".png"_q);
        if (!botones.isEmpty()) {
            // The placeholder opens no sheet itself. It raises a flag in the manager, and the same
            // request must show up in the shared state.
            QTest::mouseClick(placa->botonQueEs(), Qt::LeftButton);
            QVERIFY(pl().verQueEs());
            // The main window shows the sheet from the neighbours' flag.
            QVERIFY(m_b->nucleo.estado.verQueEsPlugin());
        }
    }

    // --- The settings row ------------------------------------------------------------------------

    void fila_data()
    {
        // 0 takes the Vireluna plugin and 1 the engine plugin. The name of the block, the restart
        // sentence and the explanation button depend on it.
        QTest::addColumn<int>("cual");
        QTest::addColumn<Escena>("escena");
        QTest::addColumn<int>("paso");
        QTest::addColumn<double>("progreso");  // below 0: unknown
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<int>("desinstalar");  // -1 not shown, 0 disabled, 1 enabled
        QTest::addColumn<QString>("pasoTexto");
        QTest::addColumn<QString>("reinicio");  // empty: no restart line; "cerrar": its button; else the warning
        const QString disco = "cabina P Plugins64 1.3.1"_q;
        const QString arranque = "arranque P"_q;
        const QString masNueva = "1.3.1 la más nueva"_q;
        QTest::newRow("sin VirtualDJ") << 0 << Escena{"sinvdj"_q, {}, false, {}} << int(Tipo::nada) << -1.0
                                       << "VirtualDJ no está en esta computadora"_q << masNueva << "Instalar"_q << false
                                       << -1 << QString() << QString();
        QTest::newRow("al día, todo 1.3.1") << 0 << Escena{{}, "1.3.1"_q, false, {disco, arranque}} << int(Tipo::nada)
                                            << -1.0 << "✓ Al día"_q
                                            << "1.3.1 en tu computadora · 1.3.1 en VirtualDJ ahora · 1.3.1 la más nueva"_q
                                            << "Instalar otra vez"_q << true << 1 << QString() << QString();
        // The plugin answers from VirtualDJ but has no files here. The row therefore says that it
        // is installed without giving a version on disk, and offers no uninstall, as there is
        // nothing to remove.
        QTest::newRow("solo el puente") << 0 << Escena{{}, "1.3.1"_q, false, {}} << int(Tipo::nada) << -1.0 << "✓ Al día"_q
                                        << "instalado en tu computadora · 1.3.1 en VirtualDJ ahora · 1.3.1 la más nueva"_q
                                        << "Instalar otra vez"_q << true << -1 << QString() << QString();
        QTest::newRow("falta") << 0 << Escena{"falta"_q, {}, false, {}} << int(Tipo::nada) << -1.0 << "No está instalado"_q
                               << masNueva << "Instalar"_q << true << -1 << QString() << QString();
        QTest::newRow("viejo") << 0 << Escena{{}, {}, false, {"cabina P Plugins64 1.2.0"_q, arranque}} << int(Tipo::nada)
                               << -1.0 << "Hay una versión nueva (1.3.1)"_q << "1.2.0 en tu computadora · 1.3.1 la más nueva"_q
                               << "Actualizar a 1.3.1"_q << true << 1 << QString() << QString();
        // The progress 0.427 must be cut, not rounded: 42.7 per cent reads "42 %". The bar counts
        // in thousandths and so stands at 427.
        QTest::newRow("bajando al 42,7 %") << 0 << Escena{{}, {}, false, {"cabina P Plugins64 1.2.0"_q, arranque}}
                                         << int(Tipo::bajando) << 0.427 << "Hay una versión nueva (1.3.1)"_q
                                         << "1.2.0 en tu computadora · 1.3.1 la más nueva"_q << "Actualizar a 1.3.1"_q
                                         << false << 0 << "Bajando… 42 %"_q << QString();
        QTest::newRow("bajando sin largo") << 0 << Escena{"falta"_q, {}, false, {}} << int(Tipo::bajando) << -1.0
                                           << "No está instalado"_q << masNueva << "Instalar"_q << false << -1
                                           << "Bajando…"_q << QString();
        QTest::newRow("comprobando") << 0 << Escena{"falta"_q, {}, false, {}} << int(Tipo::verificando) << -1.0
                                     << "No está instalado"_q << masNueva << "Instalar"_q << false << -1
                                     << "Comprobando la firma…"_q << QString();
        QTest::newRow("puesto, VirtualDJ cerrado") << 0 << Escena{{}, {}, false, {disco, arranque}} << int(Tipo::instalador)
                                                   << -1.0 << "✓ Al día"_q << "1.3.1 en tu computadora · 1.3.1 la más nueva"_q
                                                   << "Instalar otra vez"_q << true << 1
                                                   << "Puesto en la carpeta de VirtualDJ"_q << QString();
        // The disk already has 1.3.1 while VirtualDJ still runs 1.2.0, and this difference calls
        // for a restart. Here music is playing, so a warning stands where the next row has the
        // button.
        QTest::newRow("listo, algo suena") << 0 << Escena{{}, "1.2.0"_q, true, {disco, arranque}} << int(Tipo::listo)
                                           << -1.0 << "✓ Al día"_q
                                           << "1.3.1 en tu computadora · 1.2.0 en VirtualDJ ahora · 1.3.1 la más nueva"_q
                                           << "Instalar otra vez"_q << true << 1 << "✓ Listo · reinicia VirtualDJ"_q
                                           << "Algo suena: ciérralo tú."_q;
        QTest::newRow("listo, nada suena") << 0 << Escena{{}, "1.2.0"_q, false, {disco, arranque}} << int(Tipo::listo)
                                           << -1.0 << "✓ Al día"_q
                                           << "1.3.1 en tu computadora · 1.2.0 en VirtualDJ ahora · 1.3.1 la más nueva"_q
                                           << "Instalar otra vez"_q << true << 1 << "✓ Listo · reinicia VirtualDJ"_q
                                           << "cerrar"_q;
        QTest::newRow("listo, ya corre") << 0 << Escena{{}, "1.3.1"_q, false, {disco, arranque}} << int(Tipo::listo)
                                         << -1.0 << "✓ Al día"_q
                                         << "1.3.1 en tu computadora · 1.3.1 en VirtualDJ ahora · 1.3.1 la más nueva"_q
                                         << "Instalar otra vez"_q << true << 1 << "✓ Listo"_q << QString();
        // With no answer the version line leaves out the part about what runs now, and the restart
        // line asks the user to close VirtualDJ, because nobody can tell whether a deck is
        // playing.
        QTest::newRow("puesto, el plugin no contesta") << 0 << Escena{{}, kCallado, false, {disco, arranque}}
                                                       << int(Tipo::instalador) << -1.0 << "✓ Al día"_q
                                                       << "1.3.1 en tu computadora · 1.3.1 la más nueva"_q
                                                       << "Instalar otra vez"_q << true << 1
                                                       << "Puesto en la carpeta de VirtualDJ"_q
                                                       << "Ciérralo tú cuando puedas."_q;
        // The engine plugin: no explanation, never a running version, its own restart line.
        QTest::newRow("motor puesto, VirtualDJ abierto")
            << 1 << Escena{{}, "1.3.1"_q, false, {"fuente P Plugins64 Fonarium"_q, "recibo 1.2.5"_q}} << int(Tipo::instalador) << -1.0
            << "✓ Al día"_q << "1.2.5 en tu computadora · 1.2.5 la más nueva"_q << "Instalar otra vez"_q << true << 1
            << "Puesto en la carpeta de VirtualDJ"_q << "cerrar"_q;
    }
    void fila()
    {
        QFETCH(int, cual);
        QFETCH(Escena, escena);
        QFETCH(int, paso);
        QFETCH(double, progreso);
        QFETCH(QString, estado);
        QFETCH(QString, version);
        QFETCH(QString, principal);
        QFETCH(bool, habilitado);
        QFETCH(int, desinstalar);
        QFETCH(QString, pasoTexto);
        QFETCH(QString, reinicio);
        montar(escena);
        PluginVDJ& m = cual == 0 ? pl() : m_b->zenobra();
        m.setPaso(PluginVDJ::Paso{static_cast<Tipo>(paso), {}});
        // A negative value is not passed on, so the manager stays without a known progress and the
        // row has to show the spinner in place of the bar.
        if (progreso >= 0)
            m.setProgreso(progreso);
        int queEs = 0;
        // An empty callback means that there is no explanation to open, and the row then hides
        // that button; the engine plugin is built that way.
        auto* fila = new FilaPluginVDJ(m, puente(), cual == 0 ? std::function<void()>([&queEs] { ++queEs; }) : nullptr);
        Anfitrion a(fila, 720);
        QVERIFY(QTest::qWaitForWindowExposed(&a.ventana));
        // The settings tab shows both blocks one under the other: each is headed by its plugin's name.
        QVERIFY(fila->nombre()->isVisible());
        QCOMPARE(fila->nombre()->text(), cual == 0 ? "Plugin de Vireluna"_q : "Fonarium y Cinarium"_q);
        QCOMPARE(fila->estado()->text(), estado);
        QCOMPARE(fila->version()->text(), version);
        QCOMPARE(fila->principal()->text(), principal);
        QCOMPARE(fila->principal()->isEnabled(), habilitado);
        // Hidden and disabled are different answers: hidden when there are no files to remove,
        // disabled while a download is going on over an installed version.
        QCOMPARE(fila->desinstalar()->isVisible(), desinstalar >= 0);
        if (desinstalar >= 0)
            QCOMPARE(fila->desinstalar()->isEnabled(), desinstalar == 1);
        QCOMPARE(fila->paso()->isVisible(), !pasoTexto.isEmpty());
        QCOMPARE(fila->paso()->text(), pasoTexto);
        QCOMPARE(fila->barra()->isVisible(), progreso >= 0);
        if (progreso >= 0) {
            QCOMPARE(fila->barra()->width(), 90);
            QCOMPARE(fila->barra()->value(), 427);
        }
        // The spinner belongs to work whose length is unknown. "Bajando… 42 %" has the bar, so
        // only the text without a figure and the signature check turn it on.
        QCOMPARE(fila->girando()->isVisible(), pasoTexto == "Bajando…"_q || pasoTexto == "Comprobando la firma…"_q);
        QCOMPARE(fila->reinicio()->isVisible(), !reinicio.isEmpty());
        if (!reinicio.isEmpty()) {
            QCOMPARE(fila->reinicioTexto()->text(),
                     cual == 0 ? "Cierra y abre VirtualDJ para cargar el plugin."_q
                               : "Cierra y abre VirtualDJ para cargar la Fonarium y la Cinarium."_q);
            // The button and the warning exclude each other: exactly one of them goes with the
            // restart sentence.
            QCOMPARE(fila->cerrarVDJ()->isVisible(), reinicio == "cerrar"_q);
            QCOMPARE(fila->reinicioAviso()->isVisible(), reinicio != "cerrar"_q);
            if (reinicio != "cerrar"_q)
                QCOMPARE(fila->reinicioAviso()->text(), reinicio);
        }
        QCOMPARE(fila->queEs()->isVisible(), cual == 0);
        if (cual == 0) {
            // The explanation is at hand whatever the step.
            QVERIFY(fila->queEs()->isEnabled());
            QTest::mouseClick(fila->queEs(), Qt::LeftButton);
            QCOMPARE(queEs, 1);
        }
        QString nombre = QString::fromUtf8(QTest::currentDataTag());
        // For example "bajando al 42,7 %" is saved as "bajando_al_427_", without the comma and the
        // percent sign.
        nombre.replace(u' ', u'_').remove(u',').remove(u'%');
        prueba::captura(a.ventana, "filapluginvdj_"_q + nombre + ".png"_q);
    }

    // A failure longer than three lines is cut to three.
    void errorEnTresLineas()
    {
        montar({"falta"_q, {}, false, {}});
        // Forty sentences of 27 characters with a space between them make 1119 characters, far
        // more than three lines of a row 620 wide can hold.
        const QString largo = QStringList(40, "No se pudo bajar el plugin."_q).join(u' ');
        pl().setPaso(PluginVDJ::Paso::fallo(largo));
        auto* fila = new FilaPluginVDJ(pl(), puente(), nullptr);
        Anfitrion a(fila, 620);
        QVERIFY(QTest::qWaitForWindowExposed(&a.ventana));
        TextoCortado* error = fila->error();
        QVERIFY(error->isVisible());
        // texto() keeps the whole failure; only the lines worked out for the current width are
        // cut.
        QCOMPARE(error->texto(), largo);
        const QStringList lineas = error->lineasPara(error->width());
        QCOMPARE(lineas.size(), 3);
        QVERIFY(lineas.last().endsWith(u'…'));
        // The height follows the lines drawn, so a long failure cannot push the rest of the
        // settings further down than three lines.
        QCOMPARE(error->height(), 3 * error->fontMetrics().lineSpacing());
        prueba::captura(a.ventana, "filapluginvdj_error_largo.png"_q);
        // A short one takes the lines it needs.
        pl().setPaso(PluginVDJ::Paso::fallo("Falló."_q));
        // The same widget must work out its lines again for the new text, without keeping the
        // three of the long one.
        QCOMPARE(error->lineasPara(error->width()), QStringList{"Falló."_q});
    }

    // "Desinstalar…" asks in an alert over the window, while the event loop runs; confirmed, the
    // files go.
    void desinstalarPregunta_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<bool>("ingles");
        QTest::newRow("desinstalar") << true << false;
        QTest::newRow("cancelar") << false << false;
        // Asked again in the new language while open, the question still decides.
        QTest::newRow("en inglés, desinstalar") << true << true;
        QTest::newRow("en inglés, cancelar") << false << true;
    }
    void desinstalarPregunta()
    {
        QFETCH(bool, confirmar);
        QFETCH(bool, ingles);
        // Uses plugin files instead of a forced state, because the test ends by checking whether
        // they are still there.
        montar({{}, {}, false, {"cabina P Plugins64 1.3.1"_q, "arranque P"_q}});
        // Puts in the question the program itself asks, so that a message box opens and the answer
        // comes from a click.
        pl().ponerConfirmacion(&confirmarQuitarPlugin);
        auto* fila = new FilaPluginVDJ(pl(), puente(), nullptr);
        Anfitrion a(fila, 720);
        QVERIFY(QTest::qWaitForWindowExposed(&a.ventana));
        a.ventana.activateWindow();
        QVERIFY(fila->desinstalar()->isVisible());
        QTest::mouseClick(fila->desinstalar(), Qt::LeftButton);
        QMessageBox* caja = nullptr;
        // The inner parentheses hold an assignment, repeated until a box is found, so caja is set
        // when the wait ends.
        QTRY_VERIFY((caja = prueba::abierto<QMessageBox>()));
        QCOMPARE(caja->text(), "¿Desinstalar "_q + pl().nombre() + u'?');
        QVERIFY(caja->informativeText().startsWith("Se quita de VirtualDJ."_q));
        QCOMPARE(caja->defaultButton()->text(), "Desinstalar"_q);
        if (!ingles)
            prueba::captura(*caja, "confirmarquitarplugin.png"_q);
        Idioma& idioma = Idioma::shared();
        const QString antes = idioma.codigo();
        // The language is shared by the whole program. The guard puts it back even when a check
        // fails and leaves the test early, so the next tests do not run in English.
        const auto devolver = qScopeGuard([&idioma, antes] { idioma.setCodigo(antes); });
        QString si = "Desinstalar"_q;
        QString no = "Cancelar"_q;
        if (ingles) {
            // Changing the language closes the open box and asks again in a new one. The old box
            // must be gone before looking for the next, or the search could find the old one and
            // the click would go to a box about to vanish.
            QPointer<QMessageBox> vieja = caja;
            idioma.setCodigo("en"_q);
            QTRY_VERIFY(!vieja);
            QTRY_VERIFY((caja = prueba::abierto<QMessageBox>()));
            QVERIFY(caja->informativeText().startsWith("It is removed from VirtualDJ."_q));
            si = "Uninstall"_q;
            no = "Cancel"_q;
        }
        QTest::mouseClick(prueba::botonDe(caja, confirmar ? si : no), Qt::LeftButton);
        // The notes that follow are checked in Spanish.
        idioma.setCodigo(antes);
        // After a cancel the clock still moves three seconds, to show that no removal was left
        // waiting, and the files and the button must remain.
        if (!confirmar) {
            QTRY_VERIFY(!prueba::abierto<QMessageBox>());
            avanzar(3s);
            QVERIFY(pl().hayArchivos());
            QVERIFY(fila->desinstalar()->isVisible());
            return;
        }
        // The log line shows that the uninstall began once, with one click, even after the
        // question was asked a second time in English.
        QTRY_COMPARE(lineasDe("desinstalar: empieza"_q), 1);
        // The removal goes on with the test clock, so the clock has to move before waiting for the
        // files to disappear.
        avanzar(2s);
        QTRY_VERIFY(!pl().hayArchivos());
        QTRY_COMPARE(m_b->nucleo.avisos.nota(), std::optional("Listo: "_q + pl().nombre() + " quedó desinstalado."_q));
        // The row follows the disk: nothing left to remove.
        QTRY_VERIFY(!fila->desinstalar()->isVisible());
        QCOMPARE(fila->estado()->text(), "No está instalado"_q);
    }
};

// Supplies the entry point for the class above. The include after it brings in the class's
// generated meta-object code, needed because Q_OBJECT is used in a .cpp file.
VRLN_TEST_MAIN(TstVistasPlugin)
#include "tst_vistasplugin.moc"
