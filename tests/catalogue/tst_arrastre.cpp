/*
 * Exercises what Descargas hands over to other programs: the text and files of M3U playlists, the
 * data a drag carries, and files prepared ahead of a drag. Each test starts from a new environment
 * and a fake pointer with its button held, calls arrastrar(), then changes the pointer's pulsado
 * and dentro to act out letting go or leaving the window. The result is read from the manager's
 * maps, the files on disk and the requests that reached the fake service. The service object is
 * shared by the tests, while the environment and pointer are not. cleanup() lifts the button and
 * waits for the drag watchers before it destroys either.
 */
#include "base/rutas.h"
#include "bajar_entorno.h"
#include "support/puntero_falso.h"
#include "support/reloj_falso.h"

#include <QJsonDocument>
#include <QMimeData>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

// The genre decides the expected folder: with these defaults a track lands at Pool/Audio/Salsa/Ana
// - Uno.mp3, and the tests below spell out that path.
Tema pool(const QString& id, const QString& titulo = QStringLiteral("Uno"))
{
    Tema t = prueba::tema(Origen::pool, id, titulo, QStringLiteral("Ana"));
    t.genero = QStringLiteral("Salsa");
    return t;
}

// Built by hand from the caches root, so moving the folder of prepared files in Descargas makes
// the tests here fail until this path follows.
QString listos()
{
    return rutas::caches() + QStringLiteral("/Vireluna/listos");
}

} // namespace

class TstArrastre : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared after m_servicio, on which it is built, so it is also destroyed before it.
    std::unique_ptr<prueba::EntornoBajar> e;
    // Where the test puts the pointer and its button.
    std::unique_ptr<PunteroFalso> m_puntero;
    // The waits the environment itself keeps, which a test's end leaves in place.
    int m_esperasDelEntorno = 0;

    // Leaves a track as a finished download would: a file under the music folder plus an entry in
    // the index. Both steps count, since the index alone is what contenidoM3U() goes by and the
    // file is what a drag hands over.
    QString grabar(const Tema& t, const QString& relativa, const QByteArray& bytes = "x")
    {
        const QString ruta = e->musica(relativa);
        prueba::escribir(ruta, bytes);
        e->dl->apuntar(t, t.clave(), ruta);
        return ruta;
    }
    // A track left in the listening cache by an earlier run.
    QString enCache(const Tema& t)
    {
        // The path has to follow the cache's own layout, one folder per key: pool:1 gives pool_1,
        // with the track's usual file name inside.
        const QString ruta = rutas::caches() + QStringLiteral("/Vireluna/escuchar/") + Descargas::carpetaDeClave(t.clave())
                             + u'/' + t.nombreArchivo();
        prueba::escribir(ruta, "cacheado");
        // The entry is keyed by the track's key, and its bytes field matches the file just
        // written: "cacheado" is 8 bytes long.
        const QJsonObject indice{{t.clave(), QJsonObject{{QStringLiteral("ruta"), ruta},
                                                         {QStringLiteral("uso"), 1.0e12},
                                                         {QStringLiteral("bytes"), 8},
                                                         {QStringLiteral("tema"), t.toJson()}}}};
        prueba::escribir(rutas::caches() + QStringLiteral("/Vireluna/escuchar/indice.json"), QJsonDocument(indice).toJson());
        // The index is read while loading, so it must be on disk before abrir() starts a manager,
        // and the load must end before a test relies on the entry.
        e->abrir();
        prueba::terminar(e->dl->esperarCarga());
        return ruta;
    }

