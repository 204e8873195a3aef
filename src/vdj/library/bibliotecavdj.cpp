/*
 * Opens, upgrades and replaces the SQLite index of VirtualDJ tracks, and finds the database.xml
 * sources and disk volumes behind it. Opening checks the file on a temporary connection and moves
 * a damaged one aside before a second attempt. Later work borrows the thread's connection through
 * Uso, which holds a read lock; replacing the file takes that lock for writing, so it waits for
 * running operations. A change of tracks raises a generation number, and triggers keep kinds and
 * summary counts in step with the tracks.
 */
#include "bibliotecavdj.h"

#include "app/idioma.h"
#include "base/archivos.h"
#include "base/rutas.h"
#include "platform/volumenes.h"
#include "vdj/library/esquemavdj.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QWriteLocker>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

const char* const kPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY;";

const char* const kAVersion2 = "DELETE FROM fuentes; PRAGMA user_version=2;";
// Clearing existe forgets whether each file was found; sqlClase then counts the track as not
// missing.
const char* const kAVersion3 = "DELETE FROM fuentes; UPDATE pistas SET existe=NULL; PRAGMA user_version=3;";
// The unique path of version 4's table serves as version 5's index until the source is read again.
const char* const kAVersion5 = "PRAGMA user_version=5;";

// Column 1 of table_info is the column's name. A table that does not exist gives an empty list,
// which lets preparar treat energia as optional. The table name is pasted into the SQL, so it must
// be a fixed one.
QStringList columnasDe(BaseSQL& db, const char* tabla)
{
    QStringList nombres;
    Sentencia s(db, QByteArray("PRAGMA table_info(") + tabla + ')');
    while (s.paso())
        nombres << s.texto(1);
    return nombres;
}

// This runs on existing files too, so its statements must accept tables already there. The
// triggers are added separately, since they write a clase column that an older buscar lacks.
QByteArray esquema()
{
    return QByteArray(EsquemaVDJ::pistas) + EsquemaVDJ::buscar + EsquemaVDJ::fuentes + EsquemaVDJ::resumen;
}

// Version 3 kept the words alone and indexed tracks by source, artist, title and tempo: the words
// move into the new full-text table with each track's kind, and the summary is counted once. The
// tracks stay.
bool aVersion4(BaseSQL& db)
{
    const QString clase = EsquemaVDJ::sqlClase(QStringLiteral("p"));
    // The version number is written in the same transaction as the tables, so an interrupted
    // upgrade keeps its old number and runs again at the next opening.
    Transaccion tx(db);
    // The words wait in a temporary table while buscar is rebuilt with its extra column. The join
    // leaves out words whose track is gone.
    const QString pasos = QStringLiteral("DROP INDEX IF EXISTS p_art; DROP INDEX IF EXISTS p_tit; "
                                         "DROP INDEX IF EXISTS p_fuente; DROP INDEX IF EXISTS p_bpm;\n"
                                         "CREATE TEMP TABLE textos AS SELECT rowid AS id, texto FROM buscar;\n"
                                         "DROP TABLE buscar;\n")
        + QLatin1String(EsquemaVDJ::buscar) + QStringLiteral("INSERT INTO buscar(rowid, texto, clase) SELECT t.id, t.texto, ")
        + clase
        + QStringLiteral(" FROM temp.textos t JOIN pistas p ON p.id=t.id;\n"
                         "DROP TABLE temp.textos;\n"
                         "DELETE FROM resumen;\n"
                         "INSERT INTO resumen(clase, n) SELECT ")
        + clase + QStringLiteral(", count(*) FROM pistas p GROUP BY 1;\n") + EsquemaVDJ::disparadores()
        + QStringLiteral("PRAGMA user_version=4;");
    return tx.ok() && db.ejecutar(pasos.toUtf8().constData()) && tx.confirmar();
}

enum class Apertura { bien, danado, fallo };

