#pragma once

#include <QWidget>

#include <optional>

class QLabel;

// The titled shelf that frames one section of the home page (and of other screens): a heavy title
// with an optional secondary line beside it, inset 28 points at the sides, and the content below,
// which carries its own insets.
class Estante : public QWidget
{
    Q_OBJECT
public:
    Estante(const QString& titulo, const std::optional<QString>& sub, QWidget* contenido, QWidget* parent = nullptr);

    QString titulo() const;
    std::optional<QString> sub() const;
    QWidget* contenido() const { return m_contenido; }

private:
    QLabel* m_titulo;
    QLabel* m_sub = nullptr;
    QWidget* m_contenido;
};

// A shelf's horizontal row: `contenido` in a scroll area without indicators, as tall as the row.
QWidget* filaDesplazable(QWidget* contenido);
