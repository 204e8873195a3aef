// Installing a plugin: the package is downloaded into a private folder, checked against the maker's
// signature and unpacked by the program itself into VirtualDJ's plugin folders; then the install is
// followed until VirtualDJ runs it.
#include "install/pluginvdj.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "base/enfondo.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "install/firma.h"
#include "install/listapropiedades.h"
#include "install/zip.h"
#include "platform/ventanas.h"
#include "vdj/bridge/puentevdj.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace {

// 900 looks with 2 s before each make 1800 s, so a watch lasts about half an hour plus the time
// the looks themselves take.
constexpr auto kEntreMiradasInstalacion = 2s;
constexpr int kMiradasInstalacion = 900;
// A signature is a line of base64; anything much longer is not one.
constexpr qint64 kTopeFirma = 4096;
// The first four bytes of a xar archive, the container Mac .pkg installers use.
const QByteArray kMarcaMac = QByteArrayLiteral("xar!");
// Next to a bundle while it is being replaced.
const QString kViejo = QStringLiteral(".vrln-viejo");

// The bundle an entry belongs to ("Plugins64/OnlineSources/Vireluna.bundle"), or nothing when the
// entry may not be placed: outside the plugin folders, not in a bundle, a link or a device, an
// absolute or climbing path.
std::optional<QString> bundleDe(const zip::Entrada& e)
{
    if (e.tipo == zip::Entrada::Tipo::enlace || e.tipo == zip::Entrada::Tipo::otro)
        return std::nullopt;
    // Qt paths use "/", but Windows also reads "\" as a separator and ":" as a drive mark, so
    // either one could lead an entry out of the target folder.
    if (e.nombre.startsWith(u'/') || e.nombre.contains(u'\\') || e.nombre.contains(u':'))
        return std::nullopt;
    // A folder entry ends in "/", which leaves an empty last part: "Plugins64/A.bundle/" splits
    // into "Plugins64", "A.bundle" and "". That one is dropped for folders only; a file name
    // ending in "/" keeps it and is refused below.
    QStringList partes = e.nombre.split(u'/');
    if (partes.size() > 1 && partes.last().isEmpty() && e.tipo == zip::Entrada::Tipo::carpeta)
        partes.removeLast();
    for (const QString& p : partes) {
        if (p.isEmpty() || p == u"." || p == u"..")
            return std::nullopt;
    }
    if (!PluginVDJ::carpetasPlugins().contains(partes.first()))
        return std::nullopt;
    // The search starts after the plugin folder and stops at the outermost bundle, so
    // "Plugins64/A.bundle/Contents/B.bundle/x" belongs to "Plugins64/A.bundle". A path with no
    // bundle part, even a bare "Plugins64/", yields nothing.
    for (qsizetype i = 1; i < partes.size(); ++i) {
        if (partes[i].endsWith(QStringLiteral(".bundle")))
            return partes.mid(0, i + 1).join(u'/');
    }
    return std::nullopt;
}

// Back to how it was: each replaced bundle's old copy in its place.
void deshacer(const QStringList& puestos, const QString& casa)
{
    // The new bundle has to go before the old copy returns, because QDir::rename does not replace
    // a destination that exists.
    for (const QString& b : puestos) {
        const QString destino = casa + u'/' + b;
        QDir(destino).removeRecursively();
        if (QFileInfo::exists(destino + kViejo))
            QDir().rename(destino + kViejo, destino);
    }
}

// Gives only the reason, a fragment that instalarAhora() puts inside a longer sentence or a log
// line.
QString textoFallo(const Descargas::Transferencia& t)
{
    switch (t.fallo) {
    case Descargas::Fallo::estado:
        return L("el servidor contestó %1").arg(t.estadoHttp);
    case Descargas::Fallo::disco:
        return L("no se pudo guardar (%1)").arg(t.detalle);
    case Descargas::Fallo::sinRed:
        return L("no hay internet");
    default:
        return t.detalle.isEmpty() ? L("se cortó la conexión") : t.detalle;
    }
}

