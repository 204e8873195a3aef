#pragma once

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QDialog>
#include <QString>

#include <optional>

class Avisos;
class Informe;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The sheet that sends the diagnostic report with an optional comment. Building the report may take
// up to a minute (the engine's test search); the window stays usable meanwhile.
class VistaInforme : public QDialog
{
    Q_OBJECT
public:
    explicit VistaInforme(QWidget* parent = nullptr);
    VistaInforme(Informe& informe, Avisos& avisos, QWidget* parent = nullptr);

    bool enviando() const { return m_enviando; }
    const std::optional<QString>& error() const { return m_error; }
    QPushButton* botonEnviar() const { return m_enviar; }

    QCoro::Task<> enviar();

protected:
    void changeEvent(QEvent* evento) override;

private:
    void seguir();
    void retraducir();

    Informe& m_informe;
    Avisos& m_avisos;
    bool m_enviando = false;
    std::optional<QString> m_error;

    QLabel* m_titulo;
    QLabel* m_intro;
    QPlainTextEdit* m_texto;
    QLabel* m_ayuda;
    QLabel* m_errorEtiqueta;
    QPushButton* m_cancelar;
    QPushButton* m_enviar;
};
