#pragma once

#include "playlists/soltar.h"
#include "records/tema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Descargas;
class QEvent;
class QMimeData;
class QUrl;

// The program's track drags: what a dragged track carries (its key under "com.vireluna.tema",
// beside the file the download manager offers other programs) and turning a drop back into tracks.
// The record never travels: a drop resolves only keys dragged in this run. Main thread only.
class ArrastreCompa final : public RegistroArrastres
{
public:
    static ArrastreCompa& shared();
    explicit ArrastreCompa(Descargas& dl);

    // The track-drag type, the download manager's.
    static QString tipo();
    // The types every track drop target takes: the key, then file addresses.
    static QStringList tiposCola();
    // A dropped local file as a library track.
    static Tema temaDeArchivo(const QUrl& archivo);
    // Whether a drop carries something a track target can read: a track key or a local file.
    static bool legible(const QMimeData& datos);
    // The hover events of a track target: a drag entering or moving is taken when legible and
    // refused otherwise (so foreign content never highlights a target), leaving clears. Whether the
    // target shows itself under the drag now; nothing for any other event.
    static std::optional<bool> encima(QEvent& evento);

    // The drag of `tema`, with `varios` the tracks dragged together (empty or one alone). The caller
    // hands it to the drag, which owns it.
    QMimeData* proveedor(const Tema& tema, const QList<Tema>& varios = {});

    // The track dragged under `clave` in this run: this registry's, else the track rows' (the
    // download manager's), else nothing.
    std::optional<Tema> tema(const QString& clave) const override;
    // The selection last dragged together, when `clave` is one of its tracks.
    QList<Tema> juntos(const QString& clave) const override;
    const std::optional<Tema>& actual() const { return m_actual; }
    const QList<Tema>& varios() const { return m_varios; }

    // The tracks a drop delivers, one per delivery: the track its key names (a key not dragged
    // here gives nothing), else each local file. Anything else (text, images, links) gives nothing.
    QList<Tema> leer(const QMimeData& datos) const;
    // The same, each delivery a list: a track of the selection last dragged together gives the
    // whole selection, in its order.
    QList<QList<Tema>> leerVarios(const QMimeData& datos) const;

private:
    Descargas& m_dl;
    QHash<QString, Tema> m_temas;
    std::optional<Tema> m_actual;
    QList<Tema> m_varios;
};
