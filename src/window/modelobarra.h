#pragma once

#include "app/preferencias.h"
#include "records/seccion.h"
#include "vecinosventana.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AccesoAdmin;
class Catalogo;
class Descargas;
class Navegacion;

// The sidebar's rules that need no model: which folders go where and which DJs are unfolded.
namespace barra {

// The pieces of a "djs.abiertos" text, empty pieces dropped.
QStringList piezas(const QString& texto);
// Folds or unfolds one DJ: removes the first piece equal to `id`, or appends it.
QString alternar(const QString& texto, const QString& id);

bool esCrateWeb(const CarpetaPool& c, const QList<PlaylistBarra>& mias);
bool esDJ(const CarpetaPool& c);
bool esDeDJ(const CarpetaPool& crate, const CarpetaPool& dj);
bool esDelPool(const CarpetaPool& c);

} // namespace barra

// The sidebar's rows, as a two-level tree: section titles and group headers at the top level, their
// rows under them. Rebuilt from the models whenever one of them changes; when only titles, badges or
// values change the rows are updated in place, so the view keeps its scroll position and selection.
class ModeloBarra : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum class Tipo {
        titulo,    // a plain section title
        grupo,     // a foldable group's header
        fila,      // a row that selects a section
        boton,     // a row that runs an action
        dj,        // a DJ folder, with its unfold chevron
    };
    enum class Accion { ninguna, nuevaPlaylist, importar };
    enum Rol {
        RolTipo = Qt::UserRole + 1,
        RolSimbolo,
        RolInsignia,
        RolAbierto,
        RolChevron,
        RolGirando,
        RolSangria,
        RolFoto,
        RolClave,
        RolColor,  // "pool" or "secundario" for the two buttons
        RolCuenta,       // the member's playlists: the number of tracks, as plain text
        RolSinInternet,  // the member's playlists: kept available without internet
        RolDJ,           // followed playlists: their DJ's name, under the playlist's
        RolHilo,         // followed playlists: their DJ says the order matters
    };

    struct Nodo
    {
        Tipo tipo = Tipo::fila;
        QString clave;
        QString titulo;
        QString simbolo;
        qint64 insignia = 0;
        QString ayuda;
        std::optional<Seccion> seccion;
        Accion accion = Accion::ninguna;
        // Group headers: the setting they fold. DJ rows: the DJ folder's id.
        QString ajuste;
        bool abierto = false;
        bool chevron = false;
        bool girando = false;
        int sangria = 0;
        std::optional<QString> foto;
        // Web crates: the crate, for its menu. Followed playlists: their id.
        std::optional<CarpetaPool> crate;
        std::optional<QString> playlist;
        std::optional<qint64> seguida;
        bool meGusta = false;
        std::optional<qint64> cuenta;
        bool sinInternet = false;
        // Followed playlists: their DJ's name and whether the order matters.
        std::optional<QString> dj;
        bool hilo = false;
        QString color;
        int padre = -1;
        std::vector<int> hijos;

        friend bool operator==(const Nodo&, const Nodo&) = default;
    };

    ModeloBarra(Catalogo& cat, Descargas& dl, AccesoAdmin& admin, Navegacion& nav, EstadoVecinos& vecinos,
                Preferencias& preferencias = Preferencias::shared(), QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    bool canDropMimeData(const QMimeData* datos, Qt::DropAction accion, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* datos, Qt::DropAction accion, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;

    const Nodo* nodo(const QModelIndex& index) const;
    // The row that selects exactly this section; invalid when none does.
    QModelIndex indiceDe(const std::optional<Seccion>& seccion) const;
    // The row with this key ("fila:inicio", "carpeta:@hot", "grupo:barra.pool", ...).
    QModelIndex indiceDeClave(const QString& clave) const;

    // Folds or unfolds a group (by its setting's name) or a DJ. The rows follow through the
    // settings' change signal, as they do for a change made anywhere else.
    void alternarGrupo(const QString& clave);
    void alternarDJ(const QString& id);

    // Builds the rows again from the models.
    void reconstruir();

Q_SIGNALS:
    // The rows were rebuilt (in place or from scratch); the view selects again.
    void reconstruido();

private:
    std::vector<Nodo> construir() const;
    QModelIndex indiceDeNodo(int n) const;

    Catalogo& m_cat;
    Descargas& m_dl;
    AccesoAdmin& m_admin;
    Navegacion& m_nav;
    EstadoVecinos& m_vecinos;
    Preferencias& m_preferencias;
    std::vector<Nodo> m_nodos;
    std::vector<int> m_raiz;
};
