#pragma once

#include "records/origensonido.h"
#include "records/playlistvireluna.h"
#include "records/seccion.h"
#include "records/tema.h"
#include "requests/peticion.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class Avisos;
class Catalogo;
class Cola;
class Peticiones;
class Preferencias;
class Reproductor;
struct DeckVDJ;

namespace plataforma {
struct DatosVoz;
}

// Karaoke mode: while it is on it steers the main player (its director), taking the singers of the
// karaoke queue in order, marking each finished turn played, following turns sung on VirtualDJ,
// filling the gaps with the chosen filler, and calling the next singer aloud with the music
// lowered. One instance, on the main thread.
//
// Reactions to the player's track and to the request list run from the event loop, after the
// change, never inside it. `cambiado` announces every change of what it publishes, the values
// worked out from the player and the requests included.
class ModoKaraoke : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool activo READ activo WRITE setActivo NOTIFY cambiado)
    Q_PROPERTY(bool hablando READ hablando NOTIFY cambiado)
    Q_PROPERTY(bool cantando READ cantando NOTIFY cambiado)
public:
    // Where the filler's tracks come from: a house playlist, played through the house queue, or a
    // fixed list of tracks the mode plays itself.
    using Fuente = std::variant<PlaylistVireluna, QList<Tema>>;
    struct Relleno
    {
        QString nombre;
        Fuente fuente;

        const PlaylistVireluna* vireluna() const { return std::get_if<PlaylistVireluna>(&fuente); }
        const QList<Tema>* temas() const { return std::get_if<QList<Tema>>(&fuente); }

        friend bool operator==(const Relleno&, const Relleno&) = default;
    };

    // The speed of a call, against the voice's usual one, and the breath before it.
    static constexpr double kRitmoVoz = 0.95;
    static constexpr std::chrono::milliseconds kPausaVoz{150};
    // The music under a call plays at this part of the volume.
    static constexpr float kAtenuacion = 0.2f;
    // A call that never reports its end ends anyway after this, plus kPorLetra for each character.
    static constexpr std::chrono::milliseconds kLimiteVoz{8000};
    static constexpr std::chrono::milliseconds kPorLetra{150};
    // At most this many tracks of a pool folder make a filler.
    static constexpr qint64 kTopeCarpeta = 200;

    static ModoKaraoke& shared();
    ModoKaraoke(Reproductor& reproductor, Peticiones& peticiones, Preferencias& preferencias, Avisos& avisos,
                Catalogo& catalogo, Cola& cola, QObject* parent = nullptr);
    ~ModoKaraoke() override;

    // --- Published state ----------------------------------------------------------------------
    bool activo() const { return m_activo; }
    // Stored at once; installs or removes the director; a change opens or closes karaoke on the
    // public request page.
    void setActivo(bool activo);
    // The same as the active venue's settings ask: the service already holds that venue's switch,
    // and the requests model has not yet read its settings, so nothing is sent.
    void setActivoDesdeVenue(bool activo);
    const std::optional<Relleno>& relleno() const { return m_relleno; }
    void setRelleno(const std::optional<Relleno>& relleno);
    // The request whose turn the player started or plays.
    const std::optional<Peticion>& enCurso() const { return m_enCurso; }
    // The karaoke request recognised on VirtualDJ's deck on air.
    const std::optional<Peticion>& enVDJ() const { return m_enVDJ; }
    bool hablando() const { return m_hablando; }
    // Index in a filler list of the filler track that started last; -1 before any.
    int ultimoRelleno() const { return m_ultimoRelleno; }

    // --- Worked out at each read ----------------------------------------------------------------
    QList<Peticion> cola() const;
    // The singer on now: the one on VirtualDJ, else (while the player plays a karaoke) the one the
    // player's turn is for; always the current copy, and only while it is pending.
    std::optional<Peticion> actual() const;
    QList<Peticion> siguientes() const;
    std::optional<Peticion> proximoALlamar() const;
    // The player plays a karaoke, or VirtualDJ plays a singer's.
    bool cantando() const;

    // --- Turns ----------------------------------------------------------------------------------
    // Starts the request's turn on the player (called first when the call is on); nothing without
    // a track.
    void ponerKaraoke(const Peticion& p);
    // Ends the request's turn: played, and what follows starts when it was the one singing here.
    void terminar(const Peticion& p);
    // VirtualDJ's deck on air holds a new file.
    void vdjEmpezo(const DeckVDJ& deck);
    // The director's two answers: what plays next (true when taken care of), and the track to
    // preload as the upcoming one.
    bool siguiente();
    std::optional<Tema> proximo() const;

    // --- Filler -----------------------------------------------------------------------------------
    // What plays now becomes the filler: its house playlist, else its list without karaokes.
    void rellenoDeLoQueSuena();
    void rellenoVireluna(const PlaylistVireluna& pl);
    // The folder's first tracks (without karaokes) become the filler once the service answers.
    void rellenoCarpeta(const CarpetaPool& carpeta);
    bool esRelleno(const Tema& t) const;
    OrigenSonido origenRelleno() const;
    // Plays the filler on from the track after the one that played last.
    void reanudarRelleno();

    // --- The call -------------------------------------------------------------------------------
    static QString textoPorDefecto();
    QString plantilla() const;
    bool vozActiva() const;
    QString texto(const Peticion& p) const;
    void anunciar(const Peticion& p, std::function<void()> luego = {});
    // Says `texto` with the music lowered, then runs `luego`. A call with `luego` replaces the one
    // waiting; a call without it keeps it, for when the new call ends.
    void decir(const QString& texto, std::function<void()> luego = {});
    // Stops the call: it ends as if it had been said to the end.
    void callar();
    // The best Spanish voice of these: quality first, then the listed Spanish accents, then the
    // system's order.
    static std::optional<plataforma::DatosVoz> mejorVoz(const QList<plataforma::DatosVoz>& voces);
    static std::optional<plataforma::DatosVoz> mejorVoz();
    // "Name (es-US)", or that there is none in Spanish.
    static QString nombreVoz();

