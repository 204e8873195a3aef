#pragma once

#include "catalogue/zenobra.h"
#include "records/tema.h"
#include "tracks/filatema.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

class Catalogo;
class ListaTemas;
class QLineEdit;
class QToolButton;

// The karaoke section: finds a karaoke for what somebody wants to sing. With nothing typed it lists
// the pool's karaoke folder and offers suggestions; with a query it searches the folder and the
// engine's karaoke videos at once and lists both, the pool first. Its state lives as long as the
// page: coming back starts afresh.
class VistaKaraoke : public QWidget
{
    Q_OBJECT
public:
    // A burst of keys makes one search, for the last query.
    static constexpr std::chrono::milliseconds kPausa{350};
    // The folder's tracks listed with nothing typed, and those searched with a query.
    static constexpr qint64 kTopeCarpeta = 100;
    static constexpr qint64 kTopeBusqueda = 60;

    explicit VistaKaraoke(QWidget* parent = nullptr);
    // `poolListo`: the pool offers its karaoke folder (before that the page neither asks nor names it).
    VistaKaraoke(Catalogo& catalogo, bool poolListo, const ModelosFila& modelos, QWidget* parent = nullptr);
    ~VistaKaraoke() override;

    const QString& q() const { return m_q; }
    void setQ(const QString& q);
    const QList<Tema>& pool() const { return m_pool; }
    const QList<Tema>& zenobra() const { return m_zenobra; }
    bool cargando() const { return m_cargando; }

    ListaTemas* lista() const { return m_lista; }
    QLineEdit* campo() const { return m_campo; }
    QToolButton* limpiar() const { return m_limpiar; }
    QWidget* sugerencias() const { return m_sugerencias; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // Calls off the run in progress and starts one for the query now.
    void buscar();
    void redibujar();
    static QCoro::Task<> correr(QPointer<VistaKaraoke> vista, quint64 gen, QString q);

    Catalogo& m_cat;
    bool m_poolListo;
    QString m_q;
    QList<Tema> m_pool;
    QList<Tema> m_zenobra;
    bool m_cargando = false;
    bool m_visto = false;
    // Each run's number: only the newest writes.
    quint64 m_gen = 0;
    Corte m_corte;

    QLineEdit* m_campo;
    QToolButton* m_limpiar;
    QWidget* m_sugerencias;
    ListaTemas* m_lista;
};
