/*
 * Drives the playlist screens through their real widgets, with a fake service, player parts and
 * neighbours behind them, and checks what the member would see: texts, notes, rows, menus and the
 * current section. A test usually writes a store to disk with abrir(), hands modelos() to a view,
 * prompt or menu, acts on it, and then reads the result back from the store, the navigation or the
 * notes. init() builds a new set of objects for each test or data row and cleanup() takes it down
 * in dependency order, while the fake service and the language are shared by the whole run.
 * Prompts opened from a menu or the sidebar appear only after the caller has returned, so those
 * checks wait with QTRY_VERIFY; a plain QVERIFY right after an action means the effect has to be
 * immediate.
 */
#include "app/idioma.h"
#include "banco_copias.h"
#include "player/medios_falsos.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vecinos_falsos.h"
#include "playlists/soltar.h"
#include "playlists/vistas/dialogosplaylist.h"
#include "playlists/vistas/menuplaylist.h"
#include "playlists/vistas/vistamiplaylist.h"
#include "support/captura.h"
#include "support/dialogos_abiertos.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/gestos_falsos.h"
#include "support/menus.h"
#include "ui/apariencia.h"
#include "ui/colores.h"
#include "ui/instalar.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

using prueba::abierto;
using prueba::botonDe;

namespace {

// Ids of the playlists the tests put in the store. They are fixed so that a test can look a
// playlist up again, whereas playlists created through a prompt get an id that has to be read back
// from the list.
const QString P = QStringLiteral("P");
const QString Q = QStringLiteral("Q");

// Returns the texts of the entries that are disabled, in menu order. Separators are left out, so
// an empty list means that every real entry can be chosen.
QStringList activas(const QMenu& menu)
{
    QStringList r;
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && !a->isEnabled())
            r << a->text();
    return r;
}

} // namespace

