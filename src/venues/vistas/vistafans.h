#pragma once

#include "venues/vistas/hojamarco.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QUuid>

#include <optional>

class Cuenta;
class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class Venues;

// The sheet where the DJ sends the week's e-mail notice to their fans: where they will play (a row
// per day, each naming one of their profiles), a short note, the service's preview of the e-mail and
// the send, with the fans it reaches, the week's quota, the test mode, the block while the service
// lacks the postal address, and the earlier sends. The fans, the e-mail and the quota are the
// service's. A send carries exactly what was previewed: any change to the rows or the note drops the
// preview, and without rows nothing is previewed or sent.
class VistaFans : public HojaMarco
{
    Q_OBJECT
public:
    static constexpr int kAncho = 640;
    static constexpr int kAlto = 640;
    static constexpr int kMaxFilas = 7;

    // One place and day.
    struct Fila
    {
        QUuid id = QUuid::createUuid();
        // Only its day is sent.
        QDateTime fecha;
        // The id of one of the DJ's profiles.
        QString perfil = QStringLiteral("yo");
    };

    explicit VistaFans(QWidget* parent = nullptr);
    VistaFans(Cuenta& cuenta, Venues& v, QWidget* parent = nullptr);
    ~VistaFans() override;

    // The lines drawn from the list's reply and from one earlier send.
    static QString lineaFans(const QJsonObject& estado);
    static QString lineaCupo(const QJsonObject& estado);
    static QString lineaEnvio(const QJsonObject& envio);
    // The rows as the service takes them: [{"perfil","fecha":"yyyy-MM-dd"}], compact, in order;
    // nothing for no rows, so that an empty list is never sent.
    static std::optional<QString> itemsJSON(const QList<Fila>& filas);

    const QList<Fila>& filas() const { return m_filas; }
    const QString& nota() const { return m_nota; }
    const QJsonObject& estado() const { return m_estado; }
    const std::optional<QJsonObject>& vista() const { return m_vista; }
    const QString& mensaje() const { return m_mensaje; }
    bool enviando() const { return m_enviando; }
    bool puedeAgregar() const { return m_filas.size() < kMaxFilas; }
    bool puedePrevia() const { return !m_filas.isEmpty(); }
    bool puedeEnviar() const;
    // The confirmation, while it is open.
    QMessageBox* confirmacion() const;

    void cargar();
    // "Añadir un día": the active profile, a day later per row already there.
    void agregarDia();
    void quitarFila(const QUuid& id);
    void ponerFecha(const QUuid& id, const QDate& dia);
    void ponerPerfil(const QUuid& id, const QString& perfil);
    void ponerNota(const QString& nota);
    void previa();
    // "Enviar…": asks first.
    void preguntarEnvio();
    void enviar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void construir();
    void cambiado();
    void verFilas();
    void verTodo();
    void ajustarNota();
    static QCoro::Task<> pedirLista(QPointer<VistaFans> yo, Cuenta& cuenta, quint64 turno, bool abriendo);
    static QCoro::Task<> pedirPrevia(QPointer<VistaFans> yo, Cuenta& cuenta, quint64 turno, QString items, QString nota);
    static QCoro::Task<> mandar(QPointer<VistaFans> yo, Cuenta& cuenta, QString items, QString nota);

    Cuenta& m_cuenta;
    Venues& m_v;

    QList<Fila> m_filas;
    QString m_nota;
    QJsonObject m_estado;
    std::optional<QJsonObject> m_vista;
    // The items and note the preview shown was made of.
    QString m_itemsVista;
    QString m_notaVista;
    QString m_mensaje;
    bool m_enviando = false;
    bool m_abierta = false;
    // Newest wins: a list or a preview answered after a newer one was asked lands nowhere.
    quint64 m_turnoLista = 0;
    quint64 m_turnoPrevia = 0;

    QLabel* m_cuantos;
    QWidget* m_filasCaja;
    QVBoxLayout* m_capaFilas;
    QPushButton* m_agregar;
    QPlainTextEdit* m_campoNota;
    QWidget* m_seccionVista;
    QLabel* m_remitente;
    QLabel* m_asunto;
    QLabel* m_texto;
    QLabel* m_prueba;
    QLabel* m_direccion;
    QLabel* m_mensajeTexto;
    QWidget* m_seccionEnvios;
    QVBoxLayout* m_capaEnvios;
    QLabel* m_cupo;
    QPushButton* m_previa;
    QPushButton* m_enviar;
    QPointer<QMessageBox> m_confirmar;
};
