#pragma once

#include "records/seccion.h"
#include "catalogue/zenobra.h"
#include "records/tema.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Cuenta;
class Descargas;
class Navegacion;

// The pool side of the service and the local download engine, for every screen: the pool's
// folders and the member's crates, the pool's tracks, engine searches merged with the music site's
// songs, the address of any track, and crate deletion. One shared instance on the main thread;
// operations interleave at their waits.
class Catalogo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<CarpetaPool> carpetas READ carpetas NOTIFY carpetasChanged)
public:
    using Carpeta = CarpetaPool;

    static Catalogo& shared();
    // A catalogue of its own over the given neighbours; the program uses shared().
    Catalogo(Cuenta& cuenta, Navegacion& navegacion, Descargas& descargas, QObject* parent = nullptr);

    const QList<Carpeta>& carpetas() const { return m_carpetas; }

    // A list the service answered, or why it could not be had: a failure is not an empty list.
    struct Carga
    {
        QList<Tema> temas;
        std::optional<QString> error;
        bool ok() const { return !error; }
    };

    // Replaces the folder list with the service's answer. A failed call keeps the list there was
    // and asks again when the network comes back (alVolverLaRed). True when the list came.
    QCoro::Task<bool> cargarCarpetas();
    // Asks for the folders again when the last load failed.
    void alVolverLaRed();
    bool carpetasFallidas() const { return m_carpetasFallidas; }
    // `carpeta` given (even empty) sends "genero"; an empty `q` sends none.
    QCoro::Task<Carga> cargarTemasDePool(std::optional<QString> carpeta, std::optional<QString> q,
                                         qint64 limite = 200);
    // The same, a failure read as an empty list.
    QCoro::Task<QList<Tema>> temasDePool(std::optional<QString> carpeta, std::optional<QString> q,
                                         qint64 limite = 200);
    // The engine's search; with `canciones`, the music site's songs lead and replace its audio.
    // `corte` calls the engine's run off (an empty list then).
    QCoro::Task<QList<Tema>> temasDeZenobra(QString q, bool canciones, Corte corte = {});
    // `bajar`: the address is wanted for a download rather than for playing.
    QCoro::Task<Direccion> direccion(Tema tema, bool bajar);
    // Only the member's own crates ("@crate:N" without a DJ); others are left alone.
    QCoro::Task<> borrarCrate(Carpeta carpeta);

    // The parts of the work that need no network, apart for the tests.
    static QList<Carpeta> carpetasDe(const QJsonObject& respuesta);
    static QList<Tema> temasDe(const QJsonObject& respuesta);
    static QList<Tema> mezclar(const QList<Tema>& delMotor, const std::optional<QList<Tema>>& canciones);
    // The pool's answer to "/vdj/resolve": only a web address may be downloaded or streamed.
    static Direccion direccionDePool(int estado, const QJsonObject& respuesta);
    static Direccion direccionDeBiblioteca(const QString& ruta);

Q_SIGNALS:
    void carpetasChanged();

private:
    Cuenta& m_cuenta;
    Navegacion& m_navegacion;
    Descargas& m_descargas;
    QList<Carpeta> m_carpetas;
    bool m_carpetasFallidas = false;
};
