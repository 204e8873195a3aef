/*
 * Drives the two plugin managers of a BancoPlugins through Qt Test, with a temporary home, a
 * clock, windows and a web service that the tests control. init() builds these for each test or
 * data row and cleanup() takes them down in reverse; the service alone lives for the whole run. A
 * typical test lays out files with arbolPlugins::construir, sets preferences or opens VirtualDJ,
 * awaits revisar(), then compares the manager's state with the lines in the shared plugin log.
 * Tests that call arrancar() must wait for its two checks with esperarArranque before moving the
 * clock, or the timed steps that follow would be measured from the wrong moment.
 */
#include "app/claves.h"
#include "app/estadovecinos.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "install/pluginvdj.h"
#include "support/arbol_plugins.h"
#include "support/archivos_prueba.h"
#include "support/banco_plugins.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/esperar.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "support/ventanas_falsas.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Estado = PluginVDJ::Estado;
using Paso = PluginVDJ::Paso;

namespace {

// Reads the literal's bytes as UTF-8, so the file must stay saved in that encoding: the expected
// log lines contain "·" and "—" and are compared character by character.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

const QString kDescargas = "/wp-json/vrln/v1/vdj/descargas"_q;

// Turns a table cell into the optional a manager returns: "∅" becomes no version, and other text,
// even empty text, becomes a version that is present. So "1.3.1" yields optional("1.3.1"), while
// an empty cell would not equal a missing version.
std::optional<QString> version(const QString& v)
{
    return v == "∅"_q ? std::nullopt : std::optional(v);
}

// The plugin log's lines without their time stamp ("yyyy-MM-dd HH:mm:ss ").
QStringList lineas()
{
    // The stamp takes 19 characters and the space after it one more, hence mid(20). A line without
    // a stamp, such as the second line of a note with a line break, loses its first 20 characters
    // here or comes out empty.
    QStringList r;
    for (const QString& l : QString::fromUtf8(prueba::leer(PluginVDJ::registro())).split(u'\n', Qt::SkipEmptyParts))
        r << l.mid(20);
    return r;
}

// Both managers write to one log, and the engine plugin's lines carry the bracketed prefix. A test
// that checks both managers gets their state lines mixed, in the order written; "servidor:" and
// notice lines are left out.
QStringList lineasDeEstado()
{
    QStringList r;
    for (const QString& l : lineas()) {
        if (l.startsWith("estado "_q) || l.startsWith("[fonarium/cinarium] estado "_q))
            r << l;
    }
    return r;
}

} // namespace

// QTest::addColumn<Paso> in verAviso_data() does not compile without this, and the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(PluginVDJ::Paso)

