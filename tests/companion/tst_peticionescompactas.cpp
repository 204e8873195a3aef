/*
 * Feeds a night of requests to the real model as JSON and checks what the pane, or one row of it,
 * shows and sends. Each test starts from the objects init builds, passes a night to pet().aplicar,
 * then either shows a whole pane with panel() or makes a single row with fila(). Clicks on the
 * pane leave through the model to the local fake service, through the karaoke fake, or through the
 * search callback, and each of these keeps a record the test reads. Geometry is valid only after
 * dispuesto() returns true, so tests that click wait for it first. Rows and panes borrow the
 * models by pointer and must be gone before cleanup releases them.
 */
#include "../venues/banco_venues.h"
#include "companion/columna/peticionbuscada.h"
#include "companion/peticiones/peticionescompactas.h"
#include "requests/vistas/listapeticiones.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/gestos_falsos.h"
#include "support/menus.h"
#include "support/motor_falso.h"
#include "support/plazos.h"
#include "support/servicio_peticiones.h"
#include "support/servicio_venues.h"
#include "support/textos_pintados.h"
#include "support/vecinos_fila_falsos.h"
#include "tracks/portada.h"
#include "ui/apariencia.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using SP = ServicioPeticionesFalso;
using Z = FilaPeticionCompacta::Zona;

// The expected texts carry accents, arrows and emoji, so literals are decoded as UTF-8 here and
// compared as QString.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// One request as it appears inside a night's JSON. The last argument brings the fields a case
// cares about, such as orden or titulo; leaving it out gives a request with just id, state and
// type.
QJsonObject pide(const char* id, const char* estado, const char* tipo, const QJsonObject& mas = {})
{
    return SP::peticion(s(id), s(estado), s(tipo), mas);
}

} // namespace

