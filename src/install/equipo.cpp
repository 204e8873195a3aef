/*
 * Gathers the system, machine and version texts that reports carry, and cuts long texts at either
 * end by walking over UTF-16 units and counting a surrogate pair as one character.
 */
#include "equipo.h"

#include "app/informacion.h"
#include "catalogue/motor.h"
#include "platform/escritorio.h"

#include <QJsonValue>
#include <QSysInfo>

#include <unistd.h>

namespace equipo {

QString sistema()
{
    return QStringLiteral("Linux · ") + QSysInfo::prettyProductName();
}

QString maquina()
{
    return Motor::maquina();
}

qint64 ramGB()
{
    const long paginas = ::sysconf(_SC_PHYS_PAGES);
    const long tamano = ::sysconf(_SC_PAGESIZE);
    // sysconf() gives -1 when it cannot tell; 0 is then returned as "unknown".
    if (paginas <= 0 || tamano <= 0)
        return 0;
    // Shifting by 30 divides by 1,073,741,824: 4,000,000 pages of 4,096 bytes are 16,384,000,000
    // bytes, which gives 15.
    return static_cast<qint64>((static_cast<unsigned long long>(paginas) * static_cast<unsigned long long>(tamano)) >> 30);
}

QString campoSistema(bool conEquipo)
{
    QString s = sistema();
    if (conEquipo)
        s += QStringLiteral(" · ") + plataforma::nombreEquipo();
    return s;
}

QString campoVersion()
{
    const QJsonValue v = informacion::datos().value(QStringLiteral("CFBundleShortVersionString"));
    return v.isString() ? v.toString() : QString();
}

namespace {
// Where the `n`-th character from the start begins (the text's length when it has fewer).
qsizetype posicionTrasCaracteres(const QString& texto, qsizetype n)
{
    qsizetype i = 0;
    for (qsizetype vistos = 0; vistos < n && i < texto.size(); ++vistos)
        i += (texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) ? 2 : 1;
    return i;
}
} // namespace

QString primeros(const QString& texto, qsizetype n)
{
    // A text never has more characters than UTF-16 units, so one this short needs no counting.
    if (texto.size() <= n)
        return texto;
    return texto.left(posicionTrasCaracteres(texto, n));
}

QString ultimos(const QString& texto, qsizetype n)
{
    if (n <= 0)
        return QString();
    qsizetype i = texto.size();
    // Walks back from the end; a low surrogate with its high one before it is stepped over as a
    // whole, so the cut never falls between them.
    for (qsizetype vistos = 0; vistos < n && i > 0; ++vistos)
        i -= (texto.at(i - 1).isLowSurrogate() && i >= 2 && texto.at(i - 2).isHighSurrogate()) ? 2 : 1;
    return texto.mid(i);
}

} // namespace equipo
