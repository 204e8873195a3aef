#pragma once

#include "base/turnos.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

// The service base every REST path is appended to: the service's web address (the embedded setting
// "VRLNServicio") + "/wp-json/vrln/v1", or the
// developer's "VRLN_API" while test credentials ("VRLN_TOKEN_PRUEBA") are given.
QString API();
// The domain name of the service: the host of API(). Only addresses under it take turns and
// pass through the brake.
QString dominioServicio();
bool esDelServicio(const QUrl& direccion);

// The service's web site: its root address (scheme, host and "/"), from the same setting as API().
QUrl raizWeb();

// The user agent of every request the program makes.
QString UA();

// The program's own folder: ~/Library/Application Support/<edition name>, or the developer's
// "VRLN_APPSUPPORT" while test credentials are given. Computing it does not create it.
QString appSupport();

// The device identifier sent to the service, kept as "device_id" in the file "Vireluna.config"
// that the program shares with the DJ program's plugins.
QString hardwareUUID();
// The identifier "Vireluna.config" keeps, when it is one to keep.
std::optional<QString> idGuardado(const QJsonObject& config);

// Whether the test credentials of the environment are in use.
bool credencialesDePrueba();

// Form fields of a POST, in the order given.
using Campos = QList<QPair<QString, QString>>;

struct Respuesta
{
    // The HTTP status; 0 when nothing usable arrived (no network, transport failure, time-out, a
    // transfer cut short, a reply over the size cap).
    int estado = 0;
    std::optional<QByteArray> cuerpo;
    // The 429 came from the program's own brake: nothing was sent, so a caller that must deliver
    // (a played track's report, a like) can try again once the brake lets go.
    bool delFreno = false;
    // The program ended the request before its answer came, as it quits: the caller leaves at once
    // and touches nothing.
    bool anulada = false;
};

// The largest reply body the program reads; a larger one is dropped with status 0 and a message.
constexpr qint64 kTopeRespuesta = 32 * 1024 * 1024;

// Deletes a network reply with deleteLater(), for a std::unique_ptr that owns it on every path.
struct BorrarLuego
{
    void operator()(QNetworkReply* r) const { r->deleteLater(); }
};

// GET when `campos` is nothing, form-encoded POST otherwise. Never fails: failures are statuses.
QCoro::Task<Respuesta> pedir(QUrl direccion, std::optional<Campos> campos = std::nullopt);

// A GET with the same size cap that waits for no turn and neither feeds nor heeds the brake, even
// to the service's host: for lists a busy client must not hold back. Failures are statuses.
QCoro::Task<Respuesta> pedirSinTurno(QUrl direccion, int tiempoLimiteMs);

// The body read as a JSON object; empty when there is none or it is not a JSON object.
QJsonObject dic(const std::optional<QByteArray>& cuerpo);
// The same for a caller on the window's thread: a large body is read on a worker thread meanwhile.
QCoro::Task<QJsonObject> dicAparte(std::optional<QByteArray> cuerpo);
// The body as a JSON object, nothing when there is none or it is not one (told apart from "{}").
std::optional<QJsonObject> objetoJson(const std::optional<QByteArray>& cuerpo);
QCoro::Task<std::optional<QJsonObject>> objetoAparte(std::optional<QByteArray> cuerpo);

// The form body of a POST: each field percent-encoded as UTF-8 so the service decodes it unchanged.
QByteArray codificarFormulario(const Campos& campos);

// Protects the service when it says it is overloaded: for a while every request to it is answered
// here, at once, with 429.
class FrenoServidor
{
public:
    static FrenoServidor& shared();

    // Seconds left on the brake, when it holds.
    std::optional<double> activo();
    // Feeds one reply of the service: its status and its "Retry-After" header, when it has one.
    void anotar(int estado, const std::optional<QByteArray>& retryAfter);

    // Back to released, with no strikes. For tests.
    void reiniciar();

private:
    QMutex m_lock;
    QDateTime m_hasta;
    int m_paso = 0;
};

// At most four requests to the service's host at once, first come, first served.
class TurnosServidor
{
public:
    static Turnos& shared();
};
