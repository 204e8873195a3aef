/*
 * Builds Swift-style text out of plain values, with no state kept between calls. The larger
 * writers rest on the small ones: json() walks a value recursively and hands texts to citado(),
 * fractions to doble() and pairs to diccionario(), while seccion() looks up a case name and adds
 * the value valorSeccion() writes. diccionario() and the text form of opcional() add no quotes, so
 * a caller passes through citado() whatever must appear quoted. dosDecimales(), redondear() and
 * prefijo() stand apart and only round or cut.
 */
#include "walkthroughs/textoswift.h"

#include "records/seccion.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <cmath>
#include <cstdio>

namespace textoSwift {

namespace {

// The cases in the order of Seccion::Caso.
const char* const kCasosSeccion[] = {"set",     "djPerfil",    "djPlaylist", "miPlaylist", "filtro", "carpeta",
                                     "admin",   "adminDJ",     "meGusta",    "areaDJs",    "miVirtualDJ",
                                     "explorar", "inicio",     "anuncios",   "karaoke",    "flyers", "crm",
                                     "clasificados", "buscar", "historial",  "peticiones", "descargas"};
// The enum's number is the index into the table, so a new case needs its name at the same
// position. This catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(kCasosSeccion) == Seccion::kCasos);

// Tries the payload types in turn and writes the one that `s` holds. An empty result means none
// matched, and seccion() then leaves out the parentheses. A held empty text still comes back as
// two quote marks, so it keeps them.
QString valorSeccion(const Seccion& s)
{
    if (const auto* texto = s.como<QString>())
        return citado(*texto);
    if (const auto* numero = s.como<qint64>())
        return QString::number(*numero);
    if (const auto* pantalla = s.como<PantallaAdmin>())
        return QStringLiteral("Vireluna.PantallaAdmin.") + textoPantallaAdmin(*pantalla);
    if (const auto* f = s.como<Filtro>()) {
        QList<std::pair<QString, QString>> pares;
        // The pairs go out in the container's own order, since diccionario() doesn't sort.
        for (auto it = f->campos.cbegin(); it != f->campos.cend(); ++it)
            pares.append({citado(it.key()), citado(it.value())});
        return QStringLiteral("Vireluna.Filtro(campos: ") + diccionario(pares) + QStringLiteral(", nombre: ")
               + citado(f->nombre) + u')';
    }
    if (const auto* c = s.como<CarpetaPool>())
        return QStringLiteral("Vireluna.CarpetaPool(id: ") + citado(c->id) + QStringLiteral(", nombre: ")
               + citado(c->nombre) + u')';
    return {};
}

} // namespace

// Only a text at the top level goes without quotes: "a" gives a, but an array holding it goes
// through json() and gives ["a"]. A JSON null isn't an absent value, so it comes out as <null>.
QString interpolado(const QJsonValue& valor)
{
    if (valor.isUndefined())
        return {};
    if (valor.isString())
        return valor.toString();
    return json(valor);
}

QString si(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

QString opcional(std::optional<bool> v)
{
    return v ? QStringLiteral("Optional(") + si(*v) + u')' : QStringLiteral("nil");
}

QString opcional(const std::optional<QString>& texto)
{
    return texto ? QStringLiteral("Optional(") + *texto + u')' : QStringLiteral("nil");
}

QString citado(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 2);
    r += u'"';
    // Works on UTF-16 units, which is enough because each escaped character is a single unit. The
    // two halves of an emoji fall to the default and pass unchanged, in order.
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'"': r += QStringLiteral("\\\""); break;
        case u'\\': r += QStringLiteral("\\\\"); break;
        case u'\n': r += QStringLiteral("\\n"); break;
        case u'\r': r += QStringLiteral("\\r"); break;
        case u'\t': r += QStringLiteral("\\t"); break;
        case 0: r += QStringLiteral("\\0"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                r += QStringLiteral("\\u{") + QString::number(c.unicode(), 16) + u'}';
            else
                r += c;
        }
    }
    r += u'"';
    return r;
}

QString lista(const QStringList& textos)
{
    QStringList partes;
    partes.reserve(textos.size());
    for (const QString& t : textos)
        partes << citado(t);
    return u'[' + partes.join(QStringLiteral(", ")) + u']';
}

QString diccionario(const QList<std::pair<QString, QString>>& pares)
{
    // The colon tells an empty dictionary from the empty list that lista() writes.
    if (pares.isEmpty())
        return QStringLiteral("[:]");
    QStringList partes;
    for (const auto& [clave, valor] : pares)
        partes << clave + QStringLiteral(": ") + valor;
    return u'[' + partes.join(QStringLiteral(", ")) + u']';
}

