#pragma once

#include "catalogue/zenobra.h"
#include "records/tema.h"
#include "requests/peticion.h"
#include "tracks/filatema.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>

class Catalogo;
class ListaTemas;
class Peticiones;
class QLabel;
class QLineEdit;
class QPushButton;

// The sheet in which the DJ finds a track for one request: the pool and the download engine searched
// at once with the request's own words (karaoke versions only for a karaoke turn), the results as
// standard track rows to play or drag to a deck, and the request put in the queue or marked played.
// Showing it records the request as the one being searched for, which karaoke mode reads when a
// karaoke track starts.
class VistaBuscarPeticion : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kAncho = 760;
    static constexpr int kAlto = 560;
    // Results asked of the pool.
    static constexpr qint64 kLimitePool = 60;

    explicit VistaBuscarPeticion(Peticion p, QWidget* parent = nullptr);
    VistaBuscarPeticion(Peticion p, Peticiones& pet, Catalogo& catalogo, const ModelosFila& modelos,
                        QWidget* parent = nullptr);
    ~VistaBuscarPeticion() override;

    const Peticion& peticion() const { return m_p; }
    // Searches the field's text: nothing under two characters (the results there stay). A newer
    // search replaces an older one still running, whose engine run is cut.
    void buscar();
    bool buscando() const { return m_buscando; }
    const QList<Tema>& pool() const { return m_pool; }
    const QList<Tema>& zenobra() const { return m_zenobra; }
    // What the list shows: the pool first for karaoke, the engine first for songs.
    QList<Tema> temas() const;
    ListaTemas* lista() const { return m_lista; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void mostrar();
    static QCoro::Task<> correr(QPointer<VistaBuscarPeticion> yo, quint64 vuelta, QString texto, Corte corte);

    Peticion m_p;
    Peticiones& m_pet;
    Catalogo& m_cat;
    bool m_mostrada = false;

    QList<Tema> m_pool;
    QList<Tema> m_zenobra;
    bool m_buscando = false;
    // Moves with each search: an older one's answers land nowhere.
    quint64 m_vuelta = 0;
    Corte m_corte;

    QLineEdit* m_campo;
    QPushButton* m_buscar;
    QLabel* m_quien;
    ListaTemas* m_lista;
    QPushButton* m_cerrar;
    QPushButton* m_aLaCola;
    QPushButton* m_tocada;
};
