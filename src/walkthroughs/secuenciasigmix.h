#pragma once

#include "sets/mezcla.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class AnalisisEnergia;
class Guion;
class MiVirtualDJ;
class MisSets;
class Navegacion;
struct PistaSet;
struct PistaVDJ;
struct SetSigmix;

// The set builder's walkthrough sequence, for every "sigmix…" phase but the pinning one: the library
// and its energy, the energy file and three filtered questions, a test set "qa- Set de prueba" built
// from the best fits, ranked, reordered and sent to two throw-away VirtualDJ folders, a simulated deck
// for the companion's compatible list, and pictures of the library, the set and the meter. Lines
// only, read by a person: no check lines. The live and closing stages take the companion, the bridge
// and the settings from the program.
class SecuenciaSigmix : public QObject
{
    Q_OBJECT
public:
    static constexpr int kEsperasIndice = 1200;
    static constexpr int kEsperasRefresco = 600;
    static constexpr double kEsperaIndice = 0.5;
    static constexpr int kSondeosEnergia = 1200;
    // A library already measured is left once this much has passed since asking.
    static constexpr std::chrono::milliseconds kCalmaEnergia{4000};
    static constexpr int kLimiteEnergia = 400;
    static constexpr int kLargoCadena = 7;
    static constexpr double kMinimoSegundos = 60.0;

    static inline const QString kNombreSet = QStringLiteral("qa- Set de prueba");
    static inline const QString kPrefijoPrueba = QStringLiteral("qa- ");
    static inline const QString kCarpetaNueva = QStringLiteral("vdj-prueba-nuevo");
    static inline const QString kCarpetaVieja = QStringLiteral("vdj-prueba-viejo");

    SecuenciaSigmix(Guion& guion, MiVirtualDJ& vdj, AnalisisEnergia& energia, MisSets& sets, Navegacion& navegacion,
                    QObject* parent = nullptr);
    ~SecuenciaSigmix() override;

    // The whole sequence; false when a wait was called off (the program quits).
    QCoro::Task<bool> correr(QString fase);

    // --- The rules the sequence follows, over lists ---------------------------------------------
    // "sigmix-energia.json": a compact array of "ruta", "titulo", "bpm", "key", "energia".
    static QByteArray jsonEnergia(const QList<PistaVDJ>& lista);
    // The track lines of the eight most energetic measured tracks, and of the eight least (the least
    // first).
    static QStringList masEnergia(const QList<PistaVDJ>& lista);
    static QStringList menosEnergia(const QList<PistaVDJ>& lista);
    // The tracks that can stand in a set: measured, with a tempo, a key and a minute or more.
    static QList<PistaVDJ> candidatosSet(const QList<PistaVDJ>& lista);
    // The first candidate of energy 5, else the last (least energetic) one.
    static PistaVDJ arranque(const QList<PistaVDJ>& candidatos);
    // The best fit after `ultima` among the mixable tracks that are measured, keyed, not chosen yet
    // and at most one level lower; the earlier one on a tie.
    static std::optional<PistaVDJ> siguiente(const PistaVDJ& ultima, const QList<PistaVDJ>& mezclables,
                                             const QList<PistaVDJ>& elegidas);
    // The worst fit after `ultima` among the candidates not chosen; the earlier one on a tie.
    static std::optional<PistaVDJ> cierre(const PistaVDJ& ultima, const QList<PistaVDJ>& candidatos,
                                          const QList<PistaVDJ>& elegidas);
    // "   01 E5 · 124 BPM · 8A · Title ← VERDE (pega)": one line per track with its transition.
    static QStringList lineasSet(const SetSigmix& set);
    // "VERDE", "ÁMBAR", "ROJO".
    static QString color(int nivel);
    // "BAJAR", "MANTENER", "SUBIR".
    static QString palabra(Movimiento movimiento);
    // The three best of the tracks after the set's track for the movement, best first.
    static QStringList mejores(const QList<PistaVDJ>& posibles, const PistaSet& tras, Movimiento movimiento);
    // The track of energy 5 or 6, with a tempo and a key, that has the most tracks within 6 % of its
    // tempo; the earlier one on a tie.
    static std::optional<PistaVDJ> pistaDePrueba(const QList<PistaVDJ>& lista);
    // Lays out the two test VirtualDJ folders under `base`, writes the set into both and reads them
    // back: the lines to log. It reads and writes files: off the main thread.
    static QStringList aVirtualDJ(const QString& base, const SetSigmix& set);

private:
    QCoro::Task<bool> esperar(double segundos);
    QCoro::Task<bool> biblioteca();
    QCoro::Task<bool> energia();
    // The set built and stored, or nothing when the run ends there.
    QCoro::Task<std::optional<SetSigmix>> armarSet(bool* seguir);
    QCoro::Task<> despuesDelSet(SetSigmix set);
    QCoro::Task<> enVivo();
    QCoro::Task<bool> cierreFotos(std::optional<QString> idSet);
    void log(const QString& linea);

    Guion& m_guion;
    MiVirtualDJ& m_vdj;
    AnalisisEnergia& m_energia;
    MisSets& m_sets;
    Navegacion& m_navegacion;

    // The run's state.
    std::chrono::nanoseconds m_inicioEnergia{0};
    QList<PistaVDJ> m_listaEnergia;
    QList<PistaVDJ> m_elegidas;
};
