/*
 * Prepares an engine folder whose tool is a script, and talks with that script through files
 * alone. Answers go out in respuestas.json, written whole from the table in memory, and the calls
 * come back from llamadas.jsonl, read afresh at each question.
 */
#include "motor_falso.h"

#include "base/rutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

MotorFalso::MotorFalso(bool conInterprete) : m_carpeta(rutas::motor())
{
    QDir().mkpath(m_carpeta);
    const QString destino = m_carpeta + QStringLiteral("/ytp");
    // QFile::copy refuses to overwrite, so a script left from before has to go first.
    QFile::remove(destino);
    QFile::copy(QStringLiteral(VRLN_MOTOR_FALSO), destino);
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (conInterprete) {
        QString python = QStringLiteral("/usr/bin/python3");
        if (!QFileInfo(python).isExecutable())
            python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        for (const char* carpeta : {"python", "python-x86_64"}) {
            const QString bin = m_carpeta + u'/' + QLatin1String(carpeta) + QStringLiteral("/bin");
            QDir().mkpath(bin);
            QFile::link(python, bin + QStringLiteral("/python3.12"));
        }
    }
    // Written even with no answers set, so that a table left in the folder doesn't outlive its
    // test.
    guardar();
}

void MotorFalso::responder(const QString& comando, const QJsonObject& respuesta)
{
    m_respuestas.insert(comando, respuesta);
    guardar();
}

void MotorFalso::guardar() const
{
    QFile f(m_carpeta + QStringLiteral("/respuestas.json"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QJsonDocument(m_respuestas).toJson());
}

QList<QStringList> MotorFalso::llamadas() const
{
    return prueba::llamadasDe(m_carpeta + QStringLiteral("/llamadas.jsonl"));
}

QList<QStringList> prueba::llamadasDe(const QString& archivo)
{
    QList<QStringList> llamadas;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return llamadas;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        // Splitting after a final line break leaves an empty last piece, which would otherwise
        // count as a call without arguments.
        if (linea.isEmpty())
            continue;
        QStringList argumentos;
        // A value that isn't a string becomes an empty one, so the arguments after it keep their
        // positions.
        for (const QJsonValue& v : QJsonDocument::fromJson(linea).array())
            argumentos.append(v.toString());
        llamadas.append(argumentos);
    }
    return llamadas;
}
