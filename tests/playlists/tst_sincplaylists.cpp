/*
 * Tests MisPlaylists from the outside: a test writes a saved state to disk, opens it, runs one or
 * more sync passes over a fake service, and then compares four things: the requests received, the
 * playlists in memory, the file on disk and the calls made to the offline copies. Data flows from
 * a Disco value through abrir() into mis(), while web() sets what the fake answers and records
 * what it was sent. Overlaps are staged by holding an answer, acting meanwhile and releasing it.
 * Timers run on a clock moved by hand. The service is shared by all the tests, whereas the home
 * folder and the bench are built and torn down around each one.
 */
#include "app/estadovecinos.h"
#include "app/servicio.h"
#include "banco_playlists.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/textos.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString P = QStringLiteral("P");
// This is also the common prefix of the other two routes. rutas() cuts it off, so the list request
// shows as an empty string and the others as "/borrar" and "/guardar".
const QString kLista = ServicioPlaylistsFalso::kBase + QStringLiteral("/app/mis-playlists");
const QString kBorrar = kLista + QStringLiteral("/borrar");
const QString kGuardar = kLista + QStringLiteral("/guardar");

// A file that can't be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the order of the ids, which matters because the result is compared with the uploaded array
// element by element.
QJsonArray temasJson(const QStringList& ids)
{
    QJsonArray a;
    for (const QString& id : ids)
        a.append(prueba::pool(id).toJson());
    return a;
}

// The walkthroughs, as a test names their phase.
class GuionesFalsos final : public GuionesDeArranque
{
public:
    // Without a value there is no walkthrough and the start is the normal one.
    std::optional<QString> laFase;
    // What was run, in order. The sigmix entries carry their phase, so one list tells which of the
    // two methods was called and with what.
    QStringList hechos;
    std::optional<QString> fase() const override { return laFase; }
    void correr() override { hechos << QStringLiteral("general"); }
    void correrSigmix(const QString& fase) override { hechos << QStringLiteral("sigmix:") + fase; }
};

} // namespace

