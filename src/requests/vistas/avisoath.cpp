/*
 * Shows a request's pending ATH tips in two ways that must look alike: as a live widget with real
 * buttons, and as lines painted inside a list row. The widget keeps a copy of its request and
 * construir rebuilds its lines whenever setPeticion brings a different one. For the painted form,
 * disponer computes the rectangles, alto sums them up and pintar draws them, without any widget.
 * Both forms take their texts, titles and button font from the same helpers, while some sizes are
 * written twice and have to be changed together.
 */
#include "requests/vistas/avisoath.h"

#include "app/idioma.h"
#include "requests/peticiones.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// construir repeats these two gaps as its layout spacings, 6 between the parts of a line and 4
// between lines.
constexpr qreal kEntreATH = 6;
constexpr qreal kEntreLineasATH = 4;

QColor naranjaATH()
{
    return QColor(255, 159, 10);
}

QFont fTextoATH(const QFont& base, bool compacto)
{
    return letras::conPuntos(base, compacto ? 10.5 : 11.5, QFont::DemiBold);
}

QFont fBotonATH(const QFont& base, bool compacto)
{
    return letras::conPuntos(base, compacto ? 9.5 : 11);
}

// The line's text as drawn: on one line in the compact form.
QString textoDe(const ATHPendiente& a, bool compacto)
{
    // simplified() also folds line breaks inside the text, which would otherwise add lines to a
    // form that has room for one.
    return compacto ? AvisoATH::texto(a).simplified() : AvisoATH::texto(a);
}

} // namespace

// The notice keeps a reference to `pet`, not a copy, so the model has to outlive it. Creating the
// layout with `this` installs it on the widget, which construir relies on.
AvisoATH::AvisoATH(const Peticion& p, bool compacto, Peticiones& pet, QWidget* parent)
    : QWidget(parent), m_p(p), m_compacto(compacto), m_pet(pet), m_lineas(new QVBoxLayout(this))
{
    m_lineas->setContentsMargins(0, 0, 0, 0);
    m_lineas->setSpacing(4);
    construir();
}

void AvisoATH::setPeticion(const Peticion& p)
{
    // An equal request keeps the current lines, so a refresh that changes nothing does not replace
    // a button while it is being pressed.
    if (p == m_p)
        return;
    m_p = p;
    construir();
}

QString AvisoATH::texto(const ATHPendiente& a)
{
    return a.vencida ? L("💸 %@ · ¿te llegó? (sin verificar)", a.texto()) : L("💸 %@ · ¿te llegó?", a.texto());
}

QString AvisoATH::tituloSi(bool compacto)
{
    return compacto ? L("✓") : L("✓ Verificado");
}

QString AvisoATH::tituloNo(bool compacto)
{
    return compacto ? L("✗") : L("✗ No llegó");
}

QString AvisoATH::ayudaSi()
{
    return L("Ya la vi en mi ATH: cuenta desde ahora y sube");
}

QString AvisoATH::ayudaNo()
{
    return L("No llegó: se descarta y la petición sigue normal");
}

// Gives one Linea per tip, in the order of p.ath, so index i means the same tip in both lists. The
// buttons take their width first and the text gets the rest: with 300 wide and buttons of 80 and
// 70, the text has 300 - 80 - 70 - 2 * 6 = 138. Pass the same form and font to pintar, or the text
// will not match its boxes.
QList<AvisoATH::Linea> AvisoATH::disponer(const Peticion& p, bool compacto, const QFont& base, const QPointF& origen,
                                          qreal ancho)
{
    QList<Linea> r;
    const QFontMetricsF ft(fTextoATH(base, compacto));
    const QFontMetricsF fb(fBotonATH(base, compacto));
    const qreal altoBoton = fb.height() + (compacto ? 4 : 8);
    const qreal anchoSi = fb.horizontalAdvance(tituloSi(compacto)) + (compacto ? 12 : 20);
    const qreal anchoNo = fb.horizontalAdvance(tituloNo(compacto)) + (compacto ? 12 : 20);
    // The floor of 20 keeps the text's width positive; in a narrower column the buttons run past
    // `ancho` instead.
    const qreal anchoTexto = std::max<qreal>(ancho - anchoSi - anchoNo - 2 * kEntreATH, 20);
    qreal y = origen.y();
    for (const ATHPendiente& a : p.ath) {
        // The very tall box lets the wrapped text take its natural height, which the next line
        // cuts to one or two lines.
        const QRectF caja = ft.boundingRect(QRectF(0, 0, anchoTexto, 10000), Qt::TextWordWrap, textoDe(a, compacto));
        const qreal altoTexto = std::min(caja.height(), ft.lineSpacing() * (compacto ? 1 : 2));
        const qreal alto = std::max(altoTexto, altoBoton);
        const qreal centro = y + alto / 2;
        Linea l;
        l.id = a.id;
        l.caja = QRectF(origen.x(), y, ancho, alto);
        l.texto = QRectF(origen.x(), centro - altoTexto / 2, anchoTexto, altoTexto);
        l.si = QRectF(origen.x() + anchoTexto + kEntreATH, centro - altoBoton / 2, anchoSi, altoBoton);
        l.no = QRectF(l.si.right() + kEntreATH, l.si.top(), anchoNo, altoBoton);
        r << l;
        y += alto + kEntreLineasATH;
    }
    return r;
}

