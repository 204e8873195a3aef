#pragma once

#include "base/escritorenfondo.h"
#include "base/esperas.h"
#include "base/vecino.h"
#include "records/tema.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class Avisos;
class Descargas;
class Preferencias;
class PuenteVDJ;

// The question asked before a very long track goes to VirtualDJ, which freezes while it takes one
// in. The screens lend it: a dialog over the window that the load awaits, the program going on.
class PreguntaLargoVDJ
{
public:
    virtual ~PreguntaLargoVDJ() = default;
    // True when the DJ chose to go on.
    virtual QCoro::Task<bool> confirmar(Tema tema) = 0;
};

// The tracks the DJ lined up for VirtualDJ, and the one place that turns a track of the program into
// a file loaded on a VirtualDJ deck: a library file as it lies, any other track downloaded first. The
// queue survives restarts in "cola-virtualdj.json"; the first tracks are fetched ahead into the
// listening cache while they wait; with the automatic Mix now on, the bridge's slow tick starts a Mix
// now with the next track when the master deck's track is about to end. One instance, on the main
// thread.
class ColaVDJ : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<Tema> temas READ temas NOTIFY temasChanged)
    Q_PROPERTY(std::optional<QString> esperando READ esperando NOTIFY esperandoChanged)
    Q_PROPERTY(QHash<QString, QString> fallos READ fallos NOTIFY fallosChanged)
    Q_PROPERTY(QHash<int, QString> bajandoPara READ bajandoPara NOTIFY bajandoParaChanged)
    Q_PROPERTY(bool sola READ sola WRITE setSola NOTIFY solaChanged)
    Q_PROPERTY(double segundos READ segundos WRITE setSegundos NOTIFY segundosChanged)
public:
    // A track longer than this (seconds) is loaded or mixed only after the DJ confirms.
    static constexpr double largo = 1200;

    static ColaVDJ& shared();
    // A queue of its own over the given models, reading the queue file of the current home; the
    // program uses shared().
    ColaVDJ(PuenteVDJ& puente, Descargas& dl, Avisos& avisos, Preferencias& preferencias, QObject* parent = nullptr);
    ~ColaVDJ() override;

    // appSupport() + "/cola-virtualdj.json".
    static QString archivo();

    // --- Published state ------------------------------------------------------------------------
    // The first is the next track.
    const QList<Tema>& temas() const { return m_temas; }
    std::optional<Tema> siguiente() const;
    // The key of the track whose Mix now is under way.
    const std::optional<QString>& esperando() const { return m_esperando; }
    // Key → why the track could not be prepared or loaded the last time.
    const QHash<QString, QString>& fallos() const { return m_fallos; }
    // Deck (1 and up) → title of the track being downloaded to be loaded there.
    const QHash<int, QString>& bajandoPara() const { return m_bajandoPara; }
    // Keys whose load runs.
    const QSet<QString>& preparando() const { return m_preparando; }
    // The automatic Mix now ("colaVDJSola") and its threshold in seconds ("colaVDJSegundos").
    bool sola() const;
    double segundos() const;
    void setSola(bool v);
    void setSegundos(double v);

    // --- Lining up ------------------------------------------------------------------------------
    void anadir(const Tema& tema);
    // At `en` (clamped to the queue; the end when absent). A queued track given a position moves
    // there.
    void insertar(const Tema& tema, std::optional<int> en = std::nullopt);
    // A whole list as one block, with one note and one log line. `de` names the list;
    // `sinEncontrar` counts items the caller could not resolve to tracks.
    void anadirTodos(const QList<Tema>& lista, const std::optional<QString>& de = std::nullopt, int sinEncontrar = 0,
                     std::optional<int> en = std::nullopt);
    // Tracks dropped on the queue.
    void soltar(const QList<Tema>& lista, std::optional<int> en = std::nullopt);
    void quitar(const Tema& tema);
    // Empties the queue and writes its file, without asking.
    void vaciar();
    // Moves the elements at `desde` so that they stand before the element that stood at `a`.
    void mover(const QSet<int>& desde, int a);
    // Fetches the first `n` tracks not yet playable into the listening cache.
    void prepararSiguientes(int n = 3);

    // --- Sending to VirtualDJ -------------------------------------------------------------------
    // Deck 0 is VirtualDJ's free deck, 1 deck A, 2 deck B. On success the track leaves the queue.
    void cargar(const Tema& tema, int deck, bool forzar = false);
    // A file dropped from outside, loaded as it lies; the note tells how it went. Returns at once.
    void cargarRuta(const QString& ruta, int deck, bool forzar = false);
    // Adds the track's file to VirtualDJ's automix list; the track stays queued.
    void alAutomix(const Tema& tema);
    // One at a time. On success the track leaves the queue.
    void mixNow(const Tema& tema);
    void mixNowSiguiente();
    // The automatic Mix now check, on the bridge's slow tick.
    void alLatir();

    // --- The file -------------------------------------------------------------------------------
    bool cargado() const { return m_cargado; }
    // Resumes once the file has been read.
    QCoro::Task<> esperarCarga();
    // Resumes once no write of the file is running or pending.
    QCoro::Task<> esperarGuardado();
    // Writes the last state now, on this thread, after any write that runs. For the quit.
    void terminarGuardado();

    // The screens lend the long-track question; without it a long track is not sent.
    Vecino<PreguntaLargoVDJ> pregunta{"ColaVDJ.pregunta", Parte::colaVDJ};

