/*
 * Looks for a newer version in a published manifest, fetches its signed archive, and swaps the
 * program's file for the one inside. arrancar starts the checks; each goes through revisar, bajar
 * and, on a background thread, abrirActualizacion, and a good result is left in m_appNueva and
 * m_lista. instalar later hands that file to reemplazar, directly when quitting or through
 * reemplazarYReabrir when the program is to reopen. m_revisando, m_lista and m_yaInstalando keep
 * checks and installs from overlapping. The coroutines look at a QPointer after each wait, because
 * the object may be gone by then.
 */
#include "install/actualizador.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "app/producto.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/enfondo.h"
#include "base/json.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "install/firma.h"
#include "install/zipextraer.h"
#include "platform/escritorio.h"
#include "platform/instancia.h"
#include "vdj/library/carpetasvdj.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// A signature is a line of base64; anything much longer is not one.
constexpr qint64 kTopeFirmaActualizacion = 4096;
constexpr qint64 kTopeInfoActualizacion = 1024 * 1024;
// Bounds the memory a copy takes, whatever the program's size: a file of 2.5 MiB goes through in
// pieces of 1, 1 and 0.5 MiB.
constexpr qint64 kTrozoCopiaPrograma = 1024 * 1024;

// An address as the manifest may give it: absolute, with a scheme and a host.
std::optional<QUrl> direccionDelManifiesto(const QJsonObject& o, const QString& clave)
{
    const std::optional<QString> texto = json::texto(o, clave);
    if (!texto)
        return std::nullopt;
    const QUrl url(*texto, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// What the background work of a download found: the new program file and its own version, or why not.
struct ActualizacionAbierta
{
    QString programa;
    QString version;
    // Empty means success, and it is all the caller tests; the other two fields are filled
    // together only after the last check has passed.
    QString error;
};

// Checks the downloaded archive against the keys, unpacks it and reads what it carries. Blocks.
ActualizacionAbierta abrirActualizacion(const QString& carpeta, const QByteArray& firmaTexto, const QList<QByteArray>& claves,
                           const QString& edicion, const QString& actual)
{
    ActualizacionAbierta r;
    QFile zipFile(carpeta + QStringLiteral("/nueva.zip"));
    if (!zipFile.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("no se pudo abrir el archivo");
        return r;
    }
    // Must stay ahead of the extraction, so that no byte of an archive with a bad signature
    // reaches the unpacker.
    const firma::Veredicto v = firma::comprobar(zipFile, firmaTexto, claves);
    if (!v.buena) {
        r.error = QStringLiteral("firma: ") + v.detalle;
        return r;
    }
    // The same open file that was checked is the one unpacked.
    const QString nueva = carpeta + QStringLiteral("/nueva");
    if (!QDir().mkpath(nueva)) {
        r.error = QStringLiteral("no se pudo crear la carpeta");
        return r;
    }
    QString motivo;
    if (!zip::extraer(zipFile, nueva, {}, &motivo)) {
        r.error = motivo;
        return r;
    }
    QFile info(nueva + QStringLiteral("/Info.json"));
    const QFileInfo programa(nueva + u'/' + Actualizador::kPrograma);
    // isFile follows symbolic links, hence the separate isSymLink test. The size is checked before
    // readAll, so an oversized Info.json is never loaded.
    if (!programa.isFile() || programa.isSymLink() || !info.open(QIODevice::ReadOnly) || info.size() > kTopeInfoActualizacion) {
        r.error = QStringLiteral("al archivo le falta el programa o su Info.json");
        return r;
    }
    // Text that is not JSON gives an empty object here: the edition then falls back to "vireluna"
    // and the version is missing, so the archive is refused by one of the two tests below.
    const QJsonObject datos = QJsonDocument::fromJson(info.readAll()).object();
    const QString suEdicion = json::texto(datos, QStringLiteral("VRLNProducto")).value_or(QStringLiteral("vireluna"));
    const std::optional<QString> version = json::texto(datos, QStringLiteral("CFBundleShortVersionString"));
    if (suEdicion != edicion) {
        r.error = QStringLiteral("es de otra edición (") + suEdicion + u')';
        return r;
    }
    // The archive's own version counts, never the manifest's: an older signed build is not taken.
    if (!version || !Actualizador::mayor(*version, actual)) {
        r.error = QStringLiteral("su versión (") + version.value_or(QStringLiteral("ninguna")) + QStringLiteral(") no es nueva");
        return r;
    }
    r.programa = programa.absoluteFilePath();
    r.version = *version;
    return r;
}

// Syncing a file covers its contents, not its name: the folder needs its own fsync for a rename in
// it to survive a power cut.
bool sincronizarCarpetaDelPrograma(const QString& carpeta)
{
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// What bajar hands to revisar: the unpacked program's path and the version read from the archive
// itself.
struct Actualizador::Bajada
{
    QString programa;
    QString version;
};

// antesDe is left unset, which reemplazar takes as leave to run each step.
Actualizador::Entorno Actualizador::Entorno::delPrograma(Descargas& descargas)
{
    Entorno e(descargas);
    e.ostrial = Producto::esOstrial();
    e.actual = json::texto(informacion::datos(), QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("0"));
    e.edicion = Producto::actual();
    // Left empty otherwise, and that emptiness is what makes revisar stop at the notice without
    // downloading.
    if (informacion::seActualizaSolo())
        e.programa = QCoreApplication::applicationFilePath();
    e.claves = firma::claves();
    e.lanzar = [](const QString& programa, qint64 pid) {
        QProcess nuevo;
        nuevo.setProgram(programa);
        // setProcessEnvironment replaces the whole environment, so the new variable is added to a
        // copy of the current one. The pid in it tells the new copy which process to wait for.
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(plataforma::InstanciaUnica::kEsperarA), QString::number(pid));
        nuevo.setProcessEnvironment(entorno);
        return nuevo.startDetached();
    };
    e.salir = [] { QCoreApplication::quit(); };
    return e;
}

Actualizador& Actualizador::shared()
{
    return Programa::de<Actualizador>();
}

// m_dmg holds the manifest's own address until a manifest read by revisar names another.
Actualizador::Actualizador(Entorno entorno, QObject* parent) : QObject(parent), m_e(std::move(entorno)), m_dmg(manifiesto())
{
    if (m_e.actual.isEmpty())
        m_e.actual = QStringLiteral("0");
}

Actualizador::~Actualizador() = default;

std::optional<Actualizador::Manifiesto> Actualizador::leerManifiesto(const QJsonObject& m)
{
    const std::optional<QString> version = json::texto(m, QStringLiteral("version"));
    const std::optional<QUrl> zip = direccionDelManifiesto(m, QStringLiteral("zip"));
    // Version and archive address are both required. A malformed "dmg" address counts the same as
    // an absent one and does not spoil the rest.
    if (!version || !zip)
        return std::nullopt;
    return Manifiesto{*version, *zip, direccionDelManifiesto(m, QStringLiteral("dmg")),
                      json::texto(m, QStringLiteral("notas")).value_or(QString())};
}

QUrl Actualizador::manifiesto()
{
    QUrl direccion = raizWeb();
    direccion.setPath(QStringLiteral("/miembros/wp-content/uploads/vdj/app-mac.json"));
    return direccion;
}

QString Actualizador::carpeta()
{
    return rutas::caches() + QStringLiteral("/com.vireluna.pool/actualizacion");
}

bool Actualizador::mayor(const QString& a, const QString& que)
{
    return PluginCarpetasVDJ::mayor(a, que);
}

void Actualizador::nota(const QString& texto)
{
    m_e.descargas.avisos().setNota(texto);
}

void Actualizador::setRevisando(bool revisando)
{
    // Setting the same value emits nothing. Otherwise the field changes before both signals, so a
    // slot reads the new state.
    if (m_revisando == revisando)
        return;
    m_revisando = revisando;
    Q_EMIT revisandoChanged();
    Q_EMIT cambiado();
}

void Actualizador::setSinPermiso(bool sinPermiso)
{
    if (m_sinPermiso == sinPermiso)
        return;
    m_sinPermiso = sinPermiso;
    Q_EMIT cambiado();
}

void Actualizador::arrancar()
{
    if (m_e.ostrial || m_latiendo)
        return;
    // Never cleared, so a second call cannot start a second loop of checks.
    m_latiendo = true;
    revisar(false);
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while captures would die with this temporary lambda at the first wait.
    [](QPointer<Actualizador> yo) -> QCoro::Task<> {
        for (;;) {
            const bool cumplida = co_await Reloj::actual().esperar(kCadaRevision);
            if (!cumplida || !yo)
                co_return;
            yo->revisar(false);
        }
    }(this);
}

QCoro::Task<> Actualizador::revisar(bool aMano)
{
    if (m_e.ostrial) {
        if (aMano)
            nota(L("Esta app todavía no se actualiza sola: es una versión de prueba."));
        co_return;
    }
    // A second check must not get past here: bajar begins by deleting the download folder, which
    // would destroy a transfer under way or the unpacked file m_appNueva points to.
    if (m_revisando || m_lista) {
        if (aMano && m_lista)
            nota(L("La versión %@ ya está lista: reinicia para ponerla.", *m_lista));
        co_return;
    }
    // From here on, each exit with the object still alive has to set this back to false, or no
    // later check would run.
    setRevisando(true);
    QUrl direccion = manifiesto();
    // The time in the query, so that no cache answers.
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("t"), QString::number(Reloj::actual().ahora().toSecsSinceEpoch()));
    direccion.setQuery(consulta);
    if (!direccion.isValid()) {
        setRevisando(false);
        co_return;
    }
    QPointer<Actualizador> yo(this);
    const Respuesta respuesta = co_await pedir(direccion);
    if (!yo)
        co_return;
    const QJsonObject cuerpo = co_await dicAparte(respuesta.cuerpo);
    if (!yo)
        co_return;
    const std::optional<Manifiesto> m = leerManifiesto(cuerpo);
    if (!m) {
        if (aMano)
            nota(L("No pude revisar si hay versión nueva. Prueba más tarde."));
        setRevisando(false);
        co_return;
    }
    const QString version = m->version;
    const QUrl zip = m->zip;
    // This only spares a needless download; abrirActualizacion compares again with the version
    // found inside the archive.
    if (!mayor(version, m_e.actual)) {
        if (aMano)
            nota(L("Estás al día: versión %@.", m_e.actual));
        setRevisando(false);
        co_return;
    }
    // Kept even if the download then fails. An address from an earlier manifest stays when this
    // one gives none.
    m_notas = m->notas;
    if (m->dmg)
        m_dmg = *m->dmg;

    // A copy that never replaces itself downloads nothing: its notice only opens the download page.
    if (m_e.programa.isEmpty()) {
        // Both fields are set before setRevisando, which emits cambiado itself: listeners must not
        // see the check finished without its result.
        m_sinPermiso = true;
        m_lista = version;
        setRevisando(false);
        Q_EMIT cambiado();
        co_return;
    }

    const std::optional<Bajada> bajada = co_await bajar(zip);
    if (!yo)
        co_return;
    if (!bajada) {
        if (aMano)
            nota(L("Hay versión %@ pero no se pudo bajar bien. Lo intento otra vez más tarde.", version));
        setRevisando(false);
        co_return;
    }
    m_appNueva = bajada->programa;
    // The archive's version, not the manifest's: if the manifest says 2.1 and the archive carries
    // 2.0, a running 1.9 announces 2.0.
    m_lista = bajada->version;
    setRevisando(false);
    Q_EMIT cambiado();
}

QCoro::Task<std::optional<Actualizador::Bajada>> Actualizador::bajar(QUrl zip)
{
    const QString dir = carpeta();
    // Leftovers of an earlier attempt go first, so the archive is unpacked into an empty folder.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QPointer<Actualizador> yo(this);

    // The signature first: without one nothing more is fetched.
    QUrl enlaceFirma = zip;
    // Only the path grows, so a query survives: "/a.zip?k=1" becomes "/a.zip.sig?k=1".
    enlaceFirma.setPath(zip.path() + QStringLiteral(".sig"));
    const QString archivoFirma = dir + QStringLiteral("/nueva.zip.sig");
    const Descargas::Transferencia tf = co_await m_e.descargas.transferir(enlaceFirma, archivoFirma);
    if (!yo || !tf.ok())
        co_return std::nullopt;
    QByteArray firmaTexto;
    {
        QFile f(archivoFirma);
        if (!f.open(QIODevice::ReadOnly) || f.size() > kTopeFirmaActualizacion)
            co_return std::nullopt;
        firmaTexto = f.readAll();
    }

    const Descargas::Transferencia t = co_await m_e.descargas.transferir(zip, dir + QStringLiteral("/nueva.zip"));
    if (!yo || !t.ok())
        co_return std::nullopt;

    // QtConcurrent::run copies its arguments, so the worker reads none of this object's members
    // and the object may be destroyed meanwhile.
    const ActualizacionAbierta a = co_await QtConcurrent::run(&enFondo(), &abrirActualizacion, dir, firmaTexto, m_e.claves,
                                                 m_e.edicion, m_e.actual);
    // A refused archive is as silent as any other failed check; the next one starts over.
    if (!yo || !a.error.isEmpty())
        co_return std::nullopt;
    co_return Bajada{a.programa, a.version};
}

void Actualizador::abrirDmg()
{
    // Only a web address: whatever else the manifest names is opened by nobody. A page that did not
    // open is said, with its address when a browser could take it by hand.
    if (plataforma::abrirDireccion(m_dmg))
        return;
    const QString version = m_lista.value_or(QString());
    nota(plataforma::esDireccionDeAfuera(m_dmg)
             ? L("No se pudo abrir la página de la versión %@. Ábrela en tu navegador: %@", version, m_dmg.toString())
             : L("No se pudo abrir la página de la versión %@: el aviso no trae una dirección web.", version));
}

void Actualizador::instalar(bool reabrir)
{
    if (m_renunciado || m_yaInstalando || !m_lista)
        return;
    // The folder's permission is what matters: the new file is created in it and renamed over the
    // old one, which is never opened for writing.
    const QFileInfo carpetaDestino(QFileInfo(m_e.programa).absolutePath());
    if (m_sinPermiso || m_e.programa.isEmpty() || !carpetaDestino.isDir() || !carpetaDestino.isWritable()) {
        // When quitting, the lack of permission is only recorded; the download page opens just
        // when the member asked to restart.
        setSinPermiso(true);
        if (reabrir)
            abrirDmg();
        return;
    }
    if (!m_appNueva)
        return;
    m_yaInstalando = true;
    Q_EMIT cambiado();
    if (reabrir) {
        reemplazarYReabrir(*m_appNueva, m_e.programa);
        return;
    }
    // The program is ending: done here, before the process goes.
    if (const std::optional<QString> error = reemplazar(*m_appNueva, m_e.programa, m_e.antesDe)) {
        anotar(QStringLiteral("no se pudo poner la versión ") + *m_lista + QStringLiteral(": ") + *error);
        // Cleared on failure only. After a success it stays set, so another call does not replace
        // the file again.
        m_yaInstalando = false;
        Q_EMIT cambiado();
        return;
    }
    anotar(QStringLiteral("versión ") + *m_lista + QStringLiteral(" puesta al cerrar"));
}

// The paths are taken by value because the caller's strings need not outlive the first wait.
QCoro::Task<> Actualizador::reemplazarYReabrir(QString nuevo, QString destino)
{
    QPointer<Actualizador> yo(this);
    const std::optional<QString> error = co_await QtConcurrent::run(&enFondo(), &Actualizador::reemplazar, nuevo, destino, m_e.antesDe);
    if (!yo)
        co_return;
    const QString version = m_lista.value_or(QString());
    if (error) {
        // The old program stays, and keeps running: nothing is restarted.
        anotar(QStringLiteral("no se pudo poner la versión ") + version + QStringLiteral(": ") + *error);
        m_e.descargas.avisos().setAviso(L("No se pudo poner la versión %@. Sigues con esta; prueba otra vez más tarde.", version));
        // Allows another try, from the notice or at quit, with the file already downloaded.
        m_yaInstalando = false;
        Q_EMIT cambiado();
        co_return;
    }
    anotar(QStringLiteral("versión ") + version + QStringLiteral(" puesta; reiniciando"));
    // Starts the file at its final place, not the unpacked one. If that fails, m_yaInstalando
    // stays true, since the new version is already installed and the quit has nothing left to do.
    if (!m_e.lanzar || !m_e.lanzar(destino, QCoreApplication::applicationPid())) {
        m_e.descargas.avisos().setAviso(L("La versión %@ ya está puesta, pero no se pudo abrir sola: cierra y abre la app.", version));
        co_return;
    }
    if (m_e.salir)
        m_e.salir();
}

std::optional<QString> Actualizador::reemplazar(const QString& nuevo, const QString& destino,
                                                const std::function<bool(Etapa)>& antesDe)
{
    const QFileInfo d(destino);
    // Beside the target, on the same file system, so that the last step is one rename.
    const QString temporal = d.absolutePath() + QStringLiteral("/.") + d.fileName() + QStringLiteral(".nueva");
    const auto fallar = [&temporal](const QString& texto) {
        QFile::remove(temporal);
        return std::optional<QString>(texto);
    };
    const auto puede = [&antesDe](Etapa e) { return !antesDe || antesDe(e); };

    // A copy left by an interrupted run would make the NewOnly open below fail.
    QFile::remove(temporal);
    QFile origen(nuevo);
    QFile copia(temporal);
    if (!puede(Etapa::copiar) || !origen.open(QIODevice::ReadOnly))
        return fallar(QStringLiteral("no se pudo leer ") + nuevo);
    if (!copia.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fallar(QStringLiteral("no se pudo escribir junto al programa (") + copia.errorString() + u')');
    QByteArray trozo(kTrozoCopiaPrograma, Qt::Uninitialized);
    for (;;) {
        const qint64 n = origen.read(trozo.data(), kTrozoCopiaPrograma);
        if (n < 0)
            return fallar(QStringLiteral("no se pudo leer ") + nuevo);
        if (n == 0)
            break;
        // A short write, as on a full disk, counts as a failure.
        if (copia.write(trozo.constData(), n) != n)
            return fallar(QStringLiteral("no se pudo copiar (") + copia.errorString() + u')');
    }
    if (copia.size() != origen.size())
        return fallar(QStringLiteral("copia incompleta"));
    // Mode 755: the owner may write, everybody may read and run.
    const QFile::Permissions ejecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    if (!puede(Etapa::permisos) || !copia.setPermissions(ejecutable))
        return fallar(QStringLiteral("no se pudo hacer ejecutable"));
    // flush passes Qt's buffer to the system and fsync sends it to the disk. Both come before the
    // rename, so the program's name never points to contents that a power cut could still lose.
    if (!puede(Etapa::sincronizar) || !copia.flush() || ::fsync(copia.handle()) != 0)
        return fallar(QStringLiteral("no se pudo asentar en el disco"));
    copia.close();
    // Linux lets a running program's file be replaced: one rename, and the old file is never removed
    // before the new one has its name.
    if (!puede(Etapa::renombrar)
        || std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0)
        return fallar(QStringLiteral("no se pudo poner en su sitio"));
    // The new file already has its name by now, so the outcome of this sync does not turn the
    // replacement into an error.
    sincronizarCarpetaDelPrograma(d.absolutePath());
    return std::nullopt;
}
