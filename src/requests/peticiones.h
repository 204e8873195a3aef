#pragma once

#include "base/vecino.h"
#include "records/tema.h"
#include "requests/configpeticiones.h"
#include "requests/karaokepeticiones.h"
#include "requests/peticion.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class Avisos;
class Catalogo;
class ColaVDJ;
class CorteMotor;
class Descargas;
class MiVirtualDJ;
class Cuenta;
class EstadoVecinos;
class Navegacion;
class PuenteVDJ;
class Reproductor;
struct DeckVDJ;

// The venue store, handed every requests state this model applies, before the model reads it.
class VenuesPeticiones
{
public:
    virtual ~VenuesPeticiones() = default;
    virtual void aplicar(const QJsonObject& estado) = 0;
};

// The night's song requests: the public request page (open or not, its addresses), the requests and
// tips, tonight's schedule, the page's settings and the tracks found for requests. It keeps itself in
// step with the service by polling while the page is open, applies every state the service answers
// with (polls, request actions, venue operations), announces what is new in the floating note, and
// orders the lists every screen reads. One instance, on the main thread.
//
// Each request for the state is numbered when it is sent; an answer never replaces the state of a
// request sent after it, and a poll's answer is dropped once any later request has left.
class Peticiones : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool abierto READ abierto NOTIFY abiertoChanged)
    Q_PROPERTY(std::optional<QDateTime> hasta READ hasta NOTIFY hastaChanged)
    Q_PROPERTY(QString codigo READ codigo NOTIFY codigoChanged)
    Q_PROPERTY(QString url READ url NOTIFY urlChanged)
    Q_PROPERTY(QString corta READ corta NOTIFY cortaChanged)
    Q_PROPERTY(QList<Peticion> lista READ lista NOTIFY listaChanged)
    Q_PROPERTY(bool cambiando READ cambiando NOTIFY cambiandoChanged)
    Q_PROPERTY(std::optional<QString> error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool karaokePausa READ karaokePausa NOTIFY karaokePausaChanged)
    Q_PROPERTY(ConfigPeticiones config READ config NOTIFY configChanged)
    Q_PROPERTY(bool paypalVerificado READ paypalVerificado NOTIFY paypalVerificadoChanged)
    Q_PROPERTY(QString athTipo READ athTipo NOTIFY athTipoChanged)
    Q_PROPERTY(QList<Propina> propinas READ propinas NOTIFY propinasChanged)
    Q_PROPERTY(double propinasNoche READ propinasNoche NOTIFY propinasNocheChanged)
    Q_PROPERTY(qint64 athPendientes READ athPendientes NOTIFY athPendientesChanged)
    Q_PROPERTY(QString moneda READ moneda NOTIFY monedaChanged)
    Q_PROPERTY(QStringList erroresConfig READ erroresConfig NOTIFY erroresConfigChanged)
    Q_PROPERTY(HorarioNoche horario READ horario NOTIFY horarioChanged)
    Q_PROPERTY(QHash<QString, Tema> pistas READ pistas NOTIFY pistasChanged)
    Q_PROPERTY(QSet<QString> sinPista READ sinPista NOTIFY sinPistaChanged)
    Q_PROPERTY(std::optional<QString> buscandoPista READ buscandoPista NOTIFY buscandoPistaChanged)
    Q_PROPERTY(qint64 discoN READ discoN NOTIFY discoNChanged)
