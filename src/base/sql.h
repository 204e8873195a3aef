#pragma once

#include <QByteArray>
#include <QString>

#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;
struct EstadoConexiones;

// The one way the program talks to SQLite: a connection, a prepared statement that finalises itself,
// and a transaction that rolls back unless it was committed. Values always travel as bound
// parameters; the SQL texts are fixed pieces of the program.
class BaseSQL
{
public:
    // Opens (creating) the file read-write in serialised mode, or without SQLite's own locking when
    // the connection will only ever be used by one thread at a time (`unHilo`). Nothing when SQLite
    // cannot open it; `codigo` then holds SQLite's result code.
    static std::unique_ptr<BaseSQL> abrir(const QString& archivo, int* codigo = nullptr, bool unHilo = false);
    ~BaseSQL();
    BaseSQL(const BaseSQL&) = delete;
    BaseSQL& operator=(const BaseSQL&) = delete;

    // Runs a batch of statements without results; false (and the error in error()) on the first
    // that fails.
    bool ejecutar(const char* sql);
    // The first column of the first row of a statement without parameters (PRAGMA answers).
    std::optional<QString> valor(const char* sql);
    // How long a statement waits for another connection's write lock before it gives up.
    void fijarEspera(int ms);
    // Replaces this connection's whole main database with the one of `origen`, in one write
    // transaction: readers on other connections go on seeing the old content until it commits.
    bool copiarDe(BaseSQL& origen);

    QString error() const;
    // SQLite's primary result code of the last failure on this connection.
    int codigo() const;
    qint64 ultimoId() const;
    int cambios() const;
    sqlite3* db() const { return m_db; }

private:
    explicit BaseSQL(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
};

// A value bound to a parameter.
using ValorSQL = std::variant<QString, double, qint64>;

class Sentencia
{
public:
    Sentencia(BaseSQL& base, const QByteArray& sql);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // Whether the text was prepared; a statement that was not answers every step with no row.
    bool ok() const { return m_st != nullptr; }
    // Whether any step failed (beyond "no more rows").
    bool fallo() const { return m_fallo || !m_st; }

    // Parameters are numbered from 1.
    Sentencia& enlazar(int i, const QString& v);
    Sentencia& enlazar(int i, const std::optional<QString>& v);
    Sentencia& enlazar(int i, double v);
    Sentencia& enlazar(int i, qint64 v);
    Sentencia& enlazar(int i, int v) { return enlazar(i, static_cast<qint64>(v)); }
    Sentencia& enlazar(int i, bool v) { return enlazar(i, static_cast<qint64>(v ? 1 : 0)); }
    Sentencia& enlazarNulo(int i);
    Sentencia& enlazar(int i, const ValorSQL& v);
    // Binds the values to parameters desde, desde + 1, … in order.
    Sentencia& enlazarTodos(const QList<ValorSQL>& valores, int desde = 1);
    // Binds the values to parameters 1, 2, … in order.
    template <typename... A>
    Sentencia& con(const A&... valores)
    {
        int i = 0;
        (enlazar(++i, valores), ...);
        return *this;
    }

    // True while a row is there to read; false at the end or on a failure (see fallo()).
    bool paso();
    // Steps to the end; true when the statement completed.
    bool ejecutar();
    // Ready to step again with new parameters.
    void reiniciar();

    bool nulo(int col) const;
    QString texto(int col) const;
    double real(int col) const;
    qint64 entero(int col) const;

private:
    BaseSQL& m_base;
    sqlite3_stmt* m_st = nullptr;
    bool m_fallo = false;
    // Each text parameter's bytes, kept until it is bound again so SQLite need not copy them.
    QList<QByteArray> m_textos;
};

// One connection per thread to one file, so that no two threads ever share a connection and, in WAL
// mode, a writer never holds up a reader. A thread opens its own on first use and keeps it until the
// thread ends or every connection is closed (the file was replaced); a closed one is opened again on
// next use.
class ConexionesSQL
{
public:
    // `preparar` sets up each new connection (waits, pragmas); a connection it refuses is dropped.
    ConexionesSQL(QString archivo, std::function<bool(BaseSQL&)> preparar);
    ~ConexionesSQL();
    ConexionesSQL(const ConexionesSQL&) = delete;
    ConexionesSQL& operator=(const ConexionesSQL&) = delete;

    // This thread's connection; nothing when the file cannot be opened now.
    BaseSQL* actual();
    // Closes every thread's connection. The caller makes sure no thread is using its own meanwhile.
    void cerrarTodas();
    // How many threads hold a connection now.
    int abiertas() const;

private:
    QString m_archivo;
    std::function<bool(BaseSQL&)> m_preparar;
    std::shared_ptr<EstadoConexiones> m_estado;
};

// "BEGIN IMMEDIATE" on creation; "ROLLBACK" on destruction unless confirmar() committed.
class Transaccion
{
public:
    explicit Transaccion(BaseSQL& base);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    bool ok() const { return m_abierta; }
    // "COMMIT"; true only when the changes are in the file.
    bool confirmar();

private:
    BaseSQL& m_base;
    bool m_abierta = false;
};
