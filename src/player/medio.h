#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QVideoSink;

// One platform player: one item at a time, its volume, mute and output device. The player's own
// rules work on this interface only, so they run the same over Qt Multimedia and over the tests'
// stand-in.
class Medio : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The loaded item's identity: a new number for every load, 0 when nothing is loaded. Events
    // carry it, so an event of an item that was replaced meanwhile can be told apart.
    virtual quint64 item() const = 0;
    // Replaces the item with one for `url` (it starts loading at once, paused) and gives its number.
    virtual quint64 cargar(const QUrl& url) = 0;
    // Unloads the item.
    virtual void vaciar() = 0;
    virtual void reproducir() = 0;
    virtual void pausar() = 0;
    virtual void buscar(double segundos) = 0;
    virtual void setVolumen(float volumen) = 0;
    virtual float volumen() const = 0;
    virtual void setMudo(bool mudo) = 0;
    virtual bool mudo() const = 0;
    // Seconds into the item.
    virtual double posicion() const = 0;
    // The item's length in seconds; not finite while unknown (nothing loaded, a live stream).
    virtual double duracion() const = 0;
    // The item can start sounding at once.
    virtual bool listo() const = 0;
    // The output device by its identifier; empty is the system's output. False when no such
    // device is present: nothing changes then (never a fall-back to another device).
    virtual bool setSalida(const QString& id) = 0;
    // How far ahead a preloaded item buffers, where the platform lets that be chosen.
    virtual void setBufferAdelante(std::chrono::seconds) {}
    // Where the item's picture goes; null takes it away. One sink at a time.
    virtual void setSalidaVideo(QVideoSink*) {}

Q_SIGNALS:
    // Every 0.25 s of playback while the item plays: the position in seconds.
    void tic(double segundos);
    // The item played to its end.
    void termino(quint64 item);
    // The item cannot be played (not decodable, the stream broke).
    void fallo(quint64 item, const QString& detalle);
};

// An audio output of the computer.
struct Salida
{
    QString uid;
    QString nombre;

    friend bool operator==(const Salida&, const Salida&) = default;
};

// Where players and the list of outputs come from: Qt Multimedia in the program.
class FabricaMedios : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::unique_ptr<Medio> crear() = 0;
    // The outputs in the order the system lists them.
    virtual QList<Salida> salidas() const = 0;
    // Readies the platform's media back end in the background, so the first item loads without a wait.
    virtual void preparar() {}

    // The program's: Qt Multimedia, created on first use.
    static FabricaMedios& delPrograma();

Q_SIGNALS:
    // The list of outputs changed (a device was plugged in or went away).
    void salidasChanged();
};
