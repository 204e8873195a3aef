/*
 * Checks what can be learned from disk about two plugins: each table row describes a directory
 * tree, the test builds it, reads it back through PluginVDJ and compares the resulting FotoDisco
 * field by field. Qt Test calls a slot ending in _data once to fill the table, then runs init, the
 * slot of the same name and cleanup for each row, so rows share no HogarTemporal. A tree has to be
 * built before PluginVDJ::bases is called, because the folders it returns depend on what exists.
 * The property list reader is tested separately, from bytes and from a file.
 */
#include "app/claves.h"
#include "base/rutas.h"
#include "install/listapropiedades.h"
#include "install/pluginvdj.h"
#include "support/arbol_plugins.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"

#include <QTest>

#include <memory>

namespace {

// The compiler passes the length in bytes, not characters: "∅" alone takes three. Decoding as
// UTF-8 keeps such literals intact.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// "∅" stands for no version in the tables.
std::optional<QString> versionOpcional(const QString& v)
{
    // The right arm deduces std::optional<QString>, which gives the whole conditional its type.
    // "0" passes through as a real version, distinct from none.
    return v == "∅"_q ? std::nullopt : std::optional(v);
}

// The date a table names: a day after 2025-01-01, -1 for none, -2 for "could not be read".
std::optional<QDateTime> fechaOpcional(int d)
{
    if (d == -1)
        return std::nullopt;
    // Midnight UTC on the first day of year 1 is still a value, so a date that could not be read
    // stays distinct from having no date at all.
    if (d == -2)
        return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return arbolPlugins::dia(d);
}

} // namespace

// What the disk shows of the two plugins, on trees each case lays out in a temporary home.
class TstDiscoPluginVDJ : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;

