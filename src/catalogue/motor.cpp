/*
 * Locates, installs and updates the engine's files, and edits its settings. Path queries start
 * from carpeta() and look at the disk on each call, so they see what an installation has just
 * changed. instalarSiFalta() drives the rest: listo() chooses between a full unpacking and a
 * refresh of "ytp", both run as zsh scripts on an archive found by buscarArchivo(), and
 * arreglarConfig() comes last, once a fresh "config.json" can exist. The only state held in memory
 * is the test archive's path.
 */
#include "motor.h"

#include "base/archivos.h"
#include "base/json.h"
#include "base/rutas.h"
#include "catalogue/zenobra.h"
#include "records/tema.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <memory>

#include <sys/utsname.h>

namespace {

// The archive built into the program (see motor.cmake); a file is needed because tar reads it.
const QString kRecurso = QStringLiteral(":/motor/motor.tgz");
const QString kShell = QStringLiteral("/bin/zsh");

// Three states: no value means the built-in resource, an empty text means no archive at all, and
// anything else is the path to use.
std::optional<QString>& archivoDePrueba()
{
    static std::optional<QString> ruta;
    return ruta;
}

// The archive as a file on disk, kept for as long as the object lives.
struct Archivo
{
    QString ruta;
    // Owns the temporary file behind `ruta`, which is deleted with it; null when `ruta` is a
    // test's own file, which must not be deleted.
    std::unique_ptr<QTemporaryFile> copia;
};

std::optional<Archivo> buscarArchivo()
{
    // Once a test has set a path the resource is never a fallback, so a missing file counts as no
    // archive.
    if (const auto& propio = archivoDePrueba()) {
        if (propio->isEmpty() || !QFileInfo(*propio).isFile())
            return std::nullopt;
        return Archivo{*propio, nullptr};
    }
    if (!QFile::exists(kRecurso))
        return std::nullopt;
    // tar cannot open a ":/" resource path, so the bytes are copied to a real file first; null
    // when that copy fails.
    std::unique_ptr<QTemporaryFile> copia(QTemporaryFile::createNativeFile(kRecurso));
    if (!copia)
        return std::nullopt;
    QString ruta = copia->fileName();
    return Archivo{std::move(ruta), std::move(copia)};
}

// A folder can carry the execute bit too, hence the check for a regular file.
bool esEjecutable(const QString& ruta)
{
    const QFileInfo info(ruta);
    return info.isFile() && info.isExecutable();
}

// The paths reach the shell as its positional arguments ($1, $2, ...), never inside the script's
// text, so no character of a path (a quote, a dollar sign, a back quote) means anything to it.
const QString kInstalar = QStringLiteral(R"(set -e
d=$1
a=$2
mkdir -p -- "$d/bin"
tar -xzf "$a" -C "$d"
if [[ -e "$d/ffmpeg" || -L "$d/ffmpeg" ]]; then mv -f -- "$d/ffmpeg" "$d/bin/ffmpeg"; fi
if [[ -e "$d/qjs" || -L "$d/qjs" ]]; then mv -f -- "$d/qjs" "$d/bin/qjs"; fi
chmod +x -- "$d/ytp" "$d/yt-dlp" "$d/bin/ffmpeg" "$d/bin/qjs" 2>/dev/null || true
if [[ ! -e "$d/config.json" ]]; then printf '%s' "$3" > "$d/config.json"; fi
)");

// Every failure before the comparison ends with exit 0 and "ytp" untouched. The new script is
// copied beside the old one before the rename: within one folder mv swaps the name in a single
// step, which a move from the temporary folder, perhaps on another volume, would not guarantee.
const QString kPonerAlDia = QStringLiteral(R"(d=$1
a=$2
t=$(mktemp -d) || exit 0
if ! tar -xzf "$a" -C "$t" ytp 2>/dev/null || [[ ! -f "$t/ytp" ]]; then rm -rf -- "$t"; exit 0; fi
if ! cmp -s -- "$t/ytp" "$d/ytp"; then
  cp -f -- "$t/ytp" "$d/ytp.nuevo" && chmod +x -- "$d/ytp.nuevo" && mv -f -- "$d/ytp.nuevo" "$d/ytp" && print puesto
fi
rm -rf -- "$t"
exit 0
)");

QString rutaConfig()
{
    return Motor::carpeta() + QStringLiteral("/config.json");
}

} // namespace

QString Motor::carpeta()
{
    return rutas::motor();
}

QString Motor::ytp()
{
    return carpeta() + QStringLiteral("/ytp");
}

QString Motor::maquina()
{
    struct utsname datos
    {
    };
    if (::uname(&datos) != 0)
        return {};
    return QString::fromUtf8(datos.machine);
}

