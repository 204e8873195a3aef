#pragma once

#include <QString>

#include <atomic>

// The decoder behind LectorAudio. FFmpeg lives in a module of its own, loaded the first time a
// file is read: linked into the program, its hundred libraries would be loaded before the first
// window on every start. The module gives one through `vrln_crear_fuente_audio`.
class FuenteAudio
{
public:
    virtual ~FuenteAudio() = default;

    virtual bool abrir(const QString& ruta, int frecuencia, int canales, double bloque) = 0;
    virtual int frecuencia() const = 0;
    virtual int canales() const = 0;
    virtual qint64 bloque() const = 0;
    virtual qint64 largo() const = 0;
    virtual bool saltar(double segundos) = 0;
    virtual qint64 leer() = 0;
    virtual const float* canal(int i) const = 0;
    virtual bool apartar(double inicio, double segundos, int frecuencia, int canales) = 0;
    virtual qint64 apartadas() const = 0;
    virtual const float* apartado(int i) const = 0;
    // Raised while a read waits on the file, it ends the read (leer() then fails). Set before abrir().
    virtual void pararCon(const std::atomic_bool* parar) = 0;
};

using CrearFuenteAudio = FuenteAudio* (*)();
