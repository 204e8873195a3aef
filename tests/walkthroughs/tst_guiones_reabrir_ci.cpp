#include "support/corrida_guion.h"
#include "support/servicio_falso.h"
#include "support/servicio_playlists.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

QString volcado(const QStringList& lineas, const prueba::CorridaGuion& corrida)
{
    return lineas.join(u'\n') + QStringLiteral("\n---\n") + QString::fromUtf8(corrida.salida().right(4000));
}

// The one line that begins with `inicio`; empty when there is none, or more than one.
QString linea(const QStringList& lineas, const QString& inicio)
{
    QStringList halladas;
    for (const QString& l : lineas) {
        if (l.startsWith(inicio))
            halladas << l;
    }
    return halladas.size() == 1 ? halladas.constFirst() : QString();
}

} // namespace

// The reopen phase as CI runs it, in the Linux form of a Dock click: at each wait of the phase the
// test launches the program a second time (it finds the running one, asks it to reopen and leaves),
// then creates the marker the phase is waiting for.
class TstGuionesReabrirCI : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;

    QString api() const { return m_servicio.url(ServicioPlaylistsFalso::kBase).toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
    }

    void reabrir()
    {
        const QString fase = QStringLiteral("reabrir");
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        QVERIFY(corrida.empezar(fase, api()));
        for (int n = 1; n <= 3; ++n) {
            const QString esperando = QStringLiteral("esperando dock") + QString::number(n);
            const QStringList lineas = corrida.esperarLinea(esperando);
            QVERIFY2(lineas.contains(esperando), qPrintable(volcado(lineas, corrida)));
            QCOMPARE(corrida.lanzarOtraVez(fase, api()), 0);
            QFile marca(corrida.appSupport() + QStringLiteral("/dock") + QString::number(n));
            QVERIFY(marca.open(QIODevice::WriteOnly));
        }
        const QStringList lineas = corrida.esperarLinea(QStringLiteral("== fin fase reabrir"));
        const QString v = volcado(lineas, corrida);
        QVERIFY2(lineas.contains(QStringLiteral("== fin fase reabrir")), qPrintable(v));

        // The main window: in view at the start, hidden by the companion, back after each reopening,
        // minimised in between.
        QVERIFY2(linea(lineas, QStringLiteral("al abrir: ")).contains(QStringLiteral(" vis \u2190")), qPrintable(v));
        QVERIFY2(linea(lineas, QStringLiteral("escondida por el compañero: 0 a la vista [")).contains(QStringLiteral(" no \u2190")),
                 qPrintable(v));
        QVERIFY2(linea(lineas, QStringLiteral("Dock con la ventana escondida \u2192 ")).contains(QStringLiteral(" vis \u2190")),
                 qPrintable(v));
        QVERIFY2(linea(lineas, QStringLiteral("minimizada: 0 a la vista [")).contains(QStringLiteral(" no min \u2190")),
                 qPrintable(v));
        QVERIFY2(linea(lineas, QStringLiteral("Dock con la ventana minimizada \u2192 ")).contains(QStringLiteral(" vis \u2190")),
                 qPrintable(v));
        QVERIFY2(linea(lineas, QStringLiteral("Dock con la ventana a la vista \u2192 ")).contains(QStringLiteral(" vis \u2190")),
                 qPrintable(v));
        QVERIFY(corrida.terminar());
    }
};

QTEST_MAIN(TstGuionesReabrirCI)
#include "tst_guiones_reabrir_ci.moc"
