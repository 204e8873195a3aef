#include "zenobra.h"

#include "app/idioma.h"
#include "app/informacion.h"
#include "app/red.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/reloj.h"
#include "base/turnos.h"
#include "catalogue/motor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaObject>
#include <QPair>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>

#include <coroutine>
#include <memory>

#include <signal.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Watches one run: ends it, with everything it started, when it passes its time limit.
struct Vigia
{
    QPointer<QProcess> proceso;
    bool terminado = false;
    bool vencido = false;
};

QCoro::Task<> vigilar(std::shared_ptr<Vigia> vigia, std::chrono::milliseconds limite)
{
    co_await Reloj::actual().esperar(limite);
    if (vigia->terminado || !vigia->proceso)
        co_return;
    vigia->vencido = true;
    // The child leads its own process group, so its own children (yt-dlp, ffmpeg) end with it.
    const qint64 pid = vigia->proceso->processId();
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
    vigia->proceso->kill();
}

// Suspends until the process no longer runs: it ended, or it could not start. Resumed from the event
// loop, so QProcess has finished its own bookkeeping (and read the last output) by then. Trivially
// destructible and kept in a named variable: GCC 12 may destroy a co_await's awaiter twice.
struct HastaQueTermine
{
    QProcess* proceso;

    bool await_ready() const { return proceso->state() == QProcess::NotRunning; }
    void await_suspend(std::coroutine_handle<> mango) const
    {
        // The connections stay with the process, which ends with the run; the flag makes sure the
        // coroutine is resumed once, whichever signal comes first.
        auto reanudado = std::make_shared<bool>(false);
        const auto seguir = [mango, reanudado] {
            if (*reanudado)
                return;
            *reanudado = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [mango] { mango.resume(); },
                                      Qt::QueuedConnection);
        };
        QObject::connect(proceso, &QProcess::stateChanged, proceso, [seguir](QProcess::ProcessState estado) {
            if (estado == QProcess::NotRunning)
                seguir();
        });
        QObject::connect(proceso, &QProcess::errorOccurred, proceso, [seguir](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                seguir();
        });
    }
    void await_resume() const noexcept {}
};

// Gives the turn back when the run is over, however it ended.
struct TurnoTomado
{
    Turnos& turnos;
    ~TurnoTomado() { turnos.soltar(); }
};

QString comoTexto(const QByteArray& bytes)
{
    QStringDecoder decodificador(QStringDecoder::Utf8);
    QString texto = decodificador.decode(bytes);
    return decodificador.hasError() ? QString() : texto;
}

// The engine script with its arguments: its own interpreter when it has one, else the system's.
QPair<QString, QStringList> lineaDelMotor(const QString& script, const QStringList& argumentos)
{
    if (const auto python = Motor::python())
        return {*python, QStringList{script} + argumentos};
    return {QStringLiteral("/usr/bin/env"), QStringList{QStringLiteral("python3"), script} + argumentos};
}

} // namespace

Turnos& Zenobra::turnos()
{
    static Turnos t(2);
    return t;
}

Turnos& Zenobra::turnosVideo()
{
    static Turnos t(1);
    return t;
}

std::optional<QString> Zenobra::motor()
{
    const QString ruta = Motor::ytp();
    if (QFileInfo::exists(ruta))
        return ruta;
    return std::nullopt;
}

std::chrono::seconds Zenobra::limiteDe(const QString& comando)
{
    if (comando == u"search")
        return kLimiteBuscar;
    if (comando == u"resolve")
        return kLimiteResolver;
    if (comando == u"cached" || comando == u"forget")
        return kLimiteCache;
    if (comando == u"fetch")
        return kLimiteTraer;
    return kLimiteOtro;
}

QCoro::Task<QString> Zenobra::procesoLibre(QString programa, QStringList argumentos, std::chrono::milliseconds limite,
                                           QString nombre)
{
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    // Error output is discarded without a pipe, so a chatty tool never stalls on a full one.
    proceso.setStandardErrorFile(QProcess::nullDevice());
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.setChildProcessModifier([] { ::setpgid(0, 0); });

    auto vigia = std::make_shared<Vigia>();
    vigia->proceso = &proceso;
    proceso.start();
    vigilar(vigia, limite);
    HastaQueTermine hastaQueTermine{&proceso};
    co_await hastaQueTermine;
    vigia->terminado = true;

    if (vigia->vencido) {
        anotar(QStringLiteral("Zenobra: ") + nombre + QStringLiteral(" pasó de ")
               + QString::number(std::chrono::duration_cast<std::chrono::seconds>(limite).count())
               + QStringLiteral(" s y se detuvo"));
        co_return QString();
    }
    if (proceso.error() == QProcess::FailedToStart)
        co_return QString();
    co_return comoTexto(proceso.readAllStandardOutput());
}

QCoro::Task<std::optional<int>> Zenobra::estadoDe(QString programa, QStringList argumentos)
{
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.setStandardErrorFile(QProcess::nullDevice());
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.start();
    HastaQueTermine hastaQueTermine{&proceso};
    co_await hastaQueTermine;
    if (proceso.error() == QProcess::FailedToStart || proceso.exitStatus() != QProcess::NormalExit)
        co_return std::nullopt;
    co_return proceso.exitCode();
}

QCoro::Task<QString> Zenobra::enTurno(Turnos& cola, QString programa, QStringList argumentos,
                                      std::chrono::milliseconds limite, QString nombre)
{
    auto toma = cola.tomar();
    co_await toma;
    const TurnoTomado turno{cola};
    co_return co_await procesoLibre(std::move(programa), std::move(argumentos), limite, std::move(nombre));
}

