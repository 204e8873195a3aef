#pragma once

#include "records/seccion.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Avisos;
class Cuenta;

// The member's saved browse filters, as the service last returned them. The list lives on the
// service only; the filter screen's star saves or removes a filter, the home shelf and the
// companion's folder show the list. Main thread only.
class FavoritosExplorar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<Fav> lista READ lista NOTIFY listaChanged)
public:
    struct Fav
    {
        // The service's identifier, the key for removing it.
        QString id;
        QString nombre;
        // Named as the favourite is.
        Filtro filtro;
        friend bool operator==(const Fav&, const Fav&) = default;
    };

    static FavoritosExplorar& shared();
    FavoritosExplorar(Cuenta& cuenta, Avisos& avisos, QObject* parent = nullptr);

    const QList<Fav>& lista() const { return m_lista; }

    // Loads the list from the service; every screen that shows favourites loads through here. True
    // when the service answered (a failure keeps the list there was).
    QCoro::Task<bool> cargar();
    // The first saved filter with the same pairs, whatever its name.
    std::optional<Fav> es(const Filtro& f) const;
    // Removes the filter when it is saved, saves it otherwise, then says so in a note.
    QCoro::Task<> alternar(Filtro f);

    // The list of one reply; entries without a text "id" or an object "filtro" are left out.
    static QList<Fav> favoritosDe(const QJsonObject& respuesta);

Q_SIGNALS:
    void listaChanged();

private:
    // Applies one reply: a 200 replaces the list, a 401 (no session) empties it, and any other
    // status (no network, the brake, a server error) keeps the list the member sees. True for a 200.
    bool leer(int estado, const QJsonObject& respuesta);
    void setLista(const QList<Fav>& lista);

    Cuenta& m_cuenta;
    Avisos& m_avisos;
    QList<Fav> m_lista;
};

size_t qHash(const FavoritosExplorar::Fav& fav, size_t semilla = 0);
