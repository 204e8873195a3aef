// Fuzz entry: the shared "Vireluna.config", as the program finds it in the DJ program's folder:
// the folder choice and the machine's identifier read from it; and, for one input in 16, the whole
// file as the program meets it on disk: read, the identifier written back, every key of the plugins
// kept. libFuzzer with clang; the suite's corpus run (tests/support/correr_corpus.cpp) otherwise.
#include "recorrido.h"

#include "app/servicio.h"
#include "base/archivos.h"
#include "base/configcompartida.h"
#include "vdj/library/carpetasvdj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

namespace {

using fuzz::exigir;

// Every path of the program below a home of its own, made once.
void casa()
{
    static QTemporaryDir dir;
    static const bool lista = [] {
        if (!dir.isValid())
            std::abort();
        qputenv("HOME", QFile::encodeName(dir.path()));
        return QDir().mkpath(QFileInfo(rutaConfigCompartida()).absolutePath());
    }();
    exigir(lista);
}

QJsonObject sinIdentificador(QJsonObject o)
{
    o.remove(QStringLiteral("device_id"));
    return o;
}

// The file on disk: what the program reads of it, and what it leaves after writing its identifier.
void enDisco(const QByteArray& bytes, const QJsonDocument& antes)
{
    casa();
    const QString ruta = rutaConfigCompartida();
    {
        QFile f(ruta);
        exigir(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    const std::optional<SeleccionVDJ> s = CarpetasVDJ::leerLocal();
    exigir(s == (antes.isObject() ? CarpetasVDJ::seleccionDe(antes.object()) : std::nullopt));

    // The identifier is kept or made, and the plugins' keys stay whatever they hold.
    const QString id = hardwareUUID();
    exigir(!id.isEmpty());
    const std::optional<QJsonObject> despues = leerObjetoJson(ruta);
    exigir(despues.has_value());
    if (antes.isObject()) {
        exigir(sinIdentificador(*despues) == sinIdentificador(antes.object()));
        if (const auto guardado = idGuardado(antes.object()))
            exigir(id == *guardado && *despues == antes.object());
    }

    // A file set aside is the member's to look at, not the next run's.
    const QDir carpeta(QFileInfo(ruta).absolutePath());
    for (const QString& n : carpeta.entryList(QDir::Files | QDir::Hidden))
        QFile::remove(carpeta.filePath(n));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(tamano));
    const QJsonDocument antes = QJsonDocument::fromJson(bytes);
    const QJsonObject config = antes.object();
    if (const std::optional<SeleccionVDJ> s = CarpetasVDJ::seleccionDe(config))
        exigir(SeleccionVDJ::deJson(s->aJson()) == s);
    if (const auto id = idGuardado(config))
        exigir(!id->isEmpty() && config.value(QStringLiteral("device_id")).isString());
    // Writing the file is a thousand times the cost of reading it: one input in 16 goes to disk.
    if (qHash(bytes) % 16 == 0)
        enDisco(bytes, antes);
    return 0;
}
