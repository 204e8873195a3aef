#pragma once

#include "platform/escritorio.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QUrl>

// The desktop as a test sees it: every address opened, file revealed and file sent to the trash is
// written down. A move to the trash takes the file away, unless the test has the trash refuse it.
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
        return !rechazarPapelera && QFile::remove(ruta);
    }
};
