/*
 * Plays the plugin's HTTP side on a loopback port, with failures on demand. A connection meets
 * Escucha first, which keeps or cuts it in two of the modes; otherwise the HTTP server parses the
 * request and a single handler records it, applies the remaining modes, checks the token and
 * answers by path. State and levels are held as ready JSON bytes, while pitch commands are kept
 * apart and laid over the state when it is asked for. escuchar() has to run before a client can
 * connect, and it publishes the port and token in the discovery file last.
 */
#include "plugin_vdj_falso.h"

#include "base/rutas.h"

#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

// Sees each connection before the HTTP server does, so the failure modes can take it first.
class PluginVDJFalso::Escucha : public QTcpServer
{
public:
    explicit Escucha(PluginVDJFalso* plugin) : QTcpServer(plugin), m_plugin(plugin) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The mode is read at each connection, so a change applies from the next one on and leaves
        // accepted ones alone.
        if (m_plugin->m_modo != Modo::colgar && m_plugin->m_modo != Modo::cortar) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        // Not handing the descriptor to the base class keeps the HTTP server from ever seeing this
        // connection, so it is counted here and never appears among the requests.
        auto* s = new QTcpSocket(m_plugin);
        s->setSocketDescriptor(descriptor);
        ++m_plugin->m_conexiones;
        if (m_plugin->m_modo == Modo::cortar) {
            s->abort();
            s->deleteLater();
        } else {
            // Left open and unanswered until soltar(), so the client has to give up by its own
            // time limit.
            m_plugin->m_colgadas.push_back(s);
        }
    }

private:
    PluginVDJFalso* m_plugin;
};

namespace {

QByteArray compacto(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void responder(QHttpServerResponder& r, int estado, const QByteArray& cuerpo)
{
    // The cast lets a test use any number as status, including one the enumeration doesn't name.
    r.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(estado));
    r.writeHeader("Content-Type", "application/json");
    r.writeHeader("Content-Length", QByteArray::number(cuerpo.size()));
    // One request per connection, so that a failure mode set between two polls meets the next one.
    r.writeHeader("Connection", "close");
    r.writeBody(cuerpo);
}

} // namespace

PluginVDJFalso::PluginVDJFalso(QObject* parent) : QObject(parent), m_tcp(new Escucha(this))
{
    // Starting values, so that both readings have an answer before a test sets its own.
    fijarEstado(estado(QStringLiteral("1.3.2"), {deck(1), deck(2)}));
    fijarVu({0.0, 0.0, 0.0});
    // No route is registered here, so the handler for unmatched requests receives every path.
    m_http.setMissingHandler([this](const QHttpServerRequest& req, QHttpServerResponder&& resp) {
        Recibida p;
        switch (req.method()) {
        case QHttpServerRequest::Method::Get:
            p.metodo = QStringLiteral("GET");
            break;
        case QHttpServerRequest::Method::Post:
            p.metodo = QStringLiteral("POST");
            break;
        default:
            p.metodo = QStringLiteral("OTHER");
        }
        p.ruta = req.url().path();
        p.cuerpo = req.body();
        // Header names ignore case in HTTP; lowering them lets the token be found however the
        // client wrote its name.
        for (const auto& [nombre, valor] : req.headers())
            p.cabeceras.insert(nombre.toLower(), valor);
        // A body that isn't a JSON object gives an empty object here; the raw bytes stay in
        // `cuerpo`.
        p.json = QJsonDocument::fromJson(p.cuerpo).object();
        p.autorizada = p.cabeceras.value("x-vrln-token") == m_token.toUtf8();
        // Recorded and told before any answer is chosen, so a test also sees requests refused for
        // their token or met by a failure mode.
        m_recibidas << p;
        Q_EMIT recibida(p);

        // This mode and the redirection come before the token check: they answer the same with a
        // wrong token.
        if (m_modo == Modo::estado) {
            responder(resp, m_estadoHttp, "{}");
            return;
        }
        if (m_modo == Modo::redirigir) {
            resp.writeStatusLine(QHttpServerResponder::StatusCode::Found);
            resp.writeHeader("Location", m_redireccion);
            resp.writeHeader("Content-Length", "0");
            resp.writeHeader("Connection", "close");
            resp.writeBody(QByteArray());
            return;
        }
        if (!p.autorizada) {
            responder(resp, 401, R"({"ok":false,"error":"token"})");
            return;
        }
        if (p.metodo == QStringLiteral("GET") && p.ruta == QStringLiteral("/estado")) {
            responder(resp, 200, estadoConPitch());
        } else if (p.metodo == QStringLiteral("GET") && p.ruta == QStringLiteral("/vu")) {
            responder(resp, 200, m_vu);
        } else if (p.metodo == QStringLiteral("POST") && p.ruta == QStringLiteral("/cmd")) {
            // The command counts as received whatever answer follows, and a slider move takes
            // effect even if the answer set by the test reports a failure.
            m_comandos << p.json;
            // The slider arrives as a percentage and is kept from 0 to 1 by deck number: 75 is
            // stored as 0.75 and shows in the next "/estado".
            if (p.json.value(QStringLiteral("accion")).toString() == QStringLiteral("control")
                && p.json.value(QStringLiteral("verbo")).toString() == QStringLiteral("pitch_slider"))
                m_pitch.insert(p.json.value(QStringLiteral("deck")).toInt(),
                               p.json.value(QStringLiteral("valor")).toDouble() / 100);
            // Raw bytes win over the answering function, which lets a test send a reply that isn't
            // valid JSON.
            if (!m_cmdCrudo.isEmpty()) {
                responder(resp, 200, m_cmdCrudo);
                return;
            }
            const QJsonObject r = m_respuestaCmd
                                      ? m_respuestaCmd(p.json)
                                      : QJsonObject{{QStringLiteral("ok"), true},
                                                    {QStringLiteral("deck"), p.json.value(QStringLiteral("deck"))}};
            responder(resp, 200, compacto(r));
        } else {
            responder(resp, 404, "{}");
        }
    });
}

