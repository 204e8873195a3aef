#include "app/cuenta.h"
#include "app/llavero.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "install/desinstalador.h"
#include "install/vistas/vistadesinstalar.h"
#include "support/archivos_prueba.h"
#include "support/captura.h"
#include "support/dialogos_abiertos.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/nucleo_prueba.h"
#include "support/plazos.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>

using namespace std::chrono_literals;

namespace {

const QString kSalir = QStringLiteral("/wp-json/vrln/v1/vdj/salir");
// What the uninstaller takes from each "OnlineSources", and what it leaves there.
const QStringList kNuestros{QStringLiteral("Fonarium.bundle"), QStringLiteral("VRLN Extra.bundle"),
                            QStringLiteral("Vireluna.bundle")};
const QStringList kAjenos{QStringLiteral("Corivox.bundle"), QStringLiteral("Otra Marca.bundle"),
                          QStringLiteral("VRLNSinBlanco.bundle"), QStringLiteral("vireluna.bundle")};
const QString kArranque = QStringLiteral("/AutoStart/Vireluna-Arranque.bundle");

// A token like the service's: three parts, the middle one Base64URL JSON without padding.
QString tokenDesinstalar(qint64 uid, qint64 vence)
{
    const QByteArray medio = QJsonDocument(QJsonObject{{QStringLiteral("uid"), uid}, {QStringLiteral("exp"), vence}})
                                 .toJson(QJsonDocument::Compact)
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + QString::fromLatin1(medio) + QStringLiteral(".firma");
}

QStringList ordenada(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

class TstDesinstalar : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<NucleoPrueba> m_nucleo;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<EscritorioFalso> m_escritorio;
    std::unique_ptr<Cuenta> m_cuenta;
    std::unique_ptr<Desinstalador> m_d;
    std::unique_ptr<QMainWindow> m_ventana;
    int m_salidas = 0;
    int m_terminados = 0;
    int m_renuncias = 0;
    Desinstalador::Resultado m_resultado;
    std::optional<QByteArray> m_datosAnterior;

    // VirtualDJ's two homes, each with the program's folder of plugins of one processor.
    static QStringList casas() { return {rutas::soporteVDJ(), rutas::documentos() + QStringLiteral("/VirtualDJ")}; }
    static QString fuentes(int casa)
    {
        return casas()[casa] + (casa == 0 ? QStringLiteral("/PluginsMacArm") : QStringLiteral("/Plugins64"))
            + QStringLiteral("/OnlineSources");
    }
    static QString tokens() { return rutas::soporteVDJ() + QStringLiteral("/Vireluna.tokens"); }
    QString programa() const { return m_hogar->en(QStringLiteral("Programas/vireluna")); }
    static QString cancion() { return rutas::musica() + QStringLiteral("/Vireluna/Audio/tema.mp3"); }
    static QString datos() { return rutas::soporte() + QStringLiteral("/com.vireluna.pool/descargas.json"); }

    void bundle(const QString& ruta) { prueba::escribir(ruta + QStringLiteral("/Contents/plugin.so"), "so"); }

    // Both homes full of bundles, the engine, the program's stand-in file, a downloaded song and the
    // program's data; signed in with a normal session (the shared file written by the account).
    void armar(bool formaB, bool dentro = true, bool conEscritorio = true)
    {
        if (conEscritorio)
            m_escritorio = std::make_unique<EscritorioFalso>();
        for (int c = 0; c < 2; ++c) {
            prueba::casaVDJ(casas()[c]);
            for (const QString& n : kNuestros + kAjenos)
                bundle(fuentes(c) + u'/' + n);
            bundle(QFileInfo(fuentes(c)).path() + kArranque);
        }
        prueba::escribir(rutas::motor() + QStringLiteral("/ytp"), "#!/bin/sh\n", true);
        prueba::escribir(programa(), "ELF", true);
        prueba::escribir(cancion(), "ID3");
        prueba::escribir(datos(), "{}");

        m_secretos = std::make_unique<SecretosMemoria>();
        if (dentro) {
            const qint64 ahora = m_reloj->ahora().toSecsSinceEpoch();
            const QJsonObject s{{QStringLiteral("access_token"), tokenDesinstalar(7, ahora + 3000)},
                                {QStringLiteral("refresh_token"), tokenDesinstalar(7, ahora + 90000)},
                                {QStringLiteral("expires_in"), 3600},
                                {QStringLiteral("obtained_at"), ahora - 600}};
            m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), QJsonDocument(s).toJson(QJsonDocument::Compact));
        }
        m_cuenta = std::make_unique<Cuenta>();
        QVERIFY(QTest::qWaitFor([this] { return m_cuenta->leida(); }, prueba::kPlazoCuelgue));
        QCOMPARE(m_cuenta->dentro(), dentro);
        if (dentro)
            QTRY_VERIFY(QFile::exists(tokens()));

