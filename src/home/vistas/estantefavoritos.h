#pragma once

#include <QWidget>

class FavoritosExplorar;
class Navegacion;
class QHBoxLayout;

// The shelf "Mis favoritos": one chip per browse filter the member saved, which opens that filter;
// its context menu removes it. While the list is empty the shelf takes no room. The page that holds
// it loads the list each time it comes on screen, through the saved-filters store.
class EstanteFavoritos : public QWidget
{
    Q_OBJECT
public:
    explicit EstanteFavoritos(QWidget* parent = nullptr);
    EstanteFavoritos(FavoritosExplorar& favs, Navegacion& nav, QWidget* parent = nullptr);

    void cargar();

private:
    void poner();

    FavoritosExplorar& m_favs;
    Navegacion& m_nav;
    QWidget* m_estante = nullptr;
};

// The card of one browse group: its name on up to two lines, "12.345 temas" grouped by the locale,
// and "N nuevos" when it holds new tracks. Callers make it the face of a plain button.
class TarjetaGrupo : public QWidget
{
    Q_OBJECT
public:
    explicit TarjetaGrupo(const struct GrupoExplorar& g, QWidget* parent = nullptr);

    static QString cuantos(qint64 n);
    static QString nuevos(qint64 n);
};