// What the background work of an install found.
struct Revisado
{
    // Empty when the files are in place.
    QString error;
    // Why the signature did not check out (the member sees only that it did not).
    QString firmaMala;
    // Names the key that matched, for the log; it is filled only when the signature is good.
    QString clave;
    // The disk as it was just before placing. It becomes m_antes, which mirarSiQuedo() compares
    // with the disk afterwards.
    PluginVDJ::FotoDisco antes;
};

// Runs on a background thread, so it takes all it needs as arguments and reports through Revisado
// without touching the PluginVDJ object. A bad signature ends it before the package is unpacked or
// anything is written.
Revisado comprobarYColocar(const std::shared_ptr<QFile>& paquete, const QByteArray& firmaTexto, const QString& casa,
                           bool zenobra, const QString& versionPaquete)
{
    Revisado r;
    // detalle has two meanings: the reason when the verdict is bad, the key when it is good.
    const firma::Veredicto v = firma::comprobar(*paquete, firmaTexto, firma::claves());
    if (!v.buena) {
        r.firmaMala = v.detalle;
        return r;
    }
    r.clave = v.detalle;
    if (casa.isEmpty())
        return r;
    // The same open file that was checked is the one unpacked.
    const zip::Topes topes;
    // Checking may have moved the read position, so it goes back to the start. The size is
    // compared before readAll(), which would otherwise load an oversized package whole into
    // memory.
    if (!paquete->seek(0) || paquete->size() > topes.bytes) {
        r.error = QStringLiteral("paquete demasiado grande");
        return r;
    }
    QString motivo;
    const std::optional<QList<zip::Entrada>> entradas = zip::leer(paquete->readAll(), topes, &motivo);
    if (!entradas) {
        r.error = motivo;
        return r;
    }
    // This must come before colocar(): read afterwards, the snapshot would already show the new
    // files and no change could be seen.
    r.antes = zenobra ? PluginVDJ::leerDiscoZenobra({casa}) : PluginVDJ::leerDisco({casa});
    if (const std::optional<QString> e = PluginVDJ::colocar(*entradas, casa)) {
        r.error = *e;
        return r;
    }
    if (zenobra) {
        // leerDiscoZenobra() takes the version from this receipt. QSaveFile replaces the former
        // file only on commit(), so an interrupted write leaves it as it was, and a receipt that
        // cannot be written does not turn the install into an error.
        QDir().mkpath(QFileInfo(PluginVDJ::reciboZenobra()).absolutePath());
        QSaveFile recibo(PluginVDJ::reciboZenobra());
        if (recibo.open(QIODevice::WriteOnly)) {
            recibo.write(listaPropiedades::escribir({{QStringLiteral("PackageVersion"), versionPaquete},
                                                     {QStringLiteral("InstallDate"), Reloj::actual().ahora()}}));
            recibo.commit();
        }
    }
    return r;
}

} // namespace

// Stricter than bases(), which falls back to homes without settings.xml: here a home needs that
// file, or the member is asked to open VirtualDJ once. A test folder is taken as given.
std::optional<QString> PluginVDJ::casaParaInstalar(const QString& carpetaPrueba)
{
    const QStringList casas = bases(carpetaPrueba);
    if (!carpetaPrueba.isEmpty())
        return casas.value(0);
    for (const QString& casa : casas) {
        if (QFileInfo::exists(casa + QStringLiteral("/settings.xml")))
            return casa;
    }
    return std::nullopt;
}

