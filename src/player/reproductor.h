#pragma once

#include "base/vecino.h"
#include "records/origensonido.h"
#include "records/tema.h"
#include "medio.h"
#include "records/tema.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class Tiempo;
namespace plataforma {
class AhoraSonando;
}

// The audio twin of an engine video in `lista`: the engine track with id "a_" + the video's id, or
// else an engine audio track with the same folded artist and title. Nothing for other tracks.
std::optional<Tema> gemeloFonarium(const Tema& tema, const QList<Tema>& lista);

// The program's one player. It plays one track at a time from a list on two platform players: `av`
// sounds (and is what video views draw), `av2` holds the next track, preloaded and muted, and fades
// in over the crossfade; the two swap roles when the preloaded track starts. It keeps the track
// loaded, a back stack, the history of recent tracks and the last failure text.
class Reproductor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<Tema> actual READ actual NOTIFY actualChanged)
    Q_PROPERTY(bool sonando READ sonando NOTIFY sonandoChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(float volumen READ volumen WRITE setVolumen NOTIFY volumenChanged)
    Q_PROPERTY(QList<Tema> historial READ historial NOTIFY historialChanged)
    Q_PROPERTY(std::optional<QString> error READ error NOTIFY errorChanged)
public:
    // What the player takes from other parts of the program: in the program the download manager,
    // the catalogue, navigation and the download settings (VecinosDelReproductor).
    class Vecinos
    {
    public:
        virtual ~Vecinos() = default;
        // A file on disk for the track: the download, else the listening cache's copy.
        virtual std::optional<QUrl> paraSonar(const Tema& tema) = 0;
        // The address to play the track from.
        virtual QCoro::Task<Direccion> direccion(Tema tema) = 0;
        // The place the main window shows now, to label where a started track came from; nothing
        // when there is no window to ask.
        virtual std::optional<OrigenSonido> aqui() const = 0;
        // The crossfade length in seconds; 0 is none.
        virtual double fundido() const = 0;
    };
    // The house play queue, told when the player moved one step into its next entry by a crossfade.
    class AvanceCola
    {
    public:
        virtual ~AvanceCola() = default;
        virtual void marcarAvance() = 0;
    };
    // Karaoke mode steers the player while it runs.
    struct Director
    {
        // True when karaoke mode took care of what plays next.
        std::function<bool()> siguiente;
        // The track karaoke mode wants preloaded next, or nothing to let the player look further.
        std::function<QCoro::Task<std::optional<Tema>>()> proximo;
    };

    static constexpr int kHistorial = 200;
    static constexpr double kPasoReloj = 0.25;
    static constexpr int kPasosFundido = 30;

    // The program's player: Qt Multimedia, the system's media keys, the program's neighbours.
    static Reproductor& shared();
    // A player of its own; `ahora` may be null (no media keys, no now-playing information).
    Reproductor(FabricaMedios& medios, Vecinos& vecinos, plataforma::AhoraSonando* ahora, Tiempo& tiempo,
                QObject* parent = nullptr);
    ~Reproductor() override;

    // --- Published state ----------------------------------------------------------------------
    // The player that sounds now; replaced when the players swap roles.
    Medio& av() const { return *m_av; }
    const std::optional<Tema>& actual() const { return m_actual; }
    bool sonando() const { return m_sonando; }
    bool cargando() const { return m_cargando; }
    float volumen() const { return m_volumen; }
    void setVolumen(float volumen);
    // A factor on the volume while something is said over the music (1: none). Whichever player
    // sounds, through a track start, a swap or a crossfade, plays at `volumen` times it.
    float atenuacion() const { return m_atenuacion; }
    void setAtenuacion(float factor);
    // Newest first, no two equal, at most kHistorial.
    const QList<Tema>& historial() const { return m_historial; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<OrigenSonido>& origen() const { return m_origen; }
    const QList<Tema>& listaActual() const { return m_lista; }
    // The clock's position and the track's length in seconds (Tiempo). A position is published
    // only when it moves by more than 0.2 s or is set to 0; a length only when it changes.
    double posicion() const;
    void setPosicion(double segundos);
    double duracion() const;
    void setDuracion(double segundos);
    Tiempo& tiempo() const { return m_tiempo; }

    // --- Operations ---------------------------------------------------------------------------
    // Plays `tema`; `en` becomes the list when given. `esAtras`: a return through the back stack.
    // `deCola`: started by the house play queue (its hooks and the origin stay). `desde`: the
    // origin to show, else chosen here. Returns at once; the track starts when its address is known.
    void tocar(const Tema& tema, const std::optional<QList<Tema>>& en = std::nullopt, bool esAtras = false,
               bool deCola = false, const std::optional<OrigenSonido>& desde = std::nullopt);
    void alternar();
    // Pauses, keeping the preloaded next track.
    void pausar();
    // Pauses and drops the preload. A track still finding its address is loaded but not started.
    void detener();
    // Stops and unloads everything.
    void cerrar();
    // The previous track within the first 3 s of a track, else back to the start.
    void anterior();
    void ir(double segundos);
    // The next track: karaoke mode, then the house queue, then the list. False at the end.
    bool siguiente();
    // Chooses and loads the next track on `av2`; returns at once.
    void precargarSiguiente();

    // --- Hooks --------------------------------------------------------------------------------
    // The house play queue's: its own advance, and its next entry. A start that is not the
    // queue's removes both.
    std::function<bool()> siguienteExterno;
    std::function<QCoro::Task<std::optional<Tema>>()> proximoExterno;
    // Karaoke mode's, consulted first; the player never removes it.
    std::optional<Director> director;
    // The house play queue's "moved one step" (after a crossfade into its next entry).
    Vecino<AvanceCola> cola{"Reproductor.cola", Parte::inicio};

    // --- Read-only views for tests and diagnostics ---------------------------------------------
    Medio& av2() const { return *m_av2; }
    const QList<Tema>& atras() const { return m_atras; }
    bool fundiendo() const { return m_fundiendo; }
    std::optional<Tema> temaPrecargado() const;

Q_SIGNALS:
    void avChanged();
    void actualChanged();
    void sonandoChanged();
    void cargandoChanged();
    void volumenChanged();
    void historialChanged();
    void errorChanged();
    void origenChanged();

private:
    struct Precarga
    {
        QString clave;
        quint64 item = 0;
        Tema tema;
    };

    void setActual(const std::optional<Tema>& v);
    void setSonando(bool v);
    void setCargando(bool v);
    void setError(const std::optional<QString>& v);
    void setOrigen(const std::optional<OrigenSonido>& v);
    // The volume in use, without storing it.
    void ponerVolumen(float volumen);
    // What the sounding player plays at: the volume, lowered while something is said.
    float volumenSonando() const { return m_volumen * m_atenuacion; }
    void alHistorial(const Tema& tema);
    void cambiarPapeles();

    QCoro::Task<> resolver(Tema tema, quint64 peticion);
    QCoro::Task<std::optional<QUrl>> direccionPara(Tema tema);
    QCoro::Task<> precargar();
    std::optional<qsizetype> proximoIndice(const Tema& despuesDe) const;
    void termino(quint64 item);
    void alFallar(Medio* medio, quint64 item, const QString& detalle);
    void quizasFundir();
    QCoro::Task<> fundir(Medio* nuevo, Medio* viejo, float volumen, double largo);

    void engancharReloj();
    void alTic(double segundos);
    void infoAhora();
    void teclasDeMusica();

    FabricaMedios& m_medios;
    Vecinos& m_vecinos;
    QPointer<plataforma::AhoraSonando> m_ahora;
    Tiempo& m_tiempo;

    std::unique_ptr<Medio> m_av;
    std::optional<Tema> m_actual;
    bool m_sonando = false;
    bool m_cargando = false;
    float m_volumen = 0.8f;
    float m_atenuacion = 1.0f;
    QList<Tema> m_historial;
    std::optional<QString> m_error;
    QList<Tema> m_lista;
    QList<Tema> m_atras;
    QMetaObject::Connection m_reloj;
    std::optional<OrigenSonido> m_origen;
    std::optional<Precarga> m_precarga;
    std::unique_ptr<Medio> m_av2;
    bool m_fundiendo = false;

    // Each play request's number; a stop marks the pending one as not to be started.
    quint64 m_peticion = 0;
    bool m_detenida = false;
};
