/*
 * Drives two PluginVDJ managers through install, version check, closing VirtualDJ and removal, and
 * judges them by the files on disk, the log, the requests a local server received and the notes
 * shown to the user. The server and the signing keys are made once for the run, while init builds
 * a fresh home, clock, window list and bench for each test function and cleanup takes them down in
 * reverse. A typical test publishes a package and its signature, starts the install, waits in
 * esperarFin and then compares the step, the folders and the log. Because the server's request
 * list and the temporary folder outlive a single test, init records where both stood and later
 * checks look at the difference.
 */
#include "app/avisos.h"
#include "app/claves.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "install/pluginvdj.h"
#include "install/zip.h"
#include "support/archivos_prueba.h"
#include "support/banco_plugins.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/paquete_plugin.h"
#include "support/reloj_falso.h"
#include "support/servidor_bajadas.h"
#include "support/ventanas_falsas.h"

#include <QCoroTimer>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;
using Paso = PluginVDJ::Paso;
using prueba::EntradaZip;

namespace {

// Decodes as UTF-8, which the accented messages below need, and takes the length from the literal,
// so no terminator is searched for.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// Both the address served and the key by which pedidos counts requests; the signature is expected
// at the same path with ".sig" added.
const QString kRutaPalcoral = "/miembros/wp-content/uploads/vdj/Vireluna-VirtualDJ-1.3.1.pkg"_q;
const QString kRutaZenobra = "/miembros/wp-content/uploads/vdj/Zenobra-VirtualDJ-1.2.5.pkg"_q;
// Compared whole with the step's error, so a change of wording in the manager must be repeated
// here.
const QString kNoFirmado = "El instalador no viene firmado por Vireluna. No lo abrí."_q;
const QString kNoPuesto = "No se pudo poner el plugin en la carpeta de VirtualDJ. Prueba otra vez."_q;

// Must name the same folder as the "~/prueba-vdj" preference that init sets, or the tests would
// look in a place the manager never writes to.
QString casaPrueba()
{
    return rutas::home() + "/prueba-vdj"_q;
}

// The log as bare messages: the first 20 characters of each line are a prefix and are cut, and
// empty lines are dropped. A line shorter than that comes out as an empty string.
QStringList lineas()
{
    QStringList r;
    for (const QString& l : QString::fromUtf8(prueba::leer(PluginVDJ::registro())).split(u'\n', Qt::SkipEmptyParts))
        r << l.mid(20);
    return r;
}

// Every file under a folder, relative to it.
QStringList arbol(const QString& raiz)
{
    QStringList r;
    // Hidden and System entries are included so that leftovers of a staging step, or broken links,
    // also show up when two listings are compared.
    QDirIterator it(raiz, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(raiz).relativeFilePath(it.next());
    // The iterator promises no order, so the list is sorted to make two listings comparable with a
    // plain equality.
    r.sort();
    return r;
}

// Downloaded packages still lying in the temporary folders of the installs.
QStringList paquetesSueltos()
{
    QStringList r;
    // Two levels are searched: the install folders by prefix, then the packages inside each. Only
    // file names are returned, so the result serves for a before and after comparison and not for
    // finding the files.
    for (const QString& d : QDir(QDir::tempPath()).entryList({"vrln-plugin-*"_q}, QDir::Dirs))
        for (const QString& f : QDir(QDir::tempPath() + u'/' + d).entryList({"*.pkg"_q}, QDir::Files))
            r << f;
    return r;
}

// Incompressible bytes, so that a download takes many pieces.
QByteArray relleno(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    // A xorshift generator with a fixed non-zero seed gives the same bytes on each run; from zero
    // it would yield only zeros. The first round turns the seed into 723471715, whose low byte,
    // 99, becomes b[0]. The buffer may start uninitialized because the loop writes each position.
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x);
    }
    return b;
}

} // namespace

Q_DECLARE_METATYPE(PluginVDJ::Paso)

// Installing and removing the plugins against a file server on this machine standing in for the
// service, a key pair made here signing the packages, the test folder standing in for VirtualDJ's
// home and the fake plugin answering on the bridge.
class TstInstalarPlugin : public QObject
{
    Q_OBJECT
    ServidorBajadas m_servidor;
    // Made once in initTestCase and shared by the tests; init makes the manager trust its public
    // key again for each new bench.
    std::unique_ptr<prueba::Firmante> m_firmante;
    // The served files live inside this home, so it has to outlast the bench that downloads them;
    // cleanup releases it last.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<VentanasFalsas> m_ventanas;
    std::unique_ptr<BancoPlugins> m_b;
    // Numbers the served files and is not reset, so a package and its signature never share a
    // file, nor do two tests.
    int m_archivos = 0;
    // Downloaded packages left from before this test function.
    QStringList m_sueltosAntes;
    // Requests the server had received before this test function.
    qsizetype m_pedidosAntes = 0;

    // The "cual" column of the data tables: 0 is the booth plugin, any other value the engine
    // plugin.
    PluginVDJ& manager(int cual) { return cual == 0 ? m_b->palcoral() : m_b->zenobra(); }
    // The reference points into the bench and dies with it in cleanup, so it must not be kept
    // between tests.
    PuenteVDJ& puente() { return *m_b->vdj.puente; }
    std::optional<QString> nota() const { return m_b->descargas->avisos().nota(); }

