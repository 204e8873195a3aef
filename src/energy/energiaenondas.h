#pragma once

#include "console/ondas.h"

// Lends the waveforms' decodes the energy measurement: a track the console decodes for its
// waveform that the library's index still has to measure (Ostrial edition, library on) is measured
// from that same reading and stored, so the background runner never decodes it again.
class EnergiaEnOndas final : public AcompananteOndas
{
public:
    std::shared_ptr<OyenteOnda> oyentePara(const QString& ruta) override;
};
