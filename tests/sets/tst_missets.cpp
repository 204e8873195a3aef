/*
 * Exercises MisSets through its public calls and through the JSON file it leaves on disk. A
 * typical test opens the store with abrir(), edits it through mis(), then compares the list in
 * memory with what enDisco() reads back once pending saves have ended. Time comes from a fake
 * clock and the energy measuring is a counter, so edit times and calls can be compared exactly.
 * init() builds a new home, core and clock for a test, and cleanup() waits for the saves before
 * taking them down. Derived values of SetSigmix and PistaSet are tested on plain objects, without
 * the store.
 */
#include "app/navegacion.h"
#include "app/servicio.h"
#include "base/archivos.h"
#include "base/json.h"
#include "sets/instalar.h"
#include "sets/missets.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/montajes_falsos.h"
#include "support/pool_retenido.h"
#include "support/reloj_falso.h"
#include "support/textos.h"
#include "vdj/library/mivirtualdj.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// 2026-03-01 12:00 UTC, where the fake clock starts.
constexpr double kInicio = 1772366400;

// A library track named by one letter: "/m/<L>.mp3", title L.
PistaVDJ pista(const QString& letra, const QString& tono = {}, double bpm = 0, double duracion = 0, qint64 energia = 0)
{
    // The path depends on the letter alone, so two calls with one letter give the same file. The
    // adding tests rely on this to produce repeated tracks.
    PistaVDJ p;
    p.ruta = QStringLiteral("/m/") + letra + QStringLiteral(".mp3");
    p.titulo = letra;
    p.artista = QStringLiteral("Artista ") + letra;
    p.remix = QStringLiteral("Remix");
    p.genero = QStringLiteral("House");
    p.tono = tono;
    p.bpm = bpm;
    p.duracion = duracion;
    p.energia = energia;
    return p;
}

// One track per character, with no key, tempo, length or energy. "ABA" gives three tracks, the
// first and third with the same path.
QList<PistaVDJ> pistas(const QString& letras)
{
    QList<PistaVDJ> r;
    for (const QChar c : letras)
        r << pista(QString(c));
    return r;
}

// The set's entries by title.
QString titulos(const SetSigmix& s)
{
    // With one-letter titles the result reads as the order of the set: "XAYZ" means A sits right
    // after X.
    QString r;
    for (const PistaSet& p : s.pistas)
        r += p.titulo;
    return r;
}

QStringList nombres(const QList<SetSigmix>& lista)
{
    QStringList r;
    for (const SetSigmix& s : lista)
        r << s.nombre;
    return r;
}

bool esUUID(const QString& id)
{
    // Anchored and upper case only, so an id in lower case or in braces does not pass.
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return uuid.match(id).hasMatch();
}

// Counts the energy measuring's calls.
struct EnergiaFalsa final : RevisaEnergia
{
    // The object lives as long as the test class, so init() sets this back to zero. Tests that
    // build a set first compare against a count taken after that, or reset it.
    int veces = 0;
    void revisar() override { ++veces; }
};

} // namespace

// Needed for QTest::addColumn and QFETCH to carry these types. The comma in the function type sits
// inside parentheses, so the preprocessor still sees one macro argument.
Q_DECLARE_METATYPE(std::function<void(MisSets&, const QString&)>)
Q_DECLARE_METATYPE(PistaSet)

// The DJ's sets: their file, every edit the set builder makes, the refresh from the library and the
// hook of the energy measuring.
class TstMisSets : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;
    // Set times are compared with this clock exactly; it moves when a test calls avanzar().
    std::unique_ptr<RelojFalso> m_reloj;
    EnergiaFalsa m_energia;

    // Usable only after instalar() has run. Tests of plain values never install the store, which
    // is why cleanup() asks Programa::buscar() first.
    MisSets& mis() { return MisSets::shared(); }
    static QString archivo() { return appSupport() + QStringLiteral("/mis-sets.json"); }

    // The store as the program builds it, over the file as it is (or `contenido` written first).
    void abrir(const QByteArray& contenido = {})
    {
        // Empty content leaves the path untouched. That lets a test run with no file at all, or
        // with something it has put there itself beforehand.
        if (!contenido.isEmpty())
            prueba::escribir(archivo(), contenido);
        // The file must be in place by now, because installing the store leads to its loading. The
        // energy counter is connected before the wait, so it is there for the first edit a test
        // makes.
        partes::sets::instalar(m_hogar->nucleo.programa);
        mis().energia.conectar(&m_energia);
        QVERIFY(prueba::terminar(mis().esperarCarga()));
    }
    // What the file holds once every write has ended.
    QList<SetSigmix> enDisco()
    {
        // QVERIFY returns without a value on failure, which a function returning a list cannot do.
        // The lambda gives it a void function to return from; the failure is still recorded and
        // the reading goes on.
        [&] { QVERIFY(prueba::terminar(mis().esperarGuardado())); }();
        QFile f(archivo());
        // A missing file reads as no sets. setQueNoExiste() uses this to tell that nothing was
        // written.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return MisSets::leer(f.readAll());
    }
    // A set "S" holding the tracks named by `letras`, made an hour before now.
    QString conSet(const QString& letras)
    {
        // The set is made before the clock moves. It keeps kInicio as its creation time, while an
        // edit made right after this helper is stamped kInicio + 3600, so the two can be told
        // apart.
        const QString id = mis().crear(QStringLiteral("S"), pistas(letras)).id;
        m_reloj->avanzar(1h);
        return id;
    }

