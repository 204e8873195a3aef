#pragma once

#include "admin/vistas/paginaadm.h"
#include "admin/vistas/tablaadm.h"

#include <QJsonObject>
#include <QList>

class QJsonValue;
class TarjetaAdm;

// The pool's intake of new music: tracks in the pool and already in R2, tracks without a genre,
// whether the sync runs, uploads by day, genre and store, and the log of the service's processes.
// Read only; it loads when shown and on "Actualizar".
class VistaAdmSubidas : public PaginaAdm
{
    Q_OBJECT
public:
    explicit VistaAdmSubidas(Admin& adm, QWidget* parent = nullptr);
    VistaAdmSubidas();

    const QList<TarjetaAdm*>& tarjetas() const { return m_tarjetas; }
    TablaAdm* tablaDias() const { return m_dias; }
    TablaAdm* tablaGeneros() const { return m_generos; }
    TablaAdm* tablaTiendas() const { return m_tiendas; }
    QLabel* tituloActividad() const { return m_tituloActividad; }
    TablaAdm* tablaActividad() const { return m_actividad; }

    // The share of the pool already in R2, "45%", truncated; empty without a total above 0, or
    // when the quotient is no whole number a 64-bit integer holds.
    static QString parteEnR2(const QJsonValue& total, const QJsonValue& enR2);
    // The process log's rows: when ("created_at" whenever the key is there, else "fecha"), what,
    // detail and count.
    static TablaAdm::Filas filasActividad(const QList<QJsonObject>& items);

private:
    void pintar() override;

    QList<TarjetaAdm*> m_tarjetas;
    TablaAdm* m_dias;
    TablaAdm* m_generos;
    TablaAdm* m_tiendas;
    QLabel* m_tituloActividad;
    TablaAdm* m_actividad;
};
