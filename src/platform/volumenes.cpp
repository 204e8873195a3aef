/*
 * Decides which removable volume a path belongs to and whether that volume is mounted, from the
 * shape of the path and a list of mount points. The overloads without a list take the points from
 * Montajes::actual(), strip their trailing slashes so that plain string comparison works, and
 * apply that table's own volume rule. VigiaMontajes keeps the last set of removable volumes and,
 * when woken by the kernel or a timer, compares it with a new one and emits the differences.
 */
#include "volumenes.h"
#include "base/programa.h"

#include "montajes.h"

#include <QDir>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace plataforma {

namespace {

// "/media/usb/" becomes "/media/usb", while "/" alone is kept, as an empty string would no longer
// name the root.
QString sinBarraFinal(QString s)
{
    while (s.size() > 1 && s.endsWith(u'/'))
        s.chop(1);
    return s;
}

QStringList sinBarrasFinales(QStringList puntos)
{
    for (QString& p : puntos)
        p = sinBarraFinal(p);
    return puntos;
}

// The mount points that are the root of their own removable volume, by the rule `volumenDe`.
template <typename Regla>
QStringList extraibles(const QStringList& montados, Regla volumenDe)
{
    // A point is kept only when the rule gives back the point itself: "/mnt/usb" stays, but
    // "/mnt/usb/sub" belongs to "/mnt/usb" and drops out. Something mounted twice on one point is
    // listed once.
    QStringList r;
    for (const QString& p : montados) {
        if (volumenDe(p, montados) == p)
            r << p;
    }
    r.sort();
    r.removeDuplicates();
    return r;
}

} // namespace

QStringList puntosMontados()
{
    return sinBarrasFinales(Montajes::actual()->puntos());
}

bool montado(const QString& puntoDeMontaje)
{
    return puntosMontados().contains(sinBarraFinal(QDir::cleanPath(puntoDeMontaje)));
}

std::optional<QString> volumen(const QString& ruta)
{
    // One table serves both the points and the rule, so the two agree even if another is installed
    // meanwhile.
    const auto tabla = Montajes::actual();
    return tabla->volumen(ruta, sinBarrasFinales(tabla->puntos()));
}

std::optional<QString> volumen(const QString& ruta, const QStringList& montados)
{
    const QString limpia = QDir::cleanPath(ruta);
    if (!limpia.startsWith(u'/'))
        return std::nullopt;
    const QStringList partes = limpia.mid(1).split(u'/', Qt::SkipEmptyParts);
    // The first `nivel` + 1 components, when the path reaches that deep.
    const auto bajo = [&partes](int nivel) -> std::optional<QString> {
        // `nivel` counts from 0, so bajo(3) needs four components: "/run/media/u/USB/a.mp3" gives
        // "/run/media/u/USB", and "/run/media/u" gives nothing.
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
        // The path alone cannot tell the two layouts apart. "/media/USB/a/b.mp3" gives
        // "/media/USB" if that is mounted; otherwise the first folder is taken for a user's and
        // the answer is "/media/USB/a". The short form is also the answer for a path of just two
        // components.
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
    const auto tabla = Montajes::actual();
    // Most downloads live on the system's disks: no need to read the table for them.
    if (!tabla->volumen(limpia, {}))
        return true;
    // Asked again with the real points, since the choice between volume roots may depend on them.
    const QStringList montados = sinBarrasFinales(tabla->puntos());
    const auto v = tabla->volumen(limpia, montados);
    return !v || montados.contains(*v);
}

std::optional<QString> montajeDe(const QString& ruta, const QStringList& montados)
{
    const QString limpia = QDir::cleanPath(ruta);
    std::optional<QString> mejor;
    for (const QString& punto : montados) {
        const QString p = sinBarraFinal(QDir::cleanPath(punto));
        // The root is skipped because it holds every path, and a point no longer than the best so
        // far cannot replace it, so the order of the list does not matter.
        if (p == QStringLiteral("/") || (mejor && mejor->size() >= p.size()))
            continue;
        // The added slash keeps "/mnt/ab/x" from counting as under "/mnt/a".
        if (limpia == p || limpia.startsWith(p + u'/'))
            mejor = p;
    }
    return mejor;
}

std::optional<QString> montajeDe(const QString& ruta)
{
    return montajeDe(ruta, puntosMontados());
}

QStringList volumenesExtraibles(const QStringList& montados)
{
    return extraibles(montados, [](const QString& p, const QStringList& m) { return volumen(p, m); });
}

QStringList volumenesExtraibles()
{
    const auto tabla = Montajes::actual();
    return extraibles(sinBarrasFinales(tabla->puntos()),
                      [&tabla](const QString& p, const QStringList& m) { return tabla->volumen(p, m); });
}

VigiaMontajes& VigiaMontajes::shared()
{
    return Programa::de<VigiaMontajes>();
}

// Volumes already mounted fill m_volumenes here without a signal; only later changes are reported,
// so a user of the class reads volumenes() for the start.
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
    // The new list is stored before any signal goes out, so a slot that calls volumenes() sees the
    // present state. Unmounts are reported before mounts; a volume that left and came back between
    // two looks is not reported.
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

} // namespace plataforma
