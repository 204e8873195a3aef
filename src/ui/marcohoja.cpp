/*
 * Builds a sheet in two stages. The constructor lays out the title and the intro, still empty; the
 * derived sheet then fills the column and calls ponerPie() after its own parts, because the foot
 * is simply appended. A language change passes through changeEvent(), which renews the foot's own
 * text and leaves the rest to retraducir().
 */
#include "ui/marcohoja.h"

#include "app/idioma.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

MarcoHoja::MarcoHoja(const QString& nombre, double puntosIntro, QWidget* parent) : QDialog(parent)
{
    setObjectName(nombre);
    setWindowFlag(Qt::Sheet);
    setFixedWidth(520);

    m_capa = new QVBoxLayout(this);
    m_capa->setContentsMargins(22, 22, 22, 22);
    m_capa->setSpacing(12);

    // Zero skips the font in etiqueta(), as the title gets its bold one right after.
    m_titulo = etiqueta(0, false, this);
    m_titulo->setFont(letras::conPuntos(font(), 20, QFont::Bold));
    m_capa->addWidget(m_titulo);
    m_intro = etiqueta(puntosIntro, true, this);
    m_capa->addWidget(m_intro);
}

QLabel* MarcoHoja::etiqueta(double puntos, bool secundaria, QWidget* padre)
{
    auto* l = new QLabel(padre);
    if (puntos > 0)
        l->setFont(letras::conPuntos(l->font(), puntos));
    l->setWordWrap(true);
    textoPlano::etiqueta(l);
    if (secundaria)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

void MarcoHoja::ponerPie(const QString& nombrePrincipal, QLabel* nota)
{
    auto* pie = new QHBoxLayout();
    pie->setSpacing(8);
    // An empty alignment lets the buttons fill the row; beside a note that wraps to several lines
    // they stay centred.
    const Qt::Alignment alto = nota ? Qt::AlignVCenter : Qt::Alignment();
    if (nota)
        pie->addWidget(nota, 1, alto);
    else
        pie->addStretch();
    m_cancelar = new QPushButton(this);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press this
    // one.
    m_cancelar->setAutoDefault(false);
    m_cancelar->setText(L("Cancelar"));
    pie->addWidget(m_cancelar, 0, alto);
    m_principal = new QPushButton(this);
    m_principal->setObjectName(nombrePrincipal);
    m_principal->setAutoDefault(false);
    pie->addWidget(m_principal, 0, alto);
    m_capa->addLayout(pie);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void MarcoHoja::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() != QEvent::LanguageChange)
        return;
    // Null until ponerPie() has run, and a language change may come before that.
    if (m_cancelar)
        m_cancelar->setText(L("Cancelar"));
    retraducir();
}
