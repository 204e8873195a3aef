// The plugin's replies are outside input: a generated corpus of truncated, mutated, mistyped and
// hostile bodies goes through every decoder of the bridge. Nothing may crash, and where the rule
// decides the outcome (a field of the wrong type) the outcome is checked.
#include "support/entorno.h"
#include "vdj/bridge/estadovdj.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Builds one deck that the decoder must accept. The keys set at once are those that requerida()
// demands of a deck; `completo` adds optional ones, so both the small and the full reply are
// covered. Only deck 1 is sounding.
QJsonObject deck(int n, bool completo)
{
    QJsonObject d{
        {QStringLiteral("deck"), n},           {QStringLiteral("titulo"), QStringLiteral("Canción ñ")},
        {QStringLiteral("artista"), QStringLiteral("Él")}, {QStringLiteral("ruta"), QStringLiteral("/m/x.mp3")},
        {QStringLiteral("cargado"), true},     {QStringLiteral("sonando"), n == 1},
        {QStringLiteral("audible"), true},     {QStringLiteral("bpm"), 124.5},
        {QStringLiteral("largo"), 200},        {QStringLiteral("posicion"), 10},
        {QStringLiteral("falta"), 190},
    };
    if (completo) {
        d.insert(QStringLiteral("key"), QStringLiteral("8A"));
        // These names have no entry in the table of tipoDe() and rely on its fallback to a number.
        // A key of another type added here needs its own entry there, or tiposCambiados() would
        // expect the wrong outcome.
        for (const char* k : {"volumen", "gain", "agudos", "medios", "bajos", "filtro", "pitch", "vu", "loopLargo",
                              "pitchRango", "pitchValor"})
            d.insert(QLatin1String(k), 0.5);
        for (const char* k : {"pfl", "keylock", "loop"})
            d.insert(QLatin1String(k), false);
        d.insert(QStringLiteral("cues"), QJsonArray{true, false});
        d.insert(QStringLiteral("efectos"),
                 QJsonArray{QJsonObject{{QStringLiteral("nombre"), QStringLiteral("flanger")},
                                        {QStringLiteral("activo"), false},
                                        {QStringLiteral("valor"), 0.5}}});
        d.insert(QStringLiteral("stemsMudos"), QJsonObject{{QStringLiteral("vocal"), false}});
        d.insert(QStringLiteral("stems"), QJsonObject{{QStringLiteral("vocal"), 1}});
    }
    return d;
}

// The valid starting point for the truncation, type and mutation tests. Without `completo` it
// holds just the keys that requerida() lists, so removing one of them must make decoding fail.
QJsonObject estado(bool completo)
{
    QJsonObject e{
        {QStringLiteral("version"), completo ? QStringLiteral("1.3.2") : QStringLiteral("1.2.7")},
        {QStringLiteral("decks"), QJsonArray{deck(1, completo), deck(2, completo)}},
        {QStringLiteral("crossfader"), 0.5},
        {QStringLiteral("master"), 1},
        {QStringLiteral("automix"), false},
    };
    if (completo) {
        e.insert(QStringLiteral("grabando"), false);
        e.insert(QStringLiteral("grabTiempo"), QStringLiteral("1:02:03"));
        e.insert(QStringLiteral("limitador"), true);
        e.insert(QStringLiteral("limitadorTexto"), QStringLiteral("-3 dB"));
        e.insert(QStringLiteral("t"), 1.75e12);
        e.insert(QStringLiteral("vuPico"), 0.9);
        e.insert(QStringLiteral("vuMaster"), 0.7);
    }
    return e;
}

// `entero` is kept apart from `numero` because JSON has a single number type: 1.5 is fine for
// crossfader but must be refused for master.
enum class Tipo { texto, booleano, numero, entero, lista, objeto };

