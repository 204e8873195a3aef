#include "zenobra.h"

#include "app/idioma.h"
#include "app/informacion.h"
#include "app/red.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/esperas.h"
#include "base/json.h"
#include "base/reloj.h"
#include "base/turnos.h"
#include "catalogue/motor.h"
#include "platform/custodia.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>

#include <memory>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Watches one run: ends it, with everything it started, at its time limit, when it is cut and
// when the program quits.
struct Vigia
{
    QPointer<QProcess> proceso;
    bool terminado = false;
    bool vencido = false;
    bool cortado = false;
};

void terminarVigilado(Vigia& vigia)
{
    if (!vigia.terminado && vigia.proceso && vigia.proceso->state() != QProcess::NotRunning)
        plataforma::terminarCustodiado(vigia.proceso->processId());
}

QCoro::Task<> vigilar(std::shared_ptr<Vigia> vigia, std::chrono::milliseconds limite)
{
    const bool vencio = co_await Reloj::actual().esperar(limite);
    if (vigia->terminado || !vigia->proceso)
        co_return;
    // A wait called off means the program is ending: the run ends with it, though not for its time.
    vigia->vencido = vencio;
    terminarVigilado(*vigia);
}

// Resumes once the process no longer runs (it ended, or it could not start): true; false when the
// program ends first. Resumed from the event loop, so QProcess has finished its own bookkeeping (and
// read the last output) by then.
QCoro::Task<bool> hastaQueTermine(QProcess* proceso)
{
    const std::shared_ptr<Cita> cita = nuevaCita();
    if (proceso->state() == QProcess::NotRunning) {
        cumplirCita(cita, false);
        co_return true;
    }
    // The connections stay with the process, which ends with the run; the Cita is resumed once,
    // whichever signal comes first.
    const std::weak_ptr<Cita> debil = cita;
    const auto seguir = [debil] {
        if (const auto c = debil.lock())
            cumplirCita(c, true);
    };
    QObject::connect(proceso, &QProcess::stateChanged, proceso, [seguir](QProcess::ProcessState estado) {
        if (estado == QProcess::NotRunning)
            seguir();
    });
    QObject::connect(proceso, &QProcess::errorOccurred, proceso, [seguir](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            seguir();
    });
    co_await esperarCita(cita.get());
    co_return citaCumplida(*cita);
}

// Starts the process under its guardian and resumes once it has ended, however that came.
QCoro::Task<> correrVigilado(QProcess* proceso, std::shared_ptr<Vigia> vigia, std::chrono::milliseconds limite,
                             Corte corte)
{
    plataforma::custodiar(*proceso);
    vigia->proceso = proceso;
    const auto terminarAntes = [vigia] {
        vigia->cortado = true;
        terminarVigilado(*vigia);
    };
    // Nothing new starts while the program is going.
    if (citasCerradas()) {
        vigia->cortado = true;
        co_return;
    }
    if (corte) {
        if (corte->cortado()) {
            vigia->cortado = true;
            co_return;
        }
        QObject::connect(corte.get(), &CorteMotor::alCortar, proceso, terminarAntes);
    }
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, proceso, terminarAntes);
    proceso->start();
    vigilar(vigia, limite);
    const bool termino = co_await hastaQueTermine(proceso);
    if (!termino) {
        // The program is ending: the run goes with it, and its owner reads it as cut. The guardian
        // is given a moment to end what it adopted; the QProcess's destructor would otherwise kill
        // it first. Only here, as the program's objects go: no window waits on it any more.
        terminarAntes();
        if (proceso->state() != QProcess::NotRunning)
            proceso->waitForFinished(3000);
        vigia->terminado = true;
        co_return;
    }
    vigia->terminado = true;
}

void anotarVencido(const QString& nombre, std::chrono::milliseconds limite)
{
    anotar(QStringLiteral("Zenobra: ") + nombre + QStringLiteral(" pasó de ")
           + QString::number(std::chrono::duration_cast<std::chrono::seconds>(limite).count())
           + QStringLiteral(" s y se detuvo"));
}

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

void CorteMotor::cortar()
{
    if (std::exchange(m_cortado, true))
        return;
    Q_EMIT alCortar();
}

