/*
 * Drives three editing widgets of a venue profile, the request page, the specials and the events,
 * and checks what they leave in the profile. A test builds a PerfilVenue, gives it to an
 * AnfitrionSeccion, places a section on that host's copy, acts on its widgets as a user would and
 * reads the result through a.perfil(). One fake service runs for the whole class, while init() and
 * cleanup() renew everything around it for each run of a test. Uploads can be held at that service
 * with m_perfiles->retener and let go with soltarRetenidas(), so a test can change the copy while
 * a photo is still on its way.
 */
#include "banco_venues.h"

#include "home/playlistsvireluna.h"
#include "support/anfitrion_seccion.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/menus.h"
#include "support/paneles_falsos.h"
#include "support/plazos.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "venues/vistas/logoremoto.h"
#include "venues/vistas/seccioneventos.h"
#include "venues/vistas/seccionofertas.h"
#include "venues/vistas/seccionpeticionesvenue.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <limits>
#include <memory>

namespace {

// Reads the literal as UTF-8, so that accents, emoji and "…" in the expected texts match what the
// widgets show.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Fields not set here keep the defaults of PerfilVenue, and several tests lean on them: tips and
// the clean filter start off, music and karaoke on, and the suggested amounts are 5, 10, 20.
PerfilVenue cafeSol(const char* pais = "PR", const char* moneda = "USD")
{
    PerfilVenue p;
    p.id = s("v7");
    p.nombre = s("Café Sol");
    p.pais = s(pais);
    p.moneda = s(moneda);
    return p;
}

// isVisibleTo() answers whether w would show if the host did: a hidden parent in between counts,
// the state of the host's own window does not.
bool visible(const QWidget* w, const QWidget* anfitrion)
{
    return w->isVisibleTo(anfitrion);
}

// The menu's entries as "section:Title", "-" for a bare divider, "text" for a choice.
QStringList entradas(const QMenu& m)
{
    QStringList r;
    // QMenu makes a section heading as a separator with a text, so isSeparator() is true for
    // headings and bare dividers alike and the text tells them apart.
    for (const QAction* a : m.actions()) {
        if (a->isSeparator())
            r << (a->text().isEmpty() ? s("-") : s("section:") + a->text());
        else
            r << a->text();
    }
    return r;
}

// Gives the first choice with exactly this raw text, or nullptr. Headings are skipped, so one that
// reads like a choice is not triggered by mistake. The callers use the result straight away, so
// the text must be in the menu; a name with "&" is looked up by its visible text instead, as in
// rellenoConAmpersand().
QAction* accion(const QMenu& m, const QString& texto)
{
    for (QAction* a : m.actions())
        if (!a->isSeparator() && a->text() == texto)
            return a;
    return nullptr;
}

// The price is fixed at "$5", which especialesFilas() counts on when it types a "0" after it and
// expects "$50". Leaving out the image gives a special without a photo.
EspecialVenue especial(const char* id, const char* texto, const char* imagen = "")
{
    EspecialVenue e;
    e.id = s(id);
    e.texto = s(texto);
    e.precio = s("$5");
    e.imagen = s(imagen);
    return e;
}

// The time of day goes into fecha, while the separate text hora stays unset; that is why eventos()
// finds just the placeholder in that field and, after typing, nothing but what was typed.
EventoVenue evento(const char* id, QDate dia)
{
    EventoVenue e;
    e.id = s(id);
    e.fecha = QDateTime(dia, QTime(21, 0));
    e.titulo = s("Salsa en vivo");
    return e;
}

} // namespace

// The request page's section (colour, filler, tips, amounts, filter), the specials with their photo
// uploads against the fake service, and the events, each alone on a host's copy.
class TstSeccionesPeticiones : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Members are destroyed in reverse order of declaration, so even without cleanup() the loader
    // would go first and the temporary home last, with m_servicio outliving them all. Keep this
    // order in step with the resets in cleanup().
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    std::unique_ptr<CargadorImagenes> m_cargador;

    // The section reads its crates from the bench's catalogue, the same one that carpetas() loads.
    // Tests about crates therefore call carpetas() before they build the section.
    SeccionPeticionesVenue& peticiones(AnfitrionSeccion& a)
    {
        return a.poner(new SeccionPeticionesVenue(a.copia, m_b->k.b.cat));
    }
    // The section gets a bare pointer to the loader, which stays owned by m_cargador. The hosts
    // are locals of the tests, so they are gone before cleanup() drops the loader.
    SeccionOfertas& especiales(AnfitrionSeccion& a)
    {
        return a.poner(new SeccionOfertas(a.copia, m_b->venues, nullptr, m_cargador.get()));
    }
    QString archivoImagen()
    {
        // The QFile closes when the function returns, so the bytes are on disk before the caller
        // hands the path to the fake panel. The file lies in the temporary home and goes away with
        // it.
        const QString ruta = m_hogar->en(s("foto.png"));
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(prueba::png(30, 20));
        return ruta;
    }
    // The pool's folders as the service lists them, loaded into the catalogue.
    bool carpetas(const QJsonArray& lista)
    {
        // The route must stand before cargarCarpetas() asks for it.
        m_servicio.ruta(s("GET"), s("/wp-json/vrln/v1/vdj/folders"), RespuestaFalsa::json({{s("folders"), lista}}));
        // Comparing with an optional that holds true makes an empty result fail just as a plain
        // false does.
        return prueba::terminar(m_b->k.b.cat.cargarCarpetas()) == std::optional<bool>(true);
    }

