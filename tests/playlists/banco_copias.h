#pragma once

// The offline copies over a real download manager: the playlists' bench, the download settings,
// the local file server, the turns and the copies themselves. The fake service resolves each pool
// track to a file of the local server, or refuses it, and can hold either answer until the test
// lets it go (oldest first).

#include "banco_playlists.h"
#include "base/rutas.h"
#include "catalogue/ajustes.h"
#include "playlists/copiasplaylists.h"
#include "playlists/cupotandas.h"
#include "support/servidor_bajadas.h"

#include <QDir>
#include <QJsonObject>

#include <algorithm>

#ifndef Q_MOC_RUN
struct BancoCopias
{
    enum class Respuesta { servir, fallar, retener, retenerFallo };
    static inline const QString kResolver = ServicioPlaylistsFalso::kBase + QStringLiteral("/vdj/resolve");
    // The service's reason for a track it refuses.
    static inline const QString kMotivo = QStringLiteral("Ese tema ya no está en el pool.");

    explicit BancoCopias(ServicioFalso& s) : servicio(s), b(s)
    {
        b.c.dl.usarCatalogo(&b.c.cat);
        b.c.dl.usarAjustes(&ajustes);
        QObject::connect(&b.c.dl, &Descargas::enCursoChanged, &contexto, [this] {
            enCursoMaximo = std::max(enCursoMaximo, static_cast<int>(b.c.dl.enCurso().size()));
        });
        servicio.ruta(QStringLiteral("GET"), kResolver, [this](const PeticionRecibida& p) {
            const QString id = p.consulta.queryItemValue(QStringLiteral("file"));
            pedidos << id;
            const Respuesta r = respuestas.value(id, Respuesta::servir);
            const bool falla = r == Respuesta::fallar || r == Respuesta::retenerFallo;
            const QString ruta = QStringLiteral("/f/") + id;
            archivos.servir(ruta, {.tamano = 100});
            RespuestaFalsa f = falla ? RespuestaFalsa::json({{QStringLiteral("message"), kMotivo}}, 403)
                                     : RespuestaFalsa::json({{QStringLiteral("url"), archivos.url(ruta).toString()}});
            f.retener = r == Respuesta::retener || r == Respuesta::retenerFallo;
            return f;
        });
    }
    ~BancoCopias()
    {
        // The table outlives this bench; its handler must not reach into it.
        servicio.ruta(QStringLiteral("GET"), kResolver, RespuestaFalsa::json({}, 404));
        servicio.soltarRetenidas();
        if (b.mis)
            b.mis->copias.conectar(nullptr);
        copias.reset();
    }
    BancoCopias(const BancoCopias&) = delete;
    BancoCopias& operator=(const BancoCopias&) = delete;

    ServicioFalso& servicio;
    BancoPlaylists b;
    Ajustes ajustes;
    ServidorBajadas archivos;
    CupoTandas cupo;
    QObject contexto;
    std::unique_ptr<CopiasPlaylists> copias;
    // How the service answers each pool track's resolution; served when not listed.
    QHash<QString, Respuesta> respuestas;
    // The pool tracks the service was asked to resolve, in order: the downloads started.
    QStringList pedidos;
    // The most downloads that ran at once.
    int enCursoMaximo = 0;

    // The store over the home's files, with the real copies in place of the recorder.
    bool abrir()
    {
        if ((archivos.puerto() == 0 && !archivos.escuchar()) || !b.abrir())
            return false;
        copias = std::make_unique<CopiasPlaylists>(*b.mis, b.c.dl, b.c.nucleo.red, cupo);
        b.mis->copias.conectar(copias.get());
        // The session's file shared with the DJ program's plugins made VirtualDJ's support folder;
        // each test says itself whether VirtualDJ is there.
        QDir(rutas::soporteVDJ()).removeRecursively();
        return true;
    }
    MisPlaylists& mis() { return *b.mis; }
    Descargas& dl() { return b.c.dl; }
    Red& red() { return b.c.nucleo.red; }
    const QStringList& notas() const { return b.notas.notas; }
    // Whether the playlist's run is over.
    bool sinTanda(const QString& id) const { return !b.mis->progreso().contains(id); }
    // Tracks on disk by now, as a download of this bench leaves them.
    void enDisco(const Tema& t)
    {
        const QString ruta = b.c.dl.destino(t);
        prueba::escribir(ruta, QByteArray(100, 'x'));
        b.c.dl.apuntar(t, t.clave(), ruta);
    }
};
#endif
