#pragma once

#include "records/tema.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class ArrastreCompa;
class Avisos;
class ColaVDJ;
class PuenteVDJ;
class QMessageBox;

class QMimeData;
class QWidget;

// Makes a widget a drop target that loads a track or a file onto a VirtualDJ deck, asking first
// when the deck is playing. The widget draws its own highlight from encima().
class SoltarEnDeck : public QObject
{
    Q_OBJECT
public:
    // Lives as long as `objetivo`, which it takes drops for.
    SoltarEnDeck(QWidget* objetivo, int deck, PuenteVDJ& puente, ColaVDJ& cola, ArrastreCompa& arrastre,
                 Avisos& avisos);

    int deck() const { return m_deck; }
    // A drag that can be dropped hovers the target.
    bool encima() const { return m_encima; }
    // The open question before loading over a playing deck.
    QMessageBox* alerta() const;

Q_SIGNALS:
    void encimaChanged(bool encima);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Pendiente
    {
        std::optional<Tema> tema;
        QString ruta;
    };
    // False when the drop carries nothing to load.
    bool soltarDatos(const QMimeData& datos);
    void soltar(Pendiente pendiente);
    void hacer(bool forzar);
    void preguntar();
    void setEncima(bool v);

    QWidget* m_objetivo;
    int m_deck;
    PuenteVDJ& m_puente;
    ColaVDJ& m_cola;
    ArrastreCompa& m_arrastre;
    Avisos& m_avisos;
    bool m_encima = false;
    std::optional<Pendiente> m_pendiente;
    QPointer<QMessageBox> m_alerta;
};
