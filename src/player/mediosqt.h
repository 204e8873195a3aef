#pragma once

#include "medio.h"

class QAudioOutput;
class QMediaDevices;
class QMediaPlayer;
class QTimer;

// A player of Qt Multimedia: a QMediaPlayer with its own QAudioOutput.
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

    // For the video views, which draw the main player.
    QMediaPlayer* reproductor() const { return m_player; }

private:
    QMediaPlayer* m_player;
    QAudioOutput* m_salida;
    QTimer* m_reloj;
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

private:
    QMediaDevices* m_dispositivos;
};
