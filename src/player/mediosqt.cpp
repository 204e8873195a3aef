#include "mediosqt.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThreadPool>
#include <QTimer>
#include <QVideoSink>

#include <dlfcn.h>

#include <algorithm>
#include <limits>

using namespace std::chrono_literals;

MedioQt::MedioQt(QObject* parent) : Medio(parent), m_reloj(new QTimer(this))
{
    m_reloj->setInterval(250ms);
    connect(m_reloj, &QTimer::timeout, this, [this] { Q_EMIT tic(posicion()); });
}

MedioQt::~MedioQt()
{
    if (!m_player)
        return;
    m_player->disconnect(this);
    m_player->stop();
}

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
        if (estado == QMediaPlayer::EndOfMedia && m_item != 0) {
            m_reloj->stop();
            Q_EMIT termino(m_item);
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& texto) {
        if (error != QMediaPlayer::NoError && m_item != 0) {
            m_reloj->stop();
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
    m_reloj->stop();
    asegurar()->setSource(url);
    m_item = ++s_siguiente;
    return m_item;
}

void MedioQt::vaciar()
{
    m_item = 0;
    m_reloj->stop();
    if (!m_player)
        return;
    m_player->stop();
    m_player->setSource(QUrl());
}

void MedioQt::reproducir()
{
    if (!m_player)
        return;
    m_player->play();
    if (m_item != 0)
        m_reloj->start();
}

void MedioQt::pausar()
{
    m_reloj->stop();
    if (m_player)
        m_player->pause();
}

void MedioQt::buscar(double segundos)
{
    if (m_player)
        m_player->setPosition(static_cast<qint64>(std::max(0.0, segundos) * 1000.0));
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
    return m_player ? static_cast<double>(m_player->position()) / 1000.0 : 0.0;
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

FabricaQt::FabricaQt(QObject* parent) : FabricaMedios(parent), m_dispositivos(new QMediaDevices(this))
{
    connect(m_dispositivos, &QMediaDevices::audioOutputsChanged, this, &FabricaMedios::salidasChanged);
}

std::unique_ptr<Medio> FabricaQt::crear()
{
    return std::make_unique<MedioQt>();
}

QList<Salida> FabricaQt::salidas() const
{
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
