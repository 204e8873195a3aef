/*
 * Drives the downloads screen against a temporary home folder, a fake clock and a bank holding the
 * downloads, network and player objects. Before a test runs, init builds these pieces and waits
 * for the records to load; the test then records files with enDisco or llenar, builds a screen
 * with vista and, where rows or visibility matter, shows it with mostrar. Screen and fixture work
 * on one downloads object, so a change made on one side is checked on the other. Fakes for the
 * desktop and for menus and drags note what was asked of them. Preferences and the current
 * selection belong to the whole process, and cleanup waits for pending saves before taking the
 * pieces down.
 */
#include "app/claves.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/ajustes.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "catalogue/vistas/vistamisdescargas.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/esperar.h"
#include "support/gestos_falsos.h"
#include "support/entorno.h"
#include "support/menus.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "support/texto_visto.h"
#include "support/vecinos_fila_falsos.h"
#include "tracks/banco_filas.h"
#include "ui/apariencia.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolButton>

using prueba::tema;

namespace {

// Looks the button up by its role and not by its label, so a test can check the label separately.
// Returns null when the box has no button with the destructive role.
QAbstractButton* botonDestructivo(QMessageBox* caja)
{
    for (QAbstractButton* b : caja->buttons())
        if (caja->buttonRole(b) == QMessageBox::DestructiveRole)
            return b;
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, except the init and cleanup hooks and the slots ending
// in _data, which supply rows to the test of the same name.
class TstVistaMisDescargas : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    // Created after the home folder and the clock, and released before both.
    std::unique_ptr<BancoFilas> m_b;
    std::unique_ptr<Ajustes> m_aj;
    // Set in init from the home path, once the temporary home is in place. enDisco builds its file
    // paths under it.
    QString m_musica;

    ModelosFila modelos() { return m_b->modelos(); }

    // Builds the screen with no parent, so the returned pointer owns it, and leaves it hidden.
    // Tests hold it in a local variable, which means it is gone before cleanup resets the objects
    // it was given.
    std::unique_ptr<VistaMisDescargas> vista()
    {
        auto v = std::make_unique<VistaMisDescargas>(nullptr, m_b->dl, *m_aj, modelos());
        v->resize(1100, 560);
        return v;
    }

    // Shows the screen and lets the rescan it asks for end, so rows stay put under the pointer.
    bool mostrar(VistaMisDescargas& v)
    {
        v.show();
        // The wait for the rescan starts only if the window was exposed; a failure of either gives
        // false, which callers turn into a test failure with QVERIFY.
        return QTest::qWaitForWindowExposed(&v) && prueba::terminar(m_b->dl.esperarRefresco());
    }

    // A file recorded as downloaded under `clave`, in `carpeta` of the music folder, a minute after
    // the previous one.
    QString enDisco(const Tema& t, const QString& clave, const QString& carpeta, int bytes = 4'200'000)
    {
        // The clock must move before the record is made: distinct times are what give the
        // newest-first order a single right answer.
        m_reloj->avanzar(std::chrono::minutes(1));
        QDir().mkpath(m_musica + u'/' + carpeta);
        // A title may hold slashes, which a file name cannot.
        const QString ruta = m_musica + u'/' + carpeta + u'/' + QString(t.titulo).replace(u'/', u'_')
                             + (clave.endsWith(QStringLiteral("#mp3")) ? QStringLiteral(" (mp3)") : QString())
                             + u'.' + t.ext;
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        // The content is filler, but its length is exact, so tests can work out the expected sizes
        // from the numbers they pass.
        f.write(QByteArray(bytes, 'x'));
        f.close();
        // Recorded once the file is written and closed, so the path already leads to a file of the
        // final size.
        m_b->dl.apuntar(t, clave, ruta);
        return ruta;
    }

    // The usual collection: pool tracks with and without genre, an engine video with its MP3, a
    // karaoke video.
    struct Coleccion
    {
        // The tracks as they were recorded, kept so that tests can derive keys and titles from
        // them and need not repeat literals.
        Tema salsa, sinGenero, video, karaoke;
    };
    // Records five files from four tracks. The call order fixes the rows: salsa is the oldest and
    // lands in row 4, then sinGenero in 3, the video in 2, its MP3 in 1 and the karaoke video in
    // 0. Tests use these row numbers directly.
    Coleccion llenar()
    {
        Coleccion c;
        c.salsa = tema(Origen::pool, QStringLiteral("11"), QStringLiteral("Vivir mi vida"), QStringLiteral("Marc Anthony"), QStringLiteral("Extended"));
        c.salsa.genero = QStringLiteral("Salsa");
        c.sinGenero = tema(Origen::pool, QStringLiteral("12"), QStringLiteral("Canción sin género"), QStringLiteral("Ana"));
        c.video = tema(Origen::zenobra, QStringLiteral("yt1"), QStringLiteral("Un video"), QStringLiteral("Dj Nova"), {}, QStringLiteral("mp4"));
        c.video.esVideo = true;
        // Has the same origin, extension and video flag as the plain video. What sets it apart is
        // the microphone sign in the title and, below, the Karaoke folder.
        c.karaoke = tema(Origen::zenobra, QStringLiteral("yt2"), QStringLiteral("\U0001F3A4 Canta conmigo"), QStringLiteral("Coro"), {}, QStringLiteral("mp4"));
        c.karaoke.esVideo = true;
        enDisco(c.salsa, c.salsa.clave(), QStringLiteral("Pool/Salsa"));
        enDisco(c.sinGenero, c.sinGenero.clave(), QStringLiteral("Audio"), 3'100'000);
        enDisco(c.video, c.video.clave(), QStringLiteral("Cinarium"), 52'000'000);
        // Stored under the key claveMP3 gives, not the video's own key, so both files are on
        // record at once and can be listed or deleted separately.
        enDisco(c.video.comoMP3(), Descargas::claveMP3(c.video), QStringLiteral("Fonarium"), 5'000'000);
        enDisco(c.karaoke, c.karaoke.clave(), QStringLiteral("Karaoke"), 38'000'000);
        return c;
    }

private Q_SLOTS:
    // Runs once, before any window exists, so all screens and captures share the dark look.
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_b = std::make_unique<BancoFilas>();
        // Loading has to end before a test adds records, so that the starting state is settled.
        QVERIFY(prueba::terminar(m_b->dl.esperarCarga()));
        m_aj = std::make_unique<Ajustes>();
        m_musica = QDir::homePath() + QStringLiteral("/Music/Vireluna");
        // The selection outlives a single test, so a track chosen by an earlier one is cleared
        // here.
        Seleccion::shared().setTema(std::nullopt);
    }

