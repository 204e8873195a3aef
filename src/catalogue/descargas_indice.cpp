// The download manager's two index files: reading them at start, checking the recorded files
// against the disk, and writing them after each change. The disk work runs off the main thread;
// what it finds is applied on the main thread, where changes made meanwhile win.
#include "descargas.h"

#include "base/archivos.h"
#include "app/idioma.h"
#include "base/enfondo.h"
#include "base/json.h"
#include "base/prioridadociosa.h"
#include "base/reloj.h"
#include "platform/volumenes.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

double segundos(const QDateTime& t)
{
    return t.toMSecsSinceEpoch() / 1000.0;
}

} // namespace

// What the disk says about a set of recorded files.
struct Descargas::Revisado
{
    QHash<QString, QString> encontrados;
    QHash<QString, qint64> tamanos;
    // Creation date, else modification date, else now: for keys that have no download date.
    QHash<QString, double> fechasArchivo;
    // Files on a removable disk that is not plugged in.
    QHash<QString, QString> sinVolumen;
    // The mount that holds each file found, when it is not the root's.
    QHash<QString, QString> montajes;
};

namespace {

Descargas::Revisado examinar(const QHash<QString, QString>& rutas, const QHash<QString, QString>& montajes,
                             double ahora)
{
    // A scan of the disk yields to the program; the pool thread gets its priority back afterwards.
    const PrioridadOciosa ociosa;
    Descargas::Revisado e;
    const QStringList montados = plataforma::puntosMontados();
    for (auto it = rutas.cbegin(); it != rutas.cend(); ++it) {
        const QFileInfo info(it.value());
        if (!info.exists()) {
            // Gone only when its disk is there to say so: the mount it was found on, wherever that
            // was mounted, or else a place where removable disks go.
            const auto montaje = montajes.constFind(it.key());
            const bool presente = montaje != montajes.cend() ? montados.contains(*montaje)
                                                            : plataforma::volumenPresente(it.value());
            if (!presente)
                e.sinVolumen.insert(it.key(), it.value());
            continue;
        }
        e.encontrados.insert(it.key(), it.value());
        if (const auto montaje = plataforma::montajeDe(it.value(), montados))
            e.montajes.insert(it.key(), *montaje);
        e.tamanos.insert(it.key(), info.size());
        const QDateTime creado = info.birthTime();
        const QDateTime cambiado = info.lastModified();
        e.fechasArchivo.insert(it.key(), creado.isValid() ? segundos(creado)
                                         : cambiado.isValid() ? segundos(cambiado)
                                                              : ahora);
    }
    return e;
}

// JSON text as the index files have always been written: compact, with "/" escaped.
void escribirTexto(QByteArray& out, const QString& s)
{
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    // Runs that need no escape go in one piece: the files hold tens of thousands of texts.
    const char* inicio = utf8.constData();
    const char* const fin = inicio + utf8.size();
    for (const char* p = inicio; p < fin; ++p) {
        const char c = *p;
        if (static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\' && c != '/')
            continue;
        out.append(inicio, p - inicio);
        inicio = p + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default: {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        }
        }
    }
    out.append(inicio, fin - inicio);
    out += '"';
}

QByteArray json(const QJsonValue& v)
{
    if (v.isObject())
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray())
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    // A scalar: wrapped and unwrapped, so its text is exactly what a JSON writer gives.
    const QByteArray envuelto = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return envuelto.mid(1, envuelto.size() - 2);
}

QByteArray numero(double d)
{
    // Enough digits to read back the same number.
    return QByteArray::number(d, 'g', 17);
}

