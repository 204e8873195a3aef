// Reading a source: the XML is parsed on one thread while the calling thread stores the tracks and
// their words into a new file beside the index, with a bounded queue between them so memory does not
// grow with the library. The new file gets the other sources' tracks first, then the source's, and
// takes the index's place whole; the index keeps answering from the old file meanwhile, and a crash
// at any point leaves the old file as it was.
#include "bibliotecavdj.h"

#include "platform/volumenes.h"
#include "vdj/library/esquemavdj.h"
#include "vdj/library/lectortrozosvdj.h"
#include "vdj/library/lectorvdj.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Atributos
{
    double mtime = 0;
    qint64 tam = 0;
};

std::optional<Atributos> atributos(const QString& archivo)
{
    const QFileInfo info(archivo);
    if (!info.exists())
        return std::nullopt;
    const QDateTime cuando = info.lastModified();
    return Atributos{cuando.isValid() ? cuando.toMSecsSinceEpoch() / 1000.0 : 0.0, info.size()};
}

double ahoraSegundos()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

// Batches of records from one thread to the next. A full queue makes the sender wait; cancelling
// wakes both sides and makes them stop.
template <typename T>
class Cola
{
public:
    static constexpr size_t tamLote = 256;

    // False once cancelled.
    bool poner(std::vector<T>&& lote)
    {
        QMutexLocker l(&m_cerrojo);
        while (m_lotes.size() >= kLotes && !m_cancelada)
            m_cabe.wait(&m_cerrojo);
        if (m_cancelada)
            return false;
        m_lotes.push_back(std::move(lote));
        m_hay.wakeOne();
        return true;
    }
    // False at the end, or once cancelled.
    bool tomar(std::vector<T>& lote)
    {
        QMutexLocker l(&m_cerrojo);
        while (m_lotes.empty() && !m_cerrada && !m_cancelada)
            m_hay.wait(&m_cerrojo);
        if (m_cancelada || m_lotes.empty())
            return false;
        lote = std::move(m_lotes.front());
        m_lotes.pop_front();
        m_cabe.wakeOne();
        return true;
    }
    void cerrar()
    {
        QMutexLocker l(&m_cerrojo);
        m_cerrada = true;
        m_hay.wakeAll();
    }
    // Batches the receiver is done with go back to the sender, whose thread allocated their
    // records: glibc's allocator slows both threads down when one frees what the other allocated.
    void devolver(std::vector<T>&& lote)
    {
        QMutexLocker l(&m_cerrojo);
        m_devueltos.push_back(std::move(lote));
    }
    std::vector<std::vector<T>> recoger()
    {
        QMutexLocker l(&m_cerrojo);
        return std::exchange(m_devueltos, {});
    }
    void cancelar()
    {
        QMutexLocker l(&m_cerrojo);
        m_cancelada = true;
        m_lotes.clear();
        m_hay.wakeAll();
        m_cabe.wakeAll();
    }

private:
    // About 4000 songs: enough to ride out one thread being held up for a moment on a busy machine.
    static constexpr size_t kLotes = 16;
    QMutex m_cerrojo;
    QWaitCondition m_hay;
    QWaitCondition m_cabe;
    std::deque<std::vector<T>> m_lotes;
    std::vector<std::vector<T>> m_devueltos;
    bool m_cerrada = false;
    bool m_cancelada = false;
};

// Collects records into batches for a queue.
template <typename T>
class Lotes
{
public:
    explicit Lotes(Cola<T>& cola) : m_cola(cola) { m_lote.reserve(Cola<T>::tamLote); }
    bool poner(T&& x)
    {
        m_lote.push_back(std::move(x));
        return m_lote.size() < Cola<T>::tamLote || vaciar();
    }
    bool vaciar()
    {
        if (m_lote.empty())
            return true;
        const bool ok = m_cola.poner(std::move(m_lote));
        m_lote = {};
        for (std::vector<T>& usado : m_cola.recoger()) {
            usado.clear();
            if (m_lote.capacity() == 0)
                m_lote = std::move(usado);
        }
        m_lote.reserve(Cola<T>::tamLote);
        return ok;
    }

private:
    Cola<T>& m_cola;
    std::vector<T> m_lote;
};

