#include "mediosqt.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThreadPool>
#include <QTimer>
#include <QVideoSink>

#include <algorithm>
#include <cmath>
#include <limits>

#include <dlfcn.h>

using namespace std::chrono_literals;

MedioQt::MedioQt(QObject* parent) : Medio(parent), m_reloj(new QTimer(this)), m_pausaBusqueda(new QTimer(this))
{
    m_reloj->setInterval(250ms);
    connect(m_reloj, &QTimer::timeout, this, [this] {
        vigilar();
        Q_EMIT tic(posicion());
    });
    m_pausaBusqueda->setSingleShot(true);
    // A minimum: a coarse timer may fire up to 5 % early.
    m_pausaBusqueda->setTimerType(Qt::PreciseTimer);
    m_pausaBusqueda->setInterval(kPausaBusqueda);
    connect(m_pausaBusqueda, &QTimer::timeout, this, [this] { alTerminarBusqueda(); });
    m_desde.start();
}

MedioQt::~MedioQt()
{
    if (!m_player)
        return;
    m_player->disconnect(this);
    m_player->stop();
}

// The back end's player is made with the first item: a program that never plays pays nothing for it.
QMediaPlayer* MedioQt::asegurar()
{
    if (m_player)
        return m_player;
    m_player = new QMediaPlayer(this);
    m_salida = new QAudioOutput(this);
    m_salida->setVolume(m_volumen);
    m_salida->setMuted(m_mudo);
    if (m_dispositivo)
        m_salida->setDevice(*m_dispositivo);
    m_player->setAudioOutput(m_salida);
    if (m_sinkVideo)
        m_player->setVideoSink(m_sinkVideo);
    // The clock runs from play to pause, end or failure. Qt's own playing state is not followed:
    // after a failed item it can miss the change into playing of the next one.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus estado) {
        if (estado == QMediaPlayer::BufferedMedia) {
            // Sound starts now, not when play was asked for while the item was still loading.
            mirar();
            m_desde.restart();
        }
        if (estado == QMediaPlayer::EndOfMedia && m_item != 0) {
            setSonando(false);
            Q_EMIT termino(m_item);
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& texto) {
        if (error != QMediaPlayer::NoError && m_item != 0) {
            setSonando(false);
            Q_EMIT fallo(m_item, texto);
        }
    });
    return m_player;
}

quint64 MedioQt::cargar(const QUrl& url)
{
    // The number changes first, so that what the old item still reports while it is torn down
    // is not taken for the new one.
    m_item = 0;
    olvidar();
    asegurar()->setSource(url);
    m_item = ++s_siguiente;
    return m_item;
}

void MedioQt::vaciar()
{
    m_item = 0;
    olvidar();
    if (!m_player)
        return;
    m_player->stop();
    m_player->setSource(QUrl());
}

void MedioQt::olvidar()
{
    setSonando(false);
    m_pausaBusqueda->stop();
    m_enVuelo.reset();
    m_siguiente.reset();
    m_ultimaReal = -1;
    m_base = 0;
    m_mostrado = -1;
}

void MedioQt::reproducir()
{
    if (!m_player)
        return;
    m_player->play();
    if (m_item != 0)
        setSonando(true);
}

void MedioQt::pausar()
{
    // The clock keeps what it showed, even where the back end's position lagged.
    m_base = posicion();
    setSonando(false);
    if (m_player)
        m_player->pause();
}

void MedioQt::setSonando(bool sonando)
{
    m_sonando = sonando;
    if (!sonando) {
        m_reloj->stop();
        return;
    }
    m_revividas = 0;
    m_desde.restart();
    m_reloj->start();
}

void MedioQt::buscar(double segundos)
{
    if (!m_player)
        return;
    const auto ms = static_cast<qint64>(std::max(0.0, segundos) * 1000.0);
    // One seek at a time: while the back end works on one, only the latest asked for waits.
    if (m_enVuelo)
        m_siguiente = ms;
    else
        enviarBusqueda(ms);
}

void MedioQt::enviarBusqueda(qint64 ms)
{
    m_enVuelo = ms;
    m_mostrado = -1;
    m_desde.restart();
    m_player->setPosition(ms);
    m_pausaBusqueda->start();
}

void MedioQt::alTerminarBusqueda()
{
    if (!m_enVuelo)
        return;
    const qint64 hecha = *m_enVuelo;
    m_enVuelo.reset();
    if (m_siguiente) {
        const qint64 ms = *m_siguiente;
        m_siguiente.reset();
        enviarBusqueda(ms);
        return;
    }
    // The clock goes on from where the seek landed, timed from when it was sent; the back end's
    // position takes over once it moves (right after a seek it may still give the old place).
    m_ultimaReal = m_player->position();
    m_base = static_cast<double>(hecha) / 1000.0;
}

void MedioQt::vigilar()
{
    if (!m_sonando || m_enVuelo || m_player->mediaStatus() != QMediaPlayer::BufferedMedia)
        return;
    const qint64 antes = m_ultimaReal;
    mirar();
    if (m_ultimaReal != antes) {
        m_revividas = 0;
        return;
    }
    if (m_desde.elapsed() < kQuieta.count())
        return;
    // It says it plays and has not moved: seek it again to where the clock is; if that did not
    // revive it, start the pipeline over there.
    const auto ms = static_cast<qint64>(posicion() * 1000.0);
    if (m_revividas++ > 0) {
        m_player->pause();
        m_player->play();
    }
    enviarBusqueda(ms);
}

