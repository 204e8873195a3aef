/*
 * Builds a text report on the program, its engine and VirtualDJ, and sends it to the service, by
 * request or by itself when the engine fails a test search. armar() alternates file reads on a
 * background pool with runs of the engine, and enviar() posts the result. chequeoMotor() runs the
 * test search, motivoDe() turns its output into a reason or none, and automatico() decides whether
 * that reason may be sent now, at most once per kUnDia for each reason key kept in the
 * preferences.
 */
#include "informe.h"

#include "app/claves.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "app/preferencias.h"
#include "app/servicio.h"
#include "base/archivos.h"
#include "base/enfondo.h"
#include "base/json.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "catalogue/ajustes.h"
#include "catalogue/descargas.h"
#include "catalogue/motor.h"
#include "catalogue/zenobra.h"
#include "install/equipo.h"
#include "platform/escritorio.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtConcurrent>

#include <algorithm>

namespace {

// The names of a folder in ascending order; nothing when it cannot be listed.
std::optional<QStringList> listarInforme(const QString& carpeta)
{
    QDir dir(carpeta);
    // No value means the folder could not be listed, which callers tell apart from an empty list.
    if (!dir.exists() || !dir.isReadable())
        return std::nullopt;
    QStringList nombres = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                        QDir::Unsorted);
    // Sorted by plain string comparison and not by locale, so the same folder gives the same order
    // on every computer.
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

// What the report says of the files, read off the window's thread: before the engine's runs and
// after them.
QStringList lineasMotor()
{
    const QString carpeta = Motor::carpeta();
    const bool existe = QFileInfo(carpeta).isDir();
    const auto contenido = listarInforme(carpeta);
    const auto python = Motor::python();
    return {
        QStringLiteral("Carpeta: ") + carpeta + QStringLiteral(" → ") + (existe ? QStringLiteral("existe") : QStringLiteral("NO EXISTE")),
        QStringLiteral("Contenido: ") + (contenido ? contenido->join(QStringLiteral(", ")) : QStringLiteral("—")),
        QStringLiteral("Python: ") + python.value_or(QStringLiteral("NO ENCONTRADO")),
    };
}

QStringList lineasArchivosMotor()
{
    const QString carpeta = Motor::carpeta();
    // Only whether the shared session file exists is reported; its content is not read here.
    const bool sesion = QFileInfo::exists(rutas::soporteVDJ() + QStringLiteral("/Vireluna.tokens"));
    return {
        QStringLiteral("config.json: ") + Informe::sinSecretos(Informe::cola(carpeta + QStringLiteral("/config.json"), 5)),
        QStringLiteral("gate.json: ") + Informe::sinSecretos(Informe::cola(carpeta + QStringLiteral("/gate.json"), 5)),
        QStringLiteral("Sesión para el motor (Vireluna.tokens): ") + (sesion ? QStringLiteral("existe") : QStringLiteral("NO existe")),
    };
}

QStringList lineasVirtualDJ()
{
    QStringList lineas;
    lineas << QStringLiteral("\n-- ytp.log (últimas 60) --\n")
                  + Informe::sinSecretos(Informe::cola(Motor::carpeta() + QStringLiteral("/ytp.log"), 60));
    lineas << QStringLiteral("\n== VirtualDJ ==");
    lineas << QStringLiteral("VirtualDJ en Wine: ")
                  + (QFileInfo::exists(Descargas::programaVDJ()) ? QStringLiteral("sí") : QStringLiteral("no"));
    for (const QString& casa : Descargas::carpetasVDJ()) {
        lineas << QStringLiteral("Carpeta: ") + casa;
        const QStringList entradas = listarInforme(casa).value_or(QStringList());
        for (const QString& entrada : entradas) {
            if (!entrada.startsWith(QLatin1String("Plugins")))
                continue;
            const auto fuentes = listarInforme(casa + u'/' + entrada + QStringLiteral("/OnlineSources"));
            // A "Plugins" entry without a listable OnlineSources folder is left out of the report.
            if (!fuentes)
                continue;
            // The number is the full count, while at most 90 names follow: with 120 entries the
            // line says 120 and lists the first 90.
            lineas << QStringLiteral("  ") + entrada + QStringLiteral("/OnlineSources (") + QString::number(fuentes->size())
                          + QStringLiteral("): ") + fuentes->mid(0, 90).join(QStringLiteral(", "));
        }
    }
    return lineas;
}

} // namespace