// The volume of a path, worked out once per folder: a library has far fewer folders than songs.
class Volumenes
{
public:
    Volumenes() : m_montados(plataforma::puntosMontados()) {}
    QString de(const QString& ruta)
    {
        const qsizetype barra = ruta.lastIndexOf(u'/');
        const QStringView carpeta = QStringView(ruta).left(std::max<qsizetype>(barra, 0));
        // Deep enough that the file's own name cannot be part of a mount point ("/run/media/u/x/"),
        // and written plainly, so every file in it is on the same volume.
        const bool comun = carpeta.count(u'/') >= 5 && !carpeta.contains(QStringLiteral("/."))
            && !carpeta.contains(QStringLiteral("//"));
        if (!comun)
            return BibliotecaVDJ::volumen(ruta, m_montados);
        const auto it = m_porCarpeta.constFind(carpeta.toString());
        if (it != m_porCarpeta.cend())
            return *it;
        const QString v = BibliotecaVDJ::volumen(ruta, m_montados);
        m_porCarpeta.insert(carpeta.toString(), v);
        return v;
    }

private:
    QStringList m_montados;
    QHash<QString, QString> m_porCarpeta;
};

// A file a new index is built in: no journal and no syncing, since a half-built file is thrown away;
// a bounded cache, and the sorting of its indexes spilled to files, so memory stays flat whatever the
// library's size.
std::unique_ptr<BaseSQL> abrirObra(const QString& ruta, int tamPagina)
{
    for (const QString& sufijo : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(ruta + sufijo);
    auto db = BaseSQL::abrir(ruta, nullptr, true);
    if (!db)
        return nullptr;
    const QByteArray pragmas = "PRAGMA page_size=" + QByteArray::number(tamPagina)
        + "; PRAGMA main.journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA main.locking_mode=EXCLUSIVE; "
          "PRAGMA temp_store=FILE; PRAGMA cache_size=-8192;";
    if (!db->ejecutar(pragmas.constData()))
        return nullptr;
    return db;
}

bool adjuntar(BaseSQL& db, const QString& archivo, const char* como)
{
    Sentencia s(db, QByteArray("ATTACH ? AS ") + como);
    return s.con(archivo).ejecutar();
}

bool sincronizar(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
}

const char* const kPoner = "INSERT INTO pistas(fuente,ruta,titulo,artista,remix,genero,tono,bpm,duracion,"
                           "video,karaoke,agregada,volumen,existe) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// Stores tracks with their words in the new file, counting each kind for the summary. A path
// already there stays with the source it came from: the later copies go once all are in.
class Escritura
{
public:
    explicit Escritura(BaseSQL& db) : m_db(db), m_poner(db, kPoner), m_texto(db, "INSERT INTO buscar(rowid, texto, clase) VALUES(?,?,?)")
    {
    }
    bool ok() const { return m_poner.ok() && m_texto.ok(); }

    // Whether the track went in (false too when it was already there); the failure, if any, in error().
    bool poner(const QString& fuente, const PistaVDJ& p, const QString& volumen, std::optional<qint64> existe)
    {
        m_poner.reiniciar();
        // The source and the volume rarely change from one track to the next; a bound value stays.
        const auto siCambia = [this](int i, const QString& v, std::optional<QString>& antes) {
            if (!antes || antes->constData() != v.constData() || antes->size() != v.size()) {
                m_poner.enlazar(i, v);
                antes = v;
            }
        };
        siCambia(1, fuente, m_fuente);
        siCambia(13, volumen, m_volumen);
        m_poner.enlazar(2, p.ruta).enlazar(3, p.titulo).enlazar(4, p.artista).enlazar(5, p.remix);
        m_poner.enlazar(6, p.genero).enlazar(7, p.tono).enlazar(8, p.bpm).enlazar(9, p.duracion);
        m_poner.enlazar(10, p.video).enlazar(11, p.karaoke).enlazar(12, p.agregada);
        if (existe)
            m_poner.enlazar(14, *existe);
        else
            m_poner.enlazarNulo(14);
        if (!m_poner.ejecutar())
            return fallo("insertar");
        if (m_db.cambios() < 1)
            return false;
        const QString clase = EsquemaVDJ::clase(p, existe == 0);
        m_texto.reiniciar();
        if (!m_texto.con(m_db.ultimoId(), EsquemaVDJ::texto(p), clase).ejecutar())
            return fallo("insertar texto");
        ++m_clases[clase];
        return true;
    }

    // Makes the tracks' indexes and drops every later copy of a path, its words and its count
    // with it; how many of them `fuente` had is taken from `nuevas`.
    bool indexar(const QString& fuente, qint64& nuevas)
    {
        if (!m_db.ejecutar(EsquemaVDJ::indicesPistas))
            return fallo("indexar");
        // The same file twice in a database, or in two sources, is seldom: the paths are read once in
        // the index's order, and the first track of each path stays.
        std::vector<qint64> repetidas;
        {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(m_db.db(), "SELECT ruta, id FROM pistas INDEXED BY p_ruta ORDER BY ruta", -1, &s,
                                   nullptr)
                != SQLITE_OK)
                return fallo("repetidas");
            std::string anterior;
            qint64 primera = -1;
            int paso;
            while ((paso = sqlite3_step(s)) == SQLITE_ROW) {
                const auto* ruta = static_cast<const char*>(sqlite3_column_blob(s, 0));
                const auto largo = size_t(sqlite3_column_bytes(s, 0));
                const qint64 id = sqlite3_column_int64(s, 1);
                if (primera >= 0 && anterior.size() == largo
                    && (largo == 0 || std::memcmp(anterior.data(), ruta, largo) == 0)) {
                    repetidas.push_back(std::max(primera, id));
                    primera = std::min(primera, id);
                    continue;
                }
                anterior.assign(ruta ? ruta : "", largo);
                primera = id;
            }
            sqlite3_finalize(s);
            if (paso != SQLITE_DONE)
                return fallo("repetidas");
        }
        if (repetidas.empty())
            return true;
        Sentencia clase(m_db, (QStringLiteral("SELECT fuente=?, ") + EsquemaVDJ::sqlClase(QStringLiteral("p"))
                               + QStringLiteral(" FROM pistas p WHERE id=?"))
                                  .toUtf8());
        Sentencia pista(m_db, "DELETE FROM pistas WHERE id=?");
        Sentencia texto(m_db, "DELETE FROM buscar WHERE rowid=?");
        for (const qint64 id : repetidas) {
            clase.reiniciar();
            pista.reiniciar();
            texto.reiniciar();
            if (!clase.con(fuente, id).paso())
                return fallo("repetidas");
            nuevas -= clase.entero(0) == 1;
            --m_clases[clase.texto(1)];
            if (!pista.con(id).ejecutar() || !texto.con(id).ejecutar())
                return fallo("repetidas");
        }
        return true;
    }

    QString error() const { return m_error; }
    const QHash<QString, qint64>& clases() const { return m_clases; }

private:
    bool fallo(const char* paso)
    {
        m_error = QStringLiteral("no se pudo guardar (") + QLatin1String(paso) + QStringLiteral("): ") + m_db.error();
        return false;
    }

    BaseSQL& m_db;
    Sentencia m_poner;
    Sentencia m_texto;
    std::optional<QString> m_fuente;
    std::optional<QString> m_volumen;
    QString m_error;
    QHash<QString, qint64> m_clases;
};

