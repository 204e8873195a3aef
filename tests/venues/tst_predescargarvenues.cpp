/*
 * Runs the venue's fetch-ahead of karaoke songs from the text of the search to the file on disk,
 * and compares each stage with what is expected. A fresh bench is built before each test and
 * connected to settings and a recording karaoke page, which the venue code reaches through its
 * slot. The tests that download script the engine's replies first, since the searches go out as
 * soon as the run starts, and then read back the notes, the engine calls and the files. One test
 * needs no engine and checks the query alone. Teardown waits for downloads to settle before it
 * destroys anything they use.
 */
#include "banco_venues.h"

#include "catalogue/ajustes.h"
#include "catalogue/motor.h"
#include "records/karaokebuscar.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/notas.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace {

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

QJsonObject cancion(const QString& titulo, const QString& artista)
{
    return QJsonObject{{s("titulo"), titulo}, {s("artista"), artista}};
}

QJsonObject delMotor(const char* id, const char* titulo, bool video)
{
    // The artist is fixed, so the saved name "Ana - Luna karaoke.mp4" comes from this artist and
    // the engine's title, not from the title the customer left, which was just "Luna".
    return QJsonObject{{s("id"), s(id)}, {s("title"), s(titulo)}, {s("artist"), s("Ana")}, {s("isVideo"), video},
                       {s("length"), 200}, {s("ext"), video ? s("mp4") : s("m4a")}};
}

QJsonObject salida(const QJsonObject& o)
{
    // The reply goes in as JSON text inside one string field, not as a nested object. Other
    // scripted replies use "crear" or "error" in its place.
    return QJsonObject{{s("salida"), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))}};
}

// How the karaoke page presents a track: its genre says karaoke. It notes what it was given.
class KaraokeBuscarFalso final : public KaraokeBuscar
{
public:
    // Mutable because comoKaraoke is const and still has to record the ids, in call order.
    mutable QStringList vistos;
    bool poolListo() const override { return false; }
    Tema comoKaraoke(const Tema& t) const override
    {
        vistos << t.id;
        Tema r = t;
        r.genero = QStringLiteral("Karaoke");
        return r;
    }
};

} // namespace

