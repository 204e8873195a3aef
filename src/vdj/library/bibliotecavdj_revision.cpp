/*
 * Finds out which indexed tracks still have their file and keeps the answer in pistas.existe: NULL
 * unchecked, 1 there, 0 missing. verificar() walks the NULL rows in batches, lists each folder
 * once per run through existen() and nombres(), and lets conCDG() look for karaoke companions in
 * those same listings. Writers take m_escritura before their Uso, and folders are listed outside
 * both, so a slow disk holds up neither. olvidarRevision() sets the rows back to NULL, and
 * conteos() sums the result per volume.
 */
#include "bibliotecavdj.h"

#include "platform/volumenes.h"

#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <dirent.h>

namespace {

// Each batch is written in one transaction under m_escritura, so this bounds how long the lock is
// held.
constexpr int kLote = 4000;

QThreadPool& listados()
{
    // Folder listings wait on the disk, not the processor: a few more threads than cores pay off on
    // spinning and network disks.
    static QThreadPool* pool = [] {
        // Never deleted, so no static destructor waits for its threads at exit; being apart from
        // the global pool, slow listings do not take up that one's threads.
        auto* p = new QThreadPool;
        p->setMaxThreadCount(8);
        return p;
    }();
    return *pool;
}

QString carpetaDe(const QString& ruta)
{
    const qsizetype barra = ruta.lastIndexOf(u'/');
    // A slash at 0 or none at all gives the root: "/a.mp3" gives "/", "/m/x/a.mp3" gives "/m/x".
    return barra <= 0 ? QStringLiteral("/") : ruta.left(barra);
}

QString nombreDe(const QString& ruta)
{
    return ruta.mid(ruta.lastIndexOf(u'/') + 1);
}

} // namespace

void BibliotecaVDJ::olvidarRevision()
{
    QMutexLocker e(&m_escritura);
    Uso u(*this);
    if (u && u.db().ejecutar("UPDATE pistas SET existe=NULL"))
        cambiaronLasClases();
}

std::optional<QSet<QString>> BibliotecaVDJ::nombres(const QString& carpeta)
{
    DIR* d = opendir(QFile::encodeName(carpeta).constData());
    if (!d)
        return std::nullopt;
    QSet<QString> r;
    // Names on both sides of a comparison are brought to composed form, as a file system may
    // return é as e plus an accent where the stored path has one character.
    while (const dirent* e = readdir(d))
        r.insert(QString::fromUtf8(e->d_name).normalized(QString::NormalizationForm_C));
    closedir(d);
    return r;
}

QList<bool> BibliotecaVDJ::existen(const QStringList& rutas, Carpetas& carpetas)
{
    QStringList nuevas;
    QSet<QString> vistas;
    for (const QString& r : rutas) {
        const QString c = carpetaDe(r);
        if (!carpetas.contains(c) && !vistas.contains(c)) {
            vistas.insert(c);
            nuevas << c;
        }
    }
    if (!nuevas.isEmpty()) {
        // blockingMapped keeps the input order, so listing i belongs to folder i. A folder that
        // could not be opened is stored too, and its tracks count as not there.
        const QList<std::optional<QSet<QString>>> listas = QtConcurrent::blockingMapped<
            QList<std::optional<QSet<QString>>>>(&listados(), nuevas, &BibliotecaVDJ::nombres);
        for (qsizetype i = 0; i < nuevas.size(); ++i)
            carpetas.insert(nuevas.at(i), listas.at(i));
    }
    QList<bool> r;
    r.reserve(rutas.size());
    for (const QString& ruta : rutas) {
        const auto& lista = carpetas.value(carpetaDe(ruta));
        r.append(lista && lista->contains(nombreDe(ruta).normalized(QString::NormalizationForm_C)));
    }
    return r;
}

QList<bool> BibliotecaVDJ::conCDG(const QStringList& rutas, const Carpetas& carpetas)
{
    static const QSet<QString> conPista{QStringLiteral("mp3"), QStringLiteral("m4a"), QStringLiteral("wav"),
                                        QStringLiteral("ogg"), QStringLiteral("flac"), QStringLiteral("aac")};
    QList<bool> r;
    r.reserve(rutas.size());
    for (const QString& ruta : rutas) {
        const QString nombre = nombreDe(ruta);
        const qsizetype punto = nombre.lastIndexOf(u'.');
        const auto lista = carpetas.value(carpetaDe(ruta));
        if (punto < 0 || !conPista.contains(nombre.mid(punto + 1).toLower()) || !lista) {
            r.append(false);
            continue;
        }
        // The listing keeps letter case, so three spellings of the extension are tried: for
        // "Tema.mp3" a "Tema.CDG" counts, a "tema.cdg" does not.
        const QString base = nombre.left(punto).normalized(QString::NormalizationForm_C);
        r.append(lista->contains(base + QStringLiteral(".cdg")) || lista->contains(base + QStringLiteral(".CDG"))
                 || lista->contains(base + QStringLiteral(".Cdg")));
    }
    return r;
}