    // Moves the fake clock and then lets the bench settle, so a caller sees the state after the
    // work that fell due. No real time has to pass for the manager's waits.
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_reloj->avanzar(cuanto);
        m_b->vdj.asentar();
    }
    // Writes the data to a new file and registers it under the path. Size and file name in cuerpo
    // are overwritten here; the status, pause, cut and length settings given by the caller are
    // kept.
    void servir(const QString& ruta, const QByteArray& datos, ServidorBajadas::Cuerpo cuerpo = {})
    {
        const QString archivo = m_hogar->en("servidos/"_q + QString::number(++m_archivos));
        prueba::escribir(archivo, datos);
        cuerpo.tamano = datos.size();
        cuerpo.archivo = archivo;
        m_servidor.servir(ruta, cuerpo);
    }
    // The package and its signature, as the maker publishes them.
    void publicar(const QString& ruta, const QByteArray& paquete, bool conLargo = true, qint64 pausarEn = -1)
    {
        // Only the package can be held or sent without a length; the signature goes out plainly. A
        // pausarEn of -1 means no pause.
        servir(ruta, paquete, {.conLargo = conLargo, .pausarEn = pausarEn});
        servir(ruta + ".sig"_q, m_firmante->firmar(paquete));
    }
    QByteArray paquetePalcoral(const QString& version = "1.3.1"_q)
    {
        QList<EntradaZip> e = prueba::archivosPalcoral(version);
        // Adds three million bytes that do not compress, so the package is large enough for
        // progress steps and for pauses or cuts at byte 1000 to fall well inside the download.
        e.insert(1, {"Plugins64/OnlineSources/Vireluna.bundle/Contents/Resources/datos.bin"_q, relleno(3'000'000), 0100644, false});
        return prueba::hacerZip(e);
    }
    int pedidos(const QString& ruta) const
    {
        int n = 0;
        const QList<ServidorBajadas::Pedido> todos = m_servidor.recibidos();
        // Starts at the count taken in init, since the server's list keeps growing through the run
        // and earlier tests ask for the same paths.
        for (qsizetype i = m_pedidosAntes; i < todos.size(); ++i)
            n += todos[i].ruta == ruta;
        return n;
    }
    void abrirVDJ(const QString& version, bool sonando = false)
    {
        // The state is set before the bridge starts, so its first successful reading already
        // carries the wanted version. Deck 1 is the one that plays when sonando is true.
        m_b->vdj.plugin.fijarEstado(PluginVDJFalso::estado(
            version, {PluginVDJFalso::deck(1, {}, {}, {}, sonando), PluginVDJFalso::deck(2)}));
        puente().arrancar();
        m_b->vdj.procesos.simular(PuenteVDJ::bundle, true);
        m_b->vdj.asentar();
        // The QTRY macros return from this helper only: a failure here is recorded, but the
        // calling test goes on with its next line.
        QTRY_VERIFY(puente().conectado());
        QTRY_COMPARE(puente().estado().version, version);
    }
    // The install ran to a step it stays in.
    void esperarFin(PluginVDJ& m)
    {
        // Not being busy is not enough, because that also holds before anything has started; the
        // step must have left "nada" too. The second wait covers the version check that may still
        // run after the install ends, so the state read afterwards is settled.
        QTRY_VERIFY(!m.ocupado() && m.paso().tipo != Paso::Tipo::nada);
        QTRY_VERIFY(!m.revisando());
    }
    void revisarYa(PluginVDJ& m) { QVERIFY(prueba::terminar(m.revisar())); }

