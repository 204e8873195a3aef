#pragma once

#include "admin/vistas/marcoadm.h"
#include "app/cuenta.h"
#include "app/servicio.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class Avisos;
class Navegacion;
class QDialog;
class QHBoxLayout;
class QLabel;
class QMessageBox;
class QPushButton;
class TablaAdm;
class TarjetaAdm;

// One member's account as staff see it: who they are, plan and payments, computers, comments,
// messages, what staff did and the latest downloads; and the support actions on it. Each action
// asks first, tells the service's answer in the note and reloads the account.
class VistaAdmDJ : public MarcoAdm
{
    Q_OBJECT
public:
    VistaAdmDJ(Admin& adm, Navegacion& nav, Avisos& avisos, qint64 id, QWidget* parent = nullptr);
    explicit VistaAdmDJ(qint64 id);

    qint64 id() const { return m_id; }
    // Another member on the same page: what showed of the previous one goes, and the new one loads.
    void setId(qint64 id);

    QCoro::Task<> cargar();
    // One support action: "id", "accion" and the extra fields; an extra "_2" is not sent, it sends
    // the action to the second route.
    QCoro::Task<> accion(QString nombre, Campos extra);
    // Saving the account form: the e-mail and phone when either changed, then the extra computers
    // when their number changed.
    QCoro::Task<> guardar(QString email, QString tel, QString asientos);

    const QJsonObject& cuenta() const { return m_f; }
    // This id's account came back (2xx and no "error"): only then can staff act on it.
    bool cargada() const { return m_cargada; }

    // The question before an action; the three forms.
    void preguntar(const QString& titulo, const QString& accion, const Campos& extra = {});
    void abrirRegalar();
    void abrirEditar();
    void abrirEscribir();
    QMessageBox* confirmacion() const;
    QDialog* hoja() const;

    // The note an action ends in.
    static QString nota(const Cuenta::Resultado& r);
    // The chat address for a phone: the base, "1" before exactly ten digits, the digits; empty
    // without digits or without a secure base.
    static QUrl direccionChat(const QString& tel);
    static inline const QString kClaveChat = QStringLiteral("VRLNWhatsApp");
    // The full-access level the gift of days grants, in the service's own word.
    static inline const QString kNivelCompleto = QStringLiteral("Pro");

    QList<TarjetaAdm*> tarjetas() const { return m_tarjetas; }
    QLabel* aviso() const { return m_aviso; }
    QLabel* tituloComputadoras() const { return m_tituloCompus; }
    QLabel* sinComputadoras() const { return m_sinCompus; }
    // The computer rows' texts ("name · seen") and their buttons.
    QStringList computadoras() const;
    QList<QPushButton*> botonesDesconectar() const { return m_desconectar; }
    TablaAdm* tablaCobros() const { return m_cobros; }
    // The table under each optional heading (comments, messages, audit trail, downloads); shown
    // only with rows.
    QList<TablaAdm*> tablasOpcionales() const { return m_opcionales; }
    // An action button by its object name ("reset", "escribir", "pase", "paypal", "levantar",
    // "regalar", "editar", "chat").
    QPushButton* boton(const QString& nombre) const;
    QPushButton* botonVolver() const { return m_volver; }

protected:
    void recargar() override;

private:
    void pintar();
    void pintarComputadoras();
    void cerrarPreguntas();
    // A form's empty frame over `padre`; abrirHoja() opens the recipe that fills it.
    static QDialog* nuevaHoja(QWidget* padre, const QString& nombre, int ancho, int espacio);
    void abrirHoja(std::function<QDialog*(QWidget*)> fabrica);

    Navegacion& m_nav;
    Avisos& m_avisos;
    qint64 m_id;
    QJsonObject m_f;
    bool m_cargada = false;

    QPushButton* m_volver;
    QList<QPushButton*> m_acciones;
    QLabel* m_aviso;
    QList<TarjetaAdm*> m_tarjetas;
    QLabel* m_tituloCompus;
    QLabel* m_sinCompus;
    QWidget* m_compus;
    QList<QPushButton*> m_desconectar;
    TablaAdm* m_cobros;
    QList<QWidget*> m_secciones;
    QList<TablaAdm*> m_opcionales;
    QPointer<QMessageBox> m_confirmacion;
    QPointer<QDialog> m_hoja;
};
