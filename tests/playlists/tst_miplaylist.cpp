/*
 * Runs table-driven Qt Test cases over JSON going into and out of MiPlaylist, the list reader in
 * CrateLocal and the name cleaner in MisPlaylists. QTest runs a slot once for each row that the
 * slot with the same name plus _data has filled, and QFETCH takes the row's values by column name
 * and exact type. Slots without a table build their input inline. The cases share only constant
 * text and small builders, so they can run in any order.
 */
#include "playlists/cratelocal.h"
#include "playlists/miplaylist.h"
#include "playlists/misplaylists.h"
#include "support/entorno.h"
#include "support/textos.h"
#include "support/temas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Text that doesn't parse, or whose root isn't an object, becomes an empty object without an
// error, so a typo in a row looks like a playlist with no id.
QJsonObject json(const QByteArray& texto)
{
    return QJsonDocument::fromJson(texto).object();
}

// A playlist with every field set, the service's own ones too.
MiPlaylist completa(const QList<Tema>& temas, double actualizada)
{
    // subida keeps the value a new MiPlaylist gives it; registroLocal still expects toJson to
    // write that key.
    MiPlaylist p;
    p.id = QStringLiteral("a");
    p.nombre = QStringLiteral("Boda");
    p.temas = temas;
    p.curador = QStringLiteral("Ana");
    p.crate = 9;
    p.actualizada = actualizada;
    p.pendiente = true;
    return p;
}

// Kept compact, because the tests below cut keys out by exact byte match. With a blank added or
// the keys reordered, replace would change nothing and the track would stay readable.
const QByteArray kTema = R"({"id":"1","origen":"pool","titulo":"Uno","artista":"Ana","version":"","genero":"",)"
                         R"("bpm":0,"esVideo":false,"ext":"mp3","duracion":0})";

} // namespace