private Q_SLOTS:
    // Runs before each test function and each data row, so no row sees the file or the sets of the
    // one before. The _data functions run earlier than this and must not touch the core.
    void init()
    {
        m_hogar = std::make_unique<HogarConNucleo>();
        m_reloj = std::make_unique<RelojFalso>();
        m_energia.veces = 0;
    }
    void cleanup()
    {
        // A save may still be running when the test body ends. It has to finish before the home
        // and core it works with are destroyed.
        if (Programa::buscar<MisSets>())
            QVERIFY(prueba::terminar(mis().esperarGuardado()));
        // The core goes first, so the fake clock is still in place while the core is taken down.
        m_hogar.reset();
        m_reloj.reset();
    }

    // --- The file -------------------------------------------------------------------------------

    void archivoCompacto()
    {
        abrir();
        // The fractions are chosen for the text check further down: 127.5 and 215.46 must come out
        // of the file just as they went in.
        const SetSigmix s = mis().crear(QStringLiteral("Viernes"), {pista(QStringLiteral("A"), QStringLiteral("8A"), 127.5, 215.46, 7)});
        QVERIFY(esUUID(s.id));
        QVERIFY(esUUID(s.pistas.first().id));
        QVERIFY(s.id != s.pistas.first().id);
        QCOMPARE(s.creado, kInicio);
        QCOMPARE(s.actualizado, kInicio);
        // Half a second more than a whole one shows that times keep their fraction: the later
        // stamps must be kInicio + 1.5.
        m_reloj->avanzar(1500ms);
        mis().crear(QStringLiteral("Sábado"), {});
        mis().anotarEnVDJ(s.id, QStringLiteral("Sigmix - Viernes"));

        QVERIFY(prueba::terminar(mis().esperarGuardado()));
        QFile f(archivo());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        QVERIFY(texto.startsWith("[{"));
        // Both signs of indented JSON are looked for. The search for a colon and a space works
        // because no name used here contains that pair.
        QVERIFY(!texto.contains('\n') && !texto.contains(": "));
        const QJsonArray a = QJsonDocument::fromJson(texto).array();
        QCOMPARE(a.size(), 2);
        // Newest first; "enVDJ" only once the set went into VirtualDJ.
        const QJsonObject sabado = a.at(0).toObject();
        QCOMPARE(sabado.value(QLatin1String("creado")).toDouble(), kInicio + 1.5);
        // QJsonObject gives its keys sorted, so the expected list is alphabetical and says nothing
        // about an order chosen by the writer. The absence of "enVDJ" is part of the check.
        QCOMPARE(sabado.keys(), (QStringList{QStringLiteral("actualizado"), QStringLiteral("creado"), QStringLiteral("id"),
                                            QStringLiteral("nombre"), QStringLiteral("pistas")}));
        const QJsonObject viernes = a.at(1).toObject();
        QCOMPARE(viernes.value(QLatin1String("enVDJ")).toString(), QStringLiteral("Sigmix - Viernes"));
        // The note about VirtualDJ counts as an edit: the set was made at kInicio but is stamped
        // with the time of the note.
        QCOMPARE(viernes.value(QLatin1String("actualizado")).toDouble(), kInicio + 1.5);
        const QJsonObject entrada = viernes.value(QLatin1String("pistas")).toArray().at(0).toObject();
        // The library track also had a remix and a genre; neither is stored. The track's "tono"
        // goes under "key".
        QCOMPARE(entrada.keys(), (QStringList{QStringLiteral("artista"), QStringLiteral("bpm"), QStringLiteral("duracion"),
                                              QStringLiteral("energia"), QStringLiteral("id"), QStringLiteral("key"),
                                              QStringLiteral("ruta"), QStringLiteral("titulo")}));
        // Looked for in the raw text, since a parsed number would not show whether 215.46 had been
        // written with a long tail of digits.
        QVERIFY2(texto.contains("\"bpm\":127.5") && texto.contains("\"duracion\":215.46") && texto.contains("\"energia\":7"),
                 texto.constData());
        bool entero = false;
        // The round trip must give back equal sets, ids and times included. The flag reports that
        // nothing was dropped or replaced on the way.
        QCOMPARE(MisSets::leer(texto, &entero), mis().lista());
        QVERIFY(entero);
        // No sets is still a valid JSON list, not an empty file.
        QCOMPARE(MisSets::codificar({}), QByteArray("[]"));
    }

    // One bad entry costs only itself, and the file as it was stays beside the new one.
    void cargaTolerante_data()
    {
        // The first column is the raw file and the rest is what must come of it. An energiaDe1 of
        // -1 means that entry "1" is not there to be checked; roto tells whether a ".roto" copy is
        // expected.
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QStringList>("sets");
        QTest::addColumn<QString>("temasDeA");
        QTest::addColumn<qint64>("energiaDe1");
        QTest::addColumn<double>("bpmDe1");
        QTest::addColumn<bool>("roto");

        // A complete, valid entry. The id is also the title, so a temasDeA of "12" reads as
        // entries 1 and 2 in that order.
        const auto entrada = [](const char* id, double bpm, qint64 energia) {
            return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)},
                               {QStringLiteral("ruta"), QString(QStringLiteral("/m/") + QString::fromLatin1(id) + QStringLiteral(".mp3"))},
                               {QStringLiteral("titulo"), QString::fromLatin1(id)},
                               {QStringLiteral("artista"), QStringLiteral("X")},
                               {QStringLiteral("key"), QStringLiteral("8A")},
                               {QStringLiteral("bpm"), bpm},
                               {QStringLiteral("duracion"), 200.5},
                               {QStringLiteral("energia"), energia}};
        };
        // The times 1.5 and 2.5 are fixed, so the test can see that loading keeps the stored ones
        // instead of stamping the sets anew.
        const auto set = [](const char* id, const QJsonArray& pistas) {
            return QJsonObject{{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("nombre"), QString::fromLatin1(id)},
                               {QStringLiteral("pistas"), pistas}, {QStringLiteral("creado"), 1.5},
                               {QStringLiteral("actualizado"), 2.5}};
        };
        // An intact set placed after A: it must survive whatever is done to A's first entry.
        const QJsonObject b = set("B", {entrada("3", 90, 2)});
        // Builds the whole file: cambio alters entry "1" of set A, and resto is appended after B.
        // Within this function the name hides the member archivo(), which gives the path.
        const auto archivo = [&](const std::function<void(QJsonObject&)>& cambio, const QJsonArray& resto = {}) {
            QJsonObject uno = entrada("1", 128, 6);
            cambio(uno);
            QJsonArray l{set("A", {uno, entrada("2", 100, 4)}), b};
            for (const QJsonValue& v : resto)
                l.append(v);
            return QJsonDocument(l).toJson(QJsonDocument::Compact);
        };
        const auto igual = [](QJsonObject&) {};

        QTest::newRow("entero") << archivo(igual) << prueba::textos({"A", "B"}) << "12" << qint64(6) << 128.0 << false;
        // A missing number becomes 0 and the entry stays. Something was still lost, so the
        // original is kept aside.
        QTest::newRow("una pista sin energia")
            << archivo([](QJsonObject& o) { o.remove(QStringLiteral("energia")); }) << prueba::textos({"A", "B"}) << "12"
            << qint64(0) << 128.0 << true;
        // Text is not converted to a number: "128" in quotes reads as 0, not 128.
        QTest::newRow("bpm como texto") << archivo([](QJsonObject& o) { o.insert(QStringLiteral("bpm"), QStringLiteral("128")); })
                                        << prueba::textos({"A", "B"}) << "12" << qint64(6) << 0.0 << true;
        // A value off the scale is dropped to 0, not brought down to the nearest allowed one.
        QTest::newRow("energía fuera de escala")
            << archivo([](QJsonObject& o) { o.insert(QStringLiteral("energia"), 99); }) << prueba::textos({"A", "B"}) << "12"
            << qint64(0) << 128.0 << true;
        // The path is the one field tested here that an entry cannot do without. Entry 1 goes, A
        // is left with "2" alone, and the -1 skips the checks on the first entry.
        QTest::newRow("pista sin ruta") << archivo([](QJsonObject& o) { o.remove(QStringLiteral("ruta")); })
                                        << prueba::textos({"A", "B"}) << "2" << qint64(-1) << 0.0 << true;
        // The bare number 5 is the damaged entry. Set C must still be listed, and A and B are
        // unaffected.
        QTest::newRow("pista que no es objeto")
            << archivo(igual, {set("C", {5, entrada("4", 1, 1)})}) << prueba::textos({"A", "B", "C"}) << "12" << qint64(6)
            << 128.0 << true;
        // A set without an id is left out whole, while the sets before it stay.
        QTest::newRow("set sin id") << archivo(igual, {QJsonObject{{QStringLiteral("nombre"), QStringLiteral("D")}}})
                                    << prueba::textos({"A", "B"}) << "12" << qint64(6) << 128.0 << true;
        QTest::newRow("enVDJ que no es texto")
            << archivo(igual, {[&] {
                   // Here the fault is in a field of the set itself. The set is kept, but the file
                   // still counts as damaged.
                   QJsonObject c = set("C", {});
                   c.insert(QStringLiteral("enVDJ"), 3);
                   return c;
               }()})
            << prueba::textos({"A", "B", "C"}) << "12" << qint64(6) << 128.0 << true;
        // Cut short, so nothing can be parsed: no sets, and the bytes go to the copy.
        QTest::newRow("no es JSON") << QByteArray("[{\"id\":") << QStringList() << QString() << qint64(-1) << 0.0 << true;
        // Valid JSON of the wrong kind is treated like text that does not parse.
        QTest::newRow("no es una lista") << QByteArray("{}") << QStringList() << QString() << qint64(-1) << 0.0 << true;
        // Having no file is the normal first start, not damage, so no copy may appear.
        QTest::newRow("sin archivo") << QByteArray() << QStringList() << QString() << qint64(-1) << 0.0 << false;
    }
    void cargaTolerante()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QStringList, sets);
        QFETCH(QString, temasDeA);
        QFETCH(qint64, energiaDe1);
        QFETCH(double, bpmDe1);
        QFETCH(bool, roto);
        abrir(contenido);
        QStringList ids;
        for (const SetSigmix& s : mis().lista())
            ids << s.id;
        QCOMPARE(ids, sets);
        // Rows that load no sets skip this block; the comparison of ids above already covers them.
        if (const auto a = mis().set(QStringLiteral("A"))) {
            QCOMPARE(titulos(*a), temasDeA);
            if (energiaDe1 >= 0) {
                QCOMPARE(a->pistas.first().energia, energiaDe1);
                QCOMPARE(a->pistas.first().bpm, bpmDe1);
                // What could be read of the entry is there.
                QCOMPARE(a->pistas.first().key, QStringLiteral("8A"));
                QCOMPARE(a->pistas.first().duracion, 200.5);
            }
            QCOMPARE(a->creado, 1.5);
        }
        const QString copia = archivo() + QStringLiteral(".roto");
        // Checked before the next edit, so the copy must come from the loading itself and not from
        // a later save.
        QCOMPARE(QFileInfo::exists(copia), roto);

        // The next save keeps what was read, with the original beside it.
        mis().crear(QStringLiteral("Nuevo"), {});
        const QList<SetSigmix> escrito = enDisco();
        QCOMPARE(escrito, mis().lista());
        // The one extra is "Nuevo". With an unreadable file sets is empty, and exactly one set
        // must be on disk.
        QCOMPARE(escrito.size(), sets.size() + 1);
        if (roto) {
            QFile f(copia);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Compared byte by byte: the copy is the file as it was, not a new encoding of what
            // could be read.
            QCOMPARE(f.readAll(), contenido);
        }
    }

    // A hostile file: a name of thirty million characters is read cut, not carried through every
    // screen; a file far larger than any list of sets is set aside whole, and the member is told
    // what and where, once.
    void nombreDesmesuradoSeCorta()
    {
        // Damage said by earlier functions of this run waited for a listener: heard and dropped here.
        fijarDestinoDanado([](const QString&, const QString&) {});
        // The order counts: the listener set above takes what was waiting, and only then is the
        // core asked to tell of damage. What aviso() holds at the end can then come only from this
        // test's file.
        m_hogar->nucleo.avisos.decirDanados();
        SetSigmix enorme;
        enorme.id = QStringLiteral("A");
        enorme.nombre = QString(30'000'000, u'x');
        abrir(MisSets::codificar({enorme}));
        QCOMPARE(mis().lista().size(), 1);
        QCOMPARE(mis().lista().first().nombre, QString(json::kLargoTitulo, u'x'));
        // Cutting a name is not counted as damage, unlike an energy off the scale: no copy is made
        // and no notice shown.
        QVERIFY(!QFileInfo::exists(archivo() + QStringLiteral(".roto")));
        QCOMPARE(m_hogar->nucleo.avisos.aviso(), std::nullopt);
    }
    void archivoDesmesuradoSeAparta()
    {
        fijarDestinoDanado([](const QString&, const QString&) {});
        m_hogar->nucleo.avisos.decirDanados();
        // One byte over the limit, so the test sits right at the edge and follows kMaximoLista if
        // that changes. The content is only spaces; the size is what matters.
        prueba::escribir(archivo(), QByteArray(kMaximoLista + 1, ' '));
        abrir();
        QVERIFY(mis().lista().isEmpty());
        const QString copia = archivo() + QStringLiteral(".roto");
        // The size shows that the file was set aside whole, not cut at the limit.
        QCOMPARE(QFileInfo(copia).size(), kMaximoLista + 1);
        // The exact Spanish text with the path of the copy filled in. A change of wording in the
        // program has to be made here as well.
        const QString dicho = QStringLiteral("No pude leer bien tus sets: lo que se pudo leer sigue aquí, y el archivo "
                                             "como estaba quedó en «%1».").arg(copia);
        QCOMPARE(m_hogar->nucleo.avisos.aviso(), std::optional<QString>(dicho));
    }

    // What cannot even be read as a file is moved aside instead of written over.
    void archivoIlegibleApartado()
    {
        // A folder with something in it stands where the file should be: the path exists, but
        // cannot be opened and read as a file.
        QVERIFY(QDir().mkpath(archivo()));
        prueba::escribir(archivo() + QStringLiteral("/dentro"), "x");
        abrir();
        QVERIFY(mis().lista().isEmpty());
        // The folder was moved with its content, which leaves the path free for the save checked
        // below.
        QVERIFY(QFileInfo::exists(archivo() + QStringLiteral(".roto/dentro")));
        mis().crear(QStringLiteral("Nuevo"), {});
        QCOMPARE(enDisco().size(), 1);
    }

    // Sets made before the file was read go in front of what it holds, and are saved with it.
    void hechosAntesDeLeer()
    {
        // The fields go in the order id, name, entries, created, edited and the optional name in
        // VirtualDJ.
        prueba::escribir(archivo(), MisSets::codificar({SetSigmix{QStringLiteral("V"), QStringLiteral("Viejo"), {}, 1, 1, {}}}));
        // Not abrir(), which would wait for the load. The new set has to be made while cargado()
        // is still false.
        partes::sets::instalar(m_hogar->nucleo.programa);
        QVERIFY(!mis().cargado());
        mis().crear(QStringLiteral("Nuevo"), {});
        QVERIFY(prueba::terminar(mis().esperarCarga()));
        QCOMPARE(nombres(mis().lista()), (QStringList{QStringLiteral("Nuevo"), QStringLiteral("Viejo")}));
        QCOMPARE(nombres(enDisco()), (QStringList{QStringLiteral("Nuevo"), QStringLiteral("Viejo")}));
    }

    // At the quit, what is pending is written at once.
    void alSalirSeEscribe()
    {
        abrir();
        mis().crear(QStringLiteral("Uno"), {});
        mis().crear(QStringLiteral("Dos"), {});
        // Unlike esperarGuardado(), there is no waiting afterwards: the file is opened in the very
        // next step, so both sets must be on disk when this call returns.
        mis().terminarGuardado();
        QFile f(archivo());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(nombres(MisSets::leer(f.readAll())), (QStringList{QStringLiteral("Dos"), QStringLiteral("Uno")}));
    }

    // --- Operations ---------------------------------------------------------------------------

    void crearNombreUnico_data()
    {
        // The names in hay are created first, in that order; then nombre is asked for and queda is
        // what the set must be called.
        QTest::addColumn<QStringList>("hay");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("queda");
        QTest::newRow("libre") << prueba::textos({"Viernes"}) << "Sábado" << "Sábado";
        // Upper and lower case count as the same name when looking for a clash, but the new set
        // keeps the case it was given.
        QTest::newRow("sin mirar mayúsculas") << prueba::textos({"Set Nuevo"}) << "set nuevo" << "set nuevo 2";
        QTest::newRow("y el siguiente") << prueba::textos({"Set Nuevo", "SET NUEVO 2"}) << "set nuevo" << "set nuevo 3";
        // The number goes after the name asked for, counting up from 2: "A" and "A 2" are taken,
        // so "A 3" is next. The existing "A 2 2" plays no part.
        QTest::newRow("siempre desde la base") << prueba::textos({"A", "A 2", "A 2 2"}) << "A" << "A 3";
        QTest::newRow("en blanco") << QStringList() << "   " << "Set nuevo";
        // The no-break space counts as blank too, and the default name goes through the same
        // search for a free one.
        QTest::newRow("en blanco con uno hecho") << prueba::textos({"Set nuevo"}) << "\t \u00a0" << "Set nuevo 2";
        QTest::newRow("recortado") << QStringList() << " \tLunes\u2003" << "Lunes";
        // Line breaks are not trimmed, only blanks such as spaces and tabs. QString::trimmed()
        // would remove the break, so it cannot simply be put in place of the store's own rule.
        QTest::newRow("los saltos de línea quedan") << QStringList() << "\nLunes " << "\nLunes";
    }
    void crearNombreUnico()
    {
        QFETCH(QStringList, hay);
        QFETCH(QString, nombre);
        QFETCH(QString, queda);
        abrir();
        for (const QString& n : hay)
            mis().crear(n, {});
        const SetSigmix s = mis().crear(nombre, {});
        QCOMPARE(s.nombre, queda);
        // The set returned is equal to the one stored, and a new set goes to the front of the
        // list.
        QCOMPARE(mis().lista().first(), s);
        QCOMPARE(enDisco().first(), s);
    }

    // Checks what a creation sets off: one listaChanged for each set, and one call to the energy
    // measuring when there are tracks, however many they are.
    void crearConPistas()
    {
        abrir();
        QSignalSpy lista(&mis(), &MisSets::listaChanged);
        const SetSigmix vacio = mis().crear(QStringLiteral("Vacío"), {});
        // A set without tracks leaves nothing to measure, so there is no call.
        QCOMPARE(m_energia.veces, 0);
        const PistaVDJ a = pista(QStringLiteral("A"), QStringLiteral("Am"), 124.5, 301, 8);
        const SetSigmix s = mis().crear(QStringLiteral("Con"), {a, pista(QStringLiteral("B"))});
        QCOMPARE(m_energia.veces, 1);
        QCOMPARE(lista.size(), 2);
        QCOMPARE(nombres(mis().lista()), (QStringList{QStringLiteral("Con"), QStringLiteral("Vacío")}));
        QVERIFY(vacio.pistas.isEmpty());
        // The library's key, tempo, length and energy; not its remix or genre.
        const PistaSet& p = s.pistas.first();
        // The entry's id is new and cannot be foretold, so it is taken from p itself; the other
        // fields must match the library track.
        QCOMPARE((PistaSet{p.id, a.ruta, a.titulo, a.artista, QStringLiteral("Am"), 124.5, 301, 8}), p);
        QCOMPARE(titulos(s), QStringLiteral("AB"));
    }

    void anadir_data()
    {
        // tras is an index in the set as it was, and the new tracks go in right behind it as a
        // block.
        QTest::addColumn<QString>("habia");
        QTest::addColumn<QString>("dadas");
        QTest::addColumn<int>("tras"); // -100: none
        QTest::addColumn<QString>("queda");
        QTest::addColumn<int>("anadidas");
        QTest::newRow("al final") << "XY" << "AB" << -100 << "XYAB" << 2;
        // Tracks are left out only if the set already held them. B is skipped, but both A's enter,
        // because repeats within the given list are not compared with each other.
        QTest::newRow("repetida en lo dado entra dos veces") << "B" << "ABA" << -100 << "BAA" << 2;
        QTest::newRow("tras la primera") << "XYZ" << "A" << 0 << "XAYZ" << 1;
        QTest::newRow("tras la última") << "XYZ" << "A" << 2 << "XYZA" << 1;
        // An index past the end is taken as the end: 9 in a set of three still appends.
        QTest::newRow("más allá del final") << "XYZ" << "AB" << 9 << "XYZAB" << 2;
        // Behind index -1 is position 0. Lower values give the same place, as the next row shows.
        QTest::newRow("-1: al principio") << "XYZ" << "A" << -1 << "AXYZ" << 1;
        QTest::newRow("muy abajo: al principio") << "XYZ" << "A" << -7 << "AXYZ" << 1;
        QTest::newRow("en bloque") << "XY" << "ABC" << 0 << "XABCY" << 3;
        QTest::newRow("nada nuevo") << "XY" << "YX" << 0 << "XY" << 0;
    }
    void anadir()
    {
        QFETCH(QString, habia);
        QFETCH(QString, dadas);
        QFETCH(int, tras);
        QFETCH(QString, queda);
        QFETCH(int, anadidas);
        abrir();
        const QString id = conSet(habia);
        // conSet() has already set off one measuring, so the count is taken here and only the
        // difference is compared.
        const int antes = m_energia.veces;
        // The column holds a plain int, so -100 stands for "no position given". It must differ
        // from the negative indexes tested as real positions.
        const auto pos = tras == -100 ? std::nullopt : std::optional<qsizetype>(tras);
        QCOMPARE(mis().anadir(pistas(dadas), id, pos), anadidas);
        const SetSigmix s = *mis().set(id);
        QCOMPARE(titulos(s), queda);
        // Even adding nothing marks the set as edited and saves it.
        QCOMPARE(s.actualizado, kInicio + 3600);
        QCOMPARE(enDisco().first(), s);
        // One call for the whole block, and none when nothing new went in.
        QCOMPARE(m_energia.veces, antes + (anadidas > 0 ? 1 : 0));
        // Every entry is its own, also a file that is in the set twice.
        QSet<QString> ids;
        for (const PistaSet& p : s.pistas)
            ids.insert(p.id);
        QCOMPARE(ids.size(), s.pistas.size());
    }

    // Operations on a set id that names no set change and save nothing (the deletion still saves).
    void setQueNoExiste_data()
    {
        using Op = std::function<void(MisSets&, const QString&)>;
        // Each operation is a function taking the store and an id, so one test body can run them
        // all against an id that names no set.
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("guarda");
        QTest::newRow("añadir") << Op([](MisSets& m, const QString& id) { QCOMPARE(m.anadir(pistas(QStringLiteral("A")), id), 0); }) << false;
        QTest::newRow("quitar") << Op([](MisSets& m, const QString& id) { m.quitar(QStringLiteral("x"), id); }) << false;
        // The explicit qsizetype picks the overload of mover() that counts steps; the other one
        // takes the entry to go in front of.
        QTest::newRow("mover") << Op([](MisSets& m, const QString& id) { m.mover(QStringLiteral("x"), qsizetype(1), id); }) << false;
        QTest::newRow("renombrar") << Op([](MisSets& m, const QString& id) { m.renombrar(id, QStringLiteral("Z")); }) << false;
        QTest::newRow("duplicar") << Op([](MisSets& m, const QString& id) { QVERIFY(!m.duplicar(id)); }) << false;
        QTest::newRow("anotar") << Op([](MisSets& m, const QString& id) { m.anotarEnVDJ(id, QStringLiteral("Z")); }) << false;
        // Deleting does not check first whether the id was there: the list stays equal, yet it is
        // announced and saved.
        QTest::newRow("borrar") << Op([](MisSets& m, const QString& id) { m.borrar(id); }) << true;
    }
    void setQueNoExiste()
    {
        QFETCH(std::function<void(MisSets&, const QString&)>, op);
        QFETCH(bool, guarda);
        abrir();
        conSet(QStringLiteral("AB"));
        m_energia.veces = 0;
        const QList<SetSigmix> antes = mis().lista();
        // Called for its waiting, not its result. A write from conSet() that ended after the
        // removal below would bring the file back and look like one made by the operation.
        enDisco();
        // A write that happens shows as a file newer than this one.
        QFile::remove(archivo());
        QSignalSpy lista(&mis(), &MisSets::listaChanged);
        op(mis(), QStringLiteral("NO-EXISTE"));
        QCOMPARE(mis().lista(), antes);
        // Where nothing is saved the file stays missing, and enDisco() gives an empty list for
        // that.
        QCOMPARE(enDisco(), guarda ? antes : QList<SetSigmix>());
        QCOMPARE(lista.size(), guarda ? 1 : 0);
        QCOMPARE(m_energia.veces, 0);
    }

    // Entries are removed by their own id, not by path or title. The second call repeats an id
    // that has just gone.
    void quitar()
    {
        abrir();
        const QString id = conSet(QStringLiteral("ABC"));
        const QString b = mis().set(id)->pistas.at(1).id;
        mis().quitar(b, id);
        QCOMPARE(titulos(*mis().set(id)), QStringLiteral("AC"));
        // An entry that is not there: nothing goes, the set still counts as edited.
        m_reloj->avanzar(1s);
        mis().quitar(b, id);
        QCOMPARE(titulos(*mis().set(id)), QStringLiteral("AC"));
        // 3600 from conSet() and one second more: the removal that found nothing still moved the
        // time.
        QCOMPARE(mis().set(id)->actualizado, kInicio + 3601);
        QCOMPARE(enDisco().first(), *mis().set(id));
    }

    void moverDelante_data()
    {
        QTest::addColumn<QString>("entrada"); // a title, or "?" for an id not in the set
        QTest::addColumn<QString>("antesDe"); // a title, "" for none, "?" for an id not in the set
        QTest::addColumn<QString>("queda");
        QTest::newRow("delante de otra") << "D" << "B" << "ADBCE";
        // The target is found by its id, so the move leaves A right in front of D: from ABCDE, B
        // and C close up and the result is BCADE.
        QTest::newRow("hacia atrás") << "A" << "D" << "BCADE";
        QTest::newRow("al final") << "B" << "" << "ACDEB";
        // An unknown target is treated like none given, so the entry goes to the end instead of
        // staying where it was.
        QTest::newRow("otra que no está: al final") << "B" << "?" << "ACDEB";
        QTest::newRow("delante de sí misma") << "C" << "C" << "ABCDE";
        QTest::newRow("una que no está") << "?" << "A" << "ABCDE";
    }
    void moverDelante()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, antesDe);
        QFETCH(QString, queda);
        abrir();
        const QString id = conSet(QStringLiteral("ABCDE"));
        const SetSigmix antes = *mis().set(id);
        // No title is "?", so that value falls through to an id which no entry has.
        const auto idDe = [&](const QString& t) {
            for (const PistaSet& p : antes.pistas) {
                if (p.titulo == t)
                    return p.id;
            }
            return QStringLiteral("NO-ESTA");
        };
        mis().mover(idDe(entrada), antesDe.isEmpty() ? std::nullopt : std::optional<QString>(idDe(antesDe)), id);
        QCOMPARE(titulos(*mis().set(id)), queda);
        // Moved or not, the set counts as edited and is saved.
        QCOMPARE(mis().set(id)->actualizado, kInicio + 3600);
        QCOMPARE(enDisco().first(), *mis().set(id));
    }

    // Steps do not slide the entry past the others: it changes places with the one it lands on,
    // and the landing place is held within the set. For B with +9, index 1 + 9 is brought back to
    // 4, so B and E swap and C and D stay.
    void moverPasos_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<qsizetype>("pasos");
        QTest::addColumn<QString>("queda");
        QTest::newRow("+1") << "B" << qsizetype(1) << "ACBDE";
        QTest::newRow("-1") << "B" << qsizetype(-1) << "BACDE";
        QTest::newRow("la última +1") << "E" << qsizetype(1) << "ABCDE";
        QTest::newRow("la primera -1") << "A" << qsizetype(-1) << "ABCDE";
        // Exchanged with the first; the second stays.
        QTest::newRow("la tercera -5") << "C" << qsizetype(-5) << "CBADE";
        QTest::newRow("la segunda +9") << "B" << qsizetype(9) << "AECDB";
        // Adding this count to index 1 would overflow qsizetype, so the limit has to be applied
        // without forming that sum.
        QTest::newRow("sin límite") << "B" << std::numeric_limits<qsizetype>::max() << "AECDB";
        QTest::newRow("sin límite hacia atrás") << "D" << std::numeric_limits<qsizetype>::min() << "DBCAE";
        QTest::newRow("cero") << "C" << qsizetype(0) << "ABCDE";
    }
    void moverPasos()
    {
        QFETCH(QString, entrada);
        QFETCH(qsizetype, pasos);
        QFETCH(QString, queda);
        abrir();
        const QString id = conSet(QStringLiteral("ABCDE"));
        QString entradaId;
        const SetSigmix antes = *mis().set(id);
        for (const PistaSet& p : antes.pistas) {
            if (p.titulo == entrada)
                entradaId = p.id;
        }
        // Since pasos is a qsizetype, this calls the overload that counts steps.
        mis().mover(entradaId, pasos, id);
        QCOMPARE(titulos(*mis().set(id)), queda);
        // True also of the rows whose order does not change, such as zero steps or the last entry
        // moved on by one.
        QCOMPARE(mis().set(id)->actualizado, kInicio + 3600);
    }

    void renombrar_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("queda");
        QTest::newRow("recortado") << " \tDomingo\u00a0" << "Domingo";
        // A blank name is refused here, whereas crear() puts the default one in its place.
        QTest::newRow("en blanco no cambia") << " \t " << "S";
        // Renaming does not look for a free name, so two sets may end up called "Otro".
        QTest::newRow("el de otro set") << "Otro" << "Otro";
    }
    void renombrar()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, queda);
        abrir();
        mis().crear(QStringLiteral("Otro"), {});
        const QString id = conSet(QStringLiteral("A"));
        mis().renombrar(id, nombre);
        QCOMPARE(mis().set(id)->nombre, queda);
        // "S" is expected only in the row with a blank name. There the call is no edit at all, so
        // the time stays that of the creation.
        QCOMPARE(mis().set(id)->actualizado, queda == QStringLiteral("S") ? kInicio : kInicio + 3600);
    }

    // A copy has its own ids and times, is not marked as being in VirtualDJ, and goes to the front
    // of the list. The source must come out unchanged.
    void duplicar()
    {
        abrir();
        const QString id = conSet(QStringLiteral("AB"));
        mis().renombrar(id, QStringLiteral("Viernes"));
        mis().anotarEnVDJ(id, QStringLiteral("Sigmix - Viernes"));
        // Taken after the renaming and the note, so that it can be compared whole with the set
        // once the copies are made.
        const SetSigmix original = *mis().set(id);
        const auto uno = mis().duplicar(id);
        const auto dos = mis().duplicar(id);
        QVERIFY(uno && dos);
        // No name rule for copies: two of the same name.
        QCOMPARE(nombres(mis().lista()), (QStringList{QStringLiteral("Viernes (copia)"), QStringLiteral("Viernes (copia)"),
                                                     QStringLiteral("Viernes")}));
        QCOMPARE(mis().lista().first(), *dos);
        QVERIFY(uno->id != dos->id && esUUID(uno->id) && uno->id != id);
        QCOMPARE(uno->enVDJ, std::nullopt);
        // The time of the copying, not the source's creation time, which is an hour earlier.
        QCOMPARE(uno->creado, kInicio + 3600);
        QCOMPARE(uno->actualizado, kInicio + 3600);
        QCOMPARE(titulos(*uno), QStringLiteral("AB"));
        for (qsizetype i = 0; i < uno->pistas.size(); ++i) {
            PistaSet p = uno->pistas.at(i);
            QVERIFY(p.id != original.pistas.at(i).id && esUUID(p.id));
            // With the source's id put in, one comparison covers the remaining fields of the
            // entry.
            p.id = original.pistas.at(i).id;
            QCOMPARE(p, original.pistas.at(i));
        }
        QCOMPARE(*mis().set(id), original);
        // The single call came from conSet(); copying sets off no measuring.
        QCOMPARE(m_energia.veces, 1);
        QCOMPARE(enDisco(), mis().lista());
    }

    // A set named like one of the program's texts keeps its name in the copy's.
    void duplicarNoTraduceElNombre()
    {
        abrir();
        // Only the word in brackets follows the language. Changing it back to Spanish below
        // affects the next copy, not the one already made.
        m_hogar->nucleo.idioma.setCodigo(QStringLiteral("en"));
        const SetSigmix s = mis().crear(QStringLiteral("Set nuevo"), {});
        QCOMPARE(mis().duplicar(s.id)->nombre, QStringLiteral("Set nuevo (copy)"));
        m_hogar->nucleo.idioma.setCodigo(QStringLiteral("es"));
        QCOMPARE(mis().duplicar(s.id)->nombre, QStringLiteral("Set nuevo (copia)"));
    }

    void borrar()
    {
        const SetSigmix dos{QStringLiteral("D"), QStringLiteral("Dos"), {}, 1, 1, {}};
        const SetSigmix uno{QStringLiteral("U"), QStringLiteral("Uno"), {}, 1, 1, {}};
        // Two sets under one id (a file edited by hand): both go.
        abrir(MisSets::codificar({dos, uno, dos}));
        // Deleting goes by id through the whole list and does not stop at the first match.
        mis().borrar(QStringLiteral("D"));
        QCOMPARE(mis().lista(), QList<SetSigmix>{uno});
        QCOMPARE(enDisco(), QList<SetSigmix>{uno});
    }

    void anotarEnVDJ()
    {
        abrir();
        const QString id = conSet(QStringLiteral("A"));
        mis().anotarEnVDJ(id, QStringLiteral("Sigmix - S"));
        QCOMPARE(mis().set(id)->enVDJ, std::optional<QString>(QStringLiteral("Sigmix - S")));
        // The note moves the edit time, as a change of tracks does.
        QCOMPARE(mis().set(id)->actualizado, kInicio + 3600);
        QCOMPARE(enDisco().first().enVDJ, mis().set(id)->enVDJ);
    }

    // --- Derived values -----------------------------------------------------------------------

    void minutos_data()
    {
        QTest::addColumn<QList<double>>("duraciones");
        QTest::addColumn<qint64>("minutos");
        // The lengths are added before rounding: 89 + 1 = 90 s is 1.5 minutes, which gives 2.
        // Rounded one by one they would give 1 + 0.
        QTest::newRow("90 s suben") << QList<double>{89, 1} << qint64(2);
        QTest::newRow("29 s") << QList<double>{29} << qint64(0);
        QTest::newRow("30 s suben") << QList<double>{30} << qint64(1);
        QTest::newRow("vacío") << QList<double>{} << qint64(0);
        // 3599.9 s is just short of 60 minutes and still rounds to 60.
        QTest::newRow("una hora") << QList<double>{1799.9, 1800} << qint64(60);
    }
    void minutos()
    {
        QFETCH(QList<double>, duraciones);
        QFETCH(qint64, minutos);
        SetSigmix s;
        for (const double d : duraciones)
            s.pistas << PistaSet{{}, {}, {}, {}, {}, 0, d, 0};
        QCOMPARE(s.minutos(), minutos);
    }

    // The list has one place per entry. Place i judges the step from entry i - 1 to entry i, so
    // the first is empty, having nothing before it.
    void juicios()
    {
        SetSigmix s;
        QCOMPARE(s.juicios(), QList<std::optional<Mezcla::Juicio>>());
        s.pistas << PistaSet{{}, {}, {}, {}, QStringLiteral("8A"), 128, 0, 5};
        QCOMPARE(s.juicios(), QList<std::optional<Mezcla::Juicio>>{std::nullopt});
        s.pistas << PistaSet{{}, {}, {}, {}, QStringLiteral("3B"), 140, 0, 5};
        s.pistas << PistaSet{{}, {}, {}, {}, QStringLiteral("3B"), 140, 0, 9};
        const auto j = s.juicios();
        QCOMPARE(j.size(), 3);
        QCOMPARE(j.at(0), std::nullopt);
        QCOMPARE(j.at(1), Mezcla::semaforo(s.pistas.at(0).dato(), s.pistas.at(1).dato()));
        QCOMPARE(j.at(1)->nivel, 2);
        // Entries two and three share key and tempo, so only the energy differs: 9 - 5 = 4 is the
        // sole reason given, and it is enough for level 2.
        QCOMPARE(j.at(2), (Mezcla::Juicio{2, {Mezcla::Motivo::energia(4)}}));
    }

    void tema_data()
    {
        QTest::addColumn<PistaSet>("pista");
        QTest::addColumn<Tema>("tema");
        Tema t;
        // The path serves as the Tema's id. The extension is in capitals to show that ext comes
        // out in lower case.
        t.id = QStringLiteral("/m/Él - Tema.MP3");
        t.origen = Origen::vdj;
        t.titulo = QStringLiteral("Tema");
        t.artista = QStringLiteral("Él");
        t.bpm = 128;
        t.ext = QStringLiteral("mp3");
        t.duracion = 200.5;
        t.tono = QStringLiteral("8A");
        t.energia = 7;
        // A tempo of 127.5 is rounded up to 128. The entry's own id, "X", does not reach the Tema.
        QTest::newRow("media hacia arriba") << PistaSet{QStringLiteral("X"), t.id, t.titulo, t.artista, QStringLiteral("8A"), 127.5, 200.5, 7}
                                            << t;
        Tema sinNada = t;
        // 0.4 rounds to 0. An empty key and an energy of 0 mean "not known" in a PistaSet and
        // become empty optionals in the Tema.
        sinNada.bpm = 0;
        sinNada.tono.reset();
        sinNada.energia.reset();
        QTest::newRow("sin key ni energía") << PistaSet{QStringLiteral("X"), t.id, t.titulo, t.artista, QString(), 0.4, 200.5, 0}
                                            << sinNada;
        Tema video = t;
        video.id = QStringLiteral("/v/clip.Mp4");
        video.ext = QStringLiteral("mp4");
        // Told from the extension, whatever its case: the path ends in ".Mp4".
        video.esVideo = true;
        QTest::newRow("vídeo") << PistaSet{QStringLiteral("X"), video.id, t.titulo, t.artista, QStringLiteral("8A"), 128.4, 200.5, 7}
                               << video;
    }
    void tema()
    {
        QFETCH(PistaSet, pista);
        QFETCH(Tema, tema);
        QCOMPARE(pista.tema(), tema);
        // The data for judging a mix keeps the tempo unrounded, unlike the Tema: 127.5 stays
        // 127.5.
        QCOMPARE(pista.dato(), (DatoMezcla{pista.bpm, pista.key, pista.energia}));
    }

    // --- From the library ---------------------------------------------------------------------

    void ponerAlDia()
    {
        MontajesFalsos montajes(QStringList{QStringLiteral("/")});
        // The refresh asks this shared index, so it has to be in place before ponerAlDia() is
        // called.
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache()));
        const auto indice = MiVirtualDJ::biblioteca();
        QVERIFY(indice);
        const QString raiz = m_hogar->en(QStringLiteral("Disco"));
        const QString a = raiz + QStringLiteral("/M/A.mp3");
        const QString b = raiz + QStringLiteral("/M/B.mp3");
        const QString c = raiz + QStringLiteral("/M/C.mp3");
        for (const QString& r : {a, b, c})
            prueba::escribir(r, "audio");
        // A with a key and a tempo, B with neither and no length, C with a length: C is measured.
        prueba::escribir(raiz + QStringLiteral("/VirtualDJ/database.xml"),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n"
                         "<Song FilePath=\"" + a.toUtf8() + "\"><Tags Title=\"A\" Key=\"Am\" Bpm=\"124\" /><Infos SongLength=\"180.5\" /></Song>\n"
                         "<Song FilePath=\"" + b.toUtf8() + "\"><Tags Title=\"B\" /></Song>\n"
                         "<Song FilePath=\"" + c.toUtf8() + "\"><Tags Title=\"C\" Key=\"9A\" Bpm=\"126\" /><Infos SongLength=\"200\" /></Song>\n"
                         "</VirtualDJ_Database>\n");
        const QString base = raiz + QStringLiteral("/VirtualDJ/database.xml");
        QVERIFY(indice->leer(FuenteVDJ{base, BibliotecaVDJ::raiz(base)}));
        indice->activarEnergia();
        indice->guardarEnergia(c, MedidaEnergia{-5, 0.06, 4000, 3.5, 0.3});
        const auto enLaBiblioteca = indice->pistas({a, b, c});
        // The stored entry for C starts with energy 0. The measured value must be above that, or
        // the later comparison could not show a refresh.
        QVERIFY(enLaBiblioteca.value(c).energia > 0);

        abrir();
        // Gives a track its real path on the test disk and the artist "X". The database names no
        // artist, so finding "X" afterwards shows that the refresh left it alone.
        const auto en = [](const QString& ruta, PistaVDJ p) {
            p.ruta = ruta;
            p.artista = QStringLiteral("X");
            return p;
        };
        // Differs from the database in key, tempo, length and energy, so each replaced value can
        // be seen. B's length of 210 has no counterpart there and must stay.
        const PistaVDJ viejaA = en(a, pista(QStringLiteral("A"), QStringLiteral("8A"), 120, 170, 3));
        const PistaVDJ viejaB = en(b, pista(QStringLiteral("B"), QStringLiteral("5B"), 99, 210, 9));
        const PistaVDJ viejaC = en(c, pista(QStringLiteral("C"), QStringLiteral("9A"), 126, 200, 0));
        const PistaVDJ fuera = en(raiz + QStringLiteral("/M/Fuera.mp3"), pista(QStringLiteral("F"), QStringLiteral("1A"), 90, 60, 2));
        const SetSigmix uno = mis().crear(QStringLiteral("Uno"), {viejaA, viejaB, fuera});
        const SetSigmix dos = mis().crear(QStringLiteral("Dos"), {viejaC, viejaA});
        // Moves the time away from the creation. A refresh that counted as an edit would then show
        // in actualizado.
        m_reloj->avanzar(1h);
        QSignalSpy lista(&mis(), &MisSets::listaChanged);

        // Edits made while the library answers are kept: the result applies to the sets as they are.
        prueba::PoolRetenido pool;
        // The pool is held from here until soltar(), so the library cannot answer before the two
        // edits below have been made.
        QVERIFY(pool.listo());
        mis().ponerAlDia();
        // Takes out the track that the library does not know, while the refresh is already under
        // way. It must not come back with the result.
        mis().quitar(uno.pistas.at(2).id, uno.id);
        const SetSigmix tres = mis().crear(QStringLiteral("Tres"), {viejaB});
        // The held work can run now. The wait that follows ends when its result has been applied
        // to the sets.
        pool.soltar();
        QVERIFY(prueba::terminar(mis().esperarPuestaAlDia()));

        const SetSigmix u = *mis().set(uno.id);
        QCOMPARE(titulos(u), QStringLiteral("AB"));
        // Key, tempo and energy replaced, even by nothing; the length only by a known one.
        QCOMPARE((std::tuple{u.pistas.at(0).key, u.pistas.at(0).bpm, u.pistas.at(0).duracion, u.pistas.at(0).energia}),
                 (std::tuple{QStringLiteral("Am"), 124.0, 180.5, qint64(0)}));
        QCOMPARE((std::tuple{u.pistas.at(1).key, u.pistas.at(1).bpm, u.pistas.at(1).duracion, u.pistas.at(1).energia}),
                 (std::tuple{QString(), 0.0, 210.0, qint64(0)}));
        QCOMPARE(u.pistas.at(1).titulo, QStringLiteral("B"));
        QCOMPARE(u.pistas.at(1).artista, QStringLiteral("X"));
        // The refresh changes values inside the entry and does not make a new one, so an id held
        // elsewhere still finds it.
        QCOMPARE(u.pistas.at(1).id, uno.pistas.at(1).id);
        QCOMPARE(mis().set(dos.id)->pistas.at(0).energia, enLaBiblioteca.value(c).energia);
        // This set did not exist when the refresh was asked for, yet its copy of B is brought up
        // to date as well.
        QCOMPARE(mis().set(tres.id)->pistas.at(0).key, QString());
        // The refresh is not an edit.
        QCOMPARE(u.actualizado, kInicio + 3600);
        // This set was refreshed but not edited, so it still has its creation time; the hour on
        // the other set came from the removal.
        QCOMPARE(mis().set(dos.id)->actualizado, kInicio);
        QCOMPARE(enDisco(), mis().lista());
        // One for the removal, one for the new set and one for the refresh, which changed several
        // sets but is announced once.
        QCOMPARE(lista.size(), 3);

        // Nothing new: nothing published, nothing written.
        QFile::remove(archivo());
        // The values already match the library, so the count must stay at 3 and the removed file
        // must not come back.
        mis().ponerAlDia();
        QVERIFY(prueba::terminar(mis().esperarPuestaAlDia()));
        QCOMPARE(lista.size(), 3);
        QVERIFY(!QFileInfo::exists(archivo()));

        // Without an index nothing changes.
        MiVirtualDJ::usarBiblioteca(nullptr);
        mis().anadir({fuera}, uno.id);
        // Taken after the track is added, so only what the refresh itself does could make a
        // difference.
        const QList<SetSigmix> antes = mis().lista();
        mis().ponerAlDia();
        QVERIFY(prueba::terminar(mis().esperarPuestaAlDia()));
        QCOMPARE(mis().lista(), antes);
    }

    // The window's title and the log name a set by its name.
    void nombreDeLaSeccion()
    {
        abrir();
        const SetSigmix s = mis().crear(QStringLiteral("Boda de Ana"), {});
        // The navigation looks the name up by the set's id. For an id that names no set it falls
        // back to the plain "Set".
        QCOMPARE(m_hogar->nucleo.nav.nombreDe(Seccion::set(s.id)), QStringLiteral("Boda de Ana"));
        QCOMPARE(m_hogar->nucleo.nav.nombreDe(Seccion::set(QStringLiteral("otro"))), QStringLiteral("Set"));
    }
};

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// here; without it the Q_OBJECT parts would have no definition at link time.
VRLN_TEST_MAIN(TstMisSets)
#include "tst_missets.moc"
