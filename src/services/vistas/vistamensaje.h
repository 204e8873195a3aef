#pragma once

#include "services/mensajes.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The sheet of one staff message: who sent it and when, its text (scrolling past a height), and a box
// to answer it. "Cerrar" and Escape close it; the window marks it read however it closes.
class VistaMensaje : public QDialog
{
    Q_OBJECT
public:
    VistaMensaje(const MensajeVireluna& m, Mensajes& mensajes, QWidget* parent = nullptr);

    // An answer is on its way.
    bool enviando() const { return m_enviando; }
    // The last send's failure, shown in red until the sheet closes.
    QString error() const;

private:
    QCoro::Task<> contestar();
    void setEnviando(bool v);

    MensajeVireluna m_m;
    Mensajes& m_mensajes;
    QPlainTextEdit* m_respuesta;
    QLabel* m_error;
    QPushButton* m_contestar;
    bool m_enviando = false;
};
