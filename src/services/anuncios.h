#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class Preferencias;

// One announcement of the service to every member.
struct Anuncio
{
    QString id;
    // As sent: "yyyy-MM-dd HH:mm:ss".
    QString fecha;
    QString titulo;
    QString texto;
    // "Importante", "Nuevo" and "Promo" have a colour of their own.
    QString tipo = QStringLiteral("Aviso");
    // Never empty.
    std::optional<QString> enlace;

    // Each field from its key when that holds a text, else its default.
    static Anuncio desde(const QJsonObject& o);

    friend bool operator==(const Anuncio&, const Anuncio&) = default;
};

// The service's announcements: the feed of the last load, which ones the member has read and which
// one was closed on the home page (both kept in the settings, for this computer's user). Main thread
// only; the feed itself is not kept.
class Anuncios : public QObject
{
    Q_OBJECT
public:
    static Anuncios& shared();
    explicit Anuncios(Preferencias& preferencias, QObject* parent = nullptr);

    const QList<Anuncio>& lista() const { return m_lista; }
    const QSet<QString>& leidos() const { return m_leidos; }
    const std::optional<QString>& cerrado() const { return m_cerrado; }

    // Announcements of the feed not read yet.
    qint64 noLeidos() const;
    // The first of the feed neither read nor closed: the home page's banner.
    std::optional<Anuncio> destacado() const;

    // Loads the feed; works signed out too. Any failure leaves an empty feed, silently.
    QCoro::Task<> cargar();
    // Every announcement now in the feed becomes read.
    void marcarTodos();
    // The home page's banner passes over it (only the last one closed is remembered).
    void cerrar(const Anuncio& a);

    // The feed of a reply: its "anuncios" list of objects, empty for anything else.
    static QList<Anuncio> leer(const QJsonObject& respuesta);

Q_SIGNALS:
    // The feed, the read ones or the closed one changed.
    void cambiado();

private:
    void setLista(QList<Anuncio> lista);

    Preferencias& m_preferencias;
    QList<Anuncio> m_lista;
    QSet<QString> m_leidos;
    std::optional<QString> m_cerrado;
};

// The friendly date of an announcement, "5 de marzo" or "March 5" in the chosen language; the text
// unchanged when it is not "yyyy-MM-dd HH:mm:ss".
QString fechaBonita(const QString& fecha);
