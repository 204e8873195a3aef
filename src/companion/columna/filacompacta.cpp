#include "companion/columna/filacompacta.h"

#include "app/idioma.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "console/arrastrecompa.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vistas/menuvdj.h"
#include "tracks/agarradera.h"
#include "tracks/botonpre.h"
#include "tracks/etiqueta.h"
#include "tracks/marcabajada.h"
#include "tracks/origen.h"
#include "tracks/portada.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kMargen = 6;
constexpr qreal kRelleno = 2;
constexpr qreal kCubierta = 38;
constexpr qreal kEntre = 9;
constexpr qreal kEntreLineas = 2;
constexpr qreal kEntreEtiquetas = 4;
constexpr qreal kEspacioMinimo = 4;
constexpr qreal kBotonPre = 20;
constexpr qreal kLadoPre = 12.5;
constexpr qreal kAgarradera = 26;
constexpr qreal kEntreAgarraderas = 6;
constexpr qreal kRadio = 6;

QFont fTitulo(const QFont& b) { return letras::conPuntos(b, 12.5, QFont::DemiBold); }
QFont fArtista(const QFont& b) { return letras::conPuntos(b, 11); }
QFont fDatos(const QFont& b)
{
    QFont f = letras::conPuntos(b, 10);
    f.setStyleHint(QFont::Monospace);
    f.setFamilies({QStringLiteral("monospace")});
    return f;
}

QColor naranja() { return QColor(255, 149, 0); }

void simbolo(QPainter& p, const QRectF& cuadro, const char* nombre, qreal puntos, const QColor& color, qreal escala)
{
    const int lado = letras::pixeles(puntos);
    const QPixmap px = iconos::pixmap(nombre, lado, color, escala);
    const QRectF donde(cuadro.center().x() - lado / 2.0, cuadro.center().y() - lado / 2.0, lado, lado);
    p.drawPixmap(donde, px, QRectF(px.rect()));
}

qreal altoEtiquetas(const QFont& base)
{
    return std::max(Etiqueta::tamano(QStringLiteral("A"), base).height(), QFontMetricsF(fDatos(base)).height());
}

} // namespace

ModelosCompacta ModelosCompacta::delPrograma()
{
    return {ModelosFila::delPrograma(), HaciaVDJ::Modelos::delPrograma(), &ArrastreCompa::shared()};
}

struct FilaCompacta::Disposicion
{
    QRectF fondo;
    QRectF cubierta;
    QRectF texto;
    QRectF pre;
    std::optional<QRectF> cola;
    QRectF agarradera;
    std::optional<QRectF> agarraderaMP3;
};

FilaCompacta::FilaCompacta(const Tema& tema, const QList<Tema>& lista, const ModelosCompacta& m,
                           std::optional<ArchivoVDJ> archivo)
    : m_tema(tema)
    , m_lista(lista)
    , m_m(m)
    , m_archivo(archivo)
{
}

int FilaCompacta::alto(const QFont& base)
{
    const qreal texto = QFontMetricsF(fTitulo(base)).height() + kEntreLineas + QFontMetricsF(fArtista(base)).height()
                        + kEntreLineas + altoEtiquetas(base);
    const qreal leyenda = kAgarradera + 1 + QFontMetricsF(leyendasAgarradera::letra(base)).height();
    return static_cast<int>(std::ceil(std::max({kCubierta, texto, leyenda}) + 2 * kRelleno + 2));
}

FilaCompacta::Aspecto FilaCompacta::aspecto() const
{
    const ModelosFila& f = m_m.fila;
    Aspecto a;
    a.tocando = f.rep && f.rep->actual() == m_tema;
    a.elegida = f.sel && f.sel->tema() == m_tema;
    a.artista = FilaTema::textoArtista(m_tema);
    if (m_tema.origen == Origen::pool)
        a.tipo = m_tema.tipo();
    if (m_tema.bpm >= 1)
        a.bpm = QString::number(static_cast<qint64>(m_tema.bpm));
    if (m_tema.duracion > 0) {
        a.duracion = duracionTexto(m_tema.duracion);
        a.larga = m_tema.duracion > ColaVDJ::largo;
    }
    a.opacidad = f.red ? opacidadSinRed(m_tema, *f.red) : 1.0;
    return a;
}

BotonFila* FilaCompacta::botonCola() const
{
    return m_m.fila.de(&VecinosFila::masCola);
}

FilaTema FilaCompacta::comoFila() const
{
    return FilaTema(m_tema, m_lista, m_m.fila, m_archivo);
}

bool FilaCompacta::preActivo() const
{
    return m_m.fila.pre && m_m.fila.pre->tema() == m_tema;
}