// The member's playlists as the member sees and handles them: the playlist's page and rows, its
// menus, the prompts, drops and the sidebar's data.
class TstPantallasPlaylist : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The player is built on references to the factory, the neighbours and the clock, so those
    // must outlive it. cleanup() therefore resets these pointers by hand, the player first and the
    // temporary home last.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCopias> m_b;
    std::unique_ptr<GestosFalsos> m_gestos;
    std::unique_ptr<FabricaFalsa> m_fabrica;
    std::unique_ptr<Tiempo> m_tiempo;
    std::unique_ptr<VecinosFalsos> m_vecinos;
    std::unique_ptr<Reproductor> m_rep;

    // These shortcuts dereference m_b directly, so they hold only between init() and cleanup().
    // mis() also needs the store to have been opened by abrir(), which is why cleanup() checks for
    // it before using it.
    BancoCopias& b() { return *m_b; }
    MisPlaylists& mis() { return b().mis(); }
    Descargas& dl() { return b().dl(); }
    NucleoPrueba& nucleo() { return b().b.c.nucleo; }

    // Gathers the pointers the screens work with. They are borrowed from the bank and from the
    // player, so a view made from them must not outlive the test. Call it after abrir(), since it
    // dereferences the playlists store.
    ModelosPlaylists modelos()
    {
        ModelosPlaylists m;
        m.mis = &mis();
        m.copias = b().copias.get();
        m.dl = &dl();
        m.nav = &nucleo().nav;
        m.estado = &nucleo().estado;
        m.avisos = &nucleo().avisos;
        m.red = &nucleo().red;
        // The values go by position, so their order matters. The rows get the same player,
        // downloads, selection, network and state objects that the test inspects, which is how a
        // click in a row becomes visible to it; the two null entries are collaborators these tests
        // do without.
        m.fila = {m_rep.get(), &dl(), &nucleo().seleccion, nullptr, &nucleo().red, &nucleo().estado, nullptr};
        return m;
    }
    // The store holding these playlists.
    void abrir(const QList<MiPlaylist>& lista)
    {
        // The lists are written to disk before the store is opened, so the playlists arrive by the
        // normal loading path instead of being pushed into memory.
        MisPlaylists::Disco d;
        d.lista = lista;
        b().b.escribirDisco(d);
        QVERIFY(b().abrir());
    }
    // Makes a track of the member's own library with a real file behind it under the temporary
    // home's Music folder. The path is the track's id and the file name, extension included, is
    // its title, so tests can check local.id on disk and compare titles such as "Uno.mp3".
    static Tema propio(HogarTemporal& hogar, const QString& nombre)
    {
        const QString ruta = hogar.en(QStringLiteral("Music/") + nombre);
        prueba::escribir(ruta, "id3");
        return prueba::tema(Origen::vdj, ruta, nombre);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Done once, before any widget exists, so that all the screens and the pictures taken of
        // them share one look.
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }
    void init()
    {
        // The home comes first and goes last: the objects created after it, and the files the
        // tests write, need its folder for as long as they live.
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoCopias>(m_servicio);
        QVERIFY(b().b.c.cargada);
        // The covers' loader, as screens are drawn.
        partes::interfaz::instalar(nucleo().programa);
        m_gestos = std::make_unique<GestosFalsos>();
        m_fabrica = std::make_unique<FabricaFalsa>();
        m_tiempo = std::make_unique<Tiempo>();
        m_vecinos = std::make_unique<VecinosFalsos>();
        m_vecinos->todoEnDisco = true;
        m_rep = std::make_unique<Reproductor>(*m_fabrica, *m_vecinos, nullptr, *m_tiempo);
    }
    void cleanup()
    {
        // A failed check returns from the test early and can leave a prompt on screen. Deleting
        // the remaining dialogs keeps the next test from finding one of them with abierto() and
        // taking it for its own.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                delete w;
        m_rep.reset();
        m_vecinos.reset();
        m_tiempo.reset();
        m_fabrica.reset();
        m_gestos.reset();
        // Tests of plain text functions, such as kicker(), never call abrir(), so there may be no
        // store to wait for. Where there is one, its pending save has to end before the bank and
        // the home's folder go away.
        if (m_b->b.mis)
            QVERIFY(prueba::terminar(mis().esperarGuardado()));
        QVERIFY(prueba::terminar(dl().esperarGuardado()));
        m_b.reset();
        m_hogar.reset();
    }

    // --- Names and links ----------------------------------------------------------------------------

    void nombreEscrito_data()
    {
        // A row whose expected name is empty stands for "no name at all", as the second comparison
        // in nombreEscrito() shows.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("espacios alrededor") << u"  Fiesta  "_s << u"Fiesta"_s;
        QTest::newRow("tabuladores") << u"\tBoda\t"_s << u"Boda"_s;
        QTest::newRow("solo espacios") << u"   "_s << u""_s;
        QTest::newRow("vacío") << u""_s << u""_s;
        // Trimming covers spaces and tabs but not line breaks, so this name comes back with its
        // newline.
        QTest::newRow("salto de línea al final se queda") << u"Noche\n"_s << u"Noche\n"_s;
    }
    void nombreEscrito()
    {
        QFETCH(QString, texto);
        QFETCH(QString, nombre);
        // value_or() makes a missing name and an empty one look alike, so the second comparison is
        // needed to tell them apart: blank input has to give no value, not an empty string.
        QCOMPARE(playlists::nombreEscrito(texto).value_or(QString()), nombre);
        QCOMPARE(playlists::nombreEscrito(texto).has_value(), !nombre.isEmpty());
    }

    void esEnlace_data()
    {
        // The rows fix the limits of what counts as a link: a lower-case http or https scheme,
        // something after the slashes, and no space inside. Anything else is treated as a name,
        // which nuevaDesdeBarra() relies on to choose between creating a playlist and importing
        // one.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("enlace");
        QTest::newRow("https") << u"https://open.spotify.com/playlist/37i9"_s << true;
        QTest::newRow("http") << u"http://tidal.com/track/1"_s << true;
        QTest::newRow("con un espacio") << u"https://open.spotify.com/a b"_s << false;
        QTest::newRow("en mayúsculas") << u"HTTPS://OPEN.SPOTIFY.COM/A"_s << false;
        QTest::newRow("sin nada tras las barras") << u"https://"_s << false;
        QTest::newRow("un nombre") << u"Boda de Ana"_s << false;
    }
    void esEnlace()
    {
        QFETCH(QString, texto);
        QFETCH(bool, enlace);
        QCOMPARE(playlists::esEnlace(texto), enlace);
    }

    void pedirNombre_data()
    {
        // The expected result is a list of the names handed to the callback, so that "never
        // called" and "called with an empty name" stay distinct. A blank name and a cancelled
        // prompt both have to give an empty list.
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<QStringList>("vuelve");
        QTest::newRow("nombre con espacios") << u"  Cierre  "_s << true << QStringList{QStringLiteral("Cierre")};
        QTest::newRow("solo espacios") << u"   "_s << true << QStringList{};
        QTest::newRow("cancelado") << u"Cierre"_s << false << QStringList{};
    }
    void pedirNombre()
    {
        QFETCH(QString, escrito);
        QFETCH(bool, confirmar);
        QFETCH(QStringList, vuelve);
        QStringList nombres;
        // This call opens the prompt at once, hence the plain QVERIFY below, unlike
        // nuevaPlaylist(), which waits for its caller to return. The title is passed as a function
        // so that it can be asked for again when the language changes.
        playlists::pedirNombre([] { return QStringLiteral("Renombrar la playlist"); }, QStringLiteral("Vieja"),
                               [&nombres](const QString& n) { nombres << n; });
        auto* d = abierto<DialogoNombre>();
        QVERIFY(d);
        QCOMPARE(d->campo()->size(), QSize(280, 24));
        QCOMPARE(d->campo()->text(), QStringLiteral("Vieja"));
        QCOMPARE(d->campo()->placeholderText(), QStringLiteral("Nombre de la playlist"));
        QCOMPARE(d->confirmar()->text(), QStringLiteral("Guardar"));
        QCOMPARE(d->cancelar()->text(), QStringLiteral("Cancelar"));
        QVERIFY(d->confirmar()->isDefault());
        // The confirm button comes first.
        QVERIFY(d->confirmar()->x() < d->cancelar()->x());
        // The rows share one picture name, so a single row takes it. It is taken before the text
        // is replaced and so shows the old name filled in.
        if (QTest::currentDataTag() == QByteArrayLiteral("nombre con espacios"))
            prueba::captura(*d, QStringLiteral("playlist_pedirnombre.png"));
        // Replaces the old name that was filled in. With "  Cierre  " and the confirm button, the
        // callback gets "Cierre"; with "   " it gets nothing, and the same goes for any text when
        // the cancel button is used.
        d->campo()->setText(escrito);
        (confirmar ? d->confirmar() : d->cancelar())->click();
        // Compared straight after the click, so the callback has to run during the click and not
        // from the event loop.
        QCOMPARE(nombres, vuelve);
    }

    // A prompt open while the language changes is made again in the new one, with what was typed,
    // and still does its work; the opener hears of one close only, the member's.
    void dialogosSiguenElIdioma_data()
    {
        // The first column picks the prompt to open and the other two give what its replacement
        // has to show in English. The name prompts are confirmed through their own button, so the
        // sidebar row has no button text to look for.
        QTest::addColumn<QString>("cual");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("boton");
        QTest::newRow("renombrar") << u"renombrar"_s << u"Rename the playlist"_s << u"Save"_s;
        QTest::newRow("nueva o enlace") << u"barra"_s << u"New playlist or link"_s << QString();
        QTest::newRow("borrar") << u"borrar"_s << u"Delete the playlist “Vieja”?"_s << u"Delete"_s;
        QTest::newRow("sin internet") << u"apagar"_s << u"Remove “Vieja” from “Available offline”?"_s
                                      << u"Keep the files on my disk"_s;
    }
    void dialogosSiguenElIdioma()
    {
        QFETCH(QString, cual);
        QFETCH(QString, titulo);
        QFETCH(QString, boton);
        abrir({prueba::miPlaylist(P, QStringLiteral("Vieja"))});
        QStringList nombres;
        int cerradas = 0;
        // The four branches cover both kinds of prompt: two ask for a name and two are message
        // boxes. Here L() is called inside the function, so each call gives the title in the
        // language of that moment; a string translated beforehand would stay in Spanish.
        if (cual == u"renombrar")
            playlists::pedirNombre([] { return L("Renombrar la playlist"); }, QStringLiteral("Vieja"),
                                   [&nombres](const QString& n) { nombres << n; });
        else if (cual == u"barra")
            playlists::nuevaDesdeBarra(modelos());
        else if (cual == u"borrar")
            playlists::confirmarBorrar(*mis().playlist(P), modelos());
        else
            playlists::preguntarApagar(*mis().playlist(P), [&cerradas] { ++cerradas; }, modelos());
        QTRY_VERIFY(abierto<QDialog>());
        // The QPointer turns null when the dialog is destroyed. That is how the test sees that the
        // first prompt was really replaced, rather than just relabelled, without touching a dead
        // object.
        QPointer<QDialog> primera = abierto<QDialog>();
        // Text typed before the change has to survive it. The message boxes have no field, so the
        // cast fails for them and nothing is typed.
        if (auto* d = qobject_cast<DialogoNombre*>(primera.data()))
            d->campo()->setText(QStringLiteral("Nueva"));

        Idioma& idioma = Idioma::shared();
        const QString antes = idioma.codigo();
        // Idioma is shared by the whole process and the other tests compare Spanish texts. The
        // guard restores the language even when one of the checks below fails and returns early.
        const auto devolver = qScopeGuard([&idioma, antes] { idioma.setCodigo(antes); });
        idioma.setCodigo(QStringLiteral("en"));
        // Once the first prompt is gone its replacement must already be open, so the lookup that
        // follows does not wait.
        QTRY_VERIFY(!primera);
        QDialog* d = abierto<QDialog>();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), titulo);
        QCOMPARE(d->windowModality(), Qt::WindowModal);
        // Replacing the prompt closes the first dialog, and that close must not reach the opener.
        // The count has to stay at 0 here and reach exactly 1 after the member's own answer.
        QCOMPARE(cerradas, 0);
        // A name prompt has to bring back the typed "Nueva" rather than the original "Vieja". A
        // message box is answered through the button with the English text, which also proves that
        // its buttons were translated.
        if (auto* n = qobject_cast<DialogoNombre*>(d)) {
            QCOMPARE(n->campo()->text(), QStringLiteral("Nueva"));
            QTest::mouseClick(n->confirmar(), Qt::LeftButton);
        } else {
            QPushButton* b = botonDe(qobject_cast<QMessageBox*>(d), boton);
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QTRY_VERIFY(!abierto<QDialog>());
        // Each prompt has to do its real work from the replacement: hand over the new name, create
        // the playlist, delete it, or report the close once.
        if (cual == u"renombrar") {
            QCOMPARE(nombres, QStringList{QStringLiteral("Nueva")});
        } else if (cual == u"barra") {
            QStringList hechas;
            for (const MiPlaylist& p : mis().lista())
                hechas << p.nombre;
            // Sorted because this test is about which playlists exist, not about the order in
            // which the store lists them.
            hechas.sort();
            QCOMPARE(hechas, (QStringList{QStringLiteral("Nueva"), QStringLiteral("Vieja")}));
        } else if (cual == u"borrar") {
            QVERIFY(!mis().playlist(P));
        } else {
            QCOMPARE(cerradas, 1);
        }
    }

    void nuevaPlaylistConTemas_data()
    {
        // The ids a, b, a count as 2 because a repeated track goes in once, and the note has to
        // report that number and not the 3 that were passed. The second row covers the singular
        // form of the note.
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("cuantas");
        QTest::addColumn<QString>("nota");
        QTest::newRow("repetida fuera") << QStringList{u"a"_s, u"b"_s, u"a"_s} << 2 << u"«Cierre» creada con 2 canciones."_s;
        QTest::newRow("una") << QStringList{u"a"_s} << 1 << u"«Cierre» creada con 1 canción."_s;
    }
    void nuevaPlaylistConTemas()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, cuantas);
        QFETCH(QString, nota);
        abrir({});
        // Kept because the call below passes true, which for an empty playlist means opening its
        // page, as nuevaPlaylistVacia() checks. With tracks the same argument must not move the
        // member.
        const auto antes = nucleo().nav.seccion();
        playlists::nuevaPlaylist(prueba::temas(ids), true, modelos());
        // Nothing is asked until the action that asked has returned.
        QVERIFY(!abierto<DialogoNombre>());
        QTRY_VERIFY(abierto<DialogoNombre>());
        auto* d = abierto<DialogoNombre>();
        QCOMPARE(d->confirmar()->text(), QStringLiteral("Crear"));
        d->campo()->setText(QStringLiteral(" Cierre "));
        d->confirmar()->click();
        QCOMPARE(mis().lista().size(), 1);
        QCOMPARE(mis().lista().first().nombre, QStringLiteral("Cierre"));
        QCOMPARE(mis().lista().first().temas.size(), cuantas);
        QCOMPARE(b().notas().last(), nota);
        // With tracks it stays where it is.
        QCOMPARE(nucleo().nav.seccion(), antes);
    }

    void nuevaPlaylistVacia_data()
    {
        // The page is shown only when opening was asked for and companion mode is off. The three
        // rows change one condition at a time, so a failure points at the condition that broke.
        QTest::addColumn<bool>("abrir");
        QTest::addColumn<bool>("compa");
        QTest::addColumn<bool>("mostrada");
        QTest::newRow("abre") << true << false << true;
        QTest::newRow("en modo compañero no") << true << true << false;
        QTest::newRow("sin abrir") << false << false << false;
    }
    void nuevaPlaylistVacia()
    {
        QFETCH(bool, abrir);
        QFETCH(bool, compa);
        QFETCH(bool, mostrada);
        // The fetched bool has the same name as the helper method and hides it, so this-> is
        // needed to reach the method.
        this->abrir({});
        nucleo().estado.setCompa(compa);
        const auto antes = nucleo().nav.seccion();
        playlists::nuevaPlaylist({}, abrir, modelos());
        QTRY_VERIFY(abierto<DialogoNombre>());
        abierto<DialogoNombre>()->campo()->setText(QStringLiteral("Vacía"));
        abierto<DialogoNombre>()->confirmar()->click();
        QCOMPARE(mis().lista().size(), 1);
        // The store chooses the id, so it is read back from the list to build the section expected
        // below.
        const QString id = mis().lista().first().id;
        QCOMPARE(nucleo().nav.seccion(), mostrada ? std::optional<Seccion>(Seccion::miPlaylist(id)) : antes);
    }

    void nuevaDesdeBarra_data()
    {
        // The text is trimmed before it is judged. The second row loses its spaces and its final
        // newline and is then a link, while a space in the middle of the third one makes it a name
        // even though it starts with https.
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<bool>("esNombre");
        QTest::newRow("nombre") << u"  Sábado  "_s << true;
        QTest::newRow("enlace con espacios y salto") << u"  https://ejemplo.invalid/lista/9\n"_s << false;
        QTest::newRow("enlace con un espacio dentro es un nombre") << u"https://ejemplo.invalid/a b"_s << true;
    }
    void nuevaDesdeBarra()
    {
        QFETCH(QString, escrito);
        QFETCH(bool, esNombre);
        abrir({});
        // Goes through the window's object, the way the sidebar does, while
        // dialogosSiguenElIdioma() calls the free function directly.
        PlaylistsDeVentana ventana(modelos());
        ventana.nuevaDesdeBarra();
        QTRY_VERIFY(abierto<DialogoNombre>());
        auto* d = abierto<DialogoNombre>();
        QCOMPARE(d->campo()->width(), 340);
        QCOMPARE(d->campo()->placeholderText(), QStringLiteral("Nombre de la playlist, o pega un enlace"));
        QCOMPARE(d->confirmar()->text(), QStringLiteral("Continuar"));
        // Two rows are names and the picture has one file name. Leaving out text with a slash
        // keeps the picture to the plain name, so the row that looks like a link does not
        // overwrite it.
        if (esNombre && !escrito.contains(QLatin1Char('/')))
            prueba::captura(*d, QStringLiteral("playlist_nuevadesdebarra.png"));
        d->campo()->setText(escrito);
        d->confirmar()->click();
        // A name creates the playlist and goes to its page without starting an import. A link must
        // create nothing here; it is read first and then handed over to the import.
        if (esNombre) {
            QCOMPARE(mis().lista().size(), 1);
            QCOMPARE(mis().lista().first().nombre, escrito.trimmed());
            QCOMPARE(nucleo().nav.seccion(), std::optional<Seccion>(Seccion::miPlaylist(mis().lista().first().id)));
            QVERIFY(!nucleo().nav.importando());
        } else {
            QVERIFY(mis().lista().isEmpty());
            // value(0) gives an empty string when there are no notes, so a missing note shows up
            // as a failed comparison instead of an out-of-range access.
            QCOMPARE(b().notas().value(0), QStringLiteral("Leyendo el enlace…"));
            // Not a song: the import opens with the link.
            QTRY_VERIFY(nucleo().nav.importando());
            // The import has to receive the trimmed link, without the spaces and the newline that
            // came with the pasted text.
            QCOMPARE(nucleo().nav.importarEnlace(), std::optional<QString>(escrito.trimmed()));
        }
    }

    // --- Drops ----------------------------------------------------------------------------------------

    void temasSoltados_data()
    {
        // Each row names the data to build and says whether the drag is one of ours. The same web
        // link appears with both values: from outside it gives no tracks, and during our own drag
        // it gives the last track dragged out.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("nuestro");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("clave y archivo: solo la clave") << u"clave"_s << false << QStringList{u"Tema a"_s};
        QTest::newRow("dos archivos en orden") << u"archivos"_s << false << QStringList{u"Uno"_s, u"Dos - Tres"_s};
        QTest::newRow("enlace web ajeno") << u"web"_s << false << QStringList{};
        QTest::newRow("enlace web mientras arrastramos") << u"web"_s << true << QStringList{u"Tema u"_s};
        QTest::newRow("texto suelto") << u"texto"_s << false << QStringList{};
        QTest::newRow("clave de otra sesión") << u"clave ajena"_s << false << QStringList{};
    }
    void temasSoltados()
    {
        QFETCH(QString, caso);
        QFETCH(bool, nuestro);
        QFETCH(QStringList, titulos);
        abrir({});
        // A track dragged out earlier: the fallback of a drag of ours.
        delete dl().arrastrar(prueba::pool(QStringLiteral("u")));
        const Tema a = prueba::pool(QStringLiteral("a"));
        // With its file on disk, the track's drag data carries a file URL as well as its key.
        // Reading both would give the track twice, so the key has to win; the hasUrls() check
        // makes sure the case is really being tested.
        b().enDisco(a);
        std::unique_ptr<QMimeData> datos;
        if (caso == QLatin1String("clave")) {
            // The caller owns the data that arrastrar() returns: here the unique_ptr takes it, and
            // above it was deleted as soon as the drag had been noted.
            datos.reset(dl().arrastrar(a));
            QVERIFY(datos->hasUrls());
        } else {
            // These cases are built by hand as another program would send them. The last one has
            // the right type but a key that matches no track here, and it has to give an empty
            // list rather than a track without data.
            datos = std::make_unique<QMimeData>();
            if (caso == QLatin1String("archivos"))
                datos->setUrls({QUrl::fromLocalFile(QStringLiteral("/m/Uno.MP3")),
                                QUrl::fromLocalFile(QStringLiteral("/m/Ana - Dos - Tres.mp4"))});
            else if (caso == QLatin1String("web"))
                datos->setUrls({QUrl(QStringLiteral("https://ejemplo.invalid/cancion"))});
            else if (caso == QLatin1String("texto"))
                datos->setText(QStringLiteral("Tema a"));
            else
                datos->setData(Descargas::tipoTema, QByteArrayLiteral("pool:nadie"));
        }
        VecinosSoltar vecinos;
        const QList<Tema> temas = soltar::temas(*datos, nuestro, dl(), &vecinos);
        QStringList vistos;
        for (const Tema& t : temas)
            vistos << t.titulo;
        QCOMPARE(vistos, titulos);
        if (caso == QLatin1String("archivos")) {
            // The test writes no file at these paths, so the values have to come from the name
            // alone. "Uno.MP3" has no separator, so it gets an empty artist, and its extension is
            // lowered to "mp3". "Ana - Dos - Tres.mp4" is cut at the first " - ", giving the
            // artist "Ana" and the title "Dos - Tres", and it counts as video.
            QCOMPARE(temas.at(0).origen, Origen::vdj);
            QCOMPARE(temas.at(0).id, QStringLiteral("/m/Uno.MP3"));
            QCOMPARE(temas.at(0).artista, QString());
            QCOMPARE(temas.at(0).ext, QStringLiteral("mp3"));
            QVERIFY(!temas.at(0).esVideo);
            QCOMPARE(temas.at(1).artista, QStringLiteral("Ana"));
            QVERIFY(temas.at(1).esVideo);
        }
    }

    void soltarEntreFilas()
    {
        // The playlist starts as a, c, Y. Y is made with temaDeArchivo(), the function for tracks
        // that come from files, so that the dropped file is recognised as the track already in the
        // list.
        const Tema a = prueba::pool(QStringLiteral("a"));
        const Tema c = prueba::pool(QStringLiteral("c"));
        const QString x = m_hogar->en(QStringLiteral("Music/X.mp3"));
        const QString y = m_hogar->en(QStringLiteral("Music/Y.mp3"));
        abrir({prueba::miPlaylist(P, QStringLiteral("Boda"), {a, c, soltar::temaDeArchivo(QUrl::fromLocalFile(y))})});
        VistaMiPlaylist v(P, modelos());
        // Three files between the first two rows, one of them already there: the other two go in
        // at that place in the order they were dropped.
        QMimeData datos;
        datos.setUrls({QUrl::fromLocalFile(x), QUrl::fromLocalFile(y), QUrl::fromLocalFile(m_hogar->en(QStringLiteral("Music/Z.mp3")))});
        // Position 1 is the gap between a and c, and false marks a drop from outside the list. X
        // goes in at 1, Y is skipped without using up a place, and Z goes in at 2, which gives a,
        // X, Z, c, Y. Y keeps its old place at the end.
        v.lista()->soltarEn(datos, 1, false);
        QStringList titulos;
        const MiPlaylist p = *mis().playlist(P);
        for (const Tema& t : p.temas)
            titulos << t.titulo;
        QCOMPARE(titulos, (QStringList{u"Tema a"_s, u"X"_s, u"Z"_s, u"Tema c"_s, u"Y"_s}));
        // There are two notes for three files: one for each track that went in and none for the
        // duplicate.
        QCOMPARE(b().notas(), (QStringList{u"Añadida a «Boda»"_s, u"Añadida a «Boda»"_s}));
    }

    // The two places that take a drop besides the gaps between rows are a playlist in the sidebar
    // and the empty page. Both have to add the files in the order they were dropped.
    void soltarEnLaBarraYEnLaVacia()
    {
        abrir({prueba::miPlaylist(P, QStringLiteral("Vacía")), prueba::miPlaylist(Q, QStringLiteral("Otra"))});
        PlaylistsDeVentana ventana(modelos());
        // The types the sidebar accepts: the app's own track type first, then files and links from
        // elsewhere.
        QCOMPARE(ventana.tiposSoltar(), (QStringList{QStringLiteral("com.vireluna.tema"), QStringLiteral("text/uri-list")}));
        QMimeData datos;
        datos.setUrls({QUrl::fromLocalFile(QStringLiteral("/m/Uno.mp3")), QUrl::fromLocalFile(QStringLiteral("/m/Dos.mp3"))});
        QVERIFY(ventana.soltarEnPlaylist(Q, datos));
        QCOMPARE(prueba::ids(mis().playlist(Q)->temas), (QStringList{u"/m/Uno.mp3"_s, u"/m/Dos.mp3"_s}));
        // Each track brings its own note.
        QCOMPARE(b().notas().size(), 2);
        // A web link dragged in from a browser adds nothing, even with a track dragged out before.
        delete dl().arrastrar(prueba::pool(QStringLiteral("u")));
        QMimeData web;
        web.setUrls({QUrl(QStringLiteral("https://ejemplo.invalid/x"))});
        // The drop is reported as handled although it adds nothing. No drag of ours is in
        // progress, so the track dragged out earlier must not be used in place of the link.
        QVERIFY(ventana.soltarEnPlaylist(P, web));
        QVERIFY(mis().playlist(P)->temas.isEmpty());

        VistaMiPlaylist v(P, modelos());
        v.resize(900, 600);
        v.show();
        // isVisible() is true only once the window itself is shown, so the checks on the empty
        // zone have to wait for it.
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(v.zonaVacia()->isVisible());
        // The drag is imitated by sending its events straight to the zone. The events only point
        // at the data, so datos has to stay alive until both have been handled.
        QDragEnterEvent entra(QPoint(100, 100), Qt::CopyAction, &datos, Qt::LeftButton, {});
        QApplication::sendEvent(v.zonaVacia(), &entra);
        QVERIFY(entra.isAccepted());
        QVERIFY(v.zonaVacia()->encima());
        prueba::captura(v, QStringLiteral("playlist_vacia_encima.png"));
        QDropEvent suelta(QPointF(100, 100), Qt::CopyAction, &datos, Qt::LeftButton, {});
        QApplication::sendEvent(v.zonaVacia(), &suelta);
        // The drop has to end the highlight itself, because no leave event is sent after it. Once
        // the tracks are in, the page is no longer empty and the zone hides.
        QVERIFY(!v.zonaVacia()->encima());
        QCOMPARE(prueba::ids(mis().playlist(P)->temas), (QStringList{u"/m/Uno.mp3"_s, u"/m/Dos.mp3"_s}));
        QVERIFY(!v.zonaVacia()->isVisible());
    }

    // --- The page -------------------------------------------------------------------------------------

    void kicker_data()
    {
        // The curator counts only when the source is "dj"; in the first row there is one and the
        // text is still that of an own playlist. The video platform is recognised in either case
        // and shown by a general description, while other sources appear by name in capitals.
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<QString>("curador");
        QTest::addColumn<QString>("kicker");
        QTest::newRow("propia con curador") << u""_s << u"Ana"_s << u"MI PLAYLIST"_s;
        QTest::newRow("dj sin curador") << u"dj"_s << u""_s << u"CURADA POR UN DJ"_s;
        QTest::newRow("dj con curador") << u"dj"_s << u"Ana Luz"_s << u"CURADA POR ANA LUZ"_s;
        QTest::newRow("plataforma de videos") << u"YouTube Music"_s << u""_s << u"IMPORTADA DE LA PLATAFORMA DE VIDEOS"_s;
        QTest::newRow("plataforma en minúsculas") << u"youtube"_s << u""_s << u"IMPORTADA DE LA PLATAFORMA DE VIDEOS"_s;
        QTest::newRow("otra fuente") << u"Spotify"_s << u""_s << u"IMPORTADA DE SPOTIFY"_s;
    }
    void kicker()
    {
        QFETCH(QString, fuente);
        QFETCH(QString, curador);
        QFETCH(QString, kicker);
        MiPlaylist p = prueba::miPlaylist(P, QStringLiteral("X"));
        p.fuente = fuente;
        // The field is left unset for an empty column, so the "dj sin curador" row tests a
        // playlist with no curator rather than one with an empty name.
        if (!curador.isEmpty())
            p.curador = curador;
        QCOMPARE(VistaMiPlaylist::kicker(p), kicker);
    }

    // The count agrees in number with the songs.
    void textoTotal_data()
    {
        QTest::addColumn<qint64>("canciones");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ninguna") << qint64(0) << u"0 canciones"_s;
        QTest::newRow("una") << qint64(1) << u"1 canción"_s;
        QTest::newRow("dos") << qint64(2) << u"2 canciones"_s;
    }
    void textoTotal()
    {
        // Zero takes the plural, like two; only exactly one is singular.
        QFETCH(qint64, canciones);
        QFETCH(QString, texto);
        QCOMPARE(VistaMiPlaylist::textoTotal(canciones), texto);
    }

    void textoBajando_data()
    {
        // The number shown is the track being worked on: finished plus failed plus one, held at
        // the total. With 3 done and 1 failed of 10 it is 5; with 9 and 1 the sum would be 11, so
        // it shows 10; at the start of 4 it is 1.
        QTest::addColumn<int>("hechos");
        QTest::addColumn<int>("fallos");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("texto");
        QTest::newRow("a medias") << 3 << 1 << 10 << u"Bajando 5 de 10…"_s;
        QTest::newRow("terminando") << 9 << 1 << 10 << u"Bajando 10 de 10…"_s;
        QTest::newRow("empieza") << 0 << 0 << 4 << u"Bajando 1 de 4…"_s;
    }
    void textoBajando()
    {
        QFETCH(int, hechos);
        QFETCH(int, fallos);
        QFETCH(int, total);
        QFETCH(QString, texto);
        // The braces follow the order of the struct, done, total, failed, which differs from the
        // order of the columns.
        QCOMPARE(VistaMiPlaylist::textoBajando({hechos, total, fallos}), texto);
    }

    // Checks the page of a playlist without tracks: play and download are disabled, labels that
    // would have nothing to say are hidden, and the drop zone takes the place of the rows.
    void vacia()
    {
        abrir({prueba::miPlaylist(P, QStringLiteral("Para el sábado"))});
        VistaMiPlaylist v(P, modelos());
        v.resize(900, 560);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.etiquetaKicker()->text(), QStringLiteral("MI PLAYLIST"));
        QCOMPARE(v.etiquetaNombre()->text(), QStringLiteral("Para el sábado"));
        QVERIFY(!v.botonTocar()->isEnabled());
        QCOMPARE(v.etiquetaTotal()->text(), QStringLiteral("0 canciones"));
        QCOMPARE(v.etiquetaEnDisco()->text(), QStringLiteral("0 en disco"));
        // isVisibleTo(&v) asks whether the label would show whenever the page does, so the answer
        // depends on the page's own choice and not on the state of the window.
        QVERIFY(!v.etiquetaSinBajar()->isVisibleTo(&v));
        QVERIFY(!v.etiquetaOcupa()->isVisibleTo(&v));
        // With nothing left to download the button says so and is disabled, and an empty playlist
        // counts as such.
        QCOMPARE(v.botonBajar()->text(), QStringLiteral("Todo bajado"));
        QVERIFY(!v.botonBajar()->isEnabled());
        QVERIFY(v.zonaVacia()->isVisible());
        QVERIFY(!v.zonaVacia()->encima());
        // The empty state covers the whole list.
        QCOMPARE(v.zonaVacia()->geometry(), v.lista()->rect());
        prueba::captura(v, QStringLiteral("playlist_vacia.png"));
    }

    // Puts one track in each state into a single playlist, so that the header's counts and the
    // texts of the rows can be checked against each other.
    void cabeceraYFilas()
    {
        Tema enDisco = prueba::pool(QStringLiteral("d"));
        enDisco.bpm = 128;
        enDisco.version = QStringLiteral("Extended");
        const Tema bajando = prueba::pool(QStringLiteral("b"));
        Tema sinBajar = prueba::pool(QStringLiteral("s"));
        // A track without an artist, so the picture also covers a row with that part empty.
        sinBajar.artista.clear();
        const Tema local = propio(*m_hogar, QStringLiteral("Propio - Local.mp3"));
        // The path lies inside the home, whose folder exists, but no file is written there, so the
        // track counts as missing. The next track sits on a mount that is not there and has to be
        // told apart as a disconnected disk.
        const Tema noEsta = prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/Se fue.mp3")), QStringLiteral("Se fue"));
        const Tema desconectada =
            prueba::tema(Origen::vdj, QStringLiteral("/media/nadie/USB/Lejos.mp3"), QStringLiteral("Lejos"));
        MiPlaylist p = prueba::miPlaylist(P, QStringLiteral("Boda de Ana y Luis"), {enDisco, bajando, sinBajar, local, noEsta, desconectada});
        p.fuente = QStringLiteral("Spotify");
        // Marks changes not yet uploaded, which the header's detail line has to mention.
        p.pendiente = true;
        abrir({p});
        b().enDisco(enDisco);
        // A fraction of 0.01, which the row shows as "1%" further down.
        dl().ponerEnCurso(bajando.clave(), 0.01);
        VistaMiPlaylist v(P, modelos());
        v.resize(1100, 560);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // Once the list has looked at the library's files (off the window thread).
        QTRY_COMPARE(v.lista()->fila(4).estado().caso, MisPlaylists::Estado::Caso::noEsta);
        QCOMPARE(v.etiquetaKicker()->text(), QStringLiteral("IMPORTADA DE SPOTIFY"));
        QCOMPARE(v.etiquetaTotal()->text(), QStringLiteral("6 canciones"));
        // Of the six tracks, two count as on disk and two as not downloaded, so two are in neither
        // count. That fits the library tracks whose file is missing or on an absent disk, since
        // there is nothing to download for them. The button repeats the second number.
        QCOMPARE(v.etiquetaEnDisco()->text(), QStringLiteral("2 en disco"));
        QCOMPARE(v.etiquetaSinBajar()->text(), QStringLiteral("2 sin bajar"));
        QVERIFY(v.etiquetaSinBajar()->isVisibleTo(&v));
        QVERIFY(v.etiquetaOcupa()->isVisibleTo(&v));
        QCOMPARE(v.botonBajar()->text(), QStringLiteral("Bajar solo lo que falta (2)"));
        QVERIFY(v.botonBajar()->isEnabled());
        QCOMPARE(v.etiquetaDetalle()->text(), QStringLiteral("cambios por subir a tu cuenta"));
        QVERIFY(!v.zonaVacia()->isVisible());
        // Every state of the rows, as the rows show them, from what the list saw of the files.
        using C = MisPlaylists::Estado::Caso;
        // In the order the tracks were added, so index i of this list is row i of the page.
        const QList<C> esperados{C::enDisco, C::bajando, C::sinBajar, C::local, C::noEsta, C::desconectada};
        QStringList textos;
        for (int i = 0; i < esperados.size(); ++i) {
            QCOMPARE(v.lista()->fila(i).estado().caso, esperados.at(i));
            textos << FilaMiPlaylist::textoEstado(v.lista()->fila(i).estado());
        }
        QCOMPARE(textos, (QStringList{u"en disco"_s, u"1%"_s, u"sin bajar"_s, u"Mi VirtualDJ"_s, u"no está en esta computadora"_s,
                                      u"disco desconectado"_s}));
        prueba::captura(v, QStringLiteral("playlist_estados.png"));
        // The download of "sin bajar" starts from its link.
        QCOMPARE(v.lista()->fila(4).ayuda(FilaMiPlaylist::Zona::fila),
                 QStringLiteral("Es un archivo de la VirtualDJ de otra computadora"));
    }

    void barraDeProgreso_data()
    {
        // The bar never goes below 0.03, so a download at 0.01 can still be seen, while larger
        // fractions pass unchanged. The percentage is cut and not rounded: 0.999 gives 99, so 100
        // does not appear before the download is complete.
        QTest::addColumn<double>("fraccion");
        QTest::addColumn<double>("barra");
        QTest::addColumn<int>("porcentaje");
        QTest::newRow("1 %") << 0.01 << 0.03 << 1;
        QTest::newRow("99,9 %") << 0.999 << 0.999 << 99;
        QTest::newRow("la mitad") << 0.5 << 0.5 << 50;
    }
    void barraDeProgreso()
    {
        QFETCH(double, fraccion);
        QFETCH(double, barra);
        QFETCH(int, porcentaje);
        // QCOMPARE on doubles allows for tiny rounding differences, so these fractions can be
        // compared directly.
        QCOMPARE(FilaMiPlaylist::valorBarra(fraccion), barra);
        QCOMPARE(FilaMiPlaylist::porcentaje(fraccion), porcentaje);
    }

    // Holds a download run open to look at the page while it is going on, then cancels it and
    // checks that everything returns to its idle state.
    void tandaEnMarcha()
    {
        const QList<Tema> temas = prueba::temas({u"a"_s, u"b"_s, u"c"_s});
        // The held answers have to be set before the click below. Otherwise tracks could finish at
        // once and the counts of 0 and 3 would no longer be certain.
        abrir({prueba::miPlaylist(P, QStringLiteral("Lunes"), temas)});
        for (const Tema& t : temas)
            b().respuestas.insert(t.id, BancoCopias::Respuesta::retener);
        VistaMiPlaylist v(P, modelos());
        v.resize(900, 420);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.botonBajar()->click();
        // The run has to be registered during the click itself. The bar takes the button's place,
        // so the same run cannot be started twice from there.
        QVERIFY(mis().progreso().contains(P));
        QVERIFY(v.barra()->isVisibleTo(&v));
        QVERIFY(!v.botonBajar()->isVisibleTo(&v));
        QCOMPARE(v.barra()->maximum(), 3);
        QCOMPARE(v.barra()->value(), 0);
        QCOMPARE(v.etiquetaBajando()->text(), QStringLiteral("Bajando 1 de 3…"));
        QMenu menu;
        v.llenarMenu(menu);
        // activas() lists disabled entries, so this checks that the menu does not offer a second
        // run while one is going.
        QVERIFY(activas(menu).contains(QStringLiteral("Bajar solo lo que falta")));
        prueba::captura(v, QStringLiteral("playlist_tanda.png"));
        // The sidebar's row spins while the run goes.
        QVERIFY(nucleo().estado.misPlaylists().first().bajando);
        b().copias->cancelarTanda(P);
        // Cancelling takes effect through the event loop, hence the wait; when the bar goes, the
        // button and the sidebar row have to be back to normal too.
        QTRY_VERIFY(!v.barra()->isVisibleTo(&v));
        QVERIFY(v.botonBajar()->isVisibleTo(&v));
        QVERIFY(!nucleo().estado.misPlaylists().first().bajando);
    }

    void interruptorSinInternet()
    {
        // The only track is already on disk, so switching on has nothing to download and the
        // result can be checked right after the click.
        const Tema local = propio(*m_hogar, QStringLiteral("Uno.mp3"));
        abrir({prueba::miPlaylist(P, QStringLiteral("Viaje"), {local})});
        VistaMiPlaylist v(P, modelos());
        v.resize(900, 420);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(!v.interruptor()->isChecked());
        v.interruptor()->click();
        QVERIFY(b().copias->esSinInternet(P));
        QVERIFY(v.interruptor()->isChecked());
        QVERIFY(nucleo().estado.misPlaylists().first().sinInternet);
        // Only the start is compared, since the line may go on with other details.
        QVERIFY(v.etiquetaDetalle()->text().startsWith(QStringLiteral("Disponible sin internet ✓")));
        prueba::captura(v, QStringLiteral("playlist_sininternet.png"));
        // Off asks first; closing the question without an answer keeps it on.
        v.interruptor()->click();
        // A click flips a checkable button by itself, so the page has to set it back on until the
        // member has answered. Without that it would show "off" while the playlist is still
        // available offline.
        QVERIFY(v.interruptor()->isChecked());
        QTRY_VERIFY(abierto<QMessageBox>());
        auto* caja = abierto<QMessageBox>();
        QCOMPARE(caja->text(), QStringLiteral("¿Quitar «Viaje» de «Disponible sin internet»?"));
        QVERIFY(botonDe(caja, QStringLiteral("Dejar los archivos en mi disco")));
        QVERIFY(botonDe(caja, QStringLiteral("Mandar a la Papelera lo que bajó esta playlist")));
        // The answer that Return would choose is the one that keeps the files, so a hasty key
        // press moves nothing to the trash.
        QCOMPARE(caja->defaultButton(), botonDe(caja, QStringLiteral("Dejar los archivos en mi disco")));
        prueba::captura(*caja, QStringLiteral("playlist_preguntaapagar.png"));
        // Rejecting stands for closing the box without choosing an answer. The page has to let go
        // of its question before the switch is clicked again, or the second question might not
        // open.
        caja->reject();
        QTRY_VERIFY(!v.preguntaApagar());
        QVERIFY(v.interruptor()->isChecked());
        QVERIFY(b().copias->esSinInternet(P));
        // The first answer switches it off and leaves the file.
        v.interruptor()->click();
        QTRY_VERIFY(abierto<QMessageBox>());
        botonDe(abierto<QMessageBox>(), QStringLiteral("Dejar los archivos en mi disco"))->click();
        QTRY_VERIFY(!b().copias->esSinInternet(P));
        QVERIFY(!v.interruptor()->isChecked());
        // The track's id is its path, so this checks that the member's own file is still there.
        QVERIFY(QFileInfo::exists(local.id));
    }

    // Deletes a playlist while its page is open. The page must survive that and show a message
    // instead of rows.
    void borradaMientrasSeVe()
    {
        abrir({prueba::miPlaylist(P, QStringLiteral("Efímera"), prueba::temas({u"a"_s}))});
        VistaMiPlaylist v(P, modelos());
        v.resize(700, 400);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY(!v.muestraNoExiste());
        // From its own menu: the question opens once the menu has closed; Return does not delete.
        QMenu menu;
        v.llenarMenu(menu);
        prueba::accion(menu, QStringLiteral("Borrar playlist…"))->trigger();
        // Checked before the event loop runs again: the question must not open while the menu's
        // action is still being handled.
        QVERIFY(!abierto<QMessageBox>());
        QTRY_VERIFY(abierto<QMessageBox>());
        auto* caja = abierto<QMessageBox>();
        QCOMPARE(caja->text(), QStringLiteral("¿Borrar la playlist «Efímera»?"));
        // Cancel is the default, so the Return key sent below closes the question and the playlist
        // stays.
        QCOMPARE(caja->defaultButton(), botonDe(caja, QStringLiteral("Cancelar")));
        prueba::captura(*caja, QStringLiteral("playlist_confirmarborrar.png"));
        QTest::keyClick(caja, Qt::Key_Return);
        QTRY_VERIFY(!abierto<QMessageBox>());
        QVERIFY(mis().playlist(P));
        v.llenarMenu(menu);
        prueba::accion(menu, QStringLiteral("Borrar playlist…"))->trigger();
        QTRY_VERIFY(abierto<QMessageBox>());
        botonDe(abierto<QMessageBox>(), QStringLiteral("Borrar"))->click();
        // The deletion and the page's change to its message both have to happen during the click,
        // so neither check waits.
        QVERIFY(!mis().playlist(P));
        QVERIFY(v.muestraNoExiste());
        QCOMPARE(v.etiquetaNoExiste()->text(), QStringLiteral("Esta playlist ya no existe."));
        prueba::captura(v, QStringLiteral("playlist_noexiste.png"));
    }

    void tocar_data()
    {
        // Without a network the queue keeps only what can be played from disk: b, which was
        // downloaded, and the member's own file. Track a drops out, and the others keep their
        // order.
        QTest::addColumn<bool>("red");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("nota");
        QTest::newRow("con red, todo") << true << QStringList{u"a"_s, u"b"_s, u"Uno.mp3"_s} << u""_s;
        QTest::newRow("sin red, lo que hay") << false << QStringList{u"b"_s, u"Uno.mp3"_s} << u""_s;
    }
    void tocar()
    {
        QFETCH(bool, red);
        QFETCH(QStringList, lista);
        const Tema a = prueba::pool(QStringLiteral("a"));
        const Tema bb = prueba::pool(QStringLiteral("b"));
        const Tema local = propio(*m_hogar, QStringLiteral("Uno.mp3"));
        abrir({prueba::miPlaylist(P, QStringLiteral("Tarde"), {a, bb, local})});
        b().enDisco(bb);
        // The network state is set before the page is built and the button clicked, so the choice
        // of tracks is made with it in place.
        nucleo().red.alCambiarRuta(red);
        VistaMiPlaylist v(P, modelos());
        v.botonTocar()->click();
        QStringList titulos;
        // Library tracks are compared by title because their id is a path inside the temporary
        // home; pool tracks have short fixed ids.
        for (const Tema& t : m_rep->listaActual())
            titulos << (t.origen == Origen::vdj ? t.titulo : t.id);
        QCOMPARE(titulos, lista);
        QVERIFY(m_rep->origen());
        // The player also has to remember which playlist the queue came from, both the section to
        // return to and the name to show.
        QCOMPARE(m_rep->origen()->seccion, std::optional<Seccion>(Seccion::miPlaylist(P)));
        QCOMPARE(m_rep->origen()->nombre, QStringLiteral("Tarde"));
    }

    // Here the filter for playing without a network leaves nothing. The member has to be told why,
    // and the player must stay empty instead of starting a track it cannot get.
    void tocarSinNadaSinRed()
    {
        abrir({prueba::miPlaylist(P, QStringLiteral("Tarde"), prueba::temas({u"a"_s}))});
        nucleo().red.alCambiarRuta(false);
        VistaMiPlaylist v(P, modelos());
        v.botonTocar()->click();
        QCOMPARE(b().notas(), QStringList{QStringLiteral("Sin internet y sin nada bajado de esta playlist.")});
        QVERIFY(m_rep->listaActual().isEmpty());
    }

    // --- Rows -----------------------------------------------------------------------------------------

    void dobleClicTocaDesdeLaFila()
    {
        const QList<Tema> temas = prueba::temas({u"a"_s, u"b"_s, u"c"_s});
        abrir({prueba::miPlaylist(P, QStringLiteral("Noche"), temas)});
        VistaMiPlaylist v(P, modelos());
        v.resize(900, 420);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // The row's rectangle is used as a position in the viewport, which is what receives the
        // click. The point lies 200 pixels in from the left, at the middle of the row's height.
        const QRect r = v.lista()->rectFila(1);
        QTest::mouseDClick(v.lista()->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 200, r.center().y()));
        // The whole playlist goes into the queue, not just the tracks from the clicked row on, and
        // the clicked track becomes the selection. The delete key below depends on that selection.
        QCOMPARE(prueba::ids(m_rep->listaActual()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QCOMPARE(nucleo().seleccion.tema(), std::optional<Tema>(temas.at(1)));
        QVERIFY(m_rep->origen());
        QCOMPARE(m_rep->origen()->nombre, QStringLiteral("Noche"));
        // The selected track leaves with the delete key.
        QTest::keyClick(v.lista(), Qt::Key_Delete);
        QCOMPARE(prueba::ids(mis().playlist(P)->temas), (QStringList{u"a"_s, u"c"_s}));
        // A row dragged inside the list moves there.
        QMimeData fila;
        // The data of a dragged row is its index written as text. The list is now a, c; moving row
        // 0 to position 2, counted before the row is taken out, puts it at the end and gives c, a.
        fila.setData(ListaMiPlaylist::kTipoFila, QByteArrayLiteral("0"));
        v.lista()->soltarEn(fila, 2, true);
        QCOMPARE(prueba::ids(mis().playlist(P)->temas), (QStringList{u"c"_s, u"a"_s}));
    }

    void menusDeLaFila_data()
    {
        // The second menu is the first one without "Reproducir". Showing the folder appears only
        // when the file is there, and downloading only for a pool track that is not on disk; a
        // missing library file gets neither.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("derecho");
        QTest::addColumn<QStringList>("puntos");
        const QString pre = QStringLiteral("🎧 Pre-escuchar (espacio)");
        const QString anadir = QStringLiteral("Añadir a playlist");
        const QString quitar = QStringLiteral("Quitar de la playlist");
        QTest::newRow("propia que está")
            << u"local"_s << QStringList{pre, u"Reproducir"_s, u"Mostrar en la carpeta"_s, anadir, u"---"_s, quitar}
            << QStringList{pre, u"Mostrar en la carpeta"_s, anadir, u"---"_s, quitar};
        QTest::newRow("propia que falta") << u"falta"_s << QStringList{pre, u"Reproducir"_s, anadir, u"---"_s, quitar}
                                          << QStringList{pre, anadir, u"---"_s, quitar};
        QTest::newRow("del pool sin bajar") << u"pool"_s << QStringList{pre, u"Reproducir"_s, u"Bajar esta"_s, anadir, u"---"_s, quitar}
                                            << QStringList{pre, u"Bajar esta"_s, anadir, u"---"_s, quitar};
    }
    void menusDeLaFila()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, derecho);
        QFETCH(QStringList, puntos);
        Tema t = caso == QLatin1String("local") ? propio(*m_hogar, QStringLiteral("Uno.mp3"))
                 : caso == QLatin1String("falta") ? prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/No.mp3")))
                                                  : prueba::pool(QStringLiteral("a"));
        abrir({prueba::miPlaylist(P, QStringLiteral("Menú"), {t})});
        // The list is used without its page, so the test has to give it the playlist itself before
        // there are any rows.
        ListaMiPlaylist lista(P, modelos());
        lista.setPlaylist(*mis().playlist(P));
        // For the member's own file this waits until the list has looked at the disk, because the
        // menu depends on what it found. In the other two cases it only requires that the row is
        // not taken for a local one.
        QTRY_COMPARE(lista.fila(0).estado().caso == MisPlaylists::Estado::Caso::local, caso == QLatin1String("local"));
        QMenu m1;
        lista.fila(0).llenarMenu(m1);
        QCOMPARE(prueba::textos(m1), derecho);
        QMenu m2;
        lista.fila(0).llenarMenuPuntos(m2);
        QCOMPARE(prueba::textos(m2), puntos);
        if (QTest::currentDataTag() == QByteArrayLiteral("del pool sin bajar")) {
            m1.adjustSize();
            prueba::captura(m1, QStringLiteral("playlist_fila_menu.png"));
        }
        // Removing from the row's menu acts at once and asks nothing, unlike deleting the whole
        // playlist.
        prueba::accion(m1, QStringLiteral("Quitar de la playlist"))->trigger();
        QVERIFY(mis().playlist(P)->temas.isEmpty());
    }

    // --- Menus ----------------------------------------------------------------------------------------

    void menuPlaylist_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("faltan");
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<QStringList>("apagadas");
        // The end of the menu is the same in the three cases; only the first two entries depend on
        // the state of the playlist.
        const QStringList resto{u"---"_s, u"Renombrar…"_s, u"Duplicar"_s, u"Exportar .m3u…"_s, u"---"_s, u"Borrar playlist…"_s};
        QTest::newRow("todo en disco") << false << false << (QStringList{u"Bajar solo lo que falta"_s, u"Disponible sin internet"_s} + resto)
                                       << QStringList{u"Bajar solo lo que falta"_s};
        QTest::newRow("con lo que falta") << false << true << (QStringList{u"Bajar solo lo que falta"_s, u"Disponible sin internet"_s} + resto)
                                          << QStringList{};
        QTest::newRow("sin internet") << true << false
                                      << (QStringList{u"Bajar solo lo que falta"_s, u"Quitar de «Disponible sin internet»…"_s} + resto)
                                      << QStringList{u"Bajar solo lo que falta"_s};
    }
    void menuPlaylist()
    {
        QFETCH(bool, offline);
        QFETCH(bool, faltan);
        QFETCH(QStringList, entradas);
        QFETCH(QStringList, apagadas);
        const Tema t = faltan ? prueba::pool(QStringLiteral("a")) : propio(*m_hogar, QStringLiteral("Uno.mp3"));
        abrir({prueba::miPlaylist(P, QStringLiteral("Menú"), {t})});
        // Done before the menu is filled, since the wording of the second entry is chosen at that
        // moment.
        if (offline)
            b().copias->activarSinInternet(P);
        int preguntas = 0;
        QMenu menu;
        playlists::llenarMenuPlaylist(menu, *mis().playlist(P), [&preguntas] { ++preguntas; }, modelos());
        QCOMPARE(prueba::textos(menu), entradas);
        QCOMPARE(activas(menu), apagadas);
        if (QTest::currentDataTag() == QByteArrayLiteral("todo en disco")) {
            menu.adjustSize();
            prueba::captura(menu, QStringLiteral("playlist_menu.png"));
        }
        // The entry only calls the function it was given, which is where the question would be
        // asked. The playlist has to remain available offline until that question is answered.
        if (offline) {
            prueba::accion(menu, QStringLiteral("Quitar de «Disponible sin internet»…"))->trigger();
            QCOMPARE(preguntas, 1);
            QVERIFY(b().copias->esSinInternet(P));
        }
    }

    void renombrar_data()
    {
        // Unlike a cancelled prompt, the second row does press the confirm button; a blank name
        // has to leave the old one in place.
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("con espacios y tabuladores") << u" \tNueva\t "_s << u"Nueva"_s;
        QTest::newRow("solo espacios") << u"    "_s << u"Vieja"_s;
    }
    void renombrar()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, nombre);
        abrir({prueba::miPlaylist(P, QStringLiteral("Vieja"))});
        QMenu menu;
        // The callback can be empty because this playlist is not available offline, so the menu
        // has no entry that would use it.
        playlists::llenarMenuPlaylist(menu, *mis().playlist(P), {}, modelos());
        prueba::accion(menu, QStringLiteral("Renombrar…"))->trigger();
        // The prompt must wait until the action has returned; the next line then lets the event
        // loop open it.
        QVERIFY(!abierto<DialogoNombre>());
        QTRY_VERIFY(abierto<DialogoNombre>());
        auto* d = abierto<DialogoNombre>();
        QCOMPARE(d->windowTitle(), QStringLiteral("Renombrar la playlist"));
        QCOMPARE(d->campo()->text(), QStringLiteral("Vieja"));
        d->campo()->setText(escrito);
        d->confirmar()->click();
        QCOMPARE(mis().playlist(P)->nombre, nombre);
    }

    // The companion's menu is shorter and has no separators. Its offline entry switches off
    // directly, without the question of the full menu, and so its text has to say that the files
    // stay.
    void menuCompa()
    {
        const Tema local = propio(*m_hogar, QStringLiteral("Uno.mp3"));
        abrir({prueba::miPlaylist(P, QStringLiteral("Compa"), {local})});
        QMenu menu;
        playlists::llenarMenuPlaylistCompa(menu, *mis().playlist(P), modelos());
        QCOMPARE(prueba::textos(menu),
                 (QStringList{u"Bajar solo lo que falta"_s, u"Disponible sin internet"_s, u"Renombrar…"_s, u"Borrar playlist…"_s}));
        QCOMPARE(activas(menu), QStringList{QStringLiteral("Bajar solo lo que falta")});
        prueba::accion(menu, QStringLiteral("Disponible sin internet"))->trigger();
        // A new menu is filled after the switch because the entries are made for the state at that
        // time and the first menu keeps its old text.
        QMenu otro;
        playlists::llenarMenuPlaylistCompa(otro, *mis().playlist(P), modelos());
        const QString quitar = QStringLiteral("Quitar de «Disponible sin internet» (los archivos se quedan)");
        QCOMPARE(prueba::textos(otro).value(1), quitar);
        prueba::accion(otro, quitar)->trigger();
        QVERIFY(!b().copias->esSinInternet(P));
        QVERIFY(QFileInfo::exists(local.id));
    }

    void menuAnadirPlaylist()
    {
        const Tema a = prueba::pool(QStringLiteral("a"));
        const Tema c = prueba::pool(QStringLiteral("c"));
        abrir({});
        MenuAnadirPlaylist entradas(modelos());
        QMenu vacio;
        entradas.anadir(vacio, {a, c});
        // With no playlists yet, the submenu holds just the entry for a new one, without a
        // separator above it.
        QVERIFY(vacio.actions().first()->menu());
        QCOMPARE(prueba::textos(*vacio.actions().first()->menu()), QStringList{QStringLiteral("Nueva playlist…")});
        // The first playlist holds a but not c. It still gets the tick below when both tracks are
        // offered, so a tick does not mean that every one of them is already there.
        mis().crear(QStringLiteral("Con a"), {a});
        mis().crear(QStringLiteral("Sin"), {prueba::pool(QStringLiteral("z"))});
        QMenu menu;
        entradas.anadir(menu, {a, c});
        QMenu* sub = menu.actions().first()->menu();
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("Añadir a playlist"));
        QCOMPARE(prueba::textos(*sub), (QStringList{u"Con a  ✓"_s, u"Sin"_s, u"---"_s, u"Nueva playlist…"_s}));
        prueba::accion(*sub, QStringLiteral("Sin"))->trigger();
        // The entry adds the tracks at the end, after z, in the order they were given.
        QCOMPARE(prueba::ids(mis().lista().at(1).temas), (QStringList{u"z"_s, u"a"_s, u"c"_s}));
        // "Nueva playlist…" asks for the name after the menu has closed, and stays where it is.
        prueba::accion(*sub, QStringLiteral("Nueva playlist…"))->trigger();
        QTRY_VERIFY(abierto<DialogoNombre>());
        abierto<DialogoNombre>()->campo()->setText(QStringLiteral("Otra"));
        abierto<DialogoNombre>()->confirmar()->click();
        QCOMPARE(b().notas().last(), QStringLiteral("«Otra» creada con 2 canciones."));
    }

    // The member's own playlist names show whole, "&" and all, and still lead to their playlist.
    void menuAnadirPlaylistConAmpersand_data()
    {
        prueba::filasConAmpersand();
    }
    void menuAnadirPlaylistConAmpersand()
    {
        QFETCH(QString, nombre);
        const Tema a = prueba::pool(QStringLiteral("a"));
        abrir({});
        // The store keeps the name exactly as it is. In a menu a single "&" marks a shortcut
        // letter and is not drawn, so the entry's text has to be prepared for the name to show
        // whole.
        mis().crear(nombre, {prueba::pool(QStringLiteral("z"))});
        MenuAnadirPlaylist entradas(modelos());
        QMenu menu;
        entradas.anadir(menu, {a});
        QMenu* sub = menu.actions().first()->menu();
        QAction* suya = sub->actions().first();
        // The visible text is compared and not the raw one, as the raw text can contain characters
        // that the menu does not draw. Triggering the entry then proves that it is still tied to
        // the right playlist.
        QCOMPARE(prueba::textoVisible(suya->text()), nombre);
        suya->trigger();
        QCOMPARE(prueba::ids(mis().lista().first().temas), (QStringList{u"z"_s, u"a"_s}));
    }

    void menuFila_data()
    {
        QTest::addColumn<bool>("bajado");
        QTest::addColumn<QString>("entrada");
        QTest::newRow("sin bajar") << false << u"Bajar"_s;
        QTest::newRow("bajado") << true << u"Mostrar en la carpeta"_s;
    }
    // Checks the small button of a row outside the playlist's page. Its last entry depends on
    // whether the track is on disk: download it, or show it in its folder.
    void menuFila()
    {
        QFETCH(bool, bajado);
        QFETCH(QString, entrada);
        abrir({});
        const Tema a = prueba::pool(QStringLiteral("a"));
        if (bajado)
            b().enDisco(a);
        MenuFila boton(modelos());
        QCOMPARE(boton.tamano(a), std::optional<QSizeF>(QSizeF(20, 20)));
        QCOMPARE(boton.ayuda(a), QStringLiteral("Más: pre-escuchar, añadir a playlist, bajar…"));
        // The menu goes to the fake gestures, which record its texts, so the test can read them
        // without a real popup waiting for an answer.
        boton.pulsar(a, nullptr, QRect(10, 10, 20, 20));
        QCOMPARE(m_gestos->menus.size(), 1);
        QCOMPARE(m_gestos->menus.first().textos, (QStringList{u"Añadir a playlist"_s, u"---"_s, entrada}));
    }

    // The sidebar reads a summary kept in the app's state and not the store itself, so this checks
    // that the summary follows the store: the number of tracks, the symbol and the two marks.
    void barraLateral()
    {
        abrir({prueba::miPlaylist(P, QStringLiteral("Uno"), prueba::temas({u"a"_s, u"b"_s})),
               prueba::miPlaylist(Q, QStringLiteral("Importada"))});
        MiPlaylist q = *mis().playlist(Q);
        QTRY_COMPARE(nucleo().estado.misPlaylists().size(), 2);
        const PlaylistBarra& f = nucleo().estado.misPlaylists().first();
        QCOMPARE(f.cuantas, 2);
        QVERIFY(!f.bajando);
        QVERIFY(!f.sinInternet);
        QCOMPARE(f.simbolo, QStringLiteral("music.note.list"));
        b().copias->activarSinInternet(Q);
        // Fetched again from the state, because the change has to show up in the summary itself.
        // The second playlist is empty, so it can be available offline with a count of 0.
        QVERIFY(nucleo().estado.misPlaylists().at(1).sinInternet);
        QCOMPARE(nucleo().estado.misPlaylists().at(1).cuantas, 0);
        Q_UNUSED(q);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// here, after the class, for the slots to be found and run.
VRLN_TEST_MAIN(TstPantallasPlaylist)
#include "tst_pantallasplaylist.moc"