    void cleanup()
    {
        // Pending writes must finish while the downloads object and the temporary home still
        // exist; the resets below take them away.
        QVERIFY(prueba::terminar(m_b->dl.esperarGuardado()));
        m_b.reset();
        m_aj.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- States ---------------------------------------------------------------------------------------

    void nadaBajado()
    {
        auto v = vista();
        QVERIFY(mostrar(*v));
        QVERIFY(v->vacio()->isVisible());
        QCOMPARE(v->vacio()->text(), QStringLiteral("Todavía no has bajado nada."));
        // The text covers the list's whole viewport, as first shown and after a resize, so it is
        // read whole.
        const auto cubre = [&v] {
            // Equal geometry alone would not show that the sentence fits, so the width of the text
            // in the label's font is compared with the label's width too.
            return v->vacio()->geometry() == v->lista()->viewport()->geometry()
                && v->vacio()->fontMetrics().horizontalAdvance(v->vacio()->text()) <= v->vacio()->width();
        };
        // Retried because layout may settle only after further events are handled.
        QTRY_VERIFY(cubre());
        // Grows the window in both directions, which catches a label that is sized once and then
        // left behind by the list.
        v->resize(v->width() + 240, v->height() + 120);
        QTRY_VERIFY(cubre());
        // With no files the header still shows a count and a size, both zero.
        QCOMPARE(v->cuenta()->text(), QStringLiteral("0 temas · ") + formatoBytes(0));
        QVERIFY(!v->notaFiltro()->isVisible());
        prueba::captura(*v, QStringLiteral("descargas-vacia.png"));
    }

    void listaLoBajado()
    {
        const Coleccion c = llenar();
        auto v = vista();
        QVERIFY(mostrar(*v));
        QTRY_COMPARE(v->modelo()->rowCount(), 5);
        QVERIFY(!v->vacio()->isVisible());
        QCOMPARE(v->cuenta()->text(), QStringLiteral("5 temas · ") + formatoBytes(m_b->dl.totalBytes()));
        QVERIFY(!v->notaFiltro()->isVisible());
        // Newest first; the MP3 is a row of its own; groups follow the rules.
        QStringList grupos;
        QStringList ids;
        // Keys and groups are gathered in shown order, so the two comparisons below check sorting
        // as well as content.
        for (const ItemDescarga& x : v->modelo()->visibles()) {
            ids << x.id;
            grupos << x.genero;
        }
        QCOMPARE(ids, (QStringList{c.karaoke.clave(), Descargas::claveMP3(c.video), c.video.clave(), c.sinGenero.clave(), c.salsa.clave()}));
        // Three cases: the karaoke video gets its own group, tracks without a genre fall into
        // "Otros", and a track with a genre keeps it.
        QCOMPARE(grupos, (QStringList{QStringLiteral("Karaoke"), QStringLiteral("Otros"), QStringLiteral("Otros"), QStringLiteral("Otros"), QStringLiteral("Salsa")}));
        QCOMPARE(v->modelo()->lista().size(), 5);
        // Genre choices: every group once, then the chosen one stays selectable.
        QStringList generos;
        for (int i = 0; i < v->selectorGenero()->count(); ++i)
            generos << v->selectorGenero()->itemText(i);
        // Three rows share "Otros" but give one choice. The entry that lifts the filter comes
        // first.
        QCOMPARE(generos, (QStringList{QStringLiteral("Todos los géneros"), QStringLiteral("Karaoke"), QStringLiteral("Otros"), QStringLiteral("Salsa")}));
        // Gives the capture a selected track; no check depends on it.
        Seleccion::shared().setTema(c.salsa);
        prueba::captura(*v, QStringLiteral("descargas-resultados.png"));
    }

    void sinRedSeVeIgual()
    {
        llenar();
        // The route is lost before the screen is built, so the screen starts offline and does not
        // merely go offline later.
        m_b->red.alCambiarRuta(false);
        auto v = vista();
        QVERIFY(mostrar(*v));
        // The files work without the network: the same rows, nothing greyed out or hidden.
        QTRY_COMPARE(v->modelo()->rowCount(), 5);
        QVERIFY(!v->vacio()->isVisible());
        prueba::captura(*v, QStringLiteral("descargas-sinred.png"));
    }

    void unSoloTemaSinSingular()
    {
        enDisco(tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno")), tema(Origen::pool, QStringLiteral("1")).clave(), QStringLiteral("Audio"), 1000);
        auto v = vista();
        // The word stays plural for one track. The header is read without showing the screen, so
        // it must be filled in during construction.
        QCOMPARE(v->cuenta()->text(), QStringLiteral("1 temas · ") + formatoBytes(1000));
    }

    void subtitulo_data()
    {
        // The first two columns are the folder settings; medio is the piece of text expected
        // between the base folder and the closing sentence, empty when neither setting is on.
        QTest::addColumn<bool>("porOrigen");
        QTest::addColumn<bool>("porGenero");
        QTest::addColumn<QString>("medio");
        QTest::newRow("ninguno") << false << false << "";
        QTest::newRow("por origen") << true << false << " · Pool / Fonarium / Cinarium / Karaoke";
        QTest::newRow("ambos") << true << true << " · Pool / Fonarium / Cinarium / Karaoke · por género";
    }

    void subtitulo()
    {
        QFETCH(bool, porOrigen);
        QFETCH(bool, porGenero);
        QFETCH(QString, medio);
        // The base folder is set before the screen exists and the two switches after it, so the
        // text must be right at construction and also follow later changes.
        m_aj->setCarpetaBase(QStringLiteral("~/Music/Vireluna"));
        auto v = vista();
        m_aj->setPorOrigen(porOrigen);
        m_aj->setPorGenero(porGenero);
        QCOMPARE(v->subtitulo()->text(), QStringLiteral("En ~/Music/Vireluna") + medio
                                             + QStringLiteral(". Arrástralas a Serato, rekordbox, Traktor o VirtualDJ; funcionan sin internet."));
    }

    // --- Filters --------------------------------------------------------------------------------------

    void filtros()
    {
        // The kind buttons go by id: 0 shows everything, 1 audio, 2 video and 3 karaoke. The
        // filters act together, so each part of the test lifts its own filter before the next
        // begins.
        const Coleccion c = llenar();
        auto v = vista();
        QVERIFY(mostrar(*v));

        // Kind: a karaoke video only under Karaoke; the MP3 under Audio, not Video.
        v->selectorTipo()->button(2)->click();
        QCOMPARE(v->modelo()->rowCount(), 1);
        QCOMPARE(v->modelo()->visibles().at(0).id, c.video.clave());
        // The kind is written to the settings on the click itself, as a word and not as the
        // button's id.
        QCOMPARE(QSettings().value(QStringLiteral("misDescargas.tipo")).toString(), QStringLiteral("video"));
        v->selectorTipo()->button(1)->click();
        QCOMPARE(v->modelo()->rowCount(), 3);
        QVERIFY(v->notaFiltro()->isVisible());
        // The audio rows are salsa, sinGenero and the MP3: 4,200,000 + 3,100,000 + 5,000,000 =
        // 12,300,000 bytes. The note counts what is shown, not the whole collection.
        QCOMPARE(v->notaFiltro()->text(), QStringLiteral("Se ven 3 · ") + formatoBytes(4'200'000 + 3'100'000 + 5'000'000));
        // The header keeps the full count.
        QCOMPARE(v->cuenta()->text(), QStringLiteral("5 temas · ") + formatoBytes(m_b->dl.totalBytes()));
        v->selectorTipo()->button(3)->click();
        QCOMPARE(v->modelo()->rowCount(), 1);
        QCOMPARE(v->modelo()->visibles().at(0).id, c.karaoke.clave());
        v->selectorTipo()->button(0)->click();

        // Search, typed without accents; the clear button shows only with text.
        QVERIFY(!v->botonLimpiar()->isVisible());
        QTest::keyClicks(v->campo(), QStringLiteral("cancion"));
        QVERIFY(v->botonLimpiar()->isVisible());
        QCOMPARE(v->modelo()->rowCount(), 1);
        // The keys are added to what is already typed, so the search becomes "cancionzzz" and
        // matches nothing.
        QTest::keyClicks(v->campo(), QStringLiteral("zzz"));
        QCOMPARE(v->modelo()->rowCount(), 0);
        QVERIFY(v->vacio()->isVisible());
        QCOMPARE(v->vacio()->text(), QStringLiteral("Nada con ese filtro."));
        prueba::captura(*v, QStringLiteral("descargas-sin-coincidencias.png"));
        v->botonLimpiar()->click();
        QVERIFY(v->campo()->text().isEmpty());
        QCOMPARE(v->modelo()->rowCount(), 5);

        // Genre, then order by title.
        const int salsa = v->selectorGenero()->findText(QStringLiteral("Salsa"));
        // Index 0 is the entry for all genres and -1 means not found, so a real genre has to be
        // above zero.
        QVERIFY(salsa > 0);
        v->selectorGenero()->setCurrentIndex(salsa);
        // Qt emits activated when a user picks an entry, not when code sets the index, so the test
        // sends the signal itself. The same pair of steps recurs wherever a combo box is used
        // here.
        Q_EMIT v->selectorGenero()->activated(salsa);
        QCOMPARE(v->modelo()->rowCount(), 1);
        v->selectorGenero()->setCurrentIndex(0);
        Q_EMIT v->selectorGenero()->activated(0);
        const int titulo = v->selectorOrden()->findText(QStringLiteral("Título"));
        v->selectorOrden()->setCurrentIndex(titulo);
        Q_EMIT v->selectorOrden()->activated(titulo);
        QCOMPARE(QSettings().value(QStringLiteral("misDescargas.orden")).toString(), QStringLiteral("titulo"));
        // By title, "Canción sin género" comes first, ahead of the karaoke title that opens with a
        // microphone sign.
        QCOMPARE(v->modelo()->visibles().at(0).tema.titulo, c.sinGenero.titulo);
    }

    void unGeneroQueYaNoEstaSigueFiltrando()
    {
        const Coleccion c = llenar();
        auto v = vista();
        const int salsa = v->selectorGenero()->findText(QStringLiteral("Salsa"));
        v->selectorGenero()->setCurrentIndex(salsa);
        Q_EMIT v->selectorGenero()->activated(salsa);
        // Has to exist before the deletion, so that the request to the trash reaches the fake
        // desktop.
        EscritorioFalso escritorio;
        // The result is the number of files moved.
        QCOMPARE(m_b->dl.aLaPapelera({c.salsa.clave()}), 1);
        // Waits on the unfiltered list, which drops from 5 to 4. The visible rows are no use for
        // this wait, since the filter decides them.
        QTRY_COMPARE(v->modelo()->todos().size(), 4);
        QCOMPARE(v->modelo()->rowCount(), 0);
        // Four files remain, so the message must blame the filter and not say that nothing has
        // been downloaded.
        QCOMPARE(v->vacio()->text(), QStringLiteral("Nada con ese filtro."));
        // No remaining track has this genre, yet the choice must stay in the box, or the user
        // would see an empty list without its cause.
        QCOMPARE(v->selectorGenero()->currentText(), QStringLiteral("Salsa"));
    }

    void tipoYOrdenGuardadosAlAbrir()
    {
        // Both settings are stored before the screen is built, because this test is about what it
        // reads when it opens.
        QSettings().setValue(QStringLiteral("misDescargas.tipo"), QStringLiteral("karaoke"));
        QSettings().setValue(QStringLiteral("misDescargas.orden"), QStringLiteral("artista"));
        llenar();
        auto v = vista();
        QVERIFY(v->selectorTipo()->button(3)->isChecked());
        QCOMPARE(v->selectorOrden()->currentText(), QStringLiteral("Artista"));
        QCOMPARE(v->modelo()->rowCount(), 1);
    }

    // Two open downloads screens keep the same kind and order, also when the setting changes
    // elsewhere: each shows what a screen opened afresh shows.
    void pantallasAlPaso_data()
    {
        // cambio names the route by which the setting changes; tipo and orden are the values both
        // screens must end with. Each row changes one setting and leaves the other at its default.
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("orden");
        QTest::newRow("tipo en la otra") << "botonTipo" << "video" << "fecha";
        QTest::newRow("orden en la otra") << "selectorOrden" << "todo" << "titulo";
        QTest::newRow("tipo desde fuera") << "tipo" << "karaoke" << "fecha";
        QTest::newRow("orden desde fuera") << "orden" << "todo" << "artista";
        QTest::newRow("tipo quitado") << "quitar" << "todo" << "fecha";
    }
    void pantallasAlPaso()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, tipo);
        QFETCH(QString, orden);
        // Positions match the button ids and the combo box indexes: "video" is at 2, so button 2
        // is clicked, and "titulo" is at 2 in the other list.
        const QStringList tipos{QStringLiteral("todo"), QStringLiteral("audio"), QStringLiteral("video"), QStringLiteral("karaoke")};
        const QStringList ordenes{QStringLiteral("fecha"), QStringLiteral("artista"), QStringLiteral("titulo")};
        Preferencias& p = Preferencias::shared();
        // Removing a setting shows nothing unless it first differs from the default. Starting at
        // "audio" gives 3 rows, and removal must bring back all 5.
        if (cambio == QLatin1String("quitar"))
            p.fijar(claves::tipoDescargas, QStringLiteral("audio"));
        llenar();
        auto una = vista();
        auto otra = vista();
        const auto ids = [](const VistaMisDescargas& v) {
            QStringList r;
            for (const ItemDescarga& i : v.modelo()->visibles())
                r << i.id;
            return r;
        };
        // Taken before the change, to prove later that the change had an effect.
        const QStringList antes = ids(*una);

        if (cambio == QLatin1String("botonTipo")) {
            otra->selectorTipo()->button(static_cast<int>(tipos.indexOf(tipo)))->click();
        } else if (cambio == QLatin1String("selectorOrden")) {
            const int i = static_cast<int>(ordenes.indexOf(orden));
            otra->selectorOrden()->setCurrentIndex(i);
            Q_EMIT otra->selectorOrden()->activated(i);
        } else if (cambio == QLatin1String("tipo")) {
            p.fijar(claves::tipoDescargas, tipo);
        } else if (cambio == QLatin1String("orden")) {
            p.fijar(claves::ordenDescargas, orden);
        } else {
            p.quitar(claves::tipoDescargas);
        }

        // Built after the change, this screen reads the stored values afresh and serves as the
        // reference for the two already open.
        const auto fresca = vista();
        // Without this, a change that did nothing would pass, since all screens would still agree.
        // Choosing "video", for example, goes from five keys to one.
        QVERIFY(ids(*fresca) != antes);
        // Checks the screen where the change was made as well as the other one, both in the model
        // and in the controls.
        for (const VistaMisDescargas* v : {una.get(), otra.get()}) {
            QCOMPARE(v->modelo()->tipo(), tipo);
            QCOMPARE(v->modelo()->orden(), orden);
            QCOMPARE(ids(*v), ids(*fresca));
            QCOMPARE(v->selectorTipo()->checkedId(), tipos.indexOf(tipo));
            QCOMPARE(v->selectorOrden()->currentData().toString(), orden);
        }
    }

