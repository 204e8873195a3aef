#pragma once

#include "tracks/listatemas.h"

#include <QPointer>

class Reproductor;

// The history section: what the player started, newest first, as an ordinary track list.
class VistaHistorial : public ListaTemas
{
    Q_OBJECT
public:
    explicit VistaHistorial(QWidget* parent = nullptr);
    VistaHistorial(Reproductor& rep, const ModelosFila& modelos, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evento) override;

private:
    static Campos camposDe(const Reproductor& rep);

    QPointer<Reproductor> m_rep;
};
