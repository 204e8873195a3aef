/*
 * Holds the staff flag and emits esAdminChanged() only when its value really changes.
 */
#include "accesoadmin.h"
#include "base/programa.h"

#include <QCoreApplication>

AccesoAdmin& AccesoAdmin::shared()
{
    return Programa::de<AccesoAdmin>();
}

void AccesoAdmin::setEsAdmin(bool v)
{
    if (v == m_esAdmin)
        return;
    m_esAdmin = v;
    Q_EMIT esAdminChanged();
}
