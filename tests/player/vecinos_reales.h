#pragma once

#include "player/preescucha.h"
#include "player/reproductor.h"

#include <QHash>
#include <QUrl>

#include <optional>

#ifndef Q_MOC_RUN
// What the player asks of the program when it plays real files: the file of each track from the
// test's table (read at every question, so the test may fill it later), no address for anything
// else, no crossfade unless the test sets one, and a network that is there.
class VecinosDeArchivos final : public Reproductor::Vecinos, public PreEscucha::Vecinos
{
public:
    explicit VecinosDeArchivos(const QHash<QString, QUrl>& archivos) : m_archivos(archivos) {}

    std::optional<QUrl> paraSonar(const Tema& t) override
    {
        const auto it = m_archivos.constFind(t.clave());
        return it == m_archivos.cend() ? std::nullopt : std::optional<QUrl>(*it);
    }
    QCoro::Task<Direccion> direccion(Tema) override { co_return Direccion::fallo(QString()); }
    std::optional<OrigenSonido> aqui() const override { return std::nullopt; }
    double fundido() const override { return m_fundido; }
    bool conectada() const override { return true; }
    bool enDisco(const Tema& t) const override { return m_archivos.contains(t.clave()); }

    void setFundido(double segundos) { m_fundido = segundos; }

private:
    const QHash<QString, QUrl>& m_archivos;
    double m_fundido = 0.0;
};
#endif
