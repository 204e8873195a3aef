#pragma once

#include "medio.h"
#include "records/tema.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class Avisos;
class QTimer;
class Reproductor;

// Pre-listening: the DJ hears a track before doing anything with it, without downloading it, on an
// output of their choice (the headphones) while the room hears the main player. One track at a
// time; asking for the same track again stops it. On the system output it pauses the main player
// for the while and resumes it afterwards.
class PreEscucha : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<Tema> tema READ tema NOTIFY temaChanged)
    Q_PROPERTY(bool sonando READ sonando NOTIFY sonandoChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(bool avisoDobleClic READ avisoDobleClic WRITE setAvisoDobleClic NOTIFY avisoDobleClicChanged)
    Q_PROPERTY(QString salida READ salida WRITE setSalida NOTIFY salidaChanged)
    Q_PROPERTY(QString nombreSalida READ nombreSalida NOTIFY salidaChanged)
public:
    // What pre-listening takes from other parts: in the program the download manager, the catalogue
    // and the network model (VecinosDelReproductor).
    class Vecinos
    {
    public:
        virtual ~Vecinos() = default;
        virtual std::optional<QUrl> paraSonar(const Tema& tema) = 0;
        virtual QCoro::Task<Direccion> direccion(Tema tema) = 0;
        virtual bool conectada() const = 0;
        // The track's file is on disk.
        virtual bool enDisco(const Tema& tema) const = 0;
    };

    static PreEscucha& shared();
    PreEscucha(FabricaMedios& medios, Reproductor& reproductor, Vecinos& vecinos, Avisos& avisos,
               QObject* parent = nullptr);
    ~PreEscucha() override;

    const std::optional<Tema>& tema() const { return m_tema; }
    // The track pre-listened now has its file on disk.
    bool temaEnDisco() const { return m_tema && m_vecinos.enDisco(*m_tema); }
    // From the request on, also while the address is being found.
    bool sonando() const { return m_sonando; }
    bool cargando() const { return m_cargando; }
    bool avisoDobleClic() const { return m_avisoDobleClic; }
    void setAvisoDobleClic(bool v);
    // The chosen output's identifier; empty is the system output. Stored under "preescuchaSalida"
    // and applied at once, also in the middle of a track.
    QString salida() const { return m_salida; }
    void setSalida(const QString& uid);
    QString nombreSalida() const { return m_nombreSalida; }

    // Starts `t`, or stops when `t` is the one pre-listening now.
    void escuchar(const Tema& t);
    // Stops now and resumes the main player when pre-listening paused it.
    void parar();
    // The one-time tip about double-clicking, for a track that is not on disk.
    void quizasAvisarDobleClic(const Tema& t);

    // The computer's audio outputs, and an output's display name.
    static QList<Salida> salidas(FabricaMedios& medios = FabricaMedios::delPrograma());
    static QString nombre(const QString& uid, FabricaMedios& medios = FabricaMedios::delPrograma());

    // How often the chosen output is checked while it plays (the system does not always say
    // when a device goes away).
    static constexpr std::chrono::milliseconds kRevisarSalida{1000};

Q_SIGNALS:
    void temaChanged();
    void sonandoChanged();
    void cargandoChanged();
    void avisoDobleClicChanged();
    void salidaChanged();

private:
    QCoro::Task<> empezar(std::optional<QUrl> url, Tema t, quint64 peticion);
    void setTema(const std::optional<Tema>& v);
    void setSonando(bool v);
    void setCargando(bool v);
    // The output in use, without storing it.
    void ponerSalida(const QString& uid);
    bool salidaPresente() const;
    void salidaPerdida();
    void revisarSalida();

    FabricaMedios& m_medios;
    Reproductor& m_reproductor;
    Vecinos& m_vecinos;
    Avisos& m_avisos;
    std::unique_ptr<Medio> m_av;
    QTimer* m_revisar;

    std::optional<Tema> m_tema;
    bool m_sonando = false;
    bool m_cargando = false;
    bool m_avisoDobleClic = false;
    QString m_salida;
    QString m_nombreSalida;
    bool m_pausoReproductor = false;
    quint64 m_peticion = 0;
};
