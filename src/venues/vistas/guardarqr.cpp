#include "venues/vistas/guardarqr.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "base/archivos.h"
#include "requests/qr.h"
#include "ui/paneles.h"

#include <QFileInfo>

bool guardarQRComo(QWidget* padre, const QString& texto, const QString& nombre, Avisos& avisos)
{
    const std::optional<QByteArray> png = QR::png(texto);
    if (!png)
        return false;
    const std::optional<QString> ruta = Paneles::actual().guardarComo(padre, L("Guardar QR"), nombre, QStringLiteral("png"));
    if (!ruta || !guardarArchivo(*ruta, *png))
        return false;
    avisos.setNota(L("QR guardado: %@", QFileInfo(*ruta).fileName()));
    return true;
}