private Q_SLOTS:
    // The assignment constructs the new home before dropping the old one. Only because cleanup has
    // already emptied the pointer do two homes never exist at once.
    void init() { m_hogar = std::make_unique<HogarTemporal>(); }
    // Qt Test runs this after a failed comparison too, so the home is destroyed then as well.
    void cleanup() { m_hogar.reset(); }

    // --- Property lists ------------------------------------------------------------------------------

    void listaPropiedades_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<bool>("legible");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QVariant>("valor");
        const QByteArray cabeza = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD "
                                  "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
        // The explicit return type forces a finished QByteArray, even where operator+ gives a lazy
        // builder expression that refers to temporaries.
        const auto lista = [&cabeza](const QByteArray& cuerpo) -> QByteArray { return cabeza + "<plist version=\"1.0\"><dict>" + cuerpo + "</dict></plist>"; };
        QTest::newRow("texto") << lista("<key>CFBundleShortVersionString</key><string>1.3.1</string>") << true
                               << "CFBundleShortVersionString"_q << QVariant("1.3.1"_q);
        QTest::newRow("fecha") << lista("<key>InstallDate</key><date>2025-03-04T05:06:07Z</date>") << true << "InstallDate"_q
                               << QVariant(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC));
        // A second key follows the integer, so the reader has to carry on correctly after a
        // number.
        QTest::newRow("número") << lista("<key>n</key><integer>-12</integer><key>s</key><string>x</string>") << true << "n"_q
                                << QVariant(qint64(-12));
        // The wanted key comes after an array holding a dictionary with its own key, so the reader
        // must return to the outer level before it gets there. The entity must also arrive
        // decoded, as "2 & 3".
        QTest::newRow("anidados") << lista("<key>a</key><array><dict><key>x</key><true/></dict><real>1.5</real></array>"
                                           "<key>b</key><false/><key>v</key><string>2 &amp; 3</string>")
                                  << true << "v"_q << QVariant("2 & 3"_q);
        // An empty dictionary is readable: the result is an empty map, not nullopt, and looking up
        // a missing key gives an invalid QVariant.
        QTest::newRow("vacía") << lista("") << true << "x"_q << QVariant();
        // Unreadable rows leave the key and value empty, because the test returns before using
        // them.
        QTest::newRow("binaria") << arbolPlugins::plistBinaria() << false << QString() << QVariant();
        // Well-formed XML is not enough: the value inside plist has to be a dictionary.
        QTest::newRow("sin diccionario") << cabeza + "<plist version=\"1.0\"><string>1.3</string></plist>" << false
                                         << QString() << QVariant();
        QTest::newRow("clave sin valor") << lista("<key>a</key>") << false << QString() << QVariant();
        QTest::newRow("valor sin clave") << lista("<string>1.3</string>") << false << QString() << QVariant();
        QTest::newRow("fecha rota") << lista("<key>d</key><date>ayer</date>") << false << QString() << QVariant();
        QTest::newRow("tipo desconocido") << lista("<key>d</key><color>rojo</color>") << false << QString() << QVariant();
        // Dropping ten bytes removes "</plist>" and the last two characters of "</dict>". A
        // complete pair has been read by then, yet the result must be nothing rather than a
        // partial map.
        QTest::newRow("cortada") << lista("<key>a</key><string>1.3</string>").chopped(10) << false << QString() << QVariant();
        QTest::newRow("algo detrás") << lista("") + "<dict/>" << false << QString() << QVariant();
        QByteArray honda = "<key>a</key>";
        // The 200 arrays are balanced, so only their depth can make the reader refuse them. The
        // exact limit is not fixed here.
        for (int i = 0; i < 200; ++i)
            honda += "<array>";
        for (int i = 0; i < 200; ++i)
            honda += "</array>";
        QTest::newRow("demasiado honda") << lista(honda) << false << QString() << QVariant();
        QTest::newRow("no es xml") << QByteArray("{\"a\": 1}") << false << QString() << QVariant();
    }
    void listaPropiedades()
    {
        QFETCH(QByteArray, datos);
        QFETCH(bool, legible);
        QFETCH(QString, clave);
        QFETCH(QVariant, valor);
        const std::optional<QVariantMap> lista = listaPropiedades::leer(datos);
        QCOMPARE(lista.has_value(), legible);
        // Past this point the optional holds a map. Unreadable rows have already been checked by
        // the comparison above.
        if (!lista)
            return;
        QCOMPARE(lista->value(clave), valor);
        // A file says the same, and a missing one says nothing.
        const QString ruta = m_hogar->en("lista.plist"_q);
        prueba::escribir(ruta, datos);
        QCOMPARE(listaPropiedades::leerArchivo(ruta), lista);
        QVERIFY(!listaPropiedades::leerArchivo(m_hogar->en("otra.plist"_q)));
    }

    // --- VirtualDJ's home folders ---------------------------------------------------------------------

    void bases_data()
    {
        // Letters such as S, D and P stand for home folders. They are turned into paths in the
        // test body, since no temporary home exists yet while the table is being filled.
        QTest::addColumn<QStringList>("arbol");
        QTest::addColumn<QString>("carpetaPrueba");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("ninguna") << QStringList() << QString() << QStringList();
        // With no settings in either folder, both count, S before D. The next row shows that
        // settings in just one of them exclude the other.
        QTest::newRow("las dos sin ajustes") << QStringList{"fuente S Plugins64 Fonarium"_q, "fuente D Plugins64 Fonarium"_q}
                                             << QString() << QStringList{"S"_q, "D"_q};
        QTest::newRow("solo Documents con ajustes")
            << QStringList{"fuente S Plugins64 Fonarium"_q, "ajustes D"_q} << QString() << QStringList{"D"_q};
        QTest::newRow("las dos con ajustes") << QStringList{"ajustes S"_q, "ajustes D"_q} << QString() << QStringList{"S"_q, "D"_q};
        QTest::newRow("solo Documents") << QStringList{"fuente D Plugins64 Fonarium"_q} << QString() << QStringList{"D"_q};
        // The test folder alone, whether it exists or not, without the preference for "settings.xml".
        QTest::newRow("carpeta de prueba") << QStringList{"ajustes D"_q} << "~/prueba-vdj"_q << QStringList{"P"_q};
        QTest::newRow("carpeta de prueba absoluta") << QStringList{"ajustes D"_q} << "ABS"_q << QStringList{"P"_q};
    }
    void bases()
    {
        QFETCH(QStringList, arbol);
        QFETCH(QString, carpetaPrueba);
        QFETCH(QStringList, esperadas);
        arbolPlugins::construir(arbol);
        // "ABS" is a placeholder for an absolute path, which is known only once the row's home
        // exists. The "~/prueba-vdj" row must lead to the same folder P.
        if (carpetaPrueba == "ABS"_q)
            carpetaPrueba = arbolPlugins::casa("P"_q);
        QStringList casas;
        for (const QString& e : esperadas)
            casas << arbolPlugins::casa(e);
        // The comparison of lists depends on order, so S before D is part of what is checked.
        QCOMPARE(PluginVDJ::bases(carpetaPrueba), casas);
    }

    // --- The booth plugin -----------------------------------------------------------------------------

    void leerDisco_data()
    {
        QTest::addColumn<QStringList>("arbol");
        QTest::addColumn<QString>("carpetaPrueba");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("fecha");
        QTest::addColumn<bool>("fuera");
        QTest::addColumn<bool>("arranque");
        QTest::addColumn<bool>("hay");
        // With no plugin found, arranque is still true: it turns false only when a plugin that
        // needs the auto-start bundle lacks it.
        QTest::newRow("nada") << QStringList() << QString() << "∅"_q << -1 << false << true << false;
        QTest::newRow("en Plugins64") << QStringList{"cabina D Plugins64 1.3.1 4"_q} << QString() << "1.3.1"_q << 4 << false
                                      << true << true;
        // Apple silicon's folder is not this machine's: only the own folders count while they hold one.
        QTest::newRow("MacArm más viejo y Plugins64")
            << QStringList{"cabina D PluginsMacArm 1.3.0 1"_q, "cabina D Plugins64 1.3.1 2"_q} << QString() << "1.3.1"_q << 2
            << false << true << true;
        // The 1.3.5 copy is newer, but is ignored because an own folder holds 1.3.1.
        QTest::newRow("MacArm más nuevo y Plugins64")
            << QStringList{"cabina D PluginsMacArm 1.3.5 1"_q, "cabina D Plugins64 1.3.1 2"_q} << QString() << "1.3.1"_q << 2
            << false << true << true;
        // With no copy in the own folders, the other folder's copy is reported after all, and
        // fueraDeSitio marks it.
        QTest::newRow("solo en MacArm") << QStringList{"cabina D PluginsMacArm 1.3.0 1"_q} << QString() << "1.3.0"_q << 1
                                        << true << true << true;
        // 1.10 is past 1.3.4: it needs its auto-start bundle.
        QTest::newRow("la más nueva de las propias")
            << QStringList{"cabina D PluginsMacIntel 1.2.9 5"_q, "cabina D PluginsMac 1.10 1"_q, "cabina D Plugins64 1.9 3"_q}
            << QString() << "1.10"_q << 1 << false << false << true;
        // Equal versions are decided by date: day 6 in D beats day 2 in S, although S comes first
        // among the home folders.
        QTest::newRow("misma versión: la más reciente")
            << QStringList{"ajustes S"_q, "ajustes D"_q, "cabina S Plugins64 1.3.1 2"_q, "cabina D PluginsMac 1.3.1 6"_q}
            << QString() << "1.3.1"_q << 6 << false << true << true;
        // A bundle whose version cannot be read counts as present with version "0", not as having
        // no version. The binary list below behaves the same.
        QTest::newRow("sin clave de versión") << QStringList{"cabina D Plugins64 -"_q} << QString() << "0"_q << -1 << false
                                              << true << true;
        QTest::newRow("lista binaria") << QStringList{"cabina D Plugins64 bin"_q} << QString() << "0"_q << -1 << false << true
                                       << true;
        // This row and the next bracket the auto-start requirement: 1.3.2 does without the bundle,
        // 1.3.4 needs it. Where it begins between them is not fixed here.
        QTest::newRow("1.3.2 sin arranque") << QStringList{"cabina D Plugins64 1.3.2"_q} << QString() << "1.3.2"_q << -1
                                            << false << true << true;
        QTest::newRow("1.3.4 sin arranque") << QStringList{"cabina D Plugins64 1.3.4"_q} << QString() << "1.3.4"_q << -1
                                            << false << false << true;
        QTest::newRow("1.3.4 con arranque") << QStringList{"cabina D Plugins64 1.3.4"_q, "arranque D"_q} << QString()
                                            << "1.3.4"_q << -1 << false << true << true;
        // The auto-start bundle may sit in a different home folder from the plugin: S satisfies
        // the 1.4 copy in D.
        QTest::newRow("arranque en la otra casa")
            << QStringList{"cabina D Plugins64 1.4"_q, "arranque S"_q} << QString() << "1.4"_q << -1 << false << true << true;
        // Only the home folder with VirtualDJ's settings is searched.
        QTest::newRow("la casa sin ajustes no cuenta")
            << QStringList{"ajustes D"_q, "cabina S Plugins64 1.3.1"_q} << QString() << "∅"_q << -1 << false << true << false;
        // The test folder replaces the others instead of joining them, so its 1.2.0 is reported
        // despite the newer 1.3.1 in D.
        QTest::newRow("carpeta de prueba")
            << QStringList{"ajustes D"_q, "cabina D Plugins64 1.3.1"_q, "cabina P Plugins64 1.2.0 3"_q} << "~/prueba-vdj"_q
            << "1.2.0"_q << 3 << false << true << true;
        QTest::newRow("carpeta de prueba vacía") << QStringList{"cabina D Plugins64 1.3.1"_q} << "~/no-existe"_q << "∅"_q
                                                 << -1 << false << true << false;
    }
    void leerDisco()
    {
        QFETCH(QStringList, arbol);
        QFETCH(QString, carpetaPrueba);
        QFETCH(QString, version);
        QFETCH(int, fecha);
        QFETCH(bool, fuera);
        QFETCH(bool, arranque);
        QFETCH(bool, hay);
        arbolPlugins::construir(arbol);
        const PluginVDJ::FotoDisco foto = PluginVDJ::leerDisco(PluginVDJ::bases(carpetaPrueba));
        QCOMPARE(foto.version, versionOpcional(version));
        // In this table -1 means the date is not checked, as in rows whose tree gives no day. The
        // engine plugin's test compares it strictly, and there -1 demands no date.
        if (fecha != -1)
            QCOMPARE(foto.fecha, fechaOpcional(fecha));
        QCOMPARE(foto.fueraDeSitio, fuera);
        QCOMPARE(foto.arranque, arranque);
        QCOMPARE(foto.hay, hay);
        // The engine plugin's reader sees none of it.
        QVERIFY(!PluginVDJ::leerDiscoZenobra(PluginVDJ::bases(carpetaPrueba)).hay);
    }

    // --- The engine plugin ----------------------------------------------------------------------------

    void leerDiscoZenobra_data()
    {
        QTest::addColumn<QStringList>("arbol");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("fecha");
        QTest::addColumn<bool>("fuera");
        QTest::addColumn<bool>("hay");
        QTest::newRow("nada") << QStringList() << "∅"_q << -1 << false << false;
        // The version comes only from the receipt, so sources alone give none. The date is the
        // latest among the sources, here day 5 over day 3.
        QTest::newRow("fuentes sin recibo") << QStringList{"fuente D Plugins64 Fonarium 3"_q, "fuente D Plugins64 Cinarium 5"_q}
                                            << "∅"_q << 5 << false << true;
        // A receipt without sources does not count as installed, and neither its version nor its
        // date is reported.
        QTest::newRow("recibo sin fuentes") << QStringList{"ajustes D"_q, "recibo 1.2.5 3"_q} << "∅"_q << -1 << false << false;
        // The receipt's date competes with those of the sources: day 7 beats day 3 here, while in
        // the next row day 3 beats the receipt's day 1.
        QTest::newRow("recibo más reciente") << QStringList{"fuente D Plugins64 Cinarium 3"_q, "recibo 1.2.5 7"_q} << "1.2.5"_q
                                             << 7 << false << true;
        QTest::newRow("recibo más viejo") << QStringList{"fuente D Plugins64 Fonarium 3"_q, "recibo 1.2.0 1"_q} << "1.2.0"_q
                                          << 3 << false << true;
        // An unreadable version stays absent here, unlike the booth plugin's "0", and the sources'
        // date still stands.
        QTest::newRow("recibo sin versión") << QStringList{"fuente D Plugins64 Fonarium 3"_q, "recibo - 1"_q} << "∅"_q << 3
                                            << false << true;
        QTest::newRow("recibo binario") << QStringList{"fuente D Plugins64 Fonarium 3"_q, "recibo bin"_q} << "∅"_q << 3 << false
                                        << true;
        QTest::newRow("la más reciente de las carpetas")
            << QStringList{"fuente D Plugins64 Fonarium 1"_q, "fuente D PluginsMac Cinarium 4"_q, "fuente D PluginsMacIntel Fonarium 2"_q}
            << "∅"_q << 4 << false << true;
        QTest::newRow("solo en MacArm") << QStringList{"fuente D PluginsMacArm Cinarium 2"_q, "recibo 1.2.5"_q} << "1.2.5"_q << 2
                                        << true << true;
        // Day 9 in the other folder is ignored once an own folder holds a source, so the date is
        // day 2.
        QTest::newRow("propia gana a MacArm")
            << QStringList{"fuente D PluginsMacArm Cinarium 9"_q, "fuente D Plugins64 Fonarium 2"_q} << "∅"_q << 2 << false
            << true;
        // The source is still found without its Info.plist, but its date becomes the year 1 marker
        // instead of nullopt.
        QTest::newRow("sin Info.plist") << QStringList{"fuente D Plugins64 Fonarium -"_q} << "∅"_q << -2 << false << true;
    }
    void leerDiscoZenobra()
    {
        QFETCH(QStringList, arbol);
        QFETCH(QString, version);
        QFETCH(int, fecha);
        QFETCH(bool, fuera);
        QFETCH(bool, hay);
        arbolPlugins::construir(arbol);
        const PluginVDJ::FotoDisco foto = PluginVDJ::leerDiscoZenobra(PluginVDJ::bases(QString()));
        QCOMPARE(foto.version, versionOpcional(version));
        QCOMPARE(foto.fecha, fechaOpcional(fecha));
        QCOMPARE(foto.fueraDeSitio, fuera);
        // The table has no column for this field because it must be true in every row, with or
        // without a plugin.
        QVERIFY(foto.arranque);
        QCOMPARE(foto.hay, hay);
    }

    void carpetas()
    {
        // Under Wine the plugin folders are an Intel machine's, whatever runs underneath.
        QVERIFY(!PluginVDJ::esArm);
        // The extra parentheses keep the commas of the braced list from being taken as separate
        // macro arguments.
        QCOMPARE(PluginVDJ::carpetasPropias(), (QStringList{"PluginsMacIntel"_q, "PluginsMac"_q, "Plugins64"_q}));
        QCOMPARE(PluginVDJ::carpetasPlugins(),
                 (QStringList{"PluginsMacArm"_q, "PluginsMacIntel"_q, "PluginsMac"_q, "Plugins64"_q}));
        QCOMPARE(PluginVDJ::reciboZenobra(), rutas::home() + "/Library/Receipts/com.travesk.vdj.youtube.plist"_q);
    }
};

// The class is declared in a source file, so the output of moc has to be included after its
// definition, at the end.
VRLN_TEST_MAIN(TstDiscoPluginVDJ)
#include "tst_discopluginvdj.moc"
