#include "services/webs/vistacrm.h"

#include "app/idioma.h"
#include "services/webs/crm.h"
#include "services/webs/vistaflyers.h"
#include "services/webs/webcrm.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

VistaCRM::VistaCRM(Cuenta& cuenta, Preferencias& preferencias, PerfilesWeb& perfiles, QWidget* parent)
    : QWidget(parent), m_cuenta(cuenta), m_preferencias(preferencias), m_perfiles(perfiles)
{
    setObjectName(QStringLiteral("vistaCRM"));
    m_capas = new QStackedLayout(this);
    m_capas->setContentsMargins(0, 0, 0, 0);
    m_girador = new GiradorWeb(this);
    m_capas->addWidget(m_girador);

    m_aviso = new QWidget(this);
    m_aviso->setObjectName(QStringLiteral("avisoCRM"));
    auto* columna = new QVBoxLayout(m_aviso);
    columna->setSpacing(14);
    columna->addStretch(1);
    auto* simbolo = new QLabel(m_aviso);
    simbolo->setPixmap(iconos::pixmap("briefcase", letras::pixeles(44), palette().color(QPalette::PlaceholderText),
                                      devicePixelRatioF()));
    simbolo->setAlignment(Qt::AlignCenter);
    auto* titulo = new QLabel(L("Tu negocio se está conectando"), m_aviso);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setFont(letras::conPuntos(font(), 22, QFont::ExtraBold));
    titulo->setAlignment(Qt::AlignCenter);
    auto* linea = new QLabel(L("Vuelve a intentar en un rato."), m_aviso);
    linea->setObjectName(QStringLiteral("linea"));
    linea->setAlignment(Qt::AlignCenter);
    QPalette pl = linea->palette();
    pl.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    linea->setPalette(pl);
    auto* boton = new QPushButton(L("Reintentar"), m_aviso);
    boton->setObjectName(QStringLiteral("reintentar"));
    boton->setCursor(Qt::PointingHandCursor);
    boton->setMinimumWidth(150);
    boton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 1px solid %1; "
                                        "border-radius: 7px; padding: 9px 18px; font-weight: 600; }"
                                        "QPushButton:pressed { background: %2; }")
                             .arg(colores::pool().name(), colores::pool().darker(120).name()));
    connect(boton, &QPushButton::clicked, this, &VistaCRM::reintentar);
    columna->addWidget(simbolo, 0, Qt::AlignHCenter);
    columna->addWidget(titulo, 0, Qt::AlignHCenter);
    columna->addWidget(linea, 0, Qt::AlignHCenter);
    columna->addWidget(boton, 0, Qt::AlignHCenter);
    columna->addStretch(1);
    m_capas->addWidget(m_aviso);

    buscar();
}

VistaCRM::~VistaCRM() = default;

VistaCRM::Estado VistaCRM::estado() const
{
    if (m_url)
        return Estado::panel;
    return m_conectando ? Estado::aviso : Estado::cargando;
}

void VistaCRM::reintentar()
{
    ++m_intento;
    buscar();
}

void VistaCRM::buscar()
{
    m_conectando = false;
    m_url.reset();
    mostrar();
    const quint64 busqueda = ++m_busqueda;
    [](QPointer<VistaCRM> yo, quint64 busqueda) -> QCoro::Task<> {
        const std::optional<QUrl> url = co_await CRM::direccion(yo->m_cuenta, yo->m_preferencias);
        if (!yo || yo->m_busqueda != busqueda)
            co_return;
        if (url)
            yo->m_url = url;
        else
            yo->m_conectando = true;
        yo->mostrar();
    }(QPointer<VistaCRM>(this), busqueda);
}

void VistaCRM::mostrar()
{
    if (m_url && !m_web) {
        // The engine starts here, with the first pane: never for the spinner or the notice.
        m_web = new WebCRM(*m_url, m_perfiles, m_preferencias, this);
        m_capas->addWidget(m_web);
    }
    switch (estado()) {
    case Estado::cargando:
        m_capas->setCurrentWidget(m_girador);
        break;
    case Estado::aviso:
        m_capas->setCurrentWidget(m_aviso);
        break;
    case Estado::panel:
        m_capas->setCurrentWidget(m_web);
        break;
    }
    Q_EMIT estadoChanged();
}
