#pragma once

#include "admin/vistas/marcoadm.h"
#include "app/servicio.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

class Navegacion;
class QComboBox;
class QLabel;
class QLineEdit;
class TablaAdm;

// The member search: by name, user name, e-mail or phone, narrowed by account state. Typing loads
// once the keys rest; a click on a member opens their account.
class VistaAdmDJs : public MarcoAdm
{
    Q_OBJECT
public:
    explicit VistaAdmDJs(Admin& adm, Navegacion& nav, QWidget* parent = nullptr);
    VistaAdmDJs();

    QCoro::Task<> cargar();

    // The filter values, in the menu's order ("" is every member).
    static const QStringList& filtros();
    // How long the search text must rest before it is searched.
    static constexpr std::chrono::milliseconds kPausa{400};

    const QString& filtro() const { return m_filtro; }
    const QList<QJsonObject>& djs() const { return m_djs; }
    QLineEdit* campoBusqueda() const { return m_q; }
    QComboBox* menuFiltro() const { return m_menu; }
    QLabel* cuenta() const { return m_cuenta; }
    TablaAdm* tabla() const { return m_tabla; }

protected:
    void recargar() override;

private:
    QCoro::Task<> alEscribir(QString texto);
    void pintar();
    void abrir(int fila);
    Campos campos() const;

    Navegacion& m_nav;
    QString m_filtro;
    QList<QJsonObject> m_djs;
    QLineEdit* m_q;
    QComboBox* m_menu;
    QLabel* m_cuenta;
    TablaAdm* m_tabla;
};
