#include "home/vistas/mosaico.h"

#include "home/portadas.h"
#include "tracks/portada.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <cmath>

namespace {

// `imagen` filling `cuadro`: the shorter side fits, the longer one is cut evenly at both ends.
void llenar(QPainter& p, const QRectF& cuadro, const QImage& imagen)
{
    if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0)
        return;
    const qreal escala = std::max(cuadro.width() / imagen.width(), cuadro.height() / imagen.height());
    const QSizeF visible(cuadro.width() / escala, cuadro.height() / escala);
    p.drawImage(cuadro, imagen,
                QRectF((imagen.width() - visible.width()) / 2, (imagen.height() - visible.height()) / 2,
                       visible.width(), visible.height()));
}

} // namespace

QStringList partirEnLineas(const QString& texto, const QFontMetricsF& medidas, qreal ancho, int lineas)
{
    QStringList r;
    const QStringList palabras = texto.split(u' ', Qt::SkipEmptyParts);
    QString linea;
    qsizetype i = 0;
    for (; i < palabras.size(); ++i) {
        const QString prueba = linea.isEmpty() ? palabras.at(i) : linea + u' ' + palabras.at(i);
        if (medidas.horizontalAdvance(prueba) <= ancho || linea.isEmpty()) {
            linea = prueba;
            continue;
        }
        r.append(linea);
        linea = palabras.at(i);
        if (r.size() == lineas - 1)
            break;
    }
    // The last line takes the rest, cut with an ellipsis.
    for (qsizetype j = i + 1; j < palabras.size(); ++j)
        linea += u' ' + palabras.at(j);
    if (!linea.isEmpty())
        r.append(medidas.elidedText(linea, Qt::ElideRight, ancho));
    while (r.size() > lineas)
        r.removeLast();
    return r;
}

Mosaico::Mosaico(const PlaylistVireluna& pl, qreal lado, Portadas* por, QWidget* parent)
    : QWidget(parent), m_pl(pl), m_lado(lado), m_por(por ? *por : Portadas::shared())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    seguirPortadas(this, &m_pl, m_por);
}

void Mosaico::seguirPortadas(QWidget* vista, const PlaylistVireluna* pl, Portadas& por)
{
    connect(&por, &Portadas::urlsChanged, vista, qOverload<>(&QWidget::update));
    connect(&Portada::cargador(), &CargadorImagenes::lista, vista, [vista, pl, &por](const QUrl& url) {
        for (const auto& d : direcciones(*pl, por)) {
            if (d && QUrl(*d) == url) {
                vista->update();
                return;
            }
        }
    });
}

void Mosaico::setPlaylist(const PlaylistVireluna& pl)
{
    m_pl = pl;
    if (isVisible())
        m_por.buscar(primeros(m_pl));
    update();
}

QSize Mosaico::sizeHint() const
{
    const int l = static_cast<int>(std::ceil(m_lado));
    return {l, l};
}

QList<TopItem> Mosaico::primeros(const PlaylistVireluna& pl)
{
    return pl.temas.mid(0, 4);
}

QList<std::optional<QString>> Mosaico::direcciones(const PlaylistVireluna& pl, const Portadas& por)
{
    QList<std::optional<QString>> r;
    for (const TopItem& item : primeros(pl))
        r.append(por.de(item));
    return r;
}

QColor Mosaico::color(const PlaylistVireluna& pl)
{
    return pl.color.isValid() ? pl.color : colores::pool();
}

void Mosaico::pintar(QPainter& p, const QRectF& cuadro, const PlaylistVireluna& pl, const Portadas& por,
                     CargadorImagenes& cargador, const QFont& base)
{
    static const QImage kProducto = portadaVireluna().toImage();
    const qreal lado = cuadro.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath borde;
    borde.addRoundedRect(cuadro, radio(lado), radio(lado));
    p.setClipPath(borde, Qt::IntersectClip);

    const QList<std::optional<QString>> urls = direcciones(pl, por);
    const qreal media = lado / 2;
    for (int i = 0; i < 4; ++i) {
        const QRectF celda(cuadro.left() + (i % 2) * media, cuadro.top() + (i / 2) * media, media, media);
        // A stand-in track carrying only the cover address, as every cover is drawn.
        std::optional<Tema> t;
        if (i < urls.size() && urls.at(i)) {
            t = Tema{};
            t->portada = urls.at(i);
        }
        const QImage* imagen = &kProducto;
        std::optional<QImage> cargada;
        if (const auto url = Portada::direccion(t)) {
            cargada = cargador.enMemoria(*url);
            if (cargada && !cargada->isNull())
                imagen = &*cargada;
            else
                cargador.pedir(*url);
        }
        p.save();
        p.setClipRect(celda, Qt::IntersectClip);
        llenar(p, celda, *imagen);
        p.restore();
    }

    QLinearGradient degradado(cuadro.center().x(), cuadro.center().y(), cuadro.center().x(), cuadro.bottom());
    QColor tinte = color(pl);
    tinte.setAlphaF(0.95f);
    QColor claro = tinte;
    claro.setAlphaF(0);
    degradado.setColorAt(0, claro);
    degradado.setColorAt(1, tinte);
    p.fillRect(QRectF(cuadro.left(), cuadro.center().y(), lado, lado / 2), degradado);

    const QFont letra = letras::conPuntos(base, puntosTitulo(lado), QFont::Black);
    const QFontMetricsF medidas(letra);
    const qreal m = margen(lado);
    const QStringList lineas = partirEnLineas(pl.titulo, medidas, lado - 2 * m, 2);
    p.setFont(letra);
    qreal y = cuadro.bottom() - m - medidas.height() * lineas.size() + medidas.ascent();
    for (const QString& linea : lineas) {
        const QPointF punto(cuadro.left() + m, y);
        // A soft dark edge keeps the white readable over light covers.
        QPainterPath trazo;
        trazo.addText(punto, letra, linea);
        p.strokePath(trazo, QPen(QColor(0, 0, 0, 84), std::max<qreal>(2, lado / 60), Qt::SolidLine, Qt::RoundCap,
                                 Qt::RoundJoin));
        p.setPen(Qt::white);
        p.drawText(punto, linea);
        y += medidas.height();
    }
    p.restore();
}

void Mosaico::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    m_por.buscar(primeros(m_pl));
}

void Mosaico::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p, QRectF(0, 0, m_lado, m_lado), m_pl, m_por, Portada::cargador(), font());
}
