#include "base/sql.h"

#include <sqlite3.h>

std::unique_ptr<BaseSQL> BaseSQL::abrir(const QString& archivo, int* codigo)
{
    sqlite3* db = nullptr;
    const int r = sqlite3_open_v2(archivo.toUtf8().constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (codigo)
        *codigo = r;
    if (r != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 0);
    return std::unique_ptr<BaseSQL>(new BaseSQL(db));
}

BaseSQL::~BaseSQL()
{
    sqlite3_close_v2(m_db);
}

bool BaseSQL::ejecutar(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BaseSQL::fijarEspera(int ms)
{
    sqlite3_busy_timeout(m_db, ms);
}

QString BaseSQL::error() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

int BaseSQL::codigo() const
{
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
    if (m_st) {
        const QByteArray b = v.toUtf8();
        if (sqlite3_bind_text(m_st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT) != SQLITE_OK)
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

Transaccion::Transaccion(BaseSQL& base) : m_base(base)
{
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
