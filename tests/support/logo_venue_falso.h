#pragma once

#include "karaoke/vecinospantalla.h"

#include <QObject>

// The active venue's logo as a test sets it: any picture, or none; each change is told.
class LogoVenueFalso final : public QObject, public LogoVenue
{
    Q_OBJECT
public:
    QImage imagen;

    void poner(const QImage& nueva)
    {
        imagen = nueva;
        Q_EMIT cambiado();
    }
    QImage logo() const override { return imagen; }
    QMetaObject::Connection alCambiar(QObject* contexto, std::function<void()> hacer) override
    {
        return connect(this, &LogoVenueFalso::cambiado, contexto, std::move(hacer));
    }

Q_SIGNALS:
    void cambiado();
};
