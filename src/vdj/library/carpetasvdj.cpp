/*
 * Keeps the choice of VirtualDJ browser folders in step between the shared config file, the
 * account service and memory. arrancar() first puts the file's choice into effect, then each
 * sign-in runs cargar(), where correrCarga() settles file against service by the newer stamp and
 * writes or uploads what lags behind. guardar() sets memory and file first, then uploads. The
 * object may go while a coroutine waits, so those that touch it afterwards hold a QPointer and
 * look at it first. The folder tree of the last load also feeds the genre sections, the default
 * choice and the summary.
 */
#include "vdj/library/carpetasvdj.h"

#include "app/claves.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "base/archivos.h"
#include "base/configcompartida.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "vdj/library/arbolvdj.h"

#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

namespace {

const QString kRuta = QStringLiteral("/app/vdj-carpetas");
const QString kClave = QStringLiteral("vdj_carpetas");

// A piece of a version as a whole decimal number: an optional sign, then digits and nothing else (a
// blank around them too makes it unreadable). Unreadable or too large: 0.
qint64 piezaVersion(const QString& p)
{
    const bool signo = p.startsWith(u'+') || p.startsWith(u'-');
    const QString cifras = signo ? p.mid(1) : p;
    // toLongLong() would let blanks around the number pass, so the digits are checked first: "12a"
    // and "+-5" give 0, "-3" gives -3.
    if (cifras.isEmpty() || !std::all_of(cifras.begin(), cifras.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    bool ok = false;
    const qint64 n = cifras.toLongLong(&ok);
    if (!ok)
        return 0;
    return p.startsWith(u'-') ? -n : n;
}

QList<qint64> partesVersion(const QString& v)
{
    QList<qint64> r;
    for (const QString& p : v.split(u'.', Qt::SkipEmptyParts))
        r << piezaVersion(p);
    return r;
}

// The tree of a load reply: every element must be an object; entries without an id are skipped.
QList<CarpetaArbol> arbolDe(const QJsonValue& v)
{
    if (!v.isArray())
        return {};
    QList<CarpetaArbol> arbol;
    for (const QJsonValue& x : v.toArray()) {
        if (!x.isObject())
            return {};
        const QJsonObject o = x.toObject();
        const QJsonValue id = o.value(QStringLiteral("id"));
        if (!id.isString() || id.toString().isEmpty())
            continue;
        const QJsonValue nombre = o.value(QStringLiteral("name"));
        const QJsonValue n = o.value(QStringLiteral("count"));
        const bool entero = n.isDouble() && n.toDouble() == static_cast<double>(static_cast<qint64>(n.toDouble()));
        arbol << CarpetaArbol{id.toString(), nombre.isString() ? nombre.toString() : id.toString(),
                              entero ? static_cast<qint64>(n.toDouble()) : 0, false};
    }
    return arbol;
}

QString textoJson(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QJsonObject apartadas()
{
    // A missing or unreadable preference parses to an empty object, which callers take as nothing
    // set aside. Keys are member ids as text.
    return QJsonDocument::fromJson(Preferencias::shared().valor(claves::vdjCarpetasApartadas).toUtf8()).object();
}

void guardarApartadas(const QJsonObject& o)
{
    if (o.isEmpty())
        Preferencias::shared().quitar(claves::vdjCarpetasApartadas);
    else
        Preferencias::shared().fijar(claves::vdjCarpetasApartadas, textoJson(o));
}

} // namespace

bool PluginCarpetasVDJ::mayor(const QString& a, const QString& que)
{
    const QList<qint64> x = partesVersion(a);
    const QList<qint64> y = partesVersion(que);
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        // value(i, 0) pads the shorter version: "1.3" equals "1.3.0", and "1.10" beats "1.9"
        // because pieces compare as numbers.
        const qint64 p = x.value(i, 0);
        const qint64 q = y.value(i, 0);
        if (p != q)
            return p > q;
    }
    return false;
}

CarpetasVDJ& CarpetasVDJ::shared()
{
    return Programa::de<CarpetasVDJ>();
}

CarpetasVDJ::CarpetasVDJ(Cuenta& cuenta, Catalogo& catalogo, Descargas& descargas, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_catalogo(catalogo), m_descargas(descargas)
{
}

CarpetasVDJ::~CarpetasVDJ() = default;

void CarpetasVDJ::arrancar()
{
    if (m_arrancado)
        return;
    m_arrancado = true;
    setSel(leerLocal());
    // Each sign-in (also the one already in place) loads the member's tree and choice.
    const auto alEntrar = [this] {
        if (m_cuenta.dentro())
            cargar();
    };
    connect(&m_cuenta, &Cuenta::dentroChanged, this, alEntrar);
    alEntrar();
}

std::optional<SeleccionVDJ> CarpetasVDJ::leerLocal()
{
    const auto objeto = leerObjetoJson(rutaConfigCompartida());
    if (!objeto)
        return std::nullopt;
    return seleccionDe(*objeto);
}

std::optional<SeleccionVDJ> CarpetasVDJ::seleccionDe(const QJsonObject& config)
{
    return SeleccionVDJ::deJson(config.value(kClave));
}

void CarpetasVDJ::escribirLocal(const std::optional<SeleccionVDJ>& s)
{
    // The plugin's own keys stay, and a file that cannot be read now is left for the next write.
    modificarConfigCompartida([&s](QJsonObject& config) {
        if (s)
            config.insert(kClave, s->aJson());
        else
            config.remove(kClave);
    });
}

std::optional<QString> CarpetasVDJ::miembro() const
{
    if (const auto uid = m_cuenta.uid())
        return QString::number(*uid);
    return std::nullopt;
}

std::optional<SeleccionVDJ> CarpetasVDJ::tomarApartada(const QString& uid)
{
    QJsonObject todas = apartadas();
    if (!todas.contains(uid))
        return std::nullopt;
    // take() drops the entry as it is read, even if deJson() gives nothing, so the caller has to
    // store the returned choice itself; correrCarga() writes it to the file.
    const auto s = SeleccionVDJ::deJson(todas.take(uid));
    guardarApartadas(todas);
    return s;
}

void CarpetasVDJ::apartar(const QString& uid, const SeleccionVDJ& s)
{
    QJsonObject todas = apartadas();
    todas.insert(uid, s.aJson());
    guardarApartadas(todas);
}

QCoro::Task<> CarpetasVDJ::cargar()
{
    // A second caller must see the service's choice, not the state before it.
    if (m_cargando) {
        co_await m_finCarga;
        co_return;
    }
    setCargando(true);
    // Requests still open when the program ends are answered as it goes: nothing of this is left.
    QPointer<CarpetasVDJ> yo(this);
    co_await correrCarga();
    if (!yo)
        co_return;
    // Cleared before the waiters wake, so that one calling cargar() again starts a new load
    // instead of waiting for a wake-up already past.
    setCargando(false);
    m_finCarga.despertar();
}

QCoro::Task<> CarpetasVDJ::correrCarga()
{
    QPointer<CarpetasVDJ> yo(this);
    const Cuenta::Resultado r = co_await m_cuenta.get(kRuta);
    // A failed request leaves tree, choice and file as they were; m_cargado does not change
    // either, so ponerPorDefectoSiNueva() asks again if no load has succeeded yet.
    if (!yo || r.estado != 200)
        co_return;
    m_arbol = arbolDe(r.respuesta.value(QStringLiteral("arbol")));
    Q_EMIT arbolChanged();
    m_servidor = SeleccionVDJ::deJson(r.respuesta.value(QStringLiteral("carpetas")));
    std::optional<SeleccionVDJ> local = leerLocal();

    // The file's choice belongs to the member who made it: another member's is set aside for when
    // they come back, never sent to this member's account.
    const std::optional<QString> uid = miembro();
    if (uid) {
        // With owner 7 recorded and member 9 signed in, the file's choice is put away under 7, and
        // only one put away earlier for 9 takes part below. With no owner recorded, the file's
        // choice counts as this member's.
        const QString dueno = Preferencias::shared().valor(claves::vdjCarpetasDe);
        if (!dueno.isEmpty() && dueno != *uid) {
            if (local)
                apartar(dueno, *local);
            local = tomarApartada(*uid);
        } else if (!local) {
            local = tomarApartada(*uid);
        }
    }

    bool escribir = false;
    bool enviar = false;
    std::optional<SeleccionVDJ> efecto;
    // A strictly newer service choice wins; on equal stamps the file's does. File 1000 against
    // service 1200 rewrites the file; file 1200 against service 1000 uploads the file's choice if
    // the two differ. A choice on one side alone is taken as it is.
    if (local && m_servidor) {
        if (m_servidor->cuando > local->cuando) {
            efecto = m_servidor;
            escribir = true;
        } else {
            efecto = local;
            enviar = !(*local == *m_servidor);
        }
    } else if (local) {
        efecto = local;
        enviar = true;
    } else if (m_servidor) {
        efecto = m_servidor;
    }
    // Also when the local choice came from the set-aside ones: the file then follows it.
    escribir = escribir || !(efecto == leerLocal());
    // An empty efecto removes the key, which clears out what another member left in the file.
    if (escribir)
        escribirLocal(efecto);
    if (uid) {
        if (efecto)
            Preferencias::shared().fijar(claves::vdjCarpetasDe, *uid);
        else
            Preferencias::shared().quitar(claves::vdjCarpetasDe);
    }
    setSel(efecto);
    if (enviar)
        co_await subir(efecto);
    if (!yo)
        co_return;
    if (!m_cargado) {
        m_cargado = true;
        Q_EMIT cargadoChanged();
    }
}

QCoro::Task<> CarpetasVDJ::subir(std::optional<SeleccionVDJ> s)
{
    Campos campos;
    campos.append({QStringLiteral("carpetas"), s ? textoJson(s->aJson()) : QString()});
    // The reply is not looked at. A choice whose upload failed stays in the file, and the member's
    // next cargar() sends it again unless the service holds a newer one.
    co_await m_cuenta.post(kRuta, std::move(campos));
}

// `s` is taken by value: it is read again after the upload, when a caller's own object could be
// gone.
QCoro::Task<> CarpetasVDJ::guardar(std::optional<SeleccionVDJ> s)
{
    // Seconds with a fraction, 1500 ms being 1.5. correrCarga() compares this stamp to tell which
    // side is newer, so it is set before the choice goes anywhere.
    if (s)
        s->cuando = Reloj::actual().ahora().toMSecsSinceEpoch() / 1000.0;
    setSel(s);
    escribirLocal(s);
    if (const auto uid = miembro()) {
        if (s)
            Preferencias::shared().fijar(claves::vdjCarpetasDe, *uid);
        else
            Preferencias::shared().quitar(claves::vdjCarpetasDe);
    }
    // Copied before the wait, since a load finishing meanwhile replaces m_arbol and the logged
    // counts would then describe another tree.
    const QList<CarpetaArbol> arbol = m_arbol;
    QPointer<CarpetasVDJ> yo(this);
    co_await subir(s);
    if (!yo || !plugin)
        co_return;
    if (s)
        plugin->anotar(QStringLiteral("qué ver en VirtualDJ: ") + QString::number(ArbolVDJ::aplicar(arbol, *s).size())
                       + QStringLiteral(" de ") + QString::number(arbol.size()) + QStringLiteral(" carpetas"));
    else
        plugin->anotar(QStringLiteral("qué ver en VirtualDJ: todo (como siempre)"));
}

QCoro::Task<> CarpetasVDJ::ponerPorDefectoSiNueva()
{
    QPointer<CarpetasVDJ> yo(this);
    if (!m_cargado)
        co_await cargar();
    // With an empty tree no load has brought any folders: a missing service choice then proves
    // nothing and no genres could be picked, so nothing is saved.
    if (!yo || m_sel || leerLocal() || m_servidor || m_arbol.isEmpty())
        co_return;
    co_await guardar(porDefecto());
}

QCoro::Task<> CarpetasVDJ::cargarTiendas()
{
    if (!m_tiendas.isEmpty())
        co_return;
    if (m_trayendoTiendas) {
        co_await m_finTiendas;
        co_return;
    }
    m_trayendoTiendas = true;
    // Both asked at once.
    QMap<QString, QString> es;
    es.insert(QStringLiteral("idioma"), QStringLiteral("es"));
    QMap<QString, QString> en;
    en.insert(QStringLiteral("idioma"), QStringLiteral("en"));
    auto latino = m_catalogo.explorar(QStringLiteral("tiendas"), std::move(es));
    auto mundial = m_catalogo.explorar(QStringLiteral("tiendas"), std::move(en));
    QPointer<CarpetasVDJ> yo(this);
    QList<GrupoExplorar> listaEs = co_await latino;
    QList<GrupoExplorar> listaEn = co_await mundial;
    if (!yo)
        co_return;
    QCollator orden(Idioma::localeActual());
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    const auto porNombre = [&orden](const GrupoExplorar& a, const GrupoExplorar& b) {
        return orden.compare(a.nombre, b.nombre) < 0;
    };
    std::stable_sort(listaEs.begin(), listaEs.end(), porNombre);
    std::stable_sort(listaEn.begin(), listaEn.end(), porNombre);
    // Both keys go in even with empty lists, so m_tiendas is not empty from here on and later
    // calls return at once.
    m_tiendas.clear();
    m_tiendas.insert(QStringLiteral("latino"), listaEs);
    m_tiendas.insert(QStringLiteral("mundial"), listaEn);
    m_trayendoTiendas = false;
    Q_EMIT tiendasChanged();
    m_finTiendas.despertar();
}

SeleccionVDJ CarpetasVDJ::porDefecto() const
{
    SeleccionVDJ s;
    for (const char* clave : {"peticiones", "disco", "megusta", "recientes", "playlists", "djs", "comunidad", "hot",
                              "nuevos", "lonuevo_latino", "generos"})
        s.ver.insert(QString::fromLatin1(clave), true);
    // Written out as false rather than left out, so the choice names them too. The stamp is not
    // set here; guardar() does that.
    for (const char* clave : {"lonuevo_mundial", "meses", "curadas", "videos", "karaoke"})
        s.ver.insert(QString::fromLatin1(clave), false);
    s.generos = ListaOTodos::solo(generosPrincipales(5));
    return s;
}

QStringList CarpetasVDJ::generosPrincipales(int n) const
{
    n = std::max(n, 0);
    const QList<SeccionGenerosVDJ> audio = secciones(false);
    QStringList ids;
    for (const SeccionGenerosVDJ& s : audio)
        for (const CarpetaArbol& g : s.generos)
            ids << g.id;
    QMap<QString, int> cuenta;
    if (!ids.isEmpty()) {
        for (auto it = m_descargas.hechas().constBegin(); it != m_descargas.hechas().constEnd(); ++it) {
            const auto t = m_descargas.ficha(it.key());
            if (t && t->origen == Origen::pool && ids.contains(t->genero))
                ++cuenta[t->genero];
        }
    }
    QStringList r = cuenta.keys();
    // keys() come sorted, and the stable sort keeps that order on ties: a 3, b 7, c 3 gives b, a,
    // c. Each key compared is already in `cuenta`, so the [] adds nothing.
    std::stable_sort(r.begin(), r.end(), [&cuenta](const QString& a, const QString& b) { return cuenta[a] > cuenta[b]; });
    if (!r.isEmpty())
        return r.mid(0, n);
    if (audio.isEmpty())
        return {};
    // Without downloads to go by, the largest genres of the "es" section are taken, or of the
    // first section if there is no "es"; equal counts keep the tree's order.
    const auto es = std::find_if(audio.begin(), audio.end(), [](const SeccionGenerosVDJ& s) { return s.id == QStringLiteral("es"); });
    QList<CarpetaArbol> generos = (es != audio.end() ? *es : audio.first()).generos;
    std::stable_sort(generos.begin(), generos.end(), [](const CarpetaArbol& a, const CarpetaArbol& b) { return a.n > b.n; });
    for (const CarpetaArbol& g : generos.mid(0, n))
        r << g.id;
    return r;
}

QList<SeccionGenerosVDJ> CarpetasVDJ::secciones(bool video) const
{
    const QString cabecera = video ? QStringLiteral("@sepv:") : QStringLiteral("@sep:");
    const QString vid = QStringLiteral("@vid:");
    QList<SeccionGenerosVDJ> r;
    bool abierta = false;
    // The tree is one flat list where a heading owns the entries after it: "@sep:es" opens section
    // "es", and the "gen" entries that follow go into it until the next such heading. "@sepv:"
    // does not match "@sep:", so audio and video headings stay apart.
    for (const CarpetaArbol& f : m_arbol) {
        if (f.id.startsWith(cabecera)) {
            QString titulo = f.nombre;
            titulo.remove(QStringLiteral("─"));
            while (!titulo.isEmpty() && (titulo.front() == u' ' || titulo.front() == u'\t'))
                titulo.remove(0, 1);
            while (!titulo.isEmpty() && (titulo.back() == u' ' || titulo.back() == u'\t'))
                titulo.chop(1);
            r << SeccionGenerosVDJ{f.id.mid(cabecera.size()), titulo, {}};
            abierta = true;
            continue;
        }
        if (!abierta)
            continue;
        const QString g = ArbolVDJ::grupo(f.id);
        if (video && f.id.startsWith(vid)) {
            // The prefix is cut so that a video genre has its bare name as both id and name:
            // "@vid:Salsa" gives "Salsa".
            const QString genero = f.id.mid(vid.size());
            r.last().generos << CarpetaArbol{genero, genero, f.n, false};
        } else if (!video && g == QStringLiteral("gen")) {
            r.last().generos << f;
        } else if (g == QStringLiteral("sep+")) {
            // A "sep+" entry after the first heading ends the genre part; what follows belongs to
            // no section.
            break;
        }
    }
    // Sections without genres go, so the first one, which generosPrincipales() may fall back on,
    // has something to offer.
    r.removeIf([](const SeccionGenerosVDJ& s) { return s.generos.isEmpty(); });
    return r;
}

QString CarpetasVDJ::resumen() const
{
    if (!m_sel)
        return L("Todo (como siempre)");
    if (m_arbol.isEmpty())
        return L("Escogido");
    const auto sinSeparadores = [](const QList<CarpetaArbol>& l) {
        return static_cast<qint64>(std::count_if(l.begin(), l.end(), [](const CarpetaArbol& c) {
            return !ArbolVDJ::grupo(c.id).startsWith(QStringLiteral("sep"));
        }));
    };
    // Separators are left out on both sides: a tree of 40 entries with 4 separators counts as 36
    // folders.
    return L("%lld de %lld carpetas", sinSeparadores(ArbolVDJ::aplicar(m_arbol, *m_sel)), sinSeparadores(m_arbol));
}

std::optional<QString> CarpetasVDJ::avisoPlugin() const
{
    if (!m_sel || !plugin || plugin->estado() == PluginCarpetasVDJ::Estado::sinVDJ)
        return std::nullopt;
    // The version reported as running goes before the one on disk, so an updated file does not
    // hide the notice while the old one still runs.
    const std::optional<QString> version = plugin->corriendo() ? plugin->corriendo() : plugin->enDisco();
    if (!version)
        return L("Instala el plugin de Vireluna para ver esto en VirtualDJ.");
    // Against the minimum 1.3.2, "1.3" reads as 1.3.0 and brings the notice; "1.10" does not.
    if (PluginCarpetasVDJ::mayor(QString::fromLatin1(versionMinima), *version))
        return L("Actualiza el plugin para escoger qué se ve (tienes la %@; hace falta la %@).", *version,
                 QString::fromLatin1(versionMinima));
    return std::nullopt;
}

void CarpetasVDJ::setSel(const std::optional<SeleccionVDJ>& s)
{
    if (m_sel == s)
        return;
    m_sel = s;
    Q_EMIT selChanged();
}

void CarpetasVDJ::setCargando(bool v)
{
    if (m_cargando == v)
        return;
    m_cargando = v;
    Q_EMIT cargandoChanged();
}