private Q_SLOTS:
    void initTestCase() { prueba::EntornoBajar::prepararServicio(m_servicio); }
    void init()
    {
        m_puntero = std::make_unique<PunteroFalso>();
        // A drag starts with the button down; the tests lift it themselves when they act out a
        // drop.
        m_puntero->pulsado = true;
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        QVERIFY(e->listo());
        // Counted once the environment is up, because cleanup() uses this number as its floor.
        // Comparing against zero would never succeed if the environment keeps a wait of its own.
        m_esperasDelEntorno = Reloj::esperasPendientes();
    }
    void cleanup()
    {
        m_puntero->pulsado = false;
        // The drags' watchers see the button up on their next look and end: no wait of theirs is
        // left parked.
        QTRY_VERIFY(e->dl->enCurso().isEmpty() && Reloj::esperasPendientes() <= m_esperasDelEntorno);
        // The environment goes first, so its manager is gone while the fake pointer still stands.
        e.reset();
        m_puntero.reset();
    }

    // --- M3U ------------------------------------------------------------------------------------

    void nombreM3U_data()
    {
        // The rows fix one rule: each forbidden or control character becomes a blank, the ends are
        // trimmed, and the rest goes between "VRLN - " and ".m3u".
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("normal") << "Viernes" << "VRLN - Viernes.m3u";
        // The colon turns into a blank and the blank after it stays, so two stand in a row: runs
        // are not collapsed.
        QTest::newRow("dos puntos y blanco") << "Sets: Fri" << "VRLN - Sets  Fri.m3u";
        // Five forbidden characters become five blanks, which trimming removes. The result is a
        // name with nothing after the prefix, not a failure.
        QTest::newRow("solo prohibidos") << "*?<>|" << "VRLN - .m3u";
        QTest::newRow("blancos en los bordes") << " \t x  " << "VRLN - x.m3u";
        // Dots are kept and slashes become blanks, so a climbing path ends up as one plain file
        // name.
        QTest::newRow("sube") << "../../x" << "VRLN - .. .. x.m3u";
        // A line break would split the name in the save dialog and in playlist files.
        QTest::newRow("saltos de línea") << "Boda\nde\u2028Ana\r\n" << "VRLN - Boda de Ana.m3u";
        // The literal is split in two because "d" and "a" are hexadecimal digits and would
        // otherwise be read as part of the \x07 escape.
        QTest::newRow("otros de control") << "Bo\x07" "da\tx" << "VRLN - Bo da x.m3u";
        // The limit is in UTF-8 bytes, not characters: 122 times the two bytes of ñ is 244, plus 7
        // for "VRLN - " and 4 for ".m3u" makes 255.
        QTest::newRow("muy largo") << QString(300, u'ñ') << QStringLiteral("VRLN - ") + QString(122, u'ñ') + QStringLiteral(".m3u");
    }
    void nombreM3U()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, archivo);
        QCOMPARE(Descargas::nombreM3U(nombre), archivo);
    }

    void contenidoM3U()
    {
        const Tema uno = pool(QStringLiteral("1"));
        const QString rutaUno = grabar(uno, QStringLiteral("Pool/Audio/Ana - Uno.mp3"));
        // A name with a line separator inside, and one whose path would split the playlist's line.
        const Tema raro = pool(QStringLiteral("2"), QStringLiteral("Dos\u2028Tres"));
        const QString rutaRaro = grabar(raro, QStringLiteral("Pool/Audio/Ana - Dos\u2028Tres.mp3"));
        // A newline in the path cannot be replaced, as the path would no longer name the file, so
        // this track has to drop out whole. The U+2028 above is blanked in the title but kept in
        // the path.
        const Tema roto = pool(QStringLiteral("3"), QStringLiteral("Cuatro\nCinco"));
        grabar(roto, QStringLiteral("Pool/Audio/Ana - Cuatro\nCinco.mp3"));
        const QString propio = e->hogar->en(QStringLiteral("Discos/Mío.final.mp3"));
        prueba::escribir(propio, "x");
        // Recorded but deleted since: still listed. Never recorded: left out.
        QFile::remove(rutaUno);
        // Six tracks go in and four come out: 9 has no record and the path of roto holds a
        // newline. The order is kept, and uno appears twice because repeats are not removed.
        const QList<Tema> lista{uno, pool(QStringLiteral("9")), raro, roto, prueba::tema(Origen::vdj, propio), uno};
        // A library track has its path as its id and needs no record. With no title given it is
        // listed by its file name less the last suffix, so Mío.final.mp3 shows as Mío.final.
        const QString esperado = QStringLiteral("#EXTM3U\n#EXTINF:-1,Ana - Uno\n") + rutaUno
                                 + QStringLiteral("\n#EXTINF:-1,Ana - Dos Tres\n") + rutaRaro
                                 + QStringLiteral("\n#EXTINF:-1,Mío.final\n") + propio
                                 + QStringLiteral("\n#EXTINF:-1,Ana - Uno\n") + rutaUno + u'\n';
        QCOMPARE(QString::fromUtf8(e->dl->contenidoM3U(lista)), esperado);
        // Checked on the raw bytes because QString::fromUtf8 skips a leading byte order mark, so
        // the comparison above would not notice one.
        QVERIFY(!e->dl->contenidoM3U(lista).startsWith("\xEF\xBB\xBF"));
    }

    void playlistEnCadaCasa_data()
    {
        QTest::addColumn<bool>("soporte");
        QTest::addColumn<bool>("documentos");
        QTest::addColumn<int>("escritos");
        QTest::addColumn<bool>("soloLaSesion");
        QTest::newRow("ninguna") << false << false << 0 << false;
        // A support folder that holds nothing but the shared session file does not count as an
        // installed VirtualDJ, so nothing is written there.
        QTest::newRow("solo la sesión compartida") << false << false << 0 << true;
        QTest::newRow("documentos") << false << true << 1 << false;
        QTest::newRow("las dos") << true << true << 2 << false;
    }
    void playlistEnCadaCasa()
    {
        QFETCH(bool, soporte);
        QFETCH(bool, documentos);
        QFETCH(int, escritos);
        QFETCH(bool, soloLaSesion);
        // A support folder already there would change the outcome of the rows that expect none, so
        // each row starts by removing it.
        QDir(rutas::soporteVDJ()).removeRecursively();
        if (soloLaSesion)
            prueba::escribir(rutas::soporteVDJ() + QStringLiteral("/Vireluna.tokens"), "{}");
        const QString docs = rutas::documentos() + QStringLiteral("/VirtualDJ");
        if (soporte)
            prueba::casaVDJ(rutas::soporteVDJ());
        if (documentos)
            prueba::casaVDJ(docs);
        const Tema uno = pool(QStringLiteral("1"));
        grabar(uno, QStringLiteral("Pool/Audio/Ana - Uno.mp3"));
        // Nothing on disk: nothing written, no folder made.
        QCOMPARE(e->dl->playlistVirtualDJ(QStringLiteral("Vacía"), {pool(QStringLiteral("8"))}), 0);
        QVERIFY(!QFileInfo::exists(docs + QStringLiteral("/Playlists")));
        // The return value is the number of VirtualDJ homes written to: 0 with none, 2 when both
        // the support and the documents folder are one.
        QCOMPARE(e->dl->playlistVirtualDJ(QStringLiteral("Noche"), {uno}), escritos);
        const QByteArray contenido = e->dl->contenidoM3U({uno});
        if (soporte)
            QCOMPARE(prueba::leer(rutas::soporteVDJ() + QStringLiteral("/Playlists/VRLN - Noche.m3u")), contenido);
        if (documentos)
            QCOMPARE(prueba::leer(docs + QStringLiteral("/Playlists/VRLN - Noche.m3u")), contenido);
        QCOMPARE(Descargas::virtualDJInstalado(), soporte || documentos);
    }

    // --- Dragging -------------------------------------------------------------------------------

    void arrastrarUnBajado()
    {
        // Already recorded and on disk, so the drag can carry the real file's URL and
        // bajandoPorArrastre() is false from the start: there is nothing to wait for.
        const Tema t = pool(QStringLiteral("1"));
        const QString ruta = grabar(t, QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"));
        // The caller owns the returned data. How long it lives matters too, because while it
        // exists the drag counts as running.
        std::unique_ptr<QMimeData> datos(e->dl->arrastrar(t));
        QCOMPARE(datos->data(Descargas::tipoTema), QByteArray("pool:1"));
        QCOMPARE(datos->urls(), QList<QUrl>{QUrl::fromLocalFile(ruta)});
        QVERIFY(!e->dl->bajandoPorArrastre(t.clave()));
        QCOMPARE(e->dl->arrastrados().value(t.clave()), t);
        QCOMPARE(e->dl->ultimoArrastrado(), std::optional<Tema>(t));
    }

    void arrastrarUnCacheado_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::newRow("sale de la ventana") << true;
        QTest::newRow("se suelta dentro") << false;
    }
    // A cached track has no file in the music folder yet, so the drag carries the path it will
    // have. The move happens when the pointer leaves the window; a drop inside leaves the cache as
    // it was.
    void arrastrarUnCacheado()
    {
        QFETCH(bool, sale);
        const Tema t = pool(QStringLiteral("1"));
        const QString cacheado = enCache(t);
        // Another track already owns the name: the promise is a free one, and the move keeps it.
        const Tema otro = pool(QStringLiteral("2"));
        grabar(otro, QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"), "otro");
        std::unique_ptr<QMimeData> datos(e->dl->arrastrar(t));
        const QString prometido = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno (2).mp3"));
        QCOMPARE(datos->urls(), QList<QUrl>{QUrl::fromLocalFile(prometido)});
        QCOMPARE(datos->data(Descargas::tipoTema), QByteArray("pool:1"));
        QVERIFY(!QFileInfo::exists(prometido));
        QVERIFY(e->dl->bajandoPorArrastre(t.clave()));
        // Gives the watcher time to act while the pointer is still inside, so the next check shows
        // that holding the drag over the window moves nothing.
        QTest::qWait(250);
        QVERIFY(!QFileInfo::exists(prometido));
        if (sale) {
            m_puntero->dentro = false;
        } else {
            // Let go inside: the button comes up and the drag ends with it.
            m_puntero->pulsado = false;
            // Lifting the button is not enough on its own: the button counts as held until the
            // drag's data is destroyed.
            datos.reset();
        }
        QTRY_VERIFY(!e->dl->bajandoPorArrastre(t.clave()));
        QCOMPARE(QFileInfo::exists(prometido), sale);
        QCOMPARE(QFileInfo::exists(cacheado), !sale);
        // value() gives an empty string for a key that is not recorded, which is what a drop
        // inside must leave.
        QCOMPARE(e->dl->hechas().value(t.clave()), sale ? prometido : QString());
        QCOMPARE(prueba::leer(e->dl->hechas().value(otro.clave())), QByteArray("otro"));
    }

    void arrastrarUnoQueFalta_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::newRow("sale de la ventana") << true;
        QTest::newRow("se suelta dentro") << false;
    }
    // With neither a download nor a cached copy there is no path to promise, so the data carries
    // the key without a URL. Leaving the window then starts a normal download, and the notes tell
    // the user to drag again.
    void arrastrarUnoQueFalta()
    {
        QFETCH(bool, sale);
        const Tema t = pool(QStringLiteral("1"));
        e->servirPool(QStringLiteral("1"), 50);
        QStringList notas;
        // Notes replace one another, so they are gathered as they change; reading avisos() at the
        // end would show just the last one. Changes that clear the note are skipped.
        connect(&e->dl->avisos(), &Avisos::notaChanged, this, [&] {
            if (e->dl->avisos().nota())
                notas << *e->dl->avisos().nota();
        });
        std::unique_ptr<QMimeData> datos(e->dl->arrastrar(t));
        QVERIFY(datos->urls().isEmpty());
        QCOMPARE(datos->data(Descargas::tipoTema), QByteArray("pool:1"));
        QTest::qWait(250);
        QCOMPARE(m_servicio.recibidasEn(prueba::kResolver).size(), 0);
        if (sale) {
            m_puntero->dentro = false;
        } else {
            // Let go inside: the button comes up and the drag ends with it.
            m_puntero->pulsado = false;
            datos.reset();
        }
        QTRY_VERIFY(!e->dl->bajandoPorArrastre(t.clave()));
        QTRY_VERIFY(e->dl->enCurso().isEmpty());
        if (sale) {
            QTRY_COMPARE(notas, (QStringList{QStringLiteral("Bajando «Uno»… cuando salga el ✓ arrástralo al deck."),
                                             QStringLiteral("✓ «Uno» listo: ya lo puedes arrastrar.")}));
            QVERIFY(e->dl->hechas().contains(t.clave()));
        } else {
            QVERIFY(notas.isEmpty());
            QVERIFY(e->dl->hechas().isEmpty());
            QCOMPARE(m_servicio.recibidasEn(prueba::kResolver).size(), 0);
        }
    }

    // Under X11 the window system stops reporting the held button once the pointer leaves the
    // program's windows: while the drag runs, the button counts as held all the same.
    void elArrastreSigueSinElBoton()
    {
        const Tema t = pool(QStringLiteral("1"));
        e->servirPool(QStringLiteral("1"), 50);
        std::unique_ptr<QMimeData> datos(e->dl->arrastrar(t));
        // The button and the pointer's place change together while datos is still alive. The
        // download must start even so, which shows that the live data, not the reported button,
        // keeps the drag going.
        m_puntero->pulsado = false;
        m_puntero->dentro = false;
        QTRY_VERIFY(e->dl->hechas().contains(t.clave()));
        QVERIFY(!e->dl->bajandoPorArrastre(t.clave()));
    }

    void arrastrarUnoQueYaBaja()
    {
        const Tema t = pool(QStringLiteral("1"));
        // Marked as under way by hand, with no transfer behind it. arrastrar() must see the mark
        // and neither promise a path nor start a watcher.
        e->dl->ponerEnCurso(t.clave(), 0.5);
        std::unique_ptr<QMimeData> datos(e->dl->arrastrar(t));
        QVERIFY(datos->urls().isEmpty());
        QVERIFY(!e->dl->bajandoPorArrastre(t.clave()));
        // Nothing else would clear the mark, and cleanup() waits for enCurso() to be empty.
        e->dl->quitarEnCurso(t.clave());
    }

    void retirarUnArrastre()
    {
        const Tema t = pool(QStringLiteral("1"));
        e->servirPool(QStringLiteral("1"), 50);
        std::unique_ptr<QMimeData> datos(e->dl->arrastrar(t));
        // Withdrawn while the drag's data is still alive, so the pointer leaving afterwards must
        // find nothing to start.
        e->dl->noBajarPorArrastre(t);
        m_puntero->dentro = false;
        QTRY_VERIFY(!e->dl->bajandoPorArrastre(t.clave()));
        // Time for a request started by mistake to arrive, as the checks below are all about
        // nothing having happened.
        QTest::qWait(200);
        QVERIFY(e->dl->hechas().isEmpty());
        QVERIFY(!e->dl->cancelando(t.clave()));
        QCOMPARE(m_servicio.recibidasEn(prueba::kResolver).size(), 0);
    }

    void unMinutoSobreLaAppNoEmpiezaNada()
    {
        RelojFalso reloj;
        const Tema t = pool(QStringLiteral("1"));
        std::unique_ptr<QMimeData> datos(e->dl->arrastrar(t));
        // 600 steps of 100 ms make one minute of fake time. The loop stops sooner if the watcher
        // gives up first.
        for (int i = 0; i < 600 && e->dl->bajandoPorArrastre(t.clave()); ++i) {
            // Time may move only once the watcher has parked its next wait; advancing before that
            // would wake nobody and the step would be lost.
            QTRY_COMPARE(reloj.esperando(), 1);
            reloj.avanzar(100ms);
        }
        QTRY_VERIFY(!e->dl->bajandoPorArrastre(t.clave()));
        // Leaving after the watcher has given up must not bring the drag back to life.
        m_puntero->dentro = false;
        QTest::qWait(50);
        QCOMPARE(reloj.esperando(), 0);
        QCOMPARE(m_servicio.recibidasEn(prueba::kResolver).size(), 0);
    }

    // --- Prepared files -------------------------------------------------------------------------

    void prepararUnTema()
    {
        const Tema t = pool(QStringLiteral("1"));
        e->servirPool(QStringLiteral("1"), 64);
        // Serves the file again, now stopping after 10 of its 64 bytes, so the preparation stays
        // open while a second request is made.
        e->archivos->servir(QStringLiteral("/f/1"), {.tamano = 64, .pausarEn = 10});
        e->dl->preparar(t);
        QVERIFY(e->dl->preparando(t.clave()));
        QTRY_COMPARE(e->archivos->enPausa(), 1);
        // A second request while the first runs does nothing.
        e->dl->preparar(t);
        e->archivos->soltar();
        QTRY_VERIFY(!e->dl->preparando(t.clave()));
        const QString listo = listos() + QStringLiteral("/pool_1/Ana - Uno.mp3");
        QCOMPARE(e->dl->listos().value(t.clave()), listo);
        QCOMPARE(prueba::leer(listo), ServidorBajadas::contenido(0, 64));
        QCOMPARE(m_servicio.recibidasEn(prueba::kResolver).size(), 1);
        // Preparing resolves the track without the bajar parameter that a real download sends.
        QVERIFY(!m_servicio.ultima(prueba::kResolver).consulta.hasQueryItem(QStringLiteral("bajar")));
        // Prepared, downloaded or from the library: nothing more.
        e->dl->preparar(t);
        e->dl->preparar(prueba::tema(Origen::vdj, QStringLiteral("/x.mp3")));
        QVERIFY(!e->dl->preparando(t.clave()));
        QVERIFY(!e->dl->preparando(QStringLiteral("vdj:/x.mp3")));

        // Taken for a drag: moved into the music folder and recorded.
        QCOMPARE(e->dl->paraArrastrar(t), std::optional<QString>(e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"))));
        // The prepared file was moved, not copied, so its entry goes as well.
        QVERIFY(e->dl->listos().isEmpty());

        e->dl->limpiarCache();
        QVERIFY(!QFileInfo::exists(listos()));
    }

    void prepararConUnaClaveQueSube()
    {
        // The key is used as a folder name. Its colon and slashes each become an underscore, so
        // pool:../../../x is one folder inside listos and not a way out of it.
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("../../../x"), QStringLiteral("Uno"));
        e->fallarPool(QStringLiteral("../../../x"), QStringLiteral("No"));
        e->dl->preparar(t);
        QTRY_VERIFY(!e->dl->preparando(t.clave()));
        QCOMPARE(QDir(listos()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("pool_.._.._.._x")});
        QCOMPARE(Descargas::carpetaDeClave(QStringLiteral("zenobra:..")), QStringLiteral("zenobra_.."));
        // A bare ".." would name the parent folder, so it gets an underscore in front;
        // "zenobra_.." above is already a plain name.
        QCOMPARE(Descargas::carpetaDeClave(QStringLiteral("..")), QStringLiteral("_.."));
        QVERIFY(e->dl->listos().isEmpty());
    }
};

VRLN_TEST_MAIN(TstArrastre)
#include "tst_arrastre.moc"
