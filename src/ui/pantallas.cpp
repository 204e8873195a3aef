/*
 * Keeps the window's search text and a process-wide table from sections to the functions that make
 * their screens. Parts fill the table with registrar() and registrarAdmin(); crear() and cambiar()
 * look it up later, so a section must be registered before it is shown. Staff screens have a map
 * of their own, keyed by the PantallaAdmin the section carries.
 */
#include "ui/pantallas.h"

#include <map>

void TextoBusqueda::setTexto(const QString& texto)
{
    // An unchanged text emits nothing, so two views that write back what they hear do not loop.
    if (texto == m_texto)
        return;
    m_texto = texto;
    Q_EMIT textoChanged(m_texto);
}

namespace pantallas {

namespace {

struct Registro
{
    Crear crear;
    Cambiar cambiar;
};

struct Tabla
{
    std::map<Seccion::Caso, Registro> casos;
    std::map<PantallaAdmin, Crear> admin;
};

Tabla& tabla()
{
    static Tabla t;
    return t;
}

} // namespace

void registrar(Seccion::Caso caso, Crear crear, Cambiar cambiar)
{
    // Registering a case again replaces its earlier entry.
    tabla().casos[caso] = Registro{std::move(crear), std::move(cambiar)};
}

void registrarAdmin(PantallaAdmin pantalla, Crear crear)
{
    tabla().admin[pantalla] = std::move(crear);
}

void olvidar()
{
    tabla() = Tabla{};
}

bool registrada(const Seccion& s)
{
    if (s.caso == Seccion::Caso::admin) {
        const PantallaAdmin* p = s.como<PantallaAdmin>();
        return p && tabla().admin.count(*p) > 0;
    }
    return tabla().casos.count(s.caso) > 0;
}

bool mismaPantalla(const Seccion& a, const Seccion& b)
{
    if (a.caso != b.caso)
        return false;
    // Each staff screen is a screen of its own; every other case keeps its screen across values.
    if (a.caso == Seccion::Caso::admin)
        return a.como<PantallaAdmin>() && b.como<PantallaAdmin>() && *a.como<PantallaAdmin>() == *b.como<PantallaAdmin>();
    return true;
}

QWidget* crear(const Seccion& s, Contexto& contexto)
{
    const Tabla& t = tabla();
    if (s.caso == Seccion::Caso::admin) {
        const PantallaAdmin* p = s.como<PantallaAdmin>();
        if (!p)
            return nullptr;
        const auto it = t.admin.find(*p);
        // An entry may hold an empty function, and calling one would throw std::bad_function_call.
        return it != t.admin.end() && it->second ? it->second(s, contexto) : nullptr;
    }
    const auto it = t.casos.find(s.caso);
    return it != t.casos.end() && it->second.crear ? it->second.crear(s, contexto) : nullptr;
}

bool cambiar(QWidget* pantalla, const Seccion& s)
{
    const Tabla& t = tabla();
    const auto it = t.casos.find(s.caso);
    // registrarAdmin() stores no Cambiar, so staff screens registered only there give false.
    if (it == t.casos.end() || !it->second.cambiar)
        return false;
    it->second.cambiar(pantalla, s);
    return true;
}

} // namespace pantallas

