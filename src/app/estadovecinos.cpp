/*
 * Holds the values that other parts publish for the screens and announces when they change. Each
 * setter passes the new value to asignar and emits its signal only when that returns true. The
 * sidebar's values share barraChanged, so a receiver cannot tell which of them moved and has to
 * read again those it shows; the remaining values have a signal of their own.
 */
#include "app/estadovecinos.h"

#include "base/asignar.h"
#include "base/programa.h"

EstadoVecinos& EstadoVecinos::shared()
{
    return Programa::de<EstadoVecinos>();
}

void EstadoVecinos::setCompa(bool v)
{
    if (asignar(m_compa, v))
        Q_EMIT compaChanged();
}

void EstadoVecinos::setAnunciosNoLeidos(qint64 v)
{
    if (asignar(m_anunciosNoLeidos, v))
        Q_EMIT barraChanged();
}

void EstadoVecinos::setPeticionesNuevas(qint64 v)
{
    if (asignar(m_peticionesNuevas, v))
        Q_EMIT barraChanged();
}

void EstadoVecinos::setPeticionesAbierto(bool v)
{
    if (asignar(m_peticionesAbierto, v))
        Q_EMIT barraChanged();
}

// The list is replaced whole, so playlists that should stay in the sidebar must be in v too.
void EstadoVecinos::setMisPlaylists(const QList<PlaylistBarra>& v)
{
    if (asignar(m_misPlaylists, v))
        Q_EMIT barraChanged();
}

void EstadoVecinos::setSincronizando(bool v)
{
    if (asignar(m_sincronizando, v))
        Q_EMIT barraChanged();
}

// An empty optional and 0 are different values: unknown, and known to be none.
void EstadoVecinos::setMeGusta(std::optional<qint64> v)
{
    if (asignar(m_meGusta, v))
        Q_EMIT barraChanged();
}

void EstadoVecinos::setSincronizandoMeGusta(bool v)
{
    if (asignar(m_sincronizandoMeGusta, v))
        Q_EMIT barraChanged();
}

void EstadoVecinos::setSeguidas(const QList<PlaylistSeguida>& v)
{
    if (asignar(m_seguidas, v))
        Q_EMIT barraChanged();
}

void EstadoVecinos::setAdminImpago(qint64 v)
{
    if (asignar(m_adminImpago, v))
        Q_EMIT barraChanged();
}

void EstadoVecinos::setAdminPendientes(qint64 v)
{
    if (asignar(m_adminPendientes, v))
        Q_EMIT barraChanged();
}

void EstadoVecinos::setHayMensaje(bool v)
{
    if (asignar(m_hayMensaje, v))
        Q_EMIT hayMensajeChanged();
}

void EstadoVecinos::setVerQueEsPlugin(bool v)
{
    if (asignar(m_verQueEsPlugin, v))
        Q_EMIT verQueEsPluginChanged();
}

void EstadoVecinos::setHayPlugin(std::optional<bool> v)
{
    if (asignar(m_hayPlugin, v))
        Q_EMIT hayPluginChanged();
}

void EstadoVecinos::setGloboCompa(bool v)
{
    if (asignar(m_globoCompa, v))
        Q_EMIT globoCompaChanged();
}
