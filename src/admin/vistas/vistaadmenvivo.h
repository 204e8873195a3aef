#pragma once

#include "admin/vistas/paginaadm.h"

#include <QJsonObject>
#include <QList>

class Navegacion;
class QJsonValue;
class TablaAdm;
class TarjetaAdm;

// What members do right now: who is connected and from where, today's figures, the latest
// downloads, who listens most and which paying members do not connect. It reloads at every minute
// of the staff poll while it shows; a paying member who does not connect opens their account.
class VistaAdmEnVivo : public PaginaAdm
{
    Q_OBJECT
public:
    VistaAdmEnVivo(Admin& adm, Navegacion& nav, QWidget* parent = nullptr);
    VistaAdmEnVivo();

    const QList<TarjetaAdm*>& tarjetas() const { return m_tarjetas; }
    TablaAdm* tablaConectados() const { return m_conectados; }
    QLabel* tituloRecientes() const { return m_tituloRecientes; }
    TablaAdm* tablaRecientes() const { return m_recientes; }
    TablaAdm* tablaEscuchan() const { return m_escuchan; }
    TablaAdm* tablaDormidos() const { return m_dormidos; }
    // The paying members who do not connect, as their table lists them.
    const QList<QJsonObject>& dormidos() const { return m_filasDormidos; }

    // Seconds since last seen as whole minutes, towards zero: "-1 min" for -61.
    static QString hace(const QJsonValue& segundos);

private:
    void pintar() override;

    Navegacion& m_nav;
    QList<TarjetaAdm*> m_tarjetas;
    TablaAdm* m_conectados;
    QLabel* m_tituloRecientes;
    TablaAdm* m_recientes;
    TablaAdm* m_escuchan;
    TablaAdm* m_dormidos;
    QList<QJsonObject> m_filasDormidos;
};
