#pragma once

#include <QLabel>

// One line of plain text that never asks for more width than it is given: what does not fit ends in
// "…", and the whole text is the tooltip. For names from outside (a song, a title) in places of a
// fixed height, where a second line has no room.
class EtiquetaRecortada : public QLabel
{
public:
    explicit EtiquetaRecortada(QWidget* parent = nullptr);

    void setTexto(const QString& texto);
    const QString& texto() const { return m_texto; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void recortar();

    QString m_texto;
};
