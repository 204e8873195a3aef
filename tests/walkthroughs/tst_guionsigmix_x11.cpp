#include "companion/banco_modo.h"
#include "support/captura.h"
#include "support/servidor_x.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionsigmix.h"

#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// VirtualDJ's stand-in, on the 1920 × 1080 screen of the test's own X server.
const QRect kMarcoVDJ(100, 80, 1440, 870);
ServidorX* servidor = nullptr;

} // namespace

// The pinning phase on a real X server: the companion wide over VirtualDJ's stand-in (a process named
// as Wine names VirtualDJ's), read through the window system and the system's process table.
class TstGuionSigmixX11 : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoModo> m_b;
    std::unique_ptr<QMainWindow> m_ventana;
    std::unique_ptr<QProcess> m_vdj;

private Q_SLOTS:
    void initTestCase()
    {
        if (servidor->falta())
            QSKIP("Xvfb is not installed: the pinning phase on X11 needs its own X server");
        QVERIFY2(servidor->error().isEmpty(), qPrintable(servidor->error()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void init()
    {
        m_b = std::make_unique<BancoModo>();
        m_ventana = std::make_unique<QMainWindow>();
        m_ventana->setGeometry(60, 60, 1240, 800);
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        m_b->modo.fijarVentana(m_ventana->windowHandle());

        m_vdj = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(servidor->display()));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_vdj->setProcessEnvironment(entorno);
        m_vdj->start(QStringLiteral(VRLN_VDJ_FALSO),
                     {QString::number(kMarcoVDJ.x()), QString::number(kMarcoVDJ.y()),
                      QString::number(kMarcoVDJ.width()), QString::number(kMarcoVDJ.height())});
        QVERIFY(m_vdj->waitForStarted(prueba::kPlazoCuelgue));
        QTRY_VERIFY(m_vdj->canReadLine());
        QCOMPARE(m_vdj->readLine().trimmed().split(' ').value(0), QByteArray("lista"));
    }
    void cleanup()
    {
        if (m_vdj) {
            m_vdj->kill();
            m_vdj->waitForFinished(5000);
        }
        m_vdj.reset();
        m_ventana.reset();
        m_b.reset();
    }

    void pinSobreVirtualDJ()
    {
        QVERIFY(m_b->vdjCorre(true));
        m_b->modo.entrar();
        m_b->asentar();
        QTRY_VERIFY(m_b->modo.ancho());

        // The system's own process table: what the phase reads when no test stands in for it.
        plataforma::Procesos sistema;
        Guion guion;
        GuionSigmix sigmix(guion, m_b->modo, sistema);
        sigmix.correr(QStringLiteral("sigmix-pin"));
        const QStringList lineas = guion.lineas();
        QCOMPARE(lineas.size(), 4);
        // The stand-in, unless another program named like VirtualDJ started before it on this machine
        // (the phase names the first one).
        const qint64 otro = plataforma::Procesos::buscarPid(PuenteVDJ::bundle).value_or(m_vdj->processId());
        QCOMPARE(lineas.at(1), QStringLiteral("compañero true \u00B7 ancho true \u00B7 siempre encima true \u00B7 "
                                              "VirtualDJ según el sistema: proceso ")
                                   + QString::number(std::min<qint64>(m_vdj->processId(), otro)));
        QCOMPARE(lineas.at(2), QStringLiteral("ventana de VirtualDJ: 1440\u00D7870"));
        QVERIFY2(lineas.at(3).startsWith(QStringLiteral("t0: activa ")), qPrintable(lineas.at(3)));
        QVERIFY2(lineas.at(3).endsWith(QStringLiteral(
                     "VirtualDJ a la vista true \u00B7 ventana en pantalla true \u00B7 nivel 3")),
                 qPrintable(lineas.at(3)));

        // The window picture on X11: the companion over the stand-in, once the X server has given the
        // window the stand-in's width (the resize is asked for on entering, and comes back later).
        QTRY_COMPARE(m_ventana->width(), 1440);
        guion.fotoVentana(QStringLiteral("sigmix-set"));
        const QString linea = guion.lineas().constLast();
        QVERIFY2(linea.startsWith(QStringLiteral("foto sigmix-set: 1440\u00D7")), qPrintable(linea));
        const QImage foto(Guion::carpetaFotos() + QStringLiteral("/sigmix-set.png"));
        QCOMPARE(foto.width(), m_ventana->width());
        QVERIFY(prueba::guardarCaptura(QPixmap::fromImage(foto), QStringLiteral("guion_sigmix_set_x11.png")));

        for (int i = 0; i < GuionSigmix::kMuestras; ++i)
            m_b->reloj.avanzar(1s);
        QCOMPARE(guion.lineas().constLast(), QStringLiteral("fin"));
        QVERIFY(guion.lineas().contains(QRegularExpression(QStringLiteral("^t19: .* nivel 3$"))));
        m_b->modo.salir();
    }
};

VRLN_TEST_MAIN_X11(TstGuionSigmixX11, "1920x1080x24", servidor)

#include "tst_guionsigmix_x11.moc"
