#pragma once

#include "vdj/bridge/estadovdj.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

// VirtualDJ's decks as display-rate widgets sample them: positions extrapolated between the bridge's
// polls and corrected without visible jumps, meter levels with a fast path fed by the meter poll,
// the mixer values, and the user's own control moves, which win until VirtualDJ reports the same
// value. Positions follow wall-clock time; meter freshness and local overrides follow a monotonic
// clock, so a change of the system time never makes a knob jump.
//
// Only `grabTiempo` is published; every other change increments `version`, which widgets compare
// with the value they last drew.
class VivoVDJ : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString grabTiempo READ grabTiempo NOTIFY grabTiempoChanged)
public:
    struct Deck
    {
        // Play position at time `t`, seconds.
        double posicion = 0;
        double falta = 0;
        // 0 when the plugin reports none.
        double largo = 0;
        bool sonando = false;
        // Wall time at which `posicion` held.
        double t = 0;
        // Measured playback rate: seconds of track per second of wall time.
        double ritmo = 1.0;
        double vu = 0;
        QString ruta;
        // An offset that fades out over `correccionDur`; `correccionEn` 0 is no correction.
        double correccion = 0;
        double correccionEn = 0;
        double correccionDur = 0.25;
        // "volumen", "gain", "agudos", "medios", "bajos", "filtro", "pitch", "pitchRango",
        // "pitchValor" (each when reported), "bpm" (always) and "stem_<name>" per stem.
        QMap<QString, double> mixer;

        friend bool operator==(const Deck&, const Deck&) = default;
    };
    // A reported position and the time it held.
    struct Marca
    {
        double pos = 0;
        double t = 0;
        friend bool operator==(const Marca&, const Marca&) = default;
    };

    static VivoVDJ& shared();
    // A model of its own; the program uses shared().
    explicit VivoVDJ(QObject* parent = nullptr);

    // --- Fed by the bridge ------------------------------------------------------------------
    // One decoded state; `llegada` is the wall time at which the reply was decoded.
    void recibir(const EstadoVDJ& estado, double llegada);
    // A meter reply: deck 1, deck 2, master. Fewer than three values are ignored.
    void recibirVu(const QList<double>& niveles);
    // The user moved a deck to `a` seconds (already clamped to the track by the bridge).
    void saltar(int deck, double a);
    // The link to VirtualDJ closed.
    void limpiar();
    // The position shown while the user drags a deck's position; nothing ends the preview.
    void previsualizar(int deck, std::optional<double> posicion);

    // --- Samplers (cheap, called per frame) ---------------------------------------------------
    Deck deck(int deck) const;
    double posicion(int deck, std::optional<double> instante = std::nullopt) const;
    double falta(int deck, std::optional<double> instante = std::nullopt) const;
    double nivel(int deck) const;
    bool vuVivo() const;
    double intervaloNivel() const;
    std::optional<double> mixer(int deck, const QString& nombre) const;
    double crossfaderVisto() const;
    bool esLocal(const QString& clave) const;
    bool algunoSuena() const;

    // --- The user's own moves -----------------------------------------------------------------
    static QString clave(int deck, const QString& nombre);
    // Called on every movement of a control.
    void fijarLocal(const QString& clave, double valor);
    // The user let go of the control.
    void soltarLocal(const QString& clave);

    // --- Fields -------------------------------------------------------------------------------
    const QMap<int, Deck>& decks() const { return m_decks; }
    quint64 version() const { return m_version; }
    double crossfader() const { return m_crossfader; }
    double vuMaster() const { return m_vuMaster; }
    double intervalo() const { return m_intervalo; }
    double intervaloVu() const { return m_intervaloVu; }
    double ultimaLlegada() const { return m_ultimaLlegada; }
    // The plugin's timestamp of the last snapshot, in milliseconds; -1 when it had none.
    double ultimaT() const { return m_ultimaT.value_or(-1); }
    const QString& grabTiempo() const { return m_grabTiempo; }
    const QHash<QString, double>& tocadoEn() const { return m_tocadoEn; }
    const QMap<int, Marca>& anclas() const { return m_anclas; }
    const QMap<int, Marca>& saltos() const { return m_saltos; }

    // The two clocks of the program's Reloj, in seconds: wall time and a monotonic media time.
    double ahoraPared() const;
    double ahoraMedia() const;

Q_SIGNALS:
    void grabTiempoChanged();

private:
    struct Local
    {
        double valor = 0;
        // Media time of release; absent while the control is held.
        std::optional<double> soltadoEn;
    };
    // Extrapolated position of a stored deck at wall time `x`.
    static double pos(const Deck& d, double x);
    // The override in force for `clave`, given what VirtualDJ reports; drops an expired one.
    std::optional<double> local(const QString& clave, std::optional<double> real) const;
    static QMap<QString, double> mixerDe(const DeckVDJ& d);

    QMap<int, Deck> m_decks;
    quint64 m_version = 0;
    double m_crossfader = 0.5;
    double m_vuMaster = 0;
    double m_intervalo = 0.05;
    double m_ultimaLlegada = 0;
    QString m_grabTiempo;
    QMap<int, Marca> m_anclas;
    std::optional<double> m_ultimaT;
    QMap<int, double> m_previa;
    QMap<int, Marca> m_saltos;
    QMap<int, double> m_vuRapido;
    double m_tVu = 0;
    double m_intervaloVu = 0.05;
    // Samplers drop expired overrides as they read them.
    mutable QHash<QString, Local> m_locales;
    QHash<QString, double> m_tocadoEn;
};
