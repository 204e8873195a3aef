// The likes' file "me-gusta.json": read once after the first frame, written whole after each change,
// and the likes of another member set aside as "me-gusta.cuenta-<n>.json" until that member signs in
// again. Reading, encoding and writing run off the main thread.
#include "services/megusta.h"

#include "app/cuenta.h"
#include "app/servicio.h"
#include "base/archivos.h"
#include "app/idioma.h"
#include "base/enfondo.h"
#include "base/escritorenfondo.h"
#include "base/json.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Milliseconds and marks are whole numbers: written as such, exactly; anything else as it is.
QJsonValue numeroJson(double v)
{
    if (std::trunc(v) == v && std::abs(v) < 9e15)
        return static_cast<qint64>(v);
    return v;
}

bool presente(const QJsonValue& v)
{
    return !v.isUndefined() && !v.isNull();
}

std::optional<Tema> temaDe(const QJsonValue& v)
{
    return v.isObject() ? Tema::fromJson(v.toObject()) : std::nullopt;
}

std::optional<MeGusta::Item> itemDe(const QJsonValue& v)
{
    const QJsonObject o = v.toObject();
    const auto tema = temaDe(o.value(QLatin1String("tema")));
    const auto fecha = json::numero(o, QLatin1String("fecha"));
    if (!v.isObject() || !tema || !fecha)
        return std::nullopt;
    return MeGusta::Item{*tema, *fecha};
}

std::optional<MeGusta::Cambio> cambioDe(const QJsonValue& v)
{
    const QJsonObject o = v.toObject();
    const auto poner = json::booleano(o, QLatin1String("poner"));
    const auto clave = json::texto(o, QLatin1String("clave"));
    const auto fecha = json::numero(o, QLatin1String("fecha"));
    if (!v.isObject() || !poner || !clave || !fecha)
        return std::nullopt;
    MeGusta::Cambio c{*poner, *clave, std::nullopt, *fecha};
    if (const QJsonValue t = o.value(QLatin1String("tema")); presente(t)) {
        c.tema = temaDe(t);
        if (!c.tema)
            return std::nullopt;
    }
    return c;
}

// "me-gusta.cuenta-<n>": a member's copy is this name plus ".json", or " (2).json"… when taken.
QString baseCopia(const QString& archivo, qint64 miembro)
{
    return QFileInfo(archivo).absolutePath() + QStringLiteral("/me-gusta.cuenta-") + QString::number(miembro);
}

QString nombreCopia(const QString& base, int n)
{
    return base + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".json");
}

