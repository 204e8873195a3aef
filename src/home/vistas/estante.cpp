#include "home/vistas/estante.h"

#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

Estante::Estante(const QString& titulo, const std::optional<QString>& sub, QWidget* contenido, QWidget* parent)
    : QWidget(parent), m_titulo(new QLabel(titulo)), m_contenido(contenido)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(28, 0, 28, 0);
    cabecera->setSpacing(10);
    m_titulo->setTextFormat(Qt::PlainText);
    m_titulo->setFont(letras::conPuntos(font(), 21, QFont::ExtraBold));
    cabecera->addWidget(m_titulo, 0, Qt::AlignBaseline);
    if (sub) {
        m_sub = new QLabel(*sub);
        m_sub->setTextFormat(Qt::PlainText);
        m_sub->setFont(letras::conPuntos(font(), 12.5));
        m_sub->setForegroundRole(QPalette::PlaceholderText);
        cabecera->addWidget(m_sub, 0, Qt::AlignBaseline);
    }
    cabecera->addStretch(1);
    columna->addLayout(cabecera);
    if (contenido)
        columna->addWidget(contenido);
}

QString Estante::titulo() const
{
    return m_titulo->text();
}

std::optional<QString> Estante::sub() const
{
    if (!m_sub)
        return std::nullopt;
    return m_sub->text();
}

QWidget* filaDesplazable(QWidget* contenido)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(false);
    area->viewport()->setAutoFillBackground(false);
    contenido->setAutoFillBackground(false);
    contenido->adjustSize();
    area->setWidget(contenido);
    area->setFixedHeight(contenido->sizeHint().height());
    return area;
}