// Whether the open file is this index (making the schema when it is new, bringing an older one up to
// date), or is damaged or someone else's, or could not be used for another reason (locked,
// read-only, disk full) that setting it aside would not mend.
Apertura preparar(BaseSQL& db)
{
    const auto porCodigo = [&db] {
        const int c = db.codigo();
        return c == SQLITE_NOTADB || c == SQLITE_CORRUPT ? Apertura::danado : Apertura::fallo;
    };
    // SQLITE_ERROR here means the SQL does not fit what the file holds, for example a table of the
    // same name without an expected column, so it counts as damage too.
    const auto alCrear = [&db, &porCodigo] { return db.codigo() == SQLITE_ERROR ? Apertura::danado : porCodigo(); };
    db.ejecutar(kPragmas);
    const auto tablas = db.valor("SELECT count(*) FROM sqlite_master WHERE name='pistas'");
    if (!tablas)
        return alCrear();
    // This must be settled before the schema runs, which creates pistas and would make every file
    // look old.
    const bool nuevo = *tablas == u'0';
    if (!db.ejecutar(esquema().constData()))
        return alCrear();
    {
        Sentencia chequeo(db, "PRAGMA quick_check");
        if (!chequeo.paso())
            return porCodigo();
        if (chequeo.texto(0) != QStringLiteral("ok"))
            return Apertura::danado;
    }
    const QStringList pistas{QStringLiteral("id"),       QStringLiteral("fuente"),  QStringLiteral("ruta"),
                             QStringLiteral("titulo"),   QStringLiteral("artista"), QStringLiteral("remix"),
                             QStringLiteral("genero"),   QStringLiteral("tono"),    QStringLiteral("bpm"),
                             QStringLiteral("duracion"), QStringLiteral("video"),   QStringLiteral("karaoke"),
                             QStringLiteral("agregada"), QStringLiteral("volumen"), QStringLiteral("existe")};
    const QStringList fuentes{QStringLiteral("archivo"), QStringLiteral("raiz"),   QStringLiteral("mtime"),
                              QStringLiteral("tam"),     QStringLiteral("pistas"), QStringLiteral("ms"),
                              QStringLiteral("leida")};
    // Column names and their order must both match. The query on buscar reads no rows; it only has
    // to compile, which proves the column is there.
    if (columnasDe(db, "pistas") != pistas || columnasDe(db, "fuentes") != fuentes
        || columnasDe(db, "resumen") != QStringList{QStringLiteral("clase"), QStringLiteral("n")}
        || !Sentencia(db, "SELECT rowid, texto FROM buscar LIMIT 0").ok())
        return Apertura::danado;
    const QStringList energia = columnasDe(db, "energia");
    if (!energia.isEmpty()
        && energia
            != QStringList{QStringLiteral("ruta"), QStringLiteral("v"), QStringLiteral("lufs"), QStringLiteral("flux"),
                           QStringLiteral("centroid"), QStringLiteral("crest"), QStringLiteral("bajo"),
                           QStringLiteral("z"), QStringLiteral("medida")})
        return Apertura::danado;

    // A new file skips the upgrades and is stamped with the current version, after the indexes and
    // triggers that number stands for.
    if (nuevo) {
        const QByteArray pasos = QByteArray(EsquemaVDJ::indicesPistas) + EsquemaVDJ::disparadores().toUtf8()
            + "PRAGMA user_version=" + QByteArray::number(EsquemaVDJ::version) + ';';
        return db.ejecutar(pasos.constData()) ? Apertura::bien : porCodigo();
    }
    std::optional<qint64> version;
    {
        Sentencia v(db, "PRAGMA user_version");
        if (!v.ok())
            return Apertura::bien;
        if (v.paso())
            version = v.entero(0);
    }
    // The steps chain, each block leaving the file as the next expects it. Version 2 runs
    // kAVersion3, aVersion4 and kAVersion5; version 4 has its clase column checked and then runs
    // only kAVersion5.
    if (!version || *version <= 1) {
        if (!db.ejecutar(kAVersion2) || !db.ejecutar(kAVersion3))
            return porCodigo();
    } else if (*version == 2) {
        if (!db.ejecutar(kAVersion3))
            return porCodigo();
    }
    if (!version || *version <= 3) {
        if (!aVersion4(db))
            return porCodigo();
    } else if (!Sentencia(db, "SELECT clase FROM buscar LIMIT 0").ok()) {
        return Apertura::danado;
    }
    if (!version || *version <= 4) {
        if (!db.ejecutar(kAVersion5))
            return porCodigo();
    }
    return Apertura::bien;
}

