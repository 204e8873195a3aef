#pragma once

#include "base/vecino.h"
#include "requests/configpeticiones.h"
#include "requests/peticiones.h"
#include "venues/perfilvenue.h"

#include <QCoroTask>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class Avisos;
class Catalogo;
class Cuenta;
class Descargas;
class KaraokeBuscar;
class ModoKaraoke;

// The DJ's venue profiles, which one is active, how many people have its request page open, the
// customers arriving there and its logo for the external screen. Everything comes from the requests
// states the requests model applies (it hands each one here first); the actions on a profile post
// to the service and give its answer to that model, so the list is never edited here. When the
// active venue changes, its filler and karaoke switch go to karaoke mode. Also the program's one
// image upload, and the karaokes of an arriving customer fetched ahead. One instance, on the main
// thread; back to the start when the member signs out.
class Venues : public QObject, public VenuesPeticiones
{
    Q_OBJECT
    Q_PROPERTY(QList<PerfilVenue> perfiles READ perfiles NOTIFY perfilesChanged)
    Q_PROPERTY(QString activo READ activo NOTIFY activoChanged)
    Q_PROPERTY(qint64 conectados READ conectados NOTIFY conectadosChanged)
    Q_PROPERTY(QList<Llegada> llegadas READ llegadas NOTIFY llegadasChanged)
    Q_PROPERTY(bool cambiando READ cambiando NOTIFY cambiandoChanged)
    Q_PROPERTY(QImage logoPantalla READ logoPantalla NOTIFY logoPantallaChanged)
public:
    // What a save answers: the id the service saved the profile under (nothing when it failed) and
    // the messages for the DJ (the service's problems, or why it failed).
    struct Guardado
    {
        std::optional<QString> id;
        QStringList mensajes;
    };

    static Venues& shared();
    Venues(Cuenta& cuenta, Peticiones& peticiones, ModoKaraoke& karaoke, Avisos& avisos, Catalogo& catalogo,
           Descargas& descargas, QObject* parent = nullptr);
    ~Venues() override;

    // --- Published state ----------------------------------------------------------------------
    const QList<PerfilVenue>& perfiles() const { return m_perfiles; }
    // The active profile's id; "yo" before any state.
    const QString& activo() const { return m_activo; }
    qint64 conectados() const { return m_conectados; }
    const QList<Llegada>& llegadas() const { return m_llegadas; }
    // A change of active profile is on its way to the service.
    bool cambiando() const { return m_cambiando; }
    // The active venue's logo at its full size, for the external screen; null when there is none.
    const QImage& logoPantalla() const { return m_logoPantalla; }

    // The active profile, when the list holds it.
    std::optional<PerfilVenue> actual() const;
    // The logo address last taken from the active profile.
    const QString& logoURL() const { return m_logoURL; }
    // The ids of the last arrivals applied; nothing before the first list.
    const std::optional<QSet<QString>>& llegadasVistas() const { return m_llegadasVistas; }
    // The active id whose settings went to karaoke mode last; nothing before the first state.
    const std::optional<QString>& perfilConocido() const { return m_perfilConocido; }

    // --- From the requests model ----------------------------------------------------------------
    // Takes "perfiles", "perfil", "conectados" and "llegadas" of a requests state; a key missing or
    // of another kind leaves its part as it was.
    void aplicar(const QJsonObject& estado) override;

    // --- Actions on a profile ---------------------------------------------------------------------
    // Each posts to the service and, when it accepts, hands its answer (the whole requests state) to
    // the requests model; a refusal is said in the warning. Each starts at once and need not be
    // awaited; its result is whether the service accepted.
    // Makes the profile the active one; nothing is sent for the one already active.
    QCoro::Task<bool> activar(QString id);
    // Pauses (true) or resumes the profile.
    QCoro::Task<bool> pausar(QString id, bool pausado);
    QCoro::Task<bool> borrar(QString id);
    // Saves a profile: `datos` (PerfilVenue::datos) with `extra` over it, and `config` in place of
    // any "config" there when given. Awaited: the state is applied before it answers.
    QCoro::Task<Guardado> guardar(QString id, QJsonObject datos, std::optional<ConfigPeticiones> config,
                                  QJsonObject extra = {});

    // --- Uploads ------------------------------------------------------------------------------
    // Uploads the image file at `ruta` (chosen with Paneles::imagen) to the service's image store,
    // unchanged; its address there, or nothing when it could not be read, was too large, nobody is
    // signed in or the upload failed (the last two said in the warning).
    QCoro::Task<std::optional<QString>> subirImagen(QString ruta);
    // The upload's form: the part "v" = "1", then the file with its name (without double quotes
    // or control characters, which would break its header) and its type by the extension.
    static QByteArray cuerpoImagen(const QByteArray& frontera, const QString& nombreArchivo, const QByteArray& datos);
    static QByteArray nombreEnCabecera(const QString& nombreArchivo);

    // --- Karaokes ahead -------------------------------------------------------------------------
    // For each wanted song ("titulo", "artista"), one after the other, the engine's first karaoke
    // video is downloaded into the karaoke folder; notes say it starts and how many are ready.
    QCoro::Task<> predescargar(QList<QJsonObject> canciones, QString de);
    // The engine query for one wanted song: "karaoke <title> <first artist>".
    static QString consultaPredescarga(const QJsonObject& cancion);

    // How a video of the engine shows as a karaoke (its genre, its title): the karaoke page's;
    // until it exists, videos are downloaded as the engine names them.
    Vecino<KaraokeBuscar> karaoke{"Venues.karaoke", Parte::karaoke};

Q_SIGNALS:
    void perfilesChanged();
    void activoChanged();
    void conectadosChanged();
    void llegadasChanged();
    void cambiandoChanged();
    void logoPantallaChanged();

private:
    void aplicarLocal(bool primera);
    void pedirLogo(const QString& direccion);
    QCoro::Task<> bajarLogo(QString direccion, quint64 sesion);
    void reiniciar();
    void setLogoPantalla(const QImage& imagen);
    QCoro::Task<bool> accion(QString ruta, QList<QPair<QString, QString>> campos, QString fallo, QString hecho);

    template <typename T>
    void poner(T& campo, const T& valor, void (Venues::*senal)())
    {
        if (campo == valor)
            return;
        campo = valor;
        Q_EMIT(this->*senal)();
    }

    Cuenta& m_cuenta;
    Peticiones& m_peticiones;
    ModoKaraoke& m_karaoke;
    Avisos& m_avisos;
    Catalogo& m_catalogo;
    Descargas& m_descargas;

    QList<PerfilVenue> m_perfiles;
    QString m_activo = QStringLiteral("yo");
    qint64 m_conectados = 0;
    QList<Llegada> m_llegadas;
    bool m_cambiando = false;
    QImage m_logoPantalla;
    QString m_logoURL;
    std::optional<QSet<QString>> m_llegadasVistas;
    std::optional<QString> m_perfilConocido;
    // Moves at each sign-out: a logo asked for before it lands nowhere.
    quint64 m_sesion = 0;
};
