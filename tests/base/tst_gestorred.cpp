#include "base/gestorred.h"
#include "base/programa.h"
#include "support/entorno.h"
#include "support/plazos.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {

// Run in a child process of the test: an application that fetches from a kept-alive local peer,
// makes a manager on a pool thread, leaves a request to a peer that never answers, and is then
// destroyed. Prints, for the main thread's manager and the pool thread's, whether the application
// still existed when the manager went, and whether the unanswered request said it was cut short
// (its waiter would otherwise wait for ever).
int cerrarAplicacion(int argc, char* argv[])
{
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    std::atomic<int> principal{-1};
    std::atomic<int> delPool{-1};
    std::atomic<int> cortada{-1};
    {
        // A peer that keeps the connection open after answering, as the test service does.
        QTcpServer servidor;
        if (!servidor.listen(QHostAddress::LocalHost))
            return 2;
        QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [&servidor] {
            QTcpSocket* s = servidor.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                s->readAll();
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\nok");
            });
        });
        QNetworkAccessManager& gestor = gestorRed();
        QObject::connect(&gestor, &QObject::destroyed,
                         [&principal] { principal = QCoreApplication::instance() != nullptr; });
        QNetworkReply* r = gestor.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(servidor.serverPort()))));
        QEventLoop espera;
        QObject::connect(r, &QNetworkReply::finished, &espera, &QEventLoop::quit);
        espera.exec();
        if (r->readAll() != "ok")
            return 3;
        r->deleteLater();

        // Waiting for the pool would end its threads: a semaphore tells when the manager exists, and
        // the idle thread is left to end when the application goes.
        QSemaphore hecho;
        QThreadPool::globalInstance()->start([&delPool, &hecho] {
            QObject::connect(&gestorRed(), &QObject::destroyed,
                             [&delPool] { delPool = QCoreApplication::instance() != nullptr; });
            hecho.release();
        });
        if (!hecho.tryAcquire(1, 5000))
            return 4;

        // A peer that takes the request and never answers; it lives as long as the application.
        auto* callado = new QTcpServer(app.get());
        if (!callado->listen(QHostAddress::LocalHost))
            return 5;
        QNetworkReply* sinRespuesta =
            gestor.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(callado->serverPort()))));
        QObject::connect(sinRespuesta, &QNetworkReply::finished, [sinRespuesta, &cortada] {
            cortada = sinRespuesta->error() == QNetworkReply::OperationCanceledError;
        });
        QEventLoop conectada;
        QObject::connect(callado, &QTcpServer::newConnection, &conectada, &QEventLoop::quit);
        QTimer::singleShot(5000, &conectada, &QEventLoop::quit);
        conectada.exec();
        if (!callado->hasPendingConnections())
            return 6;
    }
    app.reset();
    std::printf("principal:%d pool:%d cortada:%d\n", principal.load(), delPool.load(), cortada.load());
    return 0;
}

} // namespace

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
        QVERIFY(hilo->wait(prueba::kPlazoCuelgue));
        QVERIFY(mismo);
        QVERIFY(suyo);
        // Deleted as its thread finished.
        QTRY_VERIFY(delHilo.isNull());
        delete hilo;
        QCOMPARE(&gestorRed(), principal);
    }

    // A request still going when its thread ends is cut short, so whoever waits for it learns so.
    void cortadaConSuHilo()
    {
        QTcpServer callado;
        QVERIFY(callado.listen(QHostAddress::LocalHost));
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(callado.serverPort()));
        std::atomic<int> cortada{-1};
        QThread* hilo = QThread::create([&url, &cortada] {
            QNetworkReply* r = gestorRed().get(QNetworkRequest(url));
            QObject::connect(r, &QNetworkReply::finished, [r, &cortada] {
                cortada = r->error() == QNetworkReply::OperationCanceledError;
            });
        });
        hilo->start();
        QVERIFY(hilo->wait(prueba::kPlazoCuelgue));
        delete hilo;
        QCOMPARE(cortada.load(), 1);
    }

    // A request still unanswered when the program context ends is ended then, while what awaits it
    // still stands: its waiter learns at once that it was cut short. Later ones go out as usual.
    void terminadaConElPrograma()
    {
        QTcpServer callado;
        QVERIFY(callado.listen(QHostAddress::LocalHost));
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(callado.serverPort()));
        auto programa = std::make_unique<Programa>();
        QNetworkReply* r = gestorRed().get(QNetworkRequest(url));
        int cortada = -1;
        QObject::connect(r, &QNetworkReply::finished,
                         [r, &cortada] { cortada = r->error() == QNetworkReply::OperationCanceledError; });
        QTRY_VERIFY(callado.hasPendingConnections());
        QCOMPARE(cortada, -1);
        programa.reset();
        QCOMPARE(cortada, 1);
        r->deleteLater();
        QCOMPARE(terminarRespuestasEnCurso(), 0);

        QNetworkReply* otra = gestorRed().get(QNetworkRequest(url));
        QVERIFY(!otra->isFinished());
        QCOMPARE(terminarRespuestasEnCurso(), 1);
        QVERIFY(otra->isFinished());
        otra->deleteLater();
    }

    // The managers' HTTP threads deliver socket events while they live; one delivered as the
    // application object goes crashes. So each manager goes while the application still exists.
    void antesQueLaAplicacion()
    {
        QProcess hijo;
        hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--cerrar-aplicacion")});
        QVERIFY(hijo.waitForFinished(prueba::kPlazoCuelgue));
        QCOMPARE(hijo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hijo.exitCode(), 0);
        QCOMPARE(hijo.readAllStandardOutput().trimmed(), QByteArrayLiteral("principal:1 pool:1 cortada:1"));
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--cerrar-aplicacion") == 0)
        return cerrarAplicacion(argc, argv);
    prueba::prepararProceso();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vireluna"));
    QApplication::setApplicationName(QStringLiteral("Vireluna"));
    TstGestorRed prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_gestorred.moc"
