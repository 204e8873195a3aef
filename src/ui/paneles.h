#pragma once

#include <QString>

#include <optional>

class QWidget;

// The system's open panels. Screens ask the member for folders and files through here, never models;
// tests install a fake that answers in the panel's place.
class Paneles
{
public:
    virtual ~Paneles() = default;

    // A folder; nothing when the member cancels.
    virtual std::optional<QString> carpeta(QWidget* padre, const QString& mensaje, const QString& boton) = 0;
    // An existing file that `filtro` ("Imágenes (*.jpg *.png)") lets through.
    virtual std::optional<QString> archivo(QWidget* padre, const QString& titulo, const QString& carpetaInicial,
                                           const QString& filtro) = 0;
    // A folder or a file with the extension ("xml"), whichever is chosen when the member confirms.
    virtual std::optional<QString> carpetaOArchivo(QWidget* padre, const QString& titulo, const QString& boton,
                                                   const QString& extension) = 0;
    // Where to save a new file, `nombre` proposed; the extension ("m3u") is added when the member
    // leaves it out. Nothing when the member cancels.
    virtual std::optional<QString> guardarComo(QWidget* padre, const QString& mensaje, const QString& nombre,
                                               const QString& extension) = 0;

    // An image the program can upload (PNG, JPEG or WebP), from the home folder, with the caller's
    // message: every image chooser asks through here.
    std::optional<QString> imagen(QWidget* padre, const QString& mensaje);
    // That chooser's one filter.
    static QString filtroImagenes();

    static Paneles& actual();
    // Replaces the panels for the whole process; nullptr restores the system's.
    static void instalar(Paneles* paneles);
};
