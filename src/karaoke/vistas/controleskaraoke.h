#pragma once

#include <QWidget>

class Catalogo;
class ModoKaraoke;
class Peticiones;
class Preferencias;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

// Karaoke mode's panel in the requests screen's header: the mode's switch, the external screen's
// banner, the filler between turns, the spoken call and the button that calls the next singer at
// once. It keeps nothing of its own: every control reads or changes the mode or one of the two
// shared settings, and it follows their changes made anywhere.
class ControlesKaraoke : public QWidget
{
    Q_OBJECT
public:
    explicit ControlesKaraoke(QWidget* parent = nullptr);
    ControlesKaraoke(ModoKaraoke& mk, Peticiones& pet, Catalogo& cat, Preferencias& pref, QWidget* parent = nullptr);

    QCheckBox* modo() const { return m_modo; }
    QPushButton* franja() const { return m_franja; }
    QPushButton* relleno() const { return m_relleno; }
    QMenu* menuRelleno() const { return m_menu; }
    QLabel* pista() const { return m_pista; }
    QCheckBox* voz() const { return m_voz; }
    QPushButton* llamar() const { return m_llamar; }
    QPushButton* callar() const { return m_callar; }

    // Draws every control again from the mode and the settings now. Changes are gathered and drawn
    // once the event loop turns, so a menu item is never rebuilt under its own click.
    void actualizar();

private:
    void pedirActualizar();
    void llenarMenu();

    ModoKaraoke& m_mk;
    Peticiones& m_pet;
    Catalogo& m_cat;
    Preferencias& m_pref;
    bool m_pendiente = false;

    QCheckBox* m_modo;
    QPushButton* m_franja;
    QWidget* m_resto;
    QPushButton* m_relleno;
    QMenu* m_menu;
    QLabel* m_pista;
    QCheckBox* m_voz;
    QPushButton* m_llamar;
    QPushButton* m_callar;
};
