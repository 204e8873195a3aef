#pragma once

#include "app/navegacion.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// The toolbar's search field. It edits a search text that belongs to the main window (which gives the
// same text to the search screen): the window connects textoChanged to its own text and calls
// setTexto when its text changes elsewhere. Return and Ctrl+F take the window to the search section.
class CampoBuscar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString texto READ texto WRITE setTexto NOTIFY textoChanged)
public:
    explicit CampoBuscar(Navegacion& navegacion = Navegacion::shared(), QWidget* parent = nullptr);

    QString texto() const;
    void setTexto(const QString& texto);
    // Whether the field has the keyboard focus.
    bool foco() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void textoChanged(const QString& texto);
    // Return was pressed in the field.
    void enviado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alEnviar();
    void alAtajo();
    void retraducir();

    Navegacion& m_navegacion;
    QLineEdit* m_campo;
    QToolButton* m_borrar;
};
