#pragma once

#include "platform/escritorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QUrl>

// The desktop as a test sees it: every address opened, file revealed and file sent to the trash is
// written down. A move to the trash takes the file away (a folder with what it holds, a link without
// what it leads to), unless the test has the trash refuse it, or refuse that path.
// Installed for the object's life.
class EscritorioFalso final : public plataforma::Escritorio
{
public:
    EscritorioFalso() { plataforma::Escritorio::instalar(this); }
    ~EscritorioFalso() override { plataforma::Escritorio::instalar(nullptr); }
    EscritorioFalso(const EscritorioFalso&) = delete;
    EscritorioFalso& operator=(const EscritorioFalso&) = delete;

    QList<QUrl> abiertas;
    QStringList reveladas;
    // Every file asked for, moved or not.
    QStringList papelera;
    bool rechazarPapelera = false;
    // Paths the trash refuses (another user's, say).
    QStringList rechazadas;
    // No browser takes the addresses (they are still written down).
    bool sinNavegador = false;

    bool abrir(const QUrl& direccion) override
    {
        abiertas << direccion;
        return !sinNavegador;
    }
    void revelar(const QString& ruta) override { reveladas << ruta; }
    bool aLaPapelera(const QString& ruta) override
    {
        papelera << ruta;
        if (rechazarPapelera || rechazadas.contains(ruta))
            return false;
        const QFileInfo f(ruta);
        if (f.isDir() && !f.isSymLink())
            return QDir(ruta).removeRecursively();
        return QFile::remove(ruta);
    }
};
