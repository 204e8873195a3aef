/*
 * Runs the download manager against fakes inside the test process. The constructor builds the
 * pieces in dependency order, and abrir() pairs a Descargas with its Catalogo; listo() then starts
 * the file server and waits for the load. A pool track takes two hops: the fake service's resolve
 * route answers with an address or an error, and ServidorBajadas serves the bytes at that address.
 * servirPool() and fallarPool() fill the two maps behind that route. The service is borrowed and
 * outlives the fixture, so the destructor replaces the handler installed there.
 */
#pragma once

// What the download tests share: a temporary home, a signed-in account against the fake service,
// a file server for the transfers, and a download manager with its own catalogue and settings.

#include "app/cuenta.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "catalogue/ajustes.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "catalogue/generosartista.h"
#include "catalogue/zenobra.h"
#include "support/direcciones.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/servidor_bajadas.h"
#include "support/temas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace prueba {

inline const QString kResolver = QStringLiteral("/wp-json/vrln/v1/vdj/resolve");

// Every file below `carpeta`, relative to it, sorted.
inline QStringList archivosEn(const QString& carpeta)
{
    QStringList r;
    const QDir base(carpeta);
    // A std::function, because a plain lambda cannot call itself by name. Links to folders are
    // followed, since isDir() looks at the target; an empty folder leaves no entry in the result,
    // and a missing one gives an empty list.
    std::function<void(const QString&)> recorrer = [&](const QString& dir) {
        const QFileInfoList hay =
            QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo& f : hay) {
            if (f.isDir())
                recorrer(f.filePath());
            else
                r << base.relativeFilePath(f.filePath());
        }
    };
    recorrer(carpeta);
    r.sort();
    return r;
}

class EntornoBajar
{
public:
    ServicioFalso& servicio;
    std::unique_ptr<HogarTemporal> hogar;
    std::unique_ptr<NucleoPrueba> nucleo;
    std::unique_ptr<SecretosMemoria> secretos;
    std::unique_ptr<Cuenta> cuenta;
    std::unique_ptr<Navegacion> nav;
    std::unique_ptr<Ajustes> ajustes;
    std::unique_ptr<GenerosArtista> generos;
    std::unique_ptr<Descargas> dl;
    std::unique_ptr<Catalogo> cat;
    std::unique_ptr<ServidorBajadas> archivos;
    QStringList log;

    // Once per test process: the fake service stands for the service and every public site.
    static void prepararServicio(ServicioFalso& servicio)
    {
        QVERIFY(arrancarServicio(servicio, {"VRLNServicio", "VRLNMusica", "VRLNGeneros"}));
    }

    explicit EntornoBajar(ServicioFalso& s) : servicio(s)
    {
        hogar = std::make_unique<HogarTemporal>();
        nucleo = std::make_unique<NucleoPrueba>();
        // Installed before the account and the manager exist, so that lines they write while being
        // built reach `log` too.
        fijarDestinoAnotar([this](const QString& t) { log << t; });
        secretos = std::make_unique<SecretosMemoria>();
        secretos->poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        cuenta = std::make_unique<Cuenta>();
        nav = std::make_unique<Navegacion>(nucleo->avisos);
        ajustes = std::make_unique<Ajustes>();
        generos = std::make_unique<GenerosArtista>();
        abrir();
        archivos = std::make_unique<ServidorBajadas>();
        servicio.olvidarRecibidas();
        nucleo->red.alCambiarRuta(true);
    }

    // A manager (and its catalogue) that reads the files of the home as they are now.
    void abrir()
    {
        // Null on the first call, from the constructor. On a reopen the old manager's pending save
        // must finish before the new one reads the same home, or it could load a stale index.
        if (dl)
            prueba::terminar(dl->esperarGuardado());
        // The catalogue is built from references to the manager, so it goes first. Pointers taken
        // from `dl` or `cat` before this call dangle after it.
        cat.reset();
        dl.reset();
        dl = std::make_unique<Descargas>(nucleo->avisos);
        cat = std::make_unique<Catalogo>(*cuenta, *nav, *dl);
        dl->usarCatalogo(cat.get());
        dl->usarAjustes(ajustes.get());
        dl->usarGeneros(generos.get());
    }

    bool listo()
    {
        return archivos->escuchar() && prueba::terminar(dl->esperarCarga());
    }

    ~EntornoBajar()
    {
        // The table outlives this fixture; its handler must not reach into it.
        servicio.ruta(QStringLiteral("GET"), kResolver, RespuestaFalsa::json({}, 404));
        prueba::terminar(dl->esperarGuardado());
        nucleo->red.alCambiarRuta(true);
        fijarDestinoAnotar(nullptr);
        // Explicit order, because the implicit one would destroy `archivos` before the catalogue
        // and the manager. Here the file server stays up until the manager is gone, and the home
        // goes last.
        cat.reset();
        dl.reset();
        generos.reset();
        ajustes.reset();
        nav.reset();
        cuenta.reset();
        secretos.reset();
        archivos.reset();
        nucleo.reset();
        hogar.reset();
    }

    QString musica(const QString& relativa = {}) const
    {
        return hogar->en(QStringLiteral("Music/Vireluna")) + (relativa.isEmpty() ? QString() : u'/' + relativa);
    }

    // The service resolves pool track `id` to the file server's `ruta`, serving `tamano` bytes.
    void servirPool(const QString& id, qint64 tamano = 1000, int estado = 200)
    {
        const QString ruta = QStringLiteral("/f/") + id;
        archivos->servir(ruta, {.tamano = tamano, .estado = estado});
        rutas.insert(id, archivos->url(ruta).toString());
        instalarResolver();
    }
    // The failure comes from resolve itself, before a file address is handed out; in servirPool()
    // `estado` belongs to the file server's answer instead.
    void fallarPool(const QString& id, const QString& mensaje, int estado = 403)
    {
        fallos.insert(id, qMakePair(estado, mensaje));
        instalarResolver();
    }

private:
    QHash<QString, QString> rutas;
    QHash<QString, QPair<int, QString>> fallos;

    void instalarResolver()
    {
        servicio.ruta(QStringLiteral("GET"), kResolver, [this](const PeticionRecibida& p) {
            const QString id = p.consulta.queryItemValue(QStringLiteral("file"));
            // Failures are looked up first: after fallarPool("7", "x"), a later servirPool("7")
            // does not alter this answer, which stays 403 with "x". An id in neither map gets a
            // 404.
            if (fallos.contains(id)) {
                const auto f = fallos.value(id);
                return RespuestaFalsa::json(QJsonObject{{QStringLiteral("message"), f.second}}, f.first);
            }
            if (!rutas.contains(id))
                return RespuestaFalsa::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("No existe")}}, 404);
            return RespuestaFalsa::json(QJsonObject{{QStringLiteral("url"), rutas.value(id)}});
        });
    }
};

} // namespace prueba
