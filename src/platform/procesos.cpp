/*
 * Finds out which followed applications run by matching the names of the processes in the `/proc`
 * table, and signals the changes. vigilar() adds an application, looks once on the spot and starts
 * the timer; each tick runs mirar(), which searches on a background thread and posts the result to
 * the application object's thread, where aplicar() compares it with the previous set and emits.
 * The static searches keep no state and can run on any table folder. simular() stops the timer,
 * and from then on the state comes from its calls alone.
 */
#include "procesos.h"
#include "base/enfondo.h"
#include "base/programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>

namespace plataforma {

namespace {

constexpr auto kIntervalo = std::chrono::seconds(2);

// VirtualDJ has no Linux build; it runs under Wine, whose processes carry the Windows program's name
// ("VirtualDJ.exe"). A native build would be "virtualdj".
const QRegularExpression& nombresVirtualDJ()
{
    static const QRegularExpression r(QStringLiteral("^virtualdj[a-z0-9_]*(\\.exe)?$"),
                                      QRegularExpression::CaseInsensitiveOption);
    return r;
}

// Reads at most `tope` bytes. A process may end between the listing and this read; its file then
// fails to open and counts as empty.
QByteArray leerPoco(const QString& ruta, qint64 tope)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(tope);
}

// The file name of a program path, Unix or Windows style.
QString archivoDe(const QString& ruta)
{
    // Without a separator both searches give -1, so mid(0) keeps the whole name.
    // `C:\DJ\virtualdj.exe` gives `virtualdj.exe`.
    const qsizetype barra = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return ruta.mid(barra + 1);
}

// A process's short name (at most 15 characters) and the program of its command line, from its
// folder in the process table.
std::pair<QString, QString> nombresDe(const QString& carpeta)
{
    const QString corto = QString::fromUtf8(leerPoco(carpeta + QStringLiteral("/comm"), 64)).trimmed();
    const QByteArray linea = leerPoco(carpeta + QStringLiteral("/cmdline"), 4096);
    // The command line separates its arguments with zero bytes, so the text before the first one
    // is the program.
    return {corto, archivoDe(QString::fromUtf8(linea.left(linea.indexOf('\0'))))};
}

// Both names are tried because the short one may be cut: `virtualdj_pro.exe` is listed as
// `virtualdj_pro.e`, which does not match, while the command line still has the full name.
bool nombresSonDe(const QString& app, const std::pair<QString, QString>& nombres)
{
    return Procesos::esDe(app, nombres.first) || (!nombres.second.isEmpty() && Procesos::esDe(app, nombres.second));
}

} // namespace

Procesos& Procesos::shared()
{
    return Programa::de<Procesos>();
}

Procesos::Procesos(QObject* parent) : QObject(parent)
{
    m_reloj.setInterval(kIntervalo);
    connect(&m_reloj, &QTimer::timeout, this, &Procesos::mirar);
}

Procesos::~Procesos() = default;

bool Procesos::esDe(const QString& app, const QString& nombre)
{
    if (app == QStringLiteral("com.atomixproductions.virtualdj"))
        return nombresVirtualDJ().match(nombre.trimmed()).hasMatch();
    return false;
}

QSet<QString> Procesos::buscar(const QStringList& apps, const QString& raizProc)
{
    QSet<QString> hay;
    if (apps.isEmpty())
        return hay;
    const QStringList pids = QDir(raizProc).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        // Process folders are named by number; the table's other folders, such as `sys`, are
        // passed over.
        if (pid.isEmpty() || !pid.front().isDigit())
            continue;
        const auto nombres = nombresDe(raizProc + u'/' + pid);
        for (const QString& app : apps) {
            if (nombresSonDe(app, nombres))
                hay.insert(app);
        }
        // Stops early once everything is found. With a repeated identifier in `apps` the set stays
        // smaller than the list, and the scan just runs to the end.
        if (hay.size() == apps.size())
            break;
    }
    return hay;
}

