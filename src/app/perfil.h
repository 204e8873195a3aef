#pragma once

#include "cuenta.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class Avisos;

// The signed-in member as a DJ: the display name and the photo's address, loaded from the service.
// The member can replace the photo with an image file, which is uploaded as a multipart form.
class Perfil : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString nombre READ nombre NOTIFY nombreChanged)
    Q_PROPERTY(std::optional<QString> foto READ foto NOTIFY fotoChanged)
    Q_PROPERTY(bool subiendo READ subiendo NOTIFY subiendoChanged)
public:
    // The largest photo the service takes, in bytes.
    static constexpr qint64 kMaximoFoto = 4 * 1024 * 1024;

    static Perfil& shared();
    // A profile of its own; the program uses shared().
    explicit Perfil(Cuenta& cuenta, Avisos& avisos, QObject* parent = nullptr);
    ~Perfil() override;

    const QString& nombre() const { return m_nombre; }
    const std::optional<QString>& foto() const { return m_foto; }
    bool subiendo() const { return m_subiendo; }

    // Loads name and photo from "/dj/me"; a refused or failed request clears both.
    QCoro::Task<> cargar();
    // Uploads the image at `ruta` when it can be read and is small enough; returns at once.
    void subirArchivo(const QString& ruta);

    // What the service answered to a photo: its address when it took it, else its own message
    // when it gave one.
    struct Subida
    {
        std::optional<QString> foto;
        std::optional<QString> mensaje;
    };
    static Subida leerSubida(int estado, const QByteArray& cuerpo);

    // The parts of the upload, public so that their rules can be checked on their own.
    // The part's content type by the file name's extension.
    static QByteArray tipoDeImagen(const QString& nombreArchivo);
    // The file name as it goes between the quotes of the part header: a quote or a line break
    // would end the header or start a new one, so they are percent-escaped as browsers do.
    static QByteArray nombreEnCabecera(const QString& nombreArchivo);
    static QByteArray cuerpoMultiparte(const QByteArray& frontera, const QString& nombreArchivo,
                                       const QByteArray& datos);

Q_SIGNALS:
    void nombreChanged();
    void fotoChanged();
    void subiendoChanged();

private:
    void setNombre(const QString& v);
    void setFoto(const std::optional<QString>& v);
    void setSubiendo(bool v);
    QCoro::Task<> subir(QString nombreArchivo, QByteArray datos);

    Cuenta& m_cuenta;
    Avisos& m_avisos;
    QString m_nombre;
    std::optional<QString> m_foto;
    bool m_subiendo = false;
};
