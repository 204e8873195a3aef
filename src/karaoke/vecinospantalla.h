#pragma once

#include "base/vecino.h"

#include <QImage>
#include <QMetaObject>

#include <functional>

class QObject;

// The active venue's logo, as the external screen shows it when no video plays.
class LogoVenue
{
public:
    virtual ~LogoVenue() = default;
    // Null when the active venue has none (or its picture has not arrived).
    virtual QImage logo() const = 0;
    virtual QMetaObject::Connection alCambiar(QObject* contexto, std::function<void()> hacer) = 0;
};

// What the external screen takes from the parts built after karaoke. The venue model builds on
// karaoke mode, so it lends its logo from its side.
struct VecinosPantalla
{
    static VecinosPantalla& shared();

    Vecino<LogoVenue> logoVenue{"PantallaExterna.logoVenue", Parte::venues};
};
