#pragma once

#include "admin/vistas/marcoadm.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <optional>

class Avisos;
class ListaComentarios;
class Navegacion;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The sheet to answer a member: the comment quoted, the answer, whether to mark it attended.
class HojaRespuesta : public QDialog
{
    Q_OBJECT
public:
    HojaRespuesta(const QJsonObject& c, const QString& respuesta, bool marcar, QWidget* parent);
    const QJsonObject& comentario() const { return m_c; }
    QLabel* titulo() const { return m_titulo; }
    QLabel* cita() const { return m_cita; }
    QPlainTextEdit* editor() const { return m_editor; }
    QCheckBox* marcar() const { return m_marcar; }
    QPushButton* enviar() const { return m_enviar; }
    QPushButton* cancelar() const { return m_cancelar; }
    // Sending needs two characters once white space is trimmed.
    static bool sePuedeEnviar(const QString& texto);

private:
    QJsonObject m_c;
    QLabel* m_titulo;
    QLabel* m_cita;
    QPlainTextEdit* m_editor;
    QCheckBox* m_marcar;
    QPushButton* m_cancelar;
    QPushButton* m_enviar;
};

// The sheet of an attached report, in full, selectable.
class HojaInforme : public QDialog
{
    Q_OBJECT
public:
    HojaInforme(const QString& texto, QWidget* parent);
    QPlainTextEdit* texto() const { return m_texto; }
    QPushButton* cerrar() const { return m_cerrar; }

private:
    QPlainTextEdit* m_texto;
    QPushButton* m_cerrar;
};

// The inbox of what members send from the program: staff read it newest first, answer a member,
// open the account, read an attached report and mark a comment attended. The unattended view keeps
// the comments badge.
class VistaAdmComentarios : public MarcoAdm
{
    Q_OBJECT
public:
    VistaAdmComentarios(Admin& adm, Navegacion& nav, Avisos& avisos, QWidget* parent = nullptr);
    VistaAdmComentarios();

    QCoro::Task<> cargar();
    bool todos() const { return m_todos; }
    // Flips between every comment and the unattended ones, and loads.
    void alternarTodos();
    const QList<QJsonObject>& comentarios() const { return m_cs; }
    // The comments shown, one painted row each.
    ListaComentarios* lista() const { return m_lista; }
    QPushButton* botonTodos() const { return m_botonTodos; }
    QLabel* etiquetaVacia() const { return m_vacio; }
    HojaRespuesta* hojaRespuesta() const { return m_hojaRespuesta; }
    HojaInforme* hojaInforme() const { return m_hojaInforme; }
    const QString& respuesta() const { return m_respuesta; }
    bool marcar() const { return m_marcar; }

    // The grey line after the name: kind, date, version and system, their separators kept when
    // empty.
    static QString lineaComentario(const QJsonObject& c);
    // The author's account id, when it reads as a whole number of at least 1.
    static std::optional<qint64> autor(const QJsonObject& c);

    void responder(const QJsonObject& c);
    void verInforme(const QString& texto);
    QCoro::Task<> marcarAtendido(QJsonObject c);

protected:
    void recargar() override;

private:
    void pintar();
    void ponerModo();
    void enviar();
    QCoro::Task<> mandar(QJsonObject c, QString texto, bool marcar);

    Navegacion& m_nav;
    Avisos& m_avisos;
    QList<QJsonObject> m_cs;
    bool m_todos = false;
    QString m_respuesta;
    bool m_marcar = true;
    // The comment whose answer failed: its text waits for the next "↩ Responder".
    std::optional<QString> m_sinEnviar;
    QPushButton* m_botonTodos;
    QLabel* m_vacio;
    ListaComentarios* m_lista;
    QPointer<HojaRespuesta> m_hojaRespuesta;
    QPointer<HojaInforme> m_hojaInforme;
};
