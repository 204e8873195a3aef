// The playlists' file "mis-playlists.json": read once at start with the one-time migration of the
// old imported playlists, written whole after each change, and set aside for another account.
// Reading, encoding and writing run off the main thread; the main thread only takes snapshots.
#include "misplaylists.h"

#include "app/servicio.h"
#include "app/idioma.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/enfondo.h"
#include "base/json.h"
#include "playlists/cratelocal.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {

// Dates in the file count from 2001-01-01 00:00:00 UTC, as the program always wrote them.
constexpr double kDe1970A2001 = 978307200.0;
// Far beyond any date the program writes, well within what a cast to 64 bits takes.
constexpr double kMaxMs = 1e15;

QJsonValue fecha2001(const QDateTime& t)
{
    return t.toMSecsSinceEpoch() / 1000.0 - kDe1970A2001;
}

std::optional<QDateTime> fechaDe2001(const QJsonValue& v)
{
    const auto s = json::numero(v);
    if (!s)
        return std::nullopt;
    const double ms = (*s + kDe1970A2001) * 1000.0;
    if (std::abs(ms) > kMaxMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(ms), Qt::UTC);
}

bool presente(const QJsonValue& v)
{
    return !v.isUndefined() && !v.isNull();
}

std::optional<MisPlaylists::Offline> offlineDe(const QJsonValue& v)
{
    const QJsonValue bajadas = v.toObject().value(QLatin1String("bajadas"));
    if (!v.isObject() || !bajadas.isArray())
        return std::nullopt;
    MisPlaylists::Offline o;
    for (const QJsonValue& b : bajadas.toArray()) {
        const auto clave = json::texto(b);
        if (!clave)
            return std::nullopt;
        o.bajadas.append(*clave);
    }
    const QJsonValue ultima = v.toObject().value(QLatin1String("ultima"));
    if (presente(ultima)) {
        o.ultima = fechaDe2001(ultima);
        if (!o.ultima)
            return std::nullopt;
    }
    return o;
}

// Reads what can be read of the file into `d`; false when anything was left out.
bool leerDisco(const QByteArray& bytes, MisPlaylists::Disco& d)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    bool entero = true;

    const QJsonValue lista = o.value(QLatin1String("lista"));
    entero &= lista.isArray();
    for (const QJsonValue& v : lista.toArray()) {
        int perdidos = 0;
        const auto p = v.isObject() ? MiPlaylist::fromJson(v.toObject(), &perdidos) : std::nullopt;
        // A dropped track does not make the playlist pending: the account's copy brings it back.
        if (p)
            d.lista.append(*p);
        entero &= p.has_value() && perdidos == 0;
    }

    const QJsonValue borradas = o.value(QLatin1String("borradas"));
    entero &= borradas.isArray();
    for (const QJsonValue& v : borradas.toArray()) {
        const auto id = json::texto(v);
        if (id)
            d.borradas.insert(*id);
        entero &= id.has_value();
    }

    const QJsonValue sinInternet = o.value(QLatin1String("sinInternet"));
    entero &= sinInternet.isObject();
    const QJsonObject s = sinInternet.toObject();
    for (auto it = s.begin(); it != s.end(); ++it) {
        const auto offline = offlineDe(it.value());
        if (offline)
            d.sinInternet.insert(it.key(), *offline);
        entero &= offline.has_value();
    }

    if (const QJsonValue v = o.value(QLatin1String("ultimaSinc")); presente(v)) {
        d.ultimaSinc = fechaDe2001(v);
        entero &= d.ultimaSinc.has_value();
    }
    if (const QJsonValue v = o.value(QLatin1String("cuenta")); presente(v)) {
        d.cuenta = json::enteroEstricto(v);
        entero &= d.cuenta.has_value();
    }
    return entero;
}

QString rutaCrates()
{
    return appSupport() + QStringLiteral("/crates-importadas.json");
}

QString rutaCratesMigradas()
{
    return appSupport() + QStringLiteral("/crates-importadas.migradas.json");
}

} // namespace

struct MisPlaylists::Leido
{
    Disco disco;
    // Something of the file could not be read; the file was kept as "mis-playlists.json.roto".
    bool roto = false;
    // The old imported playlists, when their file is there and whole.
    std::optional<QList<CrateLocal>> crates;
};

