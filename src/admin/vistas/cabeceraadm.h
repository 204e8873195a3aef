#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The head of every staff screen: its title, one line under it, and "Actualizar".
class CabeceraAdm : public QWidget
{
    Q_OBJECT
public:
    CabeceraAdm(const QString& titulo, const QString& sub, std::function<void()> refrescar, QWidget* parent = nullptr);

    QString titulo() const;
    QString sub() const;
    void setSub(const QString& sub);
    QPushButton* botonActualizar() const { return m_actualizar; }

private:
    QLabel* m_titulo;
    QLabel* m_sub;
    QPushButton* m_actualizar;
};
