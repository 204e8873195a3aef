/*
 * Feeds made-up yt-dlp search results to the two searches of `Catalogo` for a song's original, one
 * for its audio and one for its videos, and checks what they choose. The data slots build entries
 * with `entrada`, `YtdlpFalso` hands them over as the program's output, and `prueba::terminar`
 * waits for the search to end. The rows fix which entries are dropped, how the others are scored,
 * and that views and then list order settle ties. The exact command line is checked too, since the
 * song's texts go into it.
 */
#include "base/turnos.h"
#include "catalogue/catalogo.h"
#include "catalogue/zenobra.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"
#include "support/textos.h"
#include "support/ytdlp_falso.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// The searches send both texts whole, while candidates are matched against shorter forms: a title
// with "Song Title" and a channel called "Artist A" are enough.
const TopItem kItem{7, QStringLiteral("Song Title (feat. C)"), QStringLiteral("Artist A & Artist B, C"), std::nullopt};

// One entry of yt-dlp's flat search; a duration or a view count of -1 is left out.
QJsonObject entrada(const char* id, const char* titulo, const char* canal, double duracion = -1, qint64 vistas = -1)
{
    QJsonObject o{{QStringLiteral("id"), QString::fromUtf8(id)}, {QStringLiteral("title"), QString::fromUtf8(titulo)},
        {QStringLiteral("channel"), QString::fromUtf8(canal)}};
    // Only negative values are left out, so a duration or a view count of 0 would still be
    // written.
    if (duracion >= 0)
        o.insert(QStringLiteral("duration"), duracion);
    if (vistas >= 0)
        o.insert(QStringLiteral("view_count"), vistas);
    return o;
}

// "id|version" of each track.
QStringList resumen(const QList<Tema>& temas)
{
    // The label sits next to the id so that one comparison checks choice, order and version
    // together.
    QStringList r;
    for (const Tema& t : temas)
        r << t.id + u'|' + t.version;
    return r;
}

} // namespace

class TstOriginales : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;

