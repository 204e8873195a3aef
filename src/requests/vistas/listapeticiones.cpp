/*
 * Supplies the rows of one request list: fila() builds a fresh row object from the model on
 * demand, and the tooltip handler asks that same object for the help under the pointer. The
 * constructor ties changes in pre-listening and covers to a repaint of the viewport.
 */
#include "requests/vistas/listapeticiones.h"

#include "player/preescucha.h"
#include "tracks/portada.h"
#include "ui/cargadorimagenes.h"

#include "requests/vistas/listafilaspeticion_def.h"

// The class header declares these two instantiations extern, so their code is emitted here, from
// the template bodies in the _def header.
template class DelegadoFilasPeticion<FilaPeticion>;
template class ListaFilasPeticion<FilaPeticion>;

ListaPeticiones::ListaPeticiones(Peticiones* pet, bool esCola, std::function<void(const Peticion&)> buscar,
                                 const ModelosFila& modelos, QWidget* parent)
    : ListaFilasPeticion(pet, esCola, std::move(buscar), modelos, 300, parent)
{
    // Its rows also show pre-listening and the covers.
    QWidget* vp = viewport();
    const auto todo = [vp] { vp->update(); };
    if (PreEscucha* pre = m_modelos.pre) {
        connect(pre, &PreEscucha::temaChanged, vp, todo);
        connect(pre, &PreEscucha::cargandoChanged, vp, todo);
    }
    connect(&Portada::cargador(), &CargadorImagenes::lista, vp, todo);
}

FilaPeticion ListaPeticiones::fila(int fila) const
{
    const QList<Peticion>& lista = modelo()->peticiones();
    // An index outside the model yields a blank row with no Peticiones behind it, instead of an
    // out-of-range access.
    if (fila < 0 || fila >= lista.size())
        return FilaPeticion(Peticion{}, std::nullopt, false, false, nullptr, {});
    const int n = static_cast<int>(lista.size());
    // In a queue of three, index 0 is numbered 1 and flagged first, index 2 is numbered 3 and
    // flagged last; a lone row gets both flags.
    return FilaPeticion(lista.at(fila), m_esCola ? std::optional<int>(fila + 1) : std::nullopt, m_esCola && fila == 0,
                        m_esCola && fila == n - 1, m_pet, m_buscar, m_modelos, modelo()->archivo(fila));
}

bool ListaPeticiones::viewportEvent(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        // The first line's items explain themselves; the rest is the row's parts' help.
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QModelIndex idx = indexAt(ayuda->pos());
        if (idx.isValid()) {
            const QString texto = fila(idx.row()).ayudaEn(rectDeFila(idx), ayuda->pos(), font());
            if (!texto.isEmpty()) {
                QToolTip::showText(ayuda->globalPos(), textoPlano::ayuda(texto), viewport());
                return true;
            }
        }
    }
    return ListaFilasPeticion::viewportEvent(evento);
}
