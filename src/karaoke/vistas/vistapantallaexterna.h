#pragma once

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class CapaVideo;
class FranjaKaraoke;
class ModoKaraoke;
class PantallaExterna;
class Peticiones;
class Preferencias;
class PuenteVDJ;
class QFileSystemWatcher;
class QREnPantalla;
class Reproductor;
class SuenaEnVDJ;
struct VecinosPantalla;

// What the external screen shows: black, with the player's video while its track is a video (paused
// too), else the active venue's logo inside a margin, else the DJ's logo file, else nothing; over it
// the request QR, the venue's specials, what VirtualDJ plays and the karaoke banner, each covering
// the screen and letting clicks through where it draws nothing.
class VistaPantallaExterna : public QWidget
{
    Q_OBJECT
public:
    // The venue logo's margin on every side.
    static constexpr qreal kMargenVenue = 60;

    struct Modelos
    {
        Reproductor& rep;
        PantallaExterna& pe;
        VecinosPantalla& vecinos;
        Peticiones& pet;
        ModoKaraoke& mk;
        PuenteVDJ& puente;
        Preferencias& pref;

        static Modelos delPrograma();
    };

    explicit VistaPantallaExterna(QWidget* parent = nullptr);
    explicit VistaPantallaExterna(const Modelos& m, QWidget* parent = nullptr);
    ~VistaPantallaExterna() override;

    enum class Fondo { negro, video, logoVenue, logoUsuario };
    Q_ENUM(Fondo)
    // What the middle shows now.
    Fondo fondo() const;
    // Where the logo is drawn now; empty unless a logo shows.
    QRectF rectLogo() const;
    // The user's logo as last decoded; null when its file is missing or no image.
    const QImage& imagenUsuario() const { return m_usuario; }
    // How many times the user's logo file was decoded.
    int decodificados() const { return m_decodificados; }

    CapaVideo* video() const { return m_video; }
    QREnPantalla* qr() const { return m_qr; }
    QWidget* especiales() const { return m_especiales; }
    SuenaEnVDJ* suena() const { return m_suena; }
    FranjaKaraoke* franja() const { return m_franja; }

Q_SIGNALS:
    // The user's logo file was read (or found unreadable).
    void logoLeido();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    bool hayVideo() const;
    QImage logoVenue() const;
    void actualizar();
    void leerLogo();

    Modelos m;
    CapaVideo* m_video = nullptr;
    QREnPantalla* m_qr = nullptr;
    QWidget* m_especiales = nullptr;
    SuenaEnVDJ* m_suena = nullptr;
    FranjaKaraoke* m_franja = nullptr;
    QFileSystemWatcher* m_vigia = nullptr;

    // The file the decoded logo came from, as it was then.
    QString m_leido;
    QDateTime m_leidoCambio;
    qint64 m_leidoTamano = -1;
    QImage m_usuario;
    int m_decodificados = 0;
    quint64 m_lectura = 0;
};
