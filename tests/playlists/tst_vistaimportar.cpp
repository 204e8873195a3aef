/*
 * Drives the import sheet the way a user would, with typed links and mouse clicks, and checks both
 * its widgets and the Importacion model behind them. A test first registers canned answers on a
 * local fake service and a fake engine, then opens the sheet, starts a read and waits for the
 * result. Answers can be held back at the server, which freezes a read or a search midway so that
 * the state in between can be examined. init() builds a fresh home, bank and engine for each test,
 * while the server lives for the whole run. cleanup() lets held work finish before it takes these
 * apart, so one test leaves nothing running for the next.
 */
#include "banco_playlists.h"
#include "base/programa.h"
#include "base/turnos.h"
#include "catalogue/cancionesmusica.h"
#include "catalogue/zenobra.h"
#include "paginas.h"
#include "playlists/importacion.h"
#include "playlists/vistas/filaimportar.h"
#include "playlists/vistas/instalar.h"
#include "playlists/vistas/vistaimportar.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/ytdlp_falso.h"
#include "ui/apariencia.h"
#include "window/vecinosventana.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <signal.h>

using namespace std::chrono_literals;

namespace {

// Shared by the route that musicaRetenida() sets and by the request counts, so holding and
// counting always concern the same path.
const QString kMusica = QStringLiteral("/youtubei/v1/search");

QString enlaceSpotify(const QString& id)
{
    return QStringLiteral("https://open.spotify.com/playlist/") + id;
}

// The engine's "search" answer: one track per entry.
QJsonObject busqueda(const QJsonArray& pistas)
{
    // The tracks travel as JSON inside JSON: the inner object is serialised to text and stored as
    // the string "salida".
    return QJsonObject{{QStringLiteral("salida"), QString::fromUtf8(prueba::compacto(QJsonObject{{QStringLiteral("tracks"), pistas}}))}};
}

// The artist is the same for each track, so tests about the choice of a track differ only in
// title, video flag and order.
QJsonObject pista(const QString& id, const QString& titulo, bool video = false)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("title"), titulo},
                       {QStringLiteral("artist"), QStringLiteral("Artista")}, {QStringLiteral("isVideo"), video}};
}

} // namespace

