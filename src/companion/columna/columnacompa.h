#pragma once

#include "records/tema.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class Catalogo;
class CorteMotor;
class Cuenta;
class MiVirtualDJ;

// What the companion's compact column lists: the pool's Hot and new tracks, and one search over the
// member's VirtualDJ library, the pool and the download engine. The tab and the search text are the
// key of a load: each change of key starts a new load and supersedes the one running (it publishes
// nothing more, its engine search is called off). Main thread only.
class ColumnaCompa : public QObject
{
    Q_OBJECT
public:
    enum class Vista { hot, nuevos, buscar };

    // The caps of every source.
    static constexpr int kHotNuevos = 100;
    static constexpr int kBiblioteca = 50;
    static constexpr int kPool = 60;
    static constexpr int kBibliotecaOstrial = 100;
    // The pauses that coalesce typing before any source is asked.
    static constexpr std::chrono::milliseconds kPausa{300};
    static constexpr std::chrono::milliseconds kPausaOstrial{200};

    ColumnaCompa(Catalogo& catalogo, MiVirtualDJ& biblioteca, Cuenta& cuenta, bool ostrial, QObject* parent = nullptr);
    ~ColumnaCompa() override;

    // The tab's raw value ("Hot", "Nuevos", "Buscar") and its label.
    static QString valor(Vista v);
    static QString nombre(Vista v);

    Vista vista() const { return m_vista; }
    const QString& q() const { return m_q; }
    const QList<Tema>& temas() const { return m_temas; }
    bool cargando() const { return m_cargando; }
    bool buscandoZenobra() const { return m_buscandoZenobra; }
    bool ostrial() const { return m_ostrial; }
    // The text over an empty list, by tab and text.
    QString textoVacio() const;

    // --- What the column's controls do -------------------------------------------------------
    // The search field's text as typed: two characters or more switch to the search tab.
    void setQ(const QString& q);
    // The picker.
    void setVista(Vista v);
    // Enter in the search field: the search tab, whatever the text.
    void enter();
    // The clear button: no text, back to Hot (to the search in the Ostrial edition).
    void limpiar();

    // The column came on screen: loads for the current key. ocultar() supersedes the running load.
    void mostrar();
    void ocultar();
    // Back to the first tab with no text and no list (the column gave way to the wide layout).
    void olvidar();

Q_SIGNALS:
    void vistaChanged();
    void qChanged();
    void temasChanged();
    void cargandoChanged();
    void buscandoZenobraChanged();

private:
    void claveCambiada();
    QCoro::Task<> cargar(quint64 n);
    QCoro::Task<> buscar(quint64 n, QString t);
    bool vigente(quint64 n) const { return n == m_carga; }
    quint64 superar();
    void setTemas(const QList<Tema>& v);
    void setCargando(bool v);
    void setBuscandoZenobra(bool v);

    Catalogo& m_catalogo;
    MiVirtualDJ& m_biblioteca;
    Cuenta& m_cuenta;
    bool m_ostrial;
    Vista m_vista;
    QString m_q;
    QList<Tema> m_temas;
    bool m_cargando = false;
    bool m_buscandoZenobra = false;
    bool m_visible = false;
    QString m_clave;
    quint64 m_carga = 0;
    std::shared_ptr<CorteMotor> m_corte;
};
