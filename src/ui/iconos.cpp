/*
 * Turns symbol names into tinted icons from SVG resources. A table read once from JSON gives each
 * symbol's file, whose text gets the colour written in. The result goes to an icon engine that
 * draws on request, or is rendered at once into a pixmap; both ways keep their drawings in
 * QPixmapCache, under keys that begin with the symbol and the colour.
 */
#include "ui/iconos.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QJsonDocument>
#include <QLabel>
#include <QJsonObject>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <memory>

namespace iconos {

namespace {

// Stays empty when the JSON cannot be read, and then no symbol is found.
const QHash<QString, QString>& tabla()
{
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        QFile f(QStringLiteral(":/iconos/nombres.json"));
        if (f.open(QIODevice::ReadOnly)) {
            const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
            for (auto it = o.begin(); it != o.end(); ++it)
                h.insert(it.key(), it.value().toString());
        }
        return h;
    }();
    return t;
}

QColor resuelto(const QColor& color)
{
    // An invalid colour stands for the application's text colour at the time of the call.
    return color.isValid() ? color : QApplication::palette().color(QPalette::WindowText);
}

QByteArray svg(const QString& simbolo, const QColor& color)
{
    const QString archivo = tabla().value(simbolo);
    if (archivo.isEmpty())
        return {};
    QFile f(QStringLiteral(":/iconos/") + archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray datos = f.readAll();
    datos.replace("currentColor", resuelto(color).name(QColor::HexRgb).toLatin1());
    return datos;
}

// What names one drawing of a symbol: rows and buttons draw their icons again on every repaint, and
// parsing an SVG costs far more than finding the drawing kept from the last time.
QString clave(const char* simbolo, const QColor& color)
{
    // White "chevron.left" gives "icono|chevron.left|ffffffff".
    return QStringLiteral("icono|") + QLatin1String(simbolo) + u'|' + QString::number(color.rgba(), 16);
}

// Renders the SVG at whatever size is asked, so icons stay sharp at any scale.
class MotorSvg : public QIconEngine
{
public:
    MotorSvg(QByteArray datos, QString clave) : m_datos(std::move(datos)), m_clave(std::move(clave)) {}
    void paint(QPainter* p, const QRect& rect, QIcon::Mode modo, QIcon::State) override
    {
        // Parsed at the first real drawing, so an icon served from the cache never pays for it.
        if (!m_dibujo)
            m_dibujo = std::make_unique<QSvgRenderer>(m_datos);
        if (modo == QIcon::Disabled)
            p->setOpacity(0.4);
        m_dibujo->render(p, rect);
    }
    // The copy parses a renderer of its own when it first needs one.
    QIconEngine* clone() const override { return new MotorSvg(m_datos, m_clave); }
    QPixmap pixmap(const QSize& tam, QIcon::Mode modo, QIcon::State estado) override
    {
        // The state is left out of the key because paint ignores it; the mode counts, as disabled
        // icons are fainter.
        const QString nombre = m_clave + u'|' + QString::number(tam.width()) + u'x' + QString::number(tam.height())
            + u'|' + QString::number(modo);
        QPixmap pm;
        if (QPixmapCache::find(nombre, &pm))
            return pm;
        pm = QPixmap(tam);
        pm.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap goes into the cache.
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), tam), modo, estado);
        }
        QPixmapCache::insert(nombre, pm);
        return pm;
    }

private:
    QByteArray m_datos;
    QString m_clave;
    std::unique_ptr<QSvgRenderer> m_dibujo;
};

} // namespace

QIcon icono(const char* simbolo, const QColor& color)
{
    // Resolved before the key is made, so a change of the palette's text colour leads to a new key
    // and not to the old drawing.
    const QColor c = resuelto(color);
    QByteArray datos = svg(QString::fromUtf8(simbolo), c);
    if (datos.isEmpty())
        return {};
    // The QIcon takes ownership of the engine.
    return QIcon(new MotorSvg(std::move(datos), clave(simbolo, c)));
}

QPixmap pixmap(const char* simbolo, int lado, const QColor& color, qreal escala)
{
    const QColor c = resuelto(color);
    // Side and ratio are both in the key: 16 at ratio 2 has the pixels of 32 at ratio 1 but is
    // another size in points.
    const QString nombre = clave(simbolo, c) + u'|' + QString::number(lado) + u'@' + QString::number(escala);
    QPixmap pm;
    if (QPixmapCache::find(nombre, &pm))
        return pm;
    const QByteArray datos = svg(QString::fromUtf8(simbolo), c);
    pm = QPixmap(QSize(lado, lado) * escala);
    pm.setDevicePixelRatio(escala);
    pm.fill(Qt::transparent);
    // An unknown symbol yields a transparent pixmap of the size asked for, cached like the others.
    if (!datos.isEmpty()) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(datos).render(&p, QRectF(0, 0, lado, lado));
    }
    QPixmapCache::insert(nombre, pm);
    return pm;
}

QLabel* etiqueta(const char* simbolo, int lado, const QColor& color, QWidget* padre)
{
    auto* l = new QLabel(padre);
    // `padre` must not be null: its screen ratio is read here, once.
    l->setPixmap(pixmap(simbolo, lado, color, padre->devicePixelRatioF()));
    l->setFixedSize(lado, lado);
    return l;
}

QStringList nombres()
{
    return tabla().keys();
}

bool existe(const QString& simbolo)
{
    // True only when the table names a file and that file has content; the colour makes no
    // difference.
    return !svg(simbolo, Qt::black).isEmpty();
}

} // namespace iconos
