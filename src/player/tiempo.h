#pragma once

#include <QObject>
#include <QString>

// The main player's running time, apart from the player so that only the views that show a clock
// repaint four times a second. The player writes it; views read it.
class Tiempo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double posicion READ posicion NOTIFY posicionChanged)
    Q_PROPERTY(double duracion READ duracion NOTIFY duracionChanged)
public:
    static Tiempo& shared();
    explicit Tiempo(QObject* parent = nullptr) : QObject(parent) {}

    // Seconds into the current track.
    double posicion() const { return m_posicion; }
    // The current track's length in seconds.
    double duracion() const { return m_duracion; }
    // Both publish only on a change.
    void setPosicion(double v);
    void setDuracion(double v);

Q_SIGNALS:
    void posicionChanged();
    void duracionChanged();

private:
    double m_posicion = 0;
    double m_duracion = 0;
};

// "m:ss" of whole seconds; "0:00" for what is not a positive finite time.
QString mmss(double segundos);
// "h:mm:ss" from an hour on, else mmss().
QString duracionTexto(double segundos);
