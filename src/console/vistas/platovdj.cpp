/*
 * Paints a deck as a record with the track's cover as its label, and lays a download panel, an
 * invitation or a drop ring over it. New deck data, an arriving cover or a change in the queue
 * leads to seguirEtiqueta() or seguirInvitacion(), which start or stop animations. Each animation
 * writes one member and asks for a repaint, and paintEvent() blends the picture from those
 * members. Disc and label are kept as pixmaps and redrawn only when their size or key changes, so
 * an animated frame just places them.
 */
#include "console/vistas/platovdj.h"

#include "app/idioma.h"
#include "console/caratulas.h"
#include "console/estilovdj.h"
#include "console/fundido.h"
#include "console/vistas/adelantar.h"
#include "console/vistas/anillocapas.h"
#include "console/vistas/soltarendeck.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

PlatoVDJ::PlatoVDJ(int deck, const Modelos& m, qreal lado, QWidget* parent)
    : QWidget(parent)
    , m_deck(deck)
    , m_m(m)
    , m_lado(lado)
    , m_color(EstiloVDJ::color(deck))
    , m_anillo(new AnilloCapas(m.vivo, m.latido, this))
    , m_adelantar(new Adelantar(m_anillo, Adelantar::Forma::anillo, m.vivo, m.puente))
    , m_destino(new SoltarEnDeck(this, deck, m.puente, m.cola, m.arrastre, m.avisos))
{
    m_d.deck = deck;
    m_anillo->setDeck(deck);
    m_anillo->setColor(m_color);
    m_adelantar->setDeck(deck);
    setFixedSize(sizeHint());
    setToolTip(L("Suelta aquí un tema para cargarlo en el Deck %@", DeckVDJ::letra(deck)));
    // valor refers to a member of the widget, so the stored lambda may keep the reference after
    // this constructor ends and writes straight into what paintEvent() reads.
    const auto seguir = [this](QVariantAnimation& a, double& valor) {
        connect(&a, &QVariantAnimation::valueChanged, this, [this, &valor](const QVariant& v) {
            valor = v.toDouble();
            update();
        });
    };
    seguir(m_animFundido, m_fundido);
    seguir(m_animResalte, m_resalte);
    seguir(m_animInvitacion, m_invitacion);
    seguir(m_animGiro, m_giro);
    // Frees the old label once the fade is over, which also closes the cross-fade branch in
    // paintEvent().
    connect(&m_animFundido, &QVariantAnimation::finished, this, [this] { m_etiquetaVieja = QPixmap(); });
    m_animGiro.setStartValue(0.0);
    m_animGiro.setEndValue(360.0);
    m_animGiro.setDuration(1000);
    // −1 loops without end; seguirInvitacion() starts the turn with a download and stops it
    // afterwards.
    m_animGiro.setLoopCount(-1);
    // The starting states are set directly, so the widget opens without a fade and the first
    // report is compared with a real identity.
    m_identidad = identidad();
    m_invitacion = invitando() ? 1 : 0;
    connect(m_destino, &SoltarEnDeck::encimaChanged, this, [this](bool encima) {
        animar(m_animResalte, m_resalte, encima ? 1 : 0, 120, QEasingCurve::OutQuad);
    });
    connect(&m.cola, &ColaVDJ::bajandoParaChanged, this, [this] {
        seguirInvitacion();
        update();
    });
    connect(&m.caratulas, &Caratulas::imgsChanged, this, [this](const QString& ruta) {
        // Covers of other tracks are ignored. When this track's cover has arrived, identidad()
        // loses its trailing dot, and that difference starts the label's fade.
        if (ruta != m_d.ruta)
            return;
        seguirEtiqueta();
        update();
    });
}

void PlatoVDJ::animar(QVariantAnimation& a, double& valor, double hasta, int ms, QEasingCurve::Type curva)
{
    // A running animation repaints through valueChanged; when animarHacia() returns false, the
    // frame is asked for here.
    if (!animarHacia(isVisible(), a, valor, hasta, ms, curva))
        update();
}

