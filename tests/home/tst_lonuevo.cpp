/*
 * Feeds scripted replies to two routes of a local fake service, runs LoNuevo's loads to their end,
 * and checks the lists left behind and the form fields that were sent. One fake service lives for
 * the whole run, while the home, the catalogue bench and LoNuevo are rebuilt around each test. A
 * test therefore sets its reply first, then loads, then compares. Songs are compared as joined
 * strings, so a single mismatch shows id, title, artist and cover together. The last test needs no
 * reply and checks the short date in two languages.
 */
#include "app/servicio.h"
#include "base/turnos.h"
#include "home/lonuevo.h"
#include "support/banco_catalogo.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/servicio_falso.h"
#include "support/textos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

using prueba::J;

// These paths key both the scripted replies and the lookup of recorded requests, so a changed
// route is edited here once for both uses.
const QString kPlaylists = QStringLiteral("/wp-json/vrln/v1/app/playlists");
const QString kTemas = QStringLiteral("/wp-json/vrln/v1/app/temas");

// "id|title|artist|cover" of each item; "-" for no cover.
QStringList items(const PlaylistVireluna& pl)
{
    QStringList r;
    for (const TopItem& t : pl.temas)
        r << QString::number(t.id) + u'|' + t.titulo + u'|' + t.artista + u'|' + t.portada.value_or(QStringLiteral("-"));
    return r;
}

QJsonObject pista(const QString& id, const QString& artista, const QString& titulo, const QString& extra = {})
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("artist"), artista}, {QStringLiteral("title"), titulo},
                  {QStringLiteral("cover"), QString(QStringLiteral("https://c.example/") + id + QStringLiteral(".jpg"))}};
    // Without an extra the key is left out altogether, not sent blank.
    if (!extra.isEmpty())
        o.insert(QStringLiteral("genre"), extra);
    return o;
}

// An empty array still gives a well-formed reply with a "temas" list, which is how the tests play
// a week without songs.
QByteArray temasDe(const QJsonArray& temas)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("temas"), temas}}).toJson(QJsonDocument::Compact);
}

} // namespace