// The type each key of the state must have, by the records' rule.
Tipo tipoDe(const QString& clave)
{
    static const QHash<QString, Tipo> tabla{
        {QStringLiteral("version"), Tipo::texto},      {QStringLiteral("decks"), Tipo::lista},
        {QStringLiteral("crossfader"), Tipo::numero},  {QStringLiteral("master"), Tipo::entero},
        {QStringLiteral("automix"), Tipo::booleano},   {QStringLiteral("grabando"), Tipo::booleano},
        {QStringLiteral("grabTiempo"), Tipo::texto},   {QStringLiteral("limitador"), Tipo::booleano},
        {QStringLiteral("limitadorTexto"), Tipo::texto}, {QStringLiteral("t"), Tipo::numero},
        {QStringLiteral("vuPico"), Tipo::numero},      {QStringLiteral("vuMaster"), Tipo::numero},
        {QStringLiteral("deck"), Tipo::entero},        {QStringLiteral("titulo"), Tipo::texto},
        {QStringLiteral("artista"), Tipo::texto},      {QStringLiteral("ruta"), Tipo::texto},
        {QStringLiteral("cargado"), Tipo::booleano},   {QStringLiteral("sonando"), Tipo::booleano},
        {QStringLiteral("audible"), Tipo::booleano},   {QStringLiteral("bpm"), Tipo::numero},
        {QStringLiteral("largo"), Tipo::numero},       {QStringLiteral("posicion"), Tipo::numero},
        {QStringLiteral("falta"), Tipo::numero},       {QStringLiteral("key"), Tipo::texto},
        {QStringLiteral("pfl"), Tipo::booleano},       {QStringLiteral("keylock"), Tipo::booleano},
        {QStringLiteral("loop"), Tipo::booleano},      {QStringLiteral("cues"), Tipo::lista},
        {QStringLiteral("efectos"), Tipo::lista},      {QStringLiteral("stemsMudos"), Tipo::objeto},
        {QStringLiteral("stems"), Tipo::objeto},
    };
    // The numeric mixer keys of deck() land here, as does a misspelt key, so a new non-numeric key
    // has to be added to the table.
    return tabla.value(clave, Tipo::numero);
}

bool requerida(const QString& clave)
{
    // A key in this set must be present and not null. Those outside it may be missing, yet once
    // present they still need the right type.
    static const QSet<QString> r{
        QStringLiteral("version"), QStringLiteral("decks"),   QStringLiteral("crossfader"), QStringLiteral("master"),
        QStringLiteral("automix"), QStringLiteral("deck"),    QStringLiteral("titulo"),     QStringLiteral("artista"),
        QStringLiteral("ruta"),    QStringLiteral("cargado"), QStringLiteral("sonando"),    QStringLiteral("audible"),
        QStringLiteral("bpm"),     QStringLiteral("largo"),   QStringLiteral("posicion"),   QStringLiteral("falta"),
    };
    return r.contains(clave);
}

// Whether `v` is acceptable for a key of type `t` (the replacement values below are never a valid
// list of decks, effects or cue flags unless empty).
bool encaja(Tipo t, const QJsonValue& v)
{
    switch (t) {
    case Tipo::texto:
        return v.isString();
    case Tipo::booleano:
        return v.isBool();
    case Tipo::numero:
        return v.isDouble();
    case Tipo::entero:
        // Three conditions, since a JSON number arrives as a double. 0 passes; 1.5 fails the
        // comparison with its truncated value; -1e300 has no fraction and passes that comparison,
        // but fails the magnitude limit that keeps the value within an int.
        return v.isDouble() && v.toDouble() == std::trunc(v.toDouble()) && std::abs(v.toDouble()) < 2e9;
    case Tipo::lista:
        // An empty list carries no element that could be wrong, so it fits decks, cues and efectos
        // alike. A state with no decks is therefore expected to decode.
        return v.isArray() && v.toArray().isEmpty();
    case Tipo::objeto:
        return v.isObject() && v.toObject().isEmpty();
    }
    return false;
}

const QList<QJsonValue>& reemplazos()
{
    // Undefined cannot be written in JSON and serves as the mark for removing the key. 0, 1.5 and
    // -1e300 are all numbers, but only 0 suits an integer key, which is what separates the two
    // numeric types.
    static const QList<QJsonValue> r{QJsonValue(QJsonValue::Null), QJsonValue(QJsonValue::Undefined),
                                     QJsonValue(true), QJsonValue(0), QJsonValue(1.5), QJsonValue(-1e300),
                                     QJsonValue(QStringLiteral("x")), QJsonValue(QJsonArray()),
                                     QJsonValue(QJsonObject())};
    return r;
}

} // namespace

// All tests feed their inputs through pasar(), which checks what must hold for whatever bytes come
// in; the tests add an expected outcome where one is known. The counter runs across the test
// functions and is read at the end.
class TstEstadoVDJCorpus : public QObject
{
    Q_OBJECT
    qint64 m_total = 0;