Informe& Informe::shared()
{
    return Programa::de<Informe>();
}

Informe::Informe(Entorno entorno, QObject* parent) : QObject(parent), m_e(entorno) {}

// armar() and chequeoMotor() both search for this text, so a report repeats the same search that
// the automatic check made.
QString Informe::consultaPrueba()
{
    return informacion::datos().value(QStringLiteral("VRLNConsultaPrueba")).toString();
}

// The last `n` pieces of a text file. A file that cannot be read and one that is not valid UTF-8
// both give "(no existe)", so that answer does not prove the file is missing.
QString Informe::cola(const QString& ruta, int n)
{
    const auto bytes = leerArchivo(ruta);
    if (!bytes)
        return QStringLiteral("(no existe)");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(*bytes);
    if (utf8.hasError())
        return QStringLiteral("(no existe)");
    const QStringList piezas = texto.split(u'\n');
    // A line feed at the end of the file makes an empty last piece that counts as one of the `n`:
    // "a\nb\nc\n" splits into four pieces, and with n = 2 the result is "c" and its line feed.
    // max() keeps the start at 0 for files shorter than `n`.
    return piezas.mid(std::max<qsizetype>(0, piezas.size() - n)).join(u'\n');
}

QString Informe::sinSecretos(const QString& texto)
{
    // A key (quoted or not) with one of the words in its name, then ":" or "=", then its value: a
    // quoted text, or a bare word (with "Bearer " or "Basic " in front, as a header has it). A key
    // is only tried from the start of a word, and taken whole without backtracking, so a long line
    // costs its length and not its square.
    static const QRegularExpression clave(
        QStringLiteral(R"re((["']?)(?<![\w.-])((?=[\w.-]*?(?:token|access|refresh|passw|secret|cookie|authorization))[\w.-]++)\1(\s*[:=]\s*))re"
                       R"re(("(?:[^"\\\n]|\\.)*"|'[^'\n]*'|(?:(?:Bearer|Basic)\s+)?[^\s,;&}\]"']+))re"),
        QRegularExpression::CaseInsensitiveOption);
    // Rebuilds the text match by match, replacing only group 4, the value; key, separator and
    // everything between matches are copied as they were. So "access_token": "abc", "n": 3 becomes
    // "access_token": "…", "n": 3.
    QString r;
    qsizetype desde = 0;
    auto it = clave.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString valor = m.captured(4);
        QString tapado = QStringLiteral("…");
        // A quoted value keeps its quotes, so that JSON still reads as JSON around the hidden
        // part.
        if (valor.startsWith(u'"') || valor.startsWith(u'\''))
            tapado = valor.front() + tapado + valor.front();
        r += texto.mid(desde, m.capturedStart(4) - desde) + tapado;
        desde = m.capturedEnd(4);
    }
    // What follows the last match, or the whole text when nothing matched.
    r += texto.mid(desde);
    return r;
}

