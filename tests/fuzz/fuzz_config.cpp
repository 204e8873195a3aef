// Fuzz entry: the shared "Vireluna.config", as the program finds it in the DJ program's folder:
// the folder choice read from it, the machine's identifier read and written back, keeping every key
// of the plugins. libFuzzer with clang; the suite's corpus run (tests/support/correr_corpus.cpp)
// otherwise.
#include "recorrido.h"

#include "app/servicio.h"
#include "base/archivos.h"
#include "base/configcompartida.h"
#include "vdj/library/carpetasvdj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using fuzz::exigir;

// Every path of the program below a home of its own, made once.
const QString& casa()
{
    static QTemporaryDir dir;
    static const bool lista = [] {
        if (!dir.isValid())
            std::abort();
        qputenv("HOME", QFile::encodeName(dir.path()));
        return QDir().mkpath(QFileInfo(rutaConfigCompartida()).absolutePath());
    }();
    exigir(lista);
    static const QString ruta = dir.path();
    return ruta;
}

QJsonObject sinIdentificador(QJsonObject o)
{
    o.remove(QStringLiteral("device_id"));
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    casa();
    const QString ruta = rutaConfigCompartida();
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    {
        QFile f(ruta);
        exigir(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    const QJsonDocument antes = QJsonDocument::fromJson(bytes);

    if (const std::optional<SeleccionVDJ> s = CarpetasVDJ::leerLocal())
        exigir(SeleccionVDJ::deJson(s->aJson()) == s);

    // The identifier is kept or made, and the plugins' keys stay whatever they hold.
    const QString id = hardwareUUID();
    exigir(!id.isEmpty());
    const std::optional<QJsonObject> despues = leerObjetoJson(ruta);
    exigir(despues && despues->value(QStringLiteral("device_id")) == QJsonValue(id));
    if (antes.isObject())
        exigir(sinIdentificador(*despues) == sinIdentificador(antes.object()));

    // A file set aside is the member's to look at, not the next run's.
    const QDir carpeta(QFileInfo(ruta).absolutePath());
    for (const QString& n : carpeta.entryList(QDir::Files | QDir::Hidden))
        QFile::remove(carpeta.filePath(n));
    return 0;
}