// The sync of the member's playlists against the service's fake: the order of a pass, the merge,
// uploads and their answers, one pass at a time, and another account's playlists.
class TstSincPlaylists : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared after the service and before the bench, so even the implicit destruction goes
    // bench, home, service, the same order cleanup() follows.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoPlaylists> m_b;

    MisPlaylists& mis() { return *m_b->mis; }
    ServicioPlaylistsFalso& web() { return m_b->web; }
    void abrir(const MisPlaylists::Disco& d)
    {
        // The file has to be in place before the bench opens, since opening is what loads it. The
        // requests are forgotten last, so a test counts from zero and can index recibidas() from
        // its own first request.
        m_b->escribirDisco(d);
        QVERIFY(m_b->abrir());
        m_servicio.olvidarRecibidas();
    }
    // True says that the pass came to an end, not that it went well: the tests with a failing
    // first request expect true as well. Tests that act in the middle of a pass call
    // mis().sincronizar() themselves and keep what it returns.
    bool sincronizar() { return prueba::terminar(mis().sincronizar()); }
    QStringList rutas() const
    {
        QStringList r;
        for (const PeticionRecibida& p : m_servicio.recibidas())
            r << p.ruta.mid(kLista.size());
        return r;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // The home comes first because the bench works with files under it.
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoPlaylists>(m_servicio);
        QVERIFY(m_b->c.cargada);
        // This object is shared by the whole process, so what one test's failed answers left in it
        // would otherwise reach the next test.
        FrenoServidor::shared().reiniciar();
    }
    void cleanup()
    {
        // A test that failed halfway may have left answers held. The flags go down before the
        // release, or a request arriving just afterwards would be held in turn and the wait for
        // the pass below would not end.
        web().retenerLista = false;
        web().retenerGuardar = false;
        m_servicio.soltarRetenidas();
        // There is nothing to wait for when the test ended before opening the playlists.
        if (m_b->mis) {
            QTRY_VERIFY(!mis().sincronizando());
            QVERIFY(prueba::terminar(mis().esperarGuardado()));
        }
        // The turns are shared by the process too. Waiting until all four are free makes sure that
        // no request still holds one when the bench goes away.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_hogar.reset();
    }

    // --- One pass ---------------------------------------------------------------------------------

    void ordenDeUnaPasada()
    {
        // P is pending and was never uploaded, Q has no changes, and X is a deletion still to be
        // sent. One pass must therefore ask for the list, delete X and upload P, in that order,
        // and leave Q alone.
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Boda"), {}, 1000, true, false),
                   prueba::miPlaylist(QStringLiteral("Q"), QStringLiteral("Sin cambios"), {}, 1000, false, false)};
        d.borradas = {QStringLiteral("X")};
        abrir(d);
        // The clock moves only by hand, so the time of the last sync can be compared exactly with
        // it further down.
        m_b->reloj.avanzar(1s);
        QVERIFY(sincronizar());
        QCOMPARE(rutas(), prueba::textos({"", "/borrar", "/guardar"}));
        const QList<PeticionRecibida>& r = m_servicio.recibidas();
        QCOMPARE(r[0].formulario, (QList<QPair<QString, QString>>{{QStringLiteral("v"), QStringLiteral("1")}}));
        QCOMPARE(r[1].formulario, (QList<QPair<QString, QString>>{{QStringLiteral("id"), QStringLiteral("X")}, {QStringLiteral("v"), QStringLiteral("1")}}));
        // The two fields are v and z; empaquetado() looks at the content and the form of the
        // second.
        QCOMPARE(r[2].formulario.size(), 2);
        QCOMPARE(r[2].campo(QStringLiteral("v")), QStringLiteral("1"));
        for (const PeticionRecibida& p : r)
            QCOMPARE(p.consulta.queryItemValue(QStringLiteral("access_token")), QStringLiteral("a"));

        QCOMPARE(web().zIlegibles, 0);
        QCOMPARE(web().subidas.size(), 1);
        QVERIFY(mis().borradas().isEmpty());
        const MiPlaylist p = *mis().playlist(P);
        QVERIFY(!p.pendiente);
        QVERIFY(p.subida);
        QCOMPARE(p.crate, std::optional<qint64>(500));
        QCOMPARE(mis().ultimaSinc(), std::optional<QDateTime>(m_b->reloj.ahora()));
        // The result must be on disk as well as in memory. The account number was not in the saved
        // state, so the 7 was learned during the pass.
        const MisPlaylists::Disco escrito = m_b->enDisco();
        QCOMPARE(escrito.ultimaSinc, mis().ultimaSinc());
        QCOMPARE(escrito.cuenta, std::optional<qint64>(7));
        QCOMPARE(escrito.lista, mis().lista());
    }

    // The two small values tell truncation from rounding down: 12.9 gives 12 both ways, but -12.9
    // must give -12, where rounding down would give -13. The large one doesn't fit in 32 bits.
    void empaquetado_data()
    {
        QTest::addColumn<double>("actualizada");
        QTest::addColumn<QStringList>("temas");
        QTest::addColumn<QString>("fuente");
        QTest::newRow("12.9") << 12.9 << QStringList() << "";
        QTest::newRow("-12.9") << -12.9 << QStringList() << "";
        QTest::newRow("con temas e importada") << 1772366400000.0 << prueba::textos({"1", "2"}) << "Spotify";
    }
    void empaquetado()
    {
        QFETCH(double, actualizada);
        QFETCH(QStringList, temas);
        QFETCH(QString, fuente);
        QList<Tema> t;
        for (const QString& id : temas)
            t << prueba::pool(id);
        MiPlaylist p = prueba::miPlaylist(P, QStringLiteral("Boda"), t, actualizada, true, false);
        p.fuente = fuente;
        // The curator and the crate are set so that the comparison with the whole object proves
        // they are not sent.
        p.curador = QStringLiteral("Ana");
        p.crate = 3;
        MisPlaylists::Disco d;
        d.lista = {p};
        abrir(d);
        QVERIFY(sincronizar());
        QCOMPARE(web().subidas.size(), 1);
        // Exactly these six keys; the fraction dropped toward zero.
        const QJsonObject esperado{{QStringLiteral("id"), P},
                                   {QStringLiteral("nombre"), QStringLiteral("Boda")},
                                   {QStringLiteral("fuente"), fuente},
                                   {QStringLiteral("enlace"), QString()},
                                   {QStringLiteral("temas"), temasJson(temas)},
                                   {QStringLiteral("actualizada"), qint64(std::trunc(actualizada))}};
        QCOMPARE(web().subidas[0], esperado);
        // The text must come in one piece, without line breaks, and with a length divisible by
        // four, as padded Base64 has.
        const QString z = m_servicio.ultima(kGuardar).campo(QStringLiteral("z"));
        QVERIFY(!z.contains(u'\n'));
        QCOMPARE(z.size() % 4, 0);
    }

    // The seven cases of the merge, each with what the offline copies were told.
    void mezcla_data()
    {
        QTest::addColumn<int>("local");  // -1 none, 0 unchanged here, 1 pending
        QTest::addColumn<double>("tLocal");
        QTest::addColumn<bool>("borradaAlla");
        QTest::addColumn<double>("tAlla");
        QTest::addColumn<int>("borradaAqui");  // 0 no, 1 its deletion refused, 2 accepted now
        QTest::addColumn<bool>("queda");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("subidas");
        QTest::addColumn<QStringList>("copias");
        const QStringList nada;
        // A local edit survives a deletion only if it is the later of the two: 2000 against 1000
        // stays and is uploaded, which brings it back on the service. In the next row 500 against
        // 1000 goes, and its offline copy is cancelled.
        QTest::newRow("borrada allá, editada aquí después") << 1 << 2000.0 << true << 1000.0 << 0 << true << "Local" << 1 << nada;
        QTest::newRow("borrada allá, editada aquí antes") << 1 << 500.0 << true << 1000.0 << 0 << false << "" << 0
                                                          << prueba::textos({"cancelar:P"});
        // Without a pending edit the times don't count: 5000 is later than the deletion's 1000,
        // yet the playlist goes, because there is nothing here that the service lacks.
        QTest::newRow("borrada allá, sin cambios aquí") << 0 << 5000.0 << true << 1000.0 << 0 << false << "" << 0
                                                        << prueba::textos({"cancelar:P"});
        // A tie favours the pending local edit, so 2000 against 2000 keeps "Local" and uploads it.
        // The service's version has to be strictly newer to replace it, as in the next row.
        QTest::newRow("pendiente, la de allá igual de nueva") << 1 << 2000.0 << false << 2000.0 << 0 << true << "Local" << 1 << nada;
        QTest::newRow("pendiente, la de allá más nueva") << 1 << 1000.0 << false << 2000.0 << 0 << true << "Servicio" << 0
                                                         << prueba::textos({"bajar:P:callado"});
        // With nothing pending here the service's version is taken even when it is older, 1000
        // against 5000.
        QTest::newRow("sin cambios, la de allá más vieja") << 0 << 5000.0 << false << 1000.0 << 0 << true << "Servicio" << 0
                                                           << prueba::textos({"bajar:P:callado"});
        QTest::newRow("sin local, borrada allá") << -1 << 0.0 << true << 1000.0 << 0 << false << "" << 0 << nada;
        // The service still lists the playlist because it refused the deletion. It must not
        // reappear here, and the deletion stays noted for a later pass.
        QTest::newRow("sin local, borrada aquí, rechazada") << -1 << 0.0 << false << 1000.0 << 1 << false << "" << 0 << nada;
        // The list is requested before the deletions are sent, so it still holds a playlist whose
        // deletion was accepted a moment later. The merge has to remember it, or the playlist
        // would come back.
        QTest::newRow("sin local, borrada aquí, aceptada ahora") << -1 << 0.0 << false << 1000.0 << 2 << false << "" << 0 << nada;
        QTest::newRow("sin local: de otra computadora") << -1 << 0.0 << false << 1000.0 << 0 << true << "Servicio" << 0 << nada;
    }
    void mezcla()
    {
        QFETCH(int, local);
        QFETCH(double, tLocal);
        QFETCH(bool, borradaAlla);
        QFETCH(double, tAlla);
        QFETCH(int, borradaAqui);
        QFETCH(bool, queda);
        QFETCH(QString, nombre);
        QFETCH(int, subidas);
        QFETCH(QStringList, copias);
        MisPlaylists::Disco d;
        if (local >= 0) {
            // The last two arguments are pendiente and subida. The -1 rows skip this block and
            // start with no local playlist.
            d.lista = {prueba::miPlaylist(P, QStringLiteral("Local"), {prueba::pool(QStringLiteral("A"))}, tLocal, local == 1, true)};
            // The playlist is marked for offline use, so that the merge has a reason to tell the
            // copies about a change or a removal.
            d.sinInternet.insert(P, {});
        }
        if (borradaAqui)
            d.borradas = {P};
        if (borradaAqui == 1)
            web().estadoBorrar.insert(P, 500);
        QJsonObject alla = ServicioPlaylistsFalso::playlist(P, QStringLiteral("Servicio"), tAlla, temasJson(prueba::textos({"A", "B"})));
        // These two values exist only on the service's side. They are expected below whenever the
        // playlist stays, also in the rows where the local name wins.
        alla.insert(QStringLiteral("crate"), 9);
        alla.insert(QStringLiteral("curador"), QStringLiteral("Ana"));
        if (borradaAlla)
            alla.insert(QStringLiteral("borrada"), true);
        web().poner(alla);
        abrir(d);
        QVERIFY(sincronizar());

        const auto p = mis().playlist(P);
        QCOMPARE(p.has_value(), queda);
        if (p) {
            QCOMPARE(p->nombre, nombre);
            // Confirmed by the upload or taken from the service: nothing left to send.
            QVERIFY(!p->pendiente);
            QVERIFY(p->subida);
            QCOMPARE(p->crate, std::optional<qint64>(9));
            QCOMPARE(p->curador, std::optional<QString>(QStringLiteral("Ana")));
        }
        QCOMPARE(web().subidas.size(), subidas);
        QCOMPARE(m_b->copias.hechos, copias);
        // The offline mark lives and dies with the playlist: it stays if the playlist does, and
        // one that arrives from the service doesn't gain it.
        QCOMPARE(mis().sinInternet().contains(P), local >= 0 && queda);
        // Only a refused deletion stays noted; an accepted one is struck off.
        QCOMPARE(mis().borradas().contains(P), borradaAqui == 1);
        QCOMPARE(prueba::ids(m_b->enDisco().lista), queda ? QStringList{P} : QStringList());
    }

    // The playlist is marked as uploaded and has no changes, yet the service doesn't list it, not
    // even as deleted. That counts as a loss on the service and not as a deletion, so it is sent
    // again. With subida false, as Q in ordenDeUnaPasada(), it would not be sent.
    void perdidasSeSubenOtraVez()
    {
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Perdida"), {}, 1000, false, true)};
        abrir(d);
        QVERIFY(sincronizar());
        QCOMPARE(web().subidas.size(), 1);
        QVERIFY(!mis().playlist(P)->pendiente);
        QVERIFY(mis().playlist(P)->subida);
        QVERIFY(web().copia(P));
    }

    // --- Failures -----------------------------------------------------------------------------------

    void demasiadas_data()
    {
        QTest::addColumn<std::optional<QString>>("mensaje");
        QTest::addColumn<QString>("nota");
        // The service's own words are shown when it sends them; otherwise the member gets a fixed
        // text.
        QTest::newRow("con mensaje") << std::optional<QString>(QStringLiteral("Tu plan llega a 50 playlists.")) << "Tu plan llega a 50 playlists.";
        QTest::newRow("sin mensaje") << std::optional<QString>() << "Llegaste al máximo de playlists en tu cuenta.";
    }
    void demasiadas()
    {
        QFETCH(std::optional<QString>, mensaje);
        QFETCH(QString, nota);
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Una"), {}, 1000, true, false),
                   prueba::miPlaylist(QStringLiteral("Q"), QStringLiteral("Dos"), {}, 1000, true, false)};
        abrir(d);
        // On an upload a 429 is taken as the account's limit of playlists, so the first refusal
        // ends the uploads: Q would meet the same limit.
        web().estadoGuardar = 429;
        web().mensaje = mensaje;
        QVERIFY(sincronizar());
        QCOMPARE(m_b->notas.notas, QStringList{nota});
        // No further upload in this pass; both wait for the next.
        QCOMPARE(web().subidas.size(), 1);
        QVERIFY(mis().playlist(P)->pendiente);
        QVERIFY(mis().playlist(QStringLiteral("Q"))->pendiente);
        // The pass still counts as done, although its uploads were refused.
        QVERIFY(mis().ultimaSinc());
    }

    void subidaFallida_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("subidas");
        // Without an answer the uploads stop; another status goes on with the next.
        QTest::newRow("sin respuesta") << 0 << 1;
        QTest::newRow("500") << 500 << 2;
    }
    void subidaFallida()
    {
        QFETCH(int, estado);
        QFETCH(int, subidas);
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Una"), {}, 1000, true, false),
                   prueba::miPlaylist(QStringLiteral("Q"), QStringLiteral("Dos"), {}, 1000, true, false)};
        abrir(d);
        web().estadoGuardar = estado;
        QVERIFY(sincronizar());
        // Counted by id, so a playlist that was sent more than once in the pass still counts as
        // one.
        QSet<QString> subidasIds;
        for (const QJsonObject& s : std::as_const(web().subidas))
            subidasIds.insert(s.value(QLatin1String("id")).toString());
        QCOMPARE(subidasIds.size(), subidas);
        QVERIFY(mis().playlist(P)->pendiente);
        QVERIFY(mis().playlist(QStringLiteral("Q"))->pendiente);
        // Unlike the limit of playlists, these failures are not shown to the member; both
        // playlists just stay pending.
        QVERIFY(m_b->notas.notas.isEmpty());
        QVERIFY(mis().ultimaSinc());
    }

    void borradoFallido_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("pedidas");
        // Without an answer the deletions stop; another status goes on with the next.
        QTest::newRow("sin respuesta") << 0 << 1;
        QTest::newRow("500") << 500 << 2;
    }
    void borradoFallido()
    {
        QFETCH(int, estado);
        QFETCH(int, pedidas);
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Una"), {}, 1000, true, false)};
        d.borradas = {QStringLiteral("X"), QStringLiteral("Y")};
        abrir(d);
        web().estadoBorrar = {{QStringLiteral("X"), estado}, {QStringLiteral("Y"), estado}};
        QVERIFY(sincronizar());
        // Distinct ids again, so repeated requests for the same deletion don't alter the count.
        QCOMPARE(QSet<QString>(web().borrarPedidas.cbegin(), web().borrarPedidas.cend()).size(), pedidas);
        // A deletion is forgotten only once the service accepts it. Y stays noted as well when the
        // pass stopped at X and never asked for it.
        QCOMPARE(mis().borradas(), (QSet<QString>{QStringLiteral("X"), QStringLiteral("Y")}));
        // The merge and the uploads still run.
        QCOMPARE(web().subidas.size(), 1);
        QCOMPARE(m_b->enDisco().borradas, mis().borradas());
    }

    void primeraPeticionFallida_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("401") << 401 << QByteArray("{}");
        QTest::newRow("sin respuesta") << 0 << QByteArray();
        QTest::newRow("429") << 429 << QByteArray(R"({"message":"Más tarde"})");
        QTest::newRow("500") << 500 << QByteArray("{}");
        // From here on the status is 200 but the body is no use. These rows carry account 8 so
        // that the test can check that nothing is taken from such an answer: the account must
        // remain 7 and no file may be set aside.
        QTest::newRow("sin playlists") << 200 << QByteArray(R"({"usuario":8})");
        QTest::newRow("playlists no es lista") << 200 << QByteArray(R"({"playlists":{},"usuario":8})");
        // One bad element spoils the whole list. Skipping it would make that playlist look lost or
        // absent to the merge.
        QTest::newRow("una que no es objeto") << 200 << QByteArray(R"({"playlists":[7],"usuario":8})");
    }
    void primeraPeticionFallida()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        MisPlaylists::Disco d;
        // A pending upload and a pending deletion are both waiting, so a pass that went on after
        // the failure would show in the routes.
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Una"), {}, 1000, true, false)};
        d.borradas = {QStringLiteral("X")};
        d.cuenta = 7;
        abrir(d);
        const QByteArray antes = leer(BancoPlaylists::archivo());
        RespuestaFalsa r;
        r.estado = estado;
        r.cuerpo = cuerpo;
        // Status 0 stands for no HTTP answer at all.
        r.noHttp = estado == 0;
        web().respuestaLista = r;
        QVERIFY(sincronizar());
        QStringList pedidas = rutas();
        // The list may be asked for more than once; what matters is that no other route was
        // called.
        pedidas.removeDuplicates();
        QCOMPARE(pedidas, QStringList{QString()});
        QCOMPARE(mis().ultimaSinc(), std::nullopt);
        QCOMPARE(mis().cuenta(), std::optional<qint64>(7));
        // Any write under way has to finish first, or the comparison could read the file before a
        // change reached it.
        QVERIFY(prueba::terminar(mis().esperarGuardado()));
        QCOMPARE(leer(BancoPlaylists::archivo()), antes);
        QVERIFY(m_b->notas.notas.isEmpty());
    }

    // --- Uploads and edits meeting ----------------------------------------------------------------

    void viejo()
    {
        // The held list shows version 1000, so the local 2000 looks newer and is uploaded. By then
        // the service has 3000, and its answer to the upload must replace the local playlist and
        // leave nothing pending. The single upload proves that the pass worked from the old list.
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Local"), {}, 2000, true, true)};
        abrir(d);
        web().poner(ServicioPlaylistsFalso::playlist(P, QStringLiteral("Antes"), 1000));
        web().retenerLista = true;
        auto pasada = mis().sincronizar();
        // The request has to be held before the service's copy changes, or the list could already
        // carry version 3000 and there would be no upload.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // Meanwhile another computer stores a newer version.
        web().poner(ServicioPlaylistsFalso::playlist(P, QStringLiteral("Otra computadora"), 3000, temasJson(prueba::textos({"9"}))));
        web().retenerLista = false;
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(pasada)));
        QCOMPARE(web().subidas.size(), 1);
        const MiPlaylist p = *mis().playlist(P);
        QCOMPARE(p.nombre, QStringLiteral("Otra computadora"));
        QCOMPARE(prueba::ids(p.temas), QStringList{QStringLiteral("9")});
        QCOMPARE(p.actualizada, 3000.0);
        QVERIFY(!p.pendiente);
    }

    void edicionDuranteLaSubida()
    {
        // The upload leaves with the name "Antes" and the rename comes while its answer is held.
        // The confirmation then applies to what was sent, so it may set subida but must not clear
        // pendiente, or the new name would never leave this computer.
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Antes"), {}, 1000, true, false)};
        abrir(d);
        web().retenerGuardar = true;
        auto pasada = mis().sincronizar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        mis().renombrar(P, QStringLiteral("Durante"));
        web().retenerGuardar = false;
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(pasada)));
        // Stored on the service, but not what the member has now.
        QVERIFY(mis().playlist(P)->pendiente);
        QVERIFY(mis().playlist(P)->subida);
        QCOMPARE(mis().playlist(P)->nombre, QStringLiteral("Durante"));

        // The edit set off its own delayed sync; moving the clock by that delay runs it, and the
        // second upload carries the new name.
        m_b->reloj.avanzar(MisPlaylists::kTrasEditar);
        QTRY_COMPARE(web().subidas.size(), 2);
        QTRY_VERIFY(!mis().sincronizando());
        QCOMPARE(web().subidas[1].value(QLatin1String("nombre")).toString(), QStringLiteral("Durante"));
        QVERIFY(!mis().playlist(P)->pendiente);
    }

    void borradaDuranteLaSubida()
    {
        // The service stores the playlist after it was deleted here. The answer must not bring it
        // back locally, and the deletion has to reach the service, where there is now something to
        // delete.
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Una"), {}, 1000, true, false)};
        abrir(d);
        web().retenerGuardar = true;
        auto pasada = mis().sincronizar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        mis().borrar(P);
        web().retenerGuardar = false;
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(pasada)));
        // The same call made one more pass, which sent the deletion.
        QCOMPARE(web().listasPedidas, 2);
        QCOMPARE(web().borrarPedidas, QStringList{P});
        QVERIFY(mis().borradas().isEmpty());
        QVERIFY(!mis().playlist(P));
    }

    void unaPasadaALaVez()
    {
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Una"), {}, 1000, false, false)};
        abrir(d);
        web().retenerLista = true;
        auto primera = mis().sincronizar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(mis().sincronizando());
        // The rest of the program sees the pass through this shared state, which must rise and
        // fall together with mis().sincronizando().
        QVERIFY(m_b->c.nucleo.estado.sincronizando());
        // Two callers and an edit's delayed sync meanwhile: exactly one more pass.
        auto segunda = mis().sincronizar();
        auto tercera = mis().sincronizar();
        mis().renombrar(P, QStringLiteral("Otra"));
        m_b->reloj.avanzar(MisPlaylists::kTrasEditar);
        // Still the one held request: none of the three started a pass alongside the first.
        QCOMPARE(m_servicio.retenidas(), 1);
        web().retenerLista = false;
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(primera)));
        QVERIFY(prueba::terminar(std::move(segunda)));
        QVERIFY(prueba::terminar(std::move(tercera)));
        QCOMPARE(web().listasPedidas, 2);
        QVERIFY(!mis().sincronizando());
        QVERIFY(!m_b->c.nucleo.estado.sincronizando());
        // The rename was made while the first list was held, and must have reached the service by
        // the time all three calls have ended.
        QCOMPARE(web().copia(P)->value(QLatin1String("nombre")).toString(), QStringLiteral("Otra"));
    }

    void cadaTresMinutos()
    {
        abrir({});
        // One second short of the interval nothing may be requested. The real wait gives a stray
        // request time to arrive, since a count of zero would pass at once. Opening alone doesn't
        // start a pass either.
        m_b->reloj.avanzar(MisPlaylists::kCadaSinc - 1s);
        QTest::qWait(100);
        QCOMPARE(web().listasPedidas, 0);
        m_b->reloj.avanzar(1s);
        QTRY_COMPARE(web().listasPedidas, 1);
    }

    void sinSesionOSinRed_data()
    {
        QTest::addColumn<bool>("sesion");
        QTest::newRow("sin sesión") << false;
        QTest::newRow("sin red") << true;
    }
    void sinSesionOSinRed()
    {
        // True keeps the session and cuts the network; false signs out.
        QFETCH(bool, sesion);
        abrir({});
        if (sesion)
            m_b->c.nucleo.red.alCambiarRuta(false);
        else
            m_b->c.cuenta.salir();
        // The call must end at once without sending anything, and not wait for a session or a
        // network.
        QVERIFY(sincronizar());
        QVERIFY(!mis().sincronizando());
        QVERIFY(m_servicio.recibidas().isEmpty());
        m_b->c.nucleo.red.alCambiarRuta(true);
    }

    // --- Another account ----------------------------------------------------------------------------

    void otraCuenta_data()
    {
        QTest::addColumn<bool>("yaHabiaCopia");
        QTest::newRow("primera copia") << false;
        QTest::newRow("ya había una") << true;
    }
    void otraCuenta()
    {
        QFETCH(bool, yaHabiaCopia);
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("De la 7"), {prueba::pool(QStringLiteral("1"))}, 1000, true, true)};
        d.borradas = {QStringLiteral("X")};
        d.sinInternet.insert(P, {});
        d.cuenta = 7;
        // The other account's data is set aside under its own number, here the 7 it was saved
        // with.
        const QString copia = appSupport() + QStringLiteral("/mis-playlists.cuenta-7.json");
        if (yaHabiaCopia)
            prueba::escribir(copia, "anterior");
        abrir(d);
        // This edit is probably not on disk yet when the pass begins, so the copy set aside must
        // include what is in memory and not just the last file written.
        mis().renombrar(P, QStringLiteral("Aún sin guardar"));
        web().usuario = 8;
        web().poner(ServicioPlaylistsFalso::playlist(QStringLiteral("Q"), QStringLiteral("De la 8"), 5000));
        QVERIFY(sincronizar());

        QCOMPARE(prueba::ids(mis().lista()), QStringList{QStringLiteral("Q")});
        QCOMPARE(mis().cuenta(), std::optional<qint64>(8));
        QVERIFY(mis().borradas().isEmpty());
        QVERIFY(mis().sinInternet().isEmpty());
        // Nothing of the other account reached this one.
        QVERIFY(web().subidas.isEmpty());
        QVERIFY(web().borrarPedidas.isEmpty());
        // The playlist leaves this account's list, so its offline copy is cancelled as if it had
        // been removed.
        QCOMPARE(m_b->copias.hechos, QStringList{QStringLiteral("cancelar:P")});

        // An earlier copy is never overwritten: the new one takes the next free name, with " (2)",
        // and the old content stays as it was.
        const QString apartada = yaHabiaCopia ? appSupport() + QStringLiteral("/mis-playlists.cuenta-7 (2).json") : copia;
        if (yaHabiaCopia)
            QCOMPARE(leer(copia), QByteArray("anterior"));
        const MisPlaylists::Disco vieja = MisPlaylists::Disco::leer(leer(apartada));
        QCOMPARE(prueba::ids(vieja.lista), QStringList{P});
        QCOMPARE(vieja.lista[0].nombre, QStringLiteral("Aún sin guardar"));
        QCOMPARE(vieja.borradas, QSet<QString>{QStringLiteral("X")});
        QCOMPARE(vieja.cuenta, std::optional<qint64>(7));
        QCOMPARE(m_b->enDisco().cuenta, std::optional<qint64>(8));
    }

    void otraCuentaSinCopiaNoToca()
    {
        // Setting the data aside is a condition for changing accounts. If the copy can't be
        // written, the pass has to stop after the list and leave everything as the 7 had it, or
        // those playlists would be lost.
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("De la 7"), {}, 1000, true, true)};
        d.borradas = {QStringLiteral("X")};
        d.cuenta = 7;
        abrir(d);
        web().usuario = 8;
        web().poner(ServicioPlaylistsFalso::playlist(QStringLiteral("Q"), QStringLiteral("De la 8"), 5000));
        // The program's folder can no longer take a file (once nothing else writes there).
        QVERIFY(prueba::terminar(m_b->c.dl.esperarGuardado()));
        QVERIFY(prueba::terminar(mis().esperarGuardado()));
        const QString carpeta = appSupport();
        // The folder is moved away and a plain file takes its name, so nothing can be created
        // under that path.
        QVERIFY(QDir().rename(carpeta, carpeta + QStringLiteral(".aparte")));
        prueba::escribir(carpeta + QStringLiteral(".tmp"), "no es una carpeta");
        QVERIFY(QDir().rename(carpeta + QStringLiteral(".tmp"), carpeta));
        QVERIFY(sincronizar());
        QCOMPARE(rutas(), QStringList{QString()});
        QCOMPARE(prueba::ids(mis().lista()), QStringList{P});
        QCOMPARE(mis().cuenta(), std::optional<qint64>(7));
        QCOMPARE(mis().borradas(), QSet<QString>{QStringLiteral("X")});
        QCOMPARE(mis().ultimaSinc(), std::nullopt);
        QVERIFY(m_b->copias.hechos.isEmpty());
        // The file has to go first to free the name. The folder must be back before cleanup(),
        // which waits for pending saves.
        QVERIFY(QFile::remove(carpeta));
        QVERIFY(QDir().rename(carpeta + QStringLiteral(".aparte"), carpeta));
    }

    void numeroDeCuenta_data()
    {
        QTest::addColumn<QJsonValue>("usuario");
        QTest::addColumn<std::optional<qint64>>("antes");
        QTest::addColumn<std::optional<qint64>>("despues");
        QTest::addColumn<bool>("apartada");
        const std::optional<qint64> siete = 7;
        QTest::newRow("la misma") << QJsonValue(7) << siete << siete << false;
        // A number sent as text counts as that number, so "8" is another account than 7. A missing
        // or unreadable one says nothing about the account, and the known number stays.
        QTest::newRow("como texto") << QJsonValue(QStringLiteral("8")) << siete << std::optional<qint64>(8) << true;
        QTest::newRow("sin usuario") << QJsonValue(QJsonValue::Undefined) << siete << siete << false;
        QTest::newRow("no es número") << QJsonValue(QStringLiteral("ocho")) << siete << siete << false;
        // With no number known before, the playlists here are taken as the account's own: it gets
        // the 8 and nothing is set aside.
        QTest::newRow("la primera vez") << QJsonValue(8) << std::optional<qint64>() << std::optional<qint64>(8) << false;
    }
    void numeroDeCuenta()
    {
        QFETCH(QJsonValue, usuario);
        QFETCH(std::optional<qint64>, antes);
        QFETCH(std::optional<qint64>, despues);
        QFETCH(bool, apartada);
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(P, QStringLiteral("Una"), {}, 1000, false, false)};
        d.cuenta = antes;
        abrir(d);
        web().usuario = usuario;
        QVERIFY(sincronizar());
        QCOMPARE(mis().cuenta(), despues);
        QCOMPARE(QFileInfo::exists(appSupport() + QStringLiteral("/mis-playlists.cuenta-7.json")), apartada);
        // P is not on the service, was never uploaded and has no changes. Within the same account
        // it simply stays; it goes only when the data is set aside.
        QCOMPARE(mis().playlist(P).has_value(), !apartada);
    }

    // --- Start ------------------------------------------------------------------------------------

    void arrancar_data()
    {
        QTest::addColumn<std::optional<QString>>("fase");
        QTest::addColumn<QStringList>("guion");
        QTest::addColumn<int>("listas");
        QTest::addColumn<QStringList>("copias");
        // A normal start resumes the offline copies and syncs once. During a walkthrough neither
        // happens, and only the one for its phase runs.
        QTest::newRow("normal") << std::optional<QString>() << QStringList() << 1 << prueba::textos({"volver:soloBajar"});
        QTest::newRow("guion general") << std::optional<QString>(QStringLiteral("inicio")) << prueba::textos({"general"}) << 0
                                       << QStringList();
        QTest::newRow("guion de sigmix") << std::optional<QString>(QStringLiteral("sigmix-energia"))
                                         << prueba::textos({"sigmix:sigmix-energia"}) << 0 << QStringList();
    }
    void arrancar()
    {
        QFETCH(std::optional<QString>, fase);
        QFETCH(QStringList, guion);
        QFETCH(int, listas);
        QFETCH(QStringList, copias);
        abrir({});
        GuionesFalsos guiones;
        guiones.laFase = fase;
        // Connected before arrancar(), which looks at the phase to choose what to start.
        mis().guiones.conectar(&guiones);
        mis().arrancar();
        QTRY_COMPARE(m_b->copias.hechos, copias);
        // The rows that expect nothing would pass at once, so this leaves time for an unwanted
        // request to show up.
        QTest::qWait(50);
        QTRY_COMPARE(web().listasPedidas, listas);
        QTRY_COMPARE(guiones.hechos, guion);
        // The playlists outlive this local object, so they must let go of it before it is
        // destroyed.
        mis().guiones.conectar(nullptr);
    }
};

// The moc output goes after the class because Q_OBJECT is used in a source file and the generated
// code needs the full declaration.
VRLN_TEST_MAIN(TstSincPlaylists)
#include "tst_sincplaylists.moc"
