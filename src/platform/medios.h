#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace plataforma {

// What the desktop shows of the track that plays (its media controls, the lock screen, a panel
// applet). Rebuilt whole on each publication.
struct InfoAhora
{
    QString titulo;
    QString artista;
    QString album;
    double duracion = 0; // seconds
    double posicion = 0; // seconds
    double ritmo = 0;    // 1 while playing, 0 while paused

    friend bool operator==(const InfoAhora&, const InfoAhora&) = default;
};

// The system's now-playing information and its media keys and remote commands. The player
// publishes what it plays; the commands arrive as signals, each answered by the player itself.
class AhoraSonando : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Nothing clears the information (no track loaded).
    virtual void publicar(const std::optional<InfoAhora>& info) = 0;
    // The playback state shown with the information.
    virtual void setSonando(bool sonando) = 0;

Q_SIGNALS:
    void alternar();
    void reproducir();
    void pausar();
    void siguiente();
    void anterior();
    void irA(double segundos);
};

// MPRIS on the session bus: "org.mpris.MediaPlayer2.<nombre>" with the root and Player
// interfaces at "/org/mpris/MediaPlayer2".
class AhoraSonandoMpris final : public AhoraSonando
{
    Q_OBJECT
public:
    // `nombre` is the bus name's last part; `identidad` the name desktops show.
    AhoraSonandoMpris(const QString& nombre, const QString& identidad, QObject* parent = nullptr);
    ~AhoraSonandoMpris() override;

    // Claims the bus name and exports the object. False (and logged) when there is no session bus
    // or the name is taken; the player works the same without media keys. The first thing published
    // does it when nobody did before.
    bool registrar();
    // Gives the bus name back; also done on destruction.
    void soltar();
    QString servicio() const;

    void publicar(const std::optional<InfoAhora>& info) override;
    void setSonando(bool sonando) override;

    struct Datos;

private:
    std::unique_ptr<Datos> d;
};

} // namespace plataforma
