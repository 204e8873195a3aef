#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/estadovecinos.h"
#include "app/llavero.h"
#include "app/servicio.h"
#include "base/turnos.h"
#include "services/anuncios.h"
#include "services/instalar.h"
#include "services/mensajes.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_miembro.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

namespace {

// The core the member services build on, with a member signed in, and the services installed.
struct ProgramaServicios
{
    NucleoPrueba nucleo;
    SecretosMemoria secretos;
    bool conSesion = conToken(secretos);
    Cuenta& cuenta = nucleo.programa.crear<Cuenta>();
    Delegado& delegado = nucleo.programa.crear<Delegado>();
    bool instalado = instalar(nucleo.programa);

private:
    static bool conToken(SecretosMemoria& s)
    {
        s.poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        return true;
    }
    static bool instalar(Programa& p)
    {
        partes::serviciosMiembro::instalar(p);
        return true;
    }
};

} // namespace

// What the member services lend the rest of the program once installed: the sidebar's unread count,
// the window's message flag, the launch step, and the counters following each download.
class TstInstalarServicios : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<ServicioMiembroFalso> m_miembro;
    std::unique_ptr<ProgramaServicios> m_p;

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_miembro = std::make_unique<ServicioMiembroFalso>(m_servicio);
        m_p = std::make_unique<ProgramaServicios>();
        QVERIFY(QTest::qWaitFor([this] { return m_p->cuenta.leida(); }, prueba::kPlazoCuelgue));
        QVERIFY(m_p->cuenta.dentro());
        m_servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
    }
    void cleanup()
    {
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_p.reset();
        m_miembro.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // The sidebar's badge follows the unread count: loaded, then all read.
    void insigniaDeAnuncios()
    {
        m_miembro->anuncios = QJsonArray{ServicioMiembroFalso::anuncio(QStringLiteral("A"), QStringLiteral("a")),
                                         ServicioMiembroFalso::anuncio(QStringLiteral("B"), QStringLiteral("b"))};
        Anuncios& an = Programa::de<Anuncios>();
        QVERIFY(prueba::terminar(an.cargar()));
        QCOMPARE(m_p->nucleo.estado.anunciosNoLeidos(), 2);
        an.marcarTodos();
        QCOMPARE(m_p->nucleo.estado.anunciosNoLeidos(), 0);
    }

    // The launch step starts the polls; the window's flag follows the message shown.
    void mensajeEnLaVentana()
    {
        m_miembro->mensajes = {ServicioMiembroFalso::mensaje(QStringLiteral("m1"), QStringLiteral("Hola"))};
        QVERIFY(m_p->delegado.conectado(Delegado::Paso::mensajes));
        m_p->delegado.alTerminarArranque();
        QTRY_VERIFY(m_p->nucleo.estado.hayMensaje());
        Programa::de<Mensajes>().cerrar();
        QVERIFY(!m_p->nucleo.estado.hayMensaje());
    }

    // A track resolved for download refreshes today's counters; a resolution to play does not.
    void medidorTrasCadaBajada_data()
    {
        QTest::addColumn<QString>("bajar");
        QTest::addColumn<int>("pedidas");
        QTest::newRow("bajar") << "1" << 1;
        QTest::newRow("escuchar") << "0" << 0;
    }
    void medidorTrasCadaBajada()
    {
        QFETCH(QString, bajar);
        QFETCH(int, pedidas);
        const Cuenta::Consulta consulta{{QStringLiteral("id"), QStringLiteral("7")}, {QStringLiteral("bajar"), bajar}};
        QVERIFY(prueba::terminar(m_p->cuenta.get(QStringLiteral("/vdj/resolve"), consulta)));
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTest::qWait(50);
        QTRY_COMPARE(m_servicio.recibidasEn(ServicioMiembroFalso::kBase + QStringLiteral("/vdj/hoy")).size(), pedidas);
    }
};

VRLN_TEST_MAIN(TstInstalarServicios)
#include "tst_instalarservicios.moc"
