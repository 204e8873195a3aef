#include "entorno.h"

#include "base/programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstdlib>

namespace prueba {

void prepararProceso()
{
    // Lives for the whole process: the settings store caches its location at first use.
    static QTemporaryDir raiz;
    const QByteArray base = raiz.path().toUtf8();
    QDir().mkpath(raiz.filePath(QStringLiteral("home")));
    qputenv("HOME", base + "/home");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("XDG_DATA_HOME", base + "/data");
    // Temporary folders too, so what a test finds left in them is its own, not another suite's
    // running beside it on the machine.
    QDir().mkpath(raiz.filePath(QStringLiteral("tmp")));
    qputenv("TMPDIR", base + "/tmp");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // The program's own texts are Spanish: tests read them as a member on a Spanish system would,
    // whatever this machine's language.
    qputenv("LANGUAGE", "es");
    // Tests talk to fakes on 127.0.0.1 only; a proxy from the machine must not come between.
    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("HTTPS_PROXY");
    qunsetenv("all_proxy");
    // As the program does when it ends: work a test left parked (a run's time limit, a note's
    // timer) is called off while the application still exists, so its frames end.
    qAddPostRoutine([] { Programa::terminarPendientes(); });
}

bool ponerPantallas(const QByteArray& pantallas)
{
    // Read by the platform when the application starts: it lives as long as the process.
    static QTemporaryDir carpeta;
    const QString config = carpeta.filePath(QStringLiteral("pantallas.json"));
    QFile archivo(config);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(pantallas) != pantallas.size())
        return false;
    archivo.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    return true;
}

} // namespace prueba

HogarTemporal::HogarTemporal() : m_homeAnterior(qgetenv("HOME"))
{
    qputenv("HOME", m_dir.path().toUtf8());
    QSettings().clear();
}

HogarTemporal::~HogarTemporal()
{
    QSettings().clear();
    qputenv("HOME", m_homeAnterior);
}
