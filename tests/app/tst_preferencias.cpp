/*
 * Checks how typed preference keys read, store and announce their values on top of QSettings.
 * lecturas() puts a raw value straight into the settings, reads it back through the key's type and
 * compares the answers gathered in a Lectura. avisos() and clavesIndependientes() write through
 * Preferencias and count the signals. The tables hold variants and key names, so kTipos leads from
 * a name known at run time to the template call for its type. Each row gets a new HogarConNucleo.
 */
#include "app/preferencias.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

// Keys of every kind, with defaults that no row stores, so a default is told from a value read.
constexpr Clave<bool> kBooleano{"prueba.booleano", true};
constexpr Clave<int> kEntero{"prueba.entero", 7};
constexpr Clave<qint64> kLargo{"prueba.largo", 7};
constexpr Clave<double> kNumero{"prueba.numero", 1.5};
// Const and not constexpr from here on, because these defaults are Qt classes that cannot be
// compile-time constants.
const Clave<QString> kTexto{"prueba.texto", QStringLiteral("nada")};
const Clave<QStringList> kLista{"prueba.lista", {QStringLiteral("nada")}};
const Clave<QVariantMap> kMapa{"prueba.mapa", {{QStringLiteral("nada"), 0}}};
// The bystander: the signal tests use it to see that a change to kTexto stays with kTexto. It has
// no entry in kTipos because no reading row names it.
const Clave<QString> kOtra{"prueba.otra", QString()};

// What the store answers for a key: the readable stored value (invalid when none), the value in
// use and the default, as variants a table can hold.
struct Lectura
{
    QVariant guardado;
    QVariant valor;
    QVariant porDefecto;
    // True whenever something is stored, readable or not, so it can be true while guardado is
    // invalid.
    bool contiene = false;
};

template <class T>
Lectura leer(const Preferencias& p, const Clave<T>& clave)
{
    // An empty optional becomes an invalid variant, which keeps "nothing readable" apart from a
    // stored false or 0. For kBooleano, a stored false gives false for both guardado and valor;
    // with nothing stored, guardado is invalid and valor is the default, true.
    const std::optional<T> g = p.guardado(clave);
    return {g ? QVariant::fromValue(*g) : QVariant(), QVariant::fromValue(p.valor(clave)),
            QVariant::fromValue(clave.porDefecto), p.contiene(clave)};
}

struct Tipo
{
    const char* nombre;
    // A plain function pointer is enough: the lambdas below capture nothing, since the keys live
    // at namespace scope.
    Lectura (*leer)(const Preferencias&);
};

// One entry for each key that lecturas_data() uses. A row with a key that is missing here fails at
// the search in lecturas(). The names come from the keys themselves, so the two cannot drift
// apart.
const Tipo kTipos[] = {
    {kBooleano.nombre, [](const Preferencias& p) { return leer(p, kBooleano); }},
    {kEntero.nombre, [](const Preferencias& p) { return leer(p, kEntero); }},
    {kLargo.nombre, [](const Preferencias& p) { return leer(p, kLargo); }},
    {kNumero.nombre, [](const Preferencias& p) { return leer(p, kNumero); }},
    {kTexto.nombre, [](const Preferencias& p) { return leer(p, kTexto); }},
    {kLista.nombre, [](const Preferencias& p) { return leer(p, kLista); }},
    {kMapa.nombre, [](const Preferencias& p) { return leer(p, kMapa); }},
};

QString nombre(const char* n)
{
    return QString::fromLatin1(n);
}

} // namespace

class TstPreferencias : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;

