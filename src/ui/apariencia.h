#pragma once

class QApplication;

// The program is always dark, whatever the desktop's theme.
void aplicarAparienciaOscura(QApplication& app);
