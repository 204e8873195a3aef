#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <vector>

class QHttpServerResponder;
class QTcpSocket;

// What the fake received: one entry per request, in the order they arrived.
struct PeticionRecibida
{
    QString metodo;
    QString ruta;
    QUrlQuery consulta;
    // The form fields of a form-encoded body, decoded.
    QList<QPair<QString, QString>> formulario;
    // Header names in lower case.
    QHash<QByteArray, QByteArray> cabeceras;
    QByteArray cuerpo;

    QString campo(const QString& nombre) const;
};

struct RespuestaFalsa
{
    int estado = 200;
    QByteArray cuerpo = QByteArrayLiteral("{}");
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    QByteArray tipo = QByteArrayLiteral("application/json");
    // Held until the test lets it go with soltarRetenidas().
    bool retener = false;
    // Bytes that are not HTTP in place of the answer: the caller sees a transport failure.
    bool noHttp = false;
    // The connection closed with no answer at all, as one that drops after the request went out.
    bool colgar = false;

    static RespuestaFalsa json(const QJsonObject& objeto, int estado = 200);
    // Any body as it is, JSON or not.
    static RespuestaFalsa crudo(const QByteArray& cuerpo, int estado = 200);
};

// A stand-in for the service (or any other HTTP peer) on 127.0.0.1 at a port the system chooses.
// Requests are matched by method and exact path against a table; unknown ones get 404.
class ServicioFalso : public QObject
{
    Q_OBJECT
public:
    using Manejador = std::function<RespuestaFalsa(const PeticionRecibida&)>;

    explicit ServicioFalso(QObject* parent = nullptr);
    ~ServicioFalso() override;

    bool escuchar(const QHostAddress& direccion = QHostAddress::LocalHost);
    quint16 puerto() const { return m_puerto; }
    // "http://127.0.0.1:<port>", with `ruta` appended.
    QUrl url(const QString& ruta = {}, const QString& host = QStringLiteral("127.0.0.1")) const;

    void ruta(const QString& metodo, const QString& ruta, Manejador manejador);
    void ruta(const QString& metodo, const QString& ruta, const RespuestaFalsa& respuesta);

    const QList<PeticionRecibida>& recibidas() const { return m_recibidas; }
    QList<PeticionRecibida> recibidasEn(const QString& ruta) const;
    // The last request received (at `ruta` when given); an empty record when there is none, so a
    // test fails on its checks instead of crashing.
    PeticionRecibida ultima(const QString& ruta = {}) const;
    void olvidarRecibidas() { m_recibidas.clear(); }
    // Every "METHOD path" asked that no route answers (404), once each, in the order first asked.
    const QStringList& sinRuta() const { return m_sinRuta; }

    // Every request from now on, whatever its path, is held as a route marked `retener` is: a service
    // that takes requests and never answers them.
    void retenerTodas(bool si) { m_retenerTodas = si; }
    int retenidas() const { return static_cast<int>(m_retenidas.size()); }
    // Sends the held replies, oldest first; `cuantas` < 0 sends them all.
    void soltarRetenidas(int cuantas = -1);
    // Sends the held reply at `indice` (0 the oldest) alone, so answers can arrive out of order.
    void soltarRetenida(int indice);

Q_SIGNALS:
    void recibida(const PeticionRecibida& peticion);

private:
    struct Retenida
    {
        std::unique_ptr<QHttpServerResponder> responder;
        RespuestaFalsa respuesta;
        // The caller's connection: one it closed meanwhile (it gave up) gets no answer.
        QPointer<QTcpSocket> conexion;
    };
    void atender(const PeticionRecibida& peticion, QHttpServerResponder&& responder);
    static void responder(QHttpServerResponder& responder, const RespuestaFalsa& respuesta);

    QHttpServer m_servidor;
    quint16 m_puerto = 0;
    QHash<QString, Manejador> m_rutas;
    QList<PeticionRecibida> m_recibidas;
    QStringList m_sinRuta;
    std::vector<Retenida> m_retenidas;
    bool m_retenerTodas = false;
};
