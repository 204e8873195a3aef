#pragma once

#include "console/vistas/estilopad.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QVariantAnimation>

#include <optional>

class QGraphicsDropShadowEffect;

// The console's pad button: a painted pad (EstiloPad) holding an optional symbol and a text on one
// line, which shrinks to 60 % before it is cut; given a short label, that one stands in before the
// text is cut; allowed two lines, a name of several words wraps before it shrinks far. It takes all the width offered unless given an
// `ancho`; the whole pad is clickable. Its action is clicked(); setEnabled() is its `habilitado`.
class BotonVDJ : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BotonVDJ(const QString& texto = {}, QWidget* parent = nullptr);

    bool activo() const { return m_estilo.activo; }
    void setActivo(bool activo);
    QColor color() const { return m_estilo.color; }
    void setColor(const QColor& color);
    // Points; nothing takes the width offered.
    std::optional<qreal> ancho() const { return m_ancho; }
    void setAncho(std::optional<qreal> ancho);
    // A symbol name of the icon table ("play.fill"); empty for none.
    const QByteArray& icono() const { return m_icono; }
    void setIcono(const QByteArray& simbolo);
    qreal alto() const { return m_alto; }
    void setAlto(qreal alto);
    // The text's size in points (the symbol is 2 points larger).
    qreal letra() const { return m_letra; }
    void setLetra(qreal letra);
    bool encima() const { return m_encima; }
    // The label shown when the text does not fit ("VOC" for "Vocal"); empty for none.
    const QString& corto() const { return m_corto; }
    void setCorto(const QString& corto);
    // A text too long for one line may take two, split between its words.
    bool dosLineas() const { return m_dosLineas; }
    void setDosLineas(bool dos);
    // The label as drawn at the pad's width: the text, its short form, or one of them cut; the
    // two lines of a wrapped text are joined by a line break.
    QString textoVisible() const;
    // The narrowest width at which the shortest label reads whole, shrunk no more than 75 %.
    int anchoLegible() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    QFont fuente() const;
    struct Rotulo
    {
        QFont fuente;
        QString texto;
    };
    Rotulo rotulo(double espacio) const;
    std::optional<Rotulo> partido(double espacio) const;
    void animar(QVariantAnimation& a, double& valor, double hasta, int ms, QEasingCurve::Type curva);
    void mostrarBrillo(double encendido);

    EstiloPad m_estilo;
    std::optional<qreal> m_ancho;
    QByteArray m_icono;
    QByteArray m_iconoAnterior;
    QString m_corto;
    qreal m_alto = 28;
    qreal m_letra = 12;
    bool m_encima = false;
    bool m_dosLineas = false;
    // How far pressed, switched on and changed to the new symbol, 0 to 1, each with its animation.
    double m_pulsado = 0;
    double m_encendido = 0;
    double m_cambio = 1;
    QVariantAnimation m_animPulsado;
    QVariantAnimation m_animEncendido;
    QVariantAnimation m_animCambio;
    QGraphicsDropShadowEffect* m_brillo;
};