// The service's playlists and the weekly new music, against the fake service.
class TstLoNuevo : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // These three are built in this order and released in reverse, because LoNuevo is constructed
    // from members of the bench.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_b;
    std::unique_ptr<LoNuevo> m_nuevo;

    void responder(const QString& ruta, int estado, const QByteArray& cuerpo)
    {
        m_servicio.ruta(QStringLiteral("POST"), ruta, RespuestaFalsa::crudo(cuerpo, estado));
    }
    // Sets the reply before starting the load and waits for its end, so the list is settled on
    // return. A second call in the same test replaces the reply, which lets estadosDeLaRespuesta
    // follow a good load with a bad one.
    void cargar(const QByteArray& playlists, int estado = 200)
    {
        responder(kPlaylists, estado, playlists);
        QVERIFY(prueba::terminar(m_nuevo->cargar()));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    void init()
    {
        // The address goes in before the bench and LoNuevo exist, so nothing built below starts
        // out with another one.
        prueba::apuntar(m_servicio.url());
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoCatalogo>();
        m_nuevo = std::make_unique<LoNuevo>(m_b->cuenta, m_b->cat);
        // The service outlives the test, and tests count requests exactly. Those of earlier tests
        // must go or the counts would be too high.
        m_servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
    }

    void cleanup()
    {
        // Waits until all four turns are free again, so no request still holds one when the
        // objects below are destroyed.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_nuevo.reset();
        m_b.reset();
        m_hogar.reset();
    }

    void cargarPideConVersion()
    {
        cargar(J("{'playlists':[]}"));
        const PeticionRecibida p = m_servicio.ultima(kPlaylists);
        QCOMPARE(p.metodo, QStringLiteral("POST"));
        // Compares the whole form, so an additional field fails as surely as a missing version.
        QCOMPARE(p.formulario, (QList<QPair<QString, QString>>{{QStringLiteral("v"), QStringLiteral("1")}}));
    }

    // A song entry is read by position: artist, title, number, cover. The expected text puts the
    // title first, so ['A','Uno',3] in a ranking reads "3|Uno|A|-".
    void lecturaDeUnaPlaylist_data()
    {
        QTest::addColumn<QByteArray>("objeto");
        QTest::addColumn<QStringList>("esperado");
        // In a ranking the third element becomes the id. The 0 is not a usable rank, so the second
        // song takes its place in the list, 2, and the text '5' is read as a number.
        QTest::newRow("ranking: 3, 0 y 5 dan 3, 2 y 5")
            << QByteArray(J("{'id':'r','ranking':true,'temas':[['A','Uno',3],['B','Dos',0],['C','Tres','5']]}"))
            << prueba::textos({"3|Uno|A|-", "2|Dos|B|-", "5|Tres|C|-"});
        // The same numbers without the ranking flag are ignored, and the ids are the places 1, 2
        // and 3.
        QTest::newRow("sin ranking los números no cuentan")
            << QByteArray(J("{'id':'n','temas':[['A','Uno',3],['B','Dos',0],['C','Tres',5]]}"))
            << prueba::textos({"1|Uno|A|-", "2|Dos|B|-", "3|Tres|C|-"});
        // A cover that is plain http or not a text is dropped, but its song stays.
        QTest::newRow("portada solo https")
            << QByteArray(J("{'id':'p','temas':[['A','Uno',7,'http://c.example/1.jpg'],['B','Dos',7,'https://c.example/2.jpg'],['C','Tres',7,5]]}"))
            << prueba::textos({"1|Uno|A|-", "2|Dos|B|https://c.example/2.jpg", "3|Tres|C|-"});
        // The first entry has no title and the second has a number for an artist. Both are
        // skipped, yet the third song keeps id 3 because places are counted before skipping.
        QTest::newRow("entradas saltadas cuentan su lugar")
            << QByteArray(J("{'id':'s','temas':[['A'],[1,'Dos'],['C','Tres']]}")) << prueba::textos({"3|Tres|C|-"});
        // A playlist that loses all its entries is still listed, with no songs. One that arrives
        // with an empty "temas" is discarded instead, as playlistsDescartadas checks.
        QTest::newRow("todas saltadas: playlist vacía")
            << QByteArray(J("{'id':'v','temas':[['A'],['B',2]]}")) << QStringList();
    }
    void lecturaDeUnaPlaylist()
    {
        QFETCH(QByteArray, objeto);
        QFETCH(QStringList, esperado);
        cargar(QByteArray(J("{'playlists':[")) + objeto + "]}");
        QCOMPARE(m_nuevo->lista().size(), 1);
        QCOMPARE(items(m_nuevo->lista().constFirst()), esperado);
        QVERIFY(m_nuevo->lista().constFirst().nueva);
    }

    void playlistsDescartadas_data()
    {
        QTest::addColumn<QByteArray>("objeto");
        QTest::newRow("temas vacío") << QByteArray(J("{'id':'x','temas':[]}"));
        QTest::newRow("sin id") << QByteArray(J("{'temas':[['A','B']]}"));
        // The id has to be a text; the number 4 is not converted.
        QTest::newRow("id numérico") << QByteArray(J("{'id':4,'temas':[['A','B']]}"));
        // An element that is not an array rejects the playlist, while an array that is merely too
        // short only loses that entry.
        QTest::newRow("temas no es lista de listas") << QByteArray(J("{'id':'x','temas':[{'a':1}]}"));
    }
    void playlistsDescartadas()
    {
        QFETCH(QByteArray, objeto);
        // The bad playlist goes before a good one, so the test also shows that reading carries on
        // after a discard.
        cargar(QByteArray(J("{'playlists':[")) + objeto + J(",{'id':'buena','temas':[['A','B']]}]}"));
        QCOMPARE(m_nuevo->lista().size(), 1);
        QCOMPARE(m_nuevo->lista().constFirst().id, QStringLiteral("buena"));
    }

    void camposYValoresPorDefecto()
    {
        // The first playlist fills the optional texts and has spaces around its colour, which must
        // be trimmed. The second has a number for a title and a three-digit colour: QColor would
        // accept "#FFF", but here it has to count as no colour.
        cargar(J("{'playlists':[{'id':'a','temas':[['A','B']],'titulo':'Tops','sub':'Lo de hoy','color':' #1DB954 ',"
               "'fuente':'Billboard','actualizada':'2024-03-05 10:00'},{'id':'b','temas':[['A','B']],'titulo':7,'color':'#FFF'}]}"));
        QCOMPARE(m_nuevo->lista().size(), 2);
        const PlaylistVireluna a = m_nuevo->lista().at(0);
        QCOMPARE(a.titulo, QStringLiteral("Tops"));
        QCOMPARE(a.sub, QStringLiteral("Lo de hoy"));
        QCOMPARE(a.color, QColor(0x1D, 0xB9, 0x54));
        QCOMPARE(a.fuente, QStringLiteral("Billboard"));
        QCOMPARE(a.actualizada, QStringLiteral("2024-03-05 10:00"));
        QVERIFY(!a.ranking);
        const PlaylistVireluna b = m_nuevo->lista().at(1);
        QCOMPARE(b.titulo, QStringLiteral("Lo nuevo"));
        QCOMPARE(b.sub, QString());
        // No colour: the screens draw the pool accent.
        QVERIFY(!b.color.isValid());
        QCOMPARE(b.fuente, QString());
    }

    void estadosDeLaRespuesta_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("quedan");
        // With status 200 the reply replaces the list even when it holds no usable playlists.
        QTest::newRow("200 sin playlists vacía la lista") << 200 << QByteArray("{}") << 0;
        QTest::newRow("200 con otro tipo vacía la lista") << 200 << QByteArray(J("{'playlists':'no'}")) << 0;
        // The body is a valid empty list, so only the status can explain that the earlier playlist
        // stays.
        QTest::newRow("500 la deja") << 500 << QByteArray(J("{'playlists':[]}")) << 1;
        QTest::newRow("401 la deja") << 401 << QByteArray("{}") << 1;
    }
    void estadosDeLaRespuesta()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, quedan);
        // Loads one playlist first; from an empty list, "emptied" and "left alone" would look the
        // same.
        cargar(J("{'playlists':[{'id':'a','temas':[['A','B']]}]}"));
        QCOMPARE(m_nuevo->lista().size(), 1);
        cargar(cuerpo, estado);
        QCOMPARE(m_nuevo->lista().size(), quedan);
    }

    void unaCargaALaVez()
    {
        m_servicio.ruta(QStringLiteral("POST"), kPlaylists, [](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::crudo(J("{'playlists':[{'id':'a','temas':[['A','B']]}]}"));
            // Holding the reply keeps the first load running for as long as the test needs.
            r.retener = true;
            return r;
        });
        auto primera = m_nuevo->cargar();
        // The flag must be up as soon as the call returns, before any reply can arrive.
        QVERIFY(m_nuevo->cargando());
        // A second call returns at once while the first runs.
        QVERIFY(prueba::terminar(m_nuevo->cargar(), 1000));
        // The request has to reach the service before the release; released earlier, there would
        // be nothing held to let go.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(primera)));
        // One recorded request shows that the second call sent none of its own.
        QCOMPARE(m_servicio.recibidasEn(kPlaylists).size(), 1);
        QCOMPARE(m_nuevo->lista().size(), 1);
        QVERIFY(!m_nuevo->cargando());
    }

    void semanasPidenEnOrden()
    {
        // The route gives the same song whatever the language, so both weekly lists end up with
        // content.
        responder(kTemas, 200, temasDe({pista(QStringLiteral("1"), QStringLiteral("Ana"), QStringLiteral("Uno"))}));
        QVERIFY(prueba::terminar(m_nuevo->cargarSemana()));
        const QList<PeticionRecibida> pedidas = m_servicio.recibidasEn(kTemas);
        QCOMPARE(pedidas.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const PeticionRecibida& p = pedidas.at(i);
            // Spanish is asked for first and English second, and the lists keep that order.
            QCOMPARE(p.campo(QStringLiteral("idioma")), i == 0 ? QStringLiteral("es") : QStringLiteral("en"));
            QCOMPARE(p.campo(QStringLiteral("dias")), QStringLiteral("7"));
            QCOMPARE(p.campo(QStringLiteral("orden")), QStringLiteral("nuevo"));
            QCOMPARE(p.campo(QStringLiteral("pagina")), QStringLiteral("0"));
            QCOMPARE(p.campo(QStringLiteral("agrupar")), QStringLiteral("1"));
            QCOMPARE(p.campo(QStringLiteral("medio")), QStringLiteral("audio"));
            QVERIFY(p.formulario.contains(QPair<QString, QString>(QStringLiteral("clean"), QString())));
        }
        QCOMPARE(m_nuevo->semanas().size(), 2);
        const PlaylistVireluna es = m_nuevo->semanas().at(0);
        QCOMPARE(es.id, QStringLiteral("semana-es"));
        QCOMPARE(es.titulo, QStringLiteral("Nuevos en Español"));
        QCOMPARE(es.sub, QStringLiteral("Lo latino que entró al pool esta semana"));
        QCOMPARE(es.fuente, QStringLiteral("el pool de Vireluna"));
        QVERIFY(es.nueva && !es.ranking && !es.color.isValid());
        QCOMPARE(m_nuevo->semanas().at(1).id, QStringLiteral("semana-en"));
        QCOMPARE(m_nuevo->semanas().at(1).titulo, QStringLiteral("Nuevos Mundial"));

        // Loaded once per run.
        QVERIFY(prueba::terminar(m_nuevo->cargarSemana()));
        QCOMPARE(m_servicio.recibidasEn(kTemas).size(), 2);
    }

    // A week that came back empty does not count as loaded, so the next call asks for both
    // languages again: two requests, then two more, make four.
    void semanaSinNadaSeVuelveAPedir()
    {
        responder(kTemas, 200, temasDe({}));
        QVERIFY(prueba::terminar(m_nuevo->cargarSemana()));
        QVERIFY(m_nuevo->semanas().isEmpty());
        // Only the worldwide list has songs now.
        m_servicio.ruta(QStringLiteral("POST"), kTemas, [](const PeticionRecibida& p) {
            if (p.campo(QStringLiteral("idioma")) == QStringLiteral("es"))
                return RespuestaFalsa::crudo(temasDe({}));
            return RespuestaFalsa::crudo(temasDe({pista(QStringLiteral("1"), QStringLiteral("Ana"), QStringLiteral("Uno"))}));
        });
        QVERIFY(prueba::terminar(m_nuevo->cargarSemana()));
        QCOMPARE(m_servicio.recibidasEn(kTemas).size(), 4);
        // The empty Spanish list is left out, so the worldwide one is the first and only entry.
        QCOMPARE(m_nuevo->semanas().size(), 1);
        QCOMPARE(m_nuevo->semanas().constFirst().id, QStringLiteral("semana-en"));
    }

    // Songs 1, 2 and 3 count as one: case, outer spaces, further artists and the "(Remix)" or "-
    // Live" endings do not tell them apart. Song 4 goes for its karaoke genre and song 5 for its
    // missing artist. Songs 1 and 6 remain, renumbered 1 and 2, with the title cut to "Uno" but
    // the artists shown in full.
    void semanaSinRepetidosNiKaraoke()
    {
        responder(kTemas, 200,
                  temasDe({pista(QStringLiteral("1"), QStringLiteral("Ana & Bea"), QStringLiteral("Uno (Remix)")),
                           pista(QStringLiteral("2"), QStringLiteral(" ANA "), QStringLiteral("uno")),
                           pista(QStringLiteral("3"), QStringLiteral("Ana, Cris"), QStringLiteral("Uno - Live")),
                           pista(QStringLiteral("4"), QStringLiteral("Dani"), QStringLiteral("Dos"), QStringLiteral("Karaoke")),
                           pista(QStringLiteral("5"), QString(), QStringLiteral("Sin artista")),
                           pista(QStringLiteral("6"), QStringLiteral("Eva"), QStringLiteral("Tres"))}));
        QVERIFY(prueba::terminar(m_nuevo->cargarSemana()));
        QCOMPARE(m_nuevo->semanas().size(), 2);
        QCOMPARE(items(m_nuevo->semanas().constFirst()),
                 prueba::textos({"1|Uno|Ana & Bea|https://c.example/1.jpg", "2|Tres|Eva|https://c.example/6.jpg"}));
    }

    void semanaDeCincuentaComoMucho()
    {
        QJsonArray muchas;
        // Every artist is different, since sixty songs called "Tema" by one artist would be merged
        // into one.
        for (int i = 1; i <= 60; ++i)
            muchas.append(pista(QString::number(i), QStringLiteral("Artista ") + QString::number(i), QStringLiteral("Tema")));
        responder(kTemas, 200, temasDe(muchas));
        QVERIFY(prueba::terminar(m_nuevo->cargarSemana()));
        const PlaylistVireluna es = m_nuevo->semanas().constFirst();
        QCOMPARE(es.temas.size(), LoNuevo::kMaxSemana);
        // The first fifty are kept in the order received, so the last is number 50 and not 60.
        QCOMPARE(es.temas.constLast().id, 50);
        QCOMPARE(es.temas.constLast().artista, QStringLiteral("Artista 50"));
    }

    void fechaCortaEnCadaIdioma_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // A time after the date is ignored, and a date alone works too.
        QTest::newRow("es") << "es" << "2024-03-05 08:00:00" << "5 de marzo";
        QTest::newRow("en") << "en" << "2024-03-05" << "March 5";
        QTest::newRow("mes 13") << "es" << "2024-13-01" << "";
        // The day is checked against its month: even in the leap year 2024 February ends on the
        // 29th, so the result is empty.
        QTest::newRow("30 de febrero") << "es" << "2024-02-30" << "";
        QTest::newRow("sin cifras") << "en" << "ayer" << "";
        QTest::newRow("vacío") << "es" << "" << "";
    }
    void fechaCortaEnCadaIdioma()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        // fechaCorta takes only the text, so the language has to be set on the bench before the
        // call.
        m_b->nucleo.idioma.setCodigo(codigo);
        QCOMPARE(fechaCorta(texto), esperado);
    }
};

VRLN_TEST_MAIN(TstLoNuevo)
#include "tst_lonuevo.moc"
