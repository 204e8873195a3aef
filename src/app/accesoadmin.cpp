#include "accesoadmin.h"

#include <QCoreApplication>

AccesoAdmin& AccesoAdmin::shared()
{
    static auto* a = new AccesoAdmin(qApp);
    return *a;
}

void AccesoAdmin::setEsAdmin(bool v)
{
    if (v == m_esAdmin)
        return;
    m_esAdmin = v;
    Q_EMIT esAdminChanged();
}
