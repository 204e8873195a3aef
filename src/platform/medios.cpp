/*
 * Shows the current track on the session bus as an MPRIS player and turns the calls that come back
 * into Qt signals. publicar() and setSonando() write the state into Datos and announce what
 * changed; the two adaptors read that same state when a client asks for a property. Calls from the
 * bus change no state here: they emit signals such as siguiente() or irA(), and what clients see
 * moves at the next publicar() or setSonando(). Nothing is sent until registrar() has succeeded,
 * which publicar() tries by itself once, at the first track.
 */
#include "medios.h"

#include "base/anotar.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace plataforma {

namespace {

const QString kRuta = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRaiz = QStringLiteral("org.mpris.MediaPlayer2");
const QString kJugador = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kSinPista = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// MPRIS counts time in whole microseconds: 1.5 s gives 1500000. NaN, infinite and negative values
// give 0.
qlonglong micro(double segundos)
{
    if (!std::isfinite(segundos) || segundos <= 0)
        return 0;
    return static_cast<qlonglong>(std::llround(segundos * 1e6));
}

} // namespace

struct AhoraSonandoMpris::Datos
{
    AhoraSonandoMpris* yo = nullptr;
    QString nombre;
    QString identidad;
    bool registrado = false;
    // Set by registrar() even when it fails, and left set by soltar(), so publicar() does not
    // register again on its own after either.
    bool intentado = false;
    QObject objeto; // carries the two adaptors on the bus

    std::optional<InfoAhora> info;
    bool sonando = false;
    // Goes up by one at each new track and ends the track's object path, which lets SetPosition()
    // tell an old track from the shown one.
    quint64 pista = 0;
    QElapsedTimer desde; // since `info.posicion` was published

    QString servicio() const { return kRaiz + u'.' + nombre; }
    QString idPista() const
    {
        return info ? QStringLiteral("/org/vireluna/pista/") + QString::number(pista) : kSinPista;
    }
    // Position worked out from the last publication: 10 s published with ritmo 1 reads 12.5 s
    // after 2500 ms. Only ritmo moves it, sonando is not looked at, so a paused track has to be
    // published with ritmo 0 to stand still.
    double posicionAhora() const
    {
        if (!info)
            return 0;
        double p = info->posicion;
        if (info->ritmo > 0 && desde.isValid())
            p += info->ritmo * static_cast<double>(desde.elapsed()) / 1000.0;
        // A duration of zero or less sets no cap.
        if (info->duracion > 0)
            p = std::min(p, info->duracion);
        return p;
    }
    QString estado() const
    {
        // Without a track the status is Stopped, whatever sonando says.
        if (!info)
            return QStringLiteral("Stopped");
        return sonando ? QStringLiteral("Playing") : QStringLiteral("Paused");
    }
    QVariantMap metadatos() const
    {
        QVariantMap m;
        m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(idPista())));
        if (!info)
            return m;
        m.insert(QStringLiteral("xesam:title"), info->titulo);
        // xesam:artist is a list of strings in MPRIS, so the single name is wrapped in one.
        if (!info->artista.isEmpty())
            m.insert(QStringLiteral("xesam:artist"), QStringList{info->artista});
        m.insert(QStringLiteral("xesam:album"), info->album);
        if (info->duracion > 0)
            m.insert(QStringLiteral("mpris:length"), micro(info->duracion));
        return m;
    }
    // Sends PropertiesChanged by hand, since QtDBus does not send it for an adaptor's properties.
    void cambiaron(const QVariantMap& cambios)
    {
        if (!registrado || cambios.isEmpty())
            return;
        QDBusMessage senal = QDBusMessage::createSignal(kRuta, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("PropertiesChanged"));
        // The empty list is that of properties invalidated without a value; here each change
        // carries its new one.
        senal << kJugador << cambios << QStringList();
        QDBusConnection::sessionBus().send(senal);
    }
};

namespace {

// org.mpris.MediaPlayer2: the program itself. It can neither be raised nor quit from outside.
class RaizMpris : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ falso)
    Q_PROPERTY(bool CanRaise READ falso)
    Q_PROPERTY(bool HasTrackList READ falso)
    Q_PROPERTY(QString Identity READ identidad)
    Q_PROPERTY(QString DesktopEntry READ entrada)
    Q_PROPERTY(QStringList SupportedUriSchemes READ vacia)
    Q_PROPERTY(QStringList SupportedMimeTypes READ vacia)
