/*
 * Drives the likes store through scripted steps and hand-written files, then checks its memory,
 * its pending changes, its JSON file and its requests to a fake service. A new home folder and a
 * new bench surround each test and data row, while the fake service lives for the whole run. Time
 * comes from the bench's fake clock, so dates and the one-second delay before a pass are exact,
 * and short real waits only let background work or an unwanted request show up. A test has to
 * create or open the store first, since the bench starts without one, and files meant to be read
 * are written before that. The last tests switch members and follow how whole files are set aside
 * and brought back.
 */
#include "app/estadovecinos.h"
#include "banco_megusta.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/textos.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The moment at which the fake clock starts, which init() checks. Expected dates are written as
// offsets from it, so a bench starting at another time would fail there rather than in each row.
const QDateTime kInicio(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

double ms(qint64 desdeElInicio)
{
    return static_cast<double>(kInicio.toMSecsSinceEpoch() + desdeElInicio);
}

// A track of a script: "kX" a karaoke track, "X*" another value with X's key.
Tema temaDe(const QString& nombre)
{
    // The prefix is a lower-case k, so "kA" gives the karaoke track A, while the upper-case ids
    // used in the scripts fall through to the pool.
    if (nombre.startsWith(u'k'))
        return prueba::karaoke(nombre.mid(1));
    if (nombre.endsWith(u'*')) {
        // Only the title differs, so the key stays that of the plain track. If the store replaced
        // the first value by this one, the comparison of each item with the plain pool track would
        // fail.
        Tema t = prueba::pool(nombre.chopped(1));
        t.titulo = QStringLiteral("Otro título");
        return t;
    }
    return prueba::pool(nombre);
}

// "+A" a like, "-A" an unlike, "@5" the date in milliseconds after the start.
QStringList pendientes(const MeGusta& mg)
{
    // Keeps the order of the store's list, because the rows also check that order. A like of
    // "pool:A" made 5 ms after the start becomes "+A@5": mid(5) drops "pool:", and the cast to an
    // integer prints the double without a fraction or exponent.
    QStringList r;
    for (const MeGusta::Cambio& c : mg.pendientes()) {
        r << (c.poner ? u'+' : u'-') + c.clave.mid(5) + u'@'
                 + QString::number(static_cast<qint64>(c.fecha) - kInicio.toMSecsSinceEpoch());
    }
    return r;
}

} // namespace

