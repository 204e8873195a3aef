#pragma once

#include "medio.h"

#include <QAudioDevice>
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

private:
    QMediaPlayer* asegurar();

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_salida = nullptr;
    QTimer* m_reloj;
    float m_volumen = 1.0f;
    bool m_mudo = false;
    std::optional<QAudioDevice> m_dispositivo;
    QPointer<QVideoSink> m_sinkVideo;
    quint64 m_item = 0;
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
    QMediaDevices* m_dispositivos;
};
