#pragma once

#include "companion/peticiones/filapeticioncompacta.h"
#include "requests/vistas/listafilaspeticion.h"

#include <QWidget>

#include <functional>

class ModeloPeticiones;
class Peticiones;
class QLabel;
class QScrollArea;
class QToolButton;
class Venues;
struct PeticionBuscada;

extern template class DelegadoFilasPeticion<FilaPeticionCompacta>;
extern template class ListaFilasPeticion<FilaPeticionCompacta>;

using DelegadoPeticionesCompactas = DelegadoFilasPeticion<FilaPeticionCompacta>;

// One section of the pane. In the queue the first row is the next to play.
class ListaPeticionesCompactas : public ListaFilasPeticion<FilaPeticionCompacta>
{
    Q_OBJECT
public:
    ListaPeticionesCompactas(Peticiones* pet, bool esCola, std::function<void(const Peticion&)> buscar,
                             const ModelosFila& modelos = {}, QWidget* parent = nullptr);

    FilaPeticionCompacta fila(int fila) const override;
};

// The night's requests inside the companion: a header with the QR mark, the count of new requests,
// "llena" while tonight's list is full, the people with the request page open, and in karaoke mode
// the call of the next singer and "Callar" while a call is spoken; under it the queue (the first
// one next) and the new requests, karaoke before songs. It keeps no state: it follows the requests
// model, karaoke mode (as it lends itself to the requests), the venue store, the downloads and the
// player. Each embedder gives its own search.
class PeticionesCompactas : public QWidget
{
    Q_OBJECT
public:
    struct Modelos
    {
        Peticiones& pet;
        // The listeners counter; left out without the venue store.
        Venues* ven = nullptr;
        ModelosFila filas;

        static Modelos delPrograma();
    };
    PeticionesCompactas(const Modelos& m, std::function<void(const Peticion&)> buscar, QWidget* parent = nullptr);

    // The embedder's search for a request: the request is remembered as the one being searched for,
    // then the embedder looks its track up.
    static std::function<void(const Peticion&)> buscarCon(Peticiones& pet,
                                                          std::function<void(const PeticionBuscada&)> buscar);

    // --- What it shows, for tests ------------------------------------------------------------------
    QLabel* cuentaNuevas() const { return m_nuevas; }
    QLabel* llena() const { return m_llena; }
    QLabel* conectados() const { return m_conectados; }
    QToolButton* llamar() const { return m_llamar; }
    QToolButton* callar() const { return m_callar; }
    QLabel* tituloCola() const { return m_tituloCola; }
    QLabel* tituloNuevas() const { return m_tituloNuevas; }
    QLabel* vacio() const { return m_vacio; }
    ListaPeticionesCompactas* cola() const { return m_cola; }
    ListaPeticionesCompactas* nuevas() const { return m_listaNuevas; }
    QScrollArea* desplazable() const { return m_scroll; }

protected:
    void changeEvent(QEvent* evento) override;

private:
    void actualizar();
    void actualizarCabecera();

    Modelos m_m;
    QLabel* m_qr = nullptr;
    QLabel* m_titulo = nullptr;
    QLabel* m_nuevas = nullptr;
    QLabel* m_llena = nullptr;
    QLabel* m_conectados = nullptr;
    QToolButton* m_llamar = nullptr;
    QToolButton* m_callar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_tituloCola = nullptr;
    QLabel* m_tituloNuevas = nullptr;
    QLabel* m_vacio = nullptr;
    ListaPeticionesCompactas* m_cola = nullptr;
    ListaPeticionesCompactas* m_listaNuevas = nullptr;
};