QCoro::Task<QString> Zenobra::correr(QStringList argumentos)
{
    const auto script = motor();
    if (!script || sinRedSimulada())
        co_return QString();
    auto [programa, linea] = lineaDelMotor(*script, argumentos);
    const auto limite = limiteDe(argumentos.value(0));
    QString nombre = QStringLiteral("ytp ") + argumentos.value(0);
    co_return co_await enTurno(turnos(), std::move(programa), std::move(linea), limite, std::move(nombre));
}

QCoro::Task<QString> Zenobra::ytdlp(QStringList argumentos, std::chrono::seconds limite)
{
    const auto comando = Motor::ytdlp();
    if (!comando || comando->isEmpty() || sinRedSimulada())
        co_return QString();
    QString programa = comando->first();
    QStringList linea = comando->mid(1) + argumentos;
    QString nombre = QStringLiteral("yt-dlp");
    co_return co_await enTurno(turnos(), std::move(programa), std::move(linea), limite, std::move(nombre));
}

QCoro::Task<QString> Zenobra::ytdlp(QStringList opciones, QStringList entradas, std::chrono::seconds limite)
{
    QStringList argumentos = opciones;
    argumentos.append(QStringLiteral("--"));
    argumentos.append(entradas);
    co_return co_await ytdlp(std::move(argumentos), limite);
}

QCoro::Task<QString> Zenobra::proceso(QString programa, QStringList argumentos, std::chrono::seconds limite)
{
    QString nombre = QFileInfo(programa).fileName();
    co_return co_await enTurno(turnos(), std::move(programa), std::move(argumentos), limite, std::move(nombre));
}

QCoro::Task<std::optional<QString>> Zenobra::enCacheDelMotor(QString id)
{
    const QStringList argumentos{QStringLiteral("cached")};
    const QString salida = co_await correr(argumentos);
    const QJsonArray pistas = dic(salida.toUtf8()).value(QStringLiteral("tracks")).toArray();
    for (const QJsonValue& v : pistas) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("id")) != QJsonValue(id))
            continue;
        const QJsonValue direccion = o.value(QStringLiteral("streamUrl"));
        if (!direccion.isString())
            co_return std::nullopt;
        QString ruta = direccion.toString();
        if (ruta.startsWith(QStringLiteral("file://")))
            ruta.remove(0, 7);
        if (!ruta.isEmpty() && QFileInfo(ruta).isFile())
            co_return ruta;
        co_return std::nullopt;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Zenobra::Video>> Zenobra::videoBueno(QString id, qint64 altura)
{
    const auto script = motor();
    if (!script || sinRedSimulada())
        co_return std::nullopt;
    Motor::ponerAltura(altura);
    const bool quedarse = (co_await enCacheDelMotor(id)).has_value();

    // The fetch always runs, also when the cache had the file: the engine decides what to redo.
    const QStringList argumentos{QStringLiteral("fetch"), id};
    auto [programa, linea] = lineaDelMotor(*script, argumentos);
    QString nombre = QStringLiteral("ytp fetch");
    co_await enTurno(turnosVideo(), std::move(programa), std::move(linea), kLimiteTraer, std::move(nombre));

    const auto archivo = co_await enCacheDelMotor(id);
    if (!archivo)
        co_return std::nullopt;
    co_return Video{*archivo, quedarse};
}

QString Zenobra::hostMiniaturas()
{
    QString host = informacion::datos().value(QStringLiteral("VRLNMiniaturas")).toString();
    while (host.endsWith(u'/'))
        host.chop(1);
    return host.isEmpty() ? QStringLiteral("https://i.ytimg.com") : host;
}

QString Zenobra::portada(const QString& id)
{
    const QString video = id.startsWith(QStringLiteral("a_")) ? id.mid(2) : id;
    return hostMiniaturas() + QStringLiteral("/vi/") + video + QStringLiteral("/hqdefault.jpg");
}

QList<Tema> Zenobra::temasDeBusqueda(const QString& salida)
{
    QList<Tema> temas;
    const QJsonArray pistas = dic(salida.toUtf8()).value(QStringLiteral("tracks")).toArray();
    for (const QJsonValue& v : pistas) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        const QJsonValue id = o.value(QStringLiteral("id"));
        if (!id.isString())
            continue;
        Tema t;
        t.id = id.toString();
        t.origen = Origen::zenobra;
        t.titulo = o.value(QStringLiteral("title")).toString();
        t.titulo.remove(QStringLiteral(" (en cache)"));
        t.artista = o.value(QStringLiteral("artist")).toString();
        t.genero = QStringLiteral("Zenobra");
        t.bpm = 0;
        t.portada = portada(t.id);
        const QJsonValue video = o.value(QStringLiteral("isVideo"));
        t.esVideo = video.isBool() && video.toBool();
        t.ext = t.esVideo ? QStringLiteral("mp4") : QStringLiteral("m4a");
        const QJsonValue largo = o.value(QStringLiteral("length"));
        t.duracion = largo.isDouble() ? largo.toDouble() : 0;
        temas.append(t);
    }
    return temas;
}

Direccion Zenobra::direccionDeResolve(const QString& salida)
{
    const QString texto = salida.trimmed();
    if (texto.startsWith(QStringLiteral("ERROR")))
        return Direccion::fallo(texto.mid(7));
    if (texto.isEmpty())
        return Direccion::fallo(L("Zenobra no respondió."));
    const QString ultima = texto.mid(texto.lastIndexOf(u'\n') + 1).trimmed();
    // Only an absolute address can be played or downloaded.
    const QUrl url(ultima, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && !ultima.contains(u' '))
        return Direccion::ok(url);
    return Direccion::fallo(L("Zenobra devolvió algo raro."));
}
