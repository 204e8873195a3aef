/*
 * Loads one route of the service and keeps its last good reply for the subclass to paint. The
 * frame calls recargar(), which starts cargar(); when a reply arrives it is stored, the page
 * counts as read, and alLlegar() paints it. The remaining methods build the tables and rows that
 * the painting fills.
 */
#include "admin/vistas/paginaadm.h"

#include "admin/ayudasadm.h"
#include "admin/cargaadm.h"
#include "admin/vistas/tablaadm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

PaginaAdm::PaginaAdm(Admin& adm, const QString& titulo, const QString& ruta, QWidget* parent)
    : MarcoAdm(adm, titulo, parent), m_ruta(ruta)
{
}

void PaginaAdm::recargar()
{
    // The returned task is dropped and the coroutine runs on by itself, so it may outlive this
    // screen.
    cargar();
}

QCoro::Task<> PaginaAdm::cargar()
{
    QPointer<PaginaAdm> yo(this);
    // A tick during a slow load starts another: the frame's load keeps only the newest reply.
    const std::optional<QJsonObject> r = co_await carga().cargar(m_ruta);
    // Check `yo` before any member: the screen may have been destroyed during the wait. Without a
    // result, the earlier reply and m_leida stay as they were.
    if (!yo || !r)
        co_return;
    m_r = *r;
    // Set before alLlegar(), so that cifra() already gives dashes for missing figures in this
    // first painting.
    m_leida = true;
    alLlegar();
}

QString PaginaAdm::cifra(const QString& texto) const
{
    return m_leida ? adm::oRaya(texto) : texto;
}

TablaAdm* PaginaAdm::agregarTabla(const QString& titulo, const QStringList& columnas, std::function<void(int)> alTocar)
{
    if (!titulo.isEmpty())
        cuerpo()->addWidget(tituloSeccion(titulo, this));
    auto* tabla = new TablaAdm(columnas, {}, std::move(alTocar), this);
    cuerpo()->addWidget(tabla);
    return tabla;
}

QHBoxLayout* PaginaAdm::agregarFila()
{
    auto* fila = new QHBoxLayout();
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(24);
    cuerpo()->addLayout(fila);
    return fila;
}

TablaAdm* PaginaAdm::agregarTabla(QHBoxLayout* fila, const QString& titulo, const QStringList& columnas,
                                   std::function<void(int)> alTocar)
{
    auto* tabla = new TablaAdm(columnas, {}, std::move(alTocar), this);
    auto* columna = new QVBoxLayout();
    columna->setContentsMargins(0, 0, 0, 0);
    // A stack's usual gap, not the style's.
    columna->setSpacing(8);
    columna->addWidget(tituloSeccion(titulo, this));
    columna->addWidget(tabla);
    // The equal stretch shares the width between the columns. The alignment below must follow this
    // call, as it applies to a layout already in the row.
    fila->addLayout(columna, 1);
    // The shorter column keeps to the top of the row.
    fila->setAlignment(columna, Qt::AlignTop);
    return tabla;
}

void PaginaAdm::ponerSiHay(QLabel* titulo, TablaAdm* tabla, const QList<QStringList>& filas)
{
    tabla->setFilas(filas);
    titulo->setVisible(!filas.isEmpty());
    tabla->setVisible(!filas.isEmpty());
}
