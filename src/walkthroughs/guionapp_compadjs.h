#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class AreaDJs;
class ArbolCompa;
class Catalogo;
class Guion;
class GuionApp;
class ListaCompa;
class QWidget;
struct FilaDato;
struct ItemCarpeta;

// The rules behind the lines and the tree picture of the phase over the companion's DJs folder.
namespace compaDJs {

// A row of the walked tree: its text and its depth (0 the DJs folder, 1 a DJ, 2 a playlist).
using FilaArbol = std::pair<QString, int>;

// The DJs named by "VRLN_SEGUIR": split at every comma, empty pieces dropped, none trimmed.
QStringList aSeguir(const QString& valor);
// A DJ's tree text: the name, and two spaces and the count only when it is 1 or more.
QString textoDJ(const ItemCarpeta& dj);
// A playlist's tree text: the name, two spaces and the count, always.
QString textoPlaylist(const ItemCarpeta& playlist);
// The first three titles joined by " | "; the list's hint when it has no rows.
QString muestra(const QList<FilaDato>& filas, const QString& pista);
// The rows that carry a track counted by its origin, as a dictionary in the order first met:
// ["pool": 3]; "[:]" for none.
QString origenes(const QList<FilaDato>& filas);
// "  <DJ>: <n> temas · <sample>".
QString lineaDJ(const ItemCarpeta& dj, const QList<FilaDato>& filas, const QString& pista);
// "    <playlist>: <n> temas <origins> · «Todo a la cola» con «<DJ or ->» · <sample>".
QString lineaPlaylist(const ItemCarpeta& playlist, const QList<FilaDato>& filas, const QString& pista,
                      const std::optional<QString>& tituloDJ);
// The walked tree as the picture shows it: one 24 px row per entry, indented by its depth, with
// the folder's, a DJ's or a playlist's icon in the pool colour.
std::unique_ptr<QWidget> vistaArbol(const QList<FilaArbol>& filas);

} // namespace compaDJs

// The app walkthrough's phase "compa-djs": follows the DJs the environment names, then walks the
// wide companion's DJs folder (each DJ's list, each of its playlists' lists) through the same
// models the companion's screens use, and draws the part of the tree it walked.
class FaseCompaDJs : public QObject
{
    Q_OBJECT
public:
    FaseCompaDJs(Guion& guion, AreaDJs& area, Catalogo& catalogo, ArbolCompa& arbol, ListaCompa& lista,
                 QObject* parent = nullptr);
    ~FaseCompaDJs() override;

    void poner(GuionApp& app);
    // False when the program quits during the phase.
    QCoro::Task<bool> correr();

private:
    Guion& m_guion;
    AreaDJs& m_area;
    Catalogo& m_catalogo;
    ArbolCompa& m_arbol;
    ListaCompa& m_lista;
};
