/*
 * Switches the business section between spinner, notice and web pane. buscar() clears the last
 * result and starts an asynchronous search for the address; its outcome goes into m_url or
 * m_conectando, estado() derives the state from these two, and mostrar() raises the matching layer
 * and emits estadoChanged().
 */
#include "services/webs/vistacrm.h"

#include "app/idioma.h"
#include "services/webs/avisoweb.h"
#include "services/webs/crm.h"
#include "services/webs/vistaflyers.h"
#include "services/webs/webcrm.h"

#include <QPointer>
#include <QStackedLayout>

VistaCRM::VistaCRM(Cuenta& cuenta, Preferencias& preferencias, PerfilesWeb& perfiles, QWidget* parent)
    : QWidget(parent), m_cuenta(cuenta), m_preferencias(preferencias), m_perfiles(perfiles)
{
    setObjectName(QStringLiteral("vistaCRM"));
    m_capas = new QStackedLayout(this);
    m_capas->setContentsMargins(0, 0, 0, 0);
    m_girador = new GiradorWeb(this);
    m_capas->addWidget(m_girador);

    auto* aviso = new AvisoWeb("briefcase", L("Tu negocio se está conectando"), L("Vuelve a intentar en un rato."), this);
    aviso->setObjectName(QStringLiteral("avisoCRM"));
    connect(aviso, &AvisoWeb::reintentar, this, &VistaCRM::reintentar);
    m_aviso = aviso;
    m_capas->addWidget(m_aviso);

    // Comes last because mostrar(), called from it, needs the layers. It emits before anyone can
    // connect, so an owner reads the first state from estado().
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
    // Numbers the search so a late answer is dropped: if a retry starts search 2 while 1 waits, 1
    // finds m_busqueda at 2 and returns.
    const quint64 busqueda = ++m_busqueda;
    // Parameters are copied into the coroutine and outlive this call; captures would die with the
    // temporary lambda.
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
