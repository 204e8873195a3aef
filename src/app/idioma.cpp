/*
 * Looks up the program's texts, fills in their arguments and keeps the chosen language in force. A
 * text travels from L() through traducir to the installed tables and then, when it has arguments,
 * through insertar. Idioma picks the language from the stored choice or the system's locale,
 * installs the tables and sets the default locale. The code in use is also kept outside the
 * object, so the static getters work without an instance. Preferencias must exist before Idioma is
 * built.
 */
#include "idioma.h"
#include "base/programa.h"

#include "app/claves.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace idioma {

QString traducir(const char* texto, int n)
{
    // Looked up by the Spanish wording itself, whatever the context of the call; qtTrId gives back
    // the key unchanged when no translation is installed.
    return qtTrId(texto, n);
}

QString insertar(const QString& plantilla, const QStringList& argumentos)
{
    // Group 1 is the optional position, counted from 1; group 2 is the kind of value. Both kinds
    // are filled alike, since the arguments are already text.
    static const QRegularExpression marcador(QStringLiteral("%(?:([1-9][0-9]*)\\$)?(@|lld)"));
    QString resultado;
    qsizetype desde = 0;
    qsizetype siguiente = 0;
    auto it = marcador.globalMatch(plantilla);
    while (it.hasNext()) {
        const auto m = it.next();
        resultado += QStringView(plantilla).mid(desde, m.capturedStart() - desde);
        // A numbered marker does not advance siguiente. With the arguments "3" and "Ana", "%2$@:
        // %1$lld" gives "Ana: 3", and "%lld: %@" gives "3: Ana".
        const qsizetype indice = m.capturedLength(1) > 0 ? m.captured(1).toLongLong() - 1 : siguiente++;
        // A marker with no argument left stays in the text as written. Inserted text is not
        // scanned again, so a "%@" inside an argument is kept.
        resultado += indice < argumentos.size() ? argumentos.at(indice) : m.captured(0);
        desde = m.capturedEnd();
    }
    resultado += QStringView(plantilla).mid(desde);
    return resultado;
}

} // namespace idioma

QString LTexto(const QString& texto)
{
    return qtTrId(texto.toUtf8().constData());
}

// --- The chosen language ---------------------------------------------------------------------------

namespace {

// Spanish until an Idioma is built, which matches the untranslated source texts.
QString codigoEnUso = QStringLiteral("es");

// Whatever is not exactly "en", an empty setting included, becomes Spanish.
QString codigoValido(const QString& codigo)
{
    return codigo == QStringLiteral("en") ? codigo : QStringLiteral("es");
}

// "es_MX.UTF-8@euro" → "es_MX"; "C" and "POSIX" name no language.
QString limpiarLocale(QString valor)
{
    // The suffixes are cut before the comparison below, so "C.UTF-8" also counts as naming no
    // language.
    valor = valor.section(u'.', 0, 0).section(u'@', 0, 0).trimmed();
    if (valor == QStringLiteral("C") || valor == QStringLiteral("POSIX"))
        return {};
    return valor;
}

// The system's preferred languages, first the preferred one.
QStringList idiomasSistema()
{
    QStringList lista;
    for (const QString& parte : qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts)) {
        const QString limpio = limpiarLocale(parte);
        if (!limpio.isEmpty())
            lista << limpio;
    }
    // One usable entry in LANGUAGE is enough for the other variables to be ignored.
    if (!lista.isEmpty())
        return lista;
    // The first variable that names a language wins. A value of "C" does not stop the search: with
    // LC_ALL=C and LANG=es_MX.UTF-8 the result is "es_MX".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString limpio = limpiarLocale(qEnvironmentVariable(variable));
        if (!limpio.isEmpty())
            return {limpio};
    }
    return {};
}

} // namespace

const QList<Idioma::Opcion>& Idioma::opciones()
{
    static const QList<Opcion> lista{{QStringLiteral("es"), QStringLiteral("Español")},
                                     {QStringLiteral("en"), QStringLiteral("English")}};
    return lista;
}

Idioma& Idioma::shared()
{
    return Programa::de<Idioma>();
}

