#include "console/vistas/ondacapas.h"

#include "console/pintoronda.h"
#include "console/vistas/sombra.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void OndaCapas::setDeck(int deck)
{
    if (deck == m_deck)
        return;
    m_deck = deck;
    m_ultimaPos = -1;
    refrescar();
}

void OndaCapas::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    QColor brillo = color;
    brillo.setAlphaF(0.2f);
    m_brillo = brillo;
    update();
}

void OndaCapas::setDatos(const OndaBandas& datos)
{
    // The whole waveform is compared, not its length and first value: another track of the same
    // length that starts in silence must not keep this one's tiles. Lists shared with the cache
    // compare at once.
    if (datos == m_datos)
        return;
    m_datos = datos;
    limpiarMosaicos();
    refrescar();
}

void OndaCapas::limpiarMosaicos()
{
    if (!m_mosaicos.isEmpty())
        update();
    m_mosaicos.clear();
    m_ultimaPos = -1;
}

void OndaCapas::colocar()
{
    const double pps = width() / ventana;
    const double alto = height();
    // A few points of width keep the tiles: only a real change of scale repaints them.
    if (std::abs(pps - m_pps) > 0.5 || std::abs(alto - m_alto) > 0.5) {
        m_pps = pps;
        m_alto = alto;
        limpiarMosaicos();
    }
    update();
}

void OndaCapas::actualizar()
{
    if (m_pps <= 0 || m_alto <= 0)
        return;
    const qreal escala = this->escala();
    if (!m_mosaicos.isEmpty() && escala != m_escalaMosaicos)
        limpiarMosaicos();
    const double pos = vivo().posicion(m_deck);
    const double ancho = width();
    if (pos == m_ultimaPos && ancho == m_ultimoAncho && (m_datos.vacia() || !m_mosaicos.isEmpty()))
        return;
    m_ultimaPos = pos;
    m_ultimoAncho = ancho;
    const double medio = ancho * 0.5;
    const double origen = medio - m_pps * pos;
    if (origen != m_origen) {
        m_origen = origen;
        update();
    }
    if (m_datos.vacia()) {
        limpiarMosaicos();
        return;
    }

    const double izquierda = (pos - ventana * 0.5) * m_pps;
    const int primero = std::max(0, static_cast<int>(std::floor(izquierda / anchoMosaico)));
    const int ultimoVisible = static_cast<int>(std::floor((izquierda + ancho) / anchoMosaico));
    // The tile that holds the end of the analysed audio: none is made past it.
    const int ultimoDatos =
        static_cast<int>(std::floor(static_cast<double>(m_datos.count()) / Ondas::porSegundo * m_pps / anchoMosaico));
    const int ultimo = std::min(ultimoVisible, ultimoDatos);
    for (int i = primero; i <= ultimo; ++i) {
        if (!m_mosaicos.contains(i)) {
            m_mosaicos.insert(i, pintarMosaico(i, escala));
            ++m_mosaicosPintados;
            update();
        }
    }
    m_escalaMosaicos = escala;
    // One tile stays on each side of the view, for small moves back and forth.
    for (auto it = m_mosaicos.begin(); it != m_mosaicos.end();) {
        if (it.key() < primero - 1 || it.key() > ultimoVisible + 1)
            it = m_mosaicos.erase(it);
        else
            ++it;
    }
}

QImage OndaCapas::pintarMosaico(int i, qreal escala) const
{
    const int ancho = static_cast<int>(anchoMosaico * escala);
    const int alto = static_cast<int>(m_alto * escala);
    QImage imagen(ancho, alto, QImage::Format_ARGB32_Premultiplied);
    // A tile that cannot be made stays empty until the tiles are dropped.
    if (imagen.isNull())
        return imagen;
    imagen.setDevicePixelRatio(escala);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    const double t0 = i * anchoMosaico / m_pps;
    const double t1 = (i + 1) * anchoMosaico / m_pps;
    // A faint mark at every whole second.
    const QColor marca = QColor::fromRgbF(1, 1, 1, 0.05f);
    for (double k = std::ceil(t0); k < t1; k += 1)
        p.fillRect(QRectF((k - t0) * m_pps, 0, 0.5, m_alto), marca);
    PintorOnda::pintar(p, QRectF(0, 0, anchoMosaico, m_alto), m_datos, t0, t1, std::nullopt, 3);
    return imagen;
}

void OndaCapas::pintar(QPainter& p)
{
    const QRectF r = rect();
    const double medio = r.width() * 0.5;
    p.fillRect(r, QColor::fromRgbF(0, 0, 0, 0.92f));
    // On whole device pixels: a tile drawn between pixels would be resampled every frame.
    const qreal dpr = std::max<qreal>(p.device()->devicePixelRatioF(), 1);
    for (auto it = m_mosaicos.cbegin(); it != m_mosaicos.cend(); ++it) {
        const double x = m_origen + it.key() * static_cast<double>(anchoMosaico);
        if (x < r.right() && x + anchoMosaico > r.left() && !it->isNull())
            p.drawImage(QPointF(std::round(x * dpr) / dpr, 0), *it);
    }
    p.fillRect(QRectF(0, 0, medio, r.height()), QColor::fromRgbF(0, 0, 0, 0.5f));
    if (m_brillo)
        p.fillRect(QRectF(medio - 3, 0, 6, r.height()), *m_brillo);
    const QRectF aguja(medio - 0.75, 0, 1.5, r.height());
    // Until the host gives a colour the needle's shadow is the plain black of a layer's shadow.
    pintarSombra(p, aguja, m_brillo ? m_color : QColor(Qt::black), 3);
    p.fillRect(aguja, Qt::white);
}