// A connection of one thread: it waits for writers as the index was opened to, and reads through
// the file's mapping, the whole of it (a million songs take about 470 MB): the tracks a list shows
// lie anywhere in the file, and every page read past the mapping is one more system call.
std::function<bool(BaseSQL&)> prepararConexion(int esperaMs)
{
    return [esperaMs](BaseSQL& db) {
        db.fijarEspera(esperaMs);
        return db.ejecutar("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY; "
                           "PRAGMA mmap_size=2147418112;");
    };
}

// Only the last path segment is cut, so dots in folder names do no harm: "/m.x/a.b.mp3" gives
// "a.b". A path without a slash is used whole.
QString nombreSinExtension(const QString& ruta)
{
    QString n = ruta.mid(ruta.lastIndexOf(u'/') + 1);
    if (const qsizetype punto = n.lastIndexOf(u'.'); punto >= 0)
        n.truncate(punto);
    return n;
}

// The name, not only the content, must survive a crash once the file took the index's place.
void sincronizarCarpeta(const QString& archivo)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(archivo).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// --- The schema ----------------------------------------------------------------------------------

PistaVDJ EsquemaVDJ::pista(const Sentencia& s)
{
    // The numbers are positions in the caller's SELECT, so a query handed here must list these
    // eleven columns in this order.
    PistaVDJ p;
    p.ruta = s.texto(0);
    p.titulo = s.texto(1);
    p.artista = s.texto(2);
    p.remix = s.texto(3);
    p.genero = s.texto(4);
    p.tono = s.texto(5);
    p.bpm = s.real(6);
    p.duracion = s.real(7);
    p.video = s.entero(8) == 1;
    p.karaoke = s.entero(9) == 1;
    p.agregada = s.real(10);
    return p;
}

QString EsquemaVDJ::sqlClase(const QString& fila)
{
    // Karaoke wins over video, and a NULL existe counts as present: a karaoke track with video
    // whose file is missing gives "k x", an unchecked audio track "a". `fila` is a table alias, or
    // OLD or NEW inside a trigger.
    return QStringLiteral("(CASE WHEN %1.karaoke=1 THEN 'k' WHEN %1.video=1 THEN 'v' ELSE 'a' END || "
                          "CASE WHEN %1.existe=0 THEN ' x' ELSE '' END)")
        .arg(fila);
}

QString EsquemaVDJ::clase(const PistaVDJ& p, bool falta)
{
    // The result must stay identical to sqlClase's, because the triggers work out the same class
    // in SQL and find its summary row by exact text.
    const QString tipo = p.karaoke ? QStringLiteral("k") : p.video ? QStringLiteral("v") : QStringLiteral("a");
    return falta ? tipo + QStringLiteral(" x") : tipo;
}

QString EsquemaVDJ::texto(const PistaVDJ& p)
{
    return p.artista + u' ' + p.titulo + u' ' + p.remix + u' ' + p.genero + u' ' + nombreSinExtension(p.ruta);
}

QString EsquemaVDJ::disparadores()
{
    const QString viejo = sqlClase(QStringLiteral("OLD"));
    const QString nuevo = sqlClase(QStringLiteral("NEW"));
    const QString sumar = QStringLiteral("INSERT INTO resumen(clase, n) VALUES(") + nuevo
        + QStringLiteral(", 1) ON CONFLICT(clase) DO UPDATE SET n=n+1;\n");
    const QString restar = QStringLiteral("UPDATE resumen SET n=n-1 WHERE clase=") + viejo + QStringLiteral(";\n");
    // When existe goes from 1 to 0 on an audio track, "a" becomes "a x": its row in buscar is
    // retagged, "a" loses one and "a x" gains one. Going from NULL to 1 keeps "a", so WHEN skips
    // the work. Inserting a track only counts it; the inserting code has to write its words into
    // buscar.
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS pistas_clase AFTER UPDATE OF existe, video, karaoke ON pistas "
                          "WHEN ")
        + viejo + QStringLiteral(" IS NOT ") + nuevo + QStringLiteral(" BEGIN\n  UPDATE buscar SET clase=") + nuevo
        + QStringLiteral(" WHERE rowid=NEW.id;\n  ") + restar + QStringLiteral("  ") + sumar + QStringLiteral("END;\n")
        + QStringLiteral("CREATE TRIGGER IF NOT EXISTS pistas_fuera AFTER DELETE ON pistas BEGIN\n"
                         "  DELETE FROM buscar WHERE rowid=OLD.id;\n  ")
        + restar + QStringLiteral("END;\n")
        + QStringLiteral("CREATE TRIGGER IF NOT EXISTS pistas_dentro AFTER INSERT ON pistas BEGIN\n  ") + sumar
        + QStringLiteral("END;\n");
}

