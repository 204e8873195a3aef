#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// A plain text that wraps onto at most `lineas` lines; what does not fit ends the last one with an
// ellipsis. As tall as the lines it draws.
class TextoCortado : public QWidget
{
public:
    TextoCortado(int lineas, QWidget* parent = nullptr);

    void setTexto(const QString& texto);
    const QString& texto() const { return m_texto; }
    void setColor(const QColor& color);
    // The lines drawn at `ancho`.
    QStringList lineasPara(int ancho) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int m_lineas;
    QString m_texto;
    QColor m_color;
};
