#pragma once

#include "app/servicio.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

class Admin;

// How every staff screen loads: loads may overlap (a tick during a refresh), and the newest one
// decides. An older reply never replaces a newer one, and the screen shows it is loading until the
// newest ends. A load that fails keeps what the screen showed and says why in one line.
class CargaAdm : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString fallo READ fallo NOTIFY falloChanged)
public:
    explicit CargaAdm(Admin& adm, QObject* parent = nullptr);

    bool cargando() const { return m_cargando; }
    // Why the newest finished load failed; empty after one that did not.
    const QString& fallo() const { return m_fallo; }

    // Loads `ruta` below the staff endpoints. The reply when it is the newest load's and the service
    // answered 2xx; nothing otherwise (an older load's, a failed one), and nothing once this object
    // is gone.
    QCoro::Task<std::optional<QJsonObject>> cargar(QString ruta, Campos campos = {});

    // The line a failed load shows, for the status it got.
    static QString textoFallo(int estado);

Q_SIGNALS:
    void cargandoChanged();
    void falloChanged();

private:
    void setCargando(bool v);
    void setFallo(const QString& v);

    Admin& m_adm;
    quint64 m_ultima = 0;
    bool m_cargando = false;
    QString m_fallo;
};
