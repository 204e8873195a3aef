#pragma once

#include "base/vecino.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QString>

#include <optional>

// Uploads a picture the member chose and answers its public address.
class SubidaImagen
{
public:
    virtual ~SubidaImagen() = default;
    // `archivo`: the PNG, JPEG or WebP file chosen. Nothing when it is refused or the upload fails;
    // the uploader itself tells the member why.
    virtual QCoro::Task<std::optional<QString>> subirImagen(QString archivo) = 0;
};

// What the DJ area's screens take from parts built after them. While the venues' part has not
// connected its upload, the own-profile sheet says that the photo cannot be uploaded from it.
struct VecinosComunidad
{
    // Null where the DJ area's screens were not installed (a test's bare sheet).
    static VecinosComunidad* buscar();

    Vecino<SubidaImagen> subirImagen{"VistaMiPerfilDJ.subirImagen", Parte::venues};
};
