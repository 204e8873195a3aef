#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class Preferencias;
class PuenteVDJ;
class Reproductor;
struct DeckVDJ;

// "Suena ahora" with the title and artist on VirtualDJ's master deck, laid over the external screen
// at its bottom-left corner. It fills the area it is given and grows with it; it draws nothing while
// the setting "pantallaSuenaVDJ" is off, the bridge is not connected, the master deck has no title,
// or the program's own player shows a video. Clicks go through it. Given a parent, it covers the
// parent whole and follows its size.
class SuenaEnVDJ : public QWidget
{
    Q_OBJECT
public:
    SuenaEnVDJ(PuenteVDJ& p, Reproductor& rep, Preferencias& preferencias, QWidget* parent = nullptr);
    explicit SuenaEnVDJ(QWidget* parent = nullptr);

    // The caption's sizes for an area: `s` and the three lines' point sizes.
    struct Medidas
    {
        qreal s = 0;
        qreal suena = 0;
        qreal titulo = 0;
        qreal artista = 0;
    };
    static Medidas medidas(const QSizeF& area);

    // The deck whose title shows now; nothing while the caption is not drawn.
    std::optional<DeckVDJ> muestra() const;
    // Where the caption's rounded box goes in the widget now; empty while nothing is drawn.
    QRectF caja() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Lineas;
    Lineas lineas(const DeckVDJ& deck) const;

    PuenteVDJ& m_p;
    Reproductor& m_rep;
    Preferencias& m_preferencias;
};
