/*
 * Drives the dialog through its real widgets and checks the requests that reach a local HTTP
 * service, the calls made to an engine process and the rows built from both answers. init() fills
 * the model with a music request "m" and a karaoke request "k" and leaves both sources answering
 * with no tracks. A test therefore sets its own answers first, then opens the sheet, because
 * show() starts a search at once. From there it waits on buscando(), which stays true until both
 * sources are done. cleanup() frees held replies and waits for the server slots before it takes
 * the bench apart.
 */
#include "app/red.h"
#include "app/servicio.h"
#include "banco_peticiones.h"
#include "catalogue/cancionesmusica.h"
#include "requests/vistas/vistabuscarpeticion.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/plazos.h"
#include "support/servicio_peticiones.h"
#include "support/temas.h"
#include "tracks/listatemas.h"
#include "ui/instalar.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

using SP = ServicioPeticionesFalso;

// Used both to register the route and to count what arrived there, so alPool() sees exactly the
// requests that the handler in init() answered.
const QString kPool = QStringLiteral("/wp-json/vrln/v1/vdj/tracks");

// Decodes as UTF-8 because the texts compared here hold accents, curly quotes and emoji.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// A pool track record of "/vdj/tracks".
QJsonObject delPool(const char* id, const char* titulo, const char* genero = "Salsa")
{
    // Title and genre are what the filters look at: in musica() "p1" and "p2" share a title, and
    // only the genre "Karaoke" drops "p2".
    return QJsonObject{{s("id"), s(id)}, {s("title"), s(titulo)}, {s("artist"), s("Ana")}, {s("genre"), s(genero)}};
}

// An engine result, which carries no genre. `video` decides where it counts in the subtitle (false
// for Fonarium, true for Cinarium) and whether a karaoke search keeps it at all.
QJsonObject delMotor(const char* id, const char* titulo, bool video)
{
    return QJsonObject{{s("id"), s(id)}, {s("title"), s(titulo)}, {s("artist"), s("Ana")}, {s("isVideo"), video}};
}

// The engine's answer is printed text, so the object is serialised to a compact string. An empty
// array gives a successful answer with no tracks, which differs from a failed run.
QString salida(const QJsonArray& pistas)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{s("tracks"), pistas}}).toJson(QJsonDocument::Compact));
}

// Puts the state last so that it can default to "nueva"; only the tests about states pass another.
QJsonObject peticion(const QString& id, const QString& tipo, const QJsonObject& mas = {},
                     const QString& estado = s("nueva"))
{
    return SP::peticion(id, estado, tipo, mas);
}

// Signal 0 delivers nothing and only asks whether the process exists. A child that has ended but
// is not yet reaped still exists, so callers poll for false. A pid of 0 would mean the caller's
// own process group and give true, so they first wait for pidEn() to be above 0.
bool vivo(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// Gives 0 while the file is missing or still empty, so callers can poll until the engine has
// written its pid.
qint64 pidEn(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().toLongLong();
}

} // namespace