// The member's most recent copy, when there is one.
std::optional<QString> copiaDe(const QString& archivo, qint64 miembro)
{
    const QFileInfo base(baseCopia(archivo, miembro));
    const QFileInfoList copias =
        QDir(base.absolutePath())
            .entryInfoList({base.fileName() + QStringLiteral(".json"), base.fileName() + QStringLiteral(" (*).json")},
                           QDir::Files | QDir::Hidden);
    const auto masNueva = std::max_element(copias.cbegin(), copias.cend(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    if (masNueva == copias.cend())
        return std::nullopt;
    return masNueva->absoluteFilePath();
}

// Writes another member's likes to the first free name after `base`, never over an earlier copy.
bool escribirCopia(const QString& base, const MeGusta::Disco& disco)
{
    for (int n = 1; n <= 1000; ++n) {
        const QString destino = nombreCopia(base, n);
        if (!QFileInfo::exists(destino))
            return guardarArchivo(destino, disco.codificar());
    }
    return false;
}

} // namespace

// Another member's likes, written aside before the file takes the next member's.
struct MeGusta::Apartada
{
    QString base;
    Disco disco;
    std::atomic<bool> hecha{false};
};

struct MeGusta::CopiaLeida
{
    QString ruta;
    std::atomic<bool> hecha{false};
};

struct MeGusta::Leido
{
    Disco disco;
    // Read from this member's set-aside copy rather than from the file.
    std::optional<qint64> miembro;
    // The copy read, when it was read whole: it goes once its likes are in the file.
    std::optional<QString> copia;
};

namespace {

// The file, or the member's copy. What of the file cannot be read is kept as "me-gusta.json.roto"
// before the next save replaces it: copied, or moved when it cannot even be read.
MeGusta::Leido leerEnFondo(const QString& archivo, std::optional<qint64> miembro)
{
    MeGusta::Leido r;
    r.miembro = miembro;
    bool entero = true;
    if (miembro) {
        if (const auto copia = copiaDe(archivo, *miembro)) {
            if (const auto bytes = leerArchivo(*copia, kMaximoLista))
                r.disco = MeGusta::Disco::leer(*bytes, &entero);
            if (entero)
                r.copia = copia;
        }
        return r;
    }
    if (const auto bytes = leerArchivo(archivo, kMaximoLista))
        r.disco = MeGusta::Disco::leer(*bytes, &entero);
    else
        entero = !QFileInfo::exists(archivo);
    if (!entero)
        apartarDanado(archivo, L("tus me gusta"));
    return r;
}

// Applies what was liked and unliked while a read ran on top of what it read.
void encima(MeGusta::Disco& base, const MeGusta::Disco& hechos)
{
    for (const MeGusta::Cambio& c : hechos.pendientes) {
        // Already liked in what was read: the like kept is the first one.
        if (c.poner && base.items.contains(c.clave))
            continue;
        base.pendientes.removeIf([&c](const MeGusta::Cambio& x) { return x.clave == c.clave; });
        base.pendientes.append(c);
        if (!c.poner)
            base.items.remove(c.clave);
        else if (c.tema)
            base.items.insert(c.clave, MeGusta::Item{*c.tema, c.fecha});
    }
}

QString escribir(const QString& archivo, const MeGusta::Disco& disco,
                 const QList<std::shared_ptr<MeGusta::Apartada>>& apartadas,
                 const QList<std::shared_ptr<MeGusta::CopiaLeida>>& leidas)
{
    // Another member's likes are safe in their copy before the file stops holding them.
    for (const auto& a : apartadas) {
        if (a->hecha)
            continue;
        if (!escribirCopia(a->base, a->disco))
            return errorAlGuardar();
        a->hecha = true;
    }
    if (!guardarArchivo(archivo, disco.codificar()))
        return errorAlGuardar();
    // A copy read back is in the file now, or in a newer copy written above.
    for (const auto& c : leidas) {
        QFile::remove(c->ruta);
        c->hecha = true;
    }
    return {};
}

} // namespace

// --- The file's form --------------------------------------------------------------------------------

QByteArray MeGusta::Disco::codificar() const
{
    // In key order: each member then goes at the end of the object instead of into its middle.
    QList<QHash<QString, Item>::const_iterator> orden;
    orden.reserve(items.size());
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        orden.append(it);
    std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.key() < b.key(); });
    QJsonObject i;
    for (const auto& it : std::as_const(orden)) {
        i.insert(it.key(), QJsonObject{{QStringLiteral("tema"), it->tema.toJson()},
                                       {QStringLiteral("fecha"), numeroJson(it->fecha)}});
    }
    QJsonArray p;
    for (const Cambio& c : pendientes) {
        QJsonObject o{{QStringLiteral("poner"), c.poner},
                      {QStringLiteral("clave"), c.clave},
                      {QStringLiteral("fecha"), numeroJson(c.fecha)}};
        if (c.tema)
            o.insert(QStringLiteral("tema"), c.tema->toJson());
        p.append(o);
    }
    QJsonObject o{{QStringLiteral("items"), i}, {QStringLiteral("pendientes"), p}, {QStringLiteral("ahora"), numeroJson(ahora)}};
    if (usuario)
        o.insert(QStringLiteral("usuario"), *usuario);
    if (dueno)
        o.insert(QStringLiteral("dueno"), *dueno);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

MeGusta::Disco MeGusta::Disco::leer(const QByteArray& archivo, bool* entero)
{
    Disco d;
    bool todo = true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(archivo, &error);
    const QJsonObject o = doc.object();
    todo = error.error == QJsonParseError::NoError && doc.isObject();

    const QJsonValue items = o.value(QLatin1String("items"));
    todo &= items.isObject();
    const QJsonObject lista = items.toObject();
    for (auto it = lista.begin(); it != lista.end(); ++it) {
        const auto item = itemDe(it.value());
        if (item)
            d.items.insert(it.key(), *item);
        todo &= item.has_value();
    }

    const QJsonValue pendientes = o.value(QLatin1String("pendientes"));
    todo &= pendientes.isArray();
    for (const QJsonValue& v : pendientes.toArray()) {
        const auto c = cambioDe(v);
        if (c)
            d.pendientes.append(*c);
        todo &= c.has_value();
    }

    const auto ahora = json::numero(o, QLatin1String("ahora"));
    d.ahora = ahora.value_or(0);
    todo &= ahora.has_value();
    if (const QJsonValue v = o.value(QLatin1String("usuario")); presente(v)) {
        d.usuario = ::entero(v);
        todo &= d.usuario.has_value();
    }
    if (const QJsonValue v = o.value(QLatin1String("dueno")); presente(v)) {
        d.dueno = json::enteroEstricto(v);
        todo &= d.dueno.has_value();
    }
    if (entero)
        *entero = todo;
    return d;
}

// --- Reading ----------------------------------------------------------------------------------------

void MeGusta::cargar()
{
    if (m_cargado || m_leyendo)
        return;
    leer(std::nullopt);
}

