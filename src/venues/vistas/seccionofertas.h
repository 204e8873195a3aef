#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class CargadorImagenes;
class CopiaPerfil;
class LogoRemoto;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Venues;

// The venue's specials of the night, each with its price and an optional photo, and whether the
// external screen rotates them between songs. Edits the host's copy. A finished upload writes the
// photo of the special it was started for, looked up by id: one removed meanwhile stays removed.
class SeccionOfertas : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionOfertas(CopiaPerfil& p, QWidget* parent = nullptr);
    SeccionOfertas(CopiaPerfil& p, Venues& venues, QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);
    ~SeccionOfertas() override;

    // Adding stops here; a longer list from the service is still shown whole.
    static constexpr qsizetype maximo = 12;

    struct Fila
    {
        QWidget* raiz = nullptr;
        QString id;
        LogoRemoto* foto = nullptr;
        QLineEdit* texto = nullptr;
        QLineEdit* precio = nullptr;
        QPushButton* subir = nullptr;
        QToolButton* borrar = nullptr;
    };
    qsizetype filas() const { return m_filas.size(); }
    const Fila& fila(qsizetype i) const { return m_filas.at(i); }
    QPushButton* botonAnadir() const { return m_anadir; }
    QCheckBox* interruptorPantalla() const { return m_pantalla; }
    // The special whose photo is uploading.
    const std::optional<QString>& subiendo() const { return m_subiendo; }

Q_SIGNALS:
    void subiendoChanged();

private:
    void refrescar();
    void rehacer();
    Fila nuevaFila(qsizetype i);
    void setSubiendo(std::optional<QString> id);
    QCoro::Task<> subir(QString id);

    CopiaPerfil& m_p;
    Venues& m_venues;
    CargadorImagenes* m_cargador;
    std::optional<QString> m_subiendo;
    QVBoxLayout* m_lista;
    QPushButton* m_anadir;
    QCheckBox* m_pantalla;
    QList<Fila> m_filas;
};
