#include "secretossistema.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QThread>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <chrono>
#include <functional>
#include <memory>

namespace plataforma {

namespace {

Q_LOGGING_CATEGORY(lcSecretos, "vrln.secretos")

struct Fin
{
    QKeychain::Error error = QKeychain::NoError;
    QString mensaje;
    QByteArray datos;
};

// The thread every job of the store runs on. A job runs where it starts, and the first one loads
// libsecret with GIO and opens the store's session (a key exchange): kept off the window's thread,
// the first frame never waits for that work, only for the answer. One for the process, because
// QtKeychain queues all its jobs in one executor that lives where the first job started. Stopped
// with the application object.
QThread* hiloSecretos = nullptr;
QObject* contextoSecretos = nullptr;

void pararHilo()
{
    if (!hiloSecretos)
        return;
    hiloSecretos->quit();
    hiloSecretos->wait();
    delete hiloSecretos;
    hiloSecretos = nullptr;
    contextoSecretos = nullptr;
}

QObject* contexto()
{
    if (!contextoSecretos) {
        hiloSecretos = new QThread();
        hiloSecretos->setObjectName(QStringLiteral("vrln-secretos"));
        contextoSecretos = new QObject();
        contextoSecretos->moveToThread(hiloSecretos);
        QObject::connect(hiloSecretos, &QThread::finished, contextoSecretos, &QObject::deleteLater);
        hiloSecretos->start();
        qAddPostRoutine(pararHilo);
    }
    return contextoSecretos;
}

// Makes the job with `hacer` on the store's thread, starts it there and waits for its end or the
// bound; nothing when the bound passed first. Both are decided on that thread, so only one counts.
// The job deletes itself once it has finished, also when nobody waits for it any more: the secret
// service still calls back into it after a bound has passed, so nobody else may delete it.
// A plain function, not a coroutine: its arguments are never kept in a coroutine's frame.
QFuture<std::optional<Fin>> ejecutar(const std::function<QKeychain::Job*()>& hacer, const QString& cuenta,
                                     std::chrono::milliseconds limite)
{
    auto promesa = std::make_shared<QPromise<std::optional<Fin>>>();
    QFuture<std::optional<Fin>> futuro = promesa->future();
    promesa->start();
    QMetaObject::invokeMethod(
        contexto(),
        [promesa, hacer, cuenta, limite] {
            const auto cumplir = [promesa](std::optional<Fin> fin) {
                if (promesa->future().isFinished())
                    return;
                promesa->addResult(std::move(fin));
                promesa->finish();
            };
            QTimer::singleShot(limite, contextoSecretos, [cumplir] { cumplir(std::nullopt); });
            QKeychain::Job* trabajo = hacer();
            trabajo->setKey(cuenta);
            trabajo->setInsecureFallback(false);
            trabajo->setAutoDelete(true);
            // Recorded inside the finished signal, before the job deletes itself.
            QObject::connect(trabajo, &QKeychain::Job::finished, trabajo, [cumplir](QKeychain::Job* j) {
                Fin f{j->error(), j->errorString(), {}};
                const auto* lectura = qobject_cast<QKeychain::ReadPasswordJob*>(j);
                if (lectura && f.error == QKeychain::NoError)
                    f.datos = lectura->binaryData();
                cumplir(std::move(f));
            });
            trabajo->start();
        },
        Qt::QueuedConnection);
    return futuro;
}

void avisar(const char* que, const QString& servicio, const std::optional<Fin>& fin)
{
    if (!fin)
        qCWarning(lcSecretos) << que << servicio << "gave no answer in time";
    else
        qCWarning(lcSecretos) << que << servicio << "failed:" << fin->error << fin->mensaje;
}

} // namespace

SecretosSistema::SecretosSistema(std::chrono::milliseconds limiteLectura, std::chrono::milliseconds limiteEscritura)
    : m_limiteLectura(limiteLectura), m_limiteEscritura(limiteEscritura)
{
}

QCoro::Task<Secretos::Lectura> SecretosSistema::leer(QString servicio, QString cuenta)
{
    // The jobs are driven by the event loop; without an application object there is none.
    if (!QCoreApplication::instance())
        co_return Lectura{};
    const QFuture<std::optional<Fin>> futuro =
        ejecutar([servicio] { return new QKeychain::ReadPasswordJob(servicio); }, cuenta, m_limiteLectura);
    const std::optional<Fin> fin = co_await futuro;
    // No item is the ordinary case of a first run, not worth a warning.
    if (fin && fin->error == QKeychain::EntryNotFound)
        co_return Lectura{Lectura::Estado::ausente, {}};
    if (!fin || fin->error != QKeychain::NoError) {
        avisar("Reading", servicio, fin);
        co_return Lectura{};
    }
    co_return Lectura{Lectura::Estado::hallada, fin->datos};
}

QCoro::Task<bool> SecretosSistema::guardar(QString servicio, QString cuenta, QByteArray datos)
{
    // One write that replaces the item in place: deleting first would lose the old data when the
    // write then fails.
    const QFuture<std::optional<Fin>> futuro = ejecutar(
        [servicio, datos] {
            auto* trabajo = new QKeychain::WritePasswordJob(servicio);
            trabajo->setBinaryData(datos);
            return trabajo;
        },
        cuenta, m_limiteEscritura);
    const std::optional<Fin> fin = co_await futuro;
    const bool bien = fin && fin->error == QKeychain::NoError;
    if (!bien)
        avisar("Writing", servicio, fin);
    co_return bien;
}

QCoro::Task<bool> SecretosSistema::borrar(QString servicio, QString cuenta)
{
    const QFuture<std::optional<Fin>> futuro =
        ejecutar([servicio] { return new QKeychain::DeletePasswordJob(servicio); }, cuenta, m_limiteEscritura);
    const std::optional<Fin> fin = co_await futuro;
    const bool bien = fin && (fin->error == QKeychain::NoError || fin->error == QKeychain::EntryNotFound);
    if (!bien)
        avisar("Deleting", servicio, fin);
    co_return bien;
}

} // namespace plataforma
