#pragma once

#include "app/navegacion.h"
#include "records/seccion.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class Red;
struct VecinosVentana;
class QVBoxLayout;

// The main window's search text, shared by the toolbar's field and the search screen. It belongs to
// the window, so it outlives the full window's rebuilds.
class TextoBusqueda : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString texto READ texto WRITE setTexto NOTIFY textoChanged)
public:
    explicit TextoBusqueda(QObject* parent = nullptr) : QObject(parent) {}
    const QString& texto() const { return m_texto; }
    void setTexto(const QString& texto);

Q_SIGNALS:
    void textoChanged(const QString& texto);

private:
    QString m_texto;
};

// Where each part of the program registers the screen of its sections. A section whose part has not
// registered shows an empty page with the section's name; the set section shows nothing here (the
// set builder's body shows sets).
namespace pantallas {

// What the column hands every screen.
struct Contexto
{
    TextoBusqueda& q;
    Navegacion& nav;
    // The home page's way to the announcements.
    std::function<void()> verAnuncios;
};

using Crear = std::function<QWidget*(const Seccion& seccion, Contexto& contexto)>;
// Hands a shown screen the new value of its section (another folder, another filter).
using Cambiar = std::function<void(QWidget* pantalla, const Seccion& seccion)>;

// One screen per case; for the staff console one per staff screen.
void registrar(Seccion::Caso caso, Crear crear, Cambiar cambiar = {});
void registrarAdmin(PantallaAdmin pantalla, Crear crear);
// Forgets every registration (tests).
void olvidar();
bool registrada(const Seccion& seccion);

// Whether moving from `a` to `b` keeps the same screen and only hands it the new value.
bool mismaPantalla(const Seccion& a, const Seccion& b);

} // namespace pantallas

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
