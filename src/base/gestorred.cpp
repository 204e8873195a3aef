#include "gestorred.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>

QNetworkAccessManager& gestorRed()
{
    // A guarded pointer: after the manager is deleted with its thread or the application, the next
    // use in this thread makes a new one instead of touching a deleted one.
    thread_local QPointer<QNetworkAccessManager> gestor;
    if (gestor)
        return *gestor;
    QCoreApplication* aplicacion = QCoreApplication::instance();
    QThread* hilo = QThread::currentThread();
    if (aplicacion && hilo == aplicacion->thread()) {
        gestor = new QNetworkAccessManager(aplicacion);
    } else {
        gestor = new QNetworkAccessManager();
        // Emitted in the ending thread, where the manager lives; deleted as the thread finishes.
        QObject::connect(hilo, &QThread::finished, gestor.data(), &QObject::deleteLater, Qt::DirectConnection);
    }
    return *gestor;
}
