#pragma once

#include "base/turnos.h"
#include "records/topitem.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

// Covers for house-playlist items that carry none, found in the public iTunes Search API (the
// embedded setting "VRLNPortadas"). The API limits its callers, so lookups run a few at a time, a
// key is remembered only once the API answered it (a failed request is tried again on the next
// showing), and after a refusal (403 or 429) no lookup is made for a while. Main thread only;
// nothing is kept on disk.
class Portadas : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QHash<QString, QString> urls READ urls NOTIFY urlsChanged)
public:
    static constexpr int kALaVez = 3;
    static constexpr std::chrono::minutes kPausa{10};

    static Portadas& shared();
    explicit Portadas(QObject* parent = nullptr);
    ~Portadas() override;

    // Cover key of an item: artist, "|", title, exactly as given.
    static QString clave(const TopItem& item);

    // Found cover addresses by cover key.
    const QHash<QString, QString>& urls() const { return m_urls; }
    // Keys the API answered in this run, found or not.
    const QSet<QString>& pedidas() const { return m_pedidas; }

    // Starts the lookups of the covers still missing and returns at once.
    void buscar(const QList<TopItem>& items);
    // The item's own cover, else the one found for it, at 600 × 600; nothing when there is neither.
    std::optional<QString> de(const TopItem& item) const;

    // The search address of one item.
    static QUrl direccion(const TopItem& item);
    // The 600 × 600 cover address of the API's answer to that search; nothing when it has none.
    static std::optional<QString> portadaDe(const std::optional<QByteArray>& cuerpo);

Q_SIGNALS:
    void urlsChanged();

private:
    QCoro::Task<> buscarUna(TopItem item, QString k);
    bool enPausa() const;

    QHash<QString, QString> m_urls;
    QSet<QString> m_pedidas;
    // Keys being looked up now: one lookup per key however often it is asked for meanwhile.
    QSet<QString> m_enCurso;
    Turnos m_turnos{kALaVez};
    QDateTime m_pausaHasta;
};