public:
    RaizMpris(QObject* objeto, AhoraSonandoMpris::Datos& d) : QDBusAbstractAdaptor(objeto), m_d(d) {}

    bool falso() const { return false; }
    QString identidad() const { return m_d.identidad; }
    // The same name ends the bus name and tells desktops which .desktop file to look up, so it has
    // to match that file's base name.
    QString entrada() const { return m_d.nombre; }
    QStringList vacia() const { return {}; }

public Q_SLOTS:
    void Raise() {}
    void Quit() {}

private:
    AhoraSonandoMpris::Datos& m_d;
};

// org.mpris.MediaPlayer2.Player: the media keys and the track shown.
class JugadorMpris : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ estado)
    Q_PROPERTY(double Rate READ uno WRITE ignorar)
    Q_PROPERTY(double MinimumRate READ uno)
    Q_PROPERTY(double MaximumRate READ uno)
    Q_PROPERTY(QVariantMap Metadata READ metadatos)
    Q_PROPERTY(qlonglong Position READ posicion)
    Q_PROPERTY(bool CanGoNext READ hayPista)
    Q_PROPERTY(bool CanGoPrevious READ hayPista)
    Q_PROPERTY(bool CanPlay READ hayPista)
    Q_PROPERTY(bool CanPause READ hayPista)
    Q_PROPERTY(bool CanSeek READ hayPista)
    Q_PROPERTY(bool CanControl READ verdadero)
public:
    JugadorMpris(QObject* objeto, AhoraSonandoMpris::Datos& d) : QDBusAbstractAdaptor(objeto), m_d(d) {}

    QString estado() const { return m_d.estado(); }
    double uno() const { return 1.0; }
    // Accepts a write to Rate and drops it: the rate reads 1.0 before and after.
    void ignorar(double) {}
    QVariantMap metadatos() const { return m_d.metadatos(); }
    qlonglong posicion() const { return micro(m_d.posicionAhora()); }
    // Backs five Can... properties; publicar() announces the same five when this answer changes,
    // so the two lists must stay alike.
    bool hayPista() const { return m_d.info.has_value(); }
    bool verdadero() const { return true; }

public Q_SLOTS:
    void Next() { Q_EMIT m_d.yo->siguiente(); }
    void Previous() { Q_EMIT m_d.yo->anterior(); }
    void Pause() { Q_EMIT m_d.yo->pausar(); }
    void PlayPause() { Q_EMIT m_d.yo->alternar(); }
    // A stop key must not leave the room's music running: it pauses.
    void Stop() { Q_EMIT m_d.yo->pausar(); }
    void Play() { Q_EMIT m_d.yo->reproducir(); }
    // The offset is in microseconds and may be negative. At 170 s of a 180 s track, 15000000 aims
    // at 185 s and asks for the next track; at 5 s, -10000000 is held at 0.
    void Seek(qlonglong desplazamiento)
    {
        if (!m_d.info)
            return;
        const double destino = m_d.posicionAhora() + static_cast<double>(desplazamiento) / 1e6;
        if (m_d.info->duracion > 0 && destino > m_d.info->duracion)
            Q_EMIT m_d.yo->siguiente();
        else
            Q_EMIT m_d.yo->irA(std::max(0.0, destino));
    }
    void SetPosition(const QDBusObjectPath& pista, qlonglong posicion)
    {
        // A request for a track that is no longer shown is stale.
        if (!m_d.info || pista.path() != m_d.idPista() || posicion < 0)
            return;
        // Past the end is ignored here, not taken as "next" as in Seek(); exactly the end is still
        // accepted.
        if (m_d.info->duracion > 0 && posicion > micro(m_d.info->duracion))
            return;
        Q_EMIT m_d.yo->irA(static_cast<double>(posicion) / 1e6);
    }
    void OpenUri(const QString&) {}

Q_SIGNALS:
    void Seeked(qlonglong posicion);

