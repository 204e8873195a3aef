#include "volumenes.h"
#include "base/programa.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QStorageInfo>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace plataforma {

namespace {

QMutex cerrojo;

std::function<QStringList()>& montajesFalsos()
{
    static std::function<QStringList()> f;
    return f;
}

// The table's fields escape spaces, tabs, newlines and backslashes as three octal digits.
QString desescapar(const QByteArray& campo)
{
    QByteArray r;
    r.reserve(campo.size());
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (campo.at(i) == '\\' && i + 3 < campo.size()) {
            const QByteArray octal = campo.mid(i + 1, 3);
            bool ok = false;
            const int valor = octal.toInt(&ok, 8);
            if (ok && octal.size() == 3) {
                r.append(static_cast<char>(valor));
                i += 3;
                continue;
            }
        }
        r.append(campo.at(i));
    }
    return QString::fromUtf8(r);
}

QStringList delSistema()
{
    QStringList puntos;
    QFile tabla(QStringLiteral("/proc/self/mounts"));
    if (tabla.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lineas = tabla.readAll().split('\n');
        for (const QByteArray& linea : lineas) {
            const QList<QByteArray> campos = linea.split(' ');
            if (campos.size() >= 2)
                puntos << desescapar(campos.at(1));
        }
        return puntos;
    }
    // Systems without that table (the Mac).
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        puntos << v.rootPath();
    return puntos;
}

QString sinBarraFinal(QString s)
{
    while (s.size() > 1 && s.endsWith(u'/'))
        s.chop(1);
    return s;
}

} // namespace

QStringList puntosMontados()
{
    std::function<QStringList()> falsos;
    {
        QMutexLocker l(&cerrojo);
        falsos = montajesFalsos();
    }
    QStringList puntos = falsos ? falsos() : delSistema();
    for (QString& p : puntos)
        p = sinBarraFinal(p);
    return puntos;
}

bool montado(const QString& puntoDeMontaje)
{
    return puntosMontados().contains(sinBarraFinal(QDir::cleanPath(puntoDeMontaje)));
}

std::optional<QString> volumen(const QString& ruta)
{
    return volumen(ruta, puntosMontados());
}

std::optional<QString> volumen(const QString& ruta, const QStringList& montados)
{
    const QString limpia = QDir::cleanPath(ruta);
    if (!limpia.startsWith(u'/'))
        return std::nullopt;
    const QStringList partes = limpia.mid(1).split(u'/', Qt::SkipEmptyParts);
    // The first `nivel` + 1 components, when the path reaches that deep.
    const auto bajo = [&partes](int nivel) -> std::optional<QString> {
        if (partes.size() <= nivel)
            return std::nullopt;
        return u'/' + partes.mid(0, nivel + 1).join(u'/');
    };
    if (partes.isEmpty())
        return std::nullopt;
    const QString primera = partes.first();
    if (primera == QStringLiteral("Volumes") || primera == QStringLiteral("mnt"))
        return bajo(1);
    if (primera == QStringLiteral("run") && partes.size() > 1 && partes.at(1) == QStringLiteral("media"))
        return bajo(3);
    if (primera == QStringLiteral("media")) {
        // Desktops mount under a folder per user; older set-ups straight under /media.
        const auto corto = bajo(1);
        if (corto && montados.contains(*corto))
            return corto;
        if (const auto largo = bajo(2))
            return largo;
        return corto;
    }
    return std::nullopt;
}

bool volumenPresente(const QString& ruta, const QStringList& montados)
{
    const auto v = volumen(ruta, montados);
    return !v || montados.contains(*v);
}

bool volumenPresente(const QString& ruta)
{
    const QString limpia = QDir::cleanPath(ruta);
    // Most downloads live on the system's disks: no need to read the table for them.
    if (!volumen(limpia, {}))
        return true;
    return volumenPresente(limpia, puntosMontados());
}

QStringList volumenesExtraibles(const QStringList& montados)
{
    QStringList r;
    for (const QString& p : montados) {
        if (volumen(p, montados) == p)
            r << p;
    }
    r.sort();
    r.removeDuplicates();
    return r;
}

QStringList volumenesExtraibles()
{
    return volumenesExtraibles(puntosMontados());
}

VigiaMontajes& VigiaMontajes::shared()
{
    return Programa::de<VigiaMontajes>();
}

VigiaMontajes::VigiaMontajes(QObject* parent) : QObject(parent), m_volumenes(volumenesExtraibles())
{
    // poll() on the table reports a change as an exceptional condition.
    m_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0) {
        m_aviso = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
        connect(m_aviso, &QSocketNotifier::activated, this, [this] {
            // The mark stays until the table is read again from its start.
            char b[4096];
            ::lseek(m_fd, 0, SEEK_SET);
            while (::read(m_fd, b, sizeof b) > 0) {
            }
            revisar();
        });
    } else {
        // Without the kernel's mark, a look every few seconds.
        auto* reloj = new QTimer(this);
        connect(reloj, &QTimer::timeout, this, &VigiaMontajes::revisar);
        reloj->start(3000);
    }
}

VigiaMontajes::~VigiaMontajes()
{
    // The notifier goes before the descriptor it watches.
    delete m_aviso;
    if (m_fd >= 0)
        ::close(m_fd);
}

void VigiaMontajes::revisar()
{
    const QStringList ahora = volumenesExtraibles();
    const QStringList antes = std::exchange(m_volumenes, ahora);
    for (const QString& v : antes) {
        if (!ahora.contains(v))
            Q_EMIT desmontado(v);
    }
    for (const QString& v : ahora) {
        if (!antes.contains(v))
            Q_EMIT montado(v);
    }
}

void fijarMontajes(std::function<QStringList()> montajes)
{
    QMutexLocker l(&cerrojo);
    montajesFalsos() = std::move(montajes);
}

} // namespace plataforma
