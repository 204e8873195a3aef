#pragma once

#include "vdj/bridge/estadovdj.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

class BotonVDJ;
class Empujon;
class Fader;
class Latido;
class PitchCapas;
class PuenteVDJ;
class VivoVDJ;

// The range menu's button of the pitch column: the range as "±8 %" on a pad.
class BotonRango : public QAbstractButton
{
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;
    QSize sizeHint() const override { return {66, 18}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// The narrow pitch column of a deck: the pitch and tempo read-out, the pitch slider (inverted, as in
// VirtualDJ: down is faster), the range menu, key lock and the two nudge buttons. It follows the
// deck as the bridge last reported it and sends everything through the bridge.
class PitchVDJ : public QWidget
{
    Q_OBJECT
public:
    // The ranges offered, in percent.
    static constexpr int rangos[] = {6, 8, 12, 16, 50};

    PitchVDJ(int deck, PuenteVDJ& puente, VivoVDJ& vivo, Latido& latido, QWidget* parent = nullptr);

    // The deck as last reported; the column also takes each new report of the bridge by itself.
    void fijar(const DeckVDJ& d);
    const DeckVDJ& d() const { return m_d; }
    void setColor(const QColor& color);

    // The slider's wheel step for a range (a fraction; none when unknown): 0.1 % of tempo.
    static double pasoRueda(std::optional<double> rango);
    // "±8 %", or "±—" without a range.
    static QString textoRango(std::optional<double> rango);
    // The menu's entries, the current range marked.
    static QStringList opcionesRango(std::optional<double> rango);

    Fader& fader() const { return *m_fader; }
    BotonRango& botonRango() const { return *m_rango; }
    BotonVDJ& keyLock() const { return *m_keyLock; }
    Empujon& empujon(double signo) const { return signo < 0 ? *m_menos : *m_mas; }
    PitchCapas& lectura() const { return *m_lectura; }

private:
    void aplicar();
    void abrirRango();

    PuenteVDJ& m_puente;
    VivoVDJ& m_vivo;
    DeckVDJ m_d;
    QColor m_color;
    PitchCapas* m_lectura;
    Fader* m_fader;
    BotonRango* m_rango;
    BotonVDJ* m_keyLock;
    Empujon* m_menos;
    Empujon* m_mas;
};
