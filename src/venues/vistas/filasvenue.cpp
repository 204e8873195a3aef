/*
 * Builds the small widgets that the venue sections put in their rows: captions, text fields,
 * preview lines, form layouts and warning lists. New widgets are parented to the widget the caller
 * passes, which then owns them. Typing flows from a text field into the shared working copy, while
 * redraws go the other way through ponerTexto(). The two list builders empty their layout before
 * filling it, so they can be called again after each change.
 */
#include "venues/vistas/filasvenue.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/soltar.h"
#include "venues/copiaperfil.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace filasvenue {

QLabel* nota(const QString& texto, QWidget* padre, const QColor& color)
{
    auto* l = new QLabel(texto, padre);
    l->setWordWrap(true);
    l->setFont(letras::conPuntos(l->font(), 10));
    QPalette pal = l->palette();
    // An invalid colour, which is what a default QColor() is, stands for "use the secondary colour
    // of `padre`".
    pal.setColor(QPalette::WindowText, color.isValid() ? color : colores::secundario(padre));
    l->setPalette(pal);
    return l;
}

void ponerTexto(QLineEdit& campo, const QString& texto)
{
    if (campo.text() != texto)
        campo.setText(texto);
}

void fechaDelIdioma(QDateEdit& campo)
{
    const QString codigo = Idioma::codigoActual();
    campo.setLocale(Idioma::localeDe(codigo));
    // No weekday in the field: Qt's date parser cannot square a weekday with a typed day, nor step
    // past the last day of the locale's week. The calendar it opens shows the weekdays.
    campo.setDisplayFormat(codigo == QLatin1String("en") ? QStringLiteral("MMM d, yyyy") : QStringLiteral("d MMM yyyy"));
}

QFormLayout* formulario(QWidget* padre)
{
    auto* f = new QFormLayout(padre);
    f->setContentsMargins(0, 0, 0, 0);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setRowWrapPolicy(QFormLayout::DontWrapRows);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return f;
}

QLineEdit* campo(CopiaPerfil& p, QWidget* padre, QString PerfilVenue::*campo, const QString& ejemplo)
{
    auto* e = new QLineEdit(padre);
    e->setPlaceholderText(ejemplo);
    // textEdited fires for typing but not for setText(), so a redraw through ponerTexto() does not
    // write back into the copy. The lambda holds the copy by reference, so the copy must outlive
    // the field or `padre`, whichever goes first.
    QObject::connect(e, &QLineEdit::textEdited, padre,
                     [&p, campo](const QString& t) { p.cambiar([&](PerfilVenue& v) { v.*campo = t; }); });
    return e;
}

QLabel* linea(QWidget* padre, qreal puntos, QFont::Weight peso, bool secundaria)
{
    auto* l = new QLabel(padre);
    l->setWordWrap(true);
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    if (secundaria) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colores::secundario(padre));
        l->setPalette(pal);
    }
    return l;
}

void ponerLineas(QVBoxLayout& columna, const QStringList& textos, QWidget* padre, qreal puntos, bool secundaria)
{
    // takeAt() hands over the layout item but not the widget in it, so the two are released
    // separately.
    while (QLayoutItem* i = columna.takeAt(0)) {
        soltarWidget(i->widget());
        delete i;
    }
    for (const QString& t : textos) {
        QLabel* l = linea(padre, puntos, QFont::Normal, secundaria);
        l->setText(t);
        columna.addWidget(l);
    }
}

QStringList textosDe(const QVBoxLayout& columna)
{
    QStringList r;
    for (int i = 0; i < columna.count(); ++i) {
        if (auto* l = qobject_cast<QLabel*>(columna.itemAt(i)->widget()))
            r << l->text();
    }
    return r;
}

void ponerAvisos(QWidget& lista, const QStringList& avisos)
{
    // `lista` must already have a layout, as it is used here without a check.
    while (QLayoutItem* item = lista.layout()->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    for (const QString& a : avisos) {
        auto* l = new QLabel(a, &lista);
        // A label left to detect its format could render tags in the service's wording; plain text
        // shows them as they came.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setFont(letras::conPuntos(l->font(), 12));
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colores::zenobra());
        l->setPalette(pal);
        lista.layout()->addWidget(l);
    }
    lista.setVisible(!avisos.isEmpty());
}

} // namespace filasvenue
