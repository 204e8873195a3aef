#include "requests/vistas/avisoath.h"

#include "app/idioma.h"
#include "requests/peticiones.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AvisoATH::AvisoATH(const Peticion& p, bool compacto, Peticiones& pet, QWidget* parent)
    : QWidget(parent), m_p(p), m_compacto(compacto), m_pet(pet), m_lineas(new QVBoxLayout(this))
{
    m_lineas->setContentsMargins(0, 0, 0, 0);
    m_lineas->setSpacing(4);
    construir();
}

void AvisoATH::setPeticion(const Peticion& p)
{
    if (p == m_p)
        return;
    m_p = p;
    construir();
}

QString AvisoATH::texto(const ATHPendiente& a)
{
    return a.vencida ? L("💸 %@ · ¿te llegó? (sin verificar)", a.texto()) : L("💸 %@ · ¿te llegó?", a.texto());
}

void AvisoATH::construir()
{
    while (QLayoutItem* item = m_lineas->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Shown or hidden only when that changes: a notice made without a parent is never shown as a window.
    if (const bool vacio = m_p.ath.isEmpty(); vacio != m_vacio) {
        m_vacio = vacio;
        setVisible(!vacio);
    }
    const qreal puntos = m_compacto ? 10.5 : 11.5;
    for (const ATHPendiente& a : m_p.ath) {
        auto* linea = new QWidget(this);
        linea->setObjectName(QStringLiteral("ath_") + a.id);
        auto* fila = new QHBoxLayout(linea);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(6);
        // The sender's name is the public's own.
        auto* t = new QLabel(linea);
        t->setObjectName(QStringLiteral("texto"));
        textoPlano::etiqueta(t);
        t->setText(m_compacto ? texto(a).simplified() : texto(a));
        t->setFont(letras::conPuntos(t->font(), puntos, QFont::DemiBold));
        t->setWordWrap(!m_compacto);
        t->setMaximumHeight(t->fontMetrics().lineSpacing() * (m_compacto ? 1 : 2) + 2);
        QPalette pal = t->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 159, 10));
        t->setPalette(pal);
        fila->addWidget(t, 1);

        auto* si = new QPushButton(m_compacto ? L("✓") : L("✓ Verificado"), linea);
        si->setObjectName(QStringLiteral("verificar"));
        si->setToolTip(L("Ya la vi en mi ATH: cuenta desde ahora y sube"));
        QPalette verde = si->palette();
        verde.setColor(QPalette::ButtonText, colores::verde());
        si->setPalette(verde);
        auto* no = new QPushButton(m_compacto ? L("✗") : L("✗ No llegó"), linea);
        no->setObjectName(QStringLiteral("rechazar"));
        no->setToolTip(L("No llegó: se descarta y la petición sigue normal"));
        for (QPushButton* b : {si, no}) {
            b->setFont(letras::conPuntos(b->font(), m_compacto ? 9.5 : 11));
            fila->addWidget(b);
        }
        const QString id = a.id;
        connect(si, &QPushButton::clicked, this, [this, id] { m_pet.verificarATH(id, true); });
        connect(no, &QPushButton::clicked, this, [this, id] { m_pet.verificarATH(id, false); });
        m_lineas->addWidget(linea);
    }
}
