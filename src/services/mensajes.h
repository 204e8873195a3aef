#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

class Avisos;
class Cuenta;

// A message of the service's staff to the member.
struct MensajeVireluna
{
    // Never empty: an entry without one is dropped.
    QString id;
    // As the service wrote it.
    QString fecha;
    QString de = QStringLiteral("Vireluna");
    QString texto;

    static MensajeVireluna desde(const QJsonObject& o);

    friend bool operator==(const MensajeVireluna&, const MensajeVireluna&) = default;
};

// The staff's messages: asked for at launch and every minute while a member is signed in, and shown
// one at a time, each once per run; closing one marks it read on the service, and the next follows
// shortly after. Everything belongs to the member signed in: signing out forgets it. Main thread only.
class Mensajes : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kCadaRevision{60};
    static constexpr std::chrono::milliseconds kPausaEntreMensajes{400};

    static Mensajes& shared();
    Mensajes(Cuenta& cuenta, Avisos& avisos, QObject* parent = nullptr);

    // The message shown now.
    const std::optional<MensajeVireluna>& actual() const { return m_actual; }

    // A poll now and one every minute for the rest of the run; a second call does nothing.
    void arrancar();
    // One poll; nothing is asked while nobody is signed in.
    QCoro::Task<> revisar();
    // Closes the message shown, marks it read on the service and brings the next one after a pause.
    void cerrar();
    // The member's answer to the message shown. Shorter than two characters (blanks aside) it only
    // closes the message; otherwise it is sent, and closes it once the service took it. False when
    // it could not be sent: the message stays.
    QCoro::Task<bool> contestar(QString respuesta);

    // The fields of an answer to the message `id`.
    static QList<QPair<QString, QString>> camposRespuesta(const QString& id, const QString& respuesta);

Q_SIGNALS:
    void actualChanged();
    // A new message is shown: ask for the member's attention.
    void atencion();

private:
    void siguiente();
    void setActual(std::optional<MensajeVireluna> m);
    void alCambiarSesion();
    QCoro::Task<> sondear();
    QCoro::Task<> pausaYSiguiente();
    QCoro::Task<> marcarLeido(QString id);

    Cuenta& m_cuenta;
    Avisos& m_avisos;
    std::optional<MensajeVireluna> m_actual;
    QList<MensajeVireluna> m_cola;
    QSet<QString> m_vistos;
    bool m_arrancado = false;
    // Moves at each sign-out: a poll answered afterwards belongs to the member who left.
    quint64 m_sesion = 0;
};