// The companion's requests pane over the real requests model and venue store against the fake
// service, karaoke mode as it lends itself to the requests (a fake that notes what it is asked):
// its sections and header, each row's texts, track status and colours, the actions reaching the
// service, the menu, searching from a request, the drag, and pictures of it.
class TstPeticionesCompactas : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The objects of one night, declared in the order they are passed to nuevaNocheVenues. They
    // are rebuilt for each test, and cleanup releases them in the opposite order.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    // Rows receive this as a raw pointer through modelos(), so it must outlive every pane and row
    // a test makes.
    std::unique_ptr<VecinosFila> m_filas;
    // This fake and the menu one below are connected to m_filas by address. That is why init
    // assigns new contents to them and does not replace the objects.
    BotonFalso m_masCola;
    EntradasFalsas m_menuMasCola{s("+ Cola de VirtualDJ")};
    // Tests write its fields directly. A write sends no signal, so a pane already on screen
    // follows it only after the test emits karaokeChanged on the model.
    KaraokeFalso m_karaoke;
    // Ids of the requests handed to the search callback, in order. Panes from panel() and rows
    // from fila() both write here.
    QStringList m_buscadas;
    // Owns the loader that Portada knows only by raw pointer between init and cleanup.
    std::unique_ptr<CargadorImagenes> m_cargador;

    // Dereferences m_b, so it can be used only while a night exists.
    Peticiones& pet() { return m_b->pet(); }
    ModelosFila modelos()
    {
        return ModelosFila{.rep = &m_b->k.b.rep, .dl = &m_b->k.b.dl, .vecinos = m_filas.get()};
    }
    // Panes are shown at a fixed size so that wrapping, button positions and pictures do not
    // depend on the platform's default. The caller owns the result; held as a local of the test,
    // it is destroyed before cleanup resets the models it refers to.
    std::unique_ptr<PeticionesCompactas> panel(int ancho = 400, int alto = 420)
    {
        auto p = std::make_unique<PeticionesCompactas>(PeticionesCompactas::Modelos{pet(), &m_b->venues, modelos()},
                                                       [this](const Peticion& x) { m_buscadas << x.id; });
        p->resize(ancho, alto);
        p->show();
        return p;
    }
    // Exposure alone does not mean the inner layout is done, so this also waits until the scroll
    // area's viewport is within 20 pixels of the pane's width: a 400 pixel pane needs at least
    // 380. Rectangles read earlier could belong to the old geometry and send a click to the wrong
    // place.
    static bool dispuesto(PeticionesCompactas& p)
    {
        return QTest::qWaitForWindowExposed(&p)
               && QTest::qWaitFor([&p] { return p.desplazable()->viewport()->width() >= p.width() - 20; }, prueba::kPlazoCuelgue);
    }
    // Reads the list's model, not its painting, so the order compared is the order of the rows.
    static QStringList ids(const ListaPeticionesCompactas* l)
    {
        return prueba::idsDe(l->modelo()->peticiones());
    }
    // The row of the pane with this id, and the list holding it.
    static std::pair<ListaPeticionesCompactas*, int> donde(PeticionesCompactas& p, const QString& id)
    {
        // The queue is searched before the new ones. A request in neither section, for example
        // once it is marked as played, gives a null list and -1, so callers check the pointer
        // before using the row number.
        for (ListaPeticionesCompactas* l : {p.cola(), p.nuevas()}) {
            const int i = static_cast<int>(ids(l).indexOf(id));
            if (i >= 0)
                return {l, i};
        }
        return {nullptr, -1};
    }
    // Paints one row with no widget around it, onto a device that records the texts drawn and
    // their colours. The height is asked from the row with the same font and width used to paint,
    // so the rectangle is the one the row expects, and no button is marked as being under the
    // mouse.
    static void pintar(const FilaPeticionCompacta& f, prueba::LienzoTextos& lienzo, int ancho = 400)
    {
        QPainter p(&lienzo);
        const QFont base = QApplication::font();
        f.pintar(p, QRect(0, 0, ancho, f.alto(base, ancho)), QApplication::palette(), base, Z::nada);
    }
    // A row made straight from a request, with no list or pane behind it. It takes the request as
    // given, so tests can also try requests that were never applied to the model.
    FilaPeticionCompacta fila(const Peticion& p, bool siguiente = false)
    {
        return FilaPeticionCompacta(p, siguiente, &pet(), [this](const Peticion& x) { m_buscadas << x.id; }, modelos());
    }
    // Leaves a tiny file in the home directory and returns its path. The QFile closes on leaving
    // the function, so the bytes are written out before the caller uses the path.
    QString archivo(const QString& nombre)
    {
        const QString ruta = QDir::home().filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write("ID3");
        return ruta;
    }
    // Asks the fake service again on each call, which lets QTRY_COMPARE repeat it until a mark
    // arrives.
    QList<PeticionRecibida> marcas() const { return m_web->acciones(s("marcar")); }
    static QString campo(const PeticionRecibida& r, const char* nombre) { return r.campo(s(nombre)); }
    // Sends a real click to the centre of one button, in viewport coordinates. The row has to be
    // laid out already, so call dispuesto() on the pane first.
    static void pulsar(ListaPeticionesCompactas* l, int f, Z zona)
    {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->rectDe(f, zona).center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The appearance is set before any pane exists, since the colour checks and the pictures
        // depend on the application's palette. The service is started once and shared by every
        // test, while the night on top of it is new each time.
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }
    void init()
    {
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        m_filas = std::make_unique<VecinosFila>();
        // Assigning a fresh value clears what an earlier test left and keeps the address that the
        // next lines connect.
        m_masCola = BotonFalso();
        m_masCola.visible = false;
        m_filas->masCola.conectar(&m_masCola);
        m_filas->menuMasCola.conectar(&m_menuMasCola);
        m_menuMasCola.pedidas.clear();
        m_karaoke = KaraokeFalso();
        // Karaoke mode starts off; a test that needs it turns it on before building its pane or
        // emits the change afterwards.
        m_karaoke.encendido = false;
        pet().karaoke.conectar(&m_karaoke);
        m_buscadas.clear();
        m_cargador = std::make_unique<CargadorImagenes>(QString());
        // Portada holds a single loader for the whole process, so it has to be set again for each
        // test and taken away in cleanup.
        Portada::fijarCargador(m_cargador.get());
    }
    void cleanup()
    {
        // The pointer is withdrawn before the loader is deleted, so that Portada is never left
        // pointing at a destroyed object.
        Portada::fijarCargador(nullptr);
        m_cargador.reset();
        // pet() dereferences m_b, which is still empty if the night could not be set up.
        if (m_b)
            pet().karaoke.conectar(nullptr);
        // What borrows goes before what it borrows from: the rows' neighbours, then the models,
        // the two fakes of the service and last the home directory.
        m_filas.reset();
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // The sections as the night stands: none, only the queue (the first one next), karaoke before
    // songs among the new ones.
    void secciones_data()
    {
        QTest::addColumn<QJsonArray>("noche");
        QTest::addColumn<QStringList>("cola");
        QTest::addColumn<QStringList>("nuevas");
        QTest::addColumn<QString>("cuenta");
        QTest::newRow("sin peticiones") << QJsonArray{} << QStringList{} << QStringList{} << QString();
        // The request with orden 2 comes first in the JSON and still has to end second, so this
        // case shows that the queue follows orden and not the order of arrival.
        QTest::newRow("solo en cola") << QJsonArray{pide("b", "en_cola", "musica", {{s("orden"), 2}, {s("titulo"), s("Dos")}}),
                                                   pide("a", "en_cola", "musica", {{s("orden"), 1}, {s("titulo"), s("Uno")}})}
                                      << QStringList{s("a"), s("b")} << QStringList{} << QString();
        // Three requests arrive but the played one belongs to no section, so the count says 2. The
        // song comes before the karaoke turn in the JSON, and the pane has to swap them.
        QTest::newRow("karaoke antes que música")
            << QJsonArray{pide("m", "nueva", "musica", {{s("titulo"), s("Tusa")}}),
                          pide("k", "nueva", "karaoke", {{s("titulo"), s("Amapola")}}),
                          pide("t", "tocada", "musica", {{s("titulo"), s("Ya")}})}
            << QStringList{} << QStringList{s("k"), s("m")} << s("2 nuevas");
    }
    void secciones()
    {
        QFETCH(QJsonArray, noche);
        QFETCH(QStringList, cola);
        QFETCH(QStringList, nuevas);
        QFETCH(QString, cuenta);
        // The night goes straight into the model without a trip through the service, so it is in
        // place before the pane is built.
        pet().aplicar(SP::noche(noche));
        auto p = panel();
        QVERIFY(dispuesto(*p));
        QCOMPARE(ids(p->cola()), cola);
        QCOMPARE(ids(p->nuevas()), nuevas);
        // isVisibleTo asks whether the widget would show inside the pane, whatever the state of
        // the window itself. The queue's heading and its list disappear together when nothing is
        // queued.
        QCOMPARE(p->tituloCola()->isVisibleTo(p.get()), !cola.isEmpty());
        QCOMPARE(p->cola()->isVisibleTo(p.get()), !cola.isEmpty());
        if (!cola.isEmpty())
            QCOMPARE(p->tituloCola()->text(), s("En cola · %1").arg(cola.size()));
        // Unlike the queue's heading, this one stays with nothing under it and then reads "Nuevas
        // · 0".
        QCOMPARE(p->tituloNuevas()->text(), s("Nuevas · %1").arg(nuevas.size()));
        QVERIFY(p->tituloNuevas()->isVisibleTo(p.get()));
        QCOMPARE(p->vacio()->isVisibleTo(p.get()), cola.isEmpty() && nuevas.isEmpty());
        QCOMPARE(p->vacio()->text(), s("Todavía no hay peticiones."));
        // The badge counts only new requests, so a night with just a queue shows no badge at all.
        QCOMPARE(p->cuentaNuevas()->isVisibleTo(p.get()), !cuenta.isEmpty());
        if (!cuenta.isEmpty())
            QCOMPARE(p->cuentaNuevas()->text(), cuenta);
        // Only the first of the queue is next: "SIGUE" and a bold title; a new one never.
        for (int i = 0; i < cola.size(); ++i) {
            const FilaPeticionCompacta f = p->cola()->fila(i);
            QCOMPARE(f.siguiente(), i == 0);
            // soloTextos is a list, so contains looks for a text that is exactly "SIGUE" and not
            // for a title that happens to include the word.
            prueba::LienzoTextos lienzo;
            pintar(f, lienzo);
            QCOMPARE(lienzo.soloTextos().contains(s("SIGUE")), i == 0);
        }
        for (int i = 0; i < nuevas.size(); ++i)
            QVERIFY(!p->nuevas()->fila(i).siguiente());
        // Karaoke mode is off since init, and these nights set neither listeners nor a full list,
        // so the rest of the header has to stay hidden.
        QVERIFY(!p->llamar()->isVisibleTo(p.get()));
        QVERIFY(!p->conectados()->isVisibleTo(p.get()));
        QVERIFY(!p->llena()->isVisibleTo(p.get()));
    }

    // What a row writes: the title line, who asked, votes and tip, the public's text as typed.
    void textos_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("votos");
        QTest::addColumn<QString>("propina");
        // A single vote is not worth writing, so the expected text is empty; with two the row
        // starts to show "· 2 votos".
        QTest::newRow("un voto") << QJsonObject{{s("titulo"), s("Tusa")}, {s("artista"), s("Karol G")}, {s("votos"), 1}}
                                 << s("USD") << s("Tusa – Karol G") << QString() << QString();
        QTest::newRow("dos votos") << QJsonObject{{s("titulo"), s("Tusa")}, {s("votos"), 2}} << s("USD") << s("Tusa")
                                   << s("· 2 votos") << QString();
        QTest::newRow("5 dólares") << QJsonObject{{s("titulo"), s("Tusa")}, {s("propina"), 5}} << s("USD") << s("Tusa")
                                   << QString() << s("💸$5");
        // The currency decides the format as well as the symbol: 5 in USD gives "$5" with the sign
        // in front and no decimals, while 5.5 in EUR gives "5,50 €" with a comma, two decimals and
        // the sign behind.
        QTest::newRow("5,5 euros") << QJsonObject{{s("titulo"), s("Tusa")}, {s("propina"), 5.5}} << s("EUR") << s("Tusa")
                                   << QString() << s("💸5,50 €");
        // With no titulo the row falls back to cancion, the text the person typed. Tags and the
        // ampersand must come out as the same characters, neither interpreted nor escaped.
        QTest::newRow("título vacío") << QJsonObject{{s("cancion"), s("la de <b>la playa</b> & sol")}} << s("USD")
                                      << s("la de <b>la playa</b> & sol") << QString() << QString();
        // The row has one line for this, so each stretch of line breaks becomes one space; the
        // blank line between "dos" and "tres" does not leave two.
        QTest::newRow("varias líneas") << QJsonObject{{s("cancion"), s("uno\ndos\n\ntres")}} << s("USD")
                                       << s("uno dos tres") << QString() << QString();
    }
    void textos()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(QString, moneda);
        QFETCH(QString, titulo);
        QFETCH(QString, votos);
        QFETCH(QString, propina);
        QJsonObject noche = SP::noche({pide("x", "nueva", "musica", extra)});
        // The currency belongs to the night and not to the request, so it is added to the outer
        // object before applying it.
        noche.insert(s("moneda"), moneda);
        pet().aplicar(noche);
        QCOMPARE(pet().moneda(), moneda);
        const FilaPeticionCompacta f = fila(prueba::peticionDe(pet().lista(), s("x")));
        QCOMPARE(FilaPeticionCompacta::textoTitulo(f.peticion()), titulo);
        QCOMPARE(f.textoVotos(), votos);
        QCOMPARE(f.textoPropina(), propina);
        prueba::LienzoTextos lienzo;
        pintar(f, lienzo);
        // On failure the message lists every text painted, separated by bars, which shows at once
        // how the row split or cut the title.
        QVERIFY2(lienzo.soloTextos().contains(titulo), qPrintable(lienzo.soloTextos().join(u'|')));
        QVERIFY(lienzo.soloTextos().contains(f.peticion().quien()));
        if (!votos.isEmpty())
            QVERIFY(lienzo.soloTextos().contains(votos));
        // The emoji takes two UTF-16 units, so cutting by its measured size turns "💸$5" into "$5".
        // The first text containing that amount gives the colour; if none does, the optional stays
        // empty and the comparison fails.
        if (!propina.isEmpty()) {
            // The emoji may come in a run of its own: the amount's run is green.
            const QString monto = propina.mid(QStringLiteral("💸").size());
            std::optional<QColor> color;
            for (const auto& t : lienzo.textos())
                if (!color && t.texto.contains(monto))
                    color = t.color;
            QCOMPARE(color, std::optional<QColor>(colores::verde()));
        }
        // The dash joins title and artist, so without an artist it must not be left hanging
        // anywhere in the row.
        QVERIFY(!lienzo.soloTextos().join(u'|').contains(s(" – ")) || extra.contains(s("artista")));
        // A very long text is cut to the row's one line: the row is as tall as a short one.
        Peticion largo = f.peticion();
        // Each field gets 801 characters with a line break in the middle, so both width and lines
        // are put to the test. Both fields are filled because the title can come from either.
        largo.cancion = largo.titulo = QString(400, u'x') + s("\n") + QString(400, u'y');
        const QFont base = QApplication::font();
        QCOMPARE(fila(largo).alto(base, 400), f.alto(base, 400));
    }

    // The track's status and the title's colour: ready on disk, coming, a karaoke being matched; the
    // pool colour while its track is the player's, paused too.
    void pista()
    {
        MotorFalso motor;
        // The engine answers every search with no tracks. It has to be ready before the karaoke
        // request is applied further down, because that is when the search for its track starts.
        motor.responder(s("search"), QJsonObject{{s("salida"), s("{\"tracks\":[]}")}});
        const QString ruta = archivo(s("lista.mp3"));
        Peticion enDisco;
        enDisco.id = s("d");
        enDisco.titulo = s("En disco");
        Tema t;
        // For this origin the id is the file's path, and the file was created just above, so the
        // row can report the track as ready with no download involved.
        t.origen = Origen::vdj;
        t.id = ruta;
        t.titulo = enDisco.titulo;
        enDisco.pista = t;
        QCOMPARE(fila(enDisco).estadoPista(), FilaPeticionCompacta::Estado::lista);
        prueba::LienzoTextos lista;
        pintar(fila(enDisco), lista);
        QCOMPARE(lista.colorDe(s("✓ lista")), colores::verde());

        Peticion delPool;
        delPool.id = s("p");
        delPool.titulo = s("Del pool");
        // An id from the pool is enough for tema() to give a track, even though the request
        // carries no pista.
        delPool.temaId = s("77");
        // Downloads are tracked by the track's key, so the same key is used to start and to end
        // the one simulated here.
        const QString clave = delPool.tema()->clave();
        QCOMPARE(fila(delPool).textoEstado(), QString());
        // The row reads the download state each time it is made: nothing before, an arrow without
        // the 30 percent while it runs, and nothing again once it is removed.
        m_b->k.b.dl.ponerEnCurso(clave, 0.3);
        QCOMPARE(fila(delPool).textoEstado(), s("⬇︎"));
        m_b->k.b.dl.quitarEnCurso(clave);

        pet().aplicar(SP::noche({pide("k", "nueva", "karaoke", {{s("titulo"), s("Bamboleo")}}),
                                 pide("m", "nueva", "musica", {{s("cancion"), s("algo")}})}));
        // Only the karaoke request is matched on its own. The song also lacks a track, but its
        // status stays empty because nobody is searching for it.
        QCOMPARE(pet().buscandoPista(), std::optional<QString>(s("k")));
        QCOMPARE(fila(prueba::peticionDe(pet().lista(), s("k"))).textoEstado(), s("buscando pista…"));
        QCOMPARE(fila(prueba::peticionDe(pet().lista(), s("m"))).textoEstado(), QString());

        // The player holds the track: pool colour, playing and paused; a request without a track never.
        Peticion sinPista;
        sinPista.id = s("s");
        // The same words as the pool request's title but no track, so the check below proves that
        // a row is recognised by its track and not by its text.
        sinPista.cancion = s("Del pool");
        m_b->k.b.rep.tocar(*delPool.tema());
        // Playback starts asynchronously, so a fresh row is asked repeatedly until the player
        // holds the track.
        QTRY_VERIFY(fila(delPool).sonando());
        prueba::LienzoTextos suena;
        pintar(fila(delPool), suena);
        QCOMPARE(suena.colorDe(s("Del pool")), colores::pool());
        m_b->k.b.rep.alternar();
        // The player itself now says it is not playing, while the row still says yes: for a row,
        // sonando means that its track is loaded in the player, audible or not.
        QTRY_VERIFY(!m_b->k.b.rep.sonando());
        QVERIFY(fila(delPool).sonando());
        QVERIFY(!fila(sinPista).sonando());
        prueba::LienzoTextos otro;
        pintar(fila(sinPista), otro);
        QCOMPARE(otro.colorDe(s("Del pool")), QApplication::palette().color(QPalette::WindowText));
        // Waits for the search begun above to end without a match, while the fake engine, a local
        // of this test, still exists.
        QTRY_VERIFY(pet().sinPista().contains(s("k")));
    }

    // Each button reaches the service as the state it sets, and the row moves section at once; the
    // played button of a karaoke turn while karaoke mode is on ends the turn instead.
    void acciones_data()
    {
        // An empty enviado means that no mark may reach the service, and an empty seccion that the
        // request must leave the pane. The zone travels as an int and is cast back in the test.
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("karaoke");
        QTest::addColumn<int>("zona");
        QTest::addColumn<QString>("enviado");
        QTest::addColumn<QString>("seccion");
        // The state button advances the request one step: pressed on a new one it sends en_cola,
        // pressed on a queued one it sends tocada.
        QTest::newRow("a la cola") << s("nueva") << s("musica") << false << int(Z::estado) << s("en_cola") << s("cola");
        QTest::newRow("tocada") << s("en_cola") << s("musica") << false << int(Z::estado) << s("tocada") << QString();
        QTest::newRow("descartar nueva") << s("nueva") << s("musica") << false << int(Z::descartar) << s("descartada")
                                         << QString();
        QTest::newRow("karaoke tocada sin modo") << s("en_cola") << s("karaoke") << false << int(Z::estado) << s("tocada")
                                                 << QString();
        // The turn stays in the queue here because the karaoke fake only notes that it was ended
        // and changes nothing in the model.
        QTest::newRow("karaoke tocada con modo") << s("en_cola") << s("karaoke") << true << int(Z::estado) << QString()
                                                 << s("cola");
    }
    void acciones()
    {
        QFETCH(QString, estado);
        QFETCH(QString, tipo);
        QFETCH(bool, karaoke);
        QFETCH(int, zona);
        QFETCH(QString, enviado);
        QFETCH(QString, seccion);
        m_karaoke.encendido = karaoke;
        // The fake service and the model begin with the same night, so the mark sent refers to a
        // request that both know.
        m_web->estado = SP::noche({SP::peticion(s("x"), estado, tipo, {{s("titulo"), s("Tusa")}, {s("orden"), 1}})});
        pet().aplicar(m_web->estado);
        auto p = panel();
        QVERIFY(dispuesto(*p));
        auto [l, f] = donde(*p, s("x"));
        QVERIFY(l);
        // The tooltip depends on the state as well as on the zone, so it is checked before the
        // press changes that state.
        QCOMPARE(l->fila(f).ayuda(Z(zona)), Z(zona) == Z::descartar ? s("✕ Descartar")
                                              : estado == s("nueva")  ? s("A la cola")
                                                                      : s("✓ Tocada"));
        pulsar(l, f, Z(zona));
        // At once, before the service answers.
        const auto [l2, f2] = donde(*p, s("x"));
        // The row is looked up again because the press may have moved it to the other list. A null
        // list matches neither section and becomes the empty text that the table uses for "gone".
        QCOMPARE(l2 == p->cola() ? s("cola") : l2 == p->nuevas() ? s("nuevas") : QString(), seccion);
        if (enviado.isEmpty()) {
            QCOMPARE(m_karaoke.terminadas, QStringList{s("x")});
            // There is no event to wait for when nothing should be sent, so the test leaves 100 ms
            // for a stray mark to arrive before counting none.
            QTest::qWait(100);
            QCOMPARE(marcas().size(), 0);
            return;
        }
        QVERIFY(m_karaoke.terminadas.isEmpty());
        // The pane changed at once, but the request travels over the network, so the mark has to
        // be waited for.
        QTRY_COMPARE(marcas().size(), 1);
        QCOMPARE(campo(marcas().first(), "ids"), s("x"));
        QCOMPARE(campo(marcas().first(), "estado"), enviado);
    }

    // The menu: with and without a track, a queued karaoke turn in karaoke mode with a note; its
    // "✓ Tocada" only marks, "Devolver a nuevas" and the call.
    void menu()
    {
        m_karaoke.encendido = true;
        // The song has a track and the karaoke turn has none, which is what separates the two
        // menus below. The ampersands and tags in the name and the note are there to see how the
        // menu writes them.
        m_web->estado = SP::noche({pide("m", "nueva", "musica", {{s("titulo"), s("Tusa")}, {s("tema_id"), s("5")}}),
                                   pide("k", "en_cola", "karaoke",
                                        {{s("titulo"), s("Amapola")}, {s("nombre"), s("Ana & Co")}, {s("orden"), 1},
                                         {s("nota"), s("para mi <i>mamá</i> & papá")}})});
        pet().aplicar(m_web->estado);
        const FilaPeticionCompacta m = fila(prueba::peticionDe(pet().lista(), s("m")));
        QVERIFY(m.tema());
        QMenu menuM;
        m.llenarMenu(menuM);
        // A track adds playing and queueing at the top. "Devolver a nuevas" is absent because the
        // request is still new.
        QCOMPARE(prueba::textos(menuM), (QStringList{s("▶︎ Tocar"), s("+ Cola de VirtualDJ"), s("Buscar arriba"), s("A la cola"),
                                                     s("✓ Tocada"), s("✕ Descartar")}));
        // The queue entry comes from the neighbour's menu fake, which must have been asked once,
        // with this request's track alone.
        QCOMPARE(m_menuMasCola.pedidas, QList<QList<Tema>>{{*m.tema()}});

        const FilaPeticionCompacta k = fila(prueba::peticionDe(pet().lista(), s("k")));
        QVERIFY(!k.tema());
        QMenu menuK;
        k.llenarMenu(menuK);
        // Without a track the first two entries go, and being queued swaps "A la cola" for
        // "Devolver a nuevas". Qt menus take a single ampersand as a shortcut mark, so "Ana & Co"
        // has to be written "Ana && Co"; the tags need nothing and stay as typed.
        QCOMPARE(prueba::textos(menuK),
                 (QStringList{s("Buscar arriba"), s("✓ Tocada"), s("✕ Descartar"), s("Devolver a nuevas"), s("---"),
                              s("📢 Llamar a Ana && Co"), s("---"), s("“para mi <i>mamá</i> && papá”")}));
        prueba::accion(menuK, s("✓ Tocada"))->trigger();
        // Each mark is awaited before the next entry is triggered, so that marcas().last() is the
        // one just sent.
        QTRY_COMPARE(marcas().size(), 1);
        QCOMPARE(campo(marcas().last(), "estado"), s("tocada"));
        QVERIFY(m_karaoke.terminadas.isEmpty());
        // This menu was filled while the turn was queued and keeps its entries, so it can go on
        // being used after the request is marked.
        prueba::accion(menuK, s("Devolver a nuevas"))->trigger();
        QTRY_COMPARE(marcas().size(), 2);
        QCOMPARE(campo(marcas().last(), "estado"), s("nueva"));
        prueba::accion(menuK, s("📢 Llamar a Ana && Co"))->trigger();
        QCOMPARE(m_karaoke.anunciadas.size(), 1);
        QCOMPARE(m_karaoke.anunciadas.first().id, s("k"));
        prueba::accion(menuK, s("Buscar arriba"))->trigger();
        QCOMPARE(m_buscadas, QStringList{s("k")});

        // Karaoke mode off: no call.
        m_karaoke.encendido = false;
        // The row is the same object as before, so the missing entry shows that karaoke mode is
        // read when the menu is filled and not when the row is made. A new QMenu is needed because
        // llenarMenu adds to the one it gets.
        QMenu sinModo;
        k.llenarMenu(sinModo);
        QVERIFY(!prueba::textos(sinModo).join(u'|').contains(s("Llamar")));

        // The "Más" button opens the same menu under it.
        GestosFalsos gestos;
        auto p = panel();
        QVERIFY(dispuesto(*p));
        auto [l, f] = donde(*p, s("m"));
        QCOMPARE(l->fila(f).ayuda(Z::mas), s("Más"));
        pulsar(l, f, Z::mas);
        QCOMPARE(gestos.menus.size(), 1);
        QCOMPARE(gestos.menus.first().textos.first(), s("▶︎ Tocar"));
    }

    // The header: "llena" and the listeners follow the service's state; the call button and
    // "Callar" follow karaoke mode.
    void cabecera()
    {
        // Kept as one object and applied again whole after each change; inserting a key that is
        // already there replaces its value.
        QJsonObject noche = SP::noche({pide("k", "nueva", "karaoke", {{s("titulo"), s("Amapola")}, {s("nombre"), s("Ana")}})});
        pet().aplicar(noche);
        auto p = panel();
        QVERIFY(dispuesto(*p));
        QVERIFY(!p->llena()->isVisibleTo(p.get()));
        QVERIFY(!p->conectados()->isVisibleTo(p.get()));
        noche.insert(s("horario"), QJsonObject{{s("llena"), true}});
        noche.insert(s("conectados"), 3);
        pet().aplicar(noche);
        // The venue store gets its listeners from the same night that was given to the requests
        // model; nothing is set on it separately.
        QCOMPARE(m_b->venues.conectados(), 3);
        QVERIFY(p->llena()->isVisibleTo(p.get()));
        QCOMPARE(p->llena()->text(), s("llena"));
        QVERIFY(p->conectados()->isVisibleTo(p.get()));
        QCOMPARE(p->conectados()->text(), s("🟢 3 conectados"));
        QCOMPARE(p->conectados()->toolTip(), s("Personas con la página de peticiones abierta ahora"));
        // With zero listeners the label has to hide rather than read "0 conectados", and a horario
        // that says false counts as not full.
        noche.insert(s("horario"), QJsonObject{{s("llena"), false}});
        noche.insert(s("conectados"), 0);
        pet().aplicar(noche);
        QVERIFY(!p->llena()->isVisibleTo(p.get()));
        QVERIFY(!p->conectados()->isVisibleTo(p.get()));

        // Karaoke mode on, nobody waiting: the call button shows, disabled.
        m_karaoke.encendido = true;
        // The pane is already on screen and the fake's field changed silently, so this signal is
        // what makes the header look at karaoke mode again.
        Q_EMIT pet().karaokeChanged();
        QVERIFY(p->llamar()->isVisibleTo(p.get()));
        QVERIFY(!p->llamar()->isEnabled());
        QCOMPARE(p->llamar()->toolTip(), s("No hay nadie esperando"));
        QVERIFY(!p->callar()->isVisibleTo(p.get()));
        // Somebody waits: the call names them, and the press calls whoever waits then.
        m_karaoke.proximo = prueba::peticionDe(pet().lista(), s("k"));
        Q_EMIT pet().karaokeChanged();
        QVERIFY(p->llamar()->isEnabled());
        // The name was typed by the public and Qt can read a tooltip as rich text, so the expected
        // value goes through textoPlano::ayuda too.
        QCOMPARE(p->llamar()->toolTip(), textoPlano::ayuda(s("Llamar al próximo: Que pase Ana")));
        QTest::mouseClick(p->llamar(), Qt::LeftButton);
        QCOMPARE(m_karaoke.anunciadas.size(), 1);
        QCOMPARE(m_karaoke.anunciadas.first().id, s("k"));
        // "Callar" only while a call is spoken.
        m_karaoke.hablandoAhora = true;
        Q_EMIT pet().karaokeChanged();
        QVERIFY(p->callar()->isVisibleTo(p.get()));
        QCOMPARE(p->callar()->text(), s("Callar"));
        QTest::mouseClick(p->callar(), Qt::LeftButton);
        // The fake counts the press but goes on "speaking"; the test ends the call itself on the
        // next line to see the button go.
        QCOMPARE(m_karaoke.calladas, 1);
        m_karaoke.hablandoAhora = false;
        Q_EMIT pet().karaokeChanged();
        QVERIFY(!p->callar()->isVisibleTo(p.get()));
        m_karaoke.encendido = false;
        Q_EMIT pet().karaokeChanged();
        QVERIFY(!p->llamar()->isVisibleTo(p.get()));
    }

    // A double click plays a request with a track and searches for one without; the embedder's
    // search remembers the request. The drag carries the track, or nothing without one.
    void tocarBuscarArrastrar()
    {
        // With the mode on, a double click on a karaoke turn that has a track goes to the karaoke
        // fake as puestas rather than to the player.
        m_karaoke.encendido = true;
        // The two requests differ in what matters here: the karaoke one has a tema_id and so a
        // track, the song has only the typed text.
        pet().aplicar(SP::noche({pide("k", "nueva", "karaoke", {{s("titulo"), s("Amapola")}, {s("tema_id"), s("5")}}),
                                 pide("m", "nueva", "musica", {{s("cancion"), s("la de la playa")}})}));
        auto p = panel();
        QVERIFY(dispuesto(*p));
        auto [lk, fk] = donde(*p, s("k"));
        auto [lm, fm] = donde(*p, s("m"));
        QVERIFY(lk->fila(fk).tema());
        QVERIFY(!lm->fila(fm).tema());
        // Without a track: no queue button, no handle.
        QVERIFY(!lm->fila(fm).botones().contains(Z::agarradera));
        QVERIFY(lk->fila(fk).botones().contains(Z::agarradera));
        // The row's whole rectangle is used here, not a button's, because playing or searching
        // belongs to the row itself.
        QTest::mouseDClick(lk->viewport(), Qt::LeftButton, {}, lk->rectDeFila(lk->modelo()->index(fk)).center());
        QCOMPARE(m_karaoke.puestas, QStringList{s("k")});
        QTest::mouseDClick(lm->viewport(), Qt::LeftButton, {}, lm->rectDeFila(lm->modelo()->index(fm)).center());
        QCOMPARE(m_buscadas, QStringList{s("m")});

        QList<PeticionBuscada> buscadas;
        // buscarCon wraps the embedder's function in a callback that takes a request. Calling it
        // first leaves the request in buscandoPara, so the model knows whom a track found later is
        // for, and hands the embedder a PeticionBuscada.
        const auto buscar =
            PeticionesCompactas::buscarCon(pet(), [&buscadas](const PeticionBuscada& b) { buscadas << b; });
        buscar(prueba::peticionDe(pet().lista(), s("k")));
        QCOMPARE(pet().buscandoPara() ? pet().buscandoPara()->id : QString(), s("k"));
        QCOMPARE(buscadas.size(), 1);
        QCOMPARE(buscadas.first().karaoke, true);
        QCOMPARE(buscadas.first().titulo, s("Amapola"));
        QCOMPARE(buscadas.first().cancion, prueba::peticionDe(pet().lista(), s("k")).cancion);

        GestosFalsos gestos;
        // The row with a track goes first, so its drag is number 0 in the record and the other one
        // is number 1.
        for (const auto& [l, f] : {std::pair{lk, fk}, std::pair{lm, fm}}) {
            // Pressing 80 pixels left of the centre and moving 40 to the right ends 40 pixels left
            // of it. That is well past Qt's usual start distance of about 10 pixels, so the
            // movement counts as a drag.
            const QPoint c = l->rectDeFila(l->modelo()->index(f)).center() - QPoint(80, 0);
            QTest::mousePress(l->viewport(), Qt::LeftButton, {}, c);
            // The move is built by hand to state that the left button is held down, which a view
            // needs to see before it starts a drag.
            QMouseEvent mover(QEvent::MouseMove, QPointF(c + QPoint(40, 0)), QPointF(l->viewport()->mapToGlobal(c + QPoint(40, 0))),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(l->viewport(), &mover);
            QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, c + QPoint(40, 0));
        }
        QCOMPARE(gestos.arrastres.size(), 2);
        QVERIFY(!gestos.arrastres.at(0).formatos.isEmpty());
        QVERIFY(!gestos.arrastres.at(0).imagen.isNull());
        // The row without a track still goes through the drag code, but with no formats to drop
        // and no image.
        QVERIFY(gestos.arrastres.at(1).formatos.isEmpty());
        QVERIFY(gestos.arrastres.at(1).imagen.isNull());
    }

    // Pictures: empty, a busy night, karaoke mode on and off, at the column's and the side panel's
    // widths.
    void capturas()
    {
        {
            // The block destroys the empty pane before the busy night is applied, so no old pane
            // is updated behind the pictures.
            auto vacio = panel();
            QVERIFY(dispuesto(*vacio));
            prueba::captura(*vacio, s("peticionescompactas-vacio.png"));
        }
        // init hides this button; the pictures need it to show the rows with all their buttons.
        m_masCola.visible = true;
        QJsonObject noche = SP::noche(
            {pide("a", "en_cola", "musica",
                  {{s("titulo"), s("Tusa")}, {s("artista"), s("Karol G")}, {s("orden"), 1}, {s("tema_id"), s("5")}, {s("nombre"), s("Luis")}}),
             pide("b", "en_cola", "karaoke", {{s("titulo"), s("Amapola")}, {s("orden"), 2}, {s("nombre"), s("Ana")}}),
             pide("c", "nueva", "musica",
                  {{s("cancion"), s("la de la playa & el sol\nporfa")}, {s("votos"), 3}, {s("propina"), 5},
                   {s("nota"), s("cumple de Marta")},
                   {s("ath"), QJsonArray{QJsonObject{{s("id"), s("a1")}, {s("monto"), 20}, {s("ult4"), s("4321")}}}}}),
             pide("d", "nueva", "karaoke", {{s("titulo"), s("Bamboleo")}, {s("nombre"), s("Pepe")}})});
        noche.insert(s("horario"), QJsonObject{{s("llena"), true}});
        noche.insert(s("conectados"), 12);
        pet().aplicar(noche);
        // Four pictures come out of the two loops, with names such as
        // peticionescompactas-noche-karaoke-300.png. The mode is set before each pane is built, so
        // a pane is never captured halfway through a change.
        for (const bool modo : {false, true}) {
            m_karaoke.encendido = modo;
            m_karaoke.proximo = prueba::peticionDe(pet().lista(), s("b"));
            Q_EMIT pet().karaokeChanged();
            // A new pane for each width, so that each picture is of a first layout and not of a
            // resize.
            for (const int ancho : {400, 300}) {
                auto p = panel(ancho, 420);
                QVERIFY(dispuesto(*p));
                prueba::captura(*p, s("peticionescompactas-noche-%1-%2.png").arg(modo ? s("karaoke") : s("musica")).arg(ancho));
            }
        }
    }
};

// The class is declared in a .cpp, so the generated .moc has to be included after it; without that
// the meta-object code would not be linked.
VRLN_TEST_MAIN(TstPeticionesCompactas)
#include "tst_peticionescompactas.moc"
