/*
 * Turns the plugin's JSON replies and its discovery file into typed records, and orders the
 * version texts that gate features. A state is read from the outside in: `fromJson` parses the
 * bytes, `lista` walks the decks, and `leerDeck` hands nested lists and maps to `compuesto`, so a
 * deck that does not read empties the whole result. Each strict object gets its own `Lector`,
 * whose `ok()` is asked once after the last field, which spares the reads in between their own
 * checks. `RespuestaVDJ::leer` is the lenient exception and falls back to defaults. Nothing is
 * kept between calls.
 */
#include "estadovdj.h"

#include "base/json.h"
#include "records/tema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

using Lector = json::Lector;

// A half-filled effect is dropped at the end, not at the failing field; through `lista` that
// failure then reaches the deck and the state around it.
std::optional<FxVDJ> leerFx(const QJsonValue& v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    Lector l(o);
    FxVDJ fx;
    fx.nombre = l.texto(QLatin1String("nombre"));
    fx.activo = l.booleano(QLatin1String("activo"));
    fx.valor = l.numero(QLatin1String("valor"));
    if (!l.ok())
        return std::nullopt;
    return fx;
}

// Every element converted, or nothing at the first that does not convert.
template <typename T, typename C>
std::optional<QList<T>> lista(const QJsonValue& v, C convertir)
{
    // A missing key arrives as an undefined value, which is no array, so it fails like a wrong
    // type. An empty array passes and gives an empty list.
    if (!v.isArray())
        return std::nullopt;
    const QJsonArray a = v.toArray();
    QList<T> r;
    r.reserve(a.size());
    for (const QJsonValue& e : a) {
        auto x = convertir(e);
        if (!x)
            return std::nullopt;
        r.append(std::move(*x));
    }
    return r;
}

// The object counterpart of `lista`: keys are kept as they come, without a check against known
// stem names, and one value that does not convert drops the whole map.
template <typename T, typename C>
std::optional<QMap<QString, T>> mapa(const QJsonValue& v, C convertir)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    QMap<QString, T> r;
    for (auto it = o.begin(); it != o.end(); ++it) {
        auto x = convertir(it.value());
        if (!x)
            return std::nullopt;
        r.insert(it.key(), std::move(*x));
    }
    return r;
}

// The optional read by `leer` from `lector`'s object; a present value that does not read fails the
// whole object.
template <typename T, typename F>
std::optional<T> compuesto(Lector& lector, QLatin1String clave, F leer)
{
    return lector.opcional(clave, leer);
}

// From `deck` to `falta` the plain readers are used and the keys are required; from `key` on, an
// unreported field stays empty. Ranges are not checked here, so a mixer value is passed on as the
// plugin sent it.
std::optional<DeckVDJ> leerDeck(const QJsonValue& v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    Lector l(o);
    DeckVDJ d;
    d.deck = l.entero<int>(QLatin1String("deck"));
    d.titulo = l.texto(QLatin1String("titulo"));
    d.artista = l.texto(QLatin1String("artista"));
    d.ruta = l.texto(QLatin1String("ruta"));
    d.cargado = l.booleano(QLatin1String("cargado"));
    d.sonando = l.booleano(QLatin1String("sonando"));
    d.audible = l.booleano(QLatin1String("audible"));
    d.bpm = l.numero(QLatin1String("bpm"));
    d.largo = l.numero(QLatin1String("largo"));
    d.posicion = l.numero(QLatin1String("posicion"));
    d.falta = l.numero(QLatin1String("falta"));
    d.key = l.textoOpcional(QLatin1String("key"));
    d.volumen = l.numeroOpcional(QLatin1String("volumen"));
    d.gain = l.numeroOpcional(QLatin1String("gain"));
    d.agudos = l.numeroOpcional(QLatin1String("agudos"));
    d.medios = l.numeroOpcional(QLatin1String("medios"));
    d.bajos = l.numeroOpcional(QLatin1String("bajos"));
    d.filtro = l.numeroOpcional(QLatin1String("filtro"));
    d.pitch = l.numeroOpcional(QLatin1String("pitch"));
    d.pfl = l.booleanoOpcional(QLatin1String("pfl"));
    d.keylock = l.booleanoOpcional(QLatin1String("keylock"));
    d.loop = l.booleanoOpcional(QLatin1String("loop"));
    d.vu = l.numeroOpcional(QLatin1String("vu"));
    d.loopLargo = l.numeroOpcional(QLatin1String("loopLargo"));
    d.cues = compuesto<QList<bool>>(l, QLatin1String("cues"),
                                    [](const QJsonValue& x) { return lista<bool>(x, &Lector::comoBooleano); });
    d.efectos = compuesto<QList<FxVDJ>>(l, QLatin1String("efectos"),
                                        [](const QJsonValue& x) { return lista<FxVDJ>(x, &leerFx); });
    d.stemsMudos = compuesto<QMap<QString, bool>>(
        l, QLatin1String("stemsMudos"), [](const QJsonValue& x) { return mapa<bool>(x, &Lector::comoBooleano); });
    d.stems = compuesto<QMap<QString, double>>(
        l, QLatin1String("stems"), [](const QJsonValue& x) { return mapa<double>(x, &Lector::comoNumero); });
    d.pitchRango = l.numeroOpcional(QLatin1String("pitchRango"));
    d.pitchValor = l.numeroOpcional(QLatin1String("pitchValor"));
    if (!l.ok())
        return std::nullopt;
    return d;
}

