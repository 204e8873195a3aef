/*
 * Feeds the player's history to the ordinary track list. The texts and tracks are set once at
 * construction; later a history change replaces only the tracks, and a language change rebuilds
 * all the fields.
 */
#include "vistahistorial.h"

#include "app/idioma.h"
#include "player/reproductor.h"

#include <QEvent>

VistaHistorial::VistaHistorial(QWidget* parent) : VistaHistorial(Reproductor::shared(), ModelosFila::delPrograma(), parent)
{
}

VistaHistorial::VistaHistorial(Reproductor& rep, const ModelosFila& modelos, QWidget* parent)
    : ListaTemas(camposDe(rep), parent, modelos), m_rep(&rep)
{
    connect(&rep, &Reproductor::historialChanged, this, [this] {
        if (m_rep)
            setTemas(m_rep->historial());
    });
}

// Static because its result goes to the base constructor, before m_rep exists.
ListaTemas::Campos VistaHistorial::camposDe(const Reproductor& rep)
{
    Campos c;
    c.titulo = L("Historial");
    c.subtitulo = L("Lo último que escuchaste");
    c.temas = rep.historial();
    c.cargando = false;
    c.vacio = L("Todavía no has tocado nada.");
    return c;
}

void VistaHistorial::changeEvent(QEvent* evento)
{
    ListaTemas::changeEvent(evento);
    if (evento->type() == QEvent::LanguageChange && m_rep)
        setCampos(camposDe(*m_rep));
}