    // --- Rows -----------------------------------------------------------------------------------------

    void accionesDeLaFila()
    {
        const Coleccion c = llenar();
        auto v = vista();
        QVERIFY(mostrar(*v));
        ListaDescargas* lista = v->lista();
        const int filaMP3 = v->modelo()->filaDe(Descargas::claveMP3(c.video));
        // The MP3 was recorded fourth of five, so only the karaoke video is newer.
        QCOMPARE(filaMP3, 1);

        // A click selects, a double click plays with the shown list.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->rectFila(filaMP3).center());
        // The selected track is the MP3 form of the video, not the video that shares its title.
        QCOMPARE(Seleccion::shared().tema(), std::optional<Tema>(c.video.comoMP3()));
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->rectFila(3).center());
        QCOMPARE(m_b->rep.actual(), std::optional<Tema>(c.sinGenero));
        // Playback takes the rows as filtered and sorted on screen, so next and previous can
        // follow what the user sees.
        QCOMPARE(m_b->rep.listaActual(), v->modelo()->lista());

        // The menu, from the "ellipsis" button and from a secondary click, in order.
        GestosFalsos gestos;
        // The fake picks this entry in each menu that offers it, so the two menus opened below
        // lead to two reveal requests.
        gestos.elegir = {QStringLiteral("Mostrar en la carpeta")};
        EscritorioFalso escritorio;
        // The row itself says where its menu zone lies, for the given rectangle and font, so the
        // click follows the layout and no fixed offset is needed.
        const QPoint menu = lista->fila(filaMP3).rectDe(FilaDescarga::Zona::menu, lista->rectFila(filaMP3), lista->font()).center().toPoint();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, menu);
        // Sent by hand, because a simulated mouse click does not produce a context menu event. It
        // targets row 0, the karaoke video.
        QContextMenuEvent secundario(QContextMenuEvent::Mouse, lista->rectFila(0).center(), lista->viewport()->mapToGlobal(lista->rectFila(0).center()));
        QApplication::sendEvent(lista->viewport(), &secundario);
        const QStringList esperado{QStringLiteral("Reproducir"), QStringLiteral("🎧 Pre-escuchar (espacio)"), QStringLiteral("Mostrar en la carpeta"),
                                   QStringLiteral("---"), QStringLiteral("Borrar del disco…")};
        QCOMPARE(gestos.menus.size(), 2);
        QCOMPARE(gestos.menus[0].textos, esperado);
        QCOMPARE(gestos.menus[1].textos, esperado);
        // The MP3's own file, not its video's.
        QCOMPARE(escritorio.reveladas, (QStringList{m_b->dl.hechas().value(Descargas::claveMP3(c.video)), m_b->dl.hechas().value(c.karaoke.clave())}));

        // With the playlists' menu installed it follows "Mostrar en la carpeta".
        EntradasFalsas playlists(QStringLiteral("Añadir a playlist"));
        // Connected while the screen is open, so the entry has to be looked up each time a menu
        // opens.
        m_b->vecinos().menuAnadirPlaylist.conectar(&playlists);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, menu);
        QCOMPARE(gestos.menus.size(), 3);
        QCOMPARE(gestos.menus[2].textos.value(3), QStringLiteral("Añadir a playlist"));
        // The playlist entries were asked for once, with a list holding just the track of that
        // row.
        QCOMPARE(playlists.pedidas, QList<QList<Tema>>{{c.video.comoMP3()}});
    }

    // With enough files for a scroll bar, the heart and the menu button take the click where they
    // are painted.
    void botonesDondeSePintanConBarra()
    {
        BotonFalso corazon;
        // A pure red lets the test find the painted heart by its pixels.
        corazon.color = QColor(255, 0, 0);
        m_b->vecinos().meGusta.conectar(&corazon);
        // Thirty rows overflow the 560 pixel high window and force the scroll bar to appear.
        for (int i = 0; i < 30; ++i)
            enDisco(tema(Origen::pool, QString::number(100 + i), QStringLiteral("Tema ") + QString::number(i)),
                    QStringLiteral("pool:") + QString::number(100 + i), QStringLiteral("Audio"), 1000);
        auto v = vista();
        QVERIFY(mostrar(*v));
        ListaDescargas* lista = v->lista();
        QScrollBar* barra = lista->verticalScrollBar();
        // A bar that takes no width would not narrow the rows, and the test would then prove
        // nothing.
        QVERIFY(barra->isVisible() && barra->width() > 0);
        // Scrolled halfway, so that a row's place in the viewport differs from its place in the
        // full list.
        barra->setValue(barra->maximum() / 2);
        QCoreApplication::processEvents();
        const int fila = lista->indexAt(QPoint(20, lista->viewport()->height() / 2)).row();
        // Rules out both -1, no row at that point, and 0, which would mean the list had not
        // scrolled.
        QVERIFY(fila > 0);
        const ItemDescarga x = v->modelo()->visibles().at(fila);
        const QRect visual = lista->visualRect(v->modelo()->index(fila));

        const QImage img = lista->viewport()->grab().toImage();
        QRect pintado;
        // The loop is clipped to the image, because a row may be cut by the viewport's edge. The
        // united single-pixel rectangles give the bounds of the heart.
        for (int y = std::max(0, visual.top()); y <= std::min(img.height() - 1, visual.bottom()); ++y)
            for (int xx = 0; xx < img.width(); ++xx)
                if (img.pixelColor(xx, y) == corazon.color)
                    pintado |= QRect(xx, y, 1, 1);
        // Fails if the heart was not painted at all, before an empty rectangle is used to aim the
        // click.
        QVERIFY(pintado.width() > 10);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, pintado.center());
        // One click reaches the button once, with the track of the row it was painted in.
        QCOMPARE(corazon.pulsados, QList<Tema>{x.tema});

        GestosFalsos gestos;
        // The painted row spans the viewport, which already excludes the scroll bar, so the menu
        // zone is worked out from that width.
        const QRect pintada(0, visual.top(), lista->viewport()->width(), visual.height());
        const QPoint menu = lista->fila(fila).rectDe(FilaDescarga::Zona::menu, pintada, lista->font()).center().toPoint();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, menu);
        QCOMPARE(gestos.menus.size(), 1);
    }

    // A title that looks like markup shows as written in the trash confirmation.
    void confirmacionConMarcas()
    {
        const Tema t = tema(Origen::pool, QStringLiteral("21"), QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\"><b>Negra</b>"));
        enDisco(t, t.clave(), QStringLiteral("Audio"));
        auto v = vista();
        QVERIFY(mostrar(*v));
        v->pedirBorrado({t.clave()});
        QMessageBox* caja = v->confirmacion();
        QVERIFY(caja);
        const QString esperado = QStringLiteral("¿Borrar «") + t.titulo + QStringLiteral("» del disco?");
        bool visto = false;
        // The message box keeps its text in an inner label. text() returns the raw string even
        // when the label renders it as markup, so what is displayed is compared as well.
        for (const QLabel* l : caja->findChildren<QLabel*>()) {
            if (l->text() == esperado) {
                visto = true;
                QCOMPARE(prueba::loQueSeVe(l), esperado);
            }
        }
        // If no label carried the question, the comparison inside the loop would never run and the
        // test would pass without checking anything.
        QVERIFY(visto);
        caja->button(QMessageBox::Cancel)->click();
    }

    void arrastraElArchivo()
    {
        const Coleccion c = llenar();
        auto v = vista();
        QVERIFY(mostrar(*v));
        ListaDescargas* lista = v->lista();
        GestosFalsos gestos;
        // Row 4 is the salsa track, the oldest of the five.
        const QPoint asa = lista->fila(4).rectDe(FilaDescarga::Zona::asa, lista->rectFila(4), lista->font()).center().toPoint();
        QCOMPARE(lista->fila(4).ayuda(FilaDescarga::Zona::asa, lista->rectFila(4), asa, lista->font()),
                 QStringLiteral("Arrástralo al deck de Serato, rekordbox, Traktor o VirtualDJ"));
        QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, asa);
        // A move of 2 pixels is under Qt's default drag distance of 10 and must count as an
        // unsteady click; the next one, 12 across and 4 down, goes past it.
        QTest::mouseMove(lista->viewport(), asa + QPoint(2, 0));
        QVERIFY(gestos.arrastres.isEmpty());
        QTest::mouseMove(lista->viewport(), asa + QPoint(12, 4));
        QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, asa + QPoint(12, 4));
        QCOMPARE(gestos.arrastres.size(), 1);
        // The drag carries the recorded file as a local URL, the form in which other programs
        // accept dropped files.
        QCOMPARE(gestos.arrastres[0].urls, (QList<QUrl>{QUrl::fromLocalFile(m_b->dl.hechas().value(c.salsa.clave()))}));
    }

    void elProgresoNoRepinta()
    {
        for (int i = 0; i < 2000; ++i) {
            const Tema t = tema(Origen::pool, QString::number(i), QStringLiteral("Tema %1").arg(i));
            // Records the path without writing a file, which keeps 2000 entries cheap. The row
            // count below confirms that they survive the screen's rescan.
            m_b->dl.apuntar(t, t.clave(), m_musica + QStringLiteral("/Audio/") + QString::number(i) + QStringLiteral(".mp3"));
        }
        auto v = vista();
        QVERIFY(mostrar(*v));
        QCOMPARE(v->modelo()->rowCount(), 2000);
        int pintadas = 0;
        v->lista()->delegado()->alPintar = [&](const ItemDescarga&) { ++pintadas; };
        v->lista()->viewport()->repaint();
        QVERIFY(pintadas > 0);
        // The hook runs once per painted row, so this also checks that only the rows in view are
        // painted, not all 2000.
        QVERIFY(pintadas < 40);
        pintadas = 0;
        // Both counters are read after the first full paint, so from here on they measure progress
        // updates alone.
        const int antes = v->modelo()->reconstrucciones();
        // A download of one of the listed tracks runs and ticks.
        const QString clave = tema(Origen::pool, QStringLiteral("0")).clave();
        // Progress goes from 0.005 to 1.0. Handling events after each step lets a requested
        // repaint happen at once, where otherwise many would merge into one.
        for (int paso = 1; paso <= 200; ++paso) {
            m_b->dl.ponerEnCurso(clave, paso / 200.0);
            QCoreApplication::processEvents();
        }
        m_b->dl.quitarEnCurso(clave);
        // Leaves time for a delayed update to show itself before the counters are checked.
        QTest::qWait(30);
        QCOMPARE(pintadas, 0);
        QCOMPARE(v->modelo()->reconstrucciones(), antes);
        // The hook refers to pintadas, which is declared after the screen and so destroyed before
        // it. Clearing the hook keeps a late paint from using a dead variable.
        v->lista()->delegado()->alPintar = {};
    }

    // --- Opening the folder -----------------------------------------------------------------------------

    void abrirLaCarpeta()
    {
        EscritorioFalso escritorio;
        m_aj->setCarpetaBase(QStringLiteral("~/Música/Vireluna"));
        auto v = vista();
        // Not there: nothing happens.
        v->botonAbrirCarpeta()->click();
        QVERIFY(escritorio.abiertas.isEmpty());
        QDir().mkpath(QDir::homePath() + QStringLiteral("/Música/Vireluna"));
        v->botonAbrirCarpeta()->click();
        // Exactly one folder was opened, by the second click, with the leading tilde expanded to
        // the home path.
        QCOMPARE(escritorio.abiertas, (QList<QUrl>{QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/Música/Vireluna"))}));
    }

    // --- Moving to the trash ----------------------------------------------------------------------------

    void mandarAPapelera_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("nota");
        QTest::newRow("se mueve") << "mueve" << "A la Papelera. Si te arrepientes, sácalo de ahí.";
        // A file that has already gone gives the same note as a successful move, since for the
        // user the outcome is the same.
        QTest::newRow("ya no estaba") << "falta" << "A la Papelera. Si te arrepientes, sácalo de ahí.";
        QTest::newRow("no se puede") << "falla" << "No se pudo mover a la Papelera.";
        QTest::newRow("cancela") << "cancela" << "";
    }

    void mandarAPapelera()
    {
        QFETCH(QString, como);
        QFETCH(QString, nota);
        const Coleccion c = llenar();
        const QString ruta = m_b->dl.hechas().value(Descargas::claveMP3(c.video));
        EscritorioFalso escritorio;
        // The fake trash refuses in all cases but "mueve". In "falta" it refuses too, so the
        // success note there must come from noticing that the file is missing.
        escritorio.rechazarPapelera = como != QStringLiteral("mueve");
        auto v = vista();
        QVERIFY(mostrar(*v));
        // The rescan the screen asked for is over before the file goes missing.
        if (como == QStringLiteral("falta"))
            QFile::remove(ruta);
        ListaDescargas* lista = v->lista();
        // Looked up by key after the screen has settled; the check below stops the test before a
        // -1 could be used as a row.
        const int fila = v->modelo()->filaDe(Descargas::claveMP3(c.video));
        QVERIFY(fila >= 0);
        GestosFalsos gestos;
        gestos.elegir = {QStringLiteral("Borrar del disco…")};
        QContextMenuEvent secundario(QContextMenuEvent::Mouse, lista->rectFila(fila).center(), lista->viewport()->mapToGlobal(lista->rectFila(fila).center()));
        QApplication::sendEvent(lista->viewport(), &secundario);
        // Choosing the entry only marks the key as waiting; nothing is deleted until the box is
        // answered.
        QCOMPARE(v->porBorrar(), QStringList{Descargas::claveMP3(c.video)});
        QMessageBox* caja = v->confirmacion();
        QVERIFY(caja);
        QCOMPARE(caja->text(), QStringLiteral("¿Borrar «Un video» del disco?"));
        QCOMPARE(caja->informativeText(), QStringLiteral("Se manda a la Papelera (no se borra para siempre). Si está en una playlist, se queda en ella como «sin bajar»."));
        QCOMPARE(botonDestructivo(caja)->text(), QStringLiteral("Mandar a la Papelera"));
        if (como == QStringLiteral("mueve"))
            prueba::captura(*caja, QStringLiteral("descargas-confirmar-borrado.png"));
        if (como == QStringLiteral("cancela"))
            caja->button(QMessageBox::Cancel)->click();
        else
            botonDestructivo(caja)->click();
        // The waiting list is emptied by either answer, even when the move then fails.
        QVERIFY(v->porBorrar().isEmpty());
        // Cancelling must leave no note at all, which differs from a note with empty text.
        if (nota.isEmpty())
            QVERIFY(!m_b->dl.avisos().nota());
        else
            QCOMPARE(m_b->dl.avisos().nota(), std::optional<QString>(nota));
        // A failed move keeps the record just as cancelling does, so 5 rows remain; when the file
        // was moved or was already gone, 4 do.
        const bool sigue = como == QStringLiteral("falla") || como == QStringLiteral("cancela");
        QTRY_COMPARE(v->modelo()->rowCount(), sigue ? 5 : 4);
        QCOMPARE(v->modelo()->filaDe(Descargas::claveMP3(c.video)) >= 0, sigue);
        // The video stays whatever happened to its MP3.
        QVERIFY(v->modelo()->filaDe(c.video.clave()) >= 0);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code moc generates for it has to be included
// here, after the class is complete.
VRLN_TEST_MAIN(TstVistaMisDescargas)
#include "tst_vistamisdescargas.moc"
