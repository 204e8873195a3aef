#include "gestorred.h"

#include "base/enfondo.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace {

// A guarded pointer: after the manager is deleted with its thread or the application, the next
// use in this thread makes a new one instead of touching a deleted one.
thread_local QPointer<QNetworkAccessManager> gestor;
// Whether the application object now alive has the closing routine below.
std::atomic_bool cierreAnotado{false};

// A reply deleted with its manager never says it finished, and whoever awaits it would wait for
// ever (its frame never freed): each one still going is ended first, so its waiter gets the failure
// and leaves.
// A waiter resumed by one abort may end other replies before the loop reaches them: each is
// looked at through a guarded pointer.
int terminarRespuestas(QNetworkAccessManager* manager)
{
    if (!manager)
        return 0;
    QList<QPointer<QNetworkReply>> respuestas;
    for (QNetworkReply* respuesta : manager->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly))
        respuestas.append(respuesta);
    int terminadas = 0;
    for (const QPointer<QNetworkReply>& respuesta : std::as_const(respuestas)) {
        if (respuesta && !respuesta->isFinished()) {
            respuesta->abort();
            ++terminadas;
        }
    }
    return terminadas;
}

// Runs on the main thread at the start of the application object's destructor, while it still
// exists. A manager runs its HTTP connections on a thread of its own, which keeps delivering socket
// events (a peer closing a kept-alive connection) for as long as the manager lives; as a child of the
// application it would outlive QCoreApplication::self, and an event delivered as that goes to null
// crashes. Deleting it here stops that thread first. The pool's threads end here too, so the
// managers of threads that used one go with them while the application is still there.
void cerrarGestores()
{
    cierreAnotado = false;
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->waitForDone();
    enFondo().waitForDone();
    terminarRespuestas(gestor.data());
    delete gestor.data();
}

// The routines are forgotten once run: one is added for each application that had a manager.
void anotarCierre()
{
    if (!cierreAnotado.exchange(true))
        qAddPostRoutine(cerrarGestores);
}

} // namespace

int terminarRespuestasEnCurso()
{
    return terminarRespuestas(gestor.data());
}

QNetworkAccessManager& gestorRed()
{
    if (gestor)
        return *gestor;
    QCoreApplication* aplicacion = QCoreApplication::instance();
    QThread* hilo = QThread::currentThread();
    if (aplicacion && hilo == aplicacion->thread()) {
        gestor = new QNetworkAccessManager(aplicacion);
    } else {
        gestor = new QNetworkAccessManager();
        // Emitted in the ending thread, where the manager lives; deleted as the thread finishes.
        QNetworkAccessManager* manager = gestor.data();
        QObject::connect(
            hilo, &QThread::finished, manager,
            [manager] {
                terminarRespuestas(manager);
                manager->deleteLater();
            },
            Qt::DirectConnection);
    }
    anotarCierre();
    return *gestor;
}
