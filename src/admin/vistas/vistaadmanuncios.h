#pragma once

#include "admin/vistas/cajaadm.h"
#include "admin/vistas/marcoadm.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMessageBox>
#include <QPointer>

class Avisos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// One announcement as staff see it: title, kind and date, its text, and the button that hides it
// from members or shows it again.
class BloqueAnuncio : public CajaAdm
{
    Q_OBJECT
public:
    BloqueAnuncio(const QJsonObject& a, QWidget* parent);
    const QJsonObject& anuncio() const { return m_a; }
    bool oculto() const { return tenue(); }
    QLabel* titulo() const { return m_titulo; }
    QLabel* linea() const { return m_linea; }
    QLabel* texto() const { return m_texto; }
    QPushButton* boton() const { return m_boton; }

    static QString lineaAnuncio(const QJsonObject& a);

private:
    QJsonObject m_a;
    QLabel* m_titulo;
    QLabel* m_linea;
    QLabel* m_texto;
    QPushButton* m_boton;
};

// The announcements every member sees: staff write and publish a new one after a confirmation,
// and hide or show again the ones the service keeps.
class VistaAdmAnuncios : public MarcoAdm
{
    Q_OBJECT
public:
    VistaAdmAnuncios(Admin& adm, Avisos& avisos, QWidget* parent = nullptr);
    VistaAdmAnuncios();

    QCoro::Task<> cargar();
    const QList<QJsonObject>& anuncios() const { return m_l; }
    const QList<BloqueAnuncio*>& bloques() const { return m_bloques; }
    QLineEdit* campoTitulo() const { return m_titulo; }
    QPlainTextEdit* campoTexto() const { return m_texto; }
    QComboBox* campoTipo() const { return m_tipo; }
    QPushButton* botonPublicar() const { return m_publicar; }
    // The confirmation while it shows.
    QMessageBox* confirmacion() const { return m_confirmacion; }
    bool publicando() const { return m_publicando; }

    // Three characters each, spaces included.
    static bool sePuedePublicar(const QString& titulo, const QString& texto);
    // What keeps the announcement from going out, said beside the button; empty when nothing does.
    static QString faltaParaPublicar(const QString& titulo, const QString& texto);
    QLabel* lineaFalta() const { return m_falta; }

    void pedirConfirmacion();
    QCoro::Task<> publicar();
    QCoro::Task<> ocultar(QJsonObject a);

protected:
    void recargar() override;

private:
    void pintar();
    void ponerPublicar();

    Avisos& m_avisos;
    QList<QJsonObject> m_l;
    QLineEdit* m_titulo;
    QPlainTextEdit* m_texto;
    QComboBox* m_tipo;
    QPushButton* m_publicar;
    QLabel* m_falta;
    QPointer<QMessageBox> m_confirmacion;
    bool m_publicando = false;
    QVBoxLayout* m_lista;
    QList<BloqueAnuncio*> m_bloques;
    // Announcements whose hide or show was pressed, and the load that follows it (0 while the
    // request is out): their buttons stay off until that load ends, so a second press cannot flip
    // the toggle back.
    QHash<QString, quint64> m_cambiando;
    quint64 m_cargas = 0;
};
