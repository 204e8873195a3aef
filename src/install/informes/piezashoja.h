#pragma once

#include "ui/marcohoja.h"

#include <QString>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QWidget;

// A sheet that sends what the member wrote: its main button sends, and a failure is said in red
// under the sheet's own parts, kept until an attempt's outcome replaces it.
class HojaEnvio : public MarcoHoja
{
public:
    using MarcoHoja::MarcoHoja;

    bool enviando() const { return m_enviando; }
    const std::optional<QString>& error() const { return m_error; }
    QPushButton* botonEnviar() const { return botonPrincipal(); }

protected:
    // The red line, at the end of the column so far.
    void ponerLineaError();
    void setEnviando(bool enviando) { m_enviando = enviando; }
    void setError(std::optional<QString> error) { m_error = std::move(error); }
    // The red line shows the failure kept, if any.
    void mostrarError();

private:
    bool m_enviando = false;
    std::optional<QString> m_error;
    QLabel* m_lineaError = nullptr;
};

// What the feedback and report sheets are built of, drawn alike, besides their frame (MarcoHoja).
namespace piezasHoja {

// The red line under the text where a failure is said.
QLabel* error(QWidget* padre);
// The text field with a thin rounded frame in the secondary colour.
QPlainTextEdit* campo(const QString& nombre, int alto, QWidget* padre);

} // namespace piezasHoja
