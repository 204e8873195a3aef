/*
 * Reads audio through a decoder that lives in a separate library, loaded when first needed. The
 * first abrir() that finds the library creates the decoder object, later ones reuse it, and the
 * remaining methods forward to it.
 */
#include "console/lectoraudio.h"

#include "base/anotar.h"
#include "console/fuenteaudio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include <mutex>

namespace {

// The module sits beside the program once installed, and in the build tree where it was made.
CrearFuenteAudio cargarDecodificador()
{
    // Threads that arrive together wait for a single load. A failure is remembered too: the
    // pointer stays null and no later call tries again.
    static std::once_flag una;
    static CrearFuenteAudio crear = nullptr;
    std::call_once(una, [] {
        QStringList lugares;
        // The program's folder is known only once the application object exists; without it, just
        // the build path is tried.
        if (QCoreApplication::instance())
            lugares << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VRLN_NOMBRE_MODULO_AUDIO));
        lugares << QStringLiteral(VRLN_MODULO_AUDIO);
        for (const QString& lugar : lugares) {
            if (!QFile::exists(lugar))
                continue;
            // Never unloaded (readers made from it may live until the program ends): a QLibrary going
            // leaves its library loaded, so none is kept.
            QLibrary modulo(lugar);
            // resolve() loads the library itself and gives null both when that fails and when the
            // function is absent; the next place is then tried.
            crear = reinterpret_cast<CrearFuenteAudio>(modulo.resolve("vrln_crear_fuente_audio"));
            if (crear)
                return;
            anotar(QStringLiteral("Audio: no se pudo cargar ") + lugar + QStringLiteral(": ") + modulo.errorString());
        }
        anotar(QStringLiteral("Audio: no hay decodificador; las ondas no se calculan"));
    });
    return crear;
}

} // namespace

LectorAudio::LectorAudio() = default;
// FuenteAudio is a complete type here, which a smart pointer needs to destroy what it holds.
LectorAudio::~LectorAudio() = default;

// The first call may be slow, since answering means loading the library.
bool LectorAudio::disponible()
{
    return cargarDecodificador() != nullptr;
}

bool LectorAudio::abrir(const QString& ruta, const Opciones& opciones)
{
    if (!m_fuente) {
        CrearFuenteAudio crear = cargarDecodificador();
        if (!crear)
            return false;
        // The reader owns the decoder from here on and keeps it for later files.
        m_fuente.reset(crear());
    }
    // Handed over on every open, and before it, so the current flag can already end a wait while
    // the file is being opened.
    m_fuente->pararCon(m_parar);
    return m_fuente->abrir(ruta, opciones.frecuencia, opciones.canales, opciones.bloque);
}

int LectorAudio::frecuencia() const
{
    return m_fuente ? m_fuente->frecuencia() : 0;
}

int LectorAudio::canales() const
{
    return m_fuente ? m_fuente->canales() : 0;
}

qint64 LectorAudio::bloque() const
{
    return m_fuente ? m_fuente->bloque() : 0;
}

qint64 LectorAudio::largo() const
{
    return m_fuente ? m_fuente->largo() : 0;
}

bool LectorAudio::saltar(double segundos)
{
    return m_fuente && m_fuente->saltar(segundos);
}

qint64 LectorAudio::leer()
{
    // Without a decoder the answer is -1, unlike the 0 that the size queries give.
    return m_fuente ? m_fuente->leer() : -1;
}

// Needs an earlier abrir() that obtained a decoder; there is no empty answer here.
const float* LectorAudio::canal(int i) const
{
    return m_fuente->canal(i);
}

bool LectorAudio::apartar(double inicio, double segundos, int frecuencia, int canales)
{
    return m_fuente && m_fuente->apartar(inicio, segundos, frecuencia, canales);
}

qint64 LectorAudio::apartadas() const
{
    return m_fuente ? m_fuente->apartadas() : 0;
}

const float* LectorAudio::apartado(int i) const
{
    return m_fuente ? m_fuente->apartado(i) : nullptr;
}
