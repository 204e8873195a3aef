#include "bibliotecavdj.h"

#include "base/rutas.h"
#include "platform/volumenes.h"
#include "vdj/library/lectorvdj.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <sqlite3.h>

#include <algorithm>

namespace {

const char* const kPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY;";

const char* const kEsquema =
    "CREATE TABLE IF NOT EXISTS pistas(id INTEGER PRIMARY KEY, fuente TEXT NOT NULL, ruta TEXT NOT NULL UNIQUE, "
    "titulo TEXT, artista TEXT,\n"
    "  remix TEXT, genero TEXT, tono TEXT, bpm REAL, duracion REAL, video INT, karaoke INT, agregada REAL, "
    "volumen TEXT, existe INT);\n"
    "CREATE INDEX IF NOT EXISTS p_fuente ON pistas(fuente);\n"
    "CREATE INDEX IF NOT EXISTS p_art ON pistas(artista COLLATE NOCASE, titulo COLLATE NOCASE);\n"
    "CREATE INDEX IF NOT EXISTS p_tit ON pistas(titulo COLLATE NOCASE);\n"
    "CREATE INDEX IF NOT EXISTS p_bpm ON pistas(bpm);\n"
    "CREATE INDEX IF NOT EXISTS p_ag ON pistas(agregada);\n"
    "CREATE VIRTUAL TABLE IF NOT EXISTS buscar USING fts5(texto, tokenize='unicode61 remove_diacritics 2');\n"
    "CREATE TABLE IF NOT EXISTS fuentes(archivo TEXT PRIMARY KEY, raiz TEXT, mtime REAL, tam INT, pistas INT, ms "
    "INT, leida REAL);";

const char* const kAVersion2 = "DELETE FROM fuentes; PRAGMA user_version=2;";
const char* const kAVersion3 = "DELETE FROM fuentes; UPDATE pistas SET existe=NULL; PRAGMA user_version=3;";

QStringList columnasDe(BaseSQL& db, const char* tabla)
{
    QStringList nombres;
    Sentencia s(db, QByteArray("PRAGMA table_info(") + tabla + ')');
    while (s.paso())
        nombres << s.texto(1);
    return nombres;
}

enum class Apertura { bien, danado, fallo };

// Whether the open file is this index (making the schema when it is new), or is damaged or someone
// else's, or could not be used for another reason (locked, read-only, disk full) that setting it
// aside would not mend.
Apertura preparar(BaseSQL& db)
{
    const auto porCodigo = [&db] {
        const int c = db.codigo();
        return c == SQLITE_NOTADB || c == SQLITE_CORRUPT ? Apertura::danado : Apertura::fallo;
    };
    db.ejecutar(kPragmas);
    if (!db.ejecutar(kEsquema))
        return db.codigo() == SQLITE_ERROR ? Apertura::danado : porCodigo();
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
    if (columnasDe(db, "pistas") != pistas || columnasDe(db, "fuentes") != fuentes
        || !Sentencia(db, "SELECT rowid, texto FROM buscar LIMIT 0").ok())
        return Apertura::danado;
    const QStringList energia = columnasDe(db, "energia");
    if (!energia.isEmpty()
        && energia
            != QStringList{QStringLiteral("ruta"), QStringLiteral("v"), QStringLiteral("lufs"), QStringLiteral("flux"),
                           QStringLiteral("centroid"), QStringLiteral("crest"), QStringLiteral("bajo"),
                           QStringLiteral("z"), QStringLiteral("medida")})
        return Apertura::danado;

    std::optional<qint64> version;
    {
        Sentencia v(db, "PRAGMA user_version");
        if (!v.ok())
            return Apertura::bien;
        if (v.paso())
            version = v.entero(0);
    }
    if (!version || *version <= 1) {
        if (!db.ejecutar(kAVersion2) || !db.ejecutar(kAVersion3))
            return porCodigo();
    } else if (*version == 2) {
        if (!db.ejecutar(kAVersion3))
            return porCodigo();
    }
    return Apertura::bien;
}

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

QString nombreSinExtension(const QString& ruta)
{
    QString n = ruta.mid(ruta.lastIndexOf(u'/') + 1);
    if (const qsizetype punto = n.lastIndexOf(u'.'); punto >= 0)
        n.truncate(punto);
    return n;
}

} // namespace

