#pragma once

#include "base/vecino.h"
#include "companion/navegador/comunidadcompa.h"
#include "companion/navegador/filadato.h"
#include "companion/navegador/nodocompa.h"
#include "companion/navegador/refcompat.h"
#include "records/karaokebuscar.h"
#include "records/playlistvireluna.h"
#include "vdj/bridge/estadovdj.h"
#include "vdj/library/pistavdj.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class ArrastreCompa;
class Catalogo;
class CorteMotor;
class Cuenta;
class Preferencias;
class QMimeData;

// The member's liked tracks, as the companion lists them.
class MeGustaCompa
{
public:
    virtual ~MeGustaCompa() = default;
    virtual QList<Tema> temas() const = 0;
};

// What the companion's searches share with each other.
namespace busquedaCompa {
// The text searched: spaces, tabs and other space separators off both ends; line breaks stay.
QString recortar(const QString& texto);
// Characters as the member sees them.
int caracteres(const QString& texto);
// Karaoke tracks are never listed in the wide searches.
QList<Tema> sinKaraoke(const QList<Tema>& temas);
} // namespace busquedaCompa

// The companion's central list: the rows on show for the chosen folder and search text, the load
// state and hint, the clicked row and the marked rows, and the context of the folder (a house
// playlist, a DJ's list title, the library's total, the compatible list's reference). Each load
// takes a number: only the newest publishes and closes `cargando`, an older one stops at its next
// check and calls its engine search off. Signing out forgets the rows and the selection. Main
// thread only.
class ListaCompa : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<FilaDato> filas READ filas NOTIFY filasChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool buscandoMas READ buscandoMas NOTIFY buscandoMasChanged)
    Q_PROPERTY(QString pista READ pista NOTIFY pistaChanged)
    Q_PROPERTY(std::optional<FilaDato> seleccion READ seleccion NOTIFY seleccionChanged)
    Q_PROPERTY(QSet<QString> marcadas READ marcadas NOTIFY marcadasChanged)
    Q_PROPERTY(std::optional<qint64> total READ total NOTIFY totalChanged)
    Q_PROPERTY(std::optional<PlaylistVireluna> playlist READ playlist NOTIFY playlistChanged)
    Q_PROPERTY(std::optional<QString> tituloDJ READ tituloDJ NOTIFY tituloDJChanged)
    Q_PROPERTY(std::optional<RefCompat> compat READ compat NOTIFY compatChanged)
    Q_PROPERTY(std::optional<QString> sugerido READ sugerido NOTIFY sugeridoChanged)
    Q_PROPERTY(qint64 compatEnergia READ compatEnergia NOTIFY compatEnergiaChanged)
public:
    // What the list takes from VirtualDJ's bridge, the house queue and the member's playlists.
    class Vecinos
    {
    public:
        virtual ~Vecinos() = default;
        // VirtualDJ's decks; nothing while the bridge is not connected.
        virtual std::optional<EstadoVDJ> estadoVDJ() const = 0;
        // Starts finding every item of the house playlist in the pool (once per playlist).
        virtual void resolverTodos(const PlaylistVireluna& pl) = 0;
        virtual std::optional<Tema> resuelto(const PlaylistVireluna& pl, int i) const = 0;
        // The tracks of each of the member's playlists, in stored order.
        virtual QList<QList<Tema>> misPlaylists() const = 0;
        // One playlist's tracks; nothing for an id no playlist has.
        virtual std::optional<QList<Tema>> miPlaylist(const QString& id) const = 0;
        // The member's VirtualDJ library: whether it is in use, its searches (tracks and the number
        // of matches), its tracks that mix with a tempo, and a file's measured energy (0 when not
        // measured), each run off the main thread.
        virtual bool bibliotecaActiva() const = 0;
        virtual QCoro::Task<QPair<QList<Tema>, qint64>> buscar(QString q, FiltroVDJ filtro, OrdenVDJ orden, int limite,
                                                              bool sinKaraoke) = 0;
        virtual QCoro::Task<QList<Tema>> compatibles(double bpm, double tol) = 0;
        virtual QCoro::Task<qint64> energia(QString ruta) = 0;
    };

    // The caps of every source.
    static constexpr int kBibliotecaAmplia = 50;
    static constexpr int kPoolAmplia = 80;
    static constexpr int kBiblioteca = 1000;
    static constexpr int kKaraokeSinTexto = 150;
    static constexpr int kKaraokeConTexto = 60;
    static constexpr int kHotNuevos = 200;
    static constexpr int kDJ = 500;
    static constexpr int kCompatibles = 300;
    // The pause that coalesces typing before a query reaches any source.
    static constexpr std::chrono::milliseconds kPausa{300};

    static ListaCompa& shared();
    ListaCompa(Catalogo& catalogo, ArrastreCompa& arrastre, Preferencias& preferencias, Vecinos& vecinos, Cuenta& cuenta,
               QObject* parent = nullptr);
    ~ListaCompa() override;

    const QList<FilaDato>& filas() const { return m_filas; }
    bool cargando() const { return m_cargando; }
    bool buscandoMas() const { return m_buscandoMas; }
    const QString& pista() const { return m_pista; }
    const std::optional<FilaDato>& seleccion() const { return m_seleccion; }
    const QSet<QString>& marcadas() const { return m_marcadas; }
    const std::optional<qint64>& total() const { return m_total; }
    const std::optional<PlaylistVireluna>& playlist() const { return m_playlist; }
    const std::optional<QString>& tituloDJ() const { return m_tituloDJ; }
    const std::optional<RefCompat>& compat() const { return m_compat; }
    const std::optional<QString>& sugerido() const { return m_sugerido; }
    qint64 compatEnergia() const { return m_compatEnergia; }
    // The signature of the reference the last compatible load used.
    const QString& firmaCompat() const { return m_firmaCompat; }
    // The query applied to the house playlist on show.
    const QString& filtroPl() const { return m_filtroPl; }
    // The reference VirtualDJ's decks give now.
    std::optional<RefCompat> refCompat() const;

    // Fills the list for the folder and the search text; a newer load (or cancelar) supersedes it.
    QCoro::Task<> cargar(std::optional<NodoCompa> nodo, QString q);
    // Loads started so far: a load that ends with this count one more than before it began was not
    // superseded.
    quint64 cargas() const { return m_carga; }
    // Supersedes the running load without starting another (the list went away): it publishes
    // nothing more and nothing is loading.
    void cancelar();

    // A click on a row, with the modifiers held at that moment (Ctrl stands for the Mac's ⌘).
    void tocarFila(const FilaDato& f, Qt::KeyboardModifiers modificadores);
    bool marcada(const FilaDato& f) const;
    // A click on one version of a song: that track becomes the selection, the marks stay.
    void elegirVersion(const Tema& t);
    // The drag of the row (owned by the caller's drag), with every marked track when the row is one
    // of several marked; nothing for a row without a track.
    QMimeData* arrastrar(const FilaDato& f);
    // How many tracks that drag carries.
    int cuantasArrastra(const FilaDato& f) const;
    // Rebuilds the rows of the house playlist on show, with the tracks the queue found so far.
    void refrescarPlaylist();
    // Forgets the rows, the selection and the folder's context (at sign-out).
    void olvidar();

    // The set-up the load reads: tests pass their edition.
    void setOstrial(bool ostrial) { m_ostrial = ostrial; }

    // The rows whose title, artist and main version hold the folded query; every row without one.
    static QList<FilaDato> filtrar(const QList<FilaDato>& filas, const QString& q);
    static QList<FilaDato> de(const QList<Tema>& temas);

    Vecino<MeGustaCompa> meGusta{"ListaCompa.meGusta", Parte::meGusta};
    Vecino<ComunidadCompa> comunidad{"ListaCompa.comunidad", Parte::comunidad};
    // Until karaoke is built the pool's karaoke folder is not asked and tracks show as they come.
    Vecino<KaraokeBuscar> karaoke{"ListaCompa.karaoke", Parte::karaoke};

