/*
 * Follows a decode driven by its caller: abierto() asks the reader to set the window aside,
 * leido() passes on what each read put there, and resultado() judges from the flags whether enough
 * of the window arrived to count.
 */
#include "energy/medidorenonda.h"

#include "console/lectoraudio.h"

MedidorEnOnda::MedidorEnOnda(const QString& ruta, double duracion, const std::atomic_bool* parar)
    : m_ruta(ruta), m_duracion(duracion), m_parar(parar)
{
}

void MedidorEnOnda::abierto(LectorAudio& lector)
{
    m_abierto = true;
    double duracion = m_duracion;
    if (!(duracion > 0) && lector.frecuencia() > 0)
        duracion = static_cast<double>(lector.largo()) / lector.frecuencia();
    m_faltan = 60LL * AnalizadorEnergia::frecuencia;
    if (!lector.apartar(Energia::inicioVentana(duracion), 60, AnalizadorEnergia::frecuencia, 1))
        m_fallo = true;
}

void MedidorEnOnda::leido(const LectorAudio& lector, qint64 frames)
{
    if (m_fallo || m_fin)
        return;
    const qint64 n = std::min(lector.apartadas(), m_faltan);
    if (n > 0) {
        m_analizador.anadir(lector.apartado(0), n);
        m_faltan -= n;
    }
    // A failure after the window was read through costs the measurement nothing.
    if (frames < 0 && m_faltan > 0)
        m_fallo = true;
    else if (frames == 0)
        m_fin = true;
}

MedicionEnergia MedidorEnOnda::resultado()
{
    using Estado = MedicionEnergia::Estado;
    const bool detenido = m_parar && m_parar->load(std::memory_order_relaxed);
    if (!m_abierto)
        return Energia::sinAbrir(m_ruta, detenido);
    // Once m_faltan is 0 a stop no longer matters. A 45 s file ends with 15 s of samples still in
    // m_faltan and counts only because m_fin was set and no stop was raised.
    if (m_fallo || (m_faltan > 0 && (!m_fin || detenido)))
        return {Estado::fallo, std::nullopt};
    auto medida = m_analizador.terminar().resultado();
    return {medida ? Estado::medida : Estado::sinMedida, medida};
}
