#include "secretossistema.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QLoggingCategory>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <chrono>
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
using FinCompartido = std::shared_ptr<std::optional<Fin>>;

void preparar(QKeychain::Job& trabajo, const QString& cuenta)
{
    trabajo.setKey(cuenta);
    trabajo.setInsecureFallback(false);
    // The job deletes itself once it has finished, also when nobody waits for it any more: the
    // secret service still calls back into it after a bound has passed, so nobody else may delete it.
    trabajo.setAutoDelete(true);
}

// Records how the job ended, inside its finished signal, before the job deletes itself.
FinCompartido registrar(QKeychain::Job* trabajo)
{
    auto fin = std::make_shared<std::optional<Fin>>();
    QObject::connect(trabajo, &QKeychain::Job::finished, trabajo, [fin](QKeychain::Job* j) {
        Fin f{j->error(), j->errorString(), {}};
        const auto* lectura = qobject_cast<QKeychain::ReadPasswordJob*>(j);
        if (lectura && f.error == QKeychain::NoError)
            f.datos = lectura->binaryData();
        *fin = std::move(f);
    });
    return fin;
}

// Starts the job and waits for its end or the bound; nothing when the bound passed first.
QCoro::Task<std::optional<Fin>> ejecutar(QKeychain::Job* trabajo, std::chrono::milliseconds limite)
{
    const FinCompartido fin = registrar(trabajo);
    auto terminado = qCoro(trabajo, &QKeychain::Job::finished, limite);
    trabajo->start();
    co_await std::move(terminado);
    co_return *fin;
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

QCoro::Task<std::optional<QByteArray>> SecretosSistema::leer(QString servicio, QString cuenta)
{
    // The jobs are driven by the event loop; without an application object there is none.
    if (!QCoreApplication::instance())
        co_return std::nullopt;
    auto* trabajo = new QKeychain::ReadPasswordJob(servicio);
    preparar(*trabajo, cuenta);
    const auto fin = co_await ejecutar(trabajo, m_limiteLectura);
    if (!fin || fin->error != QKeychain::NoError) {
        // No item is the ordinary case of a first run, not worth a warning.
        if (!fin || fin->error != QKeychain::EntryNotFound)
            avisar("Reading", servicio, fin);
        co_return std::nullopt;
    }
    co_return fin->datos;
}

QCoro::Task<bool> SecretosSistema::guardar(QString servicio, QString cuenta, QByteArray datos)
{
    // One write that replaces the item in place: deleting first would lose the old data when the
    // write then fails.
    auto* trabajo = new QKeychain::WritePasswordJob(servicio);
    preparar(*trabajo, cuenta);
    trabajo->setBinaryData(datos);
    const auto fin = co_await ejecutar(trabajo, m_limiteEscritura);
    const bool bien = fin && fin->error == QKeychain::NoError;
    if (!bien)
        avisar("Writing", servicio, fin);
    co_return bien;
}

QCoro::Task<bool> SecretosSistema::borrar(QString servicio, QString cuenta)
{
    auto* trabajo = new QKeychain::DeletePasswordJob(servicio);
    preparar(*trabajo, cuenta);
    const auto fin = co_await ejecutar(trabajo, m_limiteEscritura);
    const bool bien = fin && (fin->error == QKeychain::NoError || fin->error == QKeychain::EntryNotFound);
    if (!bien)
        avisar("Deleting", servicio, fin);
    co_return bien;
}

} // namespace plataforma
