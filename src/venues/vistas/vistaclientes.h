#pragma once

#include "venues/vistas/hojamarco.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class Cuenta;
class FilaCliente;
class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;
class Venues;

// "Mis clientes": the people who asked for songs in the DJ's nights, as the service lists them
// (customers with an account, then tonight's guests without one), with their visits, venues, the
// e-mail they chose to share and, one customer at a time, the songs they sang, their favourites and
// what they left for next time, whose karaokes can be fetched ahead. The records stay as the service
// sent them and are read leniently; nothing is counted here. Loads when shown and on "reload".
class VistaClientes : public HojaMarco
{
    Q_OBJECT
public:
    static constexpr int kAncho = 680;
    static constexpr int kAlto = 600;
    // Songs named in one line of an open customer; the rest are left out.
    static constexpr int kCancionesPorLinea = 15;

    explicit VistaClientes(QWidget* parent = nullptr);
    VistaClientes(Cuenta& cuenta, Venues& venues, QWidget* parent = nullptr);
    ~VistaClientes() override;

    const QList<QJsonObject>& clientes() const { return m_clientes; }
    const QList<QJsonObject>& invitados() const { return m_invitados; }
    qint64 conectados() const { return m_conectados; }
    bool cargando() const { return m_cargando; }
    // The last load failed (no answer, an error status or a reply that does not read): with no rows
    // to show, the sheet says so instead of "no customers yet".
    bool fallida() const { return m_fallida; }
    // The key of the customer whose details show.
    const std::optional<qint64>& abierto() const { return m_abierto; }

    // Asks the service again; the lists shown stay until a good answer replaces them.
    void cargar();
    // Opens the customers with this key, or closes them when they are the open ones.
    void alternar(qint64 clave);

    // How a customer's record reads.
    static qint64 clave(const QJsonObject& cliente);
    static QString textoVisitas(const QJsonObject& cliente);
    // The "proxima" entries that are karaoke wishes, in order.
    static QList<QJsonObject> karaokes(const QJsonObject& cliente);
    // The name the fetched karaokes are announced with.
    static QString nombreParaBajar(const QJsonObject& cliente);
    // One song line: the first songs of a list of song records, "title — artist" joined by " · ";
    // nothing when the value is no list of records or an empty one.
    static std::optional<QString> canciones(const QJsonValue& valor);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    static QCoro::Task<> traer(QPointer<VistaClientes> yo, Cuenta& cuenta, quint64 numero);
    void aplicar(const QJsonObject& respuesta);
    void construirLista();
    void verAbierto();

    Cuenta& m_cuenta;
    Venues& m_venues;

    QList<QJsonObject> m_clientes;
    QList<QJsonObject> m_invitados;
    qint64 m_conectados = 0;
    bool m_cargando = true;
    bool m_fallida = false;
    std::optional<qint64> m_abierto;
    bool m_pedida = false;
    // Each load is numbered: an answer older than the one applied last is dropped, so a slow first
    // load never puts back what a later reload replaced.
    quint64 m_numero = 0;
    quint64 m_aplicada = 0;

    QLabel* m_textoConectados;
    QToolButton* m_recargar;
    QProgressBar* m_progreso;
    QLabel* m_vacio;
    QVBoxLayout* m_filas;
    QWidget* m_seccionInvitados;
    QVBoxLayout* m_filasInvitados;
    QList<FilaCliente*> m_filasClientes;
};