// Works in three passes: check every entry, write them all to staging, then swap in whole bundles.
// One refused entry rejects the package before anything is written. Since bundles are replaced and
// not merged, files that only the old bundle had do not survive. Returns nullopt on success,
// otherwise the reason.
std::optional<QString> PluginVDJ::colocar(const QList<zip::Entrada>& entradas, const QString& casa)
{
    QStringList bundles;
    for (const zip::Entrada& e : entradas) {
        // The refusal names why: a kind of entry never placed, or a place outside the bundles.
        if (e.tipo == zip::Entrada::Tipo::enlace)
            return QStringLiteral("enlace no permitido: ") + e.nombre;
        if (e.tipo == zip::Entrada::Tipo::otro)
            return QStringLiteral("tipo de entrada no permitido: ") + e.nombre;
        const std::optional<QString> b = bundleDe(e);
        if (!b)
            return QStringLiteral("entrada no permitida: ") + e.nombre;
        if (!bundles.contains(*b))
            bundles << *b;
    }
    if (bundles.isEmpty())
        return QStringLiteral("el paquete está vacío");

    // Everything is written into a staging folder beside the plugin folders first.
    QTemporaryDir preparado(casa + QStringLiteral("/.vrln-colocando-XXXXXX"));
    // Staging inside the VirtualDJ home normally keeps it on the same volume as the destination,
    // so the bundles can be moved by rename. QTemporaryDir deletes what is left of it on every
    // return.
    if (!preparado.isValid())
        return QStringLiteral("no se pudo preparar la carpeta (") + preparado.errorString() + u')';
    for (const zip::Entrada& e : entradas) {
        const QString ruta = preparado.path() + u'/' + e.nombre;
        if (e.tipo == zip::Entrada::Tipo::carpeta) {
            if (!QDir().mkpath(ruta))
                return QStringLiteral("no se pudo crear ") + e.nombre;
            continue;
        }
        // A package may list a file before its folder, or never list the folder, so the parents
        // are made here.
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        // NewOnly makes a second entry with the same name fail instead of overwriting the first,
        // and comparing the written size catches a short write.
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(e.datos) != e.datos.size())
            return QStringLiteral("no se pudo escribir ") + e.nombre + QStringLiteral(" (") + f.errorString() + u')';
    }

    // Each bundle replaces the old one by renames; the old one stays beside it until all are in.
    QStringList puestos;
    for (const QString& b : bundles) {
        const QString destino = casa + u'/' + b;
        // A copy left from an earlier install would make the rename that sets the current bundle
        // aside fail.
        QDir(destino + kViejo).removeRecursively();
        QString fallo;
        if (!QDir().mkpath(QFileInfo(destino).absolutePath()))
            fallo = QStringLiteral("no se pudo crear la carpeta de ") + b;
        else if (QFileInfo::exists(destino) && !QDir().rename(destino, destino + kViejo))
            fallo = QStringLiteral("no se pudo apartar ") + b;
        else if (!QDir().rename(preparado.path() + u'/' + b, destino))
            fallo = QStringLiteral("no se pudo poner ") + b;
        if (!fallo.isEmpty()) {
            deshacer(puestos + QStringList{b}, casa);
            return fallo;
        }
        puestos << b;
    }
    // Reached only once every bundle is in place; until then these copies are what deshacer()
    // restores from.
    for (const QString& b : puestos)
        QDir(casa + u'/' + b + kViejo).removeRecursively();
    return std::nullopt;
}

// m_colocando is needed besides the step: cerrarAviso() clears the step while the background work
// may still be placing files, and a second install must not start meanwhile.
bool PluginVDJ::ocupado() const
{
    return m_paso.tipo == Paso::Tipo::bajando || m_paso.tipo == Paso::Tipo::verificando || m_colocando;
}

// Common end of a failed install: dropping m_temporal deletes the download folder, and the failed
// step makes ocupado() false, unless files are still being placed, so the member can try again.
void PluginVDJ::fallar(const QString& texto)
{
    setProgreso(std::nullopt);
    m_temporal.reset();
    setPaso(Paso::fallo(texto));
    anotar(QStringLiteral("error: ") + texto);
}

// The step changes before the coroutine starts, so a second call finds ocupado() true. The state
// is kept now because mirarSiQuedo() later needs to know whether the plugin was missing.
void PluginVDJ::instalar()
{
    if (ocupado())
        return;
    setPaso(Paso{Paso::Tipo::bajando, {}});
    setProgreso(std::nullopt);
    m_estadoAlInstalar = m_estado;
    setCerradoEstaSesion(false);
    instalarAhora();
}

