#pragma once

#include "support/solapes.h"
#include "support/texto_visto.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <optional>

namespace prueba {

namespace disposicion {

inline QString nombre(const QWidget* w)
{
    QString n = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        n += u'#' + w->objectName();
    QString texto;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        texto = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(w))
        texto = loQueSeVe(l);
    texto = texto.simplified();
    if (!texto.isEmpty())
        n += QStringLiteral(" «") + (texto.size() > 50 ? texto.left(49) + u'…' : texto) + u'»';
    return n;
}

// Qt's own parts of a control (a scroll area's viewport and bar containers, a line edit's buttons)
// are laid out by Qt; the control they belong to is what is checked.
inline bool deQt(const QWidget* w)
{
    return w->objectName().startsWith(QLatin1String("qt_"));
}

// The layout under `capa` (itself or one nested in it) that places `w`.
inline QLayout* capaDe(QLayout* capa, const QWidget* w)
{
    if (!capa)
        return nullptr;
    for (int i = 0; i < capa->count(); ++i) {
        QLayoutItem* item = capa->itemAt(i);
        if (item->widget() == w)
            return capa;
        if (QLayout* dentro = capaDe(item->layout(), w))
            return dentro;
    }
    return nullptr;
}

// Two widgets a layout lays one over the other on purpose: a stack that shows all its pages at once,
// or one cell of a grid holding both.
inline bool encimaAProposito(QLayout* capa, QWidget* a, QWidget* b)
{
    QLayout* deA = capaDe(capa, a);
    if (!deA || deA != capaDe(capa, b))
        return false;
    if (qobject_cast<QStackedLayout*>(deA))
        return true;
    if (auto* rejilla = qobject_cast<QGridLayout*>(deA)) {
        int fa, ca, fb, cb, alto, ancho;
        rejilla->getItemPosition(rejilla->indexOf(a), &fa, &ca, &alto, &ancho);
        rejilla->getItemPosition(rejilla->indexOf(b), &fb, &cb, &alto, &ancho);
        return fa == fb && ca == cb;
    }
    return false;
}

// An area that scrolls by buttons of its own (a row's arrows) instead of a bar.
inline bool conFlechas(const QAbstractScrollArea* area)
{
    for (QObject* o : area->children()) {
        auto* b = qobject_cast<QAbstractButton*>(o);
        if (b && b->isVisibleTo(area))
            return true;
    }
    return false;
}

// Where `h`, a child of a scroll area's viewport, may be brought by the area's shown scroll bars (or
// its own arrows): the viewport's rectangle grown by each bar's range, in the viewport's coordinates
// at the bars' least values. An axis with no way to scroll reaches only what the viewport shows now.
inline bool alcanzableEnArea(const QAbstractScrollArea* area, const QRect& g)
{
    const QWidget* vista = area->viewport();
    QRect enOrigen = g;
    QRect alcance = vista->rect();
    const QScrollBar* barraH = area->horizontalScrollBar();
    const QScrollBar* barraV = area->verticalScrollBar();
    const bool flechas = conFlechas(area);
    if ((flechas || barraH->isVisibleTo(area)) && barraH->maximum() > barraH->minimum()) {
        enOrigen.translate(barraH->value() - barraH->minimum(), 0);
        alcance.setWidth(alcance.width() + barraH->maximum() - barraH->minimum());
    }
    if ((flechas || barraV->isVisibleTo(area)) && barraV->maximum() > barraV->minimum()) {
        enOrigen.translate(0, barraV->value() - barraV->minimum());
        alcance.setHeight(alcance.height() + barraV->maximum() - barraV->minimum());
    }
    return alcance.contains(enOrigen);
}

// What a label needs to show its text whole, against what it has; nothing when it fits. A label that
// wraps needs the height of its lines at its width; one that does not, the width of its longest line.
inline std::optional<QString> etiquetaCortada(const QLabel* l)
{
    const QString visto = loQueSeVe(l);
    if (visto.trimmed().isEmpty() || !l->pixmap().isNull())
        return std::nullopt;
    const QRect caja = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (l->wordWrap()) {
        const int alto = l->heightForWidth(l->width());
        if (alto > l->height() + 1)
            return QStringLiteral("%1 cut below: its lines need %2 px of height, it has %3")
                .arg(nombre(l))
                .arg(alto)
                .arg(l->height());
        return std::nullopt;
    }
    int ancho = 0;
    const bool marcado = l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (marcado) {
        QTextDocument documento;
        documento.setDefaultFont(l->font());
        documento.setDocumentMargin(0);
        documento.setHtml(l->text());
        ancho = qCeil(documento.idealWidth());
    } else {
        const QFontMetrics m(l->font());
        for (const QString& linea : visto.split(u'\n'))
            ancho = std::max(ancho, m.horizontalAdvance(linea));
    }
    const int sangria = l->indent() > 0 ? l->indent() : 0;
    if (ancho + sangria > caja.width() + 1)
        return QStringLiteral("%1 cut mid-word: its text needs %2 px, it has %3")
            .arg(nombre(l))
            .arg(ancho + sangria)
            .arg(caja.width());
    return std::nullopt;
}

// A button narrower than the least its text and icon need shows them cut.
inline std::optional<QString> botonCortado(const QAbstractButton* b)
{
    if (b->text().trimmed().isEmpty())
        return std::nullopt;
    const int falta = b->minimumSizeHint().width();
    if (b->width() + 1 < falta)
        return QStringLiteral("%1 cut: its text needs %2 px, it has %3").arg(nombre(b)).arg(falta).arg(b->width());
    return std::nullopt;
}

} // namespace disposicion

