#pragma once

#include "base/vecino.h"
#include "records/tema.h"

#include <QObject>

#include <optional>

class QThread;

// The developer switch "VRLN_SIN_RED=1": the whole run behaves as if there were no network.
// Read once, at first use.
bool sinRedSimulada();

// The tracks that can play without the network.
class ArchivosLocales
{
public:
    virtual ~ArchivosLocales() = default;
    virtual bool esLocal(const Tema& tema) const = 0;
};

// Whether the computer has a usable network path. Usable says nothing about the service being
// reachable: requests still report their own failures.
class Red : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool conectada READ conectada NOTIFY conectadaChanged)
public:
    static Red& shared();

    bool conectada() const { return m_conectada; }

    static bool simulada() { return sinRedSimulada(); }
    // The message for a track that cannot be played or fetched offline.
    static QString sinRed();

    // What can be played offline (on disk or in the listening cache): the downloads tell. Until
    // they are there only the DJ program's own files count as local.
    Vecino<ArchivosLocales> locales{"Red.locales", Parte::catalogo};

    // A new answer from the network monitor. Public so that tests can stand in for the system.
    void alCambiarRuta(bool usable);

    // For tests: a model not connected to the system's monitor.
    explicit Red(bool vigilar, QObject* parent = nullptr);
    ~Red() override;

Q_SIGNALS:
    void conectadaChanged();
    // The network came back after being unusable ("vrln.volvioLaRed"). Never while simulated.
    void volvioLaRed();

private:
    void vigilar();

    bool m_conectada = true;
    // Where the system's monitor loads and lives; null until it is started.
    QThread* m_hilo = nullptr;
};

// The opacity of a track row: 0.4 offline for what cannot play without the network, 1 otherwise.
// Only the look changes; the row stays enabled.
double opacidadSinRed(const std::optional<Tema>& tema, const Red& red);
