#include "cierre.h"

#include "app/informacion.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/reloj.h"
#include "base/programa.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QPointer>
#include <QStringDecoder>

#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr qsizetype kLineasGuardadas = 400;
constexpr auto kPausaPregunta = 2500ms;
}

Cierre& Cierre::shared()
{
    return Programa::de<Cierre>();
}

Cierre::Cierre(QObject* parent) : QObject(parent), m_inicio(Reloj::actual().ahora()) {}

Cierre::~Cierre()
{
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
    t.replace(u'\n', u' ');
    return momento.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + t;
}

void Cierre::alArrancar()
{
    QDir().mkpath(appSupport());

    if (const auto anterior = leerObjetoJson(marca())) {
        m_anterior = anterior;
        if (informe) {
            fijarPendiente(informe->armar(*anterior));
            guardarArchivo(guardado(), m_pendiente->toUtf8());
        }
    } else if (const auto texto = leerArchivo(guardado()); texto && !texto->isEmpty()) {
        // A report from an earlier run that was neither sent nor dismissed is offered again.
        fijarPendiente(QString::fromUtf8(*texto));
    }

    recortarRegistro();

    const QJsonObject nueva{
        {QStringLiteral("inicio"), m_inicio.toMSecsSinceEpoch() / 1000.0},
        {QStringLiteral("version"), informacion::version()},
        {QStringLiteral("pid"), QCoreApplication::applicationPid()},
    };
    guardarArchivo(marca(), QJsonDocument(nueva).toJson(QJsonDocument::Compact));

    m_archivo.close();
    m_archivo.setFileName(registro());
    // Unbuffered: each line reaches the file as it is logged, so a crash loses nothing already said.
    if (m_archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        fijarDestinoAnotar([this](const QString& texto) { anotar(texto); });

    anotar(QStringLiteral("— La app abrió (versión ") + informacion::version() + u')');
    // What was logged before the log opened (state files are read first), at the moment it was.
    if (m_archivo.isOpen()) {
        for (const AnotacionTemprana& a : tomarAnotacionesTempranas())
            m_archivo.write((linea(a.momento, a.texto) + u'\n').toUtf8());
    }

    if (m_pendiente) {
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
    if (utf8.hasError())
        return;
    const QStringList lineas = texto.split(u'\n', Qt::SkipEmptyParts);
    if (lineas.size() <= kLineasGuardadas)
        return;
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
    QFile::remove(marca());
}

void Cierre::descartar()
{
    fijarPendiente(std::nullopt);
    QFile::remove(guardado());
}
