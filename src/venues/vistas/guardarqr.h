#pragma once

#include <QString>

class Avisos;
class QWidget;

// Saves the QR code of `texto` as a PNG file where the member chooses (the panel allows PNG only and
// proposes `nombre`), then notes "QR guardado: <file>". Nothing happens when no code can be made or
// the panel is cancelled, and a failed write notes nothing. True once the file is written.
bool guardarQRComo(QWidget* padre, const QString& texto, const QString& nombre, Avisos& avisos);
