#pragma once

#include "base/esperas.h"
#include "records/tema.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QJsonArray;

class Avisos;
class Cuenta;
class EscritorEnFondo;
class EstadoVecinos;
class Red;

// The tracks the member likes: kept here in "me-gusta.json" and at the service under the member's
// account. Every like and unlike waits in `pendientes` until the service has taken it; a sync pass
// delivers them and then pulls the account's list. Liking never downloads anything. One instance,
// on the main thread; the file is read and written off it.
class MeGusta : public QObject
{
    Q_OBJECT
public:
    struct Item
    {
        Tema tema;
        // When it was liked, in whole milliseconds since 1970.
        double fecha = 0;
        friend bool operator==(const Item&, const Item&) = default;
    };
    // A like (with its track) or an unlike (without one) the service has not taken yet.
    struct Cambio
    {
        bool poner = true;
        QString clave;
        std::optional<Tema> tema;
        double fecha = 0;
        friend bool operator==(const Cambio&, const Cambio&) = default;
    };
    // Everything "me-gusta.json" holds.
    struct Disco
    {
        QHash<QString, Item> items;
        // Oldest first, at most one per key.
        QList<Cambio> pendientes;
        // The service's mark of the last pull; 0 before the first.
        double ahora = 0;
        // The member the service said these likes belong to.
        std::optional<qint64> usuario;
        // The session's member ("uid" of its token) whose likes these are; none until one signs in.
        std::optional<qint64> dueno;

        // Compact JSON.
        QByteArray codificar() const;
        // What can be read of a file: an item or change that cannot be read costs only itself.
        // `entero` tells whether nothing was left out.
        static Disco leer(const QByteArray& archivo, bool* entero = nullptr);
        friend bool operator==(const Disco&, const Disco&) = default;
    };

    // The sync's timings: the periodic pass, and the waits after a change, when the program comes
    // to the front and when the network comes back.
    static constexpr std::chrono::seconds kCadaSinc{180};
    static constexpr std::chrono::milliseconds kTrasCambio{1000};
    static constexpr std::chrono::milliseconds kAlActivarse{500};
    static constexpr std::chrono::milliseconds kAlVolverLaRed{1000};
    // The most changes one request carries.
    static constexpr qsizetype kPorTanda = 500;

    static MeGusta& shared();
    // Starts the periodic sync and follows the network and the program's activation; the file is
    // read only when cargar() is called.
    MeGusta(Cuenta& cuenta, Avisos& avisos, EstadoVecinos& estado, Red& red, QObject* parent = nullptr);
    ~MeGusta() override;

    // --- Published state ----------------------------------------------------------------------
    const QHash<QString, Item>& items() const { return m_disco.items; }
    bool sincronizando() const { return m_sincronizando; }
    // Moves on with every publication of `items`: what is built from them is kept until it moves.
    quint64 revision() const { return m_revision; }
    const QList<Cambio>& pendientes() const { return m_disco.pendientes; }
    double ahora() const { return m_disco.ahora; }
    std::optional<qint64> usuario() const { return m_disco.usuario; }
    std::optional<qint64> dueno() const { return m_disco.dueno; }
    // Whether the member's likes have been read (the file, or the member's own set-aside copy);
    // until then the store holds only what was liked meanwhile.
    bool cargado() const { return m_cargado; }
    // "me-gusta.json" in the program's folder.
    const QString& archivo() const { return m_archivo; }

    bool tiene(const Tema& tema) const { return m_disco.items.contains(tema.clave()); }
    qint64 cuantos() const { return m_disco.items.size(); }
    // Newest like first.
    QList<Tema> temas() const;

    // --- Operations ---------------------------------------------------------------------------
    // Unlikes a liked track, likes any other; with the note.
    void alternar(const Tema& tema);
    // Karaoke tracks and tracks already liked are passed over; one date for the whole call.
    void poner(const QList<Tema>& temas, bool nota);
    void quitar(const QList<Tema>& temas, bool nota);

