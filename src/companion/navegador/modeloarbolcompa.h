#pragma once

#include "companion/navegador/arbolcompa.h"

#include <QAbstractListModel>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class CopiasPlaylists;
class EstadoVecinos;
class MisPlaylists;
class Preferencias;

// The companion tree's rules that need no model.
namespace arbolCompa {

// The open ids of a "compa.abiertas" text, empty pieces dropped.
QStringList abiertas(const QString& texto);
// Opens or closes one id: the result holds the ids in ascending text order, joined by line feeds.
QString alternar(const QString& texto, const QString& id);

} // namespace arbolCompa

// The companion's folder tree as the rows on screen, each with its depth: the open folders' children
// (or a spinner while they load, "vacía", or the failure with its retry), and under "Mis playlists" the likes, the member's own
// playlists and the button for a new one. Opening a row starts its children's load once per opening;
// the chosen node lights every row that stands for it.
class ModeloArbolCompa : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Tipo { carpeta, cargando, vacia, nueva, fallo };
    enum Rol {
        RolTipo = Qt::UserRole + 1,
        RolNivel,
        RolAbierta,
        RolElegida,
    };

    // One of the member's playlists as the tree shows it.
    struct Mia
    {
        QString id;
        QString nombre;
        qint64 temas = 0;
        bool sinInternet = false;
        friend bool operator==(const Mia&, const Mia&) = default;
    };

    struct Fila
    {
        Tipo tipo = Tipo::carpeta;
        ItemCarpeta item;
        int nivel = 0;
        bool abierta = false;
    };

    ModeloArbolCompa(ArbolCompa& arbol, Preferencias& preferencias, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const Fila* fila(int row) const;
    const QList<Fila>& filas() const { return m_filas; }

    // The member's playlists and the number of likes (nothing until the likes exist).
    void setMias(const QList<Mia>& mias);
    void setMeGusta(std::optional<qint64> cuantos);
    // Follows the member's playlists, their offline marks and the likes' count from now on.
    void seguir(MisPlaylists& mis, CopiasPlaylists& copias, EstadoVecinos& estado);

    const std::optional<NodoCompa>& seleccion() const { return m_sel; }
    void setSeleccion(const std::optional<NodoCompa>& nodo);
    bool elegida(const ItemCarpeta& item) const { return m_sel && *m_sel == item.nodo; }

    // A click chooses the row's node, or clears the choice when the row is the chosen one; on a
    // failed load's row it asks again.
    void clic(int row);
    // A double click opens or closes only a row that can be opened.
    void dobleClic(int row);
    void alternar(const QString& id);

    void reconstruir();

Q_SIGNALS:
    void seleccionChanged();

private:
    void anadir(const ItemCarpeta& item, int nivel, QSet<QString>& camino, QList<Fila>& filas);

    ArbolCompa& m_arbol;
    Preferencias& m_preferencias;
    QList<Mia> m_mias;
    std::optional<qint64> m_meGusta;
    std::optional<NodoCompa> m_sel;
    QSet<QString> m_abiertas;
    // The open rows whose load was started in this opening; closing a row lets it ask again.
    QSet<QString> m_pedidos;
    QList<ItemCarpeta> m_porCargar;
    QList<Fila> m_filas;
};
