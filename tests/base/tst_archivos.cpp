#include "base/anotar.h"
#include "base/archivos.h"
#include "base/configcompartida.h"
#include "base/rutas.h"
#include "support/entorno.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray leer(const QString& ruta)
{
    return leerArchivo(ruta).value_or(QByteArray("<falta>"));
}

void escribir(const QString& ruta, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs `hacer` with file permissions checked for an ordinary user even when the tests run as root
// (root reads a file of mode 000): the file-system user of one thread alone is changed.
bool comoUsuarioComun(const std::function<bool()>& hacer)
{
    if (::geteuid() != 0)
        return hacer();
    bool r = false;
    std::unique_ptr<QThread> hilo(QThread::create([&] {
        ::setfsuid(65534);
        r = hacer();
    }));
    hilo->start();
    hilo->wait();
    return r;
}

} // namespace

class TstArchivos : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;

private Q_SLOTS:
    void init() { m_hogar = std::make_unique<HogarTemporal>(); }
    void cleanup() { m_hogar.reset(); }

    // A file past the bound is never read into memory, whatever its content.
    void leerConLimite_data()
    {
        QTest::addColumn<qint64>("tamano");
        QTest::addColumn<bool>("leido");
        QTest::newRow("vacío") << qint64(0) << true;
        QTest::newRow("justo el límite") << qint64(4096) << true;
        QTest::newRow("un byte de más") << qint64(4097) << false;
    }
    void leerConLimite()
    {
        QFETCH(qint64, tamano);
        QFETCH(bool, leido);
        const QString ruta = m_hogar->en(QStringLiteral("a.json"));
        escribir(ruta, QByteArray(tamano, 'x'));
        const auto bytes = leerArchivo(ruta, 4096);
        QCOMPARE(bytes.has_value(), leido);
        if (leido) {
            QCOMPARE(*bytes, QByteArray(tamano, 'x'));
            // What was read, not the bound, is what stays in memory.
            QVERIFY(bytes->capacity() <= tamano + 1);
        }
        // Nor does a small file under the usual bound hold more than itself.
        escribir(ruta, "{}");
        const auto pequeno = leerArchivo(ruta);
        QCOMPARE(pequeno, std::optional(QByteArray("{}")));
        QVERIFY(pequeno->capacity() < 4096);
    }

    // A file whose size the system does not tell is read to its end all the same, past the first
    // stretch of the buffer (the map of a Qt program runs to tens of kilobytes, the stack near its end).
    void sinTamanoSeLeeEntero()
    {
        QFile mapa(QStringLiteral("/proc/self/maps"));
        QVERIFY(mapa.open(QIODevice::ReadOnly));
        QCOMPARE(mapa.size(), 0);
        const auto bytes = leerArchivo(mapa.fileName());
        QVERIFY(bytes.has_value());
        QVERIFY2(bytes->size() > 16384, QByteArray::number(bytes->size()).constData());
        QVERIFY(bytes->contains("[stack]"));
        QVERIFY(bytes->endsWith('\n'));
        // And a bound below its size still stops it.
        QCOMPARE(leerArchivo(mapa.fileName(), 8192), std::nullopt);
    }

    // A device that never ends is read up to the bound, not until the memory is gone.
    void unDispositivoSinFinNoSeLeeEntero() { QCOMPARE(leerArchivo(QStringLiteral("/dev/zero"), 1 << 20), std::nullopt); }

    // A damaged file is kept beside it and said once per file: warnings said before anyone listens
    // wait for the listener.
    void unArchivoDanadoSeApartaYSeDiceUnaVez()
    {
        const QString uno = m_hogar->en(QStringLiteral("soporte/uno.json"));
        const QString dos = m_hogar->en(QStringLiteral("soporte/dos.json"));
        escribir(uno, "{roto");
        escribir(dos, "[roto");
        QVERIFY(apartarDanado(uno, QStringLiteral("tus playlists")));
        QStringList dichos;
        fijarDestinoDanado([&dichos](const QString& que, const QString& copia) { dichos << que + u'|' + copia; });
        QCOMPARE(dichos, QStringList{QStringLiteral("tus playlists|") + uno + QStringLiteral(".roto")});
        // Said again in the same run: kept again, not said again.
        escribir(uno, "{otra vez");
        QVERIFY(apartarDanado(uno, QStringLiteral("tus playlists")));
        QVERIFY(apartarDanado(dos, QStringLiteral("tus sets")));
        // From a worker thread the warning arrives on this one.
        QThread* hilo = QThread::create([&] { apartarDanado(m_hogar->en(QStringLiteral("soporte/tres.json")), QStringLiteral("nada")); });
        escribir(m_hogar->en(QStringLiteral("soporte/tres.json")), "x");
        hilo->start();
        hilo->wait();
        delete hilo;
        QTRY_COMPARE(dichos.size(), 3);
        fijarDestinoDanado({});
        QCOMPARE(dichos.at(1), QStringLiteral("tus sets|") + dos + QStringLiteral(".roto"));
        QCOMPARE(leer(uno + QStringLiteral(".roto")), QByteArray("{otra vez"));
        QCOMPARE(leer(dos + QStringLiteral(".roto")), QByteArray("[roto"));
        // The original stays for the next save to replace.
        QCOMPARE(leer(dos), QByteArray("[roto"));
    }

    // A damaged file reached through a link: the link goes aside whole and the next save writes a
    // file of ours in its place; the member's file it led to is not touched. A link to a file that
    // reads well is written through, as always.
    void enlaceDanadoSeApartaEntero()
    {
        const QString suyo = m_hogar->en(QStringLiteral("Documentos/suyo.txt"));
        const QString enlace = m_hogar->en(QStringLiteral("soporte/cola.json"));
        escribir(suyo, "{no es una cola");
        QDir().mkpath(QFileInfo(enlace).absolutePath());
        QVERIFY(QFile::link(suyo, enlace));
        QVERIFY(apartarDanado(enlace, QStringLiteral("la cola")));
        const QFileInfo copia(enlace + QStringLiteral(".roto"));
        QVERIFY(copia.isSymLink());
        QCOMPARE(copia.symLinkTarget(), suyo);
        QVERIFY(guardarArchivo(enlace, "[]"));
        QVERIFY(!QFileInfo(enlace).isSymLink());
        QCOMPARE(leer(enlace), QByteArray("[]"));
        QCOMPARE(leer(suyo), QByteArray("{no es una cola"));
    }
    void enlaceSanoSeSigue()
    {
        const QString suyo = m_hogar->en(QStringLiteral("Documentos/suyo.json"));
        const QString enlace = m_hogar->en(QStringLiteral("soporte/cola.json"));
        escribir(suyo, "[]");
        QDir().mkpath(QFileInfo(enlace).absolutePath());
        QVERIFY(QFile::link(suyo, enlace));
        QVERIFY(guardarArchivo(enlace, "[1]"));
        QVERIFY(QFileInfo(enlace).isSymLink());
        QCOMPARE(leer(suyo), QByteArray("[1]"));
    }

    // Lines logged before the action log opens are kept, with their moment, for it to write; the
    // damage of a state file read that early among them. At most kTempranasMaximo, the last place
    // saying how many more were lost. Once a destination is set, nothing more is kept.
    void anotacionesTempranasSeGuardan()
    {
        tomarAnotacionesTempranas();
        const QString uno = m_hogar->en(QStringLiteral("soporte/mis-sets.json"));
        escribir(uno, "[roto");
        QVERIFY(apartarDanado(uno, QStringLiteral("tus sets")));
        const QList<AnotacionTemprana> tempranas = tomarAnotacionesTempranas();
        QCOMPARE(tempranas.size(), 1);
        QCOMPARE(tempranas.first().texto,
                 QStringLiteral("Archivo dañado: ") + uno + QStringLiteral(" (tus sets); copia en ") + uno + QStringLiteral(".roto"));
        QVERIFY(tempranas.first().momento.isValid());
        QVERIFY(tomarAnotacionesTempranas().isEmpty());

        for (int i = 0; i < kTempranasMaximo + 50; ++i)
            anotar(QString::number(i));
        const QList<AnotacionTemprana> muchas = tomarAnotacionesTempranas();
        QCOMPARE(muchas.size(), kTempranasMaximo);
        QCOMPARE(muchas.at(kTempranasMaximo - 2).texto, QString::number(kTempranasMaximo - 2));
        QVERIFY2(muchas.last().texto.contains(QString::number(51)), qPrintable(muchas.last().texto));

        QStringList dichas;
        fijarDestinoAnotar([&dichas](const QString& t) { dichas << t; });
        anotar(QStringLiteral("ya hay registro"));
        fijarDestinoAnotar({});
        anotar(QStringLiteral("tras cerrarlo"));
        QCOMPARE(dichas, QStringList{QStringLiteral("ya hay registro")});
        QVERIFY(tomarAnotacionesTempranas().isEmpty());
    }

    void guardaCreandoCarpetasYReemplazaEntero()
    {
        const QString ruta = m_hogar->en(QStringLiteral("a/b/c.json"));
        QVERIFY(guardarArchivo(ruta, QByteArrayLiteral("{\"x\":1, \"largo\": \"......\"}")));
        QVERIFY(guardarArchivo(ruta, QByteArrayLiteral("{\"y\":2}")));
        QCOMPARE(leerArchivo(ruta).value(), QByteArrayLiteral("{\"y\":2}"));
        QCOMPARE(::leerObjetoJson(ruta)->value(QStringLiteral("y")).toInt(), 2);
        // Nothing but the file itself is left in the folder.
        QCOMPARE(QDir(m_hogar->en(QStringLiteral("a/b"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("c.json")});
    }

    void fallaSinTocarLoQueHabia()
    {
        // A folder stands where the file should go: the write fails and reports it.
        const QString ruta = m_hogar->en(QStringLiteral("ocupado"));
        QDir().mkpath(ruta + QStringLiteral("/dentro"));
        QVERIFY(!guardarArchivo(ruta, QByteArrayLiteral("1")));
        QVERIFY(QFileInfo(ruta).isDir());
        QVERIFY(QFileInfo::exists(ruta + QStringLiteral("/dentro")));
    }

    void leerObjetoJson_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("esObjeto");
        QTest::newRow("objeto") << QByteArrayLiteral("{\"a\":1}") << true;
        QTest::newRow("lista") << QByteArrayLiteral("[1,2]") << false;
        QTest::newRow("texto") << QByteArrayLiteral("\"a\"") << false;
        QTest::newRow("roto") << QByteArrayLiteral("{\"a\":") << false;
        QTest::newRow("vacio") << QByteArray() << false;
    }
    void leerObjetoJson()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, esObjeto);
        const QString ruta = m_hogar->en(QStringLiteral("x.json"));
        QVERIFY(guardarArchivo(ruta, contenido));
        QCOMPARE(::leerObjetoJson(ruta).has_value(), esObjeto);
        QVERIFY(!::leerObjetoJson(m_hogar->en(QStringLiteral("no-existe.json"))).has_value());
    }

    // --- Putting a finished file in place ----------------------------------------------------------

    void colocarReemplazaSinBorrarAntes()
    {
        const QString origen = m_hogar->en(QStringLiteral("bajadas/nuevo.mp3"));
        const QString destino = m_hogar->en(QStringLiteral("bajadas/tema.mp3"));
        escribir(origen, "nuevo");
        escribir(destino, "viejo");
        QVERIFY(colocarArchivo(origen, destino));
        QCOMPARE(leer(destino), QByteArray("nuevo"));
        QVERIFY(!QFileInfo::exists(origen));
        QCOMPARE(QDir(m_hogar->en(QStringLiteral("bajadas"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("tema.mp3")});
    }

    void colocarQueFallaDejaElDestinoEntero()
    {
        const QString destino = m_hogar->en(QStringLiteral("bajadas/tema.mp3"));
        escribir(destino, "viejo");
        QVERIFY(!colocarArchivo(m_hogar->en(QStringLiteral("bajadas/no-existe.mp3")), destino));
        QVERIFY(!errorAlGuardar().isEmpty());
        QCOMPARE(leer(destino), QByteArray("viejo"));

        // A copy that cannot read its source: the old file stays, and no temporary file is left.
        const QString carpeta = m_hogar->en(QStringLiteral("una-carpeta"));
        QDir().mkpath(carpeta);
        QVERIFY(!copiarArchivo(carpeta, destino));
        QCOMPARE(leer(destino), QByteArray("viejo"));
        QCOMPARE(QDir(m_hogar->en(QStringLiteral("bajadas"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("tema.mp3")});

        // A copy into a folder it may not write in.
        const QString origen = m_hogar->en(QStringLiteral("origen.mp3"));
        escribir(origen, "nuevo");
        QVERIFY(QFile::setPermissions(m_hogar->en(QStringLiteral("bajadas")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther));
        QVERIFY(::chmod(QFile::encodeName(m_hogar->ruta()).constData(), 0711) == 0);
        QVERIFY(!comoUsuarioComun([&] { return copiarArchivo(origen, destino); }));
        QCOMPARE(leer(destino), QByteArray("viejo"));
        QCOMPARE(leer(origen), QByteArray("nuevo"));
        QFile::setPermissions(m_hogar->en(QStringLiteral("bajadas")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void copiarDejaElOrigenYReemplazaEntero()
    {
        const QString origen = m_hogar->en(QStringLiteral("cache/a.mp4"));
        const QString destino = m_hogar->en(QStringLiteral("Music/a.mp4"));
        QByteArray grande(3 * 1024 * 1024 + 17, 'v');
        grande[12345] = 'x';
        escribir(origen, grande);
        QFile::setPermissions(origen, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        escribir(destino, "viejo");
        QVERIFY(copiarArchivo(origen, destino));
        QCOMPARE(leer(destino), grande);
        QCOMPARE(leer(origen), grande);
        QCOMPARE(QFileInfo(destino).permissions(), QFileInfo(origen).permissions());
        QCOMPARE(QDir(m_hogar->en(QStringLiteral("Music"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("a.mp4")});
    }

    void colocarEntreSistemasDeArchivos()
    {
        if (!QFileInfo(QStringLiteral("/dev/shm")).isDir())
            QSKIP("no /dev/shm here");
        QTemporaryDir otro(QStringLiteral("/dev/shm/vrln-XXXXXX"));
        QVERIFY(otro.isValid());
        struct stat a {}, b {};
        QVERIFY(::stat(QFile::encodeName(otro.path()).constData(), &a) == 0);
        QVERIFY(::stat(QFile::encodeName(m_hogar->ruta()).constData(), &b) == 0);
        if (a.st_dev == b.st_dev)
            QSKIP("/dev/shm is on the same file system as the temporary home");

        const QString origen = otro.filePath(QStringLiteral("escucha.mp3"));
        const QString destino = m_hogar->en(QStringLiteral("Music/escucha.mp3"));
        escribir(origen, "de la cache");
        escribir(destino, "viejo");
        QVERIFY(colocarArchivo(origen, destino));
        QCOMPARE(leer(destino), QByteArray("de la cache"));
        QVERIFY(!QFileInfo::exists(origen));
        QCOMPARE(QDir(m_hogar->en(QStringLiteral("Music"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("escucha.mp3")});
    }

    // --- The file shared with the plugins ------------------------------------------------------------

    void configCompartidaSinArchivo()
    {
        QVERIFY(!QFileInfo::exists(rutaConfigCompartida()));
        QVERIFY(modificarConfigCompartida([](QJsonObject& o) { o.insert(QStringLiteral("device_id"), QStringLiteral("x")); }));
        QCOMPARE(::leerObjetoJson(rutaConfigCompartida()),
                 std::optional<QJsonObject>(QJsonObject{{QStringLiteral("device_id"), QStringLiteral("x")}}));
        // Nothing to change, nothing written.
        const QDateTime antes = QFileInfo(rutaConfigCompartida()).lastModified();
        QVERIFY(modificarConfigCompartida([](QJsonObject&) {}));
        QCOMPARE(QFileInfo(rutaConfigCompartida()).lastModified(), antes);
    }

    void configCompartidaGuardaLasOtrasClaves()
    {
        escribir(rutaConfigCompartida(), "{\"plugin\":{\"a\":1},\"tema\":\"oscuro\"}");
        QVERIFY(modificarConfigCompartida([](QJsonObject& o) { o.insert(QStringLiteral("device_id"), QStringLiteral("y")); }));
        const QJsonObject esperado{{QStringLiteral("plugin"), QJsonObject{{QStringLiteral("a"), 1}}},
                                   {QStringLiteral("tema"), QStringLiteral("oscuro")},
                                   {QStringLiteral("device_id"), QStringLiteral("y")}};
        QCOMPARE(::leerObjetoJson(rutaConfigCompartida()), std::optional<QJsonObject>(esperado));
    }

    void configCompartidaIlegibleNoSeSobrescribe()
    {
        const QString ruta = rutaConfigCompartida();
        const QByteArray contenido("{\"plugin\":\"suyo\"}");
        escribir(ruta, contenido);
        QVERIFY(QFile::setPermissions(ruta, {}));
        // The folder is open to anyone, so only the file's own permissions stop a rewrite.
        QVERIFY(::chmod(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(), 0777) == 0);
        for (const QString& c : {QStringLiteral("/Library/Application Support"), QStringLiteral("/Library"), QString()})
            QVERIFY(::chmod(QFile::encodeName(m_hogar->ruta() + c).constData(), 0711) == 0);
        bool llamado = false;
        QVERIFY(!comoUsuarioComun([&] {
            return modificarConfigCompartida([&](QJsonObject& o) {
                llamado = true;
                o.insert(QStringLiteral("device_id"), QStringLiteral("z"));
            });
        }));
        QVERIFY(!llamado);
        QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(leer(ruta), contenido);
        QCOMPARE(QDir(QFileInfo(ruta).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Vireluna.config")});
    }

    void configCompartidaQueNoEsJsonSeAparta_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("texto") << QByteArray("esto no es json");
        QTest::newRow("lista") << QByteArray("[1,2]");
        QTest::newRow("cortado") << QByteArray("{\"device_id\":\"ab");
    }
    void configCompartidaQueNoEsJsonSeAparta()
    {
        QFETCH(QByteArray, contenido);
        const QString ruta = rutaConfigCompartida();
        escribir(ruta, contenido);
        QVERIFY(modificarConfigCompartida([](QJsonObject& o) { o.insert(QStringLiteral("device_id"), QStringLiteral("w")); }));
        QCOMPARE(::leerObjetoJson(ruta),
                 std::optional<QJsonObject>(QJsonObject{{QStringLiteral("device_id"), QStringLiteral("w")}}));
        const QStringList apartados = QDir(QFileInfo(ruta).absolutePath())
                                          .entryList({QStringLiteral("Vireluna.config.danado-*")}, QDir::Files);
        QCOMPARE(apartados.size(), 1);
        QCOMPARE(leer(QFileInfo(ruta).absolutePath() + u'/' + apartados.first()), contenido);
    }

    void rutasSiguenAlHogar()
    {
        QCOMPARE(rutas::soporteVDJ(), m_hogar->ruta() + QStringLiteral("/Library/Application Support/VirtualDJ"));
        QCOMPARE(rutas::caches(), m_hogar->ruta() + QStringLiteral("/Library/Caches"));
    }
};

VRLN_TEST_MAIN(TstArchivos)
#include "tst_archivos.moc"
