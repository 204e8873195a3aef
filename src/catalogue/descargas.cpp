/*
 * Keeps the record of downloaded tracks: which file each track key has, with its size, date,
 * volume and descriptive record. The maps share one key, Tema::clave(), and m_hechas decides
 * whether a key counts as downloaded. The constructor loads the saved index and the listening
 * cache. Changes then update the maps, emit their signals and call guardarIndice, while lookups
 * mostly answer from memory. A second index, m_porNombre, finds a download by artist and title and
 * is rebuilt whenever entries are removed or their records completed.
 */
#include "descargas.h"

#include "app/claves.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "normalizartitulo.h"
#include "base/programa.h"
#include "platform/escritorio.h"
#include "platform/volumenes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

Descargas& Descargas::shared()
{
    return Programa::de<Descargas>();
}

Descargas::Descargas(Avisos& avisos, QObject* parent)
    : QObject(parent), m_avisos(avisos), m_inicio(QDateTime::currentDateTimeUtc()),
      m_indice(appSupport() + QStringLiteral("/descargas.json")),
      m_indiceFichas(appSupport() + QStringLiteral("/descargas-fichas.json")),
      m_cache(rutas::caches() + QStringLiteral("/Vireluna/listos")),
      m_escritor([this] { return escrituraIndices(); })
{
    connect(&m_escritor, &EscritorEnFondo::guardado, this, &Descargas::indiceGuardado);

    // Files may have come and gone while the program was in the background.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
            if (estado == Qt::ApplicationActive)
                refrescar(30);
        });
    }
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Descargas::alSalir);

    cargar();
    cargarCache();
}

Descargas::~Descargas() = default;

qint64 Descargas::totalBytes() const
{
    qint64 total = 0;
    for (const qint64 b : m_tamanos)
        total += b;
    return total;
}

// --- Lookups -------------------------------------------------------------------------------------

std::optional<QString> Descargas::ruta(const Tema& tema) const
{
    // The id of a vdj track is itself a file path, so the disk is asked directly. Other origins
    // are answered from m_hechas without a disk check, so the path returned may name a file that
    // has since gone.
    if (tema.origen == Origen::vdj) {
        if (QFileInfo::exists(tema.id))
            return tema.id;
        return std::nullopt;
    }
    const auto it = m_hechas.constFind(tema.clave());
    if (it == m_hechas.constEnd())
        return std::nullopt;
    return *it;
}

// Also true for a track held just in the listening cache, for which ruta() returns nothing; true
// here does not promise a path.
bool Descargas::esLocal(const Tema& tema) const
{
    return ruta(tema).has_value() || m_cacheEscuchar.contains(tema.clave());
}

// Keeps the first artist and the title before " (", so versions of one song share a key: "Ana,
// Luis" with "Sol (Remix)" becomes "Ana|Sol" before normalizing. Empty pieces are skipped, and a
// text with no pieces left is used whole.
QString Descargas::nombreClave(const QString& artista, const QString& titulo)
{
    static const QRegularExpression separadores(QStringLiteral("[,&]"));
    const QStringList artistas = artista.split(separadores, Qt::SkipEmptyParts);
    const QStringList titulos = titulo.split(QStringLiteral(" ("), Qt::SkipEmptyParts);
    const QString a = artistas.isEmpty() ? artista : artistas.first();
    const QString t = titulos.isEmpty() ? titulo : titulos.first();
    return normalizarTitulo(a + u'|' + t);
}

bool Descargas::bajadoPorNombre(const QString& artista, const QString& titulo) const
{
    const auto it = m_porNombre.constFind(nombreClave(artista, titulo));
    // m_porNombre can lag behind m_hechas, for instance while aLaPapelera emits its signals before
    // rebuilding the names, so the key found is checked again.
    return it != m_porNombre.constEnd() && m_hechas.contains(*it);
}

namespace {

// Splits at the first separator, leaving empty pieces out (an empty piece does not use up the split).
QStringList partirUnaVez(const QString& s, QChar sep)
{
    QStringList r;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) != sep)
            continue;
        if (i > inicio) {
            r << s.mid(inicio, i - inicio);
            inicio = i + 1;
            break;
        }
        // A leading separator is stepped over without ending the search: ":a:b" gives "a" and "b".
        inicio = i + 1;
    }
    // The remainder keeps its own separators, so "pool:12:3" gives "pool" and "12:3", while
    // "pool:" gives one piece.
    if (inicio < s.size())
        r << s.mid(inicio);
    return r;
}

} // namespace

