#pragma once

#include "records/tema.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <utility>

class QPainter;

// Where a track comes from, as rows name and colour it.
std::pair<QString, QColor> origenDe(const Tema& tema);

// The source badge of a track row, with a second badge for karaoke tracks.
class EtiquetaOrigen : public QWidget
{
    Q_OBJECT
public:
    explicit EtiquetaOrigen(const Tema& tema, QWidget* parent = nullptr);

    void setTema(const Tema& tema);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The badges' texts and colours, in order.
    static QList<std::pair<QString, QColor>> insignias(const Tema& tema);
    static QSizeF tamano(const Tema& tema, const QFont& base);
    // Paints the badges from `origen` leftwards to right; answers their size.
    static QSizeF pintar(QPainter& p, const QPointF& origen, const Tema& tema, const QColor& secundario,
                         const QFont& base);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    Tema m_tema;
};
