/*
 * Mirrors the download and playback settings in fields, kept in step with the preference store.
 * The constructor ties each field to its keys through seguir(), which loads it and listens for
 * changes. Setters go through cambiar(), which stores the value first, and both paths end in
 * aplicar(), where the change signals are sent.
 */
#include "ajustes.h"

#include "app/claves.h"
#include "descargas.h"
#include "base/programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopedValueRollback>

namespace {

QString leerBase(const Preferencias& p)
{
    // The earlier scheme kept an audio folder; its base is the folder that holds "Audio". Nothing is
    // written back until the member changes the base.
    if (const auto base = p.guardado(claves::carpetaBase))
        return *base;
    // Reached only with no base stored, so a stored base wins over the older audio folder, and the
    // default comes last.
    if (const auto audio = p.guardado(claves::carpetaAudio))
        return Ajustes::baseDesdeAudio(*audio);
    return claves::carpetaBase.porDefecto;
}

int leerCalidad(const Preferencias& p)
{
    // Anything but 1080 reads as 720: a stored 900 gives 720.
    return p.valor(claves::calidadVideo) == 1080 ? 1080 : 720;
}

} // namespace

Ajustes& Ajustes::shared()
{
    return Programa::de<Ajustes>();
}

Ajustes::Ajustes(QObject* parent) : QObject(parent)
{

    seguir(&Ajustes::m_calidadVideo, &Ajustes::calidadVideoChanged, leerCalidad, claves::calidadVideo);
    seguir(claves::carpetaAudio, &Ajustes::m_carpetaAudio, &Ajustes::carpetaAudioChanged);
    seguir(claves::carpetaVideo, &Ajustes::m_carpetaVideo, &Ajustes::carpetaVideoChanged);
    seguir(claves::porGenero, &Ajustes::m_porGenero, &Ajustes::porGeneroChanged);
    seguir(claves::carpetaKaraoke, &Ajustes::m_carpetaKaraoke, &Ajustes::carpetaKaraokeChanged);
    seguir(claves::porOrigen, &Ajustes::m_porOrigen, &Ajustes::porOrigenChanged);
    // Follows the audio key too, because leerBase() derives the base from it while no base is
    // stored.
    seguir(&Ajustes::m_carpetaBase, &Ajustes::carpetaBaseChanged, leerBase, claves::carpetaBase, claves::carpetaAudio);
    seguir(claves::fundido, &Ajustes::m_fundido, &Ajustes::fundidoChanged);
}

template <typename T>
void Ajustes::seguir(const Clave<T>& clave, T Ajustes::*campo, void (Ajustes::*senal)())
{
    // The reader holds the key by reference and is copied into the connection, so the key must
    // outlive this model.
    seguir(campo, senal, [&clave](const Preferencias& p) { return p.valor(clave); }, clave);
}

template <typename T, typename Leer, typename... Claves>
void Ajustes::seguir(T Ajustes::*campo, void (Ajustes::*senal)(), Leer leer, const Claves&... leidas)
{
    Preferencias& p = Preferencias::shared();
    // The first load assigns directly and emits no signal. The fold below then makes one
    // connection per key.
    this->*campo = leer(p);
    // Read again, as a model opened now would read it, when any key it is read from changes.
    (connect(&p.cambios(leidas), &CambioPreferencia::cambio, this,
             [this, campo, senal, leer] {
                 if (!m_escribiendo)
                     aplicar(this->*campo, leer(Preferencias::shared()), senal);
             }),
     ...);
}

QString Ajustes::expandir(const QString& ruta)
{
    if (ruta == u'~')
        return QDir::homePath();
    // Dropping only the "~" keeps the slash: "~/Music" becomes the home path plus "/Music". A form
    // such as "~ana/Music" is left as it is.
    if (ruta.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + ruta.mid(1);
    return ruta;
}

// Trailing slashes are ignored for the comparison: "/datos/Audio/" gives "/datos", "/Audio" gives
// "/" and a bare "Audio" gives ".". A folder with another name is its own base and comes back
// exactly as passed.
QString Ajustes::baseDesdeAudio(const QString& carpetaAudio)
{
    QString ruta = carpetaAudio;
    while (ruta.size() > 1 && ruta.endsWith(u'/'))
        ruta.chop(1);
    const qsizetype barra = ruta.lastIndexOf(u'/');
    if (ruta.mid(barra + 1) != QStringLiteral("Audio"))
        return carpetaAudio;
    if (barra < 0)
        return QStringLiteral(".");
    return barra == 0 ? QStringLiteral("/") : ruta.left(barra);
}

QString Ajustes::carpetaKaraokeReal() const
{
    if (!m_carpetaKaraoke.isEmpty())
        return expandir(m_carpetaKaraoke);
    return expandir(m_carpetaBase) + QStringLiteral("/Karaoke");
}

template <typename T>
void Ajustes::cambiar(T& campo, const T& valor, const Clave<T>& clave, void (Ajustes::*senal)())
{
    {
        // Stored on every write, as the settings window expects of a bound value.
        const QScopedValueRollback<bool> propio(m_escribiendo, true);
        // The flag keeps the store's change notice from re-reading the field during this write.
        // Without it, setting a video height of 900 would come back through leerCalidad() as 720.
        Preferencias::shared().fijar(clave, valor);
    }
    aplicar(campo, valor, senal);
}

template <typename T>
void Ajustes::aplicar(T& campo, const T& valor, void (Ajustes::*senal)())
{
    if (campo == valor)
        return;
    // Taken before the assignment, since the effective karaoke folder depends on two fields. With
    // no karaoke folder chosen, moving the base from "/a" to "/b" changes it from "/a/Karaoke" to
    // "/b/Karaoke" and sends the second signal; with an absolute one chosen, a new base does not.
    const QString antes = carpetaKaraokeReal();
    campo = valor;
    Q_EMIT(this->*senal)();
    if (carpetaKaraokeReal() != antes)
        Q_EMIT carpetaKaraokeRealChanged();
}

void Ajustes::setCarpetaAudio(const QString& v)
{
    cambiar(m_carpetaAudio, v, claves::carpetaAudio, &Ajustes::carpetaAudioChanged);
}

void Ajustes::setCarpetaVideo(const QString& v)
{
    cambiar(m_carpetaVideo, v, claves::carpetaVideo, &Ajustes::carpetaVideoChanged);
}

void Ajustes::setPorGenero(bool v)
{
    cambiar(m_porGenero, v, claves::porGenero, &Ajustes::porGeneroChanged);
}

void Ajustes::setCarpetaBase(const QString& v)
{
    cambiar(m_carpetaBase, v, claves::carpetaBase, &Ajustes::carpetaBaseChanged);
    // Sent outside aplicar(), which stays silent on an equal value, and after the field is
    // updated, so listeners read the new base.
    Q_EMIT baseFijada();
}

void Ajustes::setPorOrigen(bool v)
{
    cambiar(m_porOrigen, v, claves::porOrigen, &Ajustes::porOrigenChanged);
}

void Ajustes::setCarpetaKaraoke(const QString& v)
{
    cambiar(m_carpetaKaraoke, v, claves::carpetaKaraoke, &Ajustes::carpetaKaraokeChanged);
}

void Ajustes::setFundido(double v)
{
    cambiar(m_fundido, v, claves::fundido, &Ajustes::fundidoChanged);
}

void Ajustes::setCalidadVideo(int v)
{
    cambiar(m_calidadVideo, v, claves::calidadVideo, &Ajustes::calidadVideoChanged);
}
