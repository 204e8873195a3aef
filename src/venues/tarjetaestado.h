#pragma once

#include "venues/tarjetadj.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class Cuenta;

// The DJ's public card and what the service says about it: its address and short form, the slug it
// proposes for a card without one, the DJ's name and profile photo, where the DJ is live now, the
// nights the public page lists. Loads nothing by itself: the card editor loads, checks slugs and
// saves through here. One instance, on the main thread; back to the start when the member signs
// out, so the next member never sees (or saves) this one's card.
class TarjetaEstado : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TarjetaDJ t READ t NOTIFY tChanged)
    Q_PROPERTY(QString url READ url NOTIFY urlChanged)
    Q_PROPERTY(QString corta READ corta NOTIFY cortaChanged)
    Q_PROPERTY(QString sugerido READ sugerido NOTIFY sugeridoChanged)
    Q_PROPERTY(QString nombre READ nombre NOTIFY nombreChanged)
    Q_PROPERTY(QString foto READ foto NOTIFY fotoChanged)
    Q_PROPERTY(std::optional<QString> enVivo READ enVivo NOTIFY enVivoChanged)
    Q_PROPERTY(QList<QJsonObject> agenda READ agenda NOTIFY agendaChanged)
    Q_PROPERTY(qint64 venuesDirectorio READ venuesDirectorio NOTIFY venuesDirectorioChanged)
    Q_PROPERTY(QString base READ base NOTIFY baseChanged)
    Q_PROPERTY(bool cargado READ cargado NOTIFY cargadoChanged)
public:
    // What the service says of a proposed slug.
    struct Revision
    {
        bool libre = false;
        // The form the service would store it under.
        QString slug;
        QString mensaje;
        friend bool operator==(const Revision&, const Revision&) = default;
    };
    // What a save answers: whether the service stored the card (its notices may come with it), and
    // the texts for the DJ: the service's notices, or why it failed.
    struct Guardado
    {
        bool hecho = false;
        QStringList avisos;
    };

    static TarjetaEstado& shared();
    explicit TarjetaEstado(Cuenta& cuenta, QObject* parent = nullptr);
    ~TarjetaEstado() override;

    // The card as last loaded or saved.
    const TarjetaDJ& t() const { return m_t; }
    const QString& url() const { return m_url; }
    const QString& corta() const { return m_corta; }
    const QString& sugerido() const { return m_sugerido; }
    const QString& nombre() const { return m_nombre; }
    // The DJ's profile photo, shown while the card has none of its own.
    const QString& foto() const { return m_foto; }
    // The venue where the DJ is live now.
    const std::optional<QString>& enVivo() const { return m_enVivo; }
    // The nights the public page lists, as the service sends them ("ahora", "cuando", "venue",
    // "ciudad", "tipo").
    const QList<QJsonObject>& agenda() const { return m_agenda; }
    // How many of the DJ's venues the public directory lists.
    qint64 venuesDirectorio() const { return m_venuesDirectorio; }
    // What public card addresses start with.
    const QString& base() const { return m_base; }
    // A load or save reply has been applied.
    bool cargado() const { return m_cargado; }

    // The service's web address followed by "/dj/".
    static QString basePorDefecto();

    // Asks the service for the card; a failure (a reply that does not read included) changes nothing
    // and says nothing.
    QCoro::Task<> cargar();
    // A load or save reply, key by key; a key missing or of another kind gives the field's empty
    // value (the base keeps its own).
    void aplicar(const QJsonObject& r);
    // Whether the slug, exactly as typed, is free; touches nothing here.
    QCoro::Task<Revision> revisar(QString slug);
    // Saves the card; on success this model holds the service's version. No texts: saved with
    // nothing to report.
    QCoro::Task<Guardado> guardar(TarjetaDJ t);

Q_SIGNALS:
    void tChanged();
    void urlChanged();
    void cortaChanged();
    void sugeridoChanged();
    void nombreChanged();
    void fotoChanged();
    void enVivoChanged();
    void agendaChanged();
    void venuesDirectorioChanged();
    void baseChanged();
    void cargadoChanged();

private:
    void reiniciar();
    // Numbers a load or save as it leaves; its reply is applied only when no later one was applied
    // first, so a load sent before a save never undoes it.
    quint64 numerar() { return ++m_enviadas; }
    bool aplicarSiVigente(const QJsonObject& r, quint64 numero);

    template <typename T>
    void poner(T& campo, const T& valor, void (TarjetaEstado::*senal)())
    {
        if (campo == valor)
            return;
        campo = valor;
        Q_EMIT(this->*senal)();
    }

    Cuenta& m_cuenta;
    TarjetaDJ m_t;
    QString m_url;
    QString m_corta;
    QString m_sugerido;
    QString m_nombre;
    QString m_foto;
    std::optional<QString> m_enVivo;
    QList<QJsonObject> m_agenda;
    qint64 m_venuesDirectorio = 0;
    QString m_base;
    bool m_cargado = false;
    quint64 m_enviadas = 0;
    quint64 m_aplicada = 0;
};