// A record as Tema::toJson() has it, written straight as text: the file is rewritten after every
// change, and building a JSON document per record made a write of 20 000 records ten times slower
// (so slow that a program quit soon after a batch kept none of it). Keys in the order a JSON
// writer sorts them; a number that is not finite is written as 0, which JSON can hold.
void escribirTema(QByteArray& out, const Tema& t)
{
    bool primero = true;
    const auto clave = [&](const char* nombre) {
        out += primero ? "{\"" : ",\"";
        primero = false;
        out += nombre;
        out += "\":";
    };
    const auto texto = [&](const char* nombre, const QString& valor) {
        clave(nombre);
        escribirTexto(out, valor);
    };
    const auto entero = [&](const char* nombre, qint64 valor) {
        clave(nombre);
        out += QByteArray::number(valor);
    };
    texto("artista", t.artista);
    entero("bpm", t.bpm);
    if (t.descargas30)
        entero("descargas30", *t.descargas30);
    clave("duracion");
    out += std::isfinite(t.duracion) ? QByteArray::number(t.duracion, 'g', QLocale::FloatingPointShortest)
                                     : QByteArray("0");
    if (t.energia)
        entero("energia", *t.energia);
    clave("esVideo");
    out += t.esVideo ? "true" : "false";
    texto("ext", t.ext);
    texto("genero", t.genero);
    texto("id", t.id);
    texto("origen", textoOrigen(t.origen));
    if (t.plays30)
        entero("plays30", *t.plays30);
    if (t.portada)
        texto("portada", *t.portada);
    if (t.tono)
        texto("tono", *t.tono);
    texto("titulo", t.titulo);
    texto("version", t.version);
    out += '}';
}

} // namespace

std::optional<Descargas::Fichas> Descargas::leerFichas(const QByteArray& bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QJsonValue fichas = doc.object().value(QStringLiteral("fichas"));
    const QJsonValue fechas = doc.object().value(QStringLiteral("fechas"));
    if (!doc.isObject() || !fichas.isObject() || !fechas.isObject())
        return std::nullopt;
    Fichas r;
    const QJsonObject f = fichas.toObject();
    r.fichas.reserve(f.size());
    for (auto it = f.begin(); it != f.end(); ++it) {
        const auto tema = Tema::fromJson(it.value().toObject());
        if (tema && it.value().isObject())
            r.fichas.insert(it.key(), *tema);
        else
            r.crudas.insert(it.key(), it.value());
    }
    const QJsonObject d = fechas.toObject();
    for (auto it = d.begin(); it != d.end(); ++it) {
        // A date that is not a finite number could not be written back as JSON.
        if (const auto fecha = json::numero(it.value()))
            r.fechas.insert(it.key(), *fecha);
    }
    const QJsonObject m = doc.object().value(QStringLiteral("montajes")).toObject();
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (const auto punto = json::texto(it.value()); punto && punto->startsWith(u'/'))
            r.montajes.insert(it.key(), *punto);
    }
    return r;
}

std::optional<QHash<QString, QString>> Descargas::leerRutas(const QByteArray& bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    QHash<QString, QString> rutas;
    rutas.reserve(o.size());
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (const auto ruta = json::texto(it.value()))
            rutas.insert(it.key(), *ruta);
    }
    return rutas;
}

struct Descargas::Leido
{
    Revisado examen;
    QHash<QString, Tema> fichas;
    QHash<QString, QString> nombres;
    QJsonObject crudas;
    QHash<QString, double> fechas;
    QHash<QString, QString> montajes;
};

struct Descargas::Instantanea
{
    QString indice;
    QString indiceFichas;
    QHash<QString, QString> rutas;
    QHash<QString, Tema> fichas;
    QJsonObject crudas;
    QHash<QString, double> fechas;
    QHash<QString, QString> montajes;
};