private Q_SLOTS:
    void init() { m_hogar = std::make_unique<HogarConNucleo>(); }
    void cleanup() { m_hogar.reset(); }

    // What the settings file may hold: values of this program, values as they come back from disk
    // (numbers and Booleans as text, a one-element list as plain text), and values of another kind.
    void lecturas_data()
    {
        QTest::addColumn<QString>("clave");
        // Nothing: no value stored.
        QTest::addColumn<QVariant>("guardado");
        // Nothing: the stored value is not readable, the default stands.
        QTest::addColumn<QVariant>("leido");
        const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
        const QString b = nombre(kBooleano.nombre);
        const QString e = nombre(kEntero.nombre);
        const QString l = nombre(kLargo.nombre);
        const QString n = nombre(kNumero.nombre);
        const QString x = nombre(kTexto.nombre);
        const QString s = nombre(kLista.nombre);
        const QString m = nombre(kMapa.nombre);
        const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
        const QVariantMap mapa{{QStringLiteral("x"), QStringLiteral("y")}};

        QTest::newRow("nada guardado") << b << QVariant() << QVariant();
        QTest::newRow("booleano") << b << QVariant(false) << QVariant(false);
        QTest::newRow("booleano 'true'") << b << t("true") << QVariant(true);
        QTest::newRow("booleano '1'") << b << t("1") << QVariant(true);
        QTest::newRow("booleano 'false'") << b << t("false") << QVariant(false);
        QTest::newRow("booleano '0'") << b << t("0") << QVariant(false);
        QTest::newRow("booleano 0") << b << QVariant(0) << QVariant(false);
        // The number 2 and the text "si" are refused, although QVariant::toBool() would turn both
        // into true. Since the default is true as well, the difference shows in guardado, which
        // has to be invalid.
        QTest::newRow("booleano 2") << b << QVariant(2) << QVariant();
        QTest::newRow("booleano 'si'") << b << t("si") << QVariant();
        QTest::newRow("booleano de otro tipo") << b << QVariant(ab) << QVariant();

        QTest::newRow("entero") << e << QVariant(42) << QVariant(42);
        // Spaces around the digits are accepted.
        QTest::newRow("entero en texto") << e << t(" 42 ") << QVariant(42);
        // A floating-point value is accepted when it is whole, so 42.0 reads as 42; the 4.5 of the
        // next row is refused and not rounded.
        QTest::newRow("entero guardado como número") << e << QVariant(42.0) << QVariant(42);
        QTest::newRow("entero con decimales") << e << t("4.5") << QVariant();
        // 2 to the power of 40 is 1099511627776, above the int maximum of 2147483647. It has to be
        // refused, not cut to its low 32 bits, which would give 0. The same value is fine for the
        // qint64 key below.
        QTest::newRow("entero fuera de rango") << e << QVariant(qint64(1) << 40) << QVariant();
        QTest::newRow("entero no finito") << e << t("inf") << QVariant();
        QTest::newRow("entero de otro tipo") << e << QVariant(true) << QVariant();
        QTest::newRow("largo") << l << QVariant(qint64(1) << 40) << QVariant(qint64(1) << 40);
        // 1e300 is far beyond the qint64 maximum of about 9.2e18.
        QTest::newRow("largo fuera de rango") << l << QVariant(1e300) << QVariant();

        QTest::newRow("número en texto") << n << t("2.5") << QVariant(2.5);
        QTest::newRow("número entero") << n << QVariant(3) << QVariant(3.0);
        // Qt parses "nan" and "inf" as valid doubles, so a successful conversion is not enough and
        // the value has to be finite too.
        QTest::newRow("número nan") << n << t("nan") << QVariant();
        QTest::newRow("número infinito") << n << QVariant(std::numeric_limits<double>::infinity()) << QVariant();
        QTest::newRow("número que no lo es") << n << t("alto") << QVariant();

        QTest::newRow("texto") << x << t("hola") << t("hola");
        // A lone number reads as its text, but the list in the next row is not joined into one.
        QTest::newRow("texto de un número") << x << QVariant(5) << t("5");
        QTest::newRow("texto de otro tipo") << x << QVariant(ab) << QVariant();

        QTest::newRow("lista") << s << QVariant(ab) << QVariant(ab);
        QTest::newRow("lista de un solo texto") << s << t("a") << QVariant(QStringList{QStringLiteral("a")});
        QTest::newRow("lista de variantes") << s << QVariant(QVariantList{t("a"), t("b")}) << QVariant(ab);
        // One element that is not text makes the whole list unreadable: the 1 is neither dropped
        // nor turned into "1".
        QTest::newRow("lista con otra cosa") << s << QVariant(QVariantList{t("a"), QVariant(1)}) << QVariant();
        QTest::newRow("lista de otro tipo") << s << QVariant(5) << QVariant();

        QTest::newRow("mapa") << m << QVariant(mapa) << QVariant(mapa);
        QTest::newRow("mapa de otro tipo") << m << t("x") << QVariant();
    }
    void lecturas()
    {
        QFETCH(QString, clave);
        QFETCH(QVariant, guardado);
        QFETCH(QVariant, leido);
        // Written through QSettings and not through Preferencias, so that a row can store a value
        // of the wrong kind for its key. A row without a value leaves the key absent.
        if (guardado.isValid())
            QSettings().setValue(clave, guardado);
        const auto tipo = std::find_if(std::begin(kTipos), std::end(kTipos),
                                       [&](const Tipo& t) { return nombre(t.nombre) == clave; });
        QVERIFY(tipo != std::end(kTipos));
        const Lectura r = tipo->leer(m_hogar->nucleo.preferencias);
        QCOMPARE(r.guardado, leido);
        // With "4.5" stored under the int key, guardado is invalid, valor is the default 7, and
        // contiene is still true.
        QCOMPARE(r.valor, leido.isValid() ? leido : r.porDefecto);
        QCOMPARE(r.contiene, guardado.isValid());
        // Reading never writes back.
        QCOMPARE(QSettings().value(clave), guardado);
    }

    // Each key announces its own changes, once, after the new value is in place; writing the value
    // it already has stores it again without a word.
    void avisos_data()
    {
        // Nothing: no value stored before.
        QTest::addColumn<QVariant>("antes");
        // Nothing: the key is removed.
        QTest::addColumn<QVariant>("nuevo");
        QTest::addColumn<int>("avisos");
        const QVariant a(QStringLiteral("a"));
        const QVariant b(QStringLiteral("b"));
        QTest::newRow("primer valor") << QVariant() << a << 1;
        QTest::newRow("otro valor") << a << b << 1;
        QTest::newRow("el mismo valor") << a << a << 0;
        // The comparison is made on the value as the key reads it: the stored number 5 reads as
        // "5", so writing "5" is no change.
        QTest::newRow("el mismo, leído de un número") << QVariant(5) << QVariant(QStringLiteral("5")) << 0;
        // A list is unreadable for a text key, so it counts as no value and writing "a" is a
        // change.
        QTest::newRow("sobre uno ilegible") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}) << a << 1;
        QTest::newRow("quitar") << a << QVariant() << 1;
        QTest::newRow("quitar lo que no está") << QVariant() << QVariant() << 0;
    }
    void avisos()
    {
        QFETCH(QVariant, antes);
        QFETCH(QVariant, nuevo);
        QFETCH(int, avisos);
        Preferencias& p = m_hogar->nucleo.preferencias;
        const QString nombreTexto = nombre(kTexto.nombre);
        if (antes.isValid())
            QSettings().setValue(nombreTexto, antes);
        QSignalSpy propia(&p.cambios(kTexto), &CambioPreferencia::cambio);
        QSignalSpy otra(&p.cambios(kOtra), &CambioPreferencia::cambio);
        QSignalSpy cualquiera(&p, &Preferencias::cambiada);
        QList<std::optional<QString>> vistos;
        // Records what the key holds at the moment of the signal. In the row that goes from "a" to
        // "b" the list has to hold "b"; a signal sent before the store would leave "a" in it.
        connect(&p.cambios(kTexto), &CambioPreferencia::cambio, this, [&] { vistos << p.guardado(kTexto); });

        if (nuevo.isValid())
            p.fijar(kTexto, nuevo.toString());
        else
            p.quitar(kTexto);

        QCOMPARE(propia.count(), avisos);
        QCOMPARE(otra.count(), 0);
        QCOMPARE(cualquiera.count(), avisos);
        // Without a signal the spy is empty, and first() must not be called on an empty list.
        if (avisos > 0)
            QCOMPARE(cualquiera.first().first().toString(), nombreTexto);
        // Whoever follows the key reads the new value from inside the signal.
        const std::optional<QString> ahora = nuevo.isValid() ? std::optional<QString>(nuevo.toString()) : std::nullopt;
        // The expected list is the final value repeated as many times as there are signals: empty
        // for 0, and a single empty optional when a stored key is removed.
        QCOMPARE(vistos, (QList<std::optional<QString>>(avisos, ahora)));
        QCOMPARE(p.guardado(kTexto), ahora);
        // Removing a key deletes its entry from the settings; it does not leave an empty text
        // behind.
        QCOMPARE(QSettings().contains(nombreTexto), nuevo.isValid());
    }

    // Two changes to kOtra, a write and a removal, surround one write to kTexto. The counts have
    // to be 2 and 1, and the removal leaves "y" under kTexto while kOtra goes back to its empty
    // default.
    void clavesIndependientes()
    {
        Preferencias& p = m_hogar->nucleo.preferencias;
        QSignalSpy texto(&p.cambios(kTexto), &CambioPreferencia::cambio);
        QSignalSpy otra(&p.cambios(kOtra), &CambioPreferencia::cambio);
        p.fijar(kOtra, QStringLiteral("x"));
        p.fijar(kTexto, QStringLiteral("y"));
        p.quitar(kOtra);
        QCOMPARE(texto.count(), 1);
        QCOMPARE(otra.count(), 2);
        QCOMPARE(p.valor(kTexto), QStringLiteral("y"));
        QCOMPARE(p.valor(kOtra), QString());
    }
};

VRLN_TEST_MAIN(TstPreferencias)
#include "tst_preferencias.moc"
