#include "ytdlp_falso.h"

#include "base/rutas.h"
#include "motor_falso.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

YtdlpFalso::YtdlpFalso() : m_carpeta(rutas::motor() + QStringLiteral("/bin"))
{
    QDir().mkpath(m_carpeta);
    const QString destino = m_carpeta + QStringLiteral("/yt-dlp");
    // QFile::copy refuses to overwrite, so an earlier executable has to go first.
    QFile::remove(destino);
    QFile::copy(QStringLiteral(VRLN_YTDLP_FALSO), destino);
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    guardar();
}

void YtdlpFalso::responder(const QString& busqueda, const QString& salida)
{
    m_respuestas.insert(busqueda, salida);
    guardar();
}

void YtdlpFalso::responder(const QString& busqueda, const QJsonArray& entradas)
{
    const QJsonObject salida{{QStringLiteral("entries"), entradas}};
    responder(busqueda, QString::fromUtf8(QJsonDocument(salida).toJson(QJsonDocument::Compact)));
}

// Stored as an object with both outputs, where the two-argument form stores a bare string;
// registering the same key again replaces its answer.
void YtdlpFalso::responder(const QString& direccion, const QString& salida, const QString& error)
{
    m_respuestas.insert(direccion, QJsonObject{{QStringLiteral("salida"), salida}, {QStringLiteral("error"), error}});
    guardar();
}

void YtdlpFalso::colgar(const QString& direccion)
{
    m_respuestas.insert(direccion, QJsonObject{{QStringLiteral("colgar"), true},
                                               {QStringLiteral("pid"), QString(m_carpeta + QStringLiteral("/colgado.pid"))}});
    guardar();
}

std::optional<qint64> YtdlpFalso::pidColgado() const
{
    // Gives nothing while the file is absent or does not hold a whole number, so a test can poll
    // until the process has started.
    QFile f(m_carpeta + QStringLiteral("/colgado.pid"));
    bool ok = false;
    const qint64 pid = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(pid) : std::nullopt;
}

void YtdlpFalso::guardar() const
{
    QFile f(m_carpeta + QStringLiteral("/ytdlp-respuestas.json"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QJsonDocument(m_respuestas).toJson());
}

QList<QStringList> YtdlpFalso::llamadas() const
{
    return prueba::llamadasDe(m_carpeta + QStringLiteral("/ytdlp-llamadas.jsonl"));
}
