#pragma once

#include "app/navegacion.h"
#include "records/seccion.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QWidget;

// The main window's search text, shared by the toolbar's field and the search screen. It belongs to
// the window, so it outlives the full window's rebuilds.
class TextoBusqueda : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString texto READ texto WRITE setTexto NOTIFY textoChanged)
public:
    explicit TextoBusqueda(QObject* parent = nullptr) : QObject(parent) {}
    // The typing pause: a text left alone this long is searched, or read as a link.
    static constexpr std::chrono::milliseconds kPausa{350};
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
// The registered screen of the section; nullptr when none is registered or it made none.
QWidget* crear(const Seccion& seccion, Contexto& contexto);
// Hands a shown screen the new value of its section; false when its case registered no way to.
bool cambiar(QWidget* pantalla, const Seccion& seccion);
bool registrada(const Seccion& seccion);

// Whether moving from `a` to `b` keeps the same screen and only hands it the new value.
bool mismaPantalla(const Seccion& a, const Seccion& b);

} // namespace pantallas
