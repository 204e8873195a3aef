#pragma once

#include "console/vistas/deckcompleto.h"

#include <QWidget>

class MixerVDJ;
class OndaGrande;
class QLabel;
class VecinosConsola;

// The whole VirtualDJ console: the two big waveforms over deck 1, the mixer and deck 2. While the
// plugin does not answer the plugin manager's placeholder stands in for the decks and the mixer;
// the waveforms stay. It takes nothing from its host but room.
class ConsolaVDJ : public QWidget
{
    Q_OBJECT
public:
    // The program's models.
    explicit ConsolaVDJ(QWidget* parent = nullptr);
    ConsolaVDJ(const ModelosConsola& m, VecinosConsola& vecinos, QWidget* parent = nullptr);

    OndaGrande& onda(int deck) const;
    // The deck row's pieces while connected; null otherwise.
    DeckCompleto* deck(int n) const;
    // The mixer while shown: a console too narrow for it beside two decks leaves it out.
    MixerVDJ* mixer() const;
    // The notice of a plugin without mixer controls, while shown; empty otherwise.
    QString aviso() const;
    // The plugin manager's placeholder while shown.
    QWidget* sinPuente() const { return m_sinPuente; }

    // What the console shows, from all of it to its least: a host short of room hides the
    // waveforms first, then the mixer and the decks' overviews (the decks alone), then the console.
    enum class Forma { entera, sinOndas, soloDecks };
    // The height the console takes at `ancho` points wide in `forma`.
    int altoPara(int ancho, Forma forma) const;
    Forma forma() const { return m_forma; }
    void setForma(Forma forma);

Q_SIGNALS:
    // What it needs changed: connected or not, the older plugin's notice.
    void altoCambiado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void aplicar();
    void armarFila();
    // Whether the mixer fits beside two decks `interior` points wide, in the current form.
    bool conMixer(int interior, Forma forma) const;
    void ajustarMixer();

    ModelosConsola m_m;
    VecinosConsola& m_vecinos;
    OndaGrande* m_ondas[2] = {};
    QWidget* m_carriles = nullptr;
    Forma m_forma = Forma::entera;
    QWidget* m_fila = nullptr;
    DeckCompleto* m_decks[2] = {};
    MixerVDJ* m_mixer = nullptr;
    QLabel* m_aviso = nullptr;
    QWidget* m_sinPuente = nullptr;
};
