/*
 * Checks the text of the log lines about the product edition, the navigation and today's usage
 * meter. The product and arrow tests pass plain values to the lineasEdicion functions and compare
 * the strings. The meter tests go further: they put an answer in the fake member service, refresh
 * a real Medidor over it, and print its counters with the time read from the bench's fake clock.
 * The fake service and the shared server turns outlast each test, so cleanup has to leave both at
 * rest.
 */
#include "app/producto.h"
#include "base/turnos.h"
#include "records/seccion.h"
#include "services/banco_miembro.h"
#include "services/medidor.h"
#include "support/direcciones.h"
#include "support/textos.h"
#include "walkthroughs/guionapp_edicion.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

using prueba::J;

// Lets an optional section be a column type for addColumn and QFETCH; it has to come before their
// first use and outside any namespace.
Q_DECLARE_METATYPE(std::optional<Seccion>)

namespace {
// The route of the meter's counters, the one pedidas() counts.
const QString kHoy = ServicioMiembroFalso::kBase + QStringLiteral("/vdj/hoy");

// Only the product code is given, so the name in the line must follow from it: "ostrial" gives
// "Sigmix".
Edicion edicion(const QString& codigo)
{
    return Edicion::desde(QJsonObject{{QStringLiteral("VRLNProducto"), codigo}});
}
} // namespace

