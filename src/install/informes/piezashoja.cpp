/*
 * Builds the red error line and the framed text field of the sending sheets, and brings the line
 * into step with the stored failure. A sheet places the line once with ponerLineaError, then calls
 * mostrarError after changing the error.
 */
#include "install/informes/piezashoja.h"

#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/marcohoja.h"

#include <QLabel>
#include <QPlainTextEdit>

void HojaEnvio::ponerLineaError()
{
    m_lineaError = piezasHoja::error(this);
    capa()->addWidget(m_lineaError);
}

void HojaEnvio::mostrarError()
{
    // A sheet that has not placed its line yet can still refresh.
    if (!m_lineaError)
        return;
    m_lineaError->setVisible(m_error.has_value());
    m_lineaError->setText(m_error.value_or(QString()));
}

namespace piezasHoja {

QLabel* error(QWidget* padre)
{
    QLabel* l = MarcoHoja::etiqueta(12, false, padre);
    l->setObjectName(QStringLiteral("error"));
    QPalette rojo = l->palette();
    rojo.setColor(QPalette::WindowText, QColor(Qt::red));
    l->setPalette(rojo);
    return l;
}

QPlainTextEdit* campo(const QString& nombre, int alto, QWidget* padre)
{
    auto* c = new QPlainTextEdit(padre);
    c->setObjectName(nombre);
    c->setMinimumHeight(alto);
    // Tab leaves the field instead of typing a tab.
    c->setTabChangesFocus(true);
    // The colour is written into the style here, so the frame keeps it if the palette changes
    // later.
    const QColor borde = colores::secundario(padre);
    c->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid rgba(%1,%2,%3,77); border-radius: 6px; }")
                         .arg(borde.red())
                         .arg(borde.green())
                         .arg(borde.blue()));
    return c;
}

} // namespace piezasHoja
