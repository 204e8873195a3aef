#pragma once

#include "base/esperas.h"
#include "companion/navegador/listacompa.h"

#include <QHash>
#include <QStringList>

// The list's neighbours: the decks, the house queue, the member's playlists and the library, each
// answering what the test put there and recording what was asked.
class VecinosListaFalsos final : public ListaCompa::Vecinos
{
public:
    std::optional<EstadoVDJ> estado;
    QHash<QString, Tema> resueltos;
    QStringList resolviendo;
    QList<QList<Tema>> mias;
    bool activa = true;
    QList<Tema> biblioteca;
    // The number of matches the library reports; below zero, the size of its answer.
    qint64 coincidencias = -1;
    QStringList busquedas;
    QList<Tema> compatiblesRespuesta;
    QList<double> compatiblesPedidos;
    // While set, the compatible search waits until the test keeps it.
    std::shared_ptr<Cita> citaCompatibles;
    QHash<QString, qint64> energias;

    std::optional<EstadoVDJ> estadoVDJ() const override { return estado; }
    void resolverTodos(const PlaylistVireluna& pl) override { resolviendo << pl.id; }
    std::optional<Tema> resuelto(const PlaylistVireluna& pl, int i) const override
    {
        const auto it = resueltos.constFind(pl.id + u'|' + QString::number(i));
        return it == resueltos.cend() ? std::nullopt : std::optional<Tema>(*it);
    }
    QList<QList<Tema>> misPlaylists() const override { return mias; }
    std::optional<QList<Tema>> miPlaylist(const QString& id) const override
    {
        const int i = id.toInt();
        if (i < 0 || i >= mias.size() || id.isEmpty())
            return std::nullopt;
        return mias.at(i);
    }
    bool bibliotecaActiva() const override { return activa; }
    QCoro::Task<QPair<QList<Tema>, qint64>> buscar(QString q, FiltroVDJ filtro, OrdenVDJ orden, int limite, bool sinKaraoke) override
    {
        busquedas << q + u'|' + textoFiltro(filtro) + u'|' + QString::number(static_cast<int>(orden)) + u'|'
                         + QString::number(limite) + u'|' + (sinKaraoke ? u'1' : u'0');
        QList<Tema> r = biblioteca.mid(0, limite);
        co_return QPair<QList<Tema>, qint64>{r, coincidencias < 0 ? biblioteca.size() : coincidencias};
    }
    QCoro::Task<QList<Tema>> compatibles(double bpm, double tol) override
    {
        compatiblesPedidos << bpm << tol;
        if (std::shared_ptr<Cita> cita = citaCompatibles)
            co_await esperarCita(cita.get());
        // A copy: GCC 12 moves from a member named in co_return.
        QList<Tema> r = compatiblesRespuesta;
        co_return r;
    }
    QCoro::Task<qint64> energia(QString ruta) override { co_return energias.value(ruta); }
};
