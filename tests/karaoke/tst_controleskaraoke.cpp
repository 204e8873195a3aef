/*
 * Drives the karaoke panel and the companion tab by clicks and menu triggers, then reads the
 * outcome in the shared mode, the preferences, the fake voice, the player and the fake service.
 * init() builds a new night for each test and cleanup() takes it apart once no request is left
 * pending. The views are not told of changes directly: a test alters the mode, the request model
 * or a preference, and QTRY_ checks wait for the view to follow. Speech depends on the bench's
 * clock, so a call is spoken only after avanzar() has moved it past the pause.
 */
#include "banco_karaoke.h"

#include "app/claves.h"
#include "home/playlistsvireluna.h"
#include "karaoke/vistas/controleskaraoke.h"
#include "karaoke/vistas/sidekaraoke.h"
#include "support/archivos_prueba.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/menus.h"
#include "support/servicio_peticiones.h"
#include "support/temas.h"
#include "ui/instalar.h"
#include "vdj/bridge/colavdj.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace std::chrono_literals;

namespace {

using SP = ServicioPeticionesFalso;
using plataforma::DatosVoz;

// Replies are registered under these exact paths, and rellenoDeCrate() uses the tracks path again
// to read back the query it received.
const QString kCarpetas = QStringLiteral("/wp-json/vrln/v1/vdj/folders");
const QString kTracks = QStringLiteral("/wp-json/vrln/v1/vdj/tracks");

// Decodes as UTF-8, which the accents, dashes and emoji of the expected texts need; read as
// Latin-1 they would match nothing on screen.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Without a DJ the "dj" key is left out altogether, so the reply has no such key rather than an
// empty one. The count is the same 3 for each folder.
QJsonObject carpeta(const char* id, const char* nombre, const char* dj = nullptr)
{
    QJsonObject o{{s("id"), s(id)}, {s("name"), s(nombre)}, {s("count"), 3}};
    if (dj)
        o.insert(s("dj"), s(dj));
    return o;
}

// The menu's entries as they read: a divider "—", a section "[title]", an item its text.
QStringList entradas(const QMenu& menu)
{
    QStringList r;
    // QMenu::addSection() makes a separator action that carries a text, so the text is what tells
    // a section from a plain divider.
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator())
            r << (a->text().isEmpty() ? s("—") : u'[' + a->text() + u']');
        else
            r << a->text();
    }
    return r;
}

// Matches the whole text exactly and skips separators, so a section title can't be picked by
// mistake. Gives null when no entry reads like that.
QAction* entrada(const QMenu& menu, const QString& texto)
{
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && a->text() == texto)
            return a;
    return nullptr;
}

// A missing label gives "<ninguno>", which a failed comparison prints and which can't be confused
// with an empty label. The search covers the whole subtree of `w` and stops at the first match;
// names such as "cantante" repeat across blocks, so pass the block and not the tab. `w` must not
// be null.
QString textoDe(const QWidget* w, const char* nombre)
{
    const auto* l = w->findChild<QLabel*>(s(nombre));
    return l ? l->text() : s("<ninguno>");
}

} // namespace