// Only values that are reported become 0, so the comparison still sees which ones are.
void ceroSiHay(std::optional<double>& v)
{
    if (v)
        *v = 0;
}

// ASCII digits only. `QChar::isDigit` also accepts the digits of other scripts, whose code units
// would not order by value against these in `compararVersiones`.
bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString DeckVDJ::nombre() const
{
    // Without an artist the dash would be left hanging after the title.
    if (artista.isEmpty())
        return titulo;
    return titulo + QStringLiteral(" \u2013 ") + artista;
}

QString DeckVDJ::letra(int deck)
{
    if (deck == 1)
        return QStringLiteral("A");
    if (deck == 2)
        return QStringLiteral("B");
    return QString::number(deck);
}

// Works on a copy. `PuenteVDJ::poner` compares two such copies to decide whether `cambiado` goes
// out, so a new field that moves from poll to poll has to be flattened here too, or nearly each
// poll would count as a change.
EstadoVDJ EstadoVDJ::sinVivo() const
{
    EstadoVDJ e = *this;
    e.crossfader = 0;
    e.grabTiempo.reset();
    e.t.reset();
    e.vuPico.reset();
    e.vuMaster.reset();
    for (DeckVDJ& d : e.decks) {
        d.posicion = 0;
        d.falta = 0;
        // The meter loses even its presence, while the knobs below keep theirs: volumes of 0.3 and
        // 0.8 both become 0 and compare equal, but 0.3 against an unreported volume still differs.
        d.vu.reset();
        for (auto* v : {&d.volumen, &d.gain, &d.agudos, &d.medios, &d.bajos, &d.filtro, &d.pitch, &d.pitchValor})
            ceroSiHay(*v);
        if (d.stems) {
            // Only the levels are flattened. The stem names stay, so a stem that appears or goes
            // away still counts as a change.
            for (double& nivel : *d.stems)
                nivel = 0;
        }
    }
    return e;
}

bool EstadoVDJ::alcanza(const QString& puerta) const
{
    return versionAlcanza(version, puerta);
}

std::optional<EstadoVDJ> EstadoVDJ::fromJson(const QByteArray& datos)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(datos, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return fromJson(doc.object());
}

std::optional<EstadoVDJ> EstadoVDJ::fromJson(const QJsonObject& o)
{
    Lector l(o);
    EstadoVDJ e;
    e.version = l.texto(QLatin1String("version"));
    // Read outside `l`, so a failure returns directly. An empty list passes here; the minimum of
    // two decks is asked by `PuenteVDJ::leer`.
    const QJsonValue decks = o.value(QLatin1String("decks"));
    // The `::` is needed because the variable being declared already hides the template's name
    // inside its own initialiser.
    if (auto lista = ::lista<DeckVDJ>(decks, &leerDeck))
        e.decks = std::move(*lista);
    else
        return std::nullopt;
    e.crossfader = l.numero(QLatin1String("crossfader"));
    e.master = l.entero<int>(QLatin1String("master"));
    e.automix = l.booleano(QLatin1String("automix"));
    e.grabando = l.booleanoOpcional(QLatin1String("grabando"));
    e.grabTiempo = l.textoOpcional(QLatin1String("grabTiempo"));
    e.limitador = l.booleanoOpcional(QLatin1String("limitador"));
    e.limitadorTexto = l.textoOpcional(QLatin1String("limitadorTexto"));
    e.t = l.numeroOpcional(QLatin1String("t"));
    e.vuPico = l.numeroOpcional(QLatin1String("vuPico"));
    e.vuMaster = l.numeroOpcional(QLatin1String("vuMaster"));
    if (!l.ok())
        return std::nullopt;
    return e;
}

