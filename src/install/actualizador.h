#pragma once

#include <QUrl>

// The program's own updates. So far where the service publishes them: the manifest, which also
// lists the current packages of the VirtualDJ plugins.
class Actualizador
{
public:
    // The service's web site + "/miembros/wp-content/uploads/vdj/app-mac.json".
    static QUrl manifiesto();
};
