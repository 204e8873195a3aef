#pragma once

#include <QString>
#include <QStringList>

namespace plataforma {

// Whether the program runs from the installer's own medium (the Mac's disk image), and which
// installer media are still mounted. Linux installs from no disk image: the answer is always "not
// from installer media, none mounted", so nothing is ever offered to move or ejected.
struct MedioInstalador
{
    bool desdeElInstalador = false;
    QStringList volumenes;
};

MedioInstalador medioInstalador(const QString& programa);

} // namespace plataforma
