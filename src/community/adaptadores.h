#pragma once

#include "app/navegacion.h"
#include "community/enorden.h"
#include "companion/navegador/comunidadcompa.h"

class AreaDJs;
class ColaVDJ;
class PreEscucha;
class Reproductor;

// What the DJ community lends the parts that read it.

// VirtualDJ's free deck through the deck queue (with pre-listening's one-time tip, as every play
// request handed to VirtualDJ), or the program's player.
class DestinoDelPrograma final : public DestinoEnOrden
{
public:
    DestinoDelPrograma(Reproductor& rep, PreEscucha& pre, ColaVDJ& cola) : m_rep(rep), m_pre(pre), m_cola(cola) {}
    void cargarEnVDJ(const Tema& tema) override;
    void tocar(const Tema& tema, const QList<Tema>& lista, const OrigenSonido& origen) override;

private:
    Reproductor& m_rep;
    PreEscucha& m_pre;
    ColaVDJ& m_cola;
};

// The companion's browser: the followed playlists, the directory, a DJ's playlists and one
// playlist, whose tracks' availability is known before it is handed over.
class ComunidadDeCompa final : public ComunidadCompa
{
public:
    ComunidadDeCompa(AreaDJs& area, EnOrden& orden) : m_area(area), m_orden(orden) {}
    QCoro::Task<bool> cargarSeguidas() override;
    QList<PlaylistDJCompa> seguidas() const override;
    QCoro::Task<std::optional<QList<DJCompa>>> todosLosDJs() override;
    QCoro::Task<std::optional<QList<PlaylistDJCompa>>> playlistsDe(QString slug) override;
    QCoro::Task<std::pair<std::optional<PlaylistDJCompa>, std::optional<QString>>> playlist(qint64 id) override;
    bool temaDisponible(const Tema& tema) const override;

private:
    AreaDJs& m_area;
    EnOrden& m_orden;
};

// "Playlist · DJ" of a followed playlist, for the window's title and the log.
class NombresDeDJs final : public NombraSecciones
{
public:
    explicit NombresDeDJs(const AreaDJs& area) : m_area(area) {}
    std::optional<QString> nombreDe(const Seccion& seccion) const override;

private:
    const AreaDJs& m_area;
};
