#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

template <class T>
struct Clave;
class Preferencias;

// Where downloads go and how media are fetched and played: the base download folder with its
// by-source and by-genre subfolders, the karaoke folder, the maximum video height and the player's
// crossfade. Each value is read from the settings store once, written back on every change, and
// read again when its key is changed elsewhere (another model, another window).
class Ajustes : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString carpetaAudio READ carpetaAudio WRITE setCarpetaAudio NOTIFY carpetaAudioChanged)
    Q_PROPERTY(QString carpetaVideo READ carpetaVideo WRITE setCarpetaVideo NOTIFY carpetaVideoChanged)
    Q_PROPERTY(bool porGenero READ porGenero WRITE setPorGenero NOTIFY porGeneroChanged)
    Q_PROPERTY(QString carpetaBase READ carpetaBase WRITE setCarpetaBase NOTIFY carpetaBaseChanged)
    Q_PROPERTY(bool porOrigen READ porOrigen WRITE setPorOrigen NOTIFY porOrigenChanged)
    Q_PROPERTY(QString carpetaKaraoke READ carpetaKaraoke WRITE setCarpetaKaraoke NOTIFY carpetaKaraokeChanged)
    Q_PROPERTY(double fundido READ fundido WRITE setFundido NOTIFY fundidoChanged)
    Q_PROPERTY(int calidadVideo READ calidadVideo WRITE setCalidadVideo NOTIFY calidadVideoChanged)
    Q_PROPERTY(QString carpetaKaraokeReal READ carpetaKaraokeReal NOTIFY carpetaKaraokeRealChanged)
public:
    static Ajustes& shared();
    // A model of its own over the current settings store; the program uses shared().
    explicit Ajustes(QObject* parent = nullptr);

    // Folder texts may begin with "~"; they are stored as written and expanded where a folder is
    // computed.
    QString carpetaAudio() const { return m_carpetaAudio; }
    QString carpetaVideo() const { return m_carpetaVideo; }
    bool porGenero() const { return m_porGenero; }
    QString carpetaBase() const { return m_carpetaBase; }
    bool porOrigen() const { return m_porOrigen; }
    QString carpetaKaraoke() const { return m_carpetaKaraoke; }
    double fundido() const { return m_fundido; }
    int calidadVideo() const { return m_calidadVideo; }
    // The karaoke folder in use: the chosen one, or "Karaoke" inside the base folder.
    QString carpetaKaraokeReal() const;

    void setCarpetaAudio(const QString& v);
    void setCarpetaVideo(const QString& v);
    void setPorGenero(bool v);
    // Also rescans the downloads at once, even when the same folder is set again.
    void setCarpetaBase(const QString& v);
    void setPorOrigen(bool v);
    void setCarpetaKaraoke(const QString& v);
    void setFundido(double v);
    void setCalidadVideo(int v);

    // A leading "~" as the home folder.
    static QString expandir(const QString& ruta);
    // The base folder that an earlier scheme's audio folder stands for.
    static QString baseDesdeAudio(const QString& carpetaAudio);

Q_SIGNALS:
    // The base folder was set, also to the same folder again: files may now be found (or missed)
    // under it, so the downloads look again.
    void baseFijada();
    void carpetaAudioChanged();
    void carpetaVideoChanged();
    void porGeneroChanged();
    void carpetaBaseChanged();
    void porOrigenChanged();
    void carpetaKaraokeChanged();
    void fundidoChanged();
    void calidadVideoChanged();
    void carpetaKaraokeRealChanged();

private:
    template <typename T>
    void cambiar(T& campo, const T& valor, const Clave<T>& clave, void (Ajustes::*senal)());
    template <typename T>
    void aplicar(T& campo, const T& valor, void (Ajustes::*senal)());
    template <typename T>
    void seguir(const Clave<T>& clave, T Ajustes::*campo, void (Ajustes::*senal)());
    template <typename T, typename Leer, typename... Claves>
    void seguir(T Ajustes::*campo, void (Ajustes::*senal)(), Leer leer, const Claves&... leidas);

    // While this model writes a key itself: it keeps the value it was given (a video height other
    // than 720 or 1080 included), not the one read back.
    bool m_escribiendo = false;

    QString m_carpetaAudio;
    QString m_carpetaVideo;
    bool m_porGenero = true;
    QString m_carpetaBase;
    bool m_porOrigen = true;
    QString m_carpetaKaraoke;
    double m_fundido = 6.0;
    int m_calidadVideo = 720;
};
