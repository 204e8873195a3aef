/*
 * Drives ColumnaCompa through its tabs, its search and its ostrial mode, checking the lists it
 * publishes, the requests it sends and the calls it makes to the engine. init() builds a fresh
 * bench for each test; the test then sets canned replies, makes the column with columna(), acts on
 * it and moves the clock, mostly through terminar(). Publications gather in m_fases, requests in
 * m_servicio and engine calls in m_motor, where the checks read them back. The column's pauses
 * follow the fake clock, while replies and engine processes need the real event loop. cleanup()
 * takes the bench apart starting with the column.
 */
#include "app/cuenta.h"
#include "base/turnos.h"
#include "catalogue/cancionesmusica.h"
#include "catalogue/zenobra.h"
#include "companion/columna/columnacompa.h"
#include "support/banco_catalogo.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/montajes_falsos.h"
#include "support/motor_falso.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "support/textos.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Used both to set the canned reply and to look up the requests received, so the two cannot drift
// apart.
const QString kTracks = QStringLiteral("/wp-json/vrln/v1/vdj/tracks");

QJsonObject pistaPool(const QString& id, const QString& titulo)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("title"), titulo}, {QStringLiteral("artist"), QStringLiteral("P")}};
}

QByteArray tracks(const QJsonArray& lista)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("tracks"), lista}}).toJson(QJsonDocument::Compact);
}

// The track list is serialised to text and stored as a string under "salida", not nested as JSON.
// Further keys, such as "esperar" in tresFases(), go beside it in the outer object.
QJsonObject salidaMotor(const QJsonArray& pistas)
{
    return QJsonObject{{QStringLiteral("salida"), QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("tracks"), pistas}})
                                                                        .toJson(QJsonDocument::Compact))}};
}

QJsonObject delMotor(const char* id, const char* titulo)
{
    return QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)}, {QStringLiteral("title"), QString::fromUtf8(titulo)},
                       {QStringLiteral("isVideo"), true}};
}

// Turns songs into short names that a test can compare as text, keeping their order. Library songs
// go by title, as in "vdj:Sol", and the others by clave(), as in "pool:7" or "zenobra:v1".
QStringList claves(const QList<Tema>& temas)
{
    QStringList r;
    for (const Tema& t : temas)
        r << (t.origen == Origen::vdj ? QStringLiteral("vdj:") + t.titulo : t.clave());
    return r;
}

// One publication of the list: what it held, and whether it was loading and the engine searching.
struct Fase
{
    QStringList temas;
    bool cargando;
    bool buscando;
    // QCOMPARE needs this to compare two phases; the order of the songs counts, as in QStringList.
    friend bool operator==(const Fase&, const Fase&) = default;
};

} // namespace

