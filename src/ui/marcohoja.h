#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The frame the program's small sheets share (the report, the feedback, the uninstall): the usual
// width and margins, a bold title and a secondary line under it, the sheet's own parts, and at the
// foot "Cancelar" (which closes it) and the sheet's main button. The texts follow the language:
// retraducir() runs at once and at every change of language.
class MarcoHoja : public QDialog
{
    Q_OBJECT
public:
    // The secondary line is of `puntosIntro` points, or the sheet's own size when 0.
    MarcoHoja(const QString& nombre, double puntosIntro, QWidget* parent = nullptr);

    QPushButton* botonCancelar() const { return m_cancelar; }
    QPushButton* botonPrincipal() const { return m_principal; }

    // A plain-text label that wraps, of `puntos` points (the parent's size when 0); secondary ones
    // in the placeholder colour.
    static QLabel* etiqueta(double puntos, bool secundaria, QWidget* padre);

protected:
    // The sheet's own parts go in this column, under the secondary line.
    QVBoxLayout* capa() const { return m_capa; }
    QLabel* titulo() const { return m_titulo; }
    QLabel* intro() const { return m_intro; }
    // Ends the column with the foot: an optional note at the left (the row then centres its parts
    // on it), "Cancelar" and the main button named `nombrePrincipal`.
    void ponerPie(const QString& nombrePrincipal, QLabel* nota = nullptr);
    // Puts the texts in the chosen language.
    virtual void retraducir() = 0;
    void changeEvent(QEvent* evento) override;

private:
    QVBoxLayout* m_capa;
    QLabel* m_titulo;
    QLabel* m_intro;
    QPushButton* m_cancelar = nullptr;
    QPushButton* m_principal = nullptr;
};
