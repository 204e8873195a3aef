#include "asa.h"

#include "ui/gestos.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cmath>

Asa::Asa(Archivo archivo, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setArchivo(std::move(archivo));
}

void Asa::setArchivo(Archivo archivo)
{
    m_archivo = std::move(archivo);
    actualizar();
}

bool Asa::hayArchivo() const
{
    return m_archivo && m_archivo().has_value();
}

void Asa::actualizar()
{
    // Presses fall through to the button beneath while there is nothing to drag.
    setAttribute(Qt::WA_TransparentForMouseEvents, !hayArchivo());
    setCursor(hayArchivo() ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

QMimeData* Asa::datos(const QString& ruta)
{
    auto* d = new QMimeData();
    d->setUrls({QUrl::fromLocalFile(ruta)});
    d->setText(ruta);
    return d;
}

QPixmap Asa::imagen(const QString& ruta, qreal escala)
{
    static QFileIconProvider proveedor;
    QPixmap p = proveedor.icon(QFileInfo(ruta)).pixmap(QSize(48, 48), escala);
    if (p.isNull()) {
        p = QPixmap(QSize(48, 48) * escala);
        p.setDevicePixelRatio(escala);
        p.fill(Qt::transparent);
    }
    return p;
}

void Asa::mousePressEvent(QMouseEvent* evento)
{
    // A press in a window that is not active starts a drag all the same.
    m_inicio = evento->scenePosition();
    evento->accept();
}

void Asa::mouseMoveEvent(QMouseEvent* evento)
{
    if (!m_inicio || !(evento->buttons() & Qt::LeftButton))
        return;
    const QPointF d = evento->scenePosition() - *m_inicio;
    if (std::hypot(d.x(), d.y()) <= kUmbral)
        return;
    // Asked now: the file may have arrived since the press. Without one, a later move of the same
    // press tries again.
    const std::optional<QString> ruta = m_archivo ? m_archivo() : std::nullopt;
    if (!ruta)
        return;
    m_inicio.reset();
    arrastrar(this, *ruta);
}

void Asa::arrastrar(QWidget* origen, const QString& ruta)
{
    Gestos::actual().arrastrar(origen, datos(ruta), imagen(ruta, origen->devicePixelRatioF()), QPoint(24, 24));
}