// The lines of the phases over the edition and today's meter: the product line in both editions,
// the arrows, and the meter's line from the counters a real meter took from the fake service, on a
// stopped fake clock.
class TstGuionAppEdicion : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<MiembroEnServicio> m_e;

    // Cast to int because QCOMPARE wants both sides of the same type, and the expected count is an
    // int column.
    int pedidas() const { return static_cast<int>(m_servicio.recibidasEn(kHoy).size()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        m_e = std::make_unique<MiembroEnServicio>(m_servicio);
        // The meter is tried only with the account already read and its session open.
        QVERIFY(m_e->b.leida && m_e->b.cuenta.dentro());
    }
    void cleanup()
    {
        // medidorSinRespuesta ends with an answer still held; it is let go here so that its
        // request can finish.
        m_servicio.soltarRetenidas();
        // The turns are shared by the whole process. Waiting until all four are free keeps a
        // request of this test from taking one away from the next.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_e.reset();
    }

    void producto_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<std::optional<Seccion>>("seccion");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("completa, inicio")
            << "vireluna" << std::optional(Seccion::de(Seccion::Caso::inicio))
            << "producto vireluna \u00B7 nombre Vireluna \u00B7 abre en Optional(Vireluna.Seccion.inicio)";
        // The Ostrial edition keeps the program's module name.
        QTest::newRow("ostrial, miVirtualDJ")
            << "ostrial" << std::optional(Seccion::de(Seccion::Caso::miVirtualDJ))
            << "producto ostrial \u00B7 nombre Sigmix \u00B7 abre en Optional(Vireluna.Seccion.miVirtualDJ)";
        // An empty optional prints as nil, without the "Optional(...)" around it.
        QTest::newRow("sin sección") << "vireluna" << std::optional<Seccion>()
                                     << "producto vireluna \u00B7 nombre Vireluna \u00B7 abre en nil";
        // A section that carries a value prints it in quotes inside its own parentheses.
        QTest::newRow("con valor") << "vireluna" << std::optional(Seccion::set(QStringLiteral("S1")))
                                   << "producto vireluna \u00B7 nombre Vireluna \u00B7 abre en "
                                      "Optional(Vireluna.Seccion.set(\"S1\"))";
    }
    void producto()
    {
        QFETCH(QString, codigo);
        QFETCH(std::optional<Seccion>, seccion);
        QFETCH(QString, esperada);
        QCOMPARE(lineasEdicion::producto(edicion(codigo), seccion), esperada);
    }

    void flecha_data()
    {
        QTest::addColumn<QString>("pedida");
        QTest::addColumn<std::optional<Seccion>>("seccion");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("aceptada") << "Buscar" << std::optional(Seccion::de(Seccion::Caso::buscar))
                                  << "Buscar \u2192 Optional(Vireluna.Seccion.buscar)";
        // What the navigation kept, not what was asked.
        QTest::newRow("rechazada") << "Karaoke" << std::optional(Seccion::de(Seccion::Caso::miVirtualDJ))
                                   << "Karaoke \u2192 Optional(Vireluna.Seccion.miVirtualDJ)";
        QTest::newRow("ninguna") << "Inicio" << std::optional<Seccion>() << "Inicio \u2192 nil";
    }
    // The requested name is only the text left of the arrow; the right side comes from the section
    // alone, so the two may differ.
    void flecha()
    {
        QFETCH(QString, pedida);
        QFETCH(std::optional<Seccion>, seccion);
        QFETCH(QString, esperada);
        QCOMPARE(lineasEdicion::flecha(pedida, seccion), esperada);
    }

    // The line after one refresh of a real meter: its counters as the service sent them, the time
    // left read on the same stopped clock.
    void medidor_data()
    {
        QTest::addColumn<bool>("ostrial");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<int>("peticiones");
        QTest::addColumn<QString>("esperada");
        // The reset time is in seconds: 7500 is 2 hours (7200) and 300 seconds more, hence "2 h 5
        // min".
        QTest::newRow("completa")
            << false << J("{'sin_limite':12,'con_limite':8,'tope':10,'pase_usadas':3,'pase_tope':50,'reinicia_en':7500}")
            << 1
            << QStringLiteral("medidor listo true \u00B7 con límite 8 de 10 \u00B7 sin límite 12 \u00B7 pase 3 de 50"
                              " \u00B7 se reinicia en 2 h 5 min");
        // Keys missing from the answer count as 0, as the pass does here, and without a reset time
        // the line ends after "en ". The meter is ready all the same.
        QTest::newRow("sin hora de reinicio")
            << false << J("{'sin_limite':0,'con_limite':2,'tope':0}") << 1
            << QStringLiteral("medidor listo true \u00B7 con límite 2 de 0 \u00B7 sin límite 0 \u00B7 pase 0 de 0"
                              " \u00B7 se reinicia en ");
        // The Ostrial edition asks for nothing: the counters it already had, none.
        QTest::newRow("ostrial")
            << true << J("{'sin_limite':12,'con_limite':8,'tope':10,'reinicia_en':7500}") << 0
            << QStringLiteral("medidor listo false \u00B7 con límite 0 de 0 \u00B7 sin límite 0 \u00B7 pase 0 de 0"
                              " \u00B7 se reinicia en ");
    }
    void medidor()
    {
        QFETCH(bool, ostrial);
        QFETCH(QByteArray, respuesta);
        QFETCH(int, peticiones);
        QFETCH(QString, esperada);
        // Set before the refresh, since the service answers from it.
        m_e->miembro.hoy = QJsonDocument::fromJson(respuesta).object();
        Medidor m(m_e->b.cuenta, ostrial);
        m.refrescar();
        if (peticiones > 0) {
            QTRY_VERIFY(m.listo());
        } else {
            // This meter never becomes ready, so there is no state to wait for. The pause gives an
            // unwanted request time to arrive before the count is checked against 0.
            QTest::qWait(200);
        }
        // Exact on both sides: one refresh makes one request, not several.
        QCOMPARE(pedidas(), peticiones);
        // The clock stands still between the refresh and this reading, so the time left is the
        // full amount the service sent.
        QCOMPARE(lineasEdicion::medidor(m, m_e->reloj.ahora()), esperada);
    }

    // A refresh still waiting on the service: the line shows the moment's values, not ready.
    void medidorSinRespuesta()
    {
        m_e->miembro.hoy = QJsonDocument::fromJson(J("{'sin_limite':12,'tope':10}")).object();
        // Holds the answer back, which keeps the meter in the middle of its refresh.
        m_e->miembro.retenerHoy = true;
        Medidor m(m_e->b.cuenta, false);
        m.refrescar();
        // Waits until the request has reached the service; before that the line would only show a
        // meter that had not asked yet. The limit of 10 in the held answer must not appear.
        QTRY_COMPARE(pedidas(), 1);
        QCOMPARE(lineasEdicion::medidor(m, m_e->reloj.ahora()),
                 QStringLiteral("medidor listo false \u00B7 con límite 0 de 0 \u00B7 sin límite 0 \u00B7 pase 0 de 0"
                                " \u00B7 se reinicia en "));
    }
};

QTEST_MAIN(TstGuionAppEdicion)
#include "tst_guionapp_edicion.moc"
