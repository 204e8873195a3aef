#pragma once

#include "base/vecino.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class BotonVDJ;
class Fader;
class Latido;
class Perilla;
class PuenteVDJ;
class VivoVDJ;
class VuCapas;

// What the mixer needs of the tempo coupling: the switch with its maximum tempo difference, which
// the mixer places at its bottom.
class InterruptoresAcople
{
public:
    virtual ~InterruptoresAcople() = default;
    virtual QWidget* crearInterruptor(QWidget* padre) = 0;
};

// What the console needs of the plugin manager: the placeholder shown while VirtualDJ or the plugin
// does not answer (`grande` for the console's large form).
class EstadosSinPuente
{
public:
    virtual ~EstadosSinPuente() = default;
    virtual QWidget* crearEstadoSinPuente(bool grande, QWidget* padre) = 0;
};

// What the console's screens borrow from parts built later; one for the program's life.
class VecinosConsola
{
public:
    // Until the tempo coupling is there the mixer leaves the switch's place empty.
    Vecino<InterruptoresAcople> acople{"MixerVDJ.acople", Parte::acople};
    // Until the plugin manager is there the console leaves the placeholder's place empty.
    Vecino<EstadosSinPuente> sinPuente{"ConsolaVDJ.sinPuente", Parte::plugins};
};

// A stem's mute button in the mixer: its label, struck through and faded while the stem is muted.
class BotonStem : public QAbstractButton
{
    Q_OBJECT
public:
    BotonStem(const QString& etiqueta, QWidget* parent = nullptr);
    bool muteado() const { return m_muteado; }
    void setMuteado(bool muteado);
    void setColor(const QColor& color);
    QSize sizeHint() const override { return {40, 11}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool m_muteado = false;
    QColor m_color;
};

// The mixer panel between the two decks: per deck the stem strip (mutes and volume knobs), the
// column of gain, equaliser and filter knobs with the headphone cue, and the channel volume; in the
// middle the meters of deck A, the master output and deck B; below, the crossfader and the tempo
// coupling's switch. Every control follows what the plugin last reported: a field the deck does not
// report disables its control, which is how the panel adapts to older plugins.
class MixerVDJ : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 358;
    // Stems in display order: key and label.
    static const QList<std::pair<QString, QString>>& stems();

    MixerVDJ(PuenteVDJ& puente, VivoVDJ& vivo, Latido& latido, InterruptoresAcople* acople = nullptr,
             QWidget* parent = nullptr);

    // The controls, for the console's hosts and tests.
    Perilla& perilla(int deck, const QString& campo) const;
    Fader& volumen(int deck) const;
    Fader& crossfader() const { return *m_crossfader; }
    BotonVDJ& auriculares(int deck) const;
    BotonStem& mute(int deck, const QString& stem) const;
    VuCapas& vu(int deck) const;
    QWidget& filaCrossfader() const { return *m_filaCrossfader; }
    QWidget& filaVu() const { return *m_filaVu; }
    // The coupling switch, when the tempo coupling lent one.
    QWidget* interruptorAcople() const { return m_acople; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QWidget* tiraStems(int deck);
    QWidget* columnaPerillas(int deck);
    Fader* faderVolumen(int deck);
    QWidget* vumetros();
    QWidget* crearCrossfader();
    void aplicar();

    PuenteVDJ& m_puente;
    VivoVDJ& m_vivo;
    Latido& m_latido;
    QHash<QString, Perilla*> m_perillas;
    QHash<int, Fader*> m_volumenes;
    QHash<int, BotonVDJ*> m_auriculares;
    QHash<QString, BotonStem*> m_mutes;
    QHash<int, VuCapas*> m_vus;
    Fader* m_crossfader = nullptr;
    QWidget* m_filaCrossfader = nullptr;
    QWidget* m_filaVu = nullptr;
    QWidget* m_acople = nullptr;
};

// The thin horizontal meter of a deck (4 points high, the width offered), for the companion's deck
// card.
VuCapas* vuBarraVDJ(int deck, VivoVDJ& vivo, Latido& latido, QWidget* parent = nullptr);
