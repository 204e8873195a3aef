#include "ajustes.h"

#include "base/valores.h"
#include "descargas.h"
#include "base/programa.h"

#include <QDir>
#include <QSettings>

#include <cmath>

namespace {

const QString kCarpetaAudio = QStringLiteral("carpetaAudio");
const QString kCarpetaVideo = QStringLiteral("carpetaVideo");
const QString kPorGenero = QStringLiteral("porGenero");
const QString kCarpetaBase = QStringLiteral("carpetaBase");
const QString kPorOrigen = QStringLiteral("porOrigen");
const QString kCarpetaKaraoke = QStringLiteral("carpetaKaraoke");
const QString kFundido = QStringLiteral("fundido");
const QString kCalidadVideo = QStringLiteral("calidadVideo");

// The settings file keeps values as text once read back ("true", "1"), so texts that are what
// a stored boolean or 0/1 become also count; any other text does not.
std::optional<bool> booleano(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (esNumero(v)) {
        const double d = v.toDouble();
        if (d == 0 || d == 1)
            return d == 1;
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        if (t == QStringLiteral("true") || t == QStringLiteral("1"))
            return true;
        if (t == QStringLiteral("false") || t == QStringLiteral("0"))
            return false;
    }
    return std::nullopt;
}

std::optional<QString> texto(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (esNumero(v))
        return v.toString();
    return std::nullopt;
}

} // namespace

Ajustes& Ajustes::shared()
{
    return Programa::de<Ajustes>();
}

Ajustes::Ajustes(QObject* parent) : QObject(parent)
{

    QSettings s;
    const int calidad = s.value(kCalidadVideo).toInt();
    m_calidadVideo = calidad == 1080 ? 1080 : 720;
    m_carpetaAudio = texto(s.value(kCarpetaAudio)).value_or(QStringLiteral("~/Music/Vireluna/Audio"));
    m_carpetaVideo = texto(s.value(kCarpetaVideo)).value_or(QStringLiteral("~/Movies/Vireluna/Video"));
    m_porGenero = booleano(s.value(kPorGenero)).value_or(true);
    m_carpetaKaraoke = texto(s.value(kCarpetaKaraoke)).value_or(QString());
    m_porOrigen = booleano(s.value(kPorOrigen)).value_or(true);
    // The earlier scheme kept an audio folder; its base is the folder that holds "Audio". Nothing is
    // written back until the member changes the base.
    if (const auto base = texto(s.value(kCarpetaBase)))
        m_carpetaBase = *base;
    else if (const auto audio = texto(s.value(kCarpetaAudio)))
        m_carpetaBase = baseDesdeAudio(*audio);
    else
        m_carpetaBase = QStringLiteral("~/Music/Vireluna");
    m_fundido = numeroGuardado(s.value(kFundido)).value_or(6.0);
}

QString Ajustes::expandir(const QString& ruta)
{
    if (ruta == u'~')
        return QDir::homePath();
    if (ruta.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + ruta.mid(1);
    return ruta;
}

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
void Ajustes::cambiar(T& campo, const T& valor, const char* clave, void (Ajustes::*senal)())
{
    const QString antes = carpetaKaraokeReal();
    // Stored on every write, as the settings window expects of a bound value.
    QSettings().setValue(QLatin1String(clave), valor);
    if (campo == valor)
        return;
    campo = valor;
    Q_EMIT(this->*senal)();
    if (carpetaKaraokeReal() != antes)
        Q_EMIT carpetaKaraokeRealChanged();
}

void Ajustes::setCarpetaAudio(const QString& v)
{
    cambiar(m_carpetaAudio, v, "carpetaAudio", &Ajustes::carpetaAudioChanged);
}

void Ajustes::setCarpetaVideo(const QString& v)
{
    cambiar(m_carpetaVideo, v, "carpetaVideo", &Ajustes::carpetaVideoChanged);
}

void Ajustes::setPorGenero(bool v)
{
    cambiar(m_porGenero, v, "porGenero", &Ajustes::porGeneroChanged);
}

void Ajustes::setCarpetaBase(const QString& v)
{
    cambiar(m_carpetaBase, v, "carpetaBase", &Ajustes::carpetaBaseChanged);
    Q_EMIT baseFijada();
}

void Ajustes::setPorOrigen(bool v)
{
    cambiar(m_porOrigen, v, "porOrigen", &Ajustes::porOrigenChanged);
}

void Ajustes::setCarpetaKaraoke(const QString& v)
{
    cambiar(m_carpetaKaraoke, v, "carpetaKaraoke", &Ajustes::carpetaKaraokeChanged);
}

void Ajustes::setFundido(double v)
{
    cambiar(m_fundido, v, "fundido", &Ajustes::fundidoChanged);
}

void Ajustes::setCalidadVideo(int v)
{
    cambiar(m_calidadVideo, v, "calidadVideo", &Ajustes::calidadVideoChanged);
}
