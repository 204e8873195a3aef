#pragma once

#include "app/cuenta.h"
#include "app/servicio.h"

#include <QObject>
#include <QString>

#include <chrono>

class AccesoAdmin;
class EstadoVecinos;

// The staff console's model. Only the service's answer to "soy" lets the console open: until it
// says yes for the member signed in now, nothing else is asked below "/app/admin/", the flag the
// window reads stays down and both badges read 0. While the account is staff it keeps the badges
// fresh and ticks once a minute for the screens that reload themselves.
class Admin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool esAdmin READ esAdmin NOTIFY esAdminChanged)
    Q_PROPERTY(qint64 pendientes READ pendientes NOTIFY pendientesChanged)
    Q_PROPERTY(qint64 impago READ impago NOTIFY impagoChanged)
    Q_PROPERTY(qint64 tic READ tic NOTIFY ticChanged)
public:
    static Admin& shared();
    // The only writer of `acceso` and of the staff badges of `estado`.
    Admin(Cuenta& cuenta, AccesoAdmin& acceso, EstadoVecinos& estado, QObject* parent = nullptr);

    bool esAdmin() const { return m_esAdmin; }
    // Member comments not attended yet, and subscribers whose payment failed or is late.
    qint64 pendientes() const { return m_pendientes; }
    qint64 impago() const { return m_impago; }
    // Minutes of polling so far.
    qint64 tic() const { return m_tic; }
    // The member filter the summary hands the member search, and the search writes back.
    const QString& filtro() const { return m_filtro; }
    void setFiltro(const QString& filtro);
    bool vigilando() const { return m_vigilando; }

    // Asks the service whether the member signed in now is staff. The answer to a question asked
    // before the last sign-in or sign-out is dropped.
    QCoro::Task<> comprobar();
    // Starts the badge poll, unless it runs already or the account is not staff.
    void vigilar();
    // POST "/app/admin/" + `ruta`. Nothing is sent while the account is not staff (403, nothing in
    // it); a reply to a request sent before the last sign-in or sign-out comes back as 401 with
    // nothing in it. A refusal of the service (401, 403) checks the access again.
    QCoro::Task<Cuenta::Resultado> pedir(QString ruta, Campos campos = {});
    // Both badges from a summary the screen loaded.
    void ponerInsignias(qint64 impago, qint64 pendientes);
    // The comments badge alone, from a load of the unattended comments.
    void ponerPendientes(qint64 pendientes);

    // Whether a reply to "soy" says yes: status 200 and "admin" the JSON true or exactly 1.
    static bool afirma(const Cuenta::Resultado& r);

    static constexpr std::chrono::seconds kMinuto{60};
    // The summary is asked for every this many ticks.
    static constexpr int kCadaResumen = 2;
    static QString camino(const QString& ruta) { return QStringLiteral("/app/admin/") + ruta; }

Q_SIGNALS:
    void esAdminChanged();
    void pendientesChanged();
    void impagoChanged();
    void ticChanged();

private:
    void setEsAdmin(bool v);
    void setPendientes(qint64 v);
    void setImpago(qint64 v);
    void alCambiarSesion();
    void parar();
    QCoro::Task<> bucle(quint64 vuelta);

    Cuenta& m_cuenta;
    AccesoAdmin& m_acceso;
    EstadoVecinos& m_estado;
    bool m_esAdmin = false;
    qint64 m_pendientes = 0;
    qint64 m_impago = 0;
    qint64 m_tic = 0;
    QString m_filtro;
    bool m_vigilando = false;
    // Moves at every sign-in and sign-out: what was asked before belongs to another member.
    quint64 m_sesion = 0;
    // Moves when the running poll must end.
    quint64 m_vuelta = 0;
    int m_comprobando = 0;
};
