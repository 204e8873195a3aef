#pragma once

#include "venues/copiaperfil.h"
#include "venues/venues.h"
#include "venues/vistas/hojamarco.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>

#include <initializer_list>
#include <optional>

class Avisos;
class CargadorImagenes;
class Catalogo;
class Regiones;

// What the set-up wizard and the editor share: the working copy of the profile, a scrolling body of
// pages (only one shows) with the warnings of the last save under them, every section built over the
// copy in one place, and the one save of the whole copy. Each sheet arranges the sections its way
// and decides what a save's answer does.
class FormaVenue : public HojaMarco
{
    Q_OBJECT
public:
    ~FormaVenue() override;

    CopiaPerfil& copia() { return m_p; }
    bool guardando() const { return m_guardando; }
    const QStringList& avisos() const { return m_avisos; }

protected:
    enum class Seccion
    {
        NombreLogo,
        Direccion,
        // The DJ's own profile: the country and the zone of the private nights only.
        PaisYZona,
        Telefono,
        Noches,
        Peticiones,
        Directorio,
        QR,
        Ofertas,
        Eventos,
        Enlaces,
    };

    // What one save left: the service's answer, and the saved profile as the model holds it
    // afterwards (none when the model does not list it).
    struct Envio
    {
        Venues::Guardado guardado;
        std::optional<PerfilVenue> perfil;
    };

    FormaVenue(PerfilVenue perfil, const QString& titulo, QSize tamano, Venues& venues, Regiones& regiones,
               Catalogo& catalogo, Avisos& avisos, QWidget* parent, CargadorImagenes* cargador);

    // One section over the copy, built as both sheets show it.
    QWidget* seccion(Seccion s);
    // A titled block of the form, its sections stacked under the title (none when it is empty).
    QWidget* bloque(const QString& titulo, std::initializer_list<QWidget*> secciones, QWidget* padre);
    QWidget* bloque(const QString& titulo, std::initializer_list<QWidget*> secciones)
    {
        return bloque(titulo, secciones, m_paginas);
    }
    // The pages' column, where each sheet adds its pages (parented to it).
    QWidget* paginas() const { return m_paginas; }
    // Puts the scrolling body in the frame, after the sheet has added its pages; `arriba`, when
    // given, stays above it across the whole width (the editor's tabs) and does not scroll.
    void ponerForma(QWidget* arriba = nullptr);

    void mostrarAvisos(const QStringList& avisos);
    // While a save runs nothing in the pages can be edited: its reply lands on what was sent.
    void ponerGuardando(bool v);

    // Sends the whole profile `p` with its request settings when `conConfig`, the step it completes
    // in "pasos" (none when empty) and `extra`. It touches no sheet, so a sheet closed meanwhile
    // still hears the answer through whoever awaits it.
    static QCoro::Task<Envio> enviar(Venues& venues, PerfilVenue p, bool conConfig, QString paso,
                                     QJsonObject extra = {});

    Venues& m_venues;
    Regiones& m_regiones;
    Catalogo& m_catalogo;
    Avisos& m_notas;
    CargadorImagenes* m_cargador;
    CopiaPerfil m_p;

private:
    bool m_guardando = false;
    QStringList m_avisos;
    QWidget* m_forma;
    QWidget* m_paginas;
    QWidget* m_listaAvisos;
};