// One child run to its end, its limit or its cut. Error output is discarded without a pipe unless it
// is wanted, so a chatty tool never stalls on a full one. `dueno`, when given, cuts the run when it is
// destroyed.
QCoro::Task<Zenobra::Corrida> Zenobra::correrHijo(QString programa, QStringList argumentos,
                                                   std::chrono::milliseconds limite, QString nombre, bool conError,
                                                   QPointer<QObject> dueno, bool conDueno, Corte corte,
                                                   bool unirError)
{
    Corrida corrida;
    if (conDueno && !dueno) {
        corrida.cortada = true;
        co_return corrida;
    }
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    if (unirError)
        proceso.setProcessChannelMode(QProcess::MergedChannels);
    else if (!conError)
        proceso.setStandardErrorFile(QProcess::nullDevice());
    proceso.setStandardInputFile(QProcess::nullDevice());
    if (dueno) {
        if (!corte)
            corte = std::make_shared<CorteMotor>();
        QObject::connect(dueno.data(), &QObject::destroyed, corte.get(), &CorteMotor::cortar);
    }

    auto vigia = std::make_shared<Vigia>();
    co_await correrVigilado(&proceso, vigia, limite, std::move(corte));

    if (vigia->vencido) {
        anotarVencido(nombre, limite);
        corrida.cortada = true;
        co_return corrida;
    }
    if (vigia->cortado || (conDueno && !dueno)) {
        corrida.cortada = true;
        co_return corrida;
    }
    if (proceso.error() == QProcess::FailedToStart)
        co_return corrida;
    corrida.salida = proceso.readAllStandardOutput();
    if (conError)
        corrida.error = comoTexto(proceso.readAllStandardError());
    co_return corrida;
}

QCoro::Task<QString> Zenobra::procesoLibre(QString programa, QStringList argumentos, std::chrono::milliseconds limite,
                                           QString nombre, Corte corte)
{
    const Corrida corrida = co_await correrHijo(std::move(programa), std::move(argumentos), limite, std::move(nombre),
                                                false, {}, false, std::move(corte));
    if (corrida.cortada)
        co_return QString();
    co_return comoTexto(corrida.salida);
}

QCoro::Task<std::optional<int>> Zenobra::estadoDe(QString programa, QStringList argumentos, std::chrono::seconds limite)
{
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos);
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.setStandardErrorFile(QProcess::nullDevice());
    proceso.setStandardInputFile(QProcess::nullDevice());
    auto vigia = std::make_shared<Vigia>();
    co_await correrVigilado(&proceso, vigia, limite, {});
    if (vigia->vencido)
        anotarVencido(QFileInfo(programa).fileName(), limite);
    if (vigia->vencido || vigia->cortado || proceso.error() == QProcess::FailedToStart
        || proceso.exitStatus() != QProcess::NormalExit)
        co_return std::nullopt;
    co_return proceso.exitCode();
}

QCoro::Task<QString> Zenobra::enTurno(Turnos& cola, QString programa, QStringList argumentos,
                                      std::chrono::milliseconds limite, QString nombre, Corte corte)
{
    // Given back when the run is over, however it ended.
    const Turnos::Turno turno = co_await cola.tomar();
    co_return co_await procesoLibre(std::move(programa), std::move(argumentos), limite, std::move(nombre),
                                    std::move(corte));
}

