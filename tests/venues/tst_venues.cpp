/*
 * Exercises the venue model end to end with Qt Test, mostly through data tables whose rows hold
 * both the input and the expected result. States go in through the requests model, which passes
 * them on to the venue model; actions go out as requests that the fake profile service records and
 * answers, and the tests then read the model, the recorded requests and the notes shown. The bench
 * is rebuilt for each test row, while the fake server and the shared request turns and brake live
 * on between rows. For that reason a row has to end with no request still held or running. Checks
 * that follow network traffic poll with QTRY macros, and plain comparisons mark what must already
 * hold when the call returns.
 */
#include "banco_venues.h"

#include "home/playlistsvireluna.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/notas.h"
#include "support/textos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

// Lets an optional string be a column type in the data tables; guardarRespuestas uses one to tell
// "no id" from an id.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using SP = ServicioPeticionesFalso;

// Decodes as UTF-8 because the expected texts hold accents, guillemets and emoji.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Rows write their JSON with single quotes to stay readable, and prueba::J prepares it for
// parsing. Text that does not parse gives an empty object, not an error.
QJsonObject objeto(const char* json)
{
    return QJsonDocument::fromJson(prueba::J(json)).object();
}

// init gives this route an answer; kConfig below gets none, as ajustesLocales checks that no
// request reaches it.
const QString kTracks = QStringLiteral("/wp-json/vrln/v1/vdj/tracks");
const QString kConfig = QStringLiteral("/wp-json/vrln/v1/app/peticiones/config");

// The visit count is fixed at 1, which is why the expected notes end in "· 1 visita". Client and
// ts together form the arrival's id: llegada(7, 950, "Ana") is expected back as "7-950".
QJsonObject llegada(int cliente, int ts, const char* apodo)
{
    return QJsonObject{{s("cliente"), cliente}, {s("ts"), ts}, {s("apodo"), s(apodo)}, {s("visitas"), 1}};
}

// Keeps the list's order, so comparing the result checks the order of the profiles as well as
// which ones are there.
QStringList idsDe(const QList<PerfilVenue>& perfiles)
{
    QStringList r;
    for (const PerfilVenue& p : perfiles)
        r << p.id;
    return r;
}

// Takes the id from Llegada::id(), so the comparisons also cover how that id is put together.
QStringList idsDe(const QList<Llegada>& llegadas)
{
    QStringList r;
    for (const Llegada& l : llegadas)
        r << l.id();
    return r;
}

// Narrows the notes to one kind by its leading emoji, so notes about other matters do not upset an
// exact comparison.
QStringList queEmpiezan(const QStringList& notas, const QString& inicio)
{
    QStringList r;
    for (const QString& n : notas) {
        if (n.startsWith(inicio))
            r << n;
    }
    return r;
}

// A venue with a filler and a karaoke switch in its request settings.
QJsonObject venue(const QString& id, const QString& nombre, const QJsonObject& relleno, bool karaoke,
                  const QString& logo = {})
{
    // The switch travels as the number 1 or 0, not as a JSON boolean.
    QJsonObject config{{s("karaoke"), karaoke ? 1 : 0}};
    // Without a filler the key is left out altogether, so the venue says nothing about filler
    // instead of sending an empty one.
    if (!relleno.isEmpty())
        config.insert(s("relleno"), relleno);
    return QJsonObject{{s("id"), id}, {s("venue"), true}, {s("nombre"), nombre}, {s("logo"), logo},
                       {s("usar_logo"), 1}, {s("config"), config}};
}

} // namespace

// The venue model over the real requests model and karaoke mode, against the fake service: what
// the states bring, the logo for the projector, the active venue's settings handed to karaoke mode,
// the actions on a profile and their refusals, the save, and the return to the start at sign-out.
class TstVenues : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Built by init in one go and dropped by cleanup in the reverse of this order, the bench
    // first. The accessors below dereference m_b, so they work only between those two calls.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;

    Venues& venues() { return m_b->venues; }
    Peticiones& pet() { return m_b->pet(); }
    QString url(const char* ruta) { return m_servicio.url(s(ruta)).toString(); }

    // The state of the fake service, applied as a poll's answer would be.
    void aplicar(const QJsonObject& cambios)
    {
        // The changes are merged into the fake's stored state first, so that what it holds agrees
        // with what the model is given. The model then receives just the changed keys, which is
        // how a test sends a state without profiles or without arrivals.
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            m_web->estado.insert(it.key(), it.value());
        pet().aplicar(cambios);
    }

    // Two venues, A active.
    void dosVenues()
    {
        // Order matters to the callers: pausarYBorrar reads B as perfiles().at(1). Neither venue
        // has a logo or a filler, so these tests cause no logo download.
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{venue(s("A"), s("Bar A"), {}, true), venue(s("B"), s("Bar B"), {}, true)}},
                            {s("perfil"), s("A")}});
    }

