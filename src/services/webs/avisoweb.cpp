/*
 * Lays out a centred notice in its constructor and passes a click on its button on as the
 * reintentar() signal. It retries nothing itself: the owner connects the signal, as VistaCRM does
 * to start a new search.
 */
#include "services/webs/avisoweb.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AvisoWeb::AvisoWeb(const char* simbolo, const QString& titulo, const QString& linea, QWidget* parent)
    : QWidget(parent)
{
    auto* columna = new QVBoxLayout(this);
    columna->setSpacing(14);
    // Matches the stretch at the end, so spare height is shared equally and the block stays in the
    // middle.
    columna->addStretch(1);
    auto* icono = new QLabel(this);
    // The symbol is drawn once, with the palette colour and screen scale found at construction.
    icono->setPixmap(iconos::pixmap(simbolo, letras::pixeles(44), palette().color(QPalette::PlaceholderText),
                                    devicePixelRatioF()));
    icono->setAlignment(Qt::AlignCenter);
    auto* encabezado = new QLabel(titulo, this);
    encabezado->setObjectName(QStringLiteral("titulo"));
    encabezado->setFont(letras::conPuntos(font(), 22, QFont::ExtraBold));
    encabezado->setAlignment(Qt::AlignCenter);
    encabezado->setWordWrap(true);
    auto* debajo = new QLabel(linea, this);
    debajo->setObjectName(QStringLiteral("linea"));
    debajo->setAlignment(Qt::AlignCenter);
    debajo->setWordWrap(true);
    QPalette pl = debajo->palette();
    pl.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    debajo->setPalette(pl);
    auto* boton = new QPushButton(L("Reintentar"), this);
    boton->setObjectName(QStringLiteral("reintentar"));
    boton->setCursor(Qt::PointingHandCursor);
    boton->setMinimumWidth(150);
    // Both %1 markers in the first rule take the same colour. darker(120) divides the brightness
    // by 1.2, so the button dims while pressed.
    boton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 1px solid %1; "
                                        "border-radius: 7px; padding: 9px 18px; font-weight: 600; }"
                                        "QPushButton:pressed { background: %2; }")
                             .arg(colores::pool().name(), colores::pool().darker(120).name()));
    connect(boton, &QPushButton::clicked, this, &AvisoWeb::reintentar);
    columna->addWidget(icono, 0, Qt::AlignHCenter);
    // The texts take the whole width, centred inside it, so a narrow section wraps them whole.
    columna->addWidget(encabezado);
    columna->addWidget(debajo);
    columna->addWidget(boton, 0, Qt::AlignHCenter);
    columna->addStretch(1);
}
