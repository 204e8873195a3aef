#include "base/gestorred.h"
#include "support/entorno.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTest>
#include <QThread>

// One network manager per thread, made there and gone with it.
class TstGestorRed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unoPorHilo()
    {
        QNetworkAccessManager* principal = &gestorRed();
        QCOMPARE(&gestorRed(), principal);
        QCOMPARE(principal->thread(), QThread::currentThread());
        QCOMPARE(principal->parent(), QCoreApplication::instance());

        QPointer<QNetworkAccessManager> delHilo;
        bool mismo = false;
        bool suyo = false;
        QThread* hilo = QThread::create([&] {
            delHilo = &gestorRed();
            mismo = &gestorRed() == delHilo.data();
            suyo = delHilo->thread() == QThread::currentThread() && delHilo.data() != principal;
        });
        hilo->start();
        QVERIFY(hilo->wait(5000));
        QVERIFY(mismo);
        QVERIFY(suyo);
        // Deleted as its thread finished.
        QTRY_VERIFY(delHilo.isNull());
        delete hilo;
        QCOMPARE(&gestorRed(), principal);
    }
};

VRLN_TEST_MAIN(TstGestorRed)
#include "tst_gestorred.moc"
