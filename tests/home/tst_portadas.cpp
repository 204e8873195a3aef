/*
 * Drives Portadas against a local HTTP server that plays the search API, and checks which lookups
 * go out, how many at once, and what is remembered afterwards. Each test fills m_respuestas, calls
 * buscar() and then waits on the server's request count or on the keys Portadas reports as
 * settled. The server lives for the whole class, while Portadas, the fake clock and the home are
 * rebuilt for each row. The route handler reads m_respuestas and m_retener when a request arrives,
 * so both must be set before the lookup they are meant for.
 */
#include "home/portadas.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "support/textos.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using prueba::J;

const QString kRuta = QStringLiteral("/search");

// Takes the artist first, although TopItem stores the title first. Every item gets id 1, so tests
// with several items only work if lookups are told apart by artist and title.
TopItem item(const QString& artista, const QString& titulo, std::optional<QString> portada = std::nullopt)
{
    return TopItem{1, titulo, artista, std::move(portada)};
}

RespuestaFalsa arte(const QString& url)
{
    return RespuestaFalsa::json(
        QJsonObject{{QStringLiteral("resultCount"), 1},
                    {QStringLiteral("results"), QJsonArray{QJsonObject{{QStringLiteral("artworkUrl100"), url}}}}});
}

} // namespace

// Covers of house-playlist items from a fake of the iTunes Search API on 127.0.0.1.
class TstPortadas : public QObject
{
    Q_OBJECT
    ServicioFalso m_api;
    std::unique_ptr<HogarConNucleo> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<Portadas> m_por;
    // The answer by term; unknown terms get no results.
    QHash<QString, RespuestaFalsa> m_respuestas;
    // While true, the server holds each new answer back until soltarRetenidas() is called.
    bool m_retener = false;

    // Counts requests that reached the server. It differs from m_por->pedidas(), which holds the
    // keys already answered: a request that ends in a 500 counts here and not there.
    int pedidas() const { return static_cast<int>(m_api.recibidasEn(kRuta).size()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_api.escuchar());
        m_api.ruta(QStringLiteral("GET"), kRuta, [this](const PeticionRecibida& p) {
            // The term is compared fully decoded, so the keys of m_respuestas are written with
            // ordinary spaces.
            RespuestaFalsa r = m_respuestas.value(p.consulta.queryItemValue(QStringLiteral("term"), QUrl::FullyDecoded),
                                                  RespuestaFalsa::json(QJsonObject{{QStringLiteral("results"), QJsonArray()}}));
            r.retener = m_retener;
            return r;
        });
    }

    void init()
    {
        m_hogar = std::make_unique<HogarConNucleo>();
        m_reloj = std::make_unique<RelojFalso>();
        prueba::apuntar(m_api.url(), {"VRLNPortadas"});
        // The server outlives the test, so its record is emptied here; otherwise the exact request
        // counts would include earlier rows.
        m_api.olvidarRecibidas();
        m_respuestas.clear();
        m_retener = false;
        m_por = std::make_unique<Portadas>();
    }

    void cleanup()
    {
        // A test that stops at a failed check can leave answers held, so they are let go while
        // Portadas still exists.
        m_api.soltarRetenidas();
        m_por.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    void preguntaYAgranda()
    {
        m_respuestas.insert(QStringLiteral("Celia Cruz La Vida Es un Carnaval"),
                            arte(QStringLiteral("https://a.example/x/100x100bb.jpg")));
        QSignalSpy cambios(m_por.get(), &Portadas::urlsChanged);
        const TopItem celia = item(QStringLiteral("Celia Cruz"), QStringLiteral("La Vida Es un Carnaval"));
        m_por->buscar({celia});
        QTRY_COMPARE(cambios.count(), 1);
        const PeticionRecibida p = m_api.ultima(kRuta);
        QCOMPARE(p.consulta.toString(QUrl::FullyDecoded),
                 QStringLiteral("term=Celia Cruz La Vida Es un Carnaval&entity=song&limit=1"));
        // Results are stored under "artist|title", and the 100x100bb in the address found is
        // replaced by 600x600bb to get a larger image.
        QCOMPARE(m_por->urls().value(QStringLiteral("Celia Cruz|La Vida Es un Carnaval")),
                 QStringLiteral("https://a.example/x/600x600bb.jpg"));
        QCOMPARE(m_por->de(celia), std::optional<QString>(QStringLiteral("https://a.example/x/600x600bb.jpg")));
    }

    void direccionDe_data()
    {
        QTest::addColumn<std::optional<QString>>("propia");
        QTest::addColumn<std::optional<QString>>("esperada");
        QTest::newRow("propia de 400") << std::optional<QString>(QStringLiteral("https://a.example/b/400x400bb.jpg"))
                                       << std::optional<QString>(QStringLiteral("https://a.example/b/600x600bb.jpg"));
        // Without a size mark in the address there is nothing to replace, so it comes back
        // unchanged.
        QTest::newRow("propia sin marca") << std::optional<QString>(QStringLiteral("https://a.example/b.jpg"))
                                          << std::optional<QString>(QStringLiteral("https://a.example/b.jpg"));
        QTest::newRow("sin propia ni hallada") << std::optional<QString>() << std::optional<QString>();
    }
    void direccionDe()
    {
        QFETCH(std::optional<QString>, propia);
        QFETCH(std::optional<QString>, esperada);
        const TopItem t = item(QStringLiteral("Ana"), QStringLiteral("Uno"), propia);
        QCOMPARE(m_por->de(t), esperada);
        m_por->buscar({t});
        // A count of 0 would match at once, so this pause gives an unwanted request time to arrive
        // before the check.
        QTest::qWait(50);
        // An item with its own cover is never looked up.
        QTRY_COMPARE(pedidas(), propia ? 0 : 1);
    }

    void unaBusquedaPorClave()
    {
        const TopItem a = item(QStringLiteral("Ana"), QStringLiteral("Uno"));
        const TopItem otroArtista = item(QStringLiteral("Bea"), QStringLiteral("Uno"));
        const TopItem sinArtista = item(QString(), QStringLiteral("Uno"));
        // Four items but three keys: "Ana|Uno" appears twice, then "Bea|Uno" and "|Uno". The
        // second call comes while the first lookups are still unanswered and must not repeat
        // Ana's.
        m_por->buscar({a, a, otroArtista, sinArtista});
        m_por->buscar({a});
        QTRY_COMPARE(m_por->pedidas().size(), 3);
        QCOMPARE(pedidas(), 3);
        QVERIFY(m_por->pedidas().contains(QStringLiteral("|Uno")));
        QStringList terminos;
        for (const PeticionRecibida& p : m_api.recibidasEn(kRuta))
            terminos << p.consulta.queryItemValue(QStringLiteral("term"), QUrl::FullyDecoded);
        terminos.sort();
        // The term is artist, space, title even when the artist is empty, hence the leading space
        // in " Uno", which also sorts first.
        QCOMPARE(terminos, (QStringList{QStringLiteral(" Uno"), QStringLiteral("Ana Uno"), QStringLiteral("Bea Uno")}));
        // Answered, even without a cover: not asked again in this run.
        m_por->buscar({a, otroArtista, sinArtista});
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(), 3);
    }