// Prefers the stored record, which is returned even if the file has been dropped from m_hechas.
// Without one, a record is rebuilt from the key and the file's path; a key absent from both maps
// gives nothing.
std::optional<Tema> Descargas::ficha(const QString& clave) const
{
    if (const auto it = m_fichas.constFind(clave); it != m_fichas.constEnd()) {
        if (clave.endsWith(QStringLiteral("#mp3")))
            return it->comoMP3();
        return *it;
    }
    const auto ruta = m_hechas.constFind(clave);
    if (ruta == m_hechas.constEnd())
        return std::nullopt;

    Tema t;
    QString limpia = clave;
    limpia.remove(QStringLiteral("#mp3"));
    const QStringList partes = partirUnaVez(limpia, u':');
    const QString primera = partes.value(0);
    // Any prefix other than the two tested falls back to zenobra.
    t.origen = primera == QStringLiteral("pool") ? Origen::pool
               : primera == QStringLiteral("vdj") ? Origen::vdj
                                                  : Origen::zenobra;
    // A key that does not split in two serves whole as the id.
    t.id = partes.size() == 2 ? partes.at(1) : limpia;

    const QFileInfo archivo(*ruta);
    const QString nombre = archivo.fileName();
    const qsizetype punto = nombre.lastIndexOf(u'.');
    // A dot in first position belongs to the name, so ".mp3" has no extension.
    const QString base = punto > 0 ? nombre.left(punto) : nombre;
    t.ext = punto > 0 ? nombre.mid(punto + 1).toLower() : QString();

    // The greedy first group leaves just the last parenthesis as the version: "Ana - Sol (Remix)
    // (Clean)" gives "Clean" and "Ana - Sol (Remix)".
    static const QRegularExpression conVersion(QStringLiteral("^(.*) \\(([^()]*)\\)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    QString resto = base;
    if (const auto m = conVersion.match(base); m.hasMatch()) {
        t.version = m.captured(2);
        resto = m.captured(1);
    }
    const QStringList piezas = resto.split(QStringLiteral(" - "));
    if (piezas.size() < 2) {
        t.titulo = resto;
    } else {
        t.artista = piezas.first();
        // Later dashes stay in the title: "Ana - Sol - Luna" is artist "Ana", title "Sol - Luna".
        t.titulo = piezas.mid(1).join(QStringLiteral(" - "));
    }
    // The name of the containing folder stands in for the genre.
    t.genero = archivo.dir().dirName();
    static const QStringList videos{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                    QStringLiteral("mkv"), QStringLiteral("avi")};
    t.esVideo = videos.contains(t.ext);
    return t;
}

// --- Changes -------------------------------------------------------------------------------------

void Descargas::tocar(const QString& clave)
{
    // Only needed while something on another thread looks at the disk.
    if (m_lecturas > 0)
        m_tocadas.insert(clave, ++m_revision);
}

bool Descargas::tocadaDesde(const QString& clave, quint64 revision) const
{
    // tocar() raises m_revision before stamping, so a change made after a caller noted the
    // revision compares greater. A key with no stamp reads as 0 and is never newer.
    return m_tocadas.value(clave, 0) > revision;
}

void Descargas::olvidarToques()
{
    // Stamps must outlive every disk read in progress, since its results may still be compared
    // with them.
    if (m_lecturas == 0)
        m_tocadas.clear();
}

// Replaces the whole map and reports whether it differed. It neither rebuilds m_porNombre nor
// saves the index.
bool Descargas::setHechas(const QHash<QString, QString>& v)
{
    if (v == m_hechas)
        return false;
    m_hechas = v;
    Q_EMIT hechasChanged();
    return true;
}

void Descargas::setSinVolumen(const QHash<QString, QString>& v)
{
    if (v == m_sinVolumen)
        return;
    m_sinVolumen = v;
    Q_EMIT sinVolumenChanged();
}

bool Descargas::setTamanos(const QHash<QString, qint64>& v)
{
    if (v == m_tamanos)
        return false;
    m_tamanos = v;
    Q_EMIT tamanosChanged();
    return true;
}

// Signals go out between the steps, so a directly connected slot on hechasChanged still sees the
// old record and size. entradasCambiaron comes once all the maps agree.
void Descargas::apuntar(const Tema& tema, const QString& clave, const QString& archivo)
{
    tocar(clave);
    m_hechas.insert(clave, archivo);
    Q_EMIT hechasChanged();
    if (m_sinVolumen.remove(clave) > 0)
        Q_EMIT sinVolumenChanged();

    m_fichas.insert(clave, tema);
    m_fichasCrudas.remove(clave);
    m_fichasRehechas.remove(clave);
    const QString nombre = nombreClave(tema.artista, tema.titulo);
    m_nombreDe.insert(clave, nombre);
    Q_EMIT fichasChanged();

    m_fechas.insert(clave, Reloj::actual().ahora().toMSecsSinceEpoch() / 1000.0);
    Q_EMIT fechasChanged();

    const QFileInfo info(archivo);
    m_tamanos.insert(clave, info.exists() ? info.size() : 0);
    Q_EMIT tamanosChanged();
    if (const auto montaje = plataforma::montajeDe(archivo))
        m_montajes.insert(clave, *montaje);
    else
        m_montajes.remove(clave);

    // The latest download takes over a name shared with another version.
    m_porNombre.insert(nombre, clave);
    Q_EMIT entradasCambiaron({clave});
    guardarIndice();
}

int Descargas::aLaPapelera(const QStringList& claves)
{
    QStringList idas;
    for (const QString& clave : claves) {
        const auto it = m_hechas.constFind(clave);
        if (it == m_hechas.constEnd())
            continue;
        const QString ruta = *it;
        const bool movido = plataforma::Escritorio::actual().aLaPapelera(ruta);
        // A failed move keeps the entry only while the file exists; a file already gone is dropped
        // and counted like a moved one.
        if (!movido && QFileInfo::exists(ruta))
            continue;
        tocar(clave);
        m_hechas.remove(clave);
        m_tamanos.remove(clave);
        m_montajes.remove(clave);
        idas << clave;
    }
    const int cuantas = static_cast<int>(idas.size());
    if (cuantas > 0) {
        Q_EMIT hechasChanged();
        Q_EMIT tamanosChanged();
        Q_EMIT entradasCambiaron(idas);
    }
    // A removed key may have held a name that another downloaded version shares; rebuilding hands
    // it over.
    rehacerNombres();
    guardarIndice();
    return cuantas;
}

void Descargas::completarFicha(const Tema& tema)
{
    const QString clave = tema.clave();
    if (tema.origen == Origen::vdj || !m_hechas.contains(clave))
        return;
    // A stored record is replaced only if it is marked in m_fichasRehechas; otherwise the existing
    // one wins.
    if (m_fichas.contains(clave) && !m_fichasRehechas.contains(clave))
        return;
    m_fichas.insert(clave, tema);
    m_fichasCrudas.remove(clave);
    m_fichasRehechas.remove(clave);
    m_nombreDe.insert(clave, nombreClave(tema.artista, tema.titulo));
    Q_EMIT fichasChanged();
    rehacerNombres();
    guardarIndice();
}

void Descargas::rehacerNombres()
{
    QHash<QString, QString> nuevo;
    nuevo.reserve(m_hechas.size());
    for (auto it = m_fichas.cbegin(); it != m_fichas.cend(); ++it) {
        if (!m_hechas.contains(it.key()))
            continue;
        const auto nombre = m_nombreDe.constFind(it.key());
        // Uses the remembered name to avoid normalizing again. When two keys share a name, the
        // last one visited wins, in the hash's unspecified order.
        nuevo.insert(nombre != m_nombreDe.cend() ? *nombre : nombreClave(it->artista, it->titulo), it.key());
    }
    m_porNombre = std::move(nuevo);
}

void Descargas::ponerEnCurso(const QString& clave, double fraccion)
{
    const auto it = m_enCurso.constFind(clave);
    if (it != m_enCurso.constEnd() && *it == fraccion)
        return;
    m_enCurso.insert(clave, fraccion);
    Q_EMIT enCursoChanged();
    Q_EMIT progreso(clave, fraccion);
}

void Descargas::quitarEnCurso(const QString& clave)
{
    if (m_enCurso.remove(clave) > 0)
        Q_EMIT enCursoChanged();
}

// --- Listening-cache limits ----------------------------------------------------------------------

namespace {
constexpr double kGiB = 1073741824.0;

bool cabeEnBytes(double gb)
{
    const double bytes = std::trunc(gb * kGiB);
    // Converting a double outside the qint64 range is undefined. The upper bound is strict because
    // 2^63 itself does not fit, while -2^63 does; NaN and infinity fail too.
    return std::isfinite(bytes) && bytes >= -9223372036854775808.0 && bytes < 9223372036854775808.0;
}
} // namespace

double Descargas::topeCacheGB()
{
    const auto n = Preferencias::shared().guardado(claves::topeCacheGB);
    if (!n || !cabeEnBytes(*n))
        return claves::topeCacheGB.porDefecto;
    return *n;
}

qint64 Descargas::limiteCacheBytes()
{
    // A limit of 1.5 gives 1610612736 bytes; fractions of a byte are cut off.
    return static_cast<qint64>(std::trunc(topeCacheGB() * kGiB));
}

// Orders keys by ascending use value, leaving out those already chosen and the current one: a=30,
// b=10, c=20 with c current gives b, a. Ties keep the hash's iteration order, which is not fixed.
QStringList Descargas::candidatosPorTamano(const QHash<QString, double>& usos, const QSet<QString>& yaElegidas,
                                           const std::optional<QString>& claveActual)
{
    QList<QPair<double, QString>> orden;
    for (auto it = usos.cbegin(); it != usos.cend(); ++it) {
        if (yaElegidas.contains(it.key()) || (claveActual && *claveActual == it.key()))
            continue;
        orden.append({it.value(), it.key()});
    }
    std::stable_sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList r;
    r.reserve(orden.size());
    for (const auto& [uso, clave] : orden)
        r << clave;
    return r;
}
