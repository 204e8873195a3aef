/*
 * Turns the record of a run that ended badly into a text report and sends it once the member
 * agrees. armar() writes the text, taking the crash part from informeDeFallo(), which picks one
 * file and has resumenDeFallo() condense it. The finished report waits in the Cierre as
 * pendiente(): quizasPreguntar() opens the question, and mandar() or descartar() answers it.
 * m_preguntar and m_enviando keep a second question or send from starting over the first. The
 * pending report is dropped by descartar(), which mandar() reaches only after a 200 answer.
 */
#include "reportecierre.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "base/archivos.h"
#include "base/json.h"
#include "base/rutas.h"
#include "install/equipo.h"
#include "install/informe.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Gives the text only if the whole file is valid UTF-8; one bad byte, or a character cut off at
// the end, makes it nothing, the same as a file that cannot be read.
std::optional<QString> utf8De(const QString& ruta)
{
    const auto bytes = leerArchivo(ruta);
    if (!bytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts when its result becomes a QString, so hasError() has a meaning only after
    // this line.
    QString texto = utf8.decode(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return texto;
}

// A JSON number that is whole, or a text holding a decimal integer.
std::optional<qint64> enteroDeFallo(const QJsonValue& v)
{
    if (const auto n = json::enteroEstricto(v))
        return n;
    if (v.isString()) {
        bool ok = false;
        // "12" gives 12; "0x1F", "7.5" and a number too large for 64 bits leave ok false and count
        // as no number.
        const qint64 n = v.toString().toLongLong(&ok, 10);
        if (ok)
            return n;
    }
    return std::nullopt;
}

QString textoOVacio(const QJsonObject& o, const char* clave, const QString& porDefecto)
{
    return json::texto(o.value(QLatin1String(clave))).value_or(porDefecto);
}

// Compact JSON with sorted keys (a QJsonObject keeps its keys sorted); "—" for anything but an object
// or a list.
QString comoJsonDeFallo(const QJsonValue& v)
{
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QStringLiteral("—");
}

} // namespace

ReporteCierre::ReporteCierre(Cierre& cierre, Cuenta& cuenta, Avisos& avisos, QObject* parent)
    : QObject(parent), m_cierre(cierre), m_cuenta(cuenta), m_avisos(avisos)
{
    // A report that found nobody signed in gets its question at the next sign-in; signing out does
    // nothing here.
    connect(&m_cuenta, &Cuenta::dentroChanged, this, [this] {
        if (m_cuenta.dentro())
            quizasPreguntar();
    });
}

// The flag changes before the signal goes out, so a listener reads the new value, and setting the
// same value again stays silent.
void ReporteCierre::setPreguntar(bool v)
{
    if (m_preguntar == v)
        return;
    m_preguntar = v;
    Q_EMIT preguntarChanged();
}

void ReporteCierre::setEnviando(bool v)
{
    if (m_enviando == v)
        return;
    m_enviando = v;
    Q_EMIT enviandoChanged();
}

// Fields absent from the record do not stop the report: the version becomes "?" and the start
// becomes 0, the epoch. With that start the crash report's date no longer filters anything, since
// any file from after 1970 is late enough.
QString ReporteCierre::armar(const QJsonObject& anterior)
{
    const QString version = json::texto(anterior.value(QStringLiteral("version"))).value_or(QStringLiteral("?"));
    const double segundos = json::numero(anterior.value(QStringLiteral("inicio"))).value_or(0.0);
    // The record counts seconds with a fraction: 1700000000.5 becomes 1700000000500 ms.
    const QDateTime inicio = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(segundos * 1000.0));

    QStringList lineas;
    lineas << QStringLiteral("La app se cerró sola. Sesión anterior: versión ") + version + QStringLiteral(", abierta el ")
                  + inicio.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'.';
    lineas << QStringLiteral("Ahora: versión ") + informacion::version() + QStringLiteral(" · ") + equipo::sistema()
                  + QStringLiteral(" · ") + equipo::maquina() + QStringLiteral(" · RAM ")
                  + QString::number(equipo::ramGB()) + QStringLiteral(" GB");
    // The newline inside the heading adds to the one from join(), which leaves a blank line before
    // each section.
    lineas << QStringLiteral("\n== Últimas acciones ==");
    if (const auto registro = utf8De(m_cierre.registro())) {
        // Blank lines are dropped first so they do not use up the 120. Of 300 lines the last part
        // starts at 180; with 50 the subtraction gives -70 and max() turns it into 0, which keeps
        // them all.
        const QStringList todas = registro->split(u'\n', Qt::SkipEmptyParts);
        // The log is in the callers' own words: a key naming a secret never leaves with its value.
        lineas << Informe::sinSecretos(todas.mid(std::max<qsizetype>(0, todas.size() - kLineasRegistro)).join(u'\n'));
    } else {
        lineas << QStringLiteral("(sin registro)");
    }
    lineas << QStringLiteral("\n== Informe de fallo de la app ==");
    const auto fallo = informeDeFallo(inicio.addSecs(-kMargen.count()), rutas::informesFallo());
    lineas << (fallo ? Informe::sinSecretos(*fallo)
                     : QStringLiteral("No hay informe de fallo de esa sesión (puede que la forzaran a cerrar, se colgara "
                                      "o la cerrara el sistema)."));
    // The limit is applied to the joined text, so what gets lost first is the end of the crash
    // report, and the session and computer lines at the top stay.
    return equipo::primeros(lineas.join(u'\n'), kLargo);
}

