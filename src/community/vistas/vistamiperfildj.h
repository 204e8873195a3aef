#pragma once

#include "base/vecino.h"

#include <QCoroTask>
#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class AreaDJs;
class Avatar;
class Avisos;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class SubidaImagen;

// The member's own public DJ profile, in a sheet: whether it is public, the photo, the bio, the
// genres, the country and the region. It loads the profile each time it opens and saves it when
// asked; the service's remarks are listed under the form. "Guardar" waits until the profile of the
// member signed in has loaded: an empty form saved over the stored profile would switch it off.
class VistaMiPerfilDJ : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaximoBio = 280;

    // `subida` uploads the photo; null (or not connected) leaves the photo as it is, and says so.
    VistaMiPerfilDJ(AreaDJs& a, Avisos& avisos, const Vecino<SubidaImagen>* subida, QWidget* parent = nullptr);
    explicit VistaMiPerfilDJ(QWidget* parent = nullptr);

    bool cargado() const { return m_cargado; }
    bool guardando() const { return m_guardando; }
    bool subiendo() const { return m_subiendo; }
    const QString& foto() const { return m_foto; }
    const QStringList& avisos() const { return m_avisos; }
    bool puedeGuardar() const;
    bool puedeSubir() const;
    // What "Guardar" sends now.
    QJsonObject datos() const;

    void guardar();
    void subirFoto();

    // " Salsa , ,Bachata," → ["Salsa", "Bachata"].
    static QStringList cortarGeneros(const QString& texto);
    // The countries offered, by code: the fixed list and `actual` when it is not in it, ordered by
    // their names in the chosen language (code points, not a collation).
    static QStringList paisesOfrecidos(const QString& actual);
    // The line under the switch.
    static QString textoEstado(bool activo, const QJsonObject& perfil);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QCoro::Task<> cargar();
    QCoro::Task<> subir(QString archivo);
    static QCoro::Task<> guardarAparte(AreaDJs& a, Avisos& avisos, QJsonObject datos, QPointer<VistaMiPerfilDJ> hoja);
    void alGuardar(const QStringList& avisos);
    void llenar();
    void pintar();
    void pintarPaises();
    QWidget* construirFormulario();

    AreaDJs& m_a;
    Avisos& m_avisosModelo;
    const Vecino<SubidaImagen>* m_subida;
    QString m_foto;
    QString m_pais;
    bool m_cargado = false;
    bool m_guardando = false;
    bool m_subiendo = false;
    QStringList m_avisos;
    // The session the profile on the form was loaded for; nothing until one load succeeded.
    std::optional<quint64> m_sesionCargada;
    bool m_pedido = false;

    QStackedWidget* m_cuerpo;
    QCheckBox* m_activo = nullptr;
    QLabel* m_estado = nullptr;
    Avatar* m_avatar = nullptr;
    QPushButton* m_subir = nullptr;
    QLabel* m_notaFoto = nullptr;
    QPlainTextEdit* m_bio = nullptr;
    QLabel* m_contador = nullptr;
    QLineEdit* m_generos = nullptr;
    QComboBox* m_paises = nullptr;
    QLineEdit* m_region = nullptr;
    QWidget* m_seccionAvisos = nullptr;
    QVBoxLayout* m_listaAvisos = nullptr;
    QPushButton* m_web;
    QPushButton* m_cerrar;
    QPushButton* m_guardar;
};
