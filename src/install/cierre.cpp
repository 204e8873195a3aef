/*
 * Logs what a run does and finds out at the next start whether that run ended cleanly.
 * alArrancar() takes in the marker left behind, prepares or reloads the pending report, then
 * writes this run's own marker and opens the log. anotar() appends to that log until alCerrar()
 * closes it and removes the marker. The pending report outlives runs in its own file until
 * descartar() drops it.
 */
#include "cierre.h"

#include "app/informacion.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/reloj.h"
#include "base/programa.h"
#include "install/equipo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QStringDecoder>
#include <QStringList>

#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr qsizetype kLineasGuardadas = 400;
constexpr auto kPausaPregunta = 2500ms;
// The run marker holds a few numbers; anything near this is no marker of ours.
constexpr qint64 kMaximoMarca = 64 * 1024;
}

Cierre& Cierre::shared()
{
    return Programa::de<Cierre>();
}

Cierre::Cierre(QObject* parent) : QObject(parent), m_inicio(Reloj::actual().ahora()) {}

Cierre::~Cierre()
{
    // The log destination set in alArrancar() captures this, so it is cleared before the object
    // goes; a later message would otherwise call into a destroyed object.
    fijarDestinoAnotar({});
}

QString Cierre::marca() const
{
    return appSupport() + QStringLiteral("/sesion-abierta.json");
}

QString Cierre::registro() const
{
    return appSupport() + QStringLiteral("/acciones.log");
}

QString Cierre::guardado() const
{
    return appSupport() + QStringLiteral("/cierre-pendiente.txt");
}

void Cierre::fijarPendiente(const std::optional<QString>& texto)
{
    if (texto == m_pendiente)
        return;
    m_pendiente = texto;
    Q_EMIT pendienteChanged();
}

QString Cierre::linea(const QDateTime& momento, const QString& texto)
{
    QString t = texto;
    // One entry must stay one line, since recortarRegistro() counts lines.
    t.replace(u'\n', u' ');
    return momento.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + t;
}

void Cierre::alArrancar()
{
    QDir().mkpath(appSupport());

    // Said in the log once it is open, below.
    QStringList notas;
    std::optional<QJsonObject> anterior;
    // exists() follows links, so isSymLink() is needed for a link to nowhere to count as a marker
    // too.
    if (QFileInfo(marca()).exists() || QFileInfo(marca()).isSymLink()) {
        const auto bytes = leerArchivo(marca(), kMaximoMarca);
        const QJsonDocument doc = bytes ? QJsonDocument::fromJson(*bytes) : QJsonDocument();
        if (doc.isObject())
            anterior = doc.object();
        else
            notas << QStringLiteral("La marca de la sesión anterior no se pudo leer (") + marca()
                         + QStringLiteral("): esa sesión no terminó bien, pero no se sabe más de ella");
    }
    if (anterior) {
        m_anterior = anterior;
        if (informe) {
            // At most 65,536 characters of up to 4 UTF-8 bytes each make 262,144 bytes, exactly
            // kMaximoPendiente, so the saved file stays within the limit for reading it back.
            fijarPendiente(equipo::primeros(informe->armar(*anterior), kLargoPendiente));
            guardarArchivo(guardado(), m_pendiente->toUtf8());
        }
    } else if (QFileInfo::exists(guardado())) {
        // A report from an earlier run that was neither sent nor dismissed is offered again; one far
        // larger than any report written here is not read into memory.
        const auto texto = leerArchivo(guardado(), kMaximoPendiente);
        if (!texto) {
            notas << QStringLiteral("El informe pendiente de un cierre no se pudo leer o pasa de ")
                         + QString::number(kMaximoPendiente / 1024) + QStringLiteral(" KB; se descartó: ") + guardado();
            QFile::remove(guardado());
        } else if (!texto->isEmpty()) {
            fijarPendiente(QString::fromUtf8(*texto));
        }
    }

    // Trimming rewrites the whole file, so it comes before the log is opened for appending.
    recortarRegistro();

    const QJsonObject nueva{
        {QStringLiteral("inicio"), m_inicio.toMSecsSinceEpoch() / 1000.0},
        {QStringLiteral("version"), informacion::version()},
        {QStringLiteral("pid"), QCoreApplication::applicationPid()},
    };
    // Replaces the old marker, whose content has been taken by now. From here until alCerrar(), an
    // abrupt end leaves this one behind.
    guardarArchivo(marca(), QJsonDocument(nueva).toJson(QJsonDocument::Compact));

    m_archivo.close();
    m_archivo.setFileName(registro());
    // Unbuffered: each line reaches the file as it is logged, so a crash loses nothing already said.
    if (m_archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        fijarDestinoAnotar([this](const QString& texto) { anotar(texto); });

    anotar(QStringLiteral("— La app abrió (versión ") + informacion::version() + u')');
    // What was logged before the log opened (state files are read first), at the moment it was.
    if (m_archivo.isOpen()) {
        // These entries keep their own times, so they can read earlier than the opening line above
        // them. They are taken only when the log is open to receive them.
        for (const AnotacionTemprana& a : tomarAnotacionesTempranas())
            m_archivo.write((linea(a.momento, a.texto) + u'\n').toUtf8());
    }
    for (const QString& nota : std::as_const(notas))
        anotar(nota);

    if (m_pendiente) {
        // The pointer is a parameter and not a capture: the closure is a temporary gone after this
        // statement, while parameters live in the coroutine's frame. As a QPointer it turns null
        // if the object dies during the wait.
        [](QPointer<Cierre> cierre) -> QCoro::Task<> {
            const bool cumplida = co_await Reloj::actual().esperar(kPausaPregunta);
            if (!cumplida)
                co_return;
            if (cierre && cierre->informe)
                cierre->informe->quizasPreguntar();
        }(this);
    }
}

void Cierre::recortarRegistro()
{
    const auto bytes = leerArchivo(registro());
    if (!bytes)
        return;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(*bytes);
    // A log that is not valid UTF-8, a sequence cut short at its end included, is left as it is
    // rather than rewritten with replacement characters.
    if (utf8.hasError())
        return;
    const QStringList lineas = texto.split(u'\n', Qt::SkipEmptyParts);
    if (lineas.size() <= kLineasGuardadas)
        return;
    // With 1,000 lines, mid(600) keeps the last 400. join() puts no line feed at the end, so one
    // is added for the next entry to start on its own line.
    const QString recortado = lineas.mid(lineas.size() - kLineasGuardadas).join(u'\n') + u'\n';
    guardarArchivo(registro(), recortado.toUtf8());
}

void Cierre::anotar(const QString& texto)
{
    if (!m_archivo.isOpen())
        return;
    m_archivo.write((linea(Reloj::actual().ahora(), texto) + u'\n').toUtf8());
}

void Cierre::alCerrar()
{
    anotar(QStringLiteral("— La app se cerró bien"));
    fijarDestinoAnotar({});
    m_archivo.close();
    // The marker goes last, so a run that dies in one of the steps above still counts as not ended
    // cleanly.
    QFile::remove(marca());
}

void Cierre::descartar()
{
    fijarPendiente(std::nullopt);
    QFile::remove(guardado());
}
