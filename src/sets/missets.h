#pragma once

#include "base/esperas.h"
#include "base/vecino.h"
#include "sets/setsigmix.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class EscritorEnFondo;
struct PistaVDJ;

// The background energy measuring, asked to look for tracks without a level when tracks go into a
// set.
class RevisaEnergia
{
public:
    virtual ~RevisaEnergia() = default;
    virtual void revisar() = 0;
};

// The DJ's sets for the set builder, kept in "mis-sets.json" in the program's folder: every edit
// the screens make, saved whole at once, and their tracks' key, tempo, length and energy refreshed
// from the library index. One instance, on the main thread; the file is read and written off it.
// Sets stay on this computer: the service never sees them.
class MisSets : public QObject
{
    Q_OBJECT
public:
    static MisSets& shared();
    // Reads the file in the background once the event loop runs; what is made before then is kept
    // before what the file holds.
    explicit MisSets(QObject* parent = nullptr);
    ~MisSets() override;

    // --- Published state ----------------------------------------------------------------------
    // Newest first: new and duplicated sets go to the front; nothing ever sorts it.
    const QList<SetSigmix>& lista() const { return m_lista; }
    // "mis-sets.json" in the program's folder.
    const QString& archivo() const { return m_archivo; }
    bool cargado() const { return m_cargado; }

    // --- Operations ---------------------------------------------------------------------------
    std::optional<SetSigmix> set(const QString& id) const;
    // A set at the front, named after `nombre` trimmed ("Set nuevo" when blank) and made unique,
    // regardless of case, with " 2", " 3"…
    SetSigmix crear(const QString& nombre, const QList<PistaVDJ>& pistas);
    // Trimmed of blanks; a blank name changes nothing.
    void renombrar(const QString& id, const QString& nombre);
    // A copy at the front, "<name> (copia)", every entry with a new id, never exported.
    std::optional<SetSigmix> duplicar(const QString& id);
    // Lists already written into VirtualDJ stay there.
    void borrar(const QString& id);
    // The tracks whose path the set does not hold yet, after the entry at `tras` (from 0; the front
    // below 0, the end beyond it or when none); how many went in.
    int anadir(const QList<PistaVDJ>& pistas, const QString& id, std::optional<qsizetype> tras = std::nullopt);
    void quitar(const QString& entrada, const QString& id);
    // In front of the entry `antesDe`, or to the end when none (or when it is not in the set).
    void mover(const QString& entrada, const std::optional<QString>& antesDe, const QString& id);
    // Exchanges the entry with the one `pasos` places away (held within the set).
    void mover(const QString& entrada, qsizetype pasos, const QString& id);
    // The name the set was written into VirtualDJ under.
    void anotarEnVDJ(const QString& id, const QString& nombre);
    // Takes up key, tempo, length and energy of every entry from the library index, queried in the
    // background; the result applies to the sets as they are when it comes.
    void ponerAlDia();
    // Writes the whole list (in the background).
    void guardar();

    // The file's form: a compact array of sets; times in seconds since 1970.
    static QByteArray codificar(const QList<SetSigmix>& lista);
    // What can be read: a set without a usable id or an entry without a usable path costs only
    // itself; `entero` tells whether everything was read as written.
    static QList<SetSigmix> leer(const QByteArray& archivo, bool* entero = nullptr);

    // --- For tests and the quit ---------------------------------------------------------------
    QCoro::Task<> esperarCarga();
    QCoro::Task<> esperarGuardado();
    // Resumes once the refreshes asked so far have applied.
    QCoro::Task<> esperarPuestaAlDia();
    // Writes what is pending now, on this thread. For the quit.
    void terminarGuardado();

    // The energy measuring, lent by its own part.
    Vecino<RevisaEnergia> energia{"MisSets.energia", Parte::energia};

Q_SIGNALS:
    void listaChanged();
    void cargadoChanged();

private:
    struct Leido;
    QCoro::Task<> cargar();
    void aplicarCarga(Leido leido);
    QCoro::Task<> refrescar();
    // Every entry's path, each once.
    QStringList rutas() const;
    void aplicar(const QHash<QString, PistaVDJ>& pistas);
    // The common path of every edit of one set: the change, its time, saved, published.
    template <typename Cambio>
    bool cambiar(const QString& id, Cambio cambio);
    qsizetype indice(const QString& id) const;
    void revisarEnergia();

    QString m_archivo;
    QList<SetSigmix> m_lista;
    bool m_cargado = false;
    bool m_guardarAlCargar = false;
    Esperas m_esperaCarga;
    EscritorEnFondo* m_guardado;
    int m_refrescos = 0;
    Esperas m_esperaRefrescos;
};
