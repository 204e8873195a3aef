#pragma once

#include "vdj/bridge/estadovdj.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class Cuenta;
class Descargas;
class PuenteVDJ;

// Tells the service which pool tracks the member loaded on VirtualDJ's decks, with each track's
// length, file size, tempo and key as VirtualDJ reports them: each track once a run, in batches of
// at most 50 to "/vdj/datos", retried after server or network failures. It shows and logs nothing.
// Times are seconds on the program's monotonic clock.
class DatosVDJ : public QObject
{
    Q_OBJECT
public:
    struct Visto
    {
        double primero = 0;
        double largo = 0;
        double quieto = 0;
    };

    static constexpr qsizetype kLote = 50;
    static constexpr double kSegundosLote = 20;

    static DatosVDJ& shared();
    // Examines the decks of every state the bridge applies.
    DatosVDJ(PuenteVDJ& puente, Cuenta& cuenta, Descargas& descargas, QObject* parent = nullptr);
    ~DatosVDJ() override;

    void mirar(const QList<DeckVDJ>& decks);

    // The plugin's cache index files, in the order they are read (the second wins).
    static QStringList archivosCache();
    // The file path → pool id pairs of one cache index file; nothing when it is missing, not JSON,
    // not an object, or holds a value that is not a text.
    static std::optional<QHash<QString, QString>> leerCache(const QString& ruta);
    // A length or tempo rounded to one decimal, halves away from zero.
    static double redondear(double valor);

    const QList<QJsonObject>& cola() const { return m_cola; }
    const QSet<QString>& mandados() const { return m_mandados; }
    int fallos() const { return m_fallos; }
    // A send waits for its turn or is on its way.
    bool enviando() const { return m_envio; }
    // A batch is on its way to the service.
    bool enVuelo() const { return m_enVuelo; }
    // The plugin's cache index files are being read.
    bool leyendoIndice() const { return m_leyendo; }

private:
    // The id, none, or "ask again once the cache index is read".
    struct Id
    {
        std::optional<QString> id;
        bool esperando = false;
    };
    Id idDel(const QString& ruta);
    void programar();
    QCoro::Task<> esperarYMandar();
    QCoro::Task<> mandar();
    QCoro::Task<> leerCachePlugin();
    double ahora() const;

    Cuenta& m_cuenta;
    Descargas& m_descargas;
    QHash<QString, Visto> m_visto;
    QHash<QString, QString> m_ids;
    QHash<QString, double> m_sinId;
    QSet<QString> m_mandados;
    QList<QJsonObject> m_cola;
    bool m_envio = false;
    bool m_enVuelo = false;
    int m_fallos = 0;
    QHash<QString, QString> m_cachePlugin;
    std::optional<double> m_leidoPlugin;
    bool m_leyendo = false;
    QList<DeckVDJ> m_ultimos;
};
