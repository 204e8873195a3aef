#pragma once

#include "base/vecino.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

class LectorAudio;

// A track's three-band waveform: low, mid and high energy, 0 to 1, one value per 1/20 s from the
// start of the file. The three lists always have the same length.
struct OndaBandas
{
    QList<float> bajos;
    QList<float> medios;
    QList<float> agudos;

    qsizetype count() const { return bajos.size(); }
    bool vacia() const { return bajos.isEmpty(); }
    friend bool operator==(const OndaBandas&, const OndaBandas&) = default;
};

// Something else the decode of a waveform feeds, so a file is read once for both: told when the file
// is open (it may set a stretch of the sound aside, see LectorAudio::apartar()), then after every
// read with what it returned (frames, 0 at the end, -1 on a failure). Called on the decoding thread.
class OyenteOnda
{
public:
    virtual ~OyenteOnda() = default;
    virtual void abierto(LectorAudio& lector) = 0;
    virtual void leido(const LectorAudio& lector, qint64 frames) = 0;
    // The decode is over, read through or cut short.
    virtual void terminado() {}
};

// What another part rides on the decodes of the waveforms (the energy measurement), lent to Ondas:
// asked on the main thread when a file's waveform is first computed; null when it has nothing to do
// with the file. The listener lives by itself: a decode may outlast whoever lent it.
class AcompananteOndas
{
public:
    virtual ~AcompananteOndas() = default;
    virtual std::shared_ptr<OyenteOnda> oyentePara(const QString& ruta) = 0;
};

// The waveforms of the files on VirtualDJ's decks, by path: kept in memory for the run and on disk
// as ".onda3" files in the "ondas" folder of the program's folder, so a later run reads the small
// file instead of decoding the audio again. Lives on the main thread; decoding runs on a pool of
// its own at idle priority, two files at a time.
class Ondas : public QObject
{
    Q_OBJECT
public:
    // Values per second of every band.
    static constexpr double porSegundo = 20;

    static Ondas& shared();
    // A cache of its own over `carpeta`; the program's keeps the "ondas" folder of appSupport().
    explicit Ondas(const QString& carpeta, QObject* parent = nullptr);
    // Waits for the work still running.
    ~Ondas() override;

    // What is known of the path, at once: the waveform (empty when the file could not be decoded,
    // see fallo()), or nothing while it is still unknown. The first ask for a path starts its one
    // computation of the run; datosChanged() tells when it is there. Cheap: views call it as they draw.
    std::optional<OndaBandas> de(const QString& ruta);
    // The file could not be read as audio this run: its empty waveform is final until the next run.
    bool fallo(const QString& ruta) const { return m_fallidas.contains(ruta); }
    // Every waveform known this run, including the empty results of failures.
    const QHash<QString, OndaBandas>& datos() const { return m_datos; }
    const QString& carpeta() const { return m_carpeta; }
    // Fed by every decode this cache makes, so a file is read once for its waveform and its energy.
    Vecino<AcompananteOndas> acompanante{"Ondas.acompanante", Parte::energia};
    // Paths asked for whose result has not arrived yet.
    int enCurso() const { return static_cast<int>(m_calculando.size()); }

    // The file that keeps the path's waveform: "<hex(H & 0x7fffffff)>-<UTF-8 length>.onda3", H a hash
    // of the path's UTF-8 that is the same in every run.
    static QString nombreArchivo(const QString& ruta);
    // Decodes the file and computes the three bands; nothing when it cannot be opened as audio, or
    // when `parar` is raised before it ends. `oyente` is fed by the same decode. Blocking: only off the
    // main thread.
    static std::optional<OndaBandas> calcular(const QString& ruta, const std::atomic_bool* parar = nullptr,
                                              OyenteOnda* oyente = nullptr);
    // The bytes of a ".onda3" file: the three bands one after the other as little-endian float32.
    static QByteArray aBytes(const OndaBandas& onda);
    // The waveform of a ".onda3" file's bytes; nothing unless it holds at least one value per band,
    // all finite and from 0 to 1.
    static std::optional<OndaBandas> deBytes(const QByteArray& bytes);

Q_SIGNALS:
    // The waveform of `ruta` arrived (datos() holds it).
    void datosChanged(const QString& ruta);

private:
    struct Resultado
    {
        OndaBandas onda;
        bool fallo = false;
    };
    // The work of one path, on the pool: the file when it is sound, else a new computation (feeding
    // `oyente`) written back atomically.
    static Resultado obtener(const QString& ruta, const QString& archivo, const std::atomic_bool* parar,
                             const std::shared_ptr<OyenteOnda>& oyente);

    QString m_carpeta;
    QHash<QString, OndaBandas> m_datos;
    QSet<QString> m_calculando;
    QSet<QString> m_fallidas;
    // Raised when the cache goes away (the program quits): a long decode stops at its next chunk.
    std::atomic_bool m_parar{false};
    QThreadPool m_pool;
};