private Q_SLOTS:
    void initTestCase()
    {
        // One server listens for the whole run, which is why the tests count requests from a
        // baseline instead of from zero.
        QVERIFY(m_servidor.escuchar());
        m_firmante = std::make_unique<prueba::Firmante>();
        QVERIFY(!m_firmante->publica().isEmpty());
    }

    void init()
    {
        // Both baselines are taken before anything of this test exists, so whatever appears later
        // belongs to it.
        m_pedidosAntes = m_servidor.recibidos().size();
        m_sueltosAntes = paquetesSueltos();
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_ventanas = std::make_unique<VentanasFalsas>();
        m_b = std::make_unique<BancoPlugins>();
        QVERIFY(m_b->leida);
        // The service's address is the file server (its lists of packages answer 404).
        prueba::apuntar(m_servidor.url("/"_q));
        m_firmante->confiar();
        // Points the manager at the test folder in place of VirtualDJ's real one; sinCasaDeVDJ
        // empties this preference to reach the normal lookup.
        m_b->nucleo.preferencias.fijar(claves::pluginVDJCarpetaPrueba, "~/prueba-vdj"_q);
        QVERIFY(QDir().mkpath(casaPrueba()));
    }

    void cleanup()
    {
        // Closes the simulated VirtualDJ and moves the clock 30 s in three steps, so that waits
        // still pending can run out. The bench is destroyed only when neither manager is checking,
        // since a check under way still uses it.
        m_b->vdj.cerrarVDJ(true);
        for (int i = 0; i < 3; ++i)
            avanzar(10s);
        QTRY_VERIFY(!m_b->palcoral().revisando() && !m_b->zenobra().revisando());
        m_b.reset();
        m_ventanas.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- Installing ---------------------------------------------------------------------------------

    void instala_data()
    {
        QTest::addColumn<int>("cual");
        QTest::addColumn<bool>("conLargo");
        QTest::newRow("cabina") << 0 << true;
        QTest::newRow("cabina sin largo") << 0 << false;
        QTest::newRow("motor") << 1 << true;
    }
    void instala()
    {
        QFETCH(int, cual);
        QFETCH(bool, conLargo);
        PluginVDJ& m = manager(cual);
        const QString ruta = cual == 0 ? kRutaPalcoral : kRutaZenobra;
        // Only the booth package carries the large filler; the engine one is small, and it is
        // served with its length and no pause.
        const QByteArray paquete = cual == 0 ? paquetePalcoral() : prueba::hacerZip(prueba::archivosZenobra());
        // Held half-way: a third call meanwhile starts nothing either.
        publicar(ruta, paquete, conLargo, conLargo ? -1 : paquete.size() / 2);
        revisarYa(m);
        QCOMPARE(m.estado(), PluginVDJ::Estado::falta);

        QList<double> avances;
        // Collects each progress value as it is announced; a signal that clears the progress
        // carries no value and is skipped.
        connect(&m, &PluginVDJ::progresoChanged, this, [&] {
            if (m.progreso())
                avances << *m.progreso();
        });
        // Created before the install begins, otherwise the pause could be announced with nobody
        // recording it.
        QSignalSpy pausa(&m_servidor, &ServidorBajadas::pausado);
        // Two calls in a row, with no turn of the event loop between them: the step is "bajando"
        // as soon as instalar returns, and that is what makes the second call do nothing.
        m.instalar();
        m.instalar();
        QCOMPARE(m.paso().tipo, Paso::Tipo::bajando);
        if (!conLargo) {
            QVERIFY(pausa.wait(prueba::kPlazoCuelgue));
            QVERIFY(m.ocupado());
        }
        // In the rows with a length nothing has run since the first call, so the download is still
        // open here too; in the row without one it is held at half the package.
        m.instalar();
        m_servidor.soltar();
        esperarFin(m);
        QCOMPARE(m.paso().tipo, Paso::Tipo::listo);
        // Three calls, one request: the proof that the later two did not start a download of their
        // own.
        QCOMPARE(pedidos(ruta), 1);
        QVERIFY(!m.progreso());
        QCOMPARE(m.estado(), PluginVDJ::Estado::alDia);

        // Only the way to full is shown, in steps of at least 1 %; a download without a length,
        // whose size is known only once it is whole, shows none.
        for (qsizetype i = 0; i < avances.size(); ++i) {
            QVERIFY(avances[i] > 0 && avances[i] < 1);
            QVERIFY(i == 0 || avances[i] - avances[i - 1] >= 0.01);
        }
        if (!conLargo)
            QVERIFY(avances.isEmpty());

        // The engine plugin's log lines carry a tag and the booth's do not, so both can be told
        // apart in the one log.
        const QString tag = cual == 0 ? QString() : "[fonarium/cinarium] "_q;
        const QStringList l = lineas();
        QVERIFY(l.contains(tag + "instalar: bajando "_q + m_servidor.url(ruta).toString()));
        const QString archivo = QFileInfo(ruta).fileName();
        // What stands between the brackets is not fixed by the test, so the line is matched by its
        // start and its end.
        QVERIFY(std::any_of(l.begin(), l.end(), [&](const QString& x) {
            return x.startsWith(tag + "firma OK ("_q) && x.endsWith(") · "_q + archivo);
        }));
        // The dash stands for no running version, since VirtualDJ is not opened in this test; the
        // version on disk comes from the package just placed.
        QVERIFY(l.contains(tag + (cual == 0 ? "✓ listo · disco 1.3.1 · corriendo —"_q : "✓ listo · disco 1.2.5 · corriendo —"_q)));
        QVERIFY(paquetesSueltos() == m_sueltosAntes);

        if (cual == 0) {
            QVERIFY(prueba::leer(casaPrueba() + "/Plugins64/OnlineSources/Vireluna.bundle/Contents/Info.plist"_q).contains("1.3.1"));
            QVERIFY(QFileInfo::exists(casaPrueba() + "/Plugins64/AutoStart/Vireluna-Arranque.bundle/Contents/Win64/plugin.dll"_q));
            // A first booth install asks for the default browser folders, once.
            QCOMPARE(m_b->carpetasPorDefecto, 1);
        } else {
            for (const char* b : {"Fonarium", "Cinarium", "Corivox"})
                QVERIFY(QFileInfo::exists(casaPrueba() + "/Plugins64/OnlineSources/"_q + QLatin1String(b) + ".bundle/Contents/Info.plist"_q));
            QVERIFY(prueba::leer(PluginVDJ::reciboZenobra()).contains("<string>1.2.5</string>"));
            QCOMPARE(m_b->carpetasPorDefecto, 0);
        }
        // Nothing of the staging is left beside the plugin folders.
        QCOMPARE(QDir(casaPrueba()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Plugins64"_q});
    }

    void fallaLaBajada_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<qint64>("cortarEn");
        QTest::addColumn<QString>("error");
        QTest::newRow("404") << 404 << qint64(-1)
                             << "No se pudo bajar el plugin: el servidor contestó 404. Revisa el internet y prueba otra vez."_q;
        // The text for a broken connection depends on the network layer, so the error is left
        // empty here and the test checks only the fixed beginning and end around it.
        QTest::newRow("cortada") << 200 << qint64(1000) << QString();
    }
    void fallaLaBajada()
    {
        QFETCH(int, estado);
        QFETCH(qint64, cortarEn);
        QFETCH(QString, error);
        // No signature is served: a failed download must end before one is asked for, which the
        // request count below confirms.
        servir(kRutaPalcoral, paquetePalcoral(), {.estado = estado, .cortarEn = cortarEn});
        PluginVDJ& m = m_b->palcoral();
        m.instalar();
        esperarFin(m);
        QCOMPARE(m.paso().tipo, Paso::Tipo::error);
        if (!error.isEmpty())
            QCOMPARE(m.paso().error, error);
        QVERIFY(m.paso().error.startsWith("No se pudo bajar el plugin: "_q));
        QVERIFY(m.paso().error.endsWith(". Revisa el internet y prueba otra vez."_q));
        QVERIFY(lineas().contains("error: "_q + m.paso().error));
        QCOMPARE(pedidos(kRutaPalcoral + ".sig"_q), 0);
        // Even an empty Plugins64 folder would appear in the listing, so this shows that the
        // manager had not begun to prepare the destination.
        QVERIFY(arbol(casaPrueba()).isEmpty());
    }

    void firmaMala_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("sin firma") << 0 << "no hay firma (el servidor contestó 404)"_q;
        QTest::newRow("otra clave") << 1 << "la firma no corresponde a ninguna clave de Vireluna"_q;
        QTest::newRow("de otro paquete") << 2 << "la firma no corresponde a ninguna clave de Vireluna"_q;
        QTest::newRow("ilegible") << 3 << "la firma no se puede leer"_q;
    }
    void firmaMala()
    {
        QFETCH(int, caso);
        QFETCH(QString, motivo);
        const QByteArray paquete = paquetePalcoral();
        servir(kRutaPalcoral, paquete);
        // A second key pair that the manager has not been told to trust: its signature is well
        // formed and fits the package, but belongs to the wrong key.
        const prueba::Firmante otro;
        if (caso == 1)
            servir(kRutaPalcoral + ".sig"_q, otro.firmar(paquete));
        else if (caso == 2)
            servir(kRutaPalcoral + ".sig"_q, m_firmante->firmar(paquete + "x"));
        else if (caso == 3)
            servir(kRutaPalcoral + ".sig"_q, "no es base64 !!");
        else
            m_servidor.servir(kRutaPalcoral + ".sig"_q, {.estado = 404});
        PluginVDJ& m = m_b->palcoral();
        m.instalar();
        esperarFin(m);
        QCOMPARE(m.paso(), Paso::fallo(kNoFirmado));
        // Read raw instead of through lineas, because the reason stands on a line of its own
        // without the prefix and would lose its first 20 characters there.
        const QString todo = QString::fromUtf8(prueba::leer(PluginVDJ::registro()));
        QVERIFY2(todo.contains("firma MALA, no se abre:\n"_q + motivo), qPrintable(todo));
        QVERIFY(paquetesSueltos() == m_sueltosAntes);
        QVERIFY(arbol(casaPrueba()).isEmpty());
    }

    // The service's own packages are Mac installers: refused before any signature is asked for.
    void paqueteDeMac()
    {
        // "xar!" is the magic that opens a Mac .pkg archive. The file is published with a valid
        // signature, so the refusal can only come from its format.
        const QByteArray xar = "xar!" + relleno(5000);
        publicar(kRutaPalcoral, xar);
        PluginVDJ& m = m_b->palcoral();
        m.instalar();
        esperarFin(m);
        QCOMPARE(m.paso(), Paso::fallo("Este instalador es para Mac: aquí no se puede poner."_q));
        QCOMPARE(pedidos(kRutaPalcoral + ".sig"_q), 0);
        QVERIFY(paquetesSueltos() == m_sueltosAntes);
    }

    void sinCasaDeVDJ()
    {
        // Without the test folder the manager falls back to VirtualDJ's own support folder, which
        // is prepared here and then loses its settings.xml, so it does not count as a VirtualDJ
        // home.
        m_b->nucleo.preferencias.fijar(claves::pluginVDJCarpetaPrueba, QString());
        prueba::casaVDJ(rutas::soporteVDJ());
        QFile::remove(rutas::soporteVDJ() + "/settings.xml"_q);
        publicar(kRutaPalcoral, paquetePalcoral());
        PluginVDJ& m = m_b->palcoral();
        m.instalar();
        esperarFin(m);
        QCOMPARE(m.paso(), Paso::fallo("No encuentro la carpeta de VirtualDJ. Abre VirtualDJ una vez y prueba otra vez."_q));
        // A refused install must not create the plugin folder in a place it did not recognise.
        QVERIFY(!QFileInfo::exists(rutas::soporteVDJ() + "/Plugins64"_q));
    }

    // A signed package with one entry that would land outside the plugin folders writes nothing, and
    // the plugin already there stays as it was.
    void entradaQueEscapa_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<quint32>("modo");
        // Unix modes in octal, with the file type in the high bits: 0100000 is a plain file,
        // 0120000 a symbolic link and 0020000 a character device.
        QTest::newRow("sube") << "../fuera.txt"_q << 0100644u;
        // Three levels up from the bundle lead back to the VirtualDJ folder itself, so the file
        // would land beside Plugins64. The listing of the tree catches this one, while
        // "../fuera.txt" would land in the home above and is looked for separately.
        QTest::newRow("sube dentro") << "Plugins64/OnlineSources/Vireluna.bundle/../../../fuera.txt"_q << 0100644u;
        QTest::newRow("absoluta") << "/tmp/vrln-fuera.txt"_q << 0100644u;
        QTest::newRow("barra invertida") << "Plugins64\\..\\..\\fuera.txt"_q << 0100644u;
        QTest::newRow("otra carpeta") << "Ajenos/x.bundle/a.txt"_q << 0100644u;
        QTest::newRow("fuera de un bundle") << "Plugins64/suelto.txt"_q << 0100644u;
        QTest::newRow("enlace") << "Plugins64/OnlineSources/Vireluna.bundle/enlace"_q << 0120777u;
        QTest::newRow("dispositivo") << "Plugins64/OnlineSources/Vireluna.bundle/dev"_q << 0020644u;
    }
    void entradaQueEscapa()
    {
        QFETCH(QString, nombre);
        QFETCH(quint32, modo);
        prueba::escribir(casaPrueba() + "/Plugins64/OnlineSources/Vireluna.bundle/Contents/Info.plist"_q, prueba::infoPlist("1.2.0"_q));
        const QStringList antes = arbol(casaPrueba());
        QList<EntradaZip> e = prueba::archivosPalcoral("1.3.1"_q);
        // The bad entry comes last, after a complete and valid plugin, so a manager that wrote
        // entries as it met them would already have replaced the old files. The package is
        // properly signed, so the signature does not stop it either.
        e << EntradaZip{nombre, "/etc/passwd", modo};
        publicar(kRutaPalcoral, prueba::hacerZip(e));
        PluginVDJ& m = m_b->palcoral();
        m.instalar();
        esperarFin(m);
        QCOMPARE(m.paso(), Paso::fallo(kNoPuesto));
        // Compares paths, not contents: nothing was added and nothing was lost, staging included.
        QCOMPARE(arbol(casaPrueba()), antes);
        QVERIFY(!QFileInfo::exists(rutas::home() + "/fuera.txt"_q));
        QVERIFY(!QFileInfo::exists("/tmp/vrln-fuera.txt"_q));
        QVERIFY(lineas().last().startsWith("error: "_q));
    }

    // Entries with permissions but no type (Python's zipfile.writestr) are plain files and go in; a
    // refused entry is refused for its real reason.
    void tiposDeEntrada_data()
    {
        QTest::addColumn<quint32>("modo");
        QTest::addColumn<QString>("motivo");
        // 0600 has permission bits but no type bits at all; 0060644 further down is a block
        // device.
        QTest::newRow("sin tipo") << 0600u << QString();
        QTest::newRow("archivo") << 0100644u << QString();
        QTest::newRow("enlace") << 0120777u << "enlace no permitido: Plugins64/OnlineSources/Vireluna.bundle/Contents/Info.plist"_q;
        QTest::newRow("dispositivo") << 0060644u
                                     << "tipo de entrada no permitido: Plugins64/OnlineSources/Vireluna.bundle/Contents/Info.plist"_q;
    }
    void tiposDeEntrada()
    {
        QFETCH(quint32, modo);
        QFETCH(QString, motivo);
        QList<EntradaZip> e = prueba::archivosPalcoral("1.3.1"_q);
        for (EntradaZip& una : e) {
            // Only the main bundle's Info.plist gets the mode under test. The auto-start bundle's
            // path does not match, since its name goes on after "Vireluna", and gets the typeless
            // 0600 like the rest.
            if (una.nombre.endsWith("Vireluna.bundle/Contents/Info.plist"_q))
                una.modo = modo;
            else
                una.modo = 0600;
        }
        // Reading the archive accepts these entries, whatever their type; it is colocar that
        // refuses them.
        const std::optional<QList<zip::Entrada>> entradas = zip::leer(prueba::hacerZip(e));
        QVERIFY(entradas);
        const std::optional<QString> r = PluginVDJ::colocar(*entradas, casaPrueba());
        // colocar returns nothing on success and the reason on failure, so an empty reason in the
        // table stands for success.
        QCOMPARE(r.value_or(QString()), motivo);
        const QString plist = casaPrueba() + "/Plugins64/OnlineSources/Vireluna.bundle/Contents/Info.plist"_q;
        QCOMPARE(QFileInfo(plist).isFile() && !QFileInfo(plist).isSymLink(), motivo.isEmpty());
        if (motivo.isEmpty())
            QVERIFY(prueba::leer(plist).contains("1.3.1"));
    }

    // Each bundle replaces the old one whole; when a later one cannot be put in place the ones
    // already replaced come back.
    void colocarReemplazaODeshace()
    {
        const QString fuente = casaPrueba() + "/Plugins64/OnlineSources/Vireluna.bundle"_q;
        prueba::escribir(fuente + "/Contents/Info.plist"_q, prueba::infoPlist("1.2.0"_q));
        // A file the new bundle does not have: it tells a whole replacement, where it disappears,
        // from a merge, where it would survive.
        prueba::escribir(fuente + "/Contents/viejo.txt"_q, "viejo");
        const std::optional<QList<zip::Entrada>> entradas = zip::leer(prueba::hacerZip(prueba::archivosPalcoral("1.3.1"_q)));
        QVERIFY(entradas);

        // AutoStart is a file: the auto-start bundle cannot go in (not even as root).
        prueba::escribir(casaPrueba() + "/Plugins64/AutoStart"_q, "estorbo");
        // Listed after the obstacle is in place, so the comparison covers the old bundle,
        // viejo.txt and the obstacle, and any staging left behind would break it.
        const QStringList antes = arbol(casaPrueba());
        QVERIFY(PluginVDJ::colocar(*entradas, casaPrueba()).has_value());
        QCOMPARE(arbol(casaPrueba()), antes);

        QVERIFY(QFile::remove(casaPrueba() + "/Plugins64/AutoStart"_q));
        // The same entries work once the obstacle is gone, so a failed attempt leaves them fit for
        // another one.
        QCOMPARE(PluginVDJ::colocar(*entradas, casaPrueba()), std::nullopt);
        QVERIFY(prueba::leer(fuente + "/Contents/Info.plist"_q).contains("1.3.1"));
        QVERIFY(!QFileInfo::exists(fuente + "/Contents/viejo.txt"_q));
        QCOMPARE(QDir(casaPrueba()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Plugins64"_q});
        QCOMPARE(QDir(casaPrueba() + "/Plugins64/OnlineSources"_q).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"Vireluna.bundle"_q});
    }

    // VirtualDJ runs the old plugin: the install takes from the disk, but a restart is due until
    // the plugin reports the new version; the watch follows it.
    void reinicioPendiente()
    {
        // Version 1.2.0 is both on disk and running, so the later change to 1.3.1 on disk alone is
        // what makes the restart due.
        prueba::escribir(casaPrueba() + "/Plugins64/OnlineSources/Vireluna.bundle/Contents/Info.plist"_q, prueba::infoPlist("1.2.0"_q));
        abrirVDJ("1.2.0"_q);
        PluginVDJ& m = m_b->palcoral();
        revisarYa(m);
        QCOMPARE(m.estado(), PluginVDJ::Estado::viejo);
        publicar(kRutaPalcoral, paquetePalcoral());
        m.instalar();
        esperarFin(m);
        QCOMPARE(m.paso().tipo, Paso::Tipo::listo);
        QVERIFY(m.reinicioPendiente());
        QVERIFY(m.faltaReiniciar());
        QVERIFY(m.vigilando());
        // Not a first install: the browser folders are left alone.
        QCOMPARE(m_b->carpetasPorDefecto, 0);
        // Time passes but the plugin still reports 1.2.0: the pending restart and the watch must
        // both survive a check that finds nothing new.
        avanzar(2s);
        QTRY_VERIFY(!m.revisando());
        QVERIFY(m.faltaReiniciar());
        QVERIFY(m.vigilando());

        m_b->vdj.plugin.fijarEstado(PluginVDJFalso::estado("1.3.1"_q, {PluginVDJFalso::deck(1), PluginVDJFalso::deck(2)}));
        // Each retry first moves the fake clock 2 s and then looks, so the watch gets as many
        // rounds as it needs. The inner parentheses keep the comma from being read as a second
        // macro argument.
        QTRY_VERIFY((avanzar(2s), !m.faltaReiniciar() && !m.vigilando()));
        QCOMPARE(m.corriendo(), std::optional("1.3.1"_q));
    }

    // A damaged archive is refused whole, whatever was cut or changed; the caps hold.
    void zipDanado()
    {
        const QByteArray bueno = prueba::hacerZip(prueba::archivosPalcoral("1.3.1"_q));
        const std::optional<QList<zip::Entrada>> entero = zip::leer(bueno);
        QVERIFY(entero);
        QCOMPARE(entero->size(), 6);
        QCOMPARE(entero->at(1).datos, prueba::infoPlist("1.3.1"_q));
        // Tries every shorter length, from the empty archive to one missing just its last byte;
        // the failing length is printed.
        for (qsizetype n = 0; n < bueno.size(); ++n)
            QVERIFY2(!zip::leer(bueno.left(n)), qPrintable(QString::number(n)));
        // One byte of a file's data changed: its CRC gives it away.
        QByteArray tocado = prueba::hacerZip({{"Plugins64/a.bundle/x"_q, QByteArray(100, 'x'), 0100644, false}});
        // A local zip header has 30 fixed bytes, then the name, here 20 characters, then the data.
        // Offset 55 is therefore the sixth of the hundred stored bytes, and neither the header nor
        // the name is touched.
        tocado[30 + 20 + 5] = 'y';
        QString motivo;
        QVERIFY(!zip::leer(tocado, {}, &motivo));
        QVERIFY(motivo.startsWith("CRC"_q));
        QVERIFY(!zip::leer(bueno, {.bytes = 4000}));
        // The archive has six entries, so a cap of five refuses it although it was read in full
        // with the default limits.
        QVERIFY(!zip::leer(bueno, {.entradas = 5}));
    }

    // --- Closing VirtualDJ -------------------------------------------------------------------------

    void cerrarVDJ_data()
    {
        QTest::addColumn<bool>("sonando");
        QTest::addColumn<bool>("hayLista");
        QTest::newRow("nada suena") << false << true;
        QTest::newRow("suena un deck") << true << true;
        // Wayland: no window can be asked.
        QTest::newRow("sin lista de ventanas") << false << false;
    }
    void cerrarVDJ()
    {
        QFETCH(bool, sonando);
        QFETCH(bool, hayLista);
        abrirVDJ("1.3.1"_q, sonando);
        m_ventanas->deVDJ = {4242};
        // Windows 7 and 9 belong to process 4242, which is VirtualDJ here, and window 8 to another
        // one. The expected requests are 7 and 9, so 9 is asked too although its last field is
        // false.
        m_ventanas->ventanas = QList{VentanasFalsas::ventana(7, {0, 0, 10, 10}, 4242), VentanasFalsas::ventana(8, {0, 0, 10, 10}, 99),
                                     VentanasFalsas::ventana(9, {0, 0, 10, 10}, 4242, false)};
        // No list at all is different from an empty one: it means windows cannot be enumerated
        // here, and the user is told to close VirtualDJ.
        if (!hayLista)
            m_ventanas->ventanas.reset();
        PluginVDJ& m = m_b->palcoral();
        // Depends only on whether a deck plays. Without a window list it is still true, and the
        // failure shows up only as a note after the attempt.
        QCOMPARE(m.puedeCerrarVDJ(), !sonando);
        m.cerrarVDJ();
        if (sonando) {
            QVERIFY(m_ventanas->cierres.isEmpty());
            QCOMPARE(nota(), std::optional("Algo está sonando en VirtualDJ: ciérralo tú cuando termine."_q));
        } else {
            QCOMPARE(m_ventanas->cierres, hayLista ? (QList<quint32>{7, 9}) : QList<quint32>());
            QVERIFY(lineas().contains("cerrar VirtualDJ (nada sonando)"_q));
            QCOMPARE(nota(), hayLista ? std::nullopt : std::optional("No puedo cerrar VirtualDJ desde aquí: ciérralo tú."_q));
        }
    }

    void cerrarVDJSinPuente()
    {
        // The process runs but the bridge was never started, so whether a deck is playing is
        // unknown; the manager treats that as a reason not to close it.
        m_b->vdj.procesos.simular(PuenteVDJ::bundle, true);
        QVERIFY(!m_b->palcoral().puedeCerrarVDJ());
        m_b->palcoral().cerrarVDJ();
        QVERIFY(m_ventanas->cierres.isEmpty());
        QVERIFY(nota().has_value());
    }

    // --- Removing ----------------------------------------------------------------------------------

    void desinstala_data()
    {
        QTest::addColumn<int>("cual");
        QTest::addColumn<bool>("vdjAbierto");
        QTest::newRow("cabina, VirtualDJ abierto") << 0 << true;
        QTest::newRow("cabina, VirtualDJ cerrado") << 0 << false;
        QTest::newRow("motor") << 1 << false;
    }
    void desinstala()
    {
        QFETCH(int, cual);
        QFETCH(bool, vdjAbierto);
        const QString fuentes = casaPrueba() + "/Plugins64/OnlineSources/"_q;
        // Another maker's bundle in the same folder, which must be neither listed nor removed.
        const QString ajeno = fuentes + "OtroPlugin.bundle/Contents/Info.plist"_q;
        prueba::escribir(ajeno, "ajeno");
        // The booth's bundles are spread over three folders, one of them under PluginsMac. For the
        // engine only two of its three bundles are present, so the listing must report what exists
        // and not a fixed set.
        const QStringList suyos = cual == 0
                                      ? QStringList{fuentes + "Vireluna.bundle"_q, fuentes + "VRLN Extra.bundle"_q,
                                                    casaPrueba() + "/Plugins64/AutoStart/Vireluna-Arranque.bundle"_q,
                                                    casaPrueba() + "/PluginsMac/OnlineSources/Vireluna.bundle"_q}
                                      : QStringList{fuentes + "Fonarium.bundle"_q, fuentes + "Corivox.bundle"_q};
        for (const QString& s : suyos)
            prueba::escribir(s + "/Contents/Info.plist"_q, prueba::infoPlist("1.3.1"_q));
        prueba::escribir(PluginVDJ::reciboZenobra(), "recibo");
        if (vdjAbierto) {
            abrirVDJ("1.3.1"_q);
            m_ventanas->deVDJ = {4242};
            m_ventanas->ventanas = QList{VentanasFalsas::ventana(3, {0, 0, 10, 10}, 4242)};
        }
        PluginVDJ& m = manager(cual);
        QVERIFY(m.hayArchivos());
        QStringList esperados = suyos;
        QStringList hallados = m.archivos();
        esperados.sort();
        hallados.sort();
        QCOMPARE(hallados, esperados);

        QStringList preguntas;
        // The two texts arrive as functions and are called before the first suspension. The answer
        // comes on a later turn of the event loop, so the removal really has to wait for it.
        m.ponerConfirmacion([&preguntas](PluginVDJ::Texto mensaje, PluginVDJ::Texto informativo) -> QCoro::Task<bool> {
            preguntas << mensaje() << informativo();
            // The member reads while the event loop runs.
            QTimer t;
            t.setSingleShot(true);
            t.start(0);
            co_await t;
            co_return true;
        });
        // The task runs up to its first wait and is kept, because the test looks at the state
        // halfway before letting it finish.
        auto tarea = m.desinstalar();
        QTRY_COMPARE(preguntas.size(), 2);
        QCOMPARE(preguntas[0], "¿Desinstalar "_q + m.nombre() + u'?');
        QCOMPARE(preguntas[1].contains("(se cierra VirtualDJ)"_q), vdjAbierto);
        // Waits until the start of the removal is the newest log line: the question has been
        // answered and the close requests have gone out, but the fake clock still holds the
        // deletion back.
        QTRY_VERIFY(lineas().endsWith(QString(cual == 0 ? ""_q : "[fonarium/cinarium] "_q) + "desinstalar: empieza"_q));
        QCOMPARE(m_ventanas->cierres, vdjAbierto ? QList<quint32>{3} : QList<quint32>{});
        // VirtualDJ is given its 2 s to quit before anything goes.
        QVERIFY(QFileInfo::exists(suyos.first()));
        // Only the clock is moved, by exactly the grace period; the task is then run to its end.
        m_reloj->avanzar(2s);
        QVERIFY(prueba::terminar(std::move(tarea)));
        for (const QString& s : suyos)
            QVERIFY2(!QFileInfo::exists(s), qPrintable(s));
        QVERIFY(QFileInfo::exists(ajeno));
        QVERIFY(!m.hayArchivos());
        QCOMPARE(nota(), std::optional("Listo: "_q + m.nombre() + " quedó desinstalado."_q));
        // The engine plugin's receipt is not touched.
        QCOMPARE(prueba::leer(PluginVDJ::reciboZenobra()), QByteArray("recibo"));
    }

    void desinstalarConDeckSonando()
    {
        prueba::escribir(casaPrueba() + "/Plugins64/OnlineSources/Vireluna.bundle/Contents/Info.plist"_q, prueba::infoPlist("1.3.1"_q));
        abrirVDJ("1.3.1"_q, true);
        PluginVDJ& m = m_b->palcoral();
        int preguntas = 0;
        m.ponerConfirmacion([&preguntas](PluginVDJ::Texto, PluginVDJ::Texto) -> QCoro::Task<bool> {
            ++preguntas;
            co_return true;
        });
        QVERIFY(prueba::terminar(m.desinstalar()));
        // With a deck playing the removal ends before the question, so the user is not asked to
        // confirm something that would be refused anyway.
        QCOMPARE(preguntas, 0);
        QCOMPARE(nota(), std::optional("Algo está sonando en VirtualDJ: desinstala cuando termines."_q));
        QVERIFY(m.hayArchivos());
    }

    // While the package downloads (or is checked or placed) neither a removal nor a second install starts.
    void ocupadoNoDesinstala()
    {
        prueba::escribir(casaPrueba() + "/Plugins64/OnlineSources/Vireluna.bundle/Contents/Info.plist"_q, prueba::infoPlist("1.2.0"_q));
        const QByteArray paquete = paquetePalcoral();
        // Held after 1000 bytes of a package of some three million, so the manager is certainly
        // still downloading when the removal and the second install are tried.
        servir(kRutaPalcoral, paquete, {.pausarEn = 1000});
        servir(kRutaPalcoral + ".sig"_q, m_firmante->firmar(paquete));
        PluginVDJ& m = m_b->palcoral();
        int preguntas = 0;
        m.ponerConfirmacion([&preguntas](PluginVDJ::Texto, PluginVDJ::Texto) -> QCoro::Task<bool> {
            ++preguntas;
            co_return true;
        });
        QSignalSpy pausa(&m_servidor, &ServidorBajadas::pausado);
        m.instalar();
        QVERIFY(pausa.wait(prueba::kPlazoCuelgue));
        QVERIFY(m.ocupado());
        // The removal finishes at once with no question asked, and the install that was under way
        // goes on to "listo" once the server lets go.
        QVERIFY(prueba::terminar(m.desinstalar()));
        QCOMPARE(preguntas, 0);
        m.instalar();
        m_servidor.soltar();
        esperarFin(m);
        QCOMPARE(m.paso().tipo, Paso::Tipo::listo);
        // The second install added no request, and the refused calls did not make the first one
        // start over.
        QCOMPARE(pedidos(kRutaPalcoral), 1);
    }
};

// The moc output is included after it because the Q_OBJECT class is declared in this source file
// and not in a header.
VRLN_TEST_MAIN(TstInstalarPlugin)
#include "tst_instalarplugin.moc"
