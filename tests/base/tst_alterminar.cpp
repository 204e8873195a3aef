#include "base/alterminar.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TstAlTerminar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A future already finished runs the work before the call returns; one still running runs it
    // from the event loop once it finishes, and only then; either way exactly once.
    void correUnaVez_data()
    {
        QTest::addColumn<bool>("terminadoAntes");
        QTest::newRow("ya terminado") << true;
        QTest::newRow("termina después") << false;
    }
    void correUnaVez()
    {
        QFETCH(bool, terminadoAntes);
        QPromise<int> promesa;
        promesa.start();
        const auto terminar = [&promesa] {
            promesa.addResult(7);
            promesa.finish();
        };
        if (terminadoAntes)
            terminar();
        QObject contexto;
        int veces = 0;
        int visto = 0;
        QFuture<int> futuro = promesa.future();
        alTerminar(futuro, &contexto, [&veces, &visto, futuro] {
            ++veces;
            visto = futuro.result();
        });
        QCOMPARE(veces, terminadoAntes ? 1 : 0);
        if (!terminadoAntes) {
            QCoreApplication::processEvents();
            QCOMPARE(veces, 0);
            terminar();
            QTRY_COMPARE(veces, 1);
        }
        QCOMPARE(visto, 7);
        QCoreApplication::processEvents();
        QCOMPARE(veces, 1);
        // The watcher goes once it has served.
        QTRY_VERIFY(contexto.findChildren<QFutureWatcherBase*>().isEmpty());
    }

    // The screen that asked is gone before the work ends: nothing runs.
    void sinContextoNoCorre()
    {
        QPromise<int> promesa;
        promesa.start();
        auto contexto = std::make_unique<QObject>();
        int veces = 0;
        alTerminar(promesa.future(), contexto.get(), [&veces] { ++veces; });
        contexto.reset();
        promesa.addResult(1);
        promesa.finish();
        QCoreApplication::processEvents();
        QTest::qWait(20);
        QCOMPARE(veces, 0);
    }
};

QTEST_GUILESS_MAIN(TstAlTerminar)
#include "tst_alterminar.moc"
