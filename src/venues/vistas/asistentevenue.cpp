#include "venues/vistas/asistentevenue.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "venues/venues.h"
#include "venues/vistas/filasvenue.h"
#include "venues/vistas/secciondireccion.h"
#include "venues/vistas/secciondirectorio.h"
#include "venues/vistas/seccionnoches.h"
#include "venues/vistas/seccionnombrelogo.h"
#include "venues/vistas/seccionpeticionesvenue.h"
#include "venues/vistas/seccionqr.h"
#include "venues/vistas/secciontelefono.h"
#include "venues/vistas/tarjetadirectorio.h"
#include "venues/vistas/vistapreviapagina.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QWidget* bloqueAsistente(const QString& titulo, QWidget* seccion, QWidget* padre)
{
    auto* w = new QWidget(padre);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    if (!titulo.isEmpty()) {
        auto* t = new QLabel(titulo, w);
        t->setObjectName(QStringLiteral("tituloSeccion"));
        t->setFont(letras::conPuntos(t->font(), 13, QFont::Bold));
        capa->addWidget(t);
    }
    capa->addWidget(seccion);
    return w;
}

bool deLugar(const QString& mensaje)
{
    return mensaje.contains(QLatin1String("pueblo")) || mensaje.contains(QStringLiteral("país"));
}

} // namespace

AsistenteVenue::AsistenteVenue(Venues& venues, Regiones& regiones, Catalogo& catalogo, Avisos& avisos, Perfil& dj,
                               QWidget* parent, CargadorImagenes* cargador)
    : HojaMarco(QString(), QSize(640, 600), parent), m_venues(venues), m_regiones(regiones), m_catalogo(catalogo),
      m_notas(avisos), m_dj(dj), m_cargador(cargador), m_p(PerfilVenue())
{
    titulo()->setFont(letras::conPuntos(titulo()->font(), 16, QFont::Black));
    cabecera()->addStretch(1);
    m_guardado = new QLabel(L("Guardado"), this);
    m_guardado->setObjectName(QStringLiteral("guardado"));
    m_guardado->setFont(letras::conPuntos(m_guardado->font(), 11));
    QPalette verde = m_guardado->palette();
    verde.setColor(QPalette::WindowText, QColor(0x34, 0xc7, 0x59));
    m_guardado->setPalette(verde);
    cabecera()->addWidget(m_guardado);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* contenido = new QWidget(scroll);
    auto* capa = new QVBoxLayout(contenido);
    capa->setContentsMargins(18, 14, 18, 14);
    capa->setSpacing(18);
    m_paginas = new QWidget(contenido);
    m_paginas->setObjectName(QStringLiteral("paginas"));
    auto* paginas = new QVBoxLayout(m_paginas);
    paginas->setContentsMargins(0, 0, 0, 0);
    m_pasos = {
        bloqueAsistente(L("¿Cómo se llama y cuál es su logo?"),
                        new SeccionNombreLogo(m_p, m_venues, nullptr, m_cargador), m_paginas),
        bloqueAsistente(L("¿Dónde queda?"), new SeccionDireccion(m_p, false, m_regiones), m_paginas),
        bloqueAsistente(L("Teléfono del local"), new SeccionTelefono(m_p), m_paginas),
        bloqueAsistente(L("¿Qué noches tocas ahí?"), new SeccionNoches(m_p), m_paginas),
        bloqueAsistente(L("Peticiones en este venue"), new SeccionPeticionesVenue(m_p, m_catalogo), m_paginas),
        bloqueAsistente(L("Directorio"), new SeccionDirectorio(m_p), m_paginas),
    };
    for (QWidget* w : m_pasos)
        paginas->addWidget(w);
    capa->addWidget(m_paginas);
    m_listaAvisos = new QWidget(contenido);
    m_listaAvisos->setObjectName(QStringLiteral("avisos"));
    auto* lista = new QVBoxLayout(m_listaAvisos);
    lista->setContentsMargins(0, 0, 0, 0);
    m_listaAvisos->hide();
    capa->addWidget(m_listaAvisos);
    capa->addStretch(1);
    scroll->setWidget(contenido);
    ponerCuerpo(scroll);

    cerrar()->setText(L("Cancelar"));
    m_atras = new QPushButton(L("Atrás"), this);
    m_atras->setObjectName(QStringLiteral("atras"));
    m_atras->setAutoDefault(false);
    connect(m_atras, &QPushButton::clicked, this, [this] { irA(m_paso - 1); });
    pie()->addWidget(m_atras);
    m_activar = new QCheckBox(L("Estoy tocando aquí ahora"), this);
    m_activar->setObjectName(QStringLiteral("activar"));
    m_activar->setChecked(true);
    pie()->addWidget(m_activar);
    m_luego = new QPushButton(L("Llenar luego"), this);
    m_luego->setObjectName(QStringLiteral("luego"));
    m_luego->setAutoDefault(false);
    connect(m_luego, &QPushButton::clicked, this, [this] { irA(m_paso + 1); });
    pie()->addStretch(1);
    pie()->addWidget(m_luego);
    m_principal = agregarPrincipal(L("Siguiente"));
    connect(m_principal, &QPushButton::clicked, this, [this] {
        if (m_paso >= kPasos)
            listo();
        else
            siguiente();
    });

    connect(&m_p, &CopiaPerfil::cambiado, this, &AsistenteVenue::refrescar);
    irA(0);
}

AsistenteVenue::~AsistenteVenue() = default;

void AsistenteVenue::reject()
{
    if (m_paso == 0)
        HojaMarco::reject();
}