// Only the newest fitting file is tried; if it cannot be read as UTF-8 the answer is nothing, not
// the next file.
std::optional<QString> ReporteCierre::informeDeFallo(const QDateTime& desde, const QString& carpeta)
{
    QDir dir(carpeta);
    if (!dir.exists())
        return std::nullopt;
    struct Candidato
    {
        QString ruta;
        QString nombre;
        QDateTime fecha;
    };
    QList<Candidato> candidatos;
    const QFileInfoList entradas = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& f : entradas) {
        // suffix() is what follows the last dot, and the comparison minds letter case:
        // "Vireluna-1.2.ips" passes, "Vireluna.ips.bak" and "Vireluna.IPS" do not.
        const QString ext = f.suffix();
        if (!f.fileName().startsWith(QLatin1String("Vireluna")) || f.fileName() == ext
            || (ext != u"ips" && ext != u"crash" && ext != u"hang"))
            continue;
        const QDateTime fecha = f.lastModified();
        // The date is the file's last modification, and one exactly equal to desde is kept.
        if (!fecha.isValid() || fecha < desde)
            continue;
        candidatos.append({f.absoluteFilePath(), f.fileName(), fecha});
    }
    if (candidatos.isEmpty())
        return std::nullopt;
    std::stable_sort(candidatos.begin(), candidatos.end(),
                     [](const Candidato& a, const Candidato& b) { return a.fecha > b.fecha; });
    const auto texto = utf8De(candidatos.first().ruta);
    if (!texto)
        return std::nullopt;
    return resumenDeFallo(candidatos.first().nombre, *texto);
}

// A structured report is one line of JSON, the header, followed by a second JSON object, the body.
// The summary goes from general to particular: versions, exception, failing thread, its frames.
QString ReporteCierre::resumenDeFallo(const QString& nombre, const QString& texto)
{
    QStringList lineas{QStringLiteral("Archivo: ") + nombre};

    const qsizetype corte = texto.indexOf(u'\n');
    const QString primera = corte < 0 ? texto : texto.left(corte);
    const QString resto = corte < 0 ? QString() : texto.mid(corte + 1);
    const QJsonDocument cabecera = QJsonDocument::fromJson(primera.toUtf8());
    const QJsonDocument cuerpoDoc = QJsonDocument::fromJson(resto.toUtf8());
    // A text without a line break leaves resto empty and lands here too, as does a plain text
    // report; either part failing to parse is enough.
    if (primera.isEmpty() || resto.isEmpty() || !cabecera.isObject() || !cuerpoDoc.isObject()) {
        lineas << equipo::primeros(texto, kLargoFalloCrudo);
        return lineas.join(u'\n');
    }
    const QJsonObject h = cabecera.object();
    const QJsonObject cuerpo = cuerpoDoc.object();
    lineas << QStringLiteral("App ") + textoOVacio(h, "app_version", QStringLiteral("?")) + QStringLiteral(" (")
                  + textoOVacio(h, "build_version", QStringLiteral("?")) + QStringLiteral(") · ")
                  + textoOVacio(h, "timestamp", QString()) + QStringLiteral(" · ") + textoOVacio(h, "os_version", QString());
    lineas << QStringLiteral("Excepción: ") + comoJsonDeFallo(cuerpo.value(QStringLiteral("exception")));
    // Termination and message lines appear only when their key exists, while the exception line is
    // written regardless, with "—" when there is none.
    if (cuerpo.contains(QStringLiteral("termination")))
        lineas << QStringLiteral("Terminación: ") + comoJsonDeFallo(cuerpo.value(QStringLiteral("termination")));
    if (cuerpo.contains(QStringLiteral("asi")))
        lineas << QStringLiteral("Mensaje: ") + comoJsonDeFallo(cuerpo.value(QStringLiteral("asi")));

    const QList<QJsonObject> hilos = json::objetos(cuerpo.value(QStringLiteral("threads")));
    const QList<QJsonObject> imagenes = json::objetos(cuerpo.value(QStringLiteral("usedImages")));
    // The index named in the report wins; without it, the first thread marked as triggered;
    // without that, thread 0.
    qint64 fallo = 0;
    if (const auto n = enteroDeFallo(cuerpo.value(QStringLiteral("faultingThread")))) {
        fallo = *n;
    } else {
        for (qsizetype i = 0; i < hilos.size(); ++i) {
            if (json::booleano(hilos[i].value(QStringLiteral("triggered"))) == true) {
                fallo = i;
                break;
            }
        }
    }
    // Also catches an empty thread list, where 0 >= 0 holds; the summary then ends with the lines
    // gathered so far.
    if (fallo < 0 || fallo >= hilos.size())
        return lineas.join(u'\n');

    const QJsonObject& hilo = hilos[static_cast<qsizetype>(fallo)];
    QString linea = QStringLiteral("Hilo que falló: ") + QString::number(fallo);
    if (const auto n = json::texto(hilo.value(QStringLiteral("name"))))
        linea += QStringLiteral(" (") + *n + u')';
    if (const auto c = json::texto(hilo.value(QStringLiteral("queue"))))
        linea += QStringLiteral(" cola ") + *c;
    lineas << linea;
    const QList<QJsonObject> marcos = json::objetos(hilo.value(QStringLiteral("frames")));
    for (qsizetype i = 0; i < std::min<qsizetype>(marcos.size(), kMarcos); ++i) {
        const QJsonObject& m = marcos[i];
        QString imagen = QStringLiteral("?");
        // The frame names its image by position in usedImages. The range is checked on the 64-bit
        // value before the cast, and a bad index shows as "?".
        if (const auto k = enteroDeFallo(m.value(QStringLiteral("imageIndex"))); k && *k >= 0 && *k < imagenes.size())
            imagen = json::texto(imagenes[static_cast<qsizetype>(*k)].value(QStringLiteral("name"))).value_or(QStringLiteral("?"));
        QString lugar;
        if (const auto simbolo = json::texto(m.value(QStringLiteral("symbol"))))
            lugar = *simbolo + QStringLiteral(" + ")
                    + QString::number(enteroDeFallo(m.value(QStringLiteral("symbolLocation"))).value_or(0));
        else
            lugar = u'+' + QString::number(enteroDeFallo(m.value(QStringLiteral("imageOffset"))).value_or(0));
        // With a symbol, frame 3 reads " 3  Vireluna  main + 24"; without one, the offset into the
        // image takes its place, as in " 3  Vireluna  +4096".
        lineas << QString::asprintf("%2d", static_cast<int>(i)) + QStringLiteral("  ") + imagen + QStringLiteral("  ") + lugar;
    }
    return lineas.join(u'\n');
}

