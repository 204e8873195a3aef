#pragma once

#include "records/grupoexplorar.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class Catalogo;
class Navegacion;
class Preferencias;
class QButtonGroup;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// The screen "Explorar": the pool's groups of one family (genres, stores, dates, languages) as
// cards; a card opens the filter of that group. The dates show the months under their years and the
// newest month as its weeks. Each visit loads again; nothing is kept between visits.
class VistaExplorar : public QWidget
{
    Q_OBJECT
public:
    explicit VistaExplorar(QWidget* parent = nullptr);
    VistaExplorar(Catalogo& cat, Navegacion& nav, Preferencias& pref, QWidget* parent = nullptr);

    const QString& tab() const { return m_tab; }
    const QList<GrupoExplorar>& lista() const { return m_lista; }
    const QList<GrupoExplorar>& semanas() const { return m_semanas; }
    bool cargando() const { return m_cargando; }
    void setTab(const QString& tab);

    // One year of the dates: the newest month's weeks (in the newest month's year only) and the
    // year's other months.
    struct Anio
    {
        QString anio;
        QList<GrupoExplorar> semanas;
        QList<GrupoExplorar> meses;
        friend bool operator==(const Anio&, const Anio&) = default;
    };
    // The newest month: the month the last week belongs to; empty without weeks.
    static QString mesMasNuevo(const QList<GrupoExplorar>& semanas);
    // The years, newest first.
    static QList<Anio> anios(const QList<GrupoExplorar>& lista, const QList<GrupoExplorar>& semanas);
    // A week's filter name: "Week · Month", the week alone when the month is not listed.
    static QString nombreSemana(const GrupoExplorar& semana, const QList<GrupoExplorar>& lista,
                                const QList<GrupoExplorar>& semanas);

Q_SIGNALS:
    // The groups shown changed (an answer came, a load started).
    void puesta();

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QCoro::Task<> cargar();
    void poner();
    void abrir(const QString& campo, const GrupoExplorar& g, const QString& nombre);

    Catalogo& m_cat;
    Navegacion& m_nav;
    Preferencias& m_pref;
    QString m_tab;
    QList<GrupoExplorar> m_lista;
    QList<GrupoExplorar> m_semanas;
    bool m_cargando = true;
    // Grows with each load and when the screen goes away: an older answer lands nowhere.
    quint64 m_generacion = 0;
    QButtonGroup* m_pestanas;
    QProgressBar* m_progreso;
    QLabel* m_vacio;
    QWidget* m_grupos = nullptr;
    QVBoxLayout* m_columna;
};