    void pocasALaVez()
    {
        // Held answers keep their lookups open, so the number of requests that arrive shows the
        // limit itself and not the speed of the server.
        m_retener = true;
        QList<TopItem> muchas;
        for (int i = 0; i < 8; ++i)
            muchas << item(QStringLiteral("Artista"), QString::number(i));
        m_por->buscar(muchas);
        QTRY_COMPARE(m_api.retenidas(), Portadas::kALaVez);
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(), Portadas::kALaVez);
        // Cleared before the held answers are released: the lookups that were waiting start as
        // places become free, and would be held in turn if this were still true.
        m_retener = false;
        m_api.soltarRetenidas();
        QTRY_COMPARE(m_por->pedidas().size(), 8);
        QCOMPARE(pedidas(), 8);
    }

    // A lookup that got no answer is asked again on the next showing; one the API refused pauses
    // every lookup for a while.
    void fallosNoSeRecuerdan_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("pausa");
        QTest::newRow("500") << 500 << false;
        QTest::newRow("403") << 403 << true;
        QTest::newRow("429") << 429 << true;
    }
    void fallosNoSeRecuerdan()
    {
        QFETCH(int, estado);
        QFETCH(bool, pausa);
        const TopItem a = item(QStringLiteral("Ana"), QStringLiteral("Uno"));
        const TopItem b = item(QStringLiteral("Bea"), QStringLiteral("Dos"));
        m_respuestas.insert(QStringLiteral("Ana Uno"), RespuestaFalsa::json({}, estado));
        m_por->buscar({a});
        QTRY_COMPARE(pedidas(), 1);
        QTest::qWait(50);
        // A failed lookup is not recorded as settled, which is what allows the same key to be
        // asked again.
        QVERIFY(m_por->pedidas().isEmpty());

        m_respuestas.insert(QStringLiteral("Ana Uno"), arte(QStringLiteral("https://a.example/100x100bb.jpg")));
        m_por->buscar({a, b});
        QTest::qWait(100);
        // After a 500 both a and b go out, 1 + 2 = 3 requests. After a 403 or 429 the count stays
        // at 1, and even b, which was never refused, has to wait.
        QTRY_COMPARE(pedidas(), pausa ? 1 : 3);
        if (!pausa)
            return;
        // Tests both sides of the limit: one second before kPausa has passed nothing goes out, and
        // at exactly kPausa lookups are allowed again.
        m_reloj->avanzar(Portadas::kPausa - 1s);
        m_por->buscar({a, b});
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(), 1);
        m_reloj->avanzar(1s);
        m_por->buscar({a, b});
        QTRY_COMPARE(m_por->pedidas().size(), 2);
        // The single refused request plus one each for a and b.
        QCOMPARE(pedidas(), 3);
        QCOMPARE(m_por->de(a), std::optional<QString>(QStringLiteral("https://a.example/600x600bb.jpg")));
    }

    void respuestasSinPortada_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        // Each of these bodies counts as an answer without a cover, even the one that is not JSON:
        // the key is settled and no address is stored, unlike the error statuses above.
        QTest::newRow("sin results") << QByteArray("{}");
        QTest::newRow("results vacío") << QByteArray(J("{'results':[]}"));
        QTest::newRow("sin artworkUrl100") << QByteArray(J("{'results':[{'trackName':'Uno'}]}"));
        QTest::newRow("artworkUrl100 no es texto") << QByteArray(J("{'results':[{'artworkUrl100':5}]}"));
        QTest::newRow("no es JSON") << QByteArray("<html>");
    }
    void respuestasSinPortada()
    {
        QFETCH(QByteArray, cuerpo);
        const TopItem a = item(QStringLiteral("Ana"), QStringLiteral("Uno"));
        m_respuestas.insert(QStringLiteral("Ana Uno"), RespuestaFalsa::crudo(cuerpo));
        m_por->buscar({a});
        QTRY_COMPARE(m_por->pedidas().size(), 1);
        QVERIFY(m_por->urls().isEmpty());
        QCOMPARE(m_por->de(a), std::nullopt);
    }
};

VRLN_TEST_MAIN(TstPortadas)
#include "tst_portadas.moc"
