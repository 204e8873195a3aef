#pragma once

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QColor>
#include <QWidget>

class Anuncios;
class QLabel;
class QVBoxLayout;

// The colour of an announcement's kind: "Importante" the pool's, "Nuevo" green, "Promo" the engine's,
// any other the secondary text colour of `w`. Compared exactly.
QColor colorDe(const QString& tipo, const QWidget* w);

// The announcements screen: one card per announcement of the feed, with a dot on those not read. Each
// time it is shown it loads the feed again and then marks everything in it read.
class VistaAnuncios : public QWidget
{
    Q_OBJECT
public:
    explicit VistaAnuncios(Anuncios& an, QWidget* parent = nullptr);
    explicit VistaAnuncios(QWidget* parent = nullptr);

    // The cards shown (for tests).
    int tarjetas() const;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void poner();
    QCoro::Task<> recargar();

    Anuncios& m_an;
    QVBoxLayout* m_lista;
    QLabel* m_vacio;
};
