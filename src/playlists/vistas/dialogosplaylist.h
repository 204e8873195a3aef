#pragma once

#include "playlists/miplaylist.h"
#include "playlists/vistas/modelosplaylists.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The modal name prompt: the title, an optional explanation, one line of text and the confirm
// button before "Cancelar".
class DialogoNombre : public QDialog
{
    Q_OBJECT
public:
    DialogoNombre(const QString& titulo, const QString& informativo, const QString& inicial,
                  const QString& indicacion, int ancho, const QString& boton, QWidget* padre = nullptr);

    QLineEdit* campo() const { return m_campo; }
    QPushButton* confirmar() const { return m_confirmar; }
    QPushButton* cancelar() const { return m_cancelar; }

private:
    QLineEdit* m_campo;
    QPushButton* m_confirmar;
    QPushButton* m_cancelar;
};

namespace playlists {

// A text asked again each time its sheet is made, so a sheet made anew after a change of language
// says it in the new one.
using Texto = std::function<QString()>;

// What a name prompt says and how it looks.
struct PedidoNombre
{
    Texto titulo;
    // Optional: a line under the title.
    Texto informativo;
    Texto indicacion;
    // "Guardar" when empty.
    Texto boton;
    int ancho = 280;
    QString nombreObjeto = QStringLiteral("dialogoNombre");
};

// Opens a name prompt over the window of `padre` (else the active one) and hands the text as typed
// to `listo` once confirmed. While it is open a change of language makes it again in the new
// language, with what was typed.
void abrirNombre(PedidoNombre pedido, const QString& inicial, std::function<void(QString)> listo, QWidget* padre);

// Asks before deleting something of the member's, over the window of `padre` (else the active
// one), in the language of the moment; only "Borrar" runs `borrar` (Return does not).
void preguntarBorrar(const QString& nombreObjeto, Texto titulo, Texto detalle, std::function<void()> borrar,
                     QWidget* padre);

// A typed name without the spaces and tabs at its ends (line breaks stay); nothing when blank.
std::optional<QString> nombreEscrito(const QString& texto);
// A whole text that is a web address: "http://" or "https://" in lower case and no white space.
bool esEnlace(const QString& texto);
// The note of a playlist made with tracks.
QString notaCreada(const QString& nombre, qsizetype cuantas);

// Asks for a playlist name ("Guardar" when `boton` is empty) and hands the typed name, trimmed, to
// `listo` once confirmed; a blank name or "Cancelar" gives nothing.
void pedirNombre(Texto titulo, const QString& inicial, std::function<void(QString)> listo, Texto boton = {},
                 QWidget* padre = nullptr);

// Asks for a name on the next turn of the event loop and makes the playlist: with tracks it tells
// how many went in and stays where it is; an empty one is shown when `abrir` (never in companion
// mode).
void nuevaPlaylist(const QList<Tema>& temas, bool abrir, const ModelosPlaylists& m = ModelosPlaylists::delPrograma());

// The sidebar's prompt, on the next turn: a name makes and shows a playlist; a link looks for its
// song, or opens the import with it.
void nuevaDesdeBarra(const ModelosPlaylists& m = ModelosPlaylists::delPrograma());

// Asks before deleting the playlist; only "Borrar" deletes (Return does not).
void confirmarBorrar(const MiPlaylist& p, const ModelosPlaylists& m = ModelosPlaylists::delPrograma(),
                     QWidget* padre = nullptr);

// Asks how to stop keeping the playlist offline; closing it without an answer keeps it, and
// `cerrada` runs however it closed.
void preguntarApagar(const MiPlaylist& p, std::function<void()> cerrada,
                     const ModelosPlaylists& m = ModelosPlaylists::delPrograma(), QWidget* padre = nullptr);

} // namespace playlists
