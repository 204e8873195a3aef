#pragma once

#include <QLabel>
#include <QString>
#include <QTextDocument>

namespace prueba {

// What a text shows to the member: itself when it is taken as plain text, else what its markup
// makes of it (a tooltip takes it as markup when it looks like markup).
inline QString loQueSeVe(const QString& texto, Qt::TextFormat formato = Qt::AutoText)
{
    const bool marcado = formato == Qt::RichText || (formato == Qt::AutoText && Qt::mightBeRichText(texto));
    if (!marcado)
        return texto;
    QTextDocument documento;
    documento.setHtml(texto);
    return documento.toPlainText();
}

inline QString loQueSeVe(const QLabel* etiqueta)
{
    return loQueSeVe(etiqueta->text(), etiqueta->textFormat());
}

} // namespace prueba
