// Removing a plugin: every file and folder of it that VirtualDJ's folders hold, with the member's
// own rights, after asking and after VirtualDJ was asked to close.
#include "install/pluginvdj.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "vdj/bridge/puentevdj.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// VirtualDJ is given this long to quit before its folders are touched.
constexpr auto kAntesDeQuitar = 2s;

// exists() follows a link to its target and answers false when the target is gone, so the link
// itself has to be asked about separately.
bool existeAlgo(const QString& ruta)
{
    // A dangling link is there too, and goes.
    return QFileInfo(ruta).exists() || QFileInfo(ruta).isSymLink();
}

// isDir() is also true for a link to a folder. Such a link is removed as a single file, so the
// folder it points at keeps its contents. False means something remains, and a real folder may
// then be partly emptied, because removeRecursively() carries on past a failure.
bool quitar(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (info.isDir() && !info.isSymLink())
        return QDir(ruta).removeRecursively();
    return QFile::remove(ruta);
}

QString listaTexto(const QStringList& rutas)
{
    QStringList entre;
    for (const QString& r : rutas)
        entre << u'"' + r + u'"';
    return u'[' + entre.join(QStringLiteral(", ")) + u']';
}

} // namespace

// Collects the candidate paths for this plugin and keeps those on disk at the moment of the call.
// desinstalar() calls it afresh for the removal and again, through enVirtualDJ(), for the verdict.
QStringList PluginVDJ::archivos() const
{
    const QString prueba = carpetaPrueba();
    const QStringList casas = prueba.isEmpty()
                                  ? QStringList{rutas::soporteVDJ(), rutas::documentos() + QStringLiteral("/VirtualDJ")}
                                  : bases(prueba);
    QStringList candidatos;
    for (const QString& casa : casas) {
        for (const QString& carpeta : carpetasPlugins()) {
            const QString fuentes = casa + u'/' + carpeta + QStringLiteral("/OnlineSources");
            // This plugin consists of three fixed bundle names; the continue keeps the wildcard
            // search and the AutoStart bundle for the other one.
            if (esZenobra()) {
                for (const char* b : {"Fonarium.bundle", "Cinarium.bundle", "Corivox.bundle"})
                    candidatos << fuentes + u'/' + QLatin1String(b);
                continue;
            }
            candidatos << fuentes + QStringLiteral("/Vireluna.bundle");
            // The pattern takes "VRLN X.bundle" whether it is a file or a folder, and QDir::System
            // also lists links whose target is gone. entryList() gives bare names, hence the
            // folder put back in front, and an empty list for a missing folder.
            const QStringList extra =
                QDir(fuentes).entryList({QStringLiteral("VRLN *.bundle")}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
            for (const QString& e : extra)
                candidatos << fuentes + u'/' + e;
            candidatos << casa + u'/' + carpeta + QStringLiteral("/AutoStart/Vireluna-Arranque.bundle");
        }
    }
    if (!esZenobra()) {
        candidatos << rutas::home() + QStringLiteral("/VRLN-Fuentes");
        candidatos << QStringLiteral("/Library/Application Support/Vireluna-VDJ");
    }
    QStringList r;
    for (const QString& c : candidatos) {
        if (existeAlgo(c))
            r << c;
    }
    return r;
}

// Leaves out the two places outside VirtualDJ's folders, so a leftover there does not count as a
// failed uninstall.
QStringList PluginVDJ::enVirtualDJ() const
{
    QStringList r;
    for (const QString& a : archivos()) {
        if (!a.startsWith(QStringLiteral("/Library/")) && !a.endsWith(QStringLiteral("/VRLN-Fuentes")))
            r << a;
    }
    return r;
}

// Every co_await may outlast this object, so yo is tested after each one before any member is
// touched.
QCoro::Task<> PluginVDJ::desinstalar()
{
    if (ocupado())
        co_return;
    Avisos& avisos = m_e.descargas.avisos();
    const QList<DeckVDJ>& decks = m_e.puente.estado().decks;
    if (m_e.puente.abierto() && std::any_of(decks.begin(), decks.end(), [](const DeckVDJ& d) { return d.sonando; })) {
        avisos.setNota(L("Algo está sonando en VirtualDJ: desinstala cuando termines."));
        co_return;
    }
    // With no way to ask the question, nothing is removed.
    if (!m_confirmar)
        co_return;
    QPointer<PluginVDJ> yo(this);
    const bool abierto = m_e.puente.abierto();
    // Awaited apart: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<bool> pregunta = m_confirmar([n = nombre()] { return L("¿Desinstalar %1?").arg(n); }, [abierto] {
        return abierto
            ? L("Se quita de VirtualDJ (se cierra VirtualDJ). No se borra tu música ni esta app. Puedes volver a instalarlo cuando quieras desde aquí.")
            : L("Se quita de VirtualDJ. No se borra tu música ni esta app. Puedes volver a instalarlo cuando quieras desde aquí.");
    });
    const bool si = co_await pregunta;
    // A check or an install may have started while the member was reading.
    if (!yo || !si || ocupado())
        co_return;
    anotar(QStringLiteral("desinstalar: empieza"));
    // Neither a refused request nor a VirtualDJ still open stops the removal; the member is only
    // told to close it.
    if (pedirCierreVDJ() < 0 && m_e.puente.abierto())
        avisos.setNota(L("No puedo cerrar VirtualDJ desde aquí: ciérralo tú."));
    co_await Reloj::actual().esperar(kAntesDeQuitar);
    if (!yo)
        co_return;
    QStringList quedan;
    // Listed after the wait, so it covers what is there now and not what was there when the
    // question opened.
    for (const QString& a : archivos()) {
        if (quitar(a))
            anotar(QStringLiteral("quitado ") + a);
        else
            quedan << a;
    }
    if (!quedan.isEmpty())
        anotar(QStringLiteral("quedan: ") + listaTexto(quedan));
    co_await revisar();
    if (!yo)
        co_return;
    // The disk decides, not quedan: a leftover /Library/Application Support/Vireluna-VDJ is logged
    // above, yet the uninstall is still announced as done.
    if (!enVirtualDJ().isEmpty())
        avisos.setNota(L("No se pudo quitar todo. Cierra VirtualDJ y prueba otra vez."));
    else
        avisos.setNota(L("Listo: %1 quedó desinstalado.").arg(nombre()));
}