Idioma::Idioma(QObject* parent) : QObject(parent)
{
    const Preferencias& p = Preferencias::shared();
    m_codigo = codigoValido(p.valor(claves::idiomaElegido));
    if (p.contiene(claves::idiomaElegido) || idiomaSistema().startsWith(QStringLiteral("es"))) {
        aplicar(m_codigo);
        return;
    }
    // Nothing chosen yet on a system that is not Spanish: the first-run question asks.
    m_preguntar = true;
    // Does what aplicar does except for storing the system language list, so nothing is written
    // before the user answers.
    codigoEnUso = m_codigo;
    cargarTraduccion(m_codigo);
}

Idioma::~Idioma()
{
    quitarTraducciones();
}

void Idioma::quitarTraducciones()
{
    // Each translator is taken out of the application before it is deleted. The list is then
    // emptied, because both the destructor and the next load come through here.
    for (QTranslator* t : std::as_const(m_traductores)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    m_traductores.clear();
}

// The setting, the tables and the locale are all changed before the signals go out, so a slot that
// calls L() already gets the new language. cambioPendiente is raised by the first change and stays
// raised, even when the user goes back to the earlier language.
void Idioma::setCodigo(const QString& codigo)
{
    if (codigo == m_codigo)
        return;
    m_codigo = codigo;
    Preferencias::shared().fijar(claves::idiomaElegido, codigo);
    aplicar(codigo);
    if (!m_cambioPendiente) {
        m_cambioPendiente = true;
        Q_EMIT cambioPendienteChanged();
    }
    Q_EMIT codigoChanged();
}

void Idioma::setPreguntar(bool preguntar)
{
    if (preguntar == m_preguntar)
        return;
    m_preguntar = preguntar;
    Q_EMIT preguntarChanged();
}

void Idioma::escoger(const QString& codigo)
{
    if (codigo != m_codigo) {
        setCodigo(codigo);
    } else {
        // setCodigo returns early for an equal code, so the choice is stored here. Without it the
        // next start would find no choice and could ask again.
        Preferencias::shared().fijar(claves::idiomaElegido, codigo);
        aplicar(codigo);
    }
    setPreguntar(false);
}

void Idioma::aplicar(const QString& codigo)
{
    codigoEnUso = codigo;
    cargarTraduccion(codigo);
    // Kept for the system's own menus, as the Mac reads it at the next start; harmless here.
    Preferencias& p = Preferencias::shared();
    const QStringList lista = p.contiene(claves::idiomasSistema) ? p.valor(claves::idiomasSistema) : idiomasSistema();
    // Only an exact match counts: a first entry "es_PR" differs from "es", so the list becomes
    // just "es".
    if (lista.isEmpty() || lista.first() != codigo)
        p.fijar(claves::idiomasSistema, QStringList{codigo});
}

void Idioma::cargarTraduccion(const QString& codigo)
{
    // The old tables go first; otherwise the English one would still answer after a change back to
    // Spanish.
    quitarTraducciones();
    QLocale::setDefault(localeDe(codigo));
    // Spanish is the source language: its texts need no table. Qt's own texts (standard dialogs)
    // follow the chosen language too.
    const QString ruta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QList<QPair<QString, QString>> tablas{{QStringLiteral("qtbase_") + codigo, ruta}};
    if (codigo != QStringLiteral("es"))
        tablas.prepend({QStringLiteral("vireluna_") + codigo, QStringLiteral(":/i18n")});
    // For "en" this tries vireluna_en and then qtbase_en; for "es" only qtbase_es. A table that
    // does not load is skipped, and its texts appear untranslated.
    for (const auto& [nombre, carpeta] : tablas) {
        auto* t = new QTranslator();
        if (t->load(nombre, carpeta)) {
            QCoreApplication::installTranslator(t);
            m_traductores << t;
        } else {
            delete t;
        }
    }
}

QString Idioma::codigoActual()
{
    return codigoEnUso;
}

QLocale Idioma::localeActual()
{
    return localeDe(codigoEnUso);
}

QLocale Idioma::localeDe(const QString& codigo)
{
    return QLocale(codigo == QStringLiteral("en") ? QStringLiteral("en_US") : QStringLiteral("es_PR"));
}

QString Idioma::idiomaSistema()
{
    const QStringList lista = idiomasSistema();
    return lista.isEmpty() ? QStringLiteral("es") : lista.first().toLower();
}

// A system that names no language counts as Spanish, through idiomaSistema; "pt_br" suggests
// English.
QString Idioma::sugerido()
{
    return idiomaSistema().startsWith(QStringLiteral("es")) ? QStringLiteral("es") : QStringLiteral("en");
}
