/*
 * Converts keys written in several ways to Camelot codes and back, compares two codes, measures
 * the distance between two tempos and supplies the console's colours. camelot() reduces a text to
 * a note and looks it up in two tables, which formas() reads the other way round; relacionKey()
 * and formas() take codes apart with partesCamelot(). Only constant tables are kept between calls.
 * A key written as a note has to pass through camelot() before the functions that expect a code.
 */
#include "console/estilovdj.h"

#include <QHash>

#include <cmath>
#include <cstdio>

namespace EstiloVDJ {

namespace {

QColor rgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
}

// Blanks and tabs, not line breaks, as the keys VirtualDJ stores are trimmed.
bool esBlanco(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// A text made only of blanks lets the first loop reach the end, and the result is empty.
QString recortar(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && esBlanco(texto.at(inicio)))
        ++inicio;
    while (fin > inicio && esBlanco(texto.at(fin - 1)))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

// The standard integer reading: an optional sign, then at least one decimal digit, nothing else.
std::optional<int> entero(QStringView texto)
{
    qsizetype i = 0;
    bool negativo = false;
    if (!texto.isEmpty() && (texto.front() == u'+' || texto.front() == u'-')) {
        negativo = texto.front() == u'-';
        i = 1;
    }
    // Rejects an empty text and a lone sign, which would otherwise read as 0.
    if (i == texto.size())
        return std::nullopt;
    qint64 n = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // Compares with the ASCII digits, so digits of other scripts are refused.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Anything this large is out of every range asked here; stop before it overflows.
        n = std::min<qint64>(n * 10 + (c.unicode() - u'0'), 1'000'000);
    }
    return static_cast<int>(negativo ? -n : n);
}

// Note names per Camelot number (index 0 is number 1): the spelling the lookup uses first, then its
// other name where one exists.
struct Nota
{
    const char16_t* nombre;
    // Null when the note has no second name. Only formas() reads it.
    const char16_t* otro;
};
// Each row lies a fifth above the one before, and the same row in both tables holds relative keys:
// index 7 is A minor here and C major below, codes 8A and 8B. Reordering a row changes every code
// derived from it.
constexpr Nota kMenores[12] = {{u"Ab", u"G#"}, {u"Eb", u"D#"}, {u"Bb", u"A#"}, {u"F", u"E#"},
                               {u"C", u"B#"},  {u"G", nullptr}, {u"D", nullptr}, {u"A", nullptr},
                               {u"E", u"Fb"},  {u"B", u"Cb"},  {u"Gb", u"F#"}, {u"Db", u"C#"}};
constexpr Nota kMayores[12] = {{u"B", u"Cb"},  {u"Gb", u"F#"}, {u"Db", u"C#"}, {u"Ab", u"G#"},
                               {u"Eb", u"D#"}, {u"Bb", u"A#"}, {u"F", u"E#"},  {u"C", u"B#"},
                               {u"G", nullptr}, {u"D", nullptr}, {u"A", nullptr}, {u"E", u"Fb"}};

// Gives the Camelot number, or 0 when nothing matches. It looks at the first spelling alone, so
// the note must have gone through enarmonica().
int buscarNota(const Nota (&tabla)[12], const QString& nota)
{
    for (int i = 0; i < 12; ++i) {
        if (nota == QStringView(tabla[i].nombre))
            return i + 1;
    }
    return 0;
}

// Maps each second name in the note tables to the first one. A note not listed comes back
// unchanged.
QString enarmonica(const QString& nota)
{
    static const QHash<QString, QString> kTabla{
        {QStringLiteral("C#"), QStringLiteral("Db")}, {QStringLiteral("D#"), QStringLiteral("Eb")},
        {QStringLiteral("F#"), QStringLiteral("Gb")}, {QStringLiteral("G#"), QStringLiteral("Ab")},
        {QStringLiteral("A#"), QStringLiteral("Bb")}, {QStringLiteral("Cb"), QStringLiteral("B")},
        {QStringLiteral("Fb"), QStringLiteral("E")},  {QStringLiteral("E#"), QStringLiteral("F")},
        {QStringLiteral("B#"), QStringLiteral("C")},
    };
    return kTabla.value(nota, nota);
}

// Checks the shape and not the range: "13A" passes here, and partesCamelot() refuses it later.
bool esCodigo(const QString& t)
{
    // One or two digits and the mode letter, in either case.
    if (t.size() < 2 || t.size() > 3)
        return false;
    const QChar letra = t.back();
    if (letra != u'A' && letra != u'B' && letra != u'a' && letra != u'b')
        return false;
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (!t.at(i).isDigit())
            return false;
    }
    return true;
}

} // namespace

QColor fondoDeck()
{
    return rgb(0.075, 0.078, 0.09);
}

QColor fondoMixer()
{
    return rgb(0.06, 0.062, 0.072);
}

QColor pad()
{
    // Nearly transparent white, so the pad lightens whatever is painted beneath it.
    return rgb(1, 1, 1, 0.065);
}

QColor padEncima()
{
    return rgb(1, 1, 1, 0.12);
}

QColor rojo()
{
    return rgb(1.0, 0.27, 0.25);
}

QColor verde()
{
    return rgb(0.22, 0.86, 0.45);
}

const std::array<QColor, 8>& cues()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<QColor, 8> kCues{rgb(0.96, 0.26, 0.30), rgb(1.0, 0.56, 0.16), rgb(1.0, 0.84, 0.20),
                                            rgb(0.30, 0.87, 0.40), rgb(0.16, 0.84, 0.86), rgb(0.25, 0.52, 1.0),
                                            rgb(0.62, 0.40, 1.0),  rgb(1.0, 0.40, 0.78)};
    return kCues;
}

