#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <concepts>

namespace idioma {

// The chosen language's wording of a Spanish source text; the Spanish text itself when the table
// has no entry. The Spanish wording is the key of the translation table. `n`, when not negative,
// picks the plural form of a text that counts something.
QString traducir(const char* texto, int n = -1);

// Puts the inserted texts in place of "%@" (a text) and "%lld" (a whole number), in order of
// appearance; "%1$@" and "%2$lld" name an argument by position, for translations that reorder.
QString insertar(const QString& plantilla, const QStringList& argumentos);

inline QString comoTexto(const QString& s) { return s; }
inline QString comoTexto(const char* s) { return QString::fromUtf8(s); }
template <std::integral N>
QString comoTexto(N n)
{
    return QString::number(n);
}

// The first whole number among the inserted values picks the plural form of the translation.
inline int cantidad() { return -1; }
template <typename A, typename... Resto>
int cantidad(const A& a, const Resto&... resto)
{
    if constexpr (std::integral<A> && !std::same_as<A, bool>)
        return static_cast<int>(a);
    else
        return cantidad(resto...);
}

} // namespace idioma

// Every text shown to the user goes through L.
inline QString L(const char* texto)
{
    return idioma::traducir(texto);
}

template <typename... Args>
QString L(const char* texto, const Args&... argumentos)
{
    return idioma::insertar(idioma::traducir(texto, idioma::cantidad(argumentos...)),
                            {idioma::comoTexto(argumentos)...});
}

// A text that arrives at run time (a folder name from the service): its translation when the table
// has one, otherwise the text itself.
QString LTexto(const QString& texto);

class QTranslator;

// The chosen language: Spanish (the source) or English. Stored under "idioma" when the user chooses;
// applied at once to every later L() and to every window wrapped in ConIdioma.
class Idioma : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString codigo READ codigo WRITE setCodigo NOTIFY codigoChanged)
    Q_PROPERTY(bool cambioPendiente READ cambioPendiente NOTIFY cambioPendienteChanged)
    Q_PROPERTY(bool preguntar READ preguntar WRITE setPreguntar NOTIFY preguntarChanged)
public:
    struct Opcion
    {
        QString codigo;
        QString nombre;
    };
    static const QList<Opcion>& opciones();

    static Idioma& shared();

    QString codigo() const { return m_codigo; }
    void setCodigo(const QString& codigo);
    bool cambioPendiente() const { return m_cambioPendiente; }
    bool preguntar() const { return m_preguntar; }
    void setPreguntar(bool preguntar);
    QLocale locale() const { return localeDe(m_codigo); }

    // The choice made in the first-run question.
    void escoger(const QString& codigo);

    static QString codigoActual();
    static QLocale localeActual();
    static QLocale localeDe(const QString& codigo);
    // The system's own preferred language, lower-cased; on Linux from the locale environment
    // (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG).
    static QString idiomaSistema();
    // "es" when the system's language is Spanish, "en" otherwise.
    static QString sugerido();

    // Applies the chosen language at once: the program builds it before any window exists.
    explicit Idioma(QObject* parent = nullptr);
    ~Idioma() override;

Q_SIGNALS:
    void codigoChanged();
    void cambioPendienteChanged();
    void preguntarChanged();

private:
    void aplicar(const QString& codigo);
    void cargarTraduccion(const QString& codigo);
    void quitarTraducciones();

    QString m_codigo;
    // Installed in the application while this object lives; owned here.
    QList<QTranslator*> m_traductores;
    bool m_cambioPendiente = false;
    bool m_preguntar = false;
};