void PlatoVDJ::seguirEtiqueta()
{
    const QString nueva = identidad();
    if (nueva == m_identidad)
        return;
    m_identidad = nueva;
    // The label last drawn fades out under the new one.
    if (m_etiquetaVieja.isNull() || m_animFundido.state() != QAbstractAnimation::Running)
        m_etiquetaVieja = m_etiqueta;
    // etiqueta() redraws only at the next paint, so m_etiqueta still held the previous picture
    // when it was copied above. If another change comes during a fade, the old label already on
    // its way out is kept.
    m_fundido = 0;
    animar(m_animFundido, m_fundido, 1, 300, QEasingCurve::InOutQuad);
    // If animar() has already left the value at 1, there is no fade to wait for and the old label
    // goes at once.
    if (m_fundido >= 1)
        m_etiquetaVieja = QPixmap();
}

void PlatoVDJ::seguirInvitacion()
{
    animar(m_animInvitacion, m_invitacion, invitando() ? 1 : 0, 200, QEasingCurve::InOutQuad);
    const bool bajando = m_m.cola.bajandoPara().contains(m_deck);
    if (bajando && m_animGiro.state() != QAbstractAnimation::Running)
        m_animGiro.start();
    else if (!bajando)
        m_animGiro.stop();
}

void PlatoVDJ::setDeck(const DeckVDJ& d)
{
    const int numero = m_deck;
    m_d = d;
    // The platter keeps the number it was built with, whatever number d carries, since the queue
    // lookups go by m_deck. m_d has to be replaced before the two calls below, because both read
    // it.
    m_d.deck = numero;
    m_anillo->setLargo(d.largo);
    m_adelantar->setLargo(d.largo);
    seguirEtiqueta();
    seguirInvitacion();
    update();
}

void PlatoVDJ::setLado(qreal lado)
{
    if (lado == m_lado)
        return;
    m_lado = lado;
    setFixedSize(sizeHint());
    update();
}

QSize PlatoVDJ::sizeHint() const
{
    // Rounds up so that a fractional side still fits: 150.5 gives 151.
    const int l = static_cast<int>(std::ceil(m_lado));
    return {l, l};
}

void PlatoVDJ::resizeEvent(QResizeEvent*)
{
    m_anillo->setGeometry(rect());
}

QString PlatoVDJ::identidad() const
{
    // The dot marks a track without a cover. When the cover comes, "a.mp3·" turns into "a.mp3", so
    // the same path counts as a new label.
    const bool hay = !m_d.ruta.isEmpty() && !m_m.caratulas.de(m_d.ruta).isNull();
    return hay ? m_d.ruta : m_d.ruta + QStringLiteral("·");
}

qreal PlatoVDJ::opacidadEtiqueta() const
{
    return m_d.vacio() ? 0.25 : 0.9;
}

QString PlatoVDJ::bajando() const
{
    return m_m.cola.bajandoPara().value(m_deck);
}

bool PlatoVDJ::invitando() const
{
    // An empty deck with a download on its way isn't invited; the download panel takes that place.
    return m_d.vacio() && !m_m.cola.bajandoPara().contains(m_deck);
}

const QPixmap& PlatoVDJ::vinilo()
{
    const qreal escala = devicePixelRatioF();
    const QSize tam = (QSizeF(size()) * escala).toSize();
    // Compared in device pixels: a 150-point platter at scale 2 needs 300 pixels, so a change of
    // screen scale redraws the disc as well as a resize.
    if (!m_vinilo.isNull() && m_vinilo.size() == tam)
        return m_vinilo;
    // Drawn once per size: a frame only lays it down.
    ++m_vecesVinilo;
    m_vinilo = QPixmap(tam);
    m_vinilo.setDevicePixelRatio(escala);
    m_vinilo.fill(Qt::transparent);
    QPainter p(&m_vinilo);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centro(width() / 2.0, height() / 2.0);
    const qreal r = std::min(width(), height()) / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.06F, 0.06F, 0.06F));
    p.drawEllipse(centro, r, r);
    QColor surco(Qt::white);
    surco.setAlphaF(0.035F);
    p.setPen(QPen(surco, 0.6));
    p.setBrush(Qt::NoBrush);
    // For a radius of 75 the grooves run from 22.5 to 66.5, 21 rings in all.
    for (qreal rr = 0.3 * r; rr < 0.9 * r; rr += 2.2)
        p.drawEllipse(centro, rr, rr);
    // The gradient starts at the top and runs anticlockwise, so its peaks at 0.2 and 0.8 fall at
    // 162° and 18°, one on each side. Both ends are transparent, which leaves no seam at the top.
    QConicalGradient brillo(centro, 90);
    const auto blanco = [](float a) { return QColor::fromRgbF(1, 1, 1, a); };
    brillo.setColorAt(0, blanco(0));
    brillo.setColorAt(0.2, blanco(0.07F));
    brillo.setColorAt(0.4, blanco(0));
    brillo.setColorAt(0.6, blanco(0));
    brillo.setColorAt(0.8, blanco(0.05F));
    brillo.setColorAt(1, blanco(0));
    p.setPen(Qt::NoPen);
    p.setBrush(brillo);
    p.drawEllipse(centro, r, r);
    p.setPen(QPen(blanco(0.08F), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centro, r - 0.5, r - 0.5);
    return m_vinilo;
}

