/*
 * Pins down how the bridge's JSON replies are decoded and how the resulting values behave. Small
 * builders assemble a valid state, which tests then damage one key at a time and send through real
 * JSON bytes to the decoder. The full state is strict, so one bad field rejects it all, while
 * command replies are lenient and fall back to defaults. Other tables cover the discovery data,
 * meter lists, version gates and the reduced copy used to tell real changes from values that move
 * constantly.
 */
#include "support/entorno.h"
#include "vdj/bridge/estadovdj.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Holds exactly the eleven keys a deck must have, the same ones the strictness table removes in
// turn. The times agree with each other: posicion 12.25 plus falta 288.25 gives largo 300.5.
QJsonObject deckMinimo(int n = 1)
{
    return QJsonObject{
        {QStringLiteral("deck"), n},          {QStringLiteral("titulo"), QStringLiteral("Tema")},
        {QStringLiteral("artista"), QString()}, {QStringLiteral("ruta"), QStringLiteral("/m/a.mp3")},
        {QStringLiteral("cargado"), true},    {QStringLiteral("sonando"), true},
        {QStringLiteral("audible"), true},    {QStringLiteral("bpm"), 124},
        {QStringLiteral("largo"), 300.5},     {QStringLiteral("posicion"), 12.25},
        {QStringLiteral("falta"), 288.25},
    };
}

// Adds the optional keys on top of the minimal deck, so a new required key needs adding only
// there.
QJsonObject deckCompleto(int n = 1)
{
    QJsonObject d = deckMinimo(n);
    d.insert(QStringLiteral("key"), QStringLiteral("8A"));
    // These plain numbers share 0.25, which a double holds exactly, so it survives the trip
    // through JSON text unchanged.
    for (const char* k : {"volumen", "gain", "agudos", "medios", "bajos", "filtro", "pitch", "vu", "loopLargo",
                          "pitchRango", "pitchValor"})
        d.insert(QLatin1String(k), 0.25);
    d.insert(QStringLiteral("pfl"), true);
    d.insert(QStringLiteral("keylock"), false);
    d.insert(QStringLiteral("loop"), true);
    d.insert(QStringLiteral("cues"), QJsonArray{true, false, true});
    d.insert(QStringLiteral("efectos"),
             QJsonArray{QJsonObject{{QStringLiteral("nombre"), QStringLiteral("echo")},
                                    {QStringLiteral("activo"), true},
                                    {QStringLiteral("valor"), 0.7}}});
    d.insert(QStringLiteral("stemsMudos"), QJsonObject{{QStringLiteral("vocal"), true}});
    // kick is written as an integer on purpose: JSON has one number type, and the decoder must
    // give 1.0 for it.
    d.insert(QStringLiteral("stems"), QJsonObject{{QStringLiteral("vocal"), 0.8}, {QStringLiteral("kick"), 1}});
    return d;
}

// Holds the five required top-level keys. The default has two decks because the strictness test
// damages the one at index 1.
QJsonObject estadoMinimo(const QJsonArray& decks = {deckMinimo(1), deckMinimo(2)})
{
    return QJsonObject{
        {QStringLiteral("version"), QStringLiteral("1.3.1")}, {QStringLiteral("decks"), decks},
        {QStringLiteral("crossfader"), 0.25},                {QStringLiteral("master"), 2},
        {QStringLiteral("automix"), false},
    };
}