BibliotecaVDJ::BibliotecaVDJ(std::unique_ptr<BaseSQL> db, std::optional<QString> apartado)
    : m_db(std::move(db)), m_apartado(std::move(apartado))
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
    if (a == Apertura::bien)
        return std::unique_ptr<BibliotecaVDJ>(new BibliotecaVDJ(std::move(db), std::nullopt));
    db.reset();
    if (a == Apertura::fallo)
        return nullptr;

    // Kept beside, not deleted: it may still hold something worth looking at.
    const QString apartado =
        archivo + QStringLiteral(".danado-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(archivo, apartado))
        return nullptr;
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
    return std::unique_ptr<BibliotecaVDJ>(new BibliotecaVDJ(std::move(db), apartado));
}

// --- Sources ------------------------------------------------------------------------------------

QString BibliotecaVDJ::volumen(const QString& ruta)
{
    static const QStringList removibles{QStringLiteral("/media/"), QStringLiteral("/run/media/"),
                                        QStringLiteral("/mnt/")};
    const bool quizas = std::any_of(removibles.begin(), removibles.end(),
                                    [&ruta](const QString& p) { return ruta.startsWith(p); });
    return volumen(ruta, quizas ? plataforma::puntosMontados() : QStringList());
}

QString BibliotecaVDJ::volumen(const QString& ruta, const QStringList& montados)
{
    if (ruta.startsWith(QStringLiteral("/Volumes/"))) {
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
        if (e == u'~' || e.startsWith(QStringLiteral("~/")))
            e = rutas::home() + e.mid(1);
        if (e.toLower().endsWith(QStringLiteral(".xml"))) {
            candidatos << e;
        } else {
            candidatos << e + QStringLiteral("/database.xml") << e + QStringLiteral("/VirtualDJ/database.xml");
        }
    }
    QList<FuenteVDJ> r;
    QSet<QString> vistos;
    for (const QString& c : std::as_const(candidatos)) {
        const QFileInfo info(c);
        if (!info.isFile() || !info.isReadable() || vistos.contains(c))
            continue;
        vistos.insert(c);
        r.append(FuenteVDJ{c, raiz(c)});
    }
    return r;
}