QCoro::Task<> MeGusta::leer(std::optional<qint64> miembro)
{
    QPointer<MeGusta> yo(this);
    m_leyendo = true;
    m_leyendoDe = miembro;
    const quint64 lectura = ++m_lectura;
    // The future is held in a local: GCC 12 destroys temporaries of a co_await expression too early.
    QFuture<Leido> hecha =
        QtConcurrent::run(&enFondo(), [archivo = m_archivo, miembro] { return leerEnFondo(archivo, miembro); });
    Leido leido = co_await hecha;
    // The quit may have read it itself meanwhile.
    if (!yo || yo->m_lectura != lectura || !yo->m_leyendo)
        co_return;
    aplicar(std::move(leido));
}

void MeGusta::aplicar(Leido leido)
{
    m_leyendo = false;
    // What was liked while the read ran goes on top of what it read.
    Disco hechos = std::exchange(m_disco, std::move(leido.disco));
    if (leido.miembro)
        m_disco.dueno = leido.miembro;
    m_cargado = true;
    const Dueno dueno = revisarDueno();
    encima(m_disco, hechos);
    if (leido.copia) {
        auto c = std::make_shared<CopiaLeida>();
        c->ruta = *leido.copia;
        m_copiasLeidas.append(c);
    }
    if (dueno == Dueno::apartado) {
        // The member's own likes are being read now; what was read here is set aside.
        publicar();
        return;
    }
    publicar();
    Q_EMIT cargadoChanged();
    if (m_guardarAlCargar || dueno == Dueno::reclamado || leido.copia)
        guardar();
    m_esperaCarga.despertar();
}

QCoro::Task<bool> MeGusta::esperarCarga()
{
    while (!m_cargado) {
        // Each answer is kept in a local: GCC 12 miscompiles a co_await inside a condition.
        const bool sigue = co_await m_esperaCarga;
        if (!sigue)
            co_return false;
    }
    co_return true;
}

// --- Owners -----------------------------------------------------------------------------------------

MeGusta::Dueno MeGusta::revisarDueno()
{
    if (!m_cargado || !m_sesion.dentro())
        return Dueno::suyo;
    // A token that does not name its member leaves the service's own check of the pull.
    const auto miembro = m_sesion.uid();
    if (!miembro || m_disco.dueno == miembro)
        return Dueno::suyo;
    if (!m_disco.dueno) {
        m_disco.dueno = miembro;
        // An empty store has nothing to protect yet: its first save writes the owner.
        const bool algo = !m_disco.items.isEmpty() || !m_disco.pendientes.isEmpty() || m_disco.ahora > 0;
        return algo ? Dueno::reclamado : Dueno::suyo;
    }
    cambiarDeDueno(*miembro);
    return Dueno::apartado;
}

void MeGusta::cambiarDeDueno(qint64 miembro)
{
    Disco otro = std::exchange(m_disco, Disco{});
    m_disco.dueno = miembro;
    if (!otro.items.isEmpty() || !otro.pendientes.isEmpty()) {
        auto a = std::make_shared<Apartada>();
        a->base = baseCopia(m_archivo, *otro.dueno);
        a->disco = std::move(otro);
        m_apartadas.append(a);
        m_guardarAlCargar = true;
    }
    // A pass of the other member's that is still out lands nowhere.
    ++m_generacion;
    m_cargado = false;
    publicar();
    leer(miembro);
}

// --- Writing ----------------------------------------------------------------------------------------

std::function<QString()> MeGusta::escritura()
{
    m_porEscribir = false;
    m_apartadas.removeIf([](const std::shared_ptr<Apartada>& a) { return a->hecha.load(); });
    m_copiasLeidas.removeIf([](const std::shared_ptr<CopiaLeida>& c) { return c->hecha.load(); });
    // The store is shared with the writer, not copied, on the main thread.
    return [archivo = m_archivo, disco = m_disco, apartadas = m_apartadas, leidas = m_copiasLeidas] {
        return escribir(archivo, disco, apartadas, leidas);
    };
}

void MeGusta::guardar()
{
    m_porEscribir = true;
    // Before the member's likes are read, a write would drop them; the read saves when it ends.
    if (!m_cargado) {
        m_guardarAlCargar = true;
        return;
    }
    m_guardarAlCargar = false;
    m_escritor->guardar();
}

QCoro::Task<> MeGusta::esperarGuardado()
{
    return m_escritor->esperar();
}

void MeGusta::terminarGuardado()
{
    // Quitting before a read ended with something to write: it is read here, so what was liked
    // meanwhile is written beside the likes it holds, neither lost nor written over them. With
    // nothing to write the file stays as it is.
    while (m_porEscribir && !m_cargado) {
        ++m_lectura;
        aplicar(leerEnFondo(m_archivo, m_leyendoDe));
    }
    if (m_cargado && (m_porEscribir || m_escritor->guardando()))
        m_escritor->terminar();
}
