/*
 * Checks what a track record yields from its fields: a file name, a karaoke flag, a key, a type
 * label and a JSON object that reads back to an equal record. A small helper builds the records.
 * Most checks are tables: Qt Test runs the slot ending in _data first, then calls the slot of the
 * same base name once for every row, fetching columns by name. The tests share no state, so they
 * can run alone or in any order.
 */
#include "records/tema.h"
#include "support/entorno.h"
#include "support/temas.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Puts artist before title, the order a file name shows them in, while prueba::tema takes the
// title first. A swap here would still compile, since both are strings.
Tema tema(const QString& artista, const QString& titulo, const QString& version, const QString& ext,
          Origen origen = Origen::pool, const QString& id = QStringLiteral("1"))
{
    return prueba::tema(origen, id, titulo, artista, version, ext);
}
}

class TstTema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nombreArchivo_data()
    {
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("esperado");
        // Every forbidden character becomes a space: "Uno/Dos: Tres?" turns into "Uno Dos  Tres ",
        // then the double space shrinks to one and the end is trimmed.
        QTest::newRow("caracteres prohibidos") << "Los Norte" << "Uno/Dos: Tres?" << "Extended Mix" << "mp3"
                                               << "Los Norte - Uno Dos Tres (Extended Mix).mp3";
        // An empty artist takes its " - " with it, and an empty version its brackets.
        QTest::newRow("sin artista") << "" << "Intro" << "" << "mp3" << "Intro.mp3";
        QTest::newRow("recorte") << "" << " *Hola* " << "" << "mp3" << "Hola.mp3";
        // The slash leaves three spaces in a row. Double spaces are replaced in one pass, not
        // until none remain, so three become two.
        QTest::newRow("una sola pasada") << "" << "a / b" << "" << "mp3" << "a  b.mp3";
        // The same single pass turns two pairs into two single spaces.
        QTest::newRow("cuatro espacios") << "" << "a    b" << "" << "mp3" << "a  b.mp3";
        QTest::newRow("menor y mayor") << "Banda" << "Tema <en vivo>" << "" << "mp4" << "Banda - Tema en vivo.mp4";
        // Line breaks inside the title stay; the next row shows that trimming at the edges covers
        // tabs and hard spaces too.
        QTest::newRow("puntos, acentos y saltos quedan")
            << "Mía" << "Uno.\nDos" << "" << "m4a" << "Mía - Uno.\nDos.m4a";
        QTest::newRow("tabulador y espacio duro al borde")
            << "" << "\t\u00a0Hola\u00a0\t" << "" << "mp3" << "Hola.mp3";
        QTest::newRow("resto de prohibidos") << "" << "a%b|c\"d\\e" << "" << "mp3" << "a b c d e.mp3";
        // The extension comes from outside: it must not add a folder or a NUL to the path.
        QTest::newRow("extension con barra") << "A" << "B" << "" << "../../x" << "A - B... .. x";
        // The NUL is joined in as a QChar, so the string keeps its full length; both NULs come out
        // as spaces.
        QTest::newRow("nul en titulo y extension")
            << "" << QString(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")) << ""
            << QString(QStringLiteral("mp") + QChar(u'\0') + QStringLiteral("3")) << "a b.mp 3";
        // An extension too long to be one gives way to the usual one instead of eating the name.
        QTest::newRow("extension de 16") << "A" << "B" << "" << QString(16, u'e') << QString(QStringLiteral("A - B.") + QString(16, u'e'));
        // Sixteen characters is the longest extension kept; from seventeen on, mp3 takes its
        // place.
        QTest::newRow("extension de 17") << "A" << "B" << "" << QString(17, u'e') << "A - B.mp3";
        QTest::newRow("extension de 70000") << "A" << "B" << "" << QString(70'000, u'x') << "A - B.mp3";
        // With no fields at all the name would be a bare ".", which means the folder itself. The
        // next row would give "..", its parent. An underscore in front makes both ordinary names.
        QTest::newRow("solo punto") << "" << "" << "" << "" << "_.";
        QTest::newRow("dos puntos") << "" << "." << "" << "" << "_..";
    }
    void nombreArchivo()
    {
        QFETCH(QString, artista);
        QFETCH(QString, titulo);
        QFETCH(QString, version);
        QFETCH(QString, ext);
        QFETCH(QString, esperado);
        QCOMPARE(tema(artista, titulo, version, ext).nombreArchivo(), esperado);
    }

    // Whatever a track holds, its file name is one component the file system accepts.
    void nombreArchivoSiempreSeEscribe_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("ext");
        QTest::newRow("muy largo") << QString(400, u'a') << "mp3";
        // The limit counts bytes, not characters: 300 of these letters take 600 bytes in UTF-8.
        QTest::newRow("largo con acentos") << QString(300, u'ñ') << "mp3";
        // Each emoji is two UTF-16 units and four UTF-8 bytes, 480 bytes in all, so a careless cut
        // could split one in half.
        QTest::newRow("largo con emoji") << QString(QStringLiteral("\U0001F3A4")).repeated(120) << "mp4";
        QTest::newRow("extension enorme") << "Tema" << QString(600, u'x');
        QTest::newRow("barras") << "../../etc/passwd" << "/bin";
    }
    void nombreArchivoSiempreSeEscribe()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, ext);
        const QString nombre = tema(QStringLiteral("Artista"), titulo, {}, ext).nombreArchivo();
        // 255 bytes is the usual limit for one path component, hence the UTF-8 size and not the
        // QString length.
        QVERIFY2(nombre.toUtf8().size() <= 255, qPrintable(QString::number(nombre.toUtf8().size())));
        QVERIFY(!nombre.contains(u'/'));
        QVERIFY(!nombre.contains(QChar(u'\0')));
        // Fails if shortening left half of a surrogate pair at the cut.
        QVERIFY(nombre.isValidUtf16());
        QTemporaryDir dir;
        QFile archivo(dir.filePath(nombre));
        QVERIFY2(archivo.open(QIODevice::WriteOnly), qPrintable(archivo.errorString()));
        // Opening could also succeed in another folder, so this makes sure the file landed
        // directly in the temporary one.
        QCOMPARE(QFileInfo(archivo).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    }

    void esKaraoke_data()
    {
        QTest::addColumn<Tema>("t");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("microfono") << tema({}, QStringLiteral("\U0001F3A4 Canción"), {}, QStringLiteral("mp4")) << true;
        Tema genero = tema({}, QStringLiteral("X"), {}, QStringLiteral("mp4"));
        // Upper case here and "Karaoke" in the next row: the word is found whatever its case.
        genero.genero = QStringLiteral("KARAOKE");
        QTest::newRow("genero") << genero << true;
        QTest::newRow("version") << tema({}, QStringLiteral("X"), QStringLiteral("Karaoke Version"), QStringLiteral("mp3"))
                                 << true;
        QTest::newRow("ruta vdj") << tema({}, QStringLiteral("X"), {}, QStringLiteral("mp4"), Origen::vdj,
                                          QStringLiteral("/m/Karaoke/x.mp4"))
                                  << true;
        // The extension is compared with its case: "CDG" does not count, while "cdg" in the next
        // row does.
        QTest::newRow("cdg mayusculas") << tema({}, QStringLiteral("X"), {}, QStringLiteral("CDG"), Origen::vdj,
                                                QStringLiteral("/m/x.CDG"))
                                        << false;
        QTest::newRow("cdg vdj") << tema({}, QStringLiteral("X"), {}, QStringLiteral("cdg"), Origen::vdj,
                                         QStringLiteral("/m/x.cdg"))
                                 << true;
        QTest::newRow("kar pool") << tema({}, QStringLiteral("X"), {}, QStringLiteral("kar")) << false;
        // For a pool track the id is a plain identifier, so the word inside it says nothing. For a
        // vdj track the id is a path, and a Karaoke folder in it counts.
        QTest::newRow("ruta pool no cuenta")
            << tema({}, QStringLiteral("X"), {}, QStringLiteral("mp3"), Origen::pool, QStringLiteral("karaoke-1"))
            << false;
    }
    void esKaraoke()
    {
        QFETCH(Tema, t);
        QFETCH(bool, esperado);
        QCOMPARE(t.esKaraoke(), esperado);
    }

    // The key is the origin's name, a colon and the id as it stands, slashes included. The type
    // follows the esVideo flag and not the extension, which stays m4a while the label changes.
    void claveYTipo()
    {
        Tema t = tema({}, QStringLiteral("X"), {}, QStringLiteral("m4a"), Origen::zenobra, QStringLiteral("a_abc123"));
        QCOMPARE(t.clave(), QStringLiteral("zenobra:a_abc123"));
        QCOMPARE(t.tipo(), QStringLiteral("Audio"));
        t.esVideo = true;
        QCOMPARE(t.tipo(), QStringLiteral("Video"));
        QCOMPARE(tema({}, {}, {}, {}, Origen::vdj, QStringLiteral("/a/b.mp3")).clave(), QStringLiteral("vdj:/a/b.mp3"));
    }

    void jsonIdaYVuelta()
    {
        Tema t = tema(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("mp3"));
        t.genero = QStringLiteral("Salsa");
        t.bpm = 96;
        t.duracion = 201.5;
        const QJsonObject minimo = t.toJson();
        // Optional fields without a value are left out of the object, not written as null.
        for (const char* ausente : {"portada", "plays30", "descargas30", "tono", "energia"})
            QVERIFY2(!minimo.contains(QLatin1String(ausente)), ausente);
        QCOMPARE(minimo.size(), 10);
        QVERIFY(Tema::fromJson(minimo) == std::optional<Tema>(t));

        t.portada = QStringLiteral("https://x/y.jpg");
        t.plays30 = 5;
        // Zero is a value, not an absence: it must be written, or the count below would be 14
        // instead of 15.
        t.descargas30 = 0;
        t.tono = QStringLiteral("8A");
        t.energia = 7;
        const QJsonObject completo = t.toJson();
        QCOMPARE(completo.size(), 15);
        QCOMPARE(completo.value(QStringLiteral("origen")).toString(), QStringLiteral("pool"));
        QCOMPARE(completo.value(QStringLiteral("esVideo")), QJsonValue(false));
        // Goes through JSON text as well, so numbers such as 201.5 must survive printing and
        // parsing.
        QVERIFY(Tema::fromJson(QJsonDocument::fromJson(QJsonDocument(completo).toJson()).object()) == std::optional<Tema>(t));
    }

    void jsonRechaza_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QJsonValue>("valor");
        QTest::newRow("origen desconocido") << "origen" << QJsonValue(QStringLiteral("youtube"));
        QTest::newRow("bpm fraccionario") << "bpm" << QJsonValue(120.5);
        QTest::newRow("bpm texto") << "bpm" << QJsonValue(QStringLiteral("120"));
        QTest::newRow("esVideo texto") << "esVideo" << QJsonValue(QStringLiteral("true"));
        QTest::newRow("titulo numero") << "titulo" << QJsonValue(3);
        // Undefined is the table's mark for removing the key, as JSON has no such value.
        QTest::newRow("falta id") << "id" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("falta duracion") << "duracion" << QJsonValue(QJsonValue::Undefined);
        // An optional field may be missing, but one with the wrong type rejects the whole record.
        QTest::newRow("energia texto") << "energia" << QJsonValue(QStringLiteral("3"));
    }
    void jsonRechaza()
    {
        QFETCH(QString, clave);
        QFETCH(QJsonValue, valor);
        // Starts from a record that reads back well, so the one altered key is the sole cause of
        // the rejection.
        QJsonObject o = tema(QStringLiteral("A"), QStringLiteral("B"), {}, QStringLiteral("mp3")).toJson();
        if (valor.isUndefined())
            o.remove(clave);
        else
            o.insert(clave, valor);
        QVERIFY(!Tema::fromJson(o).has_value());
    }

    // Null in an optional field reads as no value. A whole number held as a double, 120.0, is
    // accepted as bpm, unlike the 120.5 rejected above.
    void opcionalesNulosSeLeenAusentes()
    {
        QJsonObject o = tema(QStringLiteral("A"), QStringLiteral("B"), {}, QStringLiteral("mp3")).toJson();
        o.insert(QStringLiteral("portada"), QJsonValue::Null);
        o.insert(QStringLiteral("energia"), QJsonValue::Null);
        o.insert(QStringLiteral("bpm"), 120.0);
        const auto t = Tema::fromJson(o);
        QVERIFY(t);
        QVERIFY(!t->portada && !t->energia);
        QCOMPARE(t->bpm, 120);
    }

    // Two records with the same key can still differ: equality looks beyond origin and id. The set
    // therefore drops the repeated a but keeps b, even though their keys match.
    void igualdadCubreTodosLosCampos()
    {
        const Tema a = tema(QStringLiteral("A"), QStringLiteral("B"), {}, QStringLiteral("mp3"));
        Tema b = a;
        b.plays30 = 3;
        QVERIFY(a != b);
        QCOMPARE(a.clave(), b.clave());
        QSet<Tema> conjunto{a, b, a};
        QCOMPARE(conjunto.size(), 2);
    }
};

// The class declares Q_OBJECT inside a source file, so the moc output has to be included after it.
VRLN_TEST_MAIN(TstTema)
#include "tst_tema.moc"
