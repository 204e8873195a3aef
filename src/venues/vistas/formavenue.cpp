/*
 * Holds the body common to the venue sheets and sends their working copy to the service. The
 * constructor builds a scroll area with a column of pages and a hidden warning list; a derived
 * sheet fills the pages with seccion() and bloque(), then calls ponerForma() to put the result in
 * the frame. The sections it builds work on the same m_p, so an edit in one is part of what the
 * next save sends. enviar() is static and works from its arguments alone, which leaves the sheet
 * free to close during a save.
 */
#include "venues/vistas/formavenue.h"

#include "ui/letras.h"
#include "venues/vistas/filasvenue.h"
#include "venues/vistas/secciondireccion.h"
#include "venues/vistas/secciondirectorio.h"
#include "venues/vistas/seccionenlaces.h"
#include "venues/vistas/seccioneventos.h"
#include "venues/vistas/seccionnoches.h"
#include "venues/vistas/seccionnombrelogo.h"
#include "venues/vistas/seccionofertas.h"
#include "venues/vistas/seccionpeticionesvenue.h"
#include "venues/vistas/seccionqr.h"
#include "venues/vistas/secciontelefono.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QBoxLayout>

FormaVenue::FormaVenue(PerfilVenue perfil, const QString& titulo, QSize tamano, Venues& venues, Regiones& regiones,
                       Catalogo& catalogo, Avisos& avisos, QWidget* parent, CargadorImagenes* cargador)
    : HojaMarco(titulo, tamano, parent), m_venues(venues), m_regiones(regiones), m_catalogo(catalogo),
      m_notas(avisos), m_cargador(cargador), m_p(std::move(perfil))
{
    // Built apart and placed by ponerForma(), so that the header's own controls come first.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* contenido = new QWidget(scroll);
    auto* capa = new QVBoxLayout(contenido);
    capa->setContentsMargins(18, 14, 18, 14);
    capa->setSpacing(18);
    // Only one page shows at a time: a hidden page takes no room, so the warnings sit right under
    // the sections.
    m_paginas = new QWidget(contenido);
    m_paginas->setObjectName(QStringLiteral("paginas"));
    auto* paginas = new QVBoxLayout(m_paginas);
    paginas->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(m_paginas);
    m_listaAvisos = new QWidget(contenido);
    m_listaAvisos->setObjectName(QStringLiteral("avisos"));
    auto* lista = new QVBoxLayout(m_listaAvisos);
    lista->setContentsMargins(0, 0, 0, 0);
    m_listaAvisos->hide();
    capa->addWidget(m_listaAvisos);
    capa->addStretch(1);
    scroll->setWidget(contenido);
    // The scroll area has no parent yet. It gets one when ponerForma() hands it to the frame, so
    // each sheet must make that call.
    m_forma = scroll;
}

FormaVenue::~FormaVenue() = default;

// Meant to be called once per sheet: ponerCuerpo() releases the body it replaces, and from the
// first call on that body holds m_forma.
void FormaVenue::ponerForma(QWidget* arriba)
{
    if (!arriba) {
        ponerCuerpo(m_forma);
        return;
    }
    auto* cuerpo = new QWidget;
    auto* capa = new QVBoxLayout(cuerpo);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(14, 10, 14, 0);
    fila->addWidget(arriba);
    capa->addLayout(fila);
    // The stretch of 1 gives the spare height to the scrolling part, so the row above keeps its
    // natural height.
    capa->addWidget(m_forma, 1);
    ponerCuerpo(cuerpo);
}

// Returns a new section at each call, not yet placed in a layout. The caller has to place it,
// normally through bloque(), whose layout gives it a parent and so an owner.
QWidget* FormaVenue::seccion(Seccion s)
{
    switch (s) {
    case Seccion::NombreLogo:
        return new SeccionNombreLogo(m_p, m_venues, nullptr, m_cargador);
    case Seccion::Direccion:
        return new SeccionDireccion(m_p, false, m_regiones);
    case Seccion::PaisYZona:
        return new SeccionDireccion(m_p, true, m_regiones);
    case Seccion::Telefono:
        return new SeccionTelefono(m_p);
    case Seccion::Noches:
        return new SeccionNoches(m_p);
    case Seccion::Peticiones:
        return new SeccionPeticionesVenue(m_p, m_catalogo);
    case Seccion::Directorio:
        return new SeccionDirectorio(m_p);
    case Seccion::QR:
        return new SeccionQR(m_p, m_notas);
    case Seccion::Ofertas:
        return new SeccionOfertas(m_p, m_venues, nullptr, m_cargador);
    case Seccion::Eventos:
        return new SeccionEventos(m_p);
    case Seccion::Enlaces:
        return new SeccionEnlaces(m_p);
    }
    // Each enumerator returns in the switch, so a value added to Seccion needs its own case or
    // execution would reach this point, which is undefined behaviour.
    Q_UNREACHABLE();
}

QWidget* FormaVenue::bloque(const QString& titulo, std::initializer_list<QWidget*> secciones, QWidget* padre)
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
    for (QWidget* s : secciones)
        capa->addWidget(s);
    return w;
}

void FormaVenue::mostrarAvisos(const QStringList& avisos)
{
    m_avisos = avisos;
    filasvenue::ponerAvisos(*m_listaAvisos, avisos);
}

// Disables the pages' container and not the whole sheet: the footer and whatever ponerForma() put
// above stay as they were, so a sheet that wants its buttons off during a save must do that
// itself.
void FormaVenue::ponerGuardando(bool v)
{
    m_guardando = v;
    m_paginas->setEnabled(!v);
}

// `p` is taken by value so that it lives in the coroutine's frame across the wait, whatever
// happens to the sheet's copy. `venues` is a reference and is read again after the wait, so it
// must outlive the save.
QCoro::Task<FormaVenue::Envio> FormaVenue::enviar(Venues& venues, PerfilVenue p, bool conConfig, QString paso,
                                                  QJsonObject extra)
{
    // insert() replaces a "pasos" that the caller may have put in `extra`; the array sent holds
    // this single step.
    if (!paso.isEmpty())
        extra.insert(QStringLiteral("pasos"), QJsonArray{paso});
    std::optional<ConfigPeticiones> config;
    if (conConfig)
        config = p.config;
    const Venues::Guardado g = co_await venues.guardar(p.id, p.datos(), config, extra);
    Envio e{g, std::nullopt};
    // Without an id in the answer there is nothing to look up, and `perfil` stays empty.
    if (g.id) {
        // The model is already up to date when the save resumes here.
        for (const PerfilVenue& q : venues.perfiles()) {
            if (q.id == *g.id) {
                e.perfil = q;
                break;
            }
        }
    }
    co_return e;
}