QString json(const QJsonValue& valor)
{
    switch (valor.type()) {
    case QJsonValue::Object: {
        const QJsonObject o = valor.toObject();
        QStringList claves = o.keys();
        claves.sort();
        QList<std::pair<QString, QString>> pares;
        for (const QString& k : claves)
            pares.append({citado(k), json(o.value(k))});
        return diccionario(pares);
    }
    case QJsonValue::Array: {
        QStringList partes;
        for (const QJsonValue& v : valor.toArray())
            partes << json(v);
        return u'[' + partes.join(QStringLiteral(", ")) + u']';
    }
    case QJsonValue::String:
        return citado(valor.toString());
    case QJsonValue::Double: {
        // The decoder gives whole numbers as integers and prints them without a decimal part.
        const double d = valor.toDouble();
        // The limit lies below 2^53, about 9.007e15, up to which a double holds whole numbers
        // exactly, so the cast loses nothing. 96.0 gives 96; 96.5, larger values and non-finite
        // ones go to doble().
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return doble(d);
    }
    case QJsonValue::Bool:
        // A decoded boolean is a number object, printed as one.
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nil");
}

QString seccion(const std::optional<Seccion>& s)
{
    if (!s)
        return QStringLiteral("nil");
    QString r = QStringLiteral("Optional(Vireluna.Seccion.")
                + QString::fromLatin1(kCasosSeccion[static_cast<int>(s->caso)]);
    const QString valor = valorSeccion(*s);
    if (!valor.isEmpty())
        r += u'(' + valor + u')';
    return r + u')';
}

QString doble(double v)
{
    if (std::isnan(v))
        return QStringLiteral("nan");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // The shortest digits, then Swift's layout: positional for exponents from -4 to 15 ("96.0",
    // "0.0001"), else "1e+16" / "1e-05".
    const QString e = QString::number(v, 'e', QLocale::FloatingPointShortest);
    // Takes the scientific form apart: 96 arrives as "9.6e+01", which leaves an exponent of 1 and,
    // without point and trailing zeros, the digits "96".
    const qsizetype enE = e.indexOf(u'e');
    const int exponente = e.mid(enE + 1).toInt();
    QString cifras = e.left(enE);
    const bool negativo = cifras.startsWith(u'-');
    if (negativo)
        cifras.remove(0, 1);
    cifras.remove(u'.');
    while (cifras.size() > 1 && cifras.endsWith(u'0'))
        cifras.chop(1);
    QString r;
    // 1.5e-7 has the digits "15" and gives "1.5e-07", its exponent padded to two places. A single
    // digit gets no point, as in "1e+16".
    if (exponente < -4 || exponente >= 16) {
        r = cifras.left(1);
        if (cifras.size() > 1)
            r += u'.' + cifras.mid(1);
        r += u'e' + QString(exponente < 0 ? u'-' : u'+')
             + QStringLiteral("%1").arg(std::abs(exponente), 2, 10, QLatin1Char('0'));
    } else if (exponente < 0) {
        // For 0.05 the exponent is -2, so one zero goes between the point and the digit 5.
        r = QStringLiteral("0.") + QString(-exponente - 1, u'0') + cifras;
    } else {
        // How many digits stand before the point. 1200 has the digits "12" and needs 4, so two
        // zeros fill it up to "1200.0"; 96.5 has "965" and needs 2.
        const qsizetype enteros = exponente + 1;
        if (cifras.size() <= enteros)
            r = cifras + QString(enteros - cifras.size(), u'0') + QStringLiteral(".0");
        else
            r = cifras.left(enteros) + u'.' + cifras.mid(enteros);
    }
    return negativo ? u'-' + r : r;
}

QString dosDecimales(double v)
{
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.2f", v);
    return QString::fromLatin1(texto);
}

qint64 redondear(double v)
{
    // The cast needs a finite value within the range of qint64.
    return static_cast<qint64>(std::round(v));
}

QString prefijo(const QString& texto, qsizetype n)
{
    if (n <= 0)
        return {};
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    qsizetype vistos = 0;
    // The finder starts at 0, so its first step reports the end of the first character and the
    // n-th step is the place to cut. A shorter text runs out of boundaries and is returned whole.
    while (limites.toNextBoundary() >= 0) {
        if (++vistos == n)
            return texto.left(limites.position());
    }
    return texto;
}

} // namespace textoSwift
