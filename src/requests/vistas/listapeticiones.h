#pragma once

#include "requests/vistas/filapeticion.h"
#include "requests/vistas/listafilaspeticion.h"

extern template class DelegadoFilasPeticion<FilaPeticion>;
extern template class ListaFilasPeticion<FilaPeticion>;

using DelegadoPeticiones = DelegadoFilasPeticion<FilaPeticion>;

// One section's requests on the requests screen. In the queue the rows are numbered and the first
// and last know it.
class ListaPeticiones : public ListaFilasPeticion<FilaPeticion>
{
    Q_OBJECT
public:
    ListaPeticiones(Peticiones* pet, bool esCola, std::function<void(const Peticion&)> buscar,
                    const ModelosFila& modelos = {}, QWidget* parent = nullptr);

    FilaPeticion fila(int fila) const override;

protected:
    bool viewportEvent(QEvent* evento) override;
};
