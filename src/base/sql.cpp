/*
 * Wraps SQLite so that destructors release the handles and failures come back as return values. A
 * Sentencia is prepared on construction, bound, then stepped row by row; a failed prepare or bind
 * makes its steps answer false, so calls can be chained and checked once at the end. ConexionesSQL
 * keeps a map from thread id to connection in a shared state, and a thread-local object holds weak
 * references to those states, so a connection closes when its thread or its ConexionesSQL ends,
 * whichever comes first.
 */
#include "base/sql.h"

#include <QMutex>
#include <QMutexLocker>

#include <sqlite3.h>

#include <algorithm>
#include <thread>
#include <unordered_map>
#include <vector>

std::unique_ptr<BaseSQL> BaseSQL::abrir(const QString& archivo, int* codigo, bool unHilo)
{
    sqlite3* db = nullptr;
    const int r = sqlite3_open_v2(archivo.toUtf8().constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                      | (unHilo ? SQLITE_OPEN_NOMUTEX : SQLITE_OPEN_FULLMUTEX),
                                  nullptr);
    if (codigo)
        *codigo = r;
    if (r != SQLITE_OK) {
        // A failed open can still hand back a handle, which has to be closed; closing a null one
        // does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 0);
    return std::unique_ptr<BaseSQL>(new BaseSQL(db));
}

BaseSQL::~BaseSQL()
{
    // With close_v2, a statement still alive delays the real close until it is finalised, instead
    // of making the close fail.
    sqlite3_close_v2(m_db);
}

bool BaseSQL::ejecutar(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<QString> BaseSQL::valor(const char* sql)
{
    Sentencia s(*this, QByteArray(sql));
    if (!s.paso())
        return std::nullopt;
    // A NULL column gives a null QString inside the optional; nullopt means there was no row or
    // the statement failed.
    return s.texto(0);
}

void BaseSQL::fijarEspera(int ms)
{
    sqlite3_busy_timeout(m_db, ms);
}

bool BaseSQL::copiarDe(BaseSQL& origen)
{
    sqlite3_backup* copia = sqlite3_backup_init(m_db, "main", origen.m_db, "main");
    if (!copia)
        return false;
    // -1 copies all the pages in a single step.
    const int r = sqlite3_backup_step(copia, -1);
    // The finish call must run even after a failed step, to release the copy. It can report OK
    // when the step met a busy or locked database, so r is checked as well.
    return sqlite3_backup_finish(copia) == SQLITE_OK && r == SQLITE_DONE;
}

QString BaseSQL::error() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

int BaseSQL::codigo() const
{
    // The low byte is the primary code: an extended 2067 (unique constraint) becomes 19
    // (constraint).
    return sqlite3_errcode(m_db) & 0xff;
}

qint64 BaseSQL::ultimoId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int BaseSQL::cambios() const
{
    return sqlite3_changes(m_db);
}

Sentencia::Sentencia(BaseSQL& base, const QByteArray& sql) : m_base(base)
{
    if (sqlite3_prepare_v2(base.db(), sql.constData(), static_cast<int>(sql.size()), &m_st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_st);
        m_st = nullptr;
    }
}

Sentencia::~Sentencia()
{
    sqlite3_finalize(m_st);
}

Sentencia& Sentencia::enlazar(int i, const QString& v)
{
    // Parameter i uses slot i - 1, so an index below 1 would reach outside the list.
    if (m_st && i < 1) {
        m_fallo = true;
    } else if (m_st) {
        if (m_textos.size() < i)
            m_textos.resize(i);
        QByteArray& b = m_textos[i - 1];
        b = v.toUtf8();
        // SQLITE_STATIC means SQLite keeps only the pointer, so the bytes must live in m_textos
        // and not in a local. Growing the list moves the QByteArray objects but not their heap
        // data, so earlier bindings stay valid.
        if (sqlite3_bind_text(m_st, i, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC) != SQLITE_OK)
            m_fallo = true;
    }
    return *this;
}

Sentencia& Sentencia::enlazar(int i, const std::optional<QString>& v)
{
    return v ? enlazar(i, *v) : enlazarNulo(i);
}

Sentencia& Sentencia::enlazar(int i, double v)
{
    if (m_st && sqlite3_bind_double(m_st, i, v) != SQLITE_OK)
        m_fallo = true;
    return *this;
}

Sentencia& Sentencia::enlazar(int i, qint64 v)
{
    if (m_st && sqlite3_bind_int64(m_st, i, v) != SQLITE_OK)
        m_fallo = true;
    return *this;
}

Sentencia& Sentencia::enlazar(int i, const ValorSQL& v)
{
    // The type held by the variant picks the overload, so text still goes through m_textos.
    std::visit([this, i](const auto& x) { enlazar(i, x); }, v);
    return *this;
}

Sentencia& Sentencia::enlazarTodos(const QList<ValorSQL>& valores, int desde)
{
    for (const ValorSQL& v : valores)
        enlazar(desde++, v);
    return *this;
}

Sentencia& Sentencia::enlazarNulo(int i)
{
    if (m_st && sqlite3_bind_null(m_st, i) != SQLITE_OK)
        m_fallo = true;
    return *this;
}

bool Sentencia::paso()
{
    // After a failed bind the statement is never run, so it cannot write a row with a parameter
    // missing.
    if (!m_st || m_fallo)
        return false;
    const int r = sqlite3_step(m_st);
    if (r == SQLITE_ROW)
        return true;
    if (r != SQLITE_DONE)
        m_fallo = true;
    return false;
}

bool Sentencia::ejecutar()
{
    while (paso()) {
    }
    return !fallo();
}

void Sentencia::reiniciar()
{
    // A reset keeps the bindings: a parameter not bound again keeps its last value. Its result is
    // ignored because it only repeats the failure of the last step.
    if (m_st)
        sqlite3_reset(m_st);
    m_fallo = false;
}

bool Sentencia::nulo(int col) const
{
    return !m_st || sqlite3_column_type(m_st, col) == SQLITE_NULL;
}

QString Sentencia::texto(int col) const
{
    if (!m_st)
        return {};
    // The text is asked for before its length, since the call may convert the value and
    // sqlite3_column_bytes then measures the converted form.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, col));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(m_st, col)) : QString();
}

double Sentencia::real(int col) const
{
    return m_st ? sqlite3_column_double(m_st, col) : 0.0;
}

qint64 Sentencia::entero(int col) const
{
    return m_st ? sqlite3_column_int64(m_st, col) : 0;
}

// --- One connection per thread --------------------------------------------------------------------

struct EstadoConexiones
{
    // Guards the map, not the connections in it, which are used without the lock.
    QMutex cerrojo;
    std::unordered_map<std::thread::id, std::unique_ptr<BaseSQL>> porHilo;
};

namespace {

// The connections a thread opened, closed when the thread ends (pool threads end when they have
// been idle for a while).
struct SalidaDelHilo
{
    std::vector<std::weak_ptr<EstadoConexiones>> estados;

    void recordar(const std::shared_ptr<EstadoConexiones>& e)
    {
        std::erase_if(estados, [](const std::weak_ptr<EstadoConexiones>& w) { return w.expired(); });
        const bool ya = std::any_of(estados.begin(), estados.end(), [&e](const std::weak_ptr<EstadoConexiones>& w) {
            // Neither ordered before the other means both share one control block, so the same
            // state is recognised without locking the weak pointer.
            return !w.owner_before(e) && !e.owner_before(w);
        });
        if (!ya)
            estados.push_back(e);
    }

    ~SalidaDelHilo()
    {
        const std::thread::id yo = std::this_thread::get_id();
        for (const auto& w : estados) {
            const auto e = w.lock();
            if (!e)
                continue;
            // Declared outside the locked block so that the connection closes after the mutex is
            // released, and after e so that it closes while the state is still held.
            std::unique_ptr<BaseSQL> mia;
            {
                QMutexLocker l(&e->cerrojo);
                if (const auto it = e->porHilo.find(yo); it != e->porHilo.end()) {
                    mia = std::move(it->second);
                    e->porHilo.erase(it);
                }
            }
        }
    }
};

thread_local SalidaDelHilo salidaDelHilo;

} // namespace

ConexionesSQL::ConexionesSQL(QString archivo, std::function<bool(BaseSQL&)> preparar)
    : m_archivo(std::move(archivo)), m_preparar(std::move(preparar)), m_estado(std::make_shared<EstadoConexiones>())
{
}

ConexionesSQL::~ConexionesSQL()
{
    cerrarTodas();
}

BaseSQL* ConexionesSQL::actual()
{
    const std::thread::id yo = std::this_thread::get_id();
    {
        QMutexLocker l(&m_estado->cerrojo);
        if (const auto it = m_estado->porHilo.find(yo); it != m_estado->porHilo.end())
            return it->second.get();
    }
    // Only this thread ever opens or uses its entry, so it can be opened outside the lock.
    auto nueva = BaseSQL::abrir(m_archivo, nullptr, true);
    // A refused connection is destroyed here and nothing is stored, so the next call on this
    // thread tries again.
    if (!nueva || (m_preparar && !m_preparar(*nueva)))
        return nullptr;
    BaseSQL* r = nueva.get();
    {
        QMutexLocker l(&m_estado->cerrojo);
        m_estado->porHilo[yo] = std::move(nueva);
    }
    // Without this the entry would outlive its thread, and a later thread given the same id would
    // find it.
    salidaDelHilo.recordar(m_estado);
    return r;
}

void ConexionesSQL::cerrarTodas()
{
    // The swap empties the map under the lock; the connections close when this local is destroyed,
    // with the lock already released.
    std::unordered_map<std::thread::id, std::unique_ptr<BaseSQL>> cerradas;
    {
        QMutexLocker l(&m_estado->cerrojo);
        cerradas.swap(m_estado->porHilo);
    }
}

int ConexionesSQL::abiertas() const
{
    QMutexLocker l(&m_estado->cerrojo);
    return static_cast<int>(m_estado->porHilo.size());
}

// --- Transactions ----------------------------------------------------------------------------------

Transaccion::Transaccion(BaseSQL& base) : m_base(base)
{
    // IMMEDIATE takes the write lock now, so a busy database shows up here rather than at the
    // first write. Inside an open transaction BEGIN fails and m_abierta stays false, so the
    // destructor does not roll back the outer one.
    m_abierta = base.ejecutar("BEGIN IMMEDIATE");
}

Transaccion::~Transaccion()
{
    if (m_abierta)
        m_base.ejecutar("ROLLBACK");
}

bool Transaccion::confirmar()
{
    if (!m_abierta)
        return false;
    if (!m_base.ejecutar("COMMIT"))
        return false; // still open: the destructor rolls it back
    m_abierta = false;
    return true;
}
