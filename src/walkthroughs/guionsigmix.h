#pragma once

#include "sets/mezcla.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class Guion;
class Modo;
struct FilaDato;
struct PistaSet;
struct PistaVDJ;
struct SetSigmix;
namespace plataforma {
class Procesos;
}

// The set builder's walkthrough: once per run of the program, "sigmix-pin" watches the companion
// pinned over VirtualDJ for twenty seconds; any other "sigmix…" phase runs the set builder's
// sequence, which is given to it. Writes through the shared log (Guion).
class GuionSigmix : public QObject
{
    Q_OBJECT
public:
    // The main sequence for a phase name; false when a wait was called off.
    using Secuencia = std::function<QCoro::Task<bool>(const QString& fase)>;

    // The waits for the wide companion: up to 40 of half a second.
    static constexpr int kEsperasAncho = 40;
    static constexpr double kEsperaAncho = 0.5;
    // Samples one second apart, t0 to t19.
    static constexpr int kMuestras = 20;

    static GuionSigmix& shared();
    GuionSigmix(Guion& guion, Modo& modo, plataforma::Procesos& procesos, QObject* parent = nullptr);
    ~GuionSigmix() override;

    // Runs the phase's walkthrough, unless one already ran in this program; returns at once.
    void correr(const QString& fase);
    bool corrio() const { return m_corrio; }
    // The set builder's sequence; until it is given, those phases run nothing.
    void ponerSecuencia(Secuencia secuencia) { m_secuencia = std::move(secuencia); }

    // The pinning phase; resumes after its last line ("fin"). False when a wait was called off.
    QCoro::Task<bool> pin();

    // "E7 · 128 BPM · 8A · Title — Artist": energy, rounded tempo ("–" without), Camelot key ("–"
    // without), the first 44 characters of the title and 24 of the artist.
    static QString linea(const PistaVDJ& pista);
    // The tracks whose file is in none of the set's entries, in order.
    static QList<PistaVDJ> candidatos(const QList<PistaVDJ>& pistas, const SetSigmix& set);
    // Each track with its fit after the set's track for that movement.
    static QList<std::pair<PistaVDJ, int>> puntuar(const QList<PistaVDJ>& pistas, const PistaSet& tras,
                                                   Movimiento movimiento);
    // "87% E6 Title": the score, the energy and 22 characters of the title.
    static QStringList lineasPuntuadas(const QList<std::pair<PistaVDJ, int>>& puntuadas);
    // The texts that are absolute paths.
    static QStringList rutas(const QStringList& textos);
    // "▲ sube 2 · Title", "= mantiene · Title", "▼ baja 1 · Title" against a reference energy; a row
    // without a track or energy counts as 0.
    static QStringList movimientos(const QList<FilaDato>& filas, qint64 referencia);

Q_SIGNALS:
    void terminado();

private:
    QCoro::Task<> recorrer(QString fase);
    QString muestra(int t) const;

    Guion& m_guion;
    Modo& m_modo;
    plataforma::Procesos& m_procesos;
    Secuencia m_secuencia;
    bool m_corrio = false;
};