namespace {

Descargas::Leido leerIndices(const QString& indice, const QString& indiceFichas, double ahora)
{
    Descargas::Leido r;

    // "descargas-fichas.json": {"fichas": {key: Tema}, "fechas": {key: seconds}, "montajes": {key:
    // mount point}}. One record this version cannot read costs that record only, and it is written
    // back as it came. Read first: the mounts decide what a missing file means.
    if (const auto bytes = leerArchivo(indiceFichas)) {
        if (std::optional<Descargas::Fichas> f = Descargas::leerFichas(*bytes)) {
            r.fichas = std::move(f->fichas);
            r.crudas = std::move(f->crudas);
            r.fechas = std::move(f->fechas);
            r.montajes = std::move(f->montajes);
            r.nombres.reserve(r.fichas.size());
            for (auto it = r.fichas.cbegin(); it != r.fichas.cend(); ++it)
                r.nombres.insert(it.key(), Descargas::nombreClave(it->artista, it->titulo));
        } else {
            apartarDanado(indiceFichas, L("las fichas de tus descargas"));
        }
    }

    // "descargas.json": key → path. A member that is not a path is passed over, not the whole file.
    QHash<QString, QString> rutas;
    if (const auto bytes = leerArchivo(indice)) {
        if (std::optional<QHash<QString, QString>> leidas = Descargas::leerRutas(*bytes))
            rutas = std::move(*leidas);
        else
            apartarDanado(indice, L("el índice de tus descargas"));
    }
    r.examen = examinar(rutas, r.montajes, ahora);
    return r;
}

void escribirIndices(const Descargas::Instantanea& foto)
{
    QByteArray fichas;
    fichas.reserve(foto.fichas.size() * 400 + 64);
    fichas += "{\"fichas\":{";
    bool primero = true;
    for (auto it = foto.fichas.cbegin(); it != foto.fichas.cend(); ++it) {
        if (!primero)
            fichas += ',';
        primero = false;
        escribirTexto(fichas, it.key());
        fichas += ':';
        escribirTema(fichas, *it);
    }
    for (auto it = foto.crudas.begin(); it != foto.crudas.end(); ++it) {
        if (foto.fichas.contains(it.key()))
            continue;
        if (!primero)
            fichas += ',';
        primero = false;
        escribirTexto(fichas, it.key());
        fichas += ':';
        fichas += json(it.value());
    }
    fichas += "},\"fechas\":{";
    primero = true;
    for (auto it = foto.fechas.cbegin(); it != foto.fechas.cend(); ++it) {
        if (!std::isfinite(it.value()))
            continue;
        if (!primero)
            fichas += ',';
        primero = false;
        escribirTexto(fichas, it.key());
        fichas += ':';
        fichas += numero(it.value());
    }
    fichas += '}';
    // Written only when some file lies on a mount of its own, so the usual file stays as it was.
    primero = true;
    for (auto it = foto.montajes.cbegin(); it != foto.montajes.cend(); ++it) {
        if (!foto.rutas.contains(it.key()))
            continue;
        fichas += primero ? ",\"montajes\":{" : ",";
        primero = false;
        escribirTexto(fichas, it.key());
        fichas += ':';
        escribirTexto(fichas, it.value());
    }
    if (!primero)
        fichas += '}';
    fichas += '}';
    // The records go first: a kill between the two writes then leaves a record without its path,
    // which is harmless, never a path without its record. Each file stands on its own: one that
    // fails does not keep the other from being written.
    guardarArchivo(foto.indiceFichas, fichas);

    QByteArray hechas;
    hechas.reserve(foto.rutas.size() * 120 + 2);
    hechas += '{';
    primero = true;
    for (auto it = foto.rutas.cbegin(); it != foto.rutas.cend(); ++it) {
        if (!primero)
            hechas += ',';
        primero = false;
        escribirTexto(hechas, it.key());
        hechas += ':';
        escribirTexto(hechas, it.value());
    }
    hechas += '}';
    guardarArchivo(foto.indice, hechas);
}

} // namespace

// --- Loading -------------------------------------------------------------------------------------

QCoro::Task<> Descargas::cargar()
{
    // The load checks every recorded file, so it counts as the first rescan.
    m_ultimoRefresco = Reloj::actual().ahora();
    ++m_lecturas;
    const quint64 revision = m_revision;
    const double ahora = segundos(m_ultimoRefresco);
    QPointer<Descargas> yo(this);
    // The future is held in a local: GCC 12 destroys temporaries of a co_await expression too early.
    QFuture<Leido> trabajo = QtConcurrent::run(&enFondo(), 
        [indice = m_indice, fichas = m_indiceFichas, ahora] { return leerIndices(indice, fichas, ahora); });
    Leido leido = co_await trabajo;
    if (!yo)
        co_return;
    --m_lecturas;
    aplicarCarga(std::move(leido), revision);
    olvidarToques();
    Q_EMIT refrescoTerminado();
    m_esperaRefresco.despertar();
    // What an earlier run was writing when it ended (a kill, a power cut) is of no use now. From the
    // event loop: the load may end within the constructor, before the settings are lent.
    QMetaObject::invokeMethod(this, [this] { barrerPartes(); }, Qt::QueuedConnection);
}

