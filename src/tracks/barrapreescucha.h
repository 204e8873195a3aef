#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>

class FabricaMedios;
class Girando;
class LineaTexto;
class PreEscucha;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QVariantAnimation;

// Three small bars that go up and down while something sounds.
class OndaPre : public QWidget
{
    Q_OBJECT
public:
    explicit OndaPre(QWidget* parent = nullptr);

    // Heading for the taller set of heights; set when first shown.
    bool arriba() const { return m_arriba; }
    // The bars' heights at the moment, in points.
    QList<qreal> alturas() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    bool m_arriba = false;
    QVariantAnimation* m_anim;
};

// The bar shown while something is pre-listened: the track, the output it sounds on and a stop
// button. It hides itself, taking no room, while nothing is pre-listened.
class BarraPreEscuchaGlobal : public QWidget
{
    Q_OBJECT
public:
    explicit BarraPreEscuchaGlobal(QWidget* parent = nullptr);
    explicit BarraPreEscuchaGlobal(PreEscucha& pre, QWidget* parent = nullptr);

    // What the bar shows, for whoever checks it.
    QString titulo() const;
    QString salidaTexto() const;
    bool muestraOnda() const;
    bool muestraGirando() const;
    QPushButton* botonParar() const { return m_parar; }

private:
    void actualizar();
    void textos();

    QPointer<PreEscucha> m_pre;
    QLabel* m_escuchando;
    Girando* m_girando;
    OndaPre* m_onda;
    LineaTexto* m_titulo;
    LineaTexto* m_salida;
    QPushButton* m_parar;
};

// The one-time tip: a double click loads and downloads, the headphones only listen.
class AvisoDobleClic : public QWidget
{
    Q_OBJECT
public:
    explicit AvisoDobleClic(QWidget* parent = nullptr);
    explicit AvisoDobleClic(PreEscucha& pre, QWidget* parent = nullptr);

    QPushButton* botonEntendido() const { return m_entendido; }

private:
    QPointer<PreEscucha> m_pre;
    QPushButton* m_entendido;
};

// The popover that holds the tip, its arrow on the bottom edge pointing at the anchor.
class GloboAviso : public QFrame
{
    Q_OBJECT
public:
    GloboAviso(PreEscucha& pre, QWidget* ancla);
    // A popover of `contenido` over the anchor, or under it (`debajo`, its arrow on the top edge).
    GloboAviso(QWidget* contenido, QWidget* ancla, bool debajo = false);

    // Shows it over the anchor; closes it without touching the tip's state.
    void mostrar();
    void quitar();

Q_SIGNALS:
    // Closed by a click elsewhere (or by its own button).
    void cerradoPorUsuario();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QPointer<QWidget> m_ancla;
    bool m_debajo = false;
    bool m_quitando = false;
};

// The companion's compact pre-listening strip: the output menu (with the one-time tip over it)
// and, while something is pre-listened, its wave, title and a stop button.
class BarraPreEscucha : public QWidget
{
    Q_OBJECT
public:
    explicit BarraPreEscucha(QWidget* parent = nullptr);
    // `medios` lists the outputs the menu offers.
    BarraPreEscucha(PreEscucha& pre, FabricaMedios& medios, QWidget* parent = nullptr);

    QToolButton* botonSalida() const { return m_boton; }
    QMenu* menuSalida() const { return m_menu; }
    // Fills the output menu from the outputs present now; done each time the menu opens.
    void construirMenu();
    GloboAviso* globo() const { return m_globo; }
    QString titulo() const;
    bool muestraOnda() const;
    bool muestraGirando() const;
    QToolButton* botonParar() const { return m_parar; }

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void actualizar();
    void seguirAviso();

    QPointer<PreEscucha> m_pre;
    FabricaMedios& m_medios;
    QToolButton* m_boton;
    QMenu* m_menu;
    Girando* m_girando;
    OndaPre* m_onda;
    LineaTexto* m_titulo;
    QToolButton* m_parar;
    GloboAviso* m_globo;
};
