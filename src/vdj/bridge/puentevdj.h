#pragma once

#include "base/vecino.h"
#include "base/turnos.h"
#include "vdj/bridge/estadovdj.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Avisos;
class QWindow;
class VivoVDJ;
namespace plataforma {
class Procesos;
}

// What the bridge needs of the companion window.
class CompaneroPuente
{
public:
    virtual ~CompaneroPuente() = default;
    // Companion mode is on.
    virtual bool compa() const = 0;
    // The wide layout over VirtualDJ.
    virtual bool ancho() const = 0;
    // Look-through (transparent and click-through).
    virtual bool mirando() const = 0;
    virtual void entrar() = 0;
    virtual void salir() = 0;
    virtual void recolocar() = 0;
    // The main window the companion remembers.
    virtual QWindow* ventana() const = 0;
};

// Whether a phase of the built-in walkthroughs runs.
class GuionEnCurso
{
public:
    virtual ~GuionEnCurso() = default;
    virtual bool enGuion() const = 0;
};

// The program's one link to the booth plugin inside VirtualDJ. It follows VirtualDJ starting and
// quitting, finds the plugin's port and token in the discovery file the plugin writes, polls the
// mixer state (once a second; 20 or 30 times a second while the wide companion shows the decks),
// polls the meters while a deck plays there, publishes whether VirtualDJ runs and whether the
// plugin answers, and carries every command to the plugin. Every request goes to 127.0.0.1 only;
// the token never leaves that address and is never logged.
//
// What each accepted state feeds in the subsystems built later travels through the signals below;
// the companion window lends the bridge what it needs through `companero`.
class PuenteVDJ : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool abierto READ abierto NOTIFY abiertoChanged)
    Q_PROPERTY(bool conectado READ conectado NOTIFY conectadoChanged)
public:
    using Respuesta = RespuestaVDJ;

    // VirtualDJ's bundle identifier; other parts find its process and windows by it.
    static inline const QString bundle = QStringLiteral("com.atomixproductions.virtualdj");

    // One HTTP session: one request at a time (a single connection to the plugin), no proxy, no
    // cache, redirects not followed, 2 s without progress ends a request.
    class Sesion
    {
    public:
        Sesion();
        ~Sesion();
        Sesion(const Sesion&) = delete;
        Sesion& operator=(const Sesion&) = delete;

        QNetworkAccessManager& red() { return *m_red; }
        Turnos& turno() { return m_turno; }
        void seguir(QNetworkReply* respuesta);
        // Ends the requests in flight (they fail as cancelled).
        void abortar();

    private:
        std::unique_ptr<QNetworkAccessManager> m_red;
        Turnos m_turno{1};
        QList<QPointer<QNetworkReply>> m_vivas;
    };

    static PuenteVDJ& shared();
    // A bridge of its own over the given models; the program uses shared().
    PuenteVDJ(VivoVDJ& vivo, plataforma::Procesos& procesos, Avisos& avisos, QObject* parent = nullptr);
    ~PuenteVDJ() override;

    // Starts following VirtualDJ. Called once, when launching finishes.
    void arrancar();

    bool abierto() const { return m_abierto; }
    bool conectado() const { return m_conectado; }
    // The last accepted state; cambiado() announces when more than its live values change.
    const EstadoVDJ& estado() const { return m_estado; }
    // The plugin reports mixer values (generation 1.2.8 and later).
    bool conControles() const;
    std::optional<DeckVDJ> deck(int numero) const;
    // The deck on air: the master when it plays, else a playing audible deck, else a playing one.
    std::optional<DeckVDJ> deckMaster() const;

    // Test hook of the built-in walkthroughs: shows `estado` as connected, only while a walkthrough
    // phase is set.
    void ponerPrueba(const EstadoVDJ& estado);

    // The request primitive: GET without a body, POST of the JSON body with one. Nothing when the
    // discovery file gives no port, the request fails, or the status is not 200; a failure makes the
    // next request read the discovery file again.
    QCoro::Task<std::optional<QByteArray>> pedir(QString ruta, std::optional<QJsonObject> cuerpo = std::nullopt,
                                                 Sesion* sesion = nullptr);

    // --- Commands -----------------------------------------------------------------------------
    // One POST "/cmd". Never fails: failures come back as ok false with a text for the user.
    QCoro::Task<Respuesta> mandar(QString accion, QString ruta, int deck, QJsonObject extra = {},
                                  Sesion* sesion = nullptr);
    // Starts (true) or stops VirtualDJ's recording and tells the user the outcome.
    QCoro::Task<> grabar(bool on);
    // Sends a VirtualDJ verb for a deck; returns at once.
    void control(const QString& verbo, int deck, int n, double valor, const QString& stem);
    void expulsar(int deck);
    // Moves the deck's play position to `a` seconds.
    void adelantar(int deck, double a);
    // A knob or fader dragged at display rate: at most 30 sends a second per control, the last
    // position always arriving.
    void deslizar(const QString& verbo, int deck, double valor, const QString& stem);
    void soltarDeslizador(const QString& verbo, int deck, const QString& stem);

    static QString claveDeslizador(int deck, const QString& verbo, const QString& stem);
    // The slider position 0…1 as the percentage sent: steps of 0.1 %, 0.001 % for "pitch_slider".
    static double cuantizar(const QString& verbo, double valor);

    // --- Neighbours -----------------------------------------------------------------------------
    // Until the companion is there the bridge never opens, leaves or moves a companion, and polls
    // at the slow rate.
    Vecino<CompaneroPuente> companero{"PuenteVDJ.companero", Parte::compa};
    Vecino<GuionEnCurso> guion{"PuenteVDJ.guion", Parte::guiones};

    // --- Inner state, for the views that need it and for tests --------------------------------
    int puerto() const { return m_puerto; }
    bool compaAutomatico() const { return m_compaAutomatico; }
    const QString& sonandoRuta() const { return m_sonandoRuta; }
    // The state poll's period now, in seconds.
    double periodoEstado() const;
    // Whether the meter poll runs now.
    bool medirVu() const;
    const QHash<QString, double>& pendientes() const { return m_pendientes; }
    const QSet<QString>& enVuelo() const { return m_enVuelo; }
    const QHash<QString, double>& ultimoEnviado() const { return m_ultimoEnviado; }
    // Requests that have not come back yet.
    int peticionesEnCurso() const { return m_enCurso; }
    Sesion& sesion() { return *m_sesion; }
    Sesion& sesionCmd() { return *m_sesionCmd; }
    Sesion& sesionVu() { return *m_sesionVu; }
    Sesion& sesionCtl() { return *m_sesionCtl; }

