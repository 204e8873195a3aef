#pragma once

#include "companion/navegador/refcompat.h"

#include <QFrame>
#include <QList>

class ListaCompa;
class PastillaKey;
class Preferencias;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The line over the compatible tracks: what they are matched against (the reference's title, deck,
// key and tempo), then the rule with its tempo window, or, in the set builder's edition, the
// reference's energy and the wanted movement ("sigmix.movimiento", shared with the set builder).
class FranjaCompat : public QFrame
{
    Q_OBJECT
public:
    FranjaCompat(ListaCompa& lc, Preferencias& pref, bool ostrial, QWidget* parent = nullptr);

    void mostrar(const RefCompat& r);
    const RefCompat& referencia() const { return m_r; }

    // The strip's texts in order, as shown (the key pill's included).
    QStringList textos() const;
    // The movement buttons, in the order bajar, mantener, subir; hidden ones included.
    const QList<QPushButton*>& botones() const { return m_botones; }
    // The button of the stored movement; nothing when the stored value names none.
    QPushButton* elegido() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void actualizar();

    ListaCompa& m_lc;
    Preferencias& m_pref;
    bool m_ostrial;
    RefCompat m_r;
    QLabel* m_pegan;
    QLabel* m_titulo;
    QLabel* m_deck;
    PastillaKey* m_key;
    QLabel* m_bpm;
    QLabel* m_cola;
    QList<QPushButton*> m_botones;
};
