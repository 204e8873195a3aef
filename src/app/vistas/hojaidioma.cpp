/*
 * Builds a modal dialog that asks for the language. Every option from Idioma becomes a button
 * whose click hands over its code and then accepts the dialog. The other ways out are blocked:
 * reject does nothing, and closeEvent ignores the request while Idioma says the question is still
 * to be asked.
 */
#include "app/vistas/hojaidioma.h"

#include "ui/colores.h"
#include "ui/letras.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* texto(const QString& t, qreal tamano, bool negrita, bool secundario, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    QFont f = l->font();
    f.setPixelSize(letras::tamano(tamano));
    f.setBold(negrita);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    if (secundario)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

} // namespace

HojaIdioma::HojaIdioma(Idioma& idioma, QWidget* parent) : QDialog(parent), m_idioma(idioma)
{
    setObjectName(QStringLiteral("hojaIdioma"));
    setModal(true);
    // No close button: only a choice closes it.
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // With margins of 28 on both sides, 440 - 56 = 384 pixels remain for the content, and the
    // wrapped texts break their lines within them.
    setFixedWidth(440);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(28, 28, 28, 28);
    capa->setSpacing(18);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(logoRedondeado(72, 16, devicePixelRatioF()));
    logo->setAlignment(Qt::AlignCenter);
    capa->addWidget(logo);

    auto* titulos = new QVBoxLayout();
    titulos->setSpacing(4);
    titulos->addWidget(texto(QStringLiteral("¿En qué idioma quieres la app?"), 15, true, false, this));
    titulos->addWidget(texto(QStringLiteral("Which language do you want for the app?"), 15, false, true, this));
    capa->addLayout(titulos);

    auto* fila = new QHBoxLayout();
    fila->setSpacing(12);
    // With a stretch at both ends the buttons stay centred, however many options there are.
    fila->addStretch();
    const QString sugerido = Idioma::sugerido();
    for (const auto& opcion : Idioma::opciones()) {
        auto* boton = new QPushButton(opcion.nombre, this);
        boton->setObjectName(QStringLiteral("idioma_") + opcion.codigo);
        boton->setMinimumWidth(130);
        boton->setMinimumHeight(36);
        const bool esSugerido = opcion.codigo == sugerido;
        // Buttons in a dialog are auto-default unless told otherwise, and would take over as the
        // default when focused. Only the suggested language keeps that role; if the suggestion
        // matches no option, no button is the default.
        boton->setAutoDefault(esSugerido);
        boton->setDefault(esSugerido);
        boton->setStyleSheet(esSugerido
                                 ? QStringLiteral("QPushButton { background: %1; color: black; border-radius: 8px;"
                                                  " font-weight: 600; padding: 4px 12px; }")
                                       .arg(colores::pool().name())
                                 : QStringLiteral("QPushButton { background: rgba(255,255,255,46); color: palette(text);"
                                                  " border-radius: 8px; padding: 4px 12px; }"));
        // The code is copied into the lambda, because opcion is gone by the time of the click.
        connect(boton, &QPushButton::clicked, this, [this, codigo = opcion.codigo] {
            // The choice is handed over before accept(), so whoever waits for the dialog to finish
            // finds it already made.
            m_idioma.escoger(codigo);
            accept();
        });
        fila->addWidget(boton);
    }
    fila->addStretch();
    capa->addLayout(fila);

    capa->addWidget(texto(QStringLiteral("Puedes cambiarlo en Ajustes · You can change it in Settings"), 9, false, true, this));
}

// QDialog sends Escape through here. accept() takes another way, so the language buttons still
// close the dialog.
void HojaIdioma::reject()
{
    // Escape and the window manager's close do not dismiss the question.
}

void HojaIdioma::closeEvent(QCloseEvent* evento)
{
    if (m_idioma.preguntar())
        evento->ignore();
    else
        QDialog::closeEvent(evento);
}
