/*
 * Builds a multipart form body in a single buffer, part by part in list order. The boundary must
 * not occur in the data, as nothing here checks or escapes it.
 */
#include "multiparte.h"

QByteArray cuerpoMultiparte(const QByteArray& frontera, const QList<ParteFormulario>& partes)
{
    // Only an estimate for the reservation; longer headers just make the buffer grow.
    qsizetype largo = 0;
    for (const ParteFormulario& p : partes)
        largo += p.datos.size() + 256;
    QByteArray cuerpo;
    cuerpo.reserve(largo + 64);
    for (const ParteFormulario& p : partes) {
        cuerpo += "--" + frontera + "\r\n";
        cuerpo += "Content-Disposition: form-data; name=\"" + p.nombre + '"';
        if (p.archivo)
            cuerpo += "; filename=\"" + *p.archivo + '"';
        cuerpo += "\r\n";
        if (p.archivo)
            cuerpo += "Content-Type: " + p.tipo + "\r\n";
        cuerpo += "\r\n";
        cuerpo += p.datos;
        cuerpo += "\r\n";
    }
    cuerpo += "--" + frontera + "--\r\n";
    return cuerpo;
}
