/*
 * Records text and fills instead of drawing pixels, so a test can check what a self-painting row
 * puts out. A QPainter opened on the canvas gets its private engine, which appends to two lists
 * that the accessors read back. Nothing clears those lists, so repeated paints on one canvas
 * accumulate.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>

namespace prueba {

// A paint device that only takes note of what is painted on it: each text with its pen's colour,
// and the brush colour of each filled shape, in order. For rows that paint themselves.
class LienzoTextos : public QPaintDevice
{
public:
    struct Texto
    {
        QString texto;
        QColor color;
    };

    QPaintEngine* paintEngine() const override { return &m_motor; }
    const QList<Texto>& textos() const { return m_motor.textos; }
    QStringList soloTextos() const
    {
        QStringList r;
        for (const Texto& t : m_motor.textos)
            r << t.texto;
        return r;
    }
    // The first exact match wins when a text was painted twice. A text that was never painted
    // gives an invalid QColor, which isValid() tells apart from black.
    QColor colorDe(const QString& texto) const
    {
        for (const Texto& t : m_motor.textos)
            if (t.texto == texto)
                return t.color;
        return {};
    }
    const QList<QColor>& rellenos() const { return m_motor.rellenos; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return 1200;
        case PdmHeight:
            return 600;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        // The millimetres agree with the pixels at 96 dpi: 1200 / 96 * 25.4 = 317.5, kept as 317,
        // and 600 gives 158.
        case PdmWidthMM:
            return 317;
        case PdmHeightMM:
            return 158;
        default:
            return 0;
        }
    }

private:
    class Motor final : public QPaintEngine
    {
    public:
        // Claiming every feature, painter paths included, lets the base engine pass plain
        // rectangles on to drawPath, where fills are noted.
        Motor() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override
        {
            // A shape that is only outlined has no brush and leaves no entry.
            if (painter()->brush().style() != Qt::NoBrush)
                rellenos << painter()->brush().color();
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override
        {
            textos << Texto{item.text(), painter()->pen().color()};
        }
        Type type() const override { return QPaintEngine::User; }

        QList<Texto> textos;
        QList<QColor> rellenos;
    };
    // Mutable because paintEngine() is const yet must hand out a engine that painting modifies.
    mutable Motor m_motor;
};

} // namespace prueba
