/*
 * Checks how the VRLNProducto code chooses an edition, and what that edition then decides: its
 * name, its start section and the sections it allows. The two data-driven tests build Edicion
 * values from literal objects, so the build's own edition does not affect them. The last two ask
 * Producto, Llavero and appSupport, whose answers depend on the edition of the running program.
 * When a test edition is defined, main replaces the embedded information before the application
 * and the test object exist, so that the tests see the replaced code.
 */
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/producto.h"
#include "app/servicio.h"
#include "support/entorno.h"

#include <QApplication>

#include <QJsonObject>
#include <QTest>

// QTest keeps the cells of a row as meta types, so a column of std::optional<Seccion> needs this
// declaration.
Q_DECLARE_METATYPE(std::optional<Seccion>)

#ifdef VRLN_EDICION_PRUEBA
#define VRLN_PRODUCTO_ESPERADO VRLN_EDICION_PRUEBA
#else
#define VRLN_PRODUCTO_ESPERADO VRLN_PRODUCTO_CONSTRUIDO
#endif

class TstProducto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The code is matched exactly. "Ostrial" and " ostrial" stay in actual as written, but count
    // as the full edition.
    void edicion_data()
    {
        QTest::addColumn<QJsonObject>("informacion");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<bool>("esOstrial");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("sin clave") << QJsonObject() << "vireluna" << false << "Vireluna";
        // A value that is not a string is treated like a missing key: actual becomes "vireluna",
        // not "3".
        QTest::newRow("numero") << QJsonObject{{QStringLiteral("VRLNProducto"), 3}} << "vireluna" << false << "Vireluna";
        QTest::newRow("ostrial") << QJsonObject{{QStringLiteral("VRLNProducto"), QStringLiteral("ostrial")}} << "ostrial"
                                 << true << "Sigmix";
        QTest::newRow("mayuscula") << QJsonObject{{QStringLiteral("VRLNProducto"), QStringLiteral("Ostrial")}}
                                   << "Ostrial" << false << "Vireluna";
        QTest::newRow("espacio") << QJsonObject{{QStringLiteral("VRLNProducto"), QStringLiteral(" ostrial")}}
                                 << " ostrial" << false << "Vireluna";
        // An unknown code is kept and not replaced by the default, so actual can be "prueba" while
        // nombre is "Vireluna".
        QTest::newRow("otro codigo") << QJsonObject{{QStringLiteral("VRLNProducto"), QStringLiteral("prueba")}}
                                     << "prueba" << false << "Vireluna";
    }
    void edicion()
    {
        QFETCH(QJsonObject, informacion);
        QFETCH(QString, actual);
        QFETCH(bool, esOstrial);
        QFETCH(QString, nombre);
        const Edicion e = Edicion::desde(informacion);
        QCOMPARE(e.actual, actual);
        QCOMPARE(e.esOstrial, esOstrial);
        QCOMPARE(e.nombre, nombre);
        QCOMPARE(e.inicio(), Seccion::de(esOstrial ? Seccion::Caso::miVirtualDJ : Seccion::Caso::inicio));
    }

    void permitida_data()
    {
        QTest::addColumn<std::optional<Seccion>>("seccion");
        QTest::addColumn<bool>("enOstrial");
        using C = Seccion::Caso;
        // Having no section is a case of its own: the full edition allows it and ostrial refuses
        // it.
        QTest::newRow("ninguna") << std::optional<Seccion>() << false;
        // A set is allowed whatever its text, the empty one included.
        QTest::newRow("set vacio") << std::optional<Seccion>(Seccion::set(QString())) << true;
        QTest::newRow("set cualquiera") << std::optional<Seccion>(Seccion::set(QStringLiteral("x-9"))) << true;
        QTest::newRow("miVirtualDJ") << std::optional<Seccion>(Seccion::de(C::miVirtualDJ)) << true;
        QTest::newRow("djPerfil") << std::optional<Seccion>(Seccion{C::djPerfil, QStringLiteral("dj")}) << false;
        QTest::newRow("djPlaylist") << std::optional<Seccion>(Seccion{C::djPlaylist, qint64(3)}) << false;
        QTest::newRow("adminDJ") << std::optional<Seccion>(Seccion{C::adminDJ, qint64(3)}) << false;
        // The row name carries the enum's number, so a failing "caso 4" has to be looked up in
        // Seccion::Caso. The list is written by hand: a new case gets no row until it is added
        // here.
        for (C c : {C::miPlaylist, C::filtro, C::carpeta, C::admin, C::meGusta, C::areaDJs, C::explorar, C::inicio,
                    C::anuncios, C::karaoke, C::flyers, C::crm, C::clasificados, C::buscar, C::historial,
                    C::peticiones, C::descargas})
            QTest::addRow("caso %d", int(c)) << std::optional<Seccion>(Seccion::de(c)) << false;
    }
    void permitida()
    {
        QFETCH(std::optional<Seccion>, seccion);
        QFETCH(bool, enOstrial);
        // An empty object gives the full edition. It must allow every row, which is why only
        // ostrial has a column of expected answers.
        const Edicion completa = Edicion::desde({});
        const Edicion ostrial = Edicion::desde({{QStringLiteral("VRLNProducto"), QStringLiteral("ostrial")}});
        QVERIFY(completa.permitida(seccion));
        QCOMPARE(ostrial.permitida(seccion), enOstrial);
    }

    void laDelProgramaEsLaIncrustada()
    {
        // The build embeds the default edition unless told otherwise.
        QCOMPARE(Producto::actual(), QStringLiteral(VRLN_PRODUCTO_ESPERADO));
        // This only ties the name to esOstrial(); lugaresDeLaEdicion ties esOstrial() to the
        // expected code.
        QCOMPARE(Producto::nombre(), Producto::esOstrial() ? QStringLiteral("Sigmix") : QStringLiteral("Vireluna"));
    }

    // Where each edition keeps its session and its files: its own keychain service and its own
    // folder, so the two editions never share them.
    void lugaresDeLaEdicion()
    {
        // Has to live until the end of the test, because the expected folder is built from its
        // path.
        const HogarTemporal hogar;
        const bool ostrial = QStringLiteral(VRLN_PRODUCTO_ESPERADO) == QStringLiteral("ostrial");
        QCOMPARE(Producto::esOstrial(), ostrial);
        QCOMPARE(Llavero::servicio(), ostrial ? QStringLiteral("com.vireluna.ostrial") : QStringLiteral("com.vireluna.app"));
        QCOMPARE(appSupport(), hogar.ruta() + QStringLiteral("/Library/Application Support/")
                                   + (ostrial ? QStringLiteral("Sigmix") : QStringLiteral("Vireluna")));
    }
};

int main(int argc, char* argv[])
{
    prueba::prepararProceso();
#ifdef VRLN_EDICION_PRUEBA
    informacion::sustituir({{QStringLiteral("VRLNProducto"), QStringLiteral(VRLN_EDICION_PRUEBA)}});
#endif
    QApplication app(argc, argv);
    TstProducto t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_producto.moc"
