#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <optional>

class AreaDJs;
class Navegacion;
class QLabel;
class QPushButton;
class QStackedLayout;
struct DJMini;

// One member DJ's public profile: a spinner while it loads, the reason when it cannot be shown, or
// the DJ (photo, name, style, bio, place, counts, genres), the buttons (follow or, on the member's
// own, "Editar mi perfil"; the web page; the report menu), the coming nights and the shared
// playlists. A new DJ is a new screen: what the old one asked for lands nowhere.
class VistaPerfilDJ : public QWidget
{
    Q_OBJECT
public:
    VistaPerfilDJ(const QString& dj, AreaDJs& a, Navegacion& nav, QWidget* parent = nullptr);
    explicit VistaPerfilDJ(const QString& dj, QWidget* parent = nullptr);

    const QString& dj() const { return m_dj; }
    const std::optional<QJsonObject>& perfil() const { return m_d; }
    const std::optional<QString>& error() const { return m_error; }
    bool sigo() const { return m_sigo; }
    qint64 seguidores() const { return m_seguidores; }
    // "1 seguidor · sigue a 0 · 1 playlist".
    static QString cuentas(qint64 seguidores, qint64 seguidos, qint64 playlists);

    // The profile's body, as the shared playlist screen's and the walkthroughs' views place it.
    QWidget* cuerpo() const { return m_cuerpo; }

    void seguir();
    // Shows the profile `d` (as AreaDJs::perfilDe answers it) without asking the service.
    void mostrar(const QJsonObject& d);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QCoro::Task<> cargar();
    QCoro::Task<> pedirSeguir(bool quiero, bool sigoAntes, qint64 seguidoresAntes, quint64 vez);
    QWidget* construirCuerpo(const QJsonObject& d);
    void mostrarSeguir();

    AreaDJs& m_a;
    Navegacion& m_nav;
    QString m_dj;
    std::optional<QJsonObject> m_d;
    std::optional<QString> m_error;
    bool m_sigo = false;
    qint64 m_seguidores = 0;
    qint64 m_seguidos = 0;
    qint64 m_playlists = 0;
    bool m_pedido = false;
    quint64 m_vez = 0;

    QStackedLayout* m_pila;
    QLabel* m_textoError;
    QWidget* m_cuerpo = nullptr;
    QLabel* m_cuentas = nullptr;
    QPushButton* m_seguir = nullptr;
};
