#pragma once

#include <QPushButton>

// The set builder's button: a green main one with dark ink, or a quiet grey one; drawn lighter
// while pressed.
class BotonSigmix : public QPushButton
{
    Q_OBJECT
public:
    explicit BotonSigmix(const QString& texto, bool principal = true, QWidget* parent = nullptr);

    bool principal() const { return m_principal; }
    // The opacity the whole button is drawn at now.
    qreal opacidad() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QFont letra() const;

    bool m_principal;
};