// --- The file ------------------------------------------------------------------------------------

BibliotecaVDJ::Uso::Uso(BibliotecaVDJ& b) : m_cerrojo(&b.m_reemplazo), m_db(b.m_conexiones.actual()) {}

// The file must already have passed preparar, as abrir sees to. m_archivo is declared before
// m_conexiones, so the connections get the member and not the moved-from parameter.
BibliotecaVDJ::BibliotecaVDJ(QString archivo, int esperaMs, std::optional<QString> apartado)
    : m_archivo(std::move(archivo)),
      m_esperaMs(esperaMs),
      m_conexiones(m_archivo, prepararConexion(esperaMs)),
      m_apartado(std::move(apartado))
{
}

BibliotecaVDJ::~BibliotecaVDJ() = default;

std::unique_ptr<BibliotecaVDJ> BibliotecaVDJ::abrir(const QString& archivo, int esperaMs)
{
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    auto db = BaseSQL::abrir(archivo);
    if (!db)
        return nullptr;
    db->fijarEspera(esperaMs);
    const Apertura a = preparar(*db);
    // Closed before the file may be renamed below, and before the new object opens connections of
    // its own.
    db.reset();
    if (a == Apertura::bien)
        return std::unique_ptr<BibliotecaVDJ>(new BibliotecaVDJ(archivo, esperaMs, std::nullopt));
    if (a == Apertura::fallo)
        return nullptr;

    // Kept beside, not deleted: it may still hold something worth looking at.
    const QString apartado =
        archivo + QStringLiteral(".danado-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(archivo, apartado))
        return nullptr;
    avisarDanado(archivo, L("el índice de tu biblioteca de VirtualDJ"), apartado);
    // SQLite finds these companions by the database's name, so an old "-wal" left here would be
    // met by the new file. The suffix goes after the set-aside name to keep them paired with the
    // old file; one that cannot be moved is deleted.
    for (const QString& sufijo : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(archivo + sufijo) && !QFile::rename(archivo + sufijo, apartado + sufijo))
            QFile::remove(archivo + sufijo);
    }
    db = BaseSQL::abrir(archivo);
    if (!db)
        return nullptr;
    db->fijarEspera(esperaMs);
    if (preparar(*db) != Apertura::bien)
        return nullptr;
    db.reset();
    return std::unique_ptr<BibliotecaVDJ>(new BibliotecaVDJ(archivo, esperaMs, apartado));
}

// Puts `nuevo` in the index's place, by rename when the file can be had alone and by copying its
// content otherwise. The calling thread must hold no Uso, because the write lock would wait for
// that thread's own read lock forever.
bool BibliotecaVDJ::reemplazar(const QString& nuevo, QString* error)
{
    const auto decir = [error](const QString& texto) {
        if (error)
            *error = texto;
        return false;
    };
    QWriteLocker l(&m_reemplazo);
    // No operation is running: every thread's connection goes, and opens the new file next time.
    m_conexiones.cerrarTodas();
    auto viejo = BaseSQL::abrir(m_archivo, nullptr, true);
    if (!viejo)
        return decir(QStringLiteral("abrir el índice"));
    // Leaving WAL mode needs the file to itself and takes its WAL and shared-memory files away, so
    // nothing of the old file can meet the new one under the same name.
    viejo->fijarEspera(100);
    if (viejo->valor("PRAGMA journal_mode=DELETE") == QStringLiteral("delete")) {
        viejo.reset();
        // std::rename replaces an existing target in one step, which QFile::rename refuses to do.
        // If it fails the old index stays, and prepararConexion returns it to WAL mode on the next
        // connection.
        if (std::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(m_archivo).constData()) != 0)
            return decir(QStringLiteral("poner el índice nuevo en su sitio"));
        sincronizarCarpeta(m_archivo);
    } else {
        // Another program has the index open; renaming under it could damage what it sees. The new
        // content goes into the old file instead, as one more transaction.
        viejo->fijarEspera(m_esperaMs);
        auto origen = BaseSQL::abrir(nuevo, nullptr, true);
        const bool copiado = origen && viejo->copiarDe(*origen);
        const QString fallo = viejo->error();
        origen.reset();
        viejo.reset();
        QFile::remove(nuevo);
        if (!copiado)
            return decir(QStringLiteral("copiar el índice nuevo: ") + fallo);
    }
    // The write lock is still held, so no operation can read the new file while list orders kept
    // for the old one pass as current.
    cambiaronLasPistas();
    return true;
}

