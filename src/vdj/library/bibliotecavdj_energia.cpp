/*
 * Keeps per-track energy measurements in the index's energia table and works out which tracks
 * still need one. activarEnergia must succeed first: until it sets m_conEnergia, the other methods
 * return empty results or do nothing. A caller takes paths from pendientesEnergia and hands each
 * outcome to guardarEnergia, which removes that path from the pending set. Writers hold
 * m_escritura; the two readers don't.
 */
#include "bibliotecavdj.h"

#include "vdj/library/esquemavdj.h"

#include <QDateTime>
#include <QMutexLocker>

namespace {

// The placeholder takes Energia::version, so raising the version makes older rows pending again. A
// failed attempt stored at the current version is not retried.
const QString kPendiente = QStringLiteral("p.karaoke=0 AND p.existe=1 AND (e.ruta IS NULL OR e.v<?)");

} // namespace

void BibliotecaVDJ::activarEnergia()
{
    QMutexLocker e(&m_escritura);
    Uso u(*this);
    if (u && u.db().ejecutar(EsquemaVDJ::energia))
        m_conEnergia = true;
}

QList<QPair<QString, double>> BibliotecaVDJ::pendientesEnergia(int limite, const QStringList& primero,
                                                               const QSet<QString>& omitir)
{
    QList<QPair<QString, double>> r;
    if (!m_conEnergia || limite <= 0)
        return r;
    QSet<QString> tomadas = omitir;
    const QString base =
        QStringLiteral("SELECT p.ruta, p.duracion FROM pistas p LEFT JOIN energia e ON e.ruta=p.ruta WHERE ") + kPendiente;
    Uso u(*this);
    if (!u)
        return r;
    if (!primero.isEmpty()) {
        Sentencia s(u.db(), (base + QStringLiteral(" AND p.ruta=?")).toUtf8());
        // At most 2000 preferred paths are tried, one query each; those not pending yield no row
        // and are passed over.
        for (const QString& ruta : primero.mid(0, 2000)) {
            if (r.size() >= limite)
                break;
            s.reiniciar();
            s.con(qint64(Energia::version), ruta);
            if (s.paso() && !tomadas.contains(s.texto(0))) {
                tomadas.insert(s.texto(0));
                r.append({s.texto(0), s.real(1)});
            }
        }
    }
    if (r.size() < limite) {
        Sentencia s(u.db(), (base + QStringLiteral(" ORDER BY p.agregada DESC LIMIT ?")).toUtf8());
        // Rows skipped below are at most those in r and omitir, so the limit grows by both. With
        // limite 10, 2 already taken and 3 omitted, 15 rows are asked for and at least 8 usable
        // ones remain if that many are pending.
        s.con(qint64(Energia::version), qint64(limite + r.size() + omitir.size()));
        while (r.size() < limite && s.paso()) {
            if (tomadas.contains(s.texto(0)))
                continue;
            tomadas.insert(s.texto(0));
            r.append({s.texto(0), s.real(1)});
        }
    }
    return r;
}

void BibliotecaVDJ::guardarEnergia(const QString& ruta, const std::optional<MedidaEnergia>& medida)
{
    if (!m_conEnergia)
        return;
    QMutexLocker e(&m_escritura);
    Uso u(*this);
    if (!u)
        return;
    Sentencia s(u.db(), "INSERT OR REPLACE INTO energia(ruta,v,lufs,flux,centroid,crest,bajo,z,medida) "
                       "VALUES(?,?,?,?,?,?,?,?,?)");
    s.con(ruta, qint64(Energia::version));
    if (medida) {
        s.enlazarTodos({medida->lufs, medida->flux, medida->centroid, medida->crest, medida->bajo, Energia::z(*medida)},
                       3);
    } else {
        // A failure is a row with the current version and NULL values, which conteoEnergia counts
        // as fallidas.
        for (int i = 3; i <= 8; ++i)
            s.enlazarNulo(i);
    }
    s.enlazar(9, QDateTime::currentMSecsSinceEpoch() / 1000.0);
    s.ejecutar();
}

BibliotecaVDJ::ConteoEnergia BibliotecaVDJ::conteoEnergia()
{
    ConteoEnergia r;
    if (!m_conEnergia)
        return r;
    Uso u(*this);
    if (!u)
        return r;
    {
        // Measurements from an older version still count as medidas, so a track can be in both
        // medidas and pendientes.
        Sentencia s(u.db(), "SELECT sum(e.z IS NOT NULL), sum(e.ruta IS NOT NULL AND e.z IS NULL AND e.v>=?) "
                           "FROM pistas p JOIN energia e ON e.ruta=p.ruta");
        s.con(qint64(Energia::version));
        if (s.paso()) {
            r.medidas = s.entero(0);
            r.fallidas = s.entero(1);
        }
    }
    Sentencia s(u.db(), "SELECT count(*) FROM pistas p LEFT JOIN energia e ON e.ruta=p.ruta WHERE p.karaoke=0 AND "
                       "p.existe=1 AND (e.ruta IS NULL OR e.v<?)");
    s.con(qint64(Energia::version));
    if (s.paso())
        r.pendientes = s.entero(0);
    return r;
}

void BibliotecaVDJ::olvidarEnergia()
{
    if (!m_conEnergia)
        return;
    QMutexLocker e(&m_escritura);
    Uso u(*this);
    if (u)
        u.db().ejecutar("DELETE FROM energia");
}