const QPixmap& PlatoVDJ::etiqueta()
{
    const qreal escala = devicePixelRatioF();
    const qreal l = ladoEtiqueta();
    const QString clave = QStringLiteral("%1|%2|%3|%4").arg(identidad()).arg(opacidadEtiqueta()).arg(escala).arg(l);
    if (clave == m_claveEtiqueta && !m_etiqueta.isNull())
        return m_etiqueta;
    m_claveEtiqueta = clave;
    const int lado = static_cast<int>(std::ceil(l * escala));
    m_etiqueta = QPixmap(lado, lado);
    m_etiqueta.setDevicePixelRatio(escala);
    m_etiqueta.fill(Qt::transparent);
    QPainter p(&m_etiqueta);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    pintarEtiqueta(p, QRectF(0, 0, l, l));
    return m_etiqueta;
}

void PlatoVDJ::pintarEtiqueta(QPainter& p, const QRectF& caja) const
{
    const QImage portada = m_d.ruta.isEmpty() ? QImage() : m_m.caratulas.de(m_d.ruta);
    const QPixmap imagen = portada.isNull() ? portadaVireluna() : QPixmap::fromImage(portada);
    p.save();
    QPainterPath circulo;
    circulo.addEllipse(caja);
    p.setClipPath(circulo);
    // Scaled to fill: the shorter side covers the label.
    if (!imagen.isNull()) {
        const QSizeF origen = imagen.deviceIndependentSize();
        // A 600 × 300 image in a label of 60 gives k = max(0.1, 0.2) = 0.2 and is drawn at 120 ×
        // 60; the circular clip cuts what sticks out.
        const qreal k = std::max(caja.width() / origen.width(), caja.height() / origen.height());
        const QSizeF tam = origen * k;
        p.setOpacity(portada.isNull() ? opacidadEtiqueta() : 0.9);
        // The target is in logical points but the source rectangle is in the pixmap's own pixels,
        // hence size() here and deviceIndependentSize() above.
        p.drawPixmap(QRectF(caja.center() - QPointF(tam.width() / 2, tam.height() / 2), tam), imagen,
                     QRectF(QPointF(0, 0), QSizeF(imagen.size())));
        p.setOpacity(1);
    }
    p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.5F), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the whole rim falls inside the clip.
    p.drawEllipse(caja.adjusted(1, 1, -1, -1));
    p.restore();
}

void PlatoVDJ::pintarInvitacion(QPainter& p)
{
    const QStringList lineas{L("Arrastra una"), L("canción aquí")};
    const QFont letra = letras::conPuntos(font(), 11, QFont::Bold);
    const QFontMetricsF m(letra);
    qreal ancho = 0;
    for (const QString& l : lineas)
        ancho = std::max(ancho, m.horizontalAdvance(l));
    const QSizeF tam(ancho + 14, m.height() * lineas.size() + 8);
    const QRectF caja(QPointF(width() / 2.0 - tam.width() / 2, height() / 2.0 - tam.height() / 2), tam);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, 0.55F));
    p.drawRoundedRect(caja, 7, 7);
    p.setPen(QColor::fromRgbF(1, 1, 1, 0.85F));
    p.setFont(letra);
    p.drawText(caja, Qt::AlignCenter, lineas.join(u'\n'));
}