// Runs on the object's thread except for the checking and placing. The object can be destroyed
// during any wait, so after each co_await yo is tested before a member is touched.
QCoro::Task<> PluginVDJ::instalarAhora()
{
    QPointer<PluginVDJ> yo(this);
    co_await consultarServidor();
    if (!yo)
        co_return;
    // Copied once, so the package, its name and its signature address stay consistent even if
    // m_enlace changes during a wait.
    const QUrl enlace = m_enlace;
    anotar(QStringLiteral("instalar: bajando ") + enlace.toString());

    // A private folder of this download (only the member can read it), never a fixed shared name.
    m_temporal = std::make_unique<QTemporaryDir>(QDir::tempPath() + (esZenobra() ? QStringLiteral("/vrln-plugin-zenobra-XXXXXX")
                                                                               : QStringLiteral("/vrln-plugin-vdj-XXXXXX")));
    // An address ending in "/" gives an empty name and one such as "/.x" a hidden file; both fall
    // back to a fixed name.
    QString nombre = QFileInfo(enlace.path()).fileName();
    if (nombre.isEmpty() || nombre.startsWith(u'.'))
        nombre = QStringLiteral("paquete.pkg");
    const QString destino = m_temporal->path() + u'/' + nombre;

    Descargas& descargas = m_e.descargas;
    const QString clave = QStringLiteral("plugin:") + crudo(m_cual);
    descargas.ponerEnCurso(clave, 0);
    auto ultimo = std::make_shared<double>(-1.0);
    const QMetaObject::Connection avance = connect(&descargas, &Descargas::enCursoChanged, this, [this, &descargas, clave, ultimo] {
        // A download without a length is told it is whole only at its end: a bar that jumps to full
        // says nothing, so only the way there is shown.
        const double f = descargas.enCurso().value(clave, 0.0);
        // The bar moves only in steps of at least one point, to avoid an update for every chunk:
        // after 0.10, 0.105 is skipped and 0.12 is shown. Starting from -1 lets the first value
        // through.
        if (f > 0 && f < 1 && f - *ultimo >= 0.01) {
            *ultimo = f;
            setProgreso(f);
        }
    });
    const Descargas::Transferencia t = co_await descargas.transferir(enlace, destino, clave);
    if (!yo)
        co_return;
    // Left connected, this handler would also answer later downloads under the same clave,
    // alongside the one they connect.
    disconnect(avance);
    descargas.quitarEnCurso(clave);
    setProgreso(std::nullopt);
    const QString bajar = esZenobra() ? L("No se pudo bajar el instalador: %1. Revisa el internet y prueba otra vez.")
                                      : L("No se pudo bajar el plugin: %1. Revisa el internet y prueba otra vez.");
    if (!t.ok()) {
        fallar(bajar.arg(textoFallo(t)));
        co_return;
    }

    setPaso(Paso{Paso::Tipo::verificando, {}});
    // Shared with the background task, so the open file outlives this coroutine if the object goes
    // away while the package is being checked.
    auto paquete = std::make_shared<QFile>(destino);
    if (!paquete->open(QIODevice::ReadOnly)) {
        fallar(bajar.arg(L("no se pudo guardar (%1)").arg(paquete->errorString())));
        co_return;
    }
    // The service's own entries are Mac installers: told apart before any signature is looked for.
    if (paquete->peek(kMarcaMac.size()) == kMarcaMac) {
        // Windows does not delete a file that is still open, so it is closed first.
        paquete->close();
        QFile::remove(destino);
        anotar(QStringLiteral("paquete de Mac (xar) · ") + nombre);
        fallar(L("Este instalador es para Mac: aquí no se puede poner."));
        co_return;
    }

    // Only the path changes and any query stays: "/p/plugin.zip?v=2" becomes
    // "/p/plugin.zip.sig?v=2".
    QUrl enlaceFirma = enlace;
    enlaceFirma.setPath(enlace.path() + QStringLiteral(".sig"));
    const Descargas::Transferencia tf = co_await descargas.transferir(enlaceFirma, destino + QStringLiteral(".sig"));
    if (!yo)
        co_return;
    QByteArray firmaTexto;
    QString sinFirma;
    // A signature that fails to download, cannot be opened or exceeds kTopeFirma fills sinFirma,
    // which becomes firmaMala below and ends in the same refusal as one that does not match.
    if (!tf.ok()) {
        sinFirma = QStringLiteral("no hay firma (") + textoFallo(tf) + u')';
    } else {
        QFile f(destino + QStringLiteral(".sig"));
        if (f.open(QIODevice::ReadOnly) && f.size() <= kTopeFirma)
            firmaTexto = f.readAll();
        else
            sinFirma = QStringLiteral("no se pudo leer la firma");
    }

    const std::optional<QString> casa = sinFirma.isEmpty() ? casaParaInstalar(carpetaPrueba()) : std::nullopt;
    Revisado r;
    if (!sinFirma.isEmpty()) {
        r.firmaMala = sinFirma;
    } else {
        m_colocando = true;
        // Without a VirtualDJ home the signature is still checked, but nothing is placed.
        const QString lugar = casa.value_or(QString());
        // The version in the file name is preferred to the one last announced; it is what the
        // receipt will record.
        const QString version = versionDelNombre(nombre).value_or(m_ultima);
        const bool zenobra = esZenobra();
        r = co_await QtConcurrent::run(&enFondo(), &comprobarYColocar, paquete, firmaTexto, lugar, zenobra, version);
        if (!yo)
            co_return;
        m_colocando = false;
    }
    paquete->close();
    // The order of these checks matters: the signature comes first, so a bad package is reported
    // as such even without a VirtualDJ home, and a missing home comes before r.error, which is
    // empty in that case.
    if (!r.firmaMala.isEmpty()) {
        QFile::remove(destino);
        anotar(QStringLiteral("firma MALA, no se abre:\n") + r.firmaMala);
        fallar(L("El instalador no viene firmado por Vireluna. No lo abrí."));
        co_return;
    }
    if (!casa) {
        fallar(L("No encuentro la carpeta de VirtualDJ. Abre VirtualDJ una vez y prueba otra vez."));
        co_return;
    }
    anotar(QStringLiteral("firma OK (Ed25519, clave ") + r.clave + QStringLiteral("…) · ") + nombre);
    // The package was closed above, so its folder can be removed on Windows too.
    m_temporal.reset();
    if (!r.error.isEmpty()) {
        anotar(QStringLiteral("no se colocó: ") + r.error);
        fallar(L("No se pudo poner el plugin en la carpeta de VirtualDJ. Prueba otra vez."));
        co_return;
    }

    // Set before the step becomes instalador, the only step in which mirarSiQuedo() acts, and it
    // compares against this.
    m_antes = {r.antes.version, r.antes.fecha};
    setPaso(Paso{Paso::Tipo::instalador, {}});
    anotar(QStringLiteral("archivos puestos en ") + *casa);
    vigilar();
    co_await revisar();
    if (!yo)
        co_return;
    // Still at instalador after a full look means the placed files were not recognised. The watch
    // is switched off through its shared flag before failing, so it does not go on looking.
    if (m_paso.tipo == Paso::Tipo::instalador) {
        if (m_vigia) {
            *m_vigia = false;
            m_vigia.reset();
        }
        fallar(L("El plugin no quedó instalado. Prueba otra vez cuando quieras."));
    }
}

