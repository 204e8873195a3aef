#pragma once

#include "medio.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QPointer>

#include <optional>

class QAudioOutput;
class QMediaDevices;
class QMediaPlayer;
class QTimer;

// A player of Qt Multimedia: a QMediaPlayer with its own QAudioOutput. Both are made when the first
// item loads (the media back end's start costs tens of milliseconds, hundreds on a first run); until
// then the volume, mute, output and picture are kept and handed over then.
class MedioQt final : public Medio
{
    Q_OBJECT
public:
    explicit MedioQt(QObject* parent = nullptr);
    ~MedioQt() override;

    quint64 item() const override { return m_item; }
    quint64 cargar(const QUrl& url) override;
    void vaciar() override;
    void reproducir() override;
    void pausar() override;
    void buscar(double segundos) override;
    void setVolumen(float volumen) override;
    float volumen() const override;
    void setMudo(bool mudo) override;
    bool mudo() const override;
    double posicion() const override;
    double duracion() const override;
    bool listo() const override;
    bool setSalida(const QString& id) override;
    void setSalidaVideo(QVideoSink* sink) override;

    // For the tests that watch the back end; null until the first item loads.
    QMediaPlayer* reproductor() const { return m_player; }

    // How long after a seek the next one waits: two seeks closer than this can leave GStreamer's
    // pipeline frozen while it says it plays.
    static constexpr std::chrono::milliseconds kPausaBusqueda{300};
    // How long a playing item's position may stand still before the player is revived.
    static constexpr std::chrono::milliseconds kQuieta{2000};

private:
    QMediaPlayer* asegurar();
    // Reads the back end's position: when it moved, the clock takes it.
    void mirar() const;
    void enviarBusqueda(qint64 ms);
    void alTerminarBusqueda();
    void vigilar();
    void setSonando(bool sonando);
    // Drops the seeks and the clock of the item that goes.
    void olvidar();

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_salida = nullptr;
    QTimer* m_reloj;
    QTimer* m_pausaBusqueda;
    float m_volumen = 1.0f;
    bool m_mudo = false;
    std::optional<QAudioDevice> m_dispositivo;
    QPointer<QVideoSink> m_sinkVideo;
    quint64 m_item = 0;
    // Between play and pause, end, failure or another item.
    bool m_sonando = false;
    // The seek the back end is working on, and the latest one asked for meanwhile.
    std::optional<qint64> m_enVuelo;
    std::optional<qint64> m_siguiente;
    // The clock: the last position the back end gave, and the time since it changed. While the
    // item plays and the back end's position stands still, the clock runs on elapsed time.
    mutable qint64 m_ultimaReal = -1;
    mutable double m_base = 0;
    mutable QElapsedTimer m_desde;
    // The last place the clock showed while playing, so that it never runs backwards by itself.
    mutable double m_mostrado = -1;
    // Revivals tried since the position last moved.
    int m_revividas = 0;
    static inline quint64 s_siguiente = 0;
};

class FabricaQt final : public FabricaMedios
{
    Q_OBJECT
public:
    explicit FabricaQt(QObject* parent = nullptr);

    std::unique_ptr<Medio> crear() override;
    QList<Salida> salidas() const override;
    void preparar() override;

private:
    // Qt's device list opens the sound server's connection and waits for it: made the first time
    // the outputs are asked for or the back end is readied, never before the first frame.
    void vigilarDispositivos() const;

    mutable QMediaDevices* m_dispositivos = nullptr;
};