// --- Sources ------------------------------------------------------------------------------------

QString BibliotecaVDJ::volumen(const QString& ruta)
{
    static const QStringList removibles{QStringLiteral("/media/"), QStringLiteral("/run/media/"),
                                        QStringLiteral("/mnt/")};
    // The mount table is consulted only for paths under these folders; other paths go on with an
    // empty list.
    const bool quizas = std::any_of(removibles.begin(), removibles.end(),
                                    [&ruta](const QString& p) { return ruta.startsWith(p); });
    return volumen(ruta, quizas ? plataforma::puntosMontados() : QStringList());
}

QString BibliotecaVDJ::volumen(const QString& ruta, const QStringList& montados)
{
    if (ruta.startsWith(QStringLiteral("/Volumes/"))) {
        // "/Volumes/USB/Sets/a.mp3" gives "/Volumes/USB" from its text alone, without consulting
        // `montados`. With no name after "/Volumes/" the path comes back unchanged.
        const QStringList piezas = ruta.split(u'/', Qt::SkipEmptyParts);
        return piezas.size() >= 2 ? QStringLiteral("/Volumes/") + piezas.at(1) : ruta;
    }
    return plataforma::volumen(ruta, montados).value_or(QStringLiteral("/"));
}

bool BibliotecaVDJ::volumenPresente(const QString& raizVolumen)
{
    if (raizVolumen == QStringLiteral("/"))
        return true;
    // VirtualDJ's own disk paths exist here only where something put them; a Linux mount point's
    // folder may stay behind empty after its disk went, so the table of mounts decides.
    if (raizVolumen.startsWith(QStringLiteral("/Volumes/")))
        return QFileInfo::exists(raizVolumen);
    return plataforma::montado(raizVolumen);
}

QStringList BibliotecaVDJ::volumenesMontados()
{
    QStringList r;
    const QDir volumenes(QStringLiteral("/Volumes"));
    if (volumenes.exists()) {
        const QFileInfoList entradas =
            volumenes.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& e : entradas) {
            if (!e.fileName().startsWith(u'.') && !e.isSymLink())
                r << e.absoluteFilePath();
        }
    }
    r << plataforma::volumenesExtraibles();
    // A disk may be reported by both searches. Sorting also gives the sources found on volumes a
    // steady order.
    r.sort();
    r.removeDuplicates();
    return r;
}

QList<FuenteVDJ> BibliotecaVDJ::fuentes(const QStringList& extra)
{
    return fuentes(extra, volumenesMontados());
}

