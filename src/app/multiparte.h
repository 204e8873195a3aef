#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// One part of a multipart form: a text field, or a file with the name that goes between the quotes
// of its header (each caller applies its own rule for what a header may not hold) and its type.
struct ParteFormulario
{
    QByteArray nombre;
    QByteArray datos;
    std::optional<QByteArray> archivo;
    QByteArray tipo;
};

// The body of a multipart form with CR LF line ends: each part opened by "--" and the boundary, its
// headers, an empty line and its bytes; the closing boundary last. The bytes go as they are.
QByteArray cuerpoMultiparte(const QByteArray& frontera, const QList<ParteFormulario>& partes);