void Descargas::aplicarCarga(Leido leido, quint64 revision)
{
    QHash<QString, QString> hechas = m_hechas;
    QHash<QString, QString> sinVolumen = m_sinVolumen;
    QHash<QString, qint64> tamanos = m_tamanos;
    const Revisado& e = leido.examen;
    for (auto it = e.encontrados.cbegin(); it != e.encontrados.cend(); ++it) {
        if (tocadaDesde(it.key(), revision) || hechas.contains(it.key()))
            continue;
        hechas.insert(it.key(), it.value());
        sinVolumen.remove(it.key());
        tamanos.insert(it.key(), e.tamanos.value(it.key()));
    }
    for (auto it = e.sinVolumen.cbegin(); it != e.sinVolumen.cend(); ++it) {
        if (tocadaDesde(it.key(), revision) || hechas.contains(it.key()) || sinVolumen.contains(it.key()))
            continue;
        sinVolumen.insert(it.key(), it.value());
    }
    for (auto it = leido.montajes.cbegin(); it != leido.montajes.cend(); ++it) {
        if (!tocadaDesde(it.key(), revision) && !m_montajes.contains(it.key()))
            m_montajes.insert(it.key(), it.value());
    }
    anotarMontajes(e, revision);

    bool fichasCambian = false;
    for (auto it = leido.fichas.cbegin(); it != leido.fichas.cend(); ++it) {
        if (m_fichas.contains(it.key()))
            continue;
        m_fichas.insert(it.key(), it.value());
        m_nombreDe.insert(it.key(), leido.nombres.value(it.key()));
        fichasCambian = true;
    }
    for (auto it = leido.crudas.begin(); it != leido.crudas.end(); ++it) {
        if (!m_fichas.contains(it.key()))
            m_fichasCrudas.insert(it.key(), it.value());
    }
    bool fechasCambian = false;
    for (auto it = leido.fechas.cbegin(); it != leido.fechas.cend(); ++it) {
        if (!m_fechas.contains(it.key())) {
            m_fechas.insert(it.key(), it.value());
            fechasCambian = true;
        }
    }
    // A download date is never replaced; a file without one gets the file's own date.
    for (auto it = e.fechasArchivo.cbegin(); it != e.fechasArchivo.cend(); ++it) {
        if (hechas.contains(it.key()) && !m_fechas.contains(it.key())) {
            m_fechas.insert(it.key(), it.value());
            fechasCambian = true;
        }
    }

    const bool hechasCambian = setHechas(hechas);
    setSinVolumen(sinVolumen);
    const bool tamanosCambian = setTamanos(tamanos);
    if (fichasCambian)
        Q_EMIT fichasChanged();
    if (fechasCambian)
        Q_EMIT fechasChanged();
    rehacerFichas();
    if (hechasCambian || tamanosCambian || fichasCambian || fechasCambian)
        Q_EMIT entradasRehechas();
    rehacerNombres();
    m_cargado = true;
    Q_EMIT cargadoChanged();
    guardarIndice();
    m_esperaCarga.despertar();
}

// --- Rescan --------------------------------------------------------------------------------------

void Descargas::refrescar(double siHaceMas)
{
    const QDateTime ahora = Reloj::actual().ahora();
    // A clock set back since the last rescan also waits.
    if (m_ultimoRefresco.isValid() && m_ultimoRefresco.msecsTo(ahora) < siHaceMas * 1000.0)
        return;
    m_ultimoRefresco = ahora;
    QHash<QString, QString> foto = m_hechas;
    if (!m_sinVolumen.isEmpty())
        foto.insert(m_sinVolumen);
    revisar(std::move(foto), m_revision);
}

QCoro::Task<> Descargas::revisar(QHash<QString, QString> foto, quint64 revision)
{
    ++m_lecturas;
    QPointer<Descargas> yo(this);
    const double ahora = segundos(Reloj::actual().ahora());
    QFuture<Revisado> trabajo =
        QtConcurrent::run(&enFondo(), [foto, montajes = m_montajes, ahora] { return examinar(foto, montajes, ahora); });
    Revisado examen = co_await trabajo;
    if (!yo)
        co_return;
    --m_lecturas;
    aplicarRevision(foto, std::move(examen), revision);
    olvidarToques();
    Q_EMIT refrescoTerminado();
    m_esperaRefresco.despertar();
}

