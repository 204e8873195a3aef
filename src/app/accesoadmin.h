#pragma once

#include <QObject>

// Whether the service has confirmed that the signed-in account is staff. The staff console owns the
// check and sets this flag; the pieces of this library that show a staff entry only read it, so they
// need not link the console. False until the console says otherwise.
class AccesoAdmin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool esAdmin READ esAdmin WRITE setEsAdmin NOTIFY esAdminChanged)
public:
    static AccesoAdmin& shared();
    // A flag of its own; the program uses shared().
    explicit AccesoAdmin(QObject* parent = nullptr) : QObject(parent) {}

    bool esAdmin() const { return m_esAdmin; }
    void setEsAdmin(bool v);

Q_SIGNALS:
    void esAdminChanged();

private:
    bool m_esAdmin = false;
};
