/*
 * Checks track rows and the list that holds them from the outside: the texts and tags, the painted
 * pixels, the place of each button, and what clicks, menus and drags do. A test builds tracks,
 * hands them with the bench's models to a FilaTema or a ListaTemas, and then reads plain results
 * or sends events to the list's viewport. The effects are read back from the selection, the
 * player, the downloads or fakes that record what they were asked. Positions come mostly from
 * rectDe, so a click lands where the row says it draws. Each test has its own temporary home and
 * bench, and the selection starts empty.
 */
#include "app/red.h"
#include "app/seleccion.h"
#include "banco_filas.h"
#include "catalogue/descargas.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/gestos_falsos.h"
#include "support/entorno.h"
#include "support/menus.h"
#include "support/montajes_falsos.h"
#include "support/archivos_prueba.h"
#include "support/temas.h"
#include "support/texto_visto.h"
#include "support/vecinos_fila_falsos.h"
#include "tracks/filatema.h"
#include "tracks/listatemas.h"
#include "contar_stat.h"
#include "platform/volumenes.h"
#include "ui/apariencia.h"
#include "ui/colores.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>

using prueba::tema;
using prueba::accion;
using prueba::captura;

namespace {

// Mean grey level of a zone, from 0 (black) to 255 (white). The zone must lie inside the picture;
// an empty one gives 0 instead of a division by zero.
double brillo(const QImage& img, const QRect& zona)
{
    double s = 0;
    int n = 0;
    // QRect's right() and bottom() are the last pixels inside, hence "<=": a zone 40 wide starting
    // at 14 runs from 14 to 53.
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x) {
            s += qGray(img.pixel(x, y));
            ++n;
        }
    return n ? s / n : 0;
}

} // namespace

class TstListaTemas : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    // Declared after the home, so it is destroyed before it, in the same order as cleanup does it
    // by hand.
    std::unique_ptr<BancoFilas> m_b;

    // Only pointers into the current bench: rows and lists made with them must not outlive the
    // test that made them.
    ModelosFila modelos() { return m_b->modelos(); }

    // A file on disk recorded as the track's download.
    QString enDisco(const Tema& t) { return m_b->enDisco(t); }

    // Builds a new row for each picture, with the track as its whole list, so two pictures of one
    // track differ only by what changed in the models between the calls.
    QImage pintar(const Tema& t, int ancho = 760) { return BancoFilas::pintar(FilaTema(t, {t}, modelos()), ancho); }