FilaCompacta::Disposicion FilaCompacta::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    const QRectF r(rect);
    d.fondo = r.adjusted(2, 1, -2, -1);
    const qreal cy = r.center().y();
    const auto caja = [cy](qreal derecha, qreal ancho, qreal alto) {
        return QRectF(derecha - ancho, cy - alto / 2, ancho, alto);
    };
    d.cubierta = QRectF(r.left() + kMargen, cy - kCubierta / 2, kCubierta, kCubierta);
    qreal x = r.right() - kMargen;
    if (Agarradera::doble(m_tema)) {
        // The pair stands a little higher, over its captions.
        const qreal arriba = -(1 + QFontMetricsF(leyendasAgarradera::letra(base)).height()) / 2;
        d.agarraderaMP3 = caja(x, kAgarradera, kAgarradera).translated(0, arriba);
        x -= kAgarradera + kEntreAgarraderas;
        d.agarradera = caja(x, kAgarradera, kAgarradera).translated(0, arriba);
    } else {
        d.agarradera = caja(x, kAgarradera, kAgarradera);
    }
    x = d.agarradera.left() - kEntre;
    // The queue button takes room only while the bridge lends it.
    if (BotonFila* b = botonCola()) {
        if (const auto t = b->tamano(m_tema)) {
            d.cola = caja(x, t->width(), t->height());
            x = d.cola->left() - kEntre;
        }
    }
    d.pre = caja(x, kBotonPre, kBotonPre);
    const qreal izquierda = d.cubierta.right() + kEntre;
    d.texto = QRectF(izquierda, r.top() + kRelleno, std::max<qreal>(0, d.pre.left() - kEspacioMinimo - izquierda),
                     r.height() - 2 * kRelleno);
    return d;
}