// The playlists' records at the store's borders: the local file's record, the service's playlist
// and the upload record.
class TstMiPlaylist : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // --- The service's playlist -------------------------------------------------------------------

    void desdeSinIdUsable_data()
    {
        // A numeric id is not converted to text, and an empty one counts as no id.
        QTest::addColumn<QByteArray>("objeto");
        QTest::newRow("id numérico") << QByteArray(R"({"id":17,"nombre":"x"})");
        QTest::newRow("id vacío") << QByteArray(R"({"id":"","nombre":"x"})");
        QTest::newRow("sin id") << QByteArray(R"({"nombre":"x"})");
    }
    void desdeSinIdUsable()
    {
        QFETCH(QByteArray, objeto);
        QVERIFY(!MiPlaylist::desde(json(objeto)));
    }

    void desdeSoloId()
    {
        const auto r = MiPlaylist::desde(json(R"({"id":"a"})"));
        QVERIFY(r);
        MiPlaylist esperada;
        esperada.id = QStringLiteral("a");
        // The input says nothing about subida: desde sets it itself, since what comes from the
        // service is already there.
        esperada.subida = true;
        QCOMPARE(r->playlist, esperada);
        QVERIFY(!r->borrada);
    }

    void desdeCadaClaveSola_data()
    {
        QTest::addColumn<QByteArray>("resto");
        QTest::addColumn<std::optional<qint64>>("crate");
        QTest::addColumn<std::optional<QString>>("curador");
        QTest::addColumn<double>("actualizada");
        QTest::addColumn<bool>("borrada");
        // A typed empty optional, as the value streamed into a row must have the column's exact
        // type.
        const std::optional<QString> sin;
        // crate is read from text too, so "17" gives 17, while actualizada given as "12" falls
        // back to 0.
        QTest::newRow("crate como texto") << QByteArray(R"("crate":"17")") << std::optional<qint64>(17) << sin << 0.0 << false;
        QTest::newRow("curador vacío") << QByteArray(R"("curador":"")") << std::optional<qint64>() << sin << 0.0 << false;
        QTest::newRow("curador") << QByteArray(R"("curador":"Ana")") << std::optional<qint64>() << std::optional<QString>(QStringLiteral("Ana"))
                                 << 0.0 << false;
        QTest::newRow("actualizada como texto") << QByteArray(R"("actualizada":"12")") << std::optional<qint64>() << sin << 0.0 << false;
        // The half millisecond survives reading; the fraction is dropped only on upload, in
        // salida.
        QTest::newRow("actualizada") << QByteArray(R"("actualizada":1772366400000.5)") << std::optional<qint64>() << sin
                                     << 1772366400000.5 << false;
        // Past 64 bits: read as none, like a missing one.
        QTest::newRow("actualizada enorme") << QByteArray(R"("actualizada":1e300)") << std::optional<qint64>() << sin << 0.0 << false;
        // The lowest 64-bit value is still in range, and a double holds it exactly.
        QTest::newRow("actualizada -2^63") << QByteArray(R"("actualizada":-9223372036854775808)") << std::optional<qint64>() << sin
                                           << -9223372036854775808.0 << false;
        QTest::newRow("borrada") << QByteArray(R"("borrada":true)") << std::optional<qint64>() << sin << 0.0 << true;
        // Only a JSON true marks a deletion, so a text can't delete a playlist by accident.
        QTest::newRow("borrada como texto") << QByteArray(R"("borrada":"true")") << std::optional<qint64>() << sin << 0.0 << false;
        QTest::newRow("nombre no texto") << QByteArray(R"("nombre":5)") << std::optional<qint64>() << sin << 0.0 << false;
    }
    void desdeCadaClaveSola()
    {
        QFETCH(QByteArray, resto);
        QFETCH(std::optional<qint64>, crate);
        QFETCH(std::optional<QString>, curador);
        QFETCH(double, actualizada);
        QFETCH(bool, borrada);
        // The row's text goes in after the id, giving for example {"id":"a","crate":"17"}; the id
        // is needed or desde would refuse every row.
        const auto r = MiPlaylist::desde(json(R"({"id":"a",)" + resto + '}'));
        QVERIFY(r);
        QCOMPARE(r->playlist.crate, crate);
        QCOMPARE(r->playlist.curador, curador);
        QCOMPARE(r->playlist.actualizada, actualizada);
        QCOMPARE(r->borrada, borrada);
        QCOMPARE(r->playlist.nombre, QString());
        QVERIFY(!r->playlist.pendiente);
        QVERIFY(r->playlist.subida);
    }

    void desdeDejaLosTemasIlegibles()
    {
        // The second lacks "ext", the fourth is not an object.
        QByteArray sinExt = kTema;
        sinExt.replace(R"("ext":"mp3",)", "");
        QByteArray tres = kTema;
        tres.replace(R"("id":"1")", R"("id":"3")");
        // Four entries go in: track 1, one without ext, track 3 and the number 7. The two readable
        // ones stay in their order, and the bad ones don't sink the playlist.
        const auto r = MiPlaylist::desde(json(R"({"id":"a","temas":[)" + kTema + ',' + sinExt + ',' + tres + R"(,7]})"));
        QVERIFY(r);
        QCOMPARE(r->playlist.temas.size(), 2);
        QCOMPARE(r->playlist.temas[0].id, QStringLiteral("1"));
        QCOMPARE(r->playlist.temas[1].id, QStringLiteral("3"));
    }

    // --- The upload record ------------------------------------------------------------------------

    void salidaSeisClaves_data()
    {
        QTest::addColumn<double>("actualizada");
        QTest::addColumn<qint64>("enviada");
        QTest::newRow("12.9") << 12.9 << qint64(12);
        // Truncated toward zero, not rounded down, which would give -13.
        QTest::newRow("-12.9") << -12.9 << qint64(-12);
        QTest::newRow("ahora") << 1772366400000.0 << qint64(1772366400000);
        // One past the largest qint64, so it is sent as 0 instead of being cast out of range.
        QTest::newRow("2^63") << 9223372036854775808.0 << qint64(0);
    }
    void salidaSeisClaves()
    {
        QFETCH(double, actualizada);
        QFETCH(qint64, enviada);
        // completa also sets curador, crate and pendiente, so the exact key list proves that
        // salida leaves them out.
        const QJsonObject s = completa({}, actualizada).salida();
        QStringList claves = s.keys();
        claves.sort();
        QCOMPARE(claves, prueba::textos({"actualizada", "enlace", "fuente", "id", "nombre", "temas"}));
        // An unset text must go out as an empty string; a missing key or a null would not compare
        // equal.
        QCOMPARE(s.value(QLatin1String("fuente")), QJsonValue(QString()));
        QCOMPARE(s.value(QLatin1String("enlace")), QJsonValue(QString()));
        QCOMPARE(s.value(QLatin1String("temas")), QJsonValue(QJsonArray()));
        // Written as a whole number, not a fraction.
        const QByteArray texto = QJsonDocument(s).toJson(QJsonDocument::Compact);
        // The closing comma pins the end of the number: 12.9 or 120 would not match "12,". It is
        // there because Qt writes keys sorted and actualizada comes first.
        const QByteArray numero = "\"actualizada\":" + QByteArray::number(enviada) + ',';
        QVERIFY2(texto.contains(numero), texto.constData());
    }

    // --- The local file's record ------------------------------------------------------------------

    void registroLocal_data()
    {
        QTest::addColumn<QString>("sin");
        QTest::addColumn<bool>("legible");
        const QStringList requeridas = prueba::textos({"id", "nombre", "temas", "fuente", "enlace", "actualizada", "pendiente", "subida"});
        for (const QString& c : requeridas)
            QTest::addRow("sin %s", qPrintable(c)) << c << false;
        // curador and crate may be absent, but when present with the wrong kind they are refused
        // like the others.
        QTest::newRow("sin curador") << "curador" << true;
        QTest::newRow("sin crate") << "crate" << true;
    }
    void registroLocal()
    {
        QFETCH(QString, sin);
        QFETCH(bool, legible);
        const MiPlaylist p = completa({prueba::tema(Origen::pool, QStringLiteral("1"))}, 1772366400000.0);
        QCOMPARE(MiPlaylist::fromJson(p.toJson()), std::optional<MiPlaylist>(p));
        QJsonObject o = p.toJson();
        o.remove(sin);
        QCOMPARE(MiPlaylist::fromJson(o).has_value(), legible);
        // A value of another kind: a text where the tracks go, a list anywhere else.
        o = p.toJson();
        // A list is wrong for texts, numbers and booleans alike. For temas it would be the right
        // kind and only lose its unreadable entry, hence the text there.
        o.insert(sin, sin == QLatin1String("temas") ? QJsonValue(QStringLiteral("x")) : QJsonValue(QJsonArray{1}));
        QVERIFY(!MiPlaylist::fromJson(o));
    }

    void temaIlegibleSeDejaYSeCuenta()
    {
        MiPlaylist p;
        p.id = QStringLiteral("a");
        p.temas = {prueba::tema(Origen::pool, QStringLiteral("1")), prueba::tema(Origen::pool, QStringLiteral("2"))};
        QJsonObject o = p.toJson();
        QJsonArray temas = o.value(QLatin1String("temas")).toArray();
        temas[0] = QJsonObject{{QStringLiteral("id"), QStringLiteral("roto")}};
        o.insert(QStringLiteral("temas"), temas);
        int perdidos = 0;
        const auto leida = MiPlaylist::fromJson(o, &perdidos);
        QVERIFY(leida);
        QCOMPARE(perdidos, 1);
        QCOMPARE(leida->temas.size(), 1);
        QCOMPARE(leida->temas[0].id, QStringLiteral("2"));
        // Losing a track while reading must not mark the playlist as pending.
        QVERIFY(!leida->pendiente);
    }

    // --- The old imported playlists --------------------------------------------------------------

    void crates_data()
    {
        QTest::addColumn<QByteArray>("archivo");
        // -1 stands for a file refused as a whole, while 0 is a valid file with no playlists.
        QTest::addColumn<int>("cuantas");
        const QByteArray uno = R"({"id":"6f1c3a52-9d1b-4c55-8a0e-2b7f7d1e9a10","nombre":"Boda","enlace":"e","fuente":"spotify",)"
                               R"("fecha":700000000.5,"temas":[)" + kTema + "]}";
        QTest::newRow("una") << QByteArray("[" + uno + "]") << 1;
        // replace edits in place, so each row works on its own copy of uno. An extra key is
        // accepted.
        QTest::newRow("con crateServidor") << QByteArray("[" + QByteArray(uno).replace("\"fecha\"", "\"crateServidor\":4,\"fecha\"") + "]") << 1;
        QTest::newRow("vacío") << QByteArray("[]") << 0;
        QTest::newRow("id que no es UUID") << QByteArray("[" + QByteArray(uno).replace("6f1c3a52-", "x") + "]") << -1;
        QTest::newRow("sin fecha") << QByteArray("[" + QByteArray(uno).replace("\"fecha\":700000000.5,", "") + "]") << -1;
        // Stricter than MiPlaylist::fromJson: here one unreadable track refuses the whole file.
        QTest::newRow("un tema roto") << QByteArray("[" + QByteArray(uno).replace("\"ext\":\"mp3\",", "") + "]") << -1;
        QTest::newRow("no es lista") << QByteArray("{}") << -1;
    }
    void crates()
    {
        QFETCH(QByteArray, archivo);
        QFETCH(int, cuantas);
        const auto l = CrateLocal::lista(archivo);
        QCOMPARE(l.has_value(), cuantas >= 0);
        if (l)
            QCOMPARE(l->size(), cuantas);
    }

    // --- Safe names -------------------------------------------------------------------------------

    void limpio_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("limpio");
        // Each forbidden character becomes one blank and runs are not collapsed, so the colon and
        // the blank after it leave two.
        QTest::newRow("dos puntos y blanco") << "Sets: Fri" << "Sets  Fri";
        QTest::newRow("barra entre palabras") << "Salsa/Merengue" << "Salsa Merengue";
        // Trimming has to come after the replacement, or the blanks left by the angle brackets
        // would stay at the ends.
        QTest::newRow("entre blancos y ángulos") << "  <Boda>  " << "Boda";
        QTest::newRow("los nueve") << "a/\\:*?\"<>|b" << "a         b";
        QTest::newRow("salto de línea") << "Boda\nde Ana" << "Boda de Ana";
        QTest::newRow("CR LF") << "Boda\r\nAna" << "Boda  Ana";
        QTest::newRow("tabulador dentro") << "Boda\tAna" << "Boda Ana";
        // The control character is joined separately because in a single literal the d and a would
        // be read as more hex digits of the escape.
        QTest::newRow("control") << QString(QStringLiteral("Bo") + QChar(0x07) + QStringLiteral("da")) << "Bo da";
        QTest::newRow("separador de línea") << QStringLiteral("Bo\u2028da") << "Bo da";
        QTest::newRow("salto al final") << "Boda\n" << "Boda";
    }
    void limpio()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, limpio);
        QCOMPARE(MisPlaylists::limpio(nombre), limpio);
    }
};

// The class is defined in a .cpp, so its moc output has to be included here, after the class.
VRLN_TEST_MAIN(TstMiPlaylist)
#include "tst_miplaylist.moc"
