#include "install/desinstalador.h"

#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "base/anotar.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "catalogue/descargas.h"
#include "catalogue/motor.h"
#include "install/actualizador.h"
#include "platform/escritorio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

#include <utility>

namespace {

constexpr QDir::Filters kTodoDesinstalar = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Whether something is at `ruta`, a link that leads nowhere included.
bool hayAlgoEn(const QString& ruta)
{
    const QFileInfo f(ruta);
    return f.exists() || f.isSymLink();
}

} // namespace

Desinstalador::Entorno Desinstalador::Entorno::delPrograma(Cuenta& cuenta)
{
    Entorno e(cuenta);
    e.ejecutable = QCoreApplication::applicationFilePath();
    // Only the copy that replaces its own file owns it; a package's file belongs to the package tool.
    e.quitarEjecutable = informacion::seActualizaSolo();
    e.casasVDJ = [] { return Descargas::carpetasVDJ(); };
    e.motor = Motor::carpeta();
    e.renunciarActualizacion = [] {
        if (Actualizador* act = Programa::buscar<Actualizador>())
            act->renunciar();
    };
    e.salir = [] { QCoreApplication::quit(); };
    return e;
}

Desinstalador& Desinstalador::shared()
{
    return Programa::de<Desinstalador>();
}

Desinstalador::Desinstalador(Entorno entorno, QObject* parent) : QObject(parent), m_e(std::move(entorno)) {}

QStringList Desinstalador::bundles(const QStringList& casas)
{
    static const QRegularExpression patron(kPatron);
    QStringList r;
    for (const QString& casa : casas) {
        for (const QFileInfo& plugins : QDir(casa).entryInfoList(kTodoDesinstalar, QDir::Name)) {
            if (!plugins.fileName().startsWith(QLatin1String("Plugins")))
                continue;
            // A link would lead out of VirtualDJ's home: what lies there is not ours to move.
            const QFileInfo fuentes(plugins.filePath() + QStringLiteral("/OnlineSources"));
            if (plugins.isSymLink() || fuentes.isSymLink() || !fuentes.isDir())
                continue;
            for (const QFileInfo& e : QDir(fuentes.filePath()).entryInfoList(kTodoDesinstalar, QDir::Name)) {
                if (patron.match(e.fileName()).hasMatch())
                    r << e.filePath();
            }
        }
    }
    return r;
}

void Desinstalador::desinstalar(bool plugins, bool motor)
{
    if (std::exchange(m_enCurso, true))
        return;
    motor = motor && plugins;
    if (m_e.renunciarActualizacion)
        m_e.renunciarActualizacion();
    anotar(QStringLiteral("desinstalar: plugins ") + (plugins ? QStringLiteral("sí") : QStringLiteral("no"))
           + QStringLiteral(", motor ") + (motor ? QStringLiteral("sí") : QStringLiteral("no")));

    // The session goes first: the member's own sign-out also takes the engine's copy of it, which would
    // otherwise travel to the trash inside the engine's folder.
    m_salidaHecha = !plugins;
    if (plugins) {
        // The plugins that go acted through the session shared with them: it ends as the member's own
        // sign-out ends it, on the service and in the shared file.
        connect(&m_e.cuenta, &Cuenta::salidaTerminada, this, &Desinstalador::alSalir, Qt::SingleShotConnection);
        m_e.cuenta.cerrarSesion();
    } else {
        // The plugins stay, and they act through the shared session: only this computer's copy goes.
        m_e.cuenta.salir();
    }

    // Qt puts the home's trash beside the data folder only when that folder exists; without it, what
    // goes to the trash lands in the working folder instead.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    plataforma::Escritorio& escritorio = plataforma::Escritorio::actual();
    const auto mover = [this, &escritorio](const QString& ruta) {
        const bool ok = escritorio.aLaPapelera(ruta);
        (ok ? m_r.movidos : m_r.quedan) << ruta;
        if (!ok)
            anotar(QStringLiteral("desinstalar: no fue a la papelera: ") + ruta);
        return ok;
    };
    if (plugins) {
        for (const QString& b : bundles(m_e.casasVDJ ? m_e.casasVDJ() : QStringList()))
            mover(b);
        if (motor && !m_e.motor.isEmpty() && hayAlgoEn(m_e.motor))
            mover(m_e.motor);
    }
    if (m_e.quitarEjecutable && QFileInfo(m_e.ejecutable).isFile()) {
        const bool ok = escritorio.aLaPapelera(m_e.ejecutable);
        m_r.ejecutableQueda = !ok;
        if (ok)
            m_r.movidos << m_e.ejecutable;
        else
            anotar(QStringLiteral("desinstalar: el programa no fue a la papelera: ") + m_e.ejecutable);
    } else {
        m_r.ejecutableQueda = true;
    }
    m_movido = true;
    if (m_salidaHecha)
        terminar();
    else
        esperarSalida();
}

void Desinstalador::alSalir()
{
    m_salidaHecha = true;
    if (m_movido)
        terminar();
}

QCoro::Task<> Desinstalador::esperarSalida()
{
    QPointer<Desinstalador> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(kEsperaSalida);
    if (!cumplida || !yo || m_terminado)
        co_return;
    anotar(QStringLiteral("desinstalar: el servicio no contestó la salida a tiempo"));
    terminar();
}

void Desinstalador::terminar()
{
    if (std::exchange(m_terminado, true))
        return;
    disconnect(&m_e.cuenta, &Cuenta::salidaTerminada, this, nullptr);
    Q_EMIT terminado(m_r);
    if (queQueda(m_r).isEmpty())
        salir();
}

void Desinstalador::salir()
{
    if (std::exchange(m_saliendo, true))
        return;
    anotar(QStringLiteral("desinstalar: la app se cierra"));
    if (m_e.salir)
        m_e.salir();
}

bool Desinstalador::delSistema() const
{
    // What the package tool installs lives in the system's folders, never in the member's.
    return m_e.ejecutable.startsWith(QLatin1String("/usr/")) || m_e.ejecutable.startsWith(QLatin1String("/opt/"));
}

QString Desinstalador::lineaPrograma() const
{
    if (m_e.quitarEjecutable)
        return L("El programa va a la Papelera. La música que bajaste se queda en tus carpetas.");
    if (delSistema())
        return L("El programa se queda: lo instaló el sistema y se quita con el gestor de paquetes de tu sistema. La "
                 "música que bajaste se queda en tus carpetas.");
    return L("El programa se queda: esta copia no se quita sola. Para quitarla, borra %@ (o la carpeta donde se "
             "compiló). La música que bajaste se queda en tus carpetas.",
             m_e.ejecutable);
}

QString Desinstalador::queQueda(const Resultado& r) const
{
    QStringList lineas;
    if (r.ejecutableQueda) {
        if (m_e.quitarEjecutable)
            lineas << L("El programa (%@) no pudo ir a la Papelera: bórralo tú.", m_e.ejecutable);
        else if (delSistema())
            lineas << L("El programa se queda: quítalo con el gestor de paquetes de tu sistema.");
        else
            lineas << L("El programa se queda: para quitarlo, borra %@ (o la carpeta donde se compiló).", m_e.ejecutable);
    }
    for (const QString& q : r.quedan)
        lineas << L("%@ no pudo ir a la Papelera: bórralo tú.", q);
    return lineas.join(u'\n');
}