void AsistenteVenue::irA(int paso)
{
    m_paso = std::clamp(paso, 0, kPasos);
    mostrarAvisos({});
    for (int i = 0; i < m_pasos.size(); ++i)
        m_pasos[i]->setVisible(i == m_paso);
    if (m_paso >= kPasos && !m_final) {
        m_final = pantallaFinal();
        m_paginas->layout()->addWidget(m_final);
        m_final->show();
    }
    refrescar();
}

QWidget* AsistenteVenue::pantallaFinal()
{
    auto* w = new QWidget(m_paginas);
    w->setObjectName(QStringLiteral("final"));
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(18);
    capa->addWidget(bloqueAsistente(L("La página del público"), new VistaPreviaPagina(m_p, m_dj, nullptr, m_cargador), w));
    QWidget* tarjeta;
    if (m_p->directorio) {
        tarjeta = new TarjetaDirectorio(m_p, m_dj, nullptr, m_cargador);
    } else {
        auto* nota = new QLabel(L("No sale en el directorio (lo puedes cambiar luego)."));
        nota->setObjectName(QStringLiteral("sinDirectorio"));
        nota->setForegroundRole(QPalette::PlaceholderText);
        tarjeta = nota;
    }
    capa->addWidget(bloqueAsistente(L("La tarjeta del directorio"), tarjeta, w));
    if (!m_p->pendientes.isEmpty()) {
        auto* quedan = new QLabel(
            L("Quedan %lld cosas por llenar: sale «Completa tu venue» hasta que las termines.", qint64(m_p->pendientes.size())),
            w);
        quedan->setObjectName(QStringLiteral("quedan"));
        quedan->setWordWrap(true);
        QPalette p = quedan->palette();
        p.setColor(QPalette::WindowText, QColor(0xff, 0x95, 0x00));
        quedan->setPalette(p);
        capa->addWidget(quedan);
    }
    capa->addWidget(bloqueAsistente(L("Tu QR para las mesas"), new SeccionQR(m_p, m_notas), w));
    return w;
}

void AsistenteVenue::refrescar()
{
    const bool final = m_paso >= kPasos;
    const auto pasos = PerfilVenue::pasos();
    titulo()->setText(final ? L("¡Listo! Así se ve")
                            : L("Venue nuevo · paso %lld de 6: %@", qint64(m_paso + 1), pasos.value(m_paso).second));
    m_guardado->setVisible(!final && m_p->id != QLatin1String("nuevo"));
    cerrar()->setVisible(m_paso == 0);
    m_atras->setVisible(m_paso >= 1 && !final);
    m_luego->setVisible(m_paso >= 1 && !final);
    m_activar->setVisible(final);
    if (final)
        m_principal->setText(L("Listo"));
    else if (m_guardando)
        m_principal->setText(L("Guardando…"));
    else
        m_principal->setText(m_paso == kPasos - 1 ? L("Terminar") : L("Siguiente"));
    const QString nombre = m_p->nombre.trimmed();
    m_principal->setEnabled(!m_guardando && (m_paso != 0 || nombre.size() >= 2));
    // The reply lands on the step it was sent from: nothing moves or is edited meanwhile.
    m_atras->setEnabled(!m_guardando);
    m_luego->setEnabled(!m_guardando);
    m_paginas->setEnabled(!m_guardando);
}

void AsistenteVenue::setGuardando(bool v)
{
    m_guardando = v;
    refrescar();
}

void AsistenteVenue::mostrarAvisos(const QStringList& avisos)
{
    m_avisos = avisos;
    filasvenue::ponerAvisos(*m_listaAvisos, avisos);
}

QCoro::Task<> AsistenteVenue::siguiente()
{
    if (m_guardando || m_paso >= kPasos)
        co_return;
    mostrarAvisos({});
    setGuardando(true);
    const int paso = m_paso;
    QJsonObject extra;
    if (paso == 0)
        extra.insert(QStringLiteral("informe_crear"), 1);
    else if (paso == 4)
        extra.insert(QStringLiteral("pasos"), QJsonArray{QStringLiteral("peticiones")});
    else if (paso == 5)
        extra.insert(QStringLiteral("pasos"), QJsonArray{QStringLiteral("directorio")});
    const PerfilVenue p = m_p.perfil();
    std::optional<ConfigPeticiones> config;
    if (paso == 4)
        config = p.config;
    QPointer<AsistenteVenue> yo(this);
    Venues& venues = m_venues;
    const Venues::Guardado g = co_await venues.guardar(p.id, p.datos(), config, extra);
    if (!yo)
        co_return;
    setGuardando(false);
    if (!g.id) {
        mostrarAvisos(g.mensajes);
        co_return;
    }
    QStringList relevantes;
    for (const QString& m : g.mensajes) {
        // The town and the country are asked for on the address step; elsewhere they only hold up.
        if (paso == 1 || !deLugar(m))
            relevantes << m;
    }
    const QString id = *g.id;
    if (!relevantes.isEmpty()) {
        m_p.cambiar([&id](PerfilVenue& q) { q.id = id; });
        mostrarAvisos(relevantes);
        co_return;
    }
    bool hallado = false;
    for (const PerfilVenue& q : venues.perfiles()) {
        if (q.id == id) {
            m_p.setPerfil(q);
            hallado = true;
            break;
        }
    }
    if (!hallado)
        m_p.cambiar([&id](PerfilVenue& q) { q.id = id; });
    irA(paso + 1);
}

void AsistenteVenue::listo()
{
    if (m_activar->isChecked())
        m_venues.activar(m_p->id);
    accept();
}