PluginVDJFalso::~PluginVDJFalso()
{
    soltar();
}

bool PluginVDJFalso::escuchar(const QString& token)
{
    // Set before listening, so the first request is already compared with the right token.
    m_token = token;
    // Port 0 lets the system pick a free one, so tests running side by side don't collide. On
    // failure no discovery file is written.
    if (!m_tcp->listen(QHostAddress::LocalHost, 0))
        return false;
    m_puerto = m_tcp->serverPort();
    m_http.bind(m_tcp);
    escribirDescubrimiento();
    return true;
}

QString PluginVDJFalso::archivoDescubrimiento()
{
    return rutas::soporteVDJ() + QStringLiteral("/Vireluna.puente");
}

void PluginVDJFalso::escribirDescubrimiento(quint16 puerto, const QString& token, bool puertoComoTexto) const
{
    QJsonObject o;
    // The same port can go out as a number or as a text, for testing a reader against both forms.
    o.insert(QStringLiteral("port"), puertoComoTexto ? QJsonValue(QString::number(puerto)) : QJsonValue(puerto));
    o.insert(QStringLiteral("token"), token);
    QDir().mkpath(rutas::soporteVDJ());
    QFile f(archivoDescubrimiento());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(compacto(o));
}

void PluginVDJFalso::fijarEstado(const QJsonObject& estado)
{
    // Pitches from earlier commands aren't cleared: they also lie over the new state.
    m_estado = compacto(estado);
}

void PluginVDJFalso::fijarVu(const QJsonArray& niveles)
{
    m_vu = compacto(QJsonObject{{QStringLiteral("v"), niveles}});
}

void PluginVDJFalso::fijarModo(Modo modo, int estadoHttp)
{
    m_modo = modo;
    // Used only in Modo::estado; the other modes ignore the number.
    m_estadoHttp = estadoHttp;
}

void PluginVDJFalso::redirigirA(const QUrl& destino)
{
    m_modo = Modo::redirigir;
    m_redireccion = destino.toEncoded();
}

void PluginVDJFalso::soltar()
{
    // The list is emptied before the first abort, so nothing is released twice if this is called
    // again.
    for (QTcpSocket* s : std::exchange(m_colgadas, {})) {
        s->abort();
        s->deleteLater();
    }
}

QList<PluginVDJFalso::Recibida> PluginVDJFalso::en(const QString& ruta) const
{
    QList<Recibida> r;
    for (const Recibida& p : m_recibidas) {
        // Paths were stored without their query, so "/vu?x=1" is found under "/vu".
        if (p.ruta == ruta)
            r << p;
    }
    return r;
}

QJsonObject PluginVDJFalso::deck(int numero, const QString& titulo, const QString& artista, const QString& ruta,
                                 bool sonando, double posicion, double largo)
{
    // `cargado` follows from having a path, and `audible` from playing. The remaining time stops
    // at zero: length 200 at position 50 leaves 150, at 210 leaves 0.
    return QJsonObject{
        {QStringLiteral("deck"), numero},
        {QStringLiteral("titulo"), titulo},
        {QStringLiteral("artista"), artista},
        {QStringLiteral("ruta"), ruta},
        {QStringLiteral("cargado"), !ruta.isEmpty()},
        {QStringLiteral("sonando"), sonando},
        {QStringLiteral("audible"), sonando},
        {QStringLiteral("bpm"), 124.0},
        {QStringLiteral("largo"), largo},
        {QStringLiteral("posicion"), posicion},
        {QStringLiteral("falta"), std::max(largo - posicion, 0.0)},
    };
}