void BibliotecaVDJ::verificar(const std::function<void(qint64, qint64)>& avance)
{
    // Searches meanwhile ask the full-text table for kinds rather than gather them anew per batch.
    struct Revisando
    {
        std::atomic<int>& n;
        explicit Revisando(std::atomic<int>& cuenta) : n(cuenta) { ++n; }
        // Counted down in the destructor because verificar() has many returns, and a count left up
        // would outlive the check.
        ~Revisando() { --n; }
    } revisando(m_revisando);
    qint64 porRevisar = 0;
    {
        Uso u(*this);
        if (!u)
            return;
        Sentencia s(u.db(), "SELECT count(*) FROM pistas WHERE existe IS NULL");
        if (!s.paso())
            return;
        porRevisar = s.entero(0);
    }
    if (porRevisar < 1)
        return;
    QHash<QString, bool> volumenes;
    // Kept for the whole run: a folder whose tracks spread over several batches costs one listing,
    // and files that come or go after it are noticed only by a later check.
    Carpetas carpetas;
    qint64 revisadas = 0;
    qint64 ultimo = 0;
    quint64 generacion = m_generacion;
    while (true) {
        QStringList rutas;
        {
            Uso u(*this);
            if (!u)
                return;
            // Tracks numbered anew meanwhile: the checked ones are skipped anyway, so start over.
            if (generacion != m_generacion) {
                generacion = m_generacion;
                ultimo = 0;
            }
            // The id bound moves past tracks left unchecked, whose existe stays NULL; without it
            // the rows of an absent disk would come back in every batch.
            Sentencia s(u.db(), "SELECT id, ruta, volumen FROM pistas WHERE existe IS NULL AND id > ? ORDER BY id LIMIT ?");
            s.con(ultimo, qint64(kLote));
            while (s.paso()) {
                ultimo = s.entero(0);
                const QString v = s.texto(2);
                auto it = volumenes.find(v);
                if (it == volumenes.end())
                    it = volumenes.insert(v, volumenPresente(v));
                // A track on a disk that is not here is neither found nor missing: it waits.
                if (*it)
                    rutas << s.texto(1);
            }
            if (s.fallo())
                return;
        }
        if (!rutas.isEmpty()) {
            const QList<bool> estan = existen(rutas, carpetas);
            // existen() must come first: it fills `carpetas`, which conCDG() only reads, giving
            // false for a folder it does not hold.
            const QList<bool> cdg = conCDG(rutas, carpetas);
            {
                QMutexLocker e(&m_escritura);
                Uso u(*this);
                if (!u)
                    return;
                Transaccion tx(u.db());
                if (!tx.ok())
                    return;
                // By path: the ids may have been given anew while the folders were listed.
                Sentencia cambio(u.db(),
                                 "UPDATE pistas SET existe=?, karaoke=CASE WHEN ?=1 THEN 1 ELSE karaoke END WHERE ruta=?");
                for (qsizetype i = 0; i < rutas.size(); ++i) {
                    cambio.reiniciar();
                    if (!cambio.con(estan.at(i), cdg.at(i), rutas.at(i)).ejecutar())
                        return;
                }
                const bool hecho = tx.confirmar();
                cambiaronLasClases();
                if (!hecho)
                    return;
            }
            revisadas += rutas.size();
            if (avance)
                avance(revisadas, porRevisar);
            continue;
        }
        // Only a batch without paths gets here. With 9000 unchecked tracks and the first 4000 on
        // an absent disk, none is counted yet, the probe finds a later id and the loop goes on.
        if (revisadas >= porRevisar)
            return;
        Uso u(*this);
        if (!u)
            return;
        Sentencia s(u.db(), "SELECT 1 FROM pistas WHERE existe IS NULL AND id > ? LIMIT 1");
        s.con(ultimo);
        if (!s.paso())
            return;
    }
}

BibliotecaVDJ::Conteos BibliotecaVDJ::conteos()
{
    QList<std::pair<QString, std::pair<qint64, qint64>>> filas;
    {
        Uso u(*this);
        if (!u)
            return {};
        // Unchecked tracks count as visible. A volume with 8 found or unchecked tracks and 2
        // missing adds 8 to visibles and 2 to faltan; if it is absent, the same 8 also go into
        // desconectadas.
        Sentencia s(u.db(), "SELECT volumen, sum(existe IS NULL OR existe=1), sum(existe=0) FROM pistas GROUP BY volumen");
        while (s.paso())
            filas.append({s.texto(0), {s.entero(1), s.entero(2)}});
    }
    Conteos r;
    for (const auto& [volumen, cifras] : filas) {
        r.visibles += cifras.first;
        r.faltan += cifras.second;
        if (!volumenPresente(volumen))
            r.desconectadas += cifras.first;
    }
    return r;
}
