/*
 * Checks the info tab with lookups that the test holds open and answers by hand. setFila() makes
 * the tab call the search function given by crear(), which stores the query and returns a
 * suspended coroutine; responder() then wakes it, and the shown rows are read back through
 * filas(). The query and selection rules are tested directly as plain functions, and pideAlPool()
 * runs the real pool search against a fake HTTP service. init() builds a fresh environment for
 * each test, and cleanup() has to wake the held lookups before it frees what they point to.
 */
#include "catalogue/bajar_entorno.h"
#include "companion/ancho/sideinfo.h"
#include "support/captura.h"
#include "support/esperar.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "tracks/botonpre.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <deque>
#include <memory>

namespace {

// One lookup the test answers when it wants.
struct Pedida
{
    QString q;
    // Stays empty until responder() fills it, so a lookup woken by cleanup() ends with an empty
    // list.
    QList<Tema> respuesta;
    Esperas espera;
    // Tells cleanup() which lookups are still suspended, so that one already answered is not woken
    // again.
    bool respondida = false;
};

// Reads the answer through the pointer only after waking. The answer must therefore be stored
// before despertar() is called, and the Pedida must live until the coroutine has finished.
QCoro::Task<QList<Tema>> esperarRespuesta(Pedida* p)
{
    co_await p->espera;
    co_return p->respuesta;
}

// The default artist holds two names on purpose: the queries expected below, such as "Ana luna",
// show that only the first one is sent.
Tema pool(const QString& id, const QString& titulo, const QString& artista = QStringLiteral("Ana, Bea"))
{
    return prueba::tema(Origen::pool, id, titulo, artista);
}

// Keeps order and repeats, so comparing its result checks the sequence as well as the contents.
QStringList ids(const QList<Tema>& temas)
{
    QStringList r;
    for (const Tema& t : temas)
        r << t.id;
    return r;
}

const QString kTracks = QStringLiteral("/wp-json/vrln/v1/vdj/tracks");

} // namespace

