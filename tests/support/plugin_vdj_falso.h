#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

// The booth plugin inside VirtualDJ, as the bridge meets it: an HTTP server on 127.0.0.1 at a port
// the system chooses, which writes the discovery file "Vireluna.puente" (port and token) into the
// current home's VirtualDJ support folder and answers GET "/estado", GET "/vu" and POST "/cmd".
// Every request must carry the token in "X-VRLN-Token", or it gets 401. It records what it receives.
// Like VirtualDJ, it keeps the pitch slider a "pitch_slider" control last set on a deck: from then on
// "/estado" reports that deck's "pitch" there (and, with plugin 1.3.1's "pitchRango", the
// "pitchValor" and "bpm" that follow from it) whatever state the test sets, until the DJ moves it.
class PluginVDJFalso : public QObject
{
    Q_OBJECT
public:
    struct Recibida
    {
        QString metodo;
        QString ruta;
        // Header names in lower case.
        QHash<QByteArray, QByteArray> cabeceras;
        QByteArray cuerpo;
        // The body of a POST read as JSON (empty when it is not an object).
        QJsonObject json;
        // The request carried the right token.
        bool autorizada = false;
    };
    // How connections are treated.
    enum class Modo {
        normal,
        // Every request answered with `estadoHttp()` and an empty JSON object.
        estado,
        // Connections are accepted and never answered (until soltar()).
        colgar,
        // Connections are closed as soon as they are accepted.
        cortar,
        // Every request answered with a redirect to `redireccion()`.
        redirigir,
    };
    using Manejador = std::function<QJsonObject(const QJsonObject& comando)>;

    explicit PluginVDJFalso(QObject* parent = nullptr);
    ~PluginVDJFalso() override;

    // Starts listening and writes the discovery file.
    bool escuchar(const QString& token = QStringLiteral("prueba-token-7f3a"));
    quint16 puerto() const { return m_puerto; }
    QString token() const { return m_token; }
    static QString archivoDescubrimiento();
    // Writes the discovery file again with any port and token (a text port when `puertoComoTexto`).
    void escribirDescubrimiento(quint16 puerto, const QString& token, bool puertoComoTexto = false) const;
    void escribirDescubrimiento() const { escribirDescubrimiento(m_puerto, m_token); }
    // The plugin restarted with another token: requests with the old one get 401.
    void cambiarToken(const QString& token) { m_token = token; }

    // What "/estado" answers: an object, or any raw bytes.
    void fijarEstado(const QJsonObject& estado);
    void fijarEstadoCrudo(const QByteArray& cuerpo) { m_estado = cuerpo; }
    void fijarVu(const QJsonArray& niveles);
    // The answer to each command; by default {"ok": true, "deck": <the command's deck>}.
    void fijarRespuestaCmd(Manejador manejador) { m_respuestaCmd = std::move(manejador); }
    // The raw answer to each command, instead of the handler's object.
    void fijarRespuestaCmdCruda(const QByteArray& cuerpo) { m_cmdCrudo = cuerpo; }
    void fijarModo(Modo modo, int estadoHttp = 503);
    void redirigirA(const QUrl& destino);
    // Closes the connections held by Modo::colgar.
    void soltar();

    const QList<Recibida>& recibidas() const { return m_recibidas; }
    QList<Recibida> en(const QString& ruta) const;
    int cuantas(const QString& ruta) const { return static_cast<int>(en(ruta).size()); }
    // The bodies of the commands it took in (with the right token, in the normal mode), in order.
    const QList<QJsonObject>& comandos() const { return m_comandos; }
    void olvidar()
    {
        m_recibidas.clear();
        m_comandos.clear();
    }
    // The DJ moved the deck's pitch slider in VirtualDJ to `pitch` (0…1).
    void moverPitch(int deck, double pitch) { m_pitch.insert(deck, pitch); }
    // The pitch slider position last set on the deck, by a command or the DJ; -1 when none.
    double pitch(int deck) const { return m_pitch.value(deck, -1); }

    // Connections taken by the failure modes colgar and cortar so far.
    int conexiones() const { return m_conexiones; }

    // State records as the plugin writes them. A deck with the fields every generation reports.
    static QJsonObject deck(int numero, const QString& titulo = {}, const QString& artista = {},
                            const QString& ruta = {}, bool sonando = false, double posicion = 0,
                            double largo = 0);
    // The same deck with the mixer values of plugin 1.2.8 and later.
    static QJsonObject conMezclador(QJsonObject deck);
    // The same deck with plugin 1.3.1's tempo values: playing at `bpm`, which is `valor` percent of
    // its own tempo, with the pitch slider's range `rango` (a fraction) and its position.
    static QJsonObject conTempo(QJsonObject deck, double bpm, double rango, double valor = 100);
    // The same deck with what plugin 1.3 adds: the five stems at full volume and not muted, eight
    // hot-cue slots (the first two set), three effect slots, the pitch range (±8 %), key lock, the
    // headphone cue and a loop of 4 beats, off.
    static QJsonObject con13(QJsonObject deck);
    static QJsonObject estado(const QString& version, const QJsonArray& decks, int master = 1);

Q_SIGNALS:
    void recibida(const PluginVDJFalso::Recibida& peticion);

private:
    class Escucha;
    QByteArray estadoConPitch() const;

    Escucha* m_tcp;
    QHttpServer m_http;
    quint16 m_puerto = 0;
    QString m_token;
    QByteArray m_estado;
    QByteArray m_vu;
    Manejador m_respuestaCmd;
    QByteArray m_cmdCrudo;
    Modo m_modo = Modo::normal;
    int m_estadoHttp = 503;
    QByteArray m_redireccion;
    QList<Recibida> m_recibidas;
    QList<QJsonObject> m_comandos;
    QHash<int, double> m_pitch;
    std::vector<QTcpSocket*> m_colgadas;
    int m_conexiones = 0;
};
