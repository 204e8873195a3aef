#pragma once

#include "companion/navegador/filadato.h"
#include "player/vistas/haciavdj.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Catalogo;
class ColaVDJ;
class Girando;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// How the info tab looks other versions of a song up in the pool.
namespace versionesPool {
// The base title (folded, before " (") and the query (the first artist as written, one space, the
// base title); nothing for a track that is not the pool's or the engine's.
struct Consulta
{
    QString base;
    QString q;
};
std::optional<Consulta> consulta(const Tema& principal);
// The main track first, then the returned tracks that are no karaoke and whose folded title holds
// the base, in the returned order, each key once.
QList<Tema> elegir(const Tema& principal, const QString& base, const QList<Tema>& devueltos);
} // namespace versionesPool

// One version of the chosen song: play, its name with origin, medium and tempo, the on-disk mark,
// pre-listening, "+ Cola" and the drag handle. A double click plays; the secondary click opens the
// track's menu.
class FilaVersion : public QWidget
{
    Q_OBJECT
public:
    FilaVersion(const Tema& t, const HaciaVDJ::Modelos& m, ColaVDJ* cola, QWidget* parent = nullptr);
    const Tema& tema() const { return m_t; }
    QLabel* nombre() const { return m_nombre; }
    QLabel* tempo() const { return m_tempo; }
    QToolButton* masCola() const { return m_masCola; }
    void tocar();

protected:
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;

private:
    Tema m_t;
    HaciaVDJ::Modelos m_m;
    QLabel* m_nombre;
    QLabel* m_tempo;
    QToolButton* m_masCola;
};

// The side panel's info tab: the song chosen in the central list with its cover, title, artist,
// origin, tempo, key and genre, and under "VERSIONES" one row per version. A row without versions
// of its own looks them up in the pool; only the chosen row's lookup moves the spinner and the list.
class SideInfo : public QWidget
{
    Q_OBJECT
public:
    using Buscar = std::function<QCoro::Task<QList<Tema>>(QString q)>;
    struct Modelos
    {
        HaciaVDJ::Modelos vdj;
        ColaVDJ* cola = nullptr;
        // The pool's answer for a query (40 at most, no genre); a failure is an empty list.
        Buscar buscar;

        static Modelos delPrograma();
    };
    static constexpr int kLimite = 40;
    // The pool's search of the catalogue: the query alone, no genre, 40 at most.
    static Buscar buscarEnPool(Catalogo& catalogo);

    // Follows the central list's chosen row.
    explicit SideInfo(QWidget* parent = nullptr);
    SideInfo(const Modelos& m, QWidget* parent = nullptr);

    void setFila(const std::optional<FilaDato>& fila);

    const QList<Tema>& versiones() const { return m_versiones; }
    bool buscando() const { return m_buscando; }
    QList<FilaVersion*> filas() const { return m_filas; }
    QLabel* nada() const { return m_nada; }
    QLabel* sinVersiones() const { return m_sinVersiones; }
    QLabel* titulo() const { return m_titulo; }
    QLabel* detalles() const { return m_detalles; }
    Girando* girando() const { return m_girando; }

private:
    QCoro::Task<> cargarVersiones(FilaDato fila, quint64 vuelta);
    void construir();
    void mostrarFila();
    void ponerVersiones(const QList<Tema>& v);
    void ponerBuscando(bool v);

    Modelos m_m;
    std::optional<FilaDato> m_fila;
    QList<Tema> m_versiones;
    bool m_buscando = false;
    // Each chosen row starts a new lookup; an older one's answer lands nowhere.
    quint64 m_vuelta = 0;
    QLabel* m_nada = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_cabecera = nullptr;
    QWidget* m_portada = nullptr;
    QLabel* m_titulo = nullptr;
    QLabel* m_artista = nullptr;
    QWidget* m_lineaDetalles = nullptr;
    QHBoxLayout* m_capaOrigen = nullptr;
    QPointer<QWidget> m_origen;
    QLabel* m_detalles = nullptr;
    QLabel* m_genero = nullptr;
    Girando* m_girando = nullptr;
    QVBoxLayout* m_capaFilas = nullptr;
    QList<FilaVersion*> m_filas;
    QLabel* m_sinVersiones = nullptr;
};
