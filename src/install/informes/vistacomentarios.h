#pragma once

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include "install/informes/piezashoja.h"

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
class VistaComentarios : public HojaEnvio
{
    Q_OBJECT
public:
    // Fewer characters than this (blanks at both ends aside) cannot be sent.
    static constexpr int kMinimo = 3;

    explicit VistaComentarios(QWidget* parent = nullptr);
    VistaComentarios(Cuenta& cuenta, Navegacion& nav, Avisos& avisos, QWidget* parent = nullptr);

    QString tipo() const { return m_tipo; }
    QCoro::Task<> enviar();

private:
    void seguir();
    void retraducir() override;

    Cuenta& m_cuenta;
    Navegacion& m_nav;
    Avisos& m_avisos;
    QString m_tipo = QStringLiteral("problema");

    QButtonGroup* m_tipos;
    QPlainTextEdit* m_mensaje;
    QLabel* m_nota;
};
