/*
 * Exercises the downloads of Descargas from the choice of folder to the finished file, its record
 * and the warnings shown. Each test builds a new environment on a shared fake service: the service
 * resolves a track to an address, the environment's file server sends the bytes, and a fake engine
 * stands in where a track comes from there. Single downloads run through bajar(), which waits for
 * the end, while tests of overlap and cancelling hold the task themselves and pause the server
 * midway. Results are read from the returned path, hechas(), avisos() and the files under the
 * music folder. Downloads must have ended before the environment is destroyed, so cleanup() waits
 * for that.
 */
#include "base/rutas.h"
#include "bajar_entorno.h"
#include "catalogue/motor.h"
#include "support/motor_falso.h"
#include "support/plazos.h"

#include <QJsonArray>

#include <QJsonDocument>
#include <QSignalSpy>

namespace {

// The genre is a parameter here because it names a folder level, and several tests need one that
// is missing, odd or hostile.
Tema pool(const QString& id, const QString& titulo = QStringLiteral("Uno"), const QString& genero = QStringLiteral("Salsa"))
{
    Tema t = prueba::tema(Origen::pool, id, titulo, QStringLiteral("Ana"));
    t.genero = genero;
    return t;
}

using Resultado = std::optional<std::optional<QString>>;

// A download that ended without a file. The outer optional says whether the task finished in time
// and the inner one holds its path, so this is a filled outer around an empty inner; a plain
// std::nullopt would mean the task never finished.
Resultado nada()
{
    return std::make_optional(std::optional<QString>());
}

// A finished task that gave this path, with both levels filled.
Resultado archivo(const QString& ruta)
{
    return std::make_optional(std::optional<QString>(ruta));
}

} // namespace