// The find-a-track sheet against the fake service and the fake engine: what it asks each source for
// a song and a karaoke turn, what it keeps of the answers and in which order, what it shows while
// searching and when nothing is found, the buttons per state, and searches that overlap.
class TstVistaBuscarPeticion : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // This and the next three are rebuilt for every test and released by cleanup() in the reverse
    // of this order.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<BancoPeticiones> m_b;
    std::unique_ptr<MotorFalso> m_motor;
    // One object for the whole class: init() assigns it a default state in place, and cleanup()
    // disconnects it so that no bench keeps its address.
    KaraokeFalso m_karaoke;
    // Pool answers by query text; held for the texts in `m_retener`.
    QHash<QString, QJsonArray> m_respuestasPool;
    QSet<QString> m_retener;

    Peticiones& pet() { return m_b->pet; }
    // Looks the request up in the model's current list and returns a copy, so a second call after
    // a change shows the new state, which marcar() relies on.
    Peticion de(const QString& id) { return prueba::peticionDe(pet().lista(), id); }
    // Builds the sheet without showing it. Nothing is searched yet, so a test may still change the
    // answers after this call.
    std::unique_ptr<VistaBuscarPeticion> hoja(const Peticion& p)
    {
        return std::make_unique<VistaBuscarPeticion>(p, pet(), m_b->cat, ModelosFila{.dl = &m_b->dl});
    }
    QList<PeticionRecibida> alPool() const { return m_servicio.recibidasEn(kPool); }
    // Runs the event loop until the search ends and gives false if the time limit passes first. It
    // returns true at once when no search is running, which is no problem after show(), as the
    // search has begun by the time show() returns.
    static bool quieta(VistaBuscarPeticion& v)
    {
        return QTest::qWaitFor([&v] { return !v.buscando(); }, prueba::kPlazoCuelgue);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio, {"VRLNServicio", "VRLNMusica"})); }
    void init()
    {
        prueba::apuntar(m_servicio.url(), {"VRLNServicio", "VRLNMusica"});
        QVERIFY(prueba::nuevaNoche(m_servicio, m_hogar, m_web, m_b));
        // The rows' covers come through the program's picture loader.
        partes::interfaz::instalar(m_b->nucleo.programa);
        Red::shared().alCambiarRuta(true);
        m_respuestasPool.clear();
        m_retener.clear();
        // The handler reads both containers when a request arrives, so a test can add answers
        // after init(), even between two searches. A query with no entry gets an empty "tracks"
        // array, not an error.
        m_servicio.ruta(s("GET"), kPool, [this](const PeticionRecibida& p) {
            RespuestaFalsa r = RespuestaFalsa::json(
                QJsonObject{{s("tracks"), m_respuestasPool.value(p.consulta.queryItemValue(s("q"), QUrl::FullyDecoded))}});
            // Holding goes by query text, so an older search can hang while a newer one is
            // answered. The reply leaves with soltarRetenidas().
            r.retener = m_retener.contains(p.consulta.queryItemValue(s("q"), QUrl::FullyDecoded));
            return r;
        });
        // The music site answers nothing: the engine's official audio stands in for songs.
        m_servicio.ruta(s("POST"), s("/youtubei/v1/search"), RespuestaFalsa::json({}, 500));
        CancionesMusica::olvidar();
        m_karaoke = KaraokeFalso();
        // Applied straight to the model, with no round trip to the service. "m" has a title and an
        // artist but no singer; "k" has a singer and a note, which the sheet shows above its list.
        pet().aplicar(SP::noche({
            peticion(s("m"), s("musica"), {{s("titulo"), s("Mi canción")}, {s("artista"), s("El Grupo")}}),
            peticion(s("k"), s("karaoke"), {{s("titulo"), s("Luna")}, {s("nombre"), s("Bea")}, {s("nota"), s("para mi mamá")}}),
        }));
        // The model looks for the karaoke turn's video by itself; with no engine yet it finds none,
        // and the engine's calls are the sheet's alone from here.
        QVERIFY(QTest::qWaitFor([this] { return !pet().buscandoPista(); }, prueba::kPlazoCuelgue));
        m_motor = std::make_unique<MotorFalso>();
        // The default for any search is a good answer without tracks. Tests call responder() with
        // the same key to replace it, or with a longer key such as "search uno" for a single
        // query.
        m_motor->responder(s("search"), QJsonObject{{s("salida"), salida({})}});
    }
    void cleanup()
    {
        // Held replies go first because their requests still occupy slots. Four free slots mean
        // that no request is left to reach the next test.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // Must come before the bench is released, since the model that holds this link lives
        // inside it.
        pet().karaoke.conectar(nullptr);
        m_motor.reset();
        m_b.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // How the query is formed: title and artist joined by a space, the title alone when there is
    // no artist, and the free text in "cancion" when there is no title.
    void campo_data()
    {
        QTest::addColumn<QJsonObject>("campos");
        QTest::addColumn<QString>("q");
        QTest::newRow("título y artista") << QJsonObject{{s("titulo"), s("Mi canción")}, {s("artista"), s("El Grupo")}}
                                          << s("Mi canción El Grupo");
        QTest::newRow("título solo") << QJsonObject{{s("titulo"), s("Mi canción")}} << s("Mi canción");
        QTest::newRow("texto libre") << QJsonObject{{s("cancion"), s("la de la playa")}} << s("la de la playa");
    }
    void campo()
    {
        QFETCH(QJsonObject, campos);
        QFETCH(QString, q);
        // The request "x" is never put in the model's list, so the sheet has to work from the copy
        // it is given.
        const Peticion p = *Peticion::fromJson(peticion(s("x"), s("musica"), campos));
        auto v = hoja(p);
        // Building the sheet does not register the request as the one being searched for; showing
        // it does.
        QVERIFY(!pet().buscandoPara());
        v->show();
        QCOMPARE(v->size(), QSize(760, 560));
        QCOMPARE(v->findChild<QLineEdit*>(s("q"))->text(), q);
        QCOMPARE(pet().buscandoPara(), std::optional<Peticion>(p));
        // Searched at once, without a key pressed.
        QVERIFY(v->buscando());
        QVERIFY(quieta(*v));
        QCOMPARE(alPool().size(), 1);
        QCOMPARE(alPool().at(0).consulta.queryItemValue(s("q"), QUrl::FullyDecoded), q);
        // One call with two arguments: the query stays a single argument although it contains
        // spaces. Comparing the whole list also proves that no second call was made.
        QCOMPARE(m_motor->llamadas(), (QList<QStringList>{{s("search"), q}}));
        // Closing keeps the record for karaoke mode.
        v->reject();
        QCOMPARE(pet().buscandoPara(), std::optional<Peticion>(p));
    }

    void musica()
    {
        // "p2" goes because of its genre, while "p3" stays: a remix is still a song.
        m_respuestasPool.insert(s("Mi canción El Grupo"),
                                QJsonArray{delPool("p1", "Mi canción"), delPool("p2", "Mi canción", "Karaoke"),
                                           delPool("p3", "Mi canción (Remix)")});
        // "k1" can only be told by its title, as engine results have no genre, and the word is in
        // capitals, so the match must ignore case. The live version "v2" stays.
        m_motor->responder(s("search"),
                           QJsonObject{{s("salida"), salida({delMotor("a1", "Mi canción (Official Audio)", false),
                                                             delMotor("v1", "Mi canción (Video Oficial)", true),
                                                             delMotor("k1", "Mi canción KARAOKE", true),
                                                             delMotor("v2", "Mi canción en vivo", true)})}});
        auto v = hoja(de(s("m")));
        v->show();
        QVERIFY(quieta(*v));
        // value(0) gives an empty record when nothing arrived, so the comparison below fails
        // cleanly where at(0) would stop the program.
        const PeticionRecibida pool = alPool().value(0);
        QCOMPARE(pool.consulta.queryItemValue(s("limit"), QUrl::FullyDecoded), s("60"));
        // A song is searched in the whole pool; only a karaoke turn narrows the request with
        // "genero".
        QVERIFY(!pool.consulta.hasQueryItem(s("genero")));
        QCOMPARE(m_motor->llamadas(), (QList<QStringList>{{s("search"), s("Mi canción El Grupo")}}));
        // Karaoke versions out of both; the engine leads.
        QCOMPARE(prueba::ids(v->pool()), (QStringList{s("p1"), s("p3")}));
        QCOMPARE(prueba::ids(v->zenobra()), (QStringList{s("a1"), s("v1"), s("v2")}));
        QCOMPARE(prueba::ids(v->temas()), (QStringList{s("a1"), s("v1"), s("v2"), s("p1"), s("p3")}));
        ListaTemas* lista = v->lista();
        QCOMPARE(prueba::ids(lista->campos().temas), prueba::ids(v->temas()));
        QCOMPARE(lista->campos().titulo, s("“Mi canción El Grupo”"));
        // The counts follow the filtered lists: "a1" is the one audio, "v1" and "v2" are the two
        // videos, "p1" and "p3" the two from the pool.
        QCOMPARE(lista->campos().subtitulo,
                 std::optional<QString>(s("1 de la Fonarium · 2 de la Cinarium · 2 del Pool · doble clic para tocar, o "
                                          "arrástrala al deck")));
        QCOMPARE(v->findChild<QLabel*>(s("quien"))->isVisible(), false);
        prueba::captura(*v, s("vistabuscarpeticion-musica.png"));
    }

    void karaoke_data()
    {
        QTest::addColumn<int>("vecino"); // 0 none, 1 pool not ready, 2 pool ready
        QTest::newRow("sin modo karaoke") << 0;
        QTest::newRow("pool sin karaoke") << 1;
        QTest::newRow("pool con karaoke") << 2;
    }
    void karaoke()
    {
        QFETCH(int, vecino);
        // With 0 nothing is connected, so the sheet sees no karaoke mode at all; 1 and 2 connect
        // it and differ only in whether its pool can be used.
        if (vecino > 0) {
            m_karaoke.poolDisponible = vecino == 2;
            pet().karaoke.conectar(&m_karaoke);
        }
        // "pk2" has the genre "Salsa" and no mark in its title, yet it is kept: the request
        // already asked for the karaoke folder, so its answers are not filtered again.
        m_respuestasPool.insert(s("Luna"), QJsonArray{delPool("pk1", "🎤 Luna", "Karaoke"), delPool("pk2", "Luna")});
        m_motor->responder(s("search"),
                           QJsonObject{{s("salida"), salida({delMotor("a1", "Luna karaoke (audio)", false),
                                                             delMotor("v1", "Luna - Karaoke", true),
                                                             delMotor("v2", "Luna con letra", true)})}});
        auto v = hoja(de(s("k")));
        v->show();
        QVERIFY(quieta(*v));
        // The engine gets the word "karaoke" before the title, while the pool gets the bare title
        // because "genero" already narrows it.
        QCOMPARE(m_motor->llamadas(), (QList<QStringList>{{s("search"), s("karaoke Luna")}}));
        const bool conPool = vecino == 2;
        // Without a usable karaoke pool no request is sent, rather than one whose answer is thrown
        // away.
        QCOMPARE(alPool().size(), conPool ? 1 : 0);
        if (conPool) {
            const QUrlQuery c = alPool().at(0).consulta;
            QCOMPARE(c.queryItemValue(s("genero"), QUrl::FullyDecoded), s("@karall"));
            QCOMPARE(c.queryItemValue(s("limit"), QUrl::FullyDecoded), s("60"));
            QCOMPARE(c.queryItemValue(s("q"), QUrl::FullyDecoded), s("Luna"));
        }
        // The engine's videos only; the pool's karaoke folder leads, everything in karaoke form.
        QCOMPARE(prueba::ids(v->zenobra()), (QStringList{s("v1"), s("v2")}));
        const QStringList orden = conPool ? QStringList{s("pk1"), s("pk2"), s("v1"), s("v2")} : QStringList{s("v1"), s("v2")};
        QCOMPARE(prueba::ids(v->temas()), orden);
        // The genre depends on karaoke mode being connected, not on its pool: with `vecino` at 1
        // the engine's videos are already relabelled "Karaoke", and with 0 they keep "Zenobra".
        for (const Tema& t : v->temas())
            QCOMPARE(t.genero, vecino > 0 ? s("Karaoke") : s("Zenobra"));
        const ListaTemas::Campos& c = v->lista()->campos();
        QCOMPARE(c.titulo, s("🎤 Karaoke de “Luna”"));
        // A source with nothing to offer is left out of the text instead of being counted as 0.
        // "a1" is audio and was dropped, so Fonarium is not named in either case.
        QCOMPARE(c.subtitulo, std::optional<QString>(
                                  conPool ? s("2 del Pool · 2 de la Cinarium · doble clic para tocar, o arrástrala al deck")
                                          : s("2 de la Cinarium · doble clic para tocar, o arrástrala al deck")));
        QLabel* quien = v->findChild<QLabel*>(s("quien"));
        QVERIFY(quien->isVisible());
        QCOMPARE(quien->text(), s("Canta: Bea · “para mi mamá”"));
        if (conPool)
            prueba::captura(*v, s("vistabuscarpeticion-karaoke.png"));
    }

    void vacio()
    {
        // Has to be set before show(), which sends the request.
        m_retener.insert(s("Mi canción El Grupo"));
        auto v = hoja(de(s("m")));
        v->show();
        // Once the reply is held the search cannot finish, so the checks on the spinner and its
        // text do not race with the answer.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        ListaTemas* lista = v->lista();
        QVERIFY(lista->campos().cargando);
        QVERIFY(lista->muestraSpinner());
        QCOMPARE(lista->campos().vacio, std::optional<QString>(s("Buscando…")));
        // The held reply carries no tracks and the engine found none either, so the list passes
        // from searching to its empty text.
        m_servicio.soltarRetenidas();
        QVERIFY(quieta(*v));
        QVERIFY(!lista->campos().cargando);
        QCOMPARE(lista->textoVacio(), s("Nada con “Mi canción El Grupo”. Prueba con menos palabras."));
        prueba::captura(*v, s("vistabuscarpeticion-vacia.png"));
    }

    // A search needs at least two characters once the blanks around them are trimmed. The emoji is
    // one character but two UTF-16 units, so counting with QString::size() would wrongly let it
    // pass.
    void corto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("una letra") << s("a");
        QTest::newRow("espacios") << s("    ");
        QTest::newRow("una letra entre espacios y tabuladores") << s(" \t x\t ");
        QTest::newRow("un emoji") << s("🎤");
    }
    void corto()
    {
        QFETCH(QString, texto);
        m_respuestasPool.insert(s("Mi canción El Grupo"), QJsonArray{delPool("p1", "Mi canción")});
        auto v = hoja(de(s("m")));
        v->show();
        QVERIFY(quieta(*v));
        // setText() starts no search by itself; the button and Return are then both tried on the
        // same text.
        v->findChild<QLineEdit*>(s("q"))->setText(texto);
        QTest::mouseClick(v->findChild<QPushButton*>(s("buscar")), Qt::LeftButton);
        QTest::keyClick(v->findChild<QLineEdit*>(s("q")), Qt::Key_Return);
        QVERIFY(!v->buscando());
        // Gives a stray request time to arrive. Without this pause the count of 1, left by the
        // opening search, would match before a second one could be seen.
        QTest::qWait(100);
        QTRY_COMPARE(alPool().size(), 1);
        QCOMPARE(m_motor->llamadas().size(), 1);
        // A refused text leaves the earlier results in place instead of emptying the list.
        QCOMPARE(prueba::ids(v->pool()), QStringList{s("p1")});
        QVERIFY(v->isVisible());
    }

    void retorno()
    {
        auto v = hoja(de(s("m")));
        v->show();
        QVERIFY(quieta(*v));
        // Added after the opening search, so "o1" can only come from the second one.
        m_respuestasPool.insert(s("otra"), QJsonArray{delPool("o1", "Otra")});
        QLineEdit* q = v->findChild<QLineEdit*>(s("q"));
        q->clear();
        QTest::keyClicks(q, s("otra"));
        // No search while typing; Return searches and the sheet stays.
        QTest::qWait(50);
        QTRY_COMPARE(alPool().size(), 1);
        QTest::keyClick(q, Qt::Key_Return);
        QVERIFY(quieta(*v));
        QCOMPARE(alPool().size(), 2);
        QCOMPARE(prueba::ids(v->pool()), QStringList{s("o1")});
        // Return in a QDialog can also press its default button, so the sheet must be shown to
        // have stayed open.
        QVERIFY(v->isVisible());
    }

    // Only a new request can be queued, and one that is new or queued can be marked as played. The
    // two finished states leave just the close button.
    void botones_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("aLaCola");
        QTest::addColumn<bool>("tocada");
        QTest::newRow("nueva") << s("nueva") << true << true;
        QTest::newRow("en cola") << s("en_cola") << false << true;
        QTest::newRow("tocada") << s("tocada") << false << false;
        QTest::newRow("descartada") << s("descartada") << false << false;
    }
    void botones()
    {
        QFETCH(QString, estado);
        QFETCH(bool, aLaCola);
        QFETCH(bool, tocada);
        // The state goes through the model, so the sheet receives the request as the list would
        // hand it over.
        pet().aplicar(SP::noche({peticion(s("e"), s("musica"), {{s("cancion"), s("una")}}, estado)}));
        auto v = hoja(de(s("e")));
        v->show();
        QVERIFY(quieta(*v));
        QCOMPARE(v->findChild<QPushButton*>(s("aLaCola"))->isVisible(), aLaCola);
        QCOMPARE(v->findChild<QPushButton*>(s("tocada"))->isVisible(), tocada);
        QVERIFY(v->findChild<QPushButton*>(s("cerrar"))->isVisible());
    }

    void marcar_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("estado");
        QTest::newRow("a la cola") << s("aLaCola") << s("en_cola");
        QTest::newRow("tocada") << s("tocada") << s("tocada");
    }
    void marcar()
    {
        QFETCH(QString, boton);
        QFETCH(QString, estado);
        auto v = hoja(de(s("m")));
        v->show();
        QVERIFY(quieta(*v));
        QTest::mouseClick(v->findChild<QPushButton*>(boton), Qt::LeftButton);
        // Closed at once, the change seen before the service answers.
        QVERIFY(!v->isVisible());
        QCOMPARE(v->result(), int(QDialog::Accepted));
        QCOMPARE(de(s("m")).estado, estado);
        // The post travels after the sheet has closed, hence the wait. Exactly one action must
        // arrive, with the id and the new state as form fields.
        QTRY_COMPARE(m_web->acciones(s("marcar")).size(), 1);
        const PeticionRecibida r = m_web->acciones(s("marcar")).at(0);
        QCOMPARE(r.campo(s("ids")), s("m"));
        QCOMPARE(r.campo(s("estado")), estado);
    }

    void cerrar()
    {
        auto v = hoja(de(s("m")));
        v->show();
        QVERIFY(quieta(*v));
        QTest::keyClick(v.get(), Qt::Key_Escape);
        QVERIFY(!v->isVisible());
        QCOMPARE(v->result(), int(QDialog::Rejected));
        // Time for a wrongly sent change to arrive before counting none.
        QTest::qWait(50);
        QCOMPARE(m_web->acciones(s("marcar")).size(), 0);
    }

    // Two searches at once: the newer one alone fills the lists and ends the spinner; the older
    // engine run is cut.
    void solapadas()
    {
        // Two files in the temporary home steer the engine: the first run writes its pid to one,
        // and the second waits until the other exists.
        const QString pidUno = m_hogar->en(s("uno.pid"));
        const QString listoDos = m_hogar->en(s("dos.listo"));
        // This run hangs and never finishes by itself, so if it ends, the sheet has stopped it.
        m_motor->responder(s("search uno"), QJsonObject{{s("colgar"), true}, {s("pid"), pidUno}});
        m_motor->responder(s("search dos"),
                           QJsonObject{{s("esperar"), listoDos}, {s("salida"), salida({delMotor("d1", "dos (Official Audio)", false)})}});
        m_respuestasPool.insert(s("uno"), QJsonArray{delPool("u1", "uno")});
        m_respuestasPool.insert(s("dos"), QJsonArray{delPool("d2", "dos")});
        m_retener.insert(s("uno"));
        pet().aplicar(SP::noche({peticion(s("x"), s("musica"), {{s("cancion"), s("uno")}})}));

        auto v = hoja(de(s("x")));
        v->show();
        // Both halves of the first search must be under way before the second starts: its pool
        // reply is held and its engine process has written a pid.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QTRY_VERIFY(pidEn(pidUno) > 0);
        const qint64 pid = pidEn(pidUno);
        QVERIFY(vivo(pid));

        // Changing the text alone starts nothing; buscar() is the call that replaces the running
        // search.
        v->findChild<QLineEdit*>(s("q"))->setText(s("dos"));
        v->buscar();
        // The pool's tracks show while the second engine run is still waiting for its file, so
        // neither source holds back the other.
        QTRY_COMPARE(prueba::ids(v->pool()), QStringList{s("d2")});
        // The older engine run ends without an answer.
        QTRY_VERIFY(!vivo(pid));
        // The older pool answer arrives late and lands nowhere; the newer search still runs.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(prueba::ids(v->pool()), QStringList{s("d2")});
        // The pool has answered but the engine has not, and a search counts as finished only when
        // both have.
        QVERIFY(v->buscando());
        QVERIFY(v->zenobra().isEmpty());

        // Creating the file is the signal; it stays empty because only its existence matters.
        QFile listo(listoDos);
        QVERIFY(listo.open(QIODevice::WriteOnly));
        listo.close();
        QVERIFY(quieta(*v));
        QCOMPARE(prueba::ids(v->zenobra()), QStringList{s("d1")});
        // Checked again once the event loop has run for the engine's answer, so a late "u1" would
        // have shown by now.
        QCOMPARE(prueba::ids(v->pool()), QStringList{s("d2")});
    }

    void cerrarMientrasBusca()
    {
        const QString pid = m_hogar->en(s("motor.pid"));
        m_motor->responder(s("search"), QJsonObject{{s("colgar"), true}, {s("pid"), pid}});
        auto v = hoja(de(s("m")));
        v->show();
        // The sheet is closed only when the engine process really runs; otherwise there would be
        // nothing to cut.
        QTRY_VERIFY(pidEn(pid) > 0);
        const qint64 n = pidEn(pid);
        v->reject();
        v.reset();
        // The run ends with the sheet; its answers reach no widget.
        QTRY_VERIFY(!vivo(n));
        // Lets late answers be delivered after the sheet is destroyed, so that a callback still
        // bound to it would show up here.
        QTest::qWait(100);
    }
};

// Creates the QApplication that the widgets need and runs the private slots. The moc include must
// follow because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstVistaBuscarPeticion)
#include "tst_vistabuscarpeticion.moc"
