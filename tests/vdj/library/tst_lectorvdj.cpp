/*
 * Exercises the readers that turn a VirtualDJ database into song records, LectorVDJ over a device
 * and LectorTrozosVDJ over a file cut into pieces. The small cases wrap song XML with `base`, pass
 * it through `leer` and look at the copied songs and error. The tests of reading in pieces write a
 * file, read it once with `deUnLector` and once with `leerEnTrozos`, and let `diferencia` compare
 * the two, so the single reader is the reference for the other. Random mutations with fixed seeds
 * then feed broken input to both paths, checked by that comparison or by `bienFormada`.
 */
#include "fixture.h"
#include "support/entorno.h"
#include "vdj/library/lectortrozosvdj.h"
#include "vdj/library/lectorvdj.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The tail added here is 23 bytes long, newlines included; a row of malos_data cuts exactly that
// many to leave the root open.
QByteArray base(const QByteArray& canciones)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n" + canciones
        + "\n</VirtualDJ_Database>\n";
}

// Holds the outcome by value because the reader is a local of `leer` and is gone when the test
// looks at it.
struct Lectura
{
    bool ok = false;
    QList<PistaVDJ> pistas;
    QString error;
};

// No `entregar` is set here, so the songs are collected through pistas(). Passing std::nullopt
// means reading without a root, which changes what happens to relative and drive-letter paths.
Lectura leer(const QByteArray& xml, std::optional<QString> raiz = QStringLiteral("/Volumes/Disco"))
{
    QBuffer b;
    // The data has to go in before open(): QBuffer ignores setData() on a buffer that is already
    // open.
    b.setData(xml);
    b.open(QIODevice::ReadOnly);
    LectorVDJ l(std::move(raiz));
    Lectura r;
    r.ok = l.leer(b);
    r.pistas = l.pistas();
    r.error = l.error();
    return r;
}

// What every record that leaves the reader must be, whatever the input.
bool bienFormada(const PistaVDJ& p, bool conRaiz)
{
    const QString e = p.ext();
    // The extension has to be in one of the three lists; a record with any other must not have
    // left the reader.
    const bool conocida = LectorVDJ::audio().contains(e) || LectorVDJ::videos().contains(e)
        || LectorVDJ::karaokes().contains(e);
    // Zero stands for no tempo. Otherwise both limits are exclusive, as in the bpm rows: 30 and
    // 400 are refused, 399.5 is kept.
    const bool tempo = p.bpm == 0 || (p.bpm > 30 && p.bpm < 400);
    // An absolute path is demanded just when a root was given. The video mark must agree with the
    // extension in both directions, and karaoke extensions count as video too.
    return conocida && tempo && p.marcas.isEmpty() && std::isfinite(p.duracion)
        && std::isfinite(p.agregada) && (!conRaiz || p.ruta.startsWith(u'/'))
        && p.video == (LectorVDJ::videos().contains(e) || LectorVDJ::karaokes().contains(e));
}

// What a reading of a file gives: the songs as they are handed over, the counts and the error.
struct Entregadas
{
    bool ok = false;
    QList<PistaVDJ> pistas;
    qint64 leidas = 0;
    qint64 omitidas = 0;
    QString error;
};

// The reading `leer` makes with `l`, every song it hands over kept.
template <typename Lector, typename Leer>
Entregadas recoger(Lector& l, const Leer& leer)
{
    Entregadas r;
    // The callback must be in place before the reading starts, and answering true is what keeps it
    // going. It refers to the local `r`, so the reader must not read again with it after this
    // function returns; both callers drop the reader at once.
    l.entregar = [&r](PistaVDJ&& p) {
        r.pistas.append(std::move(p));
        return true;
    };
    // The counts and the error describe the finished reading, so they are taken after the call,
    // even when it fails: the comparison needs them for broken files too.
    r.ok = leer();
    r.leidas = l.leidas();
    r.omitidas = l.omitidas();
    r.error = l.error();
    return r;
}

// The reference reading, with the same root as leerEnTrozos so that mapped paths can be compared
// directly.
Entregadas deUnLector(const QString& archivo)
{
    QFile f(archivo);
    f.open(QIODevice::ReadOnly);
    LectorVDJ l(QStringLiteral("/Volumes/Disco"));
    return recoger(l, [&] { return l.leer(f); });
}

// `tam` sets the piece size before the reading, which lets a small file be cut many times.
// `deTrozos`, when given, receives how many songs came from the pieces, for the test to hold
// against the total read.
Entregadas leerEnTrozos(const QString& archivo, qint64 tam, qint64* deTrozos = nullptr)
{
    LectorTrozosVDJ l(QStringLiteral("/Volumes/Disco"), 3);
    l.tamTrozo = tam;
    const Entregadas r = recoger(l, [&] { return l.leer(archivo); });
    if (deTrozos)
        *deTrozos = l.deTrozos();
    return r;
}

