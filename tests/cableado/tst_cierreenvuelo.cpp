#include "support/corrida_guion.h"
#include "support/entorno.h"
#include "support/servicio_falso.h"
#include "support/servicio_playlists.h"

#include <QTest>

// The program quits with its requests to the service still unanswered: a service that takes every
// request and never answers. Each run is the test build of the program as a child of its own,
// ended by its process id as the system asks a program to quit; it must end on its own, at once and
// cleanly. Under the leak-checked build a coroutine left parked on a request (its frame never freed)
// makes the child's exit fail.
class TstCierreEnVuelo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void terminarConPeticionesEnVuelo_data()
    {
        QTest::addColumn<QString>("fase");
        // The plain launch: the window's loads, the profile, the likes, the meter, the DJs' follows.
        QTest::newRow("arranque") << QString();
        // A walkthrough phase waiting for its sync when the run is ended, as CI ends a phase.
        QTest::newRow("fase") << QStringLiteral("5");
    }
    void terminarConPeticionesEnVuelo()
    {
        QFETCH(QString, fase);
        ServicioFalso servicio;
        QVERIFY(servicio.escuchar());
        servicio.retenerTodas(true);

        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), servicio.url().toString());
        // No phase: the variable is left out.
        corrida.poner(QStringLiteral("VRLN_GUION"), fase);
        QVERIFY(corrida.empezar(fase, servicio.url(ServicioPlaylistsFalso::kBase).toString()));

        // The program's four turns on the service all taken by held requests: what it asks after
        // them waits in its own queue when it is told to quit.
        QTRY_VERIFY2_WITH_TIMEOUT(servicio.retenidas() >= 4, corrida.salida().constData(), prueba::kPlazoCuelgue);
        if (!fase.isEmpty()) {
            // The phase has begun, and is still waiting for the service when the run is ended.
            const QString inicio = QStringLiteral("== fase ") + fase + QStringLiteral(" \u00B7 red true \u00B7 dentro true");
            const QStringList lineas = corrida.esperarLinea(inicio, prueba::kPlazoCuelgue);
            QVERIFY2(lineas.contains(inicio), qPrintable(lineas.join(u'|') + u'\n' + QString::fromUtf8(corrida.salida())));
            QVERIFY(!lineas.contains(QStringLiteral("== fin fase ") + fase));
        }
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        QVERIFY2(corrida.codigoSalida() == 0, corrida.salida().constData());
    }
};

VRLN_TEST_MAIN(TstCierreEnVuelo)
#include "tst_cierreenvuelo.moc"