public:
    // The polling tick, and how long after the last poll it polls again with the requests on screen
    // and off it.
    static constexpr std::chrono::seconds kTick{10};
    static constexpr std::chrono::seconds kEnPantalla{30};
    static constexpr std::chrono::seconds kFuera{300};
    // revisarSiVieja() polls once the last poll is older than this.
    static constexpr std::chrono::seconds kVieja{30};
    // How often the player is looked at, and how long a request's song plays before it counts as
    // played.
    static constexpr std::chrono::seconds kTickTocada{2};
    static constexpr double kSegundosTocada = 30;
    // The DJ's karaoke list goes up at most this often, unless a library refresh changed it.
    static constexpr std::chrono::seconds kDisco{300};

    static Peticiones& shared();
    Peticiones(Cuenta& cuenta, Navegacion& nav, EstadoVecinos& estado, Reproductor& reproductor, Avisos& avisos,
               Catalogo& catalogo, Descargas& descargas, QObject* parent = nullptr);
    ~Peticiones() override;

    // --- Published state ----------------------------------------------------------------------
    bool abierto() const { return m_abierto; }
    // When the page closes by itself.
    const std::optional<QDateTime>& hasta() const { return m_hasta; }
    const QString& codigo() const { return m_codigo; }
    // The public page's address and its short link.
    const QString& url() const { return m_url; }
    const QString& corta() const { return m_corta; }
    // Tonight's requests in the service's order, each with the track found for it.
    const QList<Peticion>& lista() const { return m_lista; }
    // An open or close of the page is under way, and the last one's failure.
    bool cambiando() const { return m_cambiando; }
    const std::optional<QString>& error() const { return m_error; }
    bool karaokePausa() const { return m_karaokePausa; }
    const ConfigPeticiones& config() const { return m_config; }
    bool paypalVerificado() const { return m_paypalVerificado; }
    const QString& athTipo() const { return m_athTipo; }
    const QList<Propina>& propinas() const { return m_propinas; }
    // Tonight's tips in `moneda`, and the ATH tips waiting for the DJ.
    double propinasNoche() const { return m_propinasNoche; }
    qint64 athPendientes() const { return m_athPendientes; }
    const QString& moneda() const { return m_moneda; }
    const QStringList& erroresConfig() const { return m_erroresConfig; }
    const HorarioNoche& horario() const { return m_horario; }
    // The track found for each request, by id; kept while the requests come and go.
    const QHash<QString, Tema>& pistas() const { return m_pistas; }
    // Requests for which no track was found.
    const QSet<QString>& sinPista() const { return m_sinPista; }
    const std::optional<QString>& buscandoPista() const { return m_buscandoPista; }
    // Songs of the DJ's own karaoke list the service holds, and its signature there.
    qint64 discoN() const { return m_discoN; }
    const std::optional<QString>& discoServidor() const { return m_discoServidor; }

    // The request the DJ is choosing a track for by hand (the companion and karaoke mode read it).
    const std::optional<Peticion>& buscandoPara() const { return m_buscandoPara; }
    void setBuscandoPara(const std::optional<Peticion>& p);

    // The ids of the last applied state's requests and tips; nothing before the first one.
    const std::optional<QSet<QString>>& conocidas() const { return m_conocidas; }
    const std::optional<QSet<QString>>& propinasConocidas() const { return m_propinasConocidas; }
    // When the last poll started (the clock's monotonic reading); nothing before the first one.
    const std::optional<std::chrono::nanoseconds>& ultimaRevision() const { return m_ultimaRevision; }

    // --- The lists every screen reads, worked out from `lista` and `config` at each read ---------
    // New requests, songs and karaoke together.
    qint64 nuevas() const;
    // New songs and new karaoke turns: the service's fair-turn order when it gave every one a turn,
    // else tipped first (when tips put a request first), most votes, then oldest; karaoke by round
    // first and without votes.
    QList<Peticion> nuevasMusica() const;
    QList<Peticion> nuevasKaraoke() const;
    // The queue by its place, songs and karaoke together, and its karaoke turns.
    QList<Peticion> cola() const;
    QList<Peticion> colaKaraoke() const;
    // Played, discarded and every other state, in the service's order.
    QList<Peticion> atendidas() const;

    // --- Operations ---------------------------------------------------------------------------
    // Once, at launch: polls now, then every tick as the cadence asks.
    void arrancar();
    // One poll of the service; its state is applied when the answer is good and still the newest.
    QCoro::Task<> revisar();
    // Polls when the page is open and the last poll is older than kVieja.
    void revisarSiVieja();
    // Whether the requests are on screen: the program is not hidden, and it is the companion or shows
    // the requests section.
    bool aLaVista() const;

    // The number of a request for the state about to be sent. Whoever sends one (venue operations
    // too) takes it here and hands the answer back with it.
    quint64 numerar();
    // Applies the service's requests state answered to the request numbered `numero`. An object with
    // none of the state's keys (an error, a body that was not JSON) is no state and changes nothing.
    void aplicar(const QJsonObject& estado, quint64 numero);
    // The same for a state with no request of its own: it counts as sent now.
    void aplicar(const QJsonObject& estado);

    // Reads one request of the service's list; nothing without a text "id".
    static std::optional<Peticion> leer(const QJsonObject& o) { return Peticion::fromJson(o); }

    // --- What the DJ does ---------------------------------------------------------------------
    // Each sends one request to the service and applies the state it answers. What the DJ must see
    // at once changes here before it leaves and stays until a state replaces it; a refusal says why
    // in the warning and polls once, so the service's state comes back even with the page closed.
    // Opens (true) or closes the public page; `cambiando` while it goes, `error` when it failed.
    void abrir(bool abrir);
    // Puts requests in a state ("nueva", "en_cola", "tocada", "descartada"); one newly queued goes
    // to the end of the queue.
    void marcar(const Peticion& p, const QString& estado);
    void marcar(const QList<Peticion>& peticiones, const QString& estado);
    // Moves a queued request one place up (-1) or down (+1); the queue is numbered 1, 2, 3... again.
    void mover(const Peticion& p, int paso);
    // Confirms (true) or refuses an ATH tip.
    void verificarATH(const QString& id, bool ok);
    // Empties the whole list, or only takes away the attended requests.
    void limpiar(bool todo);
    // Tonight's karaoke list: "seguir", "cerrar" or "auto".
    void forzar(const QString& modo);
    // Saves the page's settings: the problems the service found, or why it could not be saved.
    QCoro::Task<QStringList> guardarConfig(ConfigPeticiones c);
    // The page's address to the clipboard.
    void copiarDireccion();

    // --- Playing requests ---------------------------------------------------------------------
    // VirtualDJ's bridge and deck queue: the deck on air is checked for requests' songs, and
    // requests play there in companion mode.
    void unirVDJ(PuenteVDJ& puente, ColaVDJ& cola);
    // Marks played, once, the first pending song request whose track has sounded 30 s in the player.
    void revisarSonando();
    // The same for the deck on air in VirtualDJ, already past 30 s.
    void revisarVDJ(const DeckVDJ& deck);
    // Plays a request: in karaoke mode, on a free VirtualDJ deck, or in the player.
    void tocar(const Peticion& p);
    // Requests the played checks marked by themselves; never again in this run.
    const QSet<QString>& marcadasSolas() const { return m_marcadasSolas; }

    // The public page takes karaoke turns (true) or only songs; sent when it differs.
    void sincronizarKaraoke(bool activo);

    // --- Tracks ready for the night ----------------------------------------------------------
    // Looks for a karaoke video for the next karaoke request typed as free text, one at a time.
    void resolverPistas();
    // Fetches the next queued (then new karaoke) track not ready to play into the listening cache,
    // one at a time. A track whose fetch failed waits a pause that grows with each failure, and the
    // ones after it go first meanwhile.
    void predescargar();
    bool predescargando() const { return m_predescargando; }
    // The engine query for a request's karaoke: "karaoke <title> <first artist>".
    static QString consultaKaraoke(const Peticion& p);

    // --- The DJ's own karaokes on the public page ---------------------------------------------
    // The VirtualDJ library: its refreshes that changed the index send the list again.
    void unirBiblioteca(MiVirtualDJ& biblioteca);
    // Uploads the list of the DJ's karaokes when the page is open and offers karaoke, the service
    // has told its signature, and the list differs from it; at most every kDisco unless `forzar`,
    // one at a time. A library switched off is switched on (its refresh calls again); a library
    // refreshing is left to end.
    void sincronizarDisco(bool forzar);
    bool discoSubiendo() const { return m_discoSubiendo; }

    // Attaches a track to a request, whoever found it; kept by id for the states to come.
    void asignarPista(const QString& id, const Tema& tema);

    // The lists are to be drawn again (a request's track may have changed elsewhere).
    void redibujar();

    // Whole seconds left in the player's track: 0 when it does not play, when less than one second is
    // left, or when the times are not numbers.
    static qint64 resta(bool sonando, double duracion, double posicion);

    // The venue store; until it exists the venue part of each state goes nowhere.
    Vecino<VenuesPeticiones> venues{"Peticiones.venues", Parte::venues};
    // The karaoke mode; until it exists karaoke requests play like songs and tracks found for them
    // show as they come.
    Vecino<KaraokePeticiones> karaoke{"Peticiones.karaoke", Parte::karaoke};

