#pragma once

#include "console/ondas.h"
#include "energy/analizadoraparte.h"
#include "energy/medicionenergia.h"

// The energy measurement of a file riding on the decode of its waveform (Ondas::calcular): the
// reader sets the window aside, mono at 44 100 Hz, from the same reading of the whole file, so
// measuring adds no second decode; the window is analysed on a thread of its own while the decode goes
// on. Gives what Energia::medir() gives, without its time limit: the waveform's decode has none.
class MedidorEnOnda final : public OyenteOnda
{
public:
    // `duracion` 0 or less: the container's.
    MedidorEnOnda(const QString& ruta, double duracion, const std::atomic_bool* parar = nullptr);

    void abierto(LectorAudio& lector) override;
    void leido(const LectorAudio& lector, qint64 frames) override;

    // Once the decode is over: measured when the window was read through (or the file ended inside
    // it), a failure when a stop or a read error cut it short.
    MedicionEnergia resultado();

private:
    QString m_ruta;
    double m_duracion;
    const std::atomic_bool* m_parar;
    AnalizadorAparte m_analizador;
    bool m_abierto = false;
    bool m_fin = false;
    bool m_fallo = false;
    qint64 m_faltan = 0;
};