    // Every decoder on one input; the decoded results must hold their invariants.
    void pasar(const QByteArray& datos)
    {
        // Counted before any check, so an input that fails is included in the total.
        ++m_total;
        const auto e = EstadoVDJ::fromJson(datos);
        // A failed QCOMPARE or QVERIFY in this helper returns from the helper only. The long loops
        // therefore ask QTest::currentTestFailed() after calling it, to stop at the first bad
        // input.
        if (e) {
            // Decoding is a pure function, and the comparison copy is stable.
            QCOMPARE(EstadoVDJ::fromJson(datos), e);
            const EstadoVDJ s = e->sinVivo();
            // Removing the live values a second time must change nothing, otherwise two copies
            // made for comparison could differ without a real change.
            QCOMPARE(s.sinVivo(), s);
            for (const DeckVDJ& d : e->decks) {
                QVERIFY(!d.letra().isEmpty());
                Q_UNUSED(d.nombre());
            }
            // Q_UNUSED still evaluates its argument, so the version comparison runs on whatever
            // version text was decoded. The result is not judged, only that the call returns.
            Q_UNUSED(e->alcanza(QStringLiteral("1.3.0")));
        }
        // For text that is not JSON, or whose top level is an array, object() gives an empty
        // object. The reply reader thus gets an input in every case.
        const QJsonObject o = QJsonDocument::fromJson(datos).object();
        const RespuestaVDJ r = RespuestaVDJ::leer(o);
        // Reads as an implication: if the reply counts as ok, the JSON held the boolean true. A
        // value such as 1 or "true" must not be taken for success.
        QVERIFY(!r.ok || o.value(QStringLiteral("ok")) == QJsonValue(true));
        if (const auto d = DescubrimientoVDJ::leer(datos)) {
            // Port 0 and anything above 65535 must have been refused by the decoder, including a
            // port that came as text.
            QVERIFY(d->puerto >= 1 && d->puerto <= 65535);
            QVERIFY(!d->token.isEmpty());
            // Only printable ASCII, from space to tilde, may survive in a token. One with a line
            // break or an accented letter must not come out of the decoder.
            for (const QChar c : d->token)
                QVERIFY(c.unicode() >= 0x20 && c.unicode() <= 0x7e);
        }
        Q_UNUSED(leerVu(datos));
    }

private Q_SLOTS:
    void truncados()
    {
        for (const bool completo : {false, true}) {
            const QByteArray s = QJsonDocument(estado(completo)).toJson(QJsonDocument::Compact);
            // Shows that the whole text decodes, so the refusals below come from the cut and not
            // from a bad starting state.
            QVERIFY(EstadoVDJ::fromJson(s));
            // Starts with the empty input and stops one byte short of the full text. In compact
            // form the last byte is the closing brace, so each of these prefixes is incomplete
            // JSON.
            for (qsizetype n = 0; n < s.size(); ++n) {
                pasar(s.left(n));
                // A cut JSON text is never a state.
                QVERIFY(!EstadoVDJ::fromJson(s.left(n)));
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    // Each key of the state and of a deck replaced by a value of each JSON type (or removed): the
    // outcome follows the rule exactly.
    void tiposCambiados()
    {
        for (const bool completo : {false, true}) {
            const QJsonObject base = estado(completo);
            // Just the keys present in this variant are visited, so the optional ones get their
            // turn in the round with `completo` true.
            for (const QString& clave : base.keys()) {
                for (const QJsonValue& v : reemplazos()) {
                    QJsonObject o = base;
                    if (v.isUndefined())
                        o.remove(clave);
                    else
                        o.insert(clave, v);
                    const QByteArray datos = QJsonDocument(o).toJson(QJsonDocument::Compact);
                    pasar(datos);
                    const bool ausente = v.isUndefined() || v.isNull();
                    // Null counts as absent. Examples: grabando = null is accepted because it is
                    // optional, version = null is refused, crossfader = 1.5 is accepted and master
                    // = 1.5 is refused.
                    const bool esperado = ausente ? !requerida(clave) : encaja(tipoDe(clave), v);
                    if (EstadoVDJ::fromJson(datos).has_value() != esperado)
                        QFAIL(qPrintable(clave + QStringLiteral(" = ") + QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact))));
                }
            }
            // The second deck is altered and the first stays valid, so a decoder that looks at the
            // first deck alone would be caught. One bad deck must sink the whole state, not just
            // be dropped.
            const QJsonObject d0 = deck(2, completo);
            for (const QString& clave : d0.keys()) {
                for (const QJsonValue& v : reemplazos()) {
                    QJsonObject d = d0;
                    if (v.isUndefined())
                        d.remove(clave);
                    else
                        d.insert(clave, v);
                    QJsonObject o = base;
                    o.insert(QStringLiteral("decks"), QJsonArray{deck(1, completo), d});
                    const QByteArray datos = QJsonDocument(o).toJson(QJsonDocument::Compact);
                    pasar(datos);
                    const bool ausente = v.isUndefined() || v.isNull();
                    const bool esperado = ausente ? !requerida(clave) : encaja(tipoDe(clave), v);
                    if (EstadoVDJ::fromJson(datos).has_value() != esperado)
                        QFAIL(qPrintable(QStringLiteral("deck.") + clave));
                }
            }
        }
    }

    // Random edits of valid replies with a fixed seed, so a failure can be replayed.
    void mutaciones()
    {
        QRandomGenerator azar(20260301);
        // Compact and indented states, a command reply, a discovery file with its port as text,
        // and a meter reading: each decoder gets seeds close to its own format.
        const QList<QByteArray> semillas{
            QJsonDocument(estado(false)).toJson(QJsonDocument::Compact),
            QJsonDocument(estado(true)).toJson(QJsonDocument::Compact),
            QJsonDocument(estado(true)).toJson(QJsonDocument::Indented),
            R"({"ok":true,"deck":"2","error":"no permitido"})",
            R"({"port":"8123","token":"abc123"})",
            R"({"v":[0.1,0.2,0.3]})",
        };
        // Fragments chosen to upset a parser: unbalanced brackets and quotes, a number near the
        // top of the double range, one too long for 64 bits, an escaped NUL, half a surrogate pair
        // and bytes that are not UTF-8.
        const QList<QByteArray> piezas{"null", "true", "[", "]", "{", "}", "\"", ",", ":", "1e308", "-0",
                                       "\\u0000", "\\ud800", "9999999999999999999999", "\xff\xfe", "{\"decks\":"};
        for (int i = 0; i < 40000; ++i) {
            QByteArray s = semillas.at(azar.bounded(semillas.size()));
            const int cambios = 1 + azar.bounded(4);
            // One to four edits are stacked. The loop ends early when the text becomes empty, for
            // instance after a truncation at 0, because there is no position left to pick.
            for (int c = 0; c < cambios && !s.isEmpty(); ++c) {
                const int p = azar.bounded(static_cast<int>(s.size()));
                switch (azar.bounded(5)) {
                case 0:
                    s[p] = static_cast<char>(azar.bounded(256));
                    break;
                case 1:
                    s.insert(p, piezas.at(azar.bounded(piezas.size())));
                    break;
                case 2:
                    s.remove(p, 1 + azar.bounded(16));
                    break;
                case 3:
                    // Copies up to 64 bytes of the text to another place in it, which yields
                    // duplicate keys and repeated structure. mid() stops at the end of the text,
                    // so the length needs no check.
                    s.insert(p, s.mid(azar.bounded(static_cast<int>(s.size())), 1 + azar.bounded(64)));
                    break;
                default:
                    s.truncate(p);
                }
            }
            // The outcome of a random edit is unknown and some results are still valid, so only
            // the general checks of pasar() apply.
            pasar(s);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void hostiles()
    {
        // 100000 nested arrays: a decoder that recursed once per level with no limit would run out
        // of stack.
        const QByteArray hondo = QByteArray(100000, '[') + QByteArray(100000, ']');
        const QByteArray decksHondos = "{\"version\":\"1\",\"decks\":" + hondo + "}";
        // A 2 MiB version string in an object that lacks the other required keys, so the size has
        // to be coped with before the refusal.
        const QByteArray largo = "{\"version\":\"" + QByteArray(2 * 1024 * 1024, 'a') + "\"}";
        QJsonArray muchos;
        for (int i = 0; i < 5000; ++i)
            muchos.append(deck(i, true));
        QJsonObject conMuchos = estado(true);
        conMuchos.insert(QStringLiteral("decks"), muchos);
        const QByteArray muchosDecks = QJsonDocument(conMuchos).toJson(QJsonDocument::Compact);
        for (const QByteArray& s : {hondo, decksHondos, largo, QByteArray(4096, '\0'), QByteArray("\xef\xbb\xbf{}"),
                                    muchosDecks}) {
            pasar(s);
        }
        // A large but well-formed state still decodes.
        const auto e = EstadoVDJ::fromJson(muchosDecks);
        // Must come before the next line, which reads through the optional. The size check then
        // shows that no deck was dropped or capped.
        QVERIFY(e);
        QCOMPARE(e->decks.size(), 5000);
    }

    void cleanupTestCase()
    {
        qInfo("%lld inputs through the decoders", m_total);
        // mutaciones() alone contributes 40000 inputs when it runs to the end, so going above that
        // number shows that the other tests fed theirs too.
        QVERIFY(m_total > 40000);
    }
};

VRLN_TEST_MAIN(TstEstadoVDJCorpus)
#include "tst_estadovdj_corpus.moc"
