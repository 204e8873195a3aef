/*
 * Checks the player's clock: how seconds turn into text, and when the clock object signals a
 * change. One table of inputs feeds both text functions, so each row shows where their results
 * agree and where they part. The signal test needs no player, since it sets the clock by hand and
 * counts what comes out.
 */
#include "player/tiempo.h"
#include "support/entorno.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

class TstTiempo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textos_data()
    {
        QTest::addColumn<double>("segundos");
        QTest::addColumn<QString>("mmss");
        QTest::addColumn<QString>("duracion");
        constexpr double inf = std::numeric_limits<double>::infinity();
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("cero") << 0.0 << "0:00" << "0:00";
        QTest::newRow("negativo") << -5.0 << "0:00" << "0:00";
        QTest::newRow("infinito") << inf << "0:00" << "0:00";
        QTest::newRow("nan") << nan << "0:00" << "0:00";
        QTest::newRow("medio segundo") << 0.5 << "0:00" << "0:00";
        QTest::newRow("59.9") << 59.9 << "0:59" << "0:59";
        QTest::newRow("61") << 61.0 << "1:01" << "1:01";
        QTest::newRow("600") << 600.0 << "10:00" << "10:00";
        QTest::newRow("3599.9") << 3599.9 << "59:59" << "59:59";
        // From one hour on the two texts differ: mmss keeps counting minutes while duracionTexto
        // carries them into hours. 3725 s is 62 * 60 + 5, so "62:05", and also 3600 + 2 * 60 + 5,
        // so "1:02:05".
        QTest::newRow("3600") << 3600.0 << "60:00" << "1:00:00";
        QTest::newRow("3725") << 3725.0 << "62:05" << "1:02:05";
        // Beyond 64 bits of seconds: the largest whole number that fits.
        QTest::newRow("enorme") << 1e300 << "153722867280912930:07" << "2562047788015215:30:07";
    }
    void textos()
    {
        QFETCH(double, segundos);
        QFETCH(QString, mmss);
        QFETCH(QString, duracion);
        // The leading :: is needed because QFETCH declares a local mmss that hides the function.
        QCOMPARE(::mmss(segundos), mmss);
        QCOMPARE(duracionTexto(segundos), duracion);
    }

    void publicaSoloCambios()
    {
        Tiempo t;
        QSignalSpy pos(&t, &Tiempo::posicionChanged);
        QSignalSpy dur(&t, &Tiempo::duracionChanged);
        // A new clock already stands at zero, so setting zero must signal nothing.
        t.setPosicion(0);
        t.setDuracion(0);
        QCOMPARE(pos.count(), 0);
        QCOMPARE(dur.count(), 0);
        t.setPosicion(1.5);
        t.setPosicion(1.5);
        t.setDuracion(200);
        QCOMPARE(pos.count(), 1);
        QCOMPARE(dur.count(), 1);
        QCOMPARE(t.posicion(), 1.5);
        QCOMPARE(t.duracion(), 200.0);
    }
};

VRLN_TEST_MAIN(TstTiempo)
#include "tst_tiempo.moc"