private Q_SLOTS:
    // The server starts once for the whole run; init then runs before each data row and gives it a
    // fresh home, fakes and bench.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        // One track with an id and a title, so that whatever asks for a list of tracks gets one
        // that is not empty.
        m_servicio.ruta(s("GET"), kTracks,
                        RespuestaFalsa::json({{s("tracks"), QJsonArray{QJsonObject{{s("id"), s("a")}, {s("title"), s("A")}}}}}));
    }
    void cleanup()
    {
        // Held answers go out first; their requests could not finish otherwise, and the wait on
        // the next line would run out.
        m_servicio.soltarRetenidas();
        // Four free turns mean that no request still holds one. The turns are shared by the whole
        // process, so one left taken would carry over into the next row.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // --- What a state brings ----------------------------------------------------------------------

    void estados_data()
    {
        // The states are applied in order and the remaining columns describe the model after the
        // last one. "yo" is the active id and 0 the connected count when no state has set them.
        QTest::addColumn<QList<QJsonObject>>("estados");
        QTest::addColumn<QStringList>("perfiles");
        QTest::addColumn<QString>("activo");
        QTest::addColumn<qint64>("conectados");
        QTest::addColumn<QStringList>("llegadas");
        QTest::addColumn<QStringList>("anunciadas");
        const QJsonArray ab{venue(s("A"), s("Bar A"), {}, true), venue(s("B"), s("Bar B"), {}, true)};
        const QJsonObject ana = llegada(7, 950, "Ana");
        const QJsonObject beto = llegada(8, 960, "Beto");
        const QJsonObject cira = llegada(9, 970, "Cira");
        // An empty list is a real answer and clears the profiles, but the active id is a separate
        // key and stays "A", so actual() has no value here.
        QTest::newRow("lista vacía la vacía")
            << QList<QJsonObject>{{{s("perfiles"), ab}, {s("perfil"), s("A")}}, {{s("perfiles"), QJsonArray{}}}}
            << QStringList{} << s("A") << qint64(0) << QStringList{} << QStringList{};
        // A missing key means "unchanged": the two profiles stay while the count moves to 3.
        QTest::newRow("sin perfiles se queda")
            << QList<QJsonObject>{{{s("perfiles"), ab}, {s("perfil"), s("B")}}, {{s("conectados"), 3}}}
            << prueba::textos({"A", "B"}) << s("B") << qint64(3) << QStringList{} << QStringList{};
        // One bad element refuses the whole list. C is well formed, yet it is not taken, and A and
        // B remain.
        QTest::newRow("perfiles con algo que no es objeto")
            << QList<QJsonObject>{{{s("perfiles"), ab}}, {{s("perfiles"), QJsonArray{venue(s("C"), s("C"), {}, true), 1}}}}
            << prueba::textos({"A", "B"}) << s("yo") << qint64(0) << QStringList{} << QStringList{};
        // An id of the wrong type is ignored, not turned into "5".
        QTest::newRow("perfil numérico")
            << QList<QJsonObject>{{{s("perfil"), s("A")}}, {{s("perfil"), 5}}} << QStringList{} << s("A") << qint64(0)
            << QStringList{} << QStringList{};
        // The text "12" is read as 12. The second state lacks the key and the third holds "x",
        // which is no number, so 12 survives both.
        QTest::newRow("conectados en texto, luego faltan")
            << QList<QJsonObject>{{{s("conectados"), s("12")}}, {{s("perfil"), s("A")}}, {{s("conectados"), s("x")}}}
            << QStringList{} << s("A") << qint64(12) << QStringList{} << QStringList{};
        // Those already there when the first list arrives are taken in silently; that list is what
        // later ones are compared with.
        QTest::newRow("la primera lista no anuncia")
            << QList<QJsonObject>{{{s("llegadas"), QJsonArray{ana, beto}}}} << QStringList{} << s("yo") << qint64(0)
            << prueba::textos({"7-950", "8-960"}) << QStringList{};
        // Beto and Cira are both new against the list with Ana alone, but only the first new one
        // in the service's order gets a note. The order 8, 7, 9 is kept as sent.
        QTest::newRow("dos nuevas, una nota")
            << QList<QJsonObject>{{{s("llegadas"), QJsonArray{ana}}}, {{s("llegadas"), QJsonArray{beto, ana, cira}}}}
            << QStringList{} << s("yo") << qint64(0) << prueba::textos({"8-960", "7-950", "9-970"})
            << prueba::textos({"👋 Llegó Beto · 1 visita"});
        // A list is compared with the one before it, not with everyone seen so far. The empty list
        // drops Ana, so the third state announces her even though her id is the same "7-950".
        QTest::newRow("se va y vuelve: otra vez")
            << QList<QJsonObject>{{{s("llegadas"), QJsonArray{ana}}}, {{s("llegadas"), QJsonArray{}}},
                                  {{s("llegadas"), QJsonArray{ana}}}}
            << QStringList{} << s("yo") << qint64(0) << prueba::textos({"7-950"})
            << prueba::textos({"👋 Llegó Ana · 1 visita"});
        // As with the profiles, the whole list is refused: Beto is neither stored nor announced.
        QTest::newRow("llegadas con algo que no es objeto")
            << QList<QJsonObject>{{{s("llegadas"), QJsonArray{ana}}}, {{s("llegadas"), QJsonArray{beto, 3}}}}
            << QStringList{} << s("yo") << qint64(0) << prueba::textos({"7-950"}) << QStringList{};
        // The counterpart of the row where she leaves: a state without the key is not an empty
        // list, so Ana is still known and her second appearance gives no note.
        QTest::newRow("sin llegadas se quedan")
            << QList<QJsonObject>{{{s("llegadas"), QJsonArray{ana}}}, {{s("conectados"), 2}}, {{s("llegadas"), QJsonArray{ana}}}}
            << QStringList{} << s("yo") << qint64(2) << prueba::textos({"7-950"}) << QStringList{};
    }
    void estados()
    {
        QFETCH(QList<QJsonObject>, estados);
        // Has to exist before the first state is applied, since it gathers the notes as they are
        // shown.
        NotasVistas notas(m_b->avisos());
        // Through the requests model, which hands each state here first.
        for (const QJsonObject& e : estados)
            pet().aplicar(e);
        QTEST(idsDe(venues().perfiles()), "perfiles");
        QTEST(venues().activo(), "activo");
        QTEST(venues().conectados(), "conectados");
        QTEST(idsDe(venues().llegadas()), "llegadas");
        QTEST(queEmpiezan(notas.notas, s("👋")), "anunciadas");
        // There is a current profile exactly when the active id is in the list. With "B" active
        // among A and B there is one; with "yo" and no profiles there is none.
        QCOMPARE(venues().actual().has_value(), idsDe(venues().perfiles()).contains(venues().activo()));
    }

    // --- The active venue's settings in karaoke mode ------------------------------------------------

    void ajustesLocales_data()
    {
        // The first two columns set up karaoke mode, activos is the sequence of active ids to go
        // through, and the other three are what must be left at the end.
        QTest::addColumn<bool>("conRelleno");
        QTest::addColumn<bool>("karaokeAntes");
        QTest::addColumn<QStringList>("activos");
        QTest::addColumn<QString>("relleno");
        QTest::addColumn<bool>("karaoke");
        QTest::addColumn<QStringList>("notas");
        // Venue B names its playlist by id alone, so the title expected as the filler's name has
        // to come from the built-in list.
        const QString casa = playlistsVireluna().constFirst().titulo;
        // The first venue to become known is not a change: there is no note, and karaoke stays off
        // although A's switch is on. The filler is still set, because there was none.
        QTest::newRow("primera: carpeta puesta, nada más") << false << false << prueba::textos({"A"}) << s("Salsa") << false
                                                          << QStringList{};
        // With a filler already in place, the first venue leaves that alone too: "Antes" stays and
        // Salsa is not loaded.
        QTest::newRow("primera con relleno: nada") << true << false << prueba::textos({"A"}) << s("Antes") << false
                                                   << QStringList{};
        // A real change applies everything: karaoke was on and goes off with B's switch, the house
        // playlist replaces A's folder, and a note is shown.
        QTest::newRow("cambio a playlist de la casa")
            << false << true << prueba::textos({"A", "B"}) << casa << false
            << prueba::textos({"📍 Ahora estás en «Bar B»: su configuración de peticiones y su QR ya mandan."});
        // The parts of a change are independent. C's playlist id matches nothing, so the filler
        // stays "Antes", but karaoke still goes off and the note still appears.
        QTest::newRow("playlist que no existe: relleno igual")
            << true << true << prueba::textos({"A", "C"}) << s("Antes") << false
            << prueba::textos({"📍 Ahora estás en «Bar C»: su configuración de peticiones y su QR ya mandan."});
        QTest::newRow("el mismo otra vez: nada") << false << true << prueba::textos({"A", "A"}) << s("Salsa") << true
                                                 << QStringList{};
        // D is the profile with venue set to false. The note calls it "Yo como DJ" whatever its
        // own name says, and since it has no filler, "Antes" stays while its switch turns karaoke
        // on.
        QTest::newRow("el DJ mismo")
            << true << false << prueba::textos({"A", "D"}) << s("Antes") << true
            << prueba::textos({"📍 Ahora estás en «Yo como DJ»: su configuración de peticiones y su QR ya mandan."});
        // X has no profile, so it brings no settings and no note, but it does count as the venue
        // before. A is therefore a change and not a first venue: Salsa replaces "Antes" and
        // karaoke goes on.
        QTest::newRow("uno que no está, luego A")
            << true << false << prueba::textos({"X", "A"}) << s("Salsa") << true
            << prueba::textos({"📍 Ahora estás en «Bar A»: su configuración de peticiones y su QR ya mandan."});
    }
    void ajustesLocales()
    {
        QFETCH(bool, conRelleno);
        QFETCH(bool, karaokeAntes);
        QFETCH(QStringList, activos);
        QFETCH(QString, relleno);
        QFETCH(bool, karaoke);
        QFETCH(QStringList, notas);
        ModoKaraoke& modo = m_b->modo();
        if (conRelleno)
            modo.setRelleno(ModoKaraoke::Relleno{s("Antes"), QList<Tema>{prueba::temaKaraoke(s("x"), false)}});
        modo.setActivo(karaokeAntes);
        prueba::asentarKaraoke();
        // Comes after the set-up has settled, so that a request caused by setting karaoke mode up
        // is not counted in the check on kConfig at the end.
        m_servicio.olvidarRecibidas();
        const bool configAntes = pet().config().karaoke;
        NotasVistas vistas(m_b->avisos());
        QJsonObject yo = venue(s("D"), s("Dj"), {}, true);
        yo.insert(s("venue"), false);
        const QJsonArray perfiles{
            venue(s("A"), s("Bar A"), QJsonObject{{s("tipo"), s("carpeta")}, {s("id"), s("@crate:1")}, {s("nombre"), s("Salsa")}}, true),
            venue(s("B"), s("Bar B"), QJsonObject{{s("tipo"), s("vireluna")}, {s("id"), playlistsVireluna().constFirst().id}}, false),
            venue(s("C"), s("Bar C"), QJsonObject{{s("tipo"), s("vireluna")}, {s("id"), s("no-existe")}}, false),
            yo};
        // Each venue settles before the next is applied, so that the steps are seen as separate
        // changes.
        for (const QString& a : activos) {
            aplicar(QJsonObject{{s("perfiles"), perfiles}, {s("perfil"), a}});
            prueba::asentarKaraoke();
        }
        // Polled because the filler may arrive after a request. An empty name stands for having no
        // filler.
        QTRY_COMPARE(modo.relleno() ? modo.relleno()->nombre : QString(), relleno);
        QCOMPARE(modo.activo(), karaoke);
        QCOMPARE(queEmpiezan(vistas.notas, s("📍")), notas);
        // The venue's switch is the service's already: nothing goes back, and the requests model
        // still has its own settings.
        QVERIFY(m_servicio.recibidasEn(kConfig).isEmpty());
        QCOMPARE(pet().config().karaoke, configAntes);
    }

    // --- The projector's logo ---------------------------------------------------------------------

    void logo()
    {
        // Both sides exceed 1024, so a picture that had been scaled down could not have the
        // expected size.
        const QByteArray grande = prueba::png(1500, 1100);
        m_servicio.ruta(s("GET"), s("/logo-a.png"), RespuestaFalsa::crudo(grande));
        QJsonObject a = venue(s("A"), s("Bar A"), {}, true, url("/logo-a.png"));
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{a}}, {s("perfil"), s("A")}});
        QCOMPARE(venues().logoURL(), url("/logo-a.png"));
        // At full size, past the shared loader's 1024 pixels.
        QTRY_COMPARE(venues().logoPantalla().size(), QSize(1500, 1100));
        // The address comes from a profile and can point to any host, so the request must be a
        // bare GET without the member's authorization header or extra query parameters.
        const PeticionRecibida pedida = m_servicio.ultima(s("/logo-a.png"));
        QCOMPARE(pedida.metodo, s("GET"));
        QVERIFY(pedida.consulta.isEmpty());
        QVERIFY(!pedida.cabeceras.contains("authorization"));

        // The same address again fetches nothing.
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{a}}});
        // Switched off: gone at once; on again: fetched again.
        a.insert(s("usar_logo"), 0);
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{a}}});
        // Not polled: the picture has to be gone by the time the state has been applied.
        QVERIFY(venues().logoPantalla().isNull());
        a.insert(s("usar_logo"), 1);
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{a}}});
        QTRY_VERIFY(!venues().logoPantalla().isNull());
        // One download for the first state and one for switching back on. The repeated state and
        // the one that switched the logo off add none.
        QCOMPARE(m_servicio.recibidasEn(s("/logo-a.png")).size(), 2);
    }

    // Whatever order two downloads end in, the one for the address asked last is the one shown.
    void logoTardioSeDescarta_data()
    {
        // Tells whether the second answer is held as well. If false, the second picture is shown
        // first and the old one lands on top of it; if true, the old one ends first, when its
        // address is no longer the wanted one.
        QTest::addColumn<bool>("ambos");
        QTest::newRow("el primero acaba último") << false;
        QTest::newRow("el primero acaba antes, ya tarde") << true;
    }
    void logoTardioSeDescarta()
    {
        QFETCH(bool, ambos);
        RespuestaFalsa uno = RespuestaFalsa::crudo(prueba::png(10, 10, Qt::red));
        RespuestaFalsa dos = RespuestaFalsa::crudo(prueba::png(20, 20, Qt::blue));
        uno.retener = true;
        dos.retener = ambos;
        m_servicio.ruta(s("GET"), s("/uno.png"), uno);
        m_servicio.ruta(s("GET"), s("/dos.png"), dos);
        // Records the size at each change, so that the 10 x 10 picture is caught even if it is
        // shown for a moment and then replaced.
        QList<QSize> vistas;
        connect(&venues(), &Venues::logoPantallaChanged, this, [&] { vistas << venues().logoPantalla().size(); });
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{venue(s("A"), s("A"), {}, true, url("/uno.png"))}}, {s("perfil"), s("A")}});
        // The first request must have reached the server before the address changes; otherwise
        // there might be no late answer to discard.
        QTRY_COMPARE(m_servicio.recibidasEn(s("/uno.png")).size(), 1);
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{venue(s("A"), s("A"), {}, true, url("/dos.png"))}}});
        QTRY_COMPARE(m_servicio.recibidasEn(s("/dos.png")).size(), 1);
        // Makes sure that the answers meant to be late really are being held before they are
        // released.
        QTRY_COMPARE(m_servicio.retenidas(), ambos ? 2 : 1);
        if (!ambos)
            QTRY_COMPARE(venues().logoPantalla().size(), QSize(20, 20));
        // Oldest first: the first address's picture lands after the second was asked for.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(venues().logoPantalla().size(), QSize(20, 20));
        // Both downloads have given back their turns here. The short wait after it leaves time for
        // a late picture to be shown, which the following checks would then catch.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTest::qWait(50);
        QTRY_COMPARE(venues().logoPantalla().size(), QSize(20, 20));
        QVERIFY(!vistas.contains(QSize(10, 10)));
        // The lambda refers to the local list, so the connection must not outlive this function.
        disconnect(&venues(), nullptr, this, nullptr);
    }

    // Only the web's addresses are fetched: through Qt a "file:" address would read this computer.
    void logoSoloDeLaWeb_data()
    {
        // "%1" is replaced by the path of a picture on disk; rows without it are used as they
        // stand.
        QTest::addColumn<QString>("direccion");
        QTest::newRow("archivo") << s("file://%1");
        QTest::newRow("ftp") << s("ftp://127.0.0.1/logo.png");
        QTest::newRow("sin esquema") << s("%1");
        QTest::newRow("no es dirección") << s("http://");
    }
    void logoSoloDeLaWeb()
    {
        QFETCH(QString, direccion);
        // The file exists and is a valid PNG, so if no picture appears it is because the address
        // was turned down and not because reading it failed.
        const QString ruta = m_hogar->en(s("logo.png"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(prueba::png(30, 30));
        f.close();
        direccion.replace(s("%1"), ruta);
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{venue(s("A"), s("A"), {}, true, direccion)}}, {s("perfil"), s("A")}});
        // The address is kept as given; what is refused is loading it.
        QCOMPARE(venues().logoURL(), direccion);
        // A fixed wait, since there is no event to wait for when nothing should happen.
        QTest::qWait(200);
        QVERIFY(venues().logoPantalla().isNull());
    }

    // Another venue's logo never stays on the projector; a failed refresh within one venue keeps
    // the picture there was.
    void logoAlCambiarDeVenue()
    {
        m_servicio.ruta(s("GET"), s("/a.png"), RespuestaFalsa::crudo(prueba::png(40, 40)));
        // Answered without an HTTP error but with bytes that are not a picture, so the failure
        // comes in decoding.
        m_servicio.ruta(s("GET"), s("/roto.png"), RespuestaFalsa::crudo("no es una imagen"));
        QJsonObject a = venue(s("A"), s("A"), {}, true, url("/a.png"));
        const QJsonObject b = venue(s("B"), s("B"), {}, true, url("/roto.png"));
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{a, b}}, {s("perfil"), s("A")}});
        QTRY_VERIFY(!venues().logoPantalla().isNull());
        // Within A, a new address that fails keeps the picture.
        a.insert(s("logo"), url("/roto.png"));
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{a, b}}});
        // The request has arrived and then the turn is free again, so the next check looks at the
        // picture after the failure and not before it.
        QTRY_COMPARE(m_servicio.recibidasEn(s("/roto.png")).size(), 1);
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTRY_VERIFY(!venues().logoPantalla().isNull());
        // Back to A's picture, then over to B, whose logo fails: nothing of A stays, at once.
        a.insert(s("logo"), url("/a.png"));
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{a, b}}});
        // Returning to the earlier address downloads it again, hence two requests in total.
        QTRY_COMPARE(m_servicio.recibidasEn(s("/a.png")).size(), 2);
        // Only the active id is sent; B's profile and logo address come from the list the model
        // already holds. The check that follows does not wait, so A's picture must go before B's
        // download has ended.
        aplicar(QJsonObject{{s("perfil"), s("B")}});
        QVERIFY(venues().logoPantalla().isNull());
    }

    // --- Actions ------------------------------------------------------------------------------------

    void activar()
    {
        // activar is a task whose result says whether the venue changed. terminar hands it back in
        // an optional, so the comparison with optional(false) also fails if there is no result at
        // all.
        dosVenues();
        NotasVistas notas(m_b->avisos());
        m_servicio.olvidarRecibidas();
        // The active one: nothing is sent.
        QCOMPARE(prueba::terminar(venues().activar(s("A"))), std::optional<bool>(false));
        QVERIFY(!venues().cambiando());
        QVERIFY(m_perfiles->acciones(s("activar")).isEmpty());

        // Holding the answer opens a window in which the state between asking and being answered
        // can be checked.
        m_perfiles->retener = true;
        QSignalSpy cambiando(&venues(), &Venues::cambiandoChanged);
        auto tarea = venues().activar(s("B"));
        // True as soon as the call returns, before the server has seen the request.
        QVERIFY(venues().cambiando());
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // Until the service answers, A stays the active one.
        QCOMPARE(venues().activo(), s("A"));
        QCOMPARE(m_perfiles->acciones(s("activar")).constFirst().formulario,
                 (QList<QPair<QString, QString>>{{s("perfil"), s("B")}}));
        m_servicio.soltarRetenidas();
        QCOMPARE(prueba::terminar(std::move(tarea)), std::optional<bool>(true));
        QVERIFY(!venues().cambiando());
        // One signal for going on and one for going off. The refused call for A came before the
        // spy was set and is covered by the check on the recorded actions.
        QCOMPARE(cambiando.count(), 2);
        QCOMPARE(venues().activo(), s("B"));
        QCOMPARE(notas.notas.constLast(), s("📍 Ahora estás en «Bar B»: su configuración de peticiones y su QR ya mandan."));
    }

    // Each step checks three things: the exact form sent, the model straight after the task ends,
    // with no further state applied by the test, and the note shown. The pause flag travels as "1"
    // or "0".
    void pausarYBorrar()
    {
        dosVenues();
        NotasVistas notas(m_b->avisos());
        QCOMPARE(prueba::terminar(venues().pausar(s("B"), true)), std::optional<bool>(true));
        QCOMPARE(m_perfiles->acciones(s("pausar")).constLast().formulario,
                 (QList<QPair<QString, QString>>{{s("perfil"), s("B")}, {s("pausado"), s("1")}}));
        QVERIFY(venues().perfiles().at(1).pausado);
        QCOMPARE(notas.notas.constLast(), s("⏸ Venue en pausa: su QR dice «Este lugar está en pausa»."));
        QCOMPARE(prueba::terminar(venues().pausar(s("B"), false)), std::optional<bool>(true));
        QCOMPARE(m_perfiles->acciones(s("pausar")).constLast().campo(s("pausado")), s("0"));
        QVERIFY(!venues().perfiles().at(1).pausado);
        QCOMPARE(notas.notas.constLast(), s("▶︎ Venue reactivado: su QR vuelve a recibir cuando lo actives."));
        QCOMPARE(prueba::terminar(venues().borrar(s("B"))), std::optional<bool>(true));
        QCOMPARE(m_perfiles->acciones(s("borrar")).constLast().formulario,
                 (QList<QPair<QString, QString>>{{s("perfil"), s("B")}}));
        QCOMPARE(idsDe(venues().perfiles()), QStringList{s("A")});
        QCOMPARE(notas.notas.constLast(), s("Venue borrado: su QR ya no existe."));
        // Successes go to notas and refusals to avisos, so none of these steps may leave anything
        // in the latter.
        QVERIFY(notas.avisos.isEmpty());
    }

    void rechazos_data()
    {
        // Code 0 stands for no connection. A message in the answer's body wins over the fixed
        // text; without one, pausing names the code and the other two actions do not.
        QTest::addColumn<QString>("accion");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("aviso");
        const QByteArray vacio("{}");
        const QByteArray mensaje(R"({"message":"Ese venue no es tuyo."})");
        QTest::newRow("activar 500") << s("activar") << 500 << vacio << s("No se pudo cambiar de venue.");
        QTest::newRow("activar sin red") << s("activar") << 0 << vacio << s("No se pudo cambiar de venue.");
        QTest::newRow("activar con mensaje") << s("activar") << 403 << mensaje << s("Ese venue no es tuyo.");
        QTest::newRow("pausar 500") << s("pausar") << 500 << vacio << s("No se pudo (código 500).");
        QTest::newRow("pausar sin red") << s("pausar") << 0 << vacio << s("No se pudo (código 0).");
        QTest::newRow("pausar con mensaje") << s("pausar") << 409 << mensaje << s("Ese venue no es tuyo.");
        QTest::newRow("borrar 500") << s("borrar") << 500 << vacio << s("No se pudo borrar.");
        QTest::newRow("borrar 429 con mensaje") << s("borrar") << 429 << mensaje << s("Ese venue no es tuyo.");
        // A body that is not JSON counts as having no message, so the fixed text is shown and not
        // the page.
        QTest::newRow("borrar sin json") << s("borrar") << 502 << QByteArray("<html>") << s("No se pudo borrar.");
    }
    void rechazos()
    {
        QFETCH(QString, accion);
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, aviso);
        dosVenues();
        NotasVistas notas(m_b->avisos());
        m_perfiles->codigoDe.insert(accion, codigo);
        m_perfiles->cuerpoDe.insert(accion, cuerpo);
        // A copy of the whole list, so the later comparison catches a pause or a deletion applied
        // before the service agreed to it.
        const QList<PerfilVenue> antes = venues().perfiles();
        auto tarea = accion == u"activar" ? venues().activar(s("B"))
                     : accion == u"pausar" ? venues().pausar(s("B"), true)
                                           : venues().borrar(s("B"));
        // The editor is told it was refused.
        QCOMPARE(prueba::terminar(std::move(tarea)), std::optional<bool>(false));
        QCOMPARE(notas.avisos, QStringList{aviso});
        QVERIFY(notas.notas.isEmpty());
        QCOMPARE(venues().perfiles(), antes);
        QCOMPARE(venues().activo(), s("A"));
        QVERIFY(!venues().cambiando());
        // The brake is shared by the whole process, so whatever a row such as the 429 one leaves
        // in it is cleared before the next starts.
        FrenoServidor::shared().reiniciar();
    }

    void guardar_data()
    {
        // The rows fix the order of precedence for what is sent: the profile's data first, extra
        // over it, and the request settings, when given, over both.
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("conConfig");
        QTest::addColumn<QByteArray>("enviados");
        // Must hold the same values as the settings built in guardar(), because the expected JSON
        // of the last row is made from it.
        ConfigPeticiones c;
        c.karaoke = false;
        c.bienvenida = s("Hola");
        const QByteArray deConfig = c.json().toUtf8();
        QTest::newRow("extra pisa los datos") << QByteArray("{'nombre':'A','logo':'x'}") << QByteArray("{'logo':'y','paso':2}")
                                              << false << QByteArray("{'nombre':'A','logo':'y','paso':2}");
        QTest::newRow("sin config se queda la de extra")
            << QByteArray("{'nombre':'A'}") << QByteArray("{'config':{'karaoke':0}}") << false
            << QByteArray("{'nombre':'A','config':{'karaoke':0}}");
        QTest::newRow("sin config se queda la de datos")
            << QByteArray("{'nombre':'A','config':{'musica':1}}") << QByteArray("{}") << false
            << QByteArray("{'nombre':'A','config':{'musica':1}}");
        // The settings' own JSON uses double quotes, so after it is spliced in they are turned
        // into single ones and the row reads like the others for objeto(). That works because no
        // value in it has an apostrophe.
        QByteArray conConfig("{'nombre':'A','config':");
        conConfig += deConfig;
        conConfig += '}';
        conConfig.replace('"', '\'');
        // Both the data and extra bring a config, {'musica':1} and 5. Neither survives: the
        // settings object replaces the key whole, without merging, so musica appears only if those
        // settings write it.
        QTest::newRow("config reemplaza") << QByteArray("{'nombre':'A','config':{'musica':1}}") << QByteArray("{'config':5}")
                                          << true << conConfig;
    }
    void guardar()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QByteArray, extra);
        QFETCH(bool, conConfig);
        QFETCH(QByteArray, enviados);
        dosVenues();
        // The service can save and still have something to say, so the result has to carry the id
        // and the message together.
        m_perfiles->errores = QJsonArray{s("Falta el teléfono.")};
        std::optional<ConfigPeticiones> config;
        if (conConfig) {
            config = ConfigPeticiones();
            config->karaoke = false;
            config->bienvenida = s("Hola");
        }
        auto tarea = venues().guardar(s("nuevo"), objeto(datos.constData()), config, objeto(extra.constData()));
        const auto r = prueba::terminar(std::move(tarea));
        QVERIFY(r);
        // The profile was sent as "nuevo" and the fake saved it as "v1"; the id returned is the
        // service's.
        QCOMPARE(r->id, std::optional<QString>(s("v1")));
        QCOMPARE(r->mensajes, QStringList{s("Falta el teléfono.")});
        const PeticionRecibida p = m_perfiles->acciones(s("guardar")).constLast();
        QCOMPARE(p.campo(s("perfil")), s("nuevo"));
        // Compared as parsed objects, since the order of the keys in the text is of no importance.
        QCOMPARE(QJsonDocument::fromJson(p.campo(s("datos")).toUtf8()).object(), objeto(enviados.constData()));
        // The model holds the answer by the time the caller resumes.
        QCOMPARE(idsDe(venues().perfiles()), prueba::textos({"A", "B", "v1"}));
    }

    void guardarRespuestas_data()
    {
        // A save gives back a result even when it fails: the id is then empty and mensajes holds
        // the reason.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<std::optional<QString>>("id");
        QTest::addColumn<QStringList>("mensajes");
        // A 200 alone does not mean saved. Without "guardado" there is no id, although the answer
        // names a profile in "perfil".
        QTest::newRow("200 sin guardado") << 200 << QByteArray(R"({"perfil":"A","errores":["Uno","Dos"]})")
                                          << std::optional<QString>() << prueba::textos({"Uno", "Dos"});
        // A list of errors with something other than text is dropped whole, "Uno" included, but
        // the id is still taken.
        QTest::newRow("200 con errores que no son textos") << 200 << QByteArray(R"({"perfil":"A","guardado":"A","errores":["Uno",2]})")
                                                           << std::optional<QString>(s("A")) << QStringList{};
        QTest::newRow("500") << 500 << QByteArray("{}") << std::optional<QString>()
                             << prueba::textos({"No se pudo guardar (código 500)."});
        QTest::newRow("con mensaje") << 400 << QByteArray(R"({"message":"Nombre repetido."})") << std::optional<QString>()
                                     << prueba::textos({"Nombre repetido."});
        QTest::newRow("sin red") << 0 << QByteArray("{}") << std::optional<QString>()
                                 << prueba::textos({"No se pudo guardar (código 0)."});
    }
    void guardarRespuestas()
    {
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        dosVenues();
        m_perfiles->codigoDe.insert(s("guardar"), codigo);
        m_perfiles->cuerpoDe.insert(s("guardar"), cuerpo);
        const auto r = prueba::terminar(venues().guardar(s("A"), PerfilVenue().datos(), std::nullopt));
        // Guards the dereferences below: it checks that the task gave a result, not that the save
        // went well.
        QVERIFY(r);
        QTEST(r->id, "id");
        QTEST(r->mensajes, "mensajes");
    }

    // A number JSON cannot hold: nothing is sent.
    void guardarNoPreparado_data()
    {
        // JSON has no way to write either value, and Qt would put null in its place, so the save
        // has to stop before the data becomes text.
        QTest::addColumn<double>("numero");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity();
    }
    void guardarNoPreparado()
    {
        QFETCH(double, numero);
        // The number sits inside an object inside an array, so looking only at the top level of
        // extra would not find it.
        QJsonObject extra{{s("lista"), QJsonArray{1, QJsonObject{{s("precio"), numero}}}}};
        const auto r = prueba::terminar(venues().guardar(s("A"), PerfilVenue().datos(), std::nullopt, extra));
        QVERIFY(r);
        QVERIFY(!r->id);
        QCOMPARE(r->mensajes, QStringList{s("No se pudo preparar.")});
        // Leaves time for a request to arrive before checking that none did.
        QTest::qWait(50);
        QVERIFY(m_perfiles->acciones(s("guardar")).isEmpty());
    }

    // --- Sign-out -----------------------------------------------------------------------------------

    // The next member sees nothing of the last one, and their first state is a first state.
    void alSalirVuelveAlPrincipio()
    {
        m_servicio.ruta(s("GET"), s("/a.png"), RespuestaFalsa::crudo(prueba::png(40, 40)));
        // Sets each value that the checks after sign-out expect to be back at its start, so that
        // none of them passes merely because it was never changed.
        aplicar(QJsonObject{{s("perfiles"), QJsonArray{venue(s("A"), s("Bar A"), {}, false, url("/a.png"))}},
                            {s("perfil"), s("A")}, {s("conectados"), 4}, {s("llegadas"), QJsonArray{llegada(1, 2, "Ana")}}});
        QTRY_VERIFY(!venues().logoPantalla().isNull());
        QVERIFY(venues().perfilConocido());
        m_b->k.b.cuenta.salir();
        QTRY_VERIFY(!m_b->k.b.cuenta.dentro());
        QVERIFY(venues().perfiles().isEmpty());
        QCOMPARE(venues().activo(), s("yo"));
        QCOMPARE(venues().conectados(), qint64(0));
        QVERIFY(venues().llegadas().isEmpty());
        QVERIFY(venues().logoPantalla().isNull());
        QVERIFY(venues().logoURL().isEmpty());
        // These two flags are what make the next list of arrivals and the next active venue count
        // as the first ones. Left set, Beto would be announced and Z would be taken for a change
        // of venue.
        QVERIFY(!venues().llegadasVistas());
        QVERIFY(!venues().perfilConocido());

        // The next member's first state: their arrivals are not announced, their venue is no change.
        NotasVistas notas(m_b->avisos());
        // Karaoke is on and Z's switch is off, so if Z were treated as a change, karaoke mode
        // would go off and the last check would fail.
        m_b->modo().setActivo(true);
        // Given straight to the venue model, without passing through the requests model as in the
        // other tests.
        m_b->venues.aplicar(QJsonObject{{s("perfiles"), QJsonArray{venue(s("Z"), s("Bar Z"), {}, false)}},
                                        {s("perfil"), s("Z")}, {s("llegadas"), QJsonArray{llegada(5, 6, "Beto")}}});
        QVERIFY(notas.notas.isEmpty());
        QVERIFY(m_b->modo().activo());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// for its meta-object to be compiled.
VRLN_TEST_MAIN(TstVenues)
#include "tst_venues.moc"
