#include "venues/vistas/guardarqr.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "base/archivos.h"
#include "requests/qr.h"
#include "ui/paneles.h"

#include <QFileInfo>
#include <QImage>

bool guardarQRComo(QWidget* padre, const QString& titulo, const QString& texto, const QString& nombre, Avisos& avisos)
{
    const std::optional<QImage> codigo = QR::imagen(texto);
    const int modulos = codigo ? codigo->width() / QR::kPixeles : 0;
    if (modulos <= 0)
        return false;
    // The margin is a share of the code's side; a hair over four modules so the rounding never takes
    // a pixel off them.
    const std::optional<QByteArray> png = QR::png(texto, (4 + 0.01) / modulos);
    if (!png)
        return false;
    const std::optional<QString> ruta = Paneles::actual().guardarComo(padre, titulo, nombre, QStringLiteral("png"));
    if (!ruta || ruta->isEmpty())
        return false;
    const QString archivo = QFileInfo(*ruta).fileName();
    if (!guardarArchivo(*ruta, *png, false)) {
        avisos.setAviso(L("No se pudo guardar «%@».", archivo));
        return false;
    }
    avisos.setNota(L("QR guardado: %@", archivo));
    return true;
}