QJsonObject PluginVDJFalso::conMezclador(QJsonObject deck)
{
    // The string_view makes the comparison one of characters; two plain pointers would compare
    // addresses.
    for (const char* k : {"volumen", "gain", "agudos", "medios", "bajos", "filtro", "pitch"})
        deck.insert(QLatin1String(k), k == std::string_view("volumen") ? 1.0 : 0.5);
    deck.insert(QStringLiteral("pfl"), false);
    deck.insert(QStringLiteral("keylock"), true);
    deck.insert(QStringLiteral("loop"), false);
    deck.insert(QStringLiteral("vu"), 0.4);
    return deck;
}

QByteArray PluginVDJFalso::estadoConPitch() const
{
    // With no slider moved, the bytes go out exactly as they were set.
    if (m_pitch.isEmpty())
        return m_estado;
    // Worked out anew from the untouched state each time, so repeated polls don't pile one tempo
    // change on another.
    QJsonObject estado = QJsonDocument::fromJson(m_estado).object();
    if (estado.isEmpty())
        return m_estado;
    QJsonArray decks = estado.value(QStringLiteral("decks")).toArray();
    for (qsizetype i = 0; i < decks.size(); ++i) {
        QJsonObject d = decks.at(i).toObject();
        const auto pitch = m_pitch.constFind(d.value(QStringLiteral("deck")).toInt());
        if (pitch == m_pitch.constEnd())
            continue;
        d.insert(QStringLiteral("pitch"), *pitch);
        if (d.contains(QStringLiteral("pitchRango"))) {
            const double rango = d.value(QStringLiteral("pitchRango")).toDouble();
            const double valor = d.value(QStringLiteral("pitchValor")).toDouble(100);
            // Undoes the tempo already in the state to get the track's own speed: 130.2 at 105
            // percent gives 124. Without `pitchValor`, 100 is assumed.
            const double nativo = d.value(QStringLiteral("bpm")).toDouble() / (valor / 100);
            // The middle of the slider is 100 percent and each end is a full range away. With 0.75
            // and a range of 0.08 this gives 104, and a track of 124 then reads 128.96.
            const double nuevo = 100 + (*pitch - 0.5) * 2 * rango * 100;
            d.insert(QStringLiteral("pitchValor"), nuevo);
            d.insert(QStringLiteral("bpm"), nativo * nuevo / 100);
        }
        // `d` is a copy, so the array changes only when it is put back; the same holds for the
        // array in the state below.
        decks.replace(i, d);
    }
    estado.insert(QStringLiteral("decks"), decks);
    return compacto(estado);
}

QJsonObject PluginVDJFalso::conTempo(QJsonObject deck, double bpm, double rango, double valor)
{
    deck.insert(QStringLiteral("bpm"), bpm);
    deck.insert(QStringLiteral("pitchRango"), rango);
    deck.insert(QStringLiteral("pitchValor"), valor);
    // The inverse of the sum in estadoConPitch(): 104 with a range of 0.08 gives 0.75. A range of
    // zero would divide by zero, so the slider rests in the middle.
    deck.insert(QStringLiteral("pitch"), rango > 0 ? 0.5 + (valor - 100) / 100 / (2 * rango) : 0.5);
    return deck;
}

QJsonObject PluginVDJFalso::con13(QJsonObject deck)
{
    // The mixer's values go in first; the later inserts add to them.
    deck = conMezclador(std::move(deck));
    QJsonObject stems;
    QJsonObject mudos;
    for (const char* k : {"vocal", "instru", "bass", "kick", "hihat"}) {
        stems.insert(QLatin1String(k), 1.0);
        mudos.insert(QLatin1String(k), false);
    }
    deck.insert(QStringLiteral("stems"), stems);
    deck.insert(QStringLiteral("stemsMudos"), mudos);
    QJsonArray cues;
    // Eight cue points, of which the first two are set.
    for (int i = 0; i < 8; ++i)
        cues.append(i < 2);
    deck.insert(QStringLiteral("cues"), cues);
    QJsonArray efectos;
    for (const char* fx : {"echo", "flanger", "reverb"})
        efectos.append(QJsonObject{{QStringLiteral("nombre"), QLatin1String(fx)},
                                   {QStringLiteral("activo"), false},
                                   {QStringLiteral("valor"), 0.5}});
    deck.insert(QStringLiteral("efectos"), efectos);
    // With the range present, a slider command also moves the deck's tempo and `pitchValor`, not
    // just `pitch`.
    deck.insert(QStringLiteral("pitchRango"), 0.08);
    deck.insert(QStringLiteral("loopLargo"), 4.0);
    return deck;
}

QJsonObject PluginVDJFalso::estado(const QString& version, const QJsonArray& decks, int master)
{
    return QJsonObject{
        {QStringLiteral("version"), version},
        {QStringLiteral("decks"), decks},
        {QStringLiteral("crossfader"), 0.5},
        {QStringLiteral("master"), master},
        {QStringLiteral("automix"), false},
    };
}