QColor color(int deck)
{
    return deck == 1 ? rgb(0.10, 0.78, 1.0) : rgb(1.0, 0.32, 0.52);
}

QString camelot(const QString& key)
{
    const QString t = recortar(key);
    if (esCodigo(t))
        return t.toUpper();
    // The mode has to be read before its suffix is removed. Whatever is not marked minor counts as
    // major, so a bare "A" is A major.
    const bool menor = t.endsWith(u'm') || t.toLower().endsWith(QStringLiteral("min"));
    QString nota = t;
    nota.remove(QStringLiteral("min"));
    nota.remove(QStringLiteral("maj"));
    if (nota.endsWith(u'm'))
        nota.chop(1);
    // The music signs become the plain characters of the tables: "B♭m" is cut to "B♭", turns into
    // "Bb", and is found third among the minor keys, giving "3A".
    nota.replace(QChar(0x266F), u'#');
    nota.replace(QChar(0x266D), u'b');
    // "C#m" arrives as "C#" and becomes "Db", the twelfth minor note, hence "12A".
    nota = enarmonica(nota);
    const int numero = buscarNota(menor ? kMenores : kMayores, nota);
    if (numero == 0)
        return t;
    return QString::number(numero) + (menor ? u'A' : u'B');
}

std::optional<PartesCamelot> partesCamelot(const QString& codigo)
{
    if (codigo.isEmpty())
        return std::nullopt;
    const QChar letra = codigo.back();
    if (letra != u'A' && letra != u'B')
        return std::nullopt;
    // A leading zero is accepted, so "08A" gives 8; a letter alone leaves no digits and gives
    // nothing.
    const auto n = entero(QStringView(codigo).chopped(1));
    if (!n || *n < 1 || *n > 12)
        return std::nullopt;
    return PartesCamelot{*n, letra};
}

std::optional<int> relacionKey(const QString& a, const QString& b)
{
    const auto pa = partesCamelot(a);
    const auto pb = partesCamelot(b);
    if (!pa || !pb)
        return std::nullopt;
    // With equal numbers, the same letter is the same key and the other letter its relative, as 8A
    // and 8B.
    if (pa->numero == pb->numero)
        return pa->letra == pb->letra ? 0 : 1;
    if (pa->letra != pb->letra)
        return std::nullopt;
    // n % 12 + 1 is the next number on the wheel, with 12 followed by 1. Testing it from both
    // sides makes the order of the two keys irrelevant: 12A and 1A are neighbours either way.
    const bool vecinos = pb->numero == pa->numero % 12 + 1 || pa->numero == pb->numero % 12 + 1;
    return vecinos ? std::optional<int>(1) : std::nullopt;
}

QStringList formas(const QString& codigo)
{
    // Capitals first, because partesCamelot() refuses a lower-case letter.
    const auto partes = partesCamelot(codigo.toUpper());
    if (!partes)
        return {};
    const QString numero = QString::number(partes->numero);
    char dos[8];
    std::snprintf(dos, sizeof dos, "%02d", partes->numero);
    QStringList r{numero + partes->letra, numero + partes->letra.toLower(),
                  QString::fromLatin1(dos) + partes->letra};
    const bool menor = partes->letra == u'A';
    // partesCamelot() guarantees 1 to 12, so the index stays within the table.
    const Nota& nota = (menor ? kMenores : kMayores)[partes->numero - 1];
    for (const char16_t* nombre : {nota.nombre, nota.otro}) {
        if (!nombre)
            continue;
        const QString n = QString::fromUtf16(nombre);
        // The accidental (never the note letter) written with the music signs.
        QString signos = n;
        // A two-character name is a letter and its accidental; a one-character name has nothing to
        // replace.
        if (signos.size() == 2)
            signos[1] = signos.at(1) == u'#' ? QChar(0x266F) : QChar(0x266D);
        if (menor)
            r << n + u'm' << n + QStringLiteral("min") << signos + u'm';
        else
            r << n << n + QStringLiteral("maj") << signos;
    }
    // Repeats do occur: 10 to 12 look the same with two digits, and a natural note has no
    // different form with music signs.
    r.removeDuplicates();
    return r;
}

std::optional<QColor> tonoDeKey(const QString& codigo)
{
    if (codigo.isEmpty())
        return std::nullopt;
    const auto n = entero(QStringView(codigo).chopped(1));
    if (!n || *n < 1 || *n > 12)
        return std::nullopt;
    const double brillo = codigo.endsWith(u'A') ? 0.86 : 0.98;
    // 8A gets hue 7/12, about 0.58. Number 12 stops at 11/12, since a hue of 1 would be the same
    // red as number 1.
    return QColor::fromHsvF(static_cast<float>((*n - 1) / 12.0), 0.62f, static_cast<float>(brillo));
}

double distBpm(double a, double b)
{
    double minimo = std::abs(b - a) / a;
    // Double and half tempo count as matches, each measured against its own target. For a
    // reference of 128, a candidate of 66 is 0.48 away directly but 2/64, about 0.03, from the
    // half, which is within tolBpm.
    for (const double d : {std::abs(b - 2 * a) / (2 * a), std::abs(b - a / 2) / (a / 2)}) {
        if (d < minimo)
            minimo = d;
    }
    return minimo;
}

} // namespace EstiloVDJ