std::optional<QString> Motor::python(const QString& maquina)
{
    const QString arm = carpeta() + QStringLiteral("/python/bin/python3.12");
    const QString intel = carpeta() + QStringLiteral("/python-x86_64/bin/python3.12");
    // Linux names the 64-bit ARM processor "aarch64" where the Mac says "arm64".
    const bool esArm = maquina == u"arm64" || maquina == u"aarch64";
    // The processor only sets the order; the other build is still tried. "aarch64" tries python/
    // first, while "x86_64", or the empty text of a failed uname, tries python-x86_64/ first.
    for (const QString& candidato : esArm ? QStringList{arm, intel} : QStringList{intel, arm}) {
        if (esEjecutable(candidato))
            return candidato;
    }
    return std::nullopt;
}

std::optional<QString> Motor::python()
{
    return python(maquina());
}

std::optional<QStringList> Motor::ytdlp()
{
    const QString script = carpeta() + QStringLiteral("/yt-dlp");
    // Existence is enough for the script, since the interpreter is what gets executed; the binary
    // below has to be executable itself.
    if (const auto interprete = python(); interprete && QFileInfo::exists(script))
        return QStringList{*interprete, script};
    const QString binario = carpeta() + QStringLiteral("/bin/yt-dlp");
    if (esEjecutable(binario))
        return QStringList{binario};
    return std::nullopt;
}

bool Motor::listo()
{
    // yt-dlp and ffmpeg are not looked at, so their absence alone does not start an installation.
    return QFileInfo::exists(ytp()) && python().has_value();
}

std::optional<QString> Motor::ffmpeg()
{
    const QString ruta = carpeta() + QStringLiteral("/bin/ffmpeg");
    if (esEjecutable(ruta))
        return ruta;
    return std::nullopt;
}

QByteArray Motor::configPorDefecto()
{
    // Reaches kInstalar as its third argument, so it must stay valid UTF-8 to survive the trip
    // through QString.
    return QByteArrayLiteral(R"({"cookies_browser":"","max_height":720,"search_results":25,"auto_hd":true,)"
                             R"("playback":"stream","playback_audio":"stream","search_source":"youtube",)"
                             R"("content":"both","max_length":900})");
}

void Motor::usarArchivo(std::optional<QString> ruta)
{
    archivoDePrueba() = std::move(ruta);
}

QCoro::Task<> Motor::instalarSiFalta()
{
    if (listo()) {
        co_await ponerYtpAlDia();
        arreglarConfig();
        co_return;
    }
    // Stays in the coroutine's frame across the co_await below, which keeps the temporary copy on
    // disk until tar has read it.
    const auto archivo = buscarArchivo();
    if (archivo) {
        // After -c and the script, zsh takes the next word as $0; the extra "zsh" fills that place
        // so that the folder becomes $1 and the archive $2.
        const QStringList argumentos{QStringLiteral("-c"), kInstalar, QStringLiteral("zsh"), carpeta(), archivo->ruta,
                                     QString::fromUtf8(configPorDefecto())};
        co_await Zenobra::proceso(kShell, argumentos);
    }
    arreglarConfig();
}

QCoro::Task<> Motor::ponerYtpAlDia()
{
    const auto archivo = buscarArchivo();
    if (!archivo)
        co_return;
    const QStringList argumentos{QStringLiteral("-c"), kPonerAlDia, QStringLiteral("zsh"), carpeta(), archivo->ruta};
    co_await Zenobra::proceso(kShell, argumentos);
}

void Motor::ponerAltura(qint64 altura)
{
    // With no readable object nothing is written, so this never creates the file; otherwise the
    // whole object is written back and the other settings keep their values.
    auto config = leerObjetoJson(rutaConfig());
    if (!config)
        return;
    if (entero(config->value(QStringLiteral("max_height"))) == altura)
        return;
    config->insert(QStringLiteral("max_height"), altura);
    guardarArchivo(rutaConfig(), QJsonDocument(*config).toJson(QJsonDocument::Compact));
}

void Motor::arreglarConfig()
{
    auto config = leerObjetoJson(rutaConfig());
    if (!config)
        return;
    const QJsonValue enStream(QStringLiteral("stream"));
    // A missing key reads as undefined, which differs from "stream", so it is added below; when
    // both already match, the file is not rewritten.
    if (config->value(QStringLiteral("playback")) == enStream
        && config->value(QStringLiteral("playback_audio")) == enStream)
        return;
    config->insert(QStringLiteral("playback"), enStream);
    config->insert(QStringLiteral("playback_audio"), enStream);
    guardarArchivo(rutaConfig(), QJsonDocument(*config).toJson(QJsonDocument::Compact));
}