private Q_SLOTS:
    // Qt Test runs this once, before the first test; if the check fails, no test of the class
    // runs.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // Qt Test calls init() before each data row as well, so rows share no profile, bench or
        // home. When this check fails, the row's test is not run.
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        // A new loader per row, so that a load begun in one row is not still tracked by the loader
        // of the next.
        m_cargador = std::make_unique<CargadorImagenes>(QString());
    }
    void cleanup()
    {
        // A failed check leaves its test at once, maybe with replies still held, and cleanup()
        // runs all the same. Holding is switched off first, so that a request arriving after the
        // release is not held again.
        m_perfiles->retener = false;
        m_servicio.soltarRetenidas();
        // Taken down from the user to the used: the loader and the bench before the two fakes, and
        // the home folder last. m_servicio stays up for the next test.
        m_cargador.reset();
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // --- Request page -------------------------------------------------------------------------

    // Each component × 255 cut towards zero; QColor::name() would round the half up.
    void hex_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("texto");
        // The green part tells the two ways apart: 0.5 × 255 = 127.5 is cut to 127, which is 7f,
        // while rounding would give 128, which is 80.
        QTest::newRow("medio") << QColor::fromRgbF(1.0f, 0.5f, 0.0f) << s("#ff7f00");
        QTest::newRow("entero") << QColor(18, 52, 86) << s("#123456");
        // The alpha of 10 must not reach the text, neither as extra digits nor by dimming the
        // white.
        QTest::newRow("opaco no cuenta") << QColor(255, 255, 255, 10) << s("#ffffff");
        // A colour held as hue, saturation and value has to be turned into red, green and blue
        // before its parts are read; hue 0 at full saturation and value is pure red.
        QTest::newRow("hsv") << QColor::fromHsv(0, 255, 255) << s("#ff0000");
        // An invalid QColor has all its components at zero, so it comes out as black and not as an
        // empty text.
        QTest::newRow("inválido") << QColor() << s("#000000");
    }
    void hex()
    {
        QFETCH(QColor, color);
        QTEST(SeccionPeticionesVenue::hex(color), "texto");
    }

    // Every 8-bit value comes back as it went, as QColor::name() gives it.
    void hexOchoBits()
    {
        for (int v = 0; v < 256; ++v) {
            // Cutting is delicate here: v / 255 × 255 may land just below v in floating point and
            // would then drop to v - 1. The blue part steps by 7 modulo 256, and as 7 and 256
            // share no factor it too meets all 256 values. For v = 40 the colour is (40, 215, 24),
            // since 280 - 256 = 24.
            const QColor c(v, 255 - v, (v * 7) % 256);
            QCOMPARE(SeccionPeticionesVenue::hex(c), c.name());
        }
    }

    // The stored colour, or the accent; picking writes hex; "El de Vireluna" only while one is
    // stored, and it empties it.
    void color()
    {
        AnfitrionSeccion a(cafeSol(), s("Peticiones"));
        auto& sec = peticiones(a);
        a.show();
        // Nothing is stored yet, so the accent is shown without being written to the copy.
        QCOMPARE(sec.colorVisto(), colores::pool());
        QVERIFY(!visible(sec.botonColorVireluna(), &a));
        sec.elegirColor(QColor::fromRgbF(1.0f, 0.5f, 0.0f));
        QCOMPARE(a.perfil().config.color, s("#ff7f00"));
        // The colour shown is read back from the stored text, so its green is the cut 127 and not
        // the half that was picked.
        QCOMPARE(sec.colorVisto(), QColor(255, 127, 0));
        QVERIFY(visible(sec.botonColorVireluna(), &a));
        QTest::mouseClick(sec.botonColorVireluna(), Qt::LeftButton);
        // Going back to the accent stores an empty text, not the accent's own hex; the copy again
        // says that no colour was chosen.
        QCOMPARE(a.perfil().config.color, QString());
        QVERIFY(!visible(sec.botonColorVireluna(), &a));
        QCOMPARE(sec.colorVisto(), colores::pool());
        // A stored text that is no colour shows the accent, and stays until a pick.
        a.editar([](PerfilVenue& v) { v.config.color = s("rojo"); });
        QCOMPARE(sec.colorVisto(), colores::pool());
        // Showing the accent in place of "rojo" must not write it: merely opening the section
        // would otherwise change the profile.
        QCOMPARE(a.perfil().config.color, s("rojo"));
    }

    // The filler menu: house playlists, crates only for "@crate:" folders, "Ninguna"; a choice
    // stores exactly three keys; the label follows.
    void relleno()
    {
        // One folder has an id that starts with "@crate:" and the other does not, so "Top 40" must
        // be missing from the entries expected below.
        QVERIFY(carpetas(QJsonArray{QJsonObject{{s("id"), s("@crate:9")}, {s("name"), s("Salsa dura")}},
                                    QJsonObject{{s("id"), s("pool-1")}, {s("name"), s("Top 40")}}}));
        AnfitrionSeccion a(cafeSol());
        auto& sec = peticiones(a);
        QCOMPARE(sec.botonRelleno()->text(), s("Ninguna"));
        QStringList esperadas{s("section:Playlists de Vireluna")};
        // The expected titles come from playlistsVireluna() itself, so a change in the house list
        // does not break the comparison. The choice of casa.at(1) further down needs at least two
        // playlists in it.
        const QList<PlaylistVireluna> casa = playlistsVireluna();
        QVERIFY(!casa.isEmpty());
        for (const PlaylistVireluna& pl : casa)
            esperadas << pl.titulo;
        esperadas << s("section:Crates") << s("Salsa dura") << s("-") << s("Ninguna");
        QCOMPARE(entradas(*sec.menuRelleno()), esperadas);

        // trigger() fires the choice without opening the menu, which would otherwise wait for the
        // user.
        accion(*sec.menuRelleno(), s("Salsa dura"))->trigger();
        const QMap<QString, QString> crate{{s("tipo"), s("carpeta")}, {s("id"), s("@crate:9")}, {s("nombre"), s("Salsa dura")}};
        // The whole map is compared, so a key too many fails as well as a missing one.
        QCOMPARE(a.perfil().config.relleno, crate);
        QCOMPARE(sec.botonRelleno()->text(), s("Salsa dura"));

        // Choosing a playlist after a crate shows that the new choice replaces the old map whole:
        // the tipo, id and nombre of the crate must all be gone.
        accion(*sec.menuRelleno(), casa.at(1).titulo)->trigger();
        const QMap<QString, QString> lista{{s("tipo"), s("vireluna")}, {s("id"), casa.at(1).id}, {s("nombre"), casa.at(1).titulo}};
        QCOMPARE(a.perfil().config.relleno, lista);

        accion(*sec.menuRelleno(), s("Ninguna"))->trigger();
        // "Ninguna" is stored as an empty map, not as a filler of some third type.
        QVERIFY(a.perfil().config.relleno.isEmpty());
        QCOMPARE(sec.botonRelleno()->text(), s("Ninguna"));

        // A filler that is gone keeps its name as the label.
        a.editar([](PerfilVenue& v) {
            v.config.relleno = {{s("tipo"), s("carpeta")}, {s("id"), s("@crate:1")}, {s("nombre"), s("Vieja")}};
        });
        QCOMPARE(sec.botonRelleno()->text(), s("Vieja"));
    }

    // A crate's own name shows whole, "&" and all, in the filler menu and on its button once chosen.
    void rellenoConAmpersand_data()
    {
        // The shared helper adds the rows; the test reads their names from the column "nombre".
        prueba::filasConAmpersand();
    }
    void rellenoConAmpersand()
    {
        QFETCH(QString, nombre);
        QVERIFY(carpetas(QJsonArray{QJsonObject{{s("id"), s("@crate:9")}, {s("name"), nombre}}}));
        AnfitrionSeccion a(cafeSol());
        auto& sec = peticiones(a);
        // Each look at the menu fills it again: its entries are read from one filling.
        QMenu* menu = sec.menuRelleno();
        const QStringList vistas = entradas(*menu);
        QAction* elegida = nullptr;
        // A single "&" in the text of an action marks a shortcut letter and is not drawn, so the
        // raw text of such a name cannot equal the name itself. textoVisible() gives what the user
        // reads. The loop runs on to the last match, and the crates come after the house
        // playlists.
        for (QAction* x : menu->actions())
            if (prueba::textoVisible(x->text()) == nombre)
                elegida = x;
        // On failure the message lists the menu's entries, so that one sees how the name was
        // written there.
        QVERIFY2(elegida, qPrintable(vistas.join(u'|')));
        elegida->trigger();
        // The copy gets the plain name: what the menu needs to draw "&" must not leak into the
        // stored data, or it would reach the service.
        QCOMPARE(a.perfil().config.relleno.value(s("nombre")), nombre);
        QCOMPARE(prueba::textoVisible(sec.botonRelleno()->text()), nombre);
    }

    // Without a crate the group is absent.
    void rellenoSinCrates()
    {
        // The catalogue is not empty, yet none of its ids starts with "@crate:", so it is the
        // prefix that decides whether the group appears.
        QVERIFY(carpetas(QJsonArray{QJsonObject{{s("id"), s("pool-1")}, {s("name"), s("Top 40")}}}));
        AnfitrionSeccion a(cafeSol());
        auto& sec = peticiones(a);
        const QStringList e = entradas(*sec.menuRelleno());
        QVERIFY(!e.contains(s("section:Crates")));
        QVERIFY(!e.contains(s("Top 40")));
        QCOMPARE(e.constLast(), s("Ninguna"));
        // The bare divider before "Ninguna" stays even without crates; it then parts the house
        // playlists from it.
        QCOMPARE(e.at(e.size() - 2), s("-"));
    }

    // Tips: off hides the three controls and keeps their values; ATH only for "PR", else the note
    // with the currency.
    void propinas_data()
    {
        QTest::addColumn<QString>("pais");
        QTest::addColumn<QString>("moneda");
        QTest::newRow("PR") << s("PR") << s("USD");
        // The United States share the dollar with Puerto Rico, so this row shows that the country
        // decides about ATH and not the currency.
        QTest::newRow("US") << s("US") << s("USD");
        QTest::newRow("MX") << s("MX") << s("MXN");
    }
    void propinas()
    {
        QFETCH(QString, pais);
        QFETCH(QString, moneda);
        PerfilVenue p = cafeSol();
        p.pais = pais;
        p.moneda = moneda;
        // An ATH number is stored beforehand, so that the end of the test can show that hiding the
        // field, for the country or with tips off, does not wipe it.
        p.config.ath = s("787-555-0100");
        AnfitrionSeccion a(p, s("Peticiones"));
        auto& sec = peticiones(a);
        a.show();
        QVERIFY(!visible(sec.campoPaypal(), &a));
        QVERIFY(!visible(sec.campoMontos(), &a));
        sec.interruptorPropinas()->click();
        QVERIFY(a.perfil().config.propinas);
        QVERIFY(visible(sec.campoPaypal(), &a));
        QVERIFY(visible(sec.campoMontos(), &a));
        const bool pr = pais == s("PR");
        QCOMPARE(visible(sec.campoAth(), &a), pr);
        QCOMPARE(visible(sec.notaAth(), &a), !pr);
        // Checked in all the rows: the note's text carries the currency even for "PR", where the
        // note itself is hidden.
        QVERIFY(sec.notaAth()->text().contains(s(" ") + moneda + s(" por PayPal.")));
        QCOMPARE(sec.etiquetaMontos()->text(), s("Montos sugeridos (") + moneda + s(")"));
        QCOMPARE(sec.campoMontos()->text(), s("5, 10, 20"));
        QTest::keyClicks(sec.campoPaypal(), s("luna@example.com"));
        sec.campoTitulo()->setFocus();
        // What is typed in campoTitulo() is stored as config.bienvenida, checked at the end.
        QTest::keyClicks(sec.campoTitulo(), s("Pide una"));
        // The country in the file name keeps the pictures of the three rows from overwriting one
        // another.
        prueba::captura(a, s("venues_peticiones_") + pais + s(".png"));
        sec.interruptorPropinas()->click();
        QVERIFY(!a.perfil().config.propinas);
        QVERIFY(!visible(sec.campoPaypal(), &a));
        QVERIFY(!visible(sec.campoAth(), &a));
        QVERIFY(!visible(sec.campoMontos(), &a));
        QCOMPARE(a.perfil().config.paypal, s("luna@example.com"));
        QCOMPARE(a.perfil().config.ath, s("787-555-0100"));
        QCOMPARE(a.perfil().config.bienvenida, s("Pide una"));
        prueba::captura(a, s("venues_peticiones_") + pais + s("_sin_propinas.png"));
    }

    // The amounts: three numbers are stored, any other count keeps what was stored; the field
    // keeps what was typed.
    void montos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<double>>("guardados");
        // cafeSol() sets no amounts, so this list has to equal the default of PerfilVenue; it is
        // what remains when a text is not accepted.
        const QList<double> antes{5, 10, 20};
        QTest::newRow("tres") << s("8, 12.5, 20") << QList<double>{8, 12.5, 20};
        QTest::newRow("dos") << s("8, 12") << antes;
        // The comma parts the pieces, so this reads as 5, 50, 10 and 20: four numbers, not three,
        // and nothing is stored.
        QTest::newRow("coma decimal") << s("5,50, 10, 20") << antes;
        // A word is skipped and does not count, which leaves three numbers.
        QTest::newRow("palabra") << s("5, diez, 10, 20") << QList<double>{5, 10, 20};
        // Number parsers often accept "nan" and "inf". If they counted here there would be three
        // amounts and these rows would store them.
        QTest::newRow("nan") << s("nan, 10, 20") << antes;
        QTest::newRow("inf") << s("inf, 10, 20") << antes;
        // The pieces are trimmed, tab included: "+1e1" is 10, "-2" keeps its sign and "3." is 3.
        QTest::newRow("signo y exponente") << s("+1e1,\t-2 ,3.") << QList<double>{10, -2, 3};
        QTest::newRow("vacíos") << s(",,7,,8,9,") << QList<double>{7, 8, 9};
        // "7 8" is one piece and no number, so just 9 and 10 are left.
        QTest::newRow("pegados") << s("7 8, 9, 10") << antes;
    }
    void montos()
    {
        QFETCH(QString, texto);
        PerfilVenue p = cafeSol();
        // With tips off the field would be hidden and could not take the focus for the paste.
        p.config.propinas = true;
        AnfitrionSeccion a(p);
        auto& sec = peticiones(a);
        a.show();
        // Pasted in one edit, as a whole: typed key by key, "5,50, 10" on the way holds three numbers.
        QGuiApplication::clipboard()->setText(texto);
        sec.campoMontos()->setFocus();
        // Everything is selected so that the paste replaces the "5, 10, 20" already in the field
        // instead of adding to it.
        sec.campoMontos()->selectAll();
        QTest::keySequence(sec.campoMontos(), QKeySequence::Paste);
        QTEST(a.perfil().config.montos, "guardados");
        QCOMPARE(sec.campoMontos()->text(), texto);
        // Another edit of the copy leaves the typed text alone.
        a.editar([](PerfilVenue& v) { v.config.paypal = s("x@example.com"); });
        // In the row "dos" the copy still holds 5, 10, 20, so a plain refresh from it would wipe
        // the typed "8, 12" here.
        QCOMPARE(sec.campoMontos()->text(), texto);
    }

    // Stored amounts shown with numeroCorto in any language's locale.
    void montosVistos()
    {
        const QLocale antes;
        // German writes a decimal comma. The section must be built while this is the default,
        // because that is when it writes the stored amounts into the field.
        QLocale::setDefault(QLocale(QLocale::German));
        PerfilVenue p = cafeSol();
        p.config.propinas = true;
        p.config.montos = {2.5, 10, 0.333};
        AnfitrionSeccion a(p);
        auto& sec = peticiones(a);
        // Put back before the check: a failing QCOMPARE leaves the test at once and the tests
        // after it would run in German.
        QLocale::setDefault(antes);
        // Whole amounts show no decimals, the others two. With a decimal comma the text would be
        // "2,50, 10, 0,33", which read back is five numbers.
        QCOMPARE(sec.campoMontos()->text(), s("2.50, 10, 0.33"));
    }

    // The filter and the switches go into the copy as typed.
    void filtro()
    {
        AnfitrionSeccion a(cafeSol());
        auto& sec = peticiones(a);
        a.show();
        QTest::keyClicks(sec.campoGeneros(), s(" Reggaeton ,trap"));
        QTest::keyClicks(sec.campoPalabras(), s("Ex,  NOVIA"));
        sec.interruptorClean()->click();
        sec.interruptorMusica()->click();
        // Blanks and capitals stay as they are: tidying the list while the user types would move
        // the text under the cursor.
        QCOMPARE(a.perfil().bloqGeneros, s(" Reggaeton ,trap"));
        QCOMPARE(a.perfil().bloqPalabras, s("Ex,  NOVIA"));
        QVERIFY(a.perfil().soloClean);
        QVERIFY(!a.perfil().config.musica);
        // Nobody touched the karaoke switch, so it must still be on; the click on the music switch
        // changes its own flag alone.
        QVERIFY(a.perfil().config.karaoke);
    }

    // Saved from the copy: the picked colour and the crate filler reach the service in "config".
    void guardado()
    {
        QVERIFY(carpetas(QJsonArray{QJsonObject{{s("id"), s("@crate:9")}, {s("name"), s("Salsa dura")}}}));
        AnfitrionSeccion a(cafeSol());
        auto& sec = peticiones(a);
        sec.elegirColor(QColor::fromRgbF(1.0f, 0.5f, 0.0f));
        accion(*sec.menuRelleno(), s("Salsa dura"))->trigger();
        prueba::captura(a, s("venues_peticiones_relleno.png"));
        // guardar() takes config apart from datos(), but on the wire it travels inside the form
        // field "datos", as the object "config" that is unpacked below.
        const auto r = prueba::terminar(m_b->venues.guardar(a.perfil().id, a.perfil().datos(), a.perfil().config));
        QVERIFY(r);
        const PeticionRecibida p = m_perfiles->acciones(s("guardar")).constLast();
        const QJsonObject config =
            QJsonDocument::fromJson(p.campo(s("datos")).toUtf8()).object().value(s("config")).toObject();
        QCOMPARE(config.value(s("color")).toString(), s("#ff7f00"));
        // Comparing whole objects shows that the filler goes out with exactly its three keys.
        QCOMPARE(config.value(s("relleno")).toObject(),
                 (QJsonObject{{s("tipo"), s("carpeta")}, {s("id"), s("@crate:9")}, {s("nombre"), s("Salsa dura")}}));
    }

    // --- Specials ----------------------------------------------------------------------------

    // Rows, labels, the photo only for an address, the switch, adding and removing by id.
    void especialesFilas()
    {
        PerfilVenue p = cafeSol();
        // The id "a1" appears twice on purpose, for the removal by id below; "c3" has an image
        // text that is not an address.
        p.especiales = {especial("a1", "Mojito", "https://img.example/mojito.png"), especial("b2", "Nachos"),
                        especial("a1", "Copia"), especial("c3", "Flan", "no es dirección")};
        AnfitrionSeccion a(p, s("🍹 Especiales de la noche"));
        auto& sec = especiales(a);
        a.show();
        QCOMPARE(sec.filas(), 4);
        QVERIFY(visible(sec.fila(0).foto, &a));
        QCOMPARE(sec.fila(0).foto->direccion(), s("https://img.example/mojito.png"));
        QVERIFY(!visible(sec.fila(1).foto, &a));
        QVERIFY(!visible(sec.fila(3).foto, &a));
        QCOMPARE(sec.fila(1).texto->text(), s("Nachos"));
        QCOMPARE(sec.fila(1).precio->placeholderText(), s("$5"));
        QCOMPARE(sec.fila(1).subir->text(), s("Foto"));
        // The keys go in at the end of the "$5" already there, hence "$50" in the copy.
        QTest::keyClicks(sec.fila(1).precio, s("0"));
        QCOMPARE(a.perfil().especiales.at(1).precio, s("$50"));

        // The third row has the id "a1", and so has the first: removing by id takes both, so a1,
        // b2, a1, c3 becomes b2, c3.
        QTest::mouseClick(sec.fila(2).borrar, Qt::LeftButton);
        QCOMPARE(a.perfil().especiales.size(), 2);
        QCOMPARE(a.perfil().especiales.at(0).id, s("b2"));
        QCOMPARE(sec.filas(), 2);

        QTest::mouseClick(sec.botonAnadir(), Qt::LeftButton);
        QTest::mouseClick(sec.botonAnadir(), Qt::LeftButton);
        const QList<EspecialVenue>& e = a.perfil().especiales;
        QCOMPARE(e.size(), 4);
        static const QRegularExpression ocho(s("^[0-9a-f]{8}$"));
        QVERIFY(ocho.match(e.at(2).id).hasMatch());
        QVERIFY(ocho.match(e.at(3).id).hasMatch());
        // Rows are removed and given their photo by id, so two new specials with the same id would
        // be treated as one.
        QVERIFY(e.at(2).id != e.at(3).id);
        QVERIFY(e.at(2).texto.isEmpty() && e.at(2).precio.isEmpty() && e.at(2).imagen.isEmpty());

        QVERIFY(sec.interruptorPantalla()->isChecked());
        sec.interruptorPantalla()->click();
        QVERIFY(!a.perfil().especialesPantalla);
    }

    // The add buttons stop at 12; a longer list is still shown and edited.
    void maximo_data()
    {
        QTest::addColumn<int>("cuantos");
        QTest::addColumn<bool>("activo");
        QTest::newRow("11") << 11 << true;
        QTest::newRow("12") << 12 << false;
        QTest::newRow("14") << 14 << false;
    }
    void maximo()
    {
        QFETCH(int, cuantos);
        QFETCH(bool, activo);
        PerfilVenue p = cafeSol();
        for (int k = 0; k < cuantos; ++k) {
            // qPrintable() points into a temporary that lasts until the end of the statement;
            // especial() and evento() copy the text through s() before that.
            p.especiales << especial(qPrintable(QString::number(k)), "x");
            p.eventos << evento(qPrintable(QString::number(k)), QDate(2026, 5, 1));
        }
        AnfitrionSeccion a(p);
        auto& e = especiales(a);
        // Both sections work on the same copy, each on its own list, so one host serves to check
        // both limits.
        auto& v = a.poner(new SeccionEventos(a.copia));
        QCOMPARE(e.botonAnadir()->isEnabled(), activo);
        QCOMPARE(v.botonAnadir()->isEnabled(), activo);
        QCOMPARE(e.filas(), cuantos);
        QCOMPARE(v.bloques(), cuantos);
        // In the row "14" this is the fourteenth entry: the limit stops adding, not the editing of
        // what came in beyond it.
        QTest::keyClicks(e.fila(cuantos - 1).texto, s("y"));
        QTest::keyClicks(v.bloque(cuantos - 1).titulo, s("!"));
        QCOMPARE(a.perfil().especiales.constLast().texto, s("xy"));
        QCOMPARE(a.perfil().eventos.constLast().titulo, s("Salsa en vivo!"));
        if (activo) {
            QTest::mouseClick(e.botonAnadir(), Qt::LeftButton);
            // One click takes 11 to 12, and the button must go off by itself, without the section
            // being built again.
            QVERIFY(!e.botonAnadir()->isEnabled());
        }
    }

    // An upload marks its row with "…" and writes the photo of the special with that id, wherever
    // it moved meanwhile.
    void subida()
    {
        PanelesFalsos paneles;
        paneles.respuesta = archivoImagen();
        // The route has to be there before the section is built, since the section then asks for
        // the photo.
        m_servicio.ruta(s("GET"), s("/mojito.png"), RespuestaFalsa::crudo(prueba::png(60, 40, Qt::darkGreen), 200));
        // The address with which the fake service answers an upload; the test looks for it in the
        // copy afterwards.
        m_perfiles->urlImagen = m_servicio.url(s("/subida.png")).toString();
        PerfilVenue p = cafeSol();
        p.especiales = {especial("a1", "Mojito", qPrintable(m_servicio.url(s("/mojito.png")).toString())),
                        especial("b2", "Nachos", "https://img.example/nachos.png"), especial("c3", "Flan")};
        AnfitrionSeccion a(p, s("🍹 Especiales de la noche"));
        auto& sec = especiales(a);
        a.show();
        // The photo comes through the image loader.
        QTRY_VERIFY(sec.fila(0).foto->muestraImagen());
        QVERIFY(!sec.fila(1).foto->muestraImagen());
        m_perfiles->retener = true;
        QTest::mouseClick(sec.fila(1).subir, Qt::LeftButton);
        // The upload is remembered by the special's id and not by its row, which is what lets it
        // survive the removal below.
        QCOMPARE(sec.subiendo(), std::optional<QString>(s("b2")));
        QCOMPARE(sec.fila(1).subir->text(), s("…"));
        QCOMPARE(sec.fila(0).subir->text(), s("Foto"));
        QVERIFY(sec.fila(1).subir->isEnabled());
        QCOMPARE(paneles.preguntas.constFirst(), s("Foto del especial"));
        // Waits until the request has reached the service, so that the removal really happens in
        // the middle of the upload.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        prueba::captura(a, s("venues_especiales.png"));
        // The first special goes while the photo travels: the second is now at the top.
        QTest::mouseClick(sec.fila(0).borrar, Qt::LeftButton);
        // Row 0 is now "b2", since the special above it is gone. The typed text must survive the
        // arrival of the photo.
        QTest::keyClicks(sec.fila(0).texto, s(" picantes"));
        // Set up after the start of the upload and before the release: the change at the start is
        // not counted and the one at the end cannot be missed.
        QSignalSpy fin(&sec, &SeccionOfertas::subiendoChanged);
        m_servicio.soltarRetenidas();
        QVERIFY(fin.wait(prueba::kPlazoCuelgue));
        QCOMPARE(sec.subiendo(), std::nullopt);
        QCOMPARE(a.perfil().especiales.size(), 2);
        QCOMPARE(a.perfil().especiales.at(0).imagen, m_perfiles->urlImagen);
        QCOMPARE(a.perfil().especiales.at(0).texto, s("Nachos picantes"));
        // The upload began in row 1, which is now "Flan". Writing by row would have put the photo
        // here.
        QCOMPARE(a.perfil().especiales.at(1), especial("c3", "Flan"));
        QCOMPARE(sec.fila(0).subir->text(), s("Foto"));
    }

    // A special removed while its photo travels stays removed; a cancelled or failed upload
    // writes nothing. Either way the mark goes.
    void subidaSinDestino_data()
    {
        QTest::addColumn<bool>("elegir");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("borrar");
        QTest::newRow("borrado") << true << 200 << true;
        QTest::newRow("cancelada") << false << 200 << false;
        QTest::newRow("fallida") << true << 500 << false;
    }
    void subidaSinDestino()
    {
        QFETCH(bool, elegir);
        QFETCH(int, codigo);
        QFETCH(bool, borrar);
        PanelesFalsos paneles;
        // Without an answer the fake panel behaves like one that the user cancelled.
        if (elegir)
            paneles.respuesta = archivoImagen();
        m_perfiles->codigoDe.insert(s("imagen"), codigo);
        PerfilVenue p = cafeSol();
        p.especiales = {especial("a1", "Mojito", "https://img.example/antes.png"), especial("b2", "Nachos")};
        AnfitrionSeccion a(p);
        auto& sec = especiales(a);
        // The upload is held just for the row that removes the special meanwhile; the others run
        // straight through.
        m_perfiles->retener = borrar;
        QTest::mouseClick(sec.fila(0).subir, Qt::LeftButton);
        if (borrar) {
            QTRY_COMPARE(m_servicio.retenidas(), 1);
            QTest::mouseClick(sec.fila(0).borrar, Qt::LeftButton);
            m_servicio.soltarRetenidas();
        }
        QTRY_COMPARE(sec.subiendo(), std::nullopt);
        // The expected list is the original one, less the special that was removed, so a changed
        // or emptied photo address shows up too.
        QList<EspecialVenue> esperados = p.especiales;
        if (borrar)
            esperados.removeFirst();
        QCOMPARE(a.perfil().especiales, esperados);
    }

    // --- Events -------------------------------------------------------------------------------

    // Rows and labels, editing, adding today, removal by id.
    void eventos()
    {
        PerfilVenue p = cafeSol();
        // "e1" is there twice, so removing the first block must take the third one with it and
        // leave just "e2".
        p.eventos = {evento("e1", QDate(2026, 6, 5)), evento("e2", QDate(2026, 7, 4)), evento("e1", QDate(2026, 8, 1))};
        AnfitrionSeccion a(p, s("📅 Próximos eventos"));
        auto& sec = a.poner(new SeccionEventos(a.copia));
        a.show();
        QCOMPARE(sec.bloques(), 3);
        QCOMPARE(sec.bloque(1).fecha->date(), QDate(2026, 7, 4));
        QCOMPARE(sec.bloque(1).hora->placeholderText(), s("9:00 pm"));
        QCOMPARE(sec.bloque(1).titulo->placeholderText(), s("Viernes: noche de salsa"));
        QTest::keyClicks(sec.bloque(1).hora, s("10 pm"));
        QTest::keyClicks(sec.bloque(1).desc, s("Con orquesta"));
        QCOMPARE(a.perfil().eventos.at(1).hora, s("10 pm"));
        QCOMPARE(a.perfil().eventos.at(1).desc, s("Con orquesta"));
        prueba::captura(a, s("venues_eventos.png"));

        QTest::mouseClick(sec.bloque(0).borrar, Qt::LeftButton);
        QCOMPARE(a.perfil().eventos.size(), 1);
        QCOMPARE(a.perfil().eventos.at(0).id, s("e2"));
        QCOMPARE(sec.bloques(), 1);

        QTest::mouseClick(sec.botonAnadir(), Qt::LeftButton);
        const EventoVenue& nuevo = a.perfil().eventos.constLast();
        QCOMPARE(nuevo.fecha.date(), QDate::currentDate());
        QVERIFY(QRegularExpression(s("^[0-9a-f]{8}$")).match(nuevo.id).hasMatch());
        QVERIFY(nuevo.id != s("e2"));
        QCOMPARE(sec.bloque(1).fecha->date(), QDate::currentDate());
    }

    // A "fecha" that came unread shows today and keeps its text until the DJ picks a day.
    void fechaIlegible()
    {
        PerfilVenue p = cafeSol();
        // Going through fromJson() is what sets fechaLeida: a text that is no date is kept there
        // as it came.
        p.eventos = {EventoVenue::fromJson(QJsonObject{{s("id"), s("e1")}, {s("fecha"), s("pronto")}, {s("titulo"), s("Gala")}})};
        QCOMPARE(p.eventos.at(0).fechaLeida, std::optional<QString>(s("pronto")));
        AnfitrionSeccion a(p);
        auto& sec = a.poner(new SeccionEventos(a.copia));
        a.show();
        QDateEdit* f = sec.bloque(0).fecha;
        QCOMPARE(f->date(), QDate::currentDate());
        QTest::keyClicks(sec.bloque(0).titulo, s("!"));
        // The editor shows today, but typing a title must not write that day to the copy, or an
        // unread date would be lost without the DJ touching it.
        QCOMPARE(a.perfil().eventos.at(0).fechaLeida, std::optional<QString>(s("pronto")));
        QCOMPARE(a.perfil().eventos.at(0).dict().value(s("fecha")).toString(), s("pronto"));
        f->setFocus();
        // With the day section selected, the Up key moves the date by one day, as a pick by the
        // user. From then on the real date counts and the old text is dropped.
        f->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(f, Qt::Key_Up);
        QCOMPARE(a.perfil().eventos.at(0).fechaLeida, std::nullopt);
        QCOMPARE(a.perfil().eventos.at(0).fecha.date(), QDate::currentDate().addDays(1));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the output of moc has to be included after
// it.
QTEST_MAIN(TstSeccionesPeticiones)
#include "tst_seccionespeticiones.moc"
