/*
 * Asks for files and folders through modal dialogs, behind an interface whose implementation can
 * be swapped. Callers reach it by Paneles::actual(), which gives the installed object if there is
 * one and the system panels otherwise. Each question blocks in a nested event loop until it is
 * answered, and a cancelled one comes back as nullopt.
 */
#include "ui/paneles.h"

#include "app/idioma.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Without a parent the panel attaches to the active window; if there is none either, it opens with
// no parent.
QWidget* padreDe(QWidget* padre)
{
    return padre ? padre : QApplication::activeWindow();
}

// The panel's filter for files with the extension ("xml"). Upper-case names too: the panel matches
// patterns case-sensitively on Linux.
QString filtroDe(const QString& extension)
{
    // "xml" gives "XML (*.xml *.XML)".
    return extension.toUpper() + QStringLiteral(" (*.") + extension.toLower() + QStringLiteral(" *.") + extension.toUpper()
           + u')';
}

// Accepts a folder, or a file the filter names, whichever is selected when the member confirms.
class DialogoCarpetaOArchivo : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;
    // Set before exec() and without the dot, the way QFileInfo::suffix() returns it.
    QString extension;
    // Stays empty until accept() takes a choice, which is how the caller tells a valid answer.
    QString elegido;

    void accept() override
    {
        const QStringList elegidos = selectedFiles();
        if (elegidos.size() == 1) {
            const QFileInfo info(elegidos.first());
            // The comparison ignores case, so with "xml" a file named "lista.Xml" passes too.
            if (info.isDir() || (info.isFile() && info.suffix().compare(extension, Qt::CaseInsensitive) == 0)) {
                elegido = info.absoluteFilePath();
                // Skips QFileDialog::accept(), which in AnyFile mode would enter a chosen folder
                // instead of closing with it.
                QDialog::accept();
                return;
            }
        }
        // Anything else gets the stock handling, with elegido left empty.
        QFileDialog::accept();
    }
};

class PanelesSistema final : public Paneles
{
public:
    std::optional<QString> carpeta(QWidget* padre, const QString& mensaje, const QString& boton) override
    {
        QFileDialog panel(padreDe(padre));
        panel.setFileMode(QFileDialog::Directory);
        panel.setOption(QFileDialog::ShowDirsOnly, true);
        panel.setAcceptMode(QFileDialog::AcceptOpen);
        panel.setWindowTitle(mensaje);
        panel.setLabelText(QFileDialog::Accept, boton);
        // The second check protects constFirst(), which must not be called on an empty list.
        if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
            return std::nullopt;
        return QDir::cleanPath(panel.selectedFiles().constFirst());
    }

    std::optional<QString> archivo(QWidget* padre, const QString& titulo, const QString& carpetaInicial,
                                   const QString& filtro) override
    {
        const QString ruta = QFileDialog::getOpenFileName(padreDe(padre), titulo, carpetaInicial, filtro);
        if (ruta.isEmpty())
            return std::nullopt;
        return ruta;
    }

    std::optional<QString> carpetaOArchivo(QWidget* padre, const QString& titulo, const QString& boton,
                                           const QString& extension) override
    {
        DialogoCarpetaOArchivo dialogo(padreDe(padre));
        dialogo.extension = extension;
        dialogo.setWindowTitle(titulo);
        dialogo.setLabelText(QFileDialog::Accept, boton);
        dialogo.setFileMode(QFileDialog::AnyFile);
        // With Qt's own dialog the accept() override above decides what closes it; a native panel
        // applies its own rules to folders and files.
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setNameFilter(filtroDe(extension));
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        // Accepted alone is not enough: the stock handling can also close the dialog, without
        // setting elegido.
        if (dialogo.exec() != QDialog::Accepted || dialogo.elegido.isEmpty())
            return std::nullopt;
        return dialogo.elegido;
    }

    std::optional<QString> guardarComo(QWidget* padre, const QString& mensaje, const QString& nombre,
                                       const QString& extension) override
    {
        QFileDialog panel(padreDe(padre));
        panel.setAcceptMode(QFileDialog::AcceptSave);
        panel.setFileMode(QFileDialog::AnyFile);
        panel.setWindowTitle(mensaje);
        panel.setDirectory(QDir::homePath());
        panel.setNameFilter(filtroDe(extension));
        // With "m3u", a typed "lista" comes back as "lista.m3u".
        panel.setDefaultSuffix(extension);
        panel.selectFile(nombre);
        if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
            return std::nullopt;
        return QDir::cleanPath(panel.selectedFiles().constFirst());
    }
};

// Not owned: whoever installs an object must keep it alive until it is replaced or reset with
// nullptr.
Paneles* g_instalados = nullptr;

} // namespace

Paneles& Paneles::actual()
{
    // Made on the first call and kept for the whole process, even while another object is
    // installed.
    static PanelesSistema sistema;
    return g_instalados ? *g_instalados : sistema;
}

void Paneles::instalar(Paneles* paneles)
{
    g_instalados = paneles;
}

QString Paneles::filtroImagenes()
{
    // Upper-case names too: the panel matches patterns case-sensitively on Linux.
    return L("Imágenes") + QStringLiteral(" (*.jpg *.jpeg *.png *.webp *.JPG *.JPEG *.PNG *.WEBP)");
}

std::optional<QString> Paneles::imagen(QWidget* padre, const QString& mensaje)
{
    // Goes through the virtual archivo(), so an installed replacement answers image questions as
    // well.
    return archivo(padre, mensaje, QDir::homePath(), filtroImagenes());
}
