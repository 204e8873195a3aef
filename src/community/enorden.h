#pragma once

#include "base/esperas.h"
#include "records/origensonido.h"
#include "records/tema.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class EstadoPuente;
class EstadoVecinos;
struct PlaylistDJ;

// Where a shared playlist played in order goes: VirtualDJ's free deck, or the program's player with
// the playlist as its list.
class DestinoEnOrden
{
public:
    virtual ~DestinoEnOrden() = default;
    virtual void cargarEnVDJ(const Tema& tema) = 0;
    virtual void tocar(const Tema& tema, const QList<Tema>& lista, const OrigenSonido& origen) = 0;
};

// Another DJ's shared playlist played here in its owner's order. A track of the owner's VirtualDJ
// library names a path on the owner's computer, chosen by someone else: it plays only where that
// path is a regular file here. The disk is asked off the main thread (a hung network mount must not
// freeze the window), one check at a time, and the answers are kept until a playlist is checked
// again; temaDisponible() and tocarEnOrden() only read them.
class EnOrden : public QObject
{
    Q_OBJECT
public:
    static EnOrden& shared();
    EnOrden(const EstadoPuente& puente, const EstadoVecinos& estado, DestinoEnOrden& destino,
            QObject* parent = nullptr);

    // A pool or engine track always; a library track when its path was last found to be a regular
    // file here (never, until checked).
    bool temaDisponible(const Tema& tema) const;
    // Checks the playlist's library tracks on disk again; resumes once a check that began after the
    // call has ended.
    QCoro::Task<> revisar(QList<Tema> temas);
    // From the first available track at row `desde` or after (else the first available one), with
    // the available tracks as the list; in VirtualDJ while the bridge is connected and the window
    // is the companion. Nothing when none is available or the tracks are not loaded.
    void tocarEnOrden(const PlaylistDJ& p, qsizetype desde);

    // The check itself: an absolute path to a regular file, links followed. Not on the main thread.
    static bool archivoAqui(const QString& ruta);

Q_SIGNALS:
    // Some track's availability may have changed.
    void disponiblesChanged();

private:
    QCoro::Task<> correr();

    const EstadoPuente& m_puente;
    const EstadoVecinos& m_estado;
    DestinoEnOrden& m_destino;

    // The last answer for each path.
    QHash<QString, bool> m_archivos;
    // Paths still to check, the checks asked for and those whose answers are in.
    QSet<QString> m_pedidas;
    quint64 m_pedido = 0;
    quint64 m_hecho = 0;
    bool m_revisando = false;
    Esperas m_fin;
};