// GCC 12 cannot keep a QStringLiteral inside a co_await expression in the frame: every argument list
// is made before the await.
QCoro::Task<QString> Informe::armar()
{
    // The report grows in the order it is read, and each part waits for the one before. Without
    // Python the engine runs are left out; without the engine's script only Python's version is
    // asked. The file sections are added in either case.
    const QString nombre = plataforma::nombreEquipo();
    QStringList lineas{
        QStringLiteral("Vireluna ") + informacion::version() + QStringLiteral(" · ") + equipo::sistema() + QStringLiteral(" · ")
            + equipo::maquina() + QStringLiteral(" · ")
            + Reloj::actual().ahora().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000"),
        QStringLiteral("Equipo: ") + (nombre.isEmpty() ? QStringLiteral("?") : nombre) + QStringLiteral(" · huella ")
            + hardwareUUID() + QStringLiteral(" · sesión abierta: ")
            + (m_e.cuenta.dentro() ? QStringLiteral("sí") : QStringLiteral("no")),
        QStringLiteral("Carpetas: audio ") + m_e.ajustes.carpetaAudio() + QStringLiteral(" · video ")
            + m_e.ajustes.carpetaVideo() + QStringLiteral(" · por género ")
            + (m_e.ajustes.porGenero() ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("\n== Motor de la Fonarium y la Cinarium =="),
    };
    // Folder listings can be slow, so they run on the background pool; this coroutine resumes with
    // the lines once they are ready.
    lineas << co_await QtConcurrent::run(&enFondo(), &lineasMotor);

    const auto python = Motor::python();
    if (python) {
        const QStringList version{QStringLiteral("--version")};
        const QString dice = co_await Zenobra::proceso(*python, version);
        lineas << QStringLiteral("Python dice: ") + dice.trimmed();
    }
    // Read before the gate run below, so gate.json appears as that run found it.
    lineas << co_await QtConcurrent::run(&enFondo(), &lineasArchivosMotor);

    const QString ytp = Motor::ytp();
    if (python && QFileInfo::exists(ytp)) {
        const QStringList argumentosGate{ytp, QStringLiteral("gate")};
        const Zenobra::Corrida gate = co_await Zenobra::procesoConError(*python, argumentosGate, true);
        lineas << QStringLiteral("\n-- ytp gate --\n") + sinSecretos(equipo::primeros(QString::fromUtf8(gate.salida), 1500));

        const QStringList argumentosBusqueda{ytp,
                                             QStringLiteral("--source"),
                                             QStringLiteral("youtube"),
                                             QStringLiteral("--content"),
                                             QStringLiteral("both"),
                                             QStringLiteral("search"),
                                             consultaPrueba()};
        const Zenobra::Corrida busqueda = co_await Zenobra::procesoConError(*python, argumentosBusqueda, false);
        // Output is shown from its beginning and errors from their end, because a Python traceback
        // names the exception in its last lines. An empty output gets its own wording instead of a
        // blank.
        const QString salida = QString::fromUtf8(busqueda.salida);
        lineas << QStringLiteral("\n-- búsqueda como la hace el plugin --\nsalida: ")
                      + (salida.isEmpty() ? QStringLiteral("(VACÍA: esto es el «No arrancó el motor»)")
                                          : sinSecretos(equipo::primeros(salida, 700)))
                      + QStringLiteral("\nerrores: ")
                      + (busqueda.error.isEmpty() ? QStringLiteral("(ninguno)")
                                                  : sinSecretos(equipo::ultimos(busqueda.error, 2500)));
        const QStringList version{QStringLiteral("--version")};
        const QString ytdlp = co_await Zenobra::ytdlp(version);
        lineas << QStringLiteral("yt-dlp: ") + ytdlp.trimmed();
    }
    // Read after the engine runs, so the tail of ytp.log can include what they wrote.
    lineas << co_await QtConcurrent::run(&enFondo(), &lineasVirtualDJ);
    co_return lineas.join(u'\n');
}

// The comment is taken by value because the coroutine suspends while the report is built, and a
// reference could outlive the caller's string.
QCoro::Task<Informe::Envio> Informe::enviar(QString comentario, bool automatico)
{
    const QString informe = co_await armar();
    const Campos campos{
        {QStringLiteral("tipo"), QStringLiteral("informe")},
        {QStringLiteral("mensaje"), comentario},
        {QStringLiteral("informe"), informe},
        {QStringLiteral("version"), equipo::campoVersion()},
        {QStringLiteral("sistema"), equipo::campoSistema(true)},
        {QStringLiteral("seccion"), automatico ? QStringLiteral("Automático") : QStringLiteral("Informe")},
    };
    const Cuenta::Resultado r = co_await m_e.cuenta.post(QStringLiteral("/app/comentario"), campos);
    // Only status 200 counts as sent. Otherwise the service's own message is returned when it gave
    // one, and a text with the status number when it did not.
    if (r.estado == 200)
        co_return Envio{true, std::nullopt};
    const auto mensaje = json::texto(r.respuesta.value(QStringLiteral("message")));
    co_return Envio{false, mensaje ? *mensaje : L("No se pudo enviar (error %lld).", static_cast<qint64>(r.estado))};
}

// Turns the output of the test search into a reason to report, or no value when there is nothing
// to report. For example, {"tracks":[],"error":"timeout"} gives kSinResultados followed by ":
// timeout".
std::optional<QString> Informe::motivoDe(const QString& salida)
{
    // Blank output is its own case and comes before any parsing: the engine said nothing at all.
    if (salida.trimmed().isEmpty())
        return kNoContesta;
    const QJsonObject d = dic(salida.toUtf8());
    // The "pago" reason is not treated as an engine failure, so it must be ruled out before the
    // missing tracks are looked at.
    if (json::texto(d.value(QStringLiteral("motivo"))) == QStringLiteral("pago"))
        return std::nullopt;
    const QJsonValue pistas = d.value(QStringLiteral("tracks"));
    if (pistas.isArray() && !pistas.toArray().isEmpty())
        return std::nullopt;
    QString motivo = kSinResultados;
    // The error text is cut because it becomes part of the reason, which goes into both the
    // preference key and the comment.
    if (const auto error = json::texto(d.value(QStringLiteral("error"))))
        motivo += QStringLiteral(": ") + equipo::primeros(*error, kLargoError);
    return motivo;
}

// Reasons that share their first kLargoClave characters share one key, and so one waiting period.
QString Informe::claveAuto(const QString& motivo)
{
    return QStringLiteral("autoInforme.") + equipo::primeros(motivo, kLargoClave);
}

QCoro::Task<> Informe::chequeoMotor()
{
    const auto python = Motor::python();
    // Without Python or the script there is nothing to run, so that itself is the reason reported.
    if (!python || !QFileInfo::exists(Motor::ytp())) {
        automatico(kSinMotor);
        co_return;
    }
    // Straight to the process, as the plugin starts it: no shell between.
    const QStringList argumentos{Motor::ytp(),          QStringLiteral("--source"), QStringLiteral("youtube"),
                                 QStringLiteral("--content"), QStringLiteral("both"), QStringLiteral("search"),
                                 consultaPrueba()};
    const QString salida = co_await Zenobra::proceso(*python, argumentos);
    if (const auto motivo = motivoDe(salida))
        automatico(*motivo);
}

// Returns whether a report was started, not whether it arrived: the sending goes on after the
// return and its outcome is not kept.
bool Informe::automatico(const QString& motivo)
{
    // Both the member's setting and an open session are required; without either nothing is
    // stamped, so the same reason can still go out later.
    if (!m_e.preferencias.valor(claves::informesAuto) || !m_e.cuenta.dentro())
        return false;
    // A key named at run time: one per reason.
    const QByteArray nombre = claveAuto(motivo).toUtf8();
    // The key is built from the bytes of `nombre`, a named local that stays alive through both
    // uses below. The default of 0 makes a reason never sent before look decades old, so it passes
    // the check.
    const Clave<double> clave{nombre.constData(), 0.0};
    const double ahora = Reloj::actual().ahora().toMSecsSinceEpoch() / 1000.0;
    // If the clock was set back past the stamp the difference is negative, and the reason stays
    // held until the clock is a full kUnDia beyond the stamp.
    if (ahora - m_e.preferencias.valor(clave) < static_cast<double>(kUnDia.count()))
        return false;
    // Stamped before sending: a failed send also waits a day.
    m_e.preferencias.fijar(clave, ahora);
    Q_EMIT automaticoEnCamino(motivo);
    // Text and pointer travel as parameters, which the coroutine's frame keeps; captures would go
    // with the temporary closure at the end of this statement.
    [](QPointer<Informe> yo, QString comentario) -> QCoro::Task<> {
        if (!yo)
            co_return;
        co_await yo->enviar(comentario, true);
    }(this, QStringLiteral("AUTOMÁTICO: ") + motivo);
    return true;
}