// The tracks of the other sources, in their order, with whether their files were found.
bool copiarOtras(BaseSQL& db, Escritura& escritura, const QString& fuente)
{
    Sentencia otras(db, QByteArray("SELECT ") + EsquemaVDJ::columnas
                            + ", p.fuente, p.volumen, p.existe FROM viejo.pistas p WHERE p.fuente<>? ORDER BY p.id");
    otras.con(fuente);
    while (otras.paso()) {
        escritura.poner(otras.texto(11), EsquemaVDJ::pista(otras), otras.texto(12),
                        otras.nulo(13) ? std::nullopt : std::optional<qint64>(otras.entero(13)));
        if (!escritura.error().isEmpty())
            return false;
    }
    return !otras.fallo();
}

} // namespace

bool BibliotecaVDJ::cambio(const FuenteVDJ& fuente)
{
    const QFileInfo info(fuente.archivo);
    if (!info.exists())
        return false;
    const auto a = atributos(fuente.archivo);
    if (!a)
        return false;
    Uso u(*this);
    if (!u)
        return false;
    Sentencia s(u.db(), "SELECT mtime, tam FROM fuentes WHERE archivo=?");
    s.con(fuente.archivo);
    if (!s.paso())
        return true;
    return !(s.real(0) == a->mtime && s.entero(1) == a->tam);
}