Q_SIGNALS:
    void temasChanged();
    void esperandoChanged();
    void fallosChanged();
    void bajandoParaChanged();
    void solaChanged();
    void segundosChanged();
    void cargadoChanged();

public:
    // What reading the queue file found.
    struct Leido
    {
        QList<Tema> temas;
        // The file held a JSON array (some of its elements may have been left out).
        bool legible = false;
    };
    // The queue file's bytes: an element that is not a track costs that element only, and a
    // repeated key keeps its first place. `entero` turns false when anything was left out.
    static Leido leer(const QByteArray& bytes, bool* entero = nullptr);

private:
    void setTemas(QList<Tema> temas);
    void setEsperando(const std::optional<QString>& v);
    void ponerFallo(const QString& clave, const QString& texto);
    void quitarFallo(const QString& clave);
    void ponerBajando(int deck, const QString& titulo);
    void quitarBajando(int deck, const QString& titulo);
    void nota(const QString& texto);
    void buscarEnCache(const Tema& tema);
    // Inserts a new track: the note and the fetch ahead.
    void anadidoUno(const Tema& tema);
    int indice(const QString& clave) const;

    QCoro::Task<> leer();
    void guardar();
    // True when the track may go: not a long one, or the DJ chose to go on.
    QCoro::Task<bool> confirmar(Tema tema);
    QCoro::Task<std::optional<QString>> prepararArchivo(Tema tema);
    QCoro::Task<> tareaCargar(Tema tema, int deck, bool forzar);
    QCoro::Task<> tareaCargarRuta(QString ruta, int deck, bool forzar);
    QCoro::Task<> tareaAutomix(Tema tema);
    QCoro::Task<> tareaMixNow(Tema tema);

    PuenteVDJ& m_puente;
    Descargas& m_dl;
    Avisos& m_avisos;
    Preferencias& m_preferencias;

    QList<Tema> m_temas;
    std::optional<QString> m_esperando;
    QHash<QString, QString> m_fallos;
    QHash<int, QString> m_bajandoPara;
    QSet<QString> m_preparando;
    // The file on the master deck that last fired the automatic Mix now.
    QString m_ultimoAuto;

    QString m_archivo;
    bool m_cargado = false;
    // A change made before the file was read.
    bool m_cambiadoAntes = false;
    Esperas m_esperaCarga;
    EscritorEnFondo m_escritor;
};