Q_SIGNALS:
    void cambiado();

private:
    void engancharDirector();
    void ponerActivo(bool activo, bool sincronizar);
    void empezo(const std::optional<Tema>& t);
    std::optional<Peticion> karaokeListo(const std::optional<QString>& sin) const;
    // The current copy in the request list, when it is pending.
    std::optional<Peticion> vigente(const QString& id) const;
    void marcarTocada(const Peticion& p);
    void tocarKaraoke(const Tema& tema);
    void alCambiarLista();
    void alTerminarVoz(quint64 numero);
    void termino();
    void ponerEnCurso(const std::optional<Peticion>& p);
    void ponerHablando(bool v);
    QCoro::Task<> hablar(quint64 llamada, QString texto);
    QCoro::Task<> vigilarLlamada(quint64 llamada, std::chrono::milliseconds limite);
    QCoro::Task<> cargarCarpeta(CarpetaPool carpeta);
    static QCoro::Task<std::optional<Tema>> proximoDe(QPointer<ModoKaraoke> modo);

    Reproductor& m_rep;
    Peticiones& m_pet;
    Preferencias& m_pref;
    Avisos& m_avisos;
    Catalogo& m_catalogo;
    Cola& m_colaCasa;

    bool m_activo = false;
    std::optional<Relleno> m_relleno;
    std::optional<Peticion> m_enCurso;
    bool m_hablando = false;
    int m_ultimoRelleno = -1;
    std::optional<Peticion> m_enVDJ;
    std::function<void()> m_alCallar;
    // The turn ponerKaraoke started last: when its track starts, that request is the one on, even
    // when another pending request has the same track.
    struct Puesta
    {
        QString id;
        Tema tema;
    };
    std::optional<Puesta> m_puesta;
    // The ids of the queued karaoke turns that have a track, as last seen.
    std::optional<QStringList> m_listos;
    // Each call's number, and the utterance the voice is saying for the current one.
    quint64 m_llamada = 0;
    std::optional<quint64> m_enVoz;
};