private:
    AhoraSonandoMpris::Datos& m_d;
};

} // namespace

AhoraSonandoMpris::AhoraSonandoMpris(const QString& nombre, const QString& identidad, QObject* parent)
    : AhoraSonando(parent), d(std::make_unique<Datos>())
{
    d->yo = this;
    d->nombre = nombre;
    d->identidad = identidad;
    // Both adaptors belong to d->objeto, which deletes them, and must exist before registrar()
    // exports it.
    new RaizMpris(&d->objeto, *d);
    new JugadorMpris(&d->objeto, *d);
}

AhoraSonandoMpris::~AhoraSonandoMpris()
{
    // Leaves the bus while d still exists, as the adaptors read from it.
    soltar();
}

QString AhoraSonandoMpris::servicio() const
{
    return d->servicio();
}

bool AhoraSonandoMpris::registrar()
{
    if (d->registrado)
        return true;
    d->intentado = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        anotar(QStringLiteral("Teclas de música: no hay bus de sesión"));
        return false;
    }
    // The object goes up before the name, so a client that sees the name appear already finds the
    // player there.
    if (!bus.registerObject(kRuta, &d->objeto, QDBusConnection::ExportAdaptors)) {
        anotar(QStringLiteral("Teclas de música: no se pudo exportar el reproductor"));
        return false;
    }
    if (!bus.registerService(d->servicio())) {
        // Undoes the export, so a later registrar() can start over.
        bus.unregisterObject(kRuta);
        anotar(QStringLiteral("Teclas de música: el nombre ") + d->servicio() + QStringLiteral(" está ocupado"));
        return false;
    }
    d->registrado = true;
    return true;
}

void AhoraSonandoMpris::soltar()
{
    if (!d->registrado)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(d->servicio());
    bus.unregisterObject(kRuta);
    d->registrado = false;
}

void AhoraSonandoMpris::publicar(const std::optional<InfoAhora>& info)
{
    // On the bus from the first thing that plays; a refusal is not asked again at every track.
    if (info && !d->intentado)
        registrar();
    // These values describe the old state and must be taken before d->info and d->desde are
    // replaced below.
    const double esperada = d->posicionAhora();
    const bool habia = d->info.has_value();
    // A track is known by title, artist and album; a new duration alone resends the metadata under
    // the same track id.
    const bool otraPista = !d->info || !info || d->info->titulo != info->titulo || d->info->artista != info->artista
                           || d->info->album != info->album;
    // When otraPista is false both infos hold a value, so reading through them here is sound.
    const bool cambiaMeta = otraPista || d->info->duracion != info->duracion;
    const QString estadoAntes = d->estado();

    if (info && otraPista)
        ++d->pista;
    d->info = info;
    d->desde.start();

    QVariantMap cambios;
    if (cambiaMeta)
        cambios.insert(QStringLiteral("Metadata"), d->metadatos());
    if (habia != info.has_value()) {
        for (const char* p : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek"})
            cambios.insert(QString::fromLatin1(p), info.has_value());
    }
    if (d->estado() != estadoAntes)
        cambios.insert(QStringLiteral("PlaybackStatus"), d->estado());
    d->cambiaron(cambios);

    // Desktops extrapolate the position from the rate; a jump (a seek, "previous" back to the
    // start) is announced, a steady tick is not.
    if (d->registrado && info && !otraPista && std::abs(info->posicion - esperada) > 1.0) {
        // With 12 s expected, a published 12.4 s sends nothing, while 40 s sends Seeked with
        // 40000000.
        QDBusMessage senal = QDBusMessage::createSignal(kRuta, kJugador, QStringLiteral("Seeked"));
        senal << micro(info->posicion);
        QDBusConnection::sessionBus().send(senal);
    }
}

void AhoraSonandoMpris::setSonando(bool sonando)
{
    // Compares the status, not the flag: with no track it stays Stopped, nothing is sent, and the
    // stored flag counts once publicar() brings a track.
    const QString antes = d->estado();
    d->sonando = sonando;
    if (d->estado() != antes)
        d->cambiaron({{QStringLiteral("PlaybackStatus"), d->estado()}});
}

} // namespace plataforma

#include "medios.moc"