// What keeps a member from seeing or reaching every control of the window that holds `raiz`, one
// readable line per fault, for every shown control under `raiz` (and `raiz` itself):
// - "X out of Y": it reaches out of its parent's area; in a scroll area, out of what the area's
//   shown scroll bars (or its own arrow buttons) can bring into view (a page wider than its view
//   with no horizontal bar);
// - "X over Y": two siblings that the parent's layout places meet (controls placed by hand may lie
//   over one another on purpose: overlays, a panel over a list; so may a stack that shows all its
//   pages, or two widgets in one cell of a grid);
// - "X cut mid-word" / "X cut below": a label's text does not fit, neither wrapped nor elided to
//   its width by the program (an elided text ends in "…" and fits);
// - "X cut": a button narrower than its text and icon.
// Qt's own inner parts of a control (named "qt_…") are not checked themselves; what lies in them is.
inline QStringList problemasDeDisposicion(QWidget* raiz)
{
    using namespace disposicion;
    QStringList faltas;
    if (!raiz || !raiz->isVisible())
        return faltas;

    // `h` against its parent only: a parent cut already says so, its children are not named again.
    const auto revisarLugar = [&faltas](QWidget* h) {
        QWidget* padre = h->parentWidget();
        if (!padre || h->isWindow() || deQt(h))
            return;
        auto* area = qobject_cast<QAbstractScrollArea*>(padre->parentWidget());
        if (area && area->viewport() == padre) {
            if (!alcanzableEnArea(area, h->geometry()))
                faltas << QStringLiteral("%1 out of %2: its scroll bars cannot bring it into view").arg(nombre(h), nombre(area));
        } else if (!padre->rect().contains(h->geometry())) {
            faltas << QStringLiteral("%1 out of %2 (%3,%4 %5×%6 in %7×%8)")
                          .arg(nombre(h), nombre(padre))
                          .arg(h->x())
                          .arg(h->y())
                          .arg(h->width())
                          .arg(h->height())
                          .arg(padre->width())
                          .arg(padre->height());
        }
    };
    const auto revisarTexto = [&faltas](QWidget* w) {
        std::optional<QString> falta;
        if (const auto* l = qobject_cast<const QLabel*>(w))
            falta = etiquetaCortada(l);
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            falta = botonCortado(b);
        if (falta)
            faltas << *falta;
    };

    // The way up from `raiz` to its window, each step in its parent.
    for (QWidget* w = raiz; w && !w->isWindow(); w = w->parentWidget())
        revisarLugar(w);
    revisarTexto(raiz);

    const std::function<void(QWidget*)> revisar = [&](QWidget* padre) {
        const QList<QWidget*> hijos = hijosMostrados(padre);
        for (int i = 0; i < hijos.size(); ++i) {
            QWidget* h = hijos.at(i);
            revisarLugar(h);
            revisarTexto(h);
            for (int j = i + 1; j < hijos.size(); ++j) {
                QWidget* otro = hijos.at(j);
                if (!deQt(h) && !deQt(otro) && enCapa(padre->layout(), h) && enCapa(padre->layout(), otro)
                    && h->geometry().intersects(otro->geometry()) && !encimaAProposito(padre->layout(), h, otro))
                    faltas << QStringLiteral("%1 over %2, in %3 of %4")
                                  .arg(nombre(h), nombre(otro), nombre(padre),
                                       padre->parentWidget() ? nombre(padre->parentWidget()) : QString());
            }
            revisar(h);
        }
    };
    revisar(raiz);
    return faltas;
}

} // namespace prueba
