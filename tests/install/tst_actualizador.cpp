/*
 * Drives the updater from check to replaced program file against a fake HTTP service, and asserts
 * that it either leaves a verified version ready or refuses and keeps the installed file as it
 * was. The service's routes answer with whatever the manifest, archive and signature fields hold
 * at that moment, so a case fills those fields first and only then asks for a check. Each case
 * gets a fresh home, clock, key and updater. The updater's surroundings are replaced by hooks that
 * record starts and quits and can stop an install at a chosen step. Cases about installing first
 * go through preparar(), which leaves version 1.3 ready over the running 1.2.
 */
#include "app/avisos.h"
#include "app/delegado.h"
#include "app/servicio.h"
#include "catalogue/descargas.h"
#include "install/actualizador.h"
#include "install/vistas/avisoactualizacion.h"
#include "platform/instancia.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/esperar.h"
#include "support/nucleo_prueba.h"
#include "support/paquete_plugin.h"
#include "support/reloj_falso.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using prueba::EntradaZip;
using Etapa = Actualizador::Etapa;

namespace {

// Decodes as UTF-8, so the accented texts below compare equal to what the app shows. The compiler
// passes the length in bytes, not in characters.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// The updater asks for this path by itself; the archive's path reaches it only through the
// manifest's "zip" address.
const QString kManifiesto = "/miembros/wp-content/uploads/vdj/app-mac.json"_q;
const QString kZip = "/miembros/wp-content/uploads/vdj/Vireluna-linux.zip"_q;
// No manifest field names the signature: it has to be found by adding ".sig" to the archive's
// address.
const QString kFirma = kZip + ".sig"_q;
// The same note serves every refusal that comes after a usable manifest has announced 1.3, whether
// the signature, the archive's paths or its contents are at fault.
const QString kNoBajo = "Hay versión 1.3 pero no se pudo bajar bien. Lo intento otra vez más tarde."_q;

// The new program: a script, so that starting it shows what it was started with.
QByteArray programaNuevo(const QString& marca)
{
    // Running it writes the variable's value to the marker file, with the newline that echo adds.
    // The path sits between single quotes, so it must not contain one.
    return "#!/bin/sh\necho \"$VRLN_ESPERAR_A\" > '"_q.toUtf8() + marca.toUtf8() + "'\n"_q.toUtf8();
}

// The version and edition the archive states about itself, apart from what the manifest says. The
// default edition is the one entorno() expects.
QByteArray infoJson(const QString& version, const QString& edicion = "vireluna"_q)
{
    return QJsonDocument(QJsonObject{{"CFBundleShortVersionString"_q, version}, {"VRLNProducto"_q, edicion}})
        .toJson(QJsonDocument::Compact);
}

// A file that is missing or cannot be opened reads as empty, so a comparison with known contents
// fails instead of needing its own check.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the missing parent folders and replaces earlier contents. A short write counts as a
// failure.
bool escribir(const QString& ruta, const QByteArray& datos)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

// What the archive of a case holds.
enum class Archivo { bueno, escapa, sinPrograma, otraEdicion, vieja, masNueva, enlace };
// How it is signed.
enum class Firma { buena, ninguna, mala, otraClave };

} // namespace

// Lets these enums travel through the data tables' addColumn and QFETCH. The macro specialises a
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Archivo)
Q_DECLARE_METATYPE(Firma)
Q_DECLARE_METATYPE(Etapa)