namespace QTest {
// Lets a failed QCOMPARE print both phases instead of only saying that they differ. QTest releases
// the returned text with delete[], so it must be a qstrdup copy; the temporary byte array lives
// until that copy is made.
template <>
inline char* toString(const Fase& f)
{
    return qstrdup((f.temas.join(u',') + QStringLiteral(" cargando=") + QString::number(f.cargando)
                    + QStringLiteral(" buscando=") + QString::number(f.buscando))
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// The compact column's lists against the fake service, the fake engine and a real library index.
class TstColumnaCompa : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoCatalogo> m_b;
    std::unique_ptr<MotorFalso> m_motor;
    std::unique_ptr<MontajesFalsos> m_montajes;
    std::unique_ptr<MiVirtualDJ> m_biblioteca;
    std::unique_ptr<ColumnaCompa> m_c;
    // Filled by the connection made in columna(), one entry per temasChanged delivered. A test
    // that counts phases clears it after its first load.
    QList<Fase> m_fases;

    // A library of three songs and a karaoke one, read as the program reads it.
    bool biblioteca()
    {
        const QString raiz = QDir::homePath() + QStringLiteral("/Disco");
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
        int i = 0;
        for (const char* nombre : {"Ana - Luna Llena", "Bea - Luna Nueva", "Cris - Sol", "Dani - Luna Karaoke"}) {
            const QString ruta = raiz + QStringLiteral("/") + QString::fromUtf8(nombre) + QStringLiteral(".mp3");
            QDir().mkpath(raiz);
            QFile f(ruta);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write("audio");
            // FirstSeen grows by one per song, from 1600000000 for Ana to 1600000003 for Dani.
            // That gives the newest-first order which ostrial() expects: Sol, Luna Nueva, Luna
            // Llena, with Dani left out as karaoke.
            xml += "<Song FilePath=\"" + ruta.toUtf8() + "\"><Infos SongLength=\"200\" FirstSeen=\""
                   + QByteArray::number(1600000000 + i++) + "\" /></Song>\n";
        }
        xml += "</VirtualDJ_Database>\n";
        QDir().mkpath(raiz + QStringLiteral("/VirtualDJ"));
        QFile base(raiz + QStringLiteral("/VirtualDJ/database.xml"));
        if (!base.open(QIODevice::WriteOnly))
            return false;
        base.write(xml);
        // Closing flushes the index to disk before refrescar() has to read it.
        base.close();
        // The folder must be set before the refresh below, which has to find the songs just
        // written.
        QSettings().setValue(QStringLiteral("vdj.carpeta"), raiz);
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache()));
        m_biblioteca = std::make_unique<MiVirtualDJ>();
        // The spy is in place before the refresh starts, so the end signal is caught even if it
        // comes at once. On a timeout the function returns false and init() fails the test.
        QSignalSpy fin(m_biblioteca.get(), &MiVirtualDJ::refrescoTerminado);
        m_biblioteca->refrescar(false);
        return QTest::qWaitFor([&] { return !fin.isEmpty(); }, prueba::kPlazoCuelgue);
    }

    void columna(bool ostrial)
    {
        // The column works on the bench's catalogue and account and on the library, so init() must
        // have made them, and cleanup() drops the column before them.
        m_c = std::make_unique<ColumnaCompa>(m_b->cat, *m_biblioteca, m_b->cuenta, ostrial);
        // Queued, so the phase is read once control is back in the event loop, not in the middle
        // of the column's own change. The values are therefore those at delivery, not at emission.
        // With the column as context, deliveries still pending go away with it.
        connect(
            m_c.get(), &ColumnaCompa::temasChanged, m_c.get(),
            [this] { m_fases << Fase{claves(m_c->temas()), m_c->cargando(), m_c->buscandoZenobra()}; },
            Qt::QueuedConnection);
    }

    // Sets what the pool answers from now on. A test calls it before the action that sends the
    // request, and may call it again to tell a later load from an earlier one.
    void pool(const QJsonArray& lista) { m_servicio.ruta(QStringLiteral("GET"), kTracks, RespuestaFalsa::crudo(tracks(lista))); }

