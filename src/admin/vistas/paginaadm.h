#pragma once

#include "admin/vistas/marcoadm.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class TablaAdm;

// A staff screen that shows one page of the service: it loads `ruta` when shown and on "Actualizar"
// (the frame shows the load under way and a failure, which keeps what showed), keeps the newest
// reply and paints it. Its tables stand under bold titles; an empty table says so itself.
class PaginaAdm : public MarcoAdm
{
    Q_OBJECT
public:
    PaginaAdm(Admin& adm, const QString& titulo, const QString& ruta, QWidget* parent = nullptr);

    QCoro::Task<> cargar();
    const QJsonObject& respuesta() const { return m_r; }
    // A reply has come, an empty one too.
    bool leida() const { return m_leida; }
    // A figure as the page shows it: blank until a reply comes, then "—" where the reply has none.
    QString cifra(const QString& texto) const;

protected:
    void recargar() override;
    // Shows respuesta().
    virtual void pintar() = 0;
    // What a newly kept reply does: it is painted.
    virtual void alLlegar() { pintar(); }

    // A table with its title (none when empty) at the end of the screen's column.
    TablaAdm* agregarTabla(const QString& titulo, const QStringList& columnas, std::function<void(int)> alTocar = {});
    // A table with its title as one of the columns of `fila`, side by side, each to the top.
    TablaAdm* agregarTabla(QHBoxLayout* fila, const QString& titulo, const QStringList& columnas,
                           std::function<void(int)> alTocar = {});
    // A row for side-by-side tables, at the end of the screen's column.
    QHBoxLayout* agregarFila();
    // The rows, and the table and its title shown only when there are any.
    static void ponerSiHay(QLabel* titulo, TablaAdm* tabla, const QList<QStringList>& filas);

private:
    QString m_ruta;
    QJsonObject m_r;
    bool m_leida = false;
};