void Descargas::aplicarRevision(const QHash<QString, QString>& foto, Revisado revisado, quint64 revision)
{
    const Revisado& e = revisado;
    QHash<QString, QString> hechas = m_hechas;
    QHash<QString, QString> sinVolumen = m_sinVolumen;
    for (auto it = foto.cbegin(); it != foto.cend(); ++it) {
        // Recorded or trashed while the scan ran: what happened here is newer than what it saw.
        if (tocadaDesde(it.key(), revision))
            continue;
        if (const auto f = e.encontrados.constFind(it.key()); f != e.encontrados.cend()) {
            hechas.insert(it.key(), *f);
            sinVolumen.remove(it.key());
        } else if (e.sinVolumen.contains(it.key())) {
            hechas.remove(it.key());
            sinVolumen.insert(it.key(), it.value());
        } else {
            hechas.remove(it.key());
            sinVolumen.remove(it.key());
            m_montajes.remove(it.key());
        }
    }
    anotarMontajes(e, revision);

    // Measured sizes, plus the sizes already known of recorded files the scan did not measure.
    QHash<QString, qint64> tamanos;
    tamanos.reserve(hechas.size());
    for (auto it = e.tamanos.cbegin(); it != e.tamanos.cend(); ++it) {
        if (hechas.contains(it.key()) && !tocadaDesde(it.key(), revision))
            tamanos.insert(it.key(), it.value());
    }
    for (auto it = m_tamanos.cbegin(); it != m_tamanos.cend(); ++it) {
        if (hechas.contains(it.key()) && !tamanos.contains(it.key()))
            tamanos.insert(it.key(), it.value());
    }

    bool fechasCambian = false;
    for (auto it = e.fechasArchivo.cbegin(); it != e.fechasArchivo.cend(); ++it) {
        if (!m_fechas.contains(it.key())) {
            m_fechas.insert(it.key(), it.value());
            fechasCambian = true;
        }
    }

    const bool hechasCambian = setHechas(hechas);
    setSinVolumen(sinVolumen);
    const bool tamanosCambian = setTamanos(tamanos);
    if (fechasCambian)
        Q_EMIT fechasChanged();
    rehacerFichas();
    if (hechasCambian || tamanosCambian || fechasCambian)
        Q_EMIT entradasRehechas();
    rehacerNombres();
    guardarIndice();
}

void Descargas::anotarMontajes(const Revisado& e, quint64 revision)
{
    for (auto it = e.encontrados.cbegin(); it != e.encontrados.cend(); ++it) {
        if (tocadaDesde(it.key(), revision))
            continue;
        if (const auto m = e.montajes.constFind(it.key()); m != e.montajes.cend())
            m_montajes.insert(it.key(), *m);
        else
            m_montajes.remove(it.key());
    }
}

void Descargas::rehacerFichas()
{
    // A path written without its record (a program killed between the two files, by an older
    // version that wrote the paths first) gets one from its file's name, so the row keeps a title.
    bool cambian = false;
    for (auto it = m_hechas.cbegin(); it != m_hechas.cend(); ++it) {
        if (m_fichas.contains(it.key()) || m_fichasCrudas.contains(it.key()))
            continue;
        if (const auto t = ficha(it.key())) {
            m_fichas.insert(it.key(), *t);
            m_fichasRehechas.insert(it.key());
            m_nombreDe.insert(it.key(), nombreClave(t->artista, t->titulo));
            cambian = true;
        }
    }
    if (cambian)
        Q_EMIT fichasChanged();
}

// --- Saving --------------------------------------------------------------------------------------

Descargas::Instantanea Descargas::instantanea() const
{
    Instantanea f;
    f.indice = m_indice;
    f.indiceFichas = m_indiceFichas;
    // Downloads on an unplugged disk stay in the file, so they are there again when it comes back.
    f.rutas = m_hechas;
    if (!m_sinVolumen.isEmpty())
        f.rutas.insert(m_sinVolumen);
    f.fichas = m_fichas;
    f.crudas = m_fichasCrudas;
    f.fechas = m_fechas;
    f.montajes = m_montajes;
    return f;
}

EscritorEnFondo::Escritura Descargas::escrituraIndices() const
{
    return [foto = instantanea()] {
        escribirIndices(foto);
        return QString();
    };
}

void Descargas::guardarIndice()
{
    // Before the files are read, a write would drop what they hold; the load saves when it ends.
    if (!m_cargado)
        return;
    m_escritor.guardar();
}

void Descargas::terminarGuardado()
{
    if (m_cargado)
        m_escritor.terminar();
}

QCoro::Task<> Descargas::esperarCarga()
{
    while (!m_cargado)
        co_await m_esperaCarga;
}

QCoro::Task<> Descargas::esperarGuardado()
{
    co_await m_escritor.esperar();
}

QCoro::Task<> Descargas::esperarRefresco()
{
    while (m_lecturas > 0)
        co_await m_esperaRefresco;
}