Q_SIGNALS:
    void abiertoChanged();
    void hastaChanged();
    void codigoChanged();
    void urlChanged();
    void cortaChanged();
    // Also when only the requests' tracks changed: every list is to be read again.
    void listaChanged();
    void cambiandoChanged();
    void errorChanged();
    void karaokePausaChanged();
    void configChanged();
    void paypalVerificadoChanged();
    void athTipoChanged();
    void propinasChanged();
    void propinasNocheChanged();
    void athPendientesChanged();
    void monedaChanged();
    void erroresConfigChanged();
    void horarioChanged();
    void pistasChanged();
    void sinPistaChanged();
    void buscandoPistaChanged();
    void discoNChanged();
    void buscandoParaChanged();
    // The karaoke mode changed what it lends (on or off, the singer on, a call spoken): its part
    // announces it here, for the screens that show it.
    void karaokeChanged();

private:
    QCoro::Task<> latir();
    QCoro::Task<> latirTocada();
    QCoro::Task<> mandar(QString ruta, QList<QPair<QString, QString>> campos);
    QCoro::Task<> mandarAbrir(bool abrir, QList<QPair<QString, QString>> campos);
    QCoro::Task<> mandarATH(bool ok, QList<QPair<QString, QString>> campos);
    QCoro::Task<> mandarKaraoke(bool activo, QList<QPair<QString, QString>> campos);
    void marcarSola(const Peticion& p, const QString& nota);
    QCoro::Task<> buscarPista(Peticion p);
    QCoro::Task<> bajarAlCache(Tema t);
    QCoro::Task<> predescargarLuego(std::chrono::milliseconds espera);
    QCoro::Task<> subirDisco(std::optional<QString> servidor);
    void alLatir();
    // Back to the start, as when no one had signed in: the next member's first state announces
    // nothing, and no answer to a request sent before now is applied.
    void reiniciar();
    void aplicarEstado(const QJsonObject& estado);
    void publicarEnVecinos();
    QList<Peticion> nuevasDe(bool karaoke) const;

    // Sets a published value and announces it only when it changed.
    template <typename T>
    void poner(T& campo, const T& valor, void (Peticiones::*senal)())
    {
        if (campo == valor)
            return;
        campo = valor;
        Q_EMIT(this->*senal)();
    }

    Cuenta& m_cuenta;
    Navegacion& m_nav;
    EstadoVecinos& m_estado;
    Reproductor& m_reproductor;
    Avisos& m_avisos;
    Catalogo& m_catalogo;
    Descargas& m_descargas;
    PuenteVDJ* m_puente = nullptr;
    MiVirtualDJ* m_biblioteca = nullptr;
    ColaVDJ* m_cola = nullptr;

    bool m_abierto = false;
    std::optional<QDateTime> m_hasta;
    QString m_codigo;
    QString m_url;
    QString m_corta;
    QList<Peticion> m_lista;
    bool m_cambiando = false;
    std::optional<QString> m_error;
    bool m_karaokePausa = false;
    ConfigPeticiones m_config;
    bool m_paypalVerificado = false;
    QString m_athTipo;
    QList<Propina> m_propinas;
    double m_propinasNoche = 0;
    qint64 m_athPendientes = 0;
    QString m_moneda = QStringLiteral("USD");
    QStringList m_erroresConfig;
    HorarioNoche m_horario;
    QHash<QString, Tema> m_pistas;
    QSet<QString> m_sinPista;
    std::optional<QString> m_buscandoPista;
    qint64 m_discoN = 0;

    std::optional<QString> m_discoServidor;
    std::optional<Peticion> m_buscandoPara;
    std::optional<QSet<QString>> m_propinasConocidas;
    std::optional<QSet<QString>> m_conocidas;
    QSet<QString> m_marcadasSolas;
    // The running search for a request's karaoke, called off at sign-out.
    std::shared_ptr<CorteMotor> m_corteBusqueda;
    bool m_predescargando = false;
    // Tracks whose fetch failed, by key: how often, and until when (monotonic) they wait.
    struct FalloBajada
    {
        int veces = 0;
        std::chrono::nanoseconds hasta{0};
    };
    QHash<QString, FalloBajada> m_fallosBajada;
    // When the last upload of the karaoke list started (monotonic); nothing is the distant past.
    std::optional<std::chrono::nanoseconds> m_discoRevisado;
    bool m_discoSubiendo = false;
    // Moves at each sign-out: an upload that started before it changes nothing after.
    quint64 m_sesionDisco = 0;
    // When the last poll started, on the monotonic clock; nothing is the distant past.
    std::optional<std::chrono::nanoseconds> m_ultimaRevision;

    // The last request for the state sent, and the one whose answer is the state shown.
    quint64 m_enviadas = 0;
    quint64 m_aplicada = 0;
    bool m_arrancado = false;
};
