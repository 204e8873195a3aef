#pragma once

#include <QList>
#include <QMargins>
#include <QWidget>

#include <functional>

#include <optional>

class EtiquetaRecortada;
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
    EtiquetaRecortada* m_sub = nullptr;
    QWidget* m_contenido;
};

// A shelf's horizontal row: `contenido` in a scroll area without indicators, as tall as the row.
QWidget* filaDesplazable(QWidget* contenido);

// A shelf's horizontal row whose items are made only as they come near sight: `cuantos` items, each
// of the first one's size, `entre` apart inside `margenes`; `crear(i)` makes item `i`. Inside
// filaDesplazable it builds what the scroll area shows and one more view's width either side, as the
// row scrolls or widens, so a long row costs the items in sight.
class FilaPerezosa : public QWidget
{
    Q_OBJECT
public:
    FilaPerezosa(qsizetype cuantos, int entre, const QMargins& margenes, std::function<QWidget*(qsizetype)> crear,
                 QWidget* parent = nullptr);

    qsizetype cuantos() const { return m_items.size(); }
    // Item `i`, or null while it is not made.
    QWidget* item(qsizetype i) const { return m_items.value(i); }
    qsizetype hechos() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void moveEvent(QMoveEvent* evento) override;

private:
    void rellenar();
    QRect lugar(qsizetype i) const;

    int m_entre;
    QMargins m_margenes;
    std::function<QWidget*(qsizetype)> m_crear;
    QList<QWidget*> m_items;
    QSize m_item;
};

// A shelf's grid whose items are made only as they come near sight: `cuantos` items of `alto` in
// `columnas` equal columns filled row by row, `entreColumnas` and `entreFilas` apart inside `margenes`;
// `crear(i)` makes item `i`. It builds what the page shows of it and one more screenful below and
// above, as the page scrolls (its exposed parts are painted) or the grid is resized.
class RejillaPerezosa : public QWidget
{
    Q_OBJECT
public:
    RejillaPerezosa(qsizetype cuantos, int columnas, int alto, int entreColumnas, int entreFilas,
                    const QMargins& margenes, std::function<QWidget*(qsizetype)> crear, QWidget* parent = nullptr);

    qsizetype cuantos() const { return m_items.size(); }
    QWidget* item(qsizetype i) const { return m_items.value(i); }
    qsizetype hechos() const;
    QRect lugar(qsizetype i) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void rellenar();

    int m_columnas;
    int m_alto;
    int m_entreColumnas;
    int m_entreFilas;
    QMargins m_margenes;
    std::function<QWidget*(qsizetype)> m_crear;
    QList<QWidget*> m_items;
    bool m_pendiente = false;
};