std::optional<qint64> Procesos::buscarPid(const QString& app, const QString& raizProc)
{
    std::optional<qint64> menor;
    const QStringList pids = QDir(raizProc).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& texto : pids) {
        bool ok = false;
        const qint64 pid = texto.toLongLong(&ok);
        // The listing is sorted as text, so 1200 comes before 900 and the first match need not be
        // the lowest. A number above the best one so far is dropped before its files are read.
        if (!ok || pid <= 0 || (menor && pid >= *menor))
            continue;
        if (nombresSonDe(app, nombresDe(raizProc + u'/' + texto)))
            menor = pid;
    }
    return menor;
}

bool Procesos::procesoEsDe(const QString& app, qint64 pid, const QString& raizProc)
{
    // A process that has ended leaves both names empty, which match no application.
    return pid > 0 && nombresSonDe(app, nombresDe(raizProc + u'/' + QString::number(pid)));
}

bool Procesos::corre(const QString& app) const
{
    return m_corriendo.contains(app);
}

std::optional<qint64> Procesos::pid(const QString& app) const
{
    if (m_simulado) {
        const qint64 pid = m_corriendo.contains(app) ? m_pidsSimulados.value(app) : 0;
        return pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
    }
    return buscarPid(app, m_tabla);
}

void Procesos::vigilar(const QString& app)
{
    if (!m_apps.contains(app)) {
        m_apps << app;
        // An application that already runs is recorded without abierta(), so the caller asks
        // corre() after this for the starting state.
        if (!m_simulado && !buscar({app}, m_tabla).isEmpty())
            m_corriendo.insert(app);
    }
    if (!m_simulado && !m_reloj.isActive())
        m_reloj.start();
}

void Procesos::fijarIntervalo(std::chrono::milliseconds intervalo)
{
    m_reloj.setInterval(intervalo);
}

void Procesos::fijarTabla(const QString& raizProc)
{
    m_tabla = raizProc;
}

void Procesos::simular(const QString& app, bool corre, qint64 pid)
{
    m_simulado = true;
    m_pidsSimulados.insert(app, corre ? pid : 0);
    m_reloj.stop();
    if (corre) {
        m_corriendo.insert(app);
        Q_EMIT abierta(app);
    } else {
        m_corriendo.remove(app);
        Q_EMIT cerrada(app);
    }
}

void Procesos::mirar()
{
    // A tick that comes while a look is still under way is dropped, so two looks never overlap.
    if (m_mirando || m_simulado || m_apps.isEmpty())
        return;
    m_mirando = true;
    QPointer<Procesos> yo(this);
    const QStringList apps = m_apps;
    // The task gets copies of the list and the path, so the background thread touches no member.
    enFondo().start([yo, apps, tabla = m_tabla] {
        const QSet<QString> hay = buscar(apps, tabla);
        if (auto* app = QCoreApplication::instance()) {
            // Posted to the application object because this one may be gone by now; `yo` is
            // checked only once the call runs there.
            QMetaObject::invokeMethod(
                app,
                [yo, hay] {
                    if (!yo)
                        return;
                    yo->m_mirando = false;
                    // simular() may have been called during the look, whose result must not
                    // overwrite the simulated state.
                    if (!yo->m_simulado)
                        yo->aplicar(hay);
                },
                Qt::QueuedConnection);
        }
    });
}

void Procesos::aplicar(const QSet<QString>& corriendo)
{
    // The new set is in place before any signal leaves, so a slot that asks corre() gets the new
    // answer.
    const QSet<QString> antes = std::exchange(m_corriendo, corriendo);
    for (const QString& app : m_apps) {
        const bool ahora = corriendo.contains(app);
        if (ahora == antes.contains(app))
            continue;
        if (ahora)
            Q_EMIT abierta(app);
        else
            Q_EMIT cerrada(app);
    }
}

} // namespace plataforma
