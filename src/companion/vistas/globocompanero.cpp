/*
 * Builds a fixed-width card, an icon beside word-wrapped Markdown text, and turns a left press on
 * it into one signal; what follows from that press is left to whoever connects.
 */
#include "companion/vistas/globocompanero.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

GloboCompanero::GloboCompanero(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("globoCompanero"));
    setFixedWidth(300);
    setCursor(Qt::PointingHandCursor);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(14, 14, 14, 14);
    fila->setSpacing(10);
    fila->addWidget(iconos::etiqueta("sparkles", letras::pixeles(16), colores::pool(), this), 0, Qt::AlignTop);
    auto* texto = new QLabel(this);
    texto->setObjectName(QStringLiteral("texto"));
    texto->setTextFormat(Qt::MarkdownText);
    texto->setWordWrap(true);
    texto->setFont(letras::conPuntos(font(), 12.5));
    texto->setText(
        L("**Nuevo:** usa Vireluna encima de VirtualDJ: busca, cola, Mix now y peticiones sin salir de la cabina."));
    // Stretch 1 gives the text all the width the icon leaves: 300 less 28 of margins, 10 of
    // spacing and the icon itself.
    fila->addWidget(texto, 1, Qt::AlignTop);
}

void GloboCompanero::mousePressEvent(QMouseEvent* evento)
{
    // Fires on press, not release. Other buttons fall through to QWidget, which ignores them so
    // the parent can react.
    if (evento->button() == Qt::LeftButton) {
        Q_EMIT pulsado();
        evento->accept();
        return;
    }
    QWidget::mousePressEvent(evento);
}