std::optional<BibliotecaVDJ::Lectura> BibliotecaVDJ::leer(const FuenteVDJ& fuente,
                                                           const std::function<void(int)>& avance, QString* motivo)
{
    const auto decir = [motivo](const QString& texto) {
        if (motivo)
            *motivo = texto;
        return std::nullopt;
    };
    const auto a = atributos(fuente.archivo);
    if (!a)
        return decir(QStringLiteral("no se encuentra el archivo"));
    QFile archivo(fuente.archivo);
    if (!archivo.open(QIODevice::ReadOnly))
        return decir(QStringLiteral("no se puede abrir: ") + archivo.errorString());
    const auto fallo = [&decir](const char* paso, const QString& error) {
        return decir(QStringLiteral("no se pudo guardar (") + QLatin1String(paso) + QStringLiteral("): ") + error);
    };
    QElapsedTimer reloj;
    reloj.start();

    QMutexLocker escritura(&m_escritura);
    // Swaps of the file happen only under m_escritura, so this connection stays open while it is held.
    BaseSQL* vivo = nullptr;
    {
        Uso u(*this);
        if (!u)
            return fallo("abrir", m_archivo);
        vivo = &u.db();
    }
    // Other programs' writers wait until the new file is in place: what they wrote meanwhile would
    // be lost with the old one.
    std::optional<Transaccion> bloqueo;
    bloqueo.emplace(*vivo);
    if (!bloqueo->ok())
        return fallo("BEGIN", vivo->error());
    const int tamPagina = int(vivo->valor("PRAGMA page_size").value_or(QStringLiteral("4096")).toInt());
    const bool hayEnergia = vivo->valor("SELECT count(*) FROM sqlite_master WHERE name='energia'") == QStringLiteral("1");

    const QString nuevo = m_archivo + QStringLiteral(".nuevo");
    struct Limpieza
    {
        QString archivo;
        ~Limpieza() { QFile::remove(archivo); }
    } limpieza{nuevo};
    auto db = abrirObra(nuevo, tamPagina);
    if (!db)
        return fallo("crear", nuevo);
    const QByteArray tablas = QByteArray(EsquemaVDJ::pistas) + EsquemaVDJ::buscar + EsquemaVDJ::fuentes
        + EsquemaVDJ::resumen + (hayEnergia ? EsquemaVDJ::energia : "");
    // The old file is attached before the transaction (SQLite refuses it inside one). A larger buffer
    // of pending words than the default means fewer segments to write and merge while building; a
    // small one keeps memory flat (measured: 4 MB is as quick as 16).
    if (!db->ejecutar(tablas.constData()) || !adjuntar(*db, m_archivo, "viejo")
        || !db->ejecutar("INSERT INTO buscar(buscar, rank) VALUES('hashsize', 4194304); BEGIN"))
        return fallo("crear", db->error());
    // Its statements must be gone before the connection closes, or the file stays open.
    std::optional<Escritura> guardar;
    guardar.emplace(*db);
    if (!guardar->ok())
        return fallo("preparar", db->error());
    if (!copiarOtras(*db, *guardar, fuente.archivo))
        return decir(guardar->error().isEmpty() ? QStringLiteral("no se pudo leer el índice: ") + db->error()
                                                : guardar->error());

    Cola<PistaVDJ> leidas;
    // Parsing is the longest part: it gets the processors besides this thread's, which stores.
    LectorTrozosVDJ lector(fuente.raiz, std::clamp(QThread::idealThreadCount() - 1, 1, 3));
    bool leido = false;
    qint64 msLeer = 0;
    // The parser inherits this thread's priority.
    std::unique_ptr<QThread> hiloLector(QThread::create([&] {
        Lotes<PistaVDJ> salida(leidas);
        lector.entregar = [&salida](PistaVDJ&& p) { return salida.poner(std::move(p)); };
        leido = lector.leer(fuente.archivo) && salida.vaciar();
        msLeer = reloj.elapsed();
        leidas.cerrar();
    }));
    hiloLector->start();
    qint64 nuevas = 0;
    qint64 aceptadas = 0;
    qint64 omitidas = 0;
    {
        Volumenes volumenes;
        std::vector<PistaVDJ> lote;
        while (leidas.tomar(lote)) {
            for (PistaVDJ& p : lote) {
                if (!LectorVDJ::terminar(p)) {
                    ++omitidas;
                    continue;
                }
                if (avance && ++aceptadas % 10000 == 0)
                    avance(static_cast<int>(aceptadas));
                if (guardar->poner(fuente.archivo, p, volumenes.de(p.ruta), std::nullopt))
                    ++nuevas;
                else if (!guardar->error().isEmpty())
                    break;
            }
            if (!guardar->error().isEmpty()) {
                leidas.cancelar();
                break;
            }
            leidas.devolver(std::move(lote));
            lote = {};
        }
    }
    hiloLector->wait();
    if (!guardar->error().isEmpty())
        return decir(guardar->error());
    // A file caught half-written (VirtualDJ saving it) ends in a parse error: replacing the source's
    // tracks with what came before the error would hide the rest until the file changes again.
    if (!leido)
        return decir(QStringLiteral("XML incompleto o dañado: ") + lector.error() + QStringLiteral("; se conservan ")
                     + QString::number(lector.leidas()) + QStringLiteral(" pistas leídas sin guardarlas"));
    archivo.close();
    if (!guardar->indexar(fuente.archivo, nuevas))
        return decir(guardar->error());
    if (alConstruir)
        alConstruir();

    {
        Sentencia otras(*db, "INSERT INTO fuentes SELECT * FROM viejo.fuentes WHERE archivo<>?");
        if (!otras.con(fuente.archivo).ejecutar())
            return fallo("fuentes", db->error());
    }
    if (hayEnergia && !db->ejecutar("INSERT INTO energia SELECT * FROM viejo.energia"))
        return fallo("energía", db->error());
    {
        Sentencia s(*db, "INSERT INTO fuentes(archivo,raiz,mtime,tam,pistas,ms,leida) VALUES(?,?,?,?,?,?,?)");
        s.con(fuente.archivo, fuente.raiz, a->mtime, a->tam, nuevas, msLeer, ahoraSegundos());
        if (!s.ejecutar())
            return fallo("fuente", db->error());
    }
    {
        Sentencia s(*db, "INSERT INTO resumen(clase, n) VALUES(?,?)");
        for (auto it = guardar->clases().cbegin(); it != guardar->clases().cend(); ++it) {
            s.reiniciar();
            if (!s.con(it.key(), it.value()).ejecutar())
                return fallo("resumen", db->error());
        }
    }
    guardar.reset();
    const QByteArray final = EsquemaVDJ::disparadores().toUtf8() + "PRAGMA user_version="
        + QByteArray::number(EsquemaVDJ::version) + "; COMMIT; DETACH viejo;";
    if (!db->ejecutar(final.constData()))
        return fallo("COMMIT", db->error());
    // The index is used in WAL mode; the file leaves here already in it.
    if (db->valor("PRAGMA main.journal_mode=WAL") != QStringLiteral("wal"))
        return fallo("WAL", db->error());
    db.reset();
    if (!sincronizar(nuevo))
        return fallo("sincronizar", nuevo);

    bloqueo.reset();
    QString error;
    if (!reemplazar(nuevo, &error))
        return fallo("reemplazar", error);
    const qint64 total = reloj.elapsed();
    return Lectura{nuevas, msLeer, total - msLeer, lector.omitidas() + omitidas};
}