// The lambda captures nothing on purpose: it is a temporary, and captures would die with it at the
// first suspension, while parameters are copied into the coroutine's frame. nuevaVigia() switches
// off any earlier watch, so at most one stays active.
void PluginVDJ::vigilar()
{
    [](QPointer<PluginVDJ> yo, std::shared_ptr<const bool> sigue) -> QCoro::Task<> {
        for (int pasada = 0; pasada < kMiradasInstalacion; ++pasada) {
            co_await Reloj::actual().esperar(kEntreMiradasInstalacion);
            // yo is tested again after each wait; *sigue turns false when the notice is closed or
            // a newer watch begins.
            if (!yo || !*sigue)
                co_return;
            if (yo->m_paso.tipo != Paso::Tipo::instalador && yo->m_paso.tipo != Paso::Tipo::listo)
                break;
            co_await yo->revisar();
            if (!yo || !*sigue)
                co_return;
            if (yo->m_paso.tipo == Paso::Tipo::listo && !yo->faltaReiniciar())
                break;
        }
        // Only this watch's own flag is cleared; m_vigia could already belong to a newer one.
        if (yo && yo->m_vigia == sigue)
            yo->m_vigia.reset();
    }(this, nuevaVigia());
}

void PluginVDJ::mirarSiQuedo()
{
    if (m_paso.tipo != Paso::Tipo::instalador)
        return;
    const QStringList casas = bases(carpetaPrueba());
    const FotoDisco foto = esZenobra() ? leerDiscoZenobra(casas) : leerDisco(casas);
    const std::optional<QString>& v = foto.version;
    const auto& [va, fa] = m_antes;
    // The date counts as well as the version, so reinstalling 1.3.4 over 1.3.4 is still a change.
    // When either version is unknown, having one or not is compared instead.
    const bool cambio = (v && va) ? (*v != *va || foto.fecha != fa) : (v.has_value() != va.has_value() || foto.fecha != fa);
    // A change is not enough: with m_ultima at 1.4.0, finding 1.3.4 on disk does not finish the
    // install.
    const bool nueva = cambio && v && !mayor(m_ultima, *v);
    bool quedo;
    // With no version to read, changed sources that are present are accepted as installed.
    if (esZenobra()) {
        quedo = nueva || (cambio && !v && foto.hay);
    } else {
        // The second way in needs no visible change on disk: VirtualDJ is connected and already
        // runs m_ultima or later, and the disk had no version or an older one before.
        quedo = nueva
                || (m_e.puente.conectado() && m_corriendo && !mayor(m_ultima, *m_corriendo)
                    && (!va || mayor(m_ultima, *va)));
    }
    if (!quedo)
        return;
    setPaso(Paso{Paso::Tipo::listo, {}});
    // A VirtualDJ that is already open is taken to need a restart before it uses the new files.
    m_reinicioPendiente = m_e.puente.abierto();
    anotar(QStringLiteral("✓ listo · disco ") + v.value_or(QStringLiteral("—")) + QStringLiteral(" · corriendo ")
           + m_corriendo.value_or(QStringLiteral("—")));
    // Only for a first install of the booth plugin, not an update, and only if the callback was
    // given.
    if (!esZenobra() && m_estadoAlInstalar == Estado::falta && m_e.carpetasPorDefecto)
        m_e.carpetasPorDefecto();
}