void PlatoVDJ::pintarBajada(QPainter& p, const QString& titulo)
{
    const QFont fuerte = letras::conPuntos(font(), 11, QFont::Bold);
    const QFont chica = letras::conPuntos(font(), 9.5);
    const QFontMetricsF mf(fuerte);
    const QFontMetricsF mc(chica);
    const qreal interior = 110 - 12;
    const QString rotulo = L("Bajando…");
    // The title comes from the track: one line, cut to the panel.
    const QString corto = mc.elidedText(titulo, Qt::ElideRight, interior);
    // The text width stays between 16 and 98, and the 6 points added on each side keep the panel
    // within 110.
    const qreal ancho = std::min(interior, std::max({mf.horizontalAdvance(rotulo), mc.horizontalAdvance(corto), 16.0}));
    const qreal rueda = 14;
    // This sum mirrors the steps of y below; a change to one needs the same change in the other.
    const qreal alto = rueda + 2 + mf.height() + 2 + mc.height();
    const QRectF caja(width() / 2.0 - ancho / 2 - 6, height() / 2.0 - alto / 2 - 6, ancho + 12, alto + 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, 0.75F));
    p.drawRoundedRect(caja, 8, 8);
    qreal y = caja.top() + 6;
    const QRectF arco(caja.center().x() - rueda / 2, y + 1, rueda - 2, rueda - 2);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.25F), 2));
    p.drawEllipse(arco);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // drawArc() takes sixteenths of a degree, anticlockwise. Subtracting m_giro makes the arc turn
    // clockwise: at 90 it starts at three o'clock and covers the next 100° clockwise.
    p.drawArc(arco, static_cast<int>((90 - m_giro) * 16), -100 * 16);
    y += rueda + 2;
    p.setFont(fuerte);
    p.drawText(QRectF(caja.left(), y, caja.width(), mf.height()), Qt::AlignCenter, rotulo);
    y += mf.height() + 2;
    p.setFont(chica);
    p.setPen(QColor::fromRgbF(1, 1, 1, 0.8F));
    p.drawText(QRectF(caja.left(), y, caja.width(), mc.height()), Qt::AlignCenter | Qt::TextSingleLine, corto);
}

void PlatoVDJ::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centro(width() / 2.0, height() / 2.0);
    // A track dragged over the platter lifts it a little.
    const qreal k = 1 + 0.04 * m_resalte;
    // Moving the origin to the centre and back makes the scale grow evenly; without it the platter
    // would grow from its top left corner.
    p.translate(centro);
    p.scale(k, k);
    p.translate(-centro);
    p.drawPixmap(0, 0, vinilo());
    const qreal l = ladoEtiqueta();
    const QRectF caja(centro.x() - l / 2, centro.y() - l / 2, l, l);
    const QPixmap& nueva = etiqueta();
    // At a quarter of the fade the old label is drawn at 0.75 and the new one over it at 0.25.
    if (m_fundido < 1 && !m_etiquetaVieja.isNull()) {
        p.setOpacity(1 - m_fundido);
        p.drawPixmap(caja.topLeft(), m_etiquetaVieja);
        p.setOpacity(m_fundido);
    }
    p.drawPixmap(caja.topLeft(), nueva);
    p.setOpacity(1);
    // The centre hole.
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.3F), 0.5));
    p.setBrush(Qt::black);
    p.drawEllipse(centro, 3.25, 3.25);
    if (m_m.cola.bajandoPara().contains(m_deck)) {
        pintarBajada(p, bajando());
    } else if (m_invitacion > 0) {
        // Only the invitation fades; a download replaces it at once through the branch above.
        p.setOpacity(m_invitacion);
        pintarInvitacion(p);
        p.setOpacity(1);
    }
    if (m_resalte > 0) {
        // The ring that says the drop lands here, with its glow.
        const QRectF borde = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setBrush(Qt::NoBrush);
        // Widest and faintest first: pens of 13, 10 and 7 points with alphas of 0.12, 0.24 and
        // 0.36, scaled by m_resalte, so the glow thickens towards the solid ring.
        for (int i = 3; i >= 1; --i) {
            QColor halo = m_color;
            halo.setAlphaF(static_cast<float>(0.12 * (4 - i) * m_resalte));
            p.setPen(QPen(halo, 4 + 3 * i));
            p.drawEllipse(borde);
        }
        QColor anillo = m_color;
        anillo.setAlphaF(static_cast<float>(m_resalte));
        p.setPen(QPen(anillo, 4));
        p.drawEllipse(borde);
    }
}