// Each text has its own index, since runs of equal value can differ in length: "1.02" and "1.2"
// compare equal. For "1.10.0" against "1.9.0" the first run and the dot match, then "10" has two
// digits against one and the result is 1.
int compararVersiones(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (esDigito(a.at(i)) && esDigito(b.at(j))) {
            // Whole runs of digits compare by value: leading zeros dropped, then the longer run is
            // the larger number, then digit by digit.
            qsizetype fa = i;
            while (fa < a.size() && esDigito(a.at(fa)))
                ++fa;
            qsizetype fb = j;
            while (fb < b.size() && esDigito(b.at(fb)))
                ++fb;
            qsizetype ia = i;
            // Stops one short of the end so that a run of zeros keeps its last digit: "0" and
            // "000" both come down to a single 0.
            while (ia < fa - 1 && a.at(ia) == u'0')
                ++ia;
            qsizetype ib = j;
            while (ib < fb - 1 && b.at(ib) == u'0')
                ++ib;
            // Comparing lengths instead of converting to a number means that no run is too long to
            // compare.
            if (fa - ia != fb - ib)
                return fa - ia < fb - ib ? -1 : 1;
            for (; ia < fa; ++ia, ++ib) {
                if (a.at(ia) != b.at(ib))
                    return a.at(ia) < b.at(ib) ? -1 : 1;
            }
            i = fa;
            j = fb;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    // All equal until one text ran out: the longer one is larger. So "1.3" orders before "1.3.0"
    // and does not reach that gate.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool versionAlcanza(const QString& version, const QString& puerta)
{
    // Without this an empty version would reach an empty gate, as two empty texts compare equal.
    if (version.isEmpty())
        return false;
    return compararVersiones(version, puerta) >= 0;
}

RespuestaVDJ RespuestaVDJ::leer(const QJsonObject& o)
{
    RespuestaVDJ r;
    r.ok = json::booleano(o, QLatin1String("ok")).value_or(false);
    // The bounds are checked before the cast, so a number too large for an `int` leaves the deck
    // at 0 instead of turning into some other deck.
    if (const auto deck = entero(o.value(QLatin1String("deck")));
        deck && *deck >= std::numeric_limits<int>::min() && *deck <= std::numeric_limits<int>::max())
        r.deck = static_cast<int>(*deck);
    if (const auto error = json::texto(o, QLatin1String("error")))
        r.error = *error;
    return r;
}

std::optional<DescubrimientoVDJ> DescubrimientoVDJ::leer(const QByteArray& datos)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(datos, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const auto puerto = entero(o.value(QLatin1String("port")));
    // A number that is no TCP port would leave the bridge stuck on an address it can never build.
    if (!puerto || *puerto < 1 || *puerto > 65535)
        return std::nullopt;
    // A missing or mistyped token becomes empty and is turned down with the empty ones.
    const QString t = json::texto(o, QLatin1String("token")).value_or(QString());
    if (t.isEmpty())
        return std::nullopt;
    // The token travels as a header value: printable ASCII only, so a hostile file cannot add
    // headers or lines to the request.
    for (const QChar c : t) {
        // Within this range the `toLatin1` in `PuenteVDJ::pedir` also loses nothing.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return std::nullopt;
    }
    return DescubrimientoVDJ{static_cast<int>(*puerto), t};
}

// All or nothing: one element that is no number drops the reading. The length of the list is not
// checked here.
std::optional<QList<double>> leerVu(const QByteArray& datos)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(datos, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue v = doc.object().value(QLatin1String("v"));
    return lista<double>(v, &Lector::comoNumero);
}
