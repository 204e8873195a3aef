/*
 * Runs single statements on its own SQLite handle, open as long as the object lives, and returns
 * the first column of the first row.
 */
#pragma once

#include <QString>

#include <sqlite3.h>

// A second, plain connection to look at (or lock) the file from outside the store.
struct Mirada
{
    sqlite3* db = nullptr;
    explicit Mirada(const QString& archivo) { sqlite3_open(archivo.toUtf8().constData(), &db); }
    ~Mirada() { sqlite3_close(db); }
    qint64 valor(const char* sql) const
    {
        // A statement that does not prepare or gives no row leaves -1, so a missing table is told
        // apart from a count of 0.
        sqlite3_stmt* s = nullptr;
        qint64 v = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            v = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return v;
    }
    bool ejecutar(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    QString texto(const char* sql) const
    {
        sqlite3_stmt* s = nullptr;
        QString v;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return v;
    }
};