Q_SIGNALS:
    void filasChanged();
    void cargandoChanged();
    void buscandoMasChanged();
    void pistaChanged();
    void seleccionChanged();
    void marcadasChanged();
    void totalChanged();
    void playlistChanged();
    void tituloDJChanged();
    void compatChanged();
    void sugeridoChanged();
    void compatEnergiaChanged();

private:
    // Whether load `n` is still the newest.
    bool vigente(quint64 n) const { return n == m_carga; }
    void setFilas(const QList<FilaDato>& v);
    void setCargando(bool v);
    void setBuscandoMas(bool v);
    void setPista(const QString& v);
    void setSeleccion(const std::optional<FilaDato>& v);
    void setMarcadas(const QSet<QString>& v);
    void setTotal(const std::optional<qint64>& v);
    void setPlaylist(const std::optional<PlaylistVireluna>& v);
    void setTituloDJ(const std::optional<QString>& v);
    void setCompat(const std::optional<RefCompat>& v);
    void setSugerido(const std::optional<QString>& v);
    void setCompatEnergia(qint64 v);

    void ponerPlaylist(const PlaylistVireluna& pl, const QString& q);
    void pistaComun(const QString& q, int n);
    Tema comoKaraoke(const Tema& t) const;
    bool karaokePoolListo() const;
    QCoro::Task<> busquedaAmplia(quint64 n, std::optional<NodoCompa> nodo, QString q);
    QCoro::Task<> busquedaKaraoke(quint64 n, QString q, int largo);
    QCoro::Task<> compatibles(quint64 n, QString q, int largo);
    QCoro::Task<> listaDJ(quint64 n, qint64 id, QString q, int largo);
    void cerrar(quint64 n);
    // A new load's number: every earlier load stops at its next check, its engine run called off.
    quint64 superar();
    // The engine run of the newest load, called off when a newer load starts.
    std::shared_ptr<CorteMotor> corteNuevo();

    Catalogo& m_catalogo;
    ArrastreCompa& m_arrastre;
    Preferencias& m_pref;
    Vecinos& m_vecinos;
    bool m_ostrial;

    QList<FilaDato> m_filas;
    bool m_cargando = false;
    bool m_buscandoMas = false;
    QString m_pista;
    std::optional<FilaDato> m_seleccion;
    QSet<QString> m_marcadas;
    std::optional<qint64> m_total;
    std::optional<PlaylistVireluna> m_playlist;
    std::optional<QString> m_tituloDJ;
    std::optional<RefCompat> m_compat;
    std::optional<QString> m_sugerido;
    qint64 m_compatEnergia = 0;
    QString m_firmaCompat;
    QString m_filtroPl;

    quint64 m_carga = 0;
    std::shared_ptr<CorteMotor> m_corte;
};
