#pragma once

#include "community/registrosdjs.h"

#include <QCoroTask>
#include <QScrollArea>
#include <QString>

class AreaDJs;
class Navegacion;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The DJ area: the member's own DJ profile actions, the news of the DJs they follow, the featured
// DJs, the week's curators and playlists, and every DJ with a name search and filters by genre,
// country and region. All of it is the model's; the screen keeps only its filters, which start
// empty each time the section opens. Showing it loads the profile, the feed and the directory at
// once; a filter or Return loads the directory again (typing alone does not).
class VistaAreaDJs : public QScrollArea
{
    Q_OBJECT
public:
    explicit VistaAreaDJs(QWidget* parent = nullptr);
    VistaAreaDJs(AreaDJs& a, Navegacion& nav, QWidget* parent = nullptr);

    const QString& genero() const { return m_genero; }
    const QString& pais() const { return m_pais; }
    const QString& region() const { return m_region; }
    QString q() const;
    void setGenero(const QString& genero);
    // A new country empties the region first: a region belongs to one country.
    void setPais(const QString& pais);
    void setRegion(const QString& region);
    // Return in the name field.
    void buscar();

    // The search text with spaces and tabs (not line breaks) taken from both ends.
    static QString recortar(const QString& texto);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QCoro::Task<> cargar();
    void recargar();
    void pintarCabecera();
    void pintarNoticias();
    void pintarDirectorio();
    void pintarFiltros();
    void pintarCargando();
    QWidget* filaDJs(const QList<DJMini>& lista);
    QWidget* filaPls(const QList<PlaylistDJ>& lista);

    AreaDJs& m_a;
    Navegacion& m_nav;
    QString m_genero;
    QString m_pais;
    QString m_region;

    QPushButton* m_miPerfil;
    QPushButton* m_web;
    QVBoxLayout* m_noticias;
    QVBoxLayout* m_estantes;
    QLineEdit* m_q;
    QComboBox* m_generos;
    QComboBox* m_paises;
    QComboBox* m_regiones;
    QProgressBar* m_cargando;
    QVBoxLayout* m_rejilla;
    QLabel* m_vacio;
};