// Empty when both readings gave the same; otherwise where they part.
QString diferencia(const Entregadas& a, const Entregadas& b)
{
    // Failed readings are compared as strictly as good ones: the same result, the same error text
    // and the same counts. These go first, so a mismatch here hides any difference between songs.
    if (a.ok != b.ok || a.error != b.error || a.leidas != b.leidas || a.omitidas != b.omitidas)
        return QStringLiteral("ok %1/%2, «%3»/«%4», leídas %5/%6, omitidas %7/%8")
            .arg(a.ok)
            .arg(b.ok)
            .arg(a.error, b.error)
            .arg(a.leidas)
            .arg(b.leidas)
            .arg(a.omitidas)
            .arg(b.omitidas);
    // Runs to the longer of the two lists, so a missing or extra song is a difference too. With 40
    // songs against 39, the loop reaches i = 39 and shows the path on one side and a dash on the
    // other. Order matters, since songs are compared by position.
    for (qsizetype i = 0; i < std::max(a.pistas.size(), b.pistas.size()); ++i) {
        // The size checks come before at(i), which must not be called past the end. Both paths go
        // into one arg() call, so a percent sign and digit inside a path is not taken for a
        // placeholder.
        if (i >= a.pistas.size() || i >= b.pistas.size() || !(a.pistas.at(i) == b.pistas.at(i)))
            return QStringLiteral("canción %1: %2 / %3")
                .arg(i)
                .arg(i < a.pistas.size() ? a.pistas.at(i).ruta : QStringLiteral("—"),
                     i < b.pistas.size() ? b.pistas.at(i).ruta : QStringLiteral("—"));
    }
    return {};
}

// Makes `n` songs numbered from `desde`. The number appears in the path, artist, title, date and
// comment, so a song lost, repeated or out of order shows up in the comparison.
QByteArray canciones(int desde, int n)
{
    QByteArray r;
    for (int i = desde; i < desde + n; ++i) {
        const QByteArray k = QByteArray::number(i);
        // Flag cycles through 0, 16 and 32, and 32 marks karaoke, so song 2 is one. Bpm runs from
        // 90 to 139, inside the accepted range. The accented letter and the &amp; give cuts a
        // multi-byte character and an entity to fall into. One song takes about 186 bytes.
        r += "<Song FilePath=\"/m/c" + k + ".mp3\" Flag=\"" + QByteArray::number(i % 3 * 16) + "\">\n <Tags Author=\"Ártista "
            + k + "\" Title=\"Tema &amp; " + k + "\" Bpm=\"" + QByteArray::number(90 + i % 50)
            + "\"/>\n <Infos SongLength=\"200\" FirstSeen=\"" + QByteArray::number(1600000000 + i)
            + "\"/>\n <Comment>nota " + k + "</Comment>\n</Song>\n";
    }
    return r;
}

} // namespace