        Desinstalador::Entorno e(*m_cuenta);
        e.ejecutable = programa();
        e.quitarEjecutable = formaB;
        e.casasVDJ = [] { return Descargas::carpetasVDJ(); };
        e.motor = rutas::motor();
        e.renunciarActualizacion = [this] { ++m_renuncias; };
        e.salir = [this] { ++m_salidas; };
        m_d = std::make_unique<Desinstalador>(std::move(e));
        connect(m_d.get(), &Desinstalador::terminado, this, [this](const Desinstalador::Resultado& r) {
            ++m_terminados;
            m_resultado = r;
        });
    }

    VistaDesinstalar* hoja()
    {
        m_ventana = std::make_unique<QMainWindow>();
        m_ventana->resize(900, 600);
        m_ventana->show();
        if (!QTest::qWaitForWindowExposed(m_ventana.get()))
            return nullptr;
        auto* v = new VistaDesinstalar(*m_d, m_ventana.get());
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->setWindowModality(Qt::WindowModal);
        v->open();
        return v;
    }

    // What stays whatever the member chose: other makers' bundles, the auto-start bundle, the music
    // and the program's data.
    void loAjenoSigue()
    {
        for (int c = 0; c < 2; ++c) {
            for (const QString& n : kAjenos)
                QVERIFY2(QFile::exists(fuentes(c) + u'/' + n + QStringLiteral("/Contents/plugin.so")), qPrintable(n));
            QVERIFY(QFile::exists(QFileInfo(fuentes(c)).path() + kArranque + QStringLiteral("/Contents/plugin.so")));
        }
        QVERIFY(QFile::exists(cancion()));
        QVERIFY(QFile::exists(datos()));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_nucleo = std::make_unique<NucleoPrueba>();
        m_servicio.olvidarRecibidas();
        m_servicio.ruta(QStringLiteral("POST"), kSalir, RespuestaFalsa::json({{QStringLiteral("ok"), true}}));
        m_salidas = 0;
        m_terminados = 0;
        m_renuncias = 0;
        m_resultado = {};
    }
    void cleanup()
    {
        if (m_datosAnterior)
            qputenv("XDG_DATA_HOME", *std::exchange(m_datosAnterior, std::nullopt));
        m_servicio.soltarRetenidas();
        m_ventana.reset();
        m_d.reset();
        m_cuenta.reset();
        m_escritorio.reset();
        m_secretos.reset();
        m_nucleo.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- What goes ---------------------------------------------------------------------------------

    void queVaALaPapelera_data()
    {
        QTest::addColumn<bool>("plugins");
        QTest::addColumn<bool>("motor");
        // The program is its own single file (it updates itself), not a package's.
        QTest::addColumn<bool>("formaB");
        QTest::newRow("todo, archivo propio") << true << true << true;
        QTest::newRow("todo, paquete del sistema") << true << true << false;
        QTest::newRow("plugins sin motor") << true << false << true;
        QTest::newRow("motor sin plugins") << false << true << true;
        QTest::newRow("nada, archivo propio") << false << false << true;
        QTest::newRow("nada, paquete del sistema") << false << false << false;
    }
    void queVaALaPapelera()
    {
        QFETCH(bool, plugins);
        QFETCH(bool, motor);
        QFETCH(bool, formaB);
        armar(formaB);
        QStringList esperados;
        if (plugins) {
            for (int c = 0; c < 2; ++c)
                for (const QString& n : kNuestros)
                    esperados << fuentes(c) + u'/' + n;
            if (motor)
                esperados << rutas::motor();
        }
        if (formaB)
            esperados << programa();

        m_d->desinstalar(plugins, motor);
        // An update waiting for the quit would bring the program back.
        QCOMPARE(m_renuncias, 1);
        QTRY_COMPARE(m_terminados, 1);
        QCOMPARE(ordenada(m_escritorio->papelera), ordenada(esperados));
        for (const QString& r : esperados)
            QVERIFY2(!QFileInfo::exists(r), qPrintable(r));
        QCOMPARE(QFileInfo::exists(rutas::motor()), !(plugins && motor));
        QCOMPARE(QFileInfo::exists(programa()), !formaB);
        loAjenoSigue();
        QCOMPARE(m_resultado.ejecutableQueda, !formaB);
        QVERIFY(m_resultado.quedan.isEmpty());
        QVERIFY(!m_cuenta->dentro());
        // The copy that removed itself quits at once; a package's copy first says how it is removed.
        QCOMPARE(m_salidas, formaB ? 1 : 0);
        const QString queda = m_d->queQueda(m_resultado);
        if (formaB) {
            QVERIFY(queda.isEmpty());
        } else {
            QVERIFY2(queda.contains(programa()), qPrintable(queda));
            m_d->salir();
            QCOMPARE(m_salidas, 1);
        }
        // Once per run.
        m_d->desinstalar(plugins, motor);
        QCOMPARE(m_terminados, 1);
        QCOMPARE(m_salidas, 1);
        QCOMPARE(m_renuncias, 1);
    }

    // --- The session -------------------------------------------------------------------------------

    void laSesion_data()
    {
        QTest::addColumn<bool>("plugins");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("con plugins") << true << true;
        QTest::newRow("sin plugins") << false << true;
        QTest::newRow("con plugins, sin sesión") << true << false;
    }
    void laSesion()
    {
        QFETCH(bool, plugins);
        QFETCH(bool, dentro);
        armar(true, dentro);
        m_d->desinstalar(plugins, false);
        QVERIFY(!m_cuenta->dentro());
        QTRY_COMPARE(m_salidas, 1);
        QTRY_VERIFY(!m_secretos->dato(Llavero::servicio(), Llavero::cuenta()));
        // With the plugins gone the sign-out is the member's own: the service hears of it and the
        // plugins' copy of the session goes. Kept, they still act through that copy.
        const auto salida = m_servicio.recibidasEn(kSalir);
        QCOMPARE(salida.size(), plugins && dentro ? 1 : 0);
        if (!salida.isEmpty())
            QCOMPARE(salida[0].formulario.value(0).first, QStringLiteral("refresh_token"));
        QCOMPARE(QFile::exists(tokens()), dentro && !plugins);
    }

    void esperaAlServicioUnTiempo_data()
    {
        QTest::addColumn<bool>("contesta");
        QTest::newRow("contesta") << true;
        QTest::newRow("no contesta") << false;
    }
    void esperaAlServicioUnTiempo()
    {
        QFETCH(bool, contesta);
        armar(true);
        m_servicio.ruta(QStringLiteral("POST"), kSalir, [](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::json({{QStringLiteral("ok"), true}});
            r.retener = true;
            return r;
        });
        m_d->desinstalar(true, true);
        QTRY_COMPARE(m_servicio.recibidasEn(kSalir).size(), 1);
        // Everything moved already; only the quit waits.
        QVERIFY(!QFileInfo::exists(rutas::motor()));
        QVERIFY(!QFile::exists(tokens()));
        m_reloj->avanzar(Desinstalador::kEsperaSalida - 1ms);
        QTest::qWait(20);
        QCOMPARE(m_salidas, 0);
        if (contesta)
            m_servicio.soltarRetenidas();
        else
            m_reloj->avanzar(1ms);
        QTRY_COMPARE(m_salidas, 1);
        QCOMPARE(m_terminados, 1);
        m_servicio.soltarRetenidas();
        m_reloj->avanzar(Desinstalador::kEsperaSalida);
        QTest::qWait(20);
        QTRY_COMPARE(m_salidas, 1);
        QCOMPARE(m_terminados, 1);
    }

    // --- What cannot go ----------------------------------------------------------------------------

    // A folder that cannot be listed, a bundle or the program file that cannot be moved: passed
    // over, the rest still goes, and what stays is named.
    void loQueNoSePuedeSeQueda()
    {
        armar(true);
        // The first home's plugins folder holds a file where "OnlineSources" should be.
        QVERIFY(QDir(fuentes(0)).removeRecursively());
        prueba::escribir(fuentes(0), "no soy una carpeta");
        const QString ajeno = fuentes(1) + QStringLiteral("/Fonarium.bundle");
        m_escritorio->rechazadas = {ajeno, programa()};
        m_d->desinstalar(true, true);
        QTRY_COMPARE(m_terminados, 1);
        QCOMPARE(ordenada(m_escritorio->papelera),
                 ordenada({ajeno, fuentes(1) + QStringLiteral("/VRLN Extra.bundle"),
                           fuentes(1) + QStringLiteral("/Vireluna.bundle"), rutas::motor(), programa()}));
        QVERIFY(!QFileInfo::exists(fuentes(1) + QStringLiteral("/Vireluna.bundle")));
        QVERIFY(!QFileInfo::exists(rutas::motor()));
        QVERIFY(QFileInfo::exists(ajeno));
        QCOMPARE(m_resultado.quedan, QStringList{ajeno});
        QVERIFY(m_resultado.ejecutableQueda);
        const QString queda = m_d->queQueda(m_resultado);
        QVERIFY2(queda.contains(ajeno) && queda.contains(programa()), qPrintable(queda));
        // It waits for the member to read it.
        QCOMPARE(m_salidas, 0);
        QVERIFY(!m_cuenta->dentro());
    }

    // Links lead out of what the program owns: a link is moved as itself, never what it leads to,
    // and a plugins folder reached through one is not looked into.
    void noSigueEnlaces()
    {
        armar(true);
        const QString afuera = m_hogar->en(QStringLiteral("afuera"));
        bundle(afuera + QStringLiteral("/Plugins/OnlineSources/Vireluna.bundle"));
        bundle(afuera + QStringLiteral("/Fonarium.bundle"));
        bundle(afuera + QStringLiteral("/Fuentes/Cinarium.bundle"));
        // The first home's plugins folder is a link; in the second, one bundle and another plugins
        // folder's "OnlineSources" are.
        const QString pluginsEnlace = casas()[0] + QStringLiteral("/PluginsMacArm");
        QVERIFY(QDir(pluginsEnlace).removeRecursively());
        QVERIFY(QFile::link(afuera + QStringLiteral("/Plugins"), pluginsEnlace));
        const QString enlace = fuentes(1) + QStringLiteral("/Fonarium.bundle");
        QVERIFY(QDir(enlace).removeRecursively());
        QVERIFY(QFile::link(afuera + QStringLiteral("/Fonarium.bundle"), enlace));
        QDir().mkpath(casas()[1] + QStringLiteral("/Plugins32"));
        QVERIFY(QFile::link(afuera + QStringLiteral("/Fuentes"), casas()[1] + QStringLiteral("/Plugins32/OnlineSources")));

        QCOMPARE(Desinstalador::bundles(casas()),
                 (QStringList{enlace, fuentes(1) + QStringLiteral("/VRLN Extra.bundle"), fuentes(1) + QStringLiteral("/Vireluna.bundle")}));
        m_d->desinstalar(true, false);
        QTRY_COMPARE(m_terminados, 1);
        QVERIFY(!QFileInfo(enlace).isSymLink());
        for (const char* n : {"/Plugins/OnlineSources/Vireluna.bundle", "/Fonarium.bundle", "/Fuentes/Cinarium.bundle"})
            QVERIFY2(QFile::exists(afuera + QLatin1String(n) + QStringLiteral("/Contents/plugin.so")), n);
    }

    // The system's own trash: the bundles, the engine and the program end in the home's trash, each
    // with the note of where it came from, so the member can put it back.
    void enLaPapeleraDelSistema()
    {
        // The trash of the test's home, on the same disk as what goes there; its data folder does not
        // exist yet (a new account's), and the trash still ends there, not in the working folder.
        m_datosAnterior = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_hogar->en(QStringLiteral(".local/share")).toUtf8());
        armar(true, true, false);
        const QString papelera = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
        QVERIFY2(papelera.startsWith(m_hogar->ruta()), qPrintable(papelera));
        m_d->desinstalar(true, true);
        QTRY_COMPARE(m_salidas, 1);
        QCOMPARE(m_resultado.movidos.size(), 2 * kNuestros.size() + 2);
        QVERIFY(m_resultado.quedan.isEmpty());
        QCOMPARE(QDir(papelera + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                 2 * kNuestros.size() + 2);
        QCOMPARE(QDir(papelera + QStringLiteral("/info")).entryList({QStringLiteral("*.trashinfo")}).size(),
                 2 * kNuestros.size() + 2);
        QVERIFY(QFile::exists(papelera + QStringLiteral("/files/Zenobra/ytp")));
        QVERIFY(!QFileInfo::exists(QDir::currentPath() + QStringLiteral("/files/Zenobra")));
        QVERIFY(!QFileInfo::exists(rutas::motor()));
        QVERIFY(!QFileInfo::exists(programa()));
        loAjenoSigue();
    }

    // What the sheet says of the program, and what is said of it once it stays: each form names what
    // removes it.
    void loQueSeDiceDelPrograma_data()
    {
        QTest::addColumn<QString>("ejecutable");
        QTest::addColumn<bool>("quitar");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("queda");
        QTest::newRow("archivo propio") << "/home/dj/Programas/vireluna" << true
            << "El programa va a la Papelera. La música que bajaste se queda en tus carpetas."
            << "El programa (/home/dj/Programas/vireluna) no pudo ir a la Papelera: bórralo tú.";
        QTest::newRow("paquete del sistema") << "/usr/bin/vireluna" << false
            << "El programa se queda: lo instaló el sistema y se quita con el gestor de paquetes de tu sistema. La música "
               "que bajaste se queda en tus carpetas."
            << "El programa se queda: quítalo con el gestor de paquetes de tu sistema.";
        QTest::newRow("en /opt") << "/opt/vireluna/bin/vireluna" << false
            << "El programa se queda: lo instaló el sistema y se quita con el gestor de paquetes de tu sistema. La música "
               "que bajaste se queda en tus carpetas."
            << "El programa se queda: quítalo con el gestor de paquetes de tu sistema.";
        QTest::newRow("copia de desarrollo") << "/home/dj/vireluna/build/src/vireluna" << false
            << "El programa se queda: esta copia no se quita sola. Para quitarla, borra /home/dj/vireluna/build/src/vireluna "
               "(o la carpeta donde se compiló). La música que bajaste se queda en tus carpetas."
            << "El programa se queda: para quitarlo, borra /home/dj/vireluna/build/src/vireluna (o la carpeta donde se compiló).";
    }
    void loQueSeDiceDelPrograma()
    {
        QFETCH(QString, ejecutable);
        QFETCH(bool, quitar);
        QFETCH(QString, linea);
        QFETCH(QString, queda);
        SecretosMemoria secretos;
        Cuenta cuenta;
        QVERIFY(QTest::qWaitFor([&cuenta] { return cuenta.leida(); }, prueba::kPlazoCuelgue));
        Desinstalador::Entorno e(cuenta);
        e.ejecutable = ejecutable;
        e.quitarEjecutable = quitar;
        const Desinstalador d(std::move(e));
        QCOMPARE(d.lineaPrograma(), linea);
        Desinstalador::Resultado r;
        QCOMPARE(d.queQueda(r), QString());
        r.ejecutableQueda = true;
        QCOMPARE(d.queQueda(r), queda);
        r.quedan = QStringList{QStringLiteral("/x/Vireluna.bundle")};
        QCOMPARE(d.queQueda(r), queda + QStringLiteral("\n/x/Vireluna.bundle no pudo ir a la Papelera: bórralo tú."));
    }

    // --- The sheet ---------------------------------------------------------------------------------

    void lasLlaves()
    {
        armar(true);
        QPointer<VistaDesinstalar> v = hoja();
        QVERIFY(v);
        QCOMPARE(v->width(), 520);
        QCOMPARE(v->findChild<QLabel*>(QStringLiteral("programa"))->text(),
                 QStringLiteral("El programa va a la Papelera. La música que bajaste se queda en tus carpetas."));
        QCOMPARE(v->textoPlugins()->text(),
                 QStringLiteral("Quitar también los plugins de Vireluna en VirtualDJ (Palcoral, Fonarium y Cinarium)"));
        QCOMPARE(v->textoMotor()->text(), QStringLiteral("Y el motor de la Fonarium y la Cinarium"));
        QVERIFY(!v->plugins()->isChecked() && !v->motor()->isChecked());
        QVERIFY(!v->motor()->isEnabled());
        // Indented under the plugins' switch; the long line wraps inside the sheet.
        QCOMPARE(v->motor()->mapTo(v, QPoint()).x() - v->plugins()->mapTo(v, QPoint()).x(), 20);
        QVERIFY(v->textoPlugins()->mapTo(v, QPoint(v->textoPlugins()->width(), 0)).x() <= 520 - 22);
        QVERIFY(v->textoPlugins()->height() > v->textoMotor()->height());
        // A click on the engine's text does nothing while its switch is off.
        QTest::mouseClick(v->textoMotor(), Qt::LeftButton);
        QVERIFY(!v->motor()->isChecked());
        prueba::captura(*v, QStringLiteral("desinstalar-sin-plugins.png"));

        // The texts work their switches.
        QTest::mouseClick(v->textoPlugins(), Qt::LeftButton);
        QVERIFY(v->plugins()->isChecked() && v->motor()->isEnabled() && v->textoMotor()->isEnabled());
        QTest::mouseClick(v->textoMotor(), Qt::LeftButton);
        QVERIFY(v->motor()->isChecked());
        prueba::captura(*v, QStringLiteral("desinstalar-con-plugins.png"));
        // Switched off with the plugins, the engine keeps its value, and does not count.
        v->plugins()->click();
        QVERIFY(!v->motor()->isEnabled());
        QVERIFY(v->motor()->isChecked());
        QTest::mouseClick(v->botonDesinstalar(), Qt::LeftButton);
        QCOMPARE(m_salidas, 1);
        QCOMPARE(m_escritorio->papelera, QStringList{programa()});
        QVERIFY(QFileInfo::exists(rutas::motor()));
        QCOMPARE(m_servicio.recibidasEn(kSalir).size(), 0);
        // No way back: the sheet stays until the program is gone.
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(v && v->isVisible());
    }

    void cerrarSinNada_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Escape") << true;
    }
    // Each switch stands level with the first line of its text, the long one that wraps and the
    // short indented one alike, whatever the row's height.
    void llavesALaAlturaDelTexto()
    {
        armar(true);
        QPointer<VistaDesinstalar> v = hoja();
        QVERIFY(v);
        for (const auto& [llave, texto] : {std::pair{v->plugins(), v->textoPlugins()}, std::pair{v->motor(), v->textoMotor()}}) {
            // The box is drawn in the middle of its switch's height.
            const int centroCaja = llave->mapTo(v, llave->rect().center()).y();
            const int arribaTexto = texto->mapTo(v, texto->contentsRect().topLeft()).y();
            const int centroLinea = arribaTexto + QFontMetrics(texto->font()).height() / 2;
            QVERIFY2(std::abs(centroCaja - centroLinea) <= 1,
                     qPrintable(QStringLiteral("%1: box %2, line %3").arg(llave->objectName()).arg(centroCaja).arg(centroLinea)));
            // The text starts at the top of its row, not in its middle.
            QVERIFY(texto->alignment() & Qt::AlignTop);
        }
    }

    void cerrarSinNada()
    {
        QFETCH(bool, escape);
        armar(true);
        QPointer<VistaDesinstalar> v = hoja();
        QVERIFY(v);
        v->plugins()->setChecked(true);
        v->motor()->setChecked(true);
        QSignalSpy cerrada(v.data(), &QDialog::finished);
        if (escape)
            QTest::keyClick(v, Qt::Key_Escape);
        else
            QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("cancelar")), Qt::LeftButton);
        QCOMPARE(cerrada.size(), 1);
        QCOMPARE(cerrada[0][0].toInt(), int(QDialog::Rejected));
        QVERIFY(m_escritorio->papelera.isEmpty());
        QVERIFY(m_cuenta->dentro());
        QCOMPARE(m_salidas, 0);
        QVERIFY(!m_d->enCurso());
    }

    void cuentaLoQueQuedaYSale_data()
    {
        QTest::addColumn<bool>("formaB");
        QTest::addColumn<QString>("linea");
        QTest::newRow("paquete o copia de desarrollo") << false << QString();
        QTest::newRow("archivo que no se pudo mover") << true
            << QStringLiteral("El programa va a la Papelera. La música que bajaste se queda en tus carpetas.");
    }
    void cuentaLoQueQuedaYSale()
    {
        QFETCH(bool, formaB);
        QFETCH(QString, linea);
        armar(formaB);
        m_escritorio->rechazadas = {programa()};
        QPointer<VistaDesinstalar> v = hoja();
        QVERIFY(v);
        const QString dicho = v->findChild<QLabel*>(QStringLiteral("programa"))->text();
        if (linea.isEmpty()) {
            // Before anything happens the sheet says the program stays and how it is removed.
            QVERIFY2(dicho.startsWith(QStringLiteral("El programa se queda")) && dicho.contains(programa()), qPrintable(dicho));
        } else {
            QCOMPARE(dicho, linea);
        }
        QTest::mouseClick(v->botonDesinstalar(), Qt::LeftButton);
        QMessageBox* caja = nullptr;
        QTRY_VERIFY((caja = prueba::abierto<QMessageBox>()));
        QVERIFY2(caja->informativeText().contains(programa()), qPrintable(caja->informativeText()));
        QCOMPARE(m_salidas, 0);
        QTest::keyClick(caja, Qt::Key_Escape);
        QTRY_COMPARE(m_salidas, 1);
        QVERIFY(QFile::exists(programa()));
    }
};

VRLN_TEST_MAIN(TstDesinstalar)
#include "tst_desinstalar.moc"
