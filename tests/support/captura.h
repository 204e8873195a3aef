#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace prueba {

// Screens are saved as pictures under the build's "capturas" folder, to be looked at by eye.
inline bool guardarCaptura(const QPixmap& imagen, const QString& nombre)
{
    QDir().mkpath(QStringLiteral(VRLN_CAPTURAS));
    return imagen.save(QStringLiteral(VRLN_CAPTURAS "/") + nombre);
}

inline void captura(QWidget& w, const QString& nombre)
{
    // Layouts settle on posted events, as they would before the next frame.
    QCoreApplication::processEvents();
    QVERIFY(guardarCaptura(w.grab(), nombre));
}

} // namespace prueba
