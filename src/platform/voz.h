#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace plataforma {

// One voice the system can speak with: its name, its language ("es-US") and how good it sounds.
struct DatosVoz
{
    enum class Calidad { normal, mejorada, premium };

    QString nombre;
    QString idioma;
    Calidad calidad = Calidad::normal;

    friend bool operator==(const DatosVoz&, const DatosVoz&) = default;
};

// The system's speech synthesis: one utterance at a time, each numbered, each ending in exactly one
// report. Tests install a fake that reports what the test chooses.
class Voz : public QObject
{
    Q_OBJECT
public:
    enum class Fin { terminada, parada, error };
    Q_ENUM(Fin)

    using QObject::QObject;

    // The installed voices whose language begins with `idioma` ("es"; all when empty), in the
    // order the system lists them. Never waits: the system's are looked up once, off the window
    // thread (it takes seconds), and until `vocesListas` none are listed.
    virtual QList<DatosVoz> voces(const QString& idioma = {}) = 0;
    // The voices were looked up: voces() lists what the system has.
    virtual bool vocesCargadas() const { return true; }
    // Starts speaking `texto` with `voz` (the engine's own when none) at `ritmo` times its usual
    // speed, stopping whatever it was saying; the utterance's number, which its report carries.
    virtual quint64 decir(const QString& texto, const std::optional<DatosVoz>& voz, double ritmo) = 0;
    // Stops the utterance being spoken at once (its report says `parada`); nothing when silent.
    virtual void parar() = 0;

    // The voice in use: the system's, unless a test installed another. The system's engine is made
    // on the first utterance or the first look at its voices, never before.
    static Voz& actual();
    // Replaces the voice for the whole process; nullptr restores the system's.
    static void instalar(Voz* voz);

Q_SIGNALS:
    // The look-up of the voices ended; voces() lists them from now on.
    void vocesListas();
    // The utterance `numero` ended: spoken to its end, stopped, or failed.
    void termino(quint64 numero, plataforma::Voz::Fin fin);
};

} // namespace plataforma
