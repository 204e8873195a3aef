#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

#include <initializer_list>
#include <utility>

class TarjetaAdm;

// The card grid of the staff screens: as many columns of at least the minimum width as the width
// holds, all of one width, filled row by row, a row as tall as its tallest card.
class DisposicionTarjetas : public QLayout
{
    Q_OBJECT
public:
    explicit DisposicionTarjetas(QWidget* padre = nullptr);
    ~DisposicionTarjetas() override;

    // Columns for `ancho` pixels.
    static int columnasPara(int ancho);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int i) const override { return m_items.value(i); }
    QLayoutItem* takeAt(int i) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    void setGeometry(const QRect& r) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    int colocar(const QRect& r, bool mover) const;
    QList<QLayoutItem*> m_items;
};

class RejillaAdm : public QWidget
{
    Q_OBJECT
public:
    explicit RejillaAdm(QWidget* parent = nullptr);
    void agregar(QWidget* tarjeta);
    // Cards of a title and a subtitle each, in order, their values filled in as the answers come.
    QList<TarjetaAdm*> agregarTarjetas(std::initializer_list<std::pair<const char*, const char*>> tarjetas);
    int columnas() const { return DisposicionTarjetas::columnasPara(width()); }
};