// Qt Test runs a slot once for each row its _data partner adds, and once if it has no partner. The
// rows carry the names shown on failure.
class TstLectorVDJ : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The text may be a tempo or the length of a beat in seconds: 0.5 becomes 60 / 0.5 = 120,
    // while 128 stays as it is. The range applies after the conversion, so 2 gives 30 and 5 gives
    // 12, and both end as 0.
    void bpm_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("bpm");
        QTest::newRow("periodo 0.5") << "0.5" << 120.0;
        QTest::newRow("128") << "128" << 128.0;
        QTest::newRow("30 no") << "30" << 0.0;
        QTest::newRow("400 no") << "400" << 0.0;
        QTest::newRow("periodo 2 da 30") << "2" << 0.0;
        QTest::newRow("periodo 5 da 12") << "5" << 0.0;
        QTest::newRow("399.5") << "399.5" << 399.5;
        // The whole text has to be a number: a leading space or trailing letters give 0 instead of
        // a partial reading.
        QTest::newRow("espacio delante") << " 128" << 0.0;
        QTest::newRow("letras detrás") << "128bpm" << 0.0;
        QTest::newRow("negativo") << "-0.5" << 0.0;
        QTest::newRow("cero") << "0" << 0.0;
        QTest::newRow("vacío") << "" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
    }
    void bpm()
    {
        QFETCH(QString, texto);
        QTEST(LectorVDJ::bpm(texto), "bpm");
    }

    void mapear_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("raiz");
        QTest::addColumn<QString>("ruta");
        // Two markers for what a string column can't hold: "-" in the root column means no root at
        // all, and "<nada>" is the expected result when mapear gives no path.
        const QString sin = QStringLiteral("-");
        const QString nada = QStringLiteral("<nada>");
        QTest::newRow("dirección web") << "https://cdn.example.com/a.mp3" << "/Volumes/Disco" << nada;
        // Letters td followed by digits alone are a streaming id and have no file; the next row
        // shows that a slash after td makes it an ordinary relative path.
        QTest::newRow("td y cifras") << "td123456" << "/Volumes/Disco" << nada;
        QTest::newRow("td con barra es relativa") << "td/Musica/a.mp3" << "/Volumes/Disco" << "/Volumes/Disco/td/Musica/a.mp3";
        // The root takes the place of the drive letter and backslashes become slashes, with or
        // without one after the colon. Without a root there is nothing to put there, so the song
        // has no path.
        QTest::newRow("letra de unidad") << "E:\\Musica\\a.mp3" << "/Volumes/Disco" << "/Volumes/Disco/Musica/a.mp3";
        QTest::newRow("letra sin barra") << "e:Musica\\a.mp3" << "/Volumes/Disco" << "/Volumes/Disco/Musica/a.mp3";
        QTest::newRow("letra sin raíz") << "E:\\Musica\\a.mp3" << sin << nada;
        QTest::newRow("relativa sin raíz") << "Musica/a.mp3" << sin << nada;
        QTest::newRow("relativa") << "Musica/a.mp3" << "/Volumes/Disco" << "/Volumes/Disco/Musica/a.mp3";
        QTest::newRow("absoluta") << "/Users/dj/a.mp3" << "/Volumes/Disco" << "/Users/dj/a.mp3";
        QTest::newRow("absoluta sin raíz") << "/Users/dj/a.mp3" << sin << "/Users/dj/a.mp3";
        // The root lies in a folder of the same volume, so the path is already right and must stay
        // untouched.
        QTest::newRow("mismo disco") << "/Volumes/Disco/a.mp3" << "/Volumes/Disco/DJ" << "/Volumes/Disco/a.mp3";
        // The volume is replaced by the volume of the root, not by the root folder:
        // /Volumes/Disco/DJ contributes /Volumes/Disco, and DJ does not appear in the result.
        QTest::newRow("disco ausente, al de la base") << "/Volumes/Viejo/Musica/a.mp3" << "/Volumes/Disco/DJ"
                                                       << "/Volumes/Disco/Musica/a.mp3";
        QTest::newRow("disco ausente, montado en Linux") << "/Volumes/DISCO/Musica/a.mp3" << "/media/dj/DISCO"
                                                          << "/media/dj/DISCO/Musica/a.mp3";
        // /srv/vdj is on no separate volume, so /Volumes/Viejo is removed and the rest of the path
        // starts at the system root.
        QTest::newRow("disco ausente, base en el sistema") << "/Volumes/Viejo/Musica/a.mp3" << "/srv/vdj"
                                                            << "/Musica/a.mp3";
        QTest::newRow("ausente sin raíz queda") << "/Volumes/Viejo/a.mp3" << sin << "/Volumes/Viejo/a.mp3";
    }
    void mapear()
    {
        QFETCH(QString, valor);
        QFETCH(QString, raiz);
        QFETCH(QString, ruta);
        LectorVDJ l(raiz == QStringLiteral("-") ? std::nullopt : std::optional<QString>(raiz));
        QCOMPARE(l.mapear(valor).value_or(QStringLiteral("<nada>")), ruta);
    }

    void cancion_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("remix");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QString>("tono");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("karaoke");
        QTest::newRow("tags") << QByteArray("<Song FilePath=\"/m/x.mp3\"><Tags Author=\"A\" Title=\"T\" Remix=\"Dub\" "
                                            "Bpm=\"0.5\" Key=\"8A\"/></Song>")
                              << "T" << "A" << "Dub" << 120.0 << "8A" << false << false;
        // A tempo of 500 is out of range and counts as absent, which leaves room for the one in
        // Scan: 60 / 0.4688, about 127.99. The key also comes from Scan, as Tags has none.
        QTest::newRow("tempo malo y luego el del análisis")
            << QByteArray("<Song FilePath=\"/m/x.mp3\"><Tags Title=\"T\" Bpm=\"500\"/><Scan Bpm=\"0.4688\" Key=\"Am\"/></Song>")
            << "T" << "" << "" << 60 / 0.4688 << "Am" << false << false;
        // The counterpart of the row above: values that Tags did give are kept, although Scan
        // comes later in the song.
        QTest::newRow("el análisis no pisa las etiquetas")
            << QByteArray("<Song FilePath=\"/m/x.mp3\"><Tags Title=\"T\" Bpm=\"128\" Key=\"1A\"/><Scan Bpm=\"0.5\" Key=\"Am\"/></Song>")
            << "T" << "" << "" << 128.0 << "1A" << false << false;
        // With no tags, the file name is split at " - " into artist and title. If Tags brings an
        // author, as in the next row, the name supplies just the title.
        QTest::newRow("artista y título del nombre")
            << QByteArray("<Song FilePath=\"/m/Daft Punk - One More Time.mp3\"/>") << "One More Time" << "Daft Punk"
            << "" << 0.0 << "" << false << false;
        QTest::newRow("con autor, solo el título del nombre")
            << QByteArray("<Song FilePath=\"/m/Daft Punk - One More Time.mp3\"><Tags Author=\"DP\"/></Song>")
            << "One More Time" << "DP" << "" << 0.0 << "" << false << false;
        QTest::newRow("guiones bajos") << QByteArray("<Song FilePath=\"/m/mi_tema_nuevo.wav\"/>") << "mi tema nuevo"
                                       << "" << "" << 0.0 << "" << false << false;
        // The remix is left empty when the title already contains it, compared without regard to
        // case, so it isn't shown twice.
        QTest::newRow("remix dentro del título")
            << QByteArray("<Song FilePath=\"/m/x.mp3\"><Tags Title=\"Tema (Extended Mix)\" Remix=\"EXTENDED MIX\"/></Song>")
            << "Tema (Extended Mix)" << "" << "" << 0.0 << "" << false << false;
        QTest::newRow("espacios y tabuladores") << QByteArray("<Song FilePath=\"/m/x.mp3\"><Tags Title=\" \tT\t \" "
                                                             "Author=\"  A \"/></Song>")
                                                << "T" << "A" << "" << 0.0 << "" << false << false;
        // A cdg file is both video and karaoke by its extension alone; an mkv, further down, is
        // video but not karaoke.
        QTest::newRow("cdg") << QByteArray("<Song FilePath=\"/m/x.cdg\"><Tags Title=\"T\"/></Song>") << "T" << "" << ""
                             << 0.0 << "" << true << true;
        QTest::newRow("comentario en mayúsculas")
            << QByteArray("<Song FilePath=\"/m/x.mp3\"><Tags Title=\"T\"/><Comment>Pista KARAOKE</Comment></Song>")
            << "T" << "" << "" << 0.0 << "" << false << true;
        QTest::newRow("bandera 32") << QByteArray("<Song FilePath=\"/m/x.mp3\" Flag=\"32\"><Tags Title=\"T\"/></Song>")
                                    << "T" << "" << "" << 0.0 << "" << false << true;
        // A flag that is not a number sets nothing. Dropping the space would give 32 and wrongly
        // mark the song as karaoke.
        QTest::newRow("bandera ilegible") << QByteArray("<Song FilePath=\"/m/x.mp3\" Flag=\"3 2\"><Tags Title=\"T\"/></Song>")
                                          << "T" << "" << "" << 0.0 << "" << false << false;
        QTest::newRow("álbum karaoke") << QByteArray("<Song FilePath=\"/m/x.mp3\"><Tags Title=\"T\" Album=\"Karaoke Hits\"/></Song>")
                                       << "T" << "" << "" << 0.0 << "" << false << true;
        QTest::newRow("vídeo") << QByteArray("<Song FilePath=\"/m/x.MKV\"><Tags Title=\"T\"/></Song>") << "T" << "" << ""
                               << 0.0 << "" << true << false;
    }
    void cancion()
    {
        QFETCH(QByteArray, xml);
        const Lectura r = leer(base(xml));
        QVERIFY2(r.ok, qPrintable(r.error));
        // A failed QCOMPARE leaves the function, so first() is never called on an empty list.
        QCOMPARE(r.pistas.size(), 1);
        const PistaVDJ& p = r.pistas.first();
        QTEST(p.titulo, "titulo");
        QTEST(p.artista, "artista");
        QTEST(p.remix, "remix");
        QFETCH(double, bpm);
        // An absolute tolerance treats the rows that expect 0 and the one that expects 60 / 0.4688
        // alike.
        QVERIFY2(std::abs(p.bpm - bpm) < 1e-9, qPrintable(QString::number(p.bpm)));
        QTEST(p.tono, "tono");
        QTEST(p.video, "video");
        QTEST(p.karaoke, "karaoke");
        QVERIFY(p.marcas.isEmpty());
    }

    // Songs that can't become a record are passed over without making the reading fail: the result
    // is true with an empty list.
    void sinRegistro_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("sin FilePath") << QByteArray("<Song><Tags Title=\"T\"/></Song>");
        QTest::newRow("otra extensión") << QByteArray("<Song FilePath=\"/m/x.jpg\"/>");
        QTest::newRow("sin extensión") << QByteArray("<Song FilePath=\"/m/x\"/>");
        QTest::newRow("web") << QByteArray("<Song FilePath=\"http://x/y.mp3\"/>");
        QTest::newRow("relativa sin raíz") << QByteArray("<Song FilePath=\"x.mp3\"/>");
    }
    void sinRegistro()
    {
        QFETCH(QByteArray, xml);
        // The last row depends on there being no root; with the default one of `leer`, x.mp3 would
        // be mapped to a path and leave a record.
        const Lectura r = leer(base(xml), std::nullopt);
        QVERIFY(r.ok);
        QVERIFY(r.pistas.isEmpty());
    }

    void infos()
    {
        // The second Infos has values that can't be read, one of them only for its leading space.
        // They must not overwrite the good values of the first.
        const Lectura r = leer(base("<Song FilePath=\"/m/a.mp3\"><Infos SongLength=\"201.5\" FirstSeen=\"1700000000\"/>"
                                    "<Infos SongLength=\"x\" FirstSeen=\" 5\"/></Song>"));
        QCOMPARE(r.pistas.size(), 1);
        QCOMPARE(r.pistas.first().duracion, 201.5);
        QCOMPARE(r.pistas.first().agregada, 1700000000.0);
    }

    void fixture()
    {
        QTemporaryDir dir;
        const QString archivo = prueba::bibliotecaDePrueba(dir.path());
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        LectorVDJ l(dir.path());
        QVERIFY2(l.leer(f), qPrintable(l.error()));
        // 22 entries: a picture, a web address, a streaming id and one without a path leave nothing.
        QCOMPARE(l.pistas().size(), 18);
        const PistaVDJ& titi = l.pistas().first();
        QCOMPARE(titi.titulo, QStringLiteral("Tití Me Preguntó"));
        QCOMPARE(qRound(titi.bpm), 122);
        QCOMPARE(titi.tono, QStringLiteral("Fm"));
        QCOMPARE(titi.duracion, 243.7);
        for (const PistaVDJ& p : l.pistas())
            QVERIFY2(bienFormada(p, true), qPrintable(p.ruta));
        // `karaoke` is a bool, so adding it up counts the marked songs.
        int karaokes = 0;
        for (const PistaVDJ& p : l.pistas())
            karaokes += p.karaoke;
        QCOMPARE(karaokes, 4);
    }

    // The callback gets the running count at every full 10000 songs. There is no closing call:
    // 20001 songs give 10000 and 20000, and 9999 give none.
    void avance_data()
    {
        QTest::addColumn<int>("canciones");
        QTest::addColumn<QList<int>>("llamadas");
        QTest::newRow("9999") << 9999 << QList<int>{};
        QTest::newRow("10000") << 10000 << QList<int>{10000};
        QTest::newRow("20001") << 20001 << QList<int>{10000, 20000};
    }
    void avance()
    {
        QFETCH(int, canciones);
        QBuffer b;
        b.setData(prueba::baseSintetica(QStringLiteral("/m"), canciones));
        b.open(QIODevice::ReadOnly);
        // The songs are generated under the absolute path /m, so they keep their paths without a
        // root.
        LectorVDJ l(std::nullopt);
        QList<int> vistas;
        l.avance = [&vistas](int n) { vistas << n; };
        QVERIFY(l.leer(b));
        QCOMPARE(l.pistas().size(), canciones);
        QTEST(vistas, "llamadas");
    }

    // Input VirtualDJ never meant to write, and files caught while it writes them.
    void malos_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("pistas");
        const QByteArray dos = "<Song FilePath=\"/m/a.mp3\"/><Song FilePath=\"/m/b.mp3\"/>";
        QTest::newRow("vacío") << QByteArray() << false << 0;
        QTest::newRow("solo espacios") << QByteArray("   \n") << false << 0;
        QTest::newRow("cortado") << base(dos + "<Song FilePath=\"/m/c.mp3\"><Tags Ti").left(200) << false << 2;
        // Removing the 23 bytes of the tail leaves two complete songs in an unclosed root. The
        // reading fails, yet the songs already finished are kept.
        QTest::newRow("cortado tras la raíz") << base(dos).chopped(23) << false << 2;
        // Here nothing is kept, although the first song is well formed: the wrong bytes are met
        // while decoding, before any song is taken.
        QTest::newRow("bytes que no son UTF-8") << base("<Song FilePath=\"/m/a.mp3\"/><Song FilePath=\"/m/\xE9t\xE9.mp3\"/>")
                                                << false << 0;
        // The same bytes are valid once the declaration names their encoding. The root is called
        // X, so its name is not what decides whether songs are read.
        QTest::newRow("latin-1 declarado")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><X><Song FilePath=\"/m/\xE9t\xE9.mp3\"/></X>") << true << 1;
        // The length is given because the data contains zero bytes, at which a plain C string
        // would end.
        QTest::newRow("no es XML") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << false << 0;
        // The reference to an outside file must end in an error with no song, never in a title
        // holding the contents of that file.
        QTest::newRow("entidad externa")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE X [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                          "<X><Song FilePath=\"/m/a.mp3\"><Tags Title=\"&e;\"/></Song></X>")
            << false << 0;
        // Each level repeats the one before ten times: a is 10 characters, b 100, c 1000, d 10000
        // and f 100000. Eight references to f would make 800000 characters out of a few hundred
        // bytes, so the reading has to refuse it.
        QTest::newRow("mil millones de risas")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE X [<!ENTITY a \"aaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY f \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
                          "<X><Song FilePath=\"/m/a.mp3\"><Comment>&f;&f;&f;&f;&f;&f;&f;&f;</Comment></Song></X>")
            << false << 0;
    }
    void malos()
    {
        QFETCH(QByteArray, xml);
        const Lectura r = leer(xml);
        QTEST(r.ok, "ok");
        QTEST(int(r.pistas.size()), "pistas");
        // Ties the two ways of reporting: there is an error text exactly when the reading failed.
        QCOMPARE(r.error.isEmpty(), r.ok);
        // With no tags, the title comes from the file name, so this shows that the path was
        // decoded with the declared encoding.
        if (r.pistas.size() == 1 && xml.contains("ISO-8859-1"))
            QCOMPARE(r.pistas.first().titulo, QStringLiteral("été"));
    }

    void comentarioEnorme()
    {
        // 16 MB of comment: the word at its end still counts; the scratch text stays small.
        QByteArray relleno(16 * 1024 * 1024, 'x');
        const QByteArray xml = base("<Song FilePath=\"/m/a.mp3\"><Comment>" + relleno + " karaoke</Comment></Song>"
                                    "<Song FilePath=\"/m/b.mp3\"><Comment>" + relleno + "</Comment></Song>");
        // Frees the filler before the reading, as `xml` already holds two copies of it.
        relleno.clear();
        const Lectura r = leer(xml);
        QVERIFY(r.ok);
        QCOMPARE(r.pistas.size(), 2);
        QVERIFY(r.pistas.at(0).karaoke);
        // The second song follows one that is karaoke, so this also shows that the finding is not
        // carried over to the next song.
        QVERIFY(!r.pistas.at(1).karaoke);
    }

    void palabraPartida()
    {
        // The word split between the two sides of the point where the scratch text is let go.
        const QByteArray antes(8190, 'x');
        // 8190 filler characters and "kara" add up to 8194. The CDATA section makes
        // QXmlStreamReader report "oke" as a separate piece of text, so the word is found only if
        // the end of the earlier text is still at hand.
        const Lectura r = leer(base("<Song FilePath=\"/m/a.mp3\"><Comment>" + antes + "kara<![CDATA[oke]]>"
                                    + QByteArray(9000, 'y') + "</Comment></Song>"));
        QVERIFY(r.ok);
        QVERIFY(r.pistas.first().karaoke);
    }

    // A file read in pieces on several threads gives what one reader gives, whatever the file holds
    // where it is cut.
    void enTrozos_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // Whether every song came from the threads' pieces.
        QTest::addColumn<bool>("enHilos");
        const QByteArray cabeza = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
        const QByteArray cola = "</VirtualDJ_Database>\n";
        const QByteArray llano = cabeza + canciones(0, 40) + cola;
        QTest::newRow("llano") << llano << true;
        QTest::newRow("con marca de orden") << "\xEF\xBB\xBF" + llano << true;
        QTest::newRow("sin declaración") << "<VirtualDJ_Database>" + canciones(0, 40) + cola << true;
        // Songs that leave no record don't force the fallback to a single reader; they still have
        // to be counted alike in both readings.
        QTest::newRow("canciones sin ruta ni tipo")
            << cabeza + canciones(0, 10) + QByteArray("<Song Flag=\"1\"><Tags Title=\"x\"/></Song>\n").repeated(20)
                   + "<Song FilePath=\"/m/nota.txt\"/>\n" + canciones(10, 10) + cola
            << true;
        // The songs inside the comment look real to a piece that starts among them, but must not
        // be handed over. The CDATA and processing instruction rows set the same trap.
        QTest::newRow("comentario con canciones")
            << cabeza + canciones(0, 10) + "<!-- " + canciones(100, 10) + " -->\n" + canciones(10, 10) + cola << false;
        QTest::newRow("CDATA con canciones")
            << cabeza + canciones(0, 10) + "<Song FilePath=\"/m/k.mp3\"><Comment><![CDATA[" + canciones(100, 10)
                   + "]]></Comment></Song>\n" + canciones(10, 10) + cola
            << false;
        QTest::newRow("instrucción con canciones")
            << cabeza + canciones(0, 10) + "<?nota " + canciones(100, 10) + "?>\n" + canciones(10, 10) + cola << false;
        // A piece read by itself does not see the DOCTYPE and can't know what &e; means; likewise,
        // in the next row, it does not see which encoding was declared.
        QTest::newRow("entidad declarada")
            << "<?xml version=\"1.0\"?><!DOCTYPE X [<!ENTITY e \"Ésa\">]>\n<VirtualDJ_Database>" + canciones(0, 10)
                   + "<Song FilePath=\"/m/e.mp3\"><Tags Title=\"&e;\"/></Song>\n" + canciones(10, 10) + cola
            << false;
        QTest::newRow("latin-1 declarado")
            << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<VirtualDJ_Database>"
                   + QByteArray("<Song FilePath=\"/m/\xE9t\xE9.mp3\"><Tags Title=\"\xE9\"/></Song>\n").repeated(30) + cola
            << false;
        // These songs are not direct children of the root, and a cut may separate them from the
        // folder that encloses them.
        QTest::newRow("canciones en carpetas")
            << cabeza + canciones(0, 5) + "<Carpeta>\n" + canciones(5, 20) + "</Carpeta>\n" + canciones(25, 5) + cola
            << false;
        // At about 186 bytes a song, 300 bytes take away song 39 and end the file inside song 38.
        QTest::newRow("cortado") << QByteArray(cabeza + canciones(0, 40)).chopped(300) << false;
        // Cuts within the FilePath value of song 30, so the last tag is never finished.
        QTest::newRow("cortado en una canción") << llano.left(llano.indexOf("c30.mp3")) << false;
        // The added songs are well formed but come after the root has closed, where XML allows no
        // more elements.
        QTest::newRow("basura tras la raíz") << llano + canciones(50, 10) << false;
        QTest::newRow("sin cerrar la raíz") << cabeza + canciones(0, 40) << false;
    }
    void enTrozos()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, enHilos);
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("database.xml"));
        prueba::escribir(archivo, xml);
        const Entregadas uno = deUnLector(archivo);
        // Pieces of a few songs each, and pieces smaller than one song.
        for (const qint64 tam : {qint64(700), qint64(97), qint64(1024)}) {
            // Starts at -1, a value no count of songs can equal, so the check below can't pass
            // unless the reader's own count arrives.
            qint64 deTrozos = -1;
            const Entregadas varios = leerEnTrozos(archivo, tam, &deTrozos);
            QVERIFY2(diferencia(uno, varios).isEmpty(), qPrintable(QString::number(tam) + u' ' + diferencia(uno, varios)));
            // `enHilos` is expected to hold only if the reading succeeded and the pieces supplied
            // every song that was read.
            QCOMPARE(deTrozos == varios.leidas && varios.ok, enHilos);
        }
        // Two empty readings would also be equal; the plain case fixes the real number of songs.
        if (QTest::currentDataTag() == QByteArrayLiteral("llano"))
            QCOMPARE(uno.pistas.size(), 40);
    }

    // The same on files broken at random: the cuts may fall anywhere in what was put in.
    void enTrozosAlAzar()
    {
        const QByteArray llano = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n"
            + canciones(0, 30) + "</VirtualDJ_Database>\n";
        const QList<QByteArray> piezas{"<!--", "-->", "<![CDATA[", "]]>", "<Song ", "<Song>", "</Song>", "<Carpeta>",
                                       "</Carpeta>", "<?p ", "?>", "\"", "<", ">", "&amp;", "&e;", "\xC3", "\0"};
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("database.xml"));
        // The seed is fixed, so the index in a failure message leads back to the same file on the
        // next run.
        QRandomGenerator azar(20261219);
        for (int i = 0; i < 400; ++i) {
            QByteArray m = llano;
            // Makes one to four changes to a fresh copy: one in three removes up to 59 bytes, the
            // others insert a piece of markup.
            for (int c = 1 + azar.bounded(4); c > 0; --c) {
                const qsizetype pos = azar.bounded(int(m.size()));
                if (azar.bounded(3) == 0)
                    m.remove(pos, azar.bounded(60));
                else
                    m.insert(pos, piezas.at(azar.bounded(int(piezas.size()))));
            }
            prueba::escribir(archivo, m);
            // Piece sizes go from 64 to 963 bytes, from a fraction of a song to about five.
            // Whether the file is still valid is not asked, just that both readings agree on it.
            const QString d = diferencia(deUnLector(archivo), leerEnTrozos(archivo, 64 + azar.bounded(900)));
            QVERIFY2(d.isEmpty(), qPrintable(QString::number(i) + u' ' + d));
        }
    }

    // A receiver that answers false stops every thread.
    void enTrozosDetenido()
    {
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("database.xml"));
        prueba::escribir(archivo, base(canciones(0, 200)));
        LectorTrozosVDJ l(std::nullopt, 3);
        l.tamTrozo = 512;
        int vistas = 0;
        // Answers true 24 times and false at the 25th song. The count checked below must be
        // exactly 25, so no song may be handed over after the refusal, even if pieces further on
        // have already been read.
        l.entregar = [&vistas](PistaVDJ&&) { return ++vistas < 25; };
        QVERIFY(!l.leer(archivo));
        QCOMPARE(vistas, 25);
        QCOMPARE(l.error(), QStringLiteral("lectura detenida"));
        // The same reader is used again after being stopped: a file that does not exist has to
        // give a failure with an error text.
        QVERIFY(!l.leer(dir.filePath(QStringLiteral("no-esta.xml"))));
        QVERIFY(!l.error().isEmpty());
    }

    // Mutations of the fixture, whole and cut at every length: no crash, and every record that
    // comes out is well formed.
    void fuzz()
    {
        QTemporaryDir dir;
        QFile f(prueba::bibliotecaDePrueba(dir.path()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray semilla = f.readAll();
        // Besides markup, the list has character references XML forbids (zero and half a surrogate
        // pair), a UTF-8 lead byte without its continuation, and the beginnings of paths that
        // mapping treats specially.
        const QList<QByteArray> piezas{"<Song FilePath=\"", "\"/>", "</Song>", "<Tags Bpm=\"", "<Comment>", "]]>",
                                       "<![CDATA[", "&amp;", "&#0;", "&#xD800;", "\xC3", "\xFF\xFE", "E:\\", "/Volumes/",
                                       "\"", "<", ">", "=", "td", "://", "<!DOCTYPE X [<!ENTITY e \"x\">]>", "\0"};
        QRandomGenerator azar(20240611);
        int entradas = 0;
        // Starts with empty input and moves on 7 bytes at a time, so cuts land at varied places in
        // tags, values and characters.
        for (int corte = 0; corte <= semilla.size(); corte += 7) {
            // The result of the reading is not checked, as a cut file may well fail; what matters
            // is that any song it still yields is well formed.
            const Lectura r = leer(semilla.left(corte), dir.path());
            for (const PistaVDJ& p : r.pistas)
                QVERIFY2(bienFormada(p, true), qPrintable(p.ruta));
            ++entradas;
        }
        for (int i = 0; i < 6000; ++i) {
            QByteArray m = semilla;
            const int cambios = 1 + azar.bounded(8);
            for (int c = 0; c < cambios; ++c) {
                const qsizetype pos = azar.bounded(int(m.size()));
                switch (azar.bounded(4)) {
                case 0:
                    // Any of the 256 byte values, zero and invalid UTF-8 included.
                    m[pos] = char(azar.bounded(256));
                    break;
                case 1:
                    m.remove(pos, azar.bounded(40));
                    break;
                case 2:
                    m.insert(pos, piezas.at(azar.bounded(int(piezas.size()))));
                    break;
                default:
                    // Inserts up to 199 bytes of the text into itself, which can produce repeated
                    // attributes or songs within songs that the fixed pieces would not.
                    m.insert(pos, m.mid(azar.bounded(int(m.size())), azar.bounded(200)));
                    break;
                }
            }
            // Half the inputs are read without a root, and the check then no longer demands that
            // paths be absolute.
            const bool conRaiz = azar.bounded(2) == 0;
            const Lectura r = leer(m, conRaiz ? std::optional<QString>(dir.path()) : std::nullopt);
            for (const PistaVDJ& p : r.pistas)
                QVERIFY2(bienFormada(p, conRaiz), qPrintable(p.ruta));
            ++entradas;
        }
        qInfo("fuzz: %d entradas", entradas);
    }
};

// Q_OBJECT is used inside a .cpp, so the moc output has to be included here, after the class it
// belongs to.
VRLN_TEST_MAIN(TstLectorVDJ)
#include "tst_lectorvdj.moc"
