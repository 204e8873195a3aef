#pragma once

#include "requests/peticion.h"

#include <QScrollArea>

#include <optional>

class ColaVDJ;
class ModoKaraoke;
class Peticiones;
class QVBoxLayout;

// The karaoke tab of the wide companion's side panel: who sings now, who is called next, the
// waiting line with a button to load a singer's track on VirtualDJ's free deck, and the spoken call
// of the next singer. It only shows the mode's turns; it changes none.
class SideKaraoke : public QScrollArea
{
    Q_OBJECT
public:
    explicit SideKaraoke(QWidget* parent = nullptr);
    SideKaraoke(ModoKaraoke& mk, Peticiones& pet, ColaVDJ& cola, QWidget* parent = nullptr);

    // A headline block: the title, the singer (or "—" with nobody) and the song line.
    static QWidget* bloque(const QString& titulo, const std::optional<Peticion>& p, QWidget* padre);
    // The title, then " – " and the artist when there is one.
    static QString lineaCancion(const Peticion& p);

    // Draws the tab again from the mode now. Changes are gathered and drawn once the event loop
    // turns, so a button is never deleted under its own click.
    void reconstruir();

private:
    void pedirReconstruir();
    QWidget* filaTurno(const Peticion& p, QWidget* padre);

    ModoKaraoke& m_mk;
    Peticiones& m_pet;
    ColaVDJ& m_cola;
    QWidget* m_cuerpo;
    QVBoxLayout* m_columna;
    bool m_pendiente = false;
};