// The karaoke controls of the requests screen's header and the wide companion's karaoke tab, over the
// real karaoke mode, the fake service, a fake voice and (for loading a singer's track) the fake
// VirtualDJ plugin: what each shows with the mode off and on, how they follow the shared settings,
// the filler menu, and the call of the next singer, which starts and marks nothing.
class TstControlesKaraoke : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared from what is leaned on to what leans on it, so that destruction, which runs
    // backwards, drops the VirtualDJ queue before the karaoke bench it was built from.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<BancoKaraoke> m_k;
    std::unique_ptr<BancoVDJ> m_vdj;
    // Stays null, like m_vdj, until cola() is first called, so tests of the controls alone never
    // start the VirtualDJ bench.
    std::unique_ptr<ColaVDJ> m_cola;

    ModoKaraoke& modo() { return m_k->modo; }
    Reproductor& rep() { return m_k->b.rep; }
    Preferencias& pref() { return m_k->b.nucleo.preferencias; }
    // Empty when nothing is on the player. Tests use it to tell a turn that has started, "k1" for
    // Ana, from a call that is only being spoken.
    QString suena() { return rep().actual() ? rep().actual()->id : QString(); }
    // Moves the bench's clock by hand instead of sleeping, then lets the karaoke work settle, so
    // that what the jump sets off is done before the next check.
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_k->b.reloj.avanzar(cuanto);
        prueba::asentarKaraoke();
    }
    // The panel has to be shown, because isVisible() is false for each child of a window that
    // isn't and the tests ask that of the buttons.
    std::unique_ptr<ControlesKaraoke> controles()
    {
        auto c = std::make_unique<ControlesKaraoke>(modo(), m_k->b.pet, m_k->b.cat, pref());
        c->resize(520, c->sizeHint().height());
        c->show();
        return c;
    }
    // Builds the bench and the queue once per test and waits for the queue's load to finish. Later
    // calls give the same queue, so a plugin connected before side() is the one its load buttons
    // reach.
    ColaVDJ& cola()
    {
        if (!m_cola) {
            m_vdj = std::make_unique<BancoVDJ>();
            m_cola = std::make_unique<ColaVDJ>(*m_vdj->puente, m_k->b.dl, m_k->b.nucleo.avisos, pref());
            prueba::terminar(m_cola->esperarCarga());
        }
        return *m_cola;
    }
    std::unique_ptr<SideKaraoke> side()
    {
        auto v = std::make_unique<SideKaraoke>(modo(), m_k->b.pet, cola());
        v->resize(320, 560);
        v->show();
        return v;
    }
    // Karaoke turns queued in this order: Ana (Luna, by Sol Mayor, track k1), a guest (Sol, no
    // artist, k2), Beto (Mar, k3) and Caro (Río, no track yet).
    void noche()
    {
        // The state is kept in the fake service as well as applied to the model, so both hold the
        // same queue.
        m_web->estado = SP::noche(
            {SP::peticion(s("A"), s("en_cola"), s("karaoke"),
                          {{s("orden"), 1}, {s("nombre"), s("Ana")}, {s("titulo"), s("Luna")}, {s("artista"), s("Sol Mayor")}}),
             SP::peticion(s("B"), s("en_cola"), s("karaoke"), {{s("orden"), 2}, {s("titulo"), s("Sol")}}),
             SP::peticion(s("C"), s("en_cola"), s("karaoke"), {{s("orden"), 3}, {s("nombre"), s("Beto")}, {s("titulo"), s("Mar")}}),
             SP::peticion(s("D"), s("en_cola"), s("karaoke"), {{s("orden"), 4}, {s("nombre"), s("Caro")}, {s("titulo"), s("Río")}})});
        // The queue goes in first, since asignarPista() refers to a request by its id. D gets no
        // track, which sideConTurnos() counts on for its row without a load button.
        m_k->b.pet.aplicar(m_web->estado);
        m_k->b.pet.asignarPista(s("A"), prueba::temaKaraoke(s("k1")));
        m_k->b.pet.asignarPista(s("B"), prueba::temaKaraoke(s("k2")));
        m_k->b.pet.asignarPista(s("C"), prueba::temaKaraoke(s("k3")));
        prueba::asentarKaraoke();
    }
    // A copy of the request as the model has it now; ask again after a change, since a copy taken
    // earlier doesn't follow it.
    Peticion de(const QString& id) { return prueba::peticionDe(m_k->b.pet.lista(), id); }

