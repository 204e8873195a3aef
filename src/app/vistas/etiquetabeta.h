#pragma once

#include <QWidget>

// The test-version badge: "BETA" in black on a small pool-coloured rounded rectangle.
class EtiquetaBeta : public QWidget
{
    Q_OBJECT
public:
    explicit EtiquetaBeta(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    QFont letra() const;
    void retraducir();
};
