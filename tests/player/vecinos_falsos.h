#pragma once

#include "medios_falsos.h"
#include "player/preescucha.h"
#include "player/reproductor.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <optional>

// A track's file on the tests' disk.
inline QUrl archivoMusica(const QString& id)
{
    return QUrl::fromLocalFile(QStringLiteral("/musica/") + id + QStringLiteral(".mp3"));
}

#ifndef Q_MOC_RUN
// What the main player and pre-listening ask of the rest of the program, answered from the test's
// own tables: files on disk by track key, addresses from a resolver the test answers.
class VecinosFalsos final : public Reproductor::Vecinos, public PreEscucha::Vecinos
{
public:
    QHash<QString, QUrl> archivos;
    // Every track has a file, whatever `archivos` says.
    bool todoEnDisco = false;
    // What pre-listening counts as downloaded, by key.
    QSet<QString> bajados;
    bool hayRed = true;
    std::optional<OrigenSonido> lugar;
    double segundosFundido = 0;
    ResolutorFalso resolutor;

    std::optional<QUrl> paraSonar(const Tema& t) override
    {
        if (todoEnDisco)
            return archivoMusica(t.id);
        const auto it = archivos.constFind(t.clave());
        return it == archivos.cend() ? std::nullopt : std::optional<QUrl>(*it);
    }
    QCoro::Task<Direccion> direccion(Tema t) override { return resolutor.direccion(std::move(t)); }
    std::optional<OrigenSonido> aqui() const override { return lugar; }
    double fundido() const override { return segundosFundido; }
    bool conectada() const override { return hayRed; }
    bool enDisco(const Tema& t) const override { return bajados.contains(t.clave()); }
};

// The house play queue as a test sees it: how many times the player said it moved a step.
class ColaFalsa final : public Reproductor::AvanceCola
{
public:
    int avances = 0;
    void marcarAvance() override { ++avances; }
};
#endif
