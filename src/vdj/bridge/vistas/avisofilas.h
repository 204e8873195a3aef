#pragma once

#include <QObject>

class PuenteVDJ;
class VecinosFila;

// Track rows show the queue's button only while VirtualDJ answers: every list repaints when the
// bridge connects or drops.
class AvisoFilas : public QObject
{
    Q_OBJECT
public:
    AvisoFilas(PuenteVDJ& p, VecinosFila& filas, QObject* parent = nullptr);
};