    // --- Sync ---------------------------------------------------------------------------------
    // A pass now (the main window, once shown with a member signed in).
    void arrancar();
    // One pass, unless one runs: that one then makes one more exchange before it ends.
    QCoro::Task<> sincronizar();
    // A pass after `despues`; a later call moves it. A pass already running goes on untouched.
    void programar(std::chrono::milliseconds despues);

    // --- Files --------------------------------------------------------------------------------
    // Reads the file in the background (once; after the first frame).
    void cargar();
    // True once the likes are read; false when the store goes first.
    QCoro::Task<bool> esperarCarga();
    // Resumes once no write of the file is running or waiting.
    QCoro::Task<> esperarGuardado();
    // For the quit: reads what is still unread here, then writes the last state on this thread.
    void terminarGuardado();

    // What a read gave, another member's likes on their way to a copy, a member's copy read back,
    // and one row of a pull.
    struct Leido;
    struct Apartada;
    struct CopiaLeida;
    // One row of a pull, read: a removal, or the like to keep (none when its track could not be read).
    struct Fila
    {
        QString clave;
        bool borrada = false;
        std::optional<Item> item;
    };
    // Reads a pull's rows; `ahora` dates a row without its own date.
    static QList<Fila> leerFilas(const QJsonArray& filas, double ahora);

Q_SIGNALS:
    void itemsChanged();
    void sincronizandoChanged();
    void cargadoChanged();

private:
    enum class Dueno { suyo, reclamado, apartado };

    QCoro::Task<> leer(std::optional<qint64> miembro);
    void aplicar(Leido leido);
    void guardar();
    // Records the changes of a like or unlike, saves them and brings the next sync nearer.
    void registrarCambios(const QList<Cambio>& nuevos, const QSet<QString>& claves);
    // The write of the state as it is now, with the copies set aside before it.
    std::function<QString()> escritura();
    // Whose likes these are against the member signed in: an ownerless store becomes the member's
    // (`reclamado`); another member's is set aside and the member's own are read back (`apartado`).
    Dueno revisarDueno();
    void cambiarDeDueno(qint64 miembro);
    void publicar();
    void setSincronizando(bool v);

    QCoro::Task<> programada(quint64 turno, std::chrono::milliseconds despues);
    QCoro::Task<> sincronizarCada();
    // One exchange: deliver what is pending, then pull and merge.
    QCoro::Task<> unaVez();
    // False when a delivery stopped the exchange (nothing is pulled then).
    QCoro::Task<bool> entregar(quint64 generacion);
    QCoro::Task<> traer(quint64 generacion);
    void mezclar(const QList<Fila>& filas, bool completa);
    void quitarEntregados(const QList<Cambio>& tanda);

    Cuenta& m_sesion;
    Avisos& m_avisos;
    EstadoVecinos& m_estado;
    Red& m_red;
    QString m_archivo;

    Disco m_disco;
    bool m_cargado = false;
    quint64 m_revision = 0;
    bool m_leyendo = false;
    bool m_guardarAlCargar = false;
    Esperas m_esperaCarga;
    // Each read of the file or of a set-aside copy; a read overtaken by a later one lands nowhere.
    quint64 m_lectura = 0;
    std::optional<qint64> m_leyendoDe;
    // The members' set-aside copies read back: each goes once its likes are safe elsewhere.
    QList<std::shared_ptr<CopiaLeida>> m_copiasLeidas;
    // Other members' likes still to be written aside before the file may be written again.
    QList<std::shared_ptr<Apartada>> m_apartadas;
    // Moves on each change of owner: a pass begun for one member lands nowhere for the next.
    quint64 m_generacion = 0;

    EscritorEnFondo* m_escritor;
    bool m_porEscribir = false;

    bool m_sincronizando = false;
    bool m_otraVez = false;
    // The pass programar() asked for last; an earlier wait that ends finds it moved on.
    quint64 m_turno = 0;
};
