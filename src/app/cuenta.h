#pragma once

#include "app/comandos.h"
#include "base/vecino.h"
#include "servicio.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QTcpServer;

// The member's account session: holds the session tokens, tells every screen whether a member is
// signed in, and is the only way the program calls the service with the member's identity.
class Cuenta : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dentro READ dentro NOTIFY dentroChanged)
    Q_PROPERTY(bool entrando READ entrando NOTIFY entrandoChanged)
public:
    struct Resultado
    {
        int estado = 0;
        QJsonObject respuesta;
        // Answered by the program's own brake, nothing sent (see Respuesta).
        bool delFreno = false;
        // The body read as a JSON object: a 200 whose body does not (a web page, a list, a number
        // out of range, nesting too deep) carries nothing the caller asked for, which is not the
        // same as an empty answer.
        bool legible = false;
        // Ended unanswered as the program quits (see Respuesta): the caller leaves and touches nothing.
        bool anulada = false;
    };
    using Consulta = QList<QPair<QString, QString>>;

    static Cuenta& shared();
    // A fresh account that runs the start-up again; the program uses shared().
    explicit Cuenta(QObject* parent = nullptr);
    ~Cuenta() override;

    bool dentro() const { return m_dentro; }
    // Whether the stored session has been read (the first screen waits for it: it decides between
    // signing in and the main window).
    bool leida() const { return m_leida; }
    bool entrando() const { return m_entrando; }
    const std::optional<QString>& error() const { return m_error; }
    bool prueba() const { return m_prueba; }
    const QJsonObject& tokens() const { return m_tokens; }
    // The signed-in member's id ("uid" of the session's token), when the token says it.
    std::optional<qint64> uid() const;

    // Authenticated calls; (401, {}) without a session, and nothing is sent.
    QCoro::Task<Resultado> get(QString ruta, Consulta consulta = {});
    QCoro::Task<Resultado> post(QString ruta, Campos campos);
    // The access token, renewed 120 s before it expires (the old one when renewal fails).
    QCoro::Task<std::optional<QString>> token();

    // Browser sign-in.
    void entrar();
    // Local sign-out.
    void salir();
    // The member's own sign-out: also tells the service and the DJ program's side.
    void cerrarSesion();
    // The service took the session away.
    void desalojado(const QString& mensaje);

    // Whether the DJ program runs; until the bridge is there no sign-out notice is shown.
    Vecino<EstadoPuente> puente{"Cuenta.puente", Parte::puente};

    // How long a browser sign-in waits for the browser before it gives up.
    static constexpr std::chrono::minutes kEsperaNavegador{5};

Q_SIGNALS:
    void dentroChanged();
    // The stored session has been read.
    void sesionLeida();
    void entrandoChanged();
    void errorChanged();
    // The player must stop: the service took the session away.
    void detenerReproductor();
    // A track's address was resolved for a download: the day's counters changed.
    void refrescarMedidor();
    // The local session ended: web panes forget their stored web data.
    void olvidarSesionWeb();
    // Ask for the member's attention once (eviction).
    void atencion();
    // Bring the program to the front (after a browser sign-in).
    void alFrente();
    // Show the sign-out notice as a modal alert: "Se cerró tu sesión." with this text.
    void avisoSalida(const QString& texto);
    // The service part of a sign-out ended.
    void salidaTerminada();

private:
    void setDentro(bool v);
    void setEntrando(bool v);
    void setError(const std::optional<QString>& e);

    void guardarSesion();
    void revisarDesalojo(int estado, const QJsonObject& respuesta);
    QCoro::Task<> verificarSesion();
    QCoro::Task<> latido();
    QCoro::Task<> leerSesion();
    QCoro::Task<> esperarSalidaYEntrar();
    QCoro::Task<> canjear(QString codigo);
    QCoro::Task<> salirEnServicio(std::optional<QString> rt, QString miDev, std::optional<QString> devCompartido);
    QCoro::Task<> vencerIntento(quint64 intento);
    void atenderConexion(class QTcpSocket* socket, quint64 intento);
    void terminarIntento();

    void compartirConZenobra(bool nueva);
    std::optional<QString> soltarZenobra();

    std::optional<QString> textoDe(const char* clave) const;
    qint64 ahora() const;

    bool m_dentro = false;
    bool m_leida = false;
    bool m_entrando = false;
    std::optional<QString> m_error;
    QJsonObject m_tokens;
    bool m_prueba = false;
    bool m_verificando = false;
    int m_salidasPendientes = 0;

    // The browser sign-in attempt that is waiting.
    QPointer<QTcpServer> m_escucha;
    QString m_estado;
    bool m_codigoTomado = false;
    quint64 m_intento = 0;
};