struct MisPlaylists::Foto
{
    QString archivo;
    Disco disco;
    // Moved aside once this write is on disk.
    std::optional<QString> moverCrates;
};

namespace {

MisPlaylists::Leido leerArchivos(const QString& archivo, const QString& crates)
{
    MisPlaylists::Leido r;
    bool entero = true;
    if (const auto bytes = leerArchivo(archivo, kMaximoLista))
        r.disco = MisPlaylists::Disco::leer(*bytes, &entero);
    else
        entero = !QFileInfo::exists(archivo);
    r.roto = !entero;
    // Before the next save replaces it, the file as it was stays beside it.
    if (r.roto)
        apartarDanado(archivo, L("tus playlists"));
    if (const auto c = leerArchivo(crates))
        r.crates = CrateLocal::lista(*c);
    return r;
}

void escribir(const MisPlaylists::Foto& f)
{
    if (!guardarArchivo(f.archivo, f.disco.codificar())) {
        anotar(QStringLiteral("Mis playlists: no se pudo guardar: ") + errorAlGuardar());
        return;
    }
    // Only once the migrated playlists are safely on disk; a failure leaves the old file, whose
    // crates the next start finds already present.
    if (f.moverCrates)
        colocarArchivo(*f.moverCrates, rutaCratesMigradas());
}

// Writes the other account's playlists to `ruta`, or to the first free name after `base` (never
// over an earlier copy); the name written, or nothing.
std::optional<QString> escribirCopia(const QString& base, const std::optional<QString>& ruta,
                                     const MisPlaylists::Disco& disco)
{
    QString destino;
    if (ruta) {
        destino = *ruta;
    } else {
        for (int n = 1; destino.isEmpty() || QFileInfo::exists(destino); ++n) {
            if (n > 1000)
                return std::nullopt;
            destino = base + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".json");
        }
    }
    if (!guardarArchivo(destino, disco.codificar()))
        return std::nullopt;
    return destino;
}

} // namespace

MisPlaylists::Disco MisPlaylists::Disco::leer(const QByteArray& archivo, bool* entero)
{
    Disco d;
    const bool todo = leerDisco(archivo, d);
    if (entero)
        *entero = todo;
    return d;
}