// The info tab: what it asks the pool for, what it keeps, and that only the chosen row's lookup
// moves the spinner and the list.
class TstSideInfo : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<prueba::EntornoBajar> e;
    // In the order the lookups were made, so responder(1, ...) answers the second one. Each Pedida
    // is allocated on its own because a suspended coroutine holds its address, which must not
    // change as more are added.
    std::deque<std::unique_ptr<Pedida>> m_pedidas;
    std::unique_ptr<SideInfo> m_info;

    // The search function is the one piece that differs between tests: held lookups from crear(),
    // or the real pool search in pideAlPool().
    SideInfo::Modelos modelos(SideInfo::Buscar buscar)
    {
        HaciaVDJ::Modelos vdj;
        vdj.dl = e->dl.get();
        return {vdj, nullptr, std::move(buscar)};
    }
    void crear()
    {
        // The Pedida is stored with its query before the coroutine starts, so a test can read q as
        // soon as setFila() returns.
        m_info = std::make_unique<SideInfo>(modelos([this](QString q) {
            m_pedidas.push_back(std::make_unique<Pedida>());
            m_pedidas.back()->q = q;
            return esperarRespuesta(m_pedidas.back().get());
        }));
        m_info->resize(400, 520);
        m_info->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_info.get()));
    }
    // The answer goes in before the wake-up, because the coroutine copies it on resuming. Events
    // are then processed so that the tab has taken the answer in by the time the caller looks. An
    // index with no lookup behind it throws from at().
    void responder(int i, const QList<Tema>& temas)
    {
        Pedida& p = *m_pedidas.at(i);
        p.respuesta = temas;
        p.respondida = true;
        p.espera.despertar();
        QCoreApplication::processEvents();
    }
    // Reads the row widgets rather than the tab's version list, so it tells what the user would
    // see.
    QStringList filas() const
    {
        QStringList r;
        for (FilaVersion* f : m_info->filas())
            r << f->tema().id;
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*static_cast<QApplication*>(QCoreApplication::instance()));
        prueba::EntornoBajar::prepararServicio(m_servicio);
    }
    void init()
    {
        m_reloj = std::make_unique<RelojFalso>();
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        QVERIFY(e->listo());
        // The shared picture loader the covers draw with.
        partes::interfaz::instalar(e->nucleo->programa);
    }
    // The tab goes first, so a lookup woken below finishes with the tab already gone. The
    // environment and the clock follow in the reverse order of init().
    void cleanup()
    {
        m_info.reset();
        // Lookups still held end with nothing, so no frame is left waiting.
        for (auto& p : m_pedidas)
            if (!p->respondida) {
                p->respondida = true;
                p->espera.despertar();
            }
        // Must run before the clear: a resumed coroutine still reads its Pedida through a raw
        // pointer.
        QCoreApplication::processEvents();
        m_pedidas.clear();
        e.reset();
        m_reloj.reset();
    }

    void consulta_data()
    {
        // The origin travels as an int and is cast back in consulta(), so the enum needs no
        // registration with Qt's meta-type system.
        QTest::addColumn<int>("origen");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("q");
        // The base loses the parenthesised mix, the capitals and the accents: "Canción Única
        // (Extended Mix)" becomes "cancion unica". The query puts the first artist before it, with
        // the accent and capital as written: "Ána cancion unica".
        QTest::newRow("mezcla y dos artistas") << int(Origen::pool) << "Canción Única (Extended Mix)" << "Ána, Bea" << true
                                               << "cancion unica" << "Ána cancion unica";
        QTest::newRow("sin paréntesis") << int(Origen::zenobra) << "Hoy!" << "Luz" << true << "hoy" << "Luz hoy";
        // A library track gives no query at all, so its base and q columns are never compared.
        QTest::newRow("biblioteca") << int(Origen::vdj) << "Hoy" << "Luz" << false << "" << "";
    }
    void consulta()
    {
        QFETCH(int, origen);
        QFETCH(QString, titulo);
        QFETCH(QString, artista);
        QFETCH(bool, hay);
        QFETCH(QString, base);
        QFETCH(QString, q);
        const Tema t = prueba::tema(static_cast<Origen>(origen), QStringLiteral("x"), titulo, artista);
        const std::optional<versionesPool::Consulta> c = versionesPool::consulta(t);
        QCOMPARE(c.has_value(), hay);
        // Reading an empty optional is undefined behaviour, so the contents are compared only when
        // there is a query.
        if (c) {
            QCOMPARE(c->base, base);
            QCOMPARE(c->q, q);
        }
    }

    // The plain song and its other mixes stay; karaoke and the main track's own key go.
    void elegir()
    {
        const Tema principal = pool(QStringLiteral("p"), QStringLiteral("Luna (Extended Mix)"));
        Tema karaoke = pool(QStringLiteral("k"), QStringLiteral("Luna (Karaoke)"));
        // Six tracks come back and three remain. The returned "p" is the main track, "k" is
        // karaoke, "o" has another base title and the second "a" is a repeat. The main track leads
        // the result and the rest keep the order they came in: p, a, b.
        const QList<Tema> devueltos{pool(QStringLiteral("p"), QStringLiteral("Luna (Extended Mix)")),
                                    pool(QStringLiteral("a"), QStringLiteral("Luna")),
                                    karaoke,
                                    pool(QStringLiteral("o"), QStringLiteral("Sol")),
                                    pool(QStringLiteral("b"), QStringLiteral("Luna (Remix)")),
                                    pool(QStringLiteral("a"), QStringLiteral("Luna"))};
        QCOMPARE(ids(versionesPool::elegir(principal, QStringLiteral("luna"), devueltos)),
                 (QStringList{QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("b")}));
    }

    // The pool is asked for the query alone: no genre, 40 at most.
    void pideAlPool()
    {
        m_servicio.ruta(QStringLiteral("GET"), kTracks,
                        RespuestaFalsa::json(QJsonObject{{QStringLiteral("tracks"), QJsonArray{}}}));
        // The service is shared by all the tests of the class, so earlier requests are dropped
        // before counting that exactly one arrives.
        m_servicio.olvidarRecibidas();
        // The tab is never shown here: the search state and the version list are read without a
        // visible window.
        m_info = std::make_unique<SideInfo>(modelos(SideInfo::buscarEnPool(*e->cat)));
        const Tema t = pool(QStringLiteral("p"), QStringLiteral("Luna (Extended Mix)"));
        m_info->setFila(FilaDato::de(t));
        QVERIFY(m_info->buscando());
        // Spins the event loop until the reply arrives; the check just above ran before any reply
        // could be handled.
        QTRY_VERIFY(!m_info->buscando());
        const QList<PeticionRecibida> r = m_servicio.recibidasEn(kTracks);
        QCOMPARE(r.size(), 1);
        // The query contains a space, which travels encoded in the URL, so it is compared fully
        // decoded.
        QCOMPARE(r.first().consulta.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("Ana luna"));
        QCOMPARE(r.first().consulta.queryItemValue(QStringLiteral("limit")), QStringLiteral("40"));
        QVERIFY(!r.first().consulta.hasQueryItem(QStringLiteral("genero")));
        // A failed or empty answer leaves the main track alone.
        QCOMPARE(ids(m_info->versiones()), QStringList{QStringLiteral("p")});
    }

    void filaConVersiones()
    {
        crear();
        // A row that brings its own versions starts no lookup, and its own track "p" is not added
        // to the list: the rows are v1, v2 and v3 only.
        FilaDato f = FilaDato::de(pool(QStringLiteral("p"), QStringLiteral("Luna")));
        f.versiones = {pool(QStringLiteral("v1"), QStringLiteral("Luna")), pool(QStringLiteral("v2"), QStringLiteral("Luna")),
                       pool(QStringLiteral("v3"), QStringLiteral("Luna"))};
        f.versiones[1].version = QStringLiteral("Clean");
        m_info->setFila(f);
        QVERIFY(m_pedidas.empty());
        QVERIFY(!m_info->buscando());
        QCOMPARE(filas(), (QStringList{QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")}));
        // The version's name, or its title when it has none.
        QCOMPARE(m_info->filas().at(1)->nombre()->text(), QStringLiteral("Clean"));
        QCOMPARE(m_info->filas().at(0)->nombre()->text(), QStringLiteral("Luna"));
        prueba::captura(*m_info, QStringLiteral("sideinfo-versiones.png"));
    }

    void sinBusqueda_data()
    {
        QTest::addColumn<bool>("conTema");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("tema de la biblioteca") << true << QStringList{QStringLiteral("/m/a.mp3")};
        QTest::newRow("sin tema") << false << QStringList{};
    }
    void sinBusqueda()
    {
        QFETCH(bool, conTema);
        QFETCH(QStringList, esperadas);
        crear();
        // Filled in by hand, this row has an id and a title but no track, so nothing can be listed
        // and the "no versions" label shows instead.
        FilaDato f;
        f.id = QStringLiteral("x");
        f.titulo = QStringLiteral("Hoy");
        if (conTema) {
            Tema t = prueba::tema(Origen::vdj, QStringLiteral("/m/a.mp3"), QStringLiteral("Hoy"), QStringLiteral("Luz"));
            // With no tempo known, the row is expected to hide its tempo label rather than print a
            // zero.
            t.bpm = 0;
            f = FilaDato::de(t);
        }
        m_info->setFila(f);
        QVERIFY(m_pedidas.empty());
        QCOMPARE(filas(), esperadas);
        QCOMPARE(m_info->sinVersiones()->isVisible(), esperadas.isEmpty());
        // isVisibleTo() asks whether the label would show if its row did, so the check does not
        // depend on the window. It needs a first row, which only the case with a track has.
        if (conTema)
            QVERIFY(!m_info->filas().first()->tempo()->isVisibleTo(m_info->filas().first()));
        prueba::captura(*m_info, QStringLiteral("sideinfo-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
    }

    void nada()
    {
        crear();
        QVERIFY(m_info->nada()->isVisible());
        QCOMPARE(m_info->nada()->text(), QStringLiteral("Escoge un tema en la lista para ver sus detalles y versiones."));
        prueba::captura(*m_info, QStringLiteral("sideinfo-nada.png"));
    }

    void buscaVersiones()
    {
        crear();
        Tema t = pool(QStringLiteral("p"), QStringLiteral("Luna (Extended Mix)"));
        t.bpm = 124;
        t.tono = QStringLiteral("8A");
        t.genero = QStringLiteral("House");
        m_info->setFila(FilaDato::de(t));
        QCOMPARE(m_pedidas.size(), size_t(1));
        QCOMPARE(m_pedidas.front()->q, QStringLiteral("Ana luna"));
        QVERIFY(m_info->buscando());
        QVERIFY(m_info->girando()->isVisible());
        // The chosen track is listed while its lookup is still running, so the list is not blank
        // during the wait.
        QCOMPARE(filas(), QStringList{QStringLiteral("p")});
        QVERIFY(m_info->detalles()->text().contains(QStringLiteral("124 BPM")));
        // "Luna karaoke" has no parentheses and is still left out, so the karaoke filter looks
        // beyond the bracketed mix name.
        responder(0, {pool(QStringLiteral("a"), QStringLiteral("Luna")), pool(QStringLiteral("k"), QStringLiteral("Luna karaoke"))});
        QVERIFY(!m_info->buscando());
        QVERIFY(!m_info->girando()->isVisible());
        QCOMPARE(filas(), (QStringList{QStringLiteral("p"), QStringLiteral("a")}));
        prueba::captura(*m_info, QStringLiteral("sideinfo-encontradas.png"));
    }

    // The selection moves, during a lookup, to a row with versions of its own: the spinner stops and
    // the late answer does not replace that row's list.
    void seleccionCambiaAFilaConVersiones()
    {
        crear();
        m_info->setFila(FilaDato::de(pool(QStringLiteral("p"), QStringLiteral("Luna"))));
        QVERIFY(m_info->buscando());
        FilaDato otra = FilaDato::de(pool(QStringLiteral("q"), QStringLiteral("Sol")));
        otra.versiones = {pool(QStringLiteral("s1"), QStringLiteral("Sol")), pool(QStringLiteral("s2"), QStringLiteral("Sol"))};
        m_info->setFila(otra);
        QVERIFY(!m_info->buscando());
        QCOMPARE(filas(), (QStringList{QStringLiteral("s1"), QStringLiteral("s2")}));
        // Index 0 is the lookup of the first row, which is still held. Its answer would suit
        // "Luna", so only the change of selection keeps it out of the list.
        responder(0, {pool(QStringLiteral("a"), QStringLiteral("Luna"))});
        QVERIFY(!m_info->buscando());
        QCOMPARE(filas(), (QStringList{QStringLiteral("s1"), QStringLiteral("s2")}));
    }

    // Two lookups in flight: only the chosen row's answer counts, whatever the order they come in.
    void respuestaTardia()
    {
        crear();
        m_info->setFila(FilaDato::de(pool(QStringLiteral("p"), QStringLiteral("Luna"))));
        m_info->setFila(FilaDato::de(pool(QStringLiteral("q"), QStringLiteral("Sol"))));
        QCOMPARE(m_pedidas.size(), size_t(2));
        QCOMPARE(filas(), QStringList{QStringLiteral("q")});
        // The newer lookup is answered first and adds "s" under "q". The older one then arrives
        // last and must change neither the list nor the spinner.
        responder(1, {pool(QStringLiteral("s"), QStringLiteral("Sol (Remix)"))});
        QCOMPARE(filas(), (QStringList{QStringLiteral("q"), QStringLiteral("s")}));
        QVERIFY(!m_info->buscando());
        responder(0, {pool(QStringLiteral("l"), QStringLiteral("Luna (Remix)"))});
        QCOMPARE(filas(), (QStringList{QStringLiteral("q"), QStringLiteral("s")}));
        QVERIFY(!m_info->buscando());
        // The selection gone: nothing is being looked up for it.
        m_info->setFila(FilaDato::de(pool(QStringLiteral("r"), QStringLiteral("Río"))));
        QVERIFY(m_info->buscando());
        // The lookup for "r" is left unanswered here; clearing the selection alone has to end the
        // searching state. cleanup() wakes it later.
        m_info->setFila(std::nullopt);
        QVERIFY(!m_info->buscando());
        QVERIFY(m_info->nada()->isVisible());
    }
};

QTEST_MAIN(TstSideInfo)
#include "tst_sideinfo.moc"