Q_SIGNALS:
    void abiertoChanged();
    void conectadoChanged();
    // Something other than positions, levels and knob values changed (or a walkthrough set a state).
    void cambiado();

    // For the played-track report: the decks of every accepted state.
    void decksVistos(const QList<DeckVDJ>& decks);
    // For the deck queue: the slow tick, at most every 0.9 s while states arrive.
    void latido();
    // For the tempo coupling: every change (or repeated notice) of VirtualDJ running.
    void enlaceCambiado();
    // For the karaoke mode: a new file came on air.
    void empezoEnAire(const DeckVDJ& deck);
    // For the song requests: the deck on air has played 30 s or more (on every slow tick).
    void enAire(const DeckVDJ& deck);
    // For the library index: VirtualDJ quit 2 s ago and the index is switched on.
    void refrescarBiblioteca(bool forzar);

private:
    void cambio(bool abierto);
    void probar(int n);
    QCoro::Task<> probarLuego(int n);
    QCoro::Task<> refrescarLuego();
    QCoro::Task<> lazoEstado(quint64 generacion);
    QCoro::Task<> lazoVu(quint64 generacion);
    QCoro::Task<> leer();
    bool leerArchivo();
    void poner(const EstadoVDJ& nuevo);
    void revisarPeticiones();
    void setConectado(bool conectado, const QString& motivo = {});
    bool compaActivo() const;
    bool condicionesRapidas() const;

    QCoro::Task<> controlTarea(QString verbo, int deck, int n, double valor, QString stem);
    void bombear(const QString& clave, const QString& verbo, int deck, const QString& stem);
    QCoro::Task<> bombearTarea(QString clave, QString verbo, int deck, QString stem, double valor);
    QCoro::Task<> olvidarDeslizador(QString clave);

    VivoVDJ& m_vivo;
    plataforma::Procesos& m_procesos;
    Avisos& m_avisos;

    bool m_abierto = false;
    bool m_conectado = false;
    EstadoVDJ m_estado;
    // Each change of VirtualDJ running starts a new generation; loops of an older one end.
    quint64 m_generacion = 0;
    int m_puerto = 0;
    QString m_token;
    bool m_pidido = false;
    std::unique_ptr<Sesion> m_sesion;
    std::unique_ptr<Sesion> m_sesionCmd;
    std::unique_ptr<Sesion> m_sesionVu;
    std::unique_ptr<Sesion> m_sesionCtl;
    QString m_sonandoRuta;
    bool m_compaAutomatico = false;
    std::optional<QDateTime> m_ultimaLogica;
    QHash<QString, double> m_pendientes;
    QSet<QString> m_enVuelo;
    QHash<QString, double> m_ultimoEnviado;

    bool m_arrancado = false;
    int m_enCurso = 0;
    // Why the last request failed, for the action log (never the token or the body).
    QString m_motivo;
};
