#pragma once

#include "ui/pantallas.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class Red;
class VecinosVentana;
class QVBoxLayout;

// The right-hand column of the main window: the offline notice, the pre-listening bar, the plugin
// notice and the video panel on top, the shown section's screen under them, the small video over
// the bottom-trailing corner. Only the shown section's screen exists.
class ColumnaDetalle : public QWidget
{
    Q_OBJECT
public:
    ColumnaDetalle(TextoBusqueda& q, Navegacion& nav, Red& red, VecinosVentana& vecinos, QWidget* parent = nullptr);

    // The screen shown now, and the section it was made for.
    QWidget* pantalla() const { return m_pantalla; }
    const Seccion& mostrada() const { return m_mostrada; }

    // The title of the empty page of a section whose screen is not there yet.
    static QString tituloVacio(const Seccion& seccion, const Navegacion& nav);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void elegir();
    QWidget* crear(const Seccion& seccion);
    void colocarMini();

    TextoBusqueda& m_q;
    Navegacion& m_nav;
    pantallas::Contexto m_contexto;
    QVBoxLayout* m_pila;
    QPointer<QWidget> m_pantalla;
    QPointer<QWidget> m_mini;
    Seccion m_mostrada;
};