class TstBajar : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<prueba::EntornoBajar> e;

    // Runs one download to its end. A value in sub names a crate, which changes the folder and
    // also silences warnings; silencioso silences them by itself.
    Resultado bajar(const Tema& t, const std::optional<QString>& sub = std::nullopt, bool silencioso = false)
    {
        return prueba::terminar(e->dl->bajarAhora(t, sub, silencioso), 20'000);
    }
    // Requests the resolver has received. Zero shows that a track was answered from the record,
    // the cache or the disk without asking the service.
    int resoluciones() const { return static_cast<int>(m_servicio.recibidasEn(prueba::kResolver).size()); }

private Q_SLOTS:
    void initTestCase() { prueba::EntornoBajar::prepararServicio(m_servicio); }
    void init()
    {
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        QVERIFY(e->listo());
    }
    void cleanup()
    {
        // A transfer still running would outlive the environment it writes into, so the test waits
        // for enCurso() to be empty before letting go.
        QTRY_VERIFY(e->dl->enCurso().isEmpty());
        e.reset();
    }

    // --- The destination folder -----------------------------------------------------------------

    void carpeta_data()
    {
        QTest::addColumn<Tema>("tema");
        QTest::addColumn<bool>("porOrigen");
        QTest::addColumn<bool>("porGenero");
        QTest::addColumn<std::optional<QString>>("sub");
        QTest::addColumn<QString>("esperada");
        // No crate at all, which is not the same as a crate with an empty name: that one still
        // goes under Crates, as "_".
        const std::optional<QString> ninguna;
        Tema video = pool(QStringLiteral("1"), QStringLiteral("Uno"), QStringLiteral("Reggaeton"));
        video.esVideo = true;
        const Tema motor = prueba::tema(Origen::zenobra, QStringLiteral("a_x"), QStringLiteral("Uno"), QStringLiteral("Nadie Conocido"));
        Tema motorVideo = motor;
        motorVideo.esVideo = true;
        // Nothing but the title marks this track as karaoke, and that is enough to send it to the
        // Karaoke folder.
        Tema karaoke = pool(QStringLiteral("3"), QStringLiteral("Uno (Karaoke)"));
        // The full pattern for the pool is origin, then Audio or Video, then genre.
        QTest::newRow("pool vídeo por género") << video << true << true << ninguna << "Pool/Video/Reggaeton";
        // Engine tracks have a root for each kind, Fonarium for sound and Cinarium for video, so
        // no Audio or Video level follows. Without a usable genre the last level is Otros.
        QTest::newRow("motor sin género conocido") << motor << true << true << ninguna << "Fonarium/Otros";
        QTest::newRow("motor vídeo") << motorVideo << true << true << ninguna << "Cinarium/Otros";
        QTest::newRow("sin origen") << pool(QStringLiteral("1")) << false << true << ninguna << "Audio/Salsa";
        // With the origin level off, engine tracks share the plain Audio folder with the rest.
        QTest::newRow("sin origen, motor") << motor << false << false << ninguna << "Audio";
        QTest::newRow("sin género") << pool(QStringLiteral("1")) << true << false << ninguna << "Pool/Audio";
        // The slash becomes a blank; left alone it would make two nested folders out of one genre.
        QTest::newRow("género con barra") << pool(QStringLiteral("1"), QStringLiteral("Uno"), QStringLiteral("R&B/Soul"))
                                          << true << true << ninguna << "Pool/Audio/R&B Soul";
        // A genre that would name the parent folder is dropped in favour of Otros. A crate called
        // ".." is kept under an escaped name instead, as a row below shows.
        QTest::newRow("género ..") << pool(QStringLiteral("1"), QStringLiteral("Uno"), QStringLiteral(".."))
                                   << true << true << ninguna << "Pool/Audio/Otros";
        QTest::newRow("género vacío") << pool(QStringLiteral("1"), QStringLiteral("Uno"), QString()) << true << true << ninguna
                                      << "Pool/Audio/Otros";
        // The engine's own name is not taken as a genre, even on a track from the pool.
        QTest::newRow("género Zenobra") << pool(QStringLiteral("1"), QStringLiteral("Uno"), QStringLiteral("Zenobra"))
                                        << true << true << ninguna << "Pool/Audio/Otros";
        // A crate replaces origin, kind and genre alike. The colon and the slash each become a
        // blank, which leaves two blanks before Fri and one before Late.
        QTest::newRow("crate") << pool(QStringLiteral("1")) << true << true << std::optional<QString>(QStringLiteral("Sets: Fri/Late"))
                               << "Crates/Sets  Fri Late";
        QTest::newRow("crate ..") << pool(QStringLiteral("1")) << true << true << std::optional<QString>(QStringLiteral(".."))
                                  << "Crates/_..";
        // Slashes become blanks and dots stay, so the name is a single folder under Crates.
        QTest::newRow("crate que sube") << pool(QStringLiteral("1")) << true << true
                                        << std::optional<QString>(QStringLiteral("../../etc")) << "Crates/.. .. etc";
        QTest::newRow("crate vacía") << pool(QStringLiteral("1")) << true << true << std::optional<QString>(QString())
                                     << "Crates/_";
        QTest::newRow("karaoke") << karaoke << true << true << ninguna << "Karaoke";
        // The crate the user chose also wins over the karaoke folder.
        QTest::newRow("karaoke a una crate") << karaoke << true << true << std::optional<QString>(QStringLiteral("Noche"))
                                             << "Crates/Noche";
    }
    void carpeta()
    {
        QFETCH(Tema, tema);
        QFETCH(bool, porOrigen);
        QFETCH(bool, porGenero);
        QFETCH(std::optional<QString>, sub);
        QFETCH(QString, esperada);
        e->ajustes->setPorOrigen(porOrigen);
        e->ajustes->setPorGenero(porGenero);
        // carpeta() gives the folder and destino() the whole path. With nothing on disk under that
        // name, the two must differ by just the track's file name.
        QCOMPARE(e->dl->carpeta(tema, tema.esVideo, sub), e->musica(esperada));
        QCOMPARE(e->dl->destino(tema, sub), e->musica(esperada) + u'/' + tema.nombreArchivo());
    }

    // --- One track ------------------------------------------------------------------------------

    void bajaDeExtremoAExtremo()
    {
        const Tema t = pool(QStringLiteral("1"));
        e->servirPool(QStringLiteral("1"), 300'000);
        QList<double> progreso;
        connect(e->dl.get(), &Descargas::progreso, this, [&progreso](const QString&, double x) { progreso << x; });
        const QString destino = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"));
        QCOMPARE(bajar(t), archivo(destino));
        QCOMPARE(prueba::leer(destino), ServidorBajadas::contenido(0, 300'000));
        // The final file is the only one left, so the partial file used during the transfer has
        // gone.
        QCOMPARE(prueba::archivosEn(e->musica()), QStringList{QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3")});
        QCOMPARE(e->dl->hechas().value(t.clave()), destino);
        QCOMPARE(e->dl->fichas().value(t.clave()), t);
        QCOMPARE(e->dl->tamanos().value(t.clave()), qint64(300'000));
        QVERIFY(e->dl->enCurso().isEmpty());
        // The first report must be 0 and the last exactly 1; how many come between is left open.
        QCOMPARE(progreso.value(0), 0.0);
        QCOMPARE(progreso.last(), 1.0);
        // Resolved as a download, logged, no warning.
        QCOMPARE(m_servicio.ultima(prueba::kResolver).consulta.queryItemValue(QStringLiteral("bajar")), QStringLiteral("1"));
        QVERIFY(e->log.contains(QStringLiteral("Bajar «Uno» (pool:1)")));
        QCOMPARE(e->dl->avisos().aviso(), std::nullopt);

        // On record: answered at once, without asking, even when the file has gone meanwhile.
        QFile::remove(destino);
        QCOMPARE(bajar(t), archivo(destino));
        // Still the one request from the first download: the second call was answered from the
        // record.
        QCOMPARE(resoluciones(), 1);
    }

    // A known path whose record was lost gets the track's full record at the next download of it.
    void unPasoSinFichaLaRecuperaAlBajar()
    {
        Tema t = pool(QStringLiteral("1"));
        // Fields beyond the defaults, so the comparison at the end shows that the whole track was
        // recorded and not merely its key and title.
        t.portada = QStringLiteral("https://x/1.jpg");
        t.bpm = 128;
        t.tono = QStringLiteral("8A");
        const QString destino = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"));
        prueba::escribir(destino, "x");
        // The manager of this test's start is done writing its own index first.
        QVERIFY(prueba::terminar(e->dl->esperarGuardado()));
        // An index with a path and nothing else for the track. It is written before abrir(),
        // because the new manager reads it while loading.
        prueba::escribir(appSupport() + QStringLiteral("/descargas.json"),
                         QJsonDocument(QJsonObject{{t.clave(), destino}}).toJson());
        // Without this file the new manager knows where the track is but has no details of it.
        QFile::remove(appSupport() + QStringLiteral("/descargas-fichas.json"));
        e->abrir();
        QVERIFY(prueba::terminar(e->dl->esperarCarga()));
        QCOMPARE(bajar(t), archivo(destino));
        // The missing details come from the track passed in, so no request is needed to restore
        // them.
        QCOMPARE(resoluciones(), 0);
        QCOMPARE(e->dl->fichas().value(t.clave()), t);
    }

    void fallos_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("silencioso");
        QTest::addColumn<bool>("conRed");
        QTest::addColumn<std::optional<QString>>("aviso");
        QTest::addColumn<QString>("ultimoFallo");
        // fallos() tells the cases apart by number, 0 and 1 for the two refusals and anything else
        // for a transfer, so the order here must not change.
        enum { resolucion, resolucionMuda, transferencia };
        QTest::newRow("resolución") << int(resolucion) << false << true
                                    << std::optional<QString>(QStringLiteral("Sin descargas hoy")) << "Sin descargas hoy";
        // Silence concerns the warning alone: the reason is still kept in ultimoFallo().
        QTest::newRow("resolución callada") << int(resolucion) << true << true << std::optional<QString>()
                                            << "Sin descargas hoy";
        // A refusal without text shows no warning, yet ultimoFallo() holds an empty string. It is
        // set but empty, which differs from no failure at all.
        QTest::newRow("resolución sin texto") << int(resolucionMuda) << false << true << std::optional<QString>() << "";
        // The warning invites another try, while the stored reason keeps just the first sentence.
        QTest::newRow("transferencia") << int(transferencia) << false << true
                                       << std::optional<QString>(QStringLiteral("No se pudo bajar «Uno». Intenta otra vez."))
                                       << "No se pudo bajar «Uno».";
        // The warning stays the same without a network; the stored reason is what changes.
        QTest::newRow("transferencia sin red") << int(transferencia) << false << false
                                               << std::optional<QString>(QStringLiteral("No se pudo bajar «Uno». Intenta otra vez."))
                                               << Red::sinRed();
        QTest::newRow("transferencia callada") << int(transferencia) << true << true << std::optional<QString>()
                                               << "No se pudo bajar «Uno».";
    }
    void fallos()
    {
        QFETCH(int, caso);
        QFETCH(bool, silencioso);
        QFETCH(bool, conRed);
        QFETCH(std::optional<QString>, aviso);
        QFETCH(QString, ultimoFallo);
        if (caso == 0)
            e->fallarPool(QStringLiteral("1"), QStringLiteral("Sin descargas hoy"));
        else if (caso == 1)
            e->fallarPool(QStringLiteral("1"), QString());
        else
            e->servirPool(QStringLiteral("1"), 500, 404);
        // Red::shared() outlives the row, so the state is set every time and the row without a
        // network does not leak into the next one. The local server still answers 404; the flag
        // affects only which reason is stored.
        Red::shared().alCambiarRuta(conRed);
        QCOMPARE(bajar(pool(QStringLiteral("1")), std::nullopt, silencioso), nada());
        QCOMPARE(e->dl->avisos().aviso(), aviso);
        QCOMPARE(e->dl->ultimoFallo(), std::optional<QString>(ultimoFallo));
        QVERIFY(e->dl->enCurso().isEmpty());
        QVERIFY(e->dl->hechas().isEmpty());
        // No partial file, nothing recorded.
        QCOMPARE(prueba::archivosEn(e->musica()), QStringList{});
        // The log line is checked for the two refusals by the service, where the text after the
        // colon is the service's own, possibly empty.
        if (caso < 2)
            QVERIFY(e->log.contains(QStringLiteral("No se bajó «Uno»: ") + ultimoFallo));
    }

    void unaCrateEsCallada()
    {
        // Naming a crate is enough to hold back the warning: silencioso keeps its default of false
        // here, and the reason is still stored.
        e->fallarPool(QStringLiteral("1"), QStringLiteral("No"));
        QCOMPARE(bajar(pool(QStringLiteral("1")), QStringLiteral("Noche")), nada());
        QCOMPARE(e->dl->avisos().aviso(), std::nullopt);
        QCOMPARE(e->dl->ultimoFallo(), std::optional<QString>(QStringLiteral("No")));
    }

    void temaDeBiblioteca()
    {
        // A library track has its path as its id. "Downloading" it answers with that same path
        // while the file exists, with no copy and no request, and warns once it is gone.
        const QString propio = e->hogar->en(QStringLiteral("Discos/propio.mp3"));
        prueba::escribir(propio, "x");
        QCOMPARE(bajar(prueba::tema(Origen::vdj, propio)), archivo(propio));
        QCOMPARE(bajar(prueba::tema(Origen::vdj, propio + QStringLiteral(".no"))), nada());
        QCOMPARE(e->dl->avisos().aviso(), std::optional<QString>(QStringLiteral("Ese archivo ya no está en tu disco.")));
        QVERIFY(e->dl->enCurso().isEmpty());
        QCOMPARE(resoluciones(), 0);
    }

    void videoDelMotor_data()
    {
        QTest::addColumn<bool>("loTeniaElMotor");
        QTest::newRow("el motor se lo queda") << true;
        QTest::newRow("el motor lo olvida") << false;
    }
    void videoDelMotor()
    {
        QFETCH(bool, loTeniaElMotor);
        MotorFalso motor;
        // Leaves the genre level out, so the expected path is simply Cinarium and the file name.
        e->ajustes->setPorGenero(false);
        const QString id = QStringLiteral("AbCdEfGhIjK");
        // The file has to lie inside the engine's own cache folder; a path elsewhere is refused,
        // as unArchivoAjenoDelMotorNoSeCopia shows.
        const QString enMotor = Motor::carpeta() + QStringLiteral("/cache/") + id + QStringLiteral(".mp4");
        // The fake gives the same answer to cached in both rows. What differs is whether the file
        // it names exists, so the disk and not the list has to decide if the engine already had
        // it.
        if (loTeniaElMotor)
            prueba::escribir(enMotor, "video");
        const QJsonObject pista{{QStringLiteral("id"), id}, {QStringLiteral("streamUrl"), QString(QStringLiteral("file://") + enMotor)}};
        const QJsonObject lista{{QStringLiteral("tracks"), QJsonArray{pista}}};
        const QString salida = QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact));
        motor.responder(QStringLiteral("cached"), QJsonObject{{QStringLiteral("salida"), salida}});
        // In the row where the file is missing, this is what brings it into being, as a real fetch
        // would.
        motor.responder(QStringLiteral("fetch"), QJsonObject{{QStringLiteral("crear"), enMotor}});
        Tema t = prueba::tema(Origen::zenobra, id, QStringLiteral("Uno"), QStringLiteral("Ana"), {}, QStringLiteral("mp4"));
        t.esVideo = true;
        const QString destino = e->musica(QStringLiteral("Cinarium/Ana - Uno.mp4"));
        QCOMPARE(bajar(t), archivo(destino));
        QCOMPARE(prueba::leer(destino), QByteArray("video"));
        QVERIFY(e->log.contains(QStringLiteral("Bajado en 720p como máximo: «Uno»")));
        // The engine is asked what it holds both before and after the fetch. forget follows only
        // if the file was not there beforehand, so a download does not take away something the
        // engine was already keeping.
        QList<QStringList> llamadas{{QStringLiteral("cached")}, {QStringLiteral("fetch"), id}, {QStringLiteral("cached")}};
        if (!loTeniaElMotor)
            llamadas.append({QStringLiteral("forget"), id});
        QCOMPARE(motor.llamadas(), llamadas);
        QVERIFY(e->dl->enCurso().isEmpty());
    }

    // The engine's answer naming a file of this computer outside its own cache: nothing is copied
    // into the music folder, nothing recorded.
    void unArchivoAjenoDelMotorNoSeCopia()
    {
        MotorFalso motor;
        const QString secreto = e->hogar->en(QStringLiteral("secreto.txt"));
        prueba::escribir(secreto, "clave");
        // The answer is a well-formed file address ending in a newline, so it is turned down for
        // where it points and not for its shape.
        motor.responder(QStringLiteral("resolve"),
                        QJsonObject{{QStringLiteral("salida"), QString(QStringLiteral("file://") + secreto + u'\n')}});
        const Tema t = prueba::tema(Origen::zenobra, QStringLiteral("a_x"), QStringLiteral("Uno"), QStringLiteral("Ana"));
        QCOMPARE(bajar(t), nada());
        QVERIFY(e->dl->hechas().isEmpty());
        QCOMPARE(prueba::archivosEn(e->musica()), QStringList{});
        // The refusal is shown to the user as a warning, not swallowed.
        QCOMPARE(e->dl->avisos().aviso(), std::optional<QString>(QStringLiteral("Zenobra devolvió algo raro.")));
    }

    // --- Names that clash or try to escape ------------------------------------------------------

    void dosTemasConElMismoNombre()
    {
        e->servirPool(QStringLiteral("1"), 100);
        e->servirPool(QStringLiteral("2"), 200);
        const QString primero = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"));
        const QString segundo = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno (2).mp3"));
        QCOMPARE(bajar(pool(QStringLiteral("1"))), archivo(primero));
        // The drop target sees the free name before the file arrives.
        QCOMPARE(e->dl->destino(pool(QStringLiteral("2"))), segundo);
        // The index already ties the first name to track 1, so track 2 takes the next one and both
        // files keep their own content.
        QCOMPARE(bajar(pool(QStringLiteral("2"))), archivo(segundo));
        QCOMPARE(prueba::leer(primero), ServidorBajadas::contenido(0, 100));
        QCOMPARE(prueba::leer(segundo), ServidorBajadas::contenido(0, 200));
        // The track that owns a name keeps it.
        QCOMPARE(e->dl->destino(pool(QStringLiteral("1"))), primero);
    }

    void nombresLargosGuardanLaExtension()
    {
        // Too long for a file name once the artist is added, and shared by both tracks, so
        // shortening and numbering have to work together.
        const QString largo(300, u'a');
        e->servirPool(QStringLiteral("1"), 10);
        e->servirPool(QStringLiteral("2"), 10);
        const auto uno = bajar(pool(QStringLiteral("1"), largo));
        const auto dos = bajar(pool(QStringLiteral("2"), largo));
        QVERIFY(uno && *uno && dos && *dos);
        const QString nombreDos = QFileInfo(**dos).fileName();
        QVERIFY(QFileInfo(**uno).fileName().endsWith(QStringLiteral(".mp3")));
        QVERIFY2(nombreDos.endsWith(QStringLiteral("a (2).mp3")), qPrintable(nombreDos));
        // The stem gives way, not the number or the extension: " (2).mp3" takes 8 of the 255
        // bytes, which leaves 247 for "Ana - " and 241 letters.
        QCOMPARE(nombreDos.toUtf8().size(), 255);
    }

    // A file the index does not know (the member's own) is never written over: the download, a
    // move from the listening cache and a drag's prepared file all take the next free name.
    void unArchivoAjenoNoSeReemplaza_data()
    {
        QTest::addColumn<QString>("via");
        QTest::newRow("bajar") << "bajar";
        QTest::newRow("desde la caché") << "cache";
        QTest::newRow("preparado para arrastrar") << "listo";
    }
    void unArchivoAjenoNoSeReemplaza()
    {
        QFETCH(QString, via);
        const Tema t = pool(QStringLiteral("1"));
        e->servirPool(QStringLiteral("1"), 100);
        const QString suyo = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"));
        const QString libre = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno (2).mp3"));
        // Written without apuntar(), so the index knows nothing of it and a look at the disk is
        // the only way to notice that the name is taken.
        prueba::escribir(suyo, "del miembro");
        // The path announced beforehand already avoids the member's file, so it agrees with where
        // each of the three ways ends up.
        QCOMPARE(e->dl->destino(t), libre);
        std::optional<QString> r;
        if (via == QStringLiteral("bajar")) {
            const auto b = bajar(t);
            QVERIFY(b);
            r = *b;
        } else if (via == QStringLiteral("cache")) {
            // Fetched into the listening cache first, then moved. The free name is chosen at the
            // move, since the cache has folders of its own.
            QVERIFY(prueba::terminar(e->dl->alCache(t)));
            r = e->dl->pasarAOficial(t);
        } else {
            // Prepared in the listos folder; the name in the music folder is settled when
            // paraArrastrar() moves the file there.
            e->dl->preparar(t);
            QTRY_VERIFY(e->dl->listos().contains(t.clave()));
            r = e->dl->paraArrastrar(t);
        }
        QCOMPARE(r, std::optional<QString>(libre));
        QCOMPARE(prueba::leer(suyo), QByteArray("del miembro"));
        QCOMPARE(prueba::leer(libre), ServidorBajadas::contenido(0, 100));
        QCOMPARE(e->dl->hechas().value(t.clave()), libre);
    }

    // An extension from the service long enough to fill the name gives way to the usual one, so
    // the second copy is still "<name> (2).mp3".
    void unaExtensionLargaNoSeComeElNombre()
    {
        Tema uno = pool(QStringLiteral("1"));
        // With its dot this takes 251 of the 255 bytes a file name may have, leaving 4 for the
        // artist, the title and any number.
        uno.ext = QString(250, u'e');
        // Same title and artist under another id, so the two tracks ask for the same file name.
        Tema dos = uno;
        dos.id = QStringLiteral("2");
        e->servirPool(QStringLiteral("1"), 10);
        e->servirPool(QStringLiteral("2"), 10);
        QCOMPARE(bajar(uno), archivo(e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"))));
        QCOMPARE(bajar(dos), archivo(e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno (2).mp3"))));
    }

    void dosTemasConElMismoNombreALaVez()
    {
        e->servirPool(QStringLiteral("1"), 100);
        e->servirPool(QStringLiteral("2"), 200);
        // Both files stop after 10 bytes, so each download has to settle on its name while the
        // other has no finished file on disk to reveal the clash.
        e->archivos->servir(QStringLiteral("/f/1"), {.tamano = 100, .pausarEn = 10});
        e->archivos->servir(QStringLiteral("/f/2"), {.tamano = 200, .pausarEn = 10});
        auto uno = e->dl->bajarAhora(pool(QStringLiteral("1")));
        auto dos = e->dl->bajarAhora(pool(QStringLiteral("2")));
        // Two paused replies prove that the transfers really overlap; without this wait one could
        // finish before the other began.
        QTRY_COMPARE(e->archivos->enPausa(), 2);
        e->archivos->soltar();
        const auto r1 = prueba::terminar(std::move(uno));
        const auto r2 = prueba::terminar(std::move(dos));
        QVERIFY(r1 && *r1 && r2 && *r2);
        QVERIFY(**r1 != **r2);
        // Exactly one of the two takes the "(2)". Which one is left open, as it depends on who
        // claims the name first.
        QCOMPARE(QStringList({QFileInfo(**r1).fileName(), QFileInfo(**r2).fileName()}).join(u'|').count(QStringLiteral("(2)")), 1);
        // Shows that the contents were not swapped: track 2 is the one with 200 bytes, whichever
        // name it got.
        QCOMPARE(prueba::leer(e->dl->hechas().value(QStringLiteral("pool:2"))), ServidorBajadas::contenido(0, 200));
    }

    void tituloHostil_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("crate");
        QTest::newRow("sube") << "../../../../x" << "../..";
        QTest::newRow("barras") << "a/b\\c" << "a/b";
        QTest::newRow("comillas y shell") << "\"; touch pwned; echo \"$(touch pwned2)`touch pwned3`" << "$(touch pwned4)";
        QTest::newRow("puntos") << ".." << ".";
    }
    void tituloHostil()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, crate);
        // The genre is hostile too, and with the artist cleared below the title alone makes up the
        // file name.
        Tema t = pool(QStringLiteral("1"), titulo, QStringLiteral(".."));
        t.artista.clear();
        e->servirPool(QStringLiteral("1"), 10);
        const auto suelto = bajar(t);
        QVERIFY(suelto && *suelto);
        // The parent folder must be exactly this one: the title added no level and removed none,
        // and the ".." genre fell back to Otros.
        QCOMPARE(QFileInfo(**suelto).path(), e->musica(QStringLiteral("Pool/Audio/Otros")));
        Tema t2 = t;
        t2.id = QStringLiteral("2");
        e->servirPool(QStringLiteral("2"), 10);
        const auto enCrate = bajar(t2, crate);
        QVERIFY(enCrate && *enCrate);
        // Two levels up from the file must be Crates, so whatever the crate's name became it is a
        // single folder.
        QCOMPARE(QFileInfo(QFileInfo(**enCrate).path()).path(), e->musica(QStringLiteral("Crates")));
        // Nothing outside the music folder, nothing run.
        for (const QString& f : prueba::archivosEn(e->hogar->ruta()))
            QVERIFY2(!QFileInfo(f).fileName().startsWith(QStringLiteral("pwned")), qPrintable(f));
        // A relative path, so this looks in the directory the test runs from, where a command
        // started by a shell would have left its file.
        QVERIFY(!QFileInfo::exists(QStringLiteral("pwned")));
        for (const QString& f : prueba::archivosEn(e->hogar->ruta())) {
            // Paths here are relative to the test's home. Library and dot entries are passed over;
            // everything else must lie under the music folder.
            if (!f.startsWith(QStringLiteral("Library/")) && !f.startsWith(u'.'))
                QVERIFY2(f.startsWith(QStringLiteral("Music/Vireluna/")), qPrintable(f));
        }
    }

    // --- Same track twice, cancelling -----------------------------------------------------------

    void dosLlamadasUnaTransferencia()
    {
        e->servirPool(QStringLiteral("1"), 1000);
        // Holds the transfer after 10 bytes, so the second call meets a download that is still
        // running.
        e->archivos->servir(QStringLiteral("/f/1"), {.tamano = 1000, .pausarEn = 10});
        auto primera = e->dl->bajarAhora(pool(QStringLiteral("1")));
        auto segunda = e->dl->bajarDeTanda(pool(QStringLiteral("1")));
        QTRY_COMPARE(e->archivos->enPausa(), 1);
        e->archivos->soltar();
        const QString destino = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"));
        QCOMPARE(prueba::terminar(std::move(primera)), archivo(destino));
        const auto tanda = prueba::terminar(std::move(segunda));
        QVERIFY(tanda);
        QCOMPARE(tanda->url, std::optional<QString>(destino));
        // The second caller gets the path but did not start the transfer, so for the batch it is
        // not a new download.
        QVERIFY(!tanda->nueva);
        QCOMPARE(resoluciones(), 1);
        // One resolution and one file request for two calls: the second joined the first.
        QCOMPARE(e->archivos->recibidos().size(), 1);
    }

    void bajarDeTanda()
    {
        e->servirPool(QStringLiteral("1"), 10);
        const auto nueva = prueba::terminar(e->dl->bajarDeTanda(pool(QStringLiteral("1"))));
        // nueva is true only for the call that fetched the file. Asking again gives the same path
        // with nueva false, and a failure gives neither path nor nueva.
        QVERIFY(nueva && nueva->url && nueva->nueva);
        const auto vieja = prueba::terminar(e->dl->bajarDeTanda(pool(QStringLiteral("1"))));
        QVERIFY(vieja && vieja->url && !vieja->nueva);
        e->fallarPool(QStringLiteral("2"), QStringLiteral("No"));
        const auto fallida = prueba::terminar(e->dl->bajarDeTanda(pool(QStringLiteral("2"))));
        QVERIFY(fallida && !fallida->url && !fallida->nueva);
        // Failures inside a batch call raise no warning of their own here.
        QCOMPARE(e->dl->avisos().aviso(), std::nullopt);
    }

    void cancelarDuranteLaTransferencia()
    {
        const Tema t = pool(QStringLiteral("1"));
        e->servirPool(QStringLiteral("1"), 100'000);
        e->archivos->servir(QStringLiteral("/f/1"), {.tamano = 100'000, .pausarEn = 1000});
        // A value set beforehand, to show that cancelling is not recorded as a failure: it must
        // still be there at the end.
        e->dl->setUltimoFallo(QStringLiteral("antes"));
        auto tarea = e->dl->bajarAhora(t);
        QTRY_COMPARE(e->archivos->enPausa(), 1);
        QVERIFY(!e->dl->cancelando(t.clave()));
        // The second key has no download behind it; cancelling it along with the first must do no
        // harm.
        e->dl->cancelar({t.clave(), QStringLiteral("pool:otro")});
        QVERIFY(e->dl->cancelando(t.clave()));
        QCOMPARE(prueba::terminar(std::move(tarea)), nada());
        QCOMPARE(e->dl->avisos().aviso(), std::nullopt);
        QCOMPARE(e->dl->ultimoFallo(), std::optional<QString>(QStringLiteral("antes")));
        // The mark lasts only until the task has ended. Were it to stay, the new download of the
        // same track below would start out as cancelled.
        QVERIFY(!e->dl->cancelando(t.clave()));
        QCOMPARE(prueba::archivosEn(e->musica()), QStringList{});
        e->archivos->soltar();
        // Free to download again at once.
        e->archivos->servir(QStringLiteral("/f/1"), {.tamano = 100});
        QVERIFY(bajar(t) != nada());
    }

    // Quitting mid-transfer leaves no partial file in the music folder.
    void alSalirNoQuedanPartes()
    {
        const Tema t = pool(QStringLiteral("1"));
        e->servirPool(QStringLiteral("1"), 100'000);
        e->archivos->servir(QStringLiteral("/f/1"), {.tamano = 100'000, .pausarEn = 1000});
        auto tarea = e->dl->bajarAhora(t);
        QTRY_COMPARE(e->archivos->enPausa(), 1);
        // While a transfer runs, its bytes sit beside the destination under the final name plus
        // ".parte".
        QTRY_COMPARE(prueba::archivosEn(e->musica()), QStringList{QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3.parte")});
        e->dl->alSalir();
        // Compared at once, without waiting: the partial file must be gone by the time alSalir()
        // returns, since a program that is quitting may not get another turn.
        QCOMPARE(prueba::archivosEn(e->musica()), QStringList{});
        // The task still ends, with no file, so whoever is waiting on it is not left hanging.
        QCOMPARE(prueba::terminar(std::move(tarea)), nada());
        QCOMPARE(e->dl->avisos().aviso(), std::nullopt);
        QVERIFY(e->dl->hechas().isEmpty());
        e->archivos->soltar();
    }

    // At start, what earlier runs left half-written in the download folders goes; the member's
    // files and what this run writes stay.
    void alArrancarSeQuitanLasPartesViejas()
    {
        // The three shapes a leftover can take: the final name plus ".parte", a hidden ".vrln-"
        // name ending the same way, and a hidden ".vrln-" name that already has the real
        // extension.
        const QStringList viejas{e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3.parte")),
                                 e->musica(QStringLiteral("Karaoke/.vrln-AbC123.parte")),
                                 e->musica(QStringLiteral("Pool/Audio/.vrln-0f1e2d.mp3"))};
        // One hour back, so the files are older than the start of the manager opened below.
        const QDateTime antes = QDateTime::currentDateTimeUtc().addSecs(-3600);
        for (const QString& v : viejas) {
            prueba::escribir(v, "medio");
            QFile f(v);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Set after the content is written, because writing would bring the time back to now.
            // Opening for reading and writing leaves the content in place.
            QVERIFY(f.setFileTime(antes, QFileDevice::FileModificationTime));
        }
        prueba::escribir(e->musica(QStringLiteral("Pool/Audio/Ana - Uno.mp3")), "del miembro");
        e->abrir();
        // Ends in ".parte" as well but is written after abrir(), so its age is all that sets it
        // apart from the leftovers.
        prueba::escribir(e->musica(QStringLiteral("Pool/Audio/Ana - Dos.mp3.parte")), "de esta sesión");
        QVERIFY(prueba::terminar(e->dl->esperarCarga()));
        // Polled, so the removal is free to finish some time after the load does.
        QTRY_COMPARE(prueba::archivosEn(e->musica()),
                     (QStringList{QStringLiteral("Pool/Audio/Ana - Dos.mp3.parte"), QStringLiteral("Pool/Audio/Ana - Uno.mp3")}));
    }

    void cancelarMientrasResuelve()
    {
        const Tema t = pool(QStringLiteral("1"));
        e->servirPool(QStringLiteral("1"), 100);
        // Replaces the resolver's answer with a good one that is held back, which keeps the
        // download waiting between asking and transferring.
        m_servicio.ruta(QStringLiteral("GET"), prueba::kResolver, [this](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::json(QJsonObject{{QStringLiteral("url"), e->archivos->url(QStringLiteral("/f/1")).toString()}});
            r.retener = true;
            return r;
        });
        auto tarea = e->dl->bajarAhora(t);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        e->dl->cancelar({t.clave()});
        // Released only after the cancel, so a valid address does arrive. The download must drop
        // it, and the check that the file server received nothing proves it.
        m_servicio.soltarRetenidas();
        QCOMPARE(prueba::terminar(std::move(tarea)), nada());
        QCOMPARE(e->dl->avisos().aviso(), std::nullopt);
        QVERIFY(e->archivos->recibidos().isEmpty());
        QVERIFY(e->dl->hechas().isEmpty());
    }

    // --- From the listening cache ---------------------------------------------------------------

    void pasarAOficialDesdeLaCache()
    {
        const Tema tema = pool(QStringLiteral("5"));
        e->ajustes->setPorGenero(false);
        // Fetched to be played first.
        e->servirPool(QStringLiteral("5"), 777);
        QVERIFY(prueba::terminar(e->dl->alCache(tema)));
        const QString cacheado = e->dl->cacheEscuchar().value(tema.clave()).ruta;
        QVERIFY(QFileInfo::exists(cacheado));
        // Clears the request made by alCache(), so that the count further down covers just the
        // move.
        m_servicio.olvidarRecibidas();

        const QString destino = e->musica(QStringLiteral("Pool/Audio/Ana - Uno.mp3"));
        QCOMPARE(bajar(tema), archivo(destino));
        QCOMPARE(prueba::leer(destino), ServidorBajadas::contenido(0, 777));
        // The track's whole folder in the cache goes, not merely the file in it.
        QVERIFY(!QFileInfo::exists(QFileInfo(cacheado).path()));
        QVERIFY(!e->dl->cacheEscuchar().contains(tema.clave()));
        QCOMPARE(e->dl->hechas().value(tema.clave()), destino);
        QVERIFY(e->log.contains(QStringLiteral("De la caché a la carpeta: «Uno»")));
        // The service counts the download once; nothing is fetched again.
        QTRY_COMPARE(resoluciones(), 1);
        // Sent even though nothing is transferred, with the same parameter a normal download uses.
        QCOMPARE(m_servicio.ultima(prueba::kResolver).consulta.queryItemValue(QStringLiteral("bajar")), QStringLiteral("1"));
        // This single request is the one alCache() made; the file server's list was not cleared.
        QCOMPARE(e->archivos->recibidos().size(), 1);
        // The cached copy has been used up, so a second move has nothing to give.
        QCOMPARE(e->dl->pasarAOficial(tema), std::nullopt);
    }

    void pasarAOficialDelMotorNoAvisa()
    {
        const Tema tema = prueba::tema(Origen::zenobra, QStringLiteral("a_5"), QStringLiteral("Uno"), QStringLiteral("Ana"));
        e->ajustes->setPorOrigen(false);
        e->ajustes->setPorGenero(false);
        const QString cacheado = rutas::caches() + QStringLiteral("/Vireluna/escuchar/zenobra_a_5/Ana - Uno.mp3");
        prueba::escribir(cacheado, "sonido");
        // Written by hand in the form the cache index has on disk. The bytes field matches the
        // file: "sonido" is 6 long.
        const QJsonObject indice{{tema.clave(), QJsonObject{{QStringLiteral("ruta"), cacheado},
                                                            {QStringLiteral("uso"), 1.0e12},
                                                            {QStringLiteral("bytes"), 6},
                                                            {QStringLiteral("tema"), tema.toJson()}}}};
        prueba::escribir(rutas::caches() + QStringLiteral("/Vireluna/escuchar/indice.json"), QJsonDocument(indice).toJson());
        // The index must be in place before this, because the new manager reads it as it loads.
        e->abrir();
        QVERIFY(prueba::terminar(e->dl->esperarCarga()));
        QCOMPARE(e->dl->pasarAOficial(tema), std::optional<QString>(e->musica(QStringLiteral("Audio/Ana - Uno.mp3"))));
        QCOMPARE(prueba::leer(e->musica(QStringLiteral("Audio/Ana - Uno.mp3"))), QByteArray("sonido"));
        // A notice to the service would go out after the move returns, so it gets a moment to show
        // up before the count is taken as zero.
        QTest::qWait(50);
        QCOMPARE(resoluciones(), 0);
    }

    // --- Batches --------------------------------------------------------------------------------

    void tandaDeDosEnDos()
    {
        QList<Tema> temas;
        for (int i = 1; i <= 5; ++i) {
            const QString id = QString::number(i);
            temas << pool(id, QStringLiteral("Tema ") + id);
            // Tracks 2 and 4 are refused, so three of five succeed and the batch has to carry on
            // past each failure.
            if (i == 2 || i == 4)
                e->fallarPool(id, QStringLiteral("No"));
            else
                e->servirPool(id, 20'000);
        }
        int maximo = 0;
        // Looks at the size at every change, since the overlap is gone by the time the batch ends.
        connect(e->dl.get(), &Descargas::enCursoChanged, this,
                [&] { maximo = std::max(maximo, static_cast<int>(e->dl->enCurso().size())); });
        QSignalSpy fin(e->dl.get(), &Descargas::tandaTerminada);
        e->dl->bajarVarios(temas);
        QVERIFY(fin.wait(prueba::kPlazoCuelgue));
        // The signal carries the files obtained first and the tracks asked for second.
        QCOMPARE(fin.at(0).at(0).toInt(), 3);
        QCOMPARE(fin.at(0).at(1).toInt(), 5);
        // Exactly two: one would mean the downloads ran in turn, three that the limit did not
        // hold.
        QCOMPARE(maximo, 2);
        QCOMPARE(e->dl->avisos().nota(), std::optional<QString>(QStringLiteral("✓ Bajados 3 de 5.")));
        QCOMPARE(e->dl->hechas().size(), 3);
        // Without a crate each failure warns as a single download does.
        QCOMPARE(e->dl->avisos().aviso(), std::optional<QString>(QStringLiteral("No")));
    }

    void tandaAUnaCrate_data()
    {
        QTest::addColumn<bool>("conVirtualDJ");
        QTest::addColumn<QString>("nota");
        // Two tracks are passed but the note says 1 de 1: the one already downloaded counts
        // neither as fetched nor in the total.
        QTest::newRow("sin VirtualDJ") << false << "✓ Bajados 1 de 1 a «Viernes: Late»." ;
        // The note keeps the crate's name as typed, colon included, while the file on disk has a
        // blank in its place.
        QTest::newRow("con VirtualDJ") << true
                                       << "✓ Bajados 1 de 1 a «Viernes: Late». Ya está en VirtualDJ → Playlists → «VRLN - Viernes: Late».";
    }
    void tandaAUnaCrate()
    {
        QFETCH(bool, conVirtualDJ);
        QFETCH(QString, nota);
        // The session shared with the plugin may have made VirtualDJ's support folder already.
        QDir(rutas::soporteVDJ()).removeRecursively();
        if (conVirtualDJ)
            prueba::casaVDJ(rutas::documentos() + QStringLiteral("/VirtualDJ"));
        const Tema yaEsta = pool(QStringLiteral("1"), QStringLiteral("Ya"));
        const QString suyo = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Ya.mp3"));
        prueba::escribir(suyo, "x");
        // Recorded in its genre folder beforehand. The batch must leave it there and not copy it
        // into the crate.
        e->dl->apuntar(yaEsta, yaEsta.clave(), suyo);
        e->servirPool(QStringLiteral("2"), 10);
        QSignalSpy fin(e->dl.get(), &Descargas::tandaTerminada);
        e->dl->bajarVarios({yaEsta, pool(QStringLiteral("2"), QStringLiteral("Dos"))}, QStringLiteral("Viernes: Late"));
        QVERIFY(fin.wait(prueba::kPlazoCuelgue));
        QCOMPARE(e->dl->avisos().nota().value_or(QString()), nota);
        QVERIFY(QFileInfo::exists(e->musica(QStringLiteral("Crates/Viernes  Late/Ana - Dos.mp3"))));
        // "Viernes: Late" loses its colon to a blank, which with the blank already there gives
        // two, the same as in the crate's folder.
        const QString lista = rutas::documentos() + QStringLiteral("/VirtualDJ/Playlists/VRLN - Viernes  Late.m3u");
        QCOMPARE(QFileInfo::exists(lista), conVirtualDJ);
        if (conVirtualDJ) {
            // The playlist holds the whole batch in the order given, so the track that was already
            // there is listed too, under its old path outside the crate.
            QCOMPARE(QString::fromUtf8(prueba::leer(lista)),
                     QStringLiteral("#EXTM3U\n#EXTINF:-1,Ana - Ya\n") + suyo + QStringLiteral("\n#EXTINF:-1,Ana - Dos\n")
                         + e->musica(QStringLiteral("Crates/Viernes  Late/Ana - Dos.mp3")) + u'\n');
        }
        QCOMPARE(e->dl->avisos().aviso(), std::nullopt);
    }

    void tandaVacia()
    {
        QSignalSpy fin(e->dl.get(), &Descargas::tandaTerminada);
        e->dl->bajarVarios({}, QStringLiteral("Nada"));
        // Counts signals instead of calling wait(): with nothing to download the signal may come
        // during bajarVarios() itself, and a wait begun afterwards would miss it.
        QTRY_COMPARE(fin.count(), 1);
        // An empty batch still ends with its signal and a note, so whoever started it is not left
        // waiting.
        QCOMPARE(e->dl->avisos().nota(), std::optional<QString>(QStringLiteral("✓ Bajados 0 de 0 a «Nada».")));
    }
};

VRLN_TEST_MAIN(TstBajar)
#include "tst_bajar.moc"