private Q_SLOTS:
    void init()
    {
        m_entorno = std::make_unique<HogarConNucleo>();
    }

    void cleanup()
    {
        // A search holds a turn while it runs. Waiting for both to be free shows that each was
        // given back, and keeps the environment from going away under a search still at work.
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
        m_entorno.reset();
    }

    // --- The original audio -------------------------------------------------------------------------

    void audioOriginal_data()
    {
        // `salida` is the raw text yt-dlp prints, so that broken output can be tested too.
        // `elegido` is the id of the resulting track, the video id with "a_" before it, or empty
        // when nothing qualifies.
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("elegido");
        const auto de = [](const QJsonArray& entradas) {
            return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("entries"), entradas}}).toJson());
        };
        QTest::newRow("sin entradas") << de({}) << QString();
        // A video id has 11 characters. One of these is longer and the other shorter, so both are
        // dropped although title and channel match.
        QTest::newRow("ids de otro largo: canales y listas")
            << de({entrada("UCaaaaaaaaaaaaa", "Song Title", "Artist A"),
                   entrada("PLaaaaaaaa", "Song Title", "Artist A")})
            << QString();
        // The winner comes second and its title has an extra word, so neither order nor an exact
        // title explains the choice.
        QTest::newRow("canal Topic suma 4; letra y video restan")
            << de({entrada("BBBBBBBBBBB", "Song Title (Lyric Video)", "ArtistAVEVO"),
                   entrada("AAAAAAAAAAA", "Song Title Extended", "Artist A - Topic")})
            << QStringLiteral("a_AAAAAAAAAAA");
        // 14 each: the Topic channel with the bare title does not get 4 twice, so views decide.
        QTest::newRow("canal Topic y título exacto suman 4 una vez")
            << de({entrada("AAAAAAAAAAA", "Song Title", "Artist A - Topic", -1, 1),
                   entrada("BBBBBBBBBBB", "Song Title (Official Audio)", "Artist A", -1, 100)})
            << QStringLiteral("a_BBBBBBBBBBB");
        // The 900 views of the first entry do not help it: views count only between equal scores.
        QTest::newRow("audio oficial suma 4")
            << de({entrada("AAAAAAAAAAA", "Song Title Extended", "Artist A", -1, 900),
                   entrada("BBBBBBBBBBB", "Song Title (Official Audio)", "Artist A")})
            << QStringLiteral("a_BBBBBBBBBBB");
        // Neither entry has views, and a tie would go to the first. The second can win only by
        // scoring more, so the 3 points for the remaster must outweigh what "(Audio)" gives.
        QTest::newRow("remaster suma 3")
            << de({entrada("AAAAAAAAAAA", "Song Title (Audio)", "Artist A"),
                   entrada("BBBBBBBBBBB", "Song Title (Remastered 2011)", "Artist A")})
            << QStringLiteral("a_BBBBBBBBBBB");
        // Again the second must win on points: losing 2 for the lyrics leaves it one above the
        // entry that loses 3 for the video.
        QTest::newRow("video resta 3, letra 2")
            << de({entrada("AAAAAAAAAAA", "Song Title (Video)", "Artist A"),
                   entrada("BBBBBBBBBBB", "Song Title (Letra)", "Artist A")})
            << QStringLiteral("a_BBBBBBBBBBB");
        // "ArtistVEVO" does not contain "Artist A". It is accepted because it starts with the
        // first six letters of the artist, "artist".
        QTest::newRow("canal VEVO con las 6 primeras letras")
            << de({entrada("AAAAAAAAAAA", "Song Title", "ArtistVEVO")})
            << QStringLiteral("a_AAAAAAAAAAA");
        // An exact title is not enough: a channel that fits the artist in no way drops the entry
        // before any scoring matters.
        QTest::newRow("otro VEVO y canal de fans fuera")
            << de({entrada("AAAAAAAAAAA", "Song Title", "OtherVEVO"),
                   entrada("BBBBBBBBBBB", "Song Title", "Fan Uploads")})
            << QString();
        // The limit itself is already too long: 900 is out and the 899.5 of the next row is in, so
        // the fraction must not be rounded up.
        QTest::newRow("900 s o más fuera") << de({entrada("AAAAAAAAAAA", "Song Title", "Artist A", 900)}) << QString();
        QTest::newRow("menos de 900 s vale")
            << de({entrada("AAAAAAAAAAA", "Song Title", "Artist A", 899.5)})
            << QStringLiteral("a_AAAAAAAAAAA");
        // These words drop a candidate outright instead of costing it points, so even a list with
        // nothing better gives no result.
        QTest::newRow("palabras excluidas")
            << de({entrada("AAAAAAAAAAA", "Song Title (En Vivo)", "Artist A"),
                   entrada("BBBBBBBBBBB", "Song Title - Sped Up", "Artist A")})
            << QString();
        QTest::newRow("título sin el de la canción")
            << de({entrada("AAAAAAAAAAA", "Other Song", "Artist A")})
            << QString();
        // The final sign changes the title but not the score, which leaves the views to decide, 11
        // against 10.
        QTest::newRow("empate: más vistas")
            << de({entrada("AAAAAAAAAAA", "Song Title!", "Artist A", -1, 10),
                   entrada("BBBBBBBBBBB", "Song Title?", "Artist A", -1, 11)})
            << QStringLiteral("a_BBBBBBBBBBB");
        // With views equal too, the earlier entry stays, so a later one must be strictly better to
        // replace it.
        QTest::newRow("empate y mismas vistas: el primero")
            << de({entrada("AAAAAAAAAAA", "Song Title!", "Artist A", -1, 10),
                   entrada("BBBBBBBBBBB", "Song Title?", "Artist A", -1, 10)})
            << QStringLiteral("a_AAAAAAAAAAA");
        // Values of the wrong type count as absent. The number in "channel" gives way to
        // "uploader", the text "9999" is no duration and so does not exceed 900 s, and the text
        // "x" is no view count. The bad entries before it are skipped without losing the good one.
        QTest::newRow("entradas que no son objetos y campos de otro tipo")
            << QStringLiteral(R"({"entries":[5,"x",null,{"id":12345678901},)"
                              R"({"id":"CCCCCCCCCCC","title":7,"channel":"Artist A"},)"
                              R"({"id":"BBBBBBBBBBB","title":"Song Title","channel":5,"uploader":"Artist A","duration":"9999","view_count":"x"}]})")
            << QStringLiteral("a_BBBBBBBBBBB");
        // Unusable output ends as "nothing found", the same as an empty list, and not as an error
        // for the caller.
        QTest::newRow("no es JSON") << QStringLiteral("ERROR: no network") << QString();
        QTest::newRow("entries no es lista") << QStringLiteral(R"({"entries":{"id":"AAAAAAAAAAA"}})") << QString();
        QTest::newRow("nada") << QString() << QString();
    }
    void audioOriginal()
    {
        QFETCH(QString, salida);
        QFETCH(QString, elegido);
        YtdlpFalso ytdlp;
        ytdlp.responder(QStringLiteral("*"), salida);
        // Two optionals are nested here: the outer one is empty if the search did not finish in
        // time, the inner one if it finished without a match. The check after it is therefore
        // about finishing only.
        const auto t = prueba::terminar(Catalogo::audioOriginal(kItem));
        QVERIFY(t);
        QCOMPARE(*t ? (*t)->id : QString(), elegido);
        // Exactly one call is allowed, with the query as its last argument. "ytsearch15:" asks
        // yt-dlp for 15 results, "--flat-playlist" lists them without opening each video, and "-J"
        // prints them as a single JSON document.
        QCOMPARE(ytdlp.llamadas(),
            (QList<QStringList>{{QStringLiteral("--flat-playlist"), QStringLiteral("-J"),
                QStringLiteral("ytsearch15:Artist A & Artist B, C Song Title (feat. C) audio")}}));
    }

    void audioOriginalEsUnTemaDelMotor()
    {
        YtdlpFalso ytdlp;
        ytdlp.responder(
            QStringLiteral("*"), QJsonArray{entrada("AbC-_123456", "Song Title", "Artist A - Topic", 201.5)});
        // An unfinished search and one without a match both become an empty optional, so a single
        // check covers them.
        const auto t = prueba::terminar(Catalogo::audioOriginal(kItem)).value_or(std::nullopt);
        QVERIFY(t);
        Tema esperado;
        // The track id carries the "a_" prefix, while the thumbnail path below uses the bare video
        // id.
        esperado.id = QStringLiteral("a_AbC-_123456");
        esperado.origen = Origen::zenobra;
        // Title and artist are those of the chart item, not the "Song Title" and "Artist A -
        // Topic" that yt-dlp returned.
        esperado.titulo = kItem.titulo;
        esperado.artista = kItem.artista;
        esperado.genero = QStringLiteral("Zenobra");
        esperado.portada = Zenobra::hostMiniaturas() + QStringLiteral("/vi/AbC-_123456/hqdefault.jpg");
        esperado.ext = QStringLiteral("m4a");
        esperado.duracion = 201.5;
        QCOMPARE(*t, esperado);
    }

    // A song whose own title has a word never loses candidates for it.
    void palabraDelPropioTitulo()
    {
        YtdlpFalso ytdlp;
        // "Live" would mark a concert recording in another song's results. Here it belongs to the
        // song's name, so it must be ignored both when dropping entries and when choosing the
        // label.
        ytdlp.responder(QStringLiteral("*"), QJsonArray{entrada("AAAAAAAAAAA", "Live Forever (Remastered)", "Oasis")});
        const TopItem item{1, QStringLiteral("Live Forever"), QStringLiteral("Oasis"), std::nullopt};
        const auto audio = prueba::terminar(Catalogo::audioOriginal(item)).value_or(std::nullopt);
        QCOMPARE(audio ? audio->id : QString(), QStringLiteral("a_AAAAAAAAAAA"));
        // The label mentions only the remaster; counting "Live" would have given a live label.
        QCOMPARE(resumen(prueba::terminar(Catalogo::videosOriginales(item)).value_or(QList<Tema>{})),
            QStringList{QStringLiteral("AAAAAAAAAAA|Video remasterizado")});
    }

    // --- Official videos ----------------------------------------------------------------------------

    void videosOriginales_data()
    {
        // Each expected text is "id|version", in the order the search must return them.
        QTest::addColumn<QJsonArray>("entradas");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QStringList>("videos");
        // The digit at the end of each id is its place in the input, and the result comes out as
        // 2, 3, 4, 1. An entry both live and remastered gets the combined label and ranks between
        // the plain remaster and the plain live one.
        QTest::newRow("las cuatro etiquetas, por puntos")
            << QJsonArray{entrada("EEEEEEEEEE1", "Song Title (Live at the Arena)", "Artist A"),
                          entrada("EEEEEEEEEE2", "Song Title (Official Video)", "ArtistAVEVO"),
                          entrada("EEEEEEEEEE3", "Song Title (Remastered 4K)", "Artist A"),
                          entrada("EEEEEEEEEE4", "Song Title (En Vivo) [Remasterizado]", "Artist A")}
            << 4
            << prueba::textos({"EEEEEEEEEE2|Video oficial",
                               "EEEEEEEEEE3|Video remasterizado",
                               "EEEEEEEEEE4|En vivo · remasterizado",
                               "EEEEEEEEEE1|Video en vivo"});
        // Three wordings of an official video get the same score and label. The 9 views go first,
        // and the two entries with 5 keep their input order.
        QTest::newRow("empates: más vistas, luego el orden")
            << QJsonArray{entrada("EEEEEEEEEE1", "Song Title (Video Oficial)", "Artist A", -1, 5),
                          entrada("EEEEEEEEEE2", "Song Title (Official Video)", "Artist A", -1, 9),
                          entrada("EEEEEEEEEE3", "Song Title (Videoclip)", "Artist A", -1, 5)}
            << 4
            << prueba::textos({"EEEEEEEEEE2|Video oficial", "EEEEEEEEEE1|Video oficial", "EEEEEEEEEE3|Video oficial"});
        QTest::newRow("máximo")
            << QJsonArray{entrada("EEEEEEEEEE1", "Song Title (Official Video)", "Artist A"),
                          entrada("EEEEEEEEEE2", "Song Title (Live)", "Artist A")}
            << 1
            << prueba::textos({"EEEEEEEEEE1|Video oficial"});
        QTest::newRow("máximo 0")
            << QJsonArray{entrada("EEEEEEEEEE1", "Song Title (Official Video)", "Artist A")}
            << 0
            << QStringList{};
        // Title and channel fit, but no word says that this is a video, so it is left out. The
        // audio search would accept such an entry.
        QTest::newRow("el título pelado no es un video")
            << QJsonArray{entrada("EEEEEEEEEE1", "Song Title", "Artist A")}
            << 4
            << QStringList{};
        // The live entry has 100 views against 1 and still comes second, because points are
        // compared before views.
        QTest::newRow("en vivo: 2 menos que sin la palabra")
            << QJsonArray{entrada("EEEEEEEEEE1", "Song Title (Live)", "Artist A", -1, 100),
                          entrada("EEEEEEEEEE2", "Song Title (Clip)", "Artist A", -1, 1)}
            << 4
            << prueba::textos({"EEEEEEEEEE2|Video oficial", "EEEEEEEEEE1|Video en vivo"});
        // An excluded word wins over a word that would admit the entry: "Lyric Video" is out
        // although it says video.
        QTest::newRow("excluidos: letra, audio, karaoke")
            << QJsonArray{entrada("EEEEEEEEEE1", "Song Title (Lyric Video)", "Artist A"),
                          entrada("EEEEEEEEEE2", "Song Title (Official Audio)", "Artist A"),
                          entrada("EEEEEEEEEE3", "Song Title Karaoke Version", "Artist A")}
            << 4
            << QStringList{};
        // The 900 s limit belongs to the audio search; a video of 5000 s is accepted.
        QTest::newRow("sin límite de duración")
            << QJsonArray{entrada("EEEEEEEEEE1", "Song Title (Official Video)", "Artist A", 5000)}
            << 4
            << prueba::textos({"EEEEEEEEEE1|Video oficial"});
        QTest::newRow("otro artista")
            << QJsonArray{entrada("EEEEEEEEEE1", "Song Title (Official Video)", "Someone")}
            << 4
            << QStringList{};
    }
    void videosOriginales()
    {
        QFETCH(QJsonArray, entradas);
        QFETCH(int, maximo);
        QFETCH(QStringList, videos);
        YtdlpFalso ytdlp;
        ytdlp.responder(QStringLiteral("*"), entradas);
        const auto r = prueba::terminar(Catalogo::videosOriginales(kItem, maximo));
        QVERIFY(r);
        QCOMPARE(resumen(*r), videos);
        // Whatever the label, each result is an mp4 video of the engine and takes its title from
        // the chart item.
        for (const Tema& t : *r) {
            QVERIFY(t.esVideo);
            QCOMPARE(t.ext, QStringLiteral("mp4"));
            QCOMPARE(t.origen, Origen::zenobra);
            QCOMPARE(t.titulo, kItem.titulo);
        }
        // The search runs also for a maximum of 0.
        QCOMPARE(ytdlp.llamadas(),
            (QList<QStringList>{{QStringLiteral("--flat-playlist"), QStringLiteral("-J"),
                QStringLiteral("ytsearch20:Artist A & Artist B, C Song Title (feat. C) video")}}));
    }

    // The item's texts reach yt-dlp as one argument, after a prefix no option starts with.
    void textosDeFueraSonUnSoloArgumento()
    {
        YtdlpFalso ytdlp;
        // The artist looks like an option and the title holds quotes and a shell substitution.
        // Both must come through unchanged inside the query, with no splitting at the spaces.
        const TopItem item{
            1, QStringLiteral("$(touch PWNED) \"x\""), QStringLiteral("--exec=touch PWNED -rf"), std::nullopt};
        QVERIFY(prueba::terminar(Catalogo::videosOriginales(item, 2)));
        QCOMPARE(ytdlp.llamadas(),
            (QList<QStringList>{{QStringLiteral("--flat-playlist"), QStringLiteral("-J"),
                QStringLiteral("ytsearch20:--exec=touch PWNED -rf $(touch PWNED) \"x\" video")}}));
        // A shell that read the title would run the touch in it and leave this file behind.
        QVERIFY(!QFile::exists(m_entorno->en(QStringLiteral("PWNED"))));
    }

    void sinYtdlpNoHayNada()
    {
        // No `YtdlpFalso` is set up here. Both searches must still finish, one with an empty
        // optional and the other with an empty list.
        const auto audio = prueba::terminar(Catalogo::audioOriginal(kItem));
        QVERIFY(audio);
        QVERIFY(!*audio);
        const auto videos = prueba::terminar(Catalogo::videosOriginales(kItem));
        QVERIFY(videos);
        QVERIFY(videos->isEmpty());
    }
};

VRLN_TEST_MAIN(TstOriginales)
#include "tst_originales.moc"
