#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// The maker's side of a plugin package, for the tests (and the update's): a zip of the plugin's
// files laid out from a VirtualDJ home folder, an Ed25519 key pair made on the spot, and the
// package's signature (Ed25519 over its SHA-256, in base64) that goes beside it as "<name>.sig".
namespace prueba {

struct EntradaZip
{
    QString nombre;
    QByteArray datos;
    // The file's mode as Unix writes it into the archive (a link: 0120777, its target as data).
    quint32 modo = 0100644;
    bool comprimir = true;
};

QByteArray hacerZip(const QList<EntradaZip>& entradas);

// The booth plugin's files of a version: its browser source (with the version in its "Info.plist")
// and its auto-start bundle, under "Plugins64". The engine plugin's: its three sources.
QList<EntradaZip> archivosPalcoral(const QString& version);
QList<EntradaZip> archivosZenobra();
// An "Info.plist" carrying a version.
QByteArray infoPlist(const QString& version);

class Firmante
{
public:
    Firmante();
    ~Firmante();
    Firmante(const Firmante&) = delete;
    Firmante& operator=(const Firmante&) = delete;

    // The public key as the build carries it (raw, in base64).
    QString publica() const;
    // The signature text of a package.
    QByteArray firmar(const QByteArray& paquete) const;
    // Makes the program trust this key (and only it) from now on.
    void confiar() const;

private:
    struct Clave;
    std::unique_ptr<Clave> m_clave;
};

} // namespace prueba