// The karaokes an arriving customer left, fetched ahead through the fake engine and the real
// download manager: the query, the first video of each search, the notes, and what counts as ready.
class TstPredescargarVenues : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    std::unique_ptr<Ajustes> m_ajustes;
    KaraokeBuscarFalso m_karaoke;

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        m_ajustes = std::make_unique<Ajustes>();
        // With this off, the test expects the file directly in the karaoke folder, with no level
        // in between.
        m_ajustes->setPorGenero(false);
        m_b->k.b.dl.usarAjustes(m_ajustes.get());
        m_b->venues.karaoke.conectar(&m_karaoke);
        // The fake page is a member of the test class and outlives each bench, so ids from an
        // earlier test would otherwise stay in the list.
        m_karaoke.vistos.clear();
    }
    void cleanup()
    {
        // Order matters here: running downloads end first, then pending saves, then the shared
        // server turns return to 4, since that counter outlives the test. The bench goes before
        // the settings because its download manager holds a plain pointer to them, and the
        // temporary home goes last.
        QTRY_VERIFY(m_b->k.b.dl.enCurso().isEmpty());
        QVERIFY(prueba::terminar(m_b->k.b.dl.esperarGuardado()));
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_ajustes.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void consulta_data()
    {
        QTest::addColumn<QJsonObject>("cancion");
        QTest::addColumn<QString>("consulta");
        // The artist is cut at the first comma or ampersand, so "X, Y & Z" leaves "X".
        QTest::newRow("tres artistas") << cancion(s("T"), s("X, Y & Z")) << s("karaoke T X");
        // The cut does not trim: the space before the ampersand stays at the end of the query.
        QTest::newRow("ampersand con espacio") << cancion(s("Luna"), s("Ana & Bea")) << s("karaoke Luna Ana ");
        QTest::newRow("nada") << QJsonObject{} << s("karaoke ");
        QTest::newRow("solo artista") << cancion(QString(), s("Ana")) << s("karaoke Ana");
        // A number or an array in place of text counts as empty, giving the same query as an empty
        // object.
        QTest::newRow("textos que no son texto")
            << QJsonObject{{s("titulo"), 5}, {s("artista"), QJsonArray{s("Ana")}}} << s("karaoke ");
    }
    void consulta()
    {
        QFETCH(QJsonObject, cancion);
        QTEST(Venues::consultaPredescarga(cancion), "consulta");
    }

    void notasDeInicioYFin_data()
    {
        QTest::addColumn<int>("canciones");
        QTest::addColumn<QStringList>("notas");
        QTest::newRow("ninguna") << 0 << QStringList{};
        // Only the starting note has a singular; the closing one says "karaokes" even for one
        // song.
        QTest::newRow("una") << 1
                             << QStringList{s("⬇︎ Bajando 1 karaoke de Ana…"), s("✓ 0 de 1 karaokes de Ana listos en Karaoke/.")};
        QTest::newRow("tres") << 3
                              << QStringList{s("⬇︎ Bajando 3 karaokes de Ana…"), s("✓ 0 de 3 karaokes de Ana listos en Karaoke/.")};
    }
    void notasDeInicioYFin()
    {
        QFETCH(int, canciones);
        QFETCH(QStringList, notas);
        // The engine finds nothing: the final note comes all the same.
        MotorFalso motor;
        motor.responder(s("search"), salida({{s("tracks"), QJsonArray{}}}));
        NotasVistas vistas(m_b->avisos());
        QList<QJsonObject> lista;
        for (int i = 0; i < canciones; ++i)
            lista << cancion(s("Canción ") + QString::number(i), s("Ana"));
        QVERIFY(prueba::terminar(m_b->venues.predescargar(lista, s("Ana")), 20'000));
        QCOMPARE(vistas.notas, notas);
        // One call per song: an empty search leads to no further engine call, and an empty list
        // makes none at all.
        QCOMPARE(motor.llamadas().size(), canciones);
    }

    // In order, one at a time: the first video of each search, presented as a karaoke and handed to
    // the manager, not quietly; audio only is skipped; a song already on disk counts as ready.
    void bajaLosKaraokes()
    {
        MotorFalso motor;
        // Leading dash, command substitution, backticks and quotes would be split or run by a
        // shell. The song has no artist, so the expected query is "karaoke " plus exactly this
        // text.
        const QString raro = s("-rf $(touch /tmp/x); `id` \"a\"");
        motor.responder(s("search karaoke Luna Ana"),
                        salida({{s("tracks"), QJsonArray{delMotor("a1", "Luna audio", false), delMotor("v1", "Luna karaoke", true),
                                                         delMotor("v2", "Luna otra", true)}}}));
        motor.responder(s("search karaoke ") + raro,
                        salida({{s("tracks"), QJsonArray{delMotor("a2", "Solo audio", false)}}}));
        motor.responder(s("search karaoke Sol Bea"), salida({{s("tracks"), QJsonArray{delMotor("v9", "Sol karaoke", true)}}}));
        // The path is shared by the "cached" reply and the file that "fetch v1" creates, so both
        // point at the same download.
        const QString enMotor = Motor::carpeta() + s("/cache/v1.mp4");
        const QJsonObject pista{{s("id"), s("v1")}, {s("streamUrl"), QString(s("file://") + enMotor)}};
        motor.responder(s("cached"), salida({{s("tracks"), QJsonArray{pista}}}));
        motor.responder(s("fetch v1"), QJsonObject{{s("crear"), enMotor}});
        motor.responder(s("fetch v9"), QJsonObject{{s("error"), s("no se pudo")}});

        NotasVistas vistas(m_b->avisos());
        const QList<QJsonObject> lista{cancion(s("Luna"), s("Ana")), cancion(raro, QString()),
                                       cancion(s("Sol"), s("Bea, Cira")), cancion(s("Luna"), s("Ana"))};
        QVERIFY(prueba::terminar(m_b->venues.predescargar(lista, s("Ana"))));

        QList<QStringList> busquedas;
        // The engine is also called for "cached" and "fetch", so only the searches are kept for
        // the comparison.
        for (const QStringList& l : motor.llamadas()) {
            if (l.value(0) == s("search"))
                busquedas << l;
        }
        // Each query one argument, whatever it holds; the same song twice is searched twice.
        QCOMPARE(busquedas, (QList<QStringList>{{s("search"), s("karaoke Luna Ana")},
                                                {s("search"), s("karaoke ") + raro},
                                                {s("search"), s("karaoke Sol Bea")},
                                                {s("search"), s("karaoke Luna Ana")}}));
        // Neither audio track appears, nor v2, which comes after the first video. v1 appears twice
        // because a song is presented as a karaoke even when its file is already there.
        QCOMPARE(m_karaoke.vistos, (QStringList{s("v1"), s("v9"), s("v1")}));
        const QString destino = m_ajustes->carpetaKaraokeReal() + s("/Ana - Luna karaoke.mp4");
        QVERIFY2(QFile::exists(destino), qPrintable(destino));
        QCOMPARE(vistas.notas.constFirst(), s("⬇︎ Bajando 4 karaokes de Ana…"));
        // Of the four songs, the first downloads and the fourth finds that same file, which makes
        // 2; the second has only audio and the third's fetch fails.
        QCOMPARE(vistas.notas.constLast(), s("✓ 2 de 4 karaokes de Ana listos en Karaoke/."));
        // The failed one is told by the manager: it was not handed over quietly.
        QVERIFY(!vistas.avisos.isEmpty());
    }
};

VRLN_TEST_MAIN(TstPredescargarVenues)
#include "tst_predescargarvenues.moc"
