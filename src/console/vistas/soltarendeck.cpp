/*
 * Filters a widget's drag events and turns a drop into one load for its deck. soltarDatos picks
 * the track or file, soltar stores it as pending and looks at the deck, and hacer loads it. When
 * the deck is playing, the load goes through preguntar first, or is turned down with a note if the
 * bridge has no controls.
 */
#include "console/vistas/soltarendeck.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "console/arrastrecompa.h"
#include "console/vistas/preguntadeck.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

SoltarEnDeck::SoltarEnDeck(QWidget* objetivo, int deck, PuenteVDJ& puente, ColaVDJ& cola, ArrastreCompa& arrastre,
                           Avisos& avisos)
    : QObject(objetivo)
    , m_objetivo(objetivo)
    , m_deck(deck)
    , m_puente(puente)
    , m_cola(cola)
    , m_arrastre(arrastre)
    , m_avisos(avisos)
{
    objetivo->setAcceptDrops(true);
    objetivo->installEventFilter(this);
}

QMessageBox* SoltarEnDeck::alerta() const
{
    return m_alerta;
}

bool SoltarEnDeck::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != m_objetivo)
        return false;
    if (const auto sobre = ArrastreCompa::encima(*evento)) {
        setEncima(*sobre);
        return true;
    }
    switch (evento->type()) {
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(evento);
        setEncima(false);
        if (e->mimeData() && soltarDatos(*e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    default:
        return false;
    }
}

bool SoltarEnDeck::soltarDatos(const QMimeData& datos)
{
    if (!ArrastreCompa::legible(datos)) {
        m_pendiente.reset();
        return false;
    }
    if (datos.hasFormat(ArrastreCompa::tipo())) {
        // A key not dragged in this run loads nothing, though the drop was taken.
        const QList<Tema> temas = m_arrastre.leer(datos);
        if (!temas.isEmpty())
            soltar({temas.first(), {}});
        return true;
    }
    // Only the first local file counts, as a deck takes one track: a web address followed by two
    // files loads the first of the two. With no local file the drop is still taken, but nothing
    // loads.
    for (const QUrl& url : datos.urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            soltar({std::nullopt, url.toLocalFile()});
            break;
        }
    }
    return true;
}

void SoltarEnDeck::soltar(Pendiente pendiente)
{
    // While the DJ answers about one load, another drop on the deck waits for nothing.
    if (m_alerta)
        return;
    // Stored before the deck is looked at, because both preguntar and hacer read the load from
    // here.
    m_pendiente = std::move(pendiente);
    const std::optional<DeckVDJ> estado = m_puente.deck(m_deck);
    // A deck without a reported state is treated as not playing, so the load goes ahead unforced.
    if (estado && estado->sonando) {
        if (m_puente.conControles()) {
            preguntar();
        } else {
            m_avisos.setNota(L("Ese deck está sonando: no se carga encima."));
            m_pendiente.reset();
        }
        return;
    }
    hacer(false);
}

void SoltarEnDeck::hacer(bool forzar)
{
    if (!m_pendiente)
        return;
    // Emptied before loading, so each pending load is used once and a reset by the closing
    // question afterwards changes nothing.
    const Pendiente p = *std::exchange(m_pendiente, std::nullopt);
    if (p.tema)
        m_cola.cargar(*p.tema, m_deck, forzar);
    else if (!p.ruta.isEmpty())
        m_cola.cargarRuta(p.ruta, m_deck, forzar);
}

void SoltarEnDeck::preguntar()
{
    // Captured by value below, because the title can be asked for again long after this method has
    // returned.
    const QString letra = DeckVDJ::letra(m_deck);
    PreguntaDeck pregunta;
    pregunta.titulo = [letra] { return L("Deck %@ está sonando. ¿Cargar igual?", letra); };
    pregunta.texto = [] { return L("Lo que suena en ese deck se corta."); };
    pregunta.no = [] { return L("No cargar"); };
    pregunta.si = [] { return L("Cargar igual"); };
    // The box forgets what is pending as it closes, which may come before this click is handled.
    pregunta.alSi = [this, p = *m_pendiente] {
        // Put back from the copy taken when the question was made, since hacer does nothing
        // without a pending load.
        m_pendiente = p;
        hacer(true);
    };
    // However else it closes, nothing is loaded.
    pregunta.alCerrar = [this] { m_pendiente.reset(); };
    // Each remade box replaces the last one here. The pointer clears itself when the box is
    // deleted, and from then on soltar accepts drops again.
    preguntarDeck(m_objetivo, std::move(pregunta), this, [this](QMessageBox* caja) { m_alerta = caja; });
}

void SoltarEnDeck::setEncima(bool v)
{
    if (m_encima == v)
        return;
    m_encima = v;
    // Sent after the field is set, so a slot that reads encima() finds the new value.
    Q_EMIT encimaChanged(v);
}