// The likes store: liking and unliking with their notes, the file's form and its reading, what is
// kept when the file is damaged or read late, and the likes of one member never reaching another's.
class TstMeGusta : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The home is made before the bench and dropped after it, both in init() and cleanup() and by
    // the order of these two members.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoMeGusta> m_b;

    // Valid only once the bench has created or opened a store. Before that, and after a test
    // resets it, the pointer is null, which is why cleanup() looks at it first.
    MeGusta& mg() { return *m_b->mg; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoMeGusta>(m_servicio);
        QVERIFY(m_b->leida);
        QCOMPARE(m_b->reloj.ahora(), kInicio);
        // The brake is shared by the whole process, so what an earlier row left in it would carry
        // over. Requests made while the bench was being set up are forgotten next, so that rows
        // expecting no request can compare with zero.
        FrenoServidor::shared().reiniciar();
        m_servicio.olvidarRecibidas();
    }
    void cleanup()
    {
        // Held replies go first: a pass waiting for one could not end, and the wait below would
        // time out. The store is then left idle and saved before the bench goes.
        m_servicio.soltarRetenidas();
        if (m_b->mg) {
            QTRY_VERIFY(!mg().sincronizando());
            QVERIFY(prueba::terminar(mg().esperarGuardado()));
        }
        // The turns are shared between tests as well. All four must be back before the next row
        // starts, or a late request of this one could hold up the next.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_hogar.reset();
    }

    // --- Liking and unliking -----------------------------------------------------------------------

    void ponerYQuitar_data()
    {
        // Each step: "+A B" likes, "-A B" unlikes, "pA"/"qA" the same without a note, "~A" toggles,
        // "t5" moves the clock 5 ms.
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<QStringList>("gustan");
        QTest::addColumn<QStringList>("esperados");
        QTest::addColumn<QStringList>("notas");
        // Whether a pass follows, one second after the last change.
        QTest::addColumn<bool>("pasada");
        // The exact order of temas(), when no two likes share a date.
        QTest::addColumn<QStringList>("orden");
        const QStringList nada;
        const QString una = QStringLiteral("♥ Añadida a Me gusta (no se baja).");
        const QString quitada = QStringLiteral("Quitada de Me gusta.");
        // B keeps its date 0 when it is liked again at 5, so only A and C are new and the note
        // counts 2, not 3. A and C share the date 5, hence no exact order is given.
        QTest::newRow("tres, una ya estaba") << prueba::textos({"+B", "t5", "+A B C"}) << prueba::textos({"A", "B", "C"})
                                             << prueba::textos({"+B@0", "+A@5", "+C@5"})
                                             << QStringList{una, QStringLiteral("♥ 2 canciones añadidas a Me gusta.")}
                                             << true << nada;
        // There is at most one pending change for a key: the unlike at 5 takes the place of the
        // like at 0.
        QTest::newRow("me gusta y luego no") << prueba::textos({"+A", "t5", "-A"}) << nada << prueba::textos({"-A@5"})
                                             << QStringList{una, quitada} << true << nada;
        // A's new change goes to the end of the list instead of taking its old place, so B at 5
        // comes before A at 10 among the pending changes. The list of likes runs the other way,
        // newest first.
        QTest::newRow("no y otra vez sí") << prueba::textos({"+A", "t5", "+B", "-A", "t5", "+A"}) << prueba::textos({"A", "B"})
                                          << prueba::textos({"+B@5", "+A@10"}) << QStringList{una, una, quitada, una} << true
                                          << prueba::textos({"A", "B"});
        QTest::newRow("alternar") << prueba::textos({"~A", "t5", "~A", "t5", "~B"}) << prueba::textos({"B"})
                                  << prueba::textos({"-A@5", "+B@10"}) << QStringList{una, quitada, una} << true << nada;
        // C was never liked, so it makes no change and is not counted: three tracks are given and
        // the note says two.
        QTest::newRow("plural sin nota y con nota") << prueba::textos({"pA B", "t5", "-A B C"}) << nada
                                                    << prueba::textos({"-A@5", "-B@5"})
                                                    << QStringList{QStringLiteral("2 quitadas de Me gusta.")} << true << nada;
        // An unlike does not cancel out a like still waiting, even in the same millisecond. The
        // unlike itself stays pending, so a pass still follows.
        QTest::newRow("quitar sin nota") << prueba::textos({"pA", "qA"}) << nada << prueba::textos({"-A@0"}) << nada
                                         << true << nada;
        QTest::newRow("karaoke nunca") << prueba::textos({"+kA", "~kB"}) << nada << nada << nada << false << nada;
        // A karaoke track in a list is left out without stopping the rest, and the note counts
        // only what was added, hence the singular.
        QTest::newRow("karaoke y otra") << prueba::textos({"+kA B"}) << prueba::textos({"B"}) << prueba::textos({"+B@0"})
                                        << QStringList{una} << true << nada;
        // Both values have the key "pool:A", so the first call adds one like. The later call finds
        // it there, answers with a note only, and leaves the date at 0 and the pending list as it
        // was.
        QTest::newRow("dos valores de una clave") << prueba::textos({"+A A*", "t5", "+A*"}) << prueba::textos({"A"})
                                                  << prueba::textos({"+A@0"})
                                                  << QStringList{una, QStringLiteral("Ya estaba en Me gusta.")} << true << nada;
        QTest::newRow("quitar lo que no está") << prueba::textos({"-A", "qB"}) << nada << nada << nada << false << nada;
        QTest::newRow("la más reciente primero") << prueba::textos({"+A", "t5", "+C", "t5", "+B"})
                                                 << prueba::textos({"A", "B", "C"})
                                                 << prueba::textos({"+A@0", "+C@5", "+B@10"}) << QStringList{una, una, una}
                                                 << true << prueba::textos({"B", "C", "A"});
    }
    void ponerYQuitar()
    {
        QFETCH(QStringList, pasos);
        QFETCH(QStringList, gustan);
        QFETCH(QStringList, esperados);
        QFETCH(QStringList, notas);
        QFETCH(bool, pasada);
        QFETCH(QStringList, orden);
        QVERIFY(m_b->abrir());
        // Watched only after the store has been opened, so signals from the loading do not count
        // as changes made by the steps.
        QSignalSpy publicados(&mg(), &MeGusta::itemsChanged);
        // The pass is due a second after the last step that changed something, not after the last step.
        std::chrono::nanoseconds ultimoCambio{};
        // Context of the connection below. The store outlives this function, and the lambda writes
        // to a local variable; being declared after that variable, this object is destroyed first
        // and cuts the connection, also when a check returns early.
        QObject testigo;
        connect(&mg(), &MeGusta::itemsChanged, &testigo, [&] { ultimoCambio = m_b->reloj.monotono(); });
        for (const QString& paso : std::as_const(pasos)) {
            const QChar op = paso.front();
            if (op == u't') {
                m_b->reloj.avanzar(std::chrono::milliseconds(paso.mid(1).toInt()));
                continue;
            }
            // One step may name several tracks, which reach the store in a single call and so
            // share one date and one note. The toggle takes a single track and uses the first.
            QList<Tema> temas;
            for (const QString& n : paso.mid(1).split(u' '))
                temas << temaDe(n);
            if (op == u'+' || op == u'p')
                mg().poner(temas, op == u'+');
            else if (op == u'-' || op == u'q')
                mg().quitar(temas, op == u'-');
            else
                mg().alternar(temas.first());
        }

        QStringList claves;
        for (const QString& id : std::as_const(gustan))
            claves << prueba::clave(id);
        // The items are in a hash, whose key order is not fixed, so keys are put in order before
        // comparing. The rows must therefore list their expected ids alphabetically.
        QCOMPARE(prueba::ordenadas(mg().items().keys()), claves);
        QCOMPARE(mg().cuantos(), gustan.size());
        QCOMPARE(m_b->nucleo.estado.meGusta(), std::optional<qint64>(gustan.size()));
        QCOMPARE(pendientes(mg()), esperados);
        QCOMPARE(m_b->notas.notas, notas);
        // A call that changes nothing must not signal either. In these rows, something changed
        // exactly when a pending change is expected, since even a like taken back leaves an
        // unlike.
        QCOMPARE(publicados.isEmpty(), esperados.isEmpty());
        for (auto it = mg().items().cbegin(); it != mg().items().cend(); ++it) {
            // The track first liked under a key; the date of its own like.
            QCOMPARE(it->tema, prueba::pool(it.key().mid(5)));
            // The store began empty and no pass has run yet, so a liked track must still have its
            // pending like, with the same track and the same date. After a delivery this would no
            // longer hold.
            const auto like = std::find_if(mg().pendientes().cbegin(), mg().pendientes().cend(),
                                           [&it](const MeGusta::Cambio& c) { return c.clave == it.key(); });
            QVERIFY(like != mg().pendientes().cend() && like->poner);
            QCOMPARE(like->tema, std::optional<Tema>(it->tema));
            QCOMPARE(like->fecha, it->fecha);
        }
        for (const MeGusta::Cambio& c : mg().pendientes())
            QCOMPARE(c.tema.has_value(), c.poner);
        // Newest first.
        const QList<Tema> temas = mg().temas();
        // Equal dates are allowed between neighbours, as with A and C in the first row. Only rows
        // that give an exact order check more than that.
        QCOMPARE(temas.size(), gustan.size());
        for (qsizetype i = 1; i < temas.size(); ++i)
            QVERIFY(mg().items().value(temas[i - 1].clave()).fecha >= mg().items().value(temas[i].clave()).fecha);
        if (!orden.isEmpty())
            QCOMPARE(prueba::ids(temas), orden);

        // Saved when something changed, and only then.
        bool entero = false;
        const MeGusta::Disco escrito = m_b->enDisco(&entero);
        QCOMPARE(QFile::exists(BancoMeGusta::archivo()), pasada);
        if (pasada) {
            QVERIFY(entero);
            QCOMPARE(escrito.items, mg().items());
            QCOMPARE(escrito.pendientes, mg().pendientes());
        }
        // One pass, a second after the last change.
        if (pasada)
            m_b->reloj.avanzar(std::chrono::duration_cast<std::chrono::milliseconds>(ultimoCambio + 999ms - m_b->reloj.monotono()));
        else
            m_b->reloj.avanzar(999ms);
        // The clock now stands 999 ms after the last change. In the row with two values of one key
        // that change was at 0 and the clock was at 5, so it moved 994 ms. The real wait gives a
        // pass started too early time to reach the service; one millisecond more must then start
        // it.
        QTest::qWait(20);
        QVERIFY(m_b->web.desdes.isEmpty());
        m_b->reloj.avanzar(1ms);
        if (pasada) {
            QTRY_COMPARE(m_b->web.desdes.size(), 1);
        } else {
            // That no request comes cannot be waited for as a condition, so a fixed real time is
            // given for one to arrive.
            QTest::qWait(50);
            QCOMPARE(m_servicio.recibidas().size(), 0);
        }
    }

    // --- The file ----------------------------------------------------------------------------------

    void archivoYRelectura()
    {
        QVERIFY(m_b->abrir());
        // Fills in optional fields of the track too, so that a field dropped on writing or reading
        // shows up in the comparisons with the whole track.
        Tema conTodo = prueba::pool(QStringLiteral("A"));
        conTodo.portada = QStringLiteral("https://cdn.example.com/a.jpg");
        conTodo.plays30 = 4;
        conTodo.tono = QStringLiteral("8A");
        mg().poner({conTodo, prueba::pool(QStringLiteral("B"))}, false);
        m_b->reloj.avanzar(5ms);
        mg().quitar({prueba::pool(QStringLiteral("B"))}, false);
        QVERIFY(prueba::terminar(mg().esperarGuardado()));

        const QByteArray texto = prueba::leer(BancoMeGusta::archivo());
        QVERIFY(!texto.contains('\n'));
        QVERIFY(!texto.contains(": "));
        const QJsonObject o = QJsonDocument::fromJson(texto).object();
        // No member has been reported by the service yet: no "usuario".
        QCOMPARE(prueba::ordenadas(o.keys()), prueba::textos({"ahora", "dueno", "items", "pendientes"}));
        // Written even while it is 0, because a file without it counts as damaged when read.
        QCOMPARE(o.value(QLatin1String("ahora")), QJsonValue(0));
        QCOMPARE(o.value(QLatin1String("dueno")), QJsonValue(7));
        const QJsonObject item = o.value(QLatin1String("items")).toObject().value(QLatin1String("pool:A")).toObject();
        QCOMPARE(item, (QJsonObject{{QStringLiteral("tema"), conTodo.toJson()}, {QStringLiteral("fecha"), ms(0)}}));
        const QJsonArray p = o.value(QLatin1String("pendientes")).toArray();
        // Three changes were made but two remain: B's unlike at 5 replaced its like at 0.
        QCOMPARE(p.size(), 2);
        QCOMPARE(p[0].toObject(), (QJsonObject{{QStringLiteral("poner"), true},
                                               {QStringLiteral("clave"), QStringLiteral("pool:A")},
                                               {QStringLiteral("tema"), conTodo.toJson()},
                                               {QStringLiteral("fecha"), ms(0)}}));
        // An unlike carries no track at all.
        QCOMPARE(p[1].toObject(), (QJsonObject{{QStringLiteral("poner"), false},
                                               {QStringLiteral("clave"), QStringLiteral("pool:B")},
                                               {QStringLiteral("fecha"), ms(5)}}));

        // Read again, it is the same store.
        const QHash<QString, MeGusta::Item> items = mg().items();
        // Copies are needed here, as the store they come from is destroyed on the next line to
        // make the following open read the file anew.
        const QList<MeGusta::Cambio> cambios = mg().pendientes();
        m_b->mg.reset();
        QVERIFY(m_b->abrir());
        QCOMPARE(mg().items(), items);
        QCOMPARE(mg().pendientes(), cambios);
        QCOMPARE(mg().dueno(), std::optional<qint64>(7));
        QVERIFY(!QFile::exists(BancoMeGusta::archivo() + QStringLiteral(".roto")));
    }

    void codificarYLeer_data()
    {
        QTest::addColumn<double>("ahora");
        QTest::addColumn<std::optional<qint64>>("usuario");
        QTest::addColumn<double>("fecha");
        QTest::newRow("sin usuario ni marca") << 0.0 << std::optional<qint64>() << ms(0);
        QTest::newRow("con usuario y marca") << 1772366400123.0 << std::optional<qint64>(12) << ms(7);
        // Fractions such as 0.5 and 12.25 are exact in binary, so the round trip can be compared
        // with equality. The negative member checks that absence is not encoded as a special
        // number.
        QTest::newRow("números con fracción") << 0.5 << std::optional<qint64>(-3) << 12.25;
    }
    void codificarYLeer()
    {
        QFETCH(double, ahora);
        QFETCH(std::optional<qint64>, usuario);
        QFETCH(double, fecha);
        MeGusta::Disco d;
        d.items.insert(prueba::clave(QStringLiteral("A")), MeGusta::Item{prueba::pool(QStringLiteral("A")), fecha});
        d.pendientes = {MeGusta::Cambio{false, prueba::clave(QStringLiteral("B")), std::nullopt, fecha}};
        d.ahora = ahora;
        d.usuario = usuario;
        bool entero = false;
        const QByteArray texto = d.codificar();
        QCOMPARE(MeGusta::Disco::leer(texto, &entero), d);
        QVERIFY(entero);
        const QJsonObject o = QJsonDocument::fromJson(texto).object();
        QCOMPARE(o.contains(QLatin1String("usuario")), usuario.has_value());
        // No owner was set, so its key is left out altogether instead of being written as null,
        // just as for a missing member.
        QVERIFY(!o.contains(QLatin1String("dueno")));
        QVERIFY(!o.value(QLatin1String("pendientes")).toArray().at(0).toObject().contains(QLatin1String("tema")));
    }

    // What can be read of a damaged file is kept, and the file as it was stays beside it.
    void archivoDanado_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QStringList>("gustan");
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<double>("ahora");
        QTest::addColumn<std::optional<qint64>>("usuario");
        QTest::addColumn<bool>("roto");
        const QByteArray a = QJsonDocument(prueba::pool(QStringLiteral("A")).toJson()).toJson(QJsonDocument::Compact);
        const QByteArray b = QJsonDocument(prueba::pool(QStringLiteral("B")).toJson()).toJson(QJsonDocument::Compact);
        const QByteArray items = "{'pool:A':{'tema':" + a + ",'fecha':1},'pool:B':{'tema':" + b + ",'fecha':2}}";
        const QByteArray cambios = "[{'poner':true,'clave':'pool:A','tema':" + a + ",'fecha':1},{'poner':false,'clave':'pool:C','fecha':3}]";
        // The texts in the rows use single quotes for readability, and J makes JSON of them. The
        // tracks spliced in already carry double quotes, so they must not contain an apostrophe.
        const auto archivo = [](const QByteArray& texto) { return prueba::J(texto.constData()); };
        const std::optional<qint64> nadie;
        // The member may be a number in a string: '12' is read as 12 and is no damage. A file
        // without an owner is also whole.
        QTest::newRow("entero") << archivo("{'items':" + items + ",'pendientes':" + cambios + ",'ahora':5,'usuario':'12'}")
                                << prueba::textos({"A", "B"}) << prueba::textos({"A", "C"}) << 5.0
                                << std::optional<qint64>(12) << false;
        // The missing mark is read as 0 and both lists are kept, yet the file still counts as
        // damaged and is copied aside.
        QTest::newRow("sin ahora") << archivo("{'items':" + items + ",'pendientes':" + cambios + "}") << prueba::textos({"A", "B"})
                                   << prueba::textos({"A", "C"}) << 0.0 << nadie << true;
        QTest::newRow("un item sin fecha")
            << archivo("{'items':{'pool:A':{'tema':" + a + "},'pool:B':{'tema':" + b + ",'fecha':2}},'pendientes':[],'ahora':5}")
            << prueba::textos({"B"}) << QStringList() << 5.0 << nadie << true;
        QTest::newRow("un item con tema malo")
            << archivo("{'items':{'pool:A':{'tema':{'id':'A'},'fecha':1},'pool:B':{'tema':" + b + ",'fecha':2}},'pendientes':[],'ahora':5}")
            << prueba::textos({"B"}) << QStringList() << 5.0 << nadie << true;
        QTest::newRow("un cambio sin clave")
            << archivo("{'items':{},'pendientes':[{'poner':true,'fecha':1},{'poner':false,'clave':'pool:C','fecha':3}],'ahora':5}")
            << QStringList() << prueba::textos({"C"}) << 5.0 << nadie << true;
        // A change whose track cannot be read is dropped entirely. It is not kept as a like
        // without a track, since a pending like has to carry one.
        QTest::newRow("un cambio con tema malo")
            << archivo("{'items':{},'pendientes':[{'poner':true,'clave':'pool:A','tema':5,'fecha':1},{'poner':false,'clave':'pool:C','fecha':3}],'ahora':5}")
            << QStringList() << prueba::textos({"C"}) << 5.0 << nadie << true;
        QTest::newRow("usuario que no es un número") << archivo("{'items':" + items + ",'pendientes':[],'ahora':5,'usuario':'x'}")
                                                     << prueba::textos({"A", "B"}) << QStringList() << 5.0 << nadie << true;
        QTest::newRow("no es JSON") << QByteArray("{\"items\":") << QStringList() << QStringList() << 0.0 << nadie << true;
    }
    void archivoDanado()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QStringList, gustan);
        QFETCH(QStringList, cambios);
        QFETCH(double, ahora);
        QFETCH(std::optional<qint64>, usuario);
        QFETCH(bool, roto);
        prueba::escribir(BancoMeGusta::archivo(), contenido);
        QVERIFY(m_b->abrir());
        QStringList claves;
        for (const QString& id : std::as_const(gustan))
            claves << prueba::clave(id);
        QCOMPARE(prueba::ordenadas(mg().items().keys()), claves);
        QStringList pendientes;
        // Compared in the file's own order, without sorting, since the order of the pending
        // changes has to survive the reading.
        for (const MeGusta::Cambio& c : mg().pendientes())
            pendientes << c.clave.mid(5);
        QCOMPARE(pendientes, cambios);
        QCOMPARE(mg().ahora(), ahora);
        QCOMPARE(mg().usuario(), usuario);
        const QString copia = BancoMeGusta::archivo() + QStringLiteral(".roto");
        QCOMPARE(QFile::exists(copia), roto);

        // The first save writes what was kept and the new like; the damaged original stays aside.
        mg().poner({prueba::pool(QStringLiteral("D"))}, false);
        // D is in none of the files, so it adds exactly one item and one change to what was kept.
        // A save made from an empty store would give 1 and 1 even in the rows that kept more.
        const MeGusta::Disco escrito = m_b->enDisco();
        QCOMPARE(escrito.items.size(), gustan.size() + 1);
        QCOMPARE(escrito.pendientes.size(), cambios.size() + 1);
        if (roto)
            QCOMPARE(prueba::leer(copia), contenido);
    }

    // The file is read only when asked (after the first frame), in the background; what is liked
    // before the read ends stays, beside what the file held.
    void leidoDespues()
    {
        MeGusta::Disco d;
        d.items.insert(prueba::clave(QStringLiteral("A")), MeGusta::Item{prueba::pool(QStringLiteral("A")), 1});
        d.items.insert(prueba::clave(QStringLiteral("B")), MeGusta::Item{prueba::pool(QStringLiteral("B")), 2});
        d.pendientes = {MeGusta::Cambio{false, prueba::clave(QStringLiteral("C")), std::nullopt, 3}};
        d.ahora = 50;
        d.dueno = 7;
        m_b->escribirDisco(d);

        MeGusta& m = m_b->crear();
        // Creating the store must not start the reading by itself; the wait gives a read begun too
        // early time to show.
        QTest::qWait(20);
        QVERIFY(!m.cargado());
        QVERIFY(m.items().isEmpty());
        QCOMPARE(m_b->nucleo.estado.meGusta(), std::nullopt);
        // B again (the file's own like is the one kept), C liked back, and D.
        m.poner(prueba::temas({"B", "C", "D"}), false);
        QCOMPARE(m.cuantos(), 3);
        // The count stays unpublished until the file is read: 3 would be wrong, as A is still only
        // on disk and the total turns out to be 4.
        QCOMPARE(m_b->nucleo.estado.meGusta(), std::nullopt);
        QSignalSpy cargado(&m, &MeGusta::cargadoChanged);
        m.cargar();
        QVERIFY(prueba::terminar(m.esperarCarga()) == true);
        QCOMPARE(cargado.size(), 1);
        QCOMPARE(prueba::ordenadas(m.items().keys()), prueba::textos({"pool:A", "pool:B", "pool:C", "pool:D"}));
        QCOMPARE(m.items().value(prueba::clave(QStringLiteral("B"))).fecha, 2.0);
        // B was already liked in the file, so its second like leaves nothing to deliver. C's like
        // replaces the unlike from the file, and D's is new, which makes two.
        QCOMPARE(pendientes(m).size(), 2);
        QCOMPARE(m.pendientes().at(0).clave, prueba::clave(QStringLiteral("C")));
        QVERIFY(m.pendientes().at(0).poner);
        QCOMPARE(m.pendientes().at(1).clave, prueba::clave(QStringLiteral("D")));
        QCOMPARE(m.ahora(), 50.0);
        QCOMPARE(m_b->nucleo.estado.meGusta(), std::optional<qint64>(4));
        const MeGusta::Disco escrito = m_b->enDisco();
        QCOMPARE(escrito.items, m.items());
        QCOMPARE(escrito.pendientes, m.pendientes());
    }

    // Quitting writes the last state at once, on the spot; quitting before the read ended reads the
    // file first, so neither what it held nor what was liked meanwhile is lost.
    void alSalir_data()
    {
        QTest::addColumn<bool>("leido");
        QTest::newRow("leído") << true;
        QTest::newRow("sin leer todavía") << false;
    }
    void alSalir()
    {
        QFETCH(bool, leido);
        MeGusta::Disco d;
        d.items.insert(prueba::clave(QStringLiteral("A")), MeGusta::Item{prueba::pool(QStringLiteral("A")), 1});
        // The owner is the member the bench signs in by default. With another one, the file would
        // be set aside and A would be missing below.
        d.dueno = 7;
        m_b->escribirDisco(d);
        if (leido)
            QVERIFY(m_b->abrir());
        else
            m_b->crear();
        // Two separate calls, so that the file must show the state after the second one and not a
        // save asked for by the first.
        mg().poner(prueba::temas({"B"}), false);
        mg().poner(prueba::temas({"C"}), false);
        mg().terminarGuardado();
        // On disk now, without turning the event loop.
        const MeGusta::Disco escrito = MeGusta::Disco::leer(prueba::leer(BancoMeGusta::archivo()));
        QCOMPARE(prueba::ordenadas(escrito.items.keys()), prueba::textos({"pool:A", "pool:B", "pool:C"}));
        QCOMPARE(escrito.pendientes.size(), 2);
    }

    // --- One member's likes never reach another member's account -----------------------------------

    void otroMiembroAlArrancar()
    {
        // Member 5's likes, one still to deliver, and an older copy of theirs set aside before.
        MeGusta::Disco suyo;
        suyo.items.insert(prueba::clave(QStringLiteral("A")), MeGusta::Item{prueba::pool(QStringLiteral("A")), 1});
        suyo.pendientes = {MeGusta::Cambio{true, prueba::clave(QStringLiteral("A")), prueba::pool(QStringLiteral("A")), 1}};
        suyo.ahora = 40;
        suyo.dueno = 5;
        m_b->escribirDisco(suyo);
        const QByteArray anterior = "{\"vieja\":true}";
        // Takes the usual name of member 5's copy, so the store has to find another one, the same
        // name with "2", instead of overwriting it.
        prueba::escribir(BancoMeGusta::copia(5), anterior);

        // Member 7 is signed in: the store starts empty, and a pass sends nothing of member 5's.
        QVERIFY(m_b->abrir());
        QVERIFY(mg().items().isEmpty());
        QVERIFY(mg().pendientes().isEmpty());
        QCOMPARE(mg().ahora(), 0.0);
        QCOMPARE(mg().dueno(), std::optional<qint64>(7));
        QVERIFY(m_b->sincronizar());
        QVERIFY(m_b->web.ponerRecibidas.isEmpty());
        // The pass sends no starting mark. Had member 5's 40 been kept, member 7 would have asked
        // only from there on.
        QCOMPARE(m_b->web.desdes, (QList<std::optional<QString>>{std::nullopt}));
        // Member 5's likes are aside under a free name; the earlier copy is untouched.
        QVERIFY(prueba::terminar(mg().esperarGuardado()));
        QCOMPARE(prueba::leer(BancoMeGusta::copia(5)), anterior);
        bool entero = false;
        QCOMPARE(MeGusta::Disco::leer(prueba::leer(BancoMeGusta::copia(5, QStringLiteral("2"))), &entero), suyo);
        QVERIFY(entero);
        QCOMPARE(m_b->enDisco().dueno, std::optional<qint64>(7));
    }

    void vuelveConSuMiembro()
    {
        MeGusta::Disco suyo;
        suyo.items.insert(prueba::clave(QStringLiteral("A")), MeGusta::Item{prueba::pool(QStringLiteral("A")), 1});
        suyo.pendientes = {MeGusta::Cambio{true, prueba::clave(QStringLiteral("A")), prueba::pool(QStringLiteral("A")), 1}};
        suyo.ahora = 40;
        suyo.dueno = 5;
        m_b->escribirDisco(suyo);
        QVERIFY(m_b->abrir());
        mg().poner(prueba::temas({"B"}), false);
        QVERIFY(prueba::terminar(mg().esperarGuardado()));

        // Member 5 signs in again: their likes come back with what was still to deliver, and
        // member 7's go aside in turn; the hearts never see both.
        QSignalSpy publicados(&mg(), &MeGusta::itemsChanged);
        QVERIFY(m_b->entrarComo(5));
        QVERIFY(!publicados.isEmpty());
        // Checked before waiting for the load: member 7's likes must be gone as soon as the member
        // changes, not once member 5's file has been read.
        QVERIFY(!mg().tiene(prueba::pool(QStringLiteral("B"))));
        QVERIFY(prueba::terminar(mg().esperarCarga()) == true);
        QCOMPARE(mg().items(), suyo.items);
        QCOMPARE(mg().pendientes(), suyo.pendientes);
        QCOMPARE(mg().ahora(), 40.0);
        QCOMPARE(mg().dueno(), std::optional<qint64>(5));
        QCOMPARE(m_b->enDisco(), suyo);
        // The copy is used up when it becomes the main file again. Left behind, it would be an
        // outdated second set of likes under that member's name.
        QVERIFY(!QFile::exists(BancoMeGusta::copia(5)));
        const MeGusta::Disco deSiete = MeGusta::Disco::leer(prueba::leer(BancoMeGusta::copia(7)));
        QCOMPARE(deSiete.dueno, std::optional<qint64>(7));
        QCOMPARE(deSiete.items.keys(), prueba::textos({"pool:B"}));
        // B's like had not been delivered, so it goes aside with the rest and can still be sent
        // when member 7 returns.
        QCOMPARE(deSiete.pendientes.size(), 1);

        // And member 7 gets theirs back the same way.
        QVERIFY(m_b->entrarComo(7));
        QVERIFY(prueba::terminar(mg().esperarCarga()) == true);
        QCOMPARE(mg().items().keys(), prueba::textos({"pool:B"}));
        QCOMPARE(m_b->enDisco().items.keys(), prueba::textos({"pool:B"}));
        QVERIFY(!QFile::exists(BancoMeGusta::copia(7)));
        QCOMPARE(MeGusta::Disco::leer(prueba::leer(BancoMeGusta::copia(5))), suyo);
    }

    void dueno_data()
    {
        // The file's owner; the session's member (-1: its token does not say); whether the likes stay.
        QTest::addColumn<std::optional<qint64>>("dueno");
        QTest::addColumn<qint64>("miembro");
        QTest::addColumn<bool>("quedan");
        QTest::addColumn<std::optional<qint64>>("duenoLuego");
        QTest::newRow("sin dueño: del primero que entra") << std::optional<qint64>() << qint64(7) << true
                                                          << std::optional<qint64>(7);
        QTest::newRow("el mismo") << std::optional<qint64>(7) << qint64(7) << true << std::optional<qint64>(7);
        QTest::newRow("otro") << std::optional<qint64>(5) << qint64(7) << false << std::optional<qint64>(7);
        // With no known member there is nothing to compare the owner with, so the likes stay and
        // the file keeps owner 5 rather than losing it.
        QTest::newRow("el token no dice quién") << std::optional<qint64>(5) << qint64(-1) << true
                                                << std::optional<qint64>(5);
    }
    void dueno()
    {
        QFETCH(std::optional<qint64>, dueno);
        QFETCH(qint64, miembro);
        QFETCH(bool, quedan);
        QFETCH(std::optional<qint64>, duenoLuego);
        // Dropped explicitly first: the assignment alone would build the second bench while the
        // first was still alive on the same service.
        m_b.reset();
        m_b = std::make_unique<BancoMeGusta>(m_servicio, miembro < 0 ? std::nullopt : std::optional<qint64>(miembro));
        QVERIFY(m_b->leida);
        MeGusta::Disco d;
        d.items.insert(prueba::clave(QStringLiteral("A")), MeGusta::Item{prueba::pool(QStringLiteral("A")), 1});
        d.dueno = dueno;
        m_b->escribirDisco(d);
        QVERIFY(m_b->abrir());
        QCOMPARE(mg().tiene(prueba::pool(QStringLiteral("A"))), quedan);
        QCOMPARE(mg().dueno(), duenoLuego);
        // Opening alone must bring the file up to date: the row without an owner is found on disk
        // with 7, though no like was changed.
        QCOMPARE(m_b->enDisco().dueno, duenoLuego);
        // A copy appears only in the row where owner 5 meets member 7; in the others the likes
        // stay in place and nothing is set aside.
        QCOMPARE(QFile::exists(BancoMeGusta::copia(5)), !quedan);
    }
};

// The class with Q_OBJECT is defined in a source file, so the code moc generates for it has to be
// included here, after the class.
VRLN_TEST_MAIN(TstMeGusta)
#include "tst_megusta.moc"
