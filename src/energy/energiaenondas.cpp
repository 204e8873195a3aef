#include "energy/energiaenondas.h"

#include "app/producto.h"
#include "energy/medidorenonda.h"
#include "vdj/library/mivirtualdj.h"

#include <optional>

namespace {

// Runs on the waveform's decoding thread, where the index may be asked.
class EnergiaDeOnda final : public OyenteOnda
{
public:
    explicit EnergiaDeOnda(const QString& ruta) : m_ruta(ruta) {}

    void abierto(LectorAudio& lector) override
    {
        const auto indice = MiVirtualDJ::biblioteca();
        if (!indice)
            return;
        // Asked first, the track comes back first when it still needs measuring.
        const auto pendiente = indice->pendientesEnergia(1, {m_ruta});
        if (pendiente.isEmpty() || pendiente.first().first != m_ruta)
            return;
        m_medidor.emplace(m_ruta, pendiente.first().second);
        m_medidor->abierto(lector);
    }

    void leido(const LectorAudio& lector, qint64 frames) override
    {
        if (m_medidor)
            m_medidor->leido(lector, frames);
    }

    void terminado() override
    {
        if (!m_medidor)
            return;
        const MedicionEnergia m = m_medidor->resultado();
        const auto indice = MiVirtualDJ::biblioteca();
        // A decode cut short is left to the runner, as its own momentary failures are.
        if (indice && m.estado != MedicionEnergia::Estado::fallo)
            indice->guardarEnergia(m_ruta, m.medida);
    }

private:
    QString m_ruta;
    std::optional<MedidorEnOnda> m_medidor;
};

} // namespace

std::shared_ptr<OyenteOnda> EnergiaEnOndas::oyentePara(const QString& ruta)
{
    if (!Producto::esOstrial() || !MiVirtualDJ::activo())
        return nullptr;
    return std::make_shared<EnergiaDeOnda>(ruta);
}