void FilaCompacta::pintar(QPainter& p, const QRect& rect, const Pintura& como) const
{
    const Disposicion d = disponer(rect, como.base);
    const Aspecto a = aspecto();
    const QColor sec = como.paleta.color(QPalette::PlaceholderText);
    const QColor pri = como.paleta.color(QPalette::WindowText);
    const QColor pool = colores::pool();

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(a.opacidad);
    if (a.elegida) {
        QColor c = pool;
        c.setAlphaF(0.14f);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(d.fondo, kRadio, kRadio);
    }
    Portada::pintar(p, d.cubierta, m_tema, Portada::cargador());

    const QFont ft = fTitulo(como.base);
    const QFont fa = fArtista(como.base);
    const QFont fd = fDatos(como.base);
    const QFontMetricsF mt(ft), ma(fa), md(fd);
    const qreal hEtiquetas = altoEtiquetas(como.base);
    const qreal hColumna = mt.height() + kEntreLineas + ma.height() + kEntreLineas + hEtiquetas;
    const qreal x0 = d.texto.left();
    const qreal ancho = d.texto.width();
    qreal y = d.texto.center().y() - hColumna / 2;
    p.save();
    p.setClipRect(d.texto.adjusted(0, -2, 0, 2));

    // Title and its on-disk mark; outside text, drawn as it is and cut to one line.
    const EstadoBajada marca = m_m.fila.dl ? estadoBajada(m_tema, *m_m.fila.dl) : EstadoBajada{};
    const qreal anchoMarca =
        marca.tipo == EstadoBajada::Tipo::nada ? 0 : MarcaBajada::tamano(marca, como.base).width() + kEntreEtiquetas;
    const QString titulo = mt.elidedText(m_tema.titulo, Qt::ElideRight, std::max<qreal>(0, ancho - anchoMarca));
    p.setFont(ft);
    p.setPen(a.tocando ? pool : pri);
    p.drawText(QRectF(x0, y, ancho, mt.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, titulo);
    if (marca.tipo != EstadoBajada::Tipo::nada)
        MarcaBajada::pintar(p, QPointF(x0 + mt.horizontalAdvance(titulo) + kEntreEtiquetas, y + mt.height() / 2), marca,
                            como.base, como.escala);
    y += mt.height() + kEntreLineas;

    p.setFont(fa);
    p.setPen(sec);
    p.drawText(QRectF(x0, y, ancho, ma.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               ma.elidedText(a.artista, Qt::ElideRight, ancho));
    y += ma.height() + kEntreLineas;

    // Origin, type, tempo, length.
    const qreal cy = y + hEtiquetas / 2;
    qreal x = x0;
    const qreal hOrigen = EtiquetaOrigen::tamano(m_tema, como.base).height();
    x += EtiquetaOrigen::pintar(p, QPointF(x, cy - hOrigen / 2), m_tema, sec, como.base).width() + kEntreEtiquetas;
    if (a.tipo) {
        const qreal h = Etiqueta::tamano(*a.tipo, como.base).height();
        x += Etiqueta::pintar(p, QPointF(x, cy - h / 2), *a.tipo, QColor(Qt::transparent), false, sec, como.base).width()
             + kEntreEtiquetas;
    }
    p.setFont(fd);
    for (const auto& [texto, color] : {std::pair{a.bpm, sec}, std::pair{a.duracion, a.larga ? naranja() : sec}}) {
        if (texto.isEmpty())
            continue;
        p.setPen(color);
        const qreal w = md.horizontalAdvance(texto);
        p.drawText(QRectF(x, cy - md.height() / 2, w + 1, md.height()), Qt::AlignLeft | Qt::AlignVCenter, texto);
        x += w + kEntreEtiquetas;
    }
    p.restore();

    // Pre-listening: headphones, filled while this track is heard, a spinner while it loads.
    const bool activo = preActivo();
    const QColor colorPre = activo ? pool : (como.encima == Zona::pre ? pri : sec);
    if (activo && m_m.fila.pre->cargando())
        Girando::pintar(p, QRectF(d.pre.center() - QPointF(6, 6), QSizeF(12, 12)), static_cast<int>(como.giro * 12) % 12,
                        colorPre);
    else
        simbolo(p, d.pre, activo ? "headphones.circle.fill" : "headphones", activo ? kLadoPre + 3 : kLadoPre, colorPre,
                como.escala);
    if (d.cola)
        botonCola()->pintar(p, *d.cola, m_tema, como.paleta);
    if (m_m.fila.dl) {
        const bool enDisco = m_m.fila.dl->ruta(m_tema).has_value() || (m_tema.origen == Origen::vdj && m_archivo && m_archivo->existe);
        AgarraderaSimple::pintar(p, d.agarradera, estadoAgarradera(m_tema, *m_m.fila.dl, false, enDisco), false, como.escala,
                                 como.giro);
        if (d.agarraderaMP3) {
            AgarraderaSimple::pintar(p, *d.agarraderaMP3, estadoAgarradera(m_tema, *m_m.fila.dl, true), true, como.escala,
                                     como.giro);
            leyendasAgarradera::pintar(p, d.agarradera, *d.agarraderaMP3, como.base, sec);
        }
    }
    p.restore();
}

FilaCompacta::Zona FilaCompacta::zona(const QRect& rect, const QPoint& punto, const QFont& base) const
{
    if (!rect.contains(punto))
        return Zona::nada;
    const Disposicion d = disponer(rect, base);
    const QPointF q(punto);
    if (d.agarradera.contains(q))
        return Zona::agarradera;
    if (d.agarraderaMP3 && d.agarraderaMP3->contains(q))
        return Zona::agarraderaMP3;
    if (d.cola && d.cola->contains(q))
        return Zona::cola;
    if (d.pre.contains(q))
        return Zona::pre;
    // The gaps between the parts are the row's too.
    return Zona::fila;
}

QRectF FilaCompacta::rectDe(Zona zona, const QRect& rect, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    switch (zona) {
    case Zona::pre:
        return d.pre;
    case Zona::cola:
        return d.cola.value_or(QRectF());
    case Zona::agarradera:
        return d.agarradera;
    case Zona::agarraderaMP3:
        return d.agarraderaMP3.value_or(QRectF());
    case Zona::fila:
        return QRectF(rect);
    case Zona::nada:
        break;
    }
    return {};
}

QString FilaCompacta::ayuda(Zona zona) const
{
    switch (zona) {
    case Zona::pre:
        return preActivo() ? L("Parar la pre-escucha") : L("🎧 Pre-escuchar");
    case Zona::cola:
        return botonCola() ? botonCola()->ayuda(m_tema) : QString();
    case Zona::agarradera:
        return comoFila().ayuda(FilaTema::Zona::agarradera);
    case Zona::agarraderaMP3:
        return comoFila().ayuda(FilaTema::Zona::agarraderaMP3);
    default:
        return {};
    }
}

void FilaCompacta::seleccionar() const
{
    if (m_m.fila.sel)
        m_m.fila.sel->setTema(m_tema);
}

void FilaCompacta::tocar() const
{
    HaciaVDJ::tocar(m_tema, m_lista, m_m.hacia);
}

void FilaCompacta::preEscuchar() const
{
    if (m_m.fila.pre)
        m_m.fila.pre->escuchar(m_tema);
}

void FilaCompacta::alCola(QWidget* vista, const QRect& donde) const
{
    if (BotonFila* b = botonCola())
        b->pulsar(m_tema, vista, donde);
}

void FilaCompacta::bajarDesdeAgarradera(bool mp3) const
{
    comoFila().bajarDesdeAgarradera(mp3);
}

std::optional<QString> FilaCompacta::archivoAgarradera(bool mp3) const
{
    return comoFila().archivoAgarradera(mp3);
}

void FilaCompacta::llenarMenu(QMenu& menu) const
{
    MenuVDJ(m_tema, m_m.hacia).poner(menu);
}