// The import sheet: reading a link, matching its songs four at a time, removing songs, saving.
class TstVistaImportar : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoPlaylists> m_b;
    std::unique_ptr<MotorFalso> m_motor;
    // Built last from parts of m_b, so it has to be destroyed before m_b. cleanup() does so
    // explicitly, and the reverse order of member destruction would do the same.
    std::unique_ptr<VistaImportar> m_hoja;

    Navegacion& nav() { return m_b->c.nav; }
    // Goes through m_hoja, so it is usable only between abrir() and the reset of the sheet.
    Importacion& imp() { return m_hoja->importacion(); }
    template <typename W>
    W* hijo(const char* nombre)
    {
        // findChild() matches both the type and the object name and gives null when either
        // differs. The callers use the result directly, so renaming a widget in the sheet means
        // renaming it here too.
        return m_hoja->findChild<W*>(QString::fromLatin1(nombre));
    }
    // This and the next lookups search again on each call instead of keeping pointers, because
    // abrir() can replace the sheet during a test.
    QPushButton* leer() { return hijo<QPushButton>("leer"); }
    QPushButton* botonGuardar() { return hijo<QPushButton>("guardar"); }
    QLineEdit* campoEnlace() { return hijo<QLineEdit>("enlace"); }
    QLineEdit* campoNombre() { return hijo<QLineEdit>("nombre"); }
    QLabel* cuenta() { return hijo<QLabel>("cuenta"); }
    ListaImportar* lista() { return hijo<ListaImportar>("listaImportar"); }

    // Answers must be registered before this call when a link is waiting in nav(), since showing
    // the sheet already starts that read.
    VistaImportar& abrir()
    {
        m_hoja = std::make_unique<VistaImportar>(m_b->c.cat, *m_b->mis, nav(), m_b->c.nucleo.avisos);
        m_hoja->show();
        return *m_hoja;
    }
    // A Spotify playlist "Lista <id>" of `n` songs "Canción i" by "Artista i", i from 1.
    void listaSpotify(const QString& id, int n, bool retener = false)
    {
        QJsonArray pistas;
        for (int i = 1; i <= n; ++i)
            pistas.append(prueba::pistaSpotify(QStringLiteral("Canción %1").arg(i), QStringLiteral("Artista %1").arg(i)));
        // With `retener` the page is requested but not answered until soltarRetenidas(), which
        // keeps the sheet in its reading state for as long as the test needs.
        RespuestaFalsa r = RespuestaFalsa::crudo(prueba::playlistSpotify(QStringLiteral("Lista ") + id, pistas));
        r.retener = retener;
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/embed/playlist/") + id, r);
    }
    // What the engine finds for song i of such a list.
    void encuentra(int i, const QJsonArray& pistas)
    {
        // The key is the engine's whole argument line, artist before title. arg() replaces both %1
        // marks, so i = 3 gives "search Artista 3 Canción 3".
        m_motor->responder(QStringLiteral("search Artista %1 Canción %1").arg(i), busqueda(pistas));
    }
    // Songs 1..n each found as the audio track "a<i>".
    void encuentraTodas(int n)
    {
        for (int i = 1; i <= n; ++i)
            encuentra(i, {pista(QStringLiteral("a%1").arg(i), QStringLiteral("Canción %1 (Official Audio)").arg(i))});
    }
    // The music site answers with an empty object whether held or not, so found tracks come from
    // the engine's answers. Holding it stops each search at this request, and the number of held
    // requests then shows how many searches are in flight.
    void musicaRetenida(bool retener)
    {
        RespuestaFalsa r = RespuestaFalsa::crudo("{}");
        r.retener = retener;
        m_servicio.ruta(QStringLiteral("POST"), kMusica, r);
    }
    // The field is cleared first because typing adds to what is there. A QVERIFY that fails in a
    // helper returns from the helper alone, not from the test that called it.
    void leerEnlace(const QString& enlace)
    {
        campoEnlace()->clear();
        QTest::keyClicks(campoEnlace(), enlace);
        QVERIFY(leer()->isEnabled());
        QTest::mouseClick(leer(), Qt::LeftButton);
    }
    // Reads the playlist and waits until every song has been matched.
    void leerYBuscar(const QString& enlace)
    {
        leerEnlace(enlace);
        // Waiting for the songs comes first: before they arrive there may be no matching under
        // way, and the second wait could pass too early. The list must therefore yield at least
        // one song, or this wait times out.
        QTRY_VERIFY(!imp().items().isEmpty());
        QTRY_VERIFY(!imp().buscando());
    }
    // Looks a row up by the song's id, since the row number can differ from it (see idsConHuecos).
    // Gives an invalid index when no row has the id.
    QModelIndex fila(qint64 id)
    {
        FilasImportar& filas = lista()->filas();
        for (int i = 0; i < filas.rowCount(); ++i) {
            if (filas.index(i).data(FilasImportar::RolId).toLongLong() == id)
                return filas.index(i);
        }
        return {};
    }
    void pulsarBoton(qint64 id)
    {
        const QModelIndex i = fila(id);
        QVERIFY(i.isValid());
        // The row must be inside the viewport before its rectangle is taken, or the click would
        // land outside the visible area in long lists.
        lista()->scrollTo(i);
        // The button is an area computed by the delegate, not a child widget, so the click goes to
        // the list's viewport at the centre of that area.
        const QRect boton = DelegadoImportar::rectBoton(lista()->visualRect(i));
        QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, boton.center());
    }

