#pragma once

#include "vdj/bridge/estadovdj.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class BotonVDJ;
class PuenteVDJ;
class QLayout;
class QSlider;
class VivoVDJ;

// The control column of a full deck: the rows of effects, stems, hot cues and loops. Every pad is set
// again from the deck's last report, so a pad's lit state changes only when VirtualDJ confirms it;
// the stem presets show at once on the mixer's stem knobs through their local values.
class FilasDeck : public QWidget
{
    Q_OBJECT
public:
    // The stems as sent to VirtualDJ and as labelled, in order.
    static const QList<std::pair<QString, QString>>& stems();
    // A stem's label on a narrow pad ("VOC"); empty when its own is short enough.
    static QString corto(const QString& stem);
    static constexpr int largosLoop[] = {1, 2, 4, 8};

    FilasDeck(int deck, PuenteVDJ& puente, VivoVDJ& vivo, QWidget* parent = nullptr);

    // The deck as last reported and whether the plugin takes mixer controls.
    void fijar(const DeckVDJ& d, bool controles);
    const DeckVDJ& d() const { return m_d; }

    // Every stem reported, vocal up and the rest down (a cappella), or the other way round.
    static bool esAcapella(const DeckVDJ& d);
    static bool esInstrumental(const DeckVDJ& d);
    // Every stem to 100 % without a mode; "vocal" keeps the voice alone, any other mode removes it.
    void ponerStems(const std::optional<QString>& modo);

    // A pad by name: "fx1".."fx3", "fxoff", "stem.<name>", "acapella", "instru", "cue1".."cue8",
    // "loop1", "loop2", "loop4", "loop8", "in", "out", "exit". Null for another name.
    BotonVDJ* pad(const QString& nombre) const { return m_pads.value(nombre); }
    QStringList nombres() const { return m_orden; }
    // The slider of effect slot 1..3.
    QSlider& deslizador(int slot) const { return *m_deslizadores.at(slot - 1); }
    // The hot cue's context menu, shown through the program's gestures.
    void menuCue(int k);

private:
    QWidget* etiqueta(const QString& texto);
    // Lays out `w` as a titled row whose pads wrap into more lines when narrow; pads go in the result.
    QLayout* conRejilla(QWidget* w, const QString& titulo);
    BotonVDJ* nuevo(const QString& nombre, const QString& texto, qreal letra);
    QWidget* filaEfectos();
    QWidget* filaStems();
    QWidget* filaCues();
    QWidget* filaLoops();
    void control(const QString& verbo, int n = 0, double valor = 0, const QString& stem = {});

    int m_deck;
    PuenteVDJ& m_puente;
    VivoVDJ& m_vivo;
    QColor m_color;
    DeckVDJ m_d;
    bool m_controles = false;
    bool m_fijando = false;
    QHash<QString, BotonVDJ*> m_pads;
    QStringList m_orden;
    QList<QSlider*> m_deslizadores;
};
