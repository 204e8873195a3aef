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
#include <QSvgRenderer>

namespace iconos {

namespace {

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

QByteArray svg(const QString& simbolo, const QColor& color)
{
    const QString archivo = tabla().value(simbolo);
    if (archivo.isEmpty())
        return {};
    QFile f(QStringLiteral(":/iconos/") + archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray datos = f.readAll();
    const QColor c = color.isValid() ? color : QApplication::palette().color(QPalette::WindowText);
    datos.replace("currentColor", c.name(QColor::HexRgb).toLatin1());
    return datos;
}

// Renders the SVG at whatever size is asked, so icons stay sharp at any scale.
class MotorSvg : public QIconEngine
{
public:
    explicit MotorSvg(QByteArray datos) : m_datos(std::move(datos)) {}
    void paint(QPainter* p, const QRect& rect, QIcon::Mode modo, QIcon::State) override
    {
        QSvgRenderer r(m_datos);
        if (modo == QIcon::Disabled)
            p->setOpacity(0.4);
        r.render(p, rect);
    }
    QIconEngine* clone() const override { return new MotorSvg(m_datos); }
    QPixmap pixmap(const QSize& tam, QIcon::Mode modo, QIcon::State estado) override
    {
        QPixmap pm(tam);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), tam), modo, estado);
        return pm;
    }

private:
    QByteArray m_datos;
};

} // namespace

QIcon icono(const char* simbolo, const QColor& color)
{
    QByteArray datos = svg(QString::fromUtf8(simbolo), color);
    if (datos.isEmpty())
        return {};
    return QIcon(new MotorSvg(std::move(datos)));
}

QPixmap pixmap(const char* simbolo, int lado, const QColor& color, qreal escala)
{
    const QByteArray datos = svg(QString::fromUtf8(simbolo), color);
    QPixmap pm(QSize(lado, lado) * escala);
    pm.setDevicePixelRatio(escala);
    pm.fill(Qt::transparent);
    if (datos.isEmpty())
        return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(datos).render(&p, QRectF(0, 0, lado, lado));
    return pm;
}

QLabel* etiqueta(const char* simbolo, int lado, const QColor& color, QWidget* padre)
{
    auto* l = new QLabel(padre);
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
    return !svg(simbolo, Qt::black).isEmpty();
}

} // namespace iconos
