#pragma once

#include <QScrollArea>

class QAbstractButton;

// A horizontal row without scroll bars that shows it scrolls: a round arrow over each end that hides
// more, turning most of a view's width at a click. The caller sets the content and its policies.
class FilaConFlechas : public QScrollArea
{
    Q_OBJECT
public:
    explicit FilaConFlechas(QWidget* parent = nullptr);

    QAbstractButton* atras() const;
    QAbstractButton* adelante() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void pasar(int sentido);
    void ponerFlechas();

    QAbstractButton* m_atras;
    QAbstractButton* m_adelante;
};