// The update check, the signed download and putting the new program file in place, against the
// fake service on this machine, a key made here, and a stand-in program file in the temporary home.
class TstActualizador : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Each of these leans on ones above it: the updater is built over the downloads, and those
    // over the core's notices. init() fills them in this order and cleanup() empties them in
    // reverse.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<NucleoPrueba> m_nucleo;
    std::unique_ptr<Descargas> m_descargas;
    std::unique_ptr<prueba::Firmante> m_firmante;
    std::unique_ptr<Actualizador> m_act;
    // Read anew at each request, so a change made in the middle of a case counts from the next
    // request on.
    RespuestaFalsa m_manifiesto;
    RespuestaFalsa m_zip;
    RespuestaFalsa m_firma;
    // Starts asked for (program, pid) and quits.
    QList<QPair<QString, qint64>> m_lanzados;
    int m_salidas = 0;
    // Asked before each install step; false makes that step fail. Left empty, every step goes
    // ahead.
    std::function<bool(Etapa)> m_antesDe;

    QString programa() const { return m_hogar->en("bin/vireluna"_q); }
    // Exists only if the new program was really run, since the script itself writes it.
    QString marca() const { return m_hogar->en("arrancado"_q); }
    // Counts since init(), which makes the service forget the requests of the case before.
    int pedidas(const QString& ruta) const { return int(m_servicio.recibidasEn(ruta).size()); }
    std::optional<QString> nota() const { return m_nucleo->avisos.nota(); }

    // The surroundings of a running 1.2. With seActualiza false the program path is empty, which
    // stands for a copy that cannot replace itself. The only accepted key is this case's own, so
    // an archive signed by another one must be refused.
    Actualizador::Entorno entorno(bool seActualiza = true)
    {
        Actualizador::Entorno e(*m_descargas);
        e.actual = "1.2"_q;
        e.edicion = "vireluna"_q;
        e.programa = seActualiza ? programa() : QString();
        e.claves = {QByteArray::fromBase64(m_firmante->publica().toLatin1())};
        // Looks at m_antesDe when called, not when built, so a case can set or clear it after the
        // updater exists.
        e.antesDe = [this](Etapa etapa) { return !m_antesDe || m_antesDe(etapa); };
        // Reports a successful start without starting anything; the case then reads which program
        // and which pid were passed.
        e.lanzar = [this](const QString& p, qint64 pid) {
            m_lanzados.append({p, pid});
            return true;
        };
        e.salir = [this] { ++m_salidas; };
        return e;
    }
    void manifiesto(const QJsonObject& m) { m_manifiesto = RespuestaFalsa::json(m); }
    // A manifest with every field the updater uses. Its default 1.3 is newer than the 1.2 that
    // entorno() runs. The zip points at the fake service, while the dmg is the address handed to
    // the browser.
    QJsonObject nuevo(const QString& version = "1.3"_q) const
    {
        return {{"version"_q, version},
                {"zip"_q, m_servicio.url(kZip).toString()},
                {"dmg"_q, QString("https://vireluna.com/Vireluna-"_q + version + ".dmg"_q)},
                {"notas"_q, "Arreglos del karaoke"_q}};
    }
    // Each kind differs from the good archive in one thing only, so a refusal can be put down to
    // it. Mode 0100755 is a regular executable file; 0120777 is a symbolic link, whose data is its
    // target, here /bin/sh.
    QList<EntradaZip> entradas(Archivo a) const
    {
        const QByteArray prog = programaNuevo(marca());
        switch (a) {
        case Archivo::bueno:
            return {{"Info.json"_q, infoJson("1.3"_q)}, {"vireluna"_q, prog, 0100755}};
        case Archivo::escapa:
            return {{"Info.json"_q, infoJson("1.3"_q)}, {"vireluna"_q, prog, 0100755}, {"../fuera"_q, "x"}};
        case Archivo::sinPrograma:
            return {{"Info.json"_q, infoJson("1.3"_q)}, {"otra/vireluna"_q, prog, 0100755}};
        case Archivo::otraEdicion:
            return {{"Info.json"_q, infoJson("1.3"_q, "ostrial"_q)}, {"vireluna"_q, prog, 0100755}};
        case Archivo::vieja:
            return {{"Info.json"_q, infoJson("1.1"_q)}, {"vireluna"_q, prog, 0100755}};
        case Archivo::masNueva:
            return {{"Info.json"_q, infoJson("1.4"_q)}, {"vireluna"_q, prog, 0100755}};
        case Archivo::enlace:
            return {{"Info.json"_q, infoJson("1.3"_q)}, {"vireluna"_q, "/bin/sh", 0120777}};
        }
        return {};
    }
    // Archive and signature come from the same bytes, so they match unless the case asks for a
    // mismatch.
    void publicar(Archivo a = Archivo::bueno, Firma f = Firma::buena)
    {
        const QByteArray zip = prueba::hacerZip(entradas(a));
        m_zip = RespuestaFalsa::crudo(zip);
        m_zip.tipo = "application/zip";
        switch (f) {
        case Firma::buena:
            m_firma = RespuestaFalsa::crudo(m_firmante->firmar(zip));
            break;
        case Firma::ninguna:
            m_firma = RespuestaFalsa::crudo("no", 404);
            break;
        case Firma::mala:
            // The right key over other contents: the signature is well formed, but it covers the
            // archive plus one byte.
            m_firma = RespuestaFalsa::crudo(m_firmante->firmar(zip + "x"));
            break;
        case Firma::otraClave:
            // The right contents under the wrong key: this temporary signer's public key is not
            // among the updater's accepted ones.
            m_firma = RespuestaFalsa::crudo(prueba::Firmante().firmar(zip));
            break;
        }
    }
    // A ready update: found, downloaded and verified.
    void preparar()
    {
        // Uses the automatic form of the check, so no note is left behind for the case that
        // follows to trip over.
        manifiesto(nuevo());
        publicar();
        QVERIFY(prueba::terminar(m_act->revisar(false)));
        QCOMPARE(m_act->versionLista(), std::optional("1.3"_q));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        // Registered once for the whole run. The lambdas return the fields' current values, which
        // is how later cases change the answers without touching the routes.
        m_servicio.ruta("GET"_q, kManifiesto, [this](const PeticionRecibida&) { return m_manifiesto; });
        m_servicio.ruta("GET"_q, kZip, [this](const PeticionRecibida&) { return m_zip; });
        m_servicio.ruta("GET"_q, kFirma, [this](const PeticionRecibida&) { return m_firma; });
    }

    void init()
    {
        // The home comes first because the program file lives in it, and the updater last because
        // entorno() reads the home, the downloads and the signer.
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_nucleo = std::make_unique<NucleoPrueba>();
        m_descargas = std::make_unique<Descargas>(m_nucleo->avisos);
        m_firmante = std::make_unique<prueba::Firmante>();
        // Until a case publishes something, all three addresses answer 404, so no update can be
        // found by accident.
        m_manifiesto = RespuestaFalsa::crudo("no", 404);
        m_zip = m_firma = RespuestaFalsa::crudo("no", 404);
        m_lanzados.clear();
        m_salidas = 0;
        m_antesDe = {};
        m_servicio.olvidarRecibidas();
        // Known contents for the installed program: "viejo" still there at the end means that
        // nothing replaced it.
        QVERIFY(escribir(programa(), "viejo"));
        m_act = std::make_unique<Actualizador>(entorno());
    }
    void cleanup()
    {
        // Waits until the four server turns are free again, so that no request of this case is
        // still using one when the objects below go away.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_act.reset();
        m_firmante.reset();
        m_descargas.reset();
        m_nucleo.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // One look at start and one every six hours, each with the time so that no cache answers.
    void alArrancarYCadaSeisHoras()
    {
        // The manifest stays at 404 here: the case is about when requests go out, and failed
        // automatic checks must leave no note.
        m_act->arrancar();
        QTRY_COMPARE(pedidas(kManifiesto), 1);
        const PeticionRecibida p = m_servicio.ultima(kManifiesto);
        QCOMPARE(p.metodo, "GET"_q);
        QCOMPARE(p.consulta.toString(), "t="_q + QString::number(m_reloj->ahora().toSecsSinceEpoch()));
        QTRY_VERIFY(!m_act->revisando());
        // One second short of the interval. The real 50 ms wait gives a request sent too early
        // time to arrive before the count is read; the last second then has to bring the second
        // one.
        m_reloj->avanzar(Actualizador::kCadaRevision - 1s);
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(kManifiesto), 1);
        m_reloj->avanzar(1s);
        QTRY_COMPARE(pedidas(kManifiesto), 2);
        // A second start adds no second timer.
        m_act->arrancar();
        QTRY_VERIFY(!m_act->revisando());
        // One whole interval must add exactly one request, from 2 to 3. A second timer would make
        // it 4, which the wait below would let show.
        m_reloj->avanzar(Actualizador::kCadaRevision);
        QTRY_COMPARE(pedidas(kManifiesto), 3);
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(kManifiesto), 3);
        QVERIFY(!nota());
    }

    void ostrialNuncaRevisa()
    {
        // A newer version is on offer, yet neither the start, the timer nor a direct check asks
        // the service for it. Only the manual search answers, with a note and still without a
        // request.
        Actualizador::Entorno e = entorno();
        e.ostrial = true;
        m_act = std::make_unique<Actualizador>(e);
        manifiesto(nuevo());
        m_act->arrancar();
        m_reloj->avanzar(Actualizador::kCadaRevision);
        QVERIFY(prueba::terminar(m_act->revisar(false)));
        QCOMPARE(pedidas(kManifiesto), 0);
        QVERIFY(!nota());
        m_act->buscar();
        QCOMPARE(nota(), std::optional("Esta app todavía no se actualiza sola: es una versión de prueba."_q));
        QCOMPARE(pedidas(kManifiesto), 0);
    }

    // In the expected columns, an empty "lista" means no version ends up ready and an empty
    // "notaEsperada" means no note. "bajadas" counts the requests for the archive, which shows how
    // far the check got before it stopped.
    void manifiestos_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<Archivo>("archivo");
        QTest::addColumn<Firma>("firma");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("notaEsperada");
        QTest::addColumn<int>("bajadas");

        const QString alDia = "Estás al día: versión 1.2."_q;
        const QString noPude = "No pude revisar si hay versión nueva. Prueba más tarde."_q;
        const auto json = [](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
        QJsonObject sinZip = nuevo();
        sinZip.remove("zip"_q);
        QJsonObject zipMalo = nuevo();
        zipMalo.insert("zip"_q, "no es una dirección"_q);
        QJsonObject zipNumero = nuevo();
        zipNumero.insert("zip"_q, 3);
        // The version equals the running one, so the odd "plugins" value is the only thing that
        // could upset the reading. The answer must still be "up to date".
        QJsonObject pluginsRaros = nuevo("1.2"_q);
        pluginsRaros.insert("plugins"_q, QJsonObject{{"palcoral"_q, 7}});

        QTest::newRow("igual") << json(nuevo("1.2"_q)) << Archivo::bueno << Firma::buena << QString() << alDia << 0;
        // A missing last part counts as zero: 1.2.0 equals 1.2 and is not an update.
        QTest::newRow("1.2.0 contra 1.2") << json(nuevo("1.2.0"_q)) << Archivo::bueno << Firma::buena << QString() << alDia << 0;
        QTest::newRow("más vieja") << json(nuevo("1.1.9"_q)) << Archivo::bueno << Firma::buena << QString() << alDia << 0;
        QTest::newRow("plugins con un número") << json(pluginsRaros) << Archivo::bueno << Firma::buena << QString() << alDia << 0;
        // From here to the unreadable body, the manifest itself cannot be used, so the note says
        // the check failed and not that a download did.
        QTest::newRow("sin zip") << json(sinZip) << Archivo::bueno << Firma::buena << QString() << noPude << 0;
        QTest::newRow("zip que no es dirección") << json(zipMalo) << Archivo::bueno << Firma::buena << QString() << noPude << 0;
        QTest::newRow("zip que no es texto") << json(zipNumero) << Archivo::bueno << Firma::buena << QString() << noPude << 0;
        QTest::newRow("ilegible") << QByteArray("<html>") << Archivo::bueno << Firma::buena << QString() << noPude << 0;
        QTest::newRow("nueva y buena") << json(nuevo()) << Archivo::bueno << Firma::buena << "1.3"_q << QString() << 1;
        // The archive's own version is the one announced.
        QTest::newRow("el archivo trae otra más nueva") << json(nuevo()) << Archivo::masNueva << Firma::buena << "1.4"_q << QString() << 1;
        // The signature comes first: without it the archive is never fetched.
        QTest::newRow("sin firma") << json(nuevo()) << Archivo::bueno << Firma::ninguna << QString() << kNoBajo << 0;
        // A signature can only be judged against the archive it covers, so these two rows do fetch
        // it once and refuse it afterwards.
        QTest::newRow("firma mala") << json(nuevo()) << Archivo::bueno << Firma::mala << QString() << kNoBajo << 1;
        QTest::newRow("firma de otra clave") << json(nuevo()) << Archivo::bueno << Firma::otraClave << QString() << kNoBajo << 1;
        // From here on the signature is valid, so the refusal has to come from what the archive
        // holds.
        QTest::newRow("entrada que se escapa") << json(nuevo()) << Archivo::escapa << Firma::buena << QString() << kNoBajo << 1;
        QTest::newRow("el programa es un enlace") << json(nuevo()) << Archivo::enlace << Firma::buena << QString() << kNoBajo << 1;
        QTest::newRow("sin programa") << json(nuevo()) << Archivo::sinPrograma << Firma::buena << QString() << kNoBajo << 1;
        QTest::newRow("otra edición") << json(nuevo()) << Archivo::otraEdicion << Firma::buena << QString() << kNoBajo << 1;
        // A manifest cannot push an older signed build.
        QTest::newRow("archivo más viejo que la que corre") << json(nuevo()) << Archivo::vieja << Firma::buena << QString() << kNoBajo << 1;
    }
    // Runs each row twice where nothing becomes ready: first as a manual check, whose outcome is
    // told, then as an automatic one, which must stay silent.
    void manifiestos()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(Archivo, archivo);
        QFETCH(Firma, firma);
        QFETCH(QString, lista);
        QFETCH(QString, notaEsperada);
        QFETCH(int, bajadas);
        m_manifiesto = RespuestaFalsa::crudo(cuerpo);
        publicar(archivo, firma);
        QSignalSpy cambios(m_act.get(), &Actualizador::cambiado);
        QVERIFY(prueba::terminar(m_act->revisar(true)));
        QCOMPARE(pedidas(kManifiesto), 1);
        // Zero when the check ended at the manifest or at the missing signature, one when the
        // archive was fetched.
        QCOMPARE(pedidas(kZip), bajadas);
        QVERIFY(!m_act->revisando());
        QCOMPARE(m_act->versionLista(), lista.isEmpty() ? std::nullopt : std::optional(lista));
        QCOMPARE(m_act->lista(), !lista.isEmpty());
        QCOMPARE(nota(), notaEsperada.isEmpty() ? std::nullopt : std::optional(notaEsperada));
        QCOMPARE(m_act->appNueva().has_value(), !lista.isEmpty());
        QVERIFY(!m_act->sinPermiso());
        if (!lista.isEmpty()) {
            QCOMPARE(m_act->notas(), "Arreglos del karaoke"_q);
            QCOMPARE(m_act->dmg(), QUrl("https://vireluna.com/Vireluna-1.3.dmg"_q));
            // The unpacked file must match the packed script byte for byte, and sit directly in
            // the update folder's "nueva".
            QCOMPARE(leer(*m_act->appNueva()), programaNuevo(marca()));
            QCOMPARE(QFileInfo(*m_act->appNueva()).absolutePath(), Actualizador::carpeta() + "/nueva"_q);
        }
        // Nothing escaped the update folder, and the program file was not touched.
        QVERIFY(!QFileInfo::exists(Actualizador::carpeta() + "/fuera"_q));
        QCOMPARE(leer(programa()), QByteArray("viejo"));
        QVERIFY(cambios.count() >= 2);
        // The same check, automatic: nothing is told.
        if (lista.isEmpty()) {
            // Clears the manual check's note first; otherwise it would still be there and hide
            // whether the automatic check wrote one.
            m_nucleo->avisos.setNota(std::nullopt);
            QVERIFY(prueba::terminar(m_act->revisar(false)));
            QVERIFY(!nota());
        }
    }

    // Once ready, a manual check tells so and asks for nothing; an automatic one does nothing.
    void listaYAMano()
    {
        preparar();
        // Taken after preparar(), which already made one check, so the comparison below counts
        // only what the later calls ask for.
        const int manifiestos = pedidas(kManifiesto);
        QVERIFY(prueba::terminar(m_act->revisar(false)));
        QVERIFY(!nota());
        m_act->buscar();
        QCOMPARE(nota(), std::optional("La versión 1.3 ya está lista: reinicia para ponerla."_q));
        QCOMPARE(pedidas(kManifiesto), manifiestos);
        QCOMPARE(pedidas(kZip), 1);
    }

    // Quitting puts the new file in place, executable, and starts nothing.
    void alCerrar()
    {
        preparar();
        // The quit order as the updates' part connects it.
        Delegado delegado;
        // alTerminar() then reaches instalar(false) through the delegate's install step, as a real
        // quit does, and not by a direct call.
        delegado.actualizaciones.conectar(m_act.get());
        delegado.conectar(Delegado::Paso::instalarActualizacion, [this] { m_act->instalar(false); });
        delegado.alTerminar();
        QCOMPARE(leer(programa()), programaNuevo(marca()));
        QVERIFY(QFileInfo(programa()).isExecutable());
        QVERIFY(m_act->yaInstalando());
        QVERIFY(m_lanzados.isEmpty());
        QCOMPARE(m_salidas, 0);
        // Hidden files are listed too, so a temporary copy left beside the program would show up
        // here.
        QCOMPARE(QDir(m_hogar->en("bin"_q)).entryList(QDir::Files | QDir::Hidden), QStringList{"vireluna"_q});
        // Done once: the quit's own call after the banner's does nothing more.
        m_act->instalar(false);
        QVERIFY(m_lanzados.isEmpty());
    }

    // Uninstalling gives the update up: the quit brings back no program file, and the banner's
    // restart puts none in place either.
    void renunciarAlDesinstalar()
    {
        preparar();
        QVERIFY(m_act->lista());
        // Drops the ready version at once. The two calls that follow, at quit and from the restart
        // button, then find nothing to install.
        m_act->renunciar();
        QVERIFY(!m_act->lista());
        Delegado delegado;
        delegado.actualizaciones.conectar(m_act.get());
        delegado.conectar(Delegado::Paso::instalarActualizacion, [this] { m_act->instalar(false); });
        delegado.alTerminar();
        m_act->instalar(true);
        QCOMPARE(leer(programa()), QByteArray("viejo"));
        QVERIFY(!m_act->yaInstalando());
        QVERIFY(m_lanzados.isEmpty());
        QCOMPARE(m_salidas, 0);
    }

    // Nothing to put in place: neither caller does anything.
    void nadaListo()
    {
        m_act->instalar(false);
        m_act->instalar(true);
        QCOMPARE(leer(programa()), QByteArray("viejo"));
        QVERIFY(!m_act->yaInstalando());
        QVERIFY(m_lanzados.isEmpty());
        QCOMPARE(m_salidas, 0);
    }

    // One row for each step of the replacement that the hook can stop.
    void fallaEnUnaEtapa_data()
    {
        QTest::addColumn<Etapa>("etapa");
        QTest::newRow("copiar") << Etapa::copiar;
        QTest::newRow("permisos") << Etapa::permisos;
        QTest::newRow("sincronizar") << Etapa::sincronizar;
        QTest::newRow("renombrar") << Etapa::renombrar;
    }
    // A failure at any step leaves the old file as it was, deletes nothing and restarts nothing.
    void fallaEnUnaEtapa()
    {
        QFETCH(Etapa, etapa);
        preparar();
        const QString nueva = *m_act->appNueva();
        QList<Etapa> vistas;
        // Says yes to every step but the row's own. In the "permisos" row the hook returns false
        // at permisos, and that must be the last step seen: nothing may go on after a failure.
        m_antesDe = [&vistas, etapa](Etapa e) {
            vistas << e;
            return e != etapa;
        };
        m_act->instalar(true);
        // The restart is allowed to finish after the call returns, so its end is waited for.
        QTRY_VERIFY(!m_act->yaInstalando());
        QCOMPARE(vistas.last(), etapa);
        QCOMPARE(leer(programa()), QByteArray("viejo"));
        QCOMPARE(QDir(m_hogar->en("bin"_q)).entryList(QDir::Files | QDir::Hidden), QStringList{"vireluna"_q});
        // The downloaded file has to survive the failure, because the later attempts install from
        // it.
        QCOMPARE(leer(nueva), programaNuevo(marca()));
        QVERIFY(m_lanzados.isEmpty());
        QCOMPARE(m_salidas, 0);
        QCOMPARE(m_nucleo->avisos.aviso(),
                 std::optional("No se pudo poner la versión 1.3. Sigues con esta; prueba otra vez más tarde."_q));
        // At quit it is tried again; with the step failing again the old file still stands.
        m_act->instalar(false);
        QCOMPARE(leer(programa()), QByteArray("viejo"));
        // With the hook cleared, the same download goes in without another check, which shows that
        // the failed attempts spoiled nothing.
        m_antesDe = {};
        m_act->instalar(false);
        QCOMPARE(leer(programa()), programaNuevo(marca()));
    }

    // A place that fails for root too: the program's folder is a file.
    void carpetaQueEsArchivo()
    {
        QVERIFY(escribir(m_hogar->en("archivo"_q), "x"));
        const QString nuevo = m_hogar->en("nuevo"_q);
        QVERIFY(escribir(nuevo, "nuevo"));
        // An error text means failure and an empty optional success. "archivo" is a regular file,
        // so no path below it can be created whatever the user's rights, and both files must keep
        // their contents.
        const std::optional<QString> error = Actualizador::reemplazar(nuevo, m_hogar->en("archivo/vireluna"_q));
        QVERIFY(error);
        QCOMPARE(leer(m_hogar->en("archivo"_q)), QByteArray("x"));
        QCOMPARE(leer(nuevo), QByteArray("nuevo"));
    }

    // Two quick presses: one install, one start of the new copy, one quit.
    void dosPulsaciones()
    {
        preparar();
        m_act->instalar(true);
        m_act->instalar(true);
        QTRY_COMPARE(m_salidas, 1);
        // The comparison above passes at the first quit it sees; this wait leaves time for a
        // second one to appear.
        QTest::qWait(50);
        QTRY_COMPARE(m_salidas, 1);
        QCOMPARE(m_lanzados.size(), 1);
        QCOMPARE(m_lanzados.first().first, programa());
        // The pid handed over is this process's own, the run that the new copy has to outwait.
        QCOMPARE(m_lanzados.first().second, QCoreApplication::applicationPid());
        QCOMPARE(leer(programa()), programaNuevo(marca()));
        // The quit that follows installs nothing more.
        m_act->instalar(false);
        QCOMPARE(m_lanzados.size(), 1);
    }

    // The program's own start of the new copy: told which run to wait for.
    void arrancaLaCopiaNueva()
    {
        preparar();
        m_act->instalar(false);
        // The program's real surroundings, in place of the recording hooks: its lanzar truly
        // starts the script that the install has just put in place.
        Actualizador::Entorno e = Actualizador::Entorno::delPrograma(*m_descargas);
        QVERIFY(e.lanzar);
        // 4242 is only a value to follow: it goes out through the child's environment, and the
        // script writes it to the marker as "4242" and a newline.
        QVERIFY(e.lanzar(programa(), 4242));
        QTRY_COMPARE(leer(marca()), QByteArray("4242\n"));
    }

    // The new copy waits for the run it replaces to end, and gives up waiting at the bound.
    void esperaAlQueSeVa()
    {
        // Timed from before the start: the process cannot end sooner than its sleep.
        QElapsedTimer reloj;
        reloj.start();
        QProcess corto;
        corto.start("sleep"_q, {"0.5"_q});
        QVERIFY(corto.waitForStarted());
        // The process sleeps half a second and the bound is ten, so the wait must succeed, and no
        // sooner than 500 ms after the clock started.
        QVERIFY(plataforma::InstanciaUnica::esperarFin(corto.processId(), 10s));
        QVERIFY(reloj.elapsed() >= 500);
        QVERIFY(corto.waitForFinished(prueba::kPlazoCuelgue));
        QProcess largo;
        largo.start("sleep"_q, {"30"_q});
        QVERIFY(largo.waitForStarted());
        reloj.restart();
        // Thirty seconds of sleep against a bound of 100 ms: the wait must give up. The ten-second
        // limit below is wide so that a slow machine passes, yet far below the whole sleep.
        QVERIFY(!plataforma::InstanciaUnica::esperarFin(largo.processId(), 100ms));
        QVERIFY(reloj.elapsed() < 10'000);
        largo.kill();
        QVERIFY(largo.waitForFinished(prueba::kPlazoCuelgue));

        // Started by an update: it takes over only once the run it replaces has gone, and does not
        // pass the wait on.
        reloj.restart();
        QProcess viejo;
        viejo.start("sleep"_q, {"0.5"_q});
        QVERIFY(viejo.waitForStarted());
        // Puts this process in the place of a freshly started copy. The pid in the instance's name
        // keeps it apart from other runs of the test.
        qputenv(plataforma::InstanciaUnica::kEsperarA, QByteArray::number(viejo.processId()));
        plataforma::InstanciaUnica instancia("vireluna-relevo-"_q + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(instancia.tomar());
        QVERIFY(reloj.elapsed() >= 500);
        // The variable must be gone after the takeover, since any process started later would
        // inherit it and wait for a pid that no longer matters.
        QVERIFY(qEnvironmentVariableIsEmpty(plataforma::InstanciaUnica::kEsperarA));
        QVERIFY(viejo.waitForFinished(prueba::kPlazoCuelgue));
    }

    // "navegador" says whether the desktop accepts an address, "abierta" whether one is handed to
    // it at all. They differ on purpose: without a browser the attempt is still made and recorded,
    // while an ftp address never gets that far.
    void sinPermiso_data()
    {
        QTest::addColumn<QString>("dmg");
        QTest::addColumn<bool>("navegador");
        QTest::addColumn<bool>("abierta");
        QTest::addColumn<QString>("fallo");
        QTest::newRow("https") << "https://vireluna.com/Vireluna-1.3.dmg"_q << true << true << QString();
        // No browser took the page: said, with the address to open by hand.
        QTest::newRow("sin navegador")
            << "https://vireluna.com/Vireluna-1.3.dmg"_q << false << true
            << "No se pudo abrir la página de la versión 1.3. Ábrela en tu navegador: https://vireluna.com/Vireluna-1.3.dmg"_q;
        // Whatever else the manifest names is opened by nobody, and that is said too.
        QTest::newRow("ftp") << "ftp://vireluna.com/Vireluna-1.3.dmg"_q << true << false
                             << "No se pudo abrir la página de la versión 1.3: el aviso no trae una dirección web."_q;
    }
    // A copy that never replaces itself downloads nothing; its notice names the version and opens the
    // download page, and says so when nothing opened.
    void sinPermiso()
    {
        QFETCH(QString, dmg);
        QFETCH(bool, navegador);
        QFETCH(bool, abierta);
        QFETCH(QString, fallo);
        EscritorioFalso escritorio;
        escritorio.sinNavegador = !navegador;
        // No program path, so the updater can only announce the version.
        m_act = std::make_unique<Actualizador>(entorno(false));
        QJsonObject m = nuevo();
        m.insert("dmg"_q, dmg);
        manifiesto(m);
        publicar();
        QVERIFY(prueba::terminar(m_act->revisar(true)));
        // Both files are published and valid, so these zeros show a choice not to download and not
        // a failure to.
        QCOMPARE(pedidas(kZip), 0);
        QCOMPARE(pedidas(kFirma), 0);
        QVERIFY(m_act->sinPermiso());
        QCOMPARE(m_act->versionLista(), std::optional("1.3"_q));
        QVERIFY(!nota());
        AvisoActualizacion aviso(*m_act);
        aviso.show();
        QVERIFY(QTest::qWaitForWindowExposed(&aviso));
        QCOMPARE(aviso.boton()->text(), "Versión 1.3 disponible"_q);
        QTest::mouseClick(aviso.boton(), Qt::LeftButton);
        QCOMPARE(nota(), fallo.isEmpty() ? std::nullopt : std::optional(fallo));
        // A second press must act like the first, so a web address is expected twice in the list,
        // even where no browser took it.
        QTest::mouseClick(aviso.boton(), Qt::LeftButton);
        const QList<QUrl> esperadas = abierta ? QList<QUrl>{QUrl(dmg), QUrl(dmg)} : QList<QUrl>();
        QCOMPARE(escritorio.abiertas, esperadas);
        QVERIFY(!m_act->yaInstalando());
        // Quitting installs and opens nothing.
        m_act->instalar(false);
        QCOMPARE(escritorio.abiertas.size(), abierta ? 2 : 0);
        QCOMPARE(leer(programa()), QByteArray("viejo"));
    }

    // A build that replaces itself, in a folder it cannot write: found at the press.
    void carpetaSinPermiso()
    {
        EscritorioFalso escritorio;
        Actualizador::Entorno e = entorno();
        // The program's folder is a regular file, so the replacement must fail. The check and
        // download still succeed, because the update is unpacked elsewhere.
        e.programa = m_hogar->en("archivo/vireluna"_q);
        QVERIFY(escribir(m_hogar->en("archivo"_q), "x"));
        m_act = std::make_unique<Actualizador>(e);
        preparar();
        AvisoActualizacion aviso(*m_act);
        QCOMPARE(aviso.boton()->text(), "Versión 1.3 lista · Reiniciar"_q);
        // A single press does it all: the install fails, the notice changes from restart to
        // download, and the page opens.
        aviso.boton()->click();
        QVERIFY(m_act->sinPermiso());
        QCOMPARE(aviso.boton()->text(), "Versión 1.3 disponible"_q);
        QCOMPARE(escritorio.abiertas, QList<QUrl>{QUrl("https://vireluna.com/Vireluna-1.3.dmg"_q)});
        QVERIFY(m_lanzados.isEmpty());
        QCOMPARE(m_salidas, 0);
    }

    // The notice, in a bar as the window's toolbar holds it: hidden until an update is ready, then
    // its two forms.
    void aviso()
    {
        QWidget barra;
        auto* fila = new QHBoxLayout(&barra);
        // The bar owns the notice and is itself local, so both are gone before cleanup() destroys
        // the updater they refer to.
        auto* aviso = new AvisoActualizacion(*m_act, &barra);
        fila->addStretch();
        fila->addWidget(aviso);
        barra.resize(360, 40);
        barra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&barra));
        // The bar is on screen, so being invisible here is the notice's own doing.
        QVERIFY(!aviso->isVisible());
        preparar();
        QVERIFY(aviso->isVisible());
        QCOMPARE(aviso->boton()->text(), "Versión 1.3 lista · Reiniciar"_q);
        QCOMPARE(aviso->boton()->toolTip(), "Arreglos del karaoke"_q);
        prueba::captura(barra, "avisoactualizacion_lista.png"_q);

        // Declared before its bar, so it outlives the notice that refers to it. It shares the
        // downloads but has no program path, which gives the notice its second form.
        Actualizador sinNotas(entorno(false));
        QJsonObject m = nuevo();
        m.remove("notas"_q);
        manifiesto(m);
        QVERIFY(prueba::terminar(sinNotas.revisar(false)));
        QWidget otraBarra;
        auto* otraFila = new QHBoxLayout(&otraBarra);
        auto* otro = new AvisoActualizacion(sinNotas, &otraBarra);
        otraFila->addStretch();
        otraFila->addWidget(otro);
        otraBarra.resize(360, 40);
        otraBarra.show();
        // The version was found before this notice existed, so it has to read the state when built
        // and not wait for a change.
        QVERIFY(otro->isVisible());
        QCOMPARE(otro->boton()->text(), "Versión 1.3 disponible"_q);
        // With no notes to show, the tooltip falls back to a text about the download page.
        QVERIFY(otro->boton()->toolTip().contains("página"_q));
        prueba::captura(otraBarra, "avisoactualizacion_sinpermiso.png"_q);
    }

    // The restart's notice when no notes came with the version.
    void avisoSinNotas()
    {
        // Same manifest without its notes, but with an updater that can install: the fallback
        // tooltip speaks of the restart, and of the install at closing, instead of the page.
        QJsonObject m = nuevo();
        m.remove("notas"_q);
        manifiesto(m);
        publicar();
        QVERIFY(prueba::terminar(m_act->revisar(false)));
        AvisoActualizacion aviso(*m_act);
        QCOMPARE(aviso.boton()->toolTip(), "Se reinicia en un par de segundos. Si no, se pone sola al cerrar la app."_q);
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
VRLN_TEST_MAIN(TstActualizador)
#include "tst_actualizador.moc"