QCoro::Task<QString> Zenobra::correr(QStringList argumentos, Corte corte)
{
    const auto script = motor();
    if (!script || sinRedSimulada())
        co_return QString();
    auto [programa, linea] = lineaDelMotor(*script, argumentos);
    const auto limite = limiteDe(argumentos.value(0));
    QString nombre = QStringLiteral("ytp ") + argumentos.value(0);
    co_return co_await enTurno(turnos(), std::move(programa), std::move(linea), limite, std::move(nombre),
                               std::move(corte));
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

QCoro::Task<Zenobra::Corrida> Zenobra::ytdlpAparte(QStringList opciones, QStringList entradas,
                                                    std::chrono::seconds limite, QObject* dueno)
{
    const auto comando = Motor::ytdlp();
    if (!comando || comando->isEmpty() || sinRedSimulada())
        co_return Corrida{};
    QStringList linea = comando->mid(1) + opciones;
    linea.append(QStringLiteral("--"));
    linea.append(entradas);
    QString programa = comando->first();
    QString nombre = QStringLiteral("yt-dlp");
    Corrida corrida = co_await correrHijo(std::move(programa), std::move(linea), limite, std::move(nombre), true,
                                          QPointer<QObject>(dueno), dueno != nullptr);
    co_return corrida;
}

QCoro::Task<QString> Zenobra::proceso(QString programa, QStringList argumentos, std::chrono::seconds limite)
{
    QString nombre = QFileInfo(programa).fileName();
    co_return co_await enTurno(turnos(), std::move(programa), std::move(argumentos), limite, std::move(nombre));
}

QCoro::Task<Zenobra::Corrida> Zenobra::procesoConError(QString programa, QStringList argumentos, bool unirError,
                                                        std::chrono::seconds limite)
{
    QString nombre = QFileInfo(programa).fileName();
    const Turnos::Turno turno = co_await turnos().tomar();
    co_return co_await correrHijo(std::move(programa), std::move(argumentos), limite, std::move(nombre), !unirError, {},
                                  false, {}, unirError);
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
        const auto direccion = json::texto(o, QStringLiteral("streamUrl"));
        if (!direccion)
            co_return std::nullopt;
        QString ruta = *direccion;
        if (ruta.startsWith(QStringLiteral("file://")))
            ruta = QUrl(ruta).toLocalFile();
        co_return archivoDelMotor(ruta);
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
    return informacion::direccion(QStringLiteral("VRLNMiniaturas"), QStringLiteral("https://i.ytimg.com"));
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
        const auto id = json::texto(o, QStringLiteral("id"));
        if (!id)
            continue;
        Tema t;
        t.id = *id;
        t.origen = Origen::zenobra;
        t.titulo = o.value(QStringLiteral("title")).toString();
        t.titulo.remove(QStringLiteral(" (en cache)"));
        t.artista = o.value(QStringLiteral("artist")).toString();
        t.genero = QStringLiteral("Zenobra");
        t.bpm = 0;
        t.portada = portada(t.id);
        t.esVideo = json::booleano(o, QStringLiteral("isVideo")).value_or(false);
        t.ext = t.esVideo ? QStringLiteral("mp4") : QStringLiteral("m4a");
        t.duracion = json::numero(o, QStringLiteral("length")).value_or(0);
        temas.append(t);
    }
    return temas;
}

std::optional<QString> Zenobra::archivoDelMotor(const QString& ruta)
{
    if (ruta.isEmpty() || !QFileInfo(ruta).isAbsolute())
        return std::nullopt;
    // Links and ".." resolved, so no name leads out of the folder.
    const QString real = QFileInfo(ruta).canonicalFilePath();
    const QString cache = QFileInfo(Motor::carpeta() + QStringLiteral("/cache")).canonicalFilePath();
    if (real.isEmpty() || cache.isEmpty() || !real.startsWith(cache + u'/') || !QFileInfo(real).isFile())
        return std::nullopt;
    return real;
}

Direccion Zenobra::direccionDeResolve(const QString& salida)
{
    const QString texto = salida.trimmed();
    if (texto.startsWith(QStringLiteral("ERROR")))
        return Direccion::fallo(texto.mid(7));
    if (texto.isEmpty())
        return Direccion::fallo(L("Zenobra no respondió."));
    const QString ultima = texto.mid(texto.lastIndexOf(u'\n') + 1).trimmed();
    // Only a web address, or a file the engine keeps in its own cache: any other address would make
    // a download copy a file of this computer, or hand the player something it should not open.
    const QUrl url(ultima, QUrl::StrictMode);
    if (url.isValid() && !ultima.contains(u' ')) {
        const QString esquema = url.scheme().toLower();
        if ((esquema == u"http" || esquema == u"https") && !url.host().isEmpty())
            return Direccion::ok(url);
        if (esquema == u"file" && url.host().isEmpty()) {
            if (const auto archivo = archivoDelMotor(url.toLocalFile()))
                return Direccion::ok(QUrl::fromLocalFile(*archivo));
        }
    }
    return Direccion::fallo(L("Zenobra devolvió algo raro."));
}