// Measures from the first top to the last bottom, so the gap after the last line is left out: two
// lines of 24 give 24 + 4 + 24 = 52.
qreal AvisoATH::alto(const QList<Linea>& lineas)
{
    if (lineas.isEmpty())
        return 0;
    return lineas.last().caja.bottom() - lineas.first().caja.top();
}

void AvisoATH::pintar(QPainter& pintor, const QList<Linea>& lineas, const Peticion& p, bool compacto,
                      const QPalette& paleta, const QFont& base)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    const QColor sec = paleta.color(QPalette::PlaceholderText);
    const QFontMetricsF ft(fTextoATH(base, compacto));
    // Lines and tips are paired by index; the double bound stops at the shorter list if they
    // differ.
    for (qsizetype i = 0; i < lineas.size() && i < p.ath.size(); ++i) {
        const Linea& l = lineas.at(i);
        pintor.setFont(fTextoATH(base, compacto));
        pintor.setPen(naranjaATH());
        const QString t = textoDe(p.ath.at(i), compacto);
        if (compacto)
            pintor.drawText(l.texto, Qt::AlignLeft | Qt::AlignVCenter, ft.elidedText(t, Qt::ElideRight, l.texto.width()));
        else
            pintor.drawText(l.texto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, t);
        pintor.setFont(fBotonATH(base, compacto));
        for (const bool si : {true, false}) {
            const QRectF caja = si ? l.si : l.no;
            QPainterPath borde;
            // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it
            // crisp and inside the box.
            borde.addRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            pintor.fillPath(borde, paleta.color(QPalette::Button));
            pintor.setPen(QColor(sec.red(), sec.green(), sec.blue(), 100));
            pintor.drawPath(borde);
            pintor.setPen(si ? colores::verde() : paleta.color(QPalette::ButtonText));
            pintor.drawText(caja, Qt::AlignCenter, si ? tituloSi(compacto) : tituloNo(compacto));
        }
    }
    pintor.restore();
}

// Throws away every line and builds them again from m_p.
void AvisoATH::construir()
{
    while (QLayoutItem* item = m_lineas->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Shown or hidden only when that changes: a notice made without a parent is never shown as a window.
    if (const bool vacio = m_p.ath.isEmpty(); vacio != m_vacio) {
        m_vacio = vacio;
        setVisible(!vacio);
    }
    // The same sizes as fTextoATH, which measures and draws the painted form.
    const qreal puntos = m_compacto ? 10.5 : 11.5;
    for (const ATHPendiente& a : m_p.ath) {
        auto* linea = new QWidget(this);
        linea->setObjectName(QStringLiteral("ath_") + a.id);
        auto* fila = new QHBoxLayout(linea);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(6);
        // The sender's name is the public's own.
        auto* t = new QLabel(linea);
        t->setObjectName(QStringLiteral("texto"));
        textoPlano::etiqueta(t);
        t->setText(textoDe(a, m_compacto));
        t->setFont(letras::conPuntos(t->font(), puntos, QFont::DemiBold));
        t->setWordWrap(!m_compacto);
        t->setMaximumHeight(t->fontMetrics().lineSpacing() * (m_compacto ? 1 : 2) + 2);
        QPalette pal = t->palette();
        pal.setColor(QPalette::WindowText, naranjaATH());
        t->setPalette(pal);
        fila->addWidget(t, 1);

        auto* si = new QPushButton(tituloSi(m_compacto), linea);
        si->setObjectName(QStringLiteral("verificar"));
        si->setToolTip(ayudaSi());
        QPalette verde = si->palette();
        verde.setColor(QPalette::ButtonText, colores::verde());
        si->setPalette(verde);
        auto* no = new QPushButton(tituloNo(m_compacto), linea);
        no->setObjectName(QStringLiteral("rechazar"));
        no->setToolTip(ayudaNo());
        for (QPushButton* b : {si, no}) {
            b->setFont(fBotonATH(b->font(), m_compacto));
            fila->addWidget(b);
        }
        // The id is copied because `a` refers into m_p.ath, which setPeticion replaces while the
        // old buttons may still exist.
        const QString id = a.id;
        connect(si, &QPushButton::clicked, this, [this, id] { m_pet.verificarATH(id, true); });
        connect(no, &QPushButton::clicked, this, [this, id] { m_pet.verificarATH(id, false); });
        m_lineas->addWidget(linea);
    }
}