private Q_SLOTS:
    // Runs once, before the first test. The server started here is shared by the whole run, so
    // init() has to clear what it received.
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio, {"VRLNServicio", "VRLNMusica", "VRLNSpotify", "VRLNTidal"}));
    }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoPlaylists>(m_servicio);
        QVERIFY(m_b->c.cargada);
        QVERIFY(m_b->abrir());
        m_motor = std::make_unique<MotorFalso>();
        // Resets the music route in case the previous test left it holding its answers.
        musicaRetenida(false);
        // This and the next call clear state that is reached through static functions and so is
        // not renewed with the bank; results or brakes from one test would otherwise affect the
        // next.
        CancionesMusica::olvidar();
        FrenoServidor::shared().reiniciar();
        // Last, so that requests made while the bank was opening are not counted by the tests that
        // compare exact numbers.
        m_servicio.olvidarRecibidas();
    }
    // Takes things down in the reverse order of init(), but only after running searches and saves
    // have ended.
    void cleanup()
    {
        m_hoja.reset();
        // Holding is switched off before the held answers are released. The other way round, a
        // request arriving in between would be held again and its search would never end.
        musicaRetenida(false);
        m_servicio.soltarRetenidas();
        // Two free turns means that no engine search is still running, so the fake engine can be
        // removed below.
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
        // Runs the event loop for a moment so that results already queued are delivered before the
        // store is checked.
        QTest::qWait(50);
        QTRY_VERIFY(!m_b->mis->sincronizando());
        // A pending save must be finished before the bank and the temporary home go away.
        QVERIFY(prueba::terminar(m_b->mis->esperarGuardado()));
        m_motor.reset();
        m_b.reset();
        m_hogar.reset();
    }

    // --- Empty, reading, failed ---------------------------------------------------------------------

    void vacia()
    {
        abrir();
        // 220 high, or taller when the fonts need it: nothing is cut off.
        QCOMPARE(m_hoja->width(), VistaImportar::kAncho);
        QVERIFY(m_hoja->height() >= VistaImportar::kAltoVacia);
        QVERIFY(m_hoja->height() < VistaImportar::kAltoConLista);
        QVERIFY(m_hoja->rect().contains(botonGuardar()->geometry()));
        // heightForWidth() gives the height a wrapped text needs at the label's present width; a
        // smaller label would cut it. Hidden labels are left out because their geometry says
        // nothing about what the user sees.
        for (QLabel* l : m_hoja->findChildren<QLabel*>()) {
            if (l->isVisible())
                QVERIFY(l->height() >= l->heightForWidth(l->width()));
        }
        QVERIFY(campoEnlace()->text().isEmpty());
        QVERIFY(!leer()->isEnabled());
        QCOMPARE(leer()->text(), QStringLiteral("Leer"));
        QVERIFY(!botonGuardar()->isEnabled());
        QVERIFY(!hijo<QWidget>("conLista")->isVisible());
        QVERIFY(!hijo<QLabel>("error")->isVisible());
        prueba::captura(*m_hoja, QStringLiteral("importar-vacia.png"));
        // One character of any kind is enough to enable the button. Whether the text is a usable
        // link is judged when it is read, as fallaBajoElCampo() shows.
        QTest::keyClicks(campoEnlace(), QStringLiteral("x"));
        QVERIFY(leer()->isEnabled());
        QCOMPARE(m_servicio.recibidas().size(), 0);
    }

    // Covers a link handed over through nav(): it is read without a click and taken away at once,
    // so opening the sheet a second time does not read it again.
    void enlaceDadoSeLeeAlMostrarYSeBorra()
    {
        listaSpotify(QStringLiteral("P1"), 3, true);
        encuentraTodas(3);
        nav().setImportarEnlace(enlaceSpotify(QStringLiteral("P1")));
        abrir();
        QCOMPARE(campoEnlace()->text(), enlaceSpotify(QStringLiteral("P1")));
        QVERIFY(!nav().importarEnlace());
        QVERIFY(imp().leyendo());
        QCOMPARE(leer()->text(), QStringLiteral("Leyendo…"));
        QVERIFY(!leer()->isEnabled());
        // The request has to reach the server before anything is released; a release that came
        // earlier would find nothing to let go and the page would stay held.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        prueba::captura(*m_hoja, QStringLiteral("importar-leyendo.png"));

        m_servicio.soltarRetenidas();
        QTRY_COMPARE(imp().items().size(), 3);
        QCOMPARE(campoNombre()->text(), QStringLiteral("Lista P1"));
        QTRY_VERIFY(!imp().buscando());
        QCOMPARE(m_hoja->size(), QSize(VistaImportar::kAncho, VistaImportar::kAltoConLista));

        // Open again: nothing is handed over any more, nothing is read.
        m_hoja.reset();
        m_servicio.olvidarRecibidas();
        abrir();
        // That nothing happens cannot be waited for as a condition, so the test allows a fixed
        // time in which an unwanted read would show itself.
        QTest::qWait(100);
        QVERIFY(campoEnlace()->text().isEmpty());
        QVERIFY(!imp().leyendo());
        QCOMPARE(m_servicio.recibidas().size(), 0);
    }

    // The link belongs to Spotify but names an album, so the read ends with a message and the
    // sheet stays in its small form without the list.
    void fallaBajoElCampo()
    {
        abrir();
        leerEnlace(QStringLiteral("https://open.spotify.com/album/XYZ"));
        QTRY_VERIFY(!imp().leyendo());
        QLabel* error = hijo<QLabel>("error");
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Ese enlace de Spotify no es de una playlist."));
        QVERIFY(!hijo<QWidget>("conLista")->isVisible());
        QCOMPARE(m_hoja->width(), VistaImportar::kAncho);
        QVERIFY(m_hoja->height() < VistaImportar::kAltoConLista);
        prueba::captura(*m_hoja, QStringLiteral("importar-fallo.png"));

        // Reading again clears the message.
        listaSpotify(QStringLiteral("P2"), 1, true);
        leerEnlace(enlaceSpotify(QStringLiteral("P2")));
        // The page for P2 is still held here, so this proves that the message goes when the new
        // read starts and not when it succeeds.
        QVERIFY(!error->isVisible());
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(imp().items().size(), 1);
    }

    // A link to a single song does not fill the list: the sheet closes and the search screen
    // receives artist, space and title, here "Ana Uno".
    void unaCancionCierraYLaBusca()
    {
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/embed/track/T1"),
                        RespuestaFalsa::crudo(prueba::paginaSpotify(QJsonObject{
                            {QStringLiteral("name"), QStringLiteral("Uno")},
                            {QStringLiteral("artists"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Ana")}}}}})));
        abrir();
        QSignalSpy terminada(m_hoja.get(), &QDialog::finished);
        // Both spies are attached before the link is typed, so that no signal of the read is
        // missed. Inside this test the name `lista` means this spy and hides the method.
        QSignalSpy lista(&imp(), &Importacion::itemsChanged);
        QTest::keyClicks(campoEnlace(), QStringLiteral("https://open.spotify.com/track/T1"));
        QTest::keyClick(campoEnlace(), Qt::Key_Return);
        QTRY_COMPARE(terminada.size(), 1);
        QVERIFY(!m_hoja->isVisible());
        QCOMPARE(nav().buscarTexto(), std::optional<QString>(QStringLiteral("Ana Uno")));
        QCOMPARE(nav().seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::buscar)));
        // The model can still be asked after closing, because the sheet is only hidden; m_hoja
        // owns it until cleanup().
        QVERIFY(imp().items().isEmpty());
        // The list was only emptied when the read began, never filled.
        QCOMPARE(lista.size(), 1);
        // One page, and no playlist read after the song.
        QCOMPARE(m_servicio.recibidas().size(), 1);
    }

    // --- Matching -----------------------------------------------------------------------------------

    void cuatroBusquedasALaVez()
    {
        listaSpotify(QStringLiteral("P1"), 10);
        encuentraTodas(10);
        // Replaces the answer that encuentraTodas() gave for song 3 with an empty track list,
        // which leaves 9 of the 10 songs to be found.
        encuentra(3, {});
        musicaRetenida(true);
        abrir();
        int maximo = 0;
        // Records the highest number in flight at each state change, so a short peak between two
        // checks of the test would still be noticed.
        connect(&imp(), &Importacion::estadoChanged, this, [&] { maximo = std::max(maximo, imp().enVuelo()); });
        leerEnlace(enlaceSpotify(QStringLiteral("P1")));
        QTRY_COMPARE(m_servicio.retenidas(), 4);
        // Gives a fifth search time to appear; without the pause the check could pass just before
        // one started.
        QTest::qWait(300);
        QTRY_COMPARE(m_servicio.retenidas(), 4);
        QCOMPARE(imp().enVuelo(), 4);
        QCOMPARE(cuenta()->text(), QStringLiteral("10 canciones de Spotify · 0 encontradas"));
        QVERIFY(hijo<QWidget>("girando")->isVisible());
        QVERIFY(!botonGuardar()->isEnabled());
        prueba::captura(*m_hoja, QStringLiteral("importar-buscando.png"));

        // Each answer lets the next song start; the found count rises as they come.
        QStringList cuentas;
        for (int hechas = 1; hechas <= 10; ++hechas) {
            m_servicio.soltarRetenidas(1);
            // Adds found and not found together because song 3 finishes without a track; the found
            // count alone would stop at 9.
            QTRY_COMPARE(imp().encontrados().size() + imp().noEsta().size(), hechas);
            cuentas << cuenta()->text();
            // Each finished song lets one more start until the list runs out: after 1 answer 5
            // requests have been made, after 6 answers 10, and from then on the total stays at 10.
            QTRY_COMPARE(m_servicio.recibidasEn(kMusica).size(), std::min(10, hechas + 4));
            QVERIFY(imp().enVuelo() <= 4);
        }
        QCOMPARE(cuentas.first(), QStringLiteral("10 canciones de Spotify · 1 encontradas"));
        QCOMPARE(cuentas.last(), QStringLiteral("10 canciones de Spotify · 9 encontradas"));
        QCOMPARE(maximo, 4);
        QTRY_VERIFY(!imp().buscando());
        QVERIFY(!imp().leyendo());
        QVERIFY(!hijo<QWidget>("girando")->isVisible());
        QVERIFY(botonGuardar()->isEnabled());
        QCOMPARE(fila(3).data(FilasImportar::RolEstado).toInt(), static_cast<int>(FilasImportar::Estado::noEsta));
        QCOMPARE(fila(4).data(FilasImportar::RolEstado).toInt(), static_cast<int>(FilasImportar::Estado::encontrada));
        prueba::captura(*m_hoja, QStringLiteral("importar-lista.png"));
    }

    // An empty `elegida` stands for a song that must end as not found. The unwanted track comes
    // first in the rows with two tracks, so taking simply the first result would fail.
    void eleccionDeLaPista_data()
    {
        QTest::addColumn<QJsonArray>("pistas");
        QTest::addColumn<QString>("elegida");
        QTest::newRow("el primer audio") << QJsonArray{pista(QStringLiteral("v"), QStringLiteral("Canción 1 (Official Audio)"), true),
                                                       pista(QStringLiteral("a"), QStringLiteral("Canción 1 (Official Audio)"))}
                                         << QStringLiteral("a");
        QTest::newRow("karaoke fuera") << QJsonArray{pista(QStringLiteral("k"), QStringLiteral("Canción 1 Karaoke (Official Audio)")),
                                                     pista(QStringLiteral("a"), QStringLiteral("Canción 1 (Official Audio)"))}
                                       << QStringLiteral("a");
        QTest::newRow("sin audio, el primer video") << QJsonArray{pista(QStringLiteral("k"), QStringLiteral("Karaoke"), true),
                                                                  pista(QStringLiteral("v"), QStringLiteral("Canción 1"), true)}
                                                    << QStringLiteral("v");
        QTest::newRow("solo karaoke: no está") << QJsonArray{pista(QStringLiteral("k"), QStringLiteral("Karaoke"), true)}
                                               << QString();
    }
    void eleccionDeLaPista()
    {
        QFETCH(QJsonArray, pistas);
        QFETCH(QString, elegida);
        listaSpotify(QStringLiteral("P1"), 1);
        encuentra(1, pistas);
        abrir();
        leerYBuscar(enlaceSpotify(QStringLiteral("P1")));
        // value() gives a default entry when song 1 has no match, and its empty id equals the
        // empty `elegida`; one comparison therefore serves both outcomes.
        QCOMPARE(imp().encontrados().value(1).id, elegida);
        QCOMPARE(imp().noEsta().contains(1), elegida.isEmpty());
        // The engine was asked with the artist, a space and the title, with the music site's songs.
        QCOMPARE(m_motor->llamadas(), (QList<QStringList>{{QStringLiteral("search"), QStringLiteral("Artista 1 Canción 1")}}));
        QCOMPARE(m_servicio.recibidasEn(kMusica).size(), 1);
    }

    // No engine answer is registered, so both songs end as not found. The list is complete and the
    // matching over, yet saving stays disabled because there is no track to save.
    void nadaEncontradoNoSeGuarda()
    {
        listaSpotify(QStringLiteral("P1"), 2);
        abrir();
        leerYBuscar(enlaceSpotify(QStringLiteral("P1")));
        QCOMPARE(imp().noEsta().size(), 2);
        QCOMPARE(cuenta()->text(), QStringLiteral("2 canciones de Spotify · 0 encontradas"));
        QVERIFY(!botonGuardar()->isEnabled());
    }

    // The row's button works as a switch. A song put back returns to its old place, so listos()
    // goes from a1, a2, a3 to a1, a3 and back to the same three in order.
    void quitarYVolverAPoner()
    {
        listaSpotify(QStringLiteral("P1"), 3);
        encuentraTodas(3);
        abrir();
        leerYBuscar(enlaceSpotify(QStringLiteral("P1")));
        QCOMPARE(prueba::ids(imp().listos()), (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}));

        pulsarBoton(2);
        QVERIFY(imp().quitados().contains(2));
        QCOMPARE(fila(2).data(FilasImportar::RolOpacidad).toReal(), 0.35);
        QCOMPARE(fila(1).data(FilasImportar::RolOpacidad).toReal(), 1.0);
        // A removed song stays in the list, dimmed.
        QCOMPARE(lista()->filas().rowCount(), 3);
        QCOMPARE(prueba::ids(imp().listos()), (QStringList{QStringLiteral("a1"), QStringLiteral("a3")}));
        prueba::captura(*m_hoja, QStringLiteral("importar-quitada.png"));

        pulsarBoton(2);
        QVERIFY(!imp().quitados().contains(2));
        QCOMPARE(fila(2).data(FilasImportar::RolOpacidad).toReal(), 1.0);
        QCOMPARE(prueba::ids(imp().listos()), (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}));

        // Nothing kept: nothing to save.
        for (qint64 id : {1, 2, 3})
            pulsarBoton(id);
        QVERIFY(!botonGuardar()->isEnabled());
        // One kept song is enough to allow saving again.
        pulsarBoton(3);
        QVERIFY(botonGuardar()->isEnabled());
    }

    // The second song has no title and is dropped, but ids follow the position in the page: rows 0
    // and 1 carry ids 1 and 3. An id must therefore never be used as a row number.
    void idsConHuecos()
    {
        const QJsonArray pistas{prueba::pistaSpotify(QStringLiteral("Uno"), QStringLiteral("A")),
                                prueba::pistaSpotify(QString(), QStringLiteral("B")),
                                prueba::pistaSpotify(QStringLiteral("Tres"), QStringLiteral("C"))};
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/embed/playlist/P1"),
                        RespuestaFalsa::crudo(prueba::playlistSpotify(QStringLiteral("L"), pistas)));
        abrir();
        leerYBuscar(enlaceSpotify(QStringLiteral("P1")));
        QCOMPARE(lista()->filas().index(0).data(FilasImportar::RolId).toLongLong(), 1);
        QCOMPARE(lista()->filas().index(1).data(FilasImportar::RolId).toLongLong(), 3);
    }

    // The note depends on the source and the size together: 50 Tidal songs show it, while 49 from
    // Tidal or 50 from Spotify do not.
    void notaDeTidal_data()
    {
        QTest::addColumn<bool>("deTidal");
        QTest::addColumn<int>("canciones");
        QTest::addColumn<bool>("nota");
        QTest::newRow("Tidal, 50") << true << 50 << true;
        QTest::newRow("Tidal, 49") << true << 49 << false;
        QTest::newRow("Spotify, 50") << false << 50 << false;
    }
    void notaDeTidal()
    {
        QFETCH(bool, deTidal);
        QFETCH(int, canciones);
        QFETCH(bool, nota);
        const QString uuid = QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d");
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/playlists/") + uuid,
                        RespuestaFalsa::crudo(prueba::tidalDe(canciones)));
        listaSpotify(QStringLiteral("P1"), canciones);
        // Held so that the matching stands still at four searches. If they were answered, an
        // unpredictable number of songs would have been searched by the time the sheet closes.
        musicaRetenida(true);
        abrir();
        leerEnlace(deTidal ? QStringLiteral("https://tidal.com/browse/playlist/") + uuid : enlaceSpotify(QStringLiteral("P1")));
        QTRY_COMPARE(imp().items().size(), canciones);
        QCOMPARE(hijo<QLabel>("notaTidal")->isVisible(), nota);
        if (nota)
            prueba::captura(*m_hoja, QStringLiteral("importar-tidal.png"));
        // Closing stops the matching: the songs not started yet are never searched.
        m_hoja->reject();
        m_servicio.soltarRetenidas();
        QTest::qWait(200);
        QTRY_COMPARE(m_servicio.recibidasEn(kMusica).size(), 4);
    }

    void fuenteDeVideos()
    {
        YtdlpFalso ytdlp;
        const QString lista = QStringLiteral("https://www.youtube.com/playlist?list=PL1");
        ytdlp.responder(lista,
                        QString::fromUtf8(prueba::compacto(QJsonObject{
                            {QStringLiteral("title"), QStringLiteral("Boda")},
                            {QStringLiteral("entries"), QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Uno")},
                                                                               {QStringLiteral("channel"), QStringLiteral("Ana")}}}}})),
                        QString());
        abrir();
        leerYBuscar(lista);
        // The source keeps its plain name in the model, while the count line shown to the user
        // words it differently.
        QCOMPARE(imp().fuente(), QStringLiteral("YouTube"));
        QCOMPARE(cuenta()->text(), QStringLiteral("1 canciones de la plataforma de videos · 0 encontradas"));
    }

    // --- Closing, and a new read ------------------------------------------------------------------

    void cerrarDejaDeBuscar()
    {
        listaSpotify(QStringLiteral("P1"), 10);
        encuentraTodas(10);
        musicaRetenida(true);
        abrir();
        leerEnlace(enlaceSpotify(QStringLiteral("P1")));
        QTRY_COMPARE(m_servicio.retenidas(), 4);
        QSignalSpy terminada(m_hoja.get(), &QDialog::finished);
        // The checks that follow do not wait: the click itself has to finish the dialog and end
        // the matching, even though four requests are still unanswered at the server.
        QTest::mouseClick(hijo<QPushButton>("cancelar"), Qt::LeftButton);
        QCOMPARE(terminada.size(), 1);
        QVERIFY(!imp().buscando());

        // The four running searches finish; their results go nowhere and none follows.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
        QTest::qWait(300);
        QTRY_COMPARE(m_servicio.recibidasEn(kMusica).size(), 4);
        QCOMPARE(m_motor->llamadas().size(), 4);
        QVERIFY(imp().encontrados().isEmpty());
    }

    // Both lists number their songs from 1, so ids 1 and 2 exist in each. A late result for A's
    // song 1 would look like a match for B's song 1 if it were accepted by id alone.
    void lecturaNuevaNoRecibeLaAnterior()
    {
        listaSpotify(QStringLiteral("A"), 10);
        encuentraTodas(10);
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/embed/playlist/B"),
                        RespuestaFalsa::crudo(prueba::playlistSpotify(
                            QStringLiteral("B"), {prueba::pistaSpotify(QStringLiteral("Otra 1"), QStringLiteral("Nadie")),
                                                  prueba::pistaSpotify(QStringLiteral("Otra 2"), QStringLiteral("Nadie"))})));
        musicaRetenida(true);
        abrir();
        leerEnlace(enlaceSpotify(QStringLiteral("A")));
        QTRY_COMPARE(m_servicio.retenidas(), 4);
        // "Leer" stays available while the songs are matched.
        leerEnlace(enlaceSpotify(QStringLiteral("B")));
        QTRY_COMPARE(imp().items().size(), 2);
        // Four searches of A are still held and B starts its own two, which makes 6. The old
        // read's searches do not use up the room of the new one.
        QTRY_COMPARE(m_servicio.retenidas(), 6);
        m_servicio.soltarRetenidas();
        musicaRetenida(false);
        QTRY_VERIFY(!imp().buscando());
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
        QTest::qWait(200);
        // Read A's songs were found, but not in B's list; A's remaining songs were never searched.
        QVERIFY(imp().encontrados().isEmpty());
        QTRY_COMPARE(imp().noEsta(), (QSet<qint64>{1, 2}));
        QCOMPARE(m_servicio.recibidasEn(kMusica).size(), 6);
        QCOMPARE(campoNombre()->text(), QStringLiteral("B"));
    }

    // The fake program hangs on this link, so the read can end only by being cut off when the
    // sheet closes.
    void cancelarCortaYtdlp()
    {
        YtdlpFalso ytdlp;
        const QString video = QStringLiteral("https://youtu.be/abc");
        ytdlp.colgar(video);
        abrir();
        leerEnlace(video);
        // The process id is known only once the program has started; closing earlier would not
        // test that a running process is stopped.
        QTRY_VERIFY(ytdlp.pidColgado());
        const auto pid = static_cast<pid_t>(*ytdlp.pidColgado());
        QVERIFY(imp().leyendo());
        m_hoja->reject();
        QVERIFY(!imp().leyendo());
        // Signal 0 sends nothing and only asks whether the process exists. The call succeeds while
        // it does, so a non-zero result means that it is gone.
        QTRY_VERIFY(::kill(pid, 0) != 0);
        QTest::qWait(100);
        // The song read ended with the sheet: the playlist read never ran.
        QCOMPARE(ytdlp.llamadas().size(), 1);
    }

    // --- Saving -------------------------------------------------------------------------------------

    void guardar_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("guardada");
        QTest::newRow("con nombre") << QStringLiteral("Boda de Ana") << QStringLiteral("Boda de Ana");
        // An empty name is replaced by the import's own default, unlike the row below, where the
        // name is not empty and the store decides.
        QTest::newRow("vacío") << QString() << QStringLiteral("Playlist importada");
        // Spaces only reach the store as they are, which gives its own default name.
        QTest::newRow("solo espacios") << QStringLiteral("   ") << QStringLiteral("Mi playlist");
    }
    void guardar()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, guardada);
        listaSpotify(QStringLiteral("P1"), 4);
        // Songs 1 and 2 find the same track; song 4 finds nothing.
        encuentra(1, {pista(QStringLiteral("a1"), QStringLiteral("Uno (Official Audio)"))});
        encuentra(2, {pista(QStringLiteral("a1"), QStringLiteral("Uno (Official Audio)"))});
        encuentra(3, {pista(QStringLiteral("a3"), QStringLiteral("Tres (Official Audio)"))});
        abrir();
        // The link sits inside a sentence and is followed by a full stop. Both must be stripped,
        // since the saved playlist is later compared with the bare link.
        leerYBuscar(QStringLiteral("Mira: ") + enlaceSpotify(QStringLiteral("P1")) + QStringLiteral("."));
        // The field already holds the name of the list that was read, so it is emptied before the
        // test's own name is typed.
        campoNombre()->clear();
        QTest::keyClicks(campoNombre(), nombre);
        QCOMPARE(imp().nombre(), nombre);
        // Return in the name field does not read the link again.
        QTest::keyClick(campoNombre(), Qt::Key_Return);
        QVERIFY(!imp().leyendo());

        QSignalSpy terminada(m_hoja.get(), &QDialog::finished);
        QStringList mientras;
        // The list changes in the middle of saving, and this is the moment to catch the button in
        // its busy state; after the click returns the sheet has already finished.
        connect(m_b->mis.get(), &MisPlaylists::listaChanged, this, [&] {
            mientras << botonGuardar()->text() + (botonGuardar()->isEnabled() ? QStringLiteral(" activo") : QStringLiteral(" apagado"));
            if (nombre.isEmpty())
                prueba::captura(*m_hoja, QStringLiteral("importar-guardando.png"));
        });
        QTest::mouseClick(botonGuardar(), Qt::LeftButton);
        // value(0) gives an empty string if the signal never came, so the comparison fails
        // normally instead of reading past the end of the list.
        QCOMPARE(mientras.value(0), QStringLiteral("Guardando… apagado"));
        QCOMPARE(terminada.size(), 1);

        const MiPlaylist p = m_b->mis->lista().last();
        QCOMPARE(p.nombre, guardada);
        // Four songs become two tracks: songs 1 and 2 share a1, which is stored once, song 3 gives
        // a3 and song 4 adds nothing. The message below counts these 2 tracks, not the songs read.
        QCOMPARE(prueba::ids(p.temas), (QStringList{QStringLiteral("a1"), QStringLiteral("a3")}));
        QCOMPARE(p.fuente, QStringLiteral("Spotify"));
        QCOMPARE(p.enlace, enlaceSpotify(QStringLiteral("P1")));
        QCOMPARE(nav().seccion(), std::optional<Seccion>(Seccion::miPlaylist(p.id)));
        QCOMPARE(m_b->notas.notas.last(),
                 QStringLiteral("«%1» guardada con 2 temas. Nada se bajó: usa 🎧 para oír y «Bajar solo lo que falta».").arg(guardada));
        QVERIFY(!imp().guardando());
    }

    // --- Wiring -------------------------------------------------------------------------------------

    void laVentanaRecibeElLectorYLaHoja()
    {
        Programa& programa = m_b->c.nucleo.programa;
        // Has to exist before instalar() runs, because its two members are checked right
        // afterwards as the result of that call.
        VecinosVentana& ventana = programa.crear<VecinosVentana>();
        partes::pantallasMisPlaylists::instalar(programa);
        QVERIFY(ventana.hojaImportar);
        QVERIFY(ventana.lectorEnlaces);
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/embed/track/T1"),
                        RespuestaFalsa::crudo(prueba::paginaSpotify(QJsonObject{{QStringLiteral("name"), QStringLiteral("Uno")}})));
        // There are two levels to check: the outer one says that the call ended with a result, the
        // inner one whether that result holds a song.
        const auto cancion =
            prueba::terminar(ventana.lectorEnlaces->leerCancion(QStringLiteral("https://open.spotify.com/track/T1"), nullptr));
        QVERIFY(cancion && *cancion);
        QCOMPARE((*cancion)->titulo, QStringLiteral("Uno"));
        // The page names no artist, which leaves the field empty and does not make the read fail.
        QCOMPARE((*cancion)->artista, QString());
        const auto nada = prueba::terminar(ventana.lectorEnlaces->leerCancion(enlaceSpotify(QStringLiteral("P1")), nullptr));
        // A playlist link gives a result without a song, so a caller can tell "not a song" from a
        // read that failed.
        QVERIFY(nada && !*nada);
    }
};

// The .moc file included below is needed because a class with Q_OBJECT is defined in a .cpp file;
// the test slots are found and run through that generated data.
VRLN_TEST_MAIN(TstVistaImportar)
#include "tst_vistaimportar.moc"