void ReporteCierre::quizasPreguntar()
{
    if (!m_cierre.pendiente() || m_preguntar || m_enviando || !m_cuenta.dentro() || m_cuenta.prueba())
        return;
    setPreguntar(true);
}

// Also the last step of a successful send, where the question is already closed and the first call
// changes nothing.
void ReporteCierre::descartar()
{
    setPreguntar(false);
    m_cierre.descartar();
}

void ReporteCierre::mandar()
{
    setPreguntar(false);
    // Guards the dereference of pendiente() below, and keeps a second click from sending the
    // report twice.
    if (!m_cierre.pendiente() || m_enviando)
        return;
    setEnviando(true);
    const Campos campos{
        {QStringLiteral("tipo"), QStringLiteral("informe")},
        {QStringLiteral("mensaje"), QStringLiteral("AUTOMÁTICO: la app se cerró sola la última vez.")},
        {QStringLiteral("informe"), *m_cierre.pendiente()},
        {QStringLiteral("version"), equipo::campoVersion()},
        {QStringLiteral("sistema"), equipo::campoSistema(true)},
        {QStringLiteral("seccion"), QStringLiteral("Cierre inesperado")},
    };
    // The lambda captures nothing on purpose: it is a temporary that dies at the end of this
    // statement, while parameters are copied into the coroutine's frame and live until the answer
    // comes.
    [](QPointer<ReporteCierre> yo, Campos campos) -> QCoro::Task<> {
        const Cuenta::Resultado r = co_await yo->m_cuenta.post(QStringLiteral("/app/comentario"), campos);
        if (!yo)
            co_return;
        // Lowered before the result is looked at, so a failed send does not block the next
        // attempt.
        yo->setEnviando(false);
        if (r.estado == 200) {
            yo->m_avisos.setNota(L("Informe enviado. ¡Gracias! Lo revisamos."));
            yo->descartar();
            co_return;
        }
        // The server's own message is preferred; the general text with the status number stands in
        // for it. The report stays pending on this path.
        const auto mensaje = json::texto(r.respuesta.value(QStringLiteral("message")));
        yo->m_avisos.setAviso(mensaje ? *mensaje
                                      : L("No se pudo enviar el informe (error %lld). Se vuelve a preguntar la próxima vez.",
                                          static_cast<qint64>(r.estado)));
    }(this, campos);
}