private Q_SLOTS:
    // Several tests measure colours and grey levels, so the theme is fixed before any row is
    // painted.
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    void init()
    {
        // The bench is built with the temporary home already in place, and cleanup drops them the
        // other way round.
        m_hogar = std::make_unique<HogarTemporal>();
        // Every track plays at once from a local file.
        m_b = std::make_unique<BancoFilas>();
        // Tests that check a click's effect on the selection need it empty at the start;
        // botonInstalado, for one, expects it to stay so.
        Seleccion::shared().setTema(std::nullopt);
    }
    void cleanup()
    {
        m_b.reset();
        m_hogar.reset();
    }

    // --- What the row says ---------------------------------------------------------------------

    void lineaArtista_data()
    {
        // The dot joins two parts only when both have text; with one missing, the other stands
        // alone with no loose separator.
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("linea");
        QTest::newRow("ambos") << QStringLiteral("Bad Bunny") << QStringLiteral("Intro Clean")
                               << QStringLiteral("Bad Bunny · Intro Clean");
        QTest::newRow("solo version") << QString() << QStringLiteral("Extended") << QStringLiteral("Extended");
        QTest::newRow("solo artista") << QStringLiteral("Karol G") << QString() << QStringLiteral("Karol G");
        QTest::newRow("ninguno") << QString() << QString() << QString();
    }
    void lineaArtista()
    {
        QFETCH(QString, artista);
        QFETCH(QString, version);
        QFETCH(QString, linea);
        QCOMPARE(FilaTema::textoArtista(tema(Origen::pool, QStringLiteral("1"), QStringLiteral("T"), artista, version)),
                 linea);
    }

    void datosDerecha_data()
    {
        // conTono tells a key that is not set from one set to an empty text. Both must leave no
        // entry on the right of the row.
        QTest::addColumn<QString>("tono");
        QTest::addColumn<bool>("conTono");
        QTest::addColumn<qint64>("bpm");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<QStringList>("datos");
        // 201 seconds are 3 × 60 + 21, shown as 3:21.
        QTest::newRow("todo") << QStringLiteral("8A") << true << qint64(128) << 201.0
                              << QStringList{QStringLiteral("8A"), QStringLiteral("128 BPM"), QStringLiteral("3:21")};
        // A tempo of 0 means there is none to show, so the entry is dropped instead of reading "0
        // BPM". 61 seconds also check the padding: 1:01, not 1:1.
        QTest::newRow("bpm 0") << QStringLiteral("8A") << true << qint64(0) << 61.0
                               << QStringList{QStringLiteral("8A"), QStringLiteral("1:01")};
        // A duration of 0 is dropped in the same way, so the tempo is left alone.
        QTest::newRow("duracion 0") << QString() << false << qint64(95) << 0.0 << QStringList{QStringLiteral("95 BPM")};
        QTest::newRow("tono vacio") << QString() << true << qint64(0) << 0.0 << QStringList{};
    }
    void datosDerecha()
    {
        QFETCH(QString, tono);
        QFETCH(bool, conTono);
        QFETCH(qint64, bpm);
        QFETCH(double, duracion);
        QFETCH(QStringList, datos);
        Tema t = tema(Origen::pool, QStringLiteral("1"));
        if (conTono)
            t.tono = tono;
        t.bpm = bpm;
        t.duracion = duracion;
        QCOMPARE(FilaTema::datos(t), datos);
    }

    // The design's sizes are pixels of a 1x screen: a row is about as tall as its 44-point cover
    // and margins, and its title, in 13 of them, fits where the design fits it.
    void tamanosDelDiseno()
    {
        const QFont base = qApp->font();
        const int alto = FilaTema::alto(base);
        // 44 for the cover leaves 3 to 7 pixels above and below it: 44 + 6 = 50 and 44 + 14 = 58.
        // The range allows for differences between system fonts.
        QVERIFY2(alto >= 50 && alto <= 58, qPrintable(QString::number(alto)));
        const Tema t = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Una canción de título largo que no cabe"),
                            QStringLiteral("Artista"));
        ListaTemas lista({.titulo = QStringLiteral("L"), .temas = {t}}, nullptr, modelos());
        lista.resize(560, 200);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // The list has to give its rows the very height FilaTema computes, since the zones are
        // laid out inside that rectangle.
        QCOMPARE(lista.rectFila(0).height(), alto);
        captura(lista, QStringLiteral("listatemas_titulo_cortado.png"));
    }

    // The tags come in a fixed order: the kind of file first, then the genre or the state of the
    // disk. A row shows them according to its origin, so the same genre and video flag can give
    // two tags or none.
    void etiquetas()
    {
        Tema motor = tema(Origen::zenobra, QStringLiteral("z1"));
        motor.genero = QStringLiteral("Reggaeton");
        motor.esVideo = true;
        // Tracks of this origin carry no tags, even with a genre and the video flag set.
        QVERIFY(FilaTema::marcas(motor).isEmpty());

        Tema pool = tema(Origen::pool, QStringLiteral("1"));
        pool.genero = QStringLiteral("Salsa");
        const auto mp = FilaTema::marcas(pool);
        QCOMPARE(mp.size(), 2);
        QCOMPARE(mp.at(0).texto, QStringLiteral("Audio"));
        QCOMPARE(mp.at(1).texto, QStringLiteral("Salsa"));

        // Called without a second argument, marcas finds out by itself whether the disk is there.
        // The list passes what it already knows instead, as filasDeBibliotecaNoPreguntanAlDisco
        // does further down.
        Tema fuera = tema(Origen::vdj, QStringLiteral("/Volumes/Fuera/a.mp4"));
        fuera.esVideo = true;
        const auto mf = FilaTema::marcas(fuera);
        QCOMPARE(mf.size(), 2);
        QCOMPARE(mf.at(0).texto, QStringLiteral("Video"));
        QCOMPARE(int(mf.at(1).tipo), int(FilaTema::Marca::Tipo::desconectado));
        QCOMPARE(mf.at(1).texto, QStringLiteral("Disco desconectado"));

        Tema dentro = tema(Origen::vdj, QStringLiteral("/home/dj/a.mp3"));
        // Only the kind of file: a path outside /Volumes gets no disk tag, although this test
        // never creates the file.
        QCOMPARE(FilaTema::marcas(dentro).size(), 1);
        // The library's own check: a /Volumes disk that does not exist is disconnected.
        QCOMPARE(FilaTema::marcas(tema(Origen::vdj, QStringLiteral("/Volumes/NoExiste/x.mp3"))).size(), 2);
    }

    // --- How the row looks ---------------------------------------------------------------------

    void actualYPausa()
    {
        const Tema t = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Titulo largo"), QStringLiteral("Artista"));
        const QImage antes = pintar(t);
        const int alto = antes.height();
        // The row's layout written out in pixels: the cover starts at 4 + 8 = 12 and is 44 wide,
        // so it ends at 56; the title starts 12 further on, at 68. A change to the row's layout
        // has to be repeated here, or the zones measure the wrong pixels.
        const QRect cubierta(4 + 8, (alto - 44) / 2, 44, 44);
        const QRect titulo(4 + 8 + 44 + 12, 3, 120, alto / 3);
        // With nothing playing, the title must have no accent pixels at all; otherwise the count
        // after starting it would prove nothing.
        QCOMPARE(tonosPool(antes, titulo), 0);

        m_b->rep.tocar(t, QList<Tema>{t});
        QVERIFY(m_b->rep.sonando());
        const QImage sonando = pintar(t);
        QVERIFY(tonosPool(sonando, titulo) > 10);
        // The cover gets darker while its track plays. Taking 2 pixels off each side compares a 40
        // × 40 square and leaves the edge of the cover out.
        QVERIFY(brillo(sonando, cubierta.adjusted(2, 2, -2, -2)) < brillo(antes, cubierta.adjusted(2, 2, -2, -2)));
        m_b->rep.alternar();
        QVERIFY(!m_b->rep.sonando());
        const QImage pausa = pintar(t);
        // Paused, the track is still the current one, but its cover must not look the same as
        // while it plays.
        QVERIFY(pausa.copy(cubierta) != sonando.copy(cubierta));

        // Another record of the same song is not the current track.
        Tema otro = t;
        // The id stays the same and only the tempo differs: the row compares the whole track with
        // the current one, not just its id.
        otro.bpm = 100;
        QCOMPARE(tonosPool(pintar(otro), titulo), 0);
    }

    // Without a network, a row changes its look only when its track could not be played from a
    // local file.
    void sinRed()
    {
        const Tema lejos = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Lejos"));
        const Tema cerca = tema(Origen::pool, QStringLiteral("2"), QStringLiteral("Cerca"));
        // The only difference that counts between the two tracks: this one has a recorded file and
        // the other has not.
        enDisco(cerca);
        // What the downloads have is what plays offline, as the catalogue part connects it.
        struct Locales final : ArchivosLocales
        {
            Descargas& dl;
            explicit Locales(Descargas& d) : dl(d) {}
            bool esLocal(const Tema& t) const override { return dl.esLocal(t); }
        } locales(m_b->dl);
        // The network state keeps a plain pointer to this local object, which therefore has to be
        // taken out before the function ends.
        m_b->red.locales.conectar(&locales);
        // Runs on every way out, also when a failed check returns early. Being declared after the
        // object, it runs before the object is destroyed.
        const auto soltar = qScopeGuard([this] { m_b->red.locales.conectar(nullptr); });
        // Both pictures are taken with the network still there, as the reference for the two
        // comparisons after it goes.
        const QImage lejosCon = pintar(lejos);
        const QImage cercaCon = pintar(cerca);
        m_b->red.alCambiarRuta(false);
        QVERIFY(pintar(lejos) != lejosCon);
        QCOMPARE(pintar(cerca), cercaCon);
    }

    void botonPreSoloEnModoCompa()
    {
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        // Built before companion mode is switched on and used again afterwards: the row asks the
        // state each time and keeps no copy of the mode.
        const FilaTema f(t, {t}, modelos());
        const QRect r(0, 0, 700, FilaTema::alto(qApp->font()));
        QVERIFY(f.rectDe(FilaTema::Zona::pre, r, qApp->font()).isEmpty());
        m_b->nucleo.estado.setCompa(true);
        const QRectF pre = f.rectDe(FilaTema::Zona::pre, r, qApp->font());
        QCOMPARE(pre.size(), QSizeF(22, 22));
        // The way back as well: the centre of the rectangle a zone reports must be recognised as
        // that same zone, or clicks would miss what is drawn.
        QCOMPARE(f.zona(r, pre.center().toPoint(), qApp->font()), FilaTema::Zona::pre);
        // Buttons not installed take no room.
        QVERIFY(f.rectDe(FilaTema::Zona::meGusta, r, qApp->font()).isEmpty());
        QVERIFY(f.rectDe(FilaTema::Zona::menu, r, qApp->font()).isEmpty());
    }

    // Puts a row in each of the main states into one list, for the pictures and for the help
    // texts, which depend on the state.
    void estados()
    {
        m_b->nucleo.estado.setCompa(true);
        Tema disco = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("En el disco"), QStringLiteral("Artista"),
                          QStringLiteral("Clean"));
        disco.bpm = 124;
        disco.duracion = 215;
        disco.tono = QStringLiteral("8A");
        disco.genero = QStringLiteral("House");
        Tema bajando = tema(Origen::pool, QStringLiteral("2"), QStringLiteral("Bajando"), QStringLiteral("Artista"));
        Tema sonando = tema(Origen::pool, QStringLiteral("3"), QStringLiteral("Sonando"), QStringLiteral("Artista"));
        Tema pre = tema(Origen::pool, QStringLiteral("4"), QStringLiteral("Pre-escucha"), QStringLiteral("Artista"));
        Tema karaoke = tema(Origen::pool, QStringLiteral("5"), QStringLiteral("🎤 Cielito lindo"), QStringLiteral("Trio"));
        Tema video = tema(Origen::pool, QStringLiteral("6"), QStringLiteral("Video"), QStringLiteral("Artista"), {},
                          QStringLiteral("mp4"));
        video.esVideo = true;
        Tema fuera = tema(Origen::vdj, QStringLiteral("/Volumes/Fuera/x.mp3"), QStringLiteral("Disco fuera"),
                          QStringLiteral("Artista"));
        Tema lejos = tema(Origen::pool, QStringLiteral("8"), QStringLiteral("Sin red"), QStringLiteral("Artista"));
        // The checks below go by position: 0 on disk, 1 downloading, 2 playing, 3 pre-listening, 4
        // karaoke, 5 video, 6 on a missing disk, 7 not local. A new track belongs at the end.
        const QList<Tema> todos{disco, bajando, sonando, pre, karaoke, video, fuera, lejos};

        // Each state is set through the object that owns it, so the rows find it the way they do
        // in the program: a recorded file, a running key, the player, the pre-listen and the
        // selection.
        enDisco(disco);
        m_b->dl.ponerEnCurso(bajando.clave(), 0.42);
        m_b->rep.tocar(sonando, todos);
        m_b->pre->escuchar(pre);
        Seleccion::shared().setTema(disco);
        // What the downloads have is what plays offline, as the catalogue part connects it.
        struct Locales final : ArchivosLocales
        {
            Descargas& dl;
            explicit Locales(Descargas& d) : dl(d) {}
            bool esLocal(const Tema& t) const override { return dl.esLocal(t); }
        } locales(m_b->dl);
        m_b->red.locales.conectar(&locales);
        // The list is declared after this guard, so it is destroyed while the link is still in
        // place.
        const auto soltar = qScopeGuard([this] { m_b->red.locales.conectar(nullptr); });

        ListaTemas lista({.titulo = QStringLiteral("Novedades"), .subtitulo = QStringLiteral("Lo último del pool"),
                          .temas = todos},
                         nullptr, modelos());
        lista.resize(820, 660);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // The disk that is not plugged in, once the list has looked.
        QTRY_VERIFY(!lista.modelo()->archivo(6)->montado);
        captura(lista, QStringLiteral("listatemas_estados.png"));
        m_b->red.alCambiarRuta(false);
        // Gives the repaint caused by the change of network time to happen before the picture is
        // taken.
        QTest::qWait(20);
        captura(lista, QStringLiteral("listatemas_sin_red.png"));

        // Each row looks different from its plain self.
        QCOMPARE(m_b->pre->tema(), std::optional<Tema>(pre));
        QVERIFY(lista.rectFila(5).height() == FilaTema::alto(lista.font()));
        // Row 0 is measured in the rectangle of row 5 as well, so only the track decides whether
        // there is an MP3 handle: the video has one and the audio track has not.
        const QRect r = lista.rectFila(5);
        QVERIFY(!lista.fila(5).rectDe(FilaTema::Zona::agarraderaMP3, r, lista.font()).isEmpty());
        QVERIFY(lista.fila(0).rectDe(FilaTema::Zona::agarraderaMP3, r, lista.font()).isEmpty());
        // The handle's help tells what it would do now: drag when the file is on disk, download
        // when it is not, and nothing while the download runs. Rows 0, 2 and 1 cover the three
        // cases.
        QCOMPARE(lista.fila(0).ayuda(FilaTema::Zona::agarradera),
                 QStringLiteral("Arrástralo al deck de Serato, rekordbox, Traktor o VirtualDJ"));
        // The same button has two texts: on the row being pre-listened it offers to stop, on
        // another one to start.
        QCOMPARE(lista.fila(3).ayuda(FilaTema::Zona::pre), QStringLiteral("Parar la pre-escucha (espacio)"));
        QVERIFY(lista.fila(1).ayuda(FilaTema::Zona::pre).startsWith(QStringLiteral("🎧 Pre-escuchar sin bajar")));
        QCOMPARE(lista.fila(1).ayuda(FilaTema::Zona::agarradera), QString());
        QCOMPARE(lista.fila(2).ayuda(FilaTema::Zona::agarradera), QStringLiteral("Bajar (luego lo arrastras de aquí mismo)"));
    }

    // Library rows never ask the disk while they paint: 300 of them scrolled over many frames
    // make no file lookup on the window thread. What they show is what the list saw in the
    // background, and it follows the disk when a disk comes or goes.
    void filasDeBibliotecaNoPreguntanAlDisco()
    {
        // A removable disk where the system mounts them (its files are never there in a test).
        const QString usb = QStringLiteral("/media/vrln-prueba-usb");
        // Takes the place of the system's mount table before the watcher and the list exist, so
        // the removable disk counts as mounted from the start.
        MontajesFalsos montajes{QStringList{QStringLiteral("/"), usb}};
        // Created here so that the test can send its signal itself when the disk goes.
        auto& vigia = m_b->nucleo.programa.crear<plataforma::VigiaMontajes>();
        QList<Tema> temas;
        for (int i = 0; i < 300; ++i) {
            // A third on the removable disk; of the others, every seventh file is missing.
            const bool enUsb = i % 3 == 0;
            // The rows used below: 3 is on the removable disk; 4 and 8 are in the home and exist;
            // 7 is in the home, but as a multiple of 7 its file is never written.
            const QString carpeta = enUsb ? usb : m_hogar->en(QStringLiteral("Music"));
            const QString ruta = carpeta + QStringLiteral("/tema") + QString::number(i) + QStringLiteral(".mp3");
            if (!enUsb && i % 7 != 0)
                prueba::escribir(ruta, "x");
            temas << tema(Origen::vdj, ruta, QStringLiteral("Tema ") + QString::number(i), QStringLiteral("Artista"));
        }
        ListaTemas lista({.titulo = QStringLiteral("Mi VirtualDJ"), .temas = temas}, nullptr, modelos());
        // Counts the finished looks at the disk. It is used further down, to tell a new look from
        // the earlier ones.
        QSignalSpy mirados(lista.modelo(), &ModeloTemas::archivosMirados);
        lista.resize(900, 700);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // The first look may have ended before the spy was there; its answer is what counts.
        QTRY_COMPARE(lista.modelo()->archivo(7)->existe, false);
        QCOMPARE(lista.modelo()->archivo(8)->existe, true);
        // With no file there is nothing to drag, so the handle gives no path; row 8 gives its own,
        // which for a library track is its id.
        QCOMPARE(lista.fila(7).archivoAgarradera(false), std::nullopt);
        QCOMPARE(lista.fila(8).archivoAgarradera(false), std::optional<QString>(temas.at(8).id));

        QScrollBar* barra = lista.verticalScrollBar();
        // Proves that the frames really painted rows: zero lookups would mean nothing if no row
        // had been drawn.
        int pintadas = 0;
        lista.delegado()->alPintar = [&pintadas](const Tema&) { ++pintadas; };
        // Counts this thread's lookups only, and this is the thread that paints. Looks made in the
        // background do not add to the number.
        contarStat::empezar();
        for (int cuadro = 0; cuadro < 400; ++cuadro) {
            // Moves 37 units a frame and wraps round at the end: with a maximum of 1000, frame 27
            // is at 999 and frame 28 at 36. The list must be long enough to scroll, since a
            // maximum of 0 would divide by zero.
            barra->setValue((cuadro * 37) % barra->maximum());
            // repaint() paints before it returns, while update() would leave the work to the event
            // loop and could merge frames, outside what is being counted.
            lista.viewport()->repaint();
        }
        const int consultas = contarStat::parar();
        // The callback refers to a local declared after the list, and so destroyed before it; it
        // is taken out once the count is done.
        lista.delegado()->alPintar = {};
        // More than one row per frame on average over the 400 frames.
        QVERIFY(pintadas > 400);
        QCOMPARE(consultas, 0);

        // The disk goes: the rows on it say so once the list has looked again.
        montajes.desmontar(usb);
        // Noted before the signal, so that the wait ends only with a look that came after it.
        const int antes = mirados.count();
        // The mount table changed first and the signal comes second: the look it starts must
        // already find the disk gone.
        Q_EMIT vigia.desmontado(usb);
        QTRY_VERIFY(mirados.count() > antes);
        QCOMPARE(lista.modelo()->archivo(3)->montado, false);
        QCOMPARE(lista.modelo()->archivo(4)->montado, true);
        // The tags as the list shows them: the disk's state comes from what the model saw, not
        // from a new question to the system.
        const auto marcas = [&lista](int fila) {
            QStringList r;
            for (const FilaTema::Marca& m : FilaTema::marcas(lista.modelo()->temas().at(fila),
                                                             lista.modelo()->archivo(fila)->montado))
                r << m.texto;
            return r;
        };
        QVERIFY(marcas(3).contains(QStringLiteral("Disco desconectado")));
        QVERIFY(!marcas(4).contains(QStringLiteral("Disco desconectado")));
        // A file deleted elsewhere shows once the list looks again.
        QFile::remove(temas.at(8).id);
        // No disk came or went, so no signal announces the deletion and the model has to be asked
        // to look again.
        lista.modelo()->revisarArchivos();
        QTRY_COMPARE(lista.modelo()->archivo(8)->existe, false);
        barra->setValue(0);
        captura(lista, QStringLiteral("listatemas_biblioteca.png"));
    }

    // --- What the row does -------------------------------------------------------------------

    void clics()
    {
        // A single click selects, a double click plays, and the pre-listen button does its own
        // action besides selecting.
        const QList<Tema> todos{tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno")),
                                tema(Origen::pool, QStringLiteral("2"), QStringLiteral("Dos")),
                                tema(Origen::pool, QStringLiteral("3"), QStringLiteral("Tres"))};
        ListaTemas lista({.titulo = QStringLiteral("L"), .temas = todos}, nullptr, modelos());
        lista.resize(700, 400);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        const QRect r1 = lista.rectFila(1);
        // A gap between items takes the click as well.
        const QPoint hueco(r1.left() + 4 + 8 + 44 + 6, r1.center().y());
        // The point is 4 + 8 + 44 + 6 = 62 pixels from the row's left, halfway between the end of
        // the cover at 56 and the title at 68. The click selects and must not start the player.
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, hueco);
        QCOMPARE(Seleccion::shared().tema(), std::optional<Tema>(todos.at(1)));
        QVERIFY(!m_b->rep.actual());

        QTest::mouseDClick(lista.viewport(), Qt::LeftButton, {}, lista.rectFila(2).center());
        QCOMPARE(m_b->rep.actual(), std::optional<Tema>(todos.at(2)));
        // The player receives the whole list and not just the track, so that it can go on from
        // there.
        QCOMPARE(m_b->rep.listaActual(), todos);

        // The pre-listen button, in companion mode: selects, then pre-listens; again stops.
        m_b->nucleo.estado.setCompa(true);
        // Worked out after companion mode is on: before that the button has no rectangle, and its
        // centre would point nowhere useful.
        const QPoint pre = lista.fila(0).rectDe(FilaTema::Zona::pre, lista.rectFila(0), lista.font()).center().toPoint();
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, pre);
        QCOMPARE(Seleccion::shared().tema(), std::optional<Tema>(todos.at(0)));
        QCOMPARE(m_b->pre->tema(), std::optional<Tema>(todos.at(0)));
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, pre);
        QVERIFY(!m_b->pre->tema());
    }

    // In a list that scrolls, a click on the painted centre of each of a row's buttons is that
    // button's click: the row is hit where it is drawn, beside the scroll bar, not a bar's width
    // to the right.
    void botonesDondeSePintanConBarra()
    {
        // Declared before the list, which reaches them through plain pointers, so they are still
        // there when it is destroyed.
        BotonFalso corazon;
        BotonFalso cola;
        BotonFalso menu;
        // Three pure colours, one for each button, so that an exact comparison of pixels can tell
        // them apart in the painted row.
        corazon.color = QColor(255, 0, 0);
        cola.color = QColor(0, 255, 0);
        menu.color = QColor(0, 0, 255);
        m_b->vecinos().meGusta.conectar(&corazon);
        m_b->vecinos().masCola.conectar(&cola);
        m_b->vecinos().menuFila.conectar(&menu);
        m_b->nucleo.estado.setCompa(true);
        QList<Tema> temas;
        for (int i = 0; i < 40; ++i) {
            Tema t = tema(Origen::pool, QString::number(i), QStringLiteral("Tema ") + QString::number(i));
            // Videos, so that each row has both handles and as many buttons as possible side by
            // side.
            t.esVideo = true;
            t.ext = QStringLiteral("mp4");
            temas << t;
        }
        ListaTemas lista({.titulo = QStringLiteral("L"), .temas = temas}, nullptr, modelos());
        lista.resize(760, 420);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QScrollBar* barra = lista.verticalScrollBar();
        // The whole test depends on a bar that takes up width; without one, the viewport and the
        // list would be equally wide and a shift could not show.
        QVERIFY(barra->isVisible() && barra->width() > 0);
        // Halfway down, so that the row's place on screen is not its place in the list.
        barra->setValue(barra->maximum() / 2);
        QCoreApplication::processEvents();
        // Whichever row crosses the middle of the viewport, so the test does not depend on the
        // exact row height.
        const int fila = lista.indexAt(QPoint(20, lista.viewport()->height() / 2)).row();
        QVERIFY(fila > 0);
        const Tema& t = temas.at(fila);
        const QRect visual = lista.visualRect(lista.modelo()->index(fila));
        // Both of its files on disk, so that each handle drags its own.
        const QString video = enDisco(t);
        const QString mp3 = m_hogar->en(QStringLiteral("Music/fila.mp3"));
        prueba::escribir(mp3, "mp3");
        // The MP3 has a track and a key of its own, so recording it does not replace the video
        // recorded just before.
        m_b->dl.apuntar(t.comoMP3(), Descargas::claveMP3(t), mp3);
        QCoreApplication::processEvents();

        // The lent buttons, found by their colour where the row is painted.
        const QImage img = lista.viewport()->grab().toImage();
        // Collects the box around the pixels of each colour and clicks its middle. The click thus
        // goes by what was really painted, without asking the row where it believes its buttons
        // are.
        for (BotonFalso* b : {&corazon, &cola, &menu}) {
            QRect pintado;
            // Kept inside the picture, in case part of the row is scrolled out of sight.
            for (int y = std::max(0, visual.top()); y <= std::min(img.height() - 1, visual.bottom()); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixelColor(x, y) == b->color)
                        pintado |= QRect(x, y, 1, 1);
            // A button that was not painted, or hardly, fails here with its colour's name instead
            // of as a click on the wrong place.
            QVERIFY2(pintado.width() > 10, qPrintable(b->color.name()));
            QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, pintado.center());
            // Just this track and just once: clicks on the other buttons must not have reached
            // this one.
            QCOMPARE(b->pulsados, QList<Tema>{t});
        }

        // The row's own buttons, where the row is painted: from the viewport's left to its right.
        const QRect pintada(0, visual.top(), lista.viewport()->width(), visual.height());
        const FilaTema f = lista.fila(fila);
        // rectDe lays the row out in the rectangle it is given, so the viewport's real width puts
        // each zone beside the bar.
        const auto centro = [&](FilaTema::Zona z) { return f.rectDe(z, pintada, lista.font()).center().toPoint(); };
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, centro(FilaTema::Zona::pre));
        QCOMPARE(m_b->pre->tema(), std::optional<Tema>(t));
        // Each handle, pressed where it is painted and pulled, drags its own file alone.
        GestosFalsos gestos;
        // The order matters: the count checked inside expects one drag after the first handle and
        // two after the second.
        for (const auto& [zona, archivo] : {std::pair{FilaTema::Zona::agarradera, video},
                                            std::pair{FilaTema::Zona::agarraderaMP3, mp3}}) {
            const QPoint donde = centro(zona);
            QTest::mousePress(lista.viewport(), Qt::LeftButton, {}, donde);
            // 12 pixels across are well over the few that a handle needs before a press becomes a
            // drag.
            QTest::mouseMove(lista.viewport(), donde + QPoint(12, 4));
            QTest::mouseRelease(lista.viewport(), Qt::LeftButton, {}, donde + QPoint(12, 4));
            QCOMPARE(gestos.arrastres.size(), zona == FilaTema::Zona::agarradera ? 1 : 2);
            QCOMPARE(gestos.arrastres.last().urls, QList<QUrl>{QUrl::fromLocalFile(archivo)});
            // A handle drags a plain file, without the program's own type that a drag of the row
            // carries.
            QVERIFY(!gestos.arrastres.last().formatos.contains(Descargas::tipoTema));
        }
    }

    // Titles and help texts from outside show as written, in the header and in a row's tooltip.
    void textosDeFueraTalCual()
    {
        BotonFalso corazon;
        // Read as rich text, this would turn into a picture followed by two words. The help has to
        // show the tag itself, letter for letter.
        corazon.texto = QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">Me gusta");
        m_b->vecinos().meGusta.conectar(&corazon);
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        const QString titulo = QStringLiteral("<h1>Lista</h1> de <b>DJ</b>");
        ListaTemas lista({.titulo = titulo, .autor = QStringLiteral("<i>Nova</i>"), .subtitulo = QStringLiteral("<u>3 temas</u>"),
                          .temas = {t}},
                         nullptr, modelos());
        lista.resize(700, 300);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QStringList vistos;
        // What counts is what each label displays, which differs from text() when the label reads
        // it as markup.
        for (const QLabel* l : lista.encabezado()->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                vistos << prueba::loQueSeVe(l);
        QVERIFY2(vistos.contains(titulo), qPrintable(vistos.join(u'|')));
        QVERIFY(vistos.contains(QStringLiteral("<u>3 temas</u>")));
        QVERIFY(vistos.contains(QStringLiteral("Playlist de <i>Nova</i>")));
        const QPoint donde = lista.fila(0).rectDe(FilaTema::Zona::meGusta, lista.rectFila(0), lista.font()).center().toPoint();
        // Sent by hand, so the test does not have to rest the pointer and wait for the tooltip's
        // delay.
        QHelpEvent ayuda(QEvent::ToolTip, donde, lista.viewport()->mapToGlobal(donde));
        QApplication::sendEvent(lista.viewport(), &ayuda);
        QTRY_VERIFY(!QToolTip::text().isEmpty());
        QCOMPARE(prueba::loQueSeVe(QToolTip::text()).trimmed(), corazon.texto);
        // The tooltip belongs to the whole application and would otherwise still be there for the
        // next test.
        QToolTip::hideText();
    }

    void botonInstalado()
    {
        BotonFalso corazon;
        m_b->vecinos().meGusta.conectar(&corazon);
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        ListaTemas lista({.titulo = QStringLiteral("L"), .temas = {t}}, nullptr, modelos());
        lista.resize(700, 300);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        const QRectF r = lista.fila(0).rectDe(FilaTema::Zona::meGusta, lista.rectFila(0), lista.font());
        // Once a button is lent, its zone gets the same 22 × 22 as the pre-listen one; with none
        // connected the rectangle is empty, as botonPreSoloEnModoCompa checks.
        QCOMPARE(r.size(), QSizeF(22, 22));
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, r.center().toPoint());
        QCOMPARE(corazon.pulsados, QList<Tema>{t});
        // The button's click is its own: the row is not selected.
        QVERIFY(!Seleccion::shared().tema());
    }

    // What rows draw from outside the track models changes: every row in sight is painted again.
    void repintaConLosVecinos_data()
    {
        QTest::addColumn<bool>("compa");
        QTest::newRow("modo compañero") << true;
        QTest::newRow("un botón prestado cambia") << false;
    }
    void repintaConLosVecinos()
    {
        QFETCH(bool, compa);
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        ListaTemas lista({.titulo = QStringLiteral("L"), .temas = {t}}, nullptr, modelos());
        lista.resize(700, 300);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // Lets the first paints go by before counting, so that a paint counted later comes from
        // the change.
        QCoreApplication::processEvents();
        int pintadas = 0;
        lista.delegado()->alPintar = [&pintadas](const Tema&) { ++pintadas; };
        // Two separate ways to the same repaint: the mode reaches the list from the program's
        // state, a lent button through its neighbours' call.
        if (compa)
            m_b->nucleo.estado.setCompa(true);
        else
            m_b->vecinos().repintar();
        QTRY_VERIFY(pintadas > 0);
    }

    // The entry about the file depends on whether there is one: show it in its folder, or download
    // it. The rest of the menu is the same in both cases.
    void menu_data()
    {
        QTest::addColumn<bool>("enDisco");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("en disco") << true << QStringLiteral("Mostrar en la carpeta");
        QTest::newRow("sin bajar") << false << QStringLiteral("Bajar");
    }
    void menu()
    {
        QFETCH(bool, enDisco);
        QFETCH(QString, archivo);
        const Tema t = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Titulo"));
        EscritorioFalso escritorio;
        // The "this->" is needed: the column of the same name, fetched above, hides the method.
        const QString ruta = enDisco ? this->enDisco(t) : QString();
        EntradasFalsas meGusta(QStringLiteral("me gusta"));
        m_b->vecinos().opcionMeGusta.conectar(&meGusta);
        ListaTemas lista({.titulo = QStringLiteral("L"), .temas = {t}}, nullptr, modelos());
        lista.resize(700, 300);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        GestosFalsos gestos;
        // What the fake picks when the menu opens. "Bajar" is never picked, so no download starts
        // here; the entry for the folder is picked only when there is a file.
        gestos.elegir = {QStringLiteral("Reproducir")};
        if (enDisco)
            gestos.elegir << archivo;
        // A right click as the viewport receives it, with the position in both its own and the
        // screen's coordinates.
        QContextMenuEvent clic(QContextMenuEvent::Mouse, lista.rectFila(0).center(),
                               lista.viewport()->mapToGlobal(lista.rectFila(0).center()));
        QApplication::sendEvent(lista.viewport(), &clic);
        QCOMPARE(gestos.menus.size(), 1);
        // The order counts as well: the lent entry goes between playing and the file, and "---"
        // stands for the separator before the copy.
        QCOMPARE(gestos.menus[0].textos, (QStringList{QStringLiteral("Reproducir"), QStringLiteral("me gusta"), archivo,
                                                      QStringLiteral("---"), QStringLiteral("Copiar «Artista - Título»")}));
        // The lent options are asked for once, and for this track alone.
        QCOMPARE(meGusta.pedidas, QList<QList<Tema>>{{t}});
        QCOMPARE(m_b->rep.actual(), std::optional<Tema>(t));
        if (enDisco)
            QCOMPARE(escritorio.reveladas, QStringList{ruta});
    }

    void copiar_data()
    {
        // The separator stays even without an artist, so the text starts with a space and a dash:
        // " - Hips".
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("texto");
        QTest::newRow("con artista") << QStringLiteral("Shakira") << QStringLiteral("Shakira - Hips");
        QTest::newRow("sin artista") << QString() << QStringLiteral(" - Hips");
    }
    void copiar()
    {
        QFETCH(QString, artista);
        QFETCH(QString, texto);
        // A known text first, so the check cannot pass on something copied earlier.
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        const Tema t = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Hips"), artista);
        QMenu m;
        // Fills a real menu from a row alone: no list, window or click is needed to reach the
        // action.
        FilaTema(t, {t}, modelos()).llenarMenu(m);
        accion(m, QStringLiteral("Copiar «Artista - Título»"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), texto);
    }

    // Two drags that differ in what they carry: pulled by its body, a row takes the program's own
    // type along with the file; pulled by the handle, only the file.
    void arrastres()
    {
        const Tema disco = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Disco"));
        const QString ruta = enDisco(disco);
        ListaTemas lista({.titulo = QStringLiteral("L"), .temas = {disco}}, nullptr, modelos());
        lista.resize(700, 300);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        GestosFalsos gestos;
        // The row: the program's own type with the key, and the file.
        const QPoint desde = lista.rectFila(0).center() - QPoint(150, 0);
        // 150 pixels left of the middle, away from the handle, so that the press starts a drag of
        // the row itself.
        QTest::mousePress(lista.viewport(), Qt::LeftButton, {}, desde);
        // A move has no button as its cause but carries the left one as held down, which is how a
        // pull looks to the list.
        QMouseEvent mover(QEvent::MouseMove, desde + QPoint(30, 0), lista.viewport()->mapToGlobal(desde + QPoint(30, 0)),
                          Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(lista.viewport(), &mover);
        QCOMPARE(gestos.arrastres.size(), 1);
        QVERIFY(!gestos.arrastres[0].imagen.isNull());
        QCOMPARE(gestos.arrastres[0].datos.value(Descargas::tipoTema), disco.clave().toUtf8());
        QCOMPARE(gestos.arrastres[0].urls, QList<QUrl>{QUrl::fromLocalFile(ruta)});
        // Ends the first press, so that the next one on the handle starts from a clean state.
        QTest::mouseRelease(lista.viewport(), Qt::LeftButton, {}, desde + QPoint(30, 0));

        // The handle: the file alone, after more than 3 pixels.
        const QPoint asa = lista.fila(0).rectDe(FilaTema::Zona::agarradera, lista.rectFila(0), lista.font()).center().toPoint();
        QTest::mousePress(lista.viewport(), Qt::LeftButton, {}, asa);
        QMouseEvent poco(QEvent::MouseMove, asa + QPoint(3, 0), lista.viewport()->mapToGlobal(asa + QPoint(3, 0)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(lista.viewport(), &poco);
        // 3 pixels are not yet more than 3, so the count is still that of the row's drag. The next
        // move, to 4, makes it 2.
        QCOMPARE(gestos.arrastres.size(), 1);
        QMouseEvent mas(QEvent::MouseMove, asa + QPoint(4, 0), lista.viewport()->mapToGlobal(asa + QPoint(4, 0)),
                        Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(lista.viewport(), &mas);
        QCOMPARE(gestos.arrastres.size(), 2);
        QVERIFY(!gestos.arrastres[1].imagen.isNull());
        QCOMPARE(gestos.arrastres[1].urls, QList<QUrl>{QUrl::fromLocalFile(ruta)});
        QVERIFY(!gestos.arrastres[1].formatos.contains(Descargas::tipoTema));
        QTest::mouseRelease(lista.viewport(), Qt::LeftButton, {}, asa + QPoint(4, 0));
    }

    // A download reports progress many times, so each report must cost one row and not all those
    // in sight.
    void progresoRepintaSoloSuFila()
    {
        QList<Tema> temas;
        for (int i = 0; i < 500; ++i)
            temas << tema(Origen::pool, QString::number(i), QStringLiteral("Tema ") + QString::number(i));
        ListaTemas lista({.titulo = QStringLiteral("500"), .temas = temas}, nullptr, modelos());
        lista.resize(760, 700);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QStringList pintadas;
        lista.delegado()->alPintar = [&pintadas](const Tema& t) { pintadas << t.id; };
        // The paints of the first showing have to be over before the record is emptied, or they
        // would count as the download's.
        QTest::qWait(30);
        pintadas.clear();
        // Reports 0.1 to 0.5, with a wait after each so that they are painted one by one and not
        // merged into a single paint.
        for (int paso = 1; paso <= 5; ++paso) {
            m_b->dl.ponerEnCurso(temas.at(3).clave(), paso / 10.0);
            QTest::qWait(30);
        }
        QTRY_VERIFY(!pintadas.isEmpty());
        // Compared as a set, since the same row may be painted several times. The ids are the
        // positions as text, so row 3 is "3", and any other row painted would add its own.
        QCOMPARE(QSet<QString>(pintadas.begin(), pintadas.end()), QSet<QString>{QStringLiteral("3")});
        captura(lista, QStringLiteral("listatemas_progreso.png"));
        // The end of the download repaints that row only too.
        pintadas.clear();
        m_b->dl.quitarEnCurso(temas.at(3).clave());
        QTRY_VERIFY(!pintadas.isEmpty());
        // Waits a little longer after the first paint, so that a late one of another row would
        // also be caught.
        QTest::qWait(30);
        QCOMPARE(QSet<QString>(pintadas.begin(), pintadas.end()), QSet<QString>{QStringLiteral("3")});
    }

    // --- The list around the rows -----------------------------------------------------------

    void cubierta()
    {
        bool corrio = false;
        ListaTemas lista({.titulo = QStringLiteral("Vacia"), .cargando = true}, nullptr, modelos());
        lista.resize(600, 400);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QVERIFY(lista.muestraSpinner());
        QVERIFY(!lista.muestraVacio());
        captura(lista, QStringLiteral("listatemas_cargando.png"));

        lista.setCargando(false);
        QVERIFY(!lista.muestraSpinner());
        QVERIFY(lista.muestraVacio());
        QCOMPARE(lista.textoVacio(), QStringLiteral("Nada por aquí."));
        // The button exists only once an action is set; the text alone brings none.
        QVERIFY(!lista.botonVacio());

        lista.setVacio(QStringLiteral("Aún no has bajado nada."));
        // The callback keeps a reference to the flag, which is declared before the list and so
        // outlives it.
        lista.setAccionVacia(ListaTemas::AccionVacia{QStringLiteral("Explorar"), [&corrio] { corrio = true; }});
        QVERIFY(lista.botonVacio());
        QCOMPARE(lista.botonVacio()->text(), QStringLiteral("Explorar"));
        captura(lista, QStringLiteral("listatemas_vacia.png"));
        QTest::mouseClick(lista.botonVacio(), Qt::LeftButton);
        QVERIFY(corrio);

        // Rows stay visible under the spinner.
        lista.setTemas({tema(Origen::pool, QStringLiteral("1"))});
        lista.setCargando(true);
        QVERIFY(lista.muestraSpinner());
        QVERIFY(!lista.muestraVacio());
        // Loading again does not empty the list: the row set above is still in the model.
        QCOMPARE(lista.model()->rowCount(), 1);
    }

    // The author's line is optional: it takes no room until there is an author, and appears later
    // without building the list again.
    void encabezado()
    {
        ListaTemas lista({.titulo = QStringLiteral("Mi set"), .foto = QStringLiteral("http://127.0.0.1:1/f.png"),
                          .subtitulo = std::nullopt, .temas = {tema(Origen::pool, QStringLiteral("1"))}},
                         nullptr, modelos());
        lista.resize(600, 300);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QVERIFY(!lista.muestraAutor());
        // Kept for comparison: the header has to grow when the author's line appears, or that line
        // would be squeezed into the old height.
        const int sinAutor = lista.encabezado()->height();
        lista.setAutor(QStringLiteral("DJ Luna"), std::nullopt);
        QVERIFY(lista.muestraAutor());
        QVERIFY(lista.encabezado()->findChild<QLabel*>() != nullptr);
        bool hay = false;
        // Goes through all the labels, because the header has several and only one of them carries
        // the author.
        for (auto* l : lista.encabezado()->findChildren<QLabel*>())
            hay = hay || l->text() == QStringLiteral("Playlist de DJ Luna");
        QVERIFY(hay);
        QVERIFY(lista.encabezado()->height() > sinAutor);
        lista.setSubtitulo(QStringLiteral("12 temas"));
        captura(lista, QStringLiteral("listatemas_encabezado.png"));
    }
};

// Gives the program its main. The moc file is included after it because a class with Q_OBJECT
// defined in a .cpp needs its generated code in that same unit.
VRLN_TEST_MAIN(TstListaTemas)
#include "tst_listatemas.moc"
