/*
 * Lays out a modal dialog of fixed size as one column: header, divider, body, divider and footer.
 * The header and footer contain nested layouts that start empty, so a sheet can add controls at
 * either end without knowing about the stretches between them. The body starts as an empty widget
 * that holds the place until ponerCuerpo() swaps in the real one. Two static helpers build bodies
 * that sheets often need, a waiting page and a scrolling column.
 */
#include "venues/vistas/hojamarco.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/soltar.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

namespace {

QFrame* divisoriaHoja(QWidget* padre)
{
    auto* linea = new QFrame(padre);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Plain);
    linea->setForegroundRole(QPalette::Mid);
    return linea;
}

} // namespace

// Both dividers and the placeholder body are added here in their final order, because
// ponerCuerpo() later finds the body's place by asking the column where m_cuerpo is.
HojaMarco::HojaMarco(const QString& titulo, QSize tamano, QWidget* parent) : QDialog(parent)
{
    // The sheet flag has its effect on macOS, where the dialog attaches to its parent window.
    setWindowFlag(Qt::Sheet);
    setModal(true);
    setFixedSize(tamano);
    setWindowTitle(titulo);

    m_columna = new QVBoxLayout(this);
    m_columna->setContentsMargins(0, 0, 0, 0);
    m_columna->setSpacing(0);

    auto* arriba = new QHBoxLayout;
    arriba->setContentsMargins(14, 14, 14, 14);
    arriba->setSpacing(10);
    m_titulo = new QLabel(titulo, this);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setFont(letras::conPuntos(m_titulo->font(), 17, QFont::Black));
    arriba->addWidget(m_titulo);
    m_cabecera = new QHBoxLayout;
    m_cabecera->setContentsMargins(0, 0, 0, 0);
    m_cabecera->setSpacing(10);
    arriba->addLayout(m_cabecera);
    arriba->addStretch(1);
    m_cabeceraFin = new QHBoxLayout;
    m_cabeceraFin->setContentsMargins(0, 0, 0, 0);
    m_cabeceraFin->setSpacing(10);
    arriba->addLayout(m_cabeceraFin);
    m_columna->addLayout(arriba);
    m_columna->addWidget(divisoriaHoja(this));

    m_cuerpo = new QWidget(this);
    // The body is the item in the column with a stretch, so it takes the height that header and
    // footer leave.
    m_columna->addWidget(m_cuerpo, 1);

    m_columna->addWidget(divisoriaHoja(this));
    auto* abajo = new QHBoxLayout;
    abajo->setContentsMargins(12, 12, 12, 12);
    abajo->setSpacing(8);
    m_pie = new QHBoxLayout;
    m_pie->setContentsMargins(0, 0, 0, 0);
    m_pie->setSpacing(8);
    abajo->addLayout(m_pie);
    abajo->addStretch(1);
    m_botones = new QHBoxLayout;
    m_botones->setContentsMargins(0, 0, 0, 0);
    m_botones->setSpacing(8);
    m_cerrar = new QPushButton(L("Cerrar"), this);
    m_cerrar->setObjectName(QStringLiteral("cerrar"));
    // Escape closes the sheet through reject(); Return never does.
    m_cerrar->setAutoDefault(false);
    m_botones->addWidget(m_cerrar);
    abajo->addLayout(m_botones);
    m_columna->addLayout(abajo);

    connect(m_cerrar, &QPushButton::clicked, this, &QDialog::reject);
}

// The new body goes in at the old one's index before the old one is released, which keeps it
// between the dividers. `cuerpo` must not be the body already shown, since that widget is let go
// at the end.
void HojaMarco::ponerCuerpo(QWidget* cuerpo)
{
    const int donde = m_columna->indexOf(m_cuerpo);
    m_columna->insertWidget(donde, cuerpo, 1);
    // The old body's own button may be what asked for the new one.
    soltarWidget(m_cuerpo);
    m_cuerpo = cuerpo;
}

// Buttons line up in the footer in the order they are added, so plain ones that belong before this
// one must be added first.
QPushButton* HojaMarco::agregarPrincipal(const QString& texto)
{
    auto* boton = new QPushButton(texto, this);
    boton->setObjectName(QStringLiteral("principal"));
    // A disabled default button is not pressed: Return does nothing while it cannot act.
    boton->setDefault(true);
    colores::destacar(*boton, colores::pool());
    m_botones->addWidget(boton);
    return boton;
}

QPushButton* HojaMarco::agregarBoton(const QString& texto)
{
    auto* boton = new QPushButton(texto, this);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Return from the main button.
    boton->setAutoDefault(false);
    m_botones->addWidget(boton);
    return boton;
}

QWidget* HojaMarco::paginaEspera(QWidget* padre)
{
    auto* espera = new QWidget(padre);
    auto* capa = new QVBoxLayout(espera);
    auto* rueda = new QProgressBar(espera);
    rueda->setObjectName(QStringLiteral("cargando"));
    // A range of 0 to 0 makes Qt show a moving busy bar instead of a percentage.
    rueda->setRange(0, 0);
    rueda->setTextVisible(false);
    rueda->setFixedWidth(120);
    capa->addStretch(1);
    capa->addWidget(rueda, 0, Qt::AlignCenter);
    capa->addStretch(1);
    return espera;
}

// The column is returned through `forma` because the scroll area itself has no layout for rows;
// they belong to the inner widget.
QScrollArea* HojaMarco::deslizable(QWidget* padre, QVBoxLayout*& forma, int espacio)
{
    auto* desliza = new QScrollArea(padre);
    desliza->setObjectName(QStringLiteral("forma"));
    desliza->setWidgetResizable(true);
    desliza->setFrameShape(QFrame::NoFrame);
    // With this bar off, the rows have to fit the width: whatever is wider than the viewport is
    // cut off with no way to scroll to it.
    desliza->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cuerpo = new QWidget(desliza);
    forma = new QVBoxLayout(cuerpo);
    forma->setContentsMargins(16, 16, 16, 16);
    forma->setSpacing(espacio);
    desliza->setWidget(cuerpo);
    return desliza;
}