QByteArray MisPlaylists::Disco::codificar() const
{
    QJsonArray l;
    for (const MiPlaylist& p : lista)
        l.append(p.toJson());
    QStringList ids(borradas.cbegin(), borradas.cend());
    ids.sort();
    QJsonObject s;
    for (auto it = sinInternet.cbegin(); it != sinInternet.cend(); ++it) {
        QJsonObject o{{QStringLiteral("bajadas"), QJsonArray::fromStringList(it->bajadas)}};
        if (it->ultima)
            o.insert(QStringLiteral("ultima"), fecha2001(*it->ultima));
        s.insert(it.key(), o);
    }
    QJsonObject o{
        {QStringLiteral("lista"), l},
        {QStringLiteral("borradas"), QJsonArray::fromStringList(ids)},
        {QStringLiteral("sinInternet"), s},
    };
    if (ultimaSinc)
        o.insert(QStringLiteral("ultimaSinc"), fecha2001(*ultimaSinc));
    if (cuenta)
        o.insert(QStringLiteral("cuenta"), *cuenta);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// --- Loading --------------------------------------------------------------------------------------

QCoro::Task<> MisPlaylists::cargar()
{
    QPointer<MisPlaylists> yo(this);
    // The future is held in a local: GCC 12 destroys temporaries of a co_await expression too early.
    QFuture<Leido> lectura = QtConcurrent::run(&enFondo(), [archivo = m_archivo] { return leerArchivos(archivo, rutaCrates()); });
    Leido leido = co_await lectura;
    // The quit may have read the file itself meanwhile.
    if (!yo || yo->m_cargado)
        co_return;
    aplicarCarga(std::move(leido));
}

void MisPlaylists::aplicarCarga(Leido leido)
{
    Disco d = std::move(leido.disco);
    // What was made before the file was read comes after what it holds.
    for (const MiPlaylist& p : std::as_const(m_disco.lista)) {
        if (std::none_of(d.lista.cbegin(), d.lista.cend(), [&p](const MiPlaylist& x) { return x.id == p.id; }))
            d.lista.append(p);
    }
    d.borradas.unite(m_disco.borradas);
    m_disco = std::move(d);
    bool guardarYa = m_guardarAlCargar;

    if (leido.crates) {
        // Last to first, as they were always added; a crate already here (or deleted here and not
        // yet confirmed) is not brought back.
        for (auto it = leido.crates->crbegin(); it != leido.crates->crend(); ++it) {
            const QString id = it->id.toString(QUuid::WithoutBraces).toUpper();
            if (indice(id) >= 0 || m_disco.borradas.contains(id))
                continue;
            MiPlaylist p;
            p.id = id;
            p.nombre = it->nombre;
            p.temas = it->temas;
            p.fuente = it->fuente;
            p.enlace = it->enlace;
            p.actualizada = std::round((it->fecha + kDe1970A2001) * 1000.0);
            p.pendiente = true;
            p.subida = false;
            m_disco.lista.append(p);
        }
        m_moverCrates = rutaCrates();
        guardarYa = true;
    }

    m_cargado = true;
    publicarLista();
    Q_EMIT sinInternetChanged();
    Q_EMIT ultimaSincChanged();
    Q_EMIT cargadoChanged();
    if (guardarYa)
        guardar();
    m_esperaCarga.despertar();
}

QCoro::Task<> MisPlaylists::esperarCarga()
{
    while (!m_cargado)
        co_await m_esperaCarga;
}

// --- Saving ---------------------------------------------------------------------------------------

MisPlaylists::Foto MisPlaylists::foto() const
{
    return Foto{m_archivo, m_disco, m_moverCrates};
}

void MisPlaylists::guardar()
{
    ++m_revision;
    m_porEscribir = true;
    // Before the file is read, a write would drop what it holds; the load saves when it ends.
    if (!m_cargado) {
        m_guardarAlCargar = true;
        return;
    }
    if (m_guardando) {
        m_guardarOtraVez = true;
        return;
    }
    m_guardando = true;
    escribirEnFondo();
}

QCoro::Task<> MisPlaylists::escribirEnFondo()
{
    QPointer<MisPlaylists> yo(this);
    do {
        // Edits that arrive during a write are gathered into the next one.
        m_guardarOtraVez = false;
        m_porEscribir = false;
        QFuture<void> escritura = QtConcurrent::run(&m_escritor, [f = foto()] { escribir(f); });
        m_moverCrates.reset();
        co_await escritura;
        if (!yo)
            co_return;
        Q_EMIT archivoGuardado();
    } while (m_guardarOtraVez);
    m_guardando = false;
    m_esperaGuardado.despertar();
}

QCoro::Task<> MisPlaylists::esperarGuardado()
{
    while (m_guardando)
        co_await m_esperaGuardado;
}

void MisPlaylists::terminarGuardado()
{
    // Quitting before the background read ended: the file is read here, so the edits made meanwhile
    // are written beside the playlists it holds, neither lost nor written over them.
    if (!m_cargado)
        aplicarCarga(leerArchivos(m_archivo, rutaCrates()));
    m_escritor.waitForDone();
    if (!m_porEscribir)
        return;
    m_porEscribir = false;
    escribir(foto());
    m_moverCrates.reset();
}

// --- Another account --------------------------------------------------------------------------------

QCoro::Task<bool> MisPlaylists::apartarCuenta(qint64 anterior)
{
    QPointer<MisPlaylists> yo(this);
    const QString base = appSupport() + QStringLiteral("/mis-playlists.cuenta-") + QString::number(anterior);
    std::optional<QString> ruta;
    // Written from what the store holds (newer than the file while a save is pending); an edit
    // made while it was written is written again into the same copy.
    for (;;) {
        const quint64 revision = m_revision;
        QFuture<std::optional<QString>> copia =
            QtConcurrent::run(&m_escritor, [base, ruta, disco = m_disco] { return escribirCopia(base, ruta, disco); });
        const std::optional<QString> hecha = co_await copia;
        if (!yo)
            co_return false;
        if (!hecha) {
            anotar(QStringLiteral("Mis playlists: no se pudo apartar las de la cuenta ") + QString::number(anterior)
                   + QStringLiteral("; se sincroniza más tarde"));
            co_return false;
        }
        ruta = hecha;
        if (revision == m_revision)
            co_return true;
    }
}