    // Lets the pause pass and the load end.
    bool terminar(std::chrono::milliseconds pausa = ColumnaCompa::kPausa)
    {
        // Tests pass zero when no pause is due or when they have already moved the clock
        // themselves.
        m_reloj->avanzar(pausa);
        // Both flags must drop: the pool's part of a search can be published while the engine is
        // still working.
        const bool fin = QTest::qWaitFor([this] { return !m_c->cargando() && !m_c->buscandoZenobra(); }, prueba::kPlazoCuelgue);
        // Delivers the queued phase records, so m_fases is complete when the caller compares it.
        QCoreApplication::processEvents();
        return fin;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio, {"VRLNServicio", "VRLNMusica"})); }

    void init()
    {
        // The service starts once for the whole class, but the settings that point to it are
        // written again for each test.
        prueba::apuntar(m_servicio.url(), {"VRLNServicio", "VRLNMusica"});
        m_hogar = std::make_unique<HogarTemporal>();
        m_montajes = std::make_unique<MontajesFalsos>(QStringList{QStringLiteral("/")});
        m_reloj = std::make_unique<RelojFalso>();
        m_b = std::make_unique<BancoCatalogo>();
        m_b->nucleo.red.alCambiarRuta(true);
        QVERIFY(biblioteca());
        // Signing in ends through the event loop. A column with nobody signed in asks the pool for
        // nothing, as nadieDentro() checks, so the tests must not start before this.
        QTRY_VERIFY(m_b->cuenta.dentro());
        m_motor = std::make_unique<MotorFalso>();
        // This search route answers with status 500, so the engine songs that a test expects are
        // those given to MotorFalso.
        m_servicio.ruta(QStringLiteral("POST"), QStringLiteral("/youtubei/v1/search"), RespuestaFalsa::json({}, 500));
        CancionesMusica::olvidar();
        // Forgets the requests made while setting up, so that a test counts its own alone.
        m_servicio.olvidarRecibidas();
        m_fases.clear();
    }

    // The order matters: the column goes first because it uses the account, the catalogue and the
    // library.
    void cleanup()
    {
        m_c.reset();
        // The turns are shared by the whole process and two free means idle. Waiting here lets an
        // engine search that was cut finish before the fake engine goes, and keeps a taken turn
        // from leaking into the next test.
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
        m_motor.reset();
        m_b.reset();
        m_reloj.reset();
        m_biblioteca.reset();
        // Comes after m_biblioteca is gone, the reverse of the order in biblioteca(), where the
        // shared library is set before the object is made.
        MiVirtualDJ::usarBiblioteca(nullptr);
        m_montajes.reset();
        m_hogar.reset();
    }

    // --- Hot and new ----------------------------------------------------------------------------

    void hotYNuevos_data()
    {
        QTest::addColumn<int>("vista");
        QTest::addColumn<QString>("genero");
        QTest::newRow("hot") << int(ColumnaCompa::Vista::hot) << QStringLiteral("@hot");
        QTest::newRow("nuevos") << int(ColumnaCompa::Vista::nuevos) << QStringLiteral("@nuevos");
    }
    void hotYNuevos()
    {
        QFETCH(int, vista);
        QFETCH(QString, genero);
        columna(false);
        pool({pistaPool(QStringLiteral("7"), QStringLiteral("Siete")), pistaPool(QStringLiteral("8"), QStringLiteral("Ocho"))});
        // Choosing the tab before showing the column makes for a single load; the request count
        // below would catch a second one.
        m_c->setVista(ColumnaCompa::Vista(vista));
        m_c->mostrar();
        // Loading is already on when mostrar() returns, before the event loop has run.
        QVERIFY(m_c->cargando());
        QVERIFY(terminar(std::chrono::milliseconds(0)));
        QCOMPARE(claves(m_c->temas()), prueba::textos({"pool:7", "pool:8"}));
        const QList<PeticionRecibida> r = m_servicio.recibidasEn(kTracks);
        QCOMPARE(r.size(), 1);
        // Fully decoded, so "@hot" matches whether or not the "@" travelled percent-encoded.
        QCOMPARE(r.first().consulta.queryItemValue(QStringLiteral("genero"), QUrl::FullyDecoded), genero);
        QCOMPARE(r.first().consulta.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));
        // A tab is asked for by genero with a limit of 100, and a search by q with a limit of 60;
        // tresFases() checks the other half.
        QVERIFY(!r.first().consulta.hasQueryItem(QStringLiteral("q")));
        QVERIFY(m_motor->llamadas().isEmpty());
        // The empty text depends on the tab and not on the list, which holds two songs here.
        QCOMPARE(m_c->textoVacio(), QStringLiteral("Nada por aquí."));
    }

    void nadieDentro()
    {
        columna(false);
        pool({pistaPool(QStringLiteral("7"), QStringLiteral("Siete"))});
        m_c->mostrar();
        QVERIFY(terminar(std::chrono::milliseconds(0)));
        QCOMPARE(m_c->temas().size(), 1);
        m_b->cuenta.salir();
        m_c->setVista(ColumnaCompa::Vista::nuevos);
        // Checked without running the event loop: with nobody signed in, changing tab empties the
        // list at once. The request count stays at the one from the first load.
        QVERIFY(m_c->temas().isEmpty());
        QVERIFY(!m_c->cargando());
        QCOMPARE(m_servicio.recibidasEn(kTracks).size(), 1);
    }

    // --- The search -------------------------------------------------------------------------------

    // Library first, then the pool with the busy row, then library, engine and pool; karaoke never.
    void tresFases()
    {
        columna(false);
        // The karaoke song reaches the column from all three sources: Dani in the library, "8" in
        // the pool and "k1" in the engine. None of them may show up in a phase.
        pool({pistaPool(QStringLiteral("7"), QStringLiteral("Luna de Miel")), pistaPool(QStringLiteral("8"), QStringLiteral("🎤 Karaoke"))});
        // The engine answers only once the pool's phase has been seen, so the phases come in a known order.
        const QString sigue = m_hogar->en(QStringLiteral("motor-sigue"));
        QJsonObject respuesta = salidaMotor({delMotor("v1", "Luna (Video)"), delMotor("k1", "Luna Karaoke")});
        respuesta.insert(QStringLiteral("esperar"), sigue);
        m_motor->responder(QStringLiteral("search"), respuesta);
        m_c->mostrar();
        QVERIFY(terminar(std::chrono::milliseconds(0)));
        // Drops the phases and requests of the first load, so the counts below belong to the
        // search.
        m_fases.clear();
        m_servicio.olvidarRecibidas();
        m_c->setQ(QStringLiteral("  luna "));
        QCOMPARE(m_c->vista(), ColumnaCompa::Vista::buscar);
        // Nothing asked before the pause.
        QCoreApplication::processEvents();
        QVERIFY(m_servicio.recibidasEn(kTracks).isEmpty());
        QVERIFY(m_motor->llamadas().isEmpty());
        m_reloj->avanzar(ColumnaCompa::kPausa);
        // Two phases means that library and pool are in. The engine is still held, so the third
        // cannot have come yet.
        QVERIFY(QTest::qWaitFor([this] { return m_fases.size() >= 2; }, prueba::kPlazoCuelgue));
        QFile marca(sigue);
        // Creating the file is what releases the engine's answer; its content does not matter.
        QVERIFY(marca.open(QIODevice::WriteOnly));
        marca.close();
        QVERIFY(terminar(std::chrono::milliseconds(0)));
        const QStringList biblioteca = prueba::textos({"vdj:Luna Llena", "vdj:Luna Nueva"});
        // An exact count, so publishing the same list twice would fail too.
        QCOMPARE(m_fases.size(), 3);
        QCOMPARE(m_fases.at(0), (Fase{biblioteca, true, false}));
        QCOMPARE(m_fases.at(1), (Fase{biblioteca + prueba::textos({"pool:7"}), true, true}));
        // The engine's songs go between the library's and the pool's, so "pool:7" moves down one
        // place when "zenobra:v1" arrives.
        QCOMPARE(m_fases.at(2), (Fase{biblioteca + prueba::textos({"zenobra:v1", "pool:7"}), false, false}));
        const QList<PeticionRecibida> r = m_servicio.recibidasEn(kTracks);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.first().consulta.queryItemValue(QStringLiteral("q")), QStringLiteral("luna"));
        QCOMPARE(r.first().consulta.queryItemValue(QStringLiteral("limit")), QStringLiteral("60"));
        QVERIFY(!r.first().consulta.hasQueryItem(QStringLiteral("genero")));
        // The text reaches the engine as one argument.
        QCOMPARE(m_motor->llamadas(), (QList<QStringList>{{QStringLiteral("search"), QStringLiteral("luna")}}));
    }

    void ostrial_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<bool>("pausa");
        QTest::addColumn<QStringList>("temas");
        QTest::newRow("vacío: los últimos añadidos, al momento")
            << QString() << false << prueba::textos({"vdj:Sol", "vdj:Luna Nueva", "vdj:Luna Llena"});
        QTest::newRow("texto: tras la pausa") << QStringLiteral("sol") << true << prueba::textos({"vdj:Sol"});
    }
    void ostrial()
    {
        QFETCH(QString, q);
        QFETCH(bool, pausa);
        columna(true);
        QCOMPARE(m_c->vista(), ColumnaCompa::Vista::buscar);
        m_c->setQ(q);
        m_c->mostrar();
        if (pausa) {
            // One millisecond short of the pause, the list must still be empty. terminar() then
            // moves the clock by a whole pause more, which takes it past the mark.
            m_reloj->avanzar(ColumnaCompa::kPausaOstrial - std::chrono::milliseconds(1));
            QCoreApplication::processEvents();
            QVERIFY(m_c->temas().isEmpty());
        }
        QVERIFY(terminar(ColumnaCompa::kPausaOstrial));
        QTEST(claves(m_c->temas()), "temas");
        // In this mode the songs come from the library alone, with or without text.
        QVERIFY(m_servicio.recibidasEn(kTracks).isEmpty());
        QVERIFY(m_motor->llamadas().isEmpty());
        // The tabs stay on the search.
        m_c->setVista(ColumnaCompa::Vista::hot);
        QCOMPARE(m_c->vista(), ColumnaCompa::Vista::buscar);
    }

    // The tab and the empty text after each step; "q:" types, "enter", "limpiar", "vista:N" picks.
    void pestanas_data()
    {
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<int>("vista");
        QTest::addColumn<QString>("vacio");
        const int hot = int(ColumnaCompa::Vista::hot), buscar = int(ColumnaCompa::Vista::buscar);
        // A single character leaves the tab where it was, while two move it to the search.
        QTest::newRow("un carácter") << prueba::textos({"q:l"}) << hot << QStringLiteral("Nada por aquí.");
        QTest::newRow("dos") << prueba::textos({"q:lu"}) << buscar << QStringLiteral("Nada con “lu”.");
        // Enter opens the search tab first, so one character between spaces stays there. The
        // message quotes the text as typed, spaces included.
        QTest::newRow("uno entre espacios") << prueba::textos({"enter", "q: l "}) << buscar
                                            << QStringLiteral("Nada con “ l ”.");
        QTest::newRow("Enter sin texto") << prueba::textos({"enter"}) << buscar
                                         << QStringLiteral("Escribe arriba y dale Enter.");
        QTest::newRow("limpiar") << prueba::textos({"q:luna", "limpiar"}) << hot << QStringLiteral("Nada por aquí.");
        // Picking a tab does not hold for good: typing a new text goes back to the search.
        QTest::newRow("Hot con texto, luego escribir")
            << prueba::textos({"q:luna", "vista:0", "q:lunas"}) << buscar << QStringLiteral("Nada con “lunas”.");
        QTest::newRow("Hot con texto") << prueba::textos({"q:luna", "vista:0"}) << hot << QStringLiteral("Nada por aquí.");
    }
    void pestanas()
    {
        QFETCH(QStringList, pasos);
        columna(false);
        // The prefix is cut by length, six characters for "vista:" and two for "q:", so the spaces
        // in "q: l " reach setQ() as " l ". The column is never shown here; the tab and the text
        // must follow from the calls alone.
        for (const QString& p : pasos) {
            if (p == QStringLiteral("enter"))
                m_c->enter();
            else if (p == QStringLiteral("limpiar"))
                m_c->limpiar();
            else if (p.startsWith(QStringLiteral("vista:")))
                m_c->setVista(ColumnaCompa::Vista(p.mid(6).toInt()));
            else
                m_c->setQ(p.mid(2));
        }
        QTEST(int(m_c->vista()), "vista");
        QTEST(m_c->textoVacio(), "vacio");
    }

    // A short text on the search tab empties the list and asks nobody.
    void textoCorto()
    {
        columna(false);
        // Needed because one character does not open the search tab by itself; on the Hot tab,
        // mostrar() would ask the pool.
        m_c->enter();
        m_c->mostrar();
        m_c->setQ(QStringLiteral(" l "));
        QVERIFY(terminar());
        QVERIFY(m_c->temas().isEmpty());
        QVERIFY(m_servicio.recibidasEn(kTracks).isEmpty());
        QVERIFY(m_motor->llamadas().isEmpty());
    }

    // A change of tab while the engine searches cuts it: the busy row goes, the old list never lands.
    void cambiarCortaElMotor()
    {
        columna(false);
        pool({pistaPool(QStringLiteral("7"), QStringLiteral("Luna"))});
        // With "colgar" the engine never answers, so its search can end only by being cut.
        m_motor->responder(QStringLiteral("search"), QJsonObject{{QStringLiteral("colgar"), true}});
        m_c->mostrar();
        QVERIFY(terminar(std::chrono::milliseconds(0)));
        m_c->setQ(QStringLiteral("luna"));
        m_reloj->avanzar(ColumnaCompa::kPausa);
        QTRY_VERIFY(m_c->buscandoZenobra());
        // Waits until the engine has really been called, so the change of tab cuts a running
        // search and not one about to start.
        QTRY_COMPARE(m_motor->llamadas().size(), 1);
        // A different song from the first load, so the final list shows which request it came
        // from.
        pool({pistaPool(QStringLiteral("9"), QStringLiteral("Nueve"))});
        m_c->setVista(ColumnaCompa::Vista::nuevos);
        // The busy row must go within the call itself, before the engine process has had time to
        // stop.
        QVERIFY(!m_c->buscandoZenobra());
        QVERIFY(m_c->cargando());
        QVERIFY(terminar(std::chrono::milliseconds(0)));
        // The hung engine was stopped and its turn freed, well before its own time limit.
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
        // One more round of events gives a late result from the old search the chance to land
        // before the list is checked.
        QCoreApplication::processEvents();
        QCOMPARE(claves(m_c->temas()), prueba::textos({"pool:9"}));
        QVERIFY(!m_c->cargando());
    }

    // Typing five queries with pauses leaves at most the newest search on the engine.
    void cincoConsultas()
    {
        columna(false);
        pool({});
        m_motor->responder(QStringLiteral("search"), QJsonObject{{QStringLiteral("colgar"), true}});
        m_c->enter();
        m_c->mostrar();
        // Each text has at least two characters, so each one starts its own search after the pause
        // and cuts the one before.
        for (const char* q : {"lu", "lun", "luna", "luna l", "luna ll"}) {
            m_c->setQ(QString::fromUtf8(q));
            m_reloj->avanzar(ColumnaCompa::kPausa);
            QTRY_VERIFY(m_c->buscandoZenobra());
            // The cut search gives its turn back once its process has gone, which takes a moment.
            QTRY_VERIFY(Zenobra::turnos().libres() >= 1);
        }
        // Of the two turns, only the last search still holds one; the four cut before it have
        // given theirs back.
        QTRY_COMPARE(Zenobra::turnos().libres(), 1);
        // Hiding the column cuts the search as a change of tab does: both flags drop at once, and
        // the turn comes back when the process ends.
        m_c->ocultar();
        QVERIFY(!m_c->buscandoZenobra());
        QVERIFY(!m_c->cargando());
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
    }
};

VRLN_TEST_MAIN(TstColumnaCompa)
#include "tst_columnacompa.moc"
