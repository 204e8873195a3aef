#pragma once

// What the playlists' tests share: a clock of their own, a signed-in session with the downloads, the
// playlists' side of the fake service, the offline copies' piece as a recorder, and the store,
// opened once the temporary home holds the files a test wants.

#include "app/servicio.h"
#include "playlists/misplaylists.h"
#include "support/archivos_prueba.h"
#include "support/banco_catalogo.h"
#include "support/esperar.h"
#include "support/notas.h"
#include "support/reloj_falso.h"
#include "support/servicio_playlists.h"
#include "support/temas.h"

#include <QFile>
#include <QSignalSpy>

#include <memory>

// The offline copies' piece: each call written down, in order.
class CopiasFalsas final : public CopiasSinInternet
{
public:
    QStringList hechos;
    void bajarLoQueFalta(const QString& id, bool callado) override
    {
        hechos << QStringLiteral("bajar:") + id + (callado ? QStringLiteral(":callado") : QString());
    }
    void cancelarTanda(const QString& id) override { hechos << QStringLiteral("cancelar:") + id; }
    void alVolverLaRed(bool soloBajar) override
    {
        hechos << (soloBajar ? QStringLiteral("volver:soloBajar") : QStringLiteral("volver"));
    }
};

#ifndef Q_MOC_RUN
struct BancoPlaylists
{
    explicit BancoPlaylists(ServicioFalso& servicio) : web(servicio) {}
    BancoPlaylists(const BancoPlaylists&) = delete;
    BancoPlaylists& operator=(const BancoPlaylists&) = delete;

    // Before the store, whose waits are on it.
    RelojFalso reloj;
    BancoCatalogo c;
    ServicioPlaylistsFalso web;
    NotasVistas notas{c.nucleo.avisos};
    CopiasFalsas copias;
    std::unique_ptr<MisPlaylists> mis;

    // Builds the store over what the home holds now and waits until it read its files.
    bool abrir()
    {
        mis = std::make_unique<MisPlaylists>(c.cuenta, c.dl, c.nav, c.nucleo.estado, c.nucleo.red);
        mis->copias.conectar(&copias);
        return prueba::terminar(mis->esperarCarga());
    }
    // Writes the store's file before it is opened.
    void escribirDisco(const MisPlaylists::Disco& disco) const { prueba::escribir(archivo(), disco.codificar()); }
    static QString archivo() { return appSupport() + QStringLiteral("/mis-playlists.json"); }
    // The file as the store left it, once its writes ended.
    MisPlaylists::Disco enDisco()
    {
        if (!prueba::terminar(mis->esperarGuardado()))
            return {};
        QFile f(archivo());
        return MisPlaylists::Disco::leer(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
};
#endif

namespace prueba {

// One of the member's playlists with what a test cares about.
inline MiPlaylist miPlaylist(const QString& id, const QString& nombre, const QList<Tema>& temas = {},
                             double actualizada = 1000, bool pendiente = false, bool subida = true)
{
    MiPlaylist p;
    p.id = id;
    p.nombre = nombre;
    p.temas = temas;
    p.actualizada = actualizada;
    p.pendiente = pendiente;
    p.subida = subida;
    return p;
}

inline Tema pool(const QString& id)
{
    return tema(Origen::pool, id, QStringLiteral("Tema ") + id, QStringLiteral("Ana"));
}

inline QStringList ids(const QList<MiPlaylist>& lista)
{
    QStringList r;
    for (const MiPlaylist& p : lista)
        r << p.id;
    return r;
}

// Pool tracks by their ids.
inline QList<Tema> temas(const QStringList& ids)
{
    QList<Tema> r;
    for (const QString& id : ids)
        r << pool(id);
    return r;
}

} // namespace prueba
