#pragma once

#include <QString>

#include <atomic>
#include <memory>

class FuenteAudio;

// Streams the sound of an audio or video file as planar 32-bit float, one fixed-size chunk at a
// time, with FFmpeg: memory is one chunk plus one decoded frame whatever the file's length. The
// waveforms read every file at its own rate and channels; the energy measurement asks for mono at
// a fixed rate and reads a window after a jump. One reader per thread; it blocks, so never on the
// main thread. FFmpeg is loaded with the first reader that opens a file.
class LectorAudio
{
public:
    struct Opciones
    {
        // 0 keeps the file's own rate.
        int frecuencia = 0;
        // 0 keeps the file's own channels; 1 mixes them down to mono as ffmpeg does.
        int canales = 0;
        // Seconds of sound per chunk.
        double bloque = 10;
    };

    LectorAudio();
    ~LectorAudio();
    // Whether the decoder can be loaded at all (loading it the first time).
    static bool disponible();
    LectorAudio(const LectorAudio&) = delete;
    LectorAudio& operator=(const LectorAudio&) = delete;

    // Opens the best sound stream of the file at the absolute path `ruta` (only as a local file,
    // whatever the text holds). False when there is no such file, it holds no decodable sound or
    // the decoder cannot be loaded.
    bool abrir(const QString& ruta, const Opciones& opciones);
    bool abrir(const QString& ruta) { return abrir(ruta, Opciones()); }
    // Rate and channels of what leer() delivers.
    int frecuencia() const;
    int canales() const;
    // Frames in a full chunk.
    qint64 bloque() const;
    // Frames the container announces at the output rate; 0 when it says nothing.
    qint64 largo() const;

    // Continues from `segundos` after the start: the next chunk begins there. False when the file
    // cannot seek.
    bool saltar(double segundos);
    // Decodes the next chunk: its frames (a full chunk except at the end), 0 at the end, -1 when
    // reading failed (after the frames that came before were delivered).
    qint64 leer();
    // The samples of channel `i` of the last chunk.
    const float* canal(int i) const;

    // Sets aside, from the same decode, `segundos` of sound from `inicio` seconds after the start in
    // a form of its own (mono at a fixed rate for a measurement while the chunks keep the file's), so
    // one reading of the file serves both. Given after abrir(), for a reading straight through: a
    // jump drops it. False when nothing is open or the form makes no sense.
    bool apartar(double inicio, double segundos, int frecuencia, int canales);
    // Frames of the stretch the last leer() decoded (also when it failed or ended), in order; 0
    // before the stretch starts and once it is complete.
    qint64 apartadas() const;
    // Channel `i` of those frames; null when nothing is set aside.
    const float* apartado(int i) const;
    // A flag that, once raised, ends what the reader is doing, also a wait on a slow or sleeping
    // disk: the read then fails. Given before abrir(); it must outlive the reader.
    void pararCon(const std::atomic_bool* parar) { m_parar = parar; }

private:
    std::unique_ptr<FuenteAudio> m_fuente;
    const std::atomic_bool* m_parar = nullptr;
};
