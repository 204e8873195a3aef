#pragma once

#include <QString>

class Avisos;
class QWidget;

// Saves the QR code of `texto` as a PNG file where the member chooses (the panel, titled `titulo`,
// allows PNG only and proposes `nombre`), with the standard quiet zone of four modules, then notes "QR
// guardado: <file>". Nothing happens when no code can be made or the panel is cancelled; a failed write
// (the chosen folder is not made) is a warning naming the file. True once the file is written.
bool guardarQRComo(QWidget* padre, const QString& titulo, const QString& texto, const QString& nombre, Avisos& avisos);
