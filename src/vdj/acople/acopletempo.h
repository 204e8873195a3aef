#pragma once

#include "vdj/acople/bitacoraacople.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class PuenteVDJ;
class QTimer;
class VivoVDJ;
namespace plataforma {
class Recados;
}

// Couples the tempo of VirtualDJ's decks 1 and 2 during a crossfade: when the DJ starts one deck
// while the other plays and the crossfader is still on the playing deck's side, the incoming deck is
// synced to the outgoing one, then both pitch sliders move together so that the common tempo goes
// from the outgoing deck's tempo to the incoming track's own as the crossfader travels. It lets go
// as soon as the DJ takes over, a deck stops, the crossfade ends or the bridge is lost, and refuses
// pairs too far apart. Every time here is on VivoVDJ's monotonic media clock, in seconds.
class AcopleTempo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString estado READ estado NOTIFY estadoChanged)
    Q_PROPERTY(bool prendido READ prendido WRITE setPrendido NOTIFY prendidoChanged)
    Q_PROPERTY(double maxDif READ maxDif WRITE setMaxDif NOTIFY maxDifChanged)
public:
    struct Enviado
    {
        double valor = 0;
        double t = 0;
        friend bool operator==(const Enviado&, const Enviado&) = default;
    };
    // One coupled mix.
    struct Mezcla
    {
        int sale = 0;
        int entra = 0;
        double bpmViejo = 0;
        QMap<int, double> nativo;
        QMap<int, double> rango;
        QMap<int, Enviado> enviado;
        bool ensayo = false;
        double inicio = 0;
    };

    // The name of the rehearsal message another program may send (only with test credentials).
    static inline const QString kEnsayo = QStringLiteral("com.vireluna.acople.ensayo");
    static constexpr int kPeriodoMs = 75;

    static AcopleTempo& shared();
    // Follows the bridge's link changes; `recados` carries the rehearsal (none: never offered).
    AcopleTempo(PuenteVDJ& puente, VivoVDJ& vivo, plataforma::Recados* recados = nullptr,
                QObject* parent = nullptr);
    ~AcopleTempo() override;

    // Settings, read and written through the settings store on every access.
    bool prendido() const;
    void setPrendido(bool prendido);
    double maxDif() const;
    // Stored clamped to 2…20.
    void setMaxDif(double maxDif);

    const QString& estado() const { return m_estado; }

    // Starts the tick timer (and, with test credentials, the rehearsal listener) once; the bridge's
    // every link change calls it.
    void arrancar();
    // The tick, every 0.075 s from arrancar() on.
    void latir();
    // A rehearsal: "1>2", "2>1" or "fin".
    void ensayar(const QString& objeto);

    // The crossfade's progress 0…1 from the outgoing deck's side.
    static double progreso(double crossfader, int sale);
    static double bpmMeta(double viejo, double nuevo, double progreso);
    // The pitch slider position 0…1 giving `meta` on a deck of native tempo `nativo` and range
    // `rango`; nothing when it cannot.
    static std::optional<double> slider(double meta, double nativo, double rango);
    // "%.1f" as C's printf writes it.
    static QString f1(double valor);

    const std::optional<Mezcla>& mezcla() const { return m_mezcla; }
    double bloqueadoHasta() const { return m_bloqueadoHasta; }
    const QTimer* reloj() const { return m_reloj; }
    BitacoraAcople& bitacora() { return m_bitacora; }

Q_SIGNALS:
    void estadoChanged();
    void prendidoChanged();
    void maxDifChanged();

private:
    void latirAcoplado(double t);
    void empezar(int sale, int entra, bool ensayo);
    void soltar(const QString& motivo);
    void setEstado(const QString& estado);
    void anotar(const QString& texto) { m_bitacora.anotar(texto); }
    double ahora() const;
    static QString letra(int deck);

    PuenteVDJ& m_puente;
    VivoVDJ& m_vivo;
    QPointer<plataforma::Recados> m_recados;
    QString m_estado;
    std::optional<Mezcla> m_mezcla;
    QTimer* m_reloj = nullptr;
    QMap<int, bool> m_sonabaAntes;
    double m_bloqueadoHasta = 0;
    BitacoraAcople m_bitacora;
};