QList<FuenteVDJ> BibliotecaVDJ::fuentes(const QStringList& extra, const QStringList& volumenes)
{
    QStringList candidatos{rutas::documentos() + QStringLiteral("/VirtualDJ/database.xml"),
                           rutas::soporteVDJ() + QStringLiteral("/database.xml")};
    for (const QString& v : volumenes)
        candidatos << v + QStringLiteral("/VirtualDJ/database.xml");
    for (QString e : extra) {
        if (e.isEmpty())
            continue;
        // "~/Musica" becomes the home folder plus "/Musica", and a lone "~" the home folder
        // itself; "~name" is left alone.
        if (e == u'~' || e.startsWith(QStringLiteral("~/")))
            e = rutas::home() + e.mid(1);
        if (e.toLower().endsWith(QStringLiteral(".xml"))) {
            candidatos << e;
        } else {
            // The extra folder may be the one holding the database or the parent of a VirtualDJ
            // folder, so both are tried.
            candidatos << e + QStringLiteral("/database.xml") << e + QStringLiteral("/VirtualDJ/database.xml");
        }
    }
    QList<FuenteVDJ> r;
    QSet<QString> vistos;
    for (const QString& c : std::as_const(candidatos)) {
        const QFileInfo info(c);
        // Candidates are only guesses until this check. Repeats are compared by path text, and the
        // first one keeps its place in the order.
        if (!info.isFile() || !info.isReadable() || vistos.contains(c))
            continue;
        vistos.insert(c);
        r.append(FuenteVDJ{c, raiz(c)});
    }
    return r;
}

std::optional<QString> BibliotecaVDJ::raiz(const QString& archivo)
{
    // Two cuts remove the file name and its folder: "/media/usb/VirtualDJ/database.xml" gives
    // "/media/usb". When no slash is left, max turns -1 into 0 and the result is an empty string,
    // not nullopt.
    QString carpeta = archivo;
    for (int i = 0; i < 2; ++i) {
        const qsizetype barra = carpeta.lastIndexOf(u'/');
        carpeta.truncate(std::max<qsizetype>(barra, 0));
    }
    const QString home = rutas::home();
    if (carpeta == rutas::documentos() || carpeta == rutas::soporte() || carpeta == home)
        return std::nullopt;
    return carpeta;
}

bool BibliotecaVDJ::olvidar(const QString& archivo)
{
    // The writers' mutex comes before Uso. A thread holding the read lock while waiting for the
    // mutex could block forever against a mutex holder that goes on to replace the file.
    QMutexLocker e(&m_escritura);
    Uso u(*this);
    if (!u)
        return false;
    Transaccion tx(u.db());
    if (!tx.ok())
        return false;
    // The triggers take the tracks' words and counts with them.
    for (const char* sql : {"DELETE FROM pistas WHERE fuente=?", "DELETE FROM fuentes WHERE archivo=?"}) {
        Sentencia s(u.db(), sql);
        if (!s.con(archivo).ejecutar())
            return false;
    }
    if (!tx.confirmar())
        return false;
    // Raised only after the commit; a list order built between an earlier raise and the commit
    // would keep the removed tracks under the new number.
    cambiaronLasPistas();
    return true;
}

bool BibliotecaVDJ::leida()
{
    // Only a yes is remembered, and forgetting a source does not take it back. A no is asked again
    // on each call, since a source may be read later.
    if (m_leida)
        return true;
    Uso u(*this);
    if (!u)
        return false;
    Sentencia s(u.db(), "SELECT 1 FROM fuentes LIMIT 1");
    if (s.paso())
        m_leida = true;
    return m_leida;
}

QList<EstadoFuenteVDJ> BibliotecaVDJ::estadoFuentes()
{
    QList<FuenteVDJ> leidas;
    QList<QPair<qint64, qint64>> cifras;
    {
        Uso u(*this);
        if (!u)
            return {};
        Sentencia s(u.db(), "SELECT archivo, raiz, pistas, ms FROM fuentes ORDER BY archivo");
        while (s.paso()) {
            // A NULL root stays absent, as raiz gives for the home folders, so that it is not
            // confused with an empty path.
            leidas.append(FuenteVDJ{s.texto(0), s.nulo(1) ? std::nullopt : std::optional<QString>(s.texto(1))});
            cifras.append({s.entero(2), s.entero(3)});
        }
    }
    // Names and existence are worked out after the connection is let go: they touch the disk.
    QList<EstadoFuenteVDJ> r;
    for (qsizetype i = 0; i < leidas.size(); ++i) {
        const FuenteVDJ& f = leidas.at(i);
        r.append(EstadoFuenteVDJ{f.archivo, f.nombre(), cifras.at(i).first, cifras.at(i).second,
                                 QFileInfo::exists(f.archivo)});
    }
    return r;
}
