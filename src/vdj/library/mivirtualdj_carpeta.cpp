/*
 * Lets the DJ pick a folder or an XML file in one modal dialog and hands the absolute path to
 * setCarpetaExtra(). Cancelling leaves the current setting untouched.
 */
#include "mivirtualdj.h"

#include "app/idioma.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Accepts either a folder or an XML file, whichever is chosen when the DJ confirms.
class DialogoCarpetaVDJ : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;
    QString elegido;

    void accept() override
    {
        // One existing folder or .xml file closes the dialog directly, because in AnyFile mode the
        // base accept() would open a chosen folder instead of returning it. Anything else goes to
        // the base, which may accept with elegido still empty; the caller treats that like a
        // cancel.
        const QStringList elegidos = selectedFiles();
        if (elegidos.size() == 1) {
            const QFileInfo info(elegidos.first());
            if (info.isDir() || (info.isFile() && info.suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0)) {
                elegido = info.absoluteFilePath();
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

void MiVirtualDJ::escogerCarpeta()
{
    DialogoCarpetaVDJ dialogo(QApplication::activeWindow());
    dialogo.setWindowTitle(L("Escoge la carpeta VirtualDJ (la que tiene database.xml) o el propio database.xml"));
    dialogo.setLabelText(QFileDialog::Accept, L("Usar esta"));
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setNameFilter(QStringLiteral("XML (*.xml *.XML)"));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialogo.exec() != QDialog::Accepted || dialogo.elegido.isEmpty())
        return;
    setCarpetaExtra(dialogo.elegido);
}