// Goes through serialized bytes instead of handing the object over, so parsing is tested together
// with field checks. An empty result means the reply was rejected.
std::optional<EstadoVDJ> decodificar(const QJsonObject& o)
{
    return EstadoVDJ::fromJson(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The optional is dereferenced without a check, so this document must stay decodable; tightening a
// decoder rule means updating these values too.
EstadoVDJ valido()
{
    QJsonObject o = estadoMinimo({deckCompleto(1), deckCompleto(2)});
    // Far beyond the range of a 32-bit int, so it shows that t is kept as a floating-point value.
    o.insert(QStringLiteral("t"), 1.7e12);
    o.insert(QStringLiteral("vuMaster"), 0.5);
    o.insert(QStringLiteral("vuPico"), 0.9);
    o.insert(QStringLiteral("grabTiempo"), QStringLiteral("0:12"));
    o.insert(QStringLiteral("grabando"), true);
    return *decodificar(o);
}

} // namespace

class TstEstadoVDJ : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodificaUnEstadoMinimo()
    {
        const auto e = decodificar(estadoMinimo());
        QVERIFY(e);
        QCOMPARE(e->version, QStringLiteral("1.3.1"));
        QCOMPARE(e->decks.size(), 2);
        QCOMPARE(e->crossfader, 0.25);
        QCOMPARE(e->master, 2);
        QCOMPARE(e->automix, false);
        // An absent optional key must stay absent and not become a zero, so that "not reported"
        // can be told from "reported as 0".
        QVERIFY(!e->grabando && !e->grabTiempo && !e->limitador && !e->limitadorTexto && !e->t && !e->vuPico
                && !e->vuMaster);
        const DeckVDJ& d = e->decks.at(0);
        QCOMPARE(d.deck, 1);
        QCOMPARE(d.titulo, QStringLiteral("Tema"));
        QCOMPARE(d.ruta, QStringLiteral("/m/a.mp3"));
        QCOMPARE(d.bpm, 124.0);
        QCOMPARE(d.largo, 300.5);
        QCOMPARE(d.posicion, 12.25);
        QCOMPARE(d.falta, 288.25);
        QVERIFY(d.cargado && d.sonando && d.audible);
        // The same holds inside each deck, for single values as well as for lists and maps.
        QVERIFY(!d.key && !d.volumen && !d.cues && !d.efectos && !d.stems && !d.stemsMudos && !d.pitchRango);
    }

    void decodificaTodosLosOpcionales()
    {
        const EstadoVDJ e = valido();
        const DeckVDJ& d = e.decks.at(0);
        QCOMPARE(d.key, QStringLiteral("8A"));
        QCOMPARE(d.volumen, 0.25);
        QCOMPARE(d.pitchValor, 0.25);
        QCOMPARE(d.pfl, true);
        QCOMPARE(d.keylock, false);
        // The order of the cues carries meaning, so the list is compared whole.
        QCOMPARE(d.cues, (QList<bool>{true, false, true}));
        QCOMPARE(d.efectos->size(), 1);
        QCOMPARE(d.efectos->at(0), (FxVDJ{QStringLiteral("echo"), true, 0.7}));
        QCOMPARE(d.stemsMudos->value(QStringLiteral("vocal")), true);
        QCOMPARE(d.stems->value(QStringLiteral("kick")), 1.0);
        QCOMPARE(e.grabando, true);
        QCOMPARE(e.grabTiempo, QStringLiteral("0:12"));
        QCOMPARE(e.t, 1.7e12);
    }

    void clavesDesconocidasSeIgnoran()
    {
        QJsonObject o = estadoMinimo();
        // Unknown keys are tolerated even though known ones are strict, so a reply with additional
        // fields stays readable.
        o.insert(QStringLiteral("nuevo"), QJsonArray{1, 2});
        QVERIFY(decodificar(o));
    }

    // Strictness: every required key, removed or given a value of the wrong type, makes the whole
    // reply unreadable; an optional one may be absent or null, but not mistyped.
    void estricto_data()
    {
        // Each row names the level to damage (donde), the key, the value to put there and whether
        // the reply should still decode.
        QTest::addColumn<QString>("donde");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<bool>("legible");
        // Undefined marks a key to remove, while null leaves the key in place with an empty value;
        // the two are separate cases.
        const QJsonValue quitar = QJsonValue(QJsonValue::Undefined);
        const QJsonValue nulo = QJsonValue(QJsonValue::Null);
        for (const char* k : {"version", "decks", "crossfader", "master", "automix"}) {
            // addRow formats the name like printf, giving every key in the loop its own row name,
            // such as "estado sin master".
            QTest::addRow("estado sin %s", k) << "estado" << k << quitar << false;
            QTest::addRow("estado %s nulo", k) << "estado" << k << nulo << false;
        }
        for (const char* k : {"deck", "titulo", "artista", "ruta", "cargado", "sonando", "audible", "bpm", "largo",
                              "posicion", "falta"}) {
            QTest::addRow("deck sin %s", k) << "deck" << k << quitar << false;
            // An empty object is the wrong type for text, booleans and numbers alike, so one value
            // serves all eleven keys.
            QTest::addRow("deck %s objeto", k) << "deck" << k << QJsonValue(QJsonObject()) << false;
        }
        QTest::newRow("version numero") << "estado" << "version" << QJsonValue(1.3) << false;
        // master must be a whole number that fits an int: 1.5 and 1e12 are refused, but 2.0 passes
        // because JSON does not distinguish it from 2.
        QTest::newRow("master fraccion") << "estado" << "master" << QJsonValue(1.5) << false;
        QTest::newRow("master 2.0") << "estado" << "master" << QJsonValue(2.0) << true;
        QTest::newRow("master enorme") << "estado" << "master" << QJsonValue(1e12) << false;
        // No conversion between types is accepted: 1 is not true here, and the text "0.5" in the
        // next row is not a number.
        QTest::newRow("automix 1") << "estado" << "automix" << QJsonValue(1) << false;
        QTest::newRow("crossfader texto") << "estado" << "crossfader" << QJsonValue(QStringLiteral("0.5")) << false;
        QTest::newRow("decks objeto") << "estado" << "decks" << QJsonValue(QJsonObject()) << false;
        // A list of the right type is not enough; its elements are checked too.
        QTest::newRow("decks con numero") << "estado" << "decks" << QJsonValue(QJsonArray{1}) << false;
        QTest::newRow("grabando nulo") << "estado" << "grabando" << nulo << true;
        QTest::newRow("grabando texto") << "estado" << "grabando" << QJsonValue(QStringLiteral("si")) << false;
        QTest::newRow("t texto") << "estado" << "t" << QJsonValue(QStringLiteral("1")) << false;
        QTest::newRow("key nulo") << "deck" << "key" << nulo << true;
        QTest::newRow("key numero") << "deck" << "key" << QJsonValue(8) << false;
        QTest::newRow("volumen booleano") << "deck" << "volumen" << QJsonValue(true) << false;
        // Null is allowed for the optional key as a whole, not for an element inside its list.
        QTest::newRow("cues con nulo") << "deck" << "cues" << QJsonValue(QJsonArray{true, QJsonValue()}) << false;
        // An empty list is a valid value and differs from an absent one.
        QTest::newRow("cues vacio") << "deck" << "cues" << QJsonValue(QJsonArray()) << true;
        // Once an effect is present its own keys are required, although the efectos list itself is
        // optional.
        QTest::newRow("efecto sin valor")
            << "deck" << "efectos"
            << QJsonValue(QJsonArray{QJsonObject{{QStringLiteral("nombre"), QStringLiteral("x")},
                                                 {QStringLiteral("activo"), true}}})
            << false;
        QTest::newRow("stems con texto") << "deck" << "stems"
                                         << QJsonValue(QJsonObject{{QStringLiteral("vocal"), QStringLiteral("1")}})
                                         << false;
        QTest::newRow("stemsMudos lista") << "deck" << "stemsMudos" << QJsonValue(QJsonArray{true}) << false;
    }
    void estricto()
    {
        QFETCH(QString, donde);
        QFETCH(QString, clave);
        QFETCH(QJsonValue, valor);
        QFETCH(bool, legible);
        QJsonObject o = estadoMinimo();
        // Applies the row's change to whichever object it is given, so both levels share the same
        // code.
        const auto poner = [&](QJsonObject& x) {
            if (valor.isUndefined())
                x.remove(clave);
            else
                x.insert(clave, valor);
        };
        if (donde == QStringLiteral("estado")) {
            poner(o);
        } else {
            // The second deck carries the fault: a fault in any deck spoils the whole reply.
            QJsonArray decks = o.value(QStringLiteral("decks")).toArray();
            QJsonObject d = decks.at(1).toObject();
            // Qt's JSON values are copies, so the changed deck must go back into the array and the
            // array back into the state, or the fault would never reach the decoder.
            poner(d);
            decks.replace(1, d);
            o.insert(QStringLiteral("decks"), decks);
        }
        QCOMPARE(decodificar(o).has_value(), legible);
    }

    void cuerposQueNoSonUnObjeto_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("vacio") << QByteArray();
        QTest::newRow("lista") << QByteArray("[]");
        QTest::newRow("texto") << QByteArray("\"hola\"");
        // The first 40 bytes of the indented text end in the middle of the object, like a reply
        // cut off in transit.
        QTest::newRow("cortado") << QJsonDocument(estadoMinimo()).toJson().left(40);
        QTest::newRow("html") << QByteArray("<html>401</html>");
        // The length is given because QByteArray would otherwise stop at the zero byte; the 16
        // bytes count that byte and the closing brace.
        QTest::newRow("nul") << QByteArray("{\"version\":\"1\0\"}", 16);
    }
    void cuerposQueNoSonUnObjeto()
    {
        QFETCH(QByteArray, cuerpo);
        QVERIFY(!EstadoVDJ::fromJson(cuerpo));
    }

    void nombreLetraYVacio()
    {
        DeckVDJ d;
        d.titulo = QStringLiteral("Noche");
        QCOMPARE(d.nombre(), QStringLiteral("Noche"));
        d.artista = QStringLiteral("Luna");
        // The artist is joined with a spaced en dash, and only when there is one; the title alone
        // carries no trailing separator.
        QCOMPARE(d.nombre(), QStringLiteral("Noche \u2013 Luna"));
        QCOMPARE(DeckVDJ::letra(1), QStringLiteral("A"));
        QCOMPARE(DeckVDJ::letra(2), QStringLiteral("B"));
        // Only decks 1 and 2 have letters; other numbers, 0 included, are shown as digits.
        QCOMPARE(DeckVDJ::letra(3), QStringLiteral("3"));
        QCOMPARE(DeckVDJ::letra(0), QStringLiteral("0"));
        DeckVDJ v;
        QVERIFY(v.vacio());
        v.ruta = QStringLiteral("/a.mp3");
        // Either a path or a title is enough for a deck to count as loaded with something; the
        // next case has only the title.
        QVERIFY(!v.vacio());
        DeckVDJ t;
        t.titulo = QStringLiteral("x");
        QVERIFY(!t.vacio());
    }

    void estadoVacio()
    {
        const EstadoVDJ e;
        QVERIFY(e.decks.isEmpty());
        // A default state starts with the crossfader at 0.5, not at zero, and master 0 matches
        // neither of the decks numbered 1 and 2.
        QCOMPARE(e.crossfader, 0.5);
        QCOMPARE(e.master, 0);
        QVERIFY(!e.automix && !e.grabando);
        QCOMPARE(FxVDJ().valor, 0.5);
    }

    // What the live-positions model interpolates leaves the comparison copy unchanged; anything
    // else changes it.
    void sinVivo_data()
    {
        // cambio is the case number in the switch of the test below. It is counted across both
        // lists, so names and cases must keep the same order: the first list covers 0 to 16, the
        // second 17 to 27.
        QTest::addColumn<int>("cambio");
        QTest::addColumn<bool>("igual");
        int i = 0;
        for (const char* n : {"posicion", "falta", "vu", "crossfader", "t", "vuPico", "vuMaster", "grabTiempo",
                              "volumen", "gain", "agudos", "medios", "bajos", "filtro", "pitch", "pitchValor",
                              "stems valor"})
            QTest::newRow(n) << i++ << true;
        // Changes that must show up in the comparison. Some touch the same fields as the first
        // list but alter what is reported, not just its value, such as a volume that disappears or
        // a stem that is added.
        for (const char* n : {"titulo", "bpm", "efecto valor", "cue", "pitchRango", "volumen desaparece",
                              "master", "grabando", "stem nuevo", "largo", "key"})
            QTest::newRow(n) << i++ << false;
    }
    void sinVivo()
    {
        QFETCH(int, cambio);
        QFETCH(bool, igual);
        const EstadoVDJ a = valido();
        // Start from a full copy, so that the single edit below is the only difference between the
        // two.
        EstadoVDJ b = a;
        DeckVDJ& d = b.decks[0];
        switch (cambio) {
        case 0: d.posicion += 3; break;
        case 1: d.falta -= 3; break;
        case 2: d.vu = 0.99; break;
        case 3: b.crossfader = 0.9; break;
        // At 1.7e12 a double still resolves far less than one unit, so adding 33 is a real change.
        case 4: b.t = *b.t + 33; break;
        case 5: b.vuPico = 0.1; break;
        // Even the disappearance of this meter is ignored, unlike a mixer value that vanishes in
        // case 22.
        case 6: b.vuMaster.reset(); break;
        case 7: b.grabTiempo = QStringLiteral("0:13"); break;
        case 8: d.volumen = 0.9; break;
        case 9: d.gain = 0.9; break;
        case 10: d.agudos = 0.9; break;
        case 11: d.medios = 0.9; break;
        case 12: d.bajos = 0.9; break;
        case 13: d.filtro = 0.9; break;
        case 14: d.pitch = 0.9; break;
        case 15: d.pitchValor = 101; break;
        // A stem's level is ignored, but the set of stem names is not: case 25 adds a name and
        // must be noticed.
        case 16: (*d.stems)[QStringLiteral("vocal")] = 0.1; break;
        case 17: d.titulo = QStringLiteral("Otra"); break;
        case 18: d.bpm = 128; break;
        // Effect values stay in the comparison, although the mixer values around them do not.
        case 19: (*d.efectos)[0].valor = 0.1; break;
        case 20: (*d.cues)[1] = true; break;
        case 21: d.pitchRango = 0.16; break;
        case 22: d.volumen.reset(); break;
        case 23: b.master = 1; break;
        case 24: b.grabando = false; break;
        case 25: (*d.stems)[QStringLiteral("bass")] = 0.5; break;
        case 26: d.largo = 10; break;
        case 27: d.key = QStringLiteral("9A"); break;
        }
        // Guards the table itself: a number without a case would leave b equal to a and fail here
        // instead of passing unnoticed.
        QVERIFY(a != b);
        QCOMPARE(a.sinVivo() == b.sinVivo(), igual);
        // The copy keeps which mixer values are reported.
        QCOMPARE(a.sinVivo().decks.at(0).volumen, 0.0);
        // vu is cleared altogether, whereas volumen goes from 0.25 to 0.0 and stays present.
        QVERIFY(!a.sinVivo().decks.at(0).vu);
    }

    void versiones_data()
    {
        // Each row asks whether version reaches the gate puerta.
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("puerta");
        QTest::addColumn<bool>("alcanza");
        QTest::newRow("igual") << "1.3.0" << "1.3.0" << true;
        // Parts compare as numbers: 10 is above 3, though as text "1.10.0" would sort before
        // "1.3.0".
        QTest::newRow("1.10.0") << "1.10.0" << "1.3.0" << true;
        QTest::newRow("1.2.9") << "1.2.9" << "1.3.0" << false;
        // An empty version reaches nothing, so a state that reports none fails the gate.
        QTest::newRow("vacia") << "" << "1.3.0" << false;
        QTest::newRow("1.3") << "1.3" << "1.3.0" << false;
        QTest::newRow("1.3.0.1") << "1.3.0.1" << "1.3.0" << true;
        // The first part already decides, so the missing ones do not matter.
        QTest::newRow("2") << "2" << "1.3.0" << true;
        // A suffix does not lower the version, so a beta of 1.3.0 passes the 1.3.0 gate.
        QTest::newRow("1.3.0-beta") << "1.3.0-beta" << "1.3.0" << true;
        QTest::newRow("ceros") << "01.03.00" << "1.3.0" << true;
        // Text that is not a version passes, in contrast to the empty one above.
        QTest::newRow("basura") << "abc" << "1.3.0" << true;
    }
    void versiones()
    {
        QFETCH(QString, version);
        QFETCH(QString, puerta);
        QFETCH(bool, alcanza);
        QCOMPARE(versionAlcanza(version, puerta), alcanza);
        EstadoVDJ e;
        e.version = version;
        // The member must agree with the free function, so both are checked against the same row.
        QCOMPARE(e.alcanza(puerta), alcanza);
    }

    void respuestaIndulgente_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("deck");
        QTest::addColumn<QString>("error");
        QTest::newRow("solo ok") << QByteArray(R"({"ok":true})") << true << 0 << "";
        // Only a real JSON true counts as ok, so "yes" reads as false, but a deck number written
        // as text is still understood.
        QTest::newRow("textos") << QByteArray(R"({"ok":"yes","deck":"2"})") << false << 2 << "";
        QTest::newRow("error") << QByteArray(R"({"ok":false,"deck":1,"error":"no permitido"})") << false << 1
                               << "no permitido";
        QTest::newRow("error no texto") << QByteArray(R"({"ok":false,"error":5})") << false << 0 << "";
        // An unusable deck becomes 0 and leaves ok untouched; the next row does the same with a
        // number too large for an int.
        QTest::newRow("deck raro") << QByteArray(R"({"ok":true,"deck":[2]})") << true << 0 << "";
        QTest::newRow("deck enorme") << QByteArray(R"({"ok":true,"deck":"99999999999"})") << true << 0 << "";
        // A missing ok means failure, so success has to be stated.
        QTest::newRow("vacio") << QByteArray("{}") << false << 0 << "";
    }
    void respuestaIndulgente()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, ok);
        QFETCH(int, deck);
        QFETCH(QString, error);
        // object() gives an empty object when the body is something else, so leer always has an
        // object to read.
        const RespuestaVDJ r = RespuestaVDJ::leer(QJsonDocument::fromJson(cuerpo).object());
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.deck, deck);
        QCOMPARE(r.error, error);
    }

    void descubrimiento_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        // 0 doubles as the mark for "must be rejected", which works because no accepted row can
        // have port 0.
        QTest::addColumn<int>("puerto");
        QTest::addColumn<QString>("token");
        QTest::newRow("numero") << QByteArray(R"({"port":8123,"token":"abc"})") << 8123 << "abc";
        // The port may be a number or its text form, and further keys are ignored.
        QTest::newRow("texto") << QByteArray(R"({"port":"8123","token":"abc","otra":1})") << 8123 << "abc";
        // A port without a usable token is worthless, so the whole result is refused and not just
        // the field.
        QTest::newRow("token vacio") << QByteArray(R"({"port":8123,"token":""})") << 0 << "";
        QTest::newRow("sin token") << QByteArray(R"({"port":8123})") << 0 << "";
        QTest::newRow("token numero") << QByteArray(R"({"port":8123,"token":5})") << 0 << "";
        QTest::newRow("sin puerto") << QByteArray(R"({"token":"abc"})") << 0 << "";
        // The text must be a number in full; "81x" is not read as 81.
        QTest::newRow("puerto texto raro") << QByteArray(R"({"port":"81x","token":"abc"})") << 0 << "";
        QTest::newRow("puerto 0") << QByteArray(R"({"port":0,"token":"abc"})") << 0 << "";
        // Above 65535, the highest TCP port.
        QTest::newRow("puerto grande") << QByteArray(R"({"port":70000,"token":"abc"})") << 0 << "";
        QTest::newRow("puerto negativo") << QByteArray(R"({"port":-5,"token":"abc"})") << 0 << "";
        // In the raw literal \r\n are JSON escapes; the parser turns them into real line breaks,
        // and a token containing those is refused.
        QTest::newRow("salto de linea") << QByteArray(R"({"port":8123,"token":"a\r\nHost: x"})") << 0 << "";
        QTest::newRow("no ascii") << QByteArray(R"({"port":8123,"token":"ñ"})") << 0 << "";
        QTest::newRow("lista") << QByteArray(R"([8123,"abc"])") << 0 << "";
        QTest::newRow("cortado") << QByteArray("{\"port\":8123,\"tok") << 0 << "";
    }
    void descubrimiento()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, puerto);
        QFETCH(QString, token);
        const auto d = DescubrimientoVDJ::leer(cuerpo);
        QCOMPARE(d.has_value(), puerto != 0);
        // Rejected rows have nothing further to compare, and reading through an empty optional
        // would be undefined.
        if (d) {
            QCOMPARE(d->puerto, puerto);
            QCOMPARE(d->token, token);
        }
    }

    void medidores_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        // The number of values expected, or -1 when no list should come back; 0 is left free to
        // mean an empty list.
        QTest::addColumn<int>("cuantos");
        QTest::newRow("tres") << QByteArray(R"({"v":[0.1,0.2,0.3]})") << 3;
        // The length is not enforced by the reader, so callers must check it before indexing.
        QTest::newRow("dos") << QByteArray(R"({"v":[0.1,0.2]})") << 2;
        // One element that is not a number rejects the list, because skipping it would shift the
        // later values to other positions.
        QTest::newRow("con texto") << QByteArray(R"({"v":[0.1,"x",0.3]})") << -1;
        QTest::newRow("sin v") << QByteArray(R"({"w":[1]})") << -1;
        QTest::newRow("no objeto") << QByteArray(R"([1,2,3])") << -1;
    }
    void medidores()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, cuantos);
        const auto v = leerVu(cuerpo);
        QCOMPARE(v.has_value(), cuantos >= 0);
        if (v)
            QCOMPARE(v->size(), cuantos);
    }
};

VRLN_TEST_MAIN(TstEstadoVDJ)
#include "tst_estadovdj.moc"
