#pragma once

#include <QString>

// A town as it goes in the public directory's addresses: accents dropped, lower case, every run of
// anything but a to z and 0 to 9 one "-", none at either end ("Río Piedras (Centro)" gives
// "rio-piedras-centro").
QString slugPueblo(const QString& ciudad);
// The venue's page in the public directory, without scheme: the service's host, "/noches/", the
// country code in lower case, "/", the town's slug and "/".
QString nochesDireccion(const QString& pais, const QString& ciudad);
