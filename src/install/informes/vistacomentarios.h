#pragma once

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QDialog>
#include <QString>

#include <optional>

class Avisos;
class Cuenta;
class Navegacion;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The sheet in which the member writes to the staff: a problem, an idea or anything else, sent with
// the kind, the version, the system and the screen the member was on. A failure keeps the text.
class VistaComentarios : public QDialog
{
    Q_OBJECT
public:
    // Fewer characters than this (blanks at both ends aside) cannot be sent.
    static constexpr int kMinimo = 3;

    explicit VistaComentarios(QWidget* parent = nullptr);
    VistaComentarios(Cuenta& cuenta, Navegacion& nav, Avisos& avisos, QWidget* parent = nullptr);

    QString tipo() const { return m_tipo; }
    bool enviando() const { return m_enviando; }
    const std::optional<QString>& error() const { return m_error; }
    QPushButton* botonEnviar() const { return m_enviar; }

    QCoro::Task<> enviar();

protected:
    void changeEvent(QEvent* evento) override;

private:
    void seguir();
    void retraducir();

    Cuenta& m_cuenta;
    Navegacion& m_nav;
    Avisos& m_avisos;
    QString m_tipo = QStringLiteral("problema");
    bool m_enviando = false;
    std::optional<QString> m_error;

    QLabel* m_titulo;
    QLabel* m_intro;
    QButtonGroup* m_tipos;
    QPlainTextEdit* m_mensaje;
    QLabel* m_errorEtiqueta;
    QLabel* m_nota;
    QPushButton* m_cancelar;
    QPushButton* m_enviar;
};
