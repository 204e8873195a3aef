#include "companion/navegador/vistas/delegadocentro.h"

#include "app/idioma.h"
#include "companion/navegador/filacentro.h"
#include "companion/navegador/modelocentro.h"
#include "companion/navegador/vistas/etiquetascentro.h"
#include "tracks/origen.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QPainter>

namespace {

constexpr int kMargen = 10;
constexpr int kHueco = 8;

// Cuts `ancho` off the leading edge of `resto`, with the gap after it.
QRect tomar(QRect& resto, int ancho)
{
    const QRect r(resto.left(), resto.top(), ancho, resto.height());
    resto.setLeft(resto.left() + ancho + kHueco);
    return r;
}

} // namespace

QColor DelegadoCentro::secundario(const QPalette& paleta)
{
    QColor c = paleta.color(QPalette::Text);
    c.setAlphaF(0.55f);
    return c;
}

DelegadoCentro::Columnas DelegadoCentro::columnas(const QRect& fila, bool version)
{
    Columnas c;
    QRect resto = fila.adjusted(kMargen, 0, -kMargen, 0);
    if (version)
        resto.setLeft(resto.left() + kSangriaVersion);
    c.play = tomar(resto, 24);
    c.pre = tomar(resto, 22);
    if (!version)
        c.gusta = tomar(resto, 22);
    // From the trailing edge: the fixed columns, then the title takes what is left.
    int derecha = resto.right() + 1;
    const auto desdeElFinal = [&](int ancho) {
        const QRect r(derecha - ancho, resto.top(), ancho, resto.height());
        derecha -= ancho + kHueco;
        return r;
    };
    c.acciones = desdeElFinal(80);
    c.origen = desdeElFinal(84);
    c.tiempo = desdeElFinal(ColTiempo::ancho);
    c.key = desdeElFinal(38);
    c.bpm = desdeElFinal(44);
    c.artista = desdeElFinal(190);
    c.titulo = QRect(resto.left(), resto.top(), std::max(0, derecha - resto.left()), resto.height());
    return c;
}

QSize DelegadoCentro::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    return {opcion.rect.width() > 0 ? opcion.rect.width() : 800, index.parent().isValid() ? kAltoVersion : kAltoCancion};
}

void DelegadoCentro::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const auto* modelo = qobject_cast<const ModeloCentro*>(index.model());
    const FilaDato* f = modelo ? modelo->fila(index) : nullptr;
    if (!f)
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QPalette& paleta = opcion.palette;
    const QColor gris = secundario(paleta);
    const qreal escala = p->device()->devicePixelRatioF();
    const QFont base = opcion.font;
    const std::optional<Tema> versionDe = modelo->version(index);
    const bool esVersion = index.parent().isValid();
    // A version row shows its own track; a song row its main track.
    const std::optional<Tema> t = esVersion ? versionDe : f->tema;
    const QRect r = opcion.rect;

    if (opcion.state & QStyle::State_MouseOver)
        p->fillRect(r, QColor(255, 255, 255, 15));
    else if (index.data(ModeloCentro::RolPar).toBool())
        p->fillRect(r, QColor(255, 255, 255, 6));

    const Columnas c = columnas(r, esVersion);
    const QPixmap play = iconos::pixmap("play.fill", esVersion ? 11 : 12, t ? colores::pool() : gris, escala);
    p->drawPixmap(QRectF(c.play.center().x() - 6, c.play.center().y() - 6, 12, 12), play, QRectF(play.rect()));

    QRect titulo = c.titulo;
    if (esVersion && t) {
        // The version's upper-case label on its capsule: the pool colour for any clean edit.
        const QString etiqueta = (t->version.isEmpty() ? L("Original") : t->version).toUpper();
        QFont f9 = letras::conPuntos(base, 9.5, QFont::Black);
        f9.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        p->setFont(f9);
        const int ancho = p->fontMetrics().horizontalAdvance(etiqueta) + 10;
        const QRectF capsula(titulo.left(), titulo.center().y() - 8, ancho, 16);
        p->setPen(Qt::NoPen);
        p->setBrush(t->version.toLower().contains(QLatin1String("clean")) ? colores::pool() : QColor(255, 255, 255, 140));
        p->drawRoundedRect(capsula, 8, 8);
        p->setPen(QColor(0, 0, 0, 204));
        p->drawText(capsula, Qt::AlignCenter, etiqueta);
        titulo.setLeft(int(capsula.right()) + 6);
    } else {
        if (FilaCentro::conVersiones(*f)) {
            // Turned to point down while the versions are open.
            const QPixmap chevron = iconos::pixmap("chevron.right", 10, gris, escala);
            p->save();
            p->translate(titulo.left() + 7, titulo.center().y());
            if (opcion.state & QStyle::State_Open)
                p->rotate(90);
            p->drawPixmap(QRectF(-5, -5, 10, 10), chevron, QRectF(chevron.rect()));
            p->restore();
            titulo.setLeft(titulo.left() + 14 + 5);
        }
        p->setFont(letras::conPuntos(base, 14, QFont::Medium));
        p->setPen(paleta.color(QPalette::Text));
        QString resto;
        if (t && !t->version.isEmpty())
            resto = t->version;
        const QFontMetrics m = p->fontMetrics();
        const int anchoTitulo = std::min(titulo.width(), m.horizontalAdvance(f->titulo) + 1);
        p->drawText(QRect(titulo.left(), r.top(), anchoTitulo, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    m.elidedText(f->titulo, Qt::ElideRight, anchoTitulo));
        titulo.setLeft(titulo.left() + anchoTitulo + 5);
        if (!resto.isEmpty()) {
            p->setFont(letras::conPuntos(base, 12));
            p->setPen(gris);
            const int ancho = std::min(titulo.width(), p->fontMetrics().horizontalAdvance(resto) + 1);
            p->drawText(QRect(titulo.left(), r.top(), ancho, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(resto, Qt::ElideRight, ancho));
            titulo.setLeft(titulo.left() + ancho + 5);
        }
        if (FilaCentro::conVersiones(*f) && titulo.width() > 0) {
            p->setFont(letras::conPuntos(base, 10.5, QFont::DemiBold));
            QColor pool = colores::pool();
            pool.setAlphaF(0.9f);
            p->setPen(pool);
            p->drawText(titulo, Qt::AlignLeft | Qt::AlignVCenter,
                        L("%@ versiones", QString::number(FilaCentro::ordenar(f->tema, f->versiones).size())));
        }
    }

    if (!esVersion) {
        p->setFont(letras::conPuntos(base, 13));
        p->setPen(gris);
        p->drawText(c.artista, Qt::AlignLeft | Qt::AlignVCenter, p->fontMetrics().elidedText(f->artista, Qt::ElideRight, c.artista.width()));
    }
    if (t) {
        p->setFont(letras::conPuntos(base, 12.5));
        p->setPen(gris);
        if (t->bpm >= 1)
            p->drawText(c.bpm, Qt::AlignRight | Qt::AlignVCenter, QString::number(t->bpm));
        p->drawText(c.key, Qt::AlignLeft | Qt::AlignVCenter, t->tono.value_or(QString()));
        ColTiempo{t->duracion, 12.5}.pintar(*p, c.tiempo, base, gris);
        const auto [nombre, color] = origenDe(*t);
        EtiquetaSuave{nombre, color}.pintar(*p, c.origen, base, gris);
    } else {
        p->setFont(letras::conPuntos(base, 11));
        p->setPen(gris);
        p->drawText(c.origen, Qt::AlignLeft | Qt::AlignVCenter, L("buscando…"));
    }
    p->restore();
}