// Not const: seeing VirtualDJ closed clears m_reinicioPendiente. For the engine plugin that flag
// is the whole answer; for the booth plugin the running version decides, and an unknown version or
// a lost connection counts as still needing the restart.
bool PluginVDJ::faltaReiniciar()
{
    if (!m_e.puente.abierto()) {
        m_reinicioPendiente = false;
        return false;
    }
    if (esZenobra())
        return m_reinicioPendiente;
    if (!m_corriendo || !m_e.puente.conectado())
        return true;
    return mayor(m_ultima, *m_corriendo);
}

// none_of is true for an empty list, so without the isEmpty() test a state with no decks would
// read as nothing playing.
bool PluginVDJ::puedeCerrarVDJ() const
{
    const QList<DeckVDJ>& decks = m_e.puente.estado().decks;
    return m_e.puente.abierto() && m_e.puente.conectado() && !decks.isEmpty()
           && std::none_of(decks.begin(), decks.end(), [](const DeckVDJ& d) { return d.sonando; });
}

// Returns -1 when the windows cannot be listed, otherwise how many close requests were accepted,
// which can be 0.
int PluginVDJ::pedirCierreVDJ()
{
    // Wine turns the window's close request into VirtualDJ's own quit; it is never killed.
    plataforma::Ventanas& ventanas = plataforma::Ventanas::actual();
    const std::optional<QList<plataforma::VentanaListada>> lista = ventanas.lista();
    if (!lista)
        return -1;
    int pedidas = 0;
    for (const plataforma::VentanaListada& v : *lista) {
        if (v.pid != 0 && ventanas.deApp(v.pid, PuenteVDJ::bundle) && ventanas.pedirCierre(v.numero))
            ++pedidas;
    }
    return pedidas;
}

void PluginVDJ::cerrarVDJ()
{
    // Checked at the moment of closing, because a deck can start playing at any time.
    if (!puedeCerrarVDJ()) {
        m_e.descargas.avisos().setNota(L("Algo está sonando en VirtualDJ: ciérralo tú cuando termine."));
        return;
    }
    anotar(QStringLiteral("cerrar VirtualDJ (nada sonando)"));
    if (pedirCierreVDJ() < 0)
        m_e.descargas.avisos().setNota(L("No puedo cerrar VirtualDJ desde aquí: ciérralo tú."));
}