// The plugin managers over the real bridge (with the fake plugin inside VirtualDJ), files the tests
// lay out and the fake service: the state and its log line, what sets a check off, the notice and
// how it is put away, the companion-mode hint, the plugin log and what the neighbours are told.
class TstPluginVDJ : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Home, clock, windows and bench are separate pointers so that a test can replace the bench
    // alone. That plays the next run of the program: stored preferences and the log remain in the
    // same home, while what a manager held in memory is gone.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<VentanasFalsas> m_ventanas;
    std::unique_ptr<BancoPlugins> m_b;
    // What "/vdj/descargas" answers (404 while empty).
    QJsonObject m_descargas;

    // These two look through m_b on each call, so they follow a replaced bench. A reference kept
    // from before m_b.reset() dangles and has to be fetched again.
    PuenteVDJ& puente() { return *m_b->vdj.puente; }
    // 0 is the booth plugin's manager and any other number the engine plugin's, the same coding as
    // the "cual" column and ofrecer().
    PluginVDJ& manager(int cual) { return cual == 0 ? m_b->palcoral() : m_b->zenobra(); }

    // Lets the bridge settle after the clock moves, so work that fell due is handled before the
    // caller compares anything. Tests that call m_reloj->avanzar directly go without this step.
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_reloj->avanzar(cuanto);
        m_b->vdj.asentar();
    }
    // VirtualDJ runs; its plugin answers with `version` (nothing: it does not answer).
    void abrirVDJ(const std::optional<QString>& version)
    {
        // The plugin's answer is fixed before the bridge starts and the process appears, so the
        // first poll already meets it. An empty QString still counts as a value here and gives a
        // connected bridge with an empty version; only nullopt makes the plugin answer 503.
        if (version)
            m_b->vdj.plugin.fijarEstado(PluginVDJFalso::estado(*version, {PluginVDJFalso::deck(1), PluginVDJFalso::deck(2)}));
        else
            m_b->vdj.plugin.fijarModo(PluginVDJFalso::Modo::estado, 503);
        puente().arrancar();
        m_b->vdj.procesos.simular(PuenteVDJ::bundle, true);
        m_b->vdj.asentar();
        // A failing QCOMPARE returns from this helper, not from the test that called it; the test
        // is marked failed but runs on.
        QCOMPARE(puente().conectado(), version.has_value());
    }
    // A package of `version` offered by the service.
    void ofrecer(int cual, const QString& version)
    {
        // The service's answer holds one entry per plugin, each with "mac", "ver" and "url".
        // Inserting replaces the entry of the same plugin and keeps the other's, so both can be on
        // offer at once. The first offer also turns the route's 404 into a normal answer.
        const QString nombre = (cual == 0 ? "Vireluna-VirtualDJ-"_q : "Zenobra-VirtualDJ-"_q) + version + ".pkg"_q;
        const QJsonObject mac{{"ver"_q, version}, {"url"_q, m_servicio.url("/miembros/wp-content/uploads/vdj/"_q + nombre).toString()}};
        m_descargas.insert(PluginVDJ::crudo(cual == 0 ? PluginVDJ::Cual::palcoral : PluginVDJ::Cual::zenobra),
                           QJsonObject{{"mac"_q, mac}});
    }
    // Runs the event loop until the check's task has ended, so the state and the log can be
    // compared right after the call.
    void revisarYa(PluginVDJ& m) { QVERIFY(prueba::terminar(m.revisar())); }
    // The start task reached the hint's first wait (or its end). `antes`: the checks made before the
    // start.
    void esperarArranque(PluginVDJ& m, quint64 antes = 0)
    {
        // Two checks of the disk and the service: a loaded machine may need longer than the default wait.
        QTRY_VERIFY(m.revisiones() == antes + 2 && !m.revisando());
        // The last check being over does not mean the start task has resumed yet. Pending events
        // are run until it sits in its wait; a clock moved earlier would put the hint's times off.
        RelojFalso::procesarHastaCalma();
    }
    // Expects managers that have not checked anything yet, since both waits use the default of
    // zero earlier checks. Afterwards each stands at two.
    void arrancarLosDos()
    {
        m_b->palcoral().arrancar();
        m_b->zenobra().arrancar();
        esperarArranque(m_b->palcoral());
        esperarArranque(m_b->zenobra());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        // The handler reads m_descargas when a request arrives, so a test changes the offer by
        // calling ofrecer() without registering the route again.
        m_servicio.ruta("GET"_q, kDescargas, [this](const PeticionRecibida&) {
            return m_descargas.isEmpty() ? RespuestaFalsa::crudo("{}", 404) : RespuestaFalsa::json(m_descargas);
        });
    }

    // The service outlives the tests, so the offer and the recorded requests of the previous one
    // are cleared here. The bench comes last because its managers work with the home, the clock
    // and the windows set up before it.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_ventanas = std::make_unique<VentanasFalsas>();
        m_descargas = {};
        m_servicio.olvidarRecibidas();
        m_b = std::make_unique<BancoPlugins>();
        QVERIFY(m_b->leida);
    }

    void cleanup()
    {
        // VirtualDJ quits, every sleeping loop wakes up and ends, nothing is left in flight.
        m_b->vdj.cerrarVDJ(true);
        // A loop woken by one step may go to sleep again, so the clock moves several times, 30
        // seconds in all, with the bridge settled after each step.
        for (int i = 0; i < 3; ++i)
            avanzar(10s);
        QTRY_VERIFY(!m_b->palcoral().revisando() && !m_b->zenobra().revisando());
        // The bench goes first, while the windows, clock and home its managers use still exist.
        m_b.reset();
        m_ventanas.reset();
        m_reloj.reset();
        m_hogar.reset();
        // The environment belongs to the process, not to the test. Left set, it would make a later
        // row that expects the program in ~/.wine look in another folder.
        qunsetenv("WINEPREFIX");
    }

    // --- The state ------------------------------------------------------------------------------------

    void revisar_data()
    {
        // "cual" picks the manager: 0 for the booth plugin, 1 for the engine plugin.
        QTest::addColumn<int>("cual");
        QTest::addColumn<QStringList>("arbol");
        // "" VirtualDJ closed; "abierto" open without the plugin answering; else the version the
        // running plugin reports ("vacía": an empty one).
        QTest::addColumn<QString>("vdj");
        // The newest package the service offers ("": none, the build's own stays).
        QTest::addColumn<QString>("ultima");
        // Text for the manager's forcing preference; empty leaves the preference unset.
        QTest::addColumn<QString>("forzar");
        // The state travels as an int, so the enum needs no metatype declaration; revisar() casts
        // the real state for the comparison.
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("enDisco");
        QTest::addColumn<QString>("corriendo");
        // The whole state line without its stamp. Empty means that no state line may be written,
        // which is what the sinVDJ rows expect.
        QTest::addColumn<QString>("linea");
        const QString n;
        const int sinVDJ = int(Estado::sinVDJ), falta = int(Estado::falta), viejo = int(Estado::viejo), alDia = int(Estado::alDia);

        // The booth plugin.
        QTest::newRow("sin VirtualDJ") << 0 << QStringList() << n << n << n << sinVDJ << "∅"_q << "∅"_q << n;
        // "ajustes D" lays out VirtualDJ without a plugin, which is what separates falta from
        // sinVDJ. With nothing offered by the service, 1.3.1 is the latest version known.
        QTest::newRow("falta") << 0 << QStringList{"ajustes D"_q} << n << n << n << falta << "∅"_q << "∅"_q
                               << "estado falta · disco — · corriendo — · última 1.3.1"_q;
        QTest::newRow("viejo en disco") << 0 << QStringList{"cabina D Plugins64 1.2.0"_q} << n << n << n << viejo << "1.2.0"_q
                                        << "∅"_q << "estado viejo · disco 1.2.0 · corriendo — · última 1.3.1"_q;
        // The higher of the disk and running versions decides: 1.2.0 on disk and 1.3.1 running
        // against a latest of 1.3.1 gives alDia. The next row swaps the two and must come out the
        // same.
        QTest::newRow("el que corre es más nuevo")
            << 0 << QStringList{"cabina D Plugins64 1.2.0"_q} << "1.3.1"_q << n << n << alDia << "1.2.0"_q << "1.3.1"_q
            << "estado alDia · disco 1.2.0 · corriendo 1.3.1 · última 1.3.1"_q;
        QTest::newRow("el disco es más nuevo")
            << 0 << QStringList{"cabina D Plugins64 1.3.1"_q} << "1.2.0"_q << n << n << alDia << "1.3.1"_q << "1.2.0"_q
            << "estado alDia · disco 1.3.1 · corriendo 1.2.0 · última 1.3.1"_q;
        // The bridge is connected but reports an empty version. That counts as no running plugin,
        // so with nothing on disk the state is falta.
        QTest::newRow("versión vacía del puente") << 0 << QStringList{"ajustes D"_q} << "vacía"_q << n << n << falta << "∅"_q
                                                  << "∅"_q << "estado falta · disco — · corriendo — · última 1.3.1"_q;
        QTest::newRow("solo el puente") << 0 << QStringList() << "1.3.1"_q << n << n << alDia << "∅"_q << "1.3.1"_q
                                        << "estado alDia · disco — · corriendo 1.3.1 · última 1.3.1"_q;
        QTest::newRow("VirtualDJ abierto sin plugin") << 0 << QStringList() << "abierto"_q << n << n << falta << "∅"_q << "∅"_q
                                                      << "estado falta · disco — · corriendo — · última 1.3.1"_q;
        // 1.3.5 on disk equals the latest version, yet the state is viejo because the "arranque"
        // entry is not there. The 1.3.1 rows lack that entry too and get no such remark, so the
        // demand depends on the version.
        QTest::newRow("al día sin arranque") << 0 << QStringList{"cabina D Plugins64 1.3.5"_q} << n << "1.3.5"_q << n << viejo
                                             << "1.3.5"_q << "∅"_q
                                             << "estado viejo · disco 1.3.5 (sin arranque) · corriendo — · última 1.3.5"_q;
        QTest::newRow("al día con arranque")
            << 0 << QStringList{"cabina D Plugins64 1.3.5"_q, "arranque D"_q} << n << "1.3.5"_q << n << alDia << "1.3.5"_q << "∅"_q
            << "estado alDia · disco 1.3.5 · corriendo — · última 1.3.5"_q;
        // The running 1.3.5 outweighs the lacking "arranque" entry: the line still mentions it,
        // but the state is alDia.
        QTest::newRow("sin arranque pero corriendo")
            << 0 << QStringList{"cabina D Plugins64 1.3.5"_q} << "1.3.5"_q << "1.3.5"_q << n << alDia << "1.3.5"_q << "1.3.5"_q
            << "estado alDia · disco 1.3.5 (sin arranque) · corriendo 1.3.5 · última 1.3.5"_q;
        // The version is the latest, but the plugin lies in PluginsMacArm instead of Plugins64,
        // which alone makes it viejo. The next row shows that a running 1.3.1 makes up for it.
        QTest::newRow("fuera de sitio") << 0 << QStringList{"cabina D PluginsMacArm 1.3.1"_q} << n << n << n << viejo
                                        << "1.3.1"_q << "∅"_q
                                        << "estado viejo · disco 1.3.1 (fuera de sitio) · corriendo — · última 1.3.1"_q;
        QTest::newRow("fuera de sitio pero corriendo")
            << 0 << QStringList{"cabina D PluginsMacArm 1.3.1"_q} << "1.3.1"_q << n << n << alDia << "1.3.1"_q << "1.3.1"_q
            << "estado alDia · disco 1.3.1 (fuera de sitio) · corriendo 1.3.1 · última 1.3.1"_q;
        // Disk and bridge agree on 1.3.1, and the offered 1.3.6 is higher than both, so the state
        // is viejo.
        QTest::newRow("la última es más nueva")
            << 0 << QStringList{"cabina D Plugins64 1.3.1"_q} << "1.3.1"_q << "1.3.6"_q << n << viejo << "1.3.1"_q << "1.3.1"_q
            << "estado viejo · disco 1.3.1 · corriendo 1.3.1 · última 1.3.6"_q;
        // A plugin whose version cannot be read is reported as "0". That compares below 1.3.1, so
        // the state is viejo and not falta.
        QTest::newRow("versión ilegible") << 0 << QStringList{"cabina D Plugins64 -"_q} << n << n << n << viejo << "0"_q << "∅"_q
                                          << "estado viejo · disco 0 · corriendo — · última 1.3.1"_q;

        // The engine plugin.
        QTest::newRow("zenobra sin VirtualDJ") << 1 << QStringList() << n << n << n << sinVDJ << "∅"_q << "∅"_q << n;
        // The engine plugin's version comes from the receipt ("recibo"), but a receipt without the
        // plugin's files still means falta and no version on disk.
        QTest::newRow("zenobra falta") << 1 << QStringList{"ajustes D"_q, "recibo 1.2.5"_q} << n << n << n << falta << "∅"_q
                                       << "∅"_q << "[fonarium/cinarium] estado falta · disco — · corriendo — · última 1.2.5"_q;
        QTest::newRow("zenobra fuera de sitio")
            << 1 << QStringList{"fuente D PluginsMacArm Fonarium"_q, "recibo 1.2.5"_q} << n << n << n << viejo << "1.2.5"_q << "∅"_q
            << "[fonarium/cinarium] estado viejo · disco 1.2.5 (fuera de sitio) · corriendo — · última 1.2.5"_q;
        QTest::newRow("zenobra vieja") << 1 << QStringList{"fuente D Plugins64 Fonarium"_q, "recibo 1.2.0"_q} << n << n << n
                                       << viejo << "1.2.0"_q << "∅"_q
                                       << "[fonarium/cinarium] estado viejo · disco 1.2.0 · corriendo — · última 1.2.5"_q;
        // One of the two names is enough: Cinarium alone with receipt 1.2.5 is alDia, as Fonarium
        // alone with 1.2.0 was viejo in the row before.
        QTest::newRow("zenobra al día") << 1 << QStringList{"fuente D Plugins64 Cinarium"_q, "recibo 1.2.5"_q} << n << n << n
                                        << alDia << "1.2.5"_q << "∅"_q
                                        << "[fonarium/cinarium] estado alDia · disco 1.2.5 · corriendo — · última 1.2.5"_q;
        QTest::newRow("zenobra nueva en el servidor")
            << 1 << QStringList{"fuente D Plugins64 Cinarium"_q, "recibo 1.2.5"_q} << n << "1.2.6"_q << n << viejo << "1.2.5"_q
            << "∅"_q << "[fonarium/cinarium] estado viejo · disco 1.2.5 · corriendo — · última 1.2.6"_q;
        // Files without a receipt have no known version. Unlike the booth plugin's unreadable "0",
        // this is not treated as old: the state is alDia, enDisco() is empty and the line says
        // "sin versión".
        QTest::newRow("zenobra sin versión") << 1 << QStringList{"fuente D Plugins64 Cinarium"_q} << n << n << n << alDia << "∅"_q
                                             << "∅"_q << "[fonarium/cinarium] estado alDia · disco sin versión · corriendo — · última 1.2.5"_q;
        // The bridge reports the booth plugin's 1.3.1, which says nothing about the engine plugin,
        // so this manager keeps corriendo() empty and stays at falta.
        QTest::newRow("zenobra no lee el puente") << 1 << QStringList{"ajustes D"_q} << "1.3.1"_q << n << n << falta << "∅"_q
                                                  << "∅"_q << "[fonarium/cinarium] estado falta · disco — · corriendo — · última 1.2.5"_q;

        // The developer's forced state; the line still tells what was found.
        QTest::newRow("forzar falta") << 0 << QStringList{"cabina D Plugins64 1.3.1"_q} << "1.3.1"_q << n << "falta"_q << falta
                                      << "∅"_q << "∅"_q << "estado falta · disco 1.3.1 · corriendo 1.3.1 · última 1.3.1"_q;
        // Forcing viejo supplies an old version for the disk, 1.2.5 here and 1.2.0 for the engine
        // plugin in the next row, although nothing is there. Upper and lower case make no
        // difference.
        QTest::newRow("forzar viejo") << 0 << QStringList{"ajustes D"_q} << n << n << "Viejo"_q << viejo << "1.2.5"_q << "∅"_q
                                      << "estado viejo · disco — · corriendo — · última 1.3.1"_q;
        QTest::newRow("forzar viejo zenobra") << 1 << QStringList{"ajustes D"_q} << n << n << "viejo"_q << viejo << "1.2.0"_q
                                              << "∅"_q << "[fonarium/cinarium] estado viejo · disco — · corriendo — · última 1.2.5"_q;
        // Forcing alDia gives enDisco() the latest version, 1.3.1, and keeps the running 1.3.0 as
        // found. The following rows accept the word without its accent and without its space, and
        // take an offered 1.2.7 as the latest.
        QTest::newRow("forzar AL DÍA") << 0 << QStringList{"ajustes D"_q} << "1.3.0"_q << n << "AL DÍA"_q << alDia << "1.3.1"_q
                                       << "1.3.0"_q << "estado alDia · disco — · corriendo 1.3.0 · última 1.3.1"_q;
        QTest::newRow("forzar al dia") << 1 << QStringList{"ajustes D"_q} << n << "1.2.7"_q << "al dia"_q << alDia << "1.2.7"_q
                                       << "∅"_q << "[fonarium/cinarium] estado alDia · disco — · corriendo — · última 1.2.7"_q;
        QTest::newRow("forzar aldia") << 0 << QStringList() << n << n << "aldia"_q << alDia << "1.3.1"_q << "∅"_q
                                      << "estado alDia · disco — · corriendo — · última 1.3.1"_q;
        // Forcing sinVDJ hides the plugin that is on disk and running, and no state line is
        // written.
        QTest::newRow("forzar sinvdj") << 0 << QStringList{"cabina D Plugins64 1.3.1"_q} << "1.3.1"_q << n << "SinVDJ"_q << sinVDJ
                                       << "∅"_q << "∅"_q << n;
        // An unknown word is ignored, and the state is the one found on disk.
        QTest::newRow("forzar otra cosa") << 0 << QStringList{"cabina D Plugins64 1.2.0"_q} << n << n << "roto"_q << viejo
                                          << "1.2.0"_q << "∅"_q << "estado viejo · disco 1.2.0 · corriendo — · última 1.3.1"_q;
    }
    void revisar()
    {
        QFETCH(int, cual);
        QFETCH(QStringList, arbol);
        QFETCH(QString, vdj);
        QFETCH(QString, ultima);
        QFETCH(QString, forzar);
        QFETCH(int, estado);
        QFETCH(QString, enDisco);
        QFETCH(QString, corriendo);
        QFETCH(QString, linea);
        // The tree, the forced state and VirtualDJ have to be in place before the check, which
        // reads them once and applies what it found.
        arbolPlugins::construir(arbol);
        if (!forzar.isEmpty())
            m_b->nucleo.preferencias.fijar(cual == 0 ? claves::pluginVDJForzar : claves::pluginZenobraForzar, forzar);
        if (vdj == "abierto"_q)
            abrirVDJ(std::nullopt);
        else if (!vdj.isEmpty())
            abrirVDJ(vdj == "vacía"_q ? QString() : vdj);
        PluginVDJ& m = manager(cual);
        // Rows with an offer ask the service before the check, so that the check already compares
        // with the offered version. The spy is made afterwards and counts only the changes caused
        // by the checks.
        if (!ultima.isEmpty()) {
            ofrecer(cual, ultima);
            QVERIFY(prueba::terminar(m.consultarServidor()));
            QCOMPARE(m.ultima(), ultima);
        }
        QSignalSpy cambios(&m, &PluginVDJ::estadoChanged);

        revisarYa(m);
        QCOMPARE(int(m.estado()), estado);
        QCOMPARE(m.enDisco(), version(enDisco));
        QCOMPARE(m.corriendo(), version(corriendo));
        QCOMPARE(lineasDeEstado(), linea.isEmpty() ? QStringList() : QStringList{linea});
        // A new manager stands at sinVDJ, so a check that finds sinVDJ changes nothing and emits
        // nothing; any other result is one change.
        QCOMPARE(cambios.count(), estado == int(Estado::sinVDJ) ? 0 : 1);
        // Nothing changed: nothing more is written.
        revisarYa(m);
        QCOMPARE(lineasDeEstado().size(), linea.isEmpty() ? 0 : 1);
        QCOMPARE(cambios.count(), estado == int(Estado::sinVDJ) ? 0 : 1);
    }

    void lineaAlCambiarDeEstado()
    {
        PluginVDJ& m = m_b->palcoral();
        arbolPlugins::construir({"ajustes D"_q});
        revisarYa(m);
        arbolPlugins::construir({"cabina D Plugins64 1.3.1"_q});
        revisarYa(m);
        // Two changes of state give two lines in the order they happened, the second added after
        // the first.
        QCOMPARE(lineasDeEstado(), (QStringList{"estado falta · disco — · corriendo — · última 1.3.1"_q,
                                                "estado alDia · disco 1.3.1 · corriendo — · última 1.3.1"_q}));
        // A line's time stamp is the local time, then one space.
        const QString primera = QString::fromUtf8(prueba::leer(PluginVDJ::registro())).section(u'\n', 0, 0);
        // The stamp comes from the fake clock, which this test does not move, so the comparison
        // holds to the second.
        QCOMPARE(primera.left(20), m_reloj->ahora().toLocalTime().toString("yyyy-MM-dd HH:mm:ss"_q) + u' ');
    }

    // The newest check wins: one begun while another still reads is the one applied, and the
    // earlier caller's await ends only once it is.
    void laRevisionMasNuevaGana()
    {
        PluginVDJ& m = m_b->palcoral();
        arbolPlugins::construir({"ajustes D"_q});
        // The task starts running at the call, so this check begins while the tree has no plugin
        // and would find falta on its own. The second begins after 1.3.1 is laid out and finds
        // alDia; if the older result were applied last, the comparison below would see falta.
        QCoro::Task<> primera = m.revisar();
        arbolPlugins::construir({"cabina D Plugins64 1.3.1"_q});
        QCoro::Task<> segunda = m.revisar();
        bool primeraHecha = false;
        // The continuation writes to a local variable by reference, so the test has to wait for it
        // before it returns.
        auto seguir = primera.then([&primeraHecha, &m] {
            primeraHecha = true;
            // The state the first caller finds is at least as new as its call.
            QVERIFY(m.estado() != Estado::sinVDJ);
        });
        QVERIFY(prueba::terminar(std::move(segunda)));
        QTRY_VERIFY(primeraHecha);
        QCOMPARE(m.estado(), Estado::alDia);
        // The overtaken check counts as well: the number tells how many were begun, not how many
        // were applied.
        QCOMPARE(m.revisiones(), quint64(2));
        QVERIFY(!m.revisando());
    }

    // --- What sets a check off ------------------------------------------------------------------------

    void alArrancarYTrasLaConsulta()
    {
        PluginVDJ& m = m_b->palcoral();
        arbolPlugins::construir({"cabina D Plugins64 1.3.1"_q});
        ofrecer(0, "1.3.6"_q);
        // The service answers once the first check has read the disk: a reply that came first would
        // make the later check the only one applied, as it should, and this test's log one line short.
        m_servicio.retenerTodas(true);
        m.arrancar();
        // The first check begins inside arrancar() itself, before any event is handled.
        QCOMPARE(m.revisiones(), quint64(1));
        QTRY_VERIFY(!m.revisando());
        QCOMPARE(m.estado(), Estado::alDia);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // Holding is switched off before the held request is let go, so a later request would be
        // answered straight away.
        m_servicio.retenerTodas(false);
        m_servicio.soltarRetenidas();
        esperarArranque(m);
        // The check after the query saw the newer package.
        QCOMPARE(m.ultima(), "1.3.6"_q);
        QCOMPARE(m.estado(), Estado::viejo);
        // The log shows the order: 1.3.1 is current against the built-in 1.3.1, the service's
        // answer is noted, then the same 1.3.1 is old against 1.3.6.
        QVERIFY(lineas().at(0).startsWith("estado alDia"_q));
        QVERIFY(lineas().at(1).startsWith("servidor: "_q));
        QVERIFY(lineas().at(2).startsWith("estado viejo"_q));
        // A second start does nothing.
        m.arrancar();
        QCOMPARE(m.revisiones(), quint64(2));
    }

    void alAbrirseYCerrarseVirtualDJ()
    {
        // VirtualDJ already runs when the managers start: that is no change.
        abrirVDJ(std::nullopt);
        PluginVDJ& m = m_b->palcoral();
        PluginVDJ& z = m_b->zenobra();
        arrancarLosDos();
        // The same value announced again is no change either.
        Q_EMIT puente().abiertoChanged();
        QCOMPARE(m.revisiones(), quint64(2));
        m_b->vdj.procesos.simular(PuenteVDJ::bundle, false);
        m_b->vdj.asentar();
        QVERIFY(!puente().abierto());
        // Two checks from the start and one from the closing. Both managers follow VirtualDJ
        // opening and closing, and the count rises at once while the state follows when the check
        // ends, hence the QTRY_COMPARE.
        QCOMPARE(m.revisiones(), quint64(3));
        QCOMPARE(z.revisiones(), quint64(3));
        QTRY_COMPARE(m.estado(), Estado::sinVDJ);
        m_b->vdj.procesos.simular(PuenteVDJ::bundle, true);
        m_b->vdj.asentar();
        QCOMPARE(m.revisiones(), quint64(4));
        QCOMPARE(z.revisiones(), quint64(4));
        QTRY_COMPARE(m.estado(), Estado::falta);
    }

    void alConectarseElPluginTrasUnaPausa()
    {
        abrirVDJ(std::nullopt);
        PluginVDJ& m = m_b->palcoral();
        PluginVDJ& z = m_b->zenobra();
        arrancarLosDos();
        QCOMPARE(m.estado(), Estado::falta);
        // The value is a definite no, not an unknown: the start's checks have already told the
        // neighbours that there is no plugin.
        QCOMPARE(m_b->nucleo.estado.hayPlugin(), std::optional(false));

        // The plugin starts answering at the bridge's next poll.
        m_b->vdj.plugin.fijarEstado(PluginVDJFalso::estado("1.3.1"_q, {PluginVDJFalso::deck(1), PluginVDJFalso::deck(2)}));
        m_b->vdj.plugin.fijarModo(PluginVDJFalso::Modo::normal);
        // Waits up to 40 steps of half a second, 20 seconds of fake time, for a poll that finds
        // the plugin. It stops at the first connected step, so the pause measured below has only
        // just begun.
        for (int i = 0; i < 40 && !puente().conectado(); ++i)
            avanzar(500ms);
        QVERIFY(puente().conectado());
        // The companion button knows at once; the state is looked at 0.3 s later.
        QCOMPARE(m_b->nucleo.estado.hayPlugin(), std::optional(true));
        QCOMPARE(m.revisiones(), quint64(2));
        // 299 ms and then 1 ms pin the pause from both sides: at 299 ms the count is still 2, at
        // 300 ms it is 3.
        avanzar(299ms);
        QCOMPARE(m.revisiones(), quint64(2));
        avanzar(1ms);
        QCOMPARE(m.revisiones(), quint64(3));
        QTRY_COMPARE(m.estado(), Estado::alDia);
        QCOMPARE(m.corriendo(), std::optional("1.3.1"_q));
        // The engine plugin's manager does not follow the bridge's plugin.
        QCOMPARE(z.revisiones(), quint64(2));
    }

    void alVolverALaApp_data()
    {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<int>("revisiones");
        QTest::newRow("5 s") << 5 << 2;
        QTest::newRow("10 s") << 10 << 2;
        // The last check must be more than ten seconds old: 10 s leaves the two checks of the
        // start, 11 s adds a third.
        QTest::newRow("11 s") << 11 << 3;
    }
    void alVolverALaApp()
    {
        QFETCH(int, segundos);
        QFETCH(int, revisiones);
        PluginVDJ& m = m_b->palcoral();
        m.arrancar();
        esperarArranque(m);
        avanzar(std::chrono::seconds(segundos));
        // Emitting the signal by hand stands for the user leaving and coming back. Going inactive
        // must not check anything; only becoming active does.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(m.revisiones(), quint64(2));
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(m.revisiones(), quint64(revisiones));
        // The check just made restarts the count.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(m.revisiones(), quint64(revisiones));
    }

    // --- Whether VirtualDJ is here -----------------------------------------------------------------------

    void presenciaVDJ_data()
    {
        // Folders and files are given relative to the temporary home. "enDisco" is what Descargas
        // finds there, "instalado" what the manager concludes, and they differ in the last two
        // rows, where the test folder or an open VirtualDJ convinces the manager alone.
        QTest::addColumn<QStringList>("carpetas");
        QTest::addColumn<QStringList>("archivos");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<bool>("conPrueba");
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<bool>("enDisco");
        QTest::addColumn<bool>("instalado");
        const QString programa = "drive_c/Program Files/VirtualDJ"_q;
        QTest::newRow("nada") << QStringList() << QStringList() << QString() << false << false << false << false;
        QTest::newRow("el programa en ~/.wine") << QStringList{".wine/"_q + programa} << QStringList() << QString() << false
                                                << false << true << true;
        QTest::newRow("el programa en WINEPREFIX") << QStringList{"juegos/"_q + programa} << QStringList() << "juegos"_q << false
                                                   << false << true << true;
        // WINEPREFIX replaces ~/.wine and does not add to it: the program in ~/.wine is not found
        // while the variable names another folder.
        QTest::newRow("WINEPREFIX sin el programa") << QStringList{".wine/"_q + programa} << QStringList() << "juegos"_q
                                                    << false << false << false << false;
        QTest::newRow("Documents guardado") << QStringList() << QStringList{"Documents/VirtualDJ/database.xml"_q} << QString()
                                            << false << false << true << true;
        QTest::newRow("su carpeta de soporte")
            << QStringList() << QStringList{"Library/Application Support/VirtualDJ/settings.xml"_q} << QString() << false << false
            << true << true;
        // The program's own shared files are no sign of VirtualDJ.
        QTest::newRow("solo lo nuestro") << QStringList()
                                         << QStringList{"Library/Application Support/VirtualDJ/Vireluna.config"_q}
                                         << QString() << false << false << false << false;
        QTest::newRow("carpeta de prueba") << QStringList() << QStringList() << QString() << true << false << false << true;
        QTest::newRow("VirtualDJ abierto") << QStringList() << QStringList() << QString() << false << true << false << true;
    }
    void presenciaVDJ()
    {
        QFETCH(QStringList, carpetas);
        QFETCH(QStringList, archivos);
        QFETCH(QString, prefijo);
        QFETCH(bool, conPrueba);
        QFETCH(bool, abierto);
        QFETCH(bool, enDisco);
        QFETCH(bool, instalado);
        for (const QString& c : carpetas)
            QVERIFY(QDir().mkpath(m_hogar->en(c)));
        for (const QString& a : archivos)
            prueba::escribir(m_hogar->en(a), "x");
        // The bench already exists at this point, so the variable has to be read when the question
        // is asked and not kept from construction.
        if (!prefijo.isEmpty())
            qputenv("WINEPREFIX", m_hogar->en(prefijo).toUtf8());
        if (conPrueba)
            m_b->nucleo.preferencias.fijar(claves::pluginVDJCarpetaPrueba, "~/prueba-vdj"_q);
        if (abierto)
            abrirVDJ(std::nullopt);
        QCOMPARE(Descargas::virtualDJInstalado(), enDisco);
        PluginVDJ& m = m_b->palcoral();
        QCOMPARE(m.vdjInstalado(), instalado);
        revisarYa(m);
        // No plugin is laid out in these rows, so the state depends on VirtualDJ's presence alone:
        // falta when it is here, sinVDJ when not.
        QCOMPARE(m.estado(), instalado ? Estado::falta : Estado::sinVDJ);
    }

    // --- The notice ---------------------------------------------------------------------------------

    void verAviso_data()
    {
        QTest::addColumn<QString>("forzar");
        QTest::addColumn<Paso>("paso");
        QTest::addColumn<bool>("pospuesto");
        QTest::addColumn<bool>("cerrado");
        QTest::addColumn<bool>("aviso");
        // A default Paso means that no installation step is under way.
        const Paso nada;
        QTest::newRow("viejo") << "viejo"_q << nada << false << false << true;
        QTest::newRow("falta") << "falta"_q << nada << false << false << true;
        QTest::newRow("al día") << "aldia"_q << nada << false << false << false;
        QTest::newRow("sin VirtualDJ") << "sinvdj"_q << nada << false << false << false;
        QTest::newRow("viejo pospuesto") << "viejo"_q << nada << true << false << false;
        QTest::newRow("viejo cerrado") << "viejo"_q << nada << false << true << false;
        // A failed step brings the notice up even though the plugin is current, so the error can
        // be read. The next row goes further: a running download shows without VirtualDJ and
        // despite being both put off and closed.
        QTest::newRow("al día con error") << "aldia"_q << Paso::fallo("No se pudo"_q) << false << false << true;
        QTest::newRow("bajando, pospuesto y cerrado") << "sinvdj"_q << Paso{Paso::Tipo::bajando, {}} << true << true << true;
        QTest::newRow("listo") << "aldia"_q << Paso{Paso::Tipo::listo, {}} << false << false << true;
    }
    void verAviso()
    {
        QFETCH(QString, forzar);
        QFETCH(Paso, paso);
        QFETCH(bool, pospuesto);
        QFETCH(bool, cerrado);
        QFETCH(bool, aviso);
        PluginVDJ& m = m_b->zenobra();
        m_b->nucleo.preferencias.fijar(claves::pluginZenobraForzar, forzar);
        revisarYa(m);
        // Being put off is stored as the moment it ends, in seconds since the epoch, here 100
        // seconds ahead of the fake clock.
        if (pospuesto)
            m_b->nucleo.preferencias.fijar(claves::pluginZenobraAhoraNo, m_reloj->ahora().toSecsSinceEpoch() + 100.0);
        if (cerrado)
            m.cerrarAviso();
        // The step has to be set after cerrarAviso(), because closing puts the step back to none
        // and would wipe it.
        m.setPaso(paso);
        QCOMPARE(m.verAviso(), aviso);
    }

    void ahoraNoSieteDias()
    {
        m_b->nucleo.preferencias.fijar(claves::pluginVDJForzar, "viejo"_q);
        revisarYa(m_b->palcoral());
        QVERIFY(m_b->palcoral().verAviso());
        QSignalSpy aviso(&m_b->palcoral(), &PluginVDJ::avisoChanged);
        m_b->palcoral().ahoraNo();
        QVERIFY(!m_b->palcoral().verAviso());
        QVERIFY(m_b->palcoral().cerradoEstaSesion());
        QVERIFY(aviso.count() > 0);
        // Seven days are 7 × 24 × 3600 = 604800 seconds, and the stored value is the end of the
        // wait, not its beginning.
        QCOMPARE(m_b->nucleo.preferencias.valor(claves::pluginVDJAhoraNo), m_reloj->ahora().toSecsSinceEpoch() + 604800.0);
        QCOMPARE(lineas().last(), "«Ahora no»: escondido 7 días"_q);

        // The next run, the notice stays away until the week has passed.
        m_b.reset();
        // The new bench reads the same home, so the stored moment survives while the
        // closed-for-this-session mark does not. What hides the notice from here on is the stored
        // moment alone.
        m_b = std::make_unique<BancoPlugins>();
        revisarYa(m_b->palcoral());
        QCOMPARE(m_b->palcoral().estado(), Estado::viejo);
        QVERIFY(!m_b->palcoral().cerradoEstaSesion());
        QVERIFY(!m_b->palcoral().verAviso());
        // One second before the end, at 604799, the notice is still hidden; at 604800 exactly it
        // is back. No check is needed in between, since verAviso() compares with the clock when
        // asked.
        m_reloj->avanzar(604799s);
        QVERIFY(!m_b->palcoral().verAviso());
        m_reloj->avanzar(1s);
        QVERIFY(m_b->palcoral().verAviso());
        // The engine plugin's notice was never put off.
        m_b->nucleo.preferencias.fijar(claves::pluginZenobraForzar, "viejo"_q);
        revisarYa(m_b->zenobra());
        QVERIFY(m_b->zenobra().verAviso());
    }

    void cerrarAvisoDuranteUnaInstalacion()
    {
        m_b->nucleo.preferencias.fijar(claves::pluginVDJForzar, "viejo"_q);
        PluginVDJ& m = m_b->palcoral();
        revisarYa(m);
        // The test shares ownership of the flag, so it can still read it after the manager lets
        // go. Closing the notice turns it false, which tells whoever holds it that the watch is
        // over.
        const std::shared_ptr<const bool> vigia = m.nuevaVigia();
        m.setPaso(Paso{Paso::Tipo::instalador, {}});
        QVERIFY(*vigia && m.vigilando());
        const int antes = int(lineas().size());
        m.cerrarAviso();
        QVERIFY(!*vigia);
        QVERIFY(!m.vigilando());
        QCOMPARE(m.paso(), Paso());
        QVERIFY(!m.verAviso());
        // Nothing logged, nothing stored: the next start shows it again.
        QCOMPARE(int(lineas().size()), antes);
        m_b.reset();
        m_b = std::make_unique<BancoPlugins>();
        revisarYa(m_b->palcoral());
        QVERIFY(m_b->palcoral().verAviso());
    }

    void seVioUnaVez()
    {
        m_b->nucleo.preferencias.fijar(claves::pluginZenobraForzar, "falta"_q);
        PluginVDJ& m = m_b->zenobra();
        revisarYa(m);
        // The second call must leave no trace: the log line is written the first time the notice
        // is seen in a session.
        m.seVio();
        m.seVio();
        QVERIFY(m.salioEstaSesion());
        QCOMPARE(lineas().count("[fonarium/cinarium] aviso a la vista (falta)"_q), 1);
    }

    void unAvisoVistoSeVaAlQuedarAlDia()
    {
        m_b->nucleo.preferencias.fijar(claves::pluginVDJForzar, "viejo"_q);
        PluginVDJ& m = m_b->palcoral();
        revisarYa(m);
        m.seVio();
        // Once the notice has been seen, finding the plugin current closes it for the session.
        // That mark outlasts the state, so turning old again does not bring it back.
        m_b->nucleo.preferencias.fijar(claves::pluginVDJForzar, "aldia"_q);
        revisarYa(m);
        QVERIFY(m.cerradoEstaSesion());
        // Old again later in the run: the notice stays away.
        m_b->nucleo.preferencias.fijar(claves::pluginVDJForzar, "viejo"_q);
        revisarYa(m);
        QVERIFY(!m.verAviso());
        // A notice that never showed is not closed by the plugin becoming current.
        PluginVDJ& z = m_b->zenobra();
        m_b->nucleo.preferencias.fijar(claves::pluginZenobraForzar, "aldia"_q);
        revisarYa(z);
        QVERIFY(!z.cerradoEstaSesion());
    }

    // --- The companion-mode hint -----------------------------------------------------------------------

    void globo_data()
    {
        // Each row names the one condition that is broken; the empty row breaks none and is the
        // only one where the hint shows.
        QTest::addColumn<QString>("falla");
        QTest::addColumn<bool>("sale");
        QTest::newRow("todo a la vista") << QString() << true;
        QTest::newRow("sin el aviso de la beta") << "beta"_q << false;
        QTest::newRow("sin sesión") << "sesion"_q << false;
        QTest::newRow("en modo compañero") << "compa"_q << false;
        QTest::newRow("otra app delante") << "inactiva"_q << false;
        QTest::newRow("ventana escondida") << "escondida"_q << false;
        QTest::newRow("ventana minimizada") << "minimizada"_q << false;
        QTest::newRow("sin ventana") << "sinVentana"_q << false;
        QTest::newRow("ya se vio") << "visto"_q << false;
        QTest::newRow("salió el aviso del plugin") << "salio"_q << false;
        QTest::newRow("el aviso del plugin toca") << "aviso"_q << false;
        QTest::newRow("sin VirtualDJ") << "sinVDJ"_q << false;
    }
    void globo()
    {
        QFETCH(QString, falla);
        QFETCH(bool, sale);
        m_b.reset();
        // Whether someone is signed in is fixed when the bench is built, so the bench from init()
        // is replaced here.
        m_b = std::make_unique<BancoPlugins>(falla != "sesion"_q);
        QVERIFY(m_b->leida);
        QCOMPARE(m_b->cuenta->dentro(), falla != "sesion"_q);
        PluginVDJ& m = m_b->palcoral();
        Preferencias& prefs = m_b->nucleo.preferencias;
        prefs.fijar(claves::avisoBeta, falla != "beta"_q);
        if (falla != "sinVDJ"_q)
            arbolPlugins::construir({"ajustes D"_q, "cabina D Plugins64 1.3.1"_q});
        // Forcing viejo makes the plugin's own notice due, and the hint gives way to it.
        if (falla == "aviso"_q)
            prefs.fijar(claves::pluginVDJForzar, "viejo"_q);
        if (falla == "visto"_q)
            prefs.fijar(claves::globoCompaVisto, true);
        m_b->nucleo.estado.setCompa(falla == "compa"_q);
        m_ventanas->activa = falla != "inactiva"_q;
        if (falla == "minimizada"_q)
            m_b->ventana->showMinimized();
        else if (falla == "sinVentana"_q)
            m_b->ventana.reset();
        else if (falla != "escondida"_q)
            m_b->ventana->show();
        // seVio() is called before the start, so the manager already counts its notice as shown in
        // this session when the hint's conditions are looked at. This costs one extra check, which
        // "antes" takes into account.
        if (falla == "salio"_q) {
            revisarYa(m);
            m.seVio();
        }

        // The check made above counts: the start makes two more.
        const quint64 antes = m.revisiones();
        m.arrancar();
        esperarArranque(m, antes);
        QCOMPARE(m.verAviso(), falla == "aviso"_q);
        QSignalSpy globo(&m, &PluginVDJ::globoCompaChanged);
        // Two seconds, then a look every two seconds for three minutes, a second and a half more,
        // and the hint shows for fourteen seconds.
        std::optional<int> visto, seVa;
        // 200 seconds cover the latest case: a look at 180 s, the hint at 181.5 s and its end at
        // 195.5 s. Times are measured to half a second, the size of a step.
        for (int ms = 500; ms <= 200'000; ms += 500) {
            m_reloj->avanzar(500ms);
            if (m.globoCompa() && !visto)
                visto = ms;
            if (visto && !m.globoCompa() && !seVa)
                seVa = ms;
            // From its first appearance on, the neighbours' copy of the flag must match the
            // manager's at every step, including after it goes out.
            if (visto)
                QCOMPARE(m_b->nucleo.estado.globoCompa(), m.globoCompa());
        }
        QCOMPARE(visto.has_value(), sale);
        // Showing the hint stores that it was seen. In the other rows the preference stays false,
        // except the one that set it beforehand.
        QCOMPARE(prefs.valor(claves::globoCompaVisto), sale || falla == "visto"_q);
        const bool escrito = lineas().contains("globo del modo compañero a la vista"_q);
        QCOMPARE(escrito, sale);
        if (!sale)
            return;
        // The first look at 2000 ms finds everything in place, and 1500 ms later the hint is up:
        // 3500. It stays 14000 ms, until 17500, which makes two changes of the signal.
        QCOMPARE(*visto, 3500);
        QCOMPARE(seVa, std::optional(17'500));
        QCOMPARE(globo.count(), 2);
    }

    void globoEsperaLaVentana_data()
    {
        QTest::addColumn<int>("visibleDesde");
        QTest::addColumn<int>("sale");
        QTest::newRow("desde el principio") << 0 << 3500;
        // Looks fall on even seconds. A window shown at 59000 is seen at 60000, and the hint
        // follows 1500 ms later, at 61500.
        QTest::newRow("al minuto") << 59'000 << 61'500;
        // Seen by the look at 180000, so the hint comes at 181500. A window shown at 180500 is too
        // late, as there is no look at 182000.
        QTest::newRow("en la última mirada") << 179'000 << 181'500;
        // Covered for the whole three minutes: no hint this run, and the next run tries again.
        QTest::newRow("pasada la última mirada") << 180'500 << -1;
    }
    void globoEsperaLaVentana()
    {
        QFETCH(int, visibleDesde);
        QFETCH(int, sale);
        m_b.reset();
        m_b = std::make_unique<BancoPlugins>(true);
        PluginVDJ& m = m_b->palcoral();
        m_b->nucleo.preferencias.fijar(claves::avisoBeta, true);
        arbolPlugins::construir({"ajustes D"_q, "cabina D Plugins64 1.3.1"_q});
        m.arrancar();
        esperarArranque(m);
        int salio = -1;
        // Here "ms" is the time before the step, so the window appears at "ms" and a hint found
        // after the step is recorded as ms + 500.
        for (int ms = 0; ms < 200'000; ms += 500) {
            if (ms >= visibleDesde && !m_b->ventana->isVisible())
                m_b->ventana->show();
            m_reloj->avanzar(500ms);
            if (m.globoCompa() && salio < 0)
                salio = ms + 500;
        }
        QCOMPARE(salio, sale);
        // Without a hint the preference stays false, which is what lets a later run try again.
        QCOMPARE(m_b->nucleo.preferencias.valor(claves::globoCompaVisto), sale > 0);
    }

    // --- The plugin log ---------------------------------------------------------------------------

    void registro()
    {
        QVERIFY(!QFileInfo::exists(rutas::registros()));
        // The log folder does not exist yet, so the first note has to create it. A note with a
        // line break gets one stamp at its beginning, and its second line is written as it is.
        m_b->palcoral().anotar("uno\ndos"_q);
        m_b->zenobra().anotar("tres"_q);
        const QString hora = m_reloj->ahora().toLocalTime().toString("yyyy-MM-dd HH:mm:ss"_q);
        QCOMPARE(QString::fromUtf8(prueba::leer(PluginVDJ::registro())),
                 hora + " uno\ndos\n"_q + hora + " [fonarium/cinarium] tres\n"_q);
        QCOMPARE(PluginVDJ::registro(), rutas::home() + "/Library/Logs/Vireluna-plugin.log"_q);
    }

    void registroSoloCrece()
    {
        prueba::escribir(PluginVDJ::registro(), "antes\n");
        m_b->palcoral().anotar("después"_q);
        QVERIFY(QString::fromUtf8(prueba::leer(PluginVDJ::registro())).startsWith("antes\n"_q));
        QCOMPARE(lineas().last(), "después"_q);
        // A log that cannot be opened for writing loses the line and is left as it is, never written
        // over. (Here the log is a running program: not even root may open that for writing.)
        QVERIFY(QFile::remove(PluginVDJ::registro()));
        QVERIFY(QFile::copy("/bin/sleep"_q, PluginVDJ::registro()));
        // The owner may write to the copy, so it is the running process and not the file mode that
        // makes the opening fail.
        QFile(PluginVDJ::registro()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray antes = prueba::leer(PluginVDJ::registro());
        QProcess ocupado;
        ocupado.start(PluginVDJ::registro(), {"30"_q});
        QVERIFY(ocupado.waitForStarted());
        m_b->palcoral().anotar("perdida"_q);
        m_b->zenobra().anotar("perdida"_q);
        // Compared byte for byte: neither manager may add to the file, cut it short or replace it.
        QCOMPARE(prueba::leer(PluginVDJ::registro()), antes);
        // The copied program would sleep for 30 seconds; it is ended and waited for so that it
        // does not outlive the test's home.
        ocupado.kill();
        QVERIFY(ocupado.waitForFinished(prueba::kPlazoCuelgue));
    }

    void verRegistro()
    {
        // The fake desktop has to exist before the call, since it is what collects the address the
        // log is opened with.
        EscritorioFalso escritorio;
        PluginVDJ::verRegistro();
        QCOMPARE(escritorio.abiertas, QList<QUrl>{QUrl::fromLocalFile(PluginVDJ::registro())});
    }

    // --- What the neighbours are told ----------------------------------------------------------------

    void vecinos()
    {
        EstadoVecinos& estado = m_b->nucleo.estado;
        PluginVDJ& m = m_b->palcoral();
        PluginVDJ& z = m_b->zenobra();
        // Unknown until the first check.
        QVERIFY(!estado.hayPlugin());
        arbolPlugins::construir({"ajustes D"_q, "fuente D Plugins64 Fonarium"_q});
        revisarYa(z);
        // The negation tests for an empty optional and not for a false one: the engine plugin's
        // check must leave the answer unknown, even with its files on disk.
        QVERIFY(!estado.hayPlugin());
        revisarYa(m);
        QCOMPARE(estado.hayPlugin(), std::optional(false));
        arbolPlugins::construir({"cabina D Plugins64 1.3.1"_q});
        revisarYa(m);
        QCOMPARE(estado.hayPlugin(), std::optional(true));

        // The explanation: asked for here or there, put away there or here.
        m.setVerQueEs(true);
        QVERIFY(estado.verQueEsPlugin());
        // The two flags follow each other both ways, so lowering or raising one on the neighbours'
        // side must reach the manager without a check.
        estado.setVerQueEsPlugin(false);
        QVERIFY(!m.verQueEs());
        estado.setVerQueEsPlugin(true);
        QVERIFY(m.verQueEs());
        // The hint: the companion button lowers it.
        m.setGloboCompa(true);
        QVERIFY(estado.globoCompa());
        estado.setGloboCompa(false);
        QVERIFY(!m.globoCompa());
        // The engine plugin's manager tells nothing.
        estado.setVerQueEsPlugin(false);
        // The neighbours' flag was left raised by the steps above and is lowered first; otherwise
        // the comparisons below could not tell whether this manager had set it.
        z.setVerQueEs(true);
        z.setGloboCompa(true);
        QVERIFY(!estado.verQueEsPlugin());
        QVERIFY(!estado.globoCompa());
    }

    void nombres()
    {
        QCOMPARE(m_b->palcoral().nombre(), "el plugin de Vireluna"_q);
        QCOMPARE(m_b->zenobra().nombre(), "la Fonarium, la Cinarium y la Corivox"_q);
        QCOMPARE(m_b->palcoral().nombreCorto(), "Plugin de Vireluna"_q);
        QCOMPARE(m_b->zenobra().nombreCorto(), "Fonarium y Cinarium"_q);
        // No service query was made in this test, so these are the versions the managers know by
        // themselves. The links are made of the service's address, the plugin's package name and
        // that version.
        QCOMPARE(m_b->palcoral().ultima(), "1.3.1"_q);
        QCOMPARE(m_b->palcoral().enlace(), m_servicio.url("/miembros/wp-content/uploads/vdj/Vireluna-VirtualDJ-1.3.1.pkg"_q));
        QCOMPARE(m_b->zenobra().ultima(), "1.2.5"_q);
        QCOMPARE(m_b->zenobra().enlace(), m_servicio.url("/miembros/wp-content/uploads/vdj/Zenobra-VirtualDJ-1.2.5.pkg"_q));
    }
};

// Supplies the program's main function. The moc file is included after it because the Q_OBJECT
// class is declared in a source file and not in a header.
VRLN_TEST_MAIN(TstPluginVDJ)
#include "tst_pluginvdj.moc"