private Q_SLOTS:
    // One fake service lasts for the whole class and is handed to each new night, so replies held
    // in one test have to be released before the next.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheKaraoke(m_servicio, m_hogar, m_web, m_k));
        partes::interfaz::instalar(m_k->b.nucleo.programa);
        // Set here and not once for the class, because m_k, and the fake voice with it, is new in
        // each test.
        m_k->voz.lista = {DatosVoz{s("Paulina"), s("es-MX"), DatosVoz::Calidad::normal}};
    }
    void cleanup()
    {
        // Held replies go first: if rellenoDeCrate() stopped before its own release, its request
        // would still be pending and the wait for four free turns could run out.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // From the dependent to what it depends on: the queue uses the bridge in m_vdj and the
        // downloads, notices and preferences in m_k, so it has to go before both.
        m_cola.reset();
        m_vdj.reset();
        m_k.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // --- The controls -------------------------------------------------------------------------

    void apagadoSoloElInterruptor()
    {
        QVERIFY(!modo().activo());
        auto c = controles();
        QVERIFY(c->modo()->isVisible());
        QVERIFY(!c->modo()->isChecked());
        QCOMPARE(c->modo()->text(), s("🎤 Modo karaoke"));
        // The message carries the object name, because the line number of a failure inside the
        // loop wouldn't tell which of the six widgets was showing.
        for (QWidget* w : QList<QWidget*>{c->franja(), c->relleno(), c->pista(), c->voz(), c->llamar(), c->callar()})
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        prueba::captura(*c, s("controleskaraoke_apagado.png"));
        c->modo()->click();
        QVERIFY(modo().activo());
        QVERIFY(pref().valor(claves::pantallaKaraoke));
        // The mode and the preference have changed by the time click() returns, but the panel may
        // catch up later in the event loop. Only the first check waits; once the banner button
        // shows, the others are expected to show too.
        QTRY_VERIFY(c->franja()->isVisible());
        for (QWidget* w : QList<QWidget*>{c->relleno(), c->pista(), c->voz(), c->llamar()})
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        // The button that silences a call stays hidden even with the mode on, as long as nobody is
        // being called.
        QVERIFY(!c->callar()->isVisible());
        // Off elsewhere (the settings window): the panel follows.
        modo().setActivo(false);
        QTRY_VERIFY(!c->franja()->isVisible());
        QVERIFY(!c->modo()->isChecked());
    }

    void franja()
    {
        modo().setActivo(true);
        // Stored before the panel exists, so the first label checks the starting value; the later
        // ones check that the panel follows changes.
        pref().fijar(claves::pantallaKaraokeFranja, false);
        auto c = controles();
        QCOMPARE(c->franja()->text(), s("Enseñar la franja"));
        QCOMPARE(c->franja()->toolTip(), s("La franja de «Ahora canta / Próximo» arriba de la pantalla externa"));
        c->franja()->click();
        QVERIFY(pref().valor(claves::pantallaKaraokeFranja));
        QTRY_COMPARE(c->franja()->text(), s("Esconder la franja"));
        // A tap on the banner of the external screen hides it: the button follows at once.
        pref().fijar(claves::pantallaKaraokeFranja, false);
        QTRY_COMPARE(c->franja()->text(), s("Enseñar la franja"));
        // With nothing stored the banner shows.
        pref().quitar(claves::pantallaKaraokeFranja);
        QTRY_COMPARE(c->franja()->text(), s("Esconder la franja"));
    }

    void menuRelleno_data()
    {
        // The id decides, not the name: it must begin with "@crate:". A folder named
        // "@crate:falso" with the id "salsa" adds nothing, nor does the id "x@crate:3", where the
        // prefix comes later. With no crates even the "[Crates]" heading is absent. A crate's DJ,
        // when it has one, follows the name after " · ".
        QTest::addColumn<QJsonArray>("carpetas");
        QTest::addColumn<QStringList>("crates");
        QTest::newRow("crates con y sin DJ")
            << QJsonArray{carpeta("salsa", "Salsa"), carpeta("@crate:1", "Míos"), carpeta("@crate:2", "Boleros", "DJ Uno")}
            << QStringList{s("[Crates]"), s("Míos"), s("Boleros · DJ Uno")};
        QTest::newRow("el nombre no hace un crate")
            << QJsonArray{carpeta("salsa", "@crate:falso"), carpeta("x@crate:3", "Otro")} << QStringList();
        QTest::newRow("sin carpetas") << QJsonArray() << QStringList();
    }
    void menuRelleno()
    {
        QFETCH(QJsonArray, carpetas);
        QFETCH(QStringList, crates);
        m_servicio.ruta(s("GET"), kCarpetas, RespuestaFalsa::json(QJsonObject{{s("folders"), carpetas}}));
        // The folders must be in before the panel is built and its menu read; a load still under
        // way would leave the crates out.
        QCOMPARE(prueba::terminar(m_k->b.cat.cargarCarpetas()), std::optional<bool>(true));
        modo().setActivo(true);
        auto c = controles();
        QCOMPARE(c->relleno()->text(), s("Ninguno (silencio entre karaokes)"));
        // Expected from top to bottom: what is playing now, a divider, the house playlists under
        // their section, the crates if there are some, a divider and "Ninguno". In the rows
        // without crates the last divider comes straight after the last house playlist.
        QStringList esperadas{s("Lo que está sonando ahora"), s("—"), s("[Playlists de Vireluna]")};
        const QList<PlaylistVireluna> casa = playlistsVireluna();
        // casa.last() below needs at least one playlist.
        QVERIFY(!casa.isEmpty());
        for (const PlaylistVireluna& pl : casa)
            esperadas << pl.titulo;
        esperadas << crates << s("—") << s("Ninguno");
        QCOMPARE(entradas(*c->menuRelleno()), esperadas);

        // A house playlist becomes the filler, named by its title.
        entrada(*c->menuRelleno(), casa.last().titulo)->trigger();
        QVERIFY(modo().relleno());
        // A filler of another kind has no house playlist; the empty id then fails the comparison
        // instead of dereferencing nothing.
        QCOMPARE(modo().relleno()->vireluna() ? modo().relleno()->vireluna()->id : QString(), casa.last().id);
        QTRY_COMPARE(c->relleno()->text(), casa.last().titulo);
        entrada(*c->menuRelleno(), s("Ninguno"))->trigger();
        QVERIFY(!modo().relleno());
        QTRY_COMPARE(c->relleno()->text(), s("Ninguno (silencio entre karaokes)"));
    }

    // A crate's filler comes when its tracks do: the label changes only then.
    void rellenoDeCrate()
    {
        m_servicio.ruta(s("GET"), kCarpetas,
                        RespuestaFalsa::json(QJsonObject{{s("folders"), QJsonArray{carpeta("@crate:2", "Boleros", "DJ Uno")}}}));
        QCOMPARE(prueba::terminar(m_k->b.cat.cargarCarpetas()), std::optional<bool>(true));
        RespuestaFalsa pistas = RespuestaFalsa::json(QJsonObject{
            {s("tracks"), QJsonArray{QJsonObject{{s("id"), s("b1")}, {s("title"), s("Bolero")}, {s("artist"), s("Ana")},
                                                 {s("genre"), s("Bolero")}}}}});
        // Holding the reply opens a gap between request and answer in which the label can be
        // checked.
        pistas.retener = true;
        m_servicio.ruta(s("GET"), kTracks, pistas);
        modo().setActivo(true);
        auto c = controles();
        entrada(*c->menuRelleno(), s("Boleros · DJ Uno"))->trigger();
        // Waits until the request has reached the service and is held there; before that, an
        // unchanged label would prove nothing.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // The crate is asked for by its whole id in the `genero` parameter, and full decoding
        // undoes the percent-encoding a character such as "@" or ":" may have had.
        QCOMPARE(m_servicio.ultima(kTracks).consulta.queryItemValue(s("genero"), QUrl::FullyDecoded), s("@crate:2"));
        prueba::asentarKaraoke(1);
        QCOMPARE(c->relleno()->text(), s("Ninguno (silencio entre karaokes)"));
        m_servicio.soltarRetenidas();
        // The button takes the crate's bare name, "Boleros", while the menu entry also names the
        // DJ.
        QTRY_COMPARE(c->relleno()->text(), s("Boleros"));
        prueba::captura(*c, s("controleskaraoke_relleno.png"));
    }

    // A crate's own name shows whole, "&" and all, in the filler menu and on the filler's button.
    void rellenoConAmpersand_data()
    {
        prueba::filasConAmpersand();
    }
    void rellenoConAmpersand()
    {
        QFETCH(QString, nombre);
        // carpeta() takes a plain pointer, so the bytes are kept in a variable that outlives the
        // call.
        const QByteArray n = nombre.toUtf8();
        m_servicio.ruta(s("GET"), kCarpetas,
                        RespuestaFalsa::json(QJsonObject{{s("folders"), QJsonArray{carpeta("@crate:2", n.constData(), "DJ Uno")}}}));
        QCOMPARE(prueba::terminar(m_k->b.cat.cargarCarpetas()), std::optional<bool>(true));
        m_servicio.ruta(s("GET"), kTracks,
                        RespuestaFalsa::json(QJsonObject{{s("tracks"), QJsonArray{QJsonObject{
                                                              {s("id"), s("b1")}, {s("title"), s("Bolero")},
                                                              {s("artist"), s("Ana")}, {s("genre"), s("Bolero")}}}}}));
        modo().setActivo(true);
        auto c = controles();
        QMenu* menu = c->menuRelleno();
        const QStringList vistas = entradas(*menu);
        QAction* elegida = nullptr;
        // Qt takes a single "&" in the text of an action or a button as a shortcut mark, so a
        // literal one must be doubled. The comparison is therefore made on the text as it is seen,
        // and the raw entries are kept only for the failure message.
        for (QAction* a : menu->actions())
            if (prueba::textoVisible(a->text()) == nombre + s(" · DJ Uno"))
                elegida = a;
        QVERIFY2(elegida, qPrintable(vistas.join(u'|')));
        elegida->trigger();
        QTRY_COMPARE(prueba::textoVisible(c->relleno()->text()), nombre);
    }

    void voz()
    {
        modo().setActivo(true);
        auto c = controles();
        QCOMPARE(c->voz()->text(), s("📢 Llamar al próximo con voz"));
        QVERIFY(!c->voz()->isChecked());
        c->voz()->click();
        // The click has to reach both the stored preference and the mode's own answer, since the
        // mode is what decides whether a turn is announced.
        QVERIFY(pref().valor(claves::karaokeVoz));
        QVERIFY(modo().vozActiva());
        // Off from the settings window or the request sheet: the box follows.
        pref().fijar(claves::karaokeVoz, false);
        QTRY_VERIFY(!c->voz()->isChecked());
    }

    void llamarAlProximo()
    {
        modo().setActivo(true);
        auto c = controles();
        // With nobody waiting the tooltip gives the reason the button is off; once there is a next
        // singer it shows the sentence the call would speak.
        QVERIFY(!c->llamar()->isEnabled());
        QCOMPARE(c->llamar()->toolTip(), s("No hay nadie esperando"));
        noche();
        QTRY_VERIFY(c->llamar()->isEnabled());
        const QString textoA = modo().texto(de(s("A")));
        QVERIFY(textoA.contains(s("Ana")));
        QCOMPARE(c->llamar()->toolTip(), textoA);
        prueba::captura(*c, s("controleskaraoke_encendido.png"));

        // A turn on the player: the singer on is never the one called.
        modo().ponerKaraoke(de(s("A")));
        // The voice preference is off here, so the turn starts with no call before it and k1 is on
        // the player at once. With it on the track waits for the speech, as the next test shows.
        prueba::asentarKaraoke();
        QCOMPARE(suena(), s("k1"));
        QTRY_COMPARE(c->llamar()->toolTip(), modo().texto(de(s("B"))));

        // Counted before the call and compared afterwards, because starting Ana's turn may already
        // have sent marks of its own.
        const int marcas = static_cast<int>(m_web->acciones(s("marcar")).size());
        c->llamar()->click();
        // The mode counts as speaking from the click on, though the voice says its first words
        // only after kPausaVoz.
        QVERIFY(modo().hablando());
        avanzar(ModoKaraoke::kPausaVoz);
        QCOMPARE(m_k->voz.dichos.size(), 1);
        QCOMPARE(m_k->voz.dichos.last().texto, modo().texto(de(s("B"))));
        QTRY_VERIFY(c->callar()->isVisible());
        prueba::captura(*c, s("controleskaraoke_hablando.png"));
        c->callar()->click();
        QVERIFY(!modo().hablando());
        QTRY_VERIFY(!c->callar()->isVisible());
        // The call started and marked nothing, whatever the voice switch says.
        QVERIFY(!pref().valor(claves::karaokeVoz));
        QCOMPARE(suena(), s("k1"));
        QCOMPARE(static_cast<int>(m_web->acciones(s("marcar")).size()), marcas);
        QCOMPARE(de(s("B")).estado, s("en_cola"));
    }

    // A call by hand during a turn's own call keeps that turn's start for when it ends.
    void llamarDuranteLaLlamadaDeUnTurno()
    {
        modo().setActivo(true);
        // With the preference on, ponerKaraoke() announces Ana before playing her track, and that
        // leaves the moment in which the test calls by hand.
        pref().fijar(claves::karaokeVoz, true);
        noche();
        auto c = controles();
        modo().ponerKaraoke(de(s("A")));
        avanzar(ModoKaraoke::kPausaVoz);
        QVERIFY(modo().hablando());
        QCOMPARE(m_k->voz.dichos.size(), 1);
        QVERIFY(suena() != s("k1"));
        QTRY_VERIFY(c->callar()->isVisible());
        c->llamar()->click();
        avanzar(ModoKaraoke::kPausaVoz);
        // The second text is the call by hand. A single acabar() after it is enough to start k1,
        // so Ana's start has passed from her own call to the one that followed.
        QCOMPARE(m_k->voz.dichos.size(), 2);
        QVERIFY(c->callar()->isVisible());
        QVERIFY(m_k->voz.acabar());
        prueba::asentarKaraoke();
        QCOMPARE(suena(), s("k1"));
        QVERIFY(!modo().hablando());
    }

    // --- The companion's karaoke tab ------------------------------------------------------------

    void sideSinNadie()
    {
        QVERIFY(!modo().activo());
        auto v = side();
        const auto* aviso = v->widget()->findChild<QLabel*>(s("apagado"));
        QVERIFY(aviso);
        QCOMPARE(aviso->text(), s("El modo karaoke está apagado. Se prende en Ajustes → Pantalla externa."));
        // Above everything.
        QCOMPARE(v->widget()->layout()->indexOf(const_cast<QLabel*>(aviso)), 0);
        // Both blocks stay in place when empty: the singer reads as a dash and the song's label
        // isn't there at all, rather than being blank.
        for (const char* b : {"ahora", "proximo"}) {
            const QWidget* bloque = v->widget()->findChild<QWidget*>(s(b));
            QVERIFY(bloque);
            QCOMPARE(textoDe(bloque, "cantante"), s("—"));
            QVERIFY(!bloque->findChild<QLabel*>(s("cancion")));
        }
        QCOMPARE(textoDe(v->widget()->findChild<QWidget*>(s("ahora")), "titulo"), s("AHORA CANTA"));
        QCOMPARE(textoDe(v->widget()->findChild<QWidget*>(s("proximo")), "titulo"), s("PRÓXIMO"));
        QVERIFY(!v->findChild<QPushButton*>(s("llamar"))->isEnabled());
        QVERIFY(!v->findChild<QPushButton*>(s("callar")));
        QCOMPARE(textoDe(v->widget(), "fila"), s("FILA · 0"));
        QCOMPARE(textoDe(v->widget(), "nadie"), s("Nadie en fila."));
        QVERIFY(v->findChildren<QWidget*>(s("turno")).isEmpty());
    }

    void sideConTurnos()
    {
        modo().setActivo(true);
        noche();
        modo().ponerKaraoke(de(s("A")));
        prueba::asentarKaraoke();
        QCOMPARE(suena(), s("k1"));
        auto v = side();
        QVERIFY(!v->widget()->findChild<QLabel*>(s("apagado")));
        const QWidget* ahora = v->widget()->findChild<QWidget*>(s("ahora"));
        QCOMPARE(textoDe(ahora, "cantante"), s("Ana"));
        QCOMPARE(textoDe(ahora, "cancion"), s("Luna – Sol Mayor"));
        const QWidget* proximo = v->widget()->findChild<QWidget*>(s("proximo"));
        QCOMPARE(textoDe(proximo, "cantante"), s("Invitado"));
        // No trailing dash without an artist.
        QCOMPARE(textoDe(proximo, "cancion"), s("Sol"));
        // Four were queued and Ana is singing, so three are left. The next singer counts as
        // waiting too: B is both in the upper block and in the first row.
        QCOMPARE(textoDe(v->widget(), "fila"), s("FILA · 3"));
        QVERIFY(!v->widget()->findChild<QLabel*>(s("nadie")));
        const QList<QWidget*> filas = v->findChildren<QWidget*>(s("turno"));
        QStringList ids, cantantes, cargar;
        for (const QWidget* f : filas) {
            // Each row carries its request's id as a property, which ties it to the request
            // whatever its labels say.
            ids << f->property("id").toString();
            cantantes << textoDe(f, "cantante");
            cargar << (f->findChild<QToolButton*>(s("cargar")) ? s("sí") : s("no"));
        }
        QCOMPARE(ids, (QStringList{s("B"), s("C"), s("D")}));
        QCOMPARE(cantantes, (QStringList{s("Invitado"), s("Beto"), s("Caro")}));
        // Caro's turn has no track yet: nothing to load.
        QCOMPARE(cargar, (QStringList{s("sí"), s("sí"), s("no")}));
        QVERIFY(v->findChild<QPushButton*>(s("llamar"))->isEnabled());
        prueba::captura(*v, s("sidekaraoke_turnos.png"));

        // The turn ends: the tab follows.
        modo().terminar(de(s("A")));
        prueba::asentarKaraoke();
        // Ana wasn't in the count, so a drop from 3 to 2 means that one of those waiting has left
        // the queue.
        QTRY_COMPARE(textoDe(v->widget(), "fila"), s("FILA · 2"));
    }

    void sideLlamarYCallar()
    {
        modo().setActivo(true);
        noche();
        auto v = side();
        // Nobody is singing yet, so the next is Ana, the first in the queue; in llamarAlProximo()
        // she is on and the call goes to B.
        v->findChild<QPushButton*>(s("llamar"))->click();
        avanzar(ModoKaraoke::kPausaVoz);
        QCOMPARE(m_k->voz.dichos.size(), 1);
        QCOMPARE(m_k->voz.dichos.first().texto, modo().texto(de(s("A"))));
        // In this tab the button exists only while a call is on, whereas the controls keep theirs
        // and hide it. It is looked up again each time because an earlier pointer may be to a
        // deleted button.
        QTRY_VERIFY(v->findChild<QPushButton*>(s("callar")));
        QVERIFY(suena().isEmpty());
        v->findChild<QPushButton*>(s("callar"))->click();
        QVERIFY(!modo().hablando());
        QTRY_VERIFY(!v->findChild<QPushButton*>(s("callar")));
        // A call that ends by itself takes the button away too.
        v->findChild<QPushButton*>(s("llamar"))->click();
        avanzar(ModoKaraoke::kPausaVoz);
        QTRY_VERIFY(v->findChild<QPushButton*>(s("callar")));
        QVERIFY(m_k->voz.acabar());
        prueba::asentarKaraoke();
        QTRY_VERIFY(!v->findChild<QPushButton*>(s("callar")));
        QVERIFY(suena().isEmpty());
    }

    // A waiting singer's track goes to VirtualDJ's free deck.
    void sideCargarEnVirtualDJ()
    {
        modo().setActivo(true);
        // Has to come first: m_vdj is null until cola() has run, and the lines below set up its
        // plugin and its bridge.
        ColaVDJ& c = cola();
        m_vdj->plugin.fijarEstado(PluginVDJFalso::estado(s("1.3.2"), {PluginVDJFalso::deck(1), PluginVDJFalso::deck(2)}));
        m_vdj->puente->arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        QCOMPARE(m_vdj->asentar(), 0);
        QVERIFY(m_vdj->puente->conectado());
        // Drops what the connection itself sent, so the count of one command further down is the
        // click's alone.
        m_vdj->plugin.olvidar();
        Q_UNUSED(c);
        noche();
        const QString archivo = m_hogar->en(s("Karaoke/Sol.mp4"));
        // The track is a file that exists under the temporary home, and it takes the place of the
        // k2 that noche() gave to B.
        prueba::escribir(archivo, "video");
        Tema t = prueba::tema(Origen::vdj, archivo, s("Sol"), s("Artista"));
        t.genero = s("Karaoke");
        m_k->b.pet.asignarPista(s("B"), t);
        prueba::asentarKaraoke();
        auto v = side();
        QWidget* filaB = nullptr;
        for (QWidget* f : v->findChildren<QWidget*>(s("turno")))
            if (f->property("id").toString() == s("B"))
                filaB = f;
        QVERIFY(filaB);
        auto* cargar = filaB->findChild<QToolButton*>(s("cargar"));
        QVERIFY(cargar);
        QCOMPARE(cargar->toolTip(), s("Cargar en el deck libre de VirtualDJ"));
        cargar->click();
        QTRY_COMPARE(m_vdj->plugin.comandos().size(), 1);
        const QJsonObject comando = m_vdj->plugin.comandos().first();
        QCOMPARE(comando.value(s("accion")).toString(), s("cargar"));
        // A missing or non-numeric deck reads as -1 and so can't pass for the expected 0.
        QCOMPARE(comando.value(s("deck")).toInt(-1), 0);
        // Loading is no turn: the request stays as it was.
        QCOMPARE(de(s("B")).estado, s("en_cola"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc code has to be included here, after
// the class.
QTEST_MAIN(TstControlesKaraoke)
#include "tst_controleskaraoke.moc"
