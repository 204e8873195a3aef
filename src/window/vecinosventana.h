#pragma once

#include "app/estadovecinos.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QMenu;
class QMimeData;
class QWidget;

// The song a link names.
struct CancionEnlace
{
    QString titulo;
    QString artista;
};

// What the main window calls of the later parts and the views they lend it. A missing entry means the
// part does not exist yet: its load is passed over, its piece is not shown, its sheet does not open.
struct VecinosVentana
{
    // Start-up loads.
    std::function<QCoro::Task<>()> cargarAnuncios;
    std::function<void()> arrancarMisPlaylists;
    std::function<void()> arrancarMeGusta;
    std::function<QCoro::Task<>()> cargarSeguidas;
    std::function<QCoro::Task<>()> cargarFeed;
    std::function<QCoro::Task<>()> comprobarAdmin;

    // The song a link names, or nothing for a playlist link or a page without a title.
    std::function<QCoro::Task<std::optional<CancionEnlace>>(QString enlace)> leerCancion;

    // Pieces of the full window, each made anew when the full window is.
    std::function<QWidget*()> avisoActualizacion;
    std::function<QWidget*()> botonCompanero;
    std::function<QWidget*()> barraReproductor;
    std::function<QWidget*()> cuerpoSigmix;
    // Pieces of the section column.
    std::function<QWidget*()> barraPreEscucha;
    std::function<QWidget*()> avisoPlugin;
    std::function<QWidget*()> panelVideo;
    std::function<QWidget*()> videoMini;
    // The companion's content.
    std::function<QWidget*()> companero;
    // The member's footer under the sidebar; PieUsuario on the shared profile when not given.
    std::function<QWidget*()> pieUsuario;

    // Sheets; each dialog is shown window-modal and deleted when it closes.
    std::function<QDialog*(QWidget* padre)> hojaImportar;
    std::function<QDialog*(QWidget* padre)> hojaComentarios;
    std::function<QDialog*(QWidget* padre)> hojaInforme;
    std::function<QDialog*(QWidget* padre)> hojaDesinstalar;
    std::function<QDialog*(QWidget* padre)> hojaMiPerfilDJ;
    // The shown service message; closing it while the message is still current calls cerrarMensaje.
    std::function<QDialog*(QWidget* padre)> hojaMensaje;
    std::function<void()> cerrarMensaje;
    // The booth plugin's explanation, with the action that closes it.
    std::function<QDialog*(QWidget* padre, std::function<void()> cerrar)> hojaQueEsPlugin;

    // The window that hosts the main window's content (Modo.ventana).
    std::function<void(QWidget* ventana)> alColocarVentana;

    // Sidebar actions of the playlists, likes and DJ area.
    std::function<void()> nuevaDesdeBarra;
    std::function<void(QMenu& menu, const QString& id)> menuPlaylist;
    std::function<bool(const QString& id, const QMimeData& datos)> soltarEnPlaylist;
    std::function<bool(const QMimeData& datos)> soltarEnMeGusta;
    std::function<void(qint64 id)> dejarDeSeguir;
    // The drag types the playlists and likes rows accept.
    QStringList tiposSoltar;

    static VecinosVentana& shared();
};