void MedioQt::setVolumen(float volumen)
{
    m_volumen = std::clamp(volumen, 0.0f, 1.0f);
    if (m_salida)
        m_salida->setVolume(m_volumen);
}

float MedioQt::volumen() const
{
    return m_volumen;
}

void MedioQt::setMudo(bool mudo)
{
    m_mudo = mudo;
    if (m_salida)
        m_salida->setMuted(mudo);
}

bool MedioQt::mudo() const
{
    return m_mudo;
}

double MedioQt::posicion() const
{
    if (!m_player)
        return 0.0;
    // A seek waiting for its turn: where it goes.
    if (m_siguiente)
        return static_cast<double>(*m_siguiente) / 1000.0;
    // Otherwise the clock runs from the seek's place, or from the back end's last position:
    // GStreamer's position can stand still for seconds while the item sounds (its volume stepped
    // during a crossfade).
    if (!m_enVuelo)
        mirar();
    double s = m_enVuelo ? static_cast<double>(*m_enVuelo) / 1000.0 : m_base;
    if (m_sonando && m_player->mediaStatus() == QMediaPlayer::BufferedMedia)
        s += static_cast<double>(m_desde.elapsed()) / 1000.0;
    // While it plays the clock never goes back by itself: a stall of the back end (buffering, a
    // late position after a seek) holds it where it was shown until the sound passes that place.
    if (m_sonando && !m_enVuelo) {
        s = std::max(s, m_mostrado);
        m_mostrado = s;
    }
    const double d = duracion();
    return std::isfinite(d) ? std::min(s, d) : s;
}

void MedioQt::mirar() const
{
    const qint64 real = m_player->position();
    if (real == m_ultimaReal)
        return;
    m_ultimaReal = real;
    m_base = static_cast<double>(real) / 1000.0;
    m_desde.restart();
}

double MedioQt::duracion() const
{
    // Qt reports 0 for a length it does not know (a live stream).
    const qint64 ms = m_player ? m_player->duration() : 0;
    return ms > 0 ? static_cast<double>(ms) / 1000.0 : std::numeric_limits<double>::quiet_NaN();
}

bool MedioQt::listo() const
{
    if (!m_player)
        return false;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
        return m_item != 0;
    default:
        return false;
    }
}

bool MedioQt::setSalida(const QString& id)
{
    if (id.isEmpty()) {
        m_dispositivo.reset();
        if (m_salida)
            m_salida->setDevice(QMediaDevices::defaultAudioOutput());
        return true;
    }
    const QList<QAudioDevice> dispositivos = QMediaDevices::audioOutputs();
    const auto d = std::find_if(dispositivos.begin(), dispositivos.end(),
                                [&](const QAudioDevice& a) { return QString::fromUtf8(a.id()) == id; });
    if (d == dispositivos.end())
        return false;
    m_dispositivo = *d;
    if (m_salida)
        m_salida->setDevice(*d);
    return true;
}

void MedioQt::setSalidaVideo(QVideoSink* sink)
{
    m_sinkVideo = sink;
    if (m_player)
        m_player->setVideoSink(sink);
}

FabricaQt::FabricaQt(QObject* parent) : FabricaMedios(parent) {}

void FabricaQt::vigilarDispositivos() const
{
    if (m_dispositivos)
        return;
    auto* yo = const_cast<FabricaQt*>(this);
    m_dispositivos = new QMediaDevices(yo);
    connect(m_dispositivos, &QMediaDevices::audioOutputsChanged, yo, &FabricaMedios::salidasChanged);
}

std::unique_ptr<Medio> FabricaQt::crear()
{
    return std::make_unique<MedioQt>();
}

QList<Salida> FabricaQt::salidas() const
{
    vigilarDispositivos();
    QList<Salida> lista;
    for (const QAudioDevice& d : QMediaDevices::audioOutputs())
        lista.append({QString::fromUtf8(d.id()), d.description()});
    return lista;
}

void FabricaQt::preparar()
{
    // GStreamer's own start (its plugin registry, rebuilt when the cache is new) is most of what the
    // first player costs; done here, on a pool thread, the player that follows takes a few
    // milliseconds. gst_init is safe to race and to repeat: Qt's back end calls it again later.
    vigilarDispositivos();
    if (qEnvironmentVariable("QT_MEDIA_BACKEND") != QStringLiteral("gstreamer"))
        return;
    QThreadPool::globalInstance()->start([] {
        void* biblioteca = dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (!biblioteca)
            return;
        using Iniciar = int (*)(int*, char***, void**);
        if (auto iniciar = reinterpret_cast<Iniciar>(dlsym(biblioteca, "gst_init_check")))
            iniciar(nullptr, nullptr, nullptr);
    });
}

FabricaMedios& FabricaMedios::delPrograma()
{
    static FabricaMedios* f = [] {
        // Qt's FFmpeg back end crashes when the computer has no audio device; GStreamer does not.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
        return new FabricaQt(QCoreApplication::instance());
    }();
    return *f;
}