std::optional<QString> BibliotecaVDJ::raiz(const QString& archivo)
{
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

bool BibliotecaVDJ::cambio(const FuenteVDJ& fuente)
{
    const QFileInfo info(fuente.archivo);
    if (!info.exists())
        return false;
    const auto a = atributos(fuente.archivo);
    if (!a)
        return false;
    QMutexLocker l(&m_lock);
    Sentencia s(*m_db, "SELECT mtime, tam FROM fuentes WHERE archivo=?");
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
    };
    const auto a = atributos(fuente.archivo);
    if (!a) {
        decir(QStringLiteral("no se encuentra el archivo"));
        return std::nullopt;
    }
    QFile archivo(fuente.archivo);
    if (!archivo.open(QIODevice::ReadOnly)) {
        decir(QStringLiteral("no se puede abrir: ") + archivo.errorString());
        return std::nullopt;
    }
    QElapsedTimer reloj;
    reloj.start();
    LectorVDJ lector(fuente.raiz);
    lector.avance = avance;
    // A file caught half-written (VirtualDJ saving it) ends in a parse error: replacing the source's
    // tracks with what came before the error would hide the rest until the file changes again.
    if (!lector.leer(archivo)) {
        decir(QStringLiteral("XML incompleto o dañado: ") + lector.error() + QStringLiteral("; se conservan ")
              + QString::number(lector.pistas().size()) + QStringLiteral(" pistas leídas sin guardarlas"));
        return std::nullopt;
    }
    archivo.close();
    const QList<PistaVDJ> pistas = lector.tomarPistas();
    const qint64 msLeer = reloj.elapsed();
    QElapsedTimer escritura;
    escritura.start();
    const QStringList montados = plataforma::puntosMontados();

    QMutexLocker l(&m_lock);
    const auto fallo = [&](const char* paso) {
        decir(QStringLiteral("no se pudo guardar (") + QLatin1String(paso) + QStringLiteral("): ") + m_db->error());
        return std::nullopt;
    };
    Transaccion tx(*m_db);
    if (!tx.ok())
        return fallo("BEGIN");
    {
        Sentencia borrarTexto(*m_db, "DELETE FROM buscar WHERE rowid IN (SELECT id FROM pistas WHERE fuente=?)");
        if (!borrarTexto.con(fuente.archivo).ejecutar())
            return fallo("borrar texto");
        Sentencia borrar(*m_db, "DELETE FROM pistas WHERE fuente=?");
        if (!borrar.con(fuente.archivo).ejecutar())
            return fallo("borrar pistas");
    }
    qint64 contadas = 0;
    {
        Sentencia poner(*m_db, "INSERT OR IGNORE INTO pistas(fuente,ruta,titulo,artista,remix,genero,tono,bpm,duracion,"
                               "video,karaoke,agregada,volumen) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Sentencia texto(*m_db, "INSERT INTO buscar(rowid, texto) VALUES(?,?)");
        if (!poner.ok() || !texto.ok())
            return fallo("preparar");
        for (const PistaVDJ& p : pistas) {
            poner.reiniciar();
            poner.con(fuente.archivo, p.ruta, p.titulo, p.artista, p.remix, p.genero, p.tono, p.bpm, p.duracion,
                      p.video, p.karaoke, p.agregada, volumen(p.ruta, montados));
            if (!poner.ejecutar())
                return fallo("insertar");
            // A path already indexed from another source stays with that source.
            if (m_db->cambios() < 1)
                continue;
            ++contadas;
            texto.reiniciar();
            const QString t = p.artista + u' ' + p.titulo + u' ' + p.remix + u' ' + p.genero + u' '
                + nombreSinExtension(p.ruta);
            if (!texto.con(m_db->ultimoId(), t).ejecutar())
                return fallo("insertar texto");
        }
    }
    {
        Sentencia fuenteFila(*m_db, "INSERT OR REPLACE INTO fuentes(archivo,raiz,mtime,tam,pistas,ms,leida) "
                                    "VALUES(?,?,?,?,?,?,?)");
        fuenteFila.con(fuente.archivo, fuente.raiz, a->mtime, a->tam, contadas, msLeer, ahoraSegundos());
        if (!fuenteFila.ejecutar())
            return fallo("fuente");
    }
    // The date and size are in the same transaction: they count only if the tracks do.
    if (!tx.confirmar())
        return fallo("COMMIT");
    return Lectura{contadas, msLeer, escritura.elapsed(), lector.omitidas()};
}

bool BibliotecaVDJ::olvidar(const QString& archivo)
{
    QMutexLocker l(&m_lock);
    Transaccion tx(*m_db);
    if (!tx.ok())
        return false;
    for (const char* sql : {"DELETE FROM buscar WHERE rowid IN (SELECT id FROM pistas WHERE fuente=?)",
                            "DELETE FROM pistas WHERE fuente=?", "DELETE FROM fuentes WHERE archivo=?"}) {
        Sentencia s(*m_db, sql);
        if (!s.con(archivo).ejecutar())
            return false;
    }
    return tx.confirmar();
}

QList<EstadoFuenteVDJ> BibliotecaVDJ::estadoFuentes()
{
    QList<FuenteVDJ> leidas;
    QList<QPair<qint64, qint64>> cifras;
    {
        QMutexLocker l(&m_lock);
        Sentencia s(*m_db, "SELECT archivo, raiz, pistas, ms FROM fuentes ORDER BY archivo");
        while (s.paso()) {
            leidas.append(FuenteVDJ{s.texto(0), s.nulo(1) ? std::nullopt : std::optional<QString>(s.texto(1))});
            cifras.append({s.entero(2), s.entero(3)});
        }
    }
    // Names and existence are worked out after the lock is let go: they touch the disk.
    QList<EstadoFuenteVDJ> r;
    for (qsizetype i = 0; i < leidas.size(); ++i) {
        const FuenteVDJ& f = leidas.at(i);
        r.append(EstadoFuenteVDJ{f.archivo, f.nombre(), cifras.at(i).first, cifras.at(i).second,
                                 QFileInfo::exists(f.archivo)});
    }
    return r;
}
