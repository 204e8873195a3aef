#include "esperas.h"

#include <QCoreApplication>
#include <QMetaObject>

void reanudarLuego(std::coroutine_handle<> mango, std::shared_ptr<const void> sosten)
{
    if (!QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [mango, sosten = std::move(sosten)] { mango.resume(); }, Qt::QueuedConnection);
}
